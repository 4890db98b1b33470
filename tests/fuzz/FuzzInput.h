#pragma once
// Reads typed values off the front of a fuzzer's input; an exhausted input
// gives zeros.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    template <class T>
    T Take() {
        T v{};
        const std::size_t n = std::min(sizeof(T), size_ - at_);
        if (n) std::memcpy(&v, data_ + at_, n);
        at_ += n;
        return v;
    }
    // A small count, 0..limit.
    std::int32_t Count(std::int32_t limit) {
        return static_cast<std::int32_t>(Take<std::uint16_t>() % (limit + 1));
    }
    // Up to `n` bytes, fewer at the end of the input.
    std::string Bytes(std::size_t n) {
        n = std::min(n, size_ - at_);
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }
    bool Done() const { return at_ >= size_; }
    std::string Rest() {
        std::string s(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
        at_ = size_;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};
