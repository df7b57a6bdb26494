// The stock title bar and the price-volume chart in a base view, filled from the local data
// store's answers for a share of the demo market, as a server would answer them.
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"
#include <gtest/gtest.h>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/quotepanels/DrawRPriceVolume.h"
#include "chartlib/quotepanels/DrawRStockTitle.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "commlib/LinkwireMessages.h"
#include "datastore/LocalDataSource.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {

// The test's sender is a plain function and cannot carry an object, so the store that answers is
// reached through this pointer. A request goes from the title and the chart into one batch,
// through the dispatcher to AnswerLocally and on to the store, which was built with the view's
// window and message.
LocalDataSource* g_source = nullptr;

void AnswerLocally(const void* composite, int length, uint32_t, int)
{
    // Null outside the span in which the test's source exists; a request sent then is dropped.
    if (g_source != nullptr)
        g_source->AnswerRequest(composite, length, 1);
}

class CountingTitle : public CDrawRStockTitle {
public:
    using CDrawRStockTitle::CDrawRStockTitle;
    int OnUpdate(void* notice, CZqView* view) override
    {
        // The base class does the real work. Its result is added up, so an update that returns 0
        // leaves the count, and the wait below, unchanged.
        const int taken = CDrawRStockTitle::OnUpdate(notice, view);
        answers += taken;
        return taken;
    }
    int answers = 0;
};

TEST(QuotePanelStore, TheTitleAndThePriceVolumeChartFillFromTheStoresAnswers)
{
    GetPublicData()->LoadDefaults();
    const CString savedFolder = GetModuleFolder();
    ServerMarket market;
    std::string error;
    ASSERT_TRUE(market.Open(DemoWindowMarketFolder("qp_store_test"), DemoWindowMarketOptions(), error)) << error;
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    const StockEntry* share = FindStock(&key, false);
    // Fatal, since the share is handed to both objects and read again at the end.
    ASSERT_NE(nullptr, share);

    CWnd frame;
    frame.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 600, 400, NULL, NULL);
    auto* view = new CZqBaseView;  // deletes itself, and the objects it holds, with its window
    view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &frame, AFX_IDW_PANE_FIRST);
    MainDataObject data;
    view->SetDataObject(&data);
    view->OnInitialUpdate();
    auto* title = new CountingTitle(nullptr);
    title->SetHost(view);
    title->BuildRows(view);
    title->SetStocks(share, 1, view);
    view->m_objects.AddTail(title);
    auto* chart = new CDrawRPriceVolume(CRect(), 60, 30, 30, 40);
    chart->SetHost(view);
    chart->SetStock(share, 1, view);
    const CRect chartArea(300, 0, 600, 400);
    chart->SetBounds(&chartArea, view);
    view->m_objects.AddTail(chart);

    LocalDataSource source(view->GetSafeHwnd(), GetCommDataMessage());
    g_source = &source;
    const DataRequestSender savedSender = GetDataRequestSender();
    SetDataRequestSender(AnswerLocally);
    DispatchArgs batch(AdvanceRequestSequence(1), kDispatchAtOnce);
    // The casts give the list one element type. Both requests carry the batch's sequence number.
    for (CZqDrawObj* object : {static_cast<CZqDrawObj*>(title), static_cast<CZqDrawObj*>(chart)}) {
        int16_t length = 0;
        // An object that returns null has nothing to ask and adds no packet.
        if (uint8_t* request = object->BuildRequest(0, batch.sequence, &length, 0, 0, 0, 0))
            batch.AddPacket(request, length);
    }
    DispatchDataRequests(batch);
    const DWORD until = ::GetTickCount() + 5000;
    MSG msg;
    // Pumps until both objects are filled or five seconds pass; one filled object alone does not
    // end the wait.
    while ((title->answers == 0 || chart->levels.empty()) && ::GetTickCount() < until) {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
    EXPECT_GT(title->answers, 0) << "the 0x0201 answer never reached the title";
    ASSERT_FALSE(chart->levels.empty()) << "the 0x0601 answer brought no levels";
    // The levels hold the day's volume at most, split into buys and sells, highest price first.
    int64_t total = 0;
    for (size_t i = 0; i < chart->levels.size(); ++i) {
        // The cast makes the addition 64-bit, so large volumes do not overflow before they reach
        // the total.
        total += chart->levels[i].buyVolume + static_cast<int64_t>(chart->levels[i].sellVolume);
        if (i > 0) {
            // Strictly greater: two levels at the same price fail too.
            EXPECT_GT(chart->levels[i - 1].price, chart->levels[i].price);
        }
    }
    EXPECT_GT(total, 0);
    EXPECT_LE(total, chart->lastCumulative);
    EXPECT_EQ(share->previousClose, chart->referencePrice);

    SetDataRequestSender(savedSender);
    g_source = nullptr;
    // Destroys the child view and its objects while the locals they were given, data and source,
    // still exist; left to scope exit, those two would go before the frame.
    frame.DestroyWindow();
    market.Close();
    SetModuleFolder(savedFolder);
}

}  // namespace
