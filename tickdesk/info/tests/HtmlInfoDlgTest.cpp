// The HTML information dialog of the main window's strip: its address rule, its loading
// picture and view before and after the first document, its keys, and the strip's link
// commands against a recording main window, page frame and menus.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/SkinPictures.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/HtmlInfoDlg.h"
#include "tickdesk/info/InfoAddressRule.h"
#include "tickdesk/info/InfoServiceAccount.h"
#include "tickdesk/info/InfoServiceDialogs.h"
#include "tickdesk/info/InfoStripHost.h"
#include "tickdesk/info/InfoTreeDisp.h"
#include "tickdesk/info/ZqHtmlView.h"

namespace {

// A window that keeps what it is sent.
class RecordingWnd : public CWnd {
public:
    struct Sent {
        UINT message;
        WPARAM wParam;
        std::string text;  // the record's text of "Compile Drag Data"
        int32_t kind = 0;
    };
    // Kept messages stop here and never reach CWnd. That matters for WM_CLOSE: its default
    // handling would destroy the window, which the whole suite shares.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || message == WM_CLOSE || (message >= WM_KEYDOWN && message <= WM_UNICHAR)) {
            sent.push_back({message, wParam, ""});
            return 0;
        }
        if (message == GetRegisteredMessageId(kMsgCompileDragData) && lParam != 0) {
            const auto* record = reinterpret_cast<const DragStockInfo*>(lParam);
            sent.push_back({message, wParam, record->text, record->firstWord});
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<Sent> sent;
};

// Stands in for the frame around the strip. What the dialog asks for comes from the public fields
// below; what it orders is written as text into calls, so one comparison checks both the orders
// and their sequence. Activations have their own counter and do not disturb that list.
class RecordingHost : public InfoStripHost {
public:
    CWnd* GetMainWindow() override { return main; }
    bool IsMainFrame(CWnd* pWnd) override { return mainIsFrame && pWnd == main; }
    CWnd* GetActiveFrame() override { return frame; }
    CWnd* GetActivePageView() override { return page; }
    void ActivateActivePage() override { ++activations; }
    void Relogin() override { calls.push_back("relogin"); }
    void RefreshPage() override { calls.push_back("refresh"); }
    void RunUserStockMenu(bool bItem) override { calls.push_back(bItem ? "stock item" : "stock command"); }
    void OpenPageWithDialog(const CString& name) override { calls.push_back("page " + std::string(name)); }
    bool ExecuteInfoItem(const CString& text) override
    {
        calls.push_back("item " + std::string(text));
        return frame != nullptr;
    }
    void NavigatePageView(const CString& path) override { calls.push_back("navigate " + std::string(path)); }
    HMENU GetMenuBarSubMenu(int k) override { return k == 1 ? subMenu : NULL; }
    void UpdateMenuCmdUI(HMENU, CCmdTarget*) override { calls.push_back("update"); }
    // Takes the place of the modal menu, so no test waits for a user. choose runs while the menu
    // still exists and can read its items; its result is the chosen command id, and without it 0
    // means nothing was picked.
    int TrackMenu(CWnd*, HMENU hMenu, int x, int y, UINT nFlags) override
    {
        tracked.push_back({x, y, nFlags});
        trackedMenu = hMenu;
        if (choose)
            return choose(hMenu);
        return 0;
    }
    CPoint GetCursorPos() override { return CPoint(500, 400); }
    CString GetFilterMenuCfgPath() override { return filterFile.c_str(); }
    CDlgZqInfoDataBrowse* ShowInfoInTreePage() override { return browser; }

    struct Track {
        int x, y;
        UINT flags;
    };
    CWnd* main = nullptr;
    bool mainIsFrame = true;
    CWnd* frame = nullptr;
    CWnd* page = nullptr;
    HMENU subMenu = NULL;
    HMENU trackedMenu = NULL;
    int activations = 0;
    std::vector<std::string> calls;
    std::vector<Track> tracked;
    std::function<int(HMENU)> choose;
    std::string filterFile;
    CDlgZqInfoDataBrowse* browser = nullptr;
};

// Two capital digits per byte, high half first: byte A2 gives 10 and 2, so "A2". The loop variable
// is unsigned because a signed char above 7F would shift to a negative index into digits.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes) {
        text.push_back(digits[c >> 4]);
        text.push_back(digits[c & 15]);
    }
    return text;
}

// The three windows live for the whole suite, while folder, host and dialog are made anew for each
// test. A test therefore has to leave the windows usable, and SetUp empties what they recorded.
class HtmlInfoDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module folder is set before any path is asked for, so that the program's folders lie
        // inside this test's temporary folder.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        ::CreateDirectoryA(folder.File("Face").c_str(), nullptr);
        ::CreateDirectoryA(folder.File("Face\\1").c_str(), nullptr);
        // The skin's strip page and picture, as the program folder has them.
        char exe[MAX_PATH] = {};
        ::GetModuleFileNameA(NULL, exe, MAX_PATH);
        std::string bin(exe);
        bin = bin.substr(0, bin.find_last_of('\\') + 1);
        ::CreateDirectoryA(folder.File("Face\\1\\images").c_str(), nullptr);
        for (const char* file : {"Face\\1\\top.htm", "Face\\1\\images\\快捷菜单下半部背景.bmp"})
            ::CopyFileA((bin + file).c_str(), folder.File(file).c_str(), FALSE);
        // A page of the program's own (Face\1\ of the program folder) and a foreign one.
        ownPage = folder.File("Face\\1\\strip.htm");
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before Navigate opens it. The escaped ampersands stand for plain ones: the
        // link reads x&y&z.
        std::ofstream(ownPage, std::ios::binary) << "<html><body><a href=\"x&amp;y&amp;z\">a</a></body></html>";
        char temp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, temp);
        foreignPage = std::string(temp) + "htmlinfo-foreign-" + std::to_string(::GetCurrentProcessId()) + ".htm";
        std::ofstream(foreignPage, std::ios::binary) << "<html><body>x</body></html>";
        main.sent.clear();
        frame.sent.clear();
        page.sent.clear();
        host.main = &main;
        host.frame = &frame;
        host.page = &page;
        host.filterFile = folder.File("Setting\\FilterMenu.cfg");
        // The host is in place before the dialog is made and is removed only after the dialog is
        // destroyed, so the dialog finds it at any point of its life.
        SetInfoStripHost(&host);
        // The dialog gets the address of the variable that holds it and sets it to null when its
        // window goes. TearDown relies on this: a test may destroy the dialog itself, and nothing
        // here deletes the object.
        dialog = new CHtmlInfoDlg(&main, &dialog, "strip.htm");
        ASSERT_NE(dialog->GetSafeHwnd(), HWND(NULL));
        ASSERT_NE(dialog->GetView(), nullptr);
        dialog->GetView()->Navigate(ownPage.c_str());
    }
    void TearDown() override
    {
        if (dialog != nullptr && dialog->GetSafeHwnd() != NULL)
            dialog->DestroyWindow();
        SetInfoStripHost(nullptr);
        ::DeleteFileA(foreignPage.c_str());
        SetModuleFolder("");
    }
    // Calls the handler directly with the address as its text. A result of 1 means the dialog took
    // the link, even if it then does nothing; 0 leaves it to the browser.
    LRESULT Click(const std::string& address)
    {
        return dialog->OnClickUrl(0, reinterpret_cast<LPARAM>(address.c_str()));
    }
    // The commands the main window got.
    std::vector<WPARAM> Commands(const RecordingWnd& window) const
    {
        std::vector<WPARAM> ids;
        for (const auto& sent : window.sent)
            if (sent.message == WM_COMMAND)
                ids.push_back(sent.wParam);
        return ids;
    }

    // One shown main window for the suite: showing one costs seconds under the display.
    static void SetUpTestSuite()
    {
        s_main = new RecordingWnd;
        s_frame = new RecordingWnd;
        s_page = new RecordingWnd;
        s_main->CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 640, 480, NULL, NULL);
        s_frame->CreateEx(0, nullptr, "frame", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, s_main->m_hWnd, NULL);
        s_page->CreateEx(0, nullptr, "page", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, s_main->m_hWnd, NULL);
    }
    static void TearDownTestSuite()
    {
        // Destroying the main window takes its two child windows with it, so none of the three
        // objects is deleted while its window still exists.
        s_main->DestroyWindow();
        delete s_page;
        delete s_frame;
        delete s_main;
    }

    static RecordingWnd* s_main;
    static RecordingWnd* s_frame;
    static RecordingWnd* s_page;
    MarketTempFolder folder;
    std::string ownPage, foreignPage;
    // The references can be bound here because a fixture object is built after SetUpTestSuite has
    // filled the pointers.
    RecordingWnd& main = *s_main;
    RecordingWnd& frame = *s_frame;
    RecordingWnd& page = *s_page;
    RecordingHost host;
    CHtmlInfoDlg* dialog = nullptr;
};

RecordingWnd* HtmlInfoDlgTest::s_main = nullptr;
RecordingWnd* HtmlInfoDlgTest::s_frame = nullptr;
RecordingWnd* HtmlInfoDlgTest::s_page = nullptr;

// Sets both account fields, so a password that got into an address would show up in the
// comparison. %username% becomes demo wherever it stands and %password% becomes nothing:
// v=%username%%password% ends as v=demo.
TEST(InfoAddressRule, WebAddressesGetTheUserAndNeverThePassword)
{
    std::strcpy(GetInfoServiceAccount().user, "demo");
    std::strcpy(GetInfoServiceAccount().password, "secret");
    EXPECT_STREQ(ResolveInfoAddress("http://h/?u=%username%&p=%password%&v=%username%%password%"),
                 "http://h/?u=demo&p=&v=demo");
    EXPECT_STREQ(ResolveInfoAddress("www.h.cn/a"), "www.h.cn/a");
    // Only "http://" and "www." at the start, in small letters, are web addresses.
    EXPECT_STREQ(ResolveInfoAddress("HTTP://h"), GetSkinFolder(1) + "HTTP://h");
    EXPECT_STREQ(ResolveInfoAddress("top.htm"), GetAppFolder() + "Face\\1\\top.htm");
    EXPECT_STREQ(ResolveInfoAddress("https://h/%password%"), GetSkinFolder(1) + "https://h/%password%");
    GetInfoServiceAccount() = InfoServiceAccount{};
}

TEST(InfoAddressRule, HexDecodingAndTheTwoFieldForm)
{
    EXPECT_EQ(HexDecodeText("41a2"), std::string("A\xA2"));
    EXPECT_EQ(HexDecodeText("4"), std::string("\x40"));      // an odd digit is a high half
    EXPECT_EQ(HexDecodeText("zz41"), std::string("\0A", 2));  // other characters count as 0
    // The second field decodes to a text that itself holds an &, so the two fields of the link
    // become three: x, 工具条 and 3024.
    const std::string link = "x&" + Hex("工具条&3024");
    const std::vector<CString> fields = SplitInfoLinkFields(link.c_str());
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_STREQ(fields[1], "工具条");
    EXPECT_STREQ(fields[2], "3024");
    // A second field that is no hexadecimal decodes to zero bytes: no command link.
    EXPECT_EQ(SplitInfoLinkFields("x&qq").size(), 2u);
    EXPECT_EQ(SplitInfoLinkFields("a&&b&").size(), 4u) << "empty fields count";
}

// Follows a dialog through its two states: until the first document completes, the view has size 0
// and the loading picture can be painted; afterwards the view fills the dialog and resizes with
// it.
TEST_F(HtmlInfoDlgTest, TheLoadingPictureAndTheViewBeforeAndAfterTheFirstDocument)
{
    // A page that never completes: the view's filter cancels it.
    CHtmlInfoDlg* waiting = nullptr;
    waiting = new CHtmlInfoDlg(&main, &waiting, "http://h/?VelDownIndexCommandX&y");
    ASSERT_NE(waiting, nullptr);
    ASSERT_NE(waiting->GetView(), nullptr);
    EXPECT_FALSE(waiting->IsDocumentComplete());
    waiting->MoveWindow(0, 0, 400, 60);
    CRect view;
    waiting->GetView()->GetWindowRect(&view);
    EXPECT_EQ(view.Width(), 0);
    EXPECT_EQ(view.Height(), 0);

    // The loading picture: the skin picture stretched, the text in red in its middle.
    const CRect rect(0, 0, 400, 60);
    // Paints into a memory bitmap, either the loading picture or the skin picture alone, and
    // returns the pixels row by row, so (x, y) is at y * 400 + x. Comparing both results shows
    // what the loading text adds.
    auto draw = [&](bool loading) {
        HDC screen = ::GetDC(NULL);
        HDC memory = ::CreateCompatibleDC(screen);
        // Made from the screen DC: a new memory DC holds a 1 by 1 monochrome bitmap, and a bitmap
        // compatible with that could show no red.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, rect.Width(), rect.Height());
        ::ReleaseDC(NULL, screen);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        CDC dc;
        dc.Attach(memory);
        if (loading)
            waiting->PaintLoading(&dc, rect);
        else
            DrawSkinBitmap(&dc, rect.left, rect.top, rect.Width(), rect.Height(), "快捷菜单下半部背景.bmp", 1);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < rect.Height(); ++y)
            for (int x = 0; x < rect.Width(); ++x)
                pixels.push_back(::GetPixel(memory, x, y));
        // Detached because the DC is deleted by hand below. The old bitmap goes back before
        // DeleteObject, since a bitmap should not be deleted while a DC has it selected.
        dc.Detach();
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        return pixels;
    };
    const std::vector<COLORREF> picture = draw(false);
    const std::vector<COLORREF> loading = draw(true);
    ASSERT_EQ(picture.size(), loading.size());
    EXPECT_NE(picture[0], RGB(0, 0, 0)) << "the skin picture is drawn";
    EXPECT_EQ(loading[0], picture[0]) << "the corners keep the picture";
    EXPECT_EQ(loading.back(), picture.back());
    int red = 0;
    for (COLORREF pixel : loading)
        red += pixel == RGB(255, 0, 0) ? 1 : 0;
    EXPECT_GT(red, 20) << "the loading text is red";
    // Its text stays within the middle of the picture.
    for (int x = 0; x < 60; ++x)
        EXPECT_NE(loading[static_cast<size_t>(30 * rect.Width() + x)], RGB(255, 0, 0));

    // The first document: the view fills the dialog and follows its size.
    const UINT id = GetRegisteredMessageId(kMsgHtmlClickUrl);
    // A click carries an address in lParam; here both parameters hold the message's own id, which
    // the dialog takes as the news that a document is complete.
    EXPECT_EQ(waiting->SendMessage(id, id, id), 1);
    EXPECT_TRUE(waiting->IsDocumentComplete());
    waiting->GetView()->GetWindowRect(&view);
    EXPECT_EQ(view.Width(), 400);
    waiting->MoveWindow(0, 0, 300, 50);
    waiting->GetView()->GetWindowRect(&view);
    EXPECT_EQ(view.Width(), 300);
    EXPECT_EQ(view.Height(), 50);
    waiting->DestroyWindow();
    EXPECT_EQ(waiting, nullptr) << "the dialog clears its creator's variable";
}

TEST_F(HtmlInfoDlgTest, TheStripPageOpensCompleteWithoutTakingTheFocus)
{
    // A window another test program activates on the shared display meanwhile leaves this
    // thread no focus at all (the strip taking it would leave it on the strip): then the
    // opening is made again.
    CHtmlInfoDlg* strip = nullptr;
    // Makes up to three openings. Another one follows only if this thread has no focus and the
    // foreground window belongs to another process; otherwise the result counts. After the third
    // the checks below run whatever the state.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (strip != nullptr)
            strip->DestroyWindow();
        ASSERT_EQ(strip, nullptr);
        page.SetFocus();
        strip = new CHtmlInfoDlg(&main, &strip, "top.htm");
        ASSERT_NE(strip, nullptr);
        DWORD foreground = 0;
        ::GetWindowThreadProcessId(::GetForegroundWindow(), &foreground);
        if (::GetFocus() != NULL || foreground == ::GetCurrentProcessId())
            break;
    }
    EXPECT_STREQ(strip->GetUrl(), GetAppFolder() + "Face\\1\\top.htm");
    EXPECT_TRUE(strip->IsDocumentComplete()) << "the skin's top.htm is there";
    EXPECT_EQ(::GetFocus(), page.m_hWnd);
    // Enter and Esc close nothing.
    strip->SendMessage(WM_COMMAND, IDOK);
    strip->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(::IsWindow(strip->m_hWnd));
    strip->DestroyWindow();
}

// The key is copied to the page view and also left to the dialog: FALSE means the message is not
// used up and goes on to normal dispatch. Exactly two records for two calls show that no key
// arrives twice.
TEST_F(HtmlInfoDlgTest, KeysGoToTheActivePageViewAsWell)
{
    MSG msg = {dialog->m_hWnd, WM_KEYDOWN, 'A', 1};
    EXPECT_FALSE(dialog->PreTranslateMessage(&msg)) << "the dialog still sees the key";
    msg.message = WM_CHAR;
    EXPECT_FALSE(dialog->PreTranslateMessage(&msg));
    ASSERT_EQ(page.sent.size(), 2u);
    EXPECT_EQ(page.sent[0].message, UINT(WM_KEYDOWN));
    EXPECT_EQ(page.sent[0].wParam, WPARAM('A'));
    EXPECT_EQ(page.sent[1].message, UINT(WM_CHAR));
}

TEST_F(HtmlInfoDlgTest, ToolLinksSendTheirCommands)
{
    // The first case uses the hexadecimal form of the link, the rest the plain one. Some numbers
    // are translated (3025 and 3033 both become 30059), others are sent as they are (30085). For
    // -7 the cast goes through 32 bits, so the expected value is 0xFFFFFFF9; a direct cast in a
    // 64-bit build would fill the upper half with ones.
    const struct {
        std::string link;
        WPARAM command;
    } cases[] = {
        {"x&" + Hex("工具条&3024"), 30068}, {"x&工具条&3025", 30059}, {"x&工具条&3033", 30059},
        {"x&工具条&3034", 30060},            {"x&工具条&3001", 26203}, {"x&工具条&3022", 30210},
        {"x&工具条&3036", 30062},            {"x&工具条&30085", 30085}, {"x&工具条&-7", WPARAM(uint32_t(-7))},
    };
    for (const auto& c : cases) {
        main.sent.clear();
        const int before = host.activations;
        EXPECT_EQ(Click(c.link), 1) << c.link;
        EXPECT_EQ(Commands(main), std::vector<WPARAM>{c.command}) << c.link;
        EXPECT_EQ(host.activations, before + 2) << "before and after the command: " << c.link;
    }
    // 3014 goes to the page frame; 3000, 3010, 3011, 3013 and -105 to the frame's routines.
    main.sent.clear();
    EXPECT_EQ(Click("x&工具条&3014"), 1);
    EXPECT_EQ(Commands(frame), std::vector<WPARAM>{28508});
    for (const char* link : {"x&工具条&3000", "x&工具条&3010", "x&工具条&3011", "x&工具条&3013", "x&工具条&-105", "x&工具条&-1"})
        EXPECT_EQ(Click(link), 1) << link;
    // Six links, five entries: the first five add one call each in the order clicked, while -1 is
    // taken and leaves no trace.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"relogin", "stock command", "stock item", "page 全景图", "refresh"}));
    EXPECT_TRUE(Commands(main).empty());
    // 3003: "Compile Drag Data" 4096 with kind 4097 and "83"; -104 to the frame with F3.
    EXPECT_EQ(Click("x&工具条&3003"), 1);
    // The list was last cleared before the 3014 link, so this count also shows that none of the
    // links in between sent the main window a message it keeps.
    ASSERT_EQ(main.sent.size(), 1u);
    EXPECT_EQ(main.sent[0].wParam, WPARAM(4096));
    EXPECT_EQ(main.sent[0].kind, 4097);
    EXPECT_EQ(main.sent[0].text, "83");
    frame.sent.clear();
    EXPECT_EQ(Click("x&工具条&-104"), 1);
    // -104 takes its text from the fourth field. With three fields the link is still taken but
    // nothing is sent; MA(C,5) supplies the fourth, and 4114 then appears both as wParam and as
    // the record's first word.
    EXPECT_TRUE(frame.sent.empty()) << "four fields at least";
    EXPECT_EQ(Click("x&工具条&-104&MA(C,5)"), 1);
    ASSERT_EQ(frame.sent.size(), 1u);
    EXPECT_EQ(frame.sent[0].wParam, WPARAM(4114));
    EXPECT_EQ(frame.sent[0].kind, 4114);
    EXPECT_EQ(frame.sent[0].text, "MA(C,5)");
    // -100 closes the main window the normal way.
    main.sent.clear();
    EXPECT_EQ(Click("x&工具条&-100"), 1);
    ASSERT_EQ(main.sent.size(), 1u);
    EXPECT_EQ(main.sent[0].message, UINT(WM_CLOSE));
}

TEST_F(HtmlInfoDlgTest, WindowLinksRestoreMaximiseAndMinimise)
{
    main.ShowWindow(SW_MAXIMIZE);
    ASSERT_TRUE(main.IsZoomed());
    EXPECT_EQ(Click("x&工具条&-101"), 1);
    EXPECT_FALSE(main.IsZoomed()) << "a maximised window is restored";
    EXPECT_EQ(Click("x&工具条&-101"), 1);
    EXPECT_TRUE(main.IsZoomed()) << "a normal one is maximised";
    EXPECT_EQ(Click("x&工具条&-102"), 1);
    EXPECT_TRUE(main.IsIconic());
    // The window is shared, so it is not left minimised for the tests that follow.
    main.ShowWindow(SW_RESTORE);
}

TEST_F(HtmlInfoDlgTest, MenuLinksTrackAtTheWindowEdgeOrTheCursor)
{
    // Name 2 is empty and is skipped without leaving a gap: 两图 gets id 1 and 四图, stored under key
    // 3, gets id 2. Menu ids are thus positions among the names shown, not keys of the file.
    WriteProfileString("多图组合页面名称", "1", "两图", host.filterFile.c_str());
    WriteProfileString("多图组合页面名称", "2", "", host.filterFile.c_str());
    WriteProfileString("多图组合页面名称", "3", "四图", host.filterFile.c_str());
    CRect window;
    main.GetWindowRect(&window);
    std::vector<std::string> items;
    // Runs inside TrackMenu and lists each item as id:text. The separator has no text and id 0,
    // which gives the bare "0:".
    host.choose = [&](HMENU menu) {
        items.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            ::GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            items.push_back(std::to_string(::GetMenuItemID(menu, i)) + ":" + text);
        }
        return 2;  // the second name
    };
    // Of the three fields after -106 the last two are x and y, counted from the window's top left
    // corner: 10 and 20 here.
    EXPECT_EQ(Click("x&工具条&-106&0&10&20"), 1);
    ASSERT_EQ(host.tracked.size(), 1u);
    EXPECT_EQ(host.tracked[0].x, window.left + 10);
    EXPECT_EQ(host.tracked[0].y, window.top + 20);
    EXPECT_EQ(host.tracked[0].flags, 0xE86u);
    EXPECT_EQ(items, (std::vector<std::string>{"1:两图", "2:四图", "0:", "40504:保存"}));
    EXPECT_EQ(host.calls, std::vector<std::string>{"page 四图"});
    EXPECT_EQ(Click("x&工具条&-106&0"), 1);
    ASSERT_EQ(host.tracked.size(), 2u);
    EXPECT_EQ(host.tracked[1].x, 500) << "four fields: at the cursor";
    EXPECT_EQ(host.tracked[1].y, 400);
    // 保存 goes to the page frame.
    host.choose = [](HMENU) { return 40504; };
    // This is the third menu shown, from a link of three fields, which is why the count below
    // reaches 4 and the next entry has index 3.
    EXPECT_EQ(Click("x&工具条&-106"), 1);
    EXPECT_EQ(Commands(frame), std::vector<WPARAM>{40504});

    // -103: the menu bar's sub-menu, brought up to date, with flags 0x801; an index outside
    // the bar shows nothing.
    host.subMenu = ::CreatePopupMenu();
    host.choose = nullptr;
    // Field four is the index in the menu bar, field five the x offset. There is no sixth field,
    // so x comes from the window edge (left + 5) and y from the cursor (400).
    EXPECT_EQ(Click("x&工具条&-103&1&5"), 1);
    ASSERT_EQ(host.tracked.size(), 4u);
    EXPECT_EQ(host.trackedMenu, host.subMenu);
    EXPECT_EQ(host.tracked[3].x, window.left + 5);
    EXPECT_EQ(host.tracked[3].y, 400);
    EXPECT_EQ(host.tracked[3].flags, 0x801u);
    EXPECT_EQ(Click("x&工具条&-103&7"), 1);
    EXPECT_EQ(host.tracked.size(), 4u);
    ::DestroyMenu(host.subMenu);
}

TEST_F(HtmlInfoDlgTest, OtherLinkKindsAndTheirRefusals)
{
    EXPECT_EQ(Click("x&y"), 0) << "fewer than three fields: the browser's";
    EXPECT_EQ(Click("a&b&page&two.htm"), 1);
    EXPECT_EQ(Click("a&b&page&..\\x.htm"), 1);
    EXPECT_EQ(Click("a&b&URL&www.h.cn||a"), 1);
    EXPECT_EQ(Click("a&左边资讯树&z"), 1);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"navigate " + std::string(GetFolderPath(kFolderSelfMenu)) + "two.htm",
                                                    "item www.h.cn//a"}));
    host.frame = nullptr;
    EXPECT_EQ(Click("a&b&txt&x"), 0) << "no page frame: the browser's";
    // A link in a page that is not the program's own does nothing.
    host.frame = &frame;
    main.sent.clear();
    dialog->GetView()->Navigate(foreignPage.c_str());
    EXPECT_EQ(Click("x&" + Hex("工具条&3024")), 1);
    EXPECT_TRUE(main.sent.empty());
    // Without the main frame a tool link is swallowed.
    dialog->GetView()->Navigate(ownPage.c_str());
    // The view is back on the program's own page, so what stops the link now is the host's answer
    // that main is not the main frame.
    host.mainIsFrame = false;
    EXPECT_EQ(Click("x&工具条&3024"), 1);
    EXPECT_TRUE(main.sent.empty());
}

// The column link against the information-tree page's browser.
class TreePageFrame : public CZqChildFrame {
public:
    // WM_CREATE goes straight to the default procedure, past the base class's own handling of it;
    // other messages take the normal way.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
            return DefWindowProc(message, wParam, lParam);
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
    void ActivateFrame(int) override {}
};

// Keeps each download request instead of opening a dialog: the three texts joined with |, and the
// packet under the same index in packets.
class KeptDownloads : public InfoServiceDialogs {
public:
    bool ShowAttachmentDownload(const CString& caption, const CString& label, const CString& fileName,
                                std::vector<uint8_t> packet) override
    {
        shown.push_back(std::string(caption) + "|" + std::string(label) + "|" + std::string(fileName));
        packets.push_back(std::move(packet));
        return true;
    }
    std::vector<std::string> shown;
    std::vector<std::vector<uint8_t>> packets;
};

TEST_F(HtmlInfoDlgTest, ColumnLinkShowsTheListWritesTheColumnAndAsksForItsTitles)
{
    auto* app = new CWinApp("htmlinfocolumn");
    free(const_cast<char*>(app->m_pszProfileName));
    // The application object owns its profile name as a heap string, so the old one is freed and
    // the new one made with _strdup. It points into the temporary folder, which keeps profile
    // access there.
    app->m_pszProfileName = _strdup(folder.File("Peltomark.ini").c_str());
    // A static initialiser runs once per process, so the markets are registered a single time. &&
    // skips them if LoadDefaults returns a negative value, and the comma makes the right side
    // true.
    static const bool loaded = GetPublicData()->LoadDefaults() >= 0 && (RegisterFixtureMarkets(), true);
    ASSERT_TRUE(loaded);
    auto* mdiFrame = new CMDIFrameWnd;  // deletes itself with its window
    CMDIFrameWnd& mdi = *mdiFrame;
    ASSERT_TRUE(mdi.Create(NULL, "mdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
    auto* treeFrame = new TreePageFrame;
    ASSERT_TRUE(treeFrame->Create(NULL, "信息树浏览", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 440), &mdi));
    auto* treePage = new CInfoTreeDisp;
    ASSERT_TRUE(treePage->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), treeFrame, AFX_IDW_PANE_FIRST));
    treeFrame->SetActiveView(treePage, FALSE);
    treePage->OnInitialUpdate();
    CDlgZqInfoDataBrowse* browser = treePage->GetBrowseDialog();
    ASSERT_NE(browser, nullptr);
    host.browser = browser;
    KeptDownloads downloads;
    // downloads is a local object, so it is taken out again at the end of the test, before it goes
    // out of scope.
    SetInfoServiceDialogs(&downloads);

    EXPECT_EQ(Click("x&col&信源通栏目&5&2"), 1);
    EXPECT_EQ(browser->m_bContentShown, 0) << "source 2 hides the content";
    EXPECT_EQ(browser->m_bListShown, 1);
    EXPECT_EQ(browser->m_bSkipGradePrompt, 1);
    EXPECT_FALSE(browser->GetContentView()->IsWindowVisible());
    EXPECT_STREQ(browser->m_strColumnSuffix, "    来源于[信源通]");
    const CString ini = GetFolderPath(kFolderSetting) + "InfoTree.ini";
    char value[128] = {};
    ::GetPrivateProfileStringA("_系统信息_", "信源通栏目", "", value, sizeof value, ini);
    EXPECT_STREQ(value, "5\\5;5\\%s");
    ASSERT_EQ(downloads.shown.size(), 1u);
    EXPECT_EQ(downloads.shown[0], "下载资讯标题|栏目名称|信源通栏目");
    ASSERT_GE(downloads.packets[0].size(), 2u);
    // The packet's first word is read low byte first: bytes 02 05 give 2 + 5 * 256 = 0x0502.
    EXPECT_EQ(downloads.packets[0][0] | (downloads.packets[0][1] << 8), 0x0502);

    // Another source shows both panes and no suffix.
    EXPECT_EQ(Click("x&col&栏目二&7"), 1);
    EXPECT_EQ(browser->m_bContentShown, 1);
    EXPECT_STREQ(browser->m_strColumnSuffix, "");
    // A name that would break the file, or an id that is no number, writes nothing.
    EXPECT_EQ(Click("x&col&a]\r\n[b&5"), 1);
    EXPECT_EQ(Click("x&col&名=&5"), 1);
    EXPECT_EQ(Click("x&col&栏目三&5x"), 1);
    CStringArray keys;
    ReadProfileKeys("_系统信息_", keys, ini);
    // The three refused links were all answered with 1, yet the section still holds just the two
    // keys of the accepted columns, and no further titles were asked for.
    EXPECT_EQ(keys.GetSize(), 2);
    EXPECT_EQ(downloads.shown.size(), 2u);
    SetInfoServiceDialogs(nullptr);
    // This also deletes mdiFrame, so mdi is not used afterwards; the application object goes last,
    // when the windows are gone.
    mdi.DestroyWindow();
    delete app;
}

}  // namespace
