// Extension-library requests: names cut at ":", stamps read only from sound library files.
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/SyncRequests.h"
#include "tickdesk/frame/tests/FrameFixture.h"

namespace {

void WriteLibrary(const char* name, int32_t offset, size_t blockBytes, uint32_t stamp)
{
    std::string path = GetFolderPath(kFolderExternDll).GetString();
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    std::ofstream out(path + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&offset), 4);
    std::vector<char> body(static_cast<size_t>(offset > 0 ? offset : 0) + blockBytes, 0);
    if (offset > 0 && blockBytes >= 24)
        std::memcpy(body.data() + offset + 20, &stamp, 4);
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
}

TEST(ExternLibraryRequests, StampsComeOnlyFromSoundFiles)
{
    WriteLibrary("good.dll", 8, 285, 0xC0FFEE);
    WriteLibrary("short.dll", 8, 200, 0xC0FFEE);
    WriteLibrary("zero.dll", 0, 285, 0xC0FFEE);
    WriteLibrary("far.dll", 100000, 0, 0);
    EXPECT_EQ(ReadExternLibraryStamp("good.dll"), 0xC0FFEEu);
    EXPECT_EQ(ReadExternLibraryStamp("GOOD.DLL"), 0xC0FFEEu);
    EXPECT_EQ(ReadExternLibraryStamp("good"), 0u) << "not a .dll name";
    EXPECT_EQ(ReadExternLibraryStamp("short.dll"), 0u);
    EXPECT_EQ(ReadExternLibraryStamp("zero.dll"), 0u);
    EXPECT_EQ(ReadExternLibraryStamp("far.dll"), 0u);
    EXPECT_EQ(ReadExternLibraryStamp("missing.dll"), 0u);
    EXPECT_EQ(ReadExternLibraryStamp("..\\Setting\\good.dll"), 0u) << "a name never leaves the library folder";

    std::vector<uint8_t*> requests;
    std::vector<uint16_t> lengths;
    BuildExternLibraryRequests({"good.dll:formula text", ":nothing", "other.dll"}, requests, lengths, 258, 13, 0);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(lengths[0], 292);
    uint16_t type = 0, code = 0, size = 0;
    uint32_t stamp = 0;
    std::memcpy(&type, requests[0], 2);
    std::memcpy(&size, requests[0] + 16, 2);
    std::memcpy(&code, requests[0] + 20, 2);
    std::memcpy(&stamp, requests[0] + 24, 4);
    EXPECT_EQ(type, 0x0708);
    EXPECT_EQ(size, 272);
    EXPECT_EQ(code, 13);
    EXPECT_EQ(stamp, 0xC0FFEEu);
    EXPECT_EQ(requests[0][3] >> 2, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(requests[0] + 36), "good.dll");
    EXPECT_STREQ(reinterpret_cast<const char*>(requests[1] + 36), "other.dll");
    for (uint8_t* p : requests)
        delete[] p;
}

}  // namespace
