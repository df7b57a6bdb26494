// The download window's benchmark: MergeBarRecords of 2,500 old and 250 new day bars, and a
// whole-market day download of the demo market (about 350 securities, ten years of day bars)
// from the loopback quote server in this process, written and then merged (the last days
// again) by a download window on its own thread over the real Linkwire.dll. Prints the medians.
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "shared/market/CommDataManager.h"
#include "shared/market/CommSiteSettings.h"
#include "tickdesk/settings/DataDownload.h"
#include "tickdesk/settings/DownloadedBars.h"
#include "tools/quoteserver/QuoteServer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::string TempFolder(const char* name)
{
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    const std::string folder = std::string(base) + name + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::vector<uint8_t> Bars(uint32_t first, int count)
{
    std::vector<uint8_t> data(40 * static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        const uint32_t key = first + static_cast<uint32_t>(i);
        std::memcpy(&data[40 * static_cast<size_t>(i)], &key, 4);
    }
    return data;
}

void Pump(DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

template <class F>
bool WaitFor(F done, DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        if (done()) return true;
        Pump(5);
    }
    return done();
}

std::string Line(HWND window, int id)
{
    char text[256] = {};
    GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

void Press(HWND window, int id) { SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// One transfer of every market to its end; seconds, or a negative value when it did not end.
double Transfer(HWND window)
{
    SetDlgItemTextA(window, kDownloadMessage, "");
    const auto start = Clock::now();
    Press(window, kDownloadStart);
    if (!WaitFor([&] { return Line(window, kDownloadMessage) == "顺利完成"; }, 600000)) return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main()
{
    // The merge of a day file: 2,500 old bars, the newest 250 again.
    const std::vector<uint8_t> old = Bars(1, 2500), fresh = Bars(2251, 250);
    std::vector<double> merges;
    std::vector<uint8_t> merged;
    for (int run = 0; run < 2000; ++run) {
        const auto start = Clock::now();
        MergeBarRecords(old.data(), old.size(), fresh.data(), fresh.size(), &merged);
        merges.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("MergeBarRecords 2500 old + 250 new: median %.4f ms (%zu bytes)\n", Median(merges), merged.size());
    std::fflush(stdout);

    // The demo market from the loopback server.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_DATE_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    QuoteServerConfig config;
    config.dataFolder = TempFolder("dlbench-server");
    config.acceptAny = true;
    config.commentaryIntervalMs = 3600000;
    QuoteServer server;
    std::string error;
    if (!server.Start(std::move(config), error)) {
        std::printf("quote server: %s\n", error.c_str());
        return 1;
    }
    std::printf("loopback server on port %u\n", server.Port());
    std::fflush(stdout);
    const std::string settings = TempFolder("dlbench-settings");
    CommDataManager::SetSettingsPaths((settings + "Communication.ini").c_str(), (settings + "Peltomark.ini").c_str());
    const int channel = std::max(1, std::min(6, CountConfiguredChannels()));
    const CString site = CString(GetSiteKindWord(channel)) + "-基准";
    ConnectInfo record = {};
    lstrcpynA(record.siteName, site, sizeof record.siteName);
    lstrcpynA(record.host, "127.0.0.1", sizeof record.host);
    record.port = server.Port();
    record.serverKind = 258;
    CommSiteSettings sites;
    sites.WriteSiteRecord(site, &record, CommDataManager::CommIniPath());
    SiteCommonInfo common = {};
    lstrcpynA(common.currentSite[channel - 1], site, sizeof common.currentSite[0]);
    sites.WriteSiteCommonInfo(&common, CommDataManager::CommIniPath());

    auto* download = new CDataDownload(nullptr);
    DownloadFiling filing;
    filing.dataFolder = TempFolder("dlbench-client").c_str();
    download->SetFiling(filing);
    if (StartDownloadWindow(download) == nullptr) return 1;
    HWND window = NULL;
    HWND tree = NULL;
    HTREEITEM root = NULL;
    if (!WaitFor([&] {
            window = download->GetSafeHwnd();
            tree = window ? GetDlgItem(window, kDownloadTree) : NULL;
            root = tree ? TreeView_GetRoot(tree) : NULL;
            return root != NULL && TreeView_GetChild(tree, root) != NULL;
        }, 60000)) {
        std::printf("the window never listed the markets\n");
        return 1;
    }
    std::printf("the window lists the markets\n");
    std::fflush(stdout);
    int markets = 0;
    for (HTREEITEM item = TreeView_GetChild(tree, root); item; item = TreeView_GetNextSibling(tree, item), ++markets)
        TreeView_SetCheckState(tree, item, TRUE);
    std::vector<double> writes, mergesOfMarket;
    for (int run = 0; run < 3; ++run) writes.push_back(Transfer(window));
    // The last days only: every file is merged.
    SYSTEMTIME from = {}, to = {};
    GetSystemTime(&from);
    to = from;
    from.wYear = static_cast<WORD>(from.wYear - 1);
    CheckDlgButton(window, kDownloadFillAll, BST_UNCHECKED);
    Press(window, kDownloadFillAll);
    SendDlgItemMessageA(window, kDownloadFirst, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&from));
    SendDlgItemMessageA(window, kDownloadLast, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&to));
    for (int run = 0; run < 3; ++run) mergesOfMarket.push_back(Transfer(window));
    std::printf("whole market (%d markets, %d securities) written: median %.2f s\n", markets,
                static_cast<int>(SendDlgItemMessageA(window, kDownloadProgress, PBM_GETPOS, 0, 0)), Median(writes));
    std::printf("whole market, the last year merged: median %.2f s\n", Median(mergesOfMarket));
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    WaitFor([&] { return !IsWindow(window); }, 30000);
    server.Stop();
    return 0;
}
