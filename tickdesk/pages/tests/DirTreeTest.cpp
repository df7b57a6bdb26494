// The favourites tree over a temporary folder: folders before shortcuts, each sorted without
// regard to case, expand buttons only for what would list, every expansion read again; and
// the history tree over a stand-in history.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "platform/classlib/FrameWnd.h"
#include "tickdesk/pages/ZqDirTreeCtrl.h"

namespace {

// Checks a tree control against a small folder on disk, against the machine's drives and against a
// made-up history. Before each test the fixture builds the folder anew under the temporary path
// and creates the tree in a frame; afterwards it removes both. The tests call DisplayTree or
// DisplayHistory and read the items back with Texts and Child, one level at a time in display
// order. Expanding an item makes the tree read that folder, so files written between two
// expansions show up in the second.
void WriteFile(const std::string& path, const char* text, DWORD attributes = FILE_ATTRIBUTE_NORMAL)
{
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
    // A failed ASSERT returns from this helper only; the calling SetUp or test goes on with the
    // failure recorded.
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    ::WriteFile(file, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
    ::CloseHandle(file);
}

// Works depth first, because RemoveDirectory takes only an empty folder. Attributes are reset
// before a file is deleted, since a read-only file can't be, and the search handle is closed
// before the folder itself is removed. A folder that does not exist is passed over quietly.
void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA found{};
    const HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Following these two entries would recurse into the same folder without end or climb
            // into the parent and delete there.
            if (name == "." || name == "..")
                continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else {
                ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileA(path.c_str());
            }
        } while (::FindNextFileA(find, &found));
        ::FindClose(find);
    }
    ::RemoveDirectoryA(folder.c_str());
}

class DirTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        // The process id keeps test runs that go on at the same time out of each other's folders.
        root = std::string(temp) + "favtree" + std::to_string(::GetCurrentProcessId());
        // Clears what an earlier run with the same process id may have left, as a stray file would
        // change the listings.
        RemoveTree(root);
        ::CreateDirectoryA(root.c_str(), nullptr);
        ::CreateDirectoryA((root + "\\sub").c_str(), nullptr);
        ::CreateDirectoryA((root + "\\onlyhidden").c_str(), nullptr);
        WriteFile(root + "\\sub\\a.url", "[InternetShortcut]\r\nURL=http://127.0.0.1/a\r\n");
        WriteFile(root + "\\sub\\h.txt", "x", FILE_ATTRIBUTE_HIDDEN);
        WriteFile(root + "\\onlyhidden\\h.txt", "x", FILE_ATTRIBUTE_HIDDEN);
        // The upper case extension and the capital B test that both the filter and the sorting
        // ignore case.
        WriteFile(root + "\\B.URL", "[InternetShortcut]\r\nURL=http://127.0.0.1/b\r\n");
        WriteFile(root + "\\a.url", "[InternetShortcut]\r\nURL=http://127.0.0.1/a\r\n");
        WriteFile(root + "\\notes.txt", "x");
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "tree frame", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400, NULL, NULL));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_EDITLABELS, CRect(0, 0, 300, 400), frame,
                                1015));
    }
    void TearDown() override
    {
        // The source is set through a free function and not on the tree, so it would carry over
        // into the next test.
        SetHistorySource(nullptr);
        tree.DestroyWindow();
        frame->DestroyWindow();
        RemoveTree(root);
    }
    std::vector<std::string> Texts(HTREEITEM parent) const
    {
        std::vector<std::string> texts;
        for (HTREEITEM item = tree.GetChildItem(parent); item != nullptr; item = tree.GetNextSiblingItem(item))
            texts.push_back(tree.GetItemText(item).GetString());
        return texts;
    }
    HTREEITEM Child(HTREEITEM parent, const char* text) const
    {
        for (HTREEITEM item = tree.GetChildItem(parent); item != nullptr; item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item) == text)
                return item;
        return nullptr;
    }

    std::string root;
    CFrameWnd* frame = nullptr;
    CZqDirTreeCtrl tree;
};

TEST_F(DirTreeTest, FoldersThenShortcutsSortedWithButtonsForWhatWouldList)
{
    ASSERT_EQ(tree.DisplayTree(root.c_str(), 1), 1);
    // The tree was created with TVS_EDITLABELS, so this shows that the style has been taken off.
    EXPECT_EQ(tree.GetStyle() & TVS_EDITLABELS, 0u);
    EXPECT_EQ(std::string(tree.GetRootPath().GetString()), root + "\\");
    // Plain byte order would put "B" before "a". The extensions are cut from the texts, and
    // notes.txt is not listed.
    EXPECT_EQ(Texts(TVI_ROOT), (std::vector<std::string>{"onlyhidden", "sub", "a", "B"}));
    const HTREEITEM sub = Child(TVI_ROOT, "sub");
    const HTREEITEM hidden = Child(TVI_ROOT, "onlyhidden");
    // The tree control draws an expand button only for an item with children, so a folder that
    // would list something has a child before it is first expanded.
    EXPECT_NE(tree.GetChildItem(sub), nullptr);      // a.url: an expand button
    EXPECT_EQ(tree.GetChildItem(hidden), nullptr);  // a hidden file alone: none
    EXPECT_EQ(tree.GetItemData(sub), 1u);
    EXPECT_EQ(tree.GetItemData(Child(TVI_ROOT, "B")), 0u);
    // The file was written as B.URL, but the path comes back with a lower case extension. Windows
    // file names ignore case, so it still names the same file.
    EXPECT_EQ(std::string(tree.GetFullPath(Child(TVI_ROOT, "B")).GetString()), root + "\\B.url");
    EXPECT_EQ(std::string(tree.GetFullPath(sub).GetString()), root + "\\sub");

    // Expanding lists the folder's shortcuts; the next expansion reads the folder again.
    tree.Expand(sub, TVE_EXPAND);
    EXPECT_EQ(Texts(sub), (std::vector<std::string>{"a"}));
    EXPECT_EQ(std::string(tree.GetFullPath(Child(sub, "a")).GetString()), root + "\\sub\\a.url");
    WriteFile(root + "\\sub\\C.url", "[InternetShortcut]\r\nURL=http://127.0.0.1/c\r\n");
    // (TVM_EXPAND tells only the first expansion; a reset item is new again, as after a click.)
    tree.Expand(sub, TVE_COLLAPSE | TVE_COLLAPSERESET);
    // The reset deleted the children, and an item without children can't be expanded. This empty
    // child makes it expandable again, and the listing below shows that it gets replaced.
    tree.InsertItem("", sub);
    tree.Expand(sub, TVE_EXPAND);
    EXPECT_EQ(Texts(sub), (std::vector<std::string>{"a", "C"}));
    // Without files only folders are listed, and a folder of shortcuts shows no button.
    ASSERT_EQ(tree.DisplayTree(root.c_str(), 0), 1);
    EXPECT_EQ(Texts(TVI_ROOT), (std::vector<std::string>{"onlyhidden", "sub"}));
    EXPECT_EQ(tree.GetChildItem(Child(TVI_ROOT, "sub")), nullptr);
}

TEST_F(DirTreeTest, TheDrivesAtTheRootWithoutAFolder)
{
    // With an empty path the root path stays empty and the top level holds the drives, as "C:"
    // without a backslash.
    ASSERT_EQ(tree.DisplayTree("", 1), 1);
    EXPECT_TRUE(tree.GetRootPath().IsEmpty());
    const std::vector<std::string> drives = Texts(TVI_ROOT);
    ASSERT_FALSE(drives.empty());
    EXPECT_NE(std::find(drives.begin(), drives.end(), "C:"), drives.end());
    // Selecting a path walks down from its drive.
    EXPECT_EQ(tree.SetSelPath((root + "\\sub").c_str()), 1);
    const HTREEITEM selected = tree.GetSelectedItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_STRCASEEQ(tree.GetItemText(selected).GetString(), "sub");
    EXPECT_EQ(tree.SetSelPath("Q:\\nowhere"), 0);
}

std::vector<HistoryEntry> StandInHistory()
{
    // The entries are out of order on purpose: by lastUpdated the second is newest, then the
    // third, then the first. The second has no title, so its URL has to stand in. A double holds
    // whole numbers of this size exactly, so comparing them is reliable.
    std::vector<HistoryEntry> entries(3);
    entries[0].url = "http://127.0.0.1/old";
    entries[0].title = "旧的";
    entries[0].lastUpdated = 20240101120000.0;
    entries[1].url = "http://127.0.0.1/untitled";
    entries[1].lastUpdated = 20261219080000.0;
    entries[2].url = "http://127.0.0.1/mid";
    entries[2].title = "Mid";
    entries[2].lastUpdated = 20250601000000.0;
    return entries;
}

TEST_F(DirTreeTest, HistoryNewestFirstByLastUpdateTitleOrUrl)
{
    SetHistorySource(&StandInHistory);
    tree.mode = 1;
    ASSERT_EQ(tree.DisplayHistory(), 1);
    EXPECT_EQ(Texts(TVI_ROOT), (std::vector<std::string>{"http://127.0.0.1/untitled", "Mid", "旧的"}));
    // The top item must lead to the source's second entry, so the link from item to entry follows
    // the sorted order and not the source's.
    const HistoryEntry* first = tree.GetHistoryEntry(tree.GetRootItem());
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->url.GetString(), "http://127.0.0.1/untitled");
    // A second listing replaces the entries.
    ASSERT_EQ(tree.DisplayHistory(), 1);
    // Three and not six: the second listing clears the first.
    EXPECT_EQ(tree.GetCount(), 3u);
}

}  // namespace
