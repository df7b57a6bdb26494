// The K-line page of 600000 on the daily period, for a person to look at (scripts/screenshot.sh
// kline_page_demo): a page view opens the installed K-line pane, which builds its default
// figures (the candles with the three averages of "MA", the volume and MACD panes) and asks
// for its bars through the request dispatcher; the local data store answers them, as a server
// would, into the view's answer road. The right-hand column beside it, as the page has it: the
// title and basic-info table of the security, and its cost distribution below them.
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"
#include <cstring>
#include "shared/market/ProgramFolders.h"
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/indicators/bench/IndicatorShelf.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/panes/CutRBottom.h"
#include "chartlib/panes/CutRMainManager.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/TechAnalysisPane.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "commlib/LinkwireMessages.h"
#include "datastore/LocalDataSource.h"
#include "formula/engine/ElementPool.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "shared/market/ExRightFile.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/pageviews/ChartMenuFill.h"
#include "tickdesk/pageviews/IndicatorTabStrip.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/pageviews/ViewRight.h"
#include "tickdesk/pageviews/ZqBaseView.h"
#include "tickdesk/reports/DetailHostHooks.h"

namespace {

LocalDataSource* g_source = nullptr;
constexpr int kColumnWidth = 280;  // the right-hand column

void AnswerLocally(const void* composite, int length, uint32_t, int)
{
    if (g_source != nullptr)
        g_source->AnswerRequest(composite, length, 1);
}

// The page view paints its active pane: the figures, the dividers between their groups and
// what the pane draws across them.
class KLinePageView : public CZqBaseView {
public:
    // The page's right-hand column, in the view's slot for it (the view deletes it), so that
    // the K-line pane finds it when it is made.
    void SetRightColumn(CCutBase* group) { singlePanes[kPaneRightGroup - kPanePairCount] = group; }

    void DrawForeground(CDC* pDC, const CRect& rcDraw) override
    {
        CCutBase* pane = GetActivePane();
        if (pane == nullptr)
            return;
        ElementPoolScope pool;
        for (INT_PTR i = 0; i < pane->figures.GetSize(); ++i) {
            auto* figure = static_cast<CZqDrawObj*>(static_cast<CZqBase*>(pane->figures.GetAt(i)));
            if (figure->IsVisible() != 0)
                figure->Draw(pDC, rcDraw);
        }
        for (INT_PTR i = 0; i < pane->dividers.GetSize(); ++i) {
            auto* divider = static_cast<CZqBase*>(pane->dividers.GetAt(i));
            if (divider->IsVisible() != 0)
                divider->DrawBackground(pDC);
        }
        pane->Draw(pDC, rcDraw);
        if (CCutBase* column = GetRightGroup())
            column->Draw(pDC, rcDraw);
    }
    // The answers the local store hands the page also reach the program-wide list, as the
    // frame's answer road has them: the right bar's value table takes its quote from there.
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override
    {
        CZqBaseView::OnCommData(wParam, lParam);
        BroadcastCommData(wParam, reinterpret_cast<const CommNotify*>(lParam));
        return 0;
    }
    // The page's keys reach its pane first, as on a chart page.
    int OnPageKey(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        CCutBase* pane = GetActivePane();
        return pane != nullptr && pane->OnKeyDown(nChar, nRepCnt, nFlags, this) != 0 ? 1 : 0;
    }
};

HWND g_keyView = NULL;
CWnd* g_menuOwner = nullptr;

// "menu": the right-button menu of the Shanghai K-line chart, with its indicator sub-menus,
// open over the chart.
void CALLBACK ShowChartMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(NULL, timer);
    CVelMenu menu;
    if (g_menuOwner == nullptr || !menu.LoadMenu(24401))
        return;
    HMENU items = ::GetSubMenu(menu.m_hMenu, 0);
    FillIndicatorSubMenus(items);
    CPoint at(260, 200);
    g_menuOwner->ClientToScreen(&at);
    TrackVelMenuPopup(g_menuOwner, items, at.x, at.y, kVelTrackReturnOnly);
}

void CALLBACK PostZoomKeys(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(NULL, timer);
    for (int i = 0; i < 7; ++i)
        ::PostMessageA(g_keyView, WM_KEYDOWN, VK_DOWN, 1);
}

void CALLBACK PostCursorKeys(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(NULL, timer);
    for (int i = 0; i < 40; ++i)
        ::PostMessageA(g_keyView, WM_KEYDOWN, VK_RIGHT, 1);
    ::PostMessageA(g_keyView, WM_KEYDOWN, VK_UP, 1);
}

void TakeWaitingAnswers()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ElementPoolScope pool;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

int RunMessages(CWnd& frame)
{
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0 && frame.IsWindow()) {
        ElementPoolScope pool;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    GetPublicData()->LoadDefaults();
    GetPublicData()->SetStyleFlags(0x4);  // "日线图, 纵坐标": period lines
    ServerMarket market;
    if (!OpenDemoWindowMarket(market, "kline_page_demo"))
        return 1;
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    StockEntry* share = FindStock(&key, false);
    if (share == nullptr) {
        ::MessageBoxA(nullptr, "The demo market has no 600000.", "kline_page_demo", MB_OK);
        return 1;
    }
    IndicatorShelf shelf;
    shelf.Add("VOL", "VOLUME:VOL,VOLSTICK;MA5:MA(VOLUME,5);MA10:MA(VOLUME,10);", {});
    InstallChartFigureServices();
    InstallTechAnalysisPane();
    SetMagnifierBoxMaker(MakeChartThumbnailBox);

    CString caption;
    caption.Format("K线 - %s %s", static_cast<LPCSTR>(share->GetCode()), static_cast<LPCSTR>(share->GetName()));
    CWnd frame;
    frame.CreateEx(0, nullptr, caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 580, NULL, NULL);
    auto* view = new KLinePageView;  // deletes itself with its window
    CRect client;
    frame.GetClientRect(&client);
    view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, &frame, AFX_IDW_PANE_FIRST);
    MainDataObject data;
    view->SetDataObject(&data);
    view->OnInitialUpdate();

    LocalDataSource source(view->GetSafeHwnd(), GetCommDataMessage());
    g_source = &source;
    SetDataRequestSender(AnswerLocally);
    // The K-line page's indicator strip under the chart: the 指标 and 模板 buttons and the
    // day list of AdvanceFile.cfg.
    // The demo's Setting folder lies beside its market: it starts from the program's defaults.
    char program[MAX_PATH] = {};
    ::GetModuleFileNameA(NULL, program, MAX_PATH);
    if (char* slash = std::strrchr(program, '\\'))
        std::strcpy(slash + 1, "Setting\\AdvanceFile.cfg");
    ::CopyFileA(program, GetAdvanceFilePath(), TRUE);
    if (CVelCoolTab* strip = ShowViewTabStrip(view, 0, nullptr)) {
        strip->AddMarketTabs(kStripIndicatorButton | kStripTemplateButton);
        FillDayTab(strip, TRUE, nullptr);
        ShowViewTabStrip(view, kTabStripShown, strip);
    }
    // "rights" or "values": the right information bar beside the page instead of its column,
    // a right-hand view under its vertical tabs on the 配 (ex-rights) or 值 panel.
    const bool rightBar = commandLine != nullptr &&
                          (std::strstr(commandLine, "rights") != nullptr || std::strstr(commandLine, "values") != nullptr);
    if (rightBar) {
        ElementPoolScope pool;
        BuildColumnDictionary();
        LoadExRightFile("");  // the demo market's events
        SetDetailNotifyRegistrar([](CWnd* window, bool add) {
            if (add)
                AddNotifyWindow(window);
            else
                RemoveNotifyWindow(window);
        });
        // The bar's tables send their requests through the page frame, here the demo's window.
        static CWnd* s_frame = &frame;
        SetGridActiveFrameHandler([]() -> CWnd* { return s_frame; });
        view->MoveWindow(0, 0, client.Width() - kColumnWidth, client.Height());
        auto* bar = new CViewRight;  // deletes itself with its window
        bar->SetCreateManager(false);
        bar->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(client.right - kColumnWidth, 0, client.right, client.bottom),
                    &frame, 0xE900);
        bar->SetDataObject(&data);
        bar->InitRightManager(3);
        bar->GetRightTab()->SetStock(FALSE, 4, share->key.type);
        bar->ShowStock(share, 1, 0, nullptr);
        bar->SelectPanel(std::strstr(commandLine, "rights") != nullptr ? kPanelRights : kPanelValue);
        CRect area;
        view->GetDrawRect(area);
        view->OpenKLinePane(share, 0);
        if (CCutBase* pane = view->GetActivePane())
            pane->SetBounds(&area, view);
    } else {
        ElementPoolScope pool;
        CRect area;
        view->GetDrawRect(area);
        CRect chartArea(area), columnArea(area);
        chartArea.right = columnArea.left = area.right - kColumnWidth;
        auto* group = new CCutRMainManager(3, share, view);
        view->SetRightColumn(group);
        group->AttachHost(view, 1);
        group->SetBounds(&columnArea, view);
        // The column's quotes are answered and taken first: the pane's request that follows
        // starts a new request sequence, and an answer to an older one is dropped.
        if (CCutRBottom* bottom = group->GetRBottom())
            bottom->SendPageRequests();
        FlushPendingRequests();
        TakeWaitingAnswers();
        view->OpenKLinePane(share, 0);
        if (CCutBase* pane = view->GetActivePane())
            pane->SetBounds(&chartArea, view);
    }
    FlushPendingRequests();
    // "cursor": the keys of a user who narrows the bars, puts the cross-hair on and zooms in once.
    // The keys come in two steps, so that the older bars the zoom asks for are in before the
    // cursor moves.
    if (commandLine != nullptr && std::strstr(commandLine, "cursor") != nullptr) {
        g_keyView = view->GetSafeHwnd();
        ::SetTimer(NULL, 0, 1500, PostZoomKeys);
        ::SetTimer(NULL, 0, 4000, PostCursorKeys);
    }

    if (commandLine != nullptr && std::strstr(commandLine, "menu") != nullptr) {
        g_menuOwner = view;
        ::SetTimer(NULL, 0, 2500, ShowChartMenu);
    }

    RunMessages(frame);
    SetDataRequestSender(nullptr);
    g_source = nullptr;
    SetFigureServices(nullptr);
    return 0;
}
