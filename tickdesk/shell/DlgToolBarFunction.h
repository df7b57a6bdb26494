// CDlgToolBarFunction: the function bar ("袖珍通") on the left of the main frame: a caption
// strip with a grip and a close box over a folder control of three trees — the program's
// functions, the formulas and the securities — whose leaves send their command to the
// active page frame on a double click.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "platform/classlib/ToolTipCtrl.h"
#include "platform/classlib/TreeCtrl.h"
#include "shared/skin/DwrCoolOutBarCtrl.h"
#include "tickdesk/info/NewsTreeCtrl.h"
#include "tickdesk/shell/DlgToolBarBase.h"

constexpr UINT kFunctionFolders = 32800;
constexpr UINT kFunctionTreeId = 32801;
constexpr UINT kStockTreeId = 32802;
constexpr UINT kSpareTreeId = 32803;
constexpr UINT kFormulaTreeId = kSpareTreeId;  // the formula folder's tree
constexpr UINT kFunctionMenuResource = 26026;
constexpr UINT kTradeWindowCommand = 29122;
constexpr int kFunctionCaptionHeight = 19;
// Item data of the user block nodes: the user's blocks, the blocks of UsrDefblock.def.
constexpr DWORD_PTR kUserBlockNode = 241;
constexpr DWORD_PTR kDefinedBlockNode = 242;
// Tree images (indexes into the shared image list).
constexpr int kImageTopNode = 29;
constexpr int kImageNode = 30;
constexpr int kImageLeaf = 42;
constexpr int kImageLeafSelected = 65;

class CDlgToolBarFunction;

// The trees of the bar, command trees of the information tree control: a double click on a
// user block node fills it again, on a leaf sends its command to the active page frame.
class CFunctionTreeCtrl : public CNewsTreeCtrl {
    DECLARE_DYNAMIC(CFunctionTreeCtrl)
public:
    CFunctionTreeCtrl();
    CDlgToolBarFunction* m_pBar = nullptr;
    // What a double click on the item does.
    void RunItem(HTREEITEM hItem);
    void RunCommandItem(HTREEITEM hItem) override { RunItem(hItem); }
};

class CDlgToolBarFunction : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CDlgToolBarFunction)
public:
    CDlgToolBarFunction();
    ~CDlgToolBarFunction() override;

    CSize GetDefaultSize() override { return CSize(180, 200); }
    void LayoutContent() override;
    void DestroyContent() override;
    void ApplyDisplaySettings(WPARAM wParam, LPARAM lParam) override;
    virtual int RefreshDisplaySettings();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Folder texts 1 "功能", 2 "公式", 3 "股票"; with a window, the window takes the tree look.
    // The folder control's answer, -1 without it.
    int AddFolder(CWnd* pWindow, int nFolderId);
    // The window of the first folder of the id (the folder control for an empty folder).
    CWnd* FindFolderWindow(int nFolderId);
    // The folders and trees, once: functions, formulas, securities; the first folder chosen.
    void FillFolders();

    void FillFunctionTree(CTreeCtrl& tree);
    static void FillFunctionTreeFrom(CTreeCtrl& tree, HMENU hMenu);
    static void FillTreeFromMenu(HMENU hMenu, CTreeCtrl& tree, HTREEITEM hParent);
    void FillStockTree();
    static void FillUserBlockTree(CTreeCtrl& tree, int nKind, HTREEITEM hParent);

    CRect GetCloseBoxRect() const;
    CDwrCoolOutBarCtrl& GetFolders() { return m_folders; }
    CFunctionTreeCtrl& GetTree(UINT nId);
    CToolTipCtrl& GetToolTip() { return m_tip; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnFolderQuery(WPARAM wParam, LPARAM lParam);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);
    DECLARE_MESSAGE_MAP()

    void ApplyTreeLook(CWnd* pWindow);

    CToolTipCtrl m_tip;
    CDwrCoolOutBarCtrl m_folders;
    CFunctionTreeCtrl m_functionTree;
    CFunctionTreeCtrl m_stockTree;
    CFunctionTreeCtrl m_spareTree;
    bool m_bInCloseBox = false;
};

// The function bar of the page frame's module is this class (set by the shell).
void ConnectFunctionBar();
// Places the shown function bar along the left of the main frame's free area; what is left.
CRect PlaceFunctionBar(CRect rest);
