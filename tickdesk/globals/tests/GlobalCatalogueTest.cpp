// The catalogue of global objects: its rows, the releases it registers in the build order, and
// probes that see the state of the objects they name.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include "datastore/LocalCommLibrary.h"
#include "datastore/LocalDataFolders.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/DataInitWorker.h"
#include "shared/market/LocalStaticRecord.h"
#include "shared/market/MarketDisplayTexts.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/UpdateFileLists.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/TimedMessageBox.h"
#include "tickdesk/globals/ProcessModuleApi.h"
#include "tickdesk/globals/GlobalCatalogue.h"
#include "tickdesk/globals/GlobalReleases.h"

namespace {

bool Fails(const StartStateReport& report, const std::string& object)
{
    return std::any_of(report.failures.begin(), report.failures.end(),
                       [&](const std::string& f) { return f.rfind(object + ":", 0) == 0; });
}

// Puts an object in a state it reaches while the program runs, calls the check meanwhile
// and brings the object back.
using WhileUsed = std::function<void(const std::function<void()>& check)>;

struct UsedCase {
    const char* object;
    WhileUsed use;
};

// A program folder of its own whose Setting folder names one market's display texts.
void WithDisplayTexts(const std::function<void()>& check)
{
    MarketTempFolder folder;
    const CString saved = GetModuleFolder();
    SetModuleFolder(folder.Path().c_str());
    const std::string setting = std::string(GetFolderPath(kFolderSetting));
    MarketTempFolder::WriteBytes(setting + "NegativeIndex.ini", "[SHOWVALUE]\r\n1100=\r\n");
    MarketTempFolder::WriteBytes(setting + "1100.ini", "[INFO]\r\n1=a=b\r\n");
    LoadNegativeIndexList();
    LoadMarketDisplayTexts(0x1100, true);
    check();
    LoadMarketDisplayTexts(0x1100, false);
    ::DeleteFileA((setting + "NegativeIndex.ini").c_str());
    LoadNegativeIndexList();
    SetModuleFolder(saved);
}

void WithDataRoots(const std::function<void()>& check)
{
    MarketTempFolder folder;
    const CString saved = GetModuleFolder();
    SetModuleFolder(folder.Path().c_str());
    InitDataFolders();
    check();
    ResetDataFolders();
    SetModuleFolder(saved);
}

// A thread timer fired inside the box's own message loop.
std::function<void()> g_duringBox;
void CALLBACK CheckDuringBox(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(NULL, id);
    if (g_duringBox)
        g_duringBox();
    g_duringBox = nullptr;
}

void WithUpdateLists(std::vector<UpdateFileVersion> UpdateFileLists::*list, const std::function<void()>& check)
{
    (GetUpdateFileLists().*list).push_back(MakeUpdateFileVersion("Peltomark.exe", "1.0.0.1"));
    check();
    (GetUpdateFileLists().*list).clear();
}

const UsedCase kUsedCases[] = {
    {"g_initQueueLock",
     [](const std::function<void()>& check) {
         // The worker's start asks its hook holding the lock; the probe looks from elsewhere.
         SetDataInitThreadStartHook([&check] {
             std::thread(check).join();
             return true;
         });
         StartDataInitThread(nullptr);
         StopDataInitThread();
         SetDataInitThreadStartHook(nullptr);
     }},
    {"g_strModuleFileName",
     [](const std::function<void()>& check) {
         const CString saved = GetModuleFolder();
         SetModuleFolder("");
         (void)GetModuleFolder();
         check();
         SetModuleFolder(saved);
     }},
    {"g_mapNegativeIndex", WithDisplayTexts},
    {"g_mapInfoNames", WithDisplayTexts},
    {"g_mapStockObjects", WithDisplayTexts},
    {"g_strCommIniPath",
     [](const std::function<void()>& check) {
         CommDataManager::SetSettingsPaths("C:\\a\\Communication.ini", nullptr);
         check();
         CommDataManager::SetSettingsPaths(nullptr, nullptr);
     }},
    {"g_strSettingsIniPath",
     [](const std::function<void()>& check) {
         CommDataManager::SetSettingsPaths(nullptr, "C:\\a\\Peltomark.ini");
         check();
         CommDataManager::SetSettingsPaths(nullptr, nullptr);
     }},
    {"g_strAfterHoursRoot", WithDataRoots},
    {"g_strIntradayRoot", WithDataRoots},
    {"g_strLocalCommError",
     [](const std::function<void()>& check) {
         LocalCommLibrary library;
         library.IsOpen(0x80000000u);  // no such handle
         check();
         uint32_t handle = 0;
         ConnectInfo info = {};
         info.handleVariable = &handle;
         library.Open(&info);  // clears the error
         library.Close(handle);
     }},
    {"g_listLocalSources",
     [](const std::function<void()>& check) {
         LocalCommLibrary library;
         uint32_t handle = 0;
         ConnectInfo info = {};
         info.handleVariable = &handle;
         ASSERT_EQ(library.Open(&info), 1);
         check();
         library.Close(handle);
     }},
    {"g_mapTimedBoxes",
     [](const std::function<void()>& check) {
         g_duringBox = check;
         ::SetTimer(NULL, 0, 100, CheckDuringBox);
         int answered = -1;
         TimedMessageBox(MB_OK, "正文", "限时提示", 300, IDOK, nullptr, NULL, &answered);
         EXPECT_EQ(answered, 0) << "the box ended itself";
     }},
    {"g_psapiLibrary",
     [](const std::function<void()>& check) {
         ProcessModuleApi api;
         ASSERT_TRUE(api.Load());
         check();
     }},
    {"g_updateCurrentVersions", [](const auto& check) { WithUpdateLists(&UpdateFileLists::installed, check); }},
    {"g_updateTargetVersions", [](const auto& check) { WithUpdateLists(&UpdateFileLists::offered, check); }},
    {"g_updateMinimumVersions", [](const auto& check) { WithUpdateLists(&UpdateFileLists::lowest, check); }},
    {"g_updateFileNames",
     [](const std::function<void()>& check) {
         GetUpdateFileLists().names.push_back("Peltomark.exe");
         check();
         GetUpdateFileLists().names.clear();
     }},
};

}  // namespace

// Each row names its component, kind and state; a built row names where it lives; a row of a
// component not built has neither file nor probe; names are unique.
TEST(GlobalCatalogue, RowsNameTheirObjectsAndWhereTheyLive)
{
    std::set<std::string> names;
    for (const GlobalCatalogueRow& row : GetGlobalCatalogue()) {
        SCOPED_TRACE(row.object);
        ASSERT_NE(row.component, nullptr);
        EXPECT_NE(row.before[0], '\0');
        EXPECT_NE(GlobalKindName(row.kind)[0], '\0');
        EXPECT_TRUE(names.insert(row.object).second) << "listed twice";
        if (row.file == nullptr) {
            EXPECT_EQ(row.landed, nullptr);
            EXPECT_EQ(row.probe, nullptr);
        } else {
            ASSERT_NE(row.landed, nullptr);
            EXPECT_NE(std::strchr(row.file, '/'), nullptr) << "a path from the checkout's root";
        }
        if (row.kind == GlobalKind::LocalStatic) {
            EXPECT_STREQ(row.before, "not built");
        }
    }
    // The ones the program holds in its own way are there, marked where they live.
    for (const char* built : {"g_mapMarkets", "FreeAllMarkets", "g_strInfoProvider", "g_mapMarketInitCounts",
                              "g_pDataTip", "g_orderContainer", "g_paletteMetrics", "GetCommDataManager"}) {
        const GlobalCatalogueRow* row = FindCatalogueRow(built);
        ASSERT_NE(row, nullptr) << built;
        EXPECT_TRUE(IsRowBuilt(*row)) << built;
    }
    const GlobalCatalogueRow* second = FindCatalogueRow("g_mapMarketInitCountsB");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(IsRowBuilt(*second));
    EXPECT_FALSE(SetStartProbe("g_mapMarketInitCountsB", [](std::string&) { return true; }))
        << "a row not built takes no probe";
    EXPECT_FALSE(SetStartProbe("g_noSuchObject", [](std::string&) { return true; }));
}

// The catalogue's releases are registered once each, in its order (FreeAllMarkets right after
// the market table, the zip binder, the data tip, its brush, the order container's binder), so
// they run in the reverse: FreeAllMarkets before the table's own release.
TEST(GlobalCatalogue, ReleasesAreRegisteredInTheBuildOrder)
{
    const std::vector<const char*>& expected = GetCatalogueReleaseNames();
    EXPECT_EQ(std::vector<std::string>(expected.begin(), expected.end()),
              (std::vector<std::string>{"g_mapMarkets", "FreeAllMarkets", "g_pZipLibrary", "g_pDataTip", "g_pTipBrush",
                                        "g_orderContainer"}));
    const std::vector<std::string> registered = GlobalReleases::Instance().Registered();
    std::vector<std::string> seen;
    for (const std::string& name : registered)
        if (std::find_if(expected.begin(), expected.end(), [&](const char* e) { return name == e; }) != expected.end())
            seen.push_back(name);
    EXPECT_EQ(seen, std::vector<std::string>(expected.begin(), expected.end())) << "once each, in order";
    const auto table = std::find(registered.begin(), registered.end(), "g_mapMarkets");
    ASSERT_NE(table, registered.end());
    ASSERT_NE(table + 1, registered.end());
    EXPECT_EQ(*(table + 1), "FreeAllMarkets") << "registered right after the table";
}

// A probe sees its object leave its start state: a market in the table, a local static built.
// A local static nothing reached stays unbuilt.
TEST(GlobalCatalogue, ProbesSeeTheObjectsLeaveTheirStartState)
{
    FreeAllMarkets();
    EXPECT_FALSE(Fails(RunStartStateCheck(), "g_mapMarkets"));
    ASSERT_EQ(1, RegisterMarketInfo(new MarketInfo(0x2350)));
    const StartStateReport filled = RunStartStateCheck();
    EXPECT_TRUE(Fails(filled, "g_mapMarkets"));
    EXPECT_GT(filled.probed, 10);
    FreeAllMarkets();
    EXPECT_FALSE(Fails(RunStartStateCheck(), "g_mapMarkets"));

    EXPECT_FALSE(WasLocalStaticBuilt("GetTransferRelay")) << "no download dialog in this program";
    EXPECT_FALSE(Fails(RunStartStateCheck(), "the accessor of the download dialogs"));
    (void)GetAdvanceFilePath();
    EXPECT_TRUE(WasLocalStaticBuilt("GetAdvanceFilePath"));
    EXPECT_TRUE(Fails(RunStartStateCheck(), "GetAdvanceFilePath"));
}

// The start hook runs what a test set, and nothing when none is set.
TEST(GlobalCatalogue, TheStartHookRunsWhatATestSet)
{
    static int runs = 0;
    RunStartStateHook();
    SetStartStateHook([] { ++runs; });
    RunStartStateHook();
    SetStartStateHook(nullptr);
    RunStartStateHook();
    EXPECT_EQ(runs, 1);
}

// Each probe of this level fails while its object is in use and passes again once the object
// is back in its start state. (The timed boxes' lock is held only inside their own calls: no
// state a test could hold it in.)
TEST(GlobalCatalogue, ProbesFailWhileTheirObjectIsInUse)
{
    for (const UsedCase& c : kUsedCases) {
        SCOPED_TRACE(c.object);
        const GlobalCatalogueRow* row = FindCatalogueRow(c.object);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->probe, nullptr);
        std::string detail;
        bool checked = false;
        bool passedInUse = true;
        c.use([&] {
            checked = true;
            passedInUse = row->probe(detail);
        });
        EXPECT_TRUE(checked);
        EXPECT_FALSE(passedInUse) << "in use";
        EXPECT_FALSE(detail.empty()) << "a failing probe says what it saw";
        std::string after;
        EXPECT_TRUE(row->probe(after)) << "back in its start state: " << after;
    }
    std::string detail;
    EXPECT_TRUE(FindCatalogueRow("g_timedBoxLock")->probe(detail)) << detail;
}
