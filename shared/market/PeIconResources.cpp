#include "shared/market/PeIconResources.h"
#include <cstring>

namespace {

constexpr uint32_t kTypeIcon = 3;
constexpr uint32_t kTypeGroupIcon = 14;
constexpr uint32_t kSubdirectoryBit = 0x80000000u;
constexpr size_t kDirectorySize = 16;
constexpr size_t kEntrySize = 8;
constexpr size_t kSectionSize = 40;
constexpr size_t kDataEntrySize = 16;

}  // namespace

uint32_t PeIconResources::U32(size_t offset) const
{
    uint32_t value = 0;
    std::memcpy(&value, m_file->data() + offset, 4);
    return value;
}

uint16_t PeIconResources::U16(size_t offset) const
{
    uint16_t value = 0;
    std::memcpy(&value, m_file->data() + offset, 2);
    return value;
}

const PeResourceData* PeIconResources::Find(const std::vector<PeResourceData>& list, uint32_t id)
{
    for (const PeResourceData& data : list)
        if (data.id == id)
            return &data;
    return nullptr;
}

int PeIconResources::Parse(const std::vector<uint8_t>& file)
{
    m_file = &file;
    m_limit = file.size();
    groups_.clear();
    icons_.clear();
    if (!Fits(0, 0x40) || file[0] != 'M' || file[1] != 'Z')
        return -3;
    const size_t pe = U32(0x3C);
    if (!Fits(pe, 24) || std::memcmp(file.data() + pe, "PE\0\0", 4) != 0)
        return -3;
    const size_t sections = U16(pe + 6);
    const size_t table = pe + 24 + U16(pe + 20);
    if (!Fits(table, sections * kSectionSize))
        return -3;
    bool found = false;
    for (size_t i = 0; i < sections && !found; ++i) {
        const size_t at = table + i * kSectionSize;
        if (std::memcmp(file.data() + at, ".rsrc", 5) != 0)
            continue;
        m_virtual = U32(at + 12);
        m_rawSize = U32(at + 16);
        m_rawOffset = U32(at + 20);
        found = true;
    }
    if (!found || !Fits(m_rawOffset, m_rawSize) || m_rawSize < kDirectorySize)
        return -3;
    // The tree lies inside the section: offsets are taken within its raw bytes only.
    const size_t root = m_rawOffset;
    const size_t entries = static_cast<size_t>(U16(root + 12)) + U16(root + 14);
    if (kDirectorySize + entries * kEntrySize > m_rawSize)
        return -3;
    bool groups = false, icons = false;
    for (size_t i = 0; i < entries; ++i) {
        const size_t at = root + kDirectorySize + i * kEntrySize;
        const uint32_t name = U32(at), target = U32(at + 4);
        if ((name & kSubdirectoryBit) != 0 || (target & kSubdirectoryBit) == 0)
            continue;
        if (name == kTypeGroupIcon)
            groups = ReadType(target & ~kSubdirectoryBit, groups_);
        else if (name == kTypeIcon)
            icons = ReadType(target & ~kSubdirectoryBit, icons_);
    }
    if (!groups)
        return -4;
    if (!icons)
        return -6;
    return 0;
}

bool PeIconResources::ReadType(uint32_t typeOffset, std::vector<PeResourceData>& out) const
{
    if (typeOffset > m_rawSize || m_rawSize - typeOffset < kDirectorySize)
        return false;
    const size_t dir = m_rawOffset + typeOffset;
    const size_t ids = static_cast<size_t>(U16(dir + 12)) + U16(dir + 14);
    if ((m_rawSize - typeOffset - kDirectorySize) / kEntrySize < ids)
        return false;
    for (size_t i = 0; i < ids; ++i) {
        const size_t at = dir + kDirectorySize + i * kEntrySize;
        const uint32_t id = U32(at), languages = U32(at + 4);
        if ((id & kSubdirectoryBit) != 0 || (languages & kSubdirectoryBit) == 0)
            continue;  // named resources are none of ours
        const uint32_t languageOffset = languages & ~kSubdirectoryBit;
        if (languageOffset > m_rawSize || m_rawSize - languageOffset < kDirectorySize + kEntrySize)
            continue;
        const size_t language = m_rawOffset + languageOffset;
        if (static_cast<size_t>(U16(language + 12)) + U16(language + 14) == 0)
            continue;
        const uint32_t dataOffset = U32(language + kDirectorySize + 4);
        if ((dataOffset & kSubdirectoryBit) != 0 || dataOffset > m_rawSize || m_rawSize - dataOffset < kDataEntrySize)
            continue;
        const size_t entry = m_rawOffset + dataOffset;
        const uint32_t address = U32(entry), size = U32(entry + 4);
        if (address < m_virtual || address - m_virtual > m_rawSize || size > m_rawSize - (address - m_virtual))
            continue;  // data outside the section's bytes is not read
        out.push_back({id, m_rawOffset + (address - m_virtual), size});
    }
    return true;
}
