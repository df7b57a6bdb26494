/*
 * Fills a tree view from the disk one level at a time, or from the browser's URL history as a flat
 * list. A folder with contents first gets an empty child so that it can be expanded; the expansion
 * notice reaches OnChildNotify, and OnItemExpanded replaces the children with a fresh reading.
 * Paths are not stored but rebuilt from the labels and m_rootPath, so labels and root have to stay
 * in step. History items instead point into m_history, which owns the entries. DisplayTree and
 * DisplayHistory both start with BeginListing, which empties the tree.
 */
#include "tickdesk/pages/ZqDirTreeCtrl.h"
#include <shellapi.h>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <urlhist.h>

IMPLEMENT_DYNAMIC(CZqDirTreeCtrl, CTreeCtrl)

namespace {

bool IsDots(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// The test ignores case, and the four characters it matches are the ones InsertPathItem cuts from
// the label.
bool EndsWithUrl(const CString& path)
{
    return path.GetLength() >= 4 && _stricmp(path.GetString() + path.GetLength() - 4, ".URL") == 0;
}

// Ascending, without regard to case.
void SortPaths(std::vector<CString>& paths)
{
    // The comparison ignores case, so names differing only in case count as equal and keep the
    // order in which they were found.
    std::stable_sort(paths.begin(), paths.end(),
                     [](const CString& a, const CString& b) { return _stricmp(a.GetString(), b.GetString()) < 0; });
}

// The last component of a path: trailing "\" dropped, the part after the last "\".
CString GetSubPath(CString path)
{
    // A drive such as "C:\" thus yields "C:" instead of an empty name, and "C:\Fav\News.url"
    // yields "News.url".
    if (path.GetLength() > 0 && path[path.GetLength() - 1] == '\\')
        path = path.Left(path.GetLength() - 1);
    const int slash = path.ReverseFind('\\');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

// Turns a file time into a number whose decimal digits are year, month, day, hour, minute and
// second in local time, so a later time compares greater. A time of 14:05:09 ends in 140509. The
// fourteen digits fit a double exactly. A time that cannot be converted gives 0 and sorts as the
// oldest.
double TimeNumber(const FILETIME& time)
{
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    if (!::FileTimeToSystemTime(&time, &utc) || !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return 0;
    char text[32];
    std::snprintf(text, sizeof text, "%04u%02u%02u%02u%02u%02u", local.wYear, local.wMonth, local.wDay, local.wHour,
                  local.wMinute, local.wSecond);
    return std::atof(text);
}

CString Narrow(LPCWSTR text)
{
    if (text == nullptr || *text == 0)
        return CString();
    // The first call only measures. With -1 as the input length the result includes the
    // terminator, so 1 means there is no text to convert.
    const int length = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    CString out;
    if (length > 1) {
        ::WideCharToMultiByte(CP_ACP, 0, text, -1, out.GetBuffer(length), length, nullptr, nullptr);
        // ReleaseBuffer sets the string's length from the terminator that the conversion wrote.
        out.ReleaseBuffer();
    }
    return out;
}

constexpr GUID kUrlHistoryClassId = {0x3C374A40, 0xBAE4, 0x11CF, {0xBF, 0x7D, 0x00, 0xAA, 0x00, 0x69, 0x46, 0xEE}};

// The user's URL history; empty when the history object cannot be made.
std::vector<HistoryEntry> ReadUrlHistory()
{
    std::vector<HistoryEntry> entries;
    const bool com = SUCCEEDED(::CoInitialize(nullptr));
    IUrlHistoryStg2* history = nullptr;
    if (SUCCEEDED(::CoCreateInstance(kUrlHistoryClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IUrlHistoryStg2,
                                     reinterpret_cast<void**>(&history)))) {
        IEnumSTATURL* walk = nullptr;
        if (SUCCEEDED(history->EnumUrls(&walk)) && walk != nullptr) {
            STATURL one{};
            one.cbSize = sizeof one;
            ULONG fetched = 0;
            // Entries are fetched one at a time; the walk ends at the first call that does not
            // deliver exactly one.
            while (walk->Next(1, &one, &fetched) == S_OK && fetched == 1) {
                HistoryEntry entry;
                // The two strings in the record were allocated for the caller, so they are
                // converted first and then freed.
                entry.url = Narrow(one.pwcsUrl);
                entry.title = Narrow(one.pwcsTitle);
                entry.lastVisited = TimeNumber(one.ftLastVisited);
                entry.lastUpdated = TimeNumber(one.ftLastUpdated);
                entry.expires = TimeNumber(one.ftExpires);
                ::CoTaskMemFree(one.pwcsUrl);
                ::CoTaskMemFree(one.pwcsTitle);
                // Clearing the record drops the freed pointers before the next call, and the size
                // has to be set again because the clearing wipes it.
                one = STATURL{};
                one.cbSize = sizeof one;
                entries.push_back(entry);
            }
            walk->Release();
        }
        // Both interfaces are released before COM is uninitialised below.
        history->Release();
    }
    if (com)
        ::CoUninitialize();
    return entries;
}

HistorySource g_historySource = &ReadUrlHistory;

}  // namespace

// Null brings back the user's own history, so g_historySource stays non-null and DisplayHistory
// can call it without a test.
void SetHistorySource(HistorySource source) { g_historySource = source != nullptr ? source : &ReadUrlHistory; }

CZqDirTreeCtrl::~CZqDirTreeCtrl()
{
    // The shell's list is only let go.
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        SetImageList(nullptr, TVSIL_NORMAL);
}

int CZqDirTreeCtrl::AttachSystemImageList()
{
    SHFILEINFOA info{};
    // With SHGFI_SYSICONINDEX the return value is the system image list itself; the path serves
    // only to make the query. The small icon flag must match the one in InsertPathItem, since the
    // indexes found there refer to this list.
    const auto list = reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (list == nullptr) {
        m_lastError = "Cannot retrieve the Handle of SystemImageList!";
        return 0;
    }
    m_hSystemImages = list;
    SetImageList(list, TVSIL_NORMAL);
    return 1;
}

int CZqDirTreeCtrl::BeginListing()
{
    const DWORD style = GetStyle();
    // GetFullPath builds file names from the labels, so an edited label would lead to another
    // path.
    if (style & TVS_EDITLABELS)
        ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(style & ~static_cast<DWORD>(TVS_EDITLABELS)));
    // The items go before the image list is attached, so a failure leaves an empty tree. In
    // history mode this also removes the pointers into m_history before the entries can be freed.
    DeleteAllItems();
    return AttachSystemImageList();
}

int CZqDirTreeCtrl::DisplayTree(LPCSTR lpszRoot, int nShowFiles)
{
    if (!BeginListing())
        return 0;
    // HasSubItems and DisplayPath read this flag, so it has to be set before any item is inserted.
    m_nShowFiles = nShowFiles;
    CString root = lpszRoot != nullptr ? lpszRoot : "";
    if (root.IsEmpty()) {
        // Drive labels such as "C:" already begin a full path, so GetFullPath needs no prefix.
        m_rootPath.Empty();
        return DisplayDrives();
    }
    if (root[root.GetLength() - 1] != '\\')
        root += "\\";
    // The root has no item of its own; its path, with the trailing backslash, is put before the
    // labels by GetFullPath. A root that cannot be read gives an empty tree and still returns 1.
    m_rootPath = root;
    DisplayPath(TVI_ROOT, root);
    return 1;
}

int CZqDirTreeCtrl::DisplayDrives()
{
    char drives[128] = "";
    const DWORD length = ::GetLogicalDriveStringsA(sizeof drives, drives);
    // A result larger than the buffer is the size needed, and the buffer then holds no list.
    // Twenty-six drives take 26 * 4 = 104 characters plus the final terminator, which fits in 128.
    if (length == 0 || length > sizeof drives) {
        m_lastError = "Error Getting Logical DriveStrings!";
        return 0;
    }
    // The buffer holds strings one after the other, each with its own terminator, and an empty one
    // at the end. For "C:\" the step is 3 + 1 = 4 characters.
    for (const char* drive = drives; *drive != 0 && drive < drives + length; drive += std::strlen(drive) + 1) {
        HTREEITEM hItem = InsertPathItem(TVI_ROOT, drive, TRUE);
        if (hItem != nullptr && HasSubItems(drive))
            InsertItem("", hItem);
    }
    return 1;
}

// Adds one level below the given parent: the sub-folders first, then the shortcuts, each group
// sorted by itself. The whole folder is read before the first insertion because items are appended
// in the order given. A folder that cannot be read adds nothing and reports no error.
void CZqDirTreeCtrl::DisplayPath(HTREEITEM hParent, LPCSTR lpszFolder)
{
    CString folder = lpszFolder != nullptr ? lpszFolder : "";
    // The backslash matters for drives: GetFullPath returns "C:", and "C:*.*" would search that
    // drive's current directory instead of its root.
    if (folder.GetLength() > 0 && folder[folder.GetLength() - 1] != '\\')
        folder += "\\";
    std::vector<CString> folders;
    std::vector<CString> shortcuts;
    WIN32_FIND_DATAA found{};
    const HANDLE hFind = ::FindFirstFileA(folder + "*.*", &found);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            const CString path = folder + found.cFileName;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (!IsDots(found.cFileName))
                    folders.push_back(path);
            } else if (m_nShowFiles && EndsWithUrl(path)) {
                shortcuts.push_back(path);
            }
        } while (::FindNextFileA(hFind, &found));
        ::FindClose(hFind);
    }
    SortPaths(folders);
    ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
    const HCURSOR hOld = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    for (const CString& path : folders) {
        HTREEITEM hItem = InsertPathItem(hParent, path, TRUE);
        // The empty child is a placeholder that gives the folder an expand button; OnItemExpanded
        // deletes it before it reads the real contents.
        if (hItem != nullptr && HasSubItems(path))
            InsertItem("", hItem);
    }
    if (m_nShowFiles) {
        SortPaths(shortcuts);
        for (const CString& path : shortcuts)
            InsertPathItem(hParent, path, FALSE);
    }
    ::SetCursor(hOld);
    ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
}

// Adds one item with its normal and open icons. If the shell cannot supply either, m_lastError is
// set, nothing is inserted and null is returned, so callers test the handle before adding a
// placeholder under it.
HTREEITEM CZqDirTreeCtrl::InsertPathItem(HTREEITEM hParent, CString path, BOOL bFolder)
{
    CString shellPath = path;
    if (shellPath.GetLength() > 0 && shellPath[shellPath.GetLength() - 1] != '\\' && bFolder)
        shellPath += "\\";
    SHFILEINFOA icon{};
    SHFILEINFOA open{};
    if (::SHGetFileInfoA(shellPath, 0, &icon, sizeof icon, SHGFI_SYSICONINDEX | SHGFI_SMALLICON) == 0 ||
        ::SHGetFileInfoA(shellPath, 0, &open, sizeof open, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON) == 0) {
        m_lastError = "Error Gettting SystemFileInfo!";
        return nullptr;
    }
    CString text = GetSubPath(path);
    // "C:\Fav\News.url" is shown as "News"; GetFullPath puts the extension back.
    if (!bFolder && text.GetLength() >= 4)
        text = text.Left(text.GetLength() - 4);
    TVINSERTSTRUCTA insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(text.GetString());
    insert.item.iImage = icon.iIcon;
    insert.item.iSelectedImage = open.iIcon;
    // This mark is what GetFullPath and the dialog use to tell a folder from a shortcut.
    insert.item.lParam = bFolder ? 1 : 0;
    return InsertItem(&insert);
}

// Looks only for the first entry that counts: any folder besides "." and "..", or, when files are
// shown, a file that is not hidden. The loop stops as soon as one is found, so a large folder is
// not read to its end. An unreadable folder counts as empty.
BOOL CZqDirTreeCtrl::HasSubItems(LPCSTR lpszFolder) const
{
    CString pattern = lpszFolder != nullptr ? lpszFolder : "";
    if (pattern.GetLength() > 0 && pattern[pattern.GetLength() - 1] != '\\')
        pattern += "\\";
    pattern += "*.*";
    WIN32_FIND_DATAA found{};
    const HANDLE hFind = ::FindFirstFileA(pattern, &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    BOOL any = FALSE;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            any = !IsDots(found.cFileName);
        else
            any = m_nShowFiles && !(found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
    } while (!any && ::FindNextFileA(hFind, &found));
    ::FindClose(hFind);
    return any;
}

CString CZqDirTreeCtrl::GetFullPath(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return CString();
    CString path;
    // Climbs from the item to the top, putting each label in front. With root "C:\Fav\" and the
    // shortcut News in folder Work, the path grows from "News" to "Work\News", then gets the root
    // in front and ".url" behind: "C:\Fav\Work\News.url".
    for (HTREEITEM hAt = hItem; hAt != nullptr; hAt = GetParentItem(hAt))
        path = path.IsEmpty() ? GetItemText(hAt) : GetItemText(hAt) + "\\" + path;
    path = m_rootPath + path;
    if (path.GetLength() > 0 && path[path.GetLength() - 1] == '\\')
        path = path.Left(path.GetLength() - 1);
    // History items hold a pointer rather than the folder mark, so the extension is not added in
    // that mode.
    if (GetItemData(hItem) == 0 && mode != 1)
        path += ".url";
    return path;
}

void CZqDirTreeCtrl::DeleteChildren(HTREEITEM hItem)
{
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr;) {
        // The sibling is fetched first because the handle is no longer valid once the item is
        // deleted.
        HTREEITEM hNext = GetNextSiblingItem(hChild);
        DeleteItem(hChild);
        hChild = hNext;
    }
}

void CZqDirTreeCtrl::OnItemExpanded(const NMTREEVIEWA* pNotify)
{
    // The notice comes for collapsing too, and only an expanded item is read. History entries have
    // nothing on disk to list.
    if (mode == 1 || !(pNotify->itemNew.state & TVIS_EXPANDED))
        return;
    HTREEITEM hItem = pNotify->itemNew.hItem;
    // Old children go first, whether placeholder or an earlier reading; otherwise the new reading
    // would be added after them.
    DeleteChildren(hItem);
    DisplayPath(hItem, GetFullPath(hItem));
}

BOOL CZqDirTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Only this control's own expansion notice is taken here. Other messages, such as the
        // selection change the dialog handles, go on to the base class.
        if (header != nullptr && header->hwndFrom == m_hWnd && header->code == TVN_ITEMEXPANDEDA) {
            OnItemExpanded(reinterpret_cast<const NMTREEVIEWA*>(lParam));
            if (pResult != nullptr)
                *pResult = 0;
            return TRUE;
        }
    }
    return CTreeCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

const HistoryEntry* CZqDirTreeCtrl::GetHistoryEntry(HTREEITEM hItem) const
{
    // The item data may be a folder mark rather than a pointer, so it is only compared with the
    // owned entries and returned on a match. It is not dereferenced here, and an item without an
    // entry gives null.
    const auto* entry = reinterpret_cast<const HistoryEntry*>(GetItemData(hItem));
    for (const auto& owned : m_history)
        if (owned.get() == entry)
            return entry;
    return nullptr;
}

int CZqDirTreeCtrl::DisplayHistory()
{
    if (!BeginListing())
        return 0;
    // The old entries can be freed now, since BeginListing has removed the items that pointed to
    // them.
    m_history.clear();
    // Each entry is allocated separately, so its address stays the same when the sort moves the
    // owning pointers.
    for (HistoryEntry& entry : g_historySource())
        m_history.push_back(std::make_unique<HistoryEntry>(std::move(entry)));
    // Latest update first; entries with time 0 come last, and equal times keep the order of the
    // source.
    std::stable_sort(m_history.begin(), m_history.end(),
                     [](const auto& a, const auto& b) { return a->lastUpdated > b->lastUpdated; });
    for (const auto& entry : m_history) {
        const CString& text = entry->title.IsEmpty() ? entry->url : entry->title;
        TVINSERTSTRUCTA insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<LPSTR>(text.GetString());
        // The pointer stays valid until the next DisplayHistory clears m_history or the control is
        // destroyed.
        insert.item.lParam = reinterpret_cast<LPARAM>(entry.get());
        SHFILEINFOA icon{};
        // An entry without an icon is still inserted; the mask then leaves out the image fields.
        if (::SHGetFileInfoA(entry->url + "\\", 0, &icon, sizeof icon, SHGFI_SYSICONINDEX | SHGFI_SMALLICON) != 0) {
            insert.item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            insert.item.iImage = insert.item.iSelectedImage = icon.iIcon;
        }
        InsertItem(&insert);
    }
    return 1;
}

// The caller must pass the text in upper case, as only the labels are converted here. Just the
// direct children already in the tree are searched, so a folder has to be loaded beforehand.
HTREEITEM CZqDirTreeCtrl::FindChildItem(HTREEITEM hParent, const CString& upperText) const
{
    for (HTREEITEM hChild = GetChildItem(hParent); hChild != nullptr; hChild = GetNextSiblingItem(hChild)) {
        CString text = GetItemText(hChild);
        text.MakeUpper();
        if (text == upperText)
            return hChild;
    }
    return nullptr;
}

// Walks the path one component at a time and selects the deepest item it can match. In a tree of
// drives "C:\Work\Notes" is looked up as "C:", "WORK" and "NOTES". A path that does not exist on
// disk, or that begins with no root label, returns 0 and leaves the tree unchanged.
int CZqDirTreeCtrl::SetSelPath(LPCSTR lpszPath)
{
    CString path = lpszPath != nullptr ? lpszPath : "";
    path.MakeUpper();
    if (path.IsEmpty() || ::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return 0;
    // Some root item's text must start the path.
    bool rooted = false;
    for (HTREEITEM hRoot = GetRootItem(); hRoot != nullptr && !rooted; hRoot = GetNextSiblingItem(hRoot)) {
        CString text = GetItemText(hRoot);
        text.MakeUpper();
        rooted = !text.IsEmpty() && path.Left(text.GetLength()) == text;
    }
    if (!rooted)
        return 0;
    // The closing backslash lets the loop treat the last component like the others: in "C:\WORK\"
    // the slashes at 2 and 7 give "C:" and then "WORK".
    CString rest = path;
    if (rest[rest.GetLength() - 1] != '\\')
        rest += "\\";
    ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
    HTREEITEM hAt = TVI_ROOT;
    HTREEITEM hLast = nullptr;
    int start = 0;
    for (int slash = rest.Find('\\'); slash >= 0; start = slash + 1, slash = rest.Find('\\', start)) {
        HTREEITEM hFound = FindChildItem(hAt, rest.Mid(start, slash - start));
        // The search ends here but keeps the last match. Shortcut labels lack their extension, so
        // a path to a ".url" file ends at its folder.
        if (hFound == nullptr)
            break;
        if (ItemHasChildren(hFound)) {
            // A tree view sends no expansion notice for an item that has been expanded once. The
            // reset clears that state and deletes the children, the placeholder makes the item
            // expandable again, and the second Expand then makes OnItemExpanded load the folder.
            // The next round searches these children.
            Expand(hFound, TVE_EXPAND);
            Expand(hFound, TVE_COLLAPSE | TVE_COLLAPSERESET);
            InsertItem("", hFound);
            Expand(hFound, TVE_EXPAND);
        }
        hAt = hLast = hFound;
    }
    if (hLast != nullptr)
        SelectItem(hLast);
    ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
    return hLast != nullptr ? 1 : 0;
}
