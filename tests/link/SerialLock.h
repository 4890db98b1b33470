#pragma once
// The serial port closes its line before it removes its lock file. So a
// pseudo-terminal that another test (of this run or of another one) has just
// closed can be handed out again, to a new simulator or a test's own line,
// while that test's lock is still there, and the port would refuse to open
// it. A test waits for the lock to go before it lets the program open the
// line.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

// The lock file the serial port takes for the line at `device` (a /dev/...
// path): "LCK.." and the name below /dev with '/' as '_', in the first of the
// usual lock folders that can be read and that holds it or can be written.
inline std::filesystem::path SerialLockFile(const std::string& device) {
    std::string name = device.rfind("/dev/", 0) == 0 ? device.substr(5) : device;
    std::replace(name.begin(), name.end(), '/', '_');
    name = "LCK.." + name;
    for (const char* folder : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp", "/var/tmp",
                               "/var/lock/lockdev", "/run/lock"}) {
        if (::access(folder, R_OK) != 0) continue;
        const std::filesystem::path file = std::filesystem::path(folder) / name;
        if (std::filesystem::exists(file) || ::access(folder, W_OK) == 0) return file;
    }
    return {};
}

// True while the lock file at `lock` is held: it is there and names a
// process that is alive and runs the program that took the lock. A lock
// whose process has ended, or whose number another program has since, the
// port takes over.
inline bool SerialLockHeld(const std::filesystem::path& lock) {
    std::ifstream in(lock);
    long holder = 0;
    std::string program;
    if (!(in >> holder) || holder <= 0) return false;
    if (::kill(static_cast<pid_t>(holder), 0) != 0 && errno == ESRCH) return false;
    in >> program;
    std::error_code ec;
    const std::filesystem::path running = std::filesystem::read_symlink("/proc/" + std::to_string(holder) + "/exe", ec);
    return program.empty() || ec || running.filename() == program;
}

// Waits until the lock of `device` is held no more; false when that takes
// longer than `boundMs`, which no working test comes near.
inline bool AwaitSerialLockFree(const std::string& device, int boundMs = 60000) {
    const std::filesystem::path lock = SerialLockFile(device);
    if (lock.empty()) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (SerialLockHeld(lock)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
