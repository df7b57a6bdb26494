// CDlgAddToBlock: the modal block dialog through which a window picks a block: the categories
// ("自定义板块" of UsrDefblock.def, then the sections of block.def), the blocks of the chosen
// category and the stocks of the chosen block. OK sends the block's name to the parent with
// "Compile Data" 2. The caption follows the caller's mode.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kAddToBlockDialog = 1098;
constexpr UINT kAddToBlockCategories = 10129;
constexpr UINT kAddToBlockBlocks = 1038;
constexpr UINT kAddToBlockStocks = 1037;
constexpr UINT kAddToBlockCount = 1309;
constexpr UINT kAddToBlockNew = 1517;
constexpr UINT kAddToBlockRename = 259;
constexpr UINT kAddToBlockClear = 1291;
constexpr UINT kAddToBlockDelete = 1031;
constexpr UINT kAddToBlockAddCodes = 1011;
constexpr UINT kAddToBlockDeleteCodes = 1010;
constexpr uint32_t kAddToBlockAddMode = 2;           // "添加到板块...": OK may add the page's stocks
constexpr uint32_t kAddToBlockUserMode = 8;          // "自定义板块": block maintenance
constexpr uint32_t kAddToBlockPickMode = 0x40;          // screening results: OK only reports
constexpr uint32_t kAddToBlockSettingsMode = 0xF300F3;  // analysis tables and result grids

// Asks for a block name (caption, the name to start from): false when the user cancelled.
using BlockNamePrompt = bool (*)(CWnd* pParent, LPCSTR caption, CString& name);
// Null restores the name dialog. The previous one.
BlockNamePrompt SetBlockNamePrompt(BlockNamePrompt prompt);

class StockEntry;

class CDlgAddToBlock : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgAddToBlock)
public:
    CDlgAddToBlock(uint32_t nMode, CWnd* pParent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCategoryChanged();
    void OnBlockChanged();

    // The caption of a mode.
    static const char* CaptionOfMode(uint32_t nMode);
    CString GetSelectedBlock() const;

    // Block maintenance (the user blocks of "自定义板块"; 自选板块 is never renamed or deleted).
    void OnNewBlock();
    void OnRenameBlock();
    void OnClearBlock();
    void OnDeleteBlock();
    void OnAddCodes();
    void OnDeleteCodes();
    // Appends the stock to the selected block and its list: FALSE without a block.
    BOOL AddStockToBlock(StockEntry* pStock);

protected:
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FillCategories();
    void FillBlocks(const CString& category);
    void FillStocks(const CString& block);
    void UpdateButtons();
    void ShowCount(const CString& block);
    CString CurrentCategory() const;
    bool HasBlockRow(const CString& name) const;
    void EnsureSelfSelectedBlockFile();

    std::vector<StockEntry*> m_stocks;  // the stock list's rows

    uint32_t m_nMode;
};
