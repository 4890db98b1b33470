#pragma once
// Tests of the link: a clean link state on top of the program's test state,
// and the simulated instrument started as its own process in a temporary
// folder (its pty for the serial code, its socket for the USB code).
#include "core/Globals.h"
#include "link/LinkState.h"
#include "link/SerialTransport.h"
#include "link/UsbTransport.h"
#include "tests/support/TestEnvironment.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace quillon;

// A level's code by the rule: a level not at least -1 (a non-number
// included) is -1, one above 1 is 1; ((y + 1) / 2) * 16383 in double
// precision in this order, rounded to the nearest integer, an exact half to
// the even neighbour.
int RuleLevelCode(double y);

class SimProcess {
public:
    SimProcess() = default;
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    ~SimProcess() { Stop(); }

    // Starts quillon-sim with --dir `dir` and the arguments; true once it
    // has said that its tty and socket are there.
    bool Start(const std::string& dir, const std::vector<std::string>& args = {});
    void Stop();
    // The simulator stopped where it stands (SIGSTOP), as an instrument that
    // has hung: connections are still taken by the system and what is
    // written to it waits, but nothing is answered until Resume.
    [[nodiscard]] bool Hold();
    [[nodiscard]] bool Resume();
    // The simulator killed outright (SIGKILL), as an instrument whose end of
    // the line is cut: once this returns its pty and socket are closed.
    [[nodiscard]] bool Kill();
    // A fault switched on (or "clear") through the simulator's standard
    // input; true once the simulator has said that it holds.
    [[nodiscard]] bool Send(const std::string& line);
    // The transcript once the simulator has handled everything the editor
    // wrote to it so far.
    std::string Transcript() const;
    // The transcript lines the simulator received ("> ...").
    std::vector<std::string> Commands() const;
    // Lines of refused commands ("! refused: ...").
    std::vector<std::string> Refusals() const;
    // The words the simulator holds under `name` ("VOLATILE" for its
    // volatile memory), once it has handled everything the editor wrote:
    // analog codes or, with `digital`, pattern words; nothing when it holds
    // no such wave.
    std::optional<std::vector<std::uint16_t>> Stored(const std::string& name, bool digital = false) const;
    const std::string& Dir() const { return dir_; }

private:
    // Waits for a line of the simulator's standard output that is `text`
    // (or, without `whole`, starts with it), passing over the others; false
    // when the simulator ended or the wait passed a bound no working
    // simulator comes near.
    bool AwaitLine(const std::string& text, bool whole) const;

    int pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    mutable std::string pending_;  // output read but not yet taken
    mutable int syncs_ = 0;
    std::string dir_;
};

// Every message the editor writes to the simulator's USB face, byte for
// byte, while the link runs on as usual (installed as the USB device
// factory; LinkTest's tear-down removes it).
class UsbTap {
public:
    void Install();
    std::vector<std::string> written;
};

class LinkTest : public QuillonTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The simulator started and the link pointed at it: serial (COM1 on its
    // pty at 115200 baud) or USB (its resource chosen).
    void StartSim(bool serial, const std::vector<std::string>& args = {});
    // The program started again over USB with the simulator running on as
    // it was: the link state afresh (nothing known of the session before)
    // and pointed at the simulator's resource.
    void NewUsbSession();
    // Connects and expects success.
    void ConnectOk();
    // The simulator stopped and its folder gone, the link reset and the
    // analog window slot 0 given back: ready for the next case's StartSim.
    void EndSimCase();

    SimProcess sim;
};
