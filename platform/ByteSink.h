#pragma once
// Where the writers of a file put its bytes: a file being saved, or memory.
#include <cstddef>

namespace quillon::platform {

// Receives the bytes of a file in order; returns false once a write failed.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool Write(const char* data, std::size_t size) = 0;
};

}  // namespace quillon::platform
