// The one-by-one connect, the pull-mode messages and reader, and the stock-list composite of
// VelDelphiConnect, against a loopback server.
#include <gtest/gtest.h>
#include "shared/market/tests/LoopbackServer.h"
#include "NoticeWindow.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "commlib/LinkwireApi.h"
#include "commlib/PacketForms.h"
#include "commlib/StockListComposite.h"
#include "commlib/DataCentreConnect.h"
#include <atomic>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kPull = 0x0010;
constexpr int kPullFile = 0x0020;
constexpr int kRaw = 0x8000;
constexpr DWORD kWait = 5000;

struct DelphiRequest
{
    uint32_t type;
    const void* data;
    int32_t length;
    uint32_t handle;
};

StockKey Key(uint16_t market, const char* code)
{
    StockKey k = {};
    memcpy(&k.type, &market, sizeof market);
    memcpy(k.code, code, strnlen(code, 6));
    return k;
}

class PullMode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module_ = LoadLibraryA("Linkwire.dll");
        ASSERT_NE(module_, nullptr);
        auto bind = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(module_, name)); };
        tavo_ = reinterpret_cast<decltype(&TavoConnect)>(bind("TavoConnect"));
        read_ = reinterpret_cast<decltype(&TavoReadRecvData)>(bind("TavoReadRecvData"));
        delphi_ = reinterpret_cast<decltype(&VelDelphiConnect)>(bind("VelDelphiConnect"));
        release_ = reinterpret_cast<decltype(&VelSendFile)>(bind("VelSendFile"));
        ASSERT_TRUE(tavo_ && read_ && delphi_ && release_);
        window_ = std::make_unique<NoticeWindow>();
        char folder[MAX_PATH];
        GetTempPathA(sizeof folder, folder);
        file_ = std::string(folder) + "commlib_pull_blocks.dat";
        DeleteFileA(file_.c_str());
    }

    void TearDown() override
    {
        if (handle_)
            release_(handle_, 0);
        window_.reset();
        if (module_)
            FreeLibrary(module_);
        DeleteFileA(file_.c_str());
    }

    uint32_t Open(uint16_t port, int flags, const std::string* extra)
    {
        handle_ = static_cast<uint32_t>(tavo_("127.0.0.1", port, flags, window_->Handle(), 0, nullptr, nullptr,
                                              "10.255.255.1", 0, 0, extra ? extra->c_str() : nullptr,
                                              extra ? static_cast<int>(extra->size() + 1) : 0));
        return handle_;
    }

    // Pull-mode messages with this offset from the message id.
    std::vector<LPARAM> Pulled(int offset)
    {
        std::vector<LPARAM> out;
        for (const ReceivedNotice& n : window_->Notices())
            if (n.wParam == window_->Message() + static_cast<UINT>(offset))
                out.push_back(n.lParam);
        return out;
    }

    std::string FileText()
    {
        std::string out;
        HANDLE f = CreateFileA(file_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               0, nullptr);
        if (f == INVALID_HANDLE_VALUE)
            return out;
        char buf[4096];
        DWORD n = 0;
        while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n > 0)
            out.append(buf, n);
        CloseHandle(f);
        return out;
    }

    HMODULE module_ = nullptr;
    decltype(&TavoConnect) tavo_ = nullptr;
    decltype(&TavoReadRecvData) read_ = nullptr;
    decltype(&VelDelphiConnect) delphi_ = nullptr;
    decltype(&VelSendFile) release_ = nullptr;
    std::unique_ptr<NoticeWindow> window_;
    std::string file_;
    uint32_t handle_ = 0;
};

TEST_F(PullMode, BlocksAnnouncedFetchedAndFiled)
{
    LoopbackServer server;
    // a proxy host without a proxy port is ignored: the session goes to the server
    ASSERT_NE(0u, Open(server.Port(), kRaw | kPull | kPullFile, &file_));
    ASSERT_TRUE(PumpUntil([&] { server.Poll(); return !server.Peers().empty() && window_->ConnectedMessages() == 1; },
                          kWait));
    ASSERT_TRUE(server.SendTo(0, "quote1", 6));
    ASSERT_TRUE(PumpUntil([&] { return Pulled(1).size() == 1; }, kWait));
    EXPECT_EQ(6, Pulled(1)[0]);
    char buffer[16] = {};
    EXPECT_EQ(4, read_(handle_, buffer, 4));
    EXPECT_EQ(std::string("quot"), std::string(buffer, 4));
    EXPECT_EQ(6, read_(handle_, buffer, sizeof buffer));
    ASSERT_TRUE(server.SendTo(0, "Q2", 2));
    ASSERT_TRUE(PumpUntil([&] { return Pulled(1).size() == 2; }, kWait));
    EXPECT_EQ(2, read_(handle_, buffer, sizeof buffer));
    EXPECT_EQ(std::string("Q2"), std::string(buffer, 2));
    EXPECT_EQ("quote1Q2", FileText());
    server.ClosePeer(0);
    EXPECT_TRUE(PumpUntil([&] { return Pulled(3).size() == 1; }, kWait));
}

TEST_F(PullMode, WithoutExtraDataBlocksAreDropped)
{
    LoopbackServer server;
    ASSERT_NE(0u, Open(server.Port(), kRaw | kPull, nullptr));
    ASSERT_TRUE(PumpUntil([&] { server.Poll(); return !server.Peers().empty() && window_->ConnectedMessages() == 1; },
                          kWait));
    ASSERT_TRUE(server.SendTo(0, "quote1", 6));
    PumpFor(300);
    EXPECT_TRUE(Pulled(1).empty());
}

TEST_F(PullMode, FailedConnectLeavesItsTextToFetch)
{
    ASSERT_NE(0u, Open(ClosedLoopbackPort(), kRaw | kPull | kPullFile, &file_));
    ASSERT_TRUE(PumpUntil([&] { return Pulled(2).size() == 1; }, kWait));
    const std::string text = "连接站点失败";
    EXPECT_EQ(static_cast<LPARAM>(text.size()), Pulled(2)[0]);
    char buffer[64] = {};
    EXPECT_EQ(static_cast<int>(text.size()), read_(handle_, buffer, sizeof buffer));
    EXPECT_EQ(text, std::string(buffer));
    EXPECT_EQ(text, FileText());
}

TEST_F(PullMode, DelphiStockListSendsOneComposite)
{
    LoopbackServer server;
    ASSERT_NE(0u, Open(server.Port(), kRaw, nullptr));
    ASSERT_TRUE(PumpUntil([&] { server.Poll(); return !server.Peers().empty() && window_->ConnectedMessages() == 1; },
                          kWait));
    StockKey keys[3] = {Key(0x1101, "600000"), Key(0x1101, "600000"), Key(0x1201, "000001")};
    DelphiRequest r = {0x0201, keys, 3, handle_};
    EXPECT_EQ(1, delphi_(&r));
    Bytes& got = server.Peers()[0].received;
    ASSERT_TRUE(PumpUntil([&] { server.Poll(); return got.size() >= 118; }, kWait));
    PumpFor(50);
    server.Poll();
    ASSERT_EQ(118u, got.size());
    EXPECT_EQ(0x8FFE, ReadU16(&got[0]));
    EXPECT_EQ(2, ReadU16(&got[16]));
    EXPECT_EQ(52, ReadU16(&got[18]));
    EXPECT_EQ(44, ReadU16(&got[20]));
    EXPECT_EQ(0x0201, ReadU16(&got[22]));
    EXPECT_EQ(3, ReadU16(&got[22 + 16]));
    EXPECT_EQ(0, memcmp(&got[22 + 20], keys, sizeof keys));
    EXPECT_EQ(0x0A01, ReadU16(&got[74]));
    EXPECT_EQ(2, ReadU16(&got[74 + 16]));
    EXPECT_EQ(0, memcmp(&got[74 + 20], &keys[1], 2 * sizeof(StockKey)));

    DelphiRequest none = {0x0201, keys, 0, handle_};
    EXPECT_EQ(-1, delphi_(&none));
    DelphiRequest noHandle = {0x0A03, keys, 3, 0};
    EXPECT_EQ(-1, delphi_(&noHandle));
    std::vector<StockKey> many(8189, Key(0x1101, "600000"));
    DelphiRequest tooMany = {0x0A03, many.data(), 8189, handle_};
    EXPECT_EQ(-2, delphi_(&tooMany));
    DelphiRequest unknown = {0x0777, keys, 3, handle_};
    EXPECT_EQ(-1, delphi_(&unknown));
    DelphiRequest noData = {0x0201, nullptr, 3, handle_};
    EXPECT_EQ(0, delphi_(&noData));
    EXPECT_EQ(0, delphi_(nullptr));
}

// Answers the message box a thread shows with OK, keeping its text.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(DWORD threadId)
        : worker_([this, threadId] {
              const DWORD end = GetTickCount() + 10000;
              while (!done_ && GetTickCount() < end) {
                  EnumThreadWindows(threadId, &BoxAnswerer::Visit, reinterpret_cast<LPARAM>(this));
                  Sleep(20);
              }
          })
    {
    }
    ~BoxAnswerer()
    {
        done_ = true;
        worker_.join();
    }
    std::string Text() const { return text_; }
    bool Answered() const { return answered_; }

private:
    static BOOL CALLBACK Visit(HWND window, LPARAM self)
    {
        auto* me = reinterpret_cast<BoxAnswerer*>(self);
        char cls[16] = {};
        GetClassNameA(window, cls, sizeof cls);
        if (std::string(cls) != "#32770" || !IsWindowVisible(window))
            return TRUE;
        char text[512] = {};
        GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
        me->text_ = text;
        me->answered_ = true;
        me->done_ = true;
        PostMessageA(window, WM_COMMAND, IDOK, 0);
        return FALSE;
    }

    std::atomic<bool> done_{false};
    std::atomic<bool> answered_{false};
    std::string text_;
    std::thread worker_;
};

TEST_F(PullMode, DataCentreConnectTellsItsTargetAndOpensTheSession)
{
    LoopbackServer server;
    DataCentreConnectBlock block = {};
    std::strcpy(block.host, "127.0.0.1");
    block.port = server.Port();
    std::strcpy(block.user, "centre");
    std::strcpy(block.password, "s3cret-pass");
    block.notifyWindow = static_cast<uint32_t>(HandleToLong(window_->Handle()));
    block.flags = kRaw;
    block.serverKind = 258;
    DelphiRequest r = {0x100000, &block, 0, 0};
    std::string shown;
    {
        BoxAnswerer answerer(GetCurrentThreadId());
        EXPECT_EQ(1, delphi_(&r));
        shown = answerer.Text();
        EXPECT_TRUE(answerer.Answered());
    }
    EXPECT_EQ("centre,127.0.0.1," + std::to_string(block.notifyWindow) + ",32768,258," + std::to_string(server.Port()),
              shown);
    EXPECT_EQ(std::string::npos, shown.find("s3cret"));
    handle_ = block.sessionHandle;
    EXPECT_NE(0u, handle_) << "the handle lands at +153 of the block";
    EXPECT_TRUE(PumpUntil([&] { server.Poll(); return !server.Peers().empty() && window_->ConnectedMessages() == 1; },
                          kWait));

    // A host that fills its field is read to 16 characters, and a port outside 1..65535
    // connects nothing (the box still tells what was asked).
    DataCentreConnectBlock bad = block;
    std::memset(bad.host, '1', sizeof bad.host);
    bad.port = 70000;
    bad.sessionHandle = 0;
    r.data = &bad;
    {
        BoxAnswerer answerer(GetCurrentThreadId());
        EXPECT_EQ(0, delphi_(&r));
        EXPECT_EQ(std::string(16, '1'), answerer.Text().substr(7, 16));
    }
    const uint32_t badHandle = bad.sessionHandle;  // a packed field is copied, not referenced
    EXPECT_EQ(0u, badHandle);
}

TEST(StockListCompositeForm, CodesCompareIgnoringCaseAndMarketsMatter)
{
    StockKey keys[4] = {Key(0x1101, "ab0001"), Key(0x1101, "AB0001"), Key(0x1201, "ab0001"), Key(0x1101, "ab0002")};
    std::vector<StockKey> d = DistinctKeys(keys, 4);
    ASSERT_EQ(3u, d.size());
    EXPECT_TRUE(d[0] == keys[0]);
    EXPECT_TRUE(d[1] == keys[2]);
    EXPECT_TRUE(d[2] == keys[3]);
    Bytes out;
    ASSERT_TRUE(BuildStockListComposite(0x0A03, keys, 4, out));
    EXPECT_EQ(18u + 2 + 4 * 8 + 28, out.size());
    EXPECT_EQ(1, ReadU16(&out[16]));
    EXPECT_EQ(0, out[3]);
}

} // namespace
