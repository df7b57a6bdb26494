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
#include "tickdesk/settings/DataDownload.h"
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
        if (m_had) ::CopyFileA(m_ini, m_ini + ".download-test", FALSE);
        CommSiteSettings settings;
        // The window reads the site of the channel the program profile numbers.
        const int channel = CountConfiguredChannels();
        ASSERT_GE(channel, 1);
        ASSERT_LE(channel, 6);
        const CString name = CString(GetSiteKindWord(channel)) + "-下载测试";
        ConnectInfo site = MakeSite(name, "127.0.0.1", 9);
        settings.WriteSiteRecord(site.siteName, &site, m_ini);
        SiteCommonInfo common = {};
        lstrcpyA(common.currentSite[channel - 1], name);
        settings.WriteSiteCommonInfo(&common, m_ini);
        ASSERT_TRUE(m_recorder.Make());
        CDataDownload::SetCloseTarget(m_recorder.GetSafeHwnd());
        m_window = new CDataDownload(nullptr);
        ASSERT_NE(m_window->CreateOnThread(), nullptr);
    }
    void TearDown() override
    {
        if (m_window != nullptr && ::IsWindow(m_window->GetSafeHwnd())) m_window->DestroyWindow();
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
    void Notify(int32_t event, const Bytes* packet = nullptr)
    {
        CommNotify notify = {};
        notify.size = sizeof(notify);
        notify.event = event;
        CommConnection* own = m_window->OwnConnection();
        notify.session = own != nullptr ? own->SessionHandle() : 0;
        if (packet != nullptr) {
            notify.subKind = kCommComplete;
            notify.data = packet->data();
            notify.done = notify.total = static_cast<int32_t>(packet->size());
        }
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
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetItemData(list->GetCurSel()), 104u);
    EXPECT_FALSE(m_window->GetDlgItem(kDownloadPaths)->IsWindowVisible());
    EXPECT_EQ(::IsDlgButtonChecked(m_hWnd(), kDownloadFillAll), BST_CHECKED);

    Notify(kCommLoggedIn);
    EXPECT_STREQ(Text(kDownloadMessage), "请求可下载数据列表...");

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
    EXPECT_STREQ(Text(kDownloadMessage), "没有连接服务器，请重新连接!");
    EXPECT_STREQ(Text(kDownloadStart), "&B开始");

    // A lying list is dropped: the tree stays.
    Put32(markets, 22, 9);
    Notify(kCommReceived, &markets);
    EXPECT_NE(tree->GetChildItem(tree->GetRootItem()), nullptr);
}

TEST_F(DataDownloadWindowTest, LastCloseWithTheFlagClosesTheMainWindow)
{
    const int open = CDataDownload::OpenCount();
    ::CheckDlgButton(m_hWnd(), kDownloadCloseMain, BST_CHECKED);
    m_window->SendMessage(WM_COMMAND, MAKEWPARAM(kDownloadCloseMain, BN_CLICKED), 0);
    EXPECT_TRUE(CDataDownload::CloseMainFlag());
    m_window->SendMessage(WM_COMMAND, IDCANCEL, 0);
    m_window = nullptr;  // the window deletes itself
    EXPECT_EQ(CDataDownload::OpenCount(), open - 1);
    MSG msg;
    for (int i = 0; i < 100 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) ::DispatchMessageA(&msg);
    EXPECT_EQ(m_recorder.closes, open == 1 ? 1 : 0);
}

}  // namespace
