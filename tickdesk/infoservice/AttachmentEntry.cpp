/*
 * Builds an attachment as one contiguous block and reads the fields back from it, so there is no
 * second copy to fall out of step. The constructor fixes the layout that the readers depend on.
 */
#include "tickdesk/infoservice/AttachmentEntry.h"
#include <cstring>
#include "shared/market/PacketBytes.h"

AttachmentEntry::AttachmentEntry(uint32_t id, uint8_t flags, const char* name, size_t nameSize, const uint8_t* data,
                                 uint32_t length)
    : m_block(kHeadSize + (data != nullptr ? length : 0) + 1, 0)
{
    // Null data counts as length 0 whatever was passed, so the stored length matches the bytes
    // held.
    const uint32_t held = data != nullptr ? length : 0;
    PutValue<uint32_t>(m_block.data(), 0, held);
    PutValue<uint32_t>(m_block.data(), 4, id);
    m_block[8] = flags;
    if (name != nullptr) {
        const size_t size = nameSize < kNameSize ? nameSize : kNameSize;
        // A name of 80 bytes or more fills the field without a zero byte, which is why Name()
        // limits its own search.
        std::memcpy(m_block.data() + kNameAt, name, strnlen(name, size));
    }
    if (held > 0)
        std::memcpy(m_block.data() + kHeadSize, data, held);
}

std::unique_ptr<AttachmentEntry> AttachmentEntry::MakeStub(uint32_t id, int slot, const char* name, size_t nameSize)
{
    // Slot 0 gives 0x81 and slot 4 gives 0x85. The mask keeps the place out of the stub bit.
    const auto flags = static_cast<uint8_t>(((slot + 1) & 0x7F) | kStubFlag);
    return std::make_unique<AttachmentEntry>(id, flags, name, nameSize, nullptr, 0);
}

uint32_t AttachmentEntry::Length() const { return ValueAt<uint32_t>(m_block.data(), 0); }
uint32_t AttachmentEntry::Id() const { return ValueAt<uint32_t>(m_block.data(), 4); }

std::string AttachmentEntry::Name() const
{
    const char* name = reinterpret_cast<const char*>(m_block.data() + kNameAt);
    return std::string(name, strnlen(name, kNameSize));
}

std::string AttachmentEntry::Extension() const
{
    const std::string name = Name();
    const size_t dot = name.rfind('.');
    return dot != std::string::npos ? name.substr(dot) : std::string();
}
