// CZqChildFrame: the page frame, an MDI child holding one page's views. So far what the
// page document and the templates use of it: its page type, name and definition, its
// part of the page file, the current-page-frame bookkeeping and the calls made after a
// page is loaded or activated.
#pragma once
#include "platform/classlib/MDIChildWnd.h"
#include "platform/classlib/MapWordToPtr.h"
#include "tickdesk/pageviews/PageDefinition.h"

class CArchive;

// The state word's bit of a page switch in progress.
constexpr DWORD kPageStateSwitching = 0x1;

class CZqChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CZqChildFrame)
public:
    CZqChildFrame();
    ~CZqChildFrame() override;

    // Copies the definition (before the window is made) and takes the page name from it.
    virtual void SetPageDefinition(const PageDefinition& definition);
    const PageDefinition& GetPageDefinition() const { return m_pageDefinition; }

    virtual BOOL IsSplitFrame() const;
    // Frames whose page is never written when it closes.
    virtual BOOL IsNeverSavedOnClose() const;

    // The frame's part of the page file, after the views (nothing of its own so far).
    void Serialize(CArchive& ar) override;
    // The two page-state members cleared before a page file is read.
    void ResetPageState();
    // Asks for the page's data again; nothing while PageOpenMode is 0.
    virtual void RefreshAfterLoad();
    virtual void RefreshActiveView();
    // Clears the global current page frame when it is this one.
    void ForgetCurrentFrame();
    // Once per program run: the first page frame lays out its bars.
    void RunOneTimeStartup();
    // A command word from 26201 to 28401 is sent to the frame as WM_COMMAND.
    virtual void ShowPage(const int* pCommandWord, int nShowCmd);
    void LayoutAfterActivate();

    int m_nPageType;
    CString m_strPageName;
    DWORD m_dwPageState;
    CMapWordToPtr m_barMap;
    int m_nRefreshRequests;  // data requests made after loads (none go out while loading)

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnMdiActivate(WPARAM wParam, LPARAM lParam);

protected:
    PageDefinition m_pageDefinition;
    int m_nLoadedPage;  // page-state members reset before a load
    int m_nLoadedView;

    DECLARE_MESSAGE_MAP()
};

// The last active page frame, or null.
CZqChildFrame* GetCurrentPageFrame();
void SetCurrentPageFrame(CZqChildFrame* pFrame);
// The open page frame showing the page of that name, or null.
CZqChildFrame* FindPageFrameByName(LPCSTR lpszPageName);
int GetPageFrameCount();
// TRUE while all pages are being closed or when more than one page frame is open.
BOOL CanCloseChildFrame();
// Set while every page is closed at once (the main frame's closing of the others).
extern BOOL g_bClosingAllPages;
