// The stock quote panels beside a chart, for a person to look at (scripts/screenshot.sh
// quote_panel_demo): a base view hosts the title bar and the quote panel of the first
// Shanghai share of the demo market, its price-volume chart, its fund-flow figure and the
// list of its trades. The
// requests go through the dispatcher and the local data store answers them, as a server
// would, into the view's answer road; the fund flow, which the store does not keep, comes
// from an answer made here. With "hk" on the command line it shows the Hong Kong panels of a
// fixture stock instead, with "hkqueue" its queues and related securities.
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"
#include <string_view>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "commlib/LinkwireMessages.h"
#include "chartlib/quotepanels/DrawRFundFlow.h"
#include "chartlib/quotepanels/DrawRPriceVolume.h"
#include "chartlib/quotepanels/DrawRStockInfo.h"
#include "chartlib/quotepanels/DrawRStockTitle.h"
#include "chartlib/quotepanels/DrawRTickDetail.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/LocalDataSource.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/tests/demo/HKPanelDemo.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {

LocalDataSource* g_source = nullptr;

void AnswerLocally(const void* composite, int length, uint32_t, int)
{
    if (g_source != nullptr)
        g_source->AnswerRequest(composite, length, 1);
}

// The demo market's first Shanghai A share.
const StockEntry* FirstShanghaiShare()
{
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    return FindStock(&key, false);
}

// A fund-flow answer for the share: inflow and outflow in yuan of the four order sizes.
void FeedFundFlow(CDrawRFundFlow& flow, const StockEntry& share, CZqView* view)
{
    const float in[4] = {3.2e7f, 1.8e7f, 2.6e7f, 1.1e7f};
    const float out[4] = {2.1e7f, 2.4e7f, 1.9e7f, 1.5e7f};
    std::vector<uint8_t> answer(20 + 10 + 4 * 30, 0);
    PutValue<uint16_t>(answer.data(), 0, kFundFlowRequest);
    PutValue(answer.data(), 8, share.key);
    PutValue<uint16_t>(answer.data(), 16, 1);
    PutValue(answer.data(), 20, share.key);
    for (int i = 0; i < 4; ++i) {
        PutValue<float>(answer.data(), 30 + 30 * static_cast<size_t>(i) + 8, in[i]);
        PutValue<float>(answer.data(), 30 + 30 * static_cast<size_t>(i) + 12, out[i]);
    }
    CommNotify notice{};
    notice.size = sizeof notice;
    notice.event = kCommReceived;
    notice.subKind = kCommComplete;
    notice.total = static_cast<int32_t>(answer.size());
    notice.data = answer.data();
    flow.OnUpdate(&notice, view);
}

int RunMessages(CWnd& frame)
{
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0 && frame.IsWindow()) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    GetPublicData()->LoadDefaults();
    ServerMarket market;
    if (!OpenDemoWindowMarket(market, "quote_panel_demo"))
        return 1;
    const StockEntry* share = FirstShanghaiShare();
    if (share == nullptr) {
        ::MessageBoxA(nullptr, "no Shanghai share", "quote_panel_demo", MB_OK);
        return 1;
    }

    CWnd frame;
    frame.CreateEx(0, nullptr, "个股-右小图", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 620, NULL, NULL);
    auto* view = new CZqBaseView;  // deletes itself with its window
    CRect client;
    frame.GetClientRect(&client);
    view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, &frame, AFX_IDW_PANE_FIRST);
    MainDataObject data;
    view->SetDataObject(&data);
    view->OnInitialUpdate();
    CRect area;
    view->GetDrawRect(area);
    const int column = 300;
    const std::string_view mode = commandLine != nullptr ? commandLine : "";
    if (mode == "hk" || mode == "hkqueue") {
        if (mode == "hk")
            AddHongKongPanels(view, area);
        else
            AddHongKongQueues(view, area);
        return RunMessages(frame);
    }

    // The view deletes the objects it holds.
    auto* title = new CDrawRStockTitle(nullptr);
    title->SetHost(view);
    title->BuildRows(view);
    title->SetStocks(share, 1, view);
    const CRect titleArea(area.left, area.top, area.left + column, area.top + 24);
    title->SetBounds(&titleArea, view);
    view->m_objects.AddTail(title);

    auto* panel = new CDrawRStockInfo(nullptr, kStockInfoStock);
    panel->SetHost(view);
    panel->BuildRows(view);
    panel->SetStocks(share, 1, view);
    const CRect panelArea(area.left, titleArea.bottom, area.left + column, area.bottom);
    panel->SetBounds(&panelArea, view);
    view->m_objects.AddTail(panel);

    auto* chart = new CDrawRPriceVolume(CRect(), 60, 30, 30, 40);
    chart->SetHost(view);
    chart->AddStyle(kPriceVolumeShortCaptions);
    chart->SetStock(share, 1, view);
    const CRect chartArea(area.left + column, area.top, area.left + 2 * column, area.top + area.Height() / 2);
    chart->SetBounds(&chartArea, view);
    view->m_objects.AddTail(chart);

    auto* flow = new CDrawRFundFlow(CRect(area.left + column, chartArea.bottom, area.left + 2 * column, area.bottom));
    flow->SetHost(view);
    flow->SetStock(share);
    view->m_objects.AddTail(flow);
    FeedFundFlow(*flow, *share, view);

    // The day's trades, newest at the bottom: under the panel in a pane, in a column of its
    // own here so that everything fits the demo's screen.
    auto* ticks = new CDrawRTickDetail(nullptr);
    ticks->SetHost(view);
    ticks->AddStyle(kTableHeader);  // the pane's style: column titles over the list
    ticks->SetListKind(view, 0);
    ticks->SetStocks(share, 1, view);
    const CRect tickArea(area.left + 2 * column + 4, area.top, area.right, area.bottom);
    ticks->SetBounds(&tickArea, view);
    view->m_objects.AddTail(ticks);

    LocalDataSource source(view->GetSafeHwnd(), GetCommDataMessage());
    g_source = &source;
    SetDataRequestSender(AnswerLocally);
    DispatchArgs batch(AdvanceRequestSequence(1), kDispatchAtOnce);
    for (CZqDrawObj* object : {static_cast<CZqDrawObj*>(title), static_cast<CZqDrawObj*>(panel),
                               static_cast<CZqDrawObj*>(chart)}) {
        int16_t length = 0;
        if (uint8_t* request = object->BuildRequest(0, batch.sequence, &length, 0, 0, 0, 0))
            batch.AddPacket(request, length);
    }
    int16_t tickLength = 0;
    if (uint8_t* request = ticks->BuildTickRequest(static_cast<uint8_t>(batch.sequence), &tickLength))
        batch.AddPacket(request, tickLength);
    DispatchDataRequests(batch);

    RunMessages(frame);
    SetDataRequestSender(nullptr);
    g_source = nullptr;
    return 0;
}
