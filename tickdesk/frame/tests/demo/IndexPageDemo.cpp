// The minute page of the Shanghai composite index, for a person to look at (scripts/screenshot.sh
// index_page_demo): a base view opens the index minute pane of 1A0001 (open type 18, so with the
// lead line and the balance bars and the title "上证领先"); its request goes through the
// dispatcher and the local data store answers it from the demo's intraday data, as a server
// would, into the view's answer road.
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/panes/CutMajorIndexTrend.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "commlib/LinkwireMessages.h"
#include "datastore/LocalDataSource.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/MajorIndex.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {

LocalDataSource* g_source = nullptr;
constexpr int kShanghaiComposite = 18;

void AnswerLocally(const void* composite, int length, uint32_t, int)
{
    if (g_source != nullptr)
        g_source->AnswerRequest(composite, length, 1);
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

    CWnd frame;
    frame.CreateEx(0, nullptr, "大盘分时", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 580, NULL, NULL);
    auto* view = new CZqBaseView;  // deletes itself, its panes and objects, with its window
    CRect client;
    frame.GetClientRect(&client);
    view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, &frame, AFX_IDW_PANE_FIRST);
    MainDataObject data;
    view->SetDataObject(&data);
    view->OnInitialUpdate();

    LocalDataSource source(view->GetSafeHwnd(), GetCommDataMessage());
    g_source = &source;
    SetDataRequestSender(AnswerLocally);
    view->GetOpenRequest()->openType = kShanghaiComposite;
    if (view->OpenIndexTrendPane(index) != 1) {
        ::MessageBoxA(nullptr, "The index minute pane did not open.", "index_page_demo", MB_OK);
        return 1;
    }
    CRect area;
    view->GetDrawRect(area);
    if (CCutBase* pane = view->GetActivePane()) {
        pane->SetBounds(&area, view);
        pane->RequestData();
    }
    FlushPendingRequests();
    view->Invalidate();

    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0 && frame.IsWindow()) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    SetDataRequestSender(nullptr);
    g_source = nullptr;
    return 0;
}
