// A block for answers and large packets: up to 20000 bytes from the ordinary allocator,
// more as movable global memory, locked at once, released by the same rule.
#pragma once
#include <cstdint>

class DataBuffer {
public:
    static constexpr int32_t kOrdinaryLimit = 20000;

    DataBuffer() = default;
    ~DataBuffer() { Free(); }
    DataBuffer(const DataBuffer&) = delete;
    DataBuffer& operator=(const DataBuffer&) = delete;

    // Releases what the buffer held, then takes room for bytes (none for 0 or less); the size
    // is recorded only when the allocation succeeds. Returns the data or null.
    uint8_t* Allocate(int32_t bytes);
    void Free();

    uint8_t* Data() const { return data_; }
    int32_t Size() const { return size_; }
    bool IsGlobalMemory() const { return data_ != nullptr && size_ > kOrdinaryLimit; }

private:
    uint8_t* data_ = nullptr;
    int32_t size_ = 0;
};
