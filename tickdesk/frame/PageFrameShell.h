// What the page frames ask of the main frame: its layout flags, the bars of a page frame, the
// main menu a page brings, the title, and the page-tab window. The main frame puts itself in
// place here; without it a frame keeps to the framework's defaults and no tab is made.
#pragma once
#include <windows.h>

class CWnd;
class CZqChildFrame;
struct CommNotify;

// Layout flags of the main frame as the page frames read them.
constexpr WORD kLayoutNativeFrame = 0x2;  // page frames keep caption and border
constexpr WORD kLayoutDialogBar = 0x10;   // page frames carry the empty top dialog bar
// The main menu a page brings when its definition names none.
constexpr UINT kDefaultPageMainMenu = 26028;

class PageFrameShell {
public:
    virtual ~PageFrameShell() = default;
    virtual WORD GetLayoutFlags() = 0;
    // A bar of the page frame's bar map made by the bar factory; null for none.
    virtual CWnd* MakeFrameBar(CZqChildFrame* pFrame, UINT nBarId) = 0;
    // The main frame's menu from the resource; FALSE (menu kept) when it is missing.
    virtual BOOL SetMainMenu(UINT nMenuId) = 0;
    virtual void UpdateMainTitle() = 0;
    // The page-tab window: whether it exists, its busy mark, its timer and its tabs.
    virtual bool HasPageTabs() = 0;
    virtual void SetPageTabsBusy(bool bBusy) = 0;
    virtual void RestartPageTabTimer() = 0;
    // User value 1: the tab goes when its page closes (a page opened on its own); 0 keeps it.
    virtual void AddPageTab(LPCSTR lpszName, LPCSTR lpszTitle, CWnd* pFrame, int nUserValue) = 0;
    // Enters the page in the profile's current page group ("TAB页面分组").
    virtual void AddToPageGroupList(LPCSTR lpszName) = 0;
    // Records the main window's caption for outside trading clients.
    virtual void WriteClientCaption(LPCSTR lpszCaption) = 0;
    // The shell's opening prompt and tip of the day (nothing without the shell).
    virtual void ShowOpeningPrompt(LPCSTR) {}
    virtual void ShowTipOfTheDay() {}
    // An information notice (answer 0x0906) for the shell's notifier.
    virtual void ShowInfoNotice(CommNotify*) {}
    // The update prompt on its own thread, over the update lists; whether one still runs.
    virtual void StartUpdatePrompt() {}
    virtual bool IsUpdatePromptRunning() { return false; }
    // Places the page frame's docked bars along its sides and its pane in what is left
    // (nothing without the shell: the pane keeps the client area).
    virtual void LayoutFrameBars(CZqChildFrame*) {}
    // The page frame became the active one (the main frame's bars follow its page).
    virtual void OnPageFrameActivated(CZqChildFrame*) {}
    // The system options changed: the boss key, the data tip and the page turn follow them
    // (nothing without the shell).
    virtual void ApplySystemOptions() {}
};

PageFrameShell* GetPageFrameShell();
// Puts the main frame's side in place (null: none); the previous one is returned.
PageFrameShell* SetPageFrameShell(PageFrameShell* pShell);

// Marks the page-tab window busy for a scope; the mark goes on every way out.
class PageTabsBusy {
public:
    PageTabsBusy();
    ~PageTabsBusy();
    PageTabsBusy(const PageTabsBusy&) = delete;
    PageTabsBusy& operator=(const PageTabsBusy&) = delete;
};
