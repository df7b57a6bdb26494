// The server edition's forwarding window over the real Linkwire.dll against two loopback quote
// servers standing as forwarding targets: targets loaded from a settings file (a repeated site
// ends the list, one address on two ports is two targets), each packet forwarded in a 0x0406
// envelope with the row's password, a stopped target skipped, the passwords masked and never
// logged, and a download window whose forwarding window takes nothing stops its transfer.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommNotify.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/tests/CommTestSupport.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/reports/ServerEdition.h"
#include "tickdesk/settings/DataDownload.h"
#include "tickdesk/settings/DataToSrv.h"
#include "tickdesk/settings/ForwardPacket.h"
#include "shared/market/tests/QuoteServerProcess.h"
#include "tools/demodata/DemoMarket.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Limit in milliseconds for a server's start and for each pumped wait. A wait ends as soon as its
// condition holds, so only a failing run spends the whole time.
constexpr DWORD kWait = 20000;

// A loopback quote server started as a program with --forward-target over a small market.
class TargetServer {
public:
    // Returns only once the child process has reported its port or the wait has run out, so a test
    // can read Port() at once. A failed start leaves the port at 0 and prints the program's output
    // with the failure.
    TargetServer(const std::string& folder, uint32_t password)
    {
        std::string data = folder;
        // A backslash right before the closing quote would escape that quote when the child splits
        // its command line, and the folder would run on into whatever follows. The path therefore
        // goes in without its trailing backslash.
        if (!data.empty() && data.back() == '\\') data.pop_back();
        started_ = process_.Start("--accept-any --forward-target --forward-password " + std::to_string(password) +
                                  " --data \"" + data + "\"");
        port_ = started_ ? process_.WaitForPort(kWait) : 0;
        // Port 0 means that no port was reported, which counts as not started even when the
        // process itself runs.
        started_ = started_ && port_ != 0;
        EXPECT_TRUE(started_) << process_.Output();
    }
    // Kills the process instead of asking it to end, so the connected window sees its peer vanish
    // in the middle of a session. The output collected so far is still read through Log()
    // afterwards.
    void Stop()
    {
        process_.Kill();
        started_ = false;
    }
    bool Started() const { return started_; }
    uint16_t Port() const { return port_; }
    std::string Log() { return process_.Output(); }
    bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }

private:
    QuoteServerProcess process_;
    bool started_ = false;
    uint16_t port_ = 0;
};

// A small market both targets load.
const std::string& TargetMarket()
{
    // Both statics live until the test program ends: the market is written once, and each server
    // of each test reads the same folder.
    static MarketTempFolder folder;
    static const bool written = [] {
        // One year of days, one day of minutes and a few stocks per market keep the write and each
        // server's load short. The fixed seed and end date ask for the same market in each run.
        DemoMarketOptions options;
        options.seed = 5;
        options.endDate = 20261216;
        options.years = 1;
        options.minuteDays = 1;
        options.indicesPerMarket = 1;
        options.sharesPerMarket = 2;
        options.fundsPerMarket = 1;
        return DemoMarket(options).Write(folder.Path()) > 0;
    }();
    EXPECT_TRUE(written);
    return folder.Path();
}

// Reads one cell through the list control itself, so the tests check what the user would see and
// not the window's own records. An unknown row or column gives an empty string, because the buffer
// starts zeroed.
std::string Cell(HWND list, int row, int column)
{
    char text[256] = {};
    LVITEMA item = {};
    // The message takes the row in its first parameter, but the column only through this field.
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

// A settings file of sites of the configured channel, in order.
CString SitesFile(MarketTempFolder& folder, const std::vector<std::pair<std::string, uint16_t>>& sites)
{
    // The file is deleted before writing because one test calls this twice: three sites first,
    // then two. Without the delete the third site of the first call would still be in the file for
    // the second.
    const CString file = (folder.Path() + "targets.ini").c_str();
    ::DeleteFileA(file);
    CommSiteSettings settings;
    const int kind = CountConfiguredChannels();
    for (size_t i = 0; i < sites.size(); ++i) {
        // The index makes each name different, as in -目标0 and -目标1, even when two entries share
        // address and port. A repeat is therefore recognised by where it points, not by its name.
        const CString name = CString(GetSiteKindWord(kind)) + "-目标" + CString(std::to_string(i).c_str());
        ConnectInfo site = MakeSite(name, sites[i].first.c_str(), sites[i].second);
        settings.WriteSiteRecord(name, &site, file);
    }
    return file;
}

// A 100-byte bar answer of 000001, as a download window receives it.
Bytes BarAnswer()
{
    // Bytes not set below stay zero. The numbers are copied in as they lie in memory, so the type
    // 0x0403 becomes the bytes 03 04.
    Bytes packet(100, 0);
    const uint16_t type = 0x0403, sub = 1, kind = 16;
    const uint32_t length = 40;
    std::memcpy(&packet[0], &type, 2);
    std::memcpy(&packet[10], "000001", 6);
    packet[8] = 0x01, packet[9] = 0x12;
    std::memcpy(&packet[16], &sub, 2);
    std::memcpy(&packet[18], &kind, 2);
    std::memcpy(&packet[22], &length, 4);
    return packet;
}

// Two targets and one forwarding window, fresh for each test. The servers are members, so they
// have started, or failed to, before SetUp runs, and SetUp checks them before it makes the window.
class DataForwardLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The call returns the edition that was set before. TearDown puts that value back, so
        // tests that run later keep their own edition.
        m_edition = SetServerEditionForTests(1);
        ASSERT_TRUE(m_first.Started());
        ASSERT_TRUE(m_second.Started());
        ConnectInfo source = MakeSite("source", "127.0.0.1", 1);
        m_window = nullptr;
        // The result of new is not kept: the constructor stores the window in the slot passed to
        // it, and destroying the window sets the slot back to null. The test reaches the window
        // only through m_window.
        new CDataToSrv(nullptr, &m_window, &source);
        ASSERT_NE(m_window, nullptr);
        ASSERT_NE(m_window->GetSafeHwnd(), HWND(NULL));
    }
    void TearDown() override
    {
        // The slot is empty when SetUp stopped early, and then there is no window to destroy.
        if (m_window != nullptr) m_window->DestroyWindow();
        EXPECT_EQ(m_window, nullptr) << "the window clears its slot";
        SetServerEditionForTests(m_edition);
    }
    HWND List() const { return ::GetDlgItem(m_window->GetSafeHwnd(), kDataToSrvList); }
    // Waits for the connection object and for the success text in column 3, as a test that went on
    // after only one of them could read a half-finished state. Pumping is needed because the
    // window learns of the connection through messages to this thread.
    bool Connected(int row)
    {
        return PumpWhile([&] { return m_window->TargetConnection(row) != nullptr && Cell(List(), row, 3) == "连接成功!"; },
                         kWait);
    }

    int m_edition = 0;
    MarketTempFolder m_files;
    TargetServer m_first{TargetMarket(), 73915};
    TargetServer m_second{TargetMarket(), 50862};
    CommTestFolder m_folder{nullptr};
    CDataToSrv* m_window = nullptr;
};

}  // namespace

TEST(ForwardPacket, TheEnvelopeWrapsThePacketWithThePasswordAndOperation)
{
    const Bytes packet = BarAnswer();
    // The password goes in low byte first: 0x01020304 becomes 04 03 02 01 at offset 4. The
    // operation 16 stands at offset 18 and the packet starts at 20, so its 100 bytes end at 120
    // and eight zero bytes fill up to 128.
    const Bytes envelope = BuildForwardPacket(0x01020304, 16, packet.data(), packet.size());
    ASSERT_EQ(envelope.size(), 128u);
    Bytes expected(128, 0);
    expected[0] = 0x06, expected[1] = 0x04;
    expected[4] = 0x04, expected[5] = 0x03, expected[6] = 0x02, expected[7] = 0x01;
    expected[18] = 16;
    std::memcpy(&expected[20], packet.data(), packet.size());
    EXPECT_EQ(envelope, expected);
    EXPECT_TRUE(BuildForwardPacket(1, 1, packet.data(), 0).empty());
    // The buffer holds only 100 bytes while the length claims the whole limit, so the size has to
    // be refused before anything is copied.
    EXPECT_TRUE(BuildForwardPacket(1, 1, packet.data(), static_cast<size_t>(kForwardFrameLimit)).empty())
        << "past the frame limit nothing is forwarded";
}

TEST_F(DataForwardLoopback, ARepeatedSiteEndsTheListAndOneAddressOnTwoPortsIsTwoTargets)
{
    // An empty file name gives -1, which keeps it apart from a count of loaded targets.
    EXPECT_EQ(m_window->LoadTargets(""), -1);
    EXPECT_EQ(m_window->LoadTargets(SitesFile(m_files, {{"127.0.0.1", m_first.Port()}, {"127.0.0.1", m_first.Port()},
                                                        {"127.0.0.1", m_second.Port()}})),
              1)
        << "loading stops at the repeat";
    // A second load replaces the first list and does not add to it: the control holds two rows
    // afterwards, not three.
    EXPECT_EQ(m_window->LoadTargets(SitesFile(m_files, {{"127.0.0.1", m_first.Port()}, {"127.0.0.1", m_second.Port()}})),
              2);
    ASSERT_EQ(::SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0), 2);
    // The mask shows before any password was set, so the column does not tell whether a row has
    // one.
    EXPECT_EQ(Cell(List(), 0, 0), "****");
    EXPECT_EQ(Cell(List(), 0, 1), "127.0.0.1");
    EXPECT_EQ(Cell(List(), 1, 2), std::to_string(m_second.Port()));
    EXPECT_EQ(Cell(List(), 1, 3), "没有连接");
    ConnectInfo same = MakeSite("x", "127.0.0.1", m_second.Port());
    EXPECT_EQ(m_window->AddTargetFromSite(same), 0) << "same address and port";
}

TEST_F(DataForwardLoopback, EachConnectedTargetGetsTheEnvelopeWithItsPasswordAndAStoppedOneIsSkipped)
{
    ASSERT_EQ(m_window->LoadTargets(SitesFile(m_files, {{"127.0.0.1", m_first.Port()}, {"127.0.0.1", m_second.Port()}})),
              2);
    m_window->SetPassword(0, 73915);
    m_window->SetPassword(1, 50862);
    // The rows are loaded but not connected. Forwarding returns the number of targets that took
    // the packet, here 0, and writes its own status text, which differs from the text after
    // loading by its full-width exclamation mark.
    EXPECT_FALSE(m_window->AnyTargetConnected());
    const Bytes packet = BarAnswer();
    EXPECT_EQ(m_window->ForwardToAll(packet.data(), packet.size(), 1), 0);
    EXPECT_EQ(Cell(List(), 0, 3), "没有连接！");

    ::SendMessageA(m_window->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kDataToSrvConnectAll, BN_CLICKED), 0);
    ASSERT_TRUE(Connected(0)) << Cell(List(), 0, 3);
    ASSERT_TRUE(Connected(1)) << Cell(List(), 1, 3);
    EXPECT_TRUE(m_window->AnyTargetConnected());
    EXPECT_EQ(m_window->ForwardToAll(packet.data(), packet.size(), 1), 2);
    // The 128 bytes in the log are the envelope of the 100-byte packet, the size the envelope test
    // works out. Both servers must accept, which shows that each row sent its own password.
    for (TargetServer* server : {&m_first, &m_second})
        EXPECT_TRUE(PumpWhile([&] { return server->Logged("forwarded 128 bytes operation 1 password accepted sub-kind 1"); },
                              kWait))
            << server->Log();
    // Each target answers with the code it took.
    EXPECT_TRUE(PumpWhile([&] { return Cell(List(), 0, 3) == "正在补数据: 000001!" && Cell(List(), 1, 3) == "正在补数据: 000001!"; },
                          kWait))
        << Cell(List(), 0, 3) << " / " << Cell(List(), 1, 3);

    // The second stops mid-transfer: it shows that and takes nothing.
    m_second.Stop();
    // The window drops its connection only when it handles the loss, so the test waits for that
    // before it forwards again. Otherwise the count could still include the stopped target.
    ASSERT_TRUE(PumpWhile([&] { return m_window->TargetConnection(1) == nullptr; }, kWait));
    EXPECT_EQ(m_window->ForwardToAll(packet.data(), packet.size(), 1), 1);
    EXPECT_EQ(Cell(List(), 1, 3), "没有连接！");
    EXPECT_EQ(Cell(List(), 0, 0), "****");
    EXPECT_EQ(Cell(List(), 1, 0), "****");
    for (TargetServer* server : {&m_first, &m_second}) {
        EXPECT_EQ(server->Log().find("73915"), std::string::npos) << "no log line holds a password";
        EXPECT_EQ(server->Log().find("50862"), std::string::npos);
    }

    // A wrong password is refused by the target.
    m_window->SetPassword(0, 1);
    EXPECT_EQ(m_window->ForwardToAll(packet.data(), packet.size(), 16), 1);
    EXPECT_TRUE(PumpWhile([&] { return m_first.Logged("operation 16 password refused"); }, kWait)) << m_first.Log();
}

TEST_F(DataForwardLoopback, ADownloadWhoseForwardingWindowTakesNothingStops)
{
    auto* download = new CDataDownload(nullptr);
    ASSERT_NE(download->CreateOnThread(), nullptr);
    const HWND window = download->GetSafeHwnd();
    download->MakeForwardWindow();
    ASSERT_NE(download->ForwardWindow(), nullptr);
    // With no targets, forwarding from here can reach nobody, which is the case this test needs.
    EXPECT_EQ(download->ForwardWindow()->TargetCount(), 0);
    CRect mine, theirs;
    ::GetWindowRect(window, &mine);
    ::GetWindowRect(download->ForwardWindow()->GetSafeHwnd(), &theirs);
    EXPECT_EQ(theirs.left, mine.left + 200) << "placed 200 pixels right of the window's left edge";

    CommConnection* own = download->OwnConnection();
    // Plays the part of the connection: it hands the window a finished packet under the window's
    // own session. The notify and the packet are only borrowed, so they must stay alive until the
    // send returns.
    const auto receive = [&](const Bytes& packet) {
        CommNotify notify = {};
        notify.size = sizeof(notify);
        notify.event = kCommReceived;
        notify.session = own != nullptr ? own->SessionHandle() : 0;
        notify.subKind = kCommComplete;
        notify.data = packet.data();
        // Both counts equal the packet size, which describes a transfer that has arrived in full.
        notify.done = notify.total = static_cast<int32_t>(packet.size());
        AfxSendInProcess(window, AfxRegisterWindowMessage("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notify));
    };
    // The window's own market list is not for the targets: it fills the tree.
    Bytes list(26, 0);
    // Sub-kind 128 marks the market list, while BarAnswer carries sub-kind 1. The type is 0x0403
    // in both, so the window has to tell them apart by the field at offset 16.
    const uint16_t type = 0x0403, sub = 128;
    std::memcpy(&list[0], &type, 2);
    std::memcpy(&list[16], &sub, 2);
    receive(list);
    char line[128] = {};
    ::GetDlgItemTextA(window, kDownloadMessage, line, sizeof line);
    // An empty message line shows that the list was not offered to the targets: with none
    // connected, an attempt would have left the network message that the bar answer brings below.
    EXPECT_STREQ(line, "");
    EXPECT_NE(TreeView_GetRoot(::GetDlgItem(window, kDownloadTree)), nullptr);
    receive(BarAnswer());
    ::GetDlgItemTextA(window, kDownloadMessage, line, sizeof line);
    // The bar answer finds no taker, so the window reports the broken receiving end, and its start
    // button offers a start again.
    EXPECT_STREQ(line, "接收端网络断开,需要确定网络。");
    ::GetDlgItemTextA(window, kDownloadStart, line, sizeof line);
    EXPECT_STREQ(line, "&B开始");
    download->DestroyWindow();  // with it its forwarding window
}
