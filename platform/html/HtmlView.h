// CHtmlView: a view over one HTML control (CHtmlCtrl) that fills its client area. The
// control's notices reach virtual handlers under the browser's names, so browser views derive
// from it and answer only the events they care for; the operations carry the browser's names
// too. Loads are synchronous: the navigate and document-complete handlers have run when
// Navigate returns, and the view is never busy.
#pragma once
#include <oaidl.h>
#include <string>
#include "platform/classlib/ByteArray.h"
#include "platform/classlib/String.h"
#include "platform/classlib/View.h"

class CHtmlCtrl;

// ExecWB's commands and options, as the browser numbers them.
constexpr int kHtmlCmdSaveAs = 4;   // OLECMDID_SAVEAS
constexpr int kHtmlCmdPrint = 6;    // OLECMDID_PRINT
constexpr int kHtmlCmdZoom = 19;    // OLECMDID_ZOOM
constexpr int kHtmlExecDefault = 0;        // OLECMDEXECOPT_DODEFAULT
constexpr int kHtmlExecPromptUser = 1;     // OLECMDEXECOPT_PROMPTUSER
constexpr int kHtmlExecDontPrompt = 2;     // OLECMDEXECOPT_DONTPROMPTUSER

class CHtmlView : public CView {
    DECLARE_DYNAMIC(CHtmlView)
public:
    CHtmlView();
    ~CHtmlView() override;

    // Shows the address (FALSE without a control or when a handler cancelled it).
    BOOL Navigate(LPCSTR lpszUrl, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr);
    BOOL Navigate2(LPCSTR lpszUrl, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr,
                   LPCSTR lpszHeaders = nullptr, const void* lpvPostData = nullptr, DWORD dwPostDataLen = 0);
    BOOL GoBack();
    BOOL GoForward();
    BOOL GoHome();
    void Stop();
    void Refresh();
    void Refresh2(int nLevel);
    CString GetLocationURL() const;
    CString GetLocationName() const;
    BOOL GetBusy() const { return FALSE; }
    BOOL GetOffline() const;
    void SetOffline(BOOL bNewValue);
    // OLECMDID_ZOOM (in: the size 0..4, out: the size), OLECMDID_SAVEAS (in: a file name, else
    // the save dialog), OLECMDID_PRINT (the print dialog). FALSE when nothing was done.
    BOOL ExecWB(int cmdID, int cmdexecopt, VARIANT* pvaIn, VARIANT* pvaOut);
    // The RT_HTML resource of the module ("res://<module>/<n>").
    BOOL LoadFromResource(UINT nRes, HMODULE hModule = nullptr);
    CHtmlCtrl* GetHtmlControl() const { return m_pControl; }
    // The address of the document the navigation in progress comes from (a link clicked or a
    // form sent in it); empty for one the program asked for.
    CString GetNavigationOrigin() const { return m_strOrigin; }

    // The control's events. Before-navigate, navigate-error and new-window may cancel; the
    // others only tell.
    virtual void OnBeforeNavigate2(LPCSTR lpszUrl, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
                                   LPCSTR lpszHeaders, BOOL* pbCancel) {}
    virtual void OnNavigateComplete2(LPCSTR lpszUrl) {}
    virtual void OnDocumentComplete(LPCSTR lpszUrl) { m_nDocumentsCompleted++; }
    virtual void OnDownloadBegin() {}
    virtual void OnDownloadComplete() {}
    virtual void OnTitleChange(LPCSTR lpszText) {}
    virtual void OnStatusTextChange(LPCSTR lpszText) {}
    virtual void OnCommandStateChange(long nCommand, BOOL bEnable) {}
    // A link with a target frame, or Ctrl+N: *ppTarget set to a view shows it there.
    virtual void OnNewWindow2(CHtmlView** ppTarget, BOOL* pbCancel) {}
    virtual void OnNavigateError(LPCSTR lpszUrl, LPCSTR lpszFrame, DWORD dwError, BOOL* pbCancel) {}
    // The right button's menu: TRUE when the view showed one (none is shown by default).
    virtual BOOL OnShowContextMenu(CPoint ptScreen) { return FALSE; }
    int GetDocumentsCompleted() const { return m_nDocumentsCompleted; }

protected:
    // The control the view makes for itself (an editing surface makes its own kind).
    virtual CHtmlCtrl* CreateControl();
    void OnDraw(CDC*) override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnControlNotify(NMHDR* hdr);

private:
    CHtmlCtrl* m_pControl = nullptr;  // owned
    int m_nDocumentsCompleted = 0;
    CString m_strOrigin;
};

// Wide text in the system's ANSI code page, and back.
CString HtmlNarrow(LPCWSTR text);
std::wstring HtmlWiden(LPCSTR text);
