// The start-state check at the application's start, each start in a process of its own (a
// copy of this program, so the start's end of another copy spares this one): on a fresh
// program folder and on one holding the settings files of a long run, every probe of the
// catalogue of global objects finds its object as it was before start-up.
#include <gtest/gtest.h>
#include "PageTestApp.h"
#include <windows.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <functional>
#include <memory>
#include <set>
#include "chartlib/settings/PublicData.h"
#include "datastore/LocalCommLibrary.h"
#include "shared/market/LocalStaticRecord.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/globals/GlobalReleases.h"
#include "tickdesk/pages/InsertContentMenus.h"
#include "tickdesk/shell/MainFrmTopTitle.h"
#include "tickdesk/shell/MenuXP.h"
#include "tickdesk/shell/OpeningPrompt.h"
#include "tickdesk/shell/StartStateProbes.h"
#include "tickdesk/shell/SuperTitle.h"
#include "tickdesk/shell/TitleButton.h"

namespace {

constexpr char kFolderVariable[] = "ZQ_START_STATE_FOLDER";
constexpr char kOutVariable[] = "ZQ_START_STATE_OUT";

StartStateReport g_report;
bool g_hookRan = false;

void RecordStartState()
{
    g_report = CheckProgramStartState();
    g_hookRan = true;
}

std::string Variable(const char* name)
{
    char value[MAX_PATH] = "";
    const DWORD n = ::GetEnvironmentVariableA(name, value, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::string(value) : std::string();
}

bool Registered(const char* name)
{
    for (const std::string& entry : GlobalReleases::Instance().Registered())
        if (entry == name)
            return true;
    return false;
}

// Starts this program's copy in the folder; its report lines ("" when it did not finish).
std::vector<std::string> StartInOwnProcess(const std::string& folder)
{
    char self[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, self, MAX_PATH);
    const std::string copy = folder + "StartStateProgram.exe";
    if (!::CopyFileA(self, copy.c_str(), FALSE))
        return {};
    const std::string out = folder + "startstate.txt";
    ::DeleteFileA(out.c_str());
    ::SetEnvironmentVariableA(kFolderVariable, folder.c_str());
    ::SetEnvironmentVariableA(kOutVariable, out.c_str());
    std::string command = "\"" + copy + "\" --gtest_filter=StartStateChild.StartsOnce --gtest_brief=1";
    STARTUPINFOA si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    const BOOL made = ::CreateProcessA(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi);
    ::SetEnvironmentVariableA(kFolderVariable, nullptr);
    ::SetEnvironmentVariableA(kOutVariable, nullptr);
    if (!made)
        return {};
    if (::WaitForSingleObject(pi.hProcess, 240000) != WAIT_OBJECT_0)
        ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    std::vector<std::string> lines;
    std::istringstream in(ReadBytes(out));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& l : lines)
        if (l == line)
            return true;
    return false;
}

std::string Failures(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        if (l.rfind("fail ", 0) == 0)
            text += l + "\n";
    return text;
}

// The settings files a long run leaves in the Setting folder and the program folder.
void WriteLongRunSettings(const std::string& folder)
{
    const std::string setting = folder + "Setting\\";
    ::CreateDirectoryA(setting.c_str(), nullptr);
    const std::pair<const char*, const char*> files[] = {
        {"Peltomark.ini", "[system]\r\n除权设置=1\r\n[GradeAutoUpdatePrompt]\r\nAutoUpdatePrompt=1\r\n"
                          "[通讯设置-市场分类开关]\r\n上海=1\r\n深圳=1\r\n"},
        {"Pelto.UIstate", "[资讯商配置]\r\n主站=甲资讯\r\n[CLIENT_TITLE]\r\nPOSTFIX_TITLE=长跑\r\n"
                          "[UserData]\r\nLastFinFormula=财务甲\r\n"},
        {"Communication.ini", "[行情站点信息]\r\nSocket/Http/Https_Cur_Server=主站\r\n"},
        {"infopath.ini", "[甲资讯]\r\n个股资讯=F10\r\n[乙资讯]\r\n个股资讯=G10\r\n"},
        {"NegativeIndex.ini", "[SHOWVALUE]\r\n1100=\r\n1200=sz.ini\r\n[1100]\r\nA=1\r\n"},
        {"pyjc.dat", "[A]\r\nA=阿,啊\r\n[B]\r\nB=不,八\r\n"},
        {"runlog.dat", "2026-12-30 09:00:00 started\r\n"},
        {"AdvanceFile.cfg", "[Tab设置]\r\n字体=宋体\r\n[日线分析]\r\n0=MACD\r\n"},
        {"DialogTip.cfg", "[Peltomark-10043]\r\n1001=提示\r\n"},
        {"Send_UpdateGrade.ini", ";注释\r\n<DIV>DSWHTML_Replace_Info</DIV>\r\n"},
        {"clientversion.ini", "[version]\r\nPeltomark.exe=1.0.0.1\r\n[最低版本]\r\nPeltomark.exe=1.0.0.0\r\n"},
        {"Calcforge.INI", "[数据读取路径]\r\n盘后数据=\r\n盘中数据=\r\n"},
        {"PrompList.dat", "[PROMP]\r\nLISTCOUNT=0\r\nLIST=0\r\n"},
    };
    for (const auto& [name, text] : files)
        WriteBytes(setting + name, text);
}

}  // namespace

// The child: one start with the check at its head, then the program's normal close.
TEST(StartStateChild, StartsOnce)
{
    const std::string folder = Variable(kFolderVariable);
    const std::string out = Variable(kOutVariable);
    if (folder.empty() || out.empty())
        GTEST_SKIP() << "started by StartState's cases only";
    SetModuleFolder(folder.c_str());
    SetProgramClosing(false);
    SetStartStateHook(RecordStartState);
    auto* app = new CTickdeskApp;
    app->SetCurrentHandles(AfxGetModuleInstance());
    const BOOL started = app->InitInstance();
    SetStartStateHook(nullptr);
    // What a whole start leaves in use.
    const StartStateReport afterStart = CheckProgramStartState();
    // Measured before the close, which looks the download dialogs up to end them.
    const bool managerBuilt = WasLocalStaticBuilt("GetCommDataManager");
    const bool relaysBuilt = WasLocalStaticBuilt("GetTransferRelay");
    if (OptionItem* option = GetPublicData()->FindOptionByKey(26211))
        option->value = "0";  // no question at close
    if (app->m_pMainWnd != nullptr)
        app->m_pMainWnd->SendMessage(WM_CLOSE);
    app->ExitInstance();

    std::ofstream report(out, std::ios::binary | std::ios::trunc);
    report << "hook " << (g_hookRan ? 1 : 0) << "\n";
    report << "started " << (started ? 1 : 0) << "\n";
    report << "probed " << g_report.probed << "\n";
    for (const std::string& failure : g_report.failures)
        report << "fail " << failure << "\n";
    for (const std::string& failure : afterStart.failures)
        report << "used " << failure.substr(0, failure.find(':')) << "\n";
    for (const std::string& name : g_report.unprobed)
        report << "unprobed " << name << "\n";
    report << "manager built " << (managerBuilt ? 1 : 0) << "\n";
    report << "download dialogs built " << (relaysBuilt ? 1 : 0) << "\n";
    report << "download dialogs release " << (Registered("transfer relays") ? 1 : 0) << "\n";
    report << "end\n";
}

// A fresh program folder: the hook ran first, every probe passed, the start went on; the
// connection manager was built by the start; the download dialogs' accessor, which the start
// never reaches, was not built by it, and no release of a download dialog was registered.
TEST(StartState, AFreshProgramFolderStartsFromTheCataloguesState)
{
    const std::string folder = MakeProgramFolder("startstate");
    const std::vector<std::string> lines = StartInOwnProcess(folder);
    ASSERT_TRUE(Has(lines, "end")) << "the child did not finish";
    EXPECT_TRUE(Has(lines, "hook 1"));
    EXPECT_TRUE(Has(lines, "started 1"));
    EXPECT_EQ(Failures(lines), "");
    EXPECT_FALSE(Has(lines, "probed 0"));
    EXPECT_TRUE(Has(lines, "manager built 1"));
    EXPECT_TRUE(Has(lines, "download dialogs built 0"));
    EXPECT_TRUE(Has(lines, "download dialogs release 0"));
    // And the start itself leaves these in use, so their probes see it.
    for (const char* object : {"g_strAfterHoursRoot", "g_strIntradayRoot", "g_listLocalSources", "g_richEditLibrary",
                               "g_mapMenuXPWindows", "g_mapPageTemplates", "g_pLocalComm", "g_mapPageFrames",
                               "g_notifyWindows"})
        EXPECT_TRUE(Has(lines, std::string("used ") + object)) << object;
    // The grid's, the chart objects', the range's and the table windows' objects and the local
    // statics recorded as built are among the probed.
    for (const char* object : {"g_mapSelfSelected", "g_strGridModuleName", "g_mapColumnGroups", "g_chartDataObject",
                               "g_mapPendingRequests", "g_selectRange", "g_strLastFinFormula", "g_haPairs", "GetAppFolder",
                               "CVelBaseDialog::OnOpenDataTip", "the main frame's caption-drawing routines",
                               "CreateInsertContentMenu", "the page frame's plug-in loader", "AddViewContextMenuItems",
                               "the page frame's service routine", "the fund-flow figure",
                               "the HTML editor's style routine"})
        EXPECT_FALSE(Has(lines, std::string("unprobed ") + object)) << object;
}

// A folder holding the settings of a long run, and then what a whole start and close wrote
// there too: whatever settings files exist, nothing is filled before the start.
TEST(StartState, AFolderOfALongRunStartsFromTheCataloguesStateToo)
{
    const std::string folder = MakeProgramFolder("startlong");
    WriteLongRunSettings(folder);
    const std::vector<std::string> first = StartInOwnProcess(folder);
    ASSERT_TRUE(Has(first, "end"));
    EXPECT_EQ(Failures(first), "");
    const std::vector<std::string> again = StartInOwnProcess(folder);
    ASSERT_TRUE(Has(again, "end"));
    EXPECT_TRUE(Has(again, "hook 1"));
    EXPECT_EQ(Failures(again), "");
}

namespace {

bool WaitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 2000; ++i) {
        if (done())
            return true;
        ::Sleep(10);
    }
    return false;
}

// A popup window whose menus are drawn flat, with a menu of one item and one sub-menu taken
// over by it.
void WithTakenOverMenu(const std::function<void()>& check)
{
    HWND wnd = ::CreateWindowExA(0, "STATIC", "menu xp", WS_POPUP, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    ASSERT_NE(wnd, nullptr);
    SetMenuXPWindow(wnd, TRUE);
    HMENU menu = ::CreatePopupMenu();
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuA(sub, MF_STRING, 41002, "乙");
    ::AppendMenuA(menu, MF_STRING, 41001, "甲");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "丙");
    MenuXPInitPopup(wnd, menu, TRUE, FALSE);
    check();
    ::DestroyMenu(menu);
    ::DestroyWindow(wnd);
}

}  // namespace

// The probes of the objects above the globals' folder (and of those below that need the
// application object) against the objects a running program uses.
class StartStateProbesInUse : public PageTestApp {
protected:
    using WhileUsed = std::function<void(const std::function<void()>& check)>;
    struct UsedCase {
        const char* object;
        WhileUsed use;
        bool restores;  // the object is back in its start state afterwards
    };

    std::vector<UsedCase> Cases()
    {
        CWnd* frame = app->m_pMainWnd;
        const std::string own = folder;
        CTickdeskApp* application = app;
        return {
            {"g_strInfoDataPath",
             [own](const auto& check) {
                 (void)GetFolderPath(kFolderInfoDataPath);
                 check();
                 SetModuleFolder(own.c_str());
             },
             true},
            {"g_strAppCommIniPath",
             [application](const auto& check) {
                 (void)application->GetFileName();
                 check();
             },
             false},
            {"g_strOpenPromptText",
             [](const auto& check) {
                 // The thread takes the first text at once and then pauses before its window
                 // shows; a text given meanwhile waits.
                 SetOpeningPromptDelay(4000);
                 ShowOpeningPrompt("正在连接行情主站...");
                 ASSERT_TRUE(WaitUntil([] { return !HasPendingOpeningPromptText(); }));
                 ShowOpeningPrompt("正在下载市场数据...");
                 check();
                 ASSERT_TRUE(WaitUntil([] { return GetOpeningPromptWindow() != nullptr; }));
                 ::PostMessageA(GetOpeningPromptWindow(), WM_COMMAND, IDOK, 0);
                 EXPECT_TRUE(WaitUntil([] { return !IsOpeningPromptRunning(); }));
                 SetOpeningPromptDelay(1000);
             },
             true},
            {"g_mapSuperTitles",
             [frame](const auto& check) {
                 CSuperTitle strip(frame, kDetailTitleTemplate, kTitleWholeWidth);
                 ASSERT_NE(strip.m_hWnd, nullptr);
                 check();
             },
             true},
            {"g_mapMenuItemText", WithTakenOverMenu, false},
            {"g_mapSubMenuText", WithTakenOverMenu, false},
            {"g_mapMenuXPWindows",
             [](const auto& check) {
                 HWND wnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
                 SetMenuXPWindow(wnd, TRUE);
                 check();
                 ::DestroyWindow(wnd);
             },
             true},
            {"g_mapPageTemplates", [](const auto& check) { check(); }, false},  // the fixture registered them
            {"g_topToolbarButtons",
             [frame](const auto& check) {
                 auto* mainFrame = dynamic_cast<CMainFrame*>(frame);
                 ASSERT_NE(mainFrame, nullptr);
                 ASSERT_NE(mainFrame->GetTopTitleBar(), nullptr);
                 TitleButton button;
                 mainFrame->GetTopTitleBar()->GetRightStrip().AddButton(button);
                 check();
             },
             false},
            {"g_mapInsertContentMenus",
             [](const auto& check) {
                 const bool built = GetInsertContentPopup() != NULL;
                 BuildInsertContentMenus();
                 check();
                 if (!built)
                     DestroyInsertContentMenus();
             },
             true},
            {"g_insertContentMenus",
             [](const auto& check) {
                 const bool built = GetInsertContentPopup() != NULL;
                 BuildInsertContentMenus();
                 check();
                 if (!built)
                     DestroyInsertContentMenus();
             },
             true},
            {"g_mapOutDataPlugins",
             [](const auto& check) {
                 ASSERT_NE(GetOutDataPlugin("NoSuchPlugin.dll"), nullptr);
                 check();
                 ReleaseOutDataPlugins();
             },
             true},
            {"g_pLocalComm",
             [](const auto& check) {
                 std::unique_ptr<LocalCommLibrary> before = ReplaceLocalCommLibrary(std::make_unique<LocalCommLibrary>());
                 check();
                 ReplaceLocalCommLibrary(std::move(before));
             },
             true},
            {"g_notifyWindows",
             [frame](const auto& check) {
                 AddNotifyWindow(frame);
                 check();
                 RemoveNotifyWindow(frame);
             },
             true},
        };
    }
};

// Each probe fails while its object is in use and, where the case brings the object back,
// passes again afterwards.
TEST_F(StartStateProbesInUse, EachProbeFailsWhileItsObjectIsInUse)
{
    InstallStartStateProbes();
    for (const UsedCase& c : Cases()) {
        SCOPED_TRACE(c.object);
        const GlobalCatalogueRow* row = FindCatalogueRow(c.object);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->probe, nullptr);
        std::string detail;
        const bool before = row->probe(detail);
        bool checked = false;
        bool passedInUse = true;
        c.use([&] {
            checked = true;
            passedInUse = row->probe(detail);
        });
        EXPECT_TRUE(checked);
        EXPECT_FALSE(passedInUse) << "in use";
        std::string after;
        if (before && c.restores)
            EXPECT_TRUE(row->probe(after)) << "back in its start state: " << after;
    }
}

// Every built row from the market core to the page frame has a probe, but those whose object
// this program does not keep: the code index lives in each market, the skin pictures are
// read on each draw, menu measurements are kept in the menu items themselves, and the client
// title, the status text and the menu page's path are made anew on each use.
TEST(StartStateProbes, EveryBuiltRowFromTheCoreToThePageFrameHasAProbe)
{
    const std::set<std::string> sections = {"Market data core",
                                            "Local data store",
                                            "Display settings and shared drawing data",
                                            "Skinned control library",
                                            "Application shell",
                                            "Page framework and base views",
                                            "Page frame and server dialogue"};
    InstallStartStateProbes();
    std::set<std::string> unprobed;
    for (const std::string& object : RunStartStateCheck().unprobed) {
        const GlobalCatalogueRow* row = FindCatalogueRow(object.c_str());
        ASSERT_NE(row, nullptr);
        if (row->kind != GlobalKind::LocalStatic && sections.count(row->component))
            unprobed.insert(object);
    }
    EXPECT_EQ(unprobed, (std::set<std::string>{"g_codeIndex", "g_skinBitmapData", "g_mapMenuItemData", "g_mapSubMenuData",
                                               "g_strClientTitle", "g_strStatusText", "g_strWebMenuPath"}));
}
