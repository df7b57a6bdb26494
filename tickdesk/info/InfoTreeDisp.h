// CInfoTreeDisp: the page view of the information-tree page (page type 28496). It only
// hosts the information browser as a child over the whole page, so that what the
// information tree and the server's title lists choose is shown inside a page.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/InfoListAnswer.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CDlgZqInfoDataBrowse;
class CPtrArray;
class CZqChildFrame;
struct FavoriteList;

constexpr int kInfoTreePageType = 28496;

class CInfoTreeDisp : public CViewCutPage {
    DECLARE_DYNCREATE(CInfoTreeDisp)
public:
    CInfoTreeDisp();
    ~CInfoTreeDisp() override;

    // The hosted browser, made on first use (embedded, kind 30872); the page is laid out
    // again either way. Null when it cannot be made.
    CDlgZqInfoDataBrowse* GetBrowseDialog();
    CDlgZqInfoDataBrowse* GetBrowserIfMade() const { return m_pBrowser; }
    // The browser onto the page's content rectangle (the rectangle argument is not used).
    void SetPageRect(const CRect& rect, int how);

    void OnInitialUpdate() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    // The page has no menu of its own.
    void OnContextMenuHook(CWnd*, CPoint) override {}
    void OnRButtonUp(UINT, CPoint) override {}

private:
    CDlgZqInfoDataBrowse* m_pBrowser = nullptr;  // cleared by the dialog when it goes
};

// Opens (or finds) the information-tree page and shows the information in its browser;
// the browser, or null when the page cannot be opened. The owner and the mode are not used.
CDlgZqInfoDataBrowse* ShowInfoInTreePage(CWnd* pOwner, const CString& section, const void* pItem,
                                         const void* pStock, CPtrArray* pDayGroups, CPtrArray* pFlat,
                                         const CString& caption, const CString& text1, const CString& text2,
                                         const CString& iniFile, const FavoriteList& favorites, int32_t option,
                                         int mode);

// The page frame's title-list reply: the items under the caption, the descriptor's section
// (field 0) and its three further fields; the first item selected.
CDlgZqInfoDataBrowse* ShowTitleListInTreePage(CZqChildFrame* pFrame, const CString (&fields)[4],
                                              const std::vector<InfoItemCopy>& items, const CString& caption);

// How the page's frame is found or opened (FindPageFrame of type 28496 with the open flag);
// tests put a stand-in in place. Null restores the program's.
using InfoTreePageOpener = CZqChildFrame* (*)();
void SetInfoTreePageOpenerForTests(InfoTreePageOpener opener);
