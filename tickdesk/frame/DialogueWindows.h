// The program-wide windows that the server dialogue hands answers to but that live in other
// parts of the program: the order-entry container, the service-grade dialog and its graded
// reply, the information-tree page, the floating commentary window and the account
// reminder. Their owners put an implementation in place; without one nothing is reached.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/CommNotify.h"
#include "shared/market/InfoListAnswer.h"

class CWnd;
class CZqChildFrame;

class DialogueWindows {
public:
    virtual ~DialogueWindows() = default;
    // The outside order-entry container's window; NULL while none is loaded.
    virtual HWND GetOrderContainerWindow() { return NULL; }
    // The open service-grade dialog's window; NULL while none is registered.
    virtual HWND GetServiceGradeDialog() { return NULL; }
    // The information-tree page with the items; fields are the descriptor's four.
    virtual void ShowInfoInTreePage(CZqChildFrame*, const CString (&)[4], const std::vector<InfoItemCopy>&,
                                    const CString&)
    {
    }
    // The floating commentary window: the existing one, a new one for the dialog id (NULL
    // when it cannot be made), and its answer operation (1 when it took the items).
    virtual HWND GetFloatingCommentary() { return NULL; }
    virtual HWND CreateFloatingCommentary(CZqChildFrame*, UINT) { return NULL; }
    virtual int GiveFloatingCommentary(HWND, CommNotify*) { return 0; }
    // The one account reminder window: made with the text on first use, then centred and shown.
    virtual void ShowAccountReminder(const CString&) {}
    // The information-tree bar (bar 4101 of the main frame), made with bCreate when missing;
    // null where the shell has none.
    virtual CWnd* GetInfoTreeBar(bool bCreate) { return nullptr; }
    // The information-tree bar (bar 4101 of the main frame) loads InfoTree.ini again.
    virtual void ReloadInfoTree(CWnd*) {}
    // Its tree page by key (0 the indicator tree, 1 the information tree).
    virtual void ShowInfoTreePage(CWnd*, int) {}
    // The information browser with items of 520 bytes (count, kind, title), and with the
    // items of a favourites file under the file's name.
    virtual void ShowInfoDataBrowse(CZqChildFrame*, const std::vector<uint8_t>&, int, int, const CString&) {}
    virtual void ShowFavoritesFile(CZqChildFrame*, const CString&) {}
    // The browser over 520-byte records (the selected one points into them, or is null),
    // with its list texts and display option: the ticker's current announcements.
    virtual void ShowAnnouncementBrowse(CWnd*, const void*, const std::vector<uint8_t>&, int, int, const CString&,
                                        const CString&)
    {
    }
    // The provider dialog (modal), a new search dialog, a new publishing dialog.
    virtual void ShowProviderDialog(CZqChildFrame*) {}
    virtual void ShowInfoSearch(CZqChildFrame*) {}
    virtual void ShowInfoPublish() {}
    // 30085: the main frame's information tab bar, opened on its 信息地雷 page.
    virtual void OpenInfoTabBar(CZqChildFrame*) {}
    // The information-tree page opened (or activated) empty; its information browser or null.
    virtual CWnd* OpenInfoTreePage() { return nullptr; }
    // The title-list download of a column of a section into the browser (the owner value).
    virtual void ShowInfoDownloadDialog(const CString&, const CString&, CWnd*) {}
    // The item the browser selects when its next title list is shown (-1 none).
    virtual void SetPendingInfoItemId(CWnd*, int32_t) {}
};

DialogueWindows& GetDialogueWindows();
// Puts an implementation in place (null: the empty one); the previous one comes back.
DialogueWindows* SetDialogueWindows(DialogueWindows* pWindows);
