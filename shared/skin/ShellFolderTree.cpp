#include "shared/skin/ShellFolderTree.h"

#include <cstring>
#include <shellapi.h>

namespace {

// The process-wide buffer of the selected folder's path.
char g_selectedPath[MAX_PATH];

UINT IdListSize(LPCITEMIDLIST list)
{
    UINT size = 0;
    if (list == nullptr)
        return 0;
    const BYTE* p = reinterpret_cast<const BYTE*>(list);
    for (;;) {
        USHORT cb = 0;
        std::memcpy(&cb, p + size, sizeof cb);
        if (cb == 0)
            return size;
        size += cb;
    }
}

// The parent's list followed by the item (both lists without their terminators, then one).
LPITEMIDLIST CombineIdLists(LPCITEMIDLIST parent, LPCITEMIDLIST item)
{
    const UINT first = IdListSize(parent);
    const UINT second = IdListSize(item);
    auto* list = static_cast<BYTE*>(::CoTaskMemAlloc(first + second + sizeof(USHORT)));
    if (list == nullptr)
        return nullptr;
    if (first > 0)
        std::memcpy(list, parent, first);
    if (second > 0)
        std::memcpy(list + first, item, second);
    std::memset(list + first + second, 0, sizeof(USHORT));
    return reinterpret_cast<LPITEMIDLIST>(list);
}

// The display name in the ANSI code page, at most MAX_PATH characters; FALSE when unreadable.
BOOL ReadDisplayName(IShellFolder* folder, LPCITEMIDLIST item, char* name)
{
    STRRET ret = {};
    if (FAILED(folder->GetDisplayNameOf(item, SHGDN_NORMAL, &ret)))
        return FALSE;
    name[0] = '\0';
    switch (ret.uType) {
    case STRRET_WSTR: {
        const int n = ::WideCharToMultiByte(CP_ACP, 0, ret.pOleStr, -1, name, MAX_PATH, nullptr, nullptr);
        ::CoTaskMemFree(ret.pOleStr);
        if (n == 0)
            return FALSE;
        break;
    }
    case STRRET_OFFSET:
        lstrcpynA(name, reinterpret_cast<const char*>(item) + ret.uOffset, MAX_PATH);
        break;
    case STRRET_CSTR:
        lstrcpynA(name, ret.cStr, MAX_PATH);
        break;
    default:
        return FALSE;
    }
    name[MAX_PATH - 1] = '\0';
    return TRUE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CShellFolderTree, CTreeCtrl)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

HRESULT CShellFolderTree::GetDesktopFolder(IShellFolder** ppFolder)
{
    return ::SHGetDesktopFolder(ppFolder);
}

int CShellFolderTree::GetIconIndex(LPCITEMIDLIST absolute, UINT flags)
{
    SHFILEINFOA info = {};
    ::SHGetFileInfoA(reinterpret_cast<LPCSTR>(absolute), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_SYSICONINDEX | flags);
    return info.iIcon;
}

BOOL CShellFolderTree::PathFromIDList(LPCITEMIDLIST absolute, char* path)
{
    return ::SHGetPathFromIDListA(absolute, path);
}

void CShellFolderTree::SetSystemImageList()
{
    SHFILEINFOA info = {};
    const auto list = reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (list != NULL)
        CTreeCtrl::SetImageList(list, TVSIL_NORMAL);
}

void CShellFolderTree::FillFromDesktop()
{
    IShellFolder* desktop = nullptr;
    if (FAILED(GetDesktopFolder(&desktop)) || desktop == nullptr)
        return;
    DeleteAllItems();  // each item's data goes through OnDeleteItem
    FillChildren(desktop, nullptr, TVI_ROOT);
    SortChildren(TVI_ROOT);
    desktop->Release();
    HTREEITEM first = GetRootItem();
    if (first != NULL) {
        Expand(first, TVE_EXPAND);
        SelectItem(first);
    }
}

void CShellFolderTree::FillChildren(IShellFolder* folder, LPCITEMIDLIST parentAbsolute, HTREEITEM hParent)
{
    HWND owner = m_hWnd != NULL ? ::GetParent(m_hWnd) : NULL;
    IEnumIDList* list = nullptr;
    if (folder->EnumObjects(owner, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &list) != S_OK || list == nullptr)
        return;
    LPITEMIDLIST id = nullptr;
    ULONG fetched = 0;
    while (list->Next(1, &id, &fetched) == S_OK && id != nullptr) {
        ULONG attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
        LPCITEMIDLIST one = id;
        if (FAILED(folder->GetAttributesOf(1, &one, &attributes)) || (attributes & SFGAO_FOLDER) == 0) {
            ::CoTaskMemFree(id);
            id = nullptr;
            continue;
        }
        auto* item = static_cast<ShellFolderItem*>(::CoTaskMemAlloc(sizeof(ShellFolderItem)));
        char name[MAX_PATH];
        if (item == nullptr || !ReadDisplayName(folder, id, name)) {
            ::CoTaskMemFree(item);
            ::CoTaskMemFree(id);
            break;
        }
        item->relative = id;
        item->absolute = CombineIdLists(parentAbsolute, id);
        if (item->absolute == nullptr) {
            ::CoTaskMemFree(item);
            ::CoTaskMemFree(id);
            break;
        }
        id = nullptr;
        item->parent = folder;
        folder->AddRef();
        TVINSERTSTRUCTA insert = {};
        insert.hParent = hParent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = name;
        insert.item.iImage = GetIconIndex(item->absolute, SHGFI_SMALLICON);
        insert.item.iSelectedImage = GetIconIndex(item->absolute, SHGFI_SMALLICON | SHGFI_OPENICON);
        insert.item.lParam = reinterpret_cast<LPARAM>(item);
        if (attributes & SFGAO_HASSUBFOLDER) {
            insert.item.mask |= TVIF_CHILDREN;
            insert.item.cChildren = 1;
        }
        if (InsertItem(&insert) == NULL)
            ReleaseItem(item);  // no item, so no deletion notice will free it
    }
    list->Release();
}

int CALLBACK CShellFolderTree::CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    const ShellFolderItem* first = ItemOf(lParam1);
    const ShellFolderItem* second = ItemOf(lParam2);
    if (first == nullptr || second == nullptr)
        return 0;
    const HRESULT result = first->parent->CompareIDs(0, first->relative, second->relative);
    if (FAILED(result))
        return 0;
    return static_cast<short>(HRESULT_CODE(result));
}

void CShellFolderTree::SortChildren(HTREEITEM hParent)
{
    TVSORTCB sort = {};
    sort.hParent = hParent;
    sort.lpfnCompare = &CShellFolderTree::CompareItems;
    SortChildrenCB(&sort);
}

void CShellFolderTree::ReleaseItem(ShellFolderItem* item)
{
    if (item == nullptr)
        return;
    if (item->parent != nullptr)
        item->parent->Release();
    ::CoTaskMemFree(item->relative);
    ::CoTaskMemFree(item->absolute);
    ::CoTaskMemFree(item);
}

void CShellFolderTree::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* notice = reinterpret_cast<const NMTREEVIEWA*>(pNMHDR);
    const HTREEITEM hItem = notice->itemNew.hItem;
    if (hItem == NULL || (GetItemState(hItem, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) != 0)
        return;
    const ShellFolderItem* item = ItemOf(static_cast<LPARAM>(GetItemData(hItem)));
    if (item == nullptr)
        return;
    IShellFolder* folder = nullptr;
    if (FAILED(item->parent->BindToObject(item->relative, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))) ||
        folder == nullptr)
        return;
    FillChildren(folder, item->absolute, hItem);
    SortChildren(hItem);
    folder->Release();
}

void CShellFolderTree::OnRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    POINT point = {};
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    HTREEITEM hItem = HitTest(point);
    if (hItem != NULL)
        SelectItem(hItem);
}

void CShellFolderTree::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* notice = reinterpret_cast<const NMTREEVIEWA*>(pNMHDR);
    ReleaseItem(reinterpret_cast<ShellFolderItem*>(notice->itemOld.lParam));
}

BOOL CShellFolderTree::GetSelectedPath(NMHDR* pNMHDR, CString& path)
{
    const HTREEITEM hSelected = GetSelectedItem();
    if (hSelected == NULL)
        return FALSE;
    const ShellFolderItem* item = ItemOf(static_cast<LPARAM>(GetItemData(hSelected)));
    if (item == nullptr)
        return FALSE;
    IShellFolder* folder = nullptr;
    if (FAILED(item->parent->BindToObject(item->relative, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))))
        folder = nullptr;
    BOOL found = FALSE;
    ULONG attributes = SFGAO_FILESYSTEM;
    LPCITEMIDLIST one = item->relative;
    if (SUCCEEDED(item->parent->GetAttributesOf(1, &one, &attributes)) && (attributes & SFGAO_FILESYSTEM) != 0 &&
        PathFromIDList(item->absolute, g_selectedPath)) {
        path = g_selectedPath;
        found = TRUE;
    }
    // A folder chosen without being opened gets its children now, so its button stays true.
    const auto* notice = reinterpret_cast<const NMTREEVIEWA*>(pNMHDR);
    const HTREEITEM hNew = notice != nullptr ? notice->itemNew.hItem : NULL;
    if (folder != nullptr && hNew == hSelected && ItemHasChildren(hNew) &&
        (GetItemState(hNew, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) == 0) {
        FillChildren(folder, item->absolute, hNew);
        SortChildren(hNew);
        SetItemState(hNew, TVIS_EXPANDEDONCE, TVIS_EXPANDEDONCE);
    }
    if (folder != nullptr)
        folder->Release();
    return found;
}

void CShellFolderTree::OnDestroy()
{
    // The items go while the owner can still hear their deletion notices.
    DeleteAllItems();
    CTreeCtrl::OnDestroy();
}
