// The star field of the demo market's Shanghai A shares, for a person to look at
// (scripts/screenshot.sh starfield_demo): a base view opens the star field (open type 114) on
// "流通A股" against "现价"; its masked quote request goes through the dispatcher and the local
// data store answers it from the demo's quotes, as a server would, into the view's answer
// road.
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/panes/CutStarField.h"
#include "chartlib/panes/StarFieldColumns.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "commlib/LinkwireMessages.h"
#include "datastore/LocalDataSource.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {

LocalDataSource* g_source = nullptr;
constexpr MarketType kShanghaiAShares = 0x1101;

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
    if (!OpenDemoWindowMarket(market, "starfield_demo"))
        return 1;
    LoadFinanceFile(CString());  // the program folder's own file
    BuildColumnDictionary();
    SetStarColumnNameSource(GetColumnName);
    InstallStarFieldPane();
    // The axes live in the profile: the demo starts from the defaults in a file of its own.
    CWinApp app("starfield_demo");
    const std::string profile = DemoWindowMarketFolder("starfield_demo") + "starfield_demo.ini";
    ::DeleteFileA(profile.c_str());
    app.SetProfileNameOnce(profile.c_str());

    CWnd frame;
    frame.CreateEx(0, nullptr, "星空图", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 780, 560, NULL, NULL);
    CRect client;
    frame.GetClientRect(&client);
    MainDataObject data;
    auto* view = new CZqBaseView;  // deletes itself, its panes and objects, with its window
    view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, &frame, AFX_IDW_PANE_FIRST);
    view->SetDataObject(&data);
    view->OnInitialUpdate();

    LocalDataSource source(view->GetSafeHwnd(), GetCommDataMessage());
    g_source = &source;
    SetDataRequestSender(AnswerLocally);
    ChartOpenRequest* request = view->GetOpenRequest();
    request->openType = kStarFieldOpenType;
    request->stock.type = kShanghaiAShares;
    const StockKey first{kShanghaiAShares, {'6', '0', '0', '0', '0', '1'}};
    StockEntry* stock = FindStock(&first, true);
    request->stock = stock != nullptr ? stock->key : StockKey{kShanghaiAShares, {}};
    if (view->OpenStarField(stock) != 1) {
        ::MessageBoxA(nullptr, "The star field did not open.", "starfield_demo", MB_OK);
        return 1;
    }
    if (auto* pane = dynamic_cast<CCutStarField*>(view->GetActivePane())) {
        CRect area;
        view->GetDrawRect(area);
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
