#pragma once
// What a long exchange with the instrument shows while it runs. The
// connect, send, copy, read-back and list code opens a TransferProgress for
// the time of the exchange and tells it each step and how far it has come
// (the line or block under way of the total). The window side puts up a
// modal window that shows this and through which no other command can
// start, and lets the exchange's pauses and waits keep the program's
// windows going (they still last exactly as long). Without a window side
// (the model tests) nothing is shown and the pauses block, as they always
// did.
#include <string>

namespace quillon::link {

enum class TransferStep {
    ReadingList,     // the instrument's list of waves or patterns
    SendingWave,     // the data lines or blocks of an analog wave
    SendingPattern,  // the data blocks of a digital pattern
    StoringWave,     // the copy of the volatile wave into a named slot
    StoringPattern,
    Activating,      // the output switched to a stored wave or pattern
    Deleting,
    Renaming,
    AskingLength,    // the length reply of a read-back
    ReadingWave,     // the data pieces of a read-back
    ReadingSettings, // what the read-back asks after its data
    Connecting,      // the identity query of a connect
    Disconnecting,   // what a disconnect sends (the instrument back to local control)
};

enum class TransferUnit { None, Lines, Blocks };

struct TransferStatus {
    TransferStep step = TransferStep::ReadingList;
    std::string name;                         // the wave or pattern, where the step names one
    TransferUnit unit = TransferUnit::None;
    int done = 0;                             // the line or block under way, from 1
    int total = 0;                            // of how many (0: not known yet)
};

// The window's two lines in a language (LanguageIndex: 0 Chinese, else
// English): what is being done, and how far ("" for a step without a count).
std::string TransferStepText(const TransferStatus& status, int language);
std::string TransferCountText(const TransferStatus& status, int language);

// The window side.
class TransferWindow {
public:
    virtual ~TransferWindow() = default;
    virtual void Open() = 0;
    virtual void Show(const TransferStatus& status) = 0;
    virtual void Close() = 0;
};
// Installs the window side (null: none).
void SetTransferWindow(TransferWindow* window);
TransferWindow* CurrentTransferWindow();

// One exchange, or a part of one: the window is up while any is alive
// (they nest), and shows the latest step.
class TransferProgress {
public:
    explicit TransferProgress(TransferStep step, std::string name = {});
    ~TransferProgress();
    TransferProgress(const TransferProgress&) = delete;
    TransferProgress& operator=(const TransferProgress&) = delete;

    void Step(TransferStep step, std::string name = {});
    // The line or block `done` (from 1) of `total` (0: not known) is under way.
    void Count(TransferUnit unit, int done, int total);
};

// Whether an exchange is under way (its window up), and what it shows.
bool TransferRunning();
TransferStatus CurrentTransferStatus();

// One failure, one message. An action is what runs while the outermost
// progress is alive: a Save, an Activate, a Delete or Rename, a dialog's
// list read, a Connect or a Disconnect. The first exchange of an action
// that fails is told, and the action stops there: the transports send
// nothing more for it and tell nothing more (each exchange only sets
// CommError), and the readers say no more. The next action starts afresh,
// so it reaches the instrument or says that it failed. Outside an action
// every exchange stands alone.
bool ActionFailureTold();
// The failure just told ends the running action (nothing outside one).
void NoteActionFailureTold();

}  // namespace quillon::link
