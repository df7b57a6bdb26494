// The right-hand column of a chart page, for a person to look at (scripts/screenshot.sh
// right_column_demo): the pane group in a base view shows the title and basic-info table of
// the demo market's first Shanghai share and its tick details under them. The requests go
// through the dispatcher and the local data store answers them, as a server would, into the
// view's answer road. With a page id on the command line (40002, 40003, ...) the bottom pane
// shows that page instead.
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"
#include <cstdlib>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/panes/CutRBottom.h"
#include "chartlib/panes/CutRMainManager.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "commlib/LinkwireMessages.h"
#include "datastore/LocalDataSource.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {

LocalDataSource* g_source = nullptr;

void AnswerLocally(const void* composite, int length, uint32_t, int)
{
    if (g_source != nullptr)
        g_source->AnswerRequest(composite, length, 1);
}

StockEntry* FirstShanghaiShare()
{
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    return FindStock(&key, false);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    GetPublicData()->LoadDefaults();
    ServerMarket market;
    if (!OpenDemoWindowMarket(market, "right_column_demo"))
        return 1;
    StockEntry* share = FirstShanghaiShare();
    if (share == nullptr) {
        ::MessageBoxA(nullptr, "no Shanghai share", "right_column_demo", MB_OK);
        return 1;
    }

    CWnd frame;
    frame.CreateEx(0, nullptr, "右侧栏", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 360, 600, NULL, NULL);
    auto* view = new CZqBaseView;  // deletes itself with its window, and the objects it holds
    CRect client;
    frame.GetClientRect(&client);
    view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, &frame, AFX_IDW_PANE_FIRST);
    MainDataObject data;
    view->SetDataObject(&data);
    view->OnInitialUpdate();
    CRect area;
    view->GetDrawRect(area);

    LocalDataSource source(view->GetSafeHwnd(), GetCommDataMessage());
    g_source = &source;
    SetDataRequestSender(AnswerLocally);

    auto* group = new CCutRMainManager(3, share, view);
    view->m_objects.AddTail(group);
    group->AttachHost(view, 1);
    group->SetBounds(&area, view);
    const int page = commandLine != nullptr ? std::atoi(commandLine) : 0;
    if (page >= 40000 && page <= 40047)
        group->SwitchBottomPage(page);
    else if (CCutRBottom* bottom = group->GetRBottom())
        bottom->SendPageRequests();
    FlushPendingRequests();

    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0 && frame.IsWindow()) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    SetDataRequestSender(nullptr);
    g_source = nullptr;
    return 0;
}
