// The stock quote panel beside a chart, for a person to look at (scripts/screenshot.sh
// quote_panel_demo): a base view hosts the panel of the first Shanghai share of the demo
// market and the list of its trades below it; their requests go through the dispatcher and
// the local data store answers them, as a server would, into the view's answer road.
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "commlib/LinkwireMessages.h"
#include "chartlib/quotepanels/DrawRStockInfo.h"
#include "chartlib/quotepanels/DrawRTickDetail.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/LocalDataSource.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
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

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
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
    frame.CreateEx(0, nullptr, "个股-右小图基本信息", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 590, NULL, NULL);
    auto* view = new CZqBaseView;  // deletes itself with its window
    CRect client;
    frame.GetClientRect(&client);
    view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, &frame, AFX_IDW_PANE_FIRST);
    MainDataObject data;
    view->SetDataObject(&data);
    view->OnInitialUpdate();

    auto* panel = new CDrawRStockInfo(nullptr, kStockInfoStock);  // the view deletes it
    panel->SetHost(view);
    panel->BuildRows(view);
    panel->SetStocks(share, 1, view);
    CRect area;
    view->GetDrawRect(area);
    CRect left(area.left, area.top, area.left + 300, area.bottom);
    panel->SetBounds(&left, view);
    view->m_objects.AddTail(panel);
    // The day's trades, newest at the bottom: under the panel in a pane, beside it here so
    // that both fit the demo's screen.
    auto* ticks = new CDrawRTickDetail(nullptr);
    ticks->SetHost(view);
    ticks->AddStyle(kTableHeader);  // the pane's style: column titles over the list
    ticks->SetListKind(view, 0);
    ticks->SetStocks(share, 1, view);
    CRect right(area.left + 304, area.top, area.right, area.bottom);
    ticks->SetBounds(&right, view);
    view->m_objects.AddTail(ticks);

    LocalDataSource source(view->GetSafeHwnd(), GetCommDataMessage());
    g_source = &source;
    SetDataRequestSender(AnswerLocally);
    DispatchArgs batch(AdvanceRequestSequence(1), kDispatchAtOnce);
    int16_t length = 0;
    if (uint8_t* request = panel->BuildRequest(0, batch.sequence, &length, 0, 0, 0, 0))
        batch.AddPacket(request, length);
    if (uint8_t* request = ticks->BuildTickRequest(static_cast<uint8_t>(batch.sequence), &length))
        batch.AddPacket(request, length);
    DispatchDataRequests(batch);

    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0 && frame.IsWindow()) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    SetDataRequestSender(nullptr);
    g_source = nullptr;
    return 0;
}
