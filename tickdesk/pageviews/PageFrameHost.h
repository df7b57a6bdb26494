// How the views reach the page frame holding them. The page frame builds on the views, so it
// implements PageFrameHost and, as it is made, puts in place how the active one is found.
#pragma once
#include <windows.h>
#include <vector>
#include "platform/classlib/Rect.h"

class CFrameWnd;
class CWnd;
class CViewCutPage;
class MainDataObject;
struct ChartOpenRequest;
struct StockEntry;

class PageFrameHost {
public:
    // The frame keeps several views, each of which receives every answer.
    virtual ~PageFrameHost() = default;
    virtual BOOL IsSplitFrame() const = 0;

    // What a page asks of its frame: the pages linked to it (in registration order), its
    // active and main page, making a page active, forgetting a page that goes away, asking
    // for the active page's data again, the frame's settings commands, and opening a request
    // in the frame of another page type.
    virtual const std::vector<CViewCutPage*>* GetFramePages() const { return nullptr; }
    virtual CViewCutPage* GetActiveFramePage() { return nullptr; }
    virtual CViewCutPage* GetMainFramePage() const { return nullptr; }
    virtual void ActivateFramePage(CViewCutPage* pPage) {}
    // A page's initial update: it becomes the main page (and enters the list) when the
    // frame has none.
    virtual void RegisterMainPage(CViewCutPage* pPage) {}
    // The page leaves the page list, the main page and the active view of the frame.
    virtual void ForgetFramePage(CViewCutPage* pPage) {}
    virtual int RefreshFrameRequests() { return 0; }
    // The data object the frame's pages chart with.
    virtual MainDataObject* GetFrameDataObject() { return nullptr; }
    virtual void RunSettingsCommand(int nCommand) {}
    // 1 when a frame of the page type opened (or was activated) and its page took the request.
    virtual int OpenRequestInPageType(int nPageType, const ChartOpenRequest& request, BOOL bRequestData) { return 0; }

    // --- split pages: the page list they rebuild from their tree (null: the frame keeps
    // none), the active view forgotten without activation messages, a new main page
    // replacing the one there.
    virtual std::vector<CViewCutPage*>* GetRebuildablePageList() { return nullptr; }
    virtual void ResetFrameActiveView() {}
    virtual void ReplaceMainFramePage(CViewCutPage* pPage) {}

    // --- following a master page: the docked side bar (bar 4096) hears (code, kind, stock)
    // and the stock's market; the frame hears a page's kind (flag, kind).
    virtual void TellSideBar(int nCode, int nKind, const StockEntry* pStock) {}
    virtual void NotifyPageKind(int nFlag, int nKind) {}

    // --- context menus: the market variant of a menu id for a market class (-1: none), the
    // frame's own page menu (TRUE when it was shown), and the frame's window items.
    virtual int MapMarketMenuId(int nBaseId, int nClass) { return nBaseId; }
    virtual BOOL ShowOwnPageMenu(CViewCutPage* pPage, CPoint point) { return FALSE; }
    virtual void AddViewContextMenuItems(HMENU hMenu) {}
    // The frame's system settings sheet opened at a page.
    virtual void ShowSettingsSheetAt(int nStartPage) {}
    // The frame's current stock handed to the default chart frame: that frame's page, or
    // null when there is none (or it is this frame).
    virtual CViewCutPage* HandStockToDefaultChartPage() { return nullptr; }

    // --- the page view family: a docked bar or window of the frame by its id (4097 the quote
    // bar), and the companion window the frame keeps for its pages; null when none.
    virtual CWnd* GetFrameBar(UINT nId) { return nullptr; }
    virtual CWnd* GetCompanionWindow() { return nullptr; }
};

// The window as a page frame, or null when it is none.
CFrameWnd* AsPageFrameWnd(CWnd* pWnd);
// Whether the window is a page frame that keeps several views.
BOOL IsSplitPageFrame(CWnd* pWnd);

// The active page frame, or null: null until a page frame has put its finder in place.
using ActivePageFrameFinder = CFrameWnd* (*)();
void SetActivePageFrameFinder(ActivePageFrameFinder finder);
CFrameWnd* GetActivePageFrame();

// The page frame of a page type (opened when none is), or null: null until the page templates
// put their finder in place.
using PageFrameOfTypeFinder = CFrameWnd* (*)(int nPageType);
void SetPageFrameOfTypeFinder(PageFrameOfTypeFinder finder);
CFrameWnd* FindPageFrameOfType(int nPageType);
