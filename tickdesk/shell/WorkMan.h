// CWorkMan: the workspace manager of the tab menu's "管理工作区...": creates, renames and
// deletes workspaces, adds, removes and renames their pages and opens one as the tab row.
// It keeps no copy: the lists are rebuilt from the page-tab file and each change is written
// at once.
#pragma once
#include <functional>
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListCtrl.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/WorkspaceStore.h"

constexpr UINT kWorkManDialogId = 406;
constexpr UINT kWorkManImagesId = 10195;

class CWorkMan : public CVelBaseDialog {
public:
    // Empty paths: the program's page-tab file and page settings.
    explicit CWorkMan(CWnd* pParent = nullptr, LPCSTR windowTabPath = nullptr, LPCSTR pageSettingsPath = nullptr);

    BOOL OnInitDialog() override;

    // What asks the user; tests put their own in place.
    std::function<CString(const CStringArray& used)> askWorkspaceName;
    std::function<bool(const CString& question)> confirm;
    std::function<int(HMENU menu)> trackMenu;

    CListCtrl& Workspaces() { return m_workspaces; }
    CListCtrl& PageList() { return m_pages; }
    WorkspaceStore& Store() { return m_store; }
    CString SelectedWorkspace() const;
    void ShowPages(LPCSTR workspace);

    afx_msg void OnAddWorkspace();
    afx_msg void OnDeleteWorkspace();
    afx_msg void OnRenameWorkspaceButton();
    afx_msg void OnAddPage();
    afx_msg void OnRemovePage();
    afx_msg void OnRenamePageButton();
    afx_msg void OnOpen();
    afx_msg void OnStartupCheck() {}
    // Ends of a label edit: the rename itself.
    bool RenameWorkspace(int item, LPCSTR newName);
    bool RenamePageItem(int item, LPCSTR newName);

protected:
    afx_msg void OnWorkspaceChanged(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnBeginLabelEdit(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnWorkspaceLabelEdited(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnPageLabelEdited(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    static int Selected(const CListCtrl& list);
    static void SelectItem(CListCtrl& list, int item);
    static void EditSelectedLabel(CListCtrl& list);

    CPageSettings m_pageSettings;
    WorkspaceStore m_store;
    CListCtrl m_workspaces;
    CListCtrl m_pages;
    CImageList m_images;
};
