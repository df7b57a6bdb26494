// The single windows the page frame's module keeps for the program: the main frame's function
// bar, the block-inclusion and joint-analysis dialogs; and the context-menu items it adds to
// a view. The windows' classes belong to the main frame and the tools; they put their makers
// here.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

class CMenu;
class CWnd;
class CZqBaseView;
class ChatLibrary;
struct StockKey;

// The function bar's dialog template, style and control id.
constexpr UINT kFunctionBarTemplate = 30848;
constexpr DWORD kFunctionBarStyle = 0x1408;
constexpr UINT kFunctionBarId = 4112;

class FunctionBar {
public:
    virtual ~FunctionBar() = default;
    virtual CWnd* GetWindow() = 0;
    // The submenu holding the command, null for none; submenu i, null past the last.
    virtual CMenu* FindMenuOf(UINT nCommand) = 0;
    virtual CMenu* GetSubMenu(int nIndex) = 0;
    // Fills the block, trading and formula menus once.
    virtual void BuildMenus() = 0;
    virtual void Show(BOOL bShow) = 0;
    // The bar's panel window of the id (4: the formula tree); null for none.
    virtual CWnd* GetPanel(int) { return nullptr; }
};
// Makes the bar for the main window from the template, style and id; null when it cannot.
using FunctionBarMaker = FunctionBar* (*)(CWnd* pMainFrame, UINT nTemplate, DWORD dwStyle, UINT nId);
void SetFunctionBarMaker(FunctionBarMaker maker);
// The bar; with bCreate it is made for the main frame when missing.
FunctionBar* GetFunctionBar(BOOL bCreate);
CMenu* GetFunctionMenuById(UINT nCommand);
// The bar's panel of the id, the bar made for the main frame first when missing; null when
// there is no bar or no such panel. Panel 4 is the formula tree, which holds "我的收藏夹".
CWnd* GetFunctionPanelById(int nId);
constexpr int kFormulaTreePanel = 4;
// Makes the bar when needed, builds its menus once (while it has no submenu 2), shows it for
// code 5 and hides it otherwise, then lays the main frame out again.
void ShowFunctionBar(int nUnused, int nShowCode, int nUnused2);
// Deletes the bar (program exit).
void ReleaseFunctionBar();

// The dialog of the blocks that hold a stock, and the joint A/B/H-share analysis.
class StockDialog {
public:
    virtual ~StockDialog() = default;
    virtual void SetStock(const StockKey* pStock) = 0;
    virtual void RefreshList() = 0;
    virtual void ShowAnimated() = 0;
};
using StockDialogMaker = StockDialog* (*)(CWnd* pParent);
void SetBlockIncludeDialogMaker(StockDialogMaker maker);
void SetUniteAnalysisDialogMaker(StockDialogMaker maker);
// One dialog each for the program: made on the first call, given the stock (null keeps its
// stock), refreshed and shown.
StockDialog* ShowBlockIncludeDialog(const StockKey* pStock, CWnd* pParent);
StockDialog* ShowUniteAnalysisDialog(CWnd* pParent);
void ReleaseSingleDialogs();

// The view's context menu gets "窗口操作" and "插入内容" when splitting is allowed
// ([拆分许可] 不许可=0 in Peltomark.ini) and the view is a multi-chart page (or bForce); 1
// when added or the view is not eligible, 0 when not allowed or no menu.
int AddViewContextMenuItems(CMenu* pMenu, CZqBaseView* pView, BOOL bForce);
// The insert-content pop-up of the page views.
using InsertContentMenuMaker = HMENU (*)();
void SetInsertContentMenuMaker(InsertContentMenuMaker maker);

// The page's base view of a window: its first child when that is a base view; else, up from
// pOther, the window whose parent is a frame window, when it is a base view.
CZqBaseView* FindOwnerBaseView(CWnd* pWnd, CWnd* pOther);

// The program's chat-library binder and a copy of its last error text.
ChatLibrary& GetChatLibrary();
CString GetChatErrorText();
