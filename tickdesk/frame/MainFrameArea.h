// What the page frame's module reads of the main frame's bars: the area the bars leave free
// (the floating page box keeps inside it) and the saved state of the bottom bar. The main
// frame puts its bars in place here.
#pragma once
#include <windows.h>
#include <cstdint>

class CWnd;

constexpr UINT kBottomBarId = 4099;
constexpr UINT kInfoTreeBarId = 4101;
// Docking sides of a bar's style.
constexpr DWORD kDockLeft = 0x1000;
constexpr DWORD kDockTop = 0x2000;
constexpr DWORD kDockRight = 0x4000;
constexpr DWORD kDockBottom = 0x8000;

class MainFrameBars {
public:
    virtual ~MainFrameBars() = default;
    // The main frame; null while the main window is none.
    virtual CWnd* GetMainFrame() = 0;
    // The frame's two member bars (0 and 1), null for none.
    virtual CWnd* GetMemberBar(int nIndex) = 0;
    virtual DWORD GetBarStyle(CWnd* pBar) = 0;
    virtual bool IsFloating(CWnd* pBar) = 0;
    // A bar of the bar map; with bCreate made through the bar factory when missing.
    virtual CWnd* GetBar(UINT nId, bool bCreate) = 0;
    virtual CWnd* GetSideWindow() = 0;
    virtual uint32_t GetBarState(CWnd* pBar) = 0;
};
void SetMainFrameBars(MainFrameBars* pBars);
// The bars put in place, null before the main frame sets them.
MainFrameBars* GetMainFrameBars();

// The main frame's window rectangle less its side borders and the docked bars, the bottom
// bar, the side window and the information tree; unchanged without a main frame.
void GetMainFrameFreeArea(RECT* pRect);
// Keeps the bottom bar's state word; 1, or 0 without a main frame.
int SaveBottomBarState();
uint32_t GetSavedBottomBarState();
