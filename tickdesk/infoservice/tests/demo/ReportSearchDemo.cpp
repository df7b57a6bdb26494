// The research-report search window against the loopback server's report web port for three
// demo stocks, and a report link's download dialog asking whether to open the arrived report,
// for a person to look at (scripts/screenshot.sh report_search_demo).
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/infoservice/DlgDownloadAttachFile.h"
#include "tickdesk/infoservice/OrnStockYjbg.h"
#include "tools/quoteserver/ReportWebServer.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CWinApp app("report_search_demo");
    InitCommonControls();
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
    ReportWebServer web;
    std::string error;
    if (!web.Start(0, error))
        return 1;
    const std::string base = "http://127.0.0.1:" + std::to_string(web.Port());
    GetInfoGradeRights().SetReportServer(base.c_str());
    GetInfoGradeRights().SetReportCounts(20, 20, 0, 0);
    static StockEntry stocks[3] = {};
    const char* const codes[] = {"600000", "600036", "000001"};
    CPtrArray array;
    for (int i = 0; i < 3; ++i) {
        stocks[i].key.type = i < 2 ? 0x1101 : 0x1201;
        stocks[i].key.SetCode(codes[i]);
        array.Add(&stocks[i]);
    }
    COrnStockYjbg* window = GetReportWindow(nullptr, TRUE);
    if (window == nullptr)
        return 1;
    window->SetMode(COrnStockYjbg::kSearch);
    window->SetStyleFile(ZQ_STYLE_FILE);
    window->SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    window->ShowWindow(SW_SHOW);
    window->StartWithStocks(&array);
    app.m_pMainWnd = window;
    OpenLinkDownload((base + "/YCPJ/YCPJYW.aspx?wjs=600000_yb1.txt&ZQINFOZQURL&600000_yb1.txt&0").c_str());
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
