// A shell folder tree: the drives or a folder with its sub-folders and Internet shortcuts
// (".URL", shown without the extension), read again on every expansion; or the browser
// history. Item data: 1 for drives and folders, 0 for shortcuts; in history mode the entry.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <vector>
#include "platform/classlib/String.h"
#include "platform/classlib/TreeCtrl.h"
#include "tickdesk/pages/HistoryEntry.h"

// Where the history comes from (the user's URL history unless a test puts another in place).
using HistorySource = std::vector<HistoryEntry> (*)();
void SetHistorySource(HistorySource source);

class CZqDirTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CZqDirTreeCtrl)
public:
    CZqDirTreeCtrl() = default;
    ~CZqDirTreeCtrl() override;

    // An empty root lists the drives. 0 when the image list cannot be attached or the
    // drives cannot be read.
    int DisplayTree(LPCSTR lpszRoot, int nShowFiles);
    int DisplayHistory();
    // Expands and selects the item of a path under the root; 1 when one was selected.
    int SetSelPath(LPCSTR lpszPath);
    CString GetFullPath(HTREEITEM hItem) const;
    BOOL HasSubItems(LPCSTR lpszFolder) const;
    const CString& GetLastError() const { return m_lastError; }
    const CString& GetRootPath() const { return m_rootPath; }
    const HistoryEntry* GetHistoryEntry(HTREEITEM hItem) const;

    int mode = 0;  // 0 favourites, 1 history, -1 while filling

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    int AttachSystemImageList();
    // Label editing off, every item gone, the system image list attached (0 when it fails).
    int BeginListing();
    int DisplayDrives();
    void DisplayPath(HTREEITEM hParent, LPCSTR lpszFolder);
    HTREEITEM InsertPathItem(HTREEITEM hParent, CString path, BOOL bFolder);
    void OnItemExpanded(const NMTREEVIEWA* pNotify);
    void DeleteChildren(HTREEITEM hItem);
    HTREEITEM FindChildItem(HTREEITEM hParent, const CString& upperText) const;

private:
    CString m_lastError;
    HIMAGELIST m_hSystemImages = nullptr;  // the shell's: attached, never destroyed
    CString m_rootPath;
    std::vector<std::unique_ptr<HistoryEntry>> m_history;
    int m_nShowFiles = 0;
};
