// The right-hand view's small panes for a person to look at (scripts/screenshot.sh
// right_panes_demo): two right-hand views of a demo share side by side under their vertical
// tabs, the left one on 财 (its finance figures), the right one on 配 (its ex-rights events).
#include <windows.h>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/ExRightItem.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/ValueItems.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/pages/RightPanelMaker.h"
#include "tickdesk/pageviews/RightPanels.h"
#include "tickdesk/pageviews/ViewRight.h"

namespace {

// The market table, the stock key and the tab's SetStock all use this type, so that they mean the
// same share.
constexpr MarketType kShares = 0x1101;

// Finds the slot behind a finance id by trial: with 1.0 in slot i alone, the id whose value reads
// exactly 1.0 belongs to that slot. For id 11199 the 8.6 thus lands where the probe answered 1.0.
// An id that no slot answers to leaves the record unchanged, without a message.
void SetItem(FinanceRecord& record, unsigned id, float value)
{
    for (int i = 0; i < kFinanceItemCount; ++i) {
        FinanceRecord probe{};
        probe.items[i] = 1.0f;
        if (GetFinanceValue(reinterpret_cast<const float*>(&probe), id) == 1.0)
            record.items[i] = value;
    }
}

// Dates are written as yyyymmdd, so 20190725 is 25 July 2019. ComputeTerms comes last because it
// takes no arguments and needs the fields filled in.
ExRightItem Event(int32_t date, float bonus, float rights, float price, float dividend)
{
    ExRightItem item{};
    item.kind = 1;
    item.date = date;
    item.bonusShares = bonus;
    item.rightsShares = rights;
    item.rightsPrice = price;
    item.dividend = dividend;
    item.ComputeTerms();
    return item;
}

// Finance record and event list are both stored under the code 600000, the one MakeView asks for.
// The events run from the oldest to the newest: a bonus with a dividend, a rights issue, then two
// plain dividends.
void LoadDemoStock()
{
    RegisterMarketInfo(BuildMarket(0x1100, 20261216, {{"A股", kShares, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}}}}));
    BuildColumnDictionary();
    FinanceRecord record{};
    record.loaded = 1;
    const struct {
        unsigned id;
        float value;
    } items[] = {{11151, 2935208}, {11157, 2810376}, {11199, 8.6f},   {11182, 1257354}, {11183, 389210},
                 {11190, 5212}, {11194, 1.73f},      {11172, 9087536}, {11173, 6420100}, {11180, 3.86f},
                 {11184, 731204}, {11195, 0.41f},    {11196, 21.35f},  {11197, -0.12f},   {11198, 7.9f}};
    for (const auto& item : items)
        SetItem(record, item.id, item.value);
    InsertFinanceRecord("600000", record);
    InsertExRightList("600000", {Event(20190725, 0.3f, 0, 0, 0.589f), Event(20210617, 0, 0.2f, 4.5f, 0),
                                 Event(20230720, 0, 0, 0, 0.41f), Event(20250617, 0, 0, 0, 0.25f)});
}

// The panel number doubles as the child window id, so the two views need different panels to have
// different ids. The stock is set before the panel is selected. Returns null when the window
// cannot be created.
CViewRight* MakeView(CFrameWnd& frame, const CRect& rect, int panel)
{
    auto* view = new CViewRight;
    if (!view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, rect, &frame, static_cast<UINT>(panel), nullptr))
        return nullptr;
    ChartOpenRequest request;
    request.openType = 105;
    request.stock = FixtureKey(kShares, "600000");
    view->SetOpenRequest(request);
    view->GetRightTab()->SetStock(FALSE, 3, kShares);
    view->SelectPanel(panel);
    return view;
}

class DemoFrame : public CFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Without this the message loop in WinMain would go on after the frame is closed, and the
        // process would stay.
        if (message == WM_DESTROY)
            ::PostQuitMessage(0);
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CWinApp app("RightPanesDemo");
    GetPublicData()->LoadDefaults();
    RegisterProgramMessages();
    // Panels and demo data have to be in place before MakeView selects a panel.
    InstallRightSmallPanels();
    LoadDemoStock();
    DemoFrame frame;
    if (!frame.Create(NULL, "右侧小图：财务指标与配股", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                      CRect(10, 10, 790, 570)))
        return 1;
    app.m_pMainWnd = &frame;
    CRect client;
    frame.GetClientRect(&client);
    // Each view stops 4 pixels short of the middle, leaving a gap of 8. With a client width of
    // 764, half is 382: the left view covers 0 to 378, the right one 386 to 764.
    const int half = client.Width() / 2;
    if (MakeView(frame, CRect(0, 0, half - 4, client.bottom), kPanelFinance) == nullptr ||
        MakeView(frame, CRect(half + 4, 0, client.right, client.bottom), kPanelRights) == nullptr)
        return 1;
    MSG msg;
    // GetMessage returns 0 for WM_QUIT and -1 on an error; comparing with > 0 ends the loop for
    // both.
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
