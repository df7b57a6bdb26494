// The finance chart page of a demo share, for a person to look at (scripts/screenshot.sh
// finance_page_demo): the view's 0x0802 request is answered by the loopback quote server's
// answer builder from the demo market's reports, and the three figures show their bars.
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pages/ZqGraphicFinanceView.h"
#include "tools/demodata/DemoFinanceReports.h"
#include "tools/quoteserver/FinanceReportsAnswer.h"

namespace {

class CDemoFinanceView : public CZqGraphicFinanceView {
public:
    int SendFinanceRequest(const uint8_t* packet, int length) override
    {
        StockKey key;
        std::memcpy(&key, packet + 20, sizeof(key));
        SYSTEMTIME now{};
        ::GetLocalTime(&now);
        answer = BuildFinanceReportsAnswer(packet, static_cast<size_t>(length), DemoFinanceReports(key, now.wYear - 1));
        return 1;
    }
    std::vector<uint8_t> answer;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    GetPublicData()->LoadDefaults();
    ServerMarket market;
    if (!OpenDemoWindowMarket(market, "finance_page_demo"))
        return 1;
    StockEntry* stock = FindStockByCode("600000", 0, 1, false);
    if (stock == nullptr)
        stock = FindStockByCode("600001", 0, 1, false);
    if (stock == nullptr) {
        ::MessageBoxA(nullptr, "The demo market has no share 600000.", "finance_page_demo", MB_OK);
        return 1;
    }
    CWnd frame;
    frame.CreateEx(0, nullptr, "财务图示", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 780, 580, NULL, NULL);
    CRect client;
    frame.GetClientRect(&client);
    auto* view = new CDemoFinanceView;  // deletes itself with its window
    view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, &frame, AFX_IDW_PANE_FIRST);
    view->SetStock(stock, 1);
    CommNotify notify{};
    notify.size = sizeof(notify);
    notify.event = kCommReceived;
    notify.subKind = kCommComplete;
    notify.total = notify.done = static_cast<int32_t>(view->answer.size());
    notify.data = view->answer.data();
    view->OnAnswer(&notify);
    view->Invalidate();

    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0 && frame.IsWindow()) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
