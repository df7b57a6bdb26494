// CHtmlView: a view over one HTML control (CHtmlCtrl) that fills its client area. The
// control's notices reach virtual handlers, so browser views derive from it and answer
// only the events they care for. Loads are synchronous: the navigate and document-complete
// handlers have run when Navigate returns.
#pragma once
#include "platform/classlib/ByteArray.h"
#include "platform/classlib/String.h"
#include "platform/classlib/View.h"

class CHtmlCtrl;

class CHtmlView : public CView {
    DECLARE_DYNAMIC(CHtmlView)
public:
    CHtmlView();
    ~CHtmlView() override;

    // Shows the address (FALSE without a control or when a handler cancelled it).
    BOOL Navigate(LPCSTR lpszUrl, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr);
    BOOL Navigate2(LPCSTR lpszUrl, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr)
    {
        return Navigate(lpszUrl, dwFlags, lpszTargetFrameName);
    }
    CString GetLocationURL() const;
    CString GetLocationName() const;
    CHtmlCtrl* GetHtmlControl() const { return m_pControl; }

    // The control's events. Before-navigate may cancel; the others only tell.
    virtual void OnBeforeNavigate2(LPCSTR lpszUrl, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
                                   LPCSTR lpszHeaders, BOOL* pbCancel) {}
    virtual void OnNavigateComplete2(LPCSTR lpszUrl) {}
    virtual void OnDocumentComplete(LPCSTR lpszUrl) { m_nDocumentsCompleted++; }
    virtual void OnDownloadComplete() {}
    virtual void OnTitleChange(LPCSTR lpszText) {}
    int GetDocumentsCompleted() const { return m_nDocumentsCompleted; }

protected:
    void OnDraw(CDC*) override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CHtmlCtrl* m_pControl = nullptr;  // owned
    int m_nDocumentsCompleted = 0;
};
