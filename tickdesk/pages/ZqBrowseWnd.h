// CZqBrowseWnd: the child window that holds an HTML view's browser control (child id
// 0xE900). It catches the control's before-navigate event and hands it, in the system's
// code page, to its parent, which decides what a link does and may cancel it; the title
// event and every later notice go the same way. The very first navigation of the program (the control's blank
// start page) is not passed on; every later one is, from every host window.
#pragma once
#include "platform/classlib/ByteArray.h"
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

class CHtmlCtrl;

// What the parent of a browser host window hears.
class CZqBrowseEvents {
public:
    virtual ~CZqBrowseEvents() = default;
    virtual void OnBeforeNavigate2(LPCSTR lpszUrl, DWORD nFlags, LPCSTR lpszTargetFrame, CByteArray& postData,
                                   LPCSTR lpszHeaders, BOOL* pbCancel) = 0;
    virtual void OnTitleChange(LPCSTR lpszText) {}
    virtual void OnNavigateComplete2(LPCSTR lpszUrl) {}
    virtual void OnDocumentComplete(LPCSTR lpszUrl) {}
    virtual void OnStatusTextChange(LPCSTR lpszText) {}
    virtual void OnCommandStateChange(long nCommand, BOOL bEnable) {}
    virtual void OnNavigateError(LPCSTR lpszUrl, DWORD dwStatus, BOOL* pbCancel) {}
};

// The before-navigate relay, one for all host windows.
struct BrowseRelayState {
    CString lastUrl;
    int relayOn = 0;
};
BrowseRelayState& GetBrowseRelayState();

class CZqBrowseWnd : public CWnd {
    DECLARE_DYNCREATE(CZqBrowseWnd)
public:
    CZqBrowseWnd();
    ~CZqBrowseWnd() override;

    // The most recently created host window, or null.
    static CZqBrowseWnd* GetLatest();

    BOOL Create(CWnd* pParent, const RECT& rect, UINT nID);
    // Makes the browser control in the window (id 0xE900) and keeps it; null on failure.
    CHtmlCtrl* CreateBrowserControl();
    CHtmlCtrl* GetBrowserControl() const { return m_pControl; }

    // The event from the control: post data, target and headers as they came.
    void OnBeforeNavigate2(LPCWSTR url, DWORD nFlags, LPCWSTR targetFrame, const BYTE* postData, DWORD postDataSize,
                           LPCWSTR headers, BOOL* pbCancel);

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);

protected:
    CZqBrowseEvents* ParentEvents() const;
    // Whether the notification comes from this window's own control on this thread.
    bool FromOwnControl(const NMHDR* hdr) const;

    CHtmlCtrl* m_pControl;

    DECLARE_MESSAGE_MAP()
};

// Wide text in the system's ANSI code page.
CString WideToAnsi(LPCWSTR text);
