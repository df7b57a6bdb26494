// The communication settings sheet through the real Linkwire.dll, as a host opens it with
// VelSetCommOptions: the market switches choose the tree's pages and pictures, Ctrl+Tab wraps,
// an end but OK puts the six current sites back while both ends write the record, and the
// trading-link notices reach only a window of this process.
#include <winsock2.h>
#include <gtest/gtest.h>

#include <commctrl.h>
#include <cstring>
#include <string>
#include <vector>

#include "commlib/CommOptionsSheet.h"
#include "commlib/LinkwireApi.h"
#include "commlib/tests/ModalScript.h"
#include "commlib/tests/NoticeWindow.h"
#include "commlib/tests/PrivateLinkwire.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/ConnectInfo.h"

namespace {

constexpr int kTree = 32494;
constexpr char kPeerClass[] = "TradingLinkPeer";
// The environment variable through which the parent test tells the peer process what title to give
// its window.
constexpr char kPeerTitleVariable[] = "ZQ_TRADING_PEER_TITLE";

// An item as the tests compare it: its text and its index in the tree's image list. The defaulted
// equality lets whole vectors be compared.
struct TreeItem {
    std::string text;
    int image;
    bool operator==(const TreeItem&) const = default;
};

std::string ItemText(HWND tree, HTREEITEM item, int* image = nullptr)
{
    char text[64] = {};
    TVITEMA tv = {};
    tv.mask = TVIF_TEXT | TVIF_IMAGE;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    if (image)
        *image = tv.iImage;
    return text;
}

// Walks the top level only; children of an item are not listed.
std::vector<TreeItem> TreeItems(HWND tree)
{
    std::vector<TreeItem> items;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item)) {
        TreeItem entry;
        entry.text = ItemText(tree, item, &entry.image);
        items.push_back(entry);
    }
    return items;
}

std::string SelectedText(HWND tree)
{
    HTREEITEM item = TreeView_GetSelection(tree);
    return item ? ItemText(tree, item) : "";
}

// The caption of the sheet's shown page.
std::string ShownPage(HWND sheet)
{
    for (HWND child = ::GetWindow(sheet, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = {}, caption[64] = {};
        ::GetClassNameA(child, name, sizeof name);
        ::GetWindowTextA(child, caption, sizeof caption);
        // "#32770" is the window class of Win32 dialogs, which the pages are. Hidden pages are
        // also children of the sheet, so visibility decides.
        if (lstrcmpA(name, "#32770") == 0 && ::IsWindowVisible(child))
            return caption;
    }
    return "";
}

// Finds a page by its caption whether it is shown or not, so a test can work on a page without
// first selecting it in the tree.
HWND Page(HWND sheet, const char* caption) { return ::FindWindowExA(sheet, nullptr, "#32770", caption); }

// The colour of one pixel of a list's image drawn on white.
COLORREF ImagePixel(HIMAGELIST images, int index, int x, int y)
{
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 32, 32);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    // The white ground makes a transparent pixel read as white, which is how the test recognises
    // the cog's see-through corner.
    RECT all = {0, 0, 32, 32};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::ImageList_Draw(images, index, dc, 0, 0, ILD_TRANSPARENT);
    const COLORREF colour = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return colour;
}

// Changes the key table of the calling thread only, not the real keyboard. A posted key message
// carries no Ctrl or Shift state, so it has to be set here, and it stays set until the next call.
void HoldKeys(bool control, bool shift)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = control ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

void ChooseRow(HWND page, int row)
{
    HWND list = ::GetDlgItem(page, 11018);
    LVITEMA item = {};
    // LVM_SETITEMSTATE looks at state and stateMask only, so the item's mask can stay 0.
    item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    ::SendMessageA(list, LVM_SETSELECTIONMARK, 0, row);
    ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(11043, BN_CLICKED), 0);
}

// Records every "VEL ORN HqjyData" it is sent, with the 16 bytes its lParam points at.
class TradingLinkWindow {
public:
    TradingLinkWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TradingLinkTest";
        ::RegisterClassA(&wc);
        // A message-only window: it receives what is sent to its handle but is never shown or
        // listed among the top-level windows.
        hwnd_ = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        Received().clear();
    }
    ~TradingLinkWindow() { ::DestroyWindow(hwnd_); }
    HWND Handle() const { return hwnd_; }
    // The window procedure is static and has no object to write to, so the list is shared by all
    // instances; the constructor empties it.
    static std::vector<TradingLinkNotice>& Received()
    {
        static std::vector<TradingLinkNotice> received;
        return received;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The system gives the same number to everyone who registers this text, so test and
        // library agree without a shared constant.
        static const UINT notice = ::RegisterWindowMessageA("VEL ORN HqjyData");
        if (message == notice && lParam) {
            TradingLinkNotice copy;
            // The pointer is the sender's and need not outlive the call, so the notice is copied
            // before returning.
            std::memcpy(&copy, reinterpret_cast<const void*>(lParam), sizeof copy);
            Received().push_back(copy);
            return 0;
        }
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    }
    HWND hwnd_ = nullptr;
};

// Runs each test on its own copy of the library and its own two settings files, so no run touches
// real settings or sees another test's changes. The files must be written before Open, because
// that call does not come back until the sheet has ended.
class TreeSheetHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(copy.Copied());
        ini = copy.Setting("Communication.ini");
        programIni = copy.Setting("Peltomark.ini");
        SiteCommonInfo info = {};
        lstrcpyA(info.currentSite[0], "行情-A");
        lstrcpyA(info.currentSite[1], "期货-F1");
        info.autoReconnect = 1;
        // Starts at 1 so that a test can see the sheet set it to 0.
        info.loginDialogFlag = 1;
        ASSERT_TRUE(settings.WriteSiteCommonInfo(&info, ini.c_str()));
        // Two sites per kind: the first is the current one, the second gives a test something
        // different to choose.
        for (const char* section : {"行情-A", "行情-B", "期货-F1", "期货-F2"}) {
            ConnectInfo site = {};
            lstrcpyA(site.siteName, section);
            lstrcpyA(site.host, "127.0.0.1");
            site.port = 7709;
            ASSERT_TRUE(settings.WriteSiteRecord(section, &site, ini.c_str()));
        }
        module = ::LoadLibraryA(copy.Library().c_str());
        ASSERT_NE(module, nullptr);
        setOptions = reinterpret_cast<decltype(&VelSetCommOptions)>(
            reinterpret_cast<void*>(::GetProcAddress(module, "VelSetCommOptions")));
        ASSERT_NE(setOptions, nullptr);
    }
    void TearDown() override
    {
        // Runs even when a test stops early, so held keys do not leak into the next test. The
        // module is null if SetUp failed before loading it.
        HoldKeys(false, false);
        if (module)
            ::FreeLibrary(module);
    }

    void Switches(int markets, int trading)
    {
        for (const char* key : {"行情", "资讯", "期货", "外汇", "港股", "外盘"})
            ::WritePrivateProfileStringA("通讯设置-市场分类开关", key, std::to_string(markets).c_str(),
                                         programIni.c_str());
        ::WritePrivateProfileStringA("通讯设置-市场分类开关", "交易", std::to_string(trading).c_str(),
                                     programIni.c_str());
    }
    // The script must exist before the call, since setOptions blocks in the sheet's modal loop and
    // the steps run from inside it. The result is 1 after OK and 0 after Cancel.
    int Open(int code, std::vector<ModalScript::Step> steps, ConnectInfo* caller = nullptr)
    {
        ModalScript script(kTree, std::move(steps));
        return setOptions(nullptr, owner.Handle(), caller, code, 0);
    }
    // A step without a condition that ends the sheet. The command is posted, not sent, so the step
    // has returned before the sheet starts to close.
    static ModalScript::Step Close(int command)
    {
        return {nullptr, [command](HWND sheet) { ::PostMessageA(sheet, WM_COMMAND, command, 0); }};
    }
    SiteCommonInfo Stored()
    {
        SiteCommonInfo info = {};
        settings.ReadSiteCommonInfo(&info, ini.c_str());
        return info;
    }
    void StoreTradingWindow(HWND window)
    {
        SiteCommonInfo info = Stored();
        // Window handles have only 32 significant bits, also in a 64-bit process, so the cast to
        // the 32-bit field loses nothing. The record is read first so that its other fields keep
        // their values.
        info.tradingWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
        ASSERT_TRUE(settings.WriteSiteCommonInfo(&info, ini.c_str()));
    }

    PrivateLinkwire copy;
    NoticeWindow owner;
    CommSiteSettings settings;
    std::string ini, programIni;
    HMODULE module = nullptr;
    decltype(&VelSetCommOptions) setOptions = nullptr;
};

TEST_F(TreeSheetHost, MarketSwitchesChooseTheTreeItemsAndTheirPictures)
{
    std::vector<TreeItem> items;
    std::string caption;
    // Copies texts and pictures out while the sheet is open; its windows are gone by the time Open
    // returns.
    auto look = [&](HWND sheet) {
        items = TreeItems(FindControl(sheet, kTree));
        char text[64] = {};
        ::GetWindowTextA(sheet, text, sizeof text);
        caption = text;
    };
    Switches(0, 0);
    EXPECT_EQ(Open(0x02, {{nullptr, look}, Close(IDOK)}), 1);
    EXPECT_EQ(items, (std::vector<TreeItem>{{"高级设置", 0}}));
    EXPECT_EQ(caption, "通讯设置");

    Switches(1, 1);
    // With this code the switches do not matter: although all are on, only the advanced page
    // appears and the caption names it.
    EXPECT_EQ(Open(0x10, {{nullptr, look}, Close(IDOK)}), 1);
    EXPECT_EQ(items, (std::vector<TreeItem>{{"高级设置", 0}}));
    EXPECT_EQ(caption, "通讯设置 [高级设置]");

    COLORREF quotes = 0, trading = 0, advancedCorner = 0, advancedRing = 0;
    int imageCount = 0;
    std::string shown;
    EXPECT_EQ(Open(0x02, {{nullptr, [&](HWND sheet) {
                               look(sheet);
                               shown = ShownPage(sheet);
                               HIMAGELIST images = TreeView_GetImageList(FindControl(sheet, kTree), TVSIL_NORMAL);
                               imageCount = ::ImageList_GetImageCount(images);
                               quotes = ImagePixel(images, 0, 10, 4);
                               trading = ImagePixel(images, 6, 10, 4);
                               advancedCorner = ImagePixel(images, 7, 0, 0);
                               advancedRing = ImagePixel(images, 7, 15, 8);
                           }},
                           Close(IDCANCEL)}),
              0);
    // Pictures are numbered by the pages actually added, in tree order. With all eight pages the
    // advanced one has index 7; without the trading page, further down, it moves up to 6.
    EXPECT_EQ(items, (std::vector<TreeItem>{{"行情地址", 0}, {"资讯地址", 1}, {"期货地址", 2}, {"外汇地址", 3},
                                            {"港股地址", 4}, {"外盘地址", 5}, {"交易地址", 6}, {"高级设置", 7}}));
    EXPECT_EQ(shown, "行情地址") << "first page 0: the first page added";
    EXPECT_EQ(imageCount, 8);
    // Each page its own picture: the quotes cabinet red, the trading one gold, the cog with
    // its transparent corner.
    EXPECT_EQ(quotes, RGB(200, 40, 40));
    EXPECT_EQ(trading, RGB(190, 150, 30));
    EXPECT_EQ(advancedCorner, RGB(255, 255, 255));
    EXPECT_EQ(advancedRing, RGB(170, 180, 200));

    Switches(1, 0);
    EXPECT_EQ(Open(0x02, {{nullptr, look}, Close(IDOK)}), 1);
    ASSERT_EQ(items.size(), 7u) << "交易 defaults to off";
    EXPECT_EQ(items.back(), (TreeItem{"高级设置", 6}));
}

TEST_F(TreeSheetHost, ControlTabWrapsBetweenTheLastAndTheFirstPage)
{
    Switches(1, 1);
    // Filled in by the first step. The lambdas hold it by reference because it is still null when
    // they are built.
    HWND tree = nullptr;
    auto at = [&](const char* text) {
        return [&tree, text, this] {
            HWND sheet = ::GetParent(tree);
            // Both must match: the selection alone could change before the page is shown, and the
            // next key would then come too early.
            return SelectedText(tree) == text && ShownPage(sheet) == text;
        };
    };
    auto key = [&](bool shift) {
        return [&tree, shift](HWND) {
            // The modifiers are read when the posted key is handled, not when it is posted, so
            // they must stay held after this step returns.
            HoldKeys(true, shift);
            ::PostMessageA(tree, WM_KEYDOWN, VK_TAB, 0);
        };
    };
    // The path is last page, Ctrl+Tab to the first, Ctrl+Shift+Tab back to the last, then OK. The
    // expected page after each key is in the condition of the following step, so nothing is
    // compared after Open.
    Open(0x02, {{nullptr,
                 [&](HWND sheet) {
                     tree = FindControl(sheet, kTree);
                     HTREEITEM last = TreeView_GetRoot(tree);
                     while (HTREEITEM next = TreeView_GetNextSibling(tree, last))
                         last = next;
                     TreeView_SelectItem(tree, last);
                 }},
                {at("高级设置"), key(false)},
                {at("行情地址"), key(true)},
                {at("高级设置"), [](HWND sheet) {
                     HoldKeys(false, false);
                     ::PostMessageA(sheet, WM_COMMAND, IDOK, 0);
                 }}});
}

TEST_F(TreeSheetHost, AnEndButOkPutsTheCurrentSitesBackAndBothEndsWriteTheRecord)
{
    Switches(1, 0);
    auto choose = [&](HWND sheet) {
        // Rows count from 0, so row 1 is the second site of the kind, 行情-B or 期货-F2.
        ChooseRow(Page(sheet, "行情地址"), 1);
        ChooseRow(Page(sheet, "期货地址"), 1);
        SiteCommonInfo meanwhile = Stored();
        EXPECT_STREQ(meanwhile.currentSite[0], "行情-B") << "a page stores its choice at once";
        EXPECT_STREQ(meanwhile.currentSite[1], "期货-F2");
        // Written behind the sheet's back: the sheet's own write at the end replaces it.
        meanwhile.autoReconnect = 9;
        settings.WriteSiteCommonInfo(&meanwhile, ini.c_str());
    };
    auto add = [&](HWND sheet) {
        // Has to be set up before the click: the add button opens a modal dialog, and SendMessage
        // returns only when that dialog has closed.
        ModalStep inDialog(1083, [](HWND dialog) {
            ::SetDlgItemTextA(dialog, 1036, "本机");
            ::SetDlgItemTextA(dialog, 1068, "127.0.0.1");
            ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        ::SendMessageA(Page(sheet, "行情地址"), WM_COMMAND, MAKEWPARAM(1071, BN_CLICKED), 0);
    };
    EXPECT_EQ(Open(0x02, {{nullptr, add}, {nullptr, choose}, Close(IDCANCEL)}), 0);
    SiteCommonInfo stored = Stored();
    EXPECT_STREQ(stored.currentSite[0], "行情-A");
    EXPECT_STREQ(stored.currentSite[1], "期货-F1");
    // The step had put 9 into the file, so reading 1 proves that the sheet wrote its own copy of
    // the record on Cancel.
    EXPECT_EQ(stored.autoReconnect, 1) << "the record was written at the end";
    EXPECT_EQ(stored.loginDialogFlag, 0);
    ConnectInfo site = {};
    // The typed name was 本机; the section carries the kind word in front. Cancel undoes the choice
    // of current sites, not the adding of a site.
    EXPECT_GT(settings.ReadSiteRecord("行情-本机", &site, 1, ini.c_str()), 0) << "the added site stays";

    // Needs no fresh settings: the checks above have shown that Cancel left 行情-A and 期货-F1 as the
    // current sites.
    EXPECT_EQ(Open(0x02, {{nullptr, choose}, Close(IDOK)}), 1);
    stored = Stored();
    EXPECT_STREQ(stored.currentSite[0], "行情-B");
    EXPECT_STREQ(stored.currentSite[1], "期货-F2");
    EXPECT_EQ(stored.autoReconnect, 1);
}

TEST_F(TreeSheetHost, TradingLinkNoticesGoToAWindowOfThisProcessAroundTheSheet)
{
    TradingLinkWindow link;
    StoreTradingWindow(link.Handle());
    Switches(1, 1);
    ConnectInfo caller = {};
    // An arbitrary, easily recognised value that must come back in both notices, as must the
    // server kind.
    caller.handleAddress = 0x5A5A;
    caller.serverKind = 263;
    size_t whileOpen = 0;
    EXPECT_EQ(Open(0x02, {{nullptr, [&](HWND sheet) {
                               whileOpen = TradingLinkWindow::Received().size();
                               ::PostMessageA(sheet, WM_COMMAND, IDOK, 0);
                           }}},
                   &caller),
              1);
    // One notice had arrived when the step ran and two were there after the end, so one is sent
    // before the user can act and the other on closing.
    EXPECT_EQ(whileOpen, 1u);
    const auto& received = TradingLinkWindow::Received();
    ASSERT_EQ(received.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(received[i].size, 16);
        EXPECT_EQ(received[i].handle, 0x5A5Au);
        EXPECT_EQ(received[i].serverKind, 263);
    }
    EXPECT_EQ(received[0].event, 0x4000);
    EXPECT_EQ(received[1].event, 0x8000);

    // Without the 交易 switch: no notice, and the window is forgotten.
    TradingLinkWindow::Received().clear();
    Switches(1, 0);
    EXPECT_EQ(Open(0x02, {Close(IDOK)}, &caller), 1);
    EXPECT_TRUE(TradingLinkWindow::Received().empty());
    // With trading switched off the stored handle is cleared, so a later opening cannot send to
    // it.
    const uint32_t forgotten = Stored().tradingWindow;  // a packed field: read by value
    EXPECT_EQ(forgotten, 0u);
}

// The peer of the next test, run as a process of its own: a hidden window that counts the
// notices it gets until it is closed.
TEST(TradingLinkPeer, DISABLED_CountsNotices)
{
    // The DISABLED_ prefix keeps this out of normal runs; started without the variable, it fails
    // here at once.
    char title[64] = {};
    ASSERT_GT(::GetEnvironmentVariableA(kPeerTitleVariable, title, sizeof title), 0u);
    // Static because the window procedure is a lambda that must not capture anything to convert to
    // a plain function pointer.
    static int count = 0;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        static const UINT notice = ::RegisterWindowMessageA("VEL ORN HqjyData");
        if (message == notice)
            ++count;
        if (message == WM_CLOSE) {
            ::PostQuitMessage(0);
            return 0;
        }
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    };
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kPeerClass;
    ::RegisterClassA(&wc);
    // A top-level window, unlike a message-only one, can be found by class and title from another
    // process even while hidden.
    HWND window = ::CreateWindowExA(0, kPeerClass, title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                                    nullptr);
    ASSERT_NE(window, nullptr);
    ::SetTimer(window, 1, 120000, [](HWND, UINT, UINT_PTR, DWORD) { ::PostQuitMessage(1); });
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageA(&msg);
    // WM_QUIT carries the exit code: 0 from WM_CLOSE, 1 from the two-minute timer, which keeps the
    // peer from waiting forever if its parent dies.
    EXPECT_EQ(msg.wParam, 0u) << "never closed";
    EXPECT_EQ(count, 0);
    ::DestroyWindow(window);
}

TEST_F(TreeSheetHost, ATradingLinkWindowOfAnotherProcessGetsNothing)
{
    // The process id keeps runs going on at the same time from finding each other's peer.
    const std::string title = "peer " + std::to_string(::GetCurrentProcessId());
    ::SetEnvironmentVariableA(kPeerTitleVariable, title.c_str());
    char exe[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string line = std::string("\"") + exe +
                       "\" --gtest_also_run_disabled_tests --gtest_filter=TradingLinkPeer.DISABLED_CountsNotices";
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    // The child gets a copy of the environment as it is now, so the title variable has to be set
    // before this call.
    ASSERT_TRUE(::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    HWND peer = nullptr;
    // The peer needs time to start, so its window is looked for every 20 ms for up to 30 s. The
    // unsigned difference stays right when the tick count wraps.
    for (DWORD start = ::GetTickCount(); !peer && ::GetTickCount() - start < 30000; ::Sleep(20))
        peer = ::FindWindowA(kPeerClass, title.c_str());
    ASSERT_NE(peer, nullptr) << "the peer process did not show its window";
    StoreTradingWindow(peer);
    // Trading is on and a live window is stored, so its belonging to another process is the one
    // thing left to hold the notices back.
    Switches(1, 1);
    ConnectInfo caller = {};
    caller.serverKind = 258;
    EXPECT_EQ(Open(0x02, {Close(IDOK)}, &caller), 1);
    ::PostMessageA(peer, WM_CLOSE, 0, 0);
    // The exit code means something only once the process has ended. It is nonzero if any check in
    // the peer failed, including its count of 0.
    ASSERT_EQ(::WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 1;
    ::GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0u) << "the peer got a notice";
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    // Shows that the library did look at the window and turned it down; a count of 0 alone could
    // also mean that no notice was ever attempted.
    EXPECT_NE(copy.RunLog().find("交易连接窗口不属于本进程"), std::string::npos);
}

}  // namespace
