// The program icon out of and into program files, on copies of this test program (which
// carries the main program's group icon 10111, tests/ProgramIcon.rc).
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "MarketTempFolder.h"
#include "shared/market/ProgramIcon.h"

namespace {

using Bytes = std::string;

const char kSourceIcon[] = ZQ_TEST_DATA_DIR "../../../../resources/bars/MainFrame.ico";

uint32_t U32(const Bytes& b, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

uint16_t U16(const Bytes& b, size_t at)
{
    uint16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

struct DecodedIcon {
    uint16_t reserved = 0, type = 0;
    struct Entry {
        uint8_t width, height, colours, reserved;
        uint16_t planes, bits;
        uint32_t size, offset;
        Bytes image;
    };
    std::vector<Entry> entries;
};

// A decoder of icon files of its own: false for any size or offset outside the bytes.
bool Decode(const Bytes& file, DecodedIcon& icon)
{
    if (file.size() < 6)
        return false;
    icon.reserved = U16(file, 0);
    icon.type = U16(file, 2);
    const size_t count = U16(file, 4);
    if (file.size() < 6 + 16 * count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 6 + 16 * i;
        DecodedIcon::Entry e{static_cast<uint8_t>(file[at]), static_cast<uint8_t>(file[at + 1]),
                             static_cast<uint8_t>(file[at + 2]), static_cast<uint8_t>(file[at + 3]),
                             U16(file, at + 4), U16(file, at + 6), U32(file, at + 8), U32(file, at + 12), {}};
        if (e.offset > file.size() || e.size > file.size() - e.offset)
            return false;
        e.image = file.substr(e.offset, e.size);
        icon.entries.push_back(e);
    }
    return true;
}

// A small program file of the same headers with only the resource section (the random rounds
// would otherwise rewrite the whole test program thousands of times).
Bytes SmallProgram(const Bytes& program)
{
    const size_t pe = U32(program, 0x3C);
    const size_t sections = U16(program, pe + 6);
    const size_t table = pe + 24 + U16(program, pe + 20);
    for (size_t i = 0; i < sections; ++i) {
        const size_t at = table + 40 * i;
        if (program.compare(at, 6, std::string(".rsrc\0", 6)) != 0)
            continue;
        Bytes entry = program.substr(at, 40);
        const size_t headers = (table + 40 + 0x1FF) & ~size_t(0x1FF);
        const Bytes data = program.substr(U32(program, at + 20), U32(program, at + 16));
        Put32(entry, 20, static_cast<uint32_t>(headers));
        Bytes small = program.substr(0, table) + entry;
        small.resize(headers, '\0');
        small[pe + 6] = 1;
        small[pe + 7] = 0;
        return small + data;
    }
    return Bytes();
}

std::string OwnProgram()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

class ProgramIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program_ = temp_.File("copy.exe");
        ASSERT_TRUE(::CopyFileA(OwnProgram().c_str(), program_.c_str(), FALSE));
        original_ = MarketTempFolder::ReadBytes(program_);
        icon_ = temp_.File("out\\deep\\program.ico");
        ASSERT_EQ(ExtractProgramIcon(icon_.c_str()), 1);
        extracted_ = MarketTempFolder::ReadBytes(icon_);
    }
    int Replace(const Bytes& iconBytes)
    {
        const std::string path = temp_.File("in.ico");
        MarketTempFolder::WriteBytes(path, iconBytes);
        return ReplaceProgramIcon(program_.c_str(), path.c_str());
    }
    MarketTempFolder temp_;
    std::string program_, icon_;
    Bytes original_, extracted_;
};

TEST_F(ProgramIconTest, ExtractedIconHoldsTheResourceImages)
{
    DecodedIcon got, source;
    ASSERT_TRUE(Decode(extracted_, got));
    ASSERT_TRUE(Decode(MarketTempFolder::ReadBytes(kSourceIcon), source));
    EXPECT_EQ(got.reserved, 0);
    EXPECT_EQ(got.type, 1);
    ASSERT_EQ(got.entries.size(), source.entries.size());
    ASSERT_EQ(got.entries.size(), 2u);
    uint32_t offset = 6 + 16 * 2;
    for (size_t i = 0; i < got.entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.entries[i].width, source.entries[i].width);
        EXPECT_EQ(got.entries[i].height, source.entries[i].height);
        EXPECT_EQ(got.entries[i].planes, 0);
        EXPECT_EQ(got.entries[i].bits, 0);
        EXPECT_EQ(got.entries[i].offset, offset);
        EXPECT_EQ(got.entries[i].image, source.entries[i].image);
        offset += got.entries[i].size;
    }
    EXPECT_EQ(extracted_.size(), offset);
    // Written aside: nothing else is left in its folder.
    EXPECT_FALSE(MarketTempFolder::Exists(icon_ + ".tmp"));
    EXPECT_EQ(ExtractProgramIcon(""), 0);
    EXPECT_EQ(ExtractProgramIconFrom(temp_.File("missing.exe").c_str(), temp_.File("x.ico").c_str()), 0);
}

TEST_F(ProgramIconTest, ReplacingResults)
{
    // The same icon: done, and the file is byte for byte what it was.
    EXPECT_EQ(Replace(extracted_), 1);
    EXPECT_EQ(MarketTempFolder::ReadBytes(program_), original_);

    DecodedIcon decoded;
    ASSERT_TRUE(Decode(extracted_, decoded));
    // One image more than the group holds.
    Bytes more = extracted_.substr(0, 6) + extracted_.substr(6, 32) + extracted_.substr(6, 16) + extracted_.substr(38) +
                 decoded.entries[0].image;
    more[4] = 3;
    // The first image one byte larger than its slot.
    Bytes larger = extracted_;
    Put32(larger, 6 + 8, decoded.entries[0].size + 1);
    larger.insert(38 + decoded.entries[0].size, 1, 'x');
    Put32(larger, 6 + 16 + 12, decoded.entries[1].offset + 1);  // the next image where it now is
    Bytes otherType = extracted_;
    otherType[2] = 2;
    // A smaller first image: written into its slot, the entry's size follows it.
    Bytes smaller = extracted_;
    Put32(smaller, 6 + 8, decoded.entries[0].size - 8);
    smaller.erase(38 + decoded.entries[0].size - 8, 8);
    Put32(smaller, 6 + 16 + 12, decoded.entries[1].offset - 8);
    // A file without resources: its section renamed.
    Bytes plain = original_;
    const size_t rsrc = plain.find(std::string(".rsrc\0", 6));
    ASSERT_NE(rsrc, std::string::npos);
    plain[rsrc + 1] = 'x';
    const std::string plainPath = temp_.File("plain.exe");
    MarketTempFolder::WriteBytes(plainPath, plain);

    EXPECT_EQ(Replace(more), -8);
    EXPECT_EQ(Replace(otherType), -8);
    EXPECT_EQ(Replace(larger), -9);
    EXPECT_EQ(Replace(extracted_.substr(0, 40)), -2) << "images cut short";
    // Each image is taken where its entry says: an offset past the file's end is refused.
    Bytes pastEnd = extracted_;
    Put32(pastEnd, 6 + 16 + 12, static_cast<uint32_t>(pastEnd.size()) - 4);
    EXPECT_EQ(Replace(pastEnd), -2);
    EXPECT_EQ(ReplaceProgramIcon(program_.c_str(), temp_.File("none.ico").c_str()), -2);
    EXPECT_EQ(ReplaceProgramIcon(temp_.File("none.exe").c_str(), icon_.c_str()), -1);
    EXPECT_EQ(ReplaceProgramIcon(plainPath.c_str(), icon_.c_str()), -3);
    EXPECT_EQ(MarketTempFolder::ReadBytes(plainPath), plain);
    EXPECT_EQ(MarketTempFolder::ReadBytes(program_), original_) << "every failure leaves the program file";

    EXPECT_EQ(Replace(smaller), 1);
    const std::string back = temp_.File("back.ico");
    ASSERT_EQ(ExtractProgramIconFrom(program_.c_str(), back.c_str()), 1);
    DecodedIcon after;
    ASSERT_TRUE(Decode(MarketTempFolder::ReadBytes(back), after));
    EXPECT_EQ(after.entries[0].size, decoded.entries[0].size - 8);
    EXPECT_EQ(after.entries[0].image, decoded.entries[0].image.substr(0, decoded.entries[0].size - 8));
    EXPECT_EQ(after.entries[1].image, decoded.entries[1].image);
}

// Seeded random and truncated program and icon files: no crash or read past the bytes, and the
// program file changes only when the result is 1.
TEST_F(ProgramIconTest, RandomFilesNeverCorrupt)
{
    std::mt19937 random(10111);
    const std::string target = temp_.File("r.exe");
    const std::string iconPath = temp_.File("r.ico");
    const Bytes small = SmallProgram(original_);
    MarketTempFolder::WriteBytes(target, small);
    ASSERT_EQ(ReplaceProgramIcon(target.c_str(), icon_.c_str()), 1) << "the small program holds the icon";
    ASSERT_EQ(MarketTempFolder::ReadBytes(target), small);
    const size_t rsrc = small.find(std::string(".rsrc\0", 6));
    ASSERT_NE(rsrc, std::string::npos);
    const size_t rawOffset = U32(small, rsrc + 20);
    for (int round = 0; round < 3000; ++round) {
        Bytes program = small;
        Bytes icon = extracted_;
        switch (round % 4) {
        case 0:
            program.resize(random() % program.size());
            break;
        case 1:  // the headers and the resource tree
            for (int n = 1 + random() % 4; n > 0; --n) {
                const size_t at = random() % 2 ? random() % 0x400 : rawOffset + random() % 0x200;
                if (at < program.size())
                    program[at] = static_cast<char>(random());
            }
            break;
        case 2:
            icon.resize(random() % icon.size());
            break;
        default:
            for (int n = 1 + random() % 3; n > 0; --n)
                icon[random() % 40] = static_cast<char>(random());
            break;
        }
        MarketTempFolder::WriteBytes(target, program);
        MarketTempFolder::WriteBytes(iconPath, icon);
        const int result = ReplaceProgramIcon(target.c_str(), iconPath.c_str());
        ASSERT_TRUE(result == 1 || (result <= -1 && result >= -9)) << result;
        if (result != 1)
            ASSERT_EQ(MarketTempFolder::ReadBytes(target), program) << "round " << round;
        ExtractProgramIconFrom(target.c_str(), temp_.File("r-out.ico").c_str());
    }
}

}  // namespace
