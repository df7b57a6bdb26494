// The data-forwarding centre of the real Linkwire.dll against the server, driven as an outside
// program drives it: TavoInterFace commands, and windows of this process that read init.dat
// while the centre's message is being delivered.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include "shared/market/tests/CommTestSupport.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using TavoInterFaceFn = int(WINAPI*)(int, INT_PTR, INT_PTR, INT_PTR);
using TavoConnectFn = int(WINAPI*)(const char*, int, int, HWND, int, const char*, const char*, const char*, int, int,
                                   const void*, int);
using VelIsConnectFn = int(WINAPI*)(uint32_t);
using VelGetConnectStatusFn = int(WINAPI*)(uint32_t, int);

constexpr int kRealtime = 0x100001;
constexpr int kCodeList = 0x100002;
constexpr int kRegister = 0x100003;
constexpr int kUnregister = 0x100004;
constexpr int kClose = 0x100005;
constexpr int kInfoFile = 0x100006;
constexpr DWORD kWait = 20000;
const char kCentreCaption[] = "数据处理中心";

template <typename F>
F Bind(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

std::string BinFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.rfind('\\') + 1);
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadWhole(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

std::string IniValue(const char* section, const char* key)
{
    char value[128] = {};
    GetPrivateProfileStringA(section, key, "", value, sizeof value, (BinFolder() + "Setting\\DataInterface.ini").c_str());
    return value;
}

// A window of the outside program: what each delivery handed it, read during the delivery.
class Receiver {
public:
    Receiver()
    {
        static const bool registered = [] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = Proc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "ForwardCenterReceiver";
            return RegisterClassA(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        window_ = CreateWindowExA(0, "ForwardCenterReceiver", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        Receivers()[window_] = this;
    }
    ~Receiver()
    {
        Receivers().erase(window_);
        DestroyWindow(window_);
    }
    HWND Handle() const { return window_; }
    INT_PTR Arg() const { return reinterpret_cast<INT_PTR>(window_); }

    std::vector<std::string> realtime;  // init.dat at each 0x100001
    std::vector<std::string> codeLists;
    int infoFiles = 0;
    std::vector<LPARAM> lParams;

private:
    static std::map<HWND, Receiver*>& Receivers()
    {
        static std::map<HWND, Receiver*> receivers;
        return receivers;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        static const UINT message = RegisterWindowMessageA("VEL Comm Data");
        auto it = Receivers().find(hwnd);
        if (msg == message && it != Receivers().end()) {
            Receiver& r = *it->second;
            if (wp != 0)
                r.lParams.push_back(lp);
            if (wp == kRealtime)
                r.realtime.push_back(ReadWhole(BinFolder() + "init.dat"));
            else if (wp == kCodeList)
                r.codeLists.push_back(ReadWhole(BinFolder() + "init.dat"));
            else if (wp == kInfoFile)
                ++r.infoFiles;
            else if (wp == 0 && lp != 0)  // a notice of the window's own session: accept its login
                return reinterpret_cast<const CommNotify*>(lp)->event == kCommLoggedIn ? 1 : 0;
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
    HWND window_ = nullptr;
};

class ForwardCenter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Started());
        DeleteFileA((BinFolder() + "Setting\\DataInterface.ini").c_str());
        DeleteFileA((BinFolder() + "init.dat").c_str());
        module = LoadLibraryA((BinFolder() + "Linkwire.dll").c_str());
        ASSERT_NE(module, nullptr);
        tavo = Bind<TavoInterFaceFn>(module, "TavoInterFace");
        connect = Bind<TavoConnectFn>(module, "TavoConnect");
        status = Bind<VelGetConnectStatusFn>(module, "VelGetConnectStatus");
        ASSERT_TRUE(tavo && connect && status);
    }
    void TearDown() override
    {
        if (tavo)
            tavo(kClose, 0, 0, 0);
        PumpWhile([] { return false; }, 100);
        FreeLibrary(module);
    }

    // The newest centre window of this process.
    HWND Centre()
    {
        HWND found = nullptr;
        for (HWND w = FindWindowExA(nullptr, nullptr, nullptr, kCentreCaption); w != nullptr;
             w = FindWindowExA(nullptr, w, nullptr, kCentreCaption)) {
            DWORD process = 0;
            GetWindowThreadProcessId(w, &process);
            if (process == GetCurrentProcessId() &&
                std::to_string(HandleToLong(w)) == IniValue("通讯消息", "窗口句柄"))
                found = w;
        }
        return found;
    }
    static std::string Text(HWND centre, int id)
    {
        char text[256] = {};
        GetDlgItemTextA(centre, id, text, sizeof text);
        return text;
    }
    static std::string Status(HWND centre) { return Text(centre, 11042); }

    void ConnectByButton(HWND centre)
    {
        SetDlgItemTextA(centre, 1002, std::to_string(server.Port()).c_str());
        SendMessageA(centre, WM_COMMAND, MAKEWPARAM(11043, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(centre, 11043)));
    }
    // Logged in and the markets loaded: from the answer's records, or known already to a
    // library that stayed loaded from an earlier check (the server then sends none).
    bool WaitInitialised(HWND centre)
    {
        return PumpWhile(
            [&] {
                return Status(centre) == "收到初始化数据-连接成功" ||
                       (!InitRequests().empty() && server.LogCount("no records sent") > 0);
            },
            kWait);
    }
    std::vector<std::string> InitRequests()
    {
        std::vector<std::string> lines;
        for (const std::string& line : server.Log())
            if (line.find("init request:") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    HMODULE module = nullptr;
    TavoInterFaceFn tavo = nullptr;
    TavoConnectFn connect = nullptr;
    VelGetConnectStatusFn status = nullptr;
};

TEST_F(ForwardCenter, ConnectsLoadsTheMarketsAndHandsQuotesAndCodeListsToRegisteredWindows)
{
    Receiver a, b;
    EXPECT_EQ(tavo(kRegister, 0, 0, a.Arg()), 0);
    HWND centre = Centre();
    ASSERT_NE(centre, nullptr) << "the first command makes the centre, which publishes its window";
    EXPECT_EQ(Text(centre, 11041), "127.0.0.1") << "no DataInterface.ini: the defaults";
    EXPECT_EQ(Text(centre, 1002), "8001");
    EXPECT_EQ(IniValue("通讯消息", "消息ID"), std::to_string(RegisterWindowMessageA("VEL Comm Data")));
    EXPECT_TRUE(IsIconic(centre));

    ConnectByButton(centre);
    ASSERT_TRUE(WaitInitialised(centre)) << Status(centre);
    EXPECT_EQ(IniValue("通讯设置", "端口"), std::to_string(server.Port())) << "the typed port is the new default";
    ASSERT_EQ(InitRequests().size(), 1u);

    tavo(kRegister, 0, 0, b.Arg());
    tavo(kRegister, 0, 0, b.Arg());  // once
    tavo(kUnregister, 0, 0, 0x7654);  // unknown: nothing changes
    const StockKey keys[] = {ShareA(), ShareB(), ShenzhenShare()};
    tavo(kRealtime, reinterpret_cast<INT_PTR>(keys), 3, 0);
    ASSERT_TRUE(PumpWhile([&] { return !a.realtime.empty() && !b.realtime.empty(); }, kWait)) << Status(centre);
    EXPECT_FALSE(Exists(BinFolder() + "init.dat")) << "deleted once every window has returned";
    EXPECT_EQ(a.realtime[0], b.realtime[0]);
    EXPECT_EQ(b.realtime.size(), a.realtime.size()) << "b registered twice is handed each delivery once";
    EXPECT_EQ(a.realtime[0], "4353,600000,4353,600003,4609,000001,")
        << "shares carry their market and code only";
    EXPECT_EQ(a.lParams[0], a.Arg()) << "each window gets its own handle";

    const size_t before = a.codeLists.size();
    uint8_t selection[74] = {};
    const int32_t selector = 0x100;
    const uint16_t word = 0x1141;
    std::memcpy(selection + 4, &selector, 4);
    std::memcpy(selection + 8, &word, 2);
    tavo(kCodeList, reinterpret_cast<INT_PTR>(selection), 1, a.Arg());
    ASSERT_EQ(a.codeLists.size(), before + 1) << Status(centre);
    EXPECT_TRUE(b.codeLists.empty()) << "the code list goes to the asking window only";
    EXPECT_EQ(Status(centre), "返回OK");
    // Shanghai's category-1 shares, then Shenzhen's: "word,code,pinyin,close,volume;" each.
    std::vector<std::string> words;
    const std::string& list = a.codeLists[0];
    for (size_t at = 0; at < list.size();) {
        const size_t end = list.find(';', at);
        ASSERT_NE(end, std::string::npos);
        words.push_back(list.substr(at, list.find(',', at) - at));
        at = end + 1;
    }
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front(), "4353");
    EXPECT_EQ(words.back(), "4609");
    EXPECT_TRUE(std::is_sorted(words.begin(), words.end())) << list;
    EXPECT_NE(list.find("4353,600000,"), std::string::npos);
    EXPECT_FALSE(Exists(BinFolder() + "init.dat"));
}

TEST_F(ForwardCenter, InformationFilesLandUnderItsFolderOnly)
{
    Receiver a;
    tavo(kRegister, 0, 0, a.Arg());
    HWND centre = Centre();
    ASSERT_NE(centre, nullptr);
    ConnectByButton(centre);
    ASSERT_TRUE(WaitInitialised(centre)) << Status(centre);
    const std::string folder = BinFolder() + "LMEDATA\\";
    DeleteFileA((folder + "a").c_str());
    DeleteFileA((BinFolder() + "x").c_str());
    for (const char* name : {"..\\x", "CON"}) {
        const size_t asked = server.LogCount("information file:");
        tavo(kInfoFile, reinterpret_cast<INT_PTR>(name), static_cast<INT_PTR>(std::strlen(name)), 0);
        ASSERT_TRUE(PumpWhile([&] { return Status(centre) == "收到实时数据-文件打不开"; }, kWait))
            << name << ": " << Status(centre);
        EXPECT_EQ(server.LogCount("information file:"), asked + 1);
        SetDlgItemTextA(centre, 11042, "");
    }
    EXPECT_FALSE(Exists(BinFolder() + "x"));
    EXPECT_EQ(a.infoFiles, 0);
    const char name[] = "a/b";
    tavo(kInfoFile, reinterpret_cast<INT_PTR>(name), 3, 0);
    ASSERT_TRUE(PumpWhile([&] { return a.infoFiles == 1; }, kWait)) << Status(centre);
    EXPECT_EQ(ReadWhole(folder + "a"), "demo information file a/b\r\n");
    DeleteFileA((folder + "a").c_str());
}

TEST_F(ForwardCenter, ClosingKeepsOtherClientsSessionsAndTheNextCommandMakesANewCentre)
{
    Receiver host;
    tavo(kRegister, 0, 0, host.Arg());
    HWND first = Centre();
    ASSERT_NE(first, nullptr);
    ConnectByButton(first);
    ASSERT_TRUE(WaitInitialised(first)) << Status(first);

    Receiver own;
    const uint32_t session = static_cast<uint32_t>(
        connect("127.0.0.1", server.Port(), 0, own.Handle(), 0, nullptr, nullptr, nullptr, 0, 0, nullptr, 0));
    ASSERT_NE(session, 0u);
    // Connected; the status -1 would mean the library no longer knows the handle.
    ASSERT_TRUE(PumpWhile([&] { return status(session, 0) > 0; }, kWait));

    // A command from another process with an address of no page here: nothing happens.
    char command[512];
    std::snprintf(command, sizeof command, "\"%stavohost.exe\" --send-bogus %ld", BinFolder().c_str(),
                  static_cast<long>(HandleToLong(first)));
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    PumpWhile([&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, kWait);
    DWORD exitCode = 99;
    GetExitCodeProcess(pi.hProcess, &exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(exitCode, 0u) << "the send was delivered";
    EXPECT_TRUE(IsWindow(first));

    EXPECT_EQ(tavo(kClose, 0, 0, 0), 0);
    // Still known (connecting, connected or logged in: it may move on meanwhile), not -1.
    EXPECT_GT(status(session, 0), 0) << "the host's own session outlives the centre";
    EXPECT_TRUE(IsWindow(first)) << "the closed centre's window stays, idle";

    const std::string firstStatus = Status(first);
    const size_t requests = InitRequests().size();
    tavo(kRegister, 0, 0, host.Arg());
    HWND second = Centre();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Text(second, 1002), std::to_string(server.Port())) << "the port the first centre stored";
    // It connects by itself after two seconds; the server knows the markets it names and
    // sends no records back.
    ASSERT_TRUE(PumpWhile([&] { return InitRequests().size() > requests; }, kWait)) << Status(second);
    ASSERT_EQ(InitRequests().size(), requests + 1);
    const std::string line = InitRequests().back();
    int bytes = 0, entries = 0;
    ASSERT_EQ(std::sscanf(line.substr(line.find("init request:")).c_str(), "init request: %d bytes, %d entries", &bytes,
                          &entries),
              2)
        << line;
    EXPECT_GE(entries, 2) << "the markets the first centre loaded, with their check words";
    EXPECT_EQ((bytes - 36) % 8, 0);
    EXPECT_GE(bytes, 36 + 8 * entries);

    const size_t delivered = host.realtime.size();
    const StockKey keys[] = {ShareA()};
    tavo(kRealtime, reinterpret_cast<INT_PTR>(keys), 1, 0);
    ASSERT_TRUE(PumpWhile([&] { return host.realtime.size() > delivered; }, kWait));
    EXPECT_EQ(Status(first), firstStatus) << "the old centre takes no part";
    auto disconnect = Bind<VelIsConnectFn>(module, "VelDisconnect");
    ASSERT_NE(disconnect, nullptr);
    disconnect(session);
}

}  // namespace
