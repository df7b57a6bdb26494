// The minute page of the Shanghai composite index, for a person to look at (scripts/screenshot.sh
// index_page_demo): a base view opens the index minute pane of 1A0001 (open type 18, so with the
// lead line and the balance bars and the title "上证领先"); its request goes through the
// dispatcher and the local data store answers it from the demo's intraday data, as a server
// would, into the view's answer road. Beside it a second view shows the index's ADL pane (open
// type 21). Below them the category-index grid (open type 24) and the Shanghai-Shenzhen pane
// (open type 34).
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/panes/CutMajorIndexADLBBI.h"
#include "chartlib/panes/CutMajorIndexTrend.h"
#include "chartlib/panes/CutMulIndex.h"
#include "chartlib/panes/CutSHSZIndex.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "commlib/LinkwireMessages.h"
#include "datastore/LocalDataSource.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/MajorIndex.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {

// One local source per view: each answers into its own view, which keeps what is its panes'.
LocalDataSource* g_sources[4] = {};
constexpr int kShanghaiComposite = 18;
constexpr int kShanghaiAdl = 21;

void AnswerLocally(const void* composite, int length, uint32_t, int)
{
    for (LocalDataSource* source : g_sources)
        if (source != nullptr)
            source->AnswerRequest(composite, length, 1);
}

CZqBaseView* MakeView(CWnd& frame, const CRect& rect, MainDataObject& data)
{
    auto* view = new CZqBaseView;  // deletes itself, its panes and objects, with its window
    view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, &frame, AFX_IDW_PANE_FIRST);
    view->SetDataObject(&data);
    view->OnInitialUpdate();
    return view;
}

void ShowPane(CZqBaseView* view)
{
    CRect area;
    view->GetDrawRect(area);
    if (CCutBase* pane = view->GetActivePane()) {
        pane->SetBounds(&area, view);
        pane->RequestData();
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    GetPublicData()->LoadDefaults();
    InstallChartFigureServices();
    ServerMarket market;
    if (!OpenDemoWindowMarket(market, "index_page_demo"))
        return 1;
    StockEntry* index = const_cast<StockEntry*>(FindMajorIndexEntry(kShanghaiComposite));
    if (index == nullptr) {
        ::MessageBoxA(nullptr, "The demo market has no 1A0001.", "index_page_demo", MB_OK);
        return 1;
    }
    InstallMajorIndexTrendPane();
    InstallMajorIndexADLBBIPane();
    InstallMulIndexPanes();
    InstallSHSZIndexPane();

    CWnd frame;
    frame.CreateEx(0, nullptr, "大盘分时", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1200, 1000, NULL, NULL);
    CRect all;
    frame.GetClientRect(&all);
    CRect client = all, lower = all;
    client.bottom = lower.top = all.top + all.Height() * 58 / 100;
    MainDataObject data;
    CRect left = client, right = client;
    left.right = right.left = client.left + client.Width() * 2 / 3;
    CZqBaseView* view = MakeView(frame, left, data);
    CZqBaseView* side = MakeView(frame, right, data);

    LocalDataSource source(view->GetSafeHwnd(), GetCommDataMessage());
    LocalDataSource sideSource(side->GetSafeHwnd(), GetCommDataMessage());
    g_sources[0] = &source;
    g_sources[1] = &sideSource;
    SetDataRequestSender(AnswerLocally);
    view->GetOpenRequest()->openType = kShanghaiComposite;
    if (view->OpenIndexTrendPane(index) != 1) {
        ::MessageBoxA(nullptr, "The index minute pane did not open.", "index_page_demo", MB_OK);
        return 1;
    }
    side->GetOpenRequest()->openType = kShanghaiAdl;
    if (side->OpenIndexPane(kPaneAdlBbi, index) != 1) {
        ::MessageBoxA(nullptr, "The index ADL pane did not open.", "index_page_demo", MB_OK);
        return 1;
    }
    // Each request is a new sequence and only the newest one's answers count: the first view
    // takes its answers before the second asks.
    ShowPane(view);
    FlushPendingRequests();
    for (MSG pending; ::PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE);)
        ::DispatchMessageA(&pending);
    ShowPane(side);
    FlushPendingRequests();
    view->Invalidate();
    side->Invalidate();

    // The lower row: the category grid and the two stacked composite indices.
    CRect grid = lower, pair = lower;
    grid.right = pair.left = lower.left + lower.Width() * 2 / 3;
    CZqBaseView* gridView = MakeView(frame, grid, data);
    CZqBaseView* pairView = MakeView(frame, pair, data);
    LocalDataSource gridSource(gridView->GetSafeHwnd(), GetCommDataMessage());
    LocalDataSource pairSource(pairView->GetSafeHwnd(), GetCommDataMessage());
    g_sources[2] = &gridSource;
    g_sources[3] = &pairSource;
    for (MSG pending; ::PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE);)
        ::DispatchMessageA(&pending);
    gridView->GetOpenRequest()->openType = 24;
    if (gridView->OpenMulIndexPane(0, index) == 1)
        ShowPane(gridView);
    FlushPendingRequests();
    for (MSG pending; ::PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE);)
        ::DispatchMessageA(&pending);
    pairView->GetOpenRequest()->openType = 34;
    if (pairView->OpenShSzIndexPane(index) == 1)
        ShowPane(pairView);
    FlushPendingRequests();
    gridView->Invalidate();
    pairView->Invalidate();

    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0 && frame.IsWindow()) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    SetDataRequestSender(nullptr);
    for (LocalDataSource*& source : g_sources)
        source = nullptr;
    return 0;
}
