/*
 * Runs the real download window on a site written to the program's comm settings, while the test
 * itself plays the server. SetUp backs up the settings file, records the site and opens the
 * window; TearDown puts back the file and the window's static state, which outlive a single test.
 * Notify hands connection events and hand-built packets to the window, and the tests read the
 * outcome from its controls. The window deletes itself when it is destroyed, so its pointer must
 * not be used after that.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <vector>
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommNotify.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/tests/CommTestSupport.h"
#include "formula/engine/DragStockInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/reports/ServerEdition.h"
#include "tickdesk/settings/DataDownload.h"
#include "tickdesk/settings/DownloadNoticeWindow.h"
#include "tickdesk/tools/CheckTreeCtrl.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); }
void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

// A window that records the WM_CLOSE the last download window posts.
class CloseRecorder : public CWnd {
public:
    bool Make() { return CreateEx(0, "STATIC", "recorder", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0) != FALSE; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CLOSE) {
            ++closes;
            // Kept from the base class, since the default handling of WM_CLOSE destroys the window
            // and TearDown still has to take it down.
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int closes = 0;
};

class DataDownloadWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_ini = CommDataManager::CommIniPath();
        m_had = ::GetFileAttributesA(m_ini) != INVALID_FILE_ATTRIBUTES;
        // The settings file may already be in use on this machine, so a copy is kept for TearDown.
        // If there was none, TearDown deletes the file made here.
        if (m_had) ::CopyFileA(m_ini, m_ini + ".download-test", FALSE);
        CommSiteSettings settings;
        // The window reads the site of the channel the program profile numbers.
        const int channel = CountConfiguredChannels();
        // currentSite is indexed with channel - 1 below, so a channel outside 1 to 6 must stop the
        // set-up here.
        ASSERT_GE(channel, 1);
        ASSERT_LE(channel, 6);
        const CString name = CString(GetSiteKindWord(channel)) + "-下载测试";
        ConnectInfo site = MakeSite(name, "127.0.0.1", 9);
        settings.WriteSiteRecord(site.siteName, &site, m_ini);
        SiteCommonInfo common = {};
        // The site record alone is not enough: the channel's current site name has to point to it.
        lstrcpyA(common.currentSite[channel - 1], name);
        settings.WriteSiteCommonInfo(&common, m_ini);
        ASSERT_TRUE(m_recorder.Make());
        CDataDownload::SetCloseTarget(m_recorder.GetSafeHwnd());
        m_window = new CDataDownload(nullptr);
        ASSERT_NE(m_window->CreateOnThread(), nullptr);
    }
    void TearDown() override
    {
        // m_window is null when SetUp stopped early or when a test closed the window itself;
        // TearDown runs in both cases.
        if (m_window != nullptr && ::IsWindow(m_window->GetSafeHwnd())) m_window->DestroyWindow();
        // Cleared before the recorder goes, so the static target does not keep the handle of a
        // destroyed window.
        CDataDownload::SetCloseTarget(NULL);
        CDataDownload::SetCloseMainFlag(false);
        m_recorder.DestroyWindow();
        if (m_had) {
            ::CopyFileA(m_ini + ".download-test", m_ini, FALSE);
            ::DeleteFileA(m_ini + ".download-test");
        } else {
            ::DeleteFileA(m_ini);
        }
    }
    HWND m_hWnd() const { return m_window->GetSafeHwnd(); }
    CString Text(UINT id) const
    {
        char text[512] = {};
        ::GetDlgItemTextA(m_hWnd(), id, text, sizeof text);
        return text;
    }
    // Hands the window one connection event. Without a packet the data fields stay zero. With one,
    // the notice points at the caller's bytes, which must live until the send returns, and done
    // equals total as for a packet that has fully arrived.
    void Notify(int32_t event, const Bytes* packet = nullptr)
    {
        CommNotify notify = {};
        notify.size = sizeof(notify);
        notify.event = event;
        CommConnection* own = m_window->OwnConnection();
        // The window's own session handle, so the notice counts as coming from its connection; 0
        // when it has none.
        notify.session = own != nullptr ? own->SessionHandle() : 0;
        if (packet != nullptr) {
            notify.subKind = kCommComplete;
            notify.data = packet->data();
            notify.done = notify.total = static_cast<int32_t>(packet->size());
        }
        // Sent through the in-process call because lParam is a pointer, which has a meaning in
        // this process alone.
        AfxSendInProcess(m_hWnd(), AfxRegisterWindowMessage("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notify));
    }
    CString m_ini;
    bool m_had = false;
    CloseRecorder m_recorder;
    CDataDownload* m_window = nullptr;
};

TEST_F(DataDownloadWindowTest, OpensOnTheConfiguredServerAndFillsTheTree)
{
    char caption[128] = {};
    ::GetWindowTextA(m_hWnd(), caption, sizeof caption);
    EXPECT_STREQ(caption, "从 127.0.0.1:9 下载");
    CComboBox* list = static_cast<CComboBox*>(m_window->GetDlgItem(kDownloadOperation));
    // The client edition lists three operations and hides the paths control; in the server edition
    // the list has eleven and the control is shown.
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetItemData(list->GetCurSel()), 104u);
    EXPECT_FALSE(m_window->GetDlgItem(kDownloadPaths)->IsWindowVisible());
    EXPECT_EQ(::IsDlgButtonChecked(m_hWnd(), kDownloadFillAll), BST_CHECKED);

    Notify(kCommLoggedIn);
    EXPECT_STREQ(Text(kDownloadMessage), "请求可下载数据列表...");

    // Two 66-byte records follow the 26-byte head, so the second starts at 26 + 66 = 92 and its
    // name at 94.
    Bytes markets(26 + 66 * 2, 0);
    Put16(markets, 0, 0x0403);
    Put16(markets, 16, 128);
    Put32(markets, 22, 2);
    Put16(markets, 26, 0x1100);
    std::memcpy(&markets[28], "上证", 4);
    Put16(markets, 92, 0x1200);
    std::memcpy(&markets[94], "深证", 4);
    Notify(kCommReceived, &markets);
    CTreeCtrl* tree = static_cast<CTreeCtrl*>(m_window->GetDlgItem(kDownloadTree));
    HTREEITEM root = tree->GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(tree->GetItemText(root), "所有品种");
    HTREEITEM first = tree->GetChildItem(root);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(tree->GetItemText(first), "上证");
    EXPECT_STREQ(tree->GetItemText(tree->GetNextSiblingItem(first)), "深证");
    EXPECT_STREQ(Text(kDownloadMessage), "");

    // No live connection: Start says so and sends nothing.
    m_window->SendMessage(WM_COMMAND, MAKEWPARAM(kDownloadStart, BN_CLICKED), 0);
    // The logged-in notice does not make the connection live, so Start refuses and the button
    // keeps its idle caption.
    EXPECT_STREQ(Text(kDownloadMessage), "没有连接服务器，请重新连接!");
    EXPECT_STREQ(Text(kDownloadStart), "&B开始");

    // A lying list is dropped: the tree stays.
    Put32(markets, 22, 9);
    // Nine records would need 26 + 9 * 66 = 620 bytes, and the packet has 158.
    Notify(kCommReceived, &markets);
    EXPECT_NE(tree->GetChildItem(tree->GetRootItem()), nullptr);
    // A list of no markets: the root alone.
    Put32(markets, 22, 0);
    // The bytes of both records are still in the packet, but the count of 0 decides.
    Notify(kCommReceived, &markets);
    ASSERT_NE(tree->GetRootItem(), nullptr);
    EXPECT_EQ(tree->GetChildItem(tree->GetRootItem()), nullptr);
}

namespace {

// RecordNotice captures nothing, so what it is given reaches the test through these two variables.
HWND g_noticeOwner = NULL;
CString g_noticeText;
void RecordNotice(CWnd* pOwner, const CString& text)
{
    g_noticeOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : NULL;
    g_noticeText = text;
}

}  // namespace

TEST_F(DataDownloadWindowTest, TheWizardsStockJoinsTheTreeOnceAndANoticeGoesToTheNoticeWindow)
{
    RegisterFixtureMarkets();
    const UINT drag = ::RegisterWindowMessageA("Compile Drag Data");
    DragStockInfo info;
    StockKey key = FixtureKey(0x1101, "600000");
    info.SetCode(&key);
    EXPECT_EQ(AfxSendInProcess(m_hWnd(), drag, 4096, reinterpret_cast<LPARAM>(&info)), 0) << "no tree yet";

    Bytes markets(26 + 66, 0);
    Put16(markets, 0, 0x0403);
    Put16(markets, 16, 128);
    Put32(markets, 22, 1);
    Put16(markets, 26, 0x1100);
    Notify(kCommLoggedIn);
    Notify(kCommReceived, &markets);
    CCheckTreeCtrl* tree = static_cast<CCheckTreeCtrl*>(m_window->GetDlgItem(kDownloadTree));
    const HTREEITEM root = tree->GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(AfxSendInProcess(m_hWnd(), drag, 515, reinterpret_cast<LPARAM>(&info)), 0) << "the wizard's own notice";
    EXPECT_EQ(AfxSendInProcess(m_hWnd(), drag, 4096, reinterpret_cast<LPARAM>(&info)), 1);
    // The second send is answered 1 as well, though the stock is already there; the sibling check
    // below shows that no row was added.
    EXPECT_EQ(AfxSendInProcess(m_hWnd(), drag, 4096, reinterpret_cast<LPARAM>(&info)), 1);
    HTREEITEM market = tree->GetChildItem(root);
    ASSERT_NE(market, nullptr);
    HTREEITEM added = tree->GetNextSiblingItem(market);
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(tree->GetItemText(added), "600000");
    EXPECT_TRUE(tree->GetCheck(added));
    EXPECT_EQ(tree->GetNextSiblingItem(added), nullptr) << "the same stock is added once";
    // The fixture's market has no 699999, so the stock is answered with 0 and gets no row.
    StockKey unknown = FixtureKey(0x1101, "699999");
    info.SetCode(&unknown);
    EXPECT_EQ(AfxSendInProcess(m_hWnd(), drag, 4096, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(tree->GetNextSiblingItem(added), nullptr);

    // A server notice: the notice window for this window, with the text cut at its length.
    const NoticeWindowMaker before = SetNoticeWindowMaker(&RecordNotice);
    // A notice has its length at 16 and its text at 20, unlike the answers with their 26-byte
    // head. Length 4 keeps two double-byte characters of the four sent.
    Bytes notice(20 + 8, 0);
    Put16(notice, 0, 0x0104);
    Put32(notice, 16, 4);
    std::memcpy(&notice[20], "停机维护", 8);
    Notify(kCommReceived, &notice);
    SetNoticeWindowMaker(before);
    EXPECT_EQ(g_noticeOwner, m_hWnd());
    EXPECT_STREQ(g_noticeText, "停机");
    for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100}) RemoveMarketInfo(word);
}

TEST_F(DataDownloadWindowTest, TheServerEditionsBarEditAsksBeforeItSends)
{
    const int edition = SetServerEditionForTests(1);
    auto* window = new CDataDownload(nullptr);
    ASSERT_NE(window->CreateOnThread(), nullptr);
    // The edition matters while the window is created, when the list is filled and the paths
    // control shown. The override is process-wide, so it is lifted right after.
    SetServerEditionForTests(edition);
    const HWND w = window->GetSafeHwnd();
    CComboBox* list = static_cast<CComboBox*>(window->GetDlgItem(kDownloadOperation));
    ASSERT_EQ(list->GetCount(), 11);
    EXPECT_TRUE(window->GetDlgItem(kDownloadPaths)->IsWindowVisible());
    // SetCurSel sends no CBN_SELCHANGE, so the notification that a user's choice would cause is
    // sent by hand below.
    list->SetCurSel(10);
    ASSERT_EQ(list->GetItemData(10), 111u);
    ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(kDownloadOperation, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
    ASSERT_NE(window->BarEditWindow(), nullptr) << "code 111 opens the bar edit window";
    EXPECT_EQ(window->BarEditWindow()->Operation(), 111);
    EXPECT_FALSE(window->GetDlgItem(kDownloadFillAll)->IsWindowEnabled());
    // Not connected: said in the caption, nothing asked or sent.
    const BarRecord bar{};
    EXPECT_EQ(window->SendModify(111, FixtureKey(0x1101, "600000"), &bar, 1), 0);
    char caption[128] = {};
    ::GetWindowTextA(w, caption, sizeof caption);
    EXPECT_STREQ(caption, "没有连接服务器，请关闭重新打开!");
    window->DestroyWindow();  // its bar edit window with it
}

TEST_F(DataDownloadWindowTest, LastCloseWithTheFlagClosesTheMainWindow)
{
    const int open = CDataDownload::OpenCount();
    ::CheckDlgButton(m_hWnd(), kDownloadCloseMain, BST_CHECKED);
    // CheckDlgButton changes the box without telling the window; this command makes it take the
    // box over into the shared flag.
    m_window->SendMessage(WM_COMMAND, MAKEWPARAM(kDownloadCloseMain, BN_CLICKED), 0);
    EXPECT_TRUE(CDataDownload::CloseMainFlag());
    m_window->SendMessage(WM_COMMAND, IDCANCEL, 0);
    m_window = nullptr;  // the window deletes itself
    EXPECT_EQ(CDataDownload::OpenCount(), open - 1);
    MSG msg;
    // The WM_CLOSE is posted, so it has to be fetched from this thread's queue before it can be
    // counted. The bound of 100 keeps the loop from running on.
    for (int i = 0; i < 100 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) ::DispatchMessageA(&msg);
    // The last download window asks the main window to close: with open at 1 the recorder gets one
    // WM_CLOSE, and while others are still open it gets none.
    EXPECT_EQ(m_recorder.closes, open == 1 ? 1 : 0);
}

}  // namespace
