// CDlgToolBarInfoTree: the information tree bar: the indicator tree the formula library
// makes ("指标树", key 0), the information tree ("资讯", key 1) and, where the quote server
// sent Setting\SelectStockTree.ini, its stock selections ("选股", key 2) behind a tab strip.
// The information tree holds "我的资讯" (the stored favourites and searches) and the columns of
// Setting\InfoTree.ini.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/skin/ExtControlBarVel.h"

class CDC;
class CNewsTreeCtrl;
class CVelCoolTab;
struct TabNotify;

constexpr UINT kInfoTreeControlId = 1001;
constexpr DWORD kInfoTreeStyle = 0x50000823;
constexpr UINT kInfoTipTimer = 11111;
constexpr UINT kInfoTipDelay = 1500;
constexpr int kIndicatorTreeKey = 0;
constexpr int kInfoTreeKey = 1;
constexpr int kSelectStockTreeKey = 2;
constexpr UINT kSelectStockTreeControlId = 1002;
constexpr char kSelectStockTreeFile[] = "SelectStockTree.ini";
constexpr char kMyInfoNode[] = "我的资讯";

// Sections that configure menus elsewhere.
bool IsReservedInfoSection(const CString& section);

class CDlgToolBarInfoTree : public CExtControlBarVel {
    DECLARE_DYNCREATE(CDlgToolBarInfoTree)
public:
    CDlgToolBarInfoTree();
    ~CDlgToolBarInfoTree() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void RecalcLayout() override;
    CSize GetDefaultSize() const { return CSize(127, 200); }
    BOOL PaintBackground(CDC* pDC);
    void PaintGripper(CDC* pDC, CRect rect);
    void ApplyColours();
    virtual void ToggleCommand();
    int ShowTreePage(int key);
    void ShowPage(CWnd* page, bool show);
    void FillInfoTree();
    // The 选股 page, made once Setting\SelectStockTree.ini exists, filled from it again each
    // time it is shown (the file comes with every login); null while there is none.
    CNewsTreeCtrl* AddSelectStockPage();
    void AddFolderItems(const CString& folderPath, const CString& nodeName, HTREEITEM parent);
    // Rebuilds the tree from Setting\<fileName>; lastItem gets the last item made.
    void LoadInfoTreeFile(CNewsTreeCtrl* tree, const CString& fileName, HTREEITEM* lastItem);
    HTREEITEM AddMyInfoItem(LPCSTR node, LPCSTR text, int32_t kind, LPCSTR path, int32_t flag);
    int RemoveMyInfoItem(LPCSTR node, LPCSTR item);

    CNewsTreeCtrl* GetInfoTree() const { return m_pInfoTree; }
    CWnd* GetIndicatorTree() const { return m_pIndicatorTree; }
    CNewsTreeCtrl* GetSelectStockTree() const { return m_pSelectStockTree; }
    CVelCoolTab* GetTabStrip() const { return m_pTabStrip; }
    CWnd* GetCurrentPage() const { return m_pCurrentPage; }
    // The tip that the hovered item's timer will show ("" when none is pending).
    const CString& GetPendingTip() const { return m_strTipText; }

    // What the tip timer does (tests call it in place of waiting).
    void OnTipTimer();
    // The tree's info-tip request for the item: starts the timer; the standard tip is never shown.
    void OnGetInfoTip(HTREEITEM item);
    LRESULT OnTabChanged(WPARAM wParam, int code);
    LRESULT OnTabRightButtonUp(WPARAM wParam, int code);
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The formula library's indicator tree (request 0x400, the bar's handle as its parent); null
    // without the library or when it answers no child window of the bar.
    virtual CWnd* MakeIndicatorTree();

private:
    void AddIndicatorTreePage();
    // A tree page of the information mode with its tab; null when the window cannot be made.
    CNewsTreeCtrl* MakeTreePage(UINT id, DWORD style, LPCSTR tab, int key);
    void ReleaseIndicatorWrapper();
    void ApplyColoursTo(HWND tree);
    void StopTip();

    CNewsTreeCtrl* m_pInfoTree = nullptr;
    CWnd* m_pIndicatorTree = nullptr;
    CVelCoolTab* m_pTabStrip = nullptr;
    CWnd* m_pCurrentPage = nullptr;
    std::vector<CWnd*> m_Pages;
    CString m_strTipText;
    CString m_strTipItemText;
    int m_nTipTimer = -1;
    HTREEITEM m_hTipItem = nullptr;
    CNewsTreeCtrl* m_pSelectStockTree = nullptr;
    // This module's object over the library's indicator tree, when the library made it.
    std::unique_ptr<CWnd> m_pOwnIndicatorWrapper;
};

// The bar the main frame keeps under id 4101 (null when none is made); set by the shell.
using InfoTreeBarFinder = CDlgToolBarInfoTree* (*)();
void SetInfoTreeBarFinder(InfoTreeBarFinder finder);
CDlgToolBarInfoTree* FindInfoTreeBar();
