#pragma once
// What the two link fuzzers share: the state of a program with an analog
// and a digital document open, instant sleeps, message boxes answered from
// the input, and the instrument exchanges a user can start (connect, the
// analog and digital send dialogs with their store and manage actions, the
// analog and digital read-back), each run against whatever the scripted
// device replies. The input begins with a fixed head:
//   [exchange] [model] [answers, 2 bytes] [actions, 6 bytes] [device script]
// After every exchange: a document is never changed by a send or a failed
// read-back, a read-back that succeeds gives a document within the limits,
// and every table and index of the dialogs lies within its bounds.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/WaveLimits.h"
#include "digital/DigitRecords.h"
#include "link/Connection.h"
#include "link/DigitReadBack.h"
#include "link/DigitTransfer.h"
#include "link/LinkState.h"
#include "link/ReadBack.h"
#include "link/SendAnalogModel.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzDocuments.h"
#include "tests/fuzz/FuzzInput.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

namespace fuzz {

enum class Exchange { Connect, SendAnalog, SendDigit, ReadAnalog, ReadDigit, Count };

struct LinkHead {
    Exchange exchange = Exchange::Connect;
    std::uint8_t model = 0;
    std::uint16_t answers = 0;
    std::array<std::uint8_t, 6> actions{};
};

inline LinkHead TakeHead(FuzzInput& in) {
    LinkHead h;
    h.exchange = static_cast<Exchange>(in.Take<std::uint8_t>() % static_cast<int>(Exchange::Count));
    h.model = in.Take<std::uint8_t>();
    h.answers = in.Take<std::uint16_t>();
    for (std::uint8_t& a : h.actions) a = in.Take<std::uint8_t>();
    return h;
}

// Message boxes: "OK" boxes are acknowledged, questions answered by the
// next two bits of the head's answers (cycling).
inline void AnswerMessages(std::uint16_t answers) {
    static std::uint16_t bits = 0;
    static int at = 0;
    bits = answers;
    at = 0;
    platform::SetMessageResponder([](const platform::MessageRequest& r) {
        const int pick = (bits >> (2 * (at++ % 8))) & 3;
        switch (r.buttons) {
            case platform::MsgButtons::OkCancel:
                return pick & 1 ? platform::MsgAnswer::Cancel : platform::MsgAnswer::Ok;
            case platform::MsgButtons::YesNo: return pick & 1 ? platform::MsgAnswer::No : platform::MsgAnswer::Yes;
            case platform::MsgButtons::YesNoCancel:
                return pick == 0   ? platform::MsgAnswer::Yes
                       : pick == 1 ? platform::MsgAnswer::No
                                   : platform::MsgAnswer::Cancel;
            default: return platform::MsgAnswer::Ok;
        }
    });
}

// The program's state before an exchange: the known analog document in
// slot 0 and the known pattern in digital slot 0, connected (unless the
// exchange is the connect) to a model of the head's family, variant and
// firmware.
inline void PrepareLink(const LinkHead& h, int ioType) {
    Folder();
    link::ResetLinkState();
    OpenKnownDocument();
    OpenKnownPattern();
    EditorMode = 0;
    Port().activeTag = 0;
    platform::SetInstantSleep(true);
    LanguageIndex = (h.model & 0x40) ? LanguageChinese : 1;
    IOType = ioType;
    ComPort = "COM1";
    BaudRate = 115200;
    link::ModelFamily = h.model % 3;
    const bool old = (h.model & 4) != 0;
    link::Family0OldFirmware = link::ModelFamily == 0 && old;
    link::Family1OldFirmware = link::ModelFamily == 1 && old;
    link::Family2OldFirmware = link::ModelFamily == 2 && old;
    TenSlotModel = link::ModelFamily == 0 && (h.model & 8) != 0;
    link::UserSlotCount = TenSlotModel ? 10 : 4;
    link::AnalogStoreNonVolatile = (h.model & 16) ? 1 : 0;
    link::DigitStoreNonVolatile = (h.model & 32) ? 1 : 0;
    link::LinkConnected = h.exchange != Exchange::Connect;
    link::LinkPortOk = true;
    link::CommError = false;
    AnswerMessages(h.answers);
}

// Every document the program holds, to be compared before and after.
struct Documents {
    std::array<bool, AnalogSlotCount> analogUsed{};
    std::array<bool, digital::DigitSlotCount> digitUsed{};
    std::vector<std::string> analog, digit;
    int analogWindows = 0, digitWindows = 0;
    bool operator==(const Documents&) const = default;
};

inline std::string AnalogText(const AnalogWaveRecord& w) {
    std::string s = w.WaveName + "|" + std::to_string(w.DataDots) + "|" + std::to_string(w.MaxDots) + "|" +
                    std::to_string(w.Vpp) + "|" + std::to_string(w.Period) + "|" + (w.Modified ? "m" : "-");
    for (const WavePoint& p : w.Points) s.append(reinterpret_cast<const char*>(&p), sizeof p);
    return s;
}

inline Documents TakeDocuments() {
    Documents d;
    d.analogUsed = AnalogSlotUsed;
    d.digitUsed = digital::DigitSlotUsed;
    for (const AnalogWaveRecord& w : AnalogWaves) d.analog.push_back(AnalogText(w));
    for (const digital::DigitWaveRecord& w : digital::DigitWaves) d.digit.push_back(PatternState(w));
    d.analogWindows = AnalogWindowCount;
    d.digitWindows = digital::DigitWindowCount;
    return d;
}

// Wave names a user may type into the name boxes, allowed or not.
inline const std::string& TypedName(int pick) {
    static const std::array<std::string, 8> names = {
        "WAVE1", "", "ABCDEFGHIJKLMNOP", "VOLATILE", "sine_2", "EXP_RISE", "A B", "USER4"};
    return names[static_cast<std::size_t>(pick) % names.size()];
}

inline bool Within(int index, std::size_t size) {
    return index == -1 || (index >= 0 && static_cast<std::size_t>(index) < size);
}

// An item of a list as a user can pick it, or -1 (a list just cleared).
inline int Pick(int arg, std::size_t size) { return static_cast<int>(static_cast<std::size_t>(arg) % (size + 1)) - 1; }

// The dialog's actions the head's action bytes choose: the low three bits
// the action, the rest its argument.
template <class Model>
void DriveSendDialog(Model& m, const LinkHead& h) {
    for (std::uint8_t a : h.actions) {
        if (m.CloseRequested) break;
        const int arg = a >> 3;
        switch (a & 7) {
            case 0: m.OptionSave_Click((arg & 1) != 0); break;
            case 1: m.cmbUserWave_Click(Pick(arg, m.UserWaveItems.size())); break;
            case 2: m.SetUserWaveName(TypedName(arg)); break;
            case 3: m.Save(); break;
            case 4: m.cmbAllWave_Click(Pick(arg, m.CatalogItems.size())); break;
            case 5: m.Activate(); break;
            case 6: m.Delete(); break;
            case 7:
                m.Rename();
                m.SetRenameText(TypedName(arg));
                if (arg & 16)
                    m.RenameCancel();
                else
                    m.RenameOk();
                break;
        }
        FUZZ_FAIL_IF(m.TransferBusy || !Within(m.UserWaveIndex, m.UserWaveItems.size()) ||
                     !Within(m.CatalogIndex, m.CatalogItems.size()));
        FUZZ_FAIL_IF(m.Catalog.CatalogCount < 0 || m.Catalog.CatalogCount > m.Catalog.MaxCatalog ||
                     m.Catalog.UsedSlotCount < 0 || m.Catalog.UsedSlotCount > link::UserSlotCount);
    }
}

inline void CheckAnalogReadBack(const link::UploadAnalogModel& m, const Documents& before) {
    FUZZ_FAIL_IF(m.TransferBusy || m.CatalogCount < 0 || m.CatalogCount > 21 || !Within(m.Index, m.Items.size()));
    if (!m.Done) {
        FUZZ_FAIL_IF(!(TakeDocuments() == before));
        return;
    }
    const int slot = link::LoadedWaveIndex;
    FUZZ_FAIL_IF(slot < 1 || slot >= MaxAnalogWindows);
    const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
    FUZZ_FAIL_IF(w.DataDots <= 0 || static_cast<std::size_t>(w.DataDots) > w.Points.size());
    FUZZ_FAIL_IF(!(w.Period > 0.0) || !std::isfinite(w.Period) || FindWaveLimitBreach(w.DataDots, w.Vpp, w.Period));
    for (std::int32_t i = 0; i < w.DataDots; ++i) {
        const double y = w.Points[static_cast<std::size_t>(i)].Y;
        FUZZ_FAIL_IF(!(y >= -1.0 && y <= 1.0));
    }
}

inline void CheckDigitReadBack(const link::UploadDigitModel& m, const Documents& before) {
    FUZZ_FAIL_IF(m.TransferBusy || m.CatalogCount < 0 || m.CatalogCount > m.MaxNames ||
                 !Within(m.Index, m.Items.size()));
    if (!m.Done) {
        FUZZ_FAIL_IF(!(TakeDocuments() == before));
        return;
    }
    const int slot = link::LoadedWaveIndex;
    FUZZ_FAIL_IF(slot < 1 || slot >= digital::MaxDigitWindows);
    const digital::DigitWaveRecord& d = digital::DigitWaves[static_cast<std::size_t>(slot)];
    FUZZ_FAIL_IF(digital::ValidateDigitDocument(d) || !(d.Rate >= 1.0 && d.Rate <= 2000000.0));
}

// Runs the head's exchange and checks what it left.
inline void RunExchange(const LinkHead& h) {
    const Documents before = TakeDocuments();
    switch (h.exchange) {
        case Exchange::Connect: {
            link::ConnectInstrument();
            if (link::LinkConnected) {
                FUZZ_FAIL_IF(link::ModelFamily < 0 || link::ModelFamily > 2 ||
                             (link::UserSlotCount != 4 && link::UserSlotCount != 10));
            } else {
                FUZZ_FAIL_IF(link::UserSlotCount != 4 || TenSlotModel);
            }
            FUZZ_FAIL_IF(!(TakeDocuments() == before));
            break;
        }
        case Exchange::SendAnalog: {
            link::SendAnalogModel m;
            FUZZ_FAIL_IF(!m.Load());
            DriveSendDialog(m, h);
            FUZZ_FAIL_IF(!(TakeDocuments() == before));
            break;
        }
        case Exchange::SendDigit: {
            EditorMode = 1;
            Port().activeTag = digital::DigitTagBase;
            link::SendDigitModel m;
            FUZZ_FAIL_IF(!m.Load());
            DriveSendDialog(m, h);
            FUZZ_FAIL_IF(!(TakeDocuments() == before));
            break;
        }
        case Exchange::ReadAnalog: {
            link::UploadAnalogModel m;
            m.Load();
            if (!m.CloseRequested) {
                m.cmbAllWave_Click(Pick(h.actions[0], m.Items.size()));
                m.LoadWave();
            }
            CheckAnalogReadBack(m, before);
            break;
        }
        case Exchange::ReadDigit: {
            link::UploadDigitModel m;
            m.Load();
            if (!m.CloseRequested) {
                m.cmbAllWave_Click(Pick(h.actions[0], m.Items.size()));
                m.LoadWave();
            }
            CheckDigitReadBack(m, before);
            break;
        }
        case Exchange::Count: break;
    }
}

}  // namespace fuzz
