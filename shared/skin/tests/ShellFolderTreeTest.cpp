// The shell folder tree over a shell folder of the test's own (references and enumerations
// counted), and the folder and file dialogs over the real shell under the virtual display.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "platform/classlib/MsgMap.h"
#include "shared/skin/FolderBrowseDlg.h"
#include "shared/skin/ShellFolderTree.h"
#include "shared/skin/VelFileDialogBase.h"

namespace {

// Drives the folder tree twice: over invented COM folders whose references and enumerations are
// counted, and over the real shell inside the folder dialog. FakeTree starts the tree at a
// FakeFolder, each folder lists its items through a FakeEnum, and TreeHost passes the tree's
// notices back to it, which fills, selects and releases items. The counters are static and shared
// by all fake folders, so SetUp clears them and TearDown expects that no folder is left alive. The
// file dialog test needs a second thread, because DoModal blocks the first.
void Pump()
{
    MSG msg;
    // Stops as soon as the queue is empty and does not wait for messages that arrive later.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

#pragma pack(push, 1)
// Laid out as a shell id list with one item: cb is 4 and covers cb and index, and the zero in end
// closes the list. Packing keeps the three fields at 6 bytes with no gaps.
struct FakeId {
    USHORT cb;
    USHORT index;
    USHORT end;
};
#pragma pack(pop)

USHORT IndexOf(LPCITEMIDLIST id)
{
    // Reads the first item of the list only. For an absolute list that is the index at the top
    // level, not that of the last folder.
    return reinterpret_cast<const FakeId*>(id)->index;
}

// Four items a level: 0 to 2 folders (even ones with sub-folders, 1 in the file system), 3 a
// file. Ids sort in reverse, so the tree's order shows the sort ran.
class FakeFolder : public IShellFolder {
public:
    // Counts the folders not yet released. A reference the tree forgets keeps this above 0 and
    // fails TearDown.
    static inline int live = 0;
    // Counts calls of EnumObjects over all folders, which shows whether the tree lists a folder a
    // second time.
    static inline int enumerations = 0;

    explicit FakeFolder(int depth) : m_depth(depth) { ++live; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (riid == IID_IUnknown || riid == IID_IShellFolder) {
            *out = static_cast<IShellFolder*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is copied first, because m_refs is gone once the object has deleted itself.
        const ULONG left = --m_refs;
        if (left == 0) {
            --live;
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, IBindCtx*, LPWSTR, ULONG*, LPITEMIDLIST*, ULONG*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF, IEnumIDList** out) override;
    HRESULT STDMETHODCALLTYPE BindToObject(LPCITEMIDLIST, IBindCtx*, REFIID riid, void** out) override
    {
        // The id is ignored: each folder at one depth holds the same four items, and only the
        // depth goes up. The new folder starts with one reference, which passes to the caller.
        if (riid != IID_IShellFolder)
            return E_NOINTERFACE;
        *out = static_cast<IShellFolder*>(new FakeFolder(m_depth + 1));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE BindToStorage(LPCITEMIDLIST, IBindCtx*, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM, LPCITEMIDLIST a, LPCITEMIDLIST b) override
    {
        // Second minus first turns the order round: comparing item 0 with item 2 gives 2, so item
        // 0 sorts after item 2.
        const int diff = static_cast<int>(IndexOf(b)) - static_cast<int>(IndexOf(a));
        // The shell reads the result as a signed short in the low 16 bits, while the HRESULT
        // itself reports success. A difference of -2 is stored as 0xFFFE.
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, static_cast<USHORT>(static_cast<short>(diff)));
    }
    HRESULT STDMETHODCALLTYPE CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT, LPCITEMIDLIST* ids, SFGAOF* attributes) override
    {
        // Only the first id is looked at, so the fake answers for one item per call. The flags
        // passed in name what is asked for, and the ones that do not apply are cleared.
        const USHORT index = IndexOf(ids[0]);
        SFGAOF has = 0;
        if (index < 3)
            has |= SFGAO_FOLDER;
        // Items 0 and 2 report sub-folders down to depth 2; from depth 3 on none do, which gives
        // the tree an end.
        if (index % 2 == 0 && m_depth < 3)
            has |= SFGAO_HASSUBFOLDER;
        if (index == 1)
            has |= SFGAO_FILESYSTEM;
        *attributes &= has;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND, UINT, LPCITEMIDLIST*, REFIID, UINT*, void**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(LPCITEMIDLIST id, SHGDNF, STRRET* name) override
    {
        // STRRET_CSTR places the text inside the structure, so the caller has nothing to free.
        // Item 2 at depth 0 is named 层0-2.
        name->uType = STRRET_CSTR;
        std::snprintf(name->cStr, sizeof name->cStr, "层%d-%d", m_depth, IndexOf(id));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetNameOf(HWND, LPCITEMIDLIST, LPCOLESTR, SHGDNF, LPITEMIDLIST*) override
    {
        return E_NOTIMPL;
    }

private:
    // Private, so a folder can end only through Release and not as a local variable or by a delete
    // from outside.
    ~FakeFolder() = default;
    // Starts at 1: whoever creates the folder holds the first reference and has to release it.
    ULONG m_refs = 1;
    int m_depth;
};

// Lists the four items of a level one at a time and keeps its own reference count, starting at 1
// for the caller. It holds no pointer to its folder, so the folder may be released first.
class FakeEnum : public IEnumIDList {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        *out = riid == IID_IUnknown || riid == IID_IEnumIDList ? static_cast<IEnumIDList*>(this) : nullptr;
        if (*out == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG, LPITEMIDLIST* out, ULONG* fetched) override
    {
        // After item 3 the answer is S_FALSE, and neither output is touched.
        if (m_next >= 4)
            return S_FALSE;
        // Ids come from CoTaskMemAlloc because the caller of a shell enumeration frees them with
        // the matching function.
        auto* id = static_cast<FakeId*>(::CoTaskMemAlloc(sizeof(FakeId)));
        *id = {4, static_cast<USHORT>(m_next++), 0};
        *out = reinterpret_cast<LPITEMIDLIST>(id);
        if (fetched != nullptr)
            *fetched = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IEnumIDList**) override { return E_NOTIMPL; }

private:
    ULONG m_refs = 1;
    int m_next = 0;
};

// Defined here and not in the class, since it needs the full FakeEnum.
HRESULT FakeFolder::EnumObjects(HWND, SHCONTF, IEnumIDList** out)
{
    ++enumerations;
    *out = new FakeEnum;
    return S_OK;
}

// Replaces the points where the tree asks for the desktop folder, an icon and a path, so that it
// works on the fake items. Each call for the desktop makes a new folder and hands its first
// reference to the tree.
class FakeTree : public CShellFolderTree {
protected:
    HRESULT GetDesktopFolder(IShellFolder** folder) override
    {
        *folder = new FakeFolder(0);
        return S_OK;
    }
    int GetIconIndex(LPCITEMIDLIST, UINT) override { return 0; }
    BOOL PathFromIDList(LPCITEMIDLIST absolute, char* path) override
    {
        std::string text = "C:\\fake";
        // Steps 4 bytes at a time, the cb of each fake item, until a zero size ends the list. An
        // absolute list of items 2 and 1 becomes C:\\fake\\2\\1.
        for (const BYTE* p = reinterpret_cast<const BYTE*>(absolute); *reinterpret_cast<const USHORT*>(p) != 0; p += 4)
            text += "\\" + std::to_string(reinterpret_cast<const FakeId*>(p)->index);
        std::strcpy(path, text.c_str());
        return TRUE;
    }
};

// Used both when the tree is created and in the host's message map; with different values the
// notices would not reach the handlers.
constexpr UINT kTreeId = 100;

// The tree's owner, handing its notices on as the folder dialog does.
class TreeHost : public CWnd {
public:
    FakeTree tree;
    CString path = "unchanged";
    // -1 is neither TRUE nor FALSE, so it marks that no selection notice has come yet.
    BOOL lastSelection = -1;

protected:
    void OnExpanding(NMHDR* n, LRESULT* r) { tree.OnItemExpanding(n, r); }
    void OnDelete(NMHDR* n, LRESULT* r) { tree.OnDeleteItem(n, r); }
    void OnSelChanged(NMHDR* n, LRESULT* r)
    {
        *r = 0;
        // The path is handed in as it stands, so a test can see whether a selection changed it or
        // left it alone.
        lastSelection = tree.GetSelectedPath(n, path);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TreeHost, CWnd)
    ON_NOTIFY(TVN_ITEMEXPANDINGA, kTreeId, OnExpanding)
    ON_NOTIFY(TVN_DELETEITEMA, kTreeId, OnDelete)
    ON_NOTIFY(TVN_SELCHANGEDA, kTreeId, OnSelChanged)
END_MESSAGE_MAP()

class ShellFolderTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeFolder::live = 0;
        FakeFolder::enumerations = 0;
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "tree host", WS_OVERLAPPEDWINDOW, 0, 0, 300,
                                  400, NULL, NULL));
        ASSERT_TRUE(host.tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 280, 360),
                                     &host, kTreeId));
    }
    void TearDown() override
    {
        // A test may have destroyed the window already. It has to be gone before the count below,
        // because its items hold the folder references.
        if (host.m_hWnd != NULL)
            host.DestroyWindow();
        EXPECT_EQ(0, FakeFolder::live);
    }
    std::vector<std::string> Texts(HTREEITEM parent)
    {
        std::vector<std::string> texts;
        // TVI_ROOT is a special constant and not an item, so the top level starts at GetRootItem
        // instead. Deeper levels are not walked.
        for (HTREEITEM h = parent == TVI_ROOT ? host.tree.GetRootItem() : host.tree.GetChildItem(parent); h != NULL;
             h = host.tree.GetNextSiblingItem(h))
            texts.push_back(host.tree.GetItemText(h).GetString());
        return texts;
    }
    TreeHost host;
};

TEST_F(ShellFolderTreeTest, FillsFoldersSortedAndOpensTheFirst)
{
    host.tree.FillFromDesktop();
    // Item 3 is missing because it is not a folder, and the reversed compare puts 2 before 1 and
    // 0.
    EXPECT_EQ((std::vector<std::string>{"层0-2", "层0-1", "层0-0"}), Texts(TVI_ROOT));
    const HTREEITEM first = host.tree.GetRootItem();
    EXPECT_EQ(first, host.tree.GetSelectedItem());
    // Nothing was expanded by the test: filling the tree selects its first item, and that already
    // brings in the children.
    EXPECT_EQ((std::vector<std::string>{"层1-2", "层1-1", "层1-0"}), Texts(first));
    EXPECT_TRUE(host.tree.ItemHasChildren(first));
    EXPECT_FALSE(host.tree.ItemHasChildren(host.tree.GetNextSiblingItem(first)));
    // The desktop and the first item's folder stay alive through their items alone.
    EXPECT_EQ(2, FakeFolder::live);
    // One for the desktop and one for the first item; the other two folders have not been listed.
    EXPECT_EQ(2, FakeFolder::enumerations);
}

TEST_F(ShellFolderTreeTest, AFolderIsEnumeratedOnce)
{
    host.tree.FillFromDesktop();
    const HTREEITEM first = host.tree.GetRootItem();
    host.tree.Expand(first, TVE_COLLAPSE);
    host.tree.Expand(first, TVE_EXPAND);
    // Still the two from the filling, so opening the item again used the children already there.
    EXPECT_EQ(2, FakeFolder::enumerations);
    EXPECT_EQ(3u, Texts(first).size());
}

TEST_F(ShellFolderTreeTest, RefillingAndDeletingReleaseEveryReference)
{
    host.tree.FillFromDesktop();
    const int filled = FakeFolder::live;
    host.tree.FillFromDesktop();
    // The same count after a second filling means that the references of the replaced items were
    // given back.
    EXPECT_EQ(filled, FakeFolder::live);
    // Three folders at the top and three below the first one.
    EXPECT_EQ(6u, host.tree.GetCount());
    host.tree.DeleteAllItems();
    EXPECT_EQ(0, FakeFolder::live);
    host.tree.FillFromDesktop();
    host.DestroyWindow();  // the items go with the window
    EXPECT_EQ(0, FakeFolder::live);
}

TEST_F(ShellFolderTreeTest, OnlyFileSystemFoldersGiveAPath)
{
    host.tree.FillFromDesktop();
    const HTREEITEM zero = host.tree.GetRootItem();          // 层0-2
    const HTREEITEM one = host.tree.GetNextSiblingItem(zero);  // 层0-1, in the file system
    host.path = "unchanged";
    host.tree.SelectItem(one);
    // Selecting sends its notice before it returns, so the host's fields can be read without
    // pumping.
    EXPECT_TRUE(host.lastSelection);
    EXPECT_STREQ("C:\\fake\\1", host.path.GetString());
    host.path = "unchanged";
    host.tree.SelectItem(zero);
    // Item 2 is a folder but lacks SFGAO_FILESYSTEM, so there is no path and the string keeps its
    // text.
    EXPECT_FALSE(host.lastSelection);
    EXPECT_STREQ("unchanged", host.path.GetString());
    // A folder chosen unopened has its children filled and counts as opened.
    const HTREEITEM two = host.tree.GetNextSiblingItem(one);
    host.tree.SelectItem(two);
    EXPECT_EQ(3u, Texts(two).size());
    // Taken after the selection has filled the children, so the expand below must not add to it.
    const int enumerations = FakeFolder::enumerations;
    host.tree.Expand(two, TVE_EXPAND);
    EXPECT_EQ(enumerations, FakeFolder::enumerations);
}

// The folder dialog over the real shell.
HTREEITEM FindItem(CShellFolderTree* tree, HTREEITEM parent, LPCITEMIDLIST wanted)
{
    IShellFolder* desktop = nullptr;
    ::SHGetDesktopFolder(&desktop);
    HTREEITEM found = NULL;
    // Searches one level only, so the parent's children must have been filled before, for example
    // by expanding it.
    for (HTREEITEM h = parent == TVI_ROOT ? tree->GetRootItem() : tree->GetChildItem(parent); h != NULL && !found;
         h = tree->GetNextSiblingItem(h)) {
        const ShellFolderItem* item = CShellFolderTree::ItemOf(static_cast<LPARAM>(tree->GetItemData(h)));
        // An absolute list starts at the desktop, so the desktop folder has to compare it. S_OK is
        // zero and means that both name the same folder.
        if (item != nullptr && desktop->CompareIDs(0, item->absolute, wanted) == S_OK)
            found = h;
    }
    desktop->Release();
    return found;
}

LPITEMIDLIST SpecialFolder(int csidl)
{
    // Stays null if the shell does not know the folder, which callers check. A list that is
    // returned belongs to the caller, who frees it with CoTaskMemFree.
    LPITEMIDLIST list = nullptr;
    ::SHGetSpecialFolderLocation(NULL, csidl, &list);
    return list;
}

TEST(FolderBrowseDlg, TreeFromTheDesktopPathOnlyForFileSystemFolders)
{
    CString result = "before";
    CFolderBrowseDlg dlg(nullptr, &result);
    // Created without a modal loop, so the test keeps control and can send commands to the dialog
    // itself.
    ASSERT_TRUE(dlg.Create(kFolderBrowseTemplate, nullptr));
    dlg.ShowWindow(SW_SHOW);
    Pump();
    char caption[64] = {};
    dlg.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ("浏览文件夹", caption);
    CShellFolderTree* tree = dlg.GetFolderTree();
    ASSERT_NE(nullptr, tree);
    EXPECT_GT(tree->GetCount(), 0u);
    EXPECT_EQ(tree->GetRootItem(), tree->GetSelectedItem());
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, kFolderBrowseNewFolder)));
    {
        // The dialog paints: its face colour between the edit and the buttons.
        Pump();
        RECT edit = {};
        ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, kFolderBrowsePath), &edit);
        // Three pixels under the edit, in screen coordinates, and so converted to client
        // coordinates before the pixel is read.
        POINT below = {edit.left + 4, edit.bottom + 3};
        ::ScreenToClient(dlg.m_hWnd, &below);
        HDC dc = ::GetDC(dlg.m_hWnd);
        EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), ::GetPixel(dc, below.x, below.y));
        ::ReleaseDC(dlg.m_hWnd, dc);
    }

    LPITEMIDLIST drivesList = SpecialFolder(CSIDL_DRIVES);
    ASSERT_NE(nullptr, drivesList);
    const HTREEITEM drives = FindItem(tree, TVI_ROOT, drivesList);
    ASSERT_NE(nullptr, drives);
    tree->Expand(drives, TVE_EXPAND);
    const UINT count = tree->GetCount();
    tree->Expand(drives, TVE_COLLAPSE);
    tree->Expand(drives, TVE_EXPAND);
    EXPECT_EQ(count, tree->GetCount());  // not enumerated again

    // Virtual folders leave the edit and the chosen path as they were.
    dlg.SetDlgItemText(kFolderBrowsePath, "unchanged");
    // Remembered before virtual folders are selected; afterwards both the edit and this path must
    // be unchanged.
    const CString chosen = dlg.GetChosenPath();
    tree->SelectItem(drives);
    LPITEMIDLIST controlsList = SpecialFolder(CSIDL_CONTROLS);
    // Depending on the system the control panel may not be listed under the drives, so it is
    // selected only when it is found.
    const HTREEITEM controls = controlsList != nullptr ? FindItem(tree, drives, controlsList) : NULL;
    if (controls != NULL)
        tree->SelectItem(controls);
    CString edit;
    dlg.GetDlgItemText(kFolderBrowsePath, edit);
    EXPECT_STREQ("unchanged", edit.GetString());
    EXPECT_STREQ(chosen.GetString(), dlg.GetChosenPath().GetString());

    // A drive is a file-system folder.
    IShellFolder* desktop = nullptr;
    ::SHGetDesktopFolder(&desktop);
    LPITEMIDLIST driveC = nullptr;
    // A writable array, because ParseDisplayName takes a pointer to non-const text.
    WCHAR name[] = L"C:\\";
    ASSERT_EQ(S_OK, desktop->ParseDisplayName(NULL, nullptr, name, nullptr, &driveC, nullptr));
    desktop->Release();
    // Found only because the drives item was expanded above, which filled the drives below it.
    const HTREEITEM c = FindItem(tree, drives, driveC);
    ASSERT_NE(nullptr, c);
    tree->SelectItem(c);
    dlg.GetDlgItemText(kFolderBrowsePath, edit);
    EXPECT_STREQ("C:\\", edit.GetString());
    EXPECT_STREQ("C:\\", dlg.GetChosenPath().GetString());
    // Selecting changes the dialog's own path; the caller's string waits for OK.
    EXPECT_STREQ("before", result.GetString());

    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_STREQ("C:\\", result.GetString());
    ::CoTaskMemFree(driveC);
    ::CoTaskMemFree(controlsList);
    ::CoTaskMemFree(drivesList);
}

TEST(FolderBrowseDlg, OkWithoutResultAndCancelLeaveTheCallersString)
{
    {
        // No result string is given, so OK has nowhere to copy the path and must still work.
        CFolderBrowseDlg dlg(nullptr, nullptr);
        ASSERT_TRUE(dlg.Create(kFolderBrowseTemplate, nullptr));
        dlg.SetDlgItemText(kFolderBrowsePath, "C:\\");
        dlg.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_FALSE(dlg.IsWindowVisible());
    }
    CString result = "before";
    CFolderBrowseDlg dlg(nullptr, &result);
    ASSERT_TRUE(dlg.Create(kFolderBrowseTemplate, nullptr));
    dlg.SetDlgItemText(kFolderBrowsePath, "C:\\");
    dlg.SendMessage(WM_COMMAND, kFolderBrowseNewFolder, 0);  // does nothing
    EXPECT_TRUE(dlg.IsWindow());
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_STREQ("before", result.GetString());
}

// Finds the thread's file dialog, types the name and presses OK.
void AnswerFileDialog(DWORD threadId, std::string name, std::atomic<bool>* answered)
{
    // At most 200 waits of 50 ms, about ten seconds. The test also sets the flag once DoModal has
    // returned, which ends the loop if no dialog was found.
    for (int i = 0; i < 200 && !*answered; ++i) {
        ::Sleep(50);
        // The callback is a lambda without captures, as a Windows callback must be, so the handle
        // comes back through this structure and the LPARAM.
        struct Search {
            HWND found = NULL;
        } search;
        ::EnumThreadWindows(
            threadId,
            [](HWND hWnd, LPARAM lParam) -> BOOL {
                char cls[32] = {};
                ::GetClassNameA(hWnd, cls, sizeof cls);
                // #32770 is the window class of system dialogs. Invisible ones are passed over, so
                // a dialog still being built is tried again in the next round.
                if (std::strcmp(cls, "#32770") == 0 && ::IsWindowVisible(hWnd)) {
                    reinterpret_cast<Search*>(lParam)->found = hWnd;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        // Once a dialog is found, the name goes to both cmb13 and edt1, since the style of the
        // dialog decides which of them is the file name field. OK is posted, so this thread does
        // not wait for the dialog to close.
        if (search.found == NULL)
            continue;
        ::SetDlgItemTextA(search.found, cmb13, name.c_str());
        ::SetDlgItemTextA(search.found, edt1, name.c_str());
        ::PostMessageA(search.found, WM_COMMAND, IDOK, 0);
        *answered = true;
    }
}

TEST(VelFileDialogBase, OpensWithTheRecordOfThisBuildAndReturnsTheChosenPath)
{
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    // The process id keeps runs at the same time from sharing a name. The file need not exist,
    // because FALSE below asks for a save dialog.
    const std::string path = std::string(temp) + "zq_file_dialog_" + std::to_string(::GetCurrentProcessId()) + ".txt";
    CVelFileDialogBase dialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY, "文本文件 (*.txt)|*.txt|所有文件|*.*||");
    EXPECT_EQ(sizeof(OPENFILENAMEA), dialog.m_ofn.lStructSize);
    EXPECT_NE(76u, dialog.m_ofn.lStructSize);
    EXPECT_NE(88u, dialog.m_ofn.lStructSize);
    std::atomic<bool> answered{false};
    // The helper gets this thread's id because the dialog's window will belong to this thread.
    std::thread answer(AnswerFileDialog, ::GetCurrentThreadId(), path, &answered);
    const INT_PTR result = dialog.DoModal();
    answered = true;
    // Joined before the first assertion that can leave the test, since destroying a thread that is
    // still joinable ends the program.
    answer.join();
    ASSERT_EQ(IDOK, result) << std::hex << ::CommDlgExtendedError();
    // Compared without regard to case, as Windows file names are.
    EXPECT_STRCASEEQ(path.c_str(), dialog.GetPathName().GetString());
    EXPECT_STREQ("txt", dialog.GetFileExt().GetString());
}

}  // namespace
