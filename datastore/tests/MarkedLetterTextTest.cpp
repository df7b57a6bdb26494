// Marked letter text (bytes) and unique names for downloaded files.
#include <gtest/gtest.h>
#include <windows.h>
#include <random>
#include <string>
#include "shared/market/PlainFileName.h"
#include "datastore/MarkedLetterText.h"
#include "datastore/UniqueFileName.h"

namespace {

// The 8 characters put in front of every text, the same length that 4 data bytes take.
const std::string kMarker = "?A?A?A?A";

TEST(MarkedLetterText, EncodesMarkerThenSignedPairs)
{
    // Each byte is taken as signed and divided by 16; remainder and quotient, in that order, are
    // added to the letter A. 0x41 is 65, remainder 1 and quotient 4, giving BE. 0x80 is -128,
    // remainder 0 and quotient -8, giving A9, so characters below A are normal. 0xFF is -1, giving
    // @A.
    const struct {
        std::string data;
        std::string expected;
    } cases[] = {
        {"", kMarker},
        {"\x41", kMarker + "BE"},
        {"\x80", kMarker + "A9"},
        {std::string("\xFF\x7F\x00", 3), kMarker + "@APHAA"},
    };
    for (const auto& c : cases) {
        const CString text = EncodeMarkedLetterPairs(c.data.data(), static_cast<int>(c.data.size()));
        EXPECT_EQ(c.expected, std::string(text.GetString())) << c.expected;
        EXPECT_EQ(static_cast<int>((c.data.size() + 4) * 2), text.GetLength());
    }
    // A null pointer or a negative length counts as no data, and the marker still comes back.
    EXPECT_EQ(kMarker, std::string(EncodeMarkedLetterPairs(nullptr, 5).GetString()));
    EXPECT_EQ(kMarker, std::string(EncodeMarkedLetterPairs("ab", -3).GetString()));
}

// Each test works in a fresh folder of its own, the current folder meanwhile.
class UniqueFileNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, temp);
        // The process id keeps test runs that go on at the same time out of each other's folder.
        folder_ = std::string(temp) + "zq_unique_" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(folder_.c_str(), nullptr);
        char previous[MAX_PATH] = {};
        ::GetCurrentDirectoryA(MAX_PATH, previous);
        previous_ = previous;
        ASSERT_TRUE(::SetCurrentDirectoryA(folder_.c_str()));
    }
    // The previous folder becomes current again first, because Windows does not remove a folder
    // that is some process's current one. Only files are deleted here, so a test that makes a
    // subfolder has to remove it itself.
    void TearDown() override
    {
        ::SetCurrentDirectoryA(previous_.c_str());
        WIN32_FIND_DATAA found{};
        HANDLE find = ::FindFirstFileA((folder_ + "\\*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do
                ::DeleteFileA((folder_ + "\\" + found.cFileName).c_str());
            while (::FindNextFileA(find, &found));
            ::FindClose(find);
        }
        ::RemoveDirectoryA(folder_.c_str());
    }
    // CREATE_NEW fails if the name exists, so a leftover file shows up here and not as a wrong
    // number later on.
    static void Touch(const char* name)
    {
        HANDLE file = ::CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file) << name;
        ::CloseHandle(file);
    }
    std::string folder_;
    std::string previous_;
};

TEST_F(UniqueFileNameTest, NamesThatAreNotPlainBecomeTheFallback)
{
    for (const char* name : {"", "a/b", "a\\b", "c:x", "a?b", "a*b", "..", ".", "CON", "NUL.txt", "com1", "a\tb",
                             "a<b", "a|b", "a\"b"})
        EXPECT_STREQ("临时.tmp", MakeUniqueFileName(name).GetString()) << name;
    // SplitFileTitle falls back in the same way by itself and gives the extension without its dot.
    CString extension;
    EXPECT_STREQ("临时", SplitFileTitle("x/../y.txt", extension).GetString());
    EXPECT_STREQ("tmp", extension.GetString());
}

TEST_F(UniqueFileNameTest, SplitsAtTheLastDot)
{
    const struct {
        const char* name;
        const char* title;
        const char* extension;
    } cases[] = {
        {"report.txt", "report", "txt"}, {"a.b.c", "a.b", "c"}, {"x", "x", ""}, {"x.", "x", ""}, {"研报.pdf", "研报", "pdf"},
    };
    for (const auto& c : cases) {
        // Starts with a value, to show that a name without an extension clears it.
        CString extension = "old";
        EXPECT_STREQ(c.title, SplitFileTitle(c.name, extension).GetString()) << c.name;
        EXPECT_STREQ(c.extension, extension.GetString()) << c.name;
    }
}

TEST_F(UniqueFileNameTest, NumbersExistingNamesFromOne)
{
    EXPECT_STREQ("x", MakeUniqueFileName("x").GetString());
    Touch("x");
    // The number goes between title and dot, and the dot is written even when there is no
    // extension.
    EXPECT_STREQ("x1.", MakeUniqueFileName("x").GetString());
    Touch("r.txt");
    Touch("r1.txt");
    EXPECT_STREQ("r2.txt", MakeUniqueFileName("r.txt").GetString());
    Touch("临时.tmp");
    // The fallback name is numbered like any other once it is taken.
    EXPECT_STREQ("临时1.tmp", MakeUniqueFileName("a/b").GetString());
    // A folder of that name counts as taken as well.
    ASSERT_TRUE(::CreateDirectoryA("d.txt", nullptr));
    EXPECT_STREQ("d1.txt", MakeUniqueFileName("d.txt").GetString());
    ::RemoveDirectoryA("d.txt");
}

TEST_F(UniqueFileNameTest, StopsAtTheBoundWithAnEmptyName)
{
    Touch("f.b");
    // With f.b and f1.b to f20.b taken, a bound of 20 leaves nothing to try. The bound itself is
    // still tried, so 21 gives f21.b.
    for (int i = 1; i <= 20; ++i)
        Touch(("f" + std::to_string(i) + ".b").c_str());
    EXPECT_TRUE(MakeUniqueFileName("f.b", 20).IsEmpty());
    EXPECT_STREQ("f21.b", MakeUniqueFileName("f.b", 21).GetString());
}

// Names as a server or a file might send them: whatever comes back is one plain name.
TEST_F(UniqueFileNameTest, RandomNamesAlwaysGivePlainNames)
{
    std::mt19937 random(134);
    // The piece 81 5C ends in the byte value of a backslash, though it can be the second half of
    // one two-byte character.
    const char* const pieces[] = {"..", ".", "\\", "/", ":", "CON", "nul", "COM1", "?", "*", "\x81\x5C", "研报", "a", "txt",
                                  "\x01", " ", "|", "\xFF"};
    // Makes at least one of the possible names taken, so that numbering can occur among the random
    // names.
    Touch("a.txt");
    for (int round = 0; round < 3000; ++round) {
        std::string name;
        const int parts = static_cast<int>(random() % 6);
        // Up to five pieces; about one in four is a single random byte. A zero byte ends the name
        // early for the functions called, which see only what c_str shows.
        for (int i = 0; i < parts; ++i)
            name += random() % 4 == 0 ? std::string(1, static_cast<char>(random() % 256))
                                      : std::string(pieces[random() % (sizeof pieces / sizeof pieces[0])]);
        const CString unique = MakeUniqueFileName(name.c_str());
        ASSERT_TRUE(IsPlainFileName(unique)) << round;
        ASSERT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(unique)) << round;
        // A plain name that comes back changed was numbered, as a.txt becoming a1.txt, so its
        // title must still stand at the front. Names that were not plain give the fallback and are
        // not compared.
        if (IsPlainFileName(name.c_str()) && std::string(unique.GetString()) != name) {
            CString extension;
            const CString title = SplitFileTitle(name.c_str(), extension);
            ASSERT_EQ(0, unique.Find(title)) << round;
        }
    }
}

}  // namespace
