// The group icons and icons of a program file's bytes, found through the file's own headers
// (DOS header, PE header, optional header size, section table: the ".rsrc" section) and its
// resource tree (types 14 and 3, the first language of each id). Every offset and size read
// is checked against the bytes before use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct PeResourceData {
    uint32_t id = 0;
    size_t offset = 0;  // in the file
    size_t size = 0;
};

class PeIconResources {
public:
    // 0 when found, else the negative result of ReplaceProgramIcon: -3 no ".rsrc" section (or
    // headers that cannot be read), -4 no group icon type, -6 no icon type.
    int Parse(const std::vector<uint8_t>& file);
    const PeResourceData* FindGroup(uint32_t id) const { return Find(groups_, id); }
    const PeResourceData* FindIcon(uint32_t id) const { return Find(icons_, id); }

private:
    static const PeResourceData* Find(const std::vector<PeResourceData>& list, uint32_t id);
    bool ReadType(uint32_t typeOffset, std::vector<PeResourceData>& out) const;
    bool Fits(size_t offset, size_t size) const { return offset <= m_limit && size <= m_limit - offset; }
    uint32_t U32(size_t offset) const;
    uint16_t U16(size_t offset) const;

    const std::vector<uint8_t>* m_file = nullptr;
    size_t m_limit = 0;        // bytes of the file
    size_t m_rawOffset = 0;    // of the section's data in the file
    size_t m_rawSize = 0;
    uint32_t m_virtual = 0;    // address of the section
    std::vector<PeResourceData> groups_;
    std::vector<PeResourceData> icons_;
};
