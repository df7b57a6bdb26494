// The binders of the formula, download, chat and trading libraries. Every case that loads
// runs in a copy of this program in a folder of its own, holding only that case's doubles
// (the binders load from the program's folder and nowhere else).
#include <gtest/gtest.h>
#include "ProgramCopy.h"
#include "doubles/LibraryDoubleLog.h"

#include <string>
#include <vector>
#include "shared/market/ChatLibrary.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/DownloadLibrary.h"
#include "shared/market/FormulaEngineIdentity.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/SavedPasswords.h"
#include "shared/market/TradeWindowLibrary.h"

namespace {

using Calls = std::vector<std::string>;

const char kMissingChat[] = "装载失败,文件ruvar.dll不存在或者已损坏!   ";
const char kForeignChat[] = "加载接口函数失败,可能使用了不匹配版本的ruvar.dll文件!   ";
const char kFailingChat[] = "运行畅聊助手时出现无法预知的错误,请检查文件ruvar.dll的完整性!   ";

void ExpectChildPasses(const ProgramCopy& copy, const std::string& childCase, const std::string& currentFolder = "",
                       const std::string& pathFolder = "")
{
    ASSERT_TRUE(copy.Ready());
    const ProgramCopy::Result run = copy.Run(childCase, currentFolder, pathFolder);
    EXPECT_EQ(run.code, 0u) << run.output;
    // A child that skipped (not told it is the child) would pass without checking anything.
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

// In the child: the full path of a library in its program folder.
std::string InProgramFolder(const char* name)
{
    return std::string(GetModuleFolder()) + name;
}

HMODULE LoadedFromProgramFolder(const char* name)
{
    return GetModuleHandleA(InProgramFolder(name).c_str());
}

// The file may be a hard link to the built double: it is removed, never written through.
bool Replace(const char* spare, const char* name)
{
    const std::string target = InProgramFolder(name);
    DeleteFileA(target.c_str());
    return CopyFileA(InProgramFolder(spare).c_str(), target.c_str(), TRUE) != 0;
}

} // namespace

// ---- The parent cases: each sets up a program folder and runs its child case there ----

TEST(LibraryBinders, MissingLibrariesAnswerTheirDefaultsAndTheFormulaLibraryIsRetried)
{
    ProgramCopy copy;
    copy.Add("BinderForeignCalcforge.dll", "spare\\Calcforge.dll");  // not in the program folder
    ExpectChildPasses(copy, "MissingLibraries");
}

TEST(LibraryBinders, AChatLibraryWithoutHwAutoLogginIsReleasedAndLoadedAgainLater)
{
    ProgramCopy copy;
    copy.Add("BinderRuvarNoAutoLoggin.dll", "ruvar.dll");
    copy.Add("BinderRuvar.dll", "spare\\ruvar.dll");
    ExpectChildPasses(copy, "ChatWithoutAutoLoggin");
}

TEST(LibraryBinders, ChatLoginsDownloadAndTradingWindowPassTheirArguments)
{
    ProgramCopy copy;
    copy.Add("BinderRuvar.dll", "ruvar.dll");
    copy.Add("BinderPullbay.dll", "Pullbay.dll");
    copy.Add("BinderVava.dll", "vava.dll");
    ExpectChildPasses(copy, "OutsideLibraries");
}

TEST(LibraryBinders, AChatLibraryWithoutHwRegisterDialogAlwaysLogsInAutomatically)
{
    ProgramCopy copy;
    copy.Add("BinderRuvarNoRegisterDialog.dll", "ruvar.dll");
    ExpectChildPasses(copy, "ChatWithoutRegisterDialog");
}

TEST(LibraryBinders, AForeignFormulaLibraryIsNeverAskedToOpenTheManager)
{
    ProgramCopy copy;
    copy.Add("BinderForeignCalcforge.dll", "Calcforge.dll");
    ExpectChildPasses(copy, "ForeignFormulaEngine");
}

TEST(LibraryBinders, TheRealFormulaLibraryBindsAllEightAndOpensTheManager)
{
    ProgramCopy copy;
    copy.Add("Calcforge.dll", "Calcforge.dll");
    ExpectChildPasses(copy, "RealFormulaEngine");
}

TEST(LibraryBinders, LibrariesInTheCurrentFolderOrOnThePathAreNeverLoaded)
{
    ProgramCopy copy;
    MarketTempFolder current, onPath;
    ASSERT_TRUE(copy.AddTo(current, "BinderRuvar.dll", "ruvar.dll"));
    ASSERT_TRUE(copy.AddTo(current, "BinderPullbay.dll", "Pullbay.dll"));
    ASSERT_TRUE(copy.AddTo(onPath, "BinderVava.dll", "vava.dll"));
    ASSERT_TRUE(copy.AddTo(onPath, "BinderForeignCalcforge.dll", "Calcforge.dll"));
    ExpectChildPasses(copy, "PlantedLibraries", current.Path(), onPath.Path());
}

// ---- The child cases ----

TEST(BinderChild, DISABLED_MissingLibraries)
{
    if (!IsBinderChild())
        GTEST_SKIP();
    FormulaEngineLibrary formula;
    EXPECT_EQ(formula.Load(), 0);
    int request = 5;
    auto* openRequest = reinterpret_cast<OpenExpressRequest*>(&request);
    EXPECT_EQ(formula.VelOpenExpress(0, openRequest), 0);
    EXPECT_EQ(formula.VelOpenExpress(0, openRequest), 0);
    EXPECT_EQ(formula.VelcedifExpress(), 0);
    EXPECT_EQ(formula.OpenFormulaManager(nullptr), 0);
    EXPECT_EQ(formula.VelOnMessage(1, 2, 3), 0);
    EXPECT_EQ(formula.ZqFindExpression("MACD"), nullptr);
    EXPECT_EQ(formula.ZqShowExpression("MACD"), nullptr);
    formula.VelCloseCompile(0);
    formula.SetControlColor(2, nullptr);
    EXPECT_FALSE(formula.IsLoaded());
    // The file arrives: the next VelOpenExpress loads it and goes through.
    ASSERT_TRUE(Replace("spare\\Calcforge.dll", "Calcforge.dll"));
    EXPECT_EQ(formula.VelOpenExpress(3, openRequest), 11);
    EXPECT_EQ(TakeDoubleCalls(LoadedFromProgramFolder("Calcforge.dll")), Calls({"VelOpenExpress(3,request)"}));

    DownloadLibrary download;
    EXPECT_EQ(download.Load(), 0);
    EXPECT_EQ(download.OperatorA(&request), 0);

    TradeWindowLibrary trade;
    EXPECT_EQ(trade.Load(), 0);
    EXPECT_EQ(trade.CreateJyWindow("a", "b"), nullptr);

    ChatLibrary chat;
    EXPECT_EQ(chat.Load(), 0);
    EXPECT_STREQ(chat.MessageText(), kMissingChat);
    EXPECT_EQ(chat.Start(), 0);
    chat.Unload();
    EXPECT_STREQ(chat.MessageText(), "");
}

TEST(BinderChild, DISABLED_ChatWithoutAutoLoggin)
{
    if (!IsBinderChild())
        GTEST_SKIP();
    ChatLibrary chat;
    EXPECT_EQ(chat.Load(), 0);
    EXPECT_STREQ(chat.MessageText(), kForeignChat);
    EXPECT_FALSE(chat.IsLoaded());
    EXPECT_EQ(LoadedFromProgramFolder("ruvar.dll"), nullptr) << "released";
    EXPECT_EQ(chat.Start(), 0);
    // A matching version in its place: the next Load takes it (nothing of the old one kept).
    ASSERT_TRUE(Replace("spare\\ruvar.dll", "ruvar.dll"));
    EXPECT_EQ(chat.Load(), 1);
    EXPECT_EQ(chat.Start(), 1);
    EXPECT_EQ(TakeDoubleCalls(LoadedFromProgramFolder("ruvar.dll")),
              Calls({"HwRegisterDialog()", "HwChannalRoom(1) password none, proxy password none"}));
}

namespace {

struct SavedLogin
{
    const char* user;
    const char* password;  // null: not saved
    int useProxy;
    int proxyType;
    int proxyPort;  // 0: not written (1080 then)
    const char* proxyUser;
    const char* proxyPassword;
};

// The saved login and proxy as the settings code keeps them: the current server's per-key
// entries, the passwords protected.
void WriteSavedLogin(const SavedLogin& login)
{
    CommSiteSettings settings;
    const CString file = settings.GetFileName();
    DeleteFileA(file);
    const char* site = "行情站点信息";
    WritePrivateProfileStringA(site, "Socket/Http/Https_Cur_Server", "主站", file);
    WritePrivateProfileStringA("主站", "Socket/Http/Https_UserID0", login.user, file);
    WritePrivateProfileStringA("主站", "Socket/Http/Https_SavePwd0", login.password ? "1" : "0", file);
    if (login.password)
        WritePrivateProfileStringA("主站", "Socket/Http/Https_Pwd0", EncodeSavedPassword(login.password), file);
    WritePrivateProfileStringA(site, "Socket/Http/Https_UseProxy", login.useProxy ? "1" : "0", file);
    WritePrivateProfileStringA(site, "Socket/Http/Https_ProxyAddr", "proxy.example.com", file);
    WritePrivateProfileStringA(site, "Socket/Http/Https_ProxyType", std::to_string(login.proxyType).c_str(), file);
    if (login.proxyPort)
        WritePrivateProfileStringA(site, "Socket/Http/Https_ProxyPort", std::to_string(login.proxyPort).c_str(), file);
    WritePrivateProfileStringA(site, "Socket/Http/Https_ProxyUser", login.proxyUser, file);
    if (login.proxyPassword)
        WritePrivateProfileStringA(site, "Socket/Http/Https_ProxyPwd", EncodeSavedPassword(login.proxyPassword), file);
}

} // namespace

TEST(BinderChild, DISABLED_OutsideLibraries)
{
    if (!IsBinderChild())
        GTEST_SKIP();
    ChatLibrary chat;
    ASSERT_EQ(chat.Load(), 1);
    EXPECT_EQ(chat.Load(), 1) << "loaded already";
    // Held here too, so that what the double recorded can be read after the binder lets go.
    HMODULE pinned = LoadLibraryA(InProgramFolder("ruvar.dll").c_str());
    ASSERT_NE(pinned, nullptr);

    const std::string wiped = "HwChannalRoom(1) password wiped, proxy password wiped";
    const std::string register_ = "HwRegisterDialog()";
    const std::string noLogin = "HwChannalRoom(1) password none, proxy password none";
    struct Case
    {
        const char* what;
        SavedLogin login;
        Calls calls;
    } cases[] = {
        {"no proxy",
         {"trader", "Secret-1", 0, 1, 0, "", nullptr},
         {"HwAutoLoggin(trader,Secret-1,0,proxy.example.com,1080,,)",
          "HwChannalRoom(1) password wiped, proxy password none"}},
        {"proxy type 0",
         {"trader", "Secret-1", 1, 0, 0, "pu", "Proxy-2"},
         {"HwAutoLoggin(trader,Secret-1,1,proxy.example.com,1080,pu,Proxy-2)", wiped}},
        {"proxy type 1",
         {"trader", "Secret-1", 1, 1, 8080, "pu", "Proxy-2"},
         {"HwAutoLoggin(trader,Secret-1,3,proxy.example.com,8080,pu,Proxy-2)", wiped}},
        {"proxy type 2",
         {"trader", "Secret-1", 1, 2, 0, "pu", "Proxy-2"},
         {"HwAutoLoggin(trader,Secret-1,2,proxy.example.com,1080,pu,Proxy-2)", wiped}},
        {"proxy type 5",
         {"trader", "Secret-1", 1, 5, 0, "pu", "Proxy-2"},
         {"HwAutoLoggin(trader,Secret-1,2,proxy.example.com,1080,pu,Proxy-2)", wiped}},
        {"no saved password", {"trader", nullptr, 1, 0, 0, "pu", "Proxy-2"}, {register_, noLogin}},
        {"no saved user", {"", "Secret-1", 0, 0, 0, "", nullptr}, {register_, noLogin}},
    };
    for (const Case& c : cases) {
        WriteSavedLogin(c.login);
        EXPECT_EQ(chat.Start(), 1) << c.what;
        EXPECT_EQ(TakeDoubleCalls(pinned), c.calls) << c.what;
        EXPECT_STREQ(chat.MessageText(), "") << c.what;
    }
    const std::string runLog = MarketTempFolder::ReadBytes(std::string(GetRunLogPath()));
    EXPECT_EQ(runLog.find("Secret-1"), std::string::npos);
    EXPECT_EQ(runLog.find("Proxy-2"), std::string::npos);

    chat.Unload();
    EXPECT_EQ(TakeDoubleCalls(pinned), Calls({"HwUnRegister()"}));
    EXPECT_FALSE(chat.IsLoaded());
    EXPECT_EQ(chat.Start(), 0);
    EXPECT_TRUE(TakeDoubleCalls(pinned).empty());

    // A failure inside the library: the message, and the library let go.
    ASSERT_EQ(chat.Load(), 1);
    WriteSavedLogin({"throw", "Secret-1", 0, 0, 0, "", nullptr});
    EXPECT_EQ(chat.Start(), 0);
    EXPECT_STREQ(chat.MessageText(), kFailingChat);
    EXPECT_FALSE(chat.IsLoaded());
    EXPECT_EQ(TakeDoubleCalls(pinned), Calls({"HwAutoLoggin(throw,Secret-1,0,proxy.example.com,1080,,)"}));
    chat.Unload();
    EXPECT_TRUE(TakeDoubleCalls(pinned).empty()) << "nothing to unregister once released";
    FreeLibrary(pinned);

    DownloadLibrary download;
    ASSERT_EQ(download.Load(), 1);
    EXPECT_EQ(download.Load(), 1);
    int request = 41;
    EXPECT_EQ(download.OperatorA(&request), 42);
    EXPECT_EQ(TakeDoubleCalls(LoadedFromProgramFolder("Pullbay.dll")), Calls({"OperatorA(41)"}));

    TradeWindowLibrary trade;
    ASSERT_EQ(trade.Load(), 1);
    HWND window = trade.CreateJyWindow("600000", "zq");
    ASSERT_NE(window, nullptr);
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "600000|zq");
    DestroyWindow(window);
}

TEST(BinderChild, DISABLED_ChatWithoutRegisterDialog)
{
    if (!IsBinderChild())
        GTEST_SKIP();
    ChatLibrary chat;
    ASSERT_EQ(chat.Load(), 1);
    WriteSavedLogin({"trader", nullptr, 0, 0, 0, "", nullptr});
    EXPECT_EQ(chat.Start(), 1);
    EXPECT_EQ(TakeDoubleCalls(LoadedFromProgramFolder("ruvar.dll")),
              Calls({"HwAutoLoggin(trader,,0,proxy.example.com,1080,,)",
                     "HwChannalRoom(1) password none, proxy password none"}));
}

TEST(BinderChild, DISABLED_ForeignFormulaEngine)
{
    if (!IsBinderChild())
        GTEST_SKIP();
    FormulaEngineLibrary formula;
    // Never loaded: no wrapper but VelOpenExpress loads or calls anything.
    EXPECT_EQ(formula.VelcedifExpress(), 0);
    EXPECT_EQ(formula.VelOpenCompile(nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(formula.VelOnMessage(1, 2, 3), 0);
    EXPECT_EQ(formula.ZqFindExpression("MACD"), nullptr);
    EXPECT_EQ(formula.ZqShowExpression("MACD"), nullptr);
    formula.VelCloseCompile(0);
    formula.SetControlColor(2, nullptr);
    EXPECT_EQ(LoadedFromProgramFolder("Calcforge.dll"), nullptr);

    EXPECT_EQ(formula.OpenFormulaManager(reinterpret_cast<HWND>(0x1234)), 0);
    EXPECT_EQ(formula.BoundEntryPoints(), 8);
    HMODULE module = LoadedFromProgramFolder("Calcforge.dll");
    EXPECT_EQ(TakeDoubleCalls(module), Calls({"VelcedifExpress()"})) << "asked, and never told to open";
    EXPECT_EQ(formula.OpenFormulaManager(nullptr), 0);
    EXPECT_EQ(TakeDoubleCalls(module), Calls({"VelcedifExpress()"}));

    // Each wrapper reaches its own export with its arguments.
    int block = 0;
    EXPECT_EQ(formula.VelOpenExpress(7, reinterpret_cast<OpenExpressRequest*>(&block)), 11);
    EXPECT_EQ(formula.VelOpenCompile(nullptr, nullptr, 2, 9), 12);
    EXPECT_EQ(formula.VelOnMessage(0xC001, 4, 5), 13);
    EXPECT_NE(formula.ZqShowExpression("KDJ"), nullptr);
    EXPECT_NE(formula.ZqFindExpression("RSI"), nullptr);
    formula.SetControlColor(1, &block);
    formula.VelCloseCompile(0);
    EXPECT_EQ(TakeDoubleCalls(module), Calls({"VelOpenExpress(7,request)", "VelOpenCompile(2,9)",
                                              "VelOnMessage(49153,4,5)", "ZqShowExpression(KDJ)",
                                              "ZqFindExpression(RSI)", "SetControlColor(1,block)",
                                              "VelCloseCompile(0)"}));
}

TEST(BinderChild, DISABLED_RealFormulaEngine)
{
    if (!IsBinderChild())
        GTEST_SKIP();
    HWND frame = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(frame, nullptr);
    {
        FormulaEngineLibrary formula;
        ASSERT_EQ(formula.Load(), 1);
        EXPECT_EQ(formula.BoundEntryPoints(), 8);
        EXPECT_EQ(formula.VelcedifExpress(), kFormulaEngineIdentity);
        const HWND manager = reinterpret_cast<HWND>(formula.OpenFormulaManager(frame));
        ASSERT_NE(manager, nullptr);
        EXPECT_TRUE(IsWindow(manager));
        EXPECT_EQ(GetParent(manager), frame);
        formula.VelCloseCompile(0);
        EXPECT_FALSE(IsWindow(manager));
    }
    EXPECT_EQ(LoadedFromProgramFolder("Calcforge.dll"), nullptr) << "released with its binder";
    DestroyWindow(frame);
}

TEST(BinderChild, DISABLED_PlantedLibraries)
{
    if (!IsBinderChild())
        GTEST_SKIP();
    FormulaEngineLibrary formula;
    EXPECT_EQ(formula.Load(), 0);
    EXPECT_EQ(formula.VelOpenExpress(0, nullptr), 0);
    DownloadLibrary download;
    EXPECT_EQ(download.Load(), 0);
    TradeWindowLibrary trade;
    EXPECT_EQ(trade.Load(), 0);
    ChatLibrary chat;
    EXPECT_EQ(chat.Load(), 0);
    EXPECT_STREQ(chat.MessageText(), kMissingChat);
    // The planted files are there to be found by the usual search.
    for (const char* name : {"ruvar.dll", "Pullbay.dll", "vava.dll", "Calcforge.dll"}) {
        HMODULE planted = LoadLibraryA(name);
        EXPECT_NE(planted, nullptr) << name << " is found by its plain name";
        if (planted)
            FreeLibrary(planted);
    }
}
