#include "tickdesk/frame/FrameBlockDialogs.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/pageviews/ReportCommandDialogs.h"
#include "tickdesk/tools/BlockIncludeDlg.h"
#include "tickdesk/tools/DlgAddToBlock.h"

namespace {

// The frame's single-dialog slot over the tools' window.
class BlockIncludeDialog final : public StockDialog {
public:
    explicit BlockIncludeDialog(CWnd* pParent) : m_dialog(nullptr, pParent) {}
    void SetStock(const StockKey* pStock) override
    {
        if (pStock != nullptr)
            m_dialog.SetStock(FindStock(pStock, false));
    }
    void RefreshList() override { m_dialog.Fill(); }
    void ShowAnimated() override
    {
        if (m_dialog.m_hWnd != NULL)
            m_dialog.ShowWindowAnimated(SW_SHOW);
    }

private:
    CBlockIncludeDlg m_dialog;
};

StockDialog* MakeBlockIncludeDialog(CWnd* pParent) { return new BlockIncludeDialog(pParent); }

// The page views' block dialog (modes 4 and 8): what the dialog answered.
int RunAddToBlock(CWnd* pParent, int nMode)
{
    CDlgAddToBlock dialog(static_cast<uint32_t>(nMode), pParent);
    return static_cast<int>(dialog.DoModal());
}

}  // namespace

void InstallBlockDialogServices()
{
    SetBlockIncludeDialogMaker(&MakeBlockIncludeDialog);
    SetAddToBlockDialog(&RunAddToBlock);
}
