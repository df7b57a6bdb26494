// The buffer record handed to an out-data plug-in: fixed, byte-packed layout.
#pragma once
#include <cstdint>

#pragma pack(push, 1)
class OutDataBuffer {
public:
    // Optional allocation routine (size, zero-fill flag, called with 0) of the plug-in side.
    using AllocateRoutine = void* (*)(int size, int zeroFill);

    explicit OutDataBuffer(bool owns = true);
    ~OutDataBuffer();
    OutDataBuffer(const OutDataBuffer&) = delete;
    OutDataBuffer& operator=(const OutDataBuffer&) = delete;

    bool IsValid() const { return data != nullptr && size > 0; }
    // New storage of size bytes (see the definition); size <= 0 frees an owned block.
    void Resize(int newSize);
    // The text and a terminating zero; 1 on success, 0 when no storage could be had.
    int SetText(const char* text);

    int32_t size;       // bytes at data; 0 when empty
    uint8_t* data;
    uint8_t owns;       // 1 when the record frees data
    AllocateRoutine allocate;  // null: the program's own zero-filling allocator
};
#pragma pack(pop)
// The 32-bit record is 13 bytes; here its two pointers are whole 64-bit pointers.
static_assert(sizeof(OutDataBuffer) == 4 + 2 * sizeof(void*) + 1, "out-data buffer is byte-packed");
