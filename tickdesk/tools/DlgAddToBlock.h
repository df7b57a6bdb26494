// CDlgAddToBlock: the modal block dialog through which the user maintains blocks and a window
// picks one: the categories ("自定义板块" of UsrDefblock.def, then the sections of block.def),
// the blocks of the chosen category and the stocks of the chosen block, in skinned lists. OK
// sends the block's name to the parent with "Compile Data" 2. The caption and what the lists
// allow follow the caller's mode.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelListCtrlBase.h"

constexpr UINT kAddToBlockDialog = 1098;
constexpr UINT kAddToBlockCategories = 10129;
constexpr UINT kAddToBlockBlocks = 1038;
constexpr UINT kAddToBlockStocks = 1037;
constexpr UINT kAddToBlockCount = 1309;
constexpr UINT kAddToBlockFieldGroup = 10178;
constexpr UINT kAddToBlockHint = 10316;
constexpr UINT kAddToBlockNew = 1517;
constexpr UINT kAddToBlockRename = 259;
constexpr UINT kAddToBlockClear = 1291;
constexpr UINT kAddToBlockDelete = 1031;
constexpr UINT kAddToBlockAddCodes = 1011;
constexpr UINT kAddToBlockDeleteCodes = 1010;
constexpr UINT kAddToBlockWizard = 1012;
constexpr UINT kAddToBlockIcon = 10111;
constexpr uint32_t kAddToBlockAddMode = 2;           // "添加到板块...": OK may add the page's stocks
constexpr uint32_t kAddToBlockViewMode = 4;          // "查看系统板块": sorted, no label editing
constexpr uint32_t kAddToBlockUserMode = 8;          // "自定义板块": block maintenance
constexpr uint32_t kAddToBlockSaveMode = 16;         // "保存到板块..."
constexpr uint32_t kAddToBlockChooseMode = 32;       // "选择板块..."
constexpr uint32_t kAddToBlockPickMode = 0x40;       // screening results: OK only reports
constexpr uint32_t kAddToBlockSettingsMode = 0xF300F3;  // analysis tables and result grids
constexpr char kAddToBlockTitleSection[] = "报表TAB对应的抬头";

// Asks for a new block's name (caption, the name to start from): false when the user cancelled.
using BlockNamePrompt = bool (*)(CWnd* pParent, LPCSTR caption, CString& name);
// Null restores the name dialog. The previous one.
BlockNamePrompt SetBlockNamePrompt(BlockNamePrompt prompt);

class StockEntry;

class CDlgAddToBlock : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgAddToBlock)
public:
    CDlgAddToBlock(uint32_t nMode, CWnd* pParent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The caption of a mode.
    static const char* CaptionOfMode(uint32_t nMode);
    CString GetSelectedBlock() const;
    const CString& GetCurrentCategory() const { return m_strCategory; }
    CVelListCtrlBase& Categories() { return m_categories; }
    CVelListCtrlBase& Blocks() { return m_blocks; }
    CVelListCtrlBase& Stocks() { return m_stocks; }
    // Selects and focuses the row of a list, as a click does (the list's notice follows).
    static void SelectRow(CListCtrl& list, int row);

    // Block maintenance (the user blocks of "自定义板块"; 自选板块 is never renamed or deleted).
    void OnNewBlock();
    void OnRenameBlock();
    void OnClearBlock();
    void OnDeleteBlock();
    void OnAddCodes();
    void OnDeleteCodes();
    void OnDeleteCategory();
    void OnBlockWizard();
    void OnFieldGroupChanged();
    // Appends the stock to the selected block and its list: FALSE without a block.
    BOOL AddStockToBlock(StockEntry* pStock);

protected:
    afx_msg LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnBeginLabelEdit(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnEndLabelEdit(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillFieldGroupCombo();
    void LoadSystemCategories();
    void SetCaptionByMode();
    void FillCategoryList();
    void FillBlockList(const CString& category);
    void LoadBlockStocks(const CString& block);
    void UpdateButtons();
    void EnsureSelfSelectedBlockFile();
    void ShowCount(const CString& block, LPCSTR format);
    void CategoryChosen();
    bool HasBlockRow(const CString& name, int except = -1) const;
    bool IsSystemCategory(const CString& name) const;
    bool IsProtectedCategory(const CString& name) const;
    int FindRow(CListCtrl& list, const CString& text) const;
    // The rename of a block row to the typed text: true when the row takes it.
    bool RenameBlock(int row, CString text);
    void DropBlocksOn(POINT screen);
    void ShowStockInFrame();
    void FillMarketCategory(uint32_t category);
    void AddStockRow(StockEntry* pStock);
    void SelectFieldGroupOf(const CString& block);
    void NotifyBlocksChanged();
    void Relayout();

    CVelListCtrlBase m_categories;
    CVelListCtrlBase m_blocks;
    CVelListCtrlBase m_stocks;
    CStringArray m_systemCategories;  // the sections of block.def
    CString m_strCategory;            // the row last chosen in the category list
    CString m_strEditFrom;            // the block name a label edit started from
    uint32_t m_nMode;
    HWND m_hRequester;  // the window a pick answers
};
