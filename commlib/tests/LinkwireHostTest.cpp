// Linkwire.dll as a host sees it: loaded by file name, every export bound by its plain name,
// sessions opened against a loopback server of the test's own.
#include <gtest/gtest.h>
#include "shared/market/tests/LoopbackServer.h"
#include "ModalStep.h"
#include "NoticeWindow.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include "commlib/LinkwireApi.h"
#include "PrivateLinkwire.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/ConnectInfo.h"
#include "platform/classlib/tests/whole/ModuleClassNames.h"

namespace {

constexpr uint16_t kRaw = 0x8000;
constexpr uint16_t kMute = 0x0004;
constexpr uint16_t kNoCompress = 0x2000;
constexpr DWORD kWait = 5000;

const char kBadHandle[] = "非法的通讯句柄";

struct Api
{
    decltype(&VelIsdllConnect) IsdllConnect;
    decltype(&VelCommInit) CommInit;
    decltype(&VelConnect) Connect;
    decltype(&VelDisconnect) Disconnect;
    decltype(&VelSendData) SendData;
    decltype(&VelSendFile) SendFile;
    decltype(&VelSetCommOptions) SetCommOptions;
    decltype(&VelGetConnectStatus) GetConnectStatus;
    decltype(&VelGetLastError) GetLastError;
    decltype(&VelIsConnect) IsConnect;
    decltype(&VelDelphiConnect) DelphiConnect;
    decltype(&VelSrvTest) SrvTest;
    decltype(&Vel_Tavo) Tavo;
    decltype(&TavoConnect) TavoConnect_;
    decltype(&TavoInterFace) TavoInterFace_;
    decltype(&TavoReadRecvData) TavoReadRecvData_;
    decltype(&TavoSetCommOptions) TavoSetCommOptions_;
    decltype(&CheckKpdExpress) CheckKpdExpress_;
    decltype(&SetControlColor) SetControlColor_;
};

template <typename F>
void Bind(HMODULE m, const char* name, F& f)
{
    f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name)));
}

// Names in the module's export table.
std::set<std::string> ExportedNames(HMODULE m)
{
    std::set<std::string> names;
    auto* base = reinterpret_cast<const uint8_t*>(m);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (!dir.VirtualAddress)
        return names;
    auto* exp = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    auto* nameRvas = reinterpret_cast<const DWORD*>(base + exp->AddressOfNames);
    for (DWORD i = 0; i < exp->NumberOfNames; ++i)
        names.insert(reinterpret_cast<const char*>(base + nameRvas[i]));
    return names;
}

std::string LastError(const Api& api)
{
    char text[256] = {};
    if (!api.GetLastError(text, sizeof text))
        return "";
    return text;
}

class LinkwireHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module_ = LoadLibraryA("Linkwire.dll");
        ASSERT_NE(module_, nullptr) << "Linkwire.dll did not load: " << GetLastError();
        Bind(module_, "VelIsdllConnect", api_.IsdllConnect);
        Bind(module_, "VelCommInit", api_.CommInit);
        Bind(module_, "VelConnect", api_.Connect);
        Bind(module_, "VelDisconnect", api_.Disconnect);
        Bind(module_, "VelSendData", api_.SendData);
        Bind(module_, "VelSendFile", api_.SendFile);
        Bind(module_, "VelSetCommOptions", api_.SetCommOptions);
        Bind(module_, "VelGetConnectStatus", api_.GetConnectStatus);
        Bind(module_, "VelGetLastError", api_.GetLastError);
        Bind(module_, "VelIsConnect", api_.IsConnect);
        Bind(module_, "VelDelphiConnect", api_.DelphiConnect);
        Bind(module_, "VelSrvTest", api_.SrvTest);
        Bind(module_, "Vel_Tavo", api_.Tavo);
        Bind(module_, "TavoConnect", api_.TavoConnect_);
        Bind(module_, "TavoInterFace", api_.TavoInterFace_);
        Bind(module_, "TavoReadRecvData", api_.TavoReadRecvData_);
        Bind(module_, "TavoSetCommOptions", api_.TavoSetCommOptions_);
        Bind(module_, "CheckKpdExpress", api_.CheckKpdExpress_);
        Bind(module_, "SetControlColor", api_.SetControlColor_);
        window_ = std::make_unique<NoticeWindow>();
    }

    void TearDown() override
    {
        Unload();
        window_.reset();
    }

    void Unload()
    {
        if (module_)
            FreeLibrary(module_);
        module_ = nullptr;
    }

    ConnectInfo Info(uint16_t port, uint16_t flags, uint32_t* handle)
    {
        ConnectInfo info = {};
        strcpy(info.host, "127.0.0.1");
        info.port = port;
        info.flags = flags;
        info.notifyWindow = static_cast<uint32_t>(HandleToLong(window_->Handle()));
        info.serverKind = 258;
        info.handleVariable = handle;
        return info;
    }

    // Opens a session and waits until the server has its connection and the session is up.
    uint32_t OpenRaw(LoopbackServer& server, uint16_t flags = kRaw | kNoCompress)
    {
        uint32_t handle = 0;
        ConnectInfo info = Info(server.Port(), flags, &handle);
        size_t peers = server.Peers().size();
        EXPECT_EQ(api_.Connect(&info), 1);
        EXPECT_NE(handle, 0u);
        EXPECT_TRUE(PumpUntil(
            [&] {
                server.Poll();
                return server.Peers().size() > peers && api_.GetConnectStatus(handle, 0) == 3;
            },
            kWait));
        return handle;
    }

    HMODULE module_ = nullptr;
    Api api_ = {};
    std::unique_ptr<NoticeWindow> window_;
};

} // namespace

TEST_F(LinkwireHost, BindsEveryExportByItsPlainName)
{
    std::set<std::string> names = ExportedNames(module_);
    for (const char* name : kLinkwireExportNames) {
        EXPECT_NE(GetProcAddress(module_, name), nullptr) << name;
        EXPECT_EQ(names.count(name), 1u) << name;
    }
    for (const std::string& name : names)
        EXPECT_EQ(name.find('@'), std::string::npos) << "decorated export " << name;
    EXPECT_EQ(names.size(), std::size(kLinkwireExportNames));
}

TEST_F(LinkwireHost, CarriesTheClassesCreatedByName)
{
    // Linked whole: classes that only a file names are there all the same.
    for (const char* name : {"CMapWordToOb", "CStringList", "CMapStringToOb"})
        EXPECT_TRUE(ModuleHoldsClassName(module_, name)) << name;
}

TEST_F(LinkwireHost, AnswersWithoutASession)
{
    EXPECT_EQ(api_.IsdllConnect(), 1);

    EXPECT_EQ(api_.IsConnect(12345), 0);
    EXPECT_EQ(LastError(api_), kBadHandle);

    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(api_.GetLastError(buffer, 1), 1);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'x');
    EXPECT_EQ(api_.GetLastError(nullptr, 10), 1);

    EXPECT_EQ(api_.GetConnectStatus(12345, 0), -1);
    EXPECT_EQ(api_.SendData(12345, "abc", 3), 0);
    EXPECT_EQ(LastError(api_), kBadHandle);
    EXPECT_EQ(api_.Disconnect(0), 0);
    EXPECT_EQ(api_.TavoReadRecvData_(12345, buffer, sizeof buffer), 0);
    EXPECT_EQ(api_.SetCommOptions(nullptr, nullptr, reinterpret_cast<void*>(12345), 2, 0), 0);
    EXPECT_EQ(LastError(api_), kBadHandle);

    EXPECT_EQ(api_.CommInit("", 0), 1);
    EXPECT_EQ(api_.GetLastError(buffer, sizeof buffer), 0) << "VelCommInit clears the last error";
}

TEST_F(LinkwireHost, ConnectRefusesMissingHostOrPortQuietly)
{
    uint32_t handle = 77;
    ConnectInfo info = Info(1234, kRaw, &handle);
    info.host[0] = '\0';
    EXPECT_EQ(api_.Connect(&info), 0);
    ConnectInfo noPort = Info(0, kRaw, &handle);
    EXPECT_EQ(api_.Connect(&noPort), 0);
    EXPECT_EQ(api_.Connect(nullptr), 0);
    EXPECT_EQ(api_.GetLastError(nullptr, 0), 0) << "no text for a missing host or port";
    EXPECT_TRUE(window_->Notices().empty());
}

TEST_F(LinkwireHost, FeaturesNotCarriedAnswerZeroWithAText)
{
    EXPECT_EQ(api_.Tavo(1, 2, 3), 0);
    // A result list without a file name is refused at once, no window shown.
    EXPECT_EQ(api_.SrvTest(nullptr, 0, 1), 0);
    EXPECT_EQ(api_.SrvTest("", 0, 1), 0);
    EXPECT_EQ(api_.TavoInterFace_(0x100005, 0, 0, 0), 0);
}

// The formula check: ordinal 1, and its dialog (which the library has no template for) ends
// at once, on a thread of its own so that a dialog waiting for the user fails the test
// instead of hanging it.
TEST_F(LinkwireHost, CheckKpdExpressIsOrdinalOneAndReturnsAtOnceWithoutAWindow)
{
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module_, MAKEINTRESOURCEA(1))),
              reinterpret_cast<void*>(api_.CheckKpdExpress_));
    int out = 77;
    EXPECT_EQ(api_.CheckKpdExpress_(nullptr, "x", 0, &out), 0);
    EXPECT_EQ(api_.CheckKpdExpress_("C>O", nullptr, 0, &out), 0);
    EXPECT_EQ(out, 77) << "untouched without both texts";

    struct Run
    {
        decltype(&CheckKpdExpress) check;
        int result = -5;
        int out = 77;
        int windowsCreated = 0;
    };
    // Left behind, not freed, should the thread never end.
    Run& run = *new Run{api_.CheckKpdExpress_};
    static thread_local int* created = nullptr;
    auto worker = [](void* p) -> DWORD {
        auto* r = static_cast<Run*>(p);
        created = &r->windowsCreated;
        HHOOK hook = SetWindowsHookExA(
            WH_CBT,
            [](int code, WPARAM w, LPARAM l) -> LRESULT {
                if (code == HCBT_CREATEWND && created)
                    ++*created;
                return CallNextHookEx(nullptr, code, w, l);
            },
            nullptr, GetCurrentThreadId());
        r->result = r->check("CLOSE>OPEN", "条件", 3, &r->out);
        if (hook)
            UnhookWindowsHookEx(hook);
        return 0;
    };
    HANDLE thread = CreateThread(nullptr, 0, worker, &run, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, kWait), WAIT_OBJECT_0) << "the check waited for the user";
    CloseHandle(thread);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.out, 0);
    EXPECT_EQ(run.windowsCreated, 0);
    delete &run;
}

TEST_F(LinkwireHost, RawSessionReportsConnectingThenConnected)
{
    LoopbackServer server;
    uint32_t handle = OpenRaw(server);
    ASSERT_TRUE(PumpUntil([&] { return window_->ConnectedMessages() == 1; }, kWait));
    // The notices arrive under the value this host registered for "VEL Comm Data".
    const auto& notices = window_->Notices();
    ASSERT_GE(notices.size(), 2u);
    ASSERT_TRUE(notices[0].hasRecord);
    EXPECT_EQ(notices[0].record.event, kCommConnecting);
    EXPECT_EQ(notices[0].record.size, kCommNotifyBasicSize);
    EXPECT_EQ(notices[0].record.session, handle);
    EXPECT_EQ(notices[0].record.serverKind, 258);
    EXPECT_EQ(notices[1].wParam, window_->Message());
    EXPECT_EQ(notices[1].lParam, 0);
    EXPECT_EQ(api_.IsConnect(handle), 1);
    EXPECT_EQ(api_.Disconnect(handle), 0);
    EXPECT_EQ(api_.IsConnect(handle), 0);
    EXPECT_EQ(LastError(api_), kBadHandle);
}

TEST_F(LinkwireHost, TenKilobytesArriveWholeAndInOrderInPiecesOfAtMost1024)
{
    LoopbackServer server;
    uint32_t handle = OpenRaw(server);
    std::vector<uint8_t> data(10240);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + i / 256);
    size_t before = window_->Notices().size();
    ASSERT_EQ(api_.SendData(handle, data.data(), static_cast<int>(data.size())), 1);
    ASSERT_TRUE(PumpUntil(
        [&] {
            server.Poll();
            return server.Peers()[0].received.size() >= data.size() && window_->Count(kCommSent) > 0 &&
                   window_->Notices().back().record.subKind == kCommComplete;
        },
        kWait));
    EXPECT_EQ(server.Peers()[0].received, data);

    // The sent notices: queued once, then one per piece, each piece at most 1024 bytes.
    std::vector<CommNotify> sent;
    for (size_t i = before; i < window_->Notices().size(); ++i)
        if (window_->Notices()[i].hasRecord && window_->Notices()[i].record.event == kCommSent)
            sent.push_back(window_->Notices()[i].record);
    ASSERT_GE(sent.size(), 11u);
    EXPECT_EQ(sent[0].subKind, kCommBegun);
    EXPECT_EQ(sent[0].total, 10240);
    int done = 0;
    for (size_t i = 1; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].size, kCommNotifyDataSize);
        EXPECT_EQ(sent[i].total, 10240);
        EXPECT_GT(sent[i].done, done);
        EXPECT_LE(sent[i].done - done, 1024);
        EXPECT_EQ(sent[i].subKind, i + 1 == sent.size() ? kCommComplete : kCommProgressing);
        done = sent[i].done;
    }
    EXPECT_EQ(done, 10240);
    EXPECT_EQ(window_->Notices().back().bytes, data) << "the completed notice points at the bytes";
}

TEST_F(LinkwireHost, KeepAliveProbeSendsFourZeroBytes)
{
    LoopbackServer server;
    uint32_t handle = OpenRaw(server);
    EXPECT_EQ(api_.SendData(handle, nullptr, -1), 1);
    ASSERT_TRUE(PumpUntil(
        [&] {
            server.Poll();
            return server.Peers()[0].received.size() >= 4;
        },
        kWait));
    EXPECT_EQ(server.Peers()[0].received, std::vector<uint8_t>(4, 0));
}

TEST_F(LinkwireHost, KeepAliveProbeWhileDataIsQueuedSendsNothing)
{
    LoopbackServer server;
    uint32_t handle = OpenRaw(server);
    std::vector<uint8_t> data(64 * 1024, 0x5A);
    ASSERT_EQ(api_.SendData(handle, data.data(), static_cast<int>(data.size())), 1);
    EXPECT_EQ(api_.SendData(handle, nullptr, -1), 1);
    ASSERT_TRUE(PumpUntil(
        [&] {
            server.Poll();
            return server.Peers()[0].received.size() >= data.size();
        },
        kWait));
    PumpFor(100);
    server.Poll();
    EXPECT_EQ(server.Peers()[0].received, data) << "no keep-alive bytes were added";
}

TEST_F(LinkwireHost, OptionsReachALiveSessionOnly)
{
    LoopbackServer server;
    uint32_t handle = OpenRaw(server);
    void* asPointer = reinterpret_cast<void*>(static_cast<uintptr_t>(handle));
    EXPECT_EQ(api_.SetCommOptions(nullptr, nullptr, asPointer, 2, 0), 1);
    EXPECT_EQ(api_.TavoSetCommOptions_(nullptr, nullptr, asPointer, 7, 0, 0), 1);
    EXPECT_EQ(api_.SetCommOptions(nullptr, nullptr, nullptr, 2, 0), 0);
    EXPECT_EQ(api_.Disconnect(handle), 0);
    EXPECT_EQ(api_.SetCommOptions(nullptr, nullptr, asPointer, 2, 0), 0);
    EXPECT_EQ(LastError(api_), kBadHandle);
}

TEST_F(LinkwireHost, ServerClosingTheLinkGivesOneClosedNotice)
{
    LoopbackServer server;
    uint32_t handle = OpenRaw(server);
    server.ClosePeer(0);
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommClosed) >= 1; }, kWait));
    PumpFor(300);
    EXPECT_EQ(window_->Count(kCommClosed), 1);
    const ReceivedNotice& closed = window_->Notices().back();
    EXPECT_EQ(closed.record.size, kCommNotifyClosedSize);
    EXPECT_EQ(closed.record.session, handle);
    EXPECT_EQ(closed.record.subKind, 1) << "closed by the server";
    EXPECT_EQ(api_.IsConnect(handle), 0);
    EXPECT_EQ(api_.GetConnectStatus(handle, 0), 0) << "a closed session stays until released";
    EXPECT_EQ(api_.Disconnect(handle), 0);
    PumpFor(100);
    EXPECT_EQ(window_->Count(kCommClosed), 1);
    EXPECT_EQ(api_.GetConnectStatus(handle, 0), -1);
}

TEST_F(LinkwireHost, ConnectToAClosedPortGivesAFailureNotice)
{
    uint32_t handle = 0;
    ConnectInfo info = Info(ClosedLoopbackPort(), kRaw, &handle);
    ASSERT_EQ(api_.Connect(&info), 1);
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommClosed) >= 1; }, kWait));
    EXPECT_EQ(window_->Count(kCommFailed, handle), 1);
    EXPECT_EQ(window_->ConnectedMessages(), 0);
    for (const ReceivedNotice& n : window_->Notices()) {
        if (n.hasRecord && n.record.event == kCommFailed) {
            EXPECT_EQ(n.record.subKind, 0);
            EXPECT_EQ(std::string(n.bytes.begin(), n.bytes.end()), "连接站点失败");
        }
    }
    EXPECT_EQ(api_.IsConnect(handle), 0);
    EXPECT_EQ(api_.SendData(handle, "x", 1), 0);
    EXPECT_EQ(LastError(api_), "连接断开");
}

TEST_F(LinkwireHost, TwoSessionsClosingAtOnceEachGetTheirOwnHandle)
{
    LoopbackServer server;
    // Closed locally, both before any notice is read.
    uint32_t a = OpenRaw(server);
    uint32_t b = OpenRaw(server);
    ASSERT_NE(a, b);
    EXPECT_EQ(api_.Disconnect(a), 0);
    EXPECT_EQ(api_.Disconnect(b), 0);
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommClosed) >= 2; }, kWait));
    EXPECT_EQ(window_->Count(kCommClosed, a), 1);
    EXPECT_EQ(window_->Count(kCommClosed, b), 1);

    // Closed by the server, both at once.
    uint32_t c = OpenRaw(server);
    uint32_t d = OpenRaw(server);
    server.ClosePeer(2);
    server.ClosePeer(3);
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommClosed) >= 4; }, kWait));
    EXPECT_EQ(window_->Count(kCommClosed, c), 1);
    EXPECT_EQ(window_->Count(kCommClosed, d), 1);
}

TEST_F(LinkwireHost, DisconnectInsideANoticeIsDeferredUntilItReturns)
{
    LoopbackServer server;
    uint32_t handle = 0;
    int insideResult = -5, insideStatus = -5;
    window_->onNotice = [&](const ReceivedNotice& n) -> LRESULT {
        if (n.wParam == window_->Message() && n.lParam == 0) {
            insideResult = api_.Disconnect(handle);
            insideStatus = api_.GetConnectStatus(handle, 0);
        }
        return 0;
    };
    ConnectInfo info = Info(server.Port(), kRaw, &handle);
    ASSERT_EQ(api_.Connect(&info), 1);
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommClosed) >= 1; }, kWait));
    EXPECT_EQ(insideResult, 1) << "the close waits for the notice";
    EXPECT_EQ(insideStatus, 3) << "the handle stays valid meanwhile";
    EXPECT_EQ(window_->Notices().back().record.subKind, 0) << "closed locally";
    EXPECT_EQ(api_.GetConnectStatus(handle, 0), 0);
    window_->onNotice = nullptr;
    EXPECT_EQ(api_.Disconnect(handle), 0);
    EXPECT_EQ(api_.GetConnectStatus(handle, 0), -1);
}

TEST_F(LinkwireHost, ReleaseInsideANoticeTakesEffectSafely)
{
    LoopbackServer server;
    uint32_t handle = 0;
    int afterRelease = -5;
    window_->onNotice = [&](const ReceivedNotice& n) -> LRESULT {
        if (n.wParam == window_->Message() && n.lParam == 0) {
            api_.SendFile(handle, 0);
            afterRelease = api_.GetConnectStatus(handle, 0);
        }
        return 0;
    };
    ConnectInfo info = Info(server.Port(), kRaw, &handle);
    ASSERT_EQ(api_.Connect(&info), 1);
    ASSERT_TRUE(PumpUntil(
        [&] {
            server.Poll();
            return !server.Peers().empty() && server.Peers()[0].closedByPeer;
        },
        kWait));
    EXPECT_EQ(afterRelease, -1) << "a released handle is refused at once";
    EXPECT_EQ(api_.IsConnect(handle), 0);
}

TEST_F(LinkwireHost, SendingBeforeLoginIsRefused)
{
    LoopbackServer server;
    uint32_t handle = 0;
    ConnectInfo info = Info(server.Port(), 0, &handle);
    ASSERT_EQ(api_.Connect(&info), 1);
    ASSERT_TRUE(PumpUntil(
        [&] {
            server.Poll();
            return !server.Peers().empty() && api_.GetConnectStatus(handle, 0) == 1;
        },
        kWait));
    EXPECT_EQ(api_.SendData(handle, "abc", 3), 0);
    EXPECT_EQ(LastError(api_), "连接断开");
    EXPECT_EQ(api_.IsConnect(handle), 0);
}

// The login travels in the first packet 0x0A00 (user at +16): it is the ConnectInfo's own
// only with flag 0x0800, else the library's saved login.
TEST_F(LinkwireHost, OwnLoginOnlyWithItsFlag)
{
    LoopbackServer server;
    auto firstPacketUser = [&](uint16_t flags) {
        uint32_t handle = 0;
        ConnectInfo info = Info(server.Port(), 0x0001 | flags, &handle);
        strcpy(info.userId, "alice");
        strcpy(info.password, "secret");
        size_t peer = server.Peers().size();
        EXPECT_EQ(api_.Connect(&info), 1);
        bool arrived = PumpUntil(
            [&] {
                server.Poll();
                return server.Peers().size() > peer && server.Peers()[peer].received.size() >= 8 + 48;
            },
            kWait);
        EXPECT_TRUE(arrived);
        std::string user;
        if (arrived) {
            const std::vector<uint8_t>& r = server.Peers()[peer].received;
            EXPECT_EQ(memcmp(r.data(), "2010", 4), 0);
            EXPECT_EQ(r[8] | (r[9] << 8), 0x0A00);
            user.assign(reinterpret_cast<const char*>(&r[8 + 16]), strnlen(reinterpret_cast<const char*>(&r[8 + 16]), 16));
        }
        api_.Disconnect(handle);
        return user;
    };
    EXPECT_EQ(firstPacketUser(0x0800), "alice");
    EXPECT_NE(firstPacketUser(0), "alice") << "without 0x0800 the saved login is used";
}

TEST_F(LinkwireHost, MutedSessionGetsOnlyItsClosedNotice)
{
    LoopbackServer server;
    uint32_t handle = OpenRaw(server, kRaw | kMute);
    EXPECT_EQ(api_.SendData(handle, "abc", 3), 1);
    PumpFor(100);
    EXPECT_TRUE(window_->Notices().empty());
    EXPECT_EQ(api_.Disconnect(handle), 0);
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommClosed) == 1; }, kWait));
}

// The server test opens sessions from a thread of its own: sessions of two threads, each
// with its own window and loop, keep distinct handles and their own notices.
TEST_F(LinkwireHost, SessionsOfTwoThreadsKeepTheirOwnHandles)
{
    auto cycle = [this](std::vector<uint32_t>& handles, bool& ok, int& step) {
        LoopbackServer server;
        NoticeWindow window;
        ok = true;
        for (int i = 0; i < 25 && ok; ++i) {
            uint32_t handle = 0;
            ConnectInfo info = Info(server.Port(), kRaw, &handle);
            info.notifyWindow = static_cast<uint32_t>(HandleToLong(window.Handle()));
            step = 1;
            ok = api_.Connect(&info) == 1 && handle != 0;
            step = 2;
            ok = ok && PumpUntil([&] { return api_.GetConnectStatus(handle, 0) == 3; }, kWait);
            step = 3;
            ok = ok && api_.Disconnect(handle) == 0;
            step = 4;
            server.Poll();
            ok = ok && PumpUntil([&] { return window.Count(kCommClosed, handle) == 1; }, kWait);
            step = 5;
            char text[64];
            api_.GetLastError(text, sizeof text);
            handles.push_back(handle);
        }
        ok = ok && window.Count(kCommConnecting) == 25;
    };
    std::vector<uint32_t> mine, theirs;
    bool myOk = false, theirOk = false;
    int myStep = 0, theirStep = 0;
    std::thread other([&] { cycle(theirs, theirOk, theirStep); });
    cycle(mine, myOk, myStep);
    other.join();
    EXPECT_TRUE(myOk) << "step " << myStep << " of cycle " << mine.size();
    EXPECT_TRUE(theirOk) << "step " << theirStep << " of cycle " << theirs.size();
    std::set<uint32_t> all(mine.begin(), mine.end());
    all.insert(theirs.begin(), theirs.end());
    EXPECT_EQ(all.size(), mine.size() + theirs.size());
}

// Random and mutated blocks in random cuts from the peer, over many sessions: each session
// either stays usable or closes cleanly with its closed notice; nothing traps.
TEST_F(LinkwireHost, RandomBytesFromThePeerLeaveEachSessionUsableOrClosed)
{
    LoopbackServer server;
    std::mt19937 random(20261216);
    const uint8_t marker[] = {'2', '0', '1', '0'};
    for (int round = 0; round < 20; ++round) {
        uint32_t handle = OpenRaw(server);
        size_t peer = server.Peers().size() - 1;
        for (int i = 0; i < 100; ++i) {
            std::vector<uint8_t> block(1 + random() % 600);
            for (uint8_t& b : block)
                b = static_cast<uint8_t>(random());
            if (random() % 3 == 0 && block.size() >= 12) {
                // A frame head with an arbitrary length, most often a plausible one.
                size_t at = random() % (block.size() - 8);
                memcpy(&block[at], marker, 4);
                uint32_t length = random() % 4 ? random() % 1024 : static_cast<uint32_t>(random());
                memcpy(&block[at + 4], &length, 4);
            }
            if (!server.SendTo(peer, block.data(), static_cast<int>(block.size())))
                break;  // the session closed the link
            if (i % 10 == 0)
                PumpFor(1);
        }
        PumpFor(50);
        if (api_.GetConnectStatus(handle, 0) == 3) {
            const char probe[] = "still here";
            server.Poll();
            size_t before = server.Peers()[peer].received.size();
            ASSERT_EQ(api_.SendData(handle, probe, sizeof probe), 1);
            ASSERT_TRUE(PumpUntil(
                [&] {
                    server.Poll();
                    return server.Peers()[peer].received.size() >= before + sizeof probe;
                },
                kWait));
            EXPECT_EQ(memcmp(server.Peers()[peer].received.data() + before, probe, sizeof probe), 0);
        } else {
            ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommClosed, handle) == 1; }, kWait));
            EXPECT_EQ(api_.GetConnectStatus(handle, 0), 0);
        }
        EXPECT_EQ(api_.Disconnect(handle), 0);
        server.ClosePeer(peer);
    }
}

TEST_F(LinkwireHost, UnloadsAfterASessionHasUsedItsSocket)
{
    {
        LoopbackServer server;
        uint32_t handle = OpenRaw(server);
        ASSERT_EQ(api_.SendData(handle, "ping", 4), 1);
        EXPECT_EQ(api_.Disconnect(handle), 0);
        ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommClosed) >= 1; }, kWait));
    }
    Unload();
    EXPECT_EQ(GetModuleHandleA("Linkwire.dll"), nullptr) << "something pins the library in the process";
}

namespace {

std::string g_sheetCaption;

// Clears "断线时自动重连" on the settings sheet's page and confirms the sheet.
void ConfirmSheet(HWND sheet)
{
    char caption[64] = {};
    ::GetWindowTextA(sheet, caption, sizeof caption);
    g_sheetCaption = caption;
    HWND box = FindControl(sheet, 11005);
    HWND page = ::GetParent(box);
    ::CheckDlgButton(page, 11005, BST_UNCHECKED);
    ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(11005, BN_CLICKED), reinterpret_cast<LPARAM>(box));
    ::PostMessageA(sheet, WM_COMMAND, IDOK, 0);
}

} // namespace

// Codes 0x02 and 0x10 open the settings sheet on the advanced page; a confirmed sheet writes
// the record into the library's own Communication.ini.
TEST(LinkwireSettingsSheet, OpensOnTheAdvancedPageAndWritesTheRecord)
{
    PrivateLinkwire copy;
    ASSERT_TRUE(copy.Copied());
    SiteCommonInfo info = {};
    info.autoReconnect = 1;
    info.fastestOnReconnect = 1;
    info.mainLogin[0] = 1;
    CommSiteSettings settings;
    ASSERT_TRUE(settings.WriteSiteCommonInfo(&info, copy.Setting("Communication.ini").c_str()));
    HMODULE module = LoadLibraryA(copy.Library().c_str());
    ASSERT_NE(module, nullptr);
    auto setOptions = reinterpret_cast<decltype(&VelSetCommOptions)>(
        reinterpret_cast<void*>(GetProcAddress(module, "VelSetCommOptions")));
    ASSERT_NE(setOptions, nullptr);
    NoticeWindow owner;
    struct Case { int code; const char* caption; } cases[] = {{0x10, "通讯设置 [高级设置]"}, {0x02, "通讯设置"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        g_sheetCaption.clear();
        {
            ModalStep confirm(11005, ConfirmSheet);  // the page's box: the sheet opened on it
            EXPECT_EQ(setOptions(nullptr, owner.Handle(), nullptr, c.code, 0), 1);
        }
        EXPECT_EQ(g_sheetCaption, c.caption);
    }
    FreeLibrary(module);
    SiteCommonInfo stored = {};
    ASSERT_GT(settings.ReadSiteCommonInfo(&stored, copy.Setting("Communication.ini").c_str()), 0);
    EXPECT_EQ(stored.autoReconnect, 0);
    EXPECT_EQ(stored.fastestOnReconnect, 1);
}
