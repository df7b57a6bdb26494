// The first page frame's one-time start-up and the program-exit teardown.
#include <cstring>
#include <memory>
#include "datastore/IntradayStore.h"
#include "datastore/LocalCommLibrary.h"
#include "datastore/LocalDataSource.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/ConnectInfo.h"
#include "shared/market/DataInitWorker.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketDisplayTexts.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketStartup.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PinyinTable.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/ConnectProgress.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/KeyboardLists.h"
#include "tickdesk/globals/GlobalReleases.h"

namespace {

bool g_bStartupWorkDone = false;
uint32_t g_localStoreSession = 0;
float g_commActivity = -1.0f;

std::unique_ptr<LocalCommLibrary>& LocalLibrary()
{
    static auto* library = new std::unique_ptr<LocalCommLibrary>;
    return *library;
}

void OpenLocalStore(HWND hMain)
{
    ConnectInfo info = {};
    std::strncpy(info.siteName, "行情站点信息", sizeof info.siteName - 1);
    std::strncpy(reinterpret_cast<char*>(info.unused128), "Socket/Http/Https", sizeof info.unused128 - 1);
    info.notifyWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hMain));
    info.handleVariable = &g_localStoreSession;
    LocalLibrary() = std::make_unique<LocalCommLibrary>();
    if (!LocalLibrary()->Open(&info))
        g_localStoreSession = 0;
}

// The local store answers to the main window it was opened for; when that window is gone (a
// main window made again in this process) the store is opened anew for the new one.
void KeepLocalStoreOwner(HWND hMain)
{
    const LocalDataSource* source = LocalCommLibrary::FindSource(g_localStoreSession);
    if (hMain == NULL || (source != nullptr && (source->Owner() == NULL || ::IsWindow(source->Owner()))))
        return;
    if (LocalLibrary() != nullptr && g_localStoreSession != 0)
        LocalLibrary()->Close(g_localStoreSession);
    g_localStoreSession = 0;
    OpenLocalStore(hMain);
}

}  // namespace

uint32_t GetLocalStoreSession() { return g_localStoreSession; }

LocalCommLibrary* GetLocalCommLibrary() { return LocalLibrary().get(); }

std::unique_ptr<LocalCommLibrary> ReplaceLocalCommLibrary(std::unique_ptr<LocalCommLibrary> library)
{
    std::swap(LocalLibrary(), library);
    return library;
}

float GetCommActivity() { return g_commActivity; }

void SetCommActivity(float value) { g_commActivity = value; }

int CZqChildFrame::InitOnce(CZqChildFrame*)
{
    if (g_bStartupWorkDone) {
        CWnd* pMain = AfxGetMainWnd();
        KeepLocalStoreOwner(pMain != nullptr ? pMain->GetSafeHwnd() : NULL);
        return 0;
    }
    g_bStartupWorkDone = true;
    ConnectRequestRoad();
    InstallKeyboardListsRelay();  // the market workers hand their keyboard lists to this thread
    SetKeyboardIndexRebuilder([] { BuildKeyboardLists(); });
    LoadPinyinTable();
    CreatePlaceholderMarkets();
    CWnd* pMain = AfxGetMainWnd();
    const HWND hMain = pMain != nullptr ? pMain->GetSafeHwnd() : NULL;
    OpenLocalStore(hMain);
    // The channels report to the main window, which relays every notice to the active frame.
    // Their timers stay off: the first shown page starts them under automatic login, else it
    // asks for the login first (a timer left running would connect without one).
    GetCommDataManager().SetTimersEnabled(false);
    GetCommDataManager().CreateMarketChannels(hMain, GetCommDataMessage(), 1, 1, 1, 1, 1, 1, 0, nullptr);
    ReadStockFiles("");
    BuildAllMarketIndexes();
    LoadFinanceFile("");
    LoadExRightFile("");
    LoadNegativeIndexList();
    // Built after the market table, so released before it, at the program's exit.
    GlobalReleases::Instance().Register("CloseGlobalObjects", CloseGlobalObjects);
    return 1;
}

void CloseGlobalObjects()
{
    ReleaseOutDataPlugins();
    ReleaseFunctionBar();
    ReleaseSingleDialogs();
    ReleaseMarketData();
    if (LocalLibrary() != nullptr) {
        if (g_localStoreSession != 0)
            LocalLibrary()->Close(g_localStoreSession);
        g_localStoreSession = 0;
        LocalLibrary().reset();
    }
    FreeIntradayStores();
    CloseConnectProgressWindow();
}
