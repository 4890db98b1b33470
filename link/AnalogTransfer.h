#pragma once
// Sending an analog wave: level codes, the binary data blocks of the USB
// link and the acknowledged code lines of the serial link, and the commands
// that copy, activate, delete and rename stored waves.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::core {
struct AnalogWaveRecord;
struct WavePoint;
}

namespace quillon::link {

// The 14-bit code of a level (-1..1; outside and non-numbers clamped),
// rounded half to even: 0 gives 8192.
std::uint16_t LevelCode(double level);

constexpr std::size_t BlockCodes = 32747;
constexpr std::size_t BlockHeadLength = 20;
constexpr std::size_t BlockTagLength = 16;

// Appends one tagged data block: the head (20 characters), the tag "CON" or
// "END", the count and blanks to 16 characters, then the payload bytes.
// Serves every kind of data block (the analog and the digital heads).
void AppendDataBlock(std::vector<std::uint8_t>& out, std::string_view head, bool last,
                     std::size_t count, const std::uint8_t* payload, std::size_t payloadBytes);
// The analog head for the connected model's firmware.
std::string_view AnalogBlockHead();
// Builds the block of `n` points from `first` (codes little-endian) into
// `out` (cleared first, its capacity kept).
void BuildAnalogBlock(std::vector<std::uint8_t>& out, const core::WavePoint* points, std::size_t first,
                      std::size_t n, bool last);

// The serial line budget for a baud rate: a quarter of it (half to even),
// at most 65534.
std::size_t CodeLineLength(std::int32_t baud);
std::string_view AnalogLineHead();
// Builds one code line from point `from` of `total` into `line` (capacity
// kept); returns the number of points it carries (at least one).
std::size_t BuildCodeLine(std::string& line, std::string_view head, const core::WavePoint* points,
                          std::size_t from, std::size_t total, std::size_t lineLength);

// The point limit of the connected model family.
std::int32_t ModelPointLimit(int family);

// The save progress shown by the send dialog (0..100).
struct SaveProgressView {
    std::function<void(bool)> show;
    std::function<void(int)> set;
};

// The send to volatile memory, the copy to a named slot and the activation
// of a stored wave (or "VOLATILE") with the wave's frequency and amplitude.
// Each leaves CommError set after a failure.
void SendAnalogWaveToInstrument(const core::AnalogWaveRecord& wave, int& saveProgress, const SaveProgressView& view);
void CopyVolatileWave(const std::string& name);
void ActivateUserWave(const core::AnalogWaveRecord& wave, const std::string& name);
// The rename command of the connected family.
std::string RenameCommand(const std::string& oldName, const std::string& newName);
// The number text of APPLy:USER: up to 15 significant digits, "." always.
std::string InstrumentNumber(double value);

}  // namespace quillon::link
