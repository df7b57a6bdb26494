// The minute page of a demo security, for a person to look at (scripts/screenshot.sh
// minute_page_demo): a base view opens the minute pane of 600000 of the demo market, the
// pane's own requests go through the dispatcher and the local data store answers them into
// the view's answer road, as a server would. The price and average lines over the day, the
// previous close, the volume sticks and the times from 09:30 to 15:00. The right-hand column
// beside it: the title and basic-info table of the security and its tick details under them.
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/panes/CutRBottom.h"
#include "chartlib/panes/CutRMainManager.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/quotepanels/DrawRCrossTip.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "commlib/LinkwireMessages.h"
#include "datastore/LocalDataSource.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/CommNotify.h"
#include "shared/market/RequestSequence.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "datastore/IntradayStore.h"
#include "shared/market/PacketBytes.h"
#include "chartlib/objects/ZqDrawObj.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {

LocalDataSource* g_source = nullptr;
constexpr int kColumnWidth = 280;  // the right-hand column

void AnswerLocally(const void* composite, int length, uint32_t, int)
{
    if (g_source != nullptr)
        g_source->AnswerRequest(composite, length, 1);
}

// The store files its minutes with their average after the price; the day chart the server
// sends carries the cumulative volume there. The demo sends the pane that answer, made from
// the store's minutes, after the store's own.
std::vector<uint8_t> DayChartAnswer(const StockKey& key, int32_t requester)
{
    std::vector<uint8_t> block;
    int count = 0;
    const uint8_t* minutes = ReadMinuteData(key, block, count);
    if (minutes == nullptr || count <= 0)
        return {};
    count = std::min(count, 241);
    std::vector<uint8_t> answer(312 + 8 * static_cast<size_t>(count), 0);
    PutValue<uint16_t>(answer.data(), 0, 0x0301);
    answer[2] = AdvanceRequestSequence(0);
    PutValue(answer.data(), 4, requester);
    PutValue(answer.data(), 8, key);
    PutValue<int16_t>(answer.data(), 16, static_cast<int16_t>(count));
    for (int i = 0; i < count; ++i) {
        const uint8_t* minute = minutes + static_cast<size_t>(i) * kMinuteRecordSize;
        std::memcpy(answer.data() + 312 + 8 * static_cast<size_t>(i), minute, 4);          // price
        std::memcpy(answer.data() + 316 + 8 * static_cast<size_t>(i), minute + 12, 4);     // the day's volume
        if (i == 0)
            std::memcpy(answer.data() + 200, minute, 4);  // the open
    }
    return answer;
}

// The page's keys reach its pane first, as on a chart page.
class MinutePageView : public CZqBaseView {
public:
    int OnPageKey(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        CCutBase* pane = GetActivePane();
        return pane != nullptr && pane->OnKeyDown(nChar, nRepCnt, nFlags, this) != 0 ? 1 : 0;
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    GetPublicData()->LoadDefaults();
    InstallChartFigureServices();  // the figures' painters: grid, frame and axis texts
    ServerMarket market;
    if (!OpenDemoWindowMarket(market, "minute_page_demo"))
        return 1;
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    StockEntry* share = FindStock(&key, false);
    if (share == nullptr) {
        ::MessageBoxA(nullptr, "no 600000 in the demo market", "minute_page_demo", MB_OK);
        return 1;
    }
    InstallStockTrendPane();
    InstallCrossTipMaker();  // the cross-hair's value box

    CWnd frame;
    frame.CreateEx(0, nullptr, "分时走势", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 580, NULL, NULL);
    auto* view = new MinutePageView;  // deletes itself, its panes and objects, with its window
    CRect client;
    frame.GetClientRect(&client);
    view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, &frame, AFX_IDW_PANE_FIRST);
    MainDataObject data;
    view->SetDataObject(&data);
    view->OnInitialUpdate();

    LocalDataSource source(view->GetSafeHwnd(), GetCommDataMessage());
    g_source = &source;
    SetDataRequestSender(AnswerLocally);
    if (view->OpenTrendPane(share) != 1) {
        ::MessageBoxA(nullptr, "the minute pane did not open", "minute_page_demo", MB_OK);
        return 1;
    }
    CRect area;
    view->GetDrawRect(area);
    CRect chartArea(area), columnArea(area);
    chartArea.right = columnArea.left = area.right - kColumnWidth;
    CCutBase* pane = view->GetActivePane();
    if (pane != nullptr) {
        pane->SetBounds(&chartArea, view);
        pane->RequestData();
    }
    auto* group = new CCutRMainManager(3, share, view);
    view->m_objects.AddTail(group);
    group->AttachHost(view, 1);
    group->SetBounds(&columnArea, view);
    if (CCutRBottom* bottom = group->GetRBottom())
        bottom->SendPageRequests();
    FlushPendingRequests();
    const std::vector<uint8_t> day = DayChartAnswer(key, pane != nullptr ? pane->id : 0);
    CommNotify notice{};
    notice.size = sizeof notice;
    notice.event = kCommReceived;
    notice.subKind = kCommComplete;
    notice.total = notice.done = static_cast<int32_t>(day.size());
    notice.data = day.data();
    if (!day.empty())
        ::PostMessageA(view->GetSafeHwnd(), GetCommDataMessage(), 0, reinterpret_cast<LPARAM>(&notice));
    view->Invalidate();
    // "cursor": the cross-hair put on by Left, then moved back a quarter hour.
    if (commandLine != nullptr && std::strstr(commandLine, "cursor") != nullptr) {
        view->PostMessage(WM_KEYDOWN, VK_LEFT, 1);
        for (int i = 0; i < 15; ++i)
            view->PostMessage(WM_KEYDOWN, VK_LEFT, 1);
    }

    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0 && frame.IsWindow()) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    SetDataRequestSender(nullptr);
    g_source = nullptr;
    return 0;
}
