// CShellFolderTree: a tree-view control as a browser of the shell's folders from the desktop
// down, with the system's small icons. A folder's children are enumerated when it is first
// opened. The owner forwards the control's notifications to the handlers below.
#pragma once
#include <windows.h>
#include <shlobj.h>
#include "platform/classlib/String.h"
#include "platform/classlib/TreeCtrl.h"

// The data of one tree item, in the shell's task memory.
struct ShellFolderItem {
    IShellFolder* parent;     // one reference held
    LPITEMIDLIST relative;    // the item within parent
    LPITEMIDLIST absolute;    // from the desktop
};

class CShellFolderTree : public CTreeCtrl {
public:
    CShellFolderTree() = default;
    ~CShellFolderTree() override = default;

    // The system's small-icon image list as the tree's normal list.
    void SetSystemImageList();
    // Rebuilds the tree from the desktop: every item released first, the first root item
    // expanded and selected.
    void FillFromDesktop();

    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    // TRUE with the path when the selection is a file-system folder; path is left alone
    // otherwise.
    BOOL GetSelectedPath(NMHDR* pNMHDR, CString& path);

    static const ShellFolderItem* ItemOf(LPARAM lParam) { return reinterpret_cast<const ShellFolderItem*>(lParam); }

protected:
    // The shell as this tree sees it; tests put a folder of their own in its place.
    virtual HRESULT GetDesktopFolder(IShellFolder** ppFolder);
    virtual int GetIconIndex(LPCITEMIDLIST absolute, UINT flags);
    virtual BOOL PathFromIDList(LPCITEMIDLIST absolute, char* path);

    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Inserts the folders of folder under hParent (parentAbsolute null at the root level).
    void FillChildren(IShellFolder* folder, LPCITEMIDLIST parentAbsolute, HTREEITEM hParent);
    void SortChildren(HTREEITEM hParent);
    static int CALLBACK CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    static void ReleaseItem(ShellFolderItem* item);
};
