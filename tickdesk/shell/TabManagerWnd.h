// CTabManagerWnd: the row of page tabs above the page area. It subclasses the main frame's
// MDI client, keeps a CVelCoolTab strip above it with one tab per page of the current tab
// group (WindowTab.ini), follows the pages' activation, creation and destruction and
// resynchronises the tabs with the open pages a second after any change.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/WriteReadStandardConfig.h"

class CMDIFrameWnd;
class CVelCoolTab;
struct StockKey;

// Strip bits that are always on: button 1203, top placement, dark background.
constexpr uint32_t kTabManagerFixedStyle = 0x828000;
constexpr int kTabManagerDefaultStyle = 0x7000000;
constexpr UINT kTabSyncDelay = 1000;
// User value bit 0 of a page tab: the tab goes with its window.
constexpr int16_t kPageTabTransient = 0x1;
// The flags of a page tab.
constexpr uint32_t kPageTabFlags = 0x9;

class CTabManagerWnd : public CWnd {
    DECLARE_DYNAMIC(CTabManagerWnd)
public:
    CTabManagerWnd();
    ~CTabManagerWnd() override;

    // Subclasses the frame's MDI client; with tabs the strip comes and the current group is
    // loaded without opening a page. 0 when the frame is unusable or this is attached.
    BOOL Attach(CWnd* pFrame, BOOL bWithTabs);
    // Gives the MDI client its own procedure back and deletes the strip; 0 when not attached.
    BOOL Detach();
    CVelCoolTab* CreateTabStrip();
    // The frame's layout asks for the client's rectangle: the strip takes its top.
    void CalcWindowRect(CRect& rect);
    // Rebuilds the tabs from the group's section; with bOpenFirst the other pages close and
    // the group's first page opens, showing the security the active page showed.
    int LoadGroup(LPCSTR lpszGroup, BOOL bOpenFirst);
    // Appends a page tab bound to the window; a transient tab is not added twice.
    int AddPageTab(LPCSTR lpszName, LPCSTR lpszText, HWND hWnd, int nUserValue);
    int StartSyncTimer();
    // The synchronisation the timer runs (tests call it at once).
    void Synchronise();

    static void SetBusy();
    static void ClearBusy();
    void SetBusyFlag(bool bBusy) { m_bBusy = bBusy ? 1 : 0; }
    bool IsBusy() const { return m_bBusy != 0; }
    bool IsTimerRunning() const { return m_bTimerRunning != 0; }
    CVelCoolTab* GetStrip() const { return m_pStrip; }
    CMDIFrameWnd* GetFrame() const { return m_pFrame; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    UINT_PTR TimerId() const { return reinterpret_cast<UINT_PTR>(this); }
    void PaintBorder();
    void RecalcFrame();

    CVelCoolTab* m_pStrip = nullptr;
    CMDIFrameWnd* m_pFrame = nullptr;
    int m_bTimerRunning = 0;
    BYTE m_bBusy = 0;
};

// The main frame's tab manager, or null.
CTabManagerWnd* GetTabManagerWnd();
// What RecreateTabManager makes: an attached manager with tabs, or null.
CWnd* CreateTabManagerForFrame(CWnd* pFrame);

// The security the active page's active view shows; false when none.
bool GetActivePageStock(StockKey& key);

CString GetWindowTabIniPath();
// The profile's current tab group ("TAB页面分组"); empty when none.
CString GetCurrentTabGroup();
// The page's entry in the current group's section; 0 when no group is current.
int AddPageToCurrentGroup(LPCSTR lpszPageName);
int RemovePageFromCurrentGroup(LPCSTR lpszPageName);
