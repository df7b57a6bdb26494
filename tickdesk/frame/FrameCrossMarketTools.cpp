#include "tickdesk/frame/FrameCrossMarketTools.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "platform/classlib/InProcessMessage.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/FavouriteGroups.h"
#include "tickdesk/pageviews/IndicatorTabStrip.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/tools/ComparisonRequestHooks.h"
#include "tickdesk/tools/DlgUniteAnalysis.h"
#include "tickdesk/tools/TLFXdlg.h"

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

constexpr int kTechnicalFormula = 1;
constexpr WPARAM kDragIndicatorList = 4103;

CExpression* FindArbitrageFormula(const char* name) { return FindExpressionByName(name, kTechnicalFormula); }

// The arbitrage page (its frame opened when none is) shows the stock with the indicators and
// asks for its data again.
int ShowOnArbitragePage(const StockEntry* stock, const CStringArray& indicators)
{
    CZqChildFrame* frame = GetFrameDragServices().FindPageFrame(kArbitragePageType);
    if (frame == nullptr)
        return 1;
    CViewCutPage* page = frame->GetActiveCutPage();
    if (page == nullptr || page->GetSafeHwnd() == NULL)
        return 2;
    page->ShowStock(stock, 0, 0, nullptr);
    static const UINT drag = ::RegisterWindowMessageA("Compile Drag Data");
    AfxSendInProcess(page->GetSafeHwnd(), drag, kDragIndicatorList, reinterpret_cast<LPARAM>(&indicators));
    frame->RefreshPageData();
    return 0;
}

// The favourite combination's indicators from the profile, entry 0 its name; nothing when it
// has no entry.
void ReadArbitrageFavourite(const char* name, CStringArray& indicators)
{
    std::vector<NamedStringList> entries;
    if (ReadFavouriteGroups(name, entries) == 0)
        return;
    indicators.Add(name);
    for (const NamedStringList& entry : entries)
        indicators.Add(entry.name);
}

}  // namespace

void InstallCrossMarketTools()
{
    SetUniteAnalysisDialogMaker(&MakeUniteAnalysisDialog);
    // The A/H comparison's securities join the push list of the request road.
    ComparisonRequestHooks hooks;
    hooks.setPushStocks = &SetComparisonPushStocks;
    hooks.buildPushRequests = &BuildPushRequests;
    SetComparisonRequestHooks(hooks);
    // 30268: the arbitrage dialog compiles "TLFX" and shows it on the arbitrage page with the
    // indicators of the favourite combination "套利分析" ("TLFX" alone without one).
    ArbitrageServices arbitrage;
    arbitrage.findFormula = &FindArbitrageFormula;
    arbitrage.showOnPage = &ShowOnArbitragePage;
    arbitrage.readFavourite = &ReadArbitrageFavourite;
    SetArbitrageServices(arbitrage);
}
