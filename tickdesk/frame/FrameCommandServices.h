// What the page frame's menu state, page commands and frame commands ask of the pages, the
// shell, the chart objects and the dialogs above the frame. Each default does what can be
// done from here (nothing, or a line in the run log for a dialog still to come); the pages
// side puts its implementation in place, tests put stand-ins.
#pragma once
#include <memory>
#include <windows.h>
#include "platform/classlib/String.h"


class CView;
class CViewCutPage;
class CWnd;
class CZqChildFrame;
struct PageDefinition;

class FrameCommandServices {
public:
    virtual ~FrameCommandServices() = default;
    // The new-page dialog of a new page (40502).
    virtual void NewPage();
    // The page of that name (an empty name lets the user choose); the frame, or null.
    virtual CZqChildFrame* OpenPageWithDialog(LPCSTR lpszName, BOOL bActivate);
    // The new-page dialog in a mode with a title, preset with *pDefinition; IDOK with the
    // chosen definition in *pDefinition.
    virtual int RunNewPageDialog(int nMode, LPCSTR lpszTitle, PageDefinition* pDefinition);
    // The page document of the view's pane host saves the page (mode 1 save, 2 save as, 4 save
    // and close); -1 when the view has no page document, else the document's answer.
    virtual int SavePageDocument(CView* pView, const PageDefinition* pDefinition, int nMode);
    // The pane host's view flags ORed with bits, then redrawn.
    virtual void SetViewFlags(CViewCutPage* pPage, DWORD bits);
    // The active chart object of the page (its pane host) takes the command with 0; false
    // when the page has none.
    virtual bool ChartObjectCommand(CViewCutPage* pPage, UINT nCommand);
    // The chart object prepares the pop-up for the command; false without a chart object.
    virtual bool PrepareChartMenu(CViewCutPage* pPage, HMENU hMenu, UINT nCommand);
    // The dialogs of the tools: the A-share to Hong Kong comparison (modeless, with the
    // frame), the feedback dialog (modal, with the text).
    virtual CWnd* CreateComparisonDialog(CZqChildFrame* pFrame);
    virtual void RunFeedbackDialog(const CString& text);
    // The information-tree bar: shown, hidden, or made and shown; its first page selected.
    virtual void ToggleInfoTreeBar();
    // Tracks a pop-up (TrackPopupMenu's answer); tests answer it.
    virtual UINT TrackPopup(HMENU hMenu, UINT nFlags, int x, int y, CWnd* pOwner);
    // The shell's default verb on a file or address, the main window as owner.
    virtual void ShellOpen(LPCSTR lpszTarget);
    // The menu resource of an id from the program's resources; null when it has none.
    virtual HMENU LoadMenuResource(UINT nId);
};

FrameCommandServices& GetFrameCommandServices();
// The previous services come back; null puts the defaults back.
std::unique_ptr<FrameCommandServices> ReplaceFrameCommandServices(std::unique_ptr<FrameCommandServices> services);

// The window of the main frame's pop-up reference (its bottom edge is where the indicator
// menus open); null when the main frame has none. The shell sets it.
using PopupReferenceSource = CWnd* (*)();
void SetPopupReferenceSource(PopupReferenceSource source);
CWnd* GetPopupReferenceWindow();
