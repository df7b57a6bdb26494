// An attachment held in memory: one block of the data length (0 for a stub whose data is
// still on the server), the id, the flags (bit 7 a stub, the low seven bits its 1-based place
// in the record's id list), 29 zero bytes, the 80-byte name, the data and a zero byte.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AttachmentEntry {
public:
    static constexpr size_t kHeadSize = 118;
    static constexpr size_t kNameAt = 38;
    static constexpr size_t kNameSize = 80;
    static constexpr uint8_t kStubFlag = 0x80;

    AttachmentEntry(uint32_t id, uint8_t flags, const char* name, size_t nameSize, const uint8_t* data,
                    uint32_t length);
    // A stub of the record's slot (0-based) with the name of its directory entry.
    static std::unique_ptr<AttachmentEntry> MakeStub(uint32_t id, int slot, const char* name, size_t nameSize);

    uint32_t Length() const;
    uint32_t Id() const;
    uint8_t Flags() const { return m_block[8]; }
    bool IsStub() const { return (Flags() & kStubFlag) != 0; }
    // The name up to its first zero byte.
    std::string Name() const;
    // The name's extension from its last "." (".doc"), empty without one.
    std::string Extension() const;
    const uint8_t* Data() const { return m_block.data() + kHeadSize; }
    const std::vector<uint8_t>& Block() const { return m_block; }

private:
    std::vector<uint8_t> m_block;
};

using AttachmentList = std::vector<std::unique_ptr<AttachmentEntry>>;
