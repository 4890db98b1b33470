#pragma once
// Connecting: the identity query, the model family, ten-slot variant, slot
// count and firmware flag read from its reply, the Connect button's toggle,
// the two Tool menu halves and the status animation.
#include <string>

namespace quillon::link {

// The 18-character maker field every identity reply begins with.
inline constexpr const char* MakerIdentity = "Norn Waveform Inc.";

struct IdentityResult {
    bool accepted = false;
    int family = 0;
    bool tenSlot = false;
    int slotCount = 4;
    bool oldFirmware = false;  // the family's own flag
    std::string version;
};

// Reads an identity reply (NUL-cut and, for the serial link, realigned
// already): the maker field, the family, the variant and the firmware flag.
// Any reply that begins with the maker field is taken; the fields it
// leaves out read as empty.
IdentityResult ParseIdentity(const std::string& reply);
// The serial realignment: the 64 characters from the first maker letter
// (any case); "" without one.
std::string RealignSerialReply(const std::string& reply);

// One connection attempt; LinkConnected tells the outcome. A second attempt
// while one is waiting for its reply is refused (returns at once).
void ConnectInstrument();
bool ConnectAttemptRunning();

// The Connect button: disconnects while connected, else connects; then the
// main window's captions.
void ConnectAresBtn_MouseClick();
// Tool > Connect and Tool > Disconnect: each acts in its own state only,
// both re-apply the captions.
void MnuTool_Connect_Click();
void MnuTool_Disconnect_Click();
// The 100 ms animation tick.
void TimerConnect_Timer();

// The main window's captions (the shell installs ApplyMainWindowLanguage).
void ApplyCaptionsAfterLinkChange();

}  // namespace quillon::link
