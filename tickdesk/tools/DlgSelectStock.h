// CDlgSelectStock: "选择股票", the one shared modal dialog with which the user picks a security,
// a market category or a block without typing its code. The caller sets one mode after
// construction; the dialog either acts itself (overlays the security on the active chart page,
// or hands it to the active page frame as a dropped stock) or writes the choice into the
// caller's StockPickRequest or pointer list, read after DoModal returned IDOK. Typed keys go to
// the keyboard wizard, whose answer picks the security.
#pragma once
#include <cstdint>
#include "platform/classlib/DWordArray.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/TreeCtrl.h"
#include "platform/classlib/ImageList.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelListCtrlBase.h"
#include "shared/skin/VelTabCtrl.h"
#include "tickdesk/tools/PageStockDrop.h"

struct StockPickRequest;

constexpr UINT kSelectStockDialog = 1099;
constexpr UINT kSelectStockTab = 1100;
constexpr UINT kSelectStockCategories = 1038;  // the left list
constexpr UINT kSelectStockStocks = 1037;      // the right list
constexpr UINT kSelectStockTree = 10306;
constexpr UINT kSelectStockHint = 1101;
constexpr UINT kSelectStockTreeBitmap = 28601;

// Modes (one is set).
constexpr WORD kSelectStockOverlay = 0x0100;
constexpr WORD kSelectStockSendToFrame = 0x0200;
constexpr WORD kSelectStockReturnStock = 0x0800;
constexpr WORD kSelectStockReturnGroup = 0x1000;
constexpr WORD kSelectStockMultiSelect = 0x2000;

// The active chart page's stock-drop message: an overlay (kind 13) of the security.
constexpr UINT kPageOverlayMessage = WM_USER + 101;  // 1125
constexpr WPARAM kPageOverlayStock = 0x20000;
constexpr int32_t kPageOverlayKind = 13;

class CDlgSelectStock : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgSelectStock)
public:
    explicit CDlgSelectStock(CWnd* pParent = NULL);

    CDWordArray m_excludedWords;  // category words the category list leaves out
    CDWordArray m_extraWords;
    WORD m_nMode = 0;
    StockPickRequest* m_pRequest = nullptr;  // return stock, return group
    MarketType m_marketFilter = 0;            // 0: every market
    CPtrArray* m_pSelection = nullptr;        // multi-select: receives StockEntry*
    CStringArray m_blockGroups;               // the section names of block.def

    // Reads the names of a block.def section (null: the section names) into list; tests count.
    using BlockDefReader = int (*)(LPCSTR section, CStringArray& list, LPCSTR file);
    static BlockDefReader SetBlockDefReader(BlockDefReader reader);  // null: the real one

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Lists, rows and tabs (drivers and tests).
    CVelListCtrlBase& LeftList() { return m_leftList; }
    CVelListCtrlBase& RightList() { return m_rightList; }
    CTreeCtrl& BlockTree() { return m_tree; }
    int GetStockCount() const;
    const StockEntry* GetStockAt(int row) const;
    // Selects the left row (its notice follows, as for a click); false when out of range.
    bool SelectLeftRow(int row);
    int FindLeftRow(DWORD_PTR data) const;
    // Selects the right row and sets its selection mark.
    bool SelectStockRow(int row, bool addToSelection = false);
    void SelectTab(int index);
    int GetTabIndex() const;
    void DeliverStock(const StockEntry* pStock);

    DECLARE_MESSAGE_MAP()

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTabChanged(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnTreeSelChanged(NMHDR* pNotify, LRESULT* pResult);
    afx_msg LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);

private:
    enum class Page { Categories, SystemTree, UserBlocks, Overlay, Group };
    bool IsMode(WORD mode) const { return (m_nMode & mode) != 0; }
    bool AllowsBlockDef() const;
    void FillBlockTree();
    void FillCategoryList(bool useExclusions);
    void AppendBlockNames(int kind);
    void AddLeftRow(const CString& text, DWORD_PTR data, int image);
    void ShowTree(bool show);
    void FillRightFromBlock(const CString& name);
    void FillRightFromCategory(MarketType word);
    void FillOverlayRows();
    void AddStockRow(const StockEntry* pStock);
    void SetupGroupTabs();
    void UpdateOkButton();
    void LayOut(int cx, int cy);

    CVelTabCtrl m_tab;
    CVelListCtrlBase m_leftList;
    CVelListCtrlBase m_rightList;
    CTreeCtrl m_tree;
    CImageList m_treeImages;
    Page m_page = Page::Categories;
};
