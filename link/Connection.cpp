#include "link/Connection.h"

#include "core/Globals.h"
#include "core/Version.h"
#include "link/LinkState.h"
#include "link/SerialTransport.h"
#include "link/TransferProgress.h"
#include "link/UsbTransport.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "link/LinkCommands.h"

#include <algorithm>
#include <cctype>

namespace quillon::link {
using namespace core;

namespace {
bool attemptRunning = false;

char At(const std::string& s, std::size_t position) {  // 1-based; 0 past the end
    return position >= 1 && position <= s.size() ? s[position - 1] : '\0';
}
}  // namespace

std::string RealignSerialReply(const std::string& reply) {
    const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(MakerIdentity[0])));
    for (std::size_t i = 0; i < reply.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(reply[i])) == first) return reply.substr(i, 64);
    return {};
}

IdentityResult ParseIdentity(const std::string& reply) {
    IdentityResult r;
    const std::string maker = MakerIdentity;
    if (reply.size() < maker.size() || reply.compare(0, maker.size(), maker) != 0) return r;
    // The maker decides. Fields the reply leaves out read as empty: a model
    // character past the end matches nothing, and a reply without a comma
    // is its own version text.
    r.accepted = true;
    std::size_t comma = reply.rfind(',');
    r.version = comma == std::string::npos ? reply : reply.substr(comma + 1);
    if (!r.version.empty() && r.version.back() == '\n') r.version.pop_back();
    if (At(reply, 22) == '1' && At(reply, 20) != 'V') {
        r.family = 0;
        if (At(reply, 25) == '2') {
            r.tenSlot = true;
            r.slotCount = 10;
        } else {
            r.oldFirmware = IsVersionAtMost(r.version, "02.20.043.00.07SP2", 0) != 0;
        }
    } else if (At(reply, 22) == '2') {
        r.family = 1;
        r.oldFirmware = IsVersionAtMost(r.version, "03.14.070", 0) != 0;
    } else {
        r.family = 2;
        r.oldFirmware = IsVersionAtMost(r.version, "08.06.072", 0) != 0;
    }
    return r;
}

bool ConnectAttemptRunning() { return attemptRunning; }

namespace {
// The port opened and the identity asked for and read; true when the
// instrument is one of ours. It runs behind the transfer window.
bool OpenAndIdentify() {
    TransferProgress progress(TransferStep::Connecting);
    LinkPortOk = true;
    if (IOType == IoSerial) Rs232OpenPort();
    UserSlotCount = 4;
    if (!LinkPortOk) return false;
    Family0OldFirmware = Family1OldFirmware = Family2OldFirmware = false;
    TenSlotModel = false;
    // A USB instrument may still hold what an earlier session left it
    // partway through (a reply not read, the rest of a read-back), since a
    // program that ended or was killed could not clear it: the first USB
    // exchange of a connection (this one's query over USB, or the first
    // after a change to USB) clears the device (or drains it) first.
    MarkUsbExchangeBroken();
    std::string reply = QueryInstrument("*IDN?");
    if (CommError) return false;
    reply = IOType == IoSerial ? RealignSerialReply(reply) : CutAtNul(reply);
    IdentityResult id = ParseIdentity(reply);
    if (!id.accepted) {
        platform::Sleep(50);
        return false;
    }
    ModelFamily = id.family;
    TenSlotModel = id.tenSlot;
    UserSlotCount = id.slotCount;
    if (id.family == 0) Family0OldFirmware = id.oldFirmware;
    if (id.family == 1) Family1OldFirmware = id.oldFirmware;
    if (id.family == 2) Family2OldFirmware = id.oldFirmware;
    return true;
}
}  // namespace

void ConnectInstrument() {
    if (attemptRunning) return;
    attemptRunning = true;
    const bool ok = OpenAndIdentify();
    LinkConnected = ok;
    SetConnectToolTip();
    if (!ok) {
        const bool english = LanguageIndex != 0;
        platform::ShowMessage(english ? "Device not found" : "找不到设备！",
                              english ? "Connect to Norn" : "连接Norn", platform::MsgButtons::Ok,
                              platform::MsgIcon::Warning);
    }
    attemptRunning = false;
}

void ApplyCaptionsAfterLinkChange() {
    if (Dialogs().ApplyMainWindowLanguage)
        Dialogs().ApplyMainWindowLanguage(LanguageIndex);
    else
        SetConnectToolTip();
}

void ConnectAresBtn_MouseClick() {
    if (attemptRunning) return;
    if (LinkConnected) {
        DisconnectInstrument();
        ShowDisconnectedLook();
    } else {
        ConnectInstrument();
        if (LinkConnected) ShowConnectedLook();
    }
    ApplyCaptionsAfterLinkChange();
}

void MnuTool_Connect_Click() {
    if (attemptRunning) return;
    if (!LinkConnected) {
        ConnectInstrument();
        if (LinkConnected) ShowConnectedLook();
    }
    ApplyCaptionsAfterLinkChange();
}

void MnuTool_Disconnect_Click() {
    if (attemptRunning) return;
    if (LinkConnected) {
        DisconnectInstrument();
        ShowDisconnectedLook();
    }
    ApplyCaptionsAfterLinkChange();
}

void TimerConnect_Timer() {
    if (LinkConnected) {
        ConnectAnimFrame = (ConnectAnimFrame + 1) % 4;
        Indicator().SetStatusImage(true, 152 + ConnectAnimFrame);
    } else {
        Indicator().SetStatusImage(false, 152);
        Indicator().SetConnectTimer(false);
    }
}

}  // namespace quillon::link
