/*
 * Keeps one function bar and two stock dialogs in file-level pointers and builds each on demand
 * through a maker that another module registers. While a maker is not set, its window stays null
 * and the show functions return without doing anything. Releasing a window leaves its maker in
 * place, so a later call can build a new one. The rest extends a view's context menu from a menu
 * resource and a registered pop-up maker, and finds the base view that belongs to a window.
 */
#include "tickdesk/frame/FrameDialogs.h"
#include "shared/market/SeamRegistry.h"
#include <memory>
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/Menu.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/ChatLibrary.h"
#include "shared/market/LocalStaticRecord.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/FrameContainers.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {

constexpr int kShowFunctionBar = 5;
constexpr UINT kWindowMenu = 26012;
constexpr DWORD kMultiChartFlags = 0x2 | kZqFlagInSplit;

FunctionBarMaker g_functionBarMaker = nullptr;
std::unique_ptr<FunctionBar> g_functionBar;
StockDialogMaker g_blockIncludeMaker = nullptr;
StockDialogMaker g_uniteAnalysisMaker = nullptr;
std::unique_ptr<StockDialog> g_blockInclude;
std::unique_ptr<StockDialog> g_uniteAnalysis;
InsertContentMenuMaker g_insertContentMaker = nullptr;

// Owns the menu wrappers from the latest context-menu call; they stay until the next call frees
// them.
MenuArray& ContextPopups()
{
    static MenuArray popups = (NoteLocalStaticBuilt("AddViewContextMenuItems"), MenuArray());
    return popups;
}

StockDialog* ShowSingle(std::unique_ptr<StockDialog>& dialog, StockDialogMaker maker, CWnd* pParent,
                        const StockKey* pStock)
{
    // The parent counts only on the call that creates the dialog; later calls reuse the window
    // with its first parent. A maker that returns null leaves the slot empty, so the next call
    // tries again.
    if (!dialog && maker != nullptr)
        dialog.reset(maker(pParent));
    if (!dialog)
        return nullptr;
    if (pStock != nullptr)
        dialog->SetStock(pStock);
    dialog->RefreshList();
    dialog->ShowAnimated();
    return dialog.get();
}

// A copy of the first submenu of a menu resource as a new pop-up, null when it has none.
CMenu* CopyFirstSubmenu(UINT nResource)
{
    // The loaded menu is destroyed with this local on return, and its submenus go with it. The
    // items are therefore copied into an independent pop-up, which the caller owns.
    CMenu source;
    if (!source.LoadMenu(nResource))
        return nullptr;
    CMenu* pFirst = source.GetSubMenu(0);
    if (pFirst == nullptr)
        return nullptr;
    auto copy = std::make_unique<CMenu>();
    if (!copy->CreatePopupMenu())
        return nullptr;
    const int count = ::GetMenuItemCount(pFirst->GetSafeHmenu());
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        ::GetMenuStringA(pFirst->GetSafeHmenu(), static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const UINT id = ::GetMenuItemID(pFirst->GetSafeHmenu(), i);
        // An item without text becomes a separator. GetMenuItemID gives -1 for an item that opens
        // a submenu, so nested menus are left out of the copy.
        if (text[0] == '\0')
            copy->AppendMenu(MF_SEPARATOR);
        else if (id != static_cast<UINT>(-1))
            copy->AppendMenu(MF_STRING, id, text);
    }
    return copy.release();
}

}  // namespace

ZQ_SEAM(FunctionBarMaker);
void SetFunctionBarMaker(FunctionBarMaker maker) { ZQ_SEAM_SET(FunctionBarMaker, maker); g_functionBarMaker = maker; }

FunctionBar* GetFunctionBar(BOOL bCreate)
{
    if (!bCreate || g_functionBar)
        return g_functionBar.get();
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == nullptr || g_functionBarMaker == nullptr)
        return nullptr;
    g_functionBar.reset(g_functionBarMaker(pMain, kFunctionBarTemplate, kFunctionBarStyle, kFunctionBarId));
    return g_functionBar.get();
}

CMenu* GetFunctionMenuById(UINT nCommand)
{
    // A lookup does not create the bar, so every command gives null until something else has made
    // it. GetFunctionPanelById does create it.
    FunctionBar* pBar = GetFunctionBar(FALSE);
    return pBar != nullptr ? pBar->FindMenuOf(nCommand) : nullptr;
}

CWnd* GetFunctionPanelById(int nId)
{
    FunctionBar* pBar = GetFunctionBar(TRUE);
    return pBar != nullptr ? pBar->GetPanel(nId) : nullptr;
}

void ShowFunctionBar(int, int nShowCode, int)
{
    FunctionBar* pBar = GetFunctionBar(TRUE);
    if (pBar == nullptr)
        return;
    CWnd* pMain = AfxGetMainWnd();
    if (pBar->GetSubMenu(2) == nullptr && pMain != nullptr)
        pBar->BuildMenus();
    pBar->Show(nShowCode == kShowFunctionBar);
    // The frame's layout runs on its size message.
    if (pMain != nullptr && pMain->GetSafeHwnd() != NULL)
        pMain->SendMessage(WM_SIZE, SIZE_RESTORED, 0);
}

void ReleaseFunctionBar() { g_functionBar.reset(); }

ZQ_SEAM(BlockIncludeDialogMaker);
void SetBlockIncludeDialogMaker(StockDialogMaker maker) { ZQ_SEAM_SET(BlockIncludeDialogMaker, maker); g_blockIncludeMaker = maker; }
ZQ_SEAM(UniteAnalysisDialogMaker);
void SetUniteAnalysisDialogMaker(StockDialogMaker maker) { ZQ_SEAM_SET(UniteAnalysisDialogMaker, maker); g_uniteAnalysisMaker = maker; }

StockDialog* ShowBlockIncludeDialog(const StockKey* pStock, CWnd* pParent)
{
    return ShowSingle(g_blockInclude, g_blockIncludeMaker, pParent, pStock);
}

StockDialog* ShowUniteAnalysisDialog(CWnd* pParent)
{
    // Unlike ShowSingle, this neither sets a stock nor refreshes the list; an existing dialog is
    // only shown again.
    if (!g_uniteAnalysis && g_uniteAnalysisMaker != nullptr)
        g_uniteAnalysis.reset(g_uniteAnalysisMaker(pParent));
    if (g_uniteAnalysis)
        g_uniteAnalysis->ShowAnimated();
    return g_uniteAnalysis.get();
}

void ReleaseSingleDialogs()
{
    g_blockInclude.reset();
    g_uniteAnalysis.reset();
}

ZQ_SEAM(InsertContentMenuMaker);
void SetInsertContentMenuMaker(InsertContentMenuMaker maker) { ZQ_SEAM_SET(InsertContentMenuMaker, maker); g_insertContentMaker = maker; }

int AddViewContextMenuItems(CMenu* pMenu, CZqBaseView* pView, BOOL bForce)
{
    if (pMenu == nullptr || !::IsMenu(pMenu->GetSafeHmenu()))
        return 0;
    // Read where the program folder is now: a path kept from a first call outlives a change.
    const CString profile = GetFolderPath(kFolderSetting) + "Peltomark.ini";
    // The default of 1 makes a missing file, section or key count as not allowed; only a value
    // that reads as 0 goes on.
    if (::GetPrivateProfileIntA("拆分许可", "不许可", 1, profile) != 0)
        return 0;
    if (!bForce) {
        if (pView == nullptr)
            return 1;
        // Both bits are asked for in one call. Bit 0x2 without the split bit goes on; no bit at
        // all, or the split bit with or without 0x2, adds nothing and still returns 1.
        const DWORD flags = pView->TestFlag(kMultiChartFlags);
        if (flags == 0 || (flags & kZqFlagInSplit) != 0)
            return 1;
    }
    pMenu->AppendMenu(MF_SEPARATOR);
    MenuArray& popups = ContextPopups();
    // Deletes the wrappers of the previous call. They were detached from their handles, so this
    // does not touch a menu that an earlier context menu took over.
    popups.FreeAll();
    if (CMenu* pWindowMenu = CopyFirstSubmenu(kWindowMenu)) {
        popups.Add(pWindowMenu);
        pMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(pWindowMenu->GetSafeHmenu()), "窗口操作");
        // Must follow AppendMenu, which needs the handle. Without the detach, the next FreeAll
        // would destroy a pop-up that belongs to the context menu.
        pWindowMenu->Detach();  // the context menu owns it now
    }
    HMENU hInsert = g_insertContentMaker != nullptr ? g_insertContentMaker() : NULL;
    if (hInsert != NULL)
        pMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(hInsert), "插入内容");
    return 1;
}

CZqBaseView* FindOwnerBaseView(CWnd* pWnd, CWnd* pOther)
{
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != NULL) {
        // Only a child that already has a permanent window object is found; a bare handle gives
        // null and the search moves on to pOther.
        CWnd* pChild = CWnd::FromHandlePermanent(::GetWindow(pWnd->GetSafeHwnd(), GW_CHILD));
        if (pChild != nullptr && pChild->IsKindOf(RUNTIME_CLASS(CZqBaseView)))
            return static_cast<CZqBaseView*>(pChild);
    }
    for (CWnd* p = pOther; p != nullptr && p->GetSafeHwnd() != NULL; p = p->GetParent()) {
        CWnd* pParent = p->GetParent();
        // The first window directly below a frame settles the answer. With view, splitter, frame
        // from the inside out, the splitter is the one tested, so the result is null even though
        // the view is a base view.
        if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return p->IsKindOf(RUNTIME_CLASS(CZqBaseView)) ? static_cast<CZqBaseView*>(p) : nullptr;
    }
    return nullptr;
}

ChatLibrary& GetChatLibrary()
{
    static ChatLibrary library;
    return library;
}

CString GetChatErrorText() { return GetChatLibrary().MessageText(); }
