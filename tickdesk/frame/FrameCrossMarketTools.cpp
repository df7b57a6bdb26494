#include "tickdesk/frame/FrameCrossMarketTools.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/tools/ComparisonRequestHooks.h"
#include "tickdesk/tools/DlgUniteAnalysis.h"

namespace {

// The frame's single-dialog slot over the tools' window; the dialog's captions of new
// columns come from the column dictionary.
class UniteAnalysisDialog final : public StockDialog {
public:
    explicit UniteAnalysisDialog(CWnd* pParent) : m_dialog(pParent, &GetColumnName) {}
    void SetStock(const StockKey*) override {}
    void RefreshList() override {}
    void ShowAnimated() override
    {
        if (m_dialog.m_hWnd != NULL)
            m_dialog.ShowWindowAnimated(SW_SHOW);
    }

private:
    CDlgUniteAnalysis m_dialog;
};

StockDialog* MakeUniteAnalysisDialog(CWnd* pParent) { return new UniteAnalysisDialog(pParent); }

}  // namespace

void InstallCrossMarketTools()
{
    SetUniteAnalysisDialogMaker(&MakeUniteAnalysisDialog);
    // The A/H comparison's securities join the push list of the request road.
    ComparisonRequestHooks hooks;
    hooks.setPushStocks = &SetComparisonPushStocks;
    hooks.buildPushRequests = &BuildPushRequests;
    SetComparisonRequestHooks(hooks);
}
