// The small modeless window beside the embedded browser: the user's Internet favourites or
// the browser history in one tree; a chosen shortcut or entry opens in the active page frame.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/pages/ZqDirTreeCtrl.h"

constexpr UINT kFavHisDialog = 145;
constexpr UINT kFavHisTree = 1015;
constexpr UINT kFavHisFavorites = 10274;
constexpr UINT kFavHisHistory = 10275;
constexpr UINT kFavHisInternetOptions = 10276;
constexpr UINT kFavHisOrganize = 10277;

// The browser page's organise-favourites operation (set by the browser page; none until then).
using OrganizeFavoritesAction = void (*)(CWnd* pBrowserView);
void SetOrganizeFavoritesAction(OrganizeFavoritesAction action);
// The browser page's Internet options (set by the browser page; the shell's panel until then).
using InternetOptionsAction = void (*)(CWnd* pBrowserView);
void SetInternetOptionsAction(InternetOptionsAction action);
// The shell automation object's ControlPanelItem with the applet name; FALSE when the shell
// object or its method is missing or fails.
BOOL OpenShellControlPanelItem(LPCWSTR lpszApplet);

class CZqDialogFavHis : public CVelBaseDialog {
    DECLARE_DYNAMIC(CZqDialogFavHis)
public:
    // The browser view stays the dialog's parent for the two browser buttons; the holder is
    // cleared when the window goes.
    CZqDialogFavHis(CWnd* pBrowserView, CZqDialogFavHis** ppHolder);

    BOOL OnInitDialog() override;
    // "Compile Drag Data" 4105 with the address to the active page frame; false when there is
    // none or the address does not fit the drag record.
    bool OpenUrl(const CString& url);
    CZqDirTreeCtrl& GetTree() { return m_tree; }

    CString m_folder;  // the favourites root, set before the window is made

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnFavorites();
    afx_msg void OnHistory();
    afx_msg void OnOrganize();
    afx_msg void OnInternetOptions();
    afx_msg void OnSelChanged(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    bool IsBrowserParent() const;
    virtual void ShowCannotOpen();

    CZqDirTreeCtrl m_tree;
    CWnd* m_pBrowserView;
};

// The user's favourites folder ("User Shell Folders" "Favorites", expanded); empty when the
// key or value is missing.
CString ReadFavoritesFolder();
// The browser page's opening: the one dialog, shown when its window exists, else made over
// the user's favourites folder.
CZqDialogFavHis* ShowFavoritesDialog(CWnd* pBrowserView);
