#include "tickdesk/frame/FrameBlockDialogs.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/tools/BlockIncludeDlg.h"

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

}  // namespace

void InstallBlockDialogServices() { SetBlockIncludeDialogMaker(&MakeBlockIncludeDialog); }
