// The two transports over scripted devices, the settings store, the USB
// scan on a fake sysfs tree and the connection indicator.
#include "core/Globals.h"
#include "link/Catalog.h"
#include "link/Connection.h"
#include "link/LinkState.h"
#include "link/ReadBack.h"
#include "link/SerialTransport.h"
#include "link/TransferProgress.h"
#include "link/UsbTransport.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "tests/link/LinkFixture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <deque>
#include <filesystem>
#include <fstream>

using namespace quillon;
using namespace quillon::core;

using namespace quillon::link;
using platform::MsgAnswer;
namespace fs = std::filesystem;

namespace {

class ScriptedSerial : public SerialDevice {
public:
    bool Open(const std::string& path, int b, std::string& reason) override {
        openedPath = path;
        baud = b;
        if (refuseOpen) reason = "busy";
        open = !refuseOpen;
        return open;
    }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    bool Write(const std::string& bytes, std::string& error) override {
        written.push_back(bytes);
        if (failWrite) {
            error = "Input/output error";
            return false;
        }
        if (!replies.empty()) {
            for (const std::string& chunk : replies.front()) incoming.push_back(chunk);
            replies.pop_front();
        }
        return true;
    }
    std::string Read(int ms) override {
        ++reads;
        if (incoming.empty()) {
            // A port with nothing to give waits its time, as the real one.
            if (readsWait) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return {};
        }
        std::string s = incoming.front();
        incoming.pop_front();
        return s;
    }
    void Discard() override { ++discards; }

    bool open = false, refuseOpen = false, failWrite = false, readsWait = false;
    int baud = 0, discards = 0, reads = 0;
    std::string openedPath;
    std::vector<std::string> written;
    std::deque<std::vector<std::string>> replies;  // chunks answering each write
    std::deque<std::string> incoming;
};

class RecordingIndicator : public LinkIndicator {
public:
    void SetConnectFaces(int normal, int, int) override { face = normal; }
    void SetStatusImage(bool visible, int bitmap) override {
        statusVisible = visible;
        statusBitmap = bitmap;
    }
    void SetConnectTimer(bool on) override { timerOn = on; }
    int face = 0, statusBitmap = 0;
    bool statusVisible = false, timerOn = false;
};

}  // namespace

class SerialTransportTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        auto d = std::make_unique<ScriptedSerial>();
        serial = d.get();
        SetSerialDevice(std::move(d));
        serial->open = true;
        IOType = IoSerial;
    }
    ScriptedSerial* serial = nullptr;
};

TEST_F(SerialTransportTest, RepliesJoinChunksAndCutAtTheirFirstLineEnd) {
    struct Case {
        std::vector<std::string> chunks;
        std::string reply;
        bool parseFinished;
    };
    const Case cases[] = {
        {{"AB", "C", "D\n"}, "ABCD", false},
        {{"abc\ndef"}, "abc", false},
        {{"PARSE FINISHED\n", "X1\n"}, "X1", true},  // an earlier acknowledgement is passed over
        {{"X\r\n"}, "X\r", false},
    };
    for (const Case& c : cases) {
        ParseFinished = false;
        serial->replies.push_back(c.chunks);
        EXPECT_EQ(Rs232Query("Q?"), c.reply);
        EXPECT_FALSE(CommError);
        EXPECT_EQ(ParseFinished, c.parseFinished);
        EXPECT_EQ(serial->written.back(), "Q?\r");
    }
    // Each write first drops unread input.
    EXPECT_EQ(serial->discards, 4);
    // The receive path itself: the acknowledgement with CR LF is not one.
    ParseFinished = false;
    RxBuffer.clear();
    Rs232ReceiveText("PARSE FINISHED\r\n");
    EXPECT_FALSE(ParseFinished);
    RxBuffer.clear();
    Rs232ReceiveText("PARSE FINISHED\n");
    EXPECT_TRUE(ParseFinished);
}

TEST_F(SerialTransportTest, TimeOutsAndWriteErrorsAreReported) {
    // Silence: the time-out message, CommError, an empty reply. Nothing can
    // come, so the wait may be short.
    SetSerialTickLength(1);
    messages->Expect(MsgAnswer::Ok);
    EXPECT_EQ(Rs232Query("*IDN?"), "");
    EXPECT_TRUE(CommError);
    EXPECT_EQ(messages->shown.back().text, "Read RS232 time out");
    EXPECT_EQ(messages->shown.back().title, "RS232 Read Message");
    // A line that never ends: the wait ends at 64 KiB.
    serial->replies.push_back({std::string(70000, 'x')});
    messages->Expect(MsgAnswer::Ok);
    EXPECT_EQ(Rs232Query("Q?"), "");
    EXPECT_TRUE(CommError);
    // A good write pauses 200 ms and 3.125 ms a character (CR included).
    platform::ResetSleptMilliseconds();
    Rs232Write("*IDN");  // 5 characters: 15.625, to even 16
    EXPECT_FALSE(CommError);
    EXPECT_EQ(platform::SleptMilliseconds(), 216);
    // A write the port refuses: what was sent and the port's description,
    // CommError, no pause per character.
    serial->failWrite = true;
    platform::ResetSleptMilliseconds();
    messages->Expect(MsgAnswer::Ok);
    Rs232Write("SYSTEM:LOCAL");
    EXPECT_TRUE(CommError);
    EXPECT_EQ(messages->shown.back().text, "Could not send SYSTEM:LOCAL to the instrument:\nInput/output error");
    EXPECT_EQ(messages->shown.back().title, "RS232 Send Message");
    EXPECT_EQ(platform::SleptMilliseconds(), 200);
    // Outside an action every write stands alone: the next one goes out.
    serial->failWrite = false;
    Rs232Write("*IDN");
    EXPECT_FALSE(CommError);
    EXPECT_EQ(serial->written.back(), "*IDN\r");
    // Within an action the first failure ends it: nothing more is written or
    // told, the time-out of a wait included; the next action writes again.
    {
        TransferProgress action(TransferStep::Activating, "W");
        serial->failWrite = true;
        messages->Expect(MsgAnswer::Ok);
        Rs232Write("FUNction:USER W");
        EXPECT_TRUE(CommError);
        const std::size_t written = serial->written.size(), shown = messages->shown.size();
        serial->failWrite = false;
        Rs232Write("APPLy:USER 1,2,0");
        EXPECT_TRUE(CommError);
        EXPECT_EQ(Rs232Query("*IDN?"), "");
        EXPECT_TRUE(CommError);
        EXPECT_FALSE(WaitParseFinished());
        EXPECT_EQ(serial->written.size(), written);
        EXPECT_EQ(messages->shown.size(), shown);
    }
    {
        TransferProgress action(TransferStep::Activating, "W");
        Rs232Write("FUNction:USER W");
        EXPECT_FALSE(CommError);
        EXPECT_EQ(serial->written.back(), "FUNction:USER W\r");
    }
}

// Each wait on the line ends after its 40 quiet ticks, never reading on:
// with ticks of 1 ms and a port whose every read waits the 1 ms it is
// given, at most 40 reads, however slow the machine. A port whose reads
// come back at once (one that failed) is read until the same ticks have
// passed. The wait for a reply and the one for the acknowledgement say
// "Read RS232 time out"; the reply line of a query sent as a command is
// waited for in silence.
TEST_F(SerialTransportTest, AWaitOnASilentLineEndsAfterItsQuietTicks) {
    SetSerialTickLength(1);
    const struct {
        const char* what;
        std::function<void()> wait;
        bool told;
    } waits[] = {
        {"a query's reply", [] { EXPECT_EQ(Rs232Query("*IDN?"), ""); }, true},
        {"the acknowledgement", [] { EXPECT_FALSE(WaitParseFinished()); }, true},
        {"the line of a query sent as a command", [] { Rs232Write("DATA:CATALOG?"); }, false},
    };
    for (const auto& w : waits) {
        for (const bool readsWait : {true, false}) {
            SCOPED_TRACE(std::string(w.what) + (readsWait ? "" : ", reads back at once"));
            serial->readsWait = readsWait;
            serial->reads = 0;
            ParseFinished = false;
            messages->shown.clear();
            if (w.told) messages->Expect(MsgAnswer::Ok);
            w.wait();
            EXPECT_EQ(CommError, w.told);
            EXPECT_FALSE(AwaitingReply);
            if (w.told) {
                ASSERT_EQ(messages->shown.size(), 1u);
                EXPECT_EQ(messages->LastText(), "Read RS232 time out");
            } else {
                EXPECT_TRUE(messages->shown.empty());
            }
            EXPECT_GE(serial->reads, 1);
            if (readsWait) {
                EXPECT_LE(serial->reads, 40);
            }
        }
    }
}

TEST_F(SerialTransportTest, AQuerySentAsACommandHasItsLineDropped) {
    serial->replies.push_back({"\"STALE\"\n"});
    serial->replies.push_back({"\"FRESH\"\n"});
    Rs232Write("DATA:CATALOG?");
    EXPECT_FALSE(CommError);
    EXPECT_EQ(Rs232Query("DATA:Catalog?"), "\"FRESH\"");
    // Silence after such a command is no error.
    SetSerialTickLength(1);
    Rs232Write("DATA:CATALOG?");
    EXPECT_FALSE(CommError);
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(SerialTransportTest, WaitForTheAcknowledgement) {
    ParseFinished = true;  // one that came earlier lets the next wait pass
    EXPECT_TRUE(WaitParseFinished());
    EXPECT_FALSE(ParseFinished);
    SetSerialTickLength(1);
    messages->Expect(MsgAnswer::Ok);
    EXPECT_FALSE(WaitParseFinished());
    EXPECT_TRUE(CommError);
    EXPECT_EQ(messages->LastText(), "Read RS232 time out");
    // The tick wraps before 32767.
    Rs232TickCount = 32766;
    Rs232Tick();
    EXPECT_EQ(Rs232TickCount, 0);
}

TEST_F(SerialTransportTest, OpeningThePort) {
    const std::string tty = TempFolder() + "/not-a-device";
    std::ofstream(tty) << "x";
    struct Case {
        std::string comPort;
        std::string stored;  // the settings' device for the port
        int baud;
        bool opens;
        int openedBaud;
    };
    const Case cases[] = {
        {"COM2", "/dev/null", 115200, true, 115200},
        {"COM1", "/dev/null", 12345, true, 9600},  // off the list
        {"COMX", "", 9600, false, 0},               // no port number
        {"COM3", tty, 9600, false, 0},              // no character device
        {"COM3", TempFolder() + "/missing", 9600, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comPort + " " + c.stored);
        if (!c.stored.empty()) platform::SaveSetting("NornCArb", "RS232Devices", c.comPort, c.stored);
        ComPort = c.comPort;
        BaudRate = c.baud;
        LinkPortOk = true;
        serial->baud = 0;
        if (!c.opens) messages->Expect(MsgAnswer::Ok);
        Rs232OpenPort();
        EXPECT_EQ(LinkPortOk, c.opens);
        EXPECT_EQ(serial->baud, c.openedBaud);
        if (!c.opens) {
            EXPECT_EQ(messages->LastText(), "Invalid port number!");
        }
    }
    EXPECT_EQ(SerialDevicePath("COM3"), TempFolder() + "/missing");
    platform::SaveSetting("NornCArb", "RS232Devices", "COM3", "");
    EXPECT_EQ(SerialDevicePath("COM3"), "/dev/ttyS2");
    SetSimulatorFolder("/sim");
    EXPECT_EQ(SerialDevicePath("COM1"), "/dev/null");  // a stored device wins
    platform::SaveSetting("NornCArb", "RS232Devices", "COM1", "");
    EXPECT_EQ(SerialDevicePath("COM1"), "/sim/tty");
}

// ---------------------------------------------------------------------------

namespace {
struct ScriptedUsb {
    // What one or more reads deliver: the bytes, and how the read that
    // takes the last of them ends. A read that times out or fails brings
    // no bytes, as the driver's.
    struct Piece {
        std::string bytes;
        bool eom;
        bool timedOut = false;
        bool failed = false;
    };
    bool refuseOpen = false;
    bool failWrite = false;
    bool refuseClear = false;
    std::vector<int> timeouts;  // each wait set, in order
    std::vector<std::string> writes;
    std::deque<Piece> pieces;
    int opens = 0;
    int reads = 0;
    // Device clears, each as the count of writes before it (what a clear
    // would drop is left to the script).
    std::vector<std::size_t> clearedAt;
};

class FakeUsbDevice : public UsbDevice {
public:
    explicit FakeUsbDevice(ScriptedUsb& s) : s_(s) {}
    bool Open(const std::string&, std::string& reason) override {
        ++s_.opens;
        if (s_.refuseOpen) reason = "Permission denied";
        return !s_.refuseOpen;
    }
    void SetTimeout(int ms) override { s_.timeouts.push_back(ms); }
    bool Write(const std::uint8_t* b, std::size_t n, std::string& reason) override {
        s_.writes.emplace_back(reinterpret_cast<const char*>(b), n);
        if (s_.failWrite) reason = "No such device";
        return !s_.failWrite;
    }
    // Past the script every read times out; a reader that goes on reading
    // long after that gets failures, so that a loop ends the test instead
    // of hanging it.
    UsbPiece Read(std::uint8_t* buffer, std::size_t max) override {
        ++s_.reads;
        UsbPiece p;
        if (s_.pieces.empty()) {
            if (++pastScript_ > 1000) {
                p.failed = true;
                p.reason = "read past the script";
            } else {
                p.timedOut = true;
            }
            return p;
        }
        ScriptedUsb::Piece& front = s_.pieces.front();
        p.count = std::min(max, front.bytes.size());
        std::memcpy(buffer, front.bytes.data(), p.count);
        p.endOfMessage = front.eom && p.count == front.bytes.size();
        front.bytes.erase(0, p.count);
        if (front.bytes.empty()) {
            p.timedOut = front.timedOut;
            p.failed = front.failed;
            if (front.failed) p.reason = "Input/output error";
            s_.pieces.pop_front();
        }
        return p;
    }
    bool Clear(std::string& reason) override {
        if (s_.refuseClear) {
            reason = "Inappropriate ioctl for device";
            return false;
        }
        s_.clearedAt.push_back(s_.writes.size());
        return true;
    }
    void Close() override {}

private:
    ScriptedUsb& s_;
    int pastScript_ = 0;
};

// A fake sysfs tree: usbtmcN/device -> the interface of a device with ids.
void AddSysfsDevice(const fs::path& root, int n, const std::string& vendor, const std::string& product,
                    const std::string& serial) {
    const fs::path dev = root / "devices" / ("1-" + std::to_string(n));
    fs::create_directories(dev / "iface");
    std::ofstream(dev / "idVendor") << vendor << "\n";
    std::ofstream(dev / "idProduct") << product << "\n";
    if (!serial.empty()) std::ofstream(dev / "serial") << serial << "\n";
    fs::create_directories(root / "class" / ("usbtmc" + std::to_string(n)));
    fs::create_directory_symlink(dev / "iface", root / "class" / ("usbtmc" + std::to_string(n)) / "device");
}
}  // namespace

class UsbTransportTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        root = TempFolder() + "/sys";
        AddSysfsDevice(root, 0, "f4ec", "1102", "SN1");
        SetUsbSysfsRoot((root / "class").string());
        SetUsbDeviceFactory([this](const UsbResource&) { return std::make_unique<FakeUsbDevice>(usb); });
        UsbResources[0] = "USB0::0xF4EC::0x1102::SN1::INSTR";
        UsbResourceIndex = 0;
        IOType = IoUsb;
        SetIndicator(&indicator);
    }
    void TearDown() override {
        SetIndicator(nullptr);
        LinkTest::TearDown();
    }
    fs::path root;
    ScriptedUsb usb;
    RecordingIndicator indicator;
};

TEST_F(UsbTransportTest, TheScanNamesEveryUsbtmcDevice) {
    AddSysfsDevice(root, 3, "1ab1", "04ce", "");
    AddSysfsDevice(root, 12, "0957", "0407", "MY123");
    fs::create_directories(root / "class" / "usbtmcX");  // no number
    std::vector<UsbResource> found = ScanUsbResources();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].name, "USB0::0xF4EC::0x1102::SN1::INSTR");
    EXPECT_EQ(found[0].path, "/dev/usbtmc0");
    EXPECT_EQ(found[1].name, "USB0::0x1AB1::0x04CE::::INSTR");
    EXPECT_EQ(found[2].name, "USB0::0x0957::0x0407::MY123::INSTR");
    EXPECT_EQ(found[2].path, "/dev/usbtmc12");
    EXPECT_TRUE(ScanUsbResources(TempFolder() + "/none").empty());
}

TEST_F(UsbTransportTest, RepliesAreReadWholeAndEndInNul) {
    usb.pieces.push_back({"Norn ", false});
    usb.pieces.push_back({"Waveform", false});
    usb.pieces.push_back({" Inc.", true});
    usb.pieces.push_back({"NEXT", true});
    std::string r = UsbQuery("*IDN?");
    EXPECT_EQ(r, std::string("Norn Waveform Inc.") + '\0');
    EXPECT_EQ(usb.writes, (std::vector<std::string>{"*IDN?"}));  // no zero-length write
    // Nothing came: a NUL alone.
    usb.pieces.clear();
    EXPECT_EQ(UsbQuery("*IDN?"), std::string(1, '\0'));
    // A read that brings no bytes and no end is the end of the reply: the
    // reply read no further.
    usb.pieces.push_back({"", false});
    usb.pieces.push_back({"LATE", true});
    usb.reads = 0;
    EXPECT_EQ(UsbQuery("*IDN?"), std::string(1, '\0'));
    EXPECT_EQ(usb.reads, 1);
    usb.pieces.clear();
    // A reply longer than the cap is cut there.
    usb.pieces.push_back({std::string(70000, 'a'), true});
    EXPECT_EQ(UsbQuery("Q?").size(), UsbReplyCap + 1);
    // A block read takes a whole data message up to 1 MiB.
    usb.pieces.clear();  // what the cut reply left is gone with its connection
    usb.pieces.push_back({std::string(600000, 'b'), false});
    usb.pieces.push_back({std::string(600000, 'c'), true});
    std::vector<std::uint8_t> block;
    EXPECT_EQ(UsbReadBlock(block), static_cast<std::int32_t>(UsbBlockCap));
    EXPECT_EQ(block[599999], 'b');
    EXPECT_EQ(block[600000], 'c');
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(UsbTransportTest, AnOpenFailureIsReportedAndDropsTheLink) {
    LinkConnected = true;
    usb.refuseOpen = true;
    messages->Expect(MsgAnswer::Ok);
    EXPECT_EQ(UsbQuery("*IDN?"), "");
    EXPECT_EQ(usb.opens, 1);  // the query does not read after its write failed
    EXPECT_TRUE(CommError);
    EXPECT_FALSE(LinkConnected);
    EXPECT_EQ(indicator.face, 142);
    EXPECT_FALSE(indicator.statusVisible);
    EXPECT_FALSE(indicator.timerOn);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].title, "USB Send Message");
    EXPECT_EQ(messages->shown[0].text,
              "Cann't Connect to USB Device\nUSB0::0xF4EC::0x1102::SN1::INSTR: Permission denied");
    // A resource that is gone says so.
    usb.refuseOpen = false;
    UsbResources[0] = "USB0::0x0001::0x0002::GONE::INSTR";
    messages->Expect(MsgAnswer::Ok);
    UsbWrite("X");
    EXPECT_TRUE(CommError);
    EXPECT_NE(messages->LastText().find("GONE::INSTR: not present"), std::string::npos);
}

TEST_F(UsbTransportTest, AWriteFailureIsReportedButKeepsTheLink) {
    LinkConnected = true;
    usb.failWrite = true;
    messages->Expect(MsgAnswer::Ok);
    SendInstrumentCommand("SYSTEM:LOCAL");
    EXPECT_TRUE(CommError);
    EXPECT_TRUE(LinkConnected);
    EXPECT_NE(messages->LastText().find("No such device"), std::string::npos);
    // Within an action the first failure ends it: the exchanges after it open
    // no device and tell nothing; the next action reaches the device again.
    {
        TransferProgress action(TransferStep::Activating, "W");
        messages->Expect(MsgAnswer::Ok);
        SendInstrumentCommand("DIGIT:PROTOCOL SPI");
        EXPECT_TRUE(CommError);
        usb.failWrite = false;
        const int opens = usb.opens;
        const std::size_t shown = messages->shown.size();
        SendInstrumentCommand("DIGIT:FINISH");
        EXPECT_TRUE(CommError);
        EXPECT_EQ(QueryInstrument("DIGIT:PROTOCOL?"), "");
        EXPECT_TRUE(CommError);
        EXPECT_EQ(usb.opens, opens);
        EXPECT_EQ(messages->shown.size(), shown);
    }
    {
        TransferProgress action(TransferStep::Activating, "W");
        SendInstrumentCommand("DIGIT:FINISH");
        EXPECT_FALSE(CommError);
        EXPECT_EQ(usb.writes.back(), "DIGIT:FINISH");
    }
}

TEST_F(UsbTransportTest, ConnectAndTheIndicator) {
    LinkConnected = false;
    usb.pieces.push_back({std::string(MakerIdentity) + ",N12000,SN,03.14.071\n", true});
    ConnectAresBtn_MouseClick();
    EXPECT_TRUE(LinkConnected);
    EXPECT_EQ(ModelFamily, 1);
    EXPECT_EQ(indicator.face, 145);
    EXPECT_TRUE(indicator.statusVisible);
    EXPECT_TRUE(indicator.timerOn);
    for (int frame : {153, 154, 155, 152}) {
        TimerConnect_Timer();
        EXPECT_EQ(indicator.statusBitmap, frame);
    }
    // Tool > Connect while connected changes nothing.
    MnuTool_Connect_Click();
    EXPECT_EQ(usb.writes.size(), 1u);
    ConnectAresBtn_MouseClick();  // the toggle disconnects
    EXPECT_FALSE(LinkConnected);
    EXPECT_EQ(usb.writes.back(), "SYSTEM:LOCAL");
    EXPECT_EQ(indicator.face, 142);
    // Tool > Disconnect while disconnected sends nothing.
    MnuTool_Disconnect_Click();
    EXPECT_EQ(usb.writes.size(), 2u);
    // A foreign reply: "Device not found"; flags of the last success are cleared.
    Family1OldFirmware = true;
    usb.pieces.push_back({"Other Maker Corp.,X", true});
    messages->Expect(MsgAnswer::Ok);
    MnuTool_Connect_Click();
    EXPECT_FALSE(LinkConnected);
    EXPECT_EQ(ModelFamily, 1);
    EXPECT_FALSE(Family1OldFirmware);
    EXPECT_EQ(UserSlotCount, 4);
    EXPECT_EQ(messages->LastText(), "Device not found");
    EXPECT_EQ(messages->shown.back().title, "Connect to Norn");
    // The animation stops itself on its first tick without a link.
    indicator.timerOn = true;
    TimerConnect_Timer();
    EXPECT_FALSE(indicator.timerOn);
    EXPECT_FALSE(indicator.statusVisible);
}

// A connection starts clean: an instrument may still hold what an earlier
// session left it partway through (that program ended or was killed before
// it could clear it). The connect's first exchange clears the device before
// it writes the identity query, or drains the leftover message when the
// device refuses the clear; either way the identity is read from its own
// reply. The exchanges after it clear nothing more.
TEST_F(UsbTransportTest, AConnectClearsTheDeviceBeforeItsFirstExchange) {
    const std::string identity = std::string(MakerIdentity) + ",N12000,SN,03.14.071\n";
    const struct Case {
        const char* what;
        bool refuseClear;
        std::deque<ScriptedUsb::Piece> leftover;  // what the device holds before the connect
        std::vector<std::size_t> clearedAt;
        int reads;  // drain reads and the identity's
    } cases[] = {
        {"cleared", false, {}, {0}, 1},
        {"refuses the clear, holds nothing", true, {{"", false, true}}, {}, 2},
        {"refuses the clear, holds the rest of a reply", true, {{"\"W1\",5000", true}}, {}, 2},
        {"refuses the clear, holds a data piece in two reads", true, {{"\x01\x02", false}, {"\x03\x04", true}}, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetLinkState();  // a new session: nothing known of the last one
        UsbResources[0] = "USB0::0xF4EC::0x1102::SN1::INSTR";
        IOType = IoUsb;
        usb = ScriptedUsb{};
        usb.refuseClear = c.refuseClear;
        usb.pieces = c.leftover;
        usb.pieces.push_back({identity, true});
        ConnectInstrument();
        EXPECT_TRUE(LinkConnected);
        EXPECT_EQ(ModelFamily, 1);
        EXPECT_EQ(usb.clearedAt, c.clearedAt);
        EXPECT_EQ(usb.reads, c.reads);
        EXPECT_EQ(usb.writes, std::vector<std::string>{"*IDN?"});
        EXPECT_TRUE(messages->shown.empty());
        usb.pieces = {{"OK", true}};
        EXPECT_EQ(UsbQuery("Q?"), std::string("OK") + '\0');
        EXPECT_EQ(usb.clearedAt, c.clearedAt);
    }
}

TEST_F(LinkTest, GpibSendsNothingAndCannotConnect) {
    IOType = IoGpib;
    SendInstrumentCommand("X");
    std::uint8_t b[2] = {0, 0};
    SendInstrumentBlock(b, 2);
    EXPECT_EQ(QueryInstrument("*IDN?"), "");
    EXPECT_FALSE(CommError);
    messages->Expect(MsgAnswer::Ok);
    ConnectInstrument();
    EXPECT_FALSE(LinkConnected);
    EXPECT_EQ(messages->LastText(), "Device not found");
}

TEST_F(LinkTest, SettingsLoadWithDefaultsAndEnableTheUploadForUsbOnly) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> stored;  // key in "Section/Key"
        int ioType;
        std::string port;
        int baud, parity;
        std::string hand;
        bool upload;
    };
    const Case cases[] = {
        {{}, 0, "COM1", 9600, 0, "None", true},
        {{{"IOSetting/IOType", "2"}, {"RS232/Port", "COM2"}, {"RS232/BaudRate", "115200"}}, 2, "COM2", 115200, 0, "None", false},
        {{{"IOSetting/IOType", "7"}, {"RS232/BaudRate", "fast"}, {"RS232/ParityDataBits", "9"}}, 0, "COM1", 9600, 0, "None", true},
        {{{"IOSetting/IOType", "1"}, {"RS232/ParityDataBits", "2"}, {"RS232/Hand_Shake", "XON"}}, 1, "COM1", 9600, 2, "XON", false},
    };
    for (const Case& c : cases) {
        platform::SetSettingsFolder(TempFolder() + "/s" + std::to_string(&c - cases));
        for (const auto& [key, value] : c.stored) {
            const auto slash = key.find('/');
            platform::SaveSetting("NornCArb", key.substr(0, slash), key.substr(slash + 1), value);
        }
        InitInstrumentLink();
        EXPECT_EQ(IOType, c.ioType);
        EXPECT_EQ(ComPort, c.port);
        EXPECT_EQ(BaudRate, c.baud);
        EXPECT_EQ(ParityDataBits, c.parity);
        EXPECT_EQ(HandShake, c.hand);
        EXPECT_EQ(GpibAddress, "1");
        EXPECT_EQ(ui->IsEnabled("LoadAresBtn"), c.upload);
        EXPECT_EQ(ui->IsEnabled("LoadDigitAresBtn"), c.upload);
        EXPECT_EQ(ui->IsEnabled("MnuTool_Load"), c.upload);
    }
}

TEST_F(UsbTransportTest, CatalogueReadsAreBoundedAndAskAgainWithoutAQuote) {
    WaveCatalog cat;
    // Thirty names: the table ends at 21.
    std::string many;
    for (int i = 0; i < 30; ++i) many += (i ? "," : "") + std::string("\"W") + std::to_string(i) + "\"";
    usb.pieces.push_back({many + "\n", true});
    cat.ReadWaveCatalog();
    EXPECT_EQ(cat.CatalogCount, 21);
    EXPECT_EQ(cat.CatalogNames[20], "W20");
    // No quote: asked again, three times at most, then split all the same.
    usb.writes.clear();
    usb.pieces.push_back({"BUSY", true});
    usb.pieces.push_back({"\"A\",\"B\"\n", true});
    cat.ReadWaveCatalog();
    EXPECT_EQ(usb.writes.size(), 2u);
    EXPECT_EQ(cat.CatalogCount, 2);
    usb.writes.clear();
    for (int i = 0; i < 4; ++i) usb.pieces.push_back({"NONE", true});
    cat.ReadWaveCatalog();
    EXPECT_EQ(usb.writes.size(), 3u);
    usb.pieces.clear();
    // Nothing at all: message 20 and CommError.
    messages->Expect(MsgAnswer::Ok);
    cat.CatalogCount = 5;
    cat.ReadWaveCatalog();
    EXPECT_TRUE(CommError);
    EXPECT_EQ(cat.CatalogCount, 5);
    EXPECT_EQ(messages->LastText(), "The communication fails!");
    // Free counts are clamped to the slots; one without a number is message 20.
    struct Free {
        const char* reply;
        int used;
        bool message;
    };
    const Free frees[] = {{"4", 0, false}, {"1\n", 3, false}, {"9", 0, false}, {"-3", 4, false}, {"abc", 4, true}};  // no number: unchanged
    UserSlotCount = 4;
    cat.UsedSlotCount = 3;
    for (const Free& f : frees) {
        usb.pieces.push_back({f.reply, true});
        if (f.message) messages->Expect(MsgAnswer::Ok);
        cat.ReadFreeSlots();
        EXPECT_EQ(cat.UsedSlotCount, f.used) << f.reply;
    }
}

TEST_F(UsbTransportTest, TheSlotTableTakesTheLastCatalogueNames) {
    WaveCatalog cat;
    UserSlotCount = 4;
    ModelFamily = 0;
    const std::string eight = "\"V\",\"E1\",\"E2\",\"N\",\"S\",\"C\",\"U1\",\"U2\"\n";
    usb.pieces.push_back({eight, true});
    usb.pieces.push_back({"2", true});
    cat.ReadInstrumentWaveState();
    EXPECT_EQ(cat.UsedSlotCount, 2);
    EXPECT_EQ(cat.SlotNames[0], "U1");
    EXPECT_EQ(cat.SlotNames[1], "U2");
    EXPECT_EQ(cat.SlotNames[2], "");
    EXPECT_EQ(cat.SlotFree[2], 1);
    EXPECT_FALSE(cat.IsUserEntry(5));
    EXPECT_TRUE(cat.IsUserEntry(6));
    EXPECT_FALSE(cat.IsUserEntry(8));  // past the catalogue
    EXPECT_FALSE(cat.IsUserEntry(-1));
    // A catalogue shorter than the used slots leaves the table as it was.
    usb.pieces.push_back({"\"V\"\n", true});
    usb.pieces.push_back({"0", true});
    cat.ReadInstrumentWaveState();
    EXPECT_EQ(cat.SlotNames[0], "U1");
}

// The length reply is a piece too: one cut off by a time-out ends the read
// with a message before a count is read from it; whole, the same bytes
// lead on to the data.
TEST_F(UsbTransportTest, ALengthReplyCutOffEndsTheReadBack) {
    LinkConnected = true;
    ReadBackRequest req;
    req.loadCommand = "DATA:LOAD W";
    req.maxCount = 4096;
    std::vector<std::uint8_t> data;
    std::int32_t count = 0;
    usb.pieces.push_back({"\"W\",2", false});  // the time-out follows
    messages->Expect(MsgAnswer::Ok);
    EXPECT_FALSE(ReadBackData(req, data, count));
    EXPECT_NE(messages->LastText().find("broke off through a time-out"), std::string::npos) << messages->LastText();
    EXPECT_EQ(usb.writes, (std::vector<std::string>{"DATA:LOAD W"}));

    usb.writes.clear();
    usb.pieces.push_back({"\"W\",2", true});
    usb.pieces.push_back({"\x01\x02\x03\x04", true});
    EXPECT_TRUE(ReadBackData(req, data, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(usb.writes, (std::vector<std::string>{"DATA:LOAD W", "DATA:LOAD W"}));
}

// A length the editor cannot take is refused with the length the instrument
// reported, however large: as the reply gives it, never a count cut into
// another number.
TEST_F(UsbTransportTest, ALengthBeyondAnyCountIsRefusedNamingIt) {
    LinkConnected = true;
    ReadBackRequest req;
    req.loadCommand = "DATA:LOAD W";
    req.maxCount = 4096;
    std::vector<std::uint8_t> data;
    std::int32_t count = 0;
    const struct {
        const char* reply;
        const char* named;
    } cases[] = {
        {"\"W\",4097", ": 4097 (at most 4096 points)"},
        {"\"W\",-2", ": -2 (at most"},
        {"\"W\",1E30", ": 1e+30 (at most"},
        {"\"W\",-4.5E72", ": -4.5e+72 (at most"},
        {"\"W\",9.3E18", ": 9.3e+18 (at most"},
    };
    for (const auto& c : cases) {
        usb.pieces.push_back({c.reply, true});
        messages->Expect(MsgAnswer::Ok);
        EXPECT_FALSE(ReadBackData(req, data, count)) << c.reply;
        EXPECT_NE(messages->LastText().find(c.named), std::string::npos) << c.reply << ": " << messages->LastText();
    }
    EXPECT_TRUE(usb.pieces.empty());
}

// A read that brings nothing, at each step of a read-back: no bytes and no
// end, a time-out, or a failure. Each ends the read-back with its message
// after that one read, however much the device would give after it (the
// rest of the exchange, scripted behind it), and the link stays up.
TEST_F(UsbTransportTest, AReadThatBringsNothingEndsTheReadBackAfterIt) {
    using Piece = ScriptedUsb::Piece;
    const Piece lengthReply{"\"W\",3", true};  // 6 bytes of data due
    const Piece firstPiece{"\x01\x02\x03\x04", true};
    const struct Ending {
        const char* what;
        Piece piece;
        bool failed;
    } endings[] = {
        {"no bytes and no end", {"", false}, false},
        {"a time-out", {"", false, true}, false},
        {"a failure", {"", false, false, true}, true},
    };
    const std::string failure = "a garbled piece (Input/output error)";
    struct Step {
        const char* what;
        std::vector<Piece> before;  // the reads that come whole before it
        std::vector<Piece> after;   // what the device would give after it
        int reads;                  // device reads in all
        int loads;                  // LOAD commands written
        std::string timeOutMessage, failureMessage;
    };
    const Step steps[] = {
        {"the length reply",
         {},
         {lengthReply, firstPiece, {"\x05\x06", true}},
         1,
         1,
         "The instrument did not answer the load request.",
         "The instrument did not answer the load request."},
        {"the length reply, after some of it",
         {{"\"W\",", false}},
         {{"3", true}, firstPiece, {"\x05\x06", true}},
         2,
         1,
         "The instrument's answer to the load request broke off through a time-out; nothing was opened.",
         "The instrument's answer to the load request broke off through " + failure + "; nothing was opened."},
        {"the first piece",
         {lengthReply},
         {firstPiece, {"\x05\x06", true}},
         2,
         2,
         "The instrument sent 0 of 6 bytes of the wave; nothing was opened.",
         "Piece 1 of the wave broke off after 0 bytes through " + failure + "; 0 of 6 bytes had come. Nothing was opened."},
        {"the second piece, after one byte of it",
         {lengthReply, firstPiece, {"\x05", false}},
         {{"\x06", true}, lengthReply},
         4,
         3,
         "Piece 2 of the wave broke off after 1 bytes through a time-out; 4 of 6 bytes had come. Nothing was opened.",
         "Piece 2 of the wave broke off after 1 bytes through " + failure + "; 4 of 6 bytes had come. Nothing was opened."},
    };
    ReadBackRequest req;
    req.loadCommand = "DATA:LOAD W";
    req.maxCount = 4096;
    for (const Step& step : steps) {
        for (const Ending& e : endings) {
            SCOPED_TRACE(std::string(step.what) + ": " + e.what);
            LinkConnected = true;
            usb.pieces.assign(step.before.begin(), step.before.end());
            usb.pieces.push_back(e.piece);
            usb.pieces.insert(usb.pieces.end(), step.after.begin(), step.after.end());
            usb.reads = 0;
            usb.writes.clear();
            messages->Expect(MsgAnswer::Ok);
            std::vector<std::uint8_t> data;
            std::int32_t count = 0;
            EXPECT_FALSE(ReadBackData(req, data, count));
            EXPECT_EQ(messages->LastText(), e.failed ? step.failureMessage : step.timeOutMessage);
            EXPECT_EQ(usb.reads, step.reads);
            EXPECT_EQ(usb.writes, std::vector<std::string>(static_cast<std::size_t>(step.loads), "DATA:LOAD W"));
            EXPECT_EQ(usb.pieces.size(), step.after.size());
            EXPECT_TRUE(LinkConnected);
            EXPECT_FALSE(CommError);
            messages->shown.clear();
        }
    }
}

// An exchange that ends inside its message, fails its write or gives up a
// read-back leaves the instrument partway: the next exchange, whatever it
// is, clears the device on its connection before anything else, once.
// Exchanges that ended whole clear nothing.
TEST_F(UsbTransportTest, TheExchangeAfterOneThatBrokeOffClearsTheDeviceFirst) {
    using Piece = ScriptedUsb::Piece;
    auto readBack = [](std::vector<Piece> pieces, ScriptedUsb& usb) {
        usb.pieces.assign(pieces.begin(), pieces.end());
        ReadBackRequest req;
        req.loadCommand = "DATA:LOAD W";
        req.maxCount = 4096;
        std::vector<std::uint8_t> data;
        std::int32_t count = 0;
        return ReadBackData(req, data, count);
    };
    const struct Case {
        const char* what;
        std::function<void()> exchange;
        bool broke;
        bool told;  // a message box
    } cases[] = {
        {"a reply read whole", [&] { usb.pieces = {{"OK", true}}; UsbQuery("Q?"); }, false, false},
        {"a reply that never came", [&] { UsbQuery("Q?"); }, true, false},
        {"a reply cut off by a failed read", [&] { usb.pieces = {{"AB", false, false, true}}; UsbQuery("Q?"); },
         true, false},
        {"a reply longer than a reply is read", [&] { usb.pieces = {{std::string(UsbReplyCap + 1, 'a'), true}}; UsbQuery("Q?"); },
         true, false},
        {"a block read whole",
         [&] {
             usb.pieces = {{"xyz", true}};
             std::vector<std::uint8_t> b;
             UsbReadBlock(b);
         },
         false, false},
        {"a block cut off by a time-out",
         [&] {
             usb.pieces = {{"xy", false, true}};
             std::vector<std::uint8_t> b;
             UsbReadBlock(b);
         },
         true, false},
        {"a failed write", [&] { usb.failWrite = true; UsbWrite("X"); }, true, true},
        {"a read-back whole",
         [&] { EXPECT_TRUE(readBack({{"\"W\",3", true}, {"\x01\x02\x03\x04\x05\x06", true}}, usb)); }, false, false},
        // Every message whole, the second piece too long: the instrument
        // is still inside the read-back.
        {"a read-back given up on a piece of the wrong length",
         [&] {
             EXPECT_FALSE(readBack({{"\"W\",3", true}, {"\x01\x02", true}, {"\x03\x04\x05\x06", true}}, usb));
         },
         true, true},
        {"a read-back given up on its length", [&] { EXPECT_FALSE(readBack({{"\"W\",5000", true}}, usb)); }, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkConnected = true;
        usb = ScriptedUsb{};
        if (c.told) messages->Expect(MsgAnswer::Ok);
        c.exchange();
        EXPECT_EQ(messages->shown.size(), c.told ? 1u : 0u);
        EXPECT_EQ(UsbExchangeBroken(), c.broke);
        usb = ScriptedUsb{};
        UsbWrite("NEXT");
        UsbWrite("AGAIN");
        EXPECT_EQ(usb.writes, (std::vector<std::string>{"NEXT", "AGAIN"}));
        EXPECT_EQ(usb.clearedAt, c.broke ? std::vector<std::size_t>{0} : std::vector<std::size_t>{});
        EXPECT_FALSE(CommError);
        messages->shown.clear();
    }
}

// A device that refuses the clear is drained in its place: the rest of the
// broken message is read and dropped up to its end, a read that finds
// nothing, or a bound past any reply; each drain read waits only the short
// drain wait, and the exchange after it has the usual wait and its own reply.
TEST_F(UsbTransportTest, ADeviceThatRefusesTheClearIsDrainedToTheEndOfTheBrokenMessage) {
    const std::string piece(UsbReplyCap, 'z');
    const std::size_t capPieces = UsbBlockCap / UsbReplyCap + 1;  // the read that passes the bound
    const struct Case {
        const char* what;
        std::deque<ScriptedUsb::Piece> leftover;
        std::size_t drainReads;
    } cases[] = {
        {"the rest of a reply, to its end", {{"left", false}, {"over", true}}, 2},
        {"a rest that stops coming", {{"left", false}, {"", false, true}}, 2},
        {"a rest whose read fails", {{"left", false}, {"", false, false, true}}, 2},
        {"a rest whose read brings no bytes and no end", {{"left", false}, {"", false}}, 2},
        {"nothing left", {{"", false, true}}, 1},
        {"a rest without end", std::deque<ScriptedUsb::Piece>(capPieces, {piece, false}), capPieces},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkConnected = true;
        usb = ScriptedUsb{};
        usb.refuseClear = true;
        usb.pieces = c.leftover;
        usb.pieces.push_back({"REPLY", true});
        MarkUsbExchangeBroken();
        EXPECT_EQ(UsbQuery("Q?"), std::string("REPLY") + '\0');
        EXPECT_EQ(usb.reads, static_cast<int>(c.drainReads) + 1);
        EXPECT_EQ(usb.writes, std::vector<std::string>{"Q?"});
        // The short wait is set once, for the drain, and the usual one after it.
        const auto drainWait = std::find(usb.timeouts.begin(), usb.timeouts.end(), UsbDrainWaitMs);
        ASSERT_NE(drainWait, usb.timeouts.end());
        EXPECT_EQ(std::count(usb.timeouts.begin(), usb.timeouts.end(), UsbDrainWaitMs), 1);
        ASSERT_NE(drainWait + 1, usb.timeouts.end());
        EXPECT_EQ(drainWait[1], UsbTimeoutMs);
        EXPECT_FALSE(UsbExchangeBroken());
        EXPECT_FALSE(CommError);
        EXPECT_TRUE(messages->shown.empty());
    }
    // A read that is the first exchange after the broken one drains on its
    // own connection and then reads with the usual wait.
    usb = ScriptedUsb{};
    usb.refuseClear = true;
    usb.pieces = {{"left", true}, {"REPLY", true}};
    MarkUsbExchangeBroken();
    EXPECT_EQ(UsbReadReply(), std::string("REPLY") + '\0');
    EXPECT_EQ(usb.timeouts, (std::vector<int>{UsbTimeoutMs, UsbDrainWaitMs, UsbTimeoutMs}));
}

// The driver's clear on the real device object: on character devices that
// are no USBTMC instrument the driver call is refused, and the object says
// so with the reason. The operations cope with that: the exchange after a
// broken one drains the device in its place (at a bound on one that never
// stops giving, /dev/zero) and goes on as usual, without a message.
TEST_F(LinkTest, ARefusedDriverClearIsCopedWith) {
    for (const char* path : {"/dev/null", "/dev/zero"}) {
        SCOPED_TRACE(path);
        std::unique_ptr<UsbDevice> d = MakeUsbtmcDevice();
        std::string reason;
        ASSERT_TRUE(d->Open(path, reason)) << reason;
        EXPECT_FALSE(d->Clear(reason));
        EXPECT_EQ(reason, std::strerror(ENOTTY));
        d->Close();
        reason.clear();
        EXPECT_FALSE(d->Clear(reason));  // closed
        EXPECT_EQ(reason, std::strerror(EBADF));
    }
    const fs::path sys = TempFolder() + "/sys", dev = TempFolder() + "/dev";
    AddSysfsDevice(sys, 0, "f4ec", "1102", "SN1");
    fs::create_directories(dev);
    SetUsbSysfsRoot((sys / "class").string());
    SetUsbDevRoot(dev.string());
    UsbResources[0] = "USB0::0xF4EC::0x1102::SN1::INSTR";
    UsbResourceIndex = 0;
    IOType = IoUsb;
    for (const char* path : {"/dev/null", "/dev/zero"}) {
        SCOPED_TRACE(path);
        fs::remove(dev / "usbtmc0");
        fs::create_symlink(path, dev / "usbtmc0");
        MarkUsbExchangeBroken();
        CommError = true;
        UsbWrite("*IDN?");
        EXPECT_FALSE(CommError);
        EXPECT_FALSE(UsbExchangeBroken());
        EXPECT_TRUE(messages->shown.empty());
    }
}

// The simulator's socket device asks for a clear with the one-byte packet
// "C" and takes only the answer "K": another answer, none within its time,
// or a peer gone is a clear refused, each with its reason.
TEST_F(LinkTest, TheSocketDeviceClearTakesOnlyItsOwnAnswer) {
    const std::string path = TempFolder() + "/usb.sock";
    const int listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    struct Case {
        const char* what;
        const char* answer;  // queued before the clear; none when null
        bool peerGone;
        bool cleared;
        std::string reason;
    };
    const Case cases[] = {
        {"answered", "K", false, true, ""},
        {"answered otherwise", "X", false, false, "bad answer to the clear"},
        {"no answer", nullptr, false, false, "no answer to the clear"},
        {"peer gone", nullptr, true, false, std::strerror(EPIPE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<UsbDevice> d = MakeSocketUsbDevice();
        std::string reason;
        ASSERT_TRUE(d->Open(path, reason)) << reason;
        d->SetTimeout(50);
        const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(peer, 0);
        if (c.answer != nullptr) {
            ASSERT_EQ(::send(peer, c.answer, std::strlen(c.answer), 0), static_cast<ssize_t>(std::strlen(c.answer)));
        }
        if (c.peerGone) ::close(peer);
        EXPECT_EQ(d->Clear(reason), c.cleared);
        EXPECT_EQ(reason, c.reason);
        if (!c.peerGone) {
            char asked[8] = {};
            EXPECT_EQ(::recv(peer, asked, sizeof asked, MSG_DONTWAIT), 1);
            EXPECT_EQ(asked[0], 'C');
            ::close(peer);
        }
        d->Close();
    }
    ::close(listener);
}
