// The program's serial device: QSerialPort, raw 8N1 without handshaking,
// driven with its blocking waits from the user-interface thread. While a
// transfer window is up (a modal wait) the waits are cut into slices with
// the program's events let through between them; each still lasts as long
// as it always did.
#include "link/SerialTransport.h"

#include "platform/Clock.h"

#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <utility>

namespace quillon::link {
namespace {

class QtSerialDevice : public SerialDevice {
public:
    bool Open(const std::string& path, int baud, std::string& reason) override {
        if (port_.isOpen()) port_.close();
        port_.setPortName(QString::fromStdString(path));
        if (!port_.open(QIODevice::ReadWrite)) {
            reason = port_.errorString().toStdString();
            return false;
        }
        bool ok = port_.setBaudRate(baud) && port_.setDataBits(QSerialPort::Data8) &&
                  port_.setParity(QSerialPort::NoParity) && port_.setStopBits(QSerialPort::OneStop) &&
                  port_.setFlowControl(QSerialPort::NoFlowControl);
        if (!ok) {
            reason = port_.errorString().toStdString();
            port_.close();
        }
        return ok;
    }
    void Close() override {
        if (port_.isOpen()) port_.close();
    }
    bool IsOpen() const override { return port_.isOpen(); }
    bool Write(const std::string& bytes, std::string& error) override {
        port_.clearError();
        if (port_.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0) {
            error = port_.errorString().toStdString();
            return false;
        }
        // Each wait for the port to take more bytes ends after 5 s without
        // any, or at once on an error of the port.
        while (port_.bytesToWrite() > 0) {
            const qint64 before = port_.bytesToWrite();
            bool failed = false;
            const bool taken = platform::WaitInSlices(kWriteWaitMs, [&](int ms) {
                // The events between two slices may have written some.
                if (port_.bytesToWrite() < before || port_.waitForBytesWritten(ms)) return true;
                failed = port_.error() != QSerialPort::NoError && port_.error() != QSerialPort::TimeoutError;
                return failed || port_.bytesToWrite() < before;
            });
            if (failed || !taken) {
                error = port_.errorString().toStdString();
                return false;
            }
        }
        if (port_.error() != QSerialPort::NoError && port_.error() != QSerialPort::TimeoutError) {
            error = port_.errorString().toStdString();
            return false;
        }
        return true;
    }
    std::string Read(int ms) override {
        if (!port_.isOpen()) return {};
        if (port_.bytesAvailable() == 0)
            platform::WaitInSlices(ms, [&](int slice) { return port_.bytesAvailable() > 0 || port_.waitForReadyRead(slice); });
        QByteArray got = port_.readAll();
        return std::string(got.constData(), static_cast<std::size_t>(got.size()));
    }
    void Discard() override {
        if (!port_.isOpen()) return;
        port_.clear(QSerialPort::Input);
        port_.readAll();
    }

private:
    static constexpr int kWriteWaitMs = 5000;
    QSerialPort port_;
};

}  // namespace

std::unique_ptr<SerialDevice> MakeQtSerialDevice() { return std::make_unique<QtSerialDevice>(); }

namespace {
std::function<std::vector<std::string>()>& PortsSource() {
    static std::function<std::vector<std::string>()> source;
    return source;
}
}  // namespace

std::vector<std::string> SystemSerialPorts() {
    std::vector<std::string> ports;
    if (PortsSource()) {
        ports = PortsSource()();
    } else {
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            ports.push_back(info.systemLocation().toStdString());
    }
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

void SetSystemSerialPortsSource(std::function<std::vector<std::string>()> source) {
    PortsSource() = std::move(source);
}

}  // namespace quillon::link
