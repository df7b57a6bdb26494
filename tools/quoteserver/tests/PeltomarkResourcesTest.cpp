// The program's icons as built: each icon group's images are the bytes of its own .ico file.
// The resource compiler numbers every script's images from 1, so scripts compiled apart would
// collide in the link, which keeps one image of each number and gives a group another's.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

#pragma pack(push, 2)
struct IconFileEntry {
    uint8_t width, height, colours, reserved;
    uint16_t planes, bitCount;
    uint32_t bytes, offset;
};
// Unpacked, the four-byte field would round this struct up to 16 bytes, and stepping through the
// group by its size would drift two bytes with each entry. Packing to 2 keeps it at 14.
struct GroupEntry {
    uint8_t width, height, colours, reserved;
    uint16_t planes, bitCount;
    uint32_t bytes;
    uint16_t id;
};
#pragma pack(pop)
static_assert(sizeof(IconFileEntry) == 16 && sizeof(GroupEntry) == 14, "the .ico and group layouts");

std::string ProgramPath()
{
    // A null module means the running test executable, so the program is looked for in the same
    // folder. A path with no separator gives npos, and npos + 1 wraps to 0, leaving the bare file
    // name.
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s = path;
    return s.substr(0, s.find_last_of("\\/") + 1) + "Peltomark.exe";
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    // A file that can't be opened reads as an empty vector, which the caller's size check then
    // reports.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the bytes out, so the result doesn't depend on the module staying loaded. Empty stands
// for a resource that isn't there as well as for one that can't be loaded.
std::vector<uint8_t> ResourceBytes(HMODULE module, LPCSTR type, UINT id)
{
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (found == nullptr)
        return {};
    const auto* data = static_cast<const uint8_t*>(::LockResource(::LoadResource(module, found)));
    return data != nullptr ? std::vector<uint8_t>(data, data + ::SizeofResource(module, found)) : std::vector<uint8_t>();
}

TEST(PeltomarkResources, EveryIconGroupShowsTheImagesOfItsOwnFile)
{
    // Mapped as data only: its resources can be read, but none of its code runs.
    HMODULE program = ::LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr) << ProgramPath();
    const std::string resources = ZQ_TEST_DATA_DIR "../../../../resources/";
    const struct {
        UINT group;
        const char* file;
    } kIcons[] = {{10111, "bars/MainFrame.ico"},
                  {10112, "icons/PageSaveAs.ico"},
                  {10113, "icons/PageOpen.ico"},
                  {10157, "icons/HotKeyItem.ico"},
                  {28603, "icons/MenuCursor.ico"}};
    for (const auto& icon : kIcons) {
        SCOPED_TRACE(icon.file);
        const std::vector<uint8_t> file = ReadFile(resources + icon.file);
        const std::vector<uint8_t> group = ResourceBytes(program, MAKEINTRESOURCEA(14), icon.group);  // RT_GROUP_ICON
        // Both layouts open with a six-byte header whose last two bytes, at offset 4, hold the
        // image count. The sizes are checked first because the copies below index straight into
        // the vectors.
        ASSERT_GE(file.size(), 6u);
        ASSERT_GE(group.size(), 6u) << "group " << icon.group;
        uint16_t count = 0, groupCount = 0;
        std::memcpy(&count, &file[4], 2);
        std::memcpy(&groupCount, &group[4], 2);
        ASSERT_EQ(groupCount, count);
        ASSERT_GE(file.size(), 6u + count * sizeof(IconFileEntry));
        ASSERT_GE(group.size(), 6u + count * sizeof(GroupEntry));
        for (uint16_t i = 0; i < count; ++i) {
            IconFileEntry entry;
            GroupEntry member;
            // The two tables advance by different steps: entry 1 starts at 6 + 16 = 22 in the file
            // and at 6 + 14 = 20 in the group.
            std::memcpy(&entry, &file[6 + i * sizeof entry], sizeof entry);
            std::memcpy(&member, &group[6 + i * sizeof member], sizeof member);
            // Added in 64 bits, since a large offset plus a size could wrap in 32 and pass the
            // check.
            ASSERT_LE(static_cast<uint64_t>(entry.offset) + entry.bytes, file.size());
            const std::vector<uint8_t> image = ResourceBytes(program, MAKEINTRESOURCEA(3), member.id);  // RT_ICON
            const std::vector<uint8_t> expected(file.begin() + entry.offset, file.begin() + entry.offset + entry.bytes);
            EXPECT_TRUE(image == expected) << "image " << i << " (resource " << member.id << ")";
        }
    }
    ::FreeLibrary(program);
}

}  // namespace
