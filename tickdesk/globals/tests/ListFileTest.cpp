// The list files: comment lines left out, a missing file written with its default text.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "tickdesk/globals/InfoAnswerFields.h"
#include "tickdesk/globals/ListFile.h"

namespace {

// Runs LoadListFile and ReadWholeFile on small files in the temp folder, then spot-checks some
// field name lists. The process id in each path keeps two runs at the same time from sharing a
// file. Files are written and read back as raw bytes, so line ends and untouched content can be
// compared exactly.
std::string TempPath(const char* name)
{
    char base[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, base);
    return std::string(base) + name + std::to_string(::GetCurrentProcessId());
}

// An existing file is cut to nothing first, so a second call replaces the text, and an empty
// string leaves a file of 0 bytes.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    const HANDLE f = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(f);
}

// The length, not a terminator, marks the end of the text. A failed read gives "", just as an
// empty file would.
std::string ReadBytes(const std::string& path)
{
    std::unique_ptr<char[]> buffer;
    int length = 0;
    return ReadWholeFile(buffer, length, path.c_str()) ? std::string(buffer.get(), static_cast<size_t>(length)) : "";
}

TEST(ListFile, CommentLinesAreLeftOut)
{
    const std::string path = TempPath("listfile_a");
    // A semicolon of either width opens a comment only at the start of a line: of six lines two
    // go, while "second;x" and the blank line stay.
    WriteBytes(path, "; note\r\nfirst\r\n；全角注释\r\nsecond;x\r\n\r\nlast");
    std::vector<CString> lines{"stale"};
    EXPECT_EQ(1, LoadListFile(lines, path.c_str(), "default"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_STREQ(lines[0], "first");
    EXPECT_STREQ(lines[1], "second;x");
    EXPECT_STREQ(lines[2], "");
    EXPECT_STREQ(lines[3], "last");
    WriteBytes(path, ";only\r\n；注释\r\n");
    // The answer is 0 although the file was read, because no line was left; the earlier entries
    // are gone too.
    EXPECT_EQ(0, LoadListFile(lines, path.c_str(), "default"));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(ReadBytes(path), ";only\r\n；注释\r\n") << "a file that was read is left as it is";
    ::DeleteFileA(path.c_str());
}

TEST(ListFile, MissingFileGetsTheDefaultText)
{
    const std::string path = TempPath("listfile_b");
    ::DeleteFileA(path.c_str());
    std::vector<CString> lines;
    // The call that writes the default does not load it: it answers 0 with an empty list. The next
    // call reads "a" and "b" from the file and ignores its own default.
    EXPECT_EQ(0, LoadListFile(lines, path.c_str(), "a\r\nb"));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(ReadBytes(path), "a\r\nb");
    EXPECT_EQ(1, LoadListFile(lines, path.c_str(), "other"));
    EXPECT_EQ(lines.size(), 2u);
    ::DeleteFileA(path.c_str());
    EXPECT_EQ(0, LoadListFile(lines, path.c_str(), ""));
    EXPECT_EQ(::GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << "no default text: no file";
    // An empty file cannot be read: it gets the default too.
    WriteBytes(path, "");
    EXPECT_EQ(0, LoadListFile(lines, path.c_str(), "x"));
    EXPECT_EQ(ReadBytes(path), "x");
    std::unique_ptr<char[]> set = std::make_unique<char[]>(1);
    int length = 0;
    EXPECT_EQ(0, ReadWholeFile(set, length, path.c_str())) << "a buffer already set is refused";
    // The buffer is cleared within the call, so the refusal comes from the empty path and not from
    // a buffer already set.
    EXPECT_EQ(0, ReadWholeFile(set = nullptr, length, ""));
    ::DeleteFileA(path.c_str());
}

TEST(InfoAnswerFields, ListsKeepTheServicesSpellings)
{
    EXPECT_STREQ(UserInfoFields[11], "l_falg");
    EXPECT_STREQ(UserInfoFields[12], "l_zb_appliction");
    EXPECT_STREQ(RankInfoFields[13], "en_commision");
    EXPECT_EQ(FieldListOf(InfoColumnFields).count, 8u);
    EXPECT_STREQ(InfoColumnFields[7], "l_title");
    EXPECT_STREQ(ReservationListFields[2], "vc_comments");
}

}  // namespace
