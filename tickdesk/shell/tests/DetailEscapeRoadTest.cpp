// Escape in the started program's detail table (F1 on the minute page of 600000): the chart
// page's window comes forward and, through the start-up's resume, asks for its data again.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/pageviews/ViewDetail.h"
#include "tickdesk/reports/GridTableDetailBase.h"

namespace {

int g_requests = 0;
void CountRequest(const void* composite, int length, uint32_t flags, int kind)
{
    ++g_requests;
    SendRequestToServer(composite, length, flags, kind);
}

class DetailEscapeRoad : public demo_road::DemoProgramRoad {
protected:
    // F1 on the chart page, then Escape in the detail table: the requests sent after Escape.
    int EscapeFromDetails(CZqChildFrame* chart, CViewCutPage* page)
    {
        page->SendMessage(WM_KEYDOWN, VK_F1, 1);
        demo_road::Pump();
        CZqChildFrame* detail = GetActiveChildFrame();
        auto* view = detail != nullptr ? dynamic_cast<CViewDetail*>(detail->GetActiveView()) : nullptr;
        EXPECT_NE(view, nullptr) << "F1 brings the detail page forward";
        if (view == nullptr || view->GetDetailTable() == nullptr)
            return -1;
        FlushPendingRequests();
        g_requests = 0;
        SetDataRequestSender(CountRequest);
        view->GetDetailTable()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
        demo_road::Pump();
        FlushPendingRequests();
        SetDataRequestSender(previousSender);
        EXPECT_EQ(GetActiveChildFrame(), chart) << "Escape brings the chart page's window forward";
        return g_requests;
    }
};

TEST_F(DetailEscapeRoad, TheChartPageThatComesForwardAsksForItsDataAgain)
{
    CViewCutPage* page = OpenMinutePage("600000");
    ASSERT_NE(page, nullptr);
    CZqChildFrame* chart = GetActiveChildFrame();
    // A first round without the start-up's resume.
    CGridTableDetailBase::SetResumeActiveView(nullptr);
    const int without = EscapeFromDetails(chart, page);
    ASSERT_GE(without, 0);
    InstallDetailPage();  // the start-up's resume again
    const int with = EscapeFromDetails(chart, page);
    EXPECT_GT(with, without) << "the page asked for its data again after Escape";
}

}  // namespace
