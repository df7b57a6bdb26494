#include "tickdesk/pageviews/PageForecast.h"
#include <algorithm>
#include <memory>
#include <vector>
#include "chartlib/objects/ChartDates.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "tickdesk/pageviews/PageMenuCommands.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/tools/ForecastSeries.h"
#include "tickdesk/tools/FutureDlg.h"

namespace {

class KLineForecastSeries : public ForecastSeries {
public:
    KLineForecastSeries(CCutTechAnalysis* pane, KLineDataSet* data, CViewCutPage* page) : m_pane(pane), m_data(data), m_page(page) {}

    StockKey Key() const override { return m_data->stockKey; }
    int PeriodType() const override { return m_pane->GetPeriodType(); }
    // The pane keeps minute bars under the chart's own keys; the dialog reads stored dates.
    std::vector<BarRecord> Bars() const override
    {
        const BarRecord* bars = m_data->GetBars();
        std::vector<BarRecord> list =
            bars != nullptr ? std::vector<BarRecord>(bars, bars + m_data->barCount) : std::vector<BarRecord>();
        if (IsMinutePeriodType(PeriodType()))
            for (BarRecord& bar : list)
                bar.date = static_cast<int32_t>(ChartMinuteKeyToStored(static_cast<uint32_t>(bar.date)));
        return list;
    }
    void StoreBar(const BarRecord& stored) override
    {
        BarRecord bar = stored;
        if (IsMinutePeriodType(PeriodType()))
            bar.date = static_cast<int32_t>(StoredMinuteKeyToChart(static_cast<uint32_t>(bar.date)));
        // The series' own bars take it (the last replaced when of the same date); the pane
        // merges them by its rule and derives its figures again.
        const BarRecord* raw = m_data->RawBars();
        std::vector<BarRecord> list = raw != nullptr ? std::vector<BarRecord>(raw, raw + m_data->rawBarCount)
                                                     : std::vector<BarRecord>();
        if (!list.empty() && list.back().date == bar.date)
            list.back() = bar;
        else
            list.push_back(bar);
        const CDrawTechKLine* main = m_pane->GetFigure(kFigureMainKLine);
        const bool endShown = main == nullptr || main->VisibleEnd() >= main->barCount;
        const int first = main != nullptr ? main->firstVisible : 0;
        m_data->ReplaceBars(list.data(), static_cast<int>(list.size()));
        KeepPlace(endShown, first);
        if (m_page != nullptr && m_page->GetSafeHwnd() != NULL)
            m_page->Invalidate(FALSE);
    }

private:
    // A replaced table starts the figures over at its first bar. Where the last bar was shown
    // the new one is shown beside it; elsewhere the figures keep their first bar.
    void KeepPlace(bool endShown, int first)
    {
        const CDrawTechKLine* main = m_pane->GetFigure(kFigureMainKLine);
        if (main == nullptr || m_page == nullptr)
            return;
        const int target = endShown ? std::max(0, main->barCount - main->visibleCount) : first;
        for (INT_PTR i = 0; i < m_pane->children.GetSize(); ++i)
            if (auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(m_pane->children.GetAt(i))))
                figure->ScrollTo(m_page, target);
    }

    CCutTechAnalysis* m_pane;
    KLineDataSet* m_data;
    CViewCutPage* m_page;
};

}  // namespace

int RunPageForecast(CViewCutPage* pPage)
{
    CCutTechAnalysis* pane = PageTechAnalysisPane(pPage);
    if (pane == nullptr)
        return 0;
    std::vector<std::unique_ptr<KLineForecastSeries>> owned;
    std::vector<ForecastSeries*> series;
    for (int i = 0; i < pane->dataSets.GetSize(); ++i) {
        KLineDataSet* data = pane->dataSets.GetAt(i);
        if (data == nullptr || data->barCount <= 0)
            continue;
        owned.push_back(std::make_unique<KLineForecastSeries>(pane, data, pPage));
        series.push_back(owned.back().get());
    }
    if (series.empty())
        return 0;
    CFutureDlg dialog(series, pPage);
    dialog.DoModal();
    return 1;
}
