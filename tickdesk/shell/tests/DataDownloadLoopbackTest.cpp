// The server data download window over the real Linkwire.dll against the loopback quote server:
// each window runs on its own thread with its own session, lists the server's markets, files
// a whole market's day bars byte for byte, merges a range of dates into the files, stops when
// asked with every file whole, and reports an empty choice.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include "datastore/LocalDataFolders.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/CommTestSupport.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/reports/ServerEdition.h"
#include "tickdesk/settings/DataDownload.h"
#include "tickdesk/settings/DataMaintainServices.h"
#include "tickdesk/settings/DownloadAnswer.h"
#include "tools/quoteserver/QuoteServer.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr DWORD kWait = 30000;  // a whole market over a socket, on a loaded machine

// A file that cannot be opened gives an empty vector, the same as an empty file, and the tests
// below read that as "no bars". Binary mode keeps the bytes from being changed by line-end
// translation.
Bytes ReadFileBytes(const CString& path)
{
    std::ifstream in(path.GetString(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the quote server inside the test process and collects its log lines, so a test can check
// which requests arrived. The log callback uses the lock and the list through this object, so both
// are declared before the server and outlive it.
class LoopbackServer {
public:
    explicit LoopbackServer(const std::string& folder)
    {
        QuoteServerConfig config;
        config.dataFolder = folder;
        // Seed and end date are fixed, so each run gets the same demo data. The low counts below
        // keep a whole-market download short.
        config.demo.seed = 11;
        config.demo.endDate = 20261216;
        config.demo.years = 2;
        config.demo.minuteDays = 1;
        config.demo.indicesPerMarket = 1;
        config.demo.sharesPerMarket = 6;
        config.demo.fundsPerMarket = 1;
        config.acceptAny = true;
        // 3600000 ms is one hour, far longer than a test runs, so periodic commentary does not mix
        // with the requests under test.
        config.commentaryIntervalMs = 3600000;
        // The server may log while the test thread is reading, so writer and readers take the same
        // lock.
        config.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> hold(lock_);
            log_.push_back(line);
        };
        std::string error;
        // A constructor cannot use the ASSERT macros, which return from the function. The result
        // is kept and SetUp asserts it. The configuration is moved away here and must not be read
        // afterwards.
        started_ = server_.Start(std::move(config), error);
        EXPECT_TRUE(started_) << error;
    }
    ~LoopbackServer() { server_.Stop(); }
    bool Started() const { return started_; }
    uint16_t Port() const { return server_.Port(); }
    // Counts lines, not occurrences: a line holding the text twice still adds one.
    size_t LogCount(const std::string& text)
    {
        std::lock_guard<std::mutex> hold(lock_);
        size_t n = 0;
        for (const std::string& line : log_) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    // Returns a copy with a newline after each line. The session test depends on those newlines to
    // find where a line begins.
    std::string Log()
    {
        std::lock_guard<std::mutex> hold(lock_);
        std::string all;
        for (const std::string& line : log_) all += line + "\n";
        return all;
    }

private:
    std::mutex lock_;
    std::vector<std::string> log_;
    QuoteServer server_;
    bool started_ = false;
};

// Text beyond 511 characters is cut to fit the buffer.
std::string Text(HWND window, int id)
{
    char text[512] = {};
    ::GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

// One download window on its own thread, filing into a folder of its own.
class DownloadWindow {
public:
    // bHere: on the calling thread, which then runs it while it pumps.
    explicit DownloadWindow(const CString& dataFolder, bool bHere = false)
    {
        m_window = new CDataDownload(nullptr);
        DownloadFiling filing;
        filing.dataFolder = dataFolder;
        // Set before the window is created, so its thread finds the target folder from the start.
        m_window->SetFiling(filing);
        m_started = bHere ? m_window->CreateOnThread() != nullptr : StartDownloadWindow(m_window) != nullptr;
        // The window may appear on another thread, so the handle is polled. The condition stores
        // the handle on each try; if no window was ever made it stays NULL, which the tests assert
        // against.
        if (m_started) PumpWhile([&] { return (m_hWnd = m_window->GetSafeHwnd()) != NULL && ::IsWindowVisible(m_hWnd); }, kWait);
    }
    ~DownloadWindow()
    {
        // Cancel is posted and then waited for. A window on this thread needs the pumping to
        // receive it, and one on its own thread must be gone before the fixture's server and
        // folders are destroyed.
        if (m_hWnd != NULL && ::IsWindow(m_hWnd)) {
            ::PostMessageA(m_hWnd, WM_COMMAND, IDCANCEL, 0);
            PumpWhile([&] { return !::IsWindow(m_hWnd); }, kWait);
        }
    }
    HWND Handle() const { return m_hWnd; }
    CDataDownload* Window() const { return m_window; }
    HWND Tree() const { return ::GetDlgItem(m_hWnd, kDownloadTree); }
    HTREEITEM Root() const { return TreeView_GetRoot(Tree()); }
    // The market child whose key is of the Shanghai group.
    HTREEITEM ShanghaiItem(MarketType* word) const
    {
        // Each market item carries a pointer to its key as item data, so the market is recognised
        // by key and not by its caption.
        for (HTREEITEM item = TreeView_GetChild(Tree(), Root()); item; item = TreeView_GetNextSibling(Tree(), item)) {
            TVITEMA tv = {};
            tv.mask = TVIF_PARAM;
            tv.hItem = item;
            ::SendMessageA(Tree(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
            const auto* key = reinterpret_cast<const StockKey*>(tv.lParam);
            // The mask keeps the high byte: 0x1101 gives 0x1100 and matches, 0x1201 gives 0x1200
            // and does not. Items without a key and markets without securities are passed over, as
            // they would leave nothing to compare.
            if (key != nullptr && (key->type & 0xFF00) == 0x1100 && FindMarketInfo(key->type) != nullptr &&
                FindMarketInfo(key->type)->GetStockCount() > 0) {
                *word = key->type;
                return item;
            }
        }
        // The caller's word stays as it was, so it has to start from a value that means "not
        // found"; Prepare uses 0.
        return NULL;
    }
    bool WaitForTree() { return PumpWhile([&] { return Root() != NULL && TreeView_GetChild(Tree(), Root()) != NULL; }, kWait); }
    // Sent, not posted: the window has handled the click when this returns, even on another
    // thread. Only the notification is sent, so a check box does not change its own mark.
    void Press(int id) { ::SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The whole text must be equal. A line left from an earlier run would match at once, so clear
    // it before waiting for the same words again.
    bool WaitForLine(const std::string& text)
    {
        return PumpWhile([&] { return Text(m_hWnd, kDownloadMessage) == text; }, kWait);
    }

private:
    CDataDownload* m_window = nullptr;
    HWND m_hWnd = NULL;
    bool m_started = false;
};

class DataDownloadLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no window tries to reach a
        // server that did not start.
        ASSERT_TRUE(m_server.Started());
        // The window reads the site of the channel the program profile numbers.
        const int channel = CountConfiguredChannels();
        // Channels count from 1 while currentSite is indexed from 0, hence the range check before
        // channel - 1 is used below.
        ASSERT_GE(channel, 1);
        ASSERT_LE(channel, 6);
        const CString site = CString(GetSiteKindWord(channel)) + "-下载回环";
        // The port is known only once the server runs. The site is written under the same name
        // that the common settings then select; with different names the window would not find it.
        m_folder.WriteSite(MakeSite(site, "127.0.0.1", m_server.Port()));
        SiteCommonInfo common = {};
        lstrcpyA(common.currentSite[channel - 1], site);
        m_folder.WriteCommon(common);
    }
    // The securities of the market, as the server holds them.
    std::vector<StockKey> Securities(MarketType word)
    {
        std::vector<StockKey> keys;
        // An unknown market gives an empty list and null entries are skipped, so callers check for
        // emptiness before taking the first key.
        if (MarketInfo* market = FindMarketInfo(word))
            for (int i = 0; i < market->GetStockCount(); ++i)
                if (const StockEntry* entry = market->GetStock(i)) keys.push_back(entry->key);
        return keys;
    }
    Bytes ServerBars(const StockKey& key)
    {
        CString path;
        // The 16 here and the one in Filed must stay the same, or the comparison would set two
        // different kinds of file side by side.
        GetLocalDataFilePath(path, &key, 16, 0, "", nullptr);
        return ReadFileBytes(path);
    }
    CString Filed(const StockKey& key) { return DownloadBarFileName(key, 16, m_target.Path().c_str()); }
    // Logged in, the tree listed and the Shanghai market ticked for 日线 with 全部补充.
    MarketType Prepare(DownloadWindow& window)
    {
        // EXPECT and not ASSERT, because the function returns a value. On failure it returns 0,
        // and the tests that need a market stop on that.
        EXPECT_TRUE(window.WaitForTree()) << m_server.Log();
        MarketType word = 0;
        HTREEITEM item = window.ShanghaiItem(&word);
        EXPECT_NE(item, nullptr);
        if (item != NULL) TreeView_SetCheckState(window.Tree(), item, TRUE);
        return word;
    }

    // The order matters: the server's initialiser needs the data folder's path. Members are
    // destroyed in reverse, so the server stops before its folder goes.
    MarketTempFolder m_data;
    LoopbackServer m_server{m_data.Path()};
    CommTestFolder m_folder{nullptr};
    MarketTempFolder m_target;
};

}  // namespace

TEST_F(DataDownloadLoopback, AWholeMarketsDayBarsAreFiledAsTheServerHoldsThemThenARangeIsMerged)
{
    DownloadWindow window(m_target.Path().c_str());
    ASSERT_NE(window.Handle(), HWND(NULL));
    char caption[128] = {};
    ::GetWindowTextA(window.Handle(), caption, sizeof caption);
    // The address in the caption shows that the window read the site SetUp wrote, port included.
    EXPECT_EQ(std::string(caption), "从 127.0.0.1:" + std::to_string(m_server.Port()) + " 下载");
    const MarketType word = Prepare(window);
    ASSERT_NE(word, 0);
    const std::vector<StockKey> keys = Securities(word);
    ASSERT_FALSE(keys.empty());

    window.Press(kDownloadStart);
    ASSERT_TRUE(window.WaitForLine("顺利完成")) << Text(window.Handle(), kDownloadMessage) << "\n" << m_server.Log();
    EXPECT_EQ(Text(window.Handle(), kDownloadStart), "&B开始");
    // The bar counts all securities of the market, including those skipped below because the
    // server holds no bars for them.
    EXPECT_EQ(::SendDlgItemMessageA(window.Handle(), kDownloadProgress, PBM_GETPOS, 0, 0),
              static_cast<LRESULT>(keys.size()));
    size_t withBars = 0;
    for (const StockKey& key : keys) {
        const Bytes server = ServerBars(key);
        if (server.empty()) continue;
        ++withBars;
        EXPECT_EQ(ReadFileBytes(Filed(key)), server) << key.GetCode().GetString();
    }
    // Without this check the loop could skip each security and the test would pass having compared
    // nothing.
    ASSERT_GT(withBars, 0u);

    // The last five days only: the older bars stay, the newest are the server's again.
    const StockKey key = keys.front();
    const Bytes server = ServerBars(key);
    // A bar takes 40 bytes, so 400 bytes are ten bars: five to fetch again and at least five older
    // ones that must survive.
    ASSERT_GE(server.size(), 400u);
    Bytes edited = server;
    // An exclusive or with a non-zero value is sure to change the byte. In a 400-byte file this is
    // byte 368, offset 8 of the bar that starts at 360.
    edited[edited.size() - 40 + 8] ^= 0x5A;  // the last bar's open, changed here
    {
        // Overwrites the filed copy, so the next download has a difference to repair. The block
        // closes the stream before the window opens the file.
        std::ofstream out(Filed(key).GetString(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(edited.data()), static_cast<std::streamsize>(edited.size()));
    }
    uint32_t fifth = 0;
    // Five bars of 40 bytes put the fifth from the end at size - 200, and its first four bytes are
    // the date. A date of 20261210 splits below into 2026, 12 and 10.
    std::memcpy(&fifth, &server[server.size() - 200], 4);
    SYSTEMTIME from = {}, to = {};
    from.wYear = static_cast<WORD>(fifth / 10000), from.wMonth = static_cast<WORD>(fifth / 100 % 100),
    from.wDay = static_cast<WORD>(fifth % 100);
    to = from;
    // Later than the demo data's last day in 2026, so the range runs to the newest bar.
    to.wYear = 2030;
    ::CheckDlgButton(window.Handle(), kDownloadFillAll, BST_UNCHECKED);
    // CheckDlgButton changes the mark without telling the dialog. The click notification makes the
    // window act on the new state.
    window.Press(kDownloadFillAll);
    ::SendDlgItemMessageA(window.Handle(), kDownloadFirst, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&from));
    ::SendDlgItemMessageA(window.Handle(), kDownloadLast, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&to));
    ::SetDlgItemTextA(window.Handle(), kDownloadMessage, "");
    // The message was cleared just above. Otherwise the 顺利完成 of the first run would end the wait
    // before the second had done anything.
    window.Press(kDownloadStart);
    ASSERT_TRUE(window.WaitForLine("顺利完成")) << Text(window.Handle(), kDownloadMessage);
    // Equality covers both halves of the merge: the altered byte is replaced, and bars fetched
    // again are not added a second time, which would make the file longer.
    EXPECT_EQ(ReadFileBytes(Filed(key)), server) << "older bars kept, the newest five the server's";
    EXPECT_GE(m_server.LogCount("download operation 1 kind 16"), 2u);
}

TEST_F(DataDownloadLoopback, StopInMidTransferLeavesEveryFileWhole)
{
    // On this thread: nothing of the transfer is handled between the two presses.
    DownloadWindow window(m_target.Path().c_str(), true);
    ASSERT_NE(window.Handle(), HWND(NULL));
    const MarketType word = Prepare(window);
    ASSERT_NE(word, 0);
    window.Press(kDownloadStart);
    EXPECT_EQ(Text(window.Handle(), kDownloadStart), "&S终止");
    // The same button starts and stops, and its caption tells which the next press will do.
    window.Press(kDownloadStart);
    EXPECT_EQ(Text(window.Handle(), kDownloadMessage), "用户终止");
    EXPECT_EQ(Text(window.Handle(), kDownloadStart), "&B开始");
    // The window connected again: the next Start runs to its end.
    ASSERT_TRUE(PumpWhile([&] {
        // The condition presses as well as tests. A press while the window is still reconnecting
        // leaves the caption at &B开始, so it is tried again. Once the caption is &S终止 the wait
        // ends, as another press would stop the new transfer.
        if (Text(window.Handle(), kDownloadStart) == "&B开始") window.Press(kDownloadStart);
        return Text(window.Handle(), kDownloadStart) == "&S终止";
    }, kWait));
    ASSERT_TRUE(window.WaitForLine("顺利完成")) << Text(window.Handle(), kDownloadMessage) << "\n" << m_server.Log();
    // Whatever was filed is a whole copy of the server's file.
    for (const StockKey& key : Securities(word)) {
        const Bytes filed = ReadFileBytes(Filed(key));
        // An empty result means nothing was filed for this security. A file cut off halfway would
        // differ from the server's and fail.
        if (!filed.empty()) {
            EXPECT_EQ(filed, ServerBars(key)) << key.GetCode().GetString();
        }
    }
}

TEST_F(DataDownloadLoopback, TwoWindowsRunOnTheirOwnThreadsAndSessions)
{
    DownloadWindow first(m_target.Path().c_str());
    DownloadWindow second(m_target.Path().c_str());
    ASSERT_NE(first.Handle(), HWND(NULL));
    ASSERT_NE(second.Handle(), HWND(NULL));
    EXPECT_NE(::GetWindowThreadProcessId(first.Handle(), nullptr), ::GetWindowThreadProcessId(second.Handle(), nullptr));
    EXPECT_NE(::GetWindowThreadProcessId(first.Handle(), nullptr), ::GetCurrentThreadId());
    ASSERT_TRUE(first.WaitForTree());
    ASSERT_TRUE(second.WaitForTree());
    EXPECT_EQ(m_server.LogCount("download operation 128"), 2u) << m_server.Log();
    std::set<std::string> sessions;
    const std::string log = m_server.Log();
    // The text in front of the request on its log line serves as the session's mark. Lines "A
    // download operation 128" and "B download operation 128" give "A " and "B ", two entries; the
    // same mark twice would leave one. On the first line no newline is found and the mark starts
    // at 0.
    for (size_t at = log.find("download operation 128"); at != std::string::npos;
         at = log.find("download operation 128", at + 1)) {
        const size_t line = log.rfind('\n', at);
        sessions.insert(log.substr(line == std::string::npos ? 0 : line + 1, at - (line == std::string::npos ? 0 : line + 1)));
    }
    EXPECT_EQ(sessions.size(), 2u) << "each window's list request on a session of its own\n" << log;

    // Nothing ticked: Start says nothing was chosen and sends nothing.
    second.Press(kDownloadStart);
    EXPECT_EQ(Text(second.Handle(), kDownloadMessage), "没有选中要下载的项!");
    // The space after the 1 matters: without it the text would also match the "operation 128"
    // lines of the list requests.
    EXPECT_EQ(m_server.LogCount("download operation 1 "), 0u);
}

// The server edition's bar edit: the bar edit window's send asks first; No sends nothing, Yes
// sends the edit request, which the server logs.
TEST_F(DataDownloadLoopback, TheBarEditSendsOnlyAfterYes)
{
    // Returns the previous edition, which is put back at the end so other tests are not affected.
    const int edition = SetServerEditionForTests(1);
    int answer = IDNO;
    std::vector<std::string> asked;
    DataMaintainServices boxes;
    // Stands in for the real box, which would block the test. It captures answer by reference, so
    // assigning IDYES later changes what the next question returns.
    boxes.messageBox = [&](CWnd*, LPCSTR text, LPCSTR, UINT) {
        asked.push_back(text);
        return answer;
    };
    const DataMaintainServices before = SetDataMaintainServices(boxes);
    {
        // The inner block closes the window before the former services are put back, so the
        // replaced box stays in place for the window's whole life.
        DownloadWindow window(m_target.Path().c_str(), true);
        ASSERT_NE(window.Handle(), HWND(NULL));
        ASSERT_TRUE(window.WaitForTree());
        const StockKey key = Securities(Prepare(window)).front();
        BarRecord bars[2] = {};
        bars[0].date = 20261215, bars[1].date = 20261216;
        EXPECT_EQ(window.Window()->SendModify(111, key, bars, 2), 0);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], "您执行了修改服务器数据的操作，确认是否继续?");
        answer = IDYES;
        EXPECT_EQ(window.Window()->SendModify(111, key, bars, 2), 1);
        // The server logs in its own time, hence the wait. A count of exactly one also shows that
        // the call answered with No sent nothing.
        EXPECT_TRUE(PumpWhile([&] { return m_server.LogCount("download operation 2 kind 16") == 1; }, kWait))
            << m_server.Log();
        // The answer is still IDYES here, so the 0 comes from the code 104 and not from a refusal.
        EXPECT_EQ(window.Window()->SendModify(104, key, bars, 2), 0) << "not an edit code";
    }
    SetDataMaintainServices(before);
    SetServerEditionForTests(edition);
}
