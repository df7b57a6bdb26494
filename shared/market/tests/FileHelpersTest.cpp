#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "MarketTempFolder.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/FolderTree.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/SplitString.h"

namespace {

TEST(FileHelpers, SplitStringKeepsEveryPiece)
{
    const struct {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a,,b,", ",", {"a", "", "b", ""}},
        {"abc", ",", {"abc"}},
        {"", ",", {""}},
        {"x\r\ny\r\n\r\nz", "\r\n", {"x", "y", "", "z"}},
        {"a;;b", ";;", {"a", "b"}},
        {"abc", "", {"abc"}},
        // A trail byte 0x5C of a double-byte character is no separator.
        {"\x95\x5C" "a\\b", "\\", {"\x95\x5C" "a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CStringArray pieces;
        pieces.Add("stale");
        ASSERT_EQ(SplitString(c.text, c.separator, pieces), static_cast<int>(c.pieces.size()));
        for (size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(std::string(pieces[static_cast<INT_PTR>(i)]), c.pieces[i]);
    }
}

TEST(FileHelpers, MakeValidFileNameCutsTheName)
{
    const struct {
        const char* path;
        const char* valid;
    } cases[] = {
        {"C:\\d\\ab?cd.txt", "C:\\d\\ab.txt"},
        {"C:\\d\\clean.txt", "C:\\d\\clean.txt"},
        {"a<b>c", "a"},
        {"C:x|y.ini", "C:x.ini"},
        {"d\\\x95\x5C" "b*c.htm", "d\\\x95\x5C" "b.htm"},
        {"", ""},
    };
    for (const auto& c : cases) {
        CString path(c.path);
        EXPECT_EQ(MakeValidFileName(path), 1);
        EXPECT_STREQ(path, c.valid) << c.path;
    }
}

class FolderHelpers : public ::testing::Test {
protected:
    MarketTempFolder temp_;
};

TEST_F(FolderHelpers, CreateFolderPathLevels)
{
    const std::string deep = temp_.Path() + "one\\two\\three\\";
    EXPECT_EQ(CreateFolderPath(deep.c_str(), true), 1);
    EXPECT_TRUE(MarketTempFolder::IsFolder(deep));
    MarketTempFolder::WriteBytes(deep + "keep.txt", "x");
    EXPECT_EQ(CreateFolderPath(deep.c_str(), true), 1);  // existing: untouched
    EXPECT_EQ(MarketTempFolder::ReadBytes(deep + "keep.txt"), "x");
    // The last level only: 1 whatever the outcome.
    EXPECT_EQ(CreateFolderPath((temp_.Path() + "none\\last").c_str(), false), 1);
    EXPECT_FALSE(MarketTempFolder::Exists(temp_.Path() + "none"));
    EXPECT_EQ(CreateFolderPath((temp_.Path() + "last").c_str(), false), 1);
    EXPECT_TRUE(MarketTempFolder::IsFolder(temp_.Path() + "last"));
    // A level that is a file cannot be made.
    EXPECT_EQ(CreateFolderPath((deep + "keep.txt\\below").c_str(), true), 0);
}

TEST_F(FolderHelpers, NetworkPathKeepsItsPrefix)
{
    char current[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, current);
    ::SetCurrentDirectoryA(temp_.Path().c_str());
    CreateFolderPath("\\\\zqserver\\zqshare\\x", true);
    ::SetCurrentDirectoryA(current);
    // Neither the server nor the share became a folder of the current directory.
    EXPECT_FALSE(MarketTempFolder::Exists(temp_.Path() + "zqserver"));
    EXPECT_FALSE(MarketTempFolder::Exists(temp_.Path() + "zqshare"));
}

TEST_F(FolderHelpers, DeleteFolderTreeResults)
{
    const std::string root = temp_.Path() + "tree";
    CreateFolderPath((root + "\\a\\deep").c_str(), true);
    CreateFolderPath((root + "\\b").c_str(), true);
    MarketTempFolder::WriteBytes(root + "\\f.txt", "1");
    MarketTempFolder::WriteBytes(root + "\\a\\deep\\g.txt", "2");
    MarketTempFolder::WriteBytes(root + "\\b\\h.txt", "3");
    std::string slashed = root + "/";
    EXPECT_NE(DeleteFolderTree(slashed.c_str()), FALSE);
    EXPECT_FALSE(MarketTempFolder::Exists(root));
    EXPECT_EQ(DeleteFolderTree(root.c_str()), TRUE);  // missing: nothing to delete
    EXPECT_EQ(DeleteFolderTree(""), FALSE);
    EXPECT_EQ(DeleteFolderTree("C:\\"), FALSE);
    EXPECT_EQ(DeleteFolderTree("C:/"), FALSE);
    EXPECT_TRUE(MarketTempFolder::IsFolder("C:\\windows"));

    // A file held open without delete sharing stops the deletion.
    CreateFolderPath((root + "\\sub").c_str(), true);
    const std::string locked = root + "\\sub\\locked.txt";
    MarketTempFolder::WriteBytes(locked, "L");
    HANDLE hold = ::CreateFileA(locked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    EXPECT_EQ(DeleteFolderTree(root.c_str()), FALSE);
    EXPECT_TRUE(MarketTempFolder::Exists(locked));
    ::CloseHandle(hold);
    EXPECT_NE(DeleteFolderTree(root.c_str()), FALSE);
}

}  // namespace
