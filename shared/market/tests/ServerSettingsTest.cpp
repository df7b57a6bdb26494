// The settings block a server pushes after login: which files it rebuilds by sender, the
// restricted markets, the pushed sites, the sync key, and the worker's hand-over.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "shared/market/CommSiteSettings.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RestrictedMarkets.h"
#include "shared/market/ServerSettingsJob.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

// Builds a block as it comes from a server: the sender kind at 0, the status at 16, the text's
// length at 20 and the text behind the head. The vector starts zeroed, so the other head bytes are
// 0. Tests that need a false length overwrite the field at 20.
std::vector<uint8_t> Block(int kind, const std::string& text, int16_t status = 0)
{
    std::vector<uint8_t> block(kServerSettingsHead + text.size());
    PutValue<uint16_t>(block.data(), 0, static_cast<uint16_t>(kind));
    PutValue<int16_t>(block.data(), 16, status);
    PutValue<int32_t>(block.data(), 20, static_cast<int32_t>(text.size()));
    std::memcpy(block.data() + kServerSettingsHead, text.data(), text.size());
    return block;
}

// Each test works in a temporary module folder. The restricted markets are shared by the whole
// process and are therefore cleared both before and after, so no test sees the set of another.
class ServerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(temp_.Path().c_str());
        // The path is kept once the module folder is set; taken earlier, it would point into the
        // real program folder.
        setting_ = std::string(GetFolderPath(kFolderSetting));
        ClearRestrictedMarkets();
    }
    void TearDown() override
    {
        ClearRestrictedMarkets();
        SetModuleFolder(nullptr);
    }
    // Passes the same kind in the block and as the sender argument. The default out has null
    // fields, so a test gives only the targets it wants filled.
    int Apply(int kind, const std::string& text, ServerSettingsOut out = {}, int16_t status = 0)
    {
        const std::vector<uint8_t> block = Block(kind, text, status);
        return ApplyServerSettings(block.data(), static_cast<int>(block.size()), kind, out);
    }
    std::string Setting(const char* name) const { return setting_ + name; }
    // Reads one value back through the profile functions. A missing file, section or key comes out
    // as an empty string, which the tests use to show that an entry is gone.
    std::string Read(const char* file, const char* section, const char* key) const
    {
        CString value;
        ReadProfileString(section, key, value, Setting(file).c_str());
        return static_cast<const char*>(value);
    }
    bool Exists(const char* file) const { return MarketTempFolder::Exists(Setting(file)); }

    MarketTempFolder temp_;
    std::string setting_;
};

TEST_F(ServerSettingsTest, TheSenderChoosesTheInformationFilesAndEachBlockRebuildsThemAlone)
{
    ::WritePrivateProfileStringA("旧", "k", "v", Setting("InfoTree.ini").c_str());
    ::WritePrivateProfileStringA("旧", "k", "v", Setting("infopath.ini").c_str());
    // Kind 265 writes baseinfotree.ini and secrettree.ini, kind 258 writes InfoTree.ini and
    // infopath.ini. A section whose name starts with 资讯路径- goes to the second file of the pair
    // without that prefix, so 资讯路径-P becomes P.
    EXPECT_EQ(1, Apply(265, "[资讯]\r\n新闻=a\r\n[资讯路径-巨潮]\r\nx=1\r\n"));
    EXPECT_EQ("a", Read("baseinfotree.ini", "资讯", "新闻"));
    EXPECT_EQ("1", Read("secrettree.ini", "巨潮", "x"));
    EXPECT_EQ("v", Read("InfoTree.ini", "旧", "k")) << "the quote server's files stay";
    EXPECT_EQ("v", Read("infopath.ini", "旧", "k"));

    EXPECT_EQ(1, Apply(258, "[甲]\r\na=1\r\nempty=\r\n"));
    // Blanks before a section's bracket do not hide it, and a section without keys does no harm to
    // its neighbours.
    EXPECT_EQ(1, Apply(258, "  [乙]\r\nb=2\r\n[空]\r\n[资讯路径-P]\r\nc=3\r\n"));
    EXPECT_EQ("", Read("InfoTree.ini", "甲", "a")) << "the second block alone";
    EXPECT_EQ("", Read("InfoTree.ini", "旧", "k"));
    EXPECT_EQ("2", Read("InfoTree.ini", "乙", "b"));
    EXPECT_EQ("3", Read("infopath.ini", "P", "c"));
    EXPECT_EQ("a", Read("baseinfotree.ini", "资讯", "新闻")) << "another sender's files stay";
    EXPECT_EQ(1, Apply(258, "[资讯路径-P]\r\nc=4\r\n"));
    EXPECT_FALSE(Exists("InfoTree.ini")) << "nothing named for it: gone";
}

TEST_F(ServerSettingsTest, ANegativeStatusOrNoBlockTouchesNothing)
{
    ::WritePrivateProfileStringA("旧", "k", "v", Setting("InfoTree.ini").c_str());
    EXPECT_EQ(0, Apply(258, "[甲]\r\na=1\r\n", {}, -1));
    EXPECT_EQ(0, ApplyServerSettings(nullptr, 0, 258, {}));
    // Empty text still counts as applied but rebuilds nothing. That differs from a block with only
    // path sections, which removes InfoTree.ini.
    EXPECT_EQ(1, Apply(258, ""));
    EXPECT_EQ("v", Read("InfoTree.ini", "旧", "k"));
    // A length past the bytes received reads only what arrived.
    std::vector<uint8_t> block = Block(258, "[甲]\r\na=12345");
    // The head claims 2^30 bytes while the call passes two bytes fewer than the block has. The
    // final "45" is thus outside the given size and the value read is 123.
    PutValue<int32_t>(block.data(), 20, 1 << 30);
    EXPECT_EQ(1, ApplyServerSettings(block.data(), static_cast<int>(block.size()) - 2, 258, {}));
    EXPECT_EQ("123", Read("InfoTree.ini", "甲", "a"));
}

TEST_F(ServerSettingsTest, RightsFillTheRestrictedMarketsAndTheOutFields)
{
    CStringArray express, group;
    int userClass = 0;
    CString home;
    // The fields are filled by position: home page, express list, group list, user class and, in
    // withStar below, the star switch.
    const ServerSettingsOut out{&home, &express, &group, &userClass};
    // One value carries several rights: "|" parts them, "=" ends a right's name and ";" parts its
    // items, with blanks around an item dropped. Market items are read as hex, so 1101 means type
    // 0x1101.
    Apply(258, "[用户权限]\r\n限制查看=market=1101; 1201|class=3|express= e1 ;e2|group=g|bad|x=\r\n"
               "[首页超文本]\r\n首页超文本=<b>hi</b>\r\n",
          out);
    EXPECT_EQ(1, IsListedMarketType(0x1101));
    EXPECT_EQ(1, IsListedMarketType(0x1201));
    EXPECT_EQ(0, IsListedMarketType(0x1102));
    EXPECT_EQ(0, IsListedMarketType(0x1A01)) << "reads as key 1";
    EXPECT_EQ(3, userClass);
    // The class is a 32-bit word whose top bits carry rights: read unsigned, nothing past 32 bits.
    for (auto [text, word] : {std::pair<const char*, uint32_t>{"2684354560", 0xA0000000u}, {"4294967296", 0u},
                              {"-5", 0u}, {"x", 0u}}) {
        // The 7 shows that a bad number is written as 0 instead of leaving the old class.
        // 2684354560 is above the largest signed int but fits 32 bits, while 4294967296 is 2^32
        // and does not.
        userClass = 7;
        Apply(258, std::string("[用户权限]\r\n限制查看=class=") + text + "\r\n", out);
        EXPECT_EQ(word, static_cast<uint32_t>(userClass)) << text;
    }
    // The star switch: on for a non-zero first item, off for 0 or no number, untouched without the name.
    int star = 9;
    const ServerSettingsOut withStar{nullptr, nullptr, nullptr, nullptr, &star};
    for (auto [text, expected] : {std::pair<const char*, int>{"class=1|star=1", 1}, {"star=0;1", 0}, {"star=2", 1},
                                  {"star=x", 0}, {"class=1", 9}}) {
        // The 9 is a value the switch never writes, so it tells "untouched" from "off". With
        // star=0;1 only the first item decides, which gives 0.
        star = 9;
        Apply(258, std::string("[用户权限]\r\n限制查看=") + text + "\r\n", withStar);
        EXPECT_EQ(expected, star) << text;
    }
    // The calls of the first loop named neither express nor group nor a home page, yet all three
    // still hold what the first call gave them.
    ASSERT_EQ(2, express.GetSize());
    EXPECT_STREQ("e1", express[0]);
    EXPECT_STREQ("e2", express[1]);
    ASSERT_EQ(1, group.GetSize());
    EXPECT_STREQ("<b>hi</b>", home);
    CString stored;
    ReadProfileString("首页超文本", "首页超文本", stored, GetApplicationProfilePath());
    EXPECT_STREQ("<b>hi</b>", stored);

    // "|" as the trail byte of a double-byte character splits nothing.
    express.RemoveAll();
    // 0x81 opens a double-byte character and the "|" after it is its second half. A search byte by
    // byte would cut the name there; the later "|" before market is a real separator.
    Apply(258, "[用户权限]\r\n限制查看=express=\x81|名;e2|market=1101\r\n", out);
    ASSERT_EQ(2, express.GetSize());
    EXPECT_STREQ("\x81|名", express[0]);

    Apply(258, "[其他]\r\na=1\r\n");
    EXPECT_EQ(1, IsListedMarketType(0x1101)) << "no rights section: the set stays";
    Apply(258, "[用户权限]\r\n别的=1\r\n");
    EXPECT_EQ(0, IsListedMarketType(0x1101)) << "the section without its key empties it";
    // The short key 1 covers type 0x1A01, the one found unlisted near the start of this test.
    Apply(258, "[用户权限]\r\n限制查看=market=1\r\n");
    EXPECT_EQ(1, IsListedMarketType(0x1A01));
}

TEST_F(ServerSettingsTest, PushedSitesAreStoredProtectedAndMadeCurrent)
{
    // A site reads as kind-name=host:port,current flag,user,password, where user and password may
    // be missing. The last four lines each break one rule: no dash in the name, no port, a port
    // above 65535, and a control character in the password.
    Apply(258,
          "[行情服务器地址]\r\n"
          "行情-本机=127.0.0.1:7709,1,u,PushPw42\r\n"
          "行情-备用=10.0.0.1:7710,0\r\n"
          "行情本机=127.0.0.1:1,1\r\n"
          "期货-无端口=host,1\r\n"
          "资讯-大端口=host:70000,1\r\n"
          "外汇-控制=host:80,1,u,p\x01q\r\n");
    CommSiteSettings sites;
    ConnectInfo site{};
    ASSERT_EQ(1, sites.ReadSiteRecord("行情-本机", &site, 1));
    EXPECT_STREQ("127.0.0.1", site.host);
    EXPECT_EQ(7709, site.port);
    EXPECT_STREQ("u", site.userId);
    EXPECT_STREQ("PushPw42", site.password);
    ASSERT_EQ(1, sites.ReadSiteRecord("行情-备用", &site, 1));
    EXPECT_EQ(7710, site.port);
    for (const char* skipped : {"行情本机", "期货-无端口", "资讯-大端口", "外汇-控制"})
        EXPECT_EQ(0, sites.ReadSiteRecord(skipped, &site, kSiteKindAny)) << skipped;
    SiteCommonInfo common{};
    sites.ReadSiteCommonInfo(&common);
    EXPECT_STREQ("行情-本机", common.currentSite[0]) << "item 0 stores without making current";
    // The raw bytes are searched, because reading the site through the settings class gives the
    // password back in plain form.
    const std::string bytes = MarketTempFolder::ReadBytes(Setting("Communication.ini"));
    EXPECT_EQ(std::string::npos, bytes.find("PushPw42")) << "no plain password";

    // The sync line is a switch and not a site. The new site has flag 0, so it does not become
    // current, and the common record goes on naming a site that was dropped.
    Apply(258, "[行情服务器地址]\r\n行情-客户端所有地址和服务器同步=1\r\n行情-新=127.0.0.2:7711,0\r\n");
    EXPECT_EQ(0, sites.ReadSiteRecord("行情-本机", &site, 1)) << "the sync key drops the old sites";
    EXPECT_EQ(1, sites.ReadSiteRecord("行情-新", &site, 1));
    SiteCommonInfo after{};
    sites.ReadSiteCommonInfo(&after);
    EXPECT_STREQ("行情-本机", after.currentSite[0]) << "the common record stays";
}

// A second thread keeps reading every file of the folder while the block is applied, so a
// temporary file with the plain text would be caught even if it were deleted before the call ends.
TEST_F(ServerSettingsTest, NoFileEverHoldsThePushedText)
{
    std::string text = "[行情服务器地址]\r\n行情-本机=127.0.0.1:7709,1,u,SecretPw77\r\n[实时解盘]\r\n1=演示解盘\r\n";
    // The 3000 sections make the work long enough for the watcher to look many times. The last of
    // them is checked at the end, to show that the text was taken in whole.
    for (int i = 0; i < 3000; ++i)
        text += "[节" + std::to_string(i) + "]\r\nk=" + std::string(40, 'v') + "\r\n";
    std::atomic<bool> done{false};
    std::atomic<bool> leaked{false};
    std::thread watcher([&] {
        while (!done)
            for (const auto& [name, bytes] : temp_.Files())
                if (bytes.find("SecretPw77") != std::string::npos)
                    leaked = true;
    });
    Apply(258, text);
    // The flag ends the watcher's loop, and the join must come before leaked is judged. No check
    // that can leave the test may stand between the thread's start and the join, as destroying a
    // running std::thread ends the program.
    done = true;
    watcher.join();
    EXPECT_FALSE(leaked);
    // Here the sender kind is appended to the section name, so blocks of different senders have
    // sections of their own.
    EXPECT_EQ("演示解盘", Read("serversetting.ini", "实时解盘-258", "1"));
    EXPECT_EQ("vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv", Read("InfoTree.ini", "节2999", "k"));
}

// Market 0x1101 belongs to both sets, so the reader must find it at any moment. Clearing the set
// and filling it in place would show up as a miss, all the more as 1101 comes last in one of the
// two.
TEST_F(ServerSettingsTest, AReaderSeesTheOldSetOrTheNewOneNeverAMix)
{
    Apply(258, "[用户权限]\r\n限制查看=market=1101;1201\r\n");
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!done)
            if (IsListedMarketType(0x1101) != 1)  // in both sets
                ++wrong;
    });
    for (int i = 0; i < 200; ++i)
        Apply(258, i % 2 ? "[用户权限]\r\n限制查看=market=1101;1201\r\n" : "[用户权限]\r\n限制查看=market=1301;1101\r\n");
    done = true;
    reader.join();
    EXPECT_EQ(0, wrong.load());
}

// The worker: its copy taken before Start returns, the notice on the window's thread.
class NoticeWindow {
public:
    static constexpr UINT kMessage = WM_APP + 40;
    // Makes a message-only window, which is never shown. It belongs to the creating thread, so its
    // messages are handled only while that thread pumps them.
    NoticeWindow()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ServerSettingsNotice";
        ::RegisterClassA(&wc);
        hwnd = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~NoticeWindow() { ::DestroyWindow(hwnd); }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<NoticeWindow*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        // The object is attached after the window is created, so messages sent during creation
        // find a null pointer and take the default path.
        if (message != kMessage || self == nullptr)
            return ::DefWindowProcA(hwnd, message, wParam, lParam);
        self->wParam = wParam;
        self->thread = ::GetCurrentThreadId();
        auto* job = reinterpret_cast<ServerSettingsJob*>(lParam);
        // The text is copied before the delete, since homePage points into the job. The window
        // owns the job from the notice on and has to delete it.
        self->home = *job->out.homePage;
        delete job;
        return 1;
    }
    HWND hwnd = NULL;
    WPARAM wParam = 0;
    DWORD thread = 0;
    CString home;
};

// A job that counts its own destruction, which may happen on the worker's thread, hence the
// atomic. Its home page target is its own member and so lives exactly as long as the job.
struct CountedJob : ServerSettingsJob {
    explicit CountedJob(std::atomic<int>& gone) : gone(gone) { out.homePage = &home; }
    ~CountedJob() override { ++gone; }
    std::atomic<int>& gone;
    CString home;
};

TEST_F(ServerSettingsTest, TheWorkerCopiesTheBlockAndTellsTheWindowOnItsThread)
{
    NoticeWindow window;
    std::atomic<int> gone{0};
    // Allocated with new because whoever finishes with the job deletes it; the test must not touch
    // it once the thread has started.
    auto* job = new CountedJob(gone);
    std::vector<uint8_t> block = Block(258, "[首页超文本]\r\n首页超文本=welcome\r\n");
    job->block = block.data();
    job->blockBytes = static_cast<int>(block.size());
    job->senderKind = 258;
    job->notifyWindow = window.hwnd;
    job->message = NoticeWindow::kMessage;
    ASSERT_TRUE(StartServerSettingsThread(job));
    std::fill(block.begin(), block.end(), 0);  // the caller may reuse its block at once
    const DWORD start = ::GetTickCount();
    // The notice is handled only if this thread pumps messages, so a plain wait for the counter
    // would time out. The unsigned tick difference stays right when the counter wraps, and 20
    // seconds bound a hang.
    while (gone == 0 && ::GetTickCount() - start < 20000) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    ASSERT_EQ(1, gone.load());
    // The notice carries its kind in wParam, as the message number plus 112.
    EXPECT_EQ(NoticeWindow::kMessage + 112, window.wParam);
    EXPECT_EQ(::GetCurrentThreadId(), window.thread);
    EXPECT_STREQ("welcome", window.home);

    // Without a window to take it, the worker lets the job go itself.
    auto* orphan = new CountedJob(gone);
    std::vector<uint8_t> empty = Block(258, "");
    orphan->block = empty.data();
    orphan->blockBytes = static_cast<int>(empty.size());
    ASSERT_TRUE(StartServerSettingsThread(orphan));
    const DWORD again = ::GetTickCount();
    // No messages are needed here, as the worker deletes the job itself; the count goes from 1 to
    // 2.
    while (gone == 1 && ::GetTickCount() - again < 20000)
        ::Sleep(10);
    EXPECT_EQ(2, gone.load());
}

}  // namespace
