#pragma once
// A list with a fixed capacity and no heap storage, for the small layouts
// computed on every redraw.
#include <array>
#include <cassert>
#include <cstddef>

namespace quillon::analog_view {

template <typename T, std::size_t Capacity>
class FixedList {
public:
    void push_back(const T& v) {
        assert(size_ < Capacity);
        if (size_ < Capacity) items_[size_++] = v;
    }
    void clear() { size_ = 0; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    T& operator[](std::size_t i) { return items_[i]; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }
    const T* data() const { return items_.data(); }
    const T& back() const { return items_[size_ - 1]; }

private:
    std::array<T, Capacity> items_{};
    std::size_t size_ = 0;
};

}  // namespace quillon::analog_view
