// CDlgAddToBlock: the modal block dialog through which a window picks a block: the categories
// ("自定义板块" of UsrDefblock.def, then the sections of block.def), the blocks of the chosen
// category and the stocks of the chosen block. OK sends the block's name to the parent with
// "Compile Data" 2. The caption follows the caller's mode.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kAddToBlockDialog = 1098;
constexpr UINT kAddToBlockCategories = 10129;
constexpr UINT kAddToBlockBlocks = 1038;
constexpr UINT kAddToBlockStocks = 1037;
constexpr UINT kAddToBlockCount = 1309;
constexpr uint32_t kAddToBlockPickMode = 0x40;          // screening results: OK only reports
constexpr uint32_t kAddToBlockSettingsMode = 0xF300F3;  // analysis tables and result grids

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

protected:
    DECLARE_MESSAGE_MAP()

private:
    void FillCategories();
    void FillBlocks(const CString& category);
    void FillStocks(const CString& block);

    uint32_t m_nMode;
};
