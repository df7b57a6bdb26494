// Version stamps read from files: the marker's texts, bounds at the end of the bytes, patterns.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include <string>
#include "shared/skin/ModuleStamp.h"

namespace {

// Checks how a marker is found in raw bytes and how the two texts behind it are read, first in
// memory and then from files in a temporary folder. Marker takes the marker from a freshly
// initialised record, so the inputs follow the code they check. GuardedBytes sets the parser's
// input against an unreadable page, so reading too far faults instead of passing by luck. The last
// test goes through ReadModuleStamp and the two listing functions, which append to arrays the
// caller passes in.
std::string Marker()
{
    ModuleStampRecord r;
    InitModuleStampRecord(&r);
    return r.marker;
}

std::string TempFolder(const char* name)
{
    char base[MAX_PATH];
    ::GetTempPathA(MAX_PATH, base);
    // GetTempPathA returns a path that ends in a backslash, so the name joins directly. The result
    // ends in one too, and callers append file names as they are.
    std::string folder = std::string(base) + name + "\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // CREATE_ALWAYS empties a file left by an earlier run. The share mode is 0, so the handle must
    // be closed before the tested code can open the file.
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
}

// Bytes that end right before a page that cannot be read: any read past them faults.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::string& bytes)
    {
        SYSTEM_INFO si;
        ::GetSystemInfo(&si);
        const size_t page = si.dwPageSize;
        // Rounds up to whole pages and adds one, so even empty input has a readable page. With
        // 4096-byte pages, 100 bytes give 1 + 1 = 2 and 0 bytes give 0 + 1 = 1.
        const size_t pages = (bytes.size() + page - 1) / page + 1;
        m_base = static_cast<char*>(::VirtualAlloc(nullptr, (pages + 1) * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        ::VirtualProtect(m_base + pages * page, page, PAGE_NOACCESS, &old);
        // Counted back from the guard page, so the last byte lies directly before it. For empty
        // input the pointer is the guard page itself, and reading even one byte faults.
        m_data = m_base + pages * page - bytes.size();
        std::memcpy(m_data, bytes.data(), bytes.size());
    }
    // MEM_RELEASE takes the base of the reservation and a size of 0, which is why m_base is kept
    // beside m_data.
    ~GuardedBytes() { ::VirtualFree(m_base, 0, MEM_RELEASE); }
    const char* data() const { return m_data; }

private:
    char* m_base;
    char* m_data;
};

TEST(ModuleStamp, MarkerIsFiftyEightCharacters)
{
    EXPECT_EQ(Marker().size(), 58u);
    EXPECT_EQ(Marker().substr(28, 7), "|ZYFW0\"");
}

TEST(ModuleStamp, FindBytesTable)
{
    const char text[] = "abcabd";
    // The match ends exactly at the length, 3 + 3 = 6, so a search that stops one start position
    // early would miss it.
    EXPECT_EQ(FindBytes(text, 6, "abd"), text + 3);
    EXPECT_EQ(FindBytes(text, 6, "abc"), text);
    EXPECT_EQ(FindBytes(text, 5, "abd"), nullptr) << "the whole pattern must stand inside the length";
    EXPECT_EQ(FindBytes(text, 0, "a"), nullptr);
    EXPECT_EQ(FindBytes(text, 6, "x"), nullptr);
}

TEST(ModuleStamp, ParsesTextsCutToTheirFields)
{
    struct Case { std::string tail; std::string description; std::string version; };
    // Lengths are passed for the texts holding null bytes, since a std::string built from the
    // literal alone would end at the first one.
    const Case cases[] = {
        {std::string("\0desc\0E1.2\0", 11), "desc", "E1.2"},
        {std::string("\0\0E1.2\0", 7), "keep", "keepv"},          // empty description: nothing taken
        {std::string("\0desc\0\0", 7), "desc", "keepv"},
        {std::string("\0", 1), "keep", "keepv"},
        {"", "keep", "keepv"},
        {std::string("\0", 1) + std::string(80, 'd') + std::string("\0", 1) + std::string(20, 'v'),
         std::string(63, 'd'), std::string(15, 'v')},
    };
    for (const Case& c : cases) {
        const std::string bytes = "junk" + Marker() + c.tail;
        GuardedBytes guarded(bytes);
        ModuleStampRecord r;
        InitModuleStampRecord(&r);
        // Known texts go in first, so a field left alone can be told from one that was emptied.
        std::strcpy(r.description, "keep");
        std::strcpy(r.version, "keepv");
        ASSERT_EQ(ParseModuleStamp(guarded.data(), bytes.size(), &r), 1);
        EXPECT_EQ(std::string(r.description), c.description);
        EXPECT_EQ(std::string(r.version), c.version);
    }
}

TEST(ModuleStamp, RandomBytesWithMarkersNearTheEndNeverReadPast)
{
    // The fixed seed gives the same bytes in each run, so a failing round can be repeated.
    std::mt19937 rng(99);
    const std::string marker = Marker();
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(marker.size() + 100, '\0');
        for (char& ch : bytes)
            ch = static_cast<char>(rng() % 3 == 0 ? 0 : 'A' + rng() % 26);
        // The start runs from 100 down to 0: in round 0 the marker ends flush with the 158 bytes,
        // in round 100 it opens them.
        const size_t at = bytes.size() - marker.size() - (round % 101);
        bytes.replace(at, marker.size(), marker);
        if (round % 7 == 0)
            bytes.resize(at + marker.size() - (round % 3)); // cut inside or at the marker
        GuardedBytes guarded(bytes);
        ModuleStampRecord r;
        InitModuleStampRecord(&r);
        const int found = ParseModuleStamp(guarded.data(), bytes.size(), &r);
        // The start was taken before the cut, so this asks whether the marker is still whole.
        // Round 7 loses one character and expects 0; round 21 loses none and expects 1.
        EXPECT_EQ(found, bytes.size() >= at + marker.size() ? 1 : 0);
        EXPECT_LT(std::strlen(r.description), sizeof r.description);
        EXPECT_LT(std::strlen(r.version), sizeof r.version);
    }
}

TEST(ModuleStamp, FilesAndPatterns)
{
    const std::string folder = TempFolder("zq_stamps");
    WriteFile(folder + "bare.dll", "xx" + Marker());                      // nothing behind it
    WriteFile(folder + "full.exe", "xx" + Marker() + std::string("\0Tool\0D1.2.3\0", 13));
    WriteFile(folder + "plain.dll", "no stamp here");
    WriteFile(folder + "empty.dll", "");

    ModuleStampRecord r;
    InitModuleStampRecord(&r);
    EXPECT_EQ(ReadModuleStamp((folder + "bare.dll").c_str(), &r), 1);
    EXPECT_STREQ(r.description, "");
    EXPECT_STREQ(r.version, "");
    EXPECT_EQ(ReadModuleStamp((folder + "plain.dll").c_str(), &r), 0);
    EXPECT_EQ(ReadModuleStamp((folder + "empty.dll").c_str(), &r), 0);
    EXPECT_EQ(ReadModuleStamp((folder + "missing.dll").c_str(), &r), 0);

    CStringArray entries;
    entries.Add("before");
    EXPECT_EQ(ListModuleStamps((folder + "*.none").c_str(), entries, 1), 0);
    EXPECT_EQ(entries.GetSize(), 1);

    EXPECT_EQ(ListModuleStamps((folder + "*.exe").c_str(), entries, 1), 1);
    ASSERT_EQ(entries.GetSize(), 2);
    EXPECT_STREQ(entries[1], "Tool(full.exe)\tD1.2.3");
    EXPECT_EQ(ListModuleStamps((folder + "*.exe").c_str(), entries, 0), 1);
    EXPECT_STREQ(entries[2], "D1.2.3");
    // Three files match, but only bare.dll holds a marker. The result counts the entries added by
    // this call, not the size of the array.
    EXPECT_EQ(ListModuleStamps((folder + "*.dll").c_str(), entries, 1), 1);
    ASSERT_EQ(entries.GetSize(), 4) << "the plain and the empty file are skipped";
    EXPECT_STREQ(entries[3], "(bare.dll)\t");

    CPtrArray versions;
    EXPECT_EQ(ListModuleVersions((folder + "*.none").c_str(), versions), 0);
    EXPECT_EQ(ListModuleVersions((folder + "*.exe").c_str(), versions), 1);
    ASSERT_EQ(versions.GetSize(), 1);
    auto* entry = static_cast<ModuleVersionEntry*>(versions[0]);
    EXPECT_STREQ(entry->fileName, "full.exe");
    EXPECT_STREQ(entry->version, "D1.2.3");
    // The array holds plain pointers, so the caller has to delete each entry.
    delete entry;
}

} // namespace
