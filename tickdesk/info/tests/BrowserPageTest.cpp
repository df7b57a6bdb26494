// The browser page and its tab view as real windows over temporary page files: the tab
// view's keywords and blocked addresses, its label and default page, and the page's
// navigation rules, browser menu, page record and downloads.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/WinApp.h"
#include "chartlib/settings/PublicData.h"
#include "platform/html/HtmlCtrl.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/ChildFrameSplit.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/info/HtmlAddressBar.h"
#include "tickdesk/info/ZqHtmlManView.h"
#include "tickdesk/info/ZqIEView.h"
#include "tickdesk/infoservice/DlgDownloadAttachFile.h"
#include "chartlib/settings/InfoGradeRights.h"
#include "tickdesk/info/ZqIERelationStrSetDlg.h"
#include "tickdesk/infoservice/OrnStockYjbg.h"

namespace {

// Records what a navigation asked for instead of opening pages, so a test can tell "cancelled and
// carried out" from "cancelled and ignored". Navigate returns FALSE in both cases.
class CRecordingIEView : public CZqIEView {
public:
    std::vector<StockKey> stocks;
    int pools = 0;
    std::vector<std::string> downloads;
    bool OwnOrigin(const std::string& origin, bool contentFiles) const { return IsOwnOrigin(origin.c_str(), contentFiles); }
    // The qualified call skips the recording override below and runs the real download code.
    void BaseDownload(LPCSTR address, LPCSTR name) { CZqIEView::OpenDownload(address, name); }

protected:
    void OpenStockPage(const StockKey& key) override { stocks.push_back(key); }
    void OpenStockPool() override { ++pools; }
    // Kept as "address|name"; the random test cuts the entry at the bar and the search page test
    // compares the whole string.
    void OpenDownload(LPCSTR address, LPCSTR name) override { downloads.push_back(std::string(address) + "|" + name); }
};

// Supplies a login page and a user name through the page's two hooks. A plain CZqHtmlManView is
// the counterpart in the partner test.
class CPartnerPage : public CZqHtmlManView {
protected:
    CString GetPartnerLoginPage() const override { return "127.0.0.1/partner/login.htm?user="; }
    CString GetQuoteUserName() const override { return "demo"; }
};

// Runs the thread's posted messages (the tab view's own notices).
void Pump()
{
    // The null window takes messages for all windows of the thread, and the loop ends when the
    // queue is empty. Tests call it before checking work that the view posts to itself.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Each test gets its own temporary program folder, application object and visible parent window.
// Tabs and pages are children of that parent and go with it, so tests do not delete them.
class BrowserPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first: the Setting folder created next, and the paths the tests ask for later,
        // have to lie under the temporary folder.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("browserpage");
        // The profile name is a heap string owned by the application, so the old one is freed and
        // the new one made with _strdup. Profile reads and writes then go to a file of this test.
        free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = _strdup(folder.File("Pelto.UIstate").c_str());
        // The parent has to be visible: IsWindowVisible is false for a child of a hidden window,
        // and the tab tests rely on it.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "browser host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, NULL, NULL));
        folder.WriteBytes(folder.File("a.htm"), "<title>页A</title><p>a</p>");
        folder.WriteBytes(folder.File("b.htm"), "<title>页B</title><p>b</p>");
    }
    void TearDown() override
    {
        // The parent goes first, taking the views with it while the application object still
        // exists.
        parent.DestroyWindow();
        delete app;
        SetModuleFolder("");
    }
    CRecordingIEView* MakeTab()
    {
        auto* tab = new CRecordingIEView;  // deletes itself with its window
        EXPECT_TRUE(tab->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 280), &parent, 1));
        return tab;
    }
    template <class Page = CZqHtmlManView>
    Page* MakePage()
    {
        auto* page = new Page;  // deletes itself with its window
        EXPECT_TRUE(page->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 280), &parent, 2));
        // Called by hand, since no frame creates the view here to do it.
        page->OnInitialUpdate();
        return page;
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    CWnd parent;
};

TEST_F(BrowserPageTest, StockLinksOpenTheStocksPageAndAreNeverNavigated)
{
    CRecordingIEView* tab = MakeTab();
    ASSERT_TRUE(tab->Navigate(folder.File("a.htm").c_str()));
    const struct {
        const char* url;
        // The prefix decides the market, in either case of letters. Without one the type stays 0,
        // and the "x/" shows that the keyword need not start the address.
        MarketType market;
    } cases[] = {{"stock:sh.600000", 0x1100}, {"STOCK:SZ.000001", 0x1200}, {"x/Stock:600036", 0}};
    for (const auto& c : cases) {
        tab->stocks.clear();
        // FALSE means that the tab did not navigate; the recorded stock shows that the command was
        // carried out all the same.
        EXPECT_FALSE(tab->Navigate(c.url)) << c.url;
        ASSERT_EQ(tab->stocks.size(), 1u) << c.url;
        EXPECT_EQ(tab->stocks[0].type, c.market) << c.url;
        // The expected code is the last six characters of the link.
        EXPECT_EQ(std::string(tab->stocks[0].GetCode()), std::string(c.url).substr(std::strlen(c.url) - 6));
        EXPECT_STREQ(tab->m_strTitle, "页A") << c.url;
    }
    EXPECT_FALSE(tab->Navigate("local:popool"));
    EXPECT_EQ(tab->pools, 1);
}

TEST_F(BrowserPageTest, KeywordsInForeignPagesAreRefused)
{
    // A page of the Temp folder is no page of the system: its stock link is cancelled unrun.
    folder.WriteBytes(folder.File("web.htm"), "<title>web</title><a href=\"stock:sh.600000\">s</a>");
    CRecordingIEView* tab = MakeTab();
    ASSERT_TRUE(tab->Navigate(folder.File("web.htm").c_str()));
    CHtmlCtrl* control = tab->GetHtmlControl();
    // Link index 0 is the page's first link. A press and a release at the centre of its box make a
    // real click, so the link is judged by the page that holds it and not as a navigation of the
    // program.
    for (const HtmlPlaced& placed : control->GetLayout())
        if (placed.link == 0) {
            const CPoint c = placed.rect.CenterPoint();
            control->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
            control->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
            break;
        }
    // The title alone would not prove the refusal, since a stock link that is run leaves the page
    // in place too.
    EXPECT_TRUE(tab->stocks.empty());
    EXPECT_STREQ(tab->m_strTitle, "web");
}

TEST_F(BrowserPageTest, InformationTokensAlsoActFromTheContentFiles)
{
    CRecordingIEView* tab = MakeTab();
    const std::string root = folder.Path();
    // Keywords are asked for with the content flag off, tokens with it on. The flag adds only
    // files directly in html\, as a path or as a file address: a subfolder of html\, a ".." step,
    // other folders and a web address stay refused either way.
    const struct {
        std::string origin;
        bool keywords, tokens;
    } cases[] = {
        {"", true, true},
        {root + "SelfMenu\\webmenu.htm", true, true},
        {root + "html\\21040.htm", false, true},
        {"file:///" + root + "html\\21040.htm", false, true},
        {root + "html\\sub\\x.htm", false, false},
        {root + "html\\..\\x.htm", false, false},
        {root + "Setting\\OutTxt\\a.txt", false, false},
        {root + "InfoData\\a.htm", false, false},
        {"http://127.0.0.1/a.htm", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tab->OwnOrigin(c.origin, false), c.keywords) << c.origin;
        EXPECT_EQ(tab->OwnOrigin(c.origin, true), c.tokens) << c.origin;
    }
}

TEST_F(BrowserPageTest, FavouritesMenusListShortcutsAndSkipEmptyFolders)
{
    const std::string fav = folder.File("Fav\\");
    ::CreateDirectoryA(fav.c_str(), nullptr);
    ::CreateDirectoryA((fav + "empty").c_str(), nullptr);
    // Written in the order b, A, while the menu is expected as A, b: entries are sorted, not
    // listed as created.
    folder.WriteBytes(fav + "b site.url", "[InternetShortcut]\r\nURL=http://127.0.0.1/b\r\n");
    // The expected address is BASEURL and not the "x" of the second section, so the base address
    // wins when both are present.
    folder.WriteBytes(fav + "A site.url", "[DEFAULT]\r\nBASEURL=http://127.0.0.1/a\r\n[InternetShortcut]\r\nURL=x\r\n");
    folder.WriteBytes(fav + "notes.txt", "not a shortcut");
    HMENU menu = ::CreatePopupMenu();
    std::vector<CString> addresses;
    // Starting from 0, the first item gets identifier 1 and the result is the last one used, 2.
    // The empty folder and the text file take neither an item nor a number.
    EXPECT_EQ(CZqHtmlManView::BuildFavoritesMenu(fav.c_str(), 0, menu, addresses), 2);
    ASSERT_EQ(::GetMenuItemCount(menu), 2);
    char text[64] = "";
    ::GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "A site");
    EXPECT_EQ(::GetMenuItemID(menu, 0), 1u);
    EXPECT_EQ(::GetSubMenu(menu, 0), nullptr);
    EXPECT_EQ(::GetSubMenu(menu, 1), nullptr);
    ASSERT_EQ(addresses.size(), 2u);
    EXPECT_STREQ(addresses[0], "http://127.0.0.1/a");
    EXPECT_STREQ(addresses[1], "http://127.0.0.1/b");
    ::DestroyMenu(menu);

    // A folder with a shortcut comes first, as a pop-up.
    ::CreateDirectoryA((fav + "news").c_str(), nullptr);
    // The address list follows the menu order: the pop-up's shortcut becomes the first address and
    // the two top-level ones move back, for a result of 3.
    folder.WriteBytes(fav + "news\\c.url", "[InternetShortcut]\r\nURL=http://127.0.0.1/c\r\n");
    menu = ::CreatePopupMenu();
    addresses.clear();
    EXPECT_EQ(CZqHtmlManView::BuildFavoritesMenu(fav.c_str(), 0, menu, addresses), 3);
    ASSERT_EQ(::GetMenuItemCount(menu), 3);
    EXPECT_NE(::GetSubMenu(menu, 0), nullptr);
    EXPECT_STREQ(addresses[0], "http://127.0.0.1/c");
    ::DestroyMenu(menu);
}

// Seeded random keyword addresses: no trap; a navigation that did not go left the page as it was.
TEST_F(BrowserPageTest, RandomKeywordAddressesStayInBounds)
{
    CRecordingIEView* tab = MakeTab();
    ASSERT_TRUE(tab->Navigate(folder.File("a.htm").c_str()));
    const char* const words[] = {"stock:", "SH.", "SZ.", "local:popool", "closewindow", "ZQINFOZQURL", "ZQINFOATTATCH",
                                 "&", "..\\", "?", "600000", "http://127.0.0.1/", "x", "%s", ""};
    // A fixed seed makes a failing round repeatable.
    std::mt19937 rng(20261230);
    for (int round = 0; round < 2000; ++round) {
        std::string url;
        // One to six words are glued together without separators, so keywords also meet in the
        // middle of an address, repeat, or vanish when the empty word is drawn.
        const int pieces = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < pieces; ++k)
            url += words[rng() % (sizeof(words) / sizeof(words[0]))];
        // Copied before the call, so that a refused navigation can be compared with the address it
        // should have left alone.
        const CString before = tab->GetLocationURL();
        if (!tab->Navigate(url.c_str()))
            EXPECT_STREQ(tab->GetLocationURL(), before) << url;
        // A download is asked for only with a plain file name as the address's last piece.
        for (const std::string& d : tab->downloads) {
            // The recorded entry is cut at the bar, then the text after the last "&" is tested: no
            // slash, no colon and no "..", which could lead out of the download folder.
            const std::string address = d.substr(0, d.find('|'));
            const std::string name = address.substr(address.rfind('&') + 1);
            EXPECT_EQ(name.find_first_of("\\/:"), std::string::npos) << d;
            EXPECT_EQ(name.find(".."), std::string::npos) << d;
        }
        // Emptied each round, so that a failure names the address that caused it.
        tab->downloads.clear();
        // Some addresses do navigate; every 50 rounds the tab is brought back to a known page.
        if (round % 50 == 0)
            tab->Navigate(folder.File("a.htm").c_str());
    }
    // Lets notices that the rounds posted, such as a close request, run while the tab still
    // exists.
    Pump();
}

// A report link of the configured report server opens the single download dialog; another
// host's does not.
TEST_F(BrowserPageTest, ReportServerLinksOpenTheDownloadDialog)
{
    CRecordingIEView* tab = MakeTab();
    // The grade rights object outlives the test, which is why the server is set back to empty at
    // the end.
    GetInfoGradeRights().SetReportServer("http://127.0.0.1:1");
    // Path, port and tokens equal those of the next call; only the host differs, so the host alone
    // decides.
    tab->BaseDownload("http://127.0.0.2:1/YCPJ/f?wjs=a&ZQINFOZQURL&a&2", "a");
    EXPECT_EQ(LinkDownloadDialogSlot(), nullptr);
    tab->BaseDownload("http://127.0.0.1:1/YCPJ/f?wjs=a&ZQINFOZQURL&a&2", "a");
    ASSERT_NE(LinkDownloadDialogSlot(), nullptr);
    char caption[32] = "";
    ::GetWindowTextA(LinkDownloadDialogSlot()->GetSafeHwnd(), caption, sizeof caption);
    EXPECT_STREQ(caption, "下载...");
    // Nobody listens there: the transfer fails and the dialog goes, opening nothing.
    const DWORD start = ::GetTickCount();
    // Messages must be dispatched while waiting, or the dialog could not finish and close. The
    // unsigned difference stays right when the tick count wraps, and 20 seconds bound the wait.
    while (LinkDownloadDialogSlot() != nullptr && ::GetTickCount() - start < 20000) {
        Pump();
        ::Sleep(5);
    }
    EXPECT_EQ(LinkDownloadDialogSlot(), nullptr);
    GetInfoGradeRights().SetReportServer("");
}

TEST_F(BrowserPageTest, BlockedAddressesAreMatchedExactly)
{
    const std::string a = folder.File("a.htm");
    // The blocked address is itself the key of the profile section, with the value 1.
    ASSERT_TRUE(app->WriteProfileInt("过滤地址", a.c_str(), 1));
    CRecordingIEView* tab = MakeTab();
    EXPECT_FALSE(tab->Navigate(a.c_str()));
    // The refusal also shows in the title: the page was not loaded.
    EXPECT_STRNE(tab->m_strTitle, "页A");
    // An address that only begins with a blocked one goes.
    EXPECT_TRUE(tab->Navigate((a + "#x").c_str()));
    EXPECT_STREQ(tab->m_strTitle, "页A");
}

TEST_F(BrowserPageTest, TabLabelsAreCutToTwentyCharacters)
{
    // The limit counts characters, not bytes: 25 double-byte characters keep 20 and get the dots.
    // Exactly 20 letters stay as they are, and the 21st brings the cut.
    EXPECT_STREQ(CZqIEView::CutTabLabel("一二三四五六七八九十一二三四五六七八九十廿一二三四"),
                 "一二三四五六七八九十一二三四五六七八九十...");
    EXPECT_STREQ(CZqIEView::CutTabLabel("abcdefghijklmnopqrst"), "abcdefghijklmnopqrst");
    EXPECT_STREQ(CZqIEView::CutTabLabel("abcdefghijklmnopqrstu"), "abcdefghijklmnopqrst...");

    folder.WriteBytes(folder.File("long.htm"), "<title>一二三四五六七八九十一二三四五六七八九十廿一二三四</title>");
    CZqHtmlManView* page = MakePage();
    ASSERT_TRUE(page->NavigateUrl(folder.File("long.htm").c_str()));
    // The page's caption goes through the same cut, so a long document title arrives shortened.
    EXPECT_STREQ(page->GetTabCaption(), "一二三四五六七八九十一二三四五六七八九十...");
}

TEST_F(BrowserPageTest, AFailedNavigationShowsTheDefaultPage)
{
    // Written before the tab is made, so that the fallback has a page to show.
    folder.WriteBytes(std::string(GetFolderPath(kFolderSetting)) + "default.htm", "<title>默认页</title><p>d</p>");
    CRecordingIEView* tab = MakeTab();
    EXPECT_FALSE(tab->Navigate(folder.File("missing.htm").c_str()));
    // The default page is checked only after the posted messages have run; Navigate itself just
    // reports the failure.
    Pump();
    EXPECT_STREQ(tab->m_strTitle, "默认页");
    // Only the location is upper-cased, so GetDefaultPagePath has to return upper case already.
    EXPECT_STREQ(CString(tab->GetLocationURL()).MakeUpper(), CZqIEView::GetDefaultPagePath());
}

TEST_F(BrowserPageTest, TheCommandStatesAndStatusTextAreKept)
{
    CRecordingIEView* tab = MakeTab();
    ASSERT_TRUE(tab->Navigate(folder.File("a.htm").c_str()));
    ASSERT_TRUE(tab->Navigate(folder.File("b.htm").c_str()));
    // After a.htm and b.htm there is a page behind and none ahead; going back turns the forward
    // state on.
    EXPECT_EQ(tab->m_bCanGoBack, 1);
    EXPECT_EQ(tab->m_bCanGoForward, 0);
    ASSERT_TRUE(tab->GoBack());
    EXPECT_EQ(tab->m_bCanGoForward, 1);
    // The "done" text is kept as an empty status, while other text is stored as it comes.
    tab->OnStatusTextChange("完毕");
    EXPECT_STREQ(tab->m_strStatus, "");
    tab->OnStatusTextChange("http://x/");
    EXPECT_STREQ(tab->m_strStatus, "http://x/");
}

// Clicks the page's first link.
void ClickFirstLink(CZqIEView* tab)
{
    // Uses the control's own layout, so the click hits the link wherever the font puts it. A page
    // without a link fails the test rather than passing untouched.
    CHtmlCtrl* control = tab->GetHtmlControl();
    for (const HtmlPlaced& placed : control->GetLayout())
        if (placed.link == 0) {
            const CPoint c = placed.rect.CenterPoint();
            control->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
            control->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
            return;
        }
    ADD_FAILURE() << "no link";
}

TEST_F(BrowserPageTest, ALinkWithATargetOpensASecondTab)
{
    // The relative address resolves against the folder of t.htm, so b.htm is the page the fixture
    // wrote.
    folder.WriteBytes(folder.File("t.htm"), "<title>T</title><a href=\"b.htm\" target=\"_blank\">b</a>");
    CZqHtmlManView* page = MakePage();
    ASSERT_TRUE(page->NavigateUrl(folder.File("t.htm").c_str()));
    CZqIEView* first = page->GetCurrentTab();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(page->GetTabCount(), 1);
    ClickFirstLink(first);
    ASSERT_EQ(page->GetTabCount(), 2);
    CZqIEView* second = page->GetCurrentTab();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_STREQ(second->m_strTitle, "页B");
    EXPECT_STREQ(first->m_strTitle, "T") << "the linking page stays in its tab";
    EXPECT_STREQ(page->GetTabCaption(), "页B");
    // Only the active tab is shown, over the page less the address bar.
    EXPECT_TRUE(second->IsWindowVisible());
    EXPECT_FALSE(first->IsWindowVisible());
    CRect rect;
    second->GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates; converted to the page's client area, the tab's top
    // must equal the height of the address bar.
    page->ScreenToClient(&rect);
    EXPECT_EQ(rect.top, kAddressBarHeight);

    // Switching shows the other tab.
    page->SelectTab(0);
    EXPECT_EQ(page->GetCurrentTab(), first);
    EXPECT_TRUE(first->IsWindowVisible());
    EXPECT_FALSE(second->IsWindowVisible());

    // Closing removes the current tab; the last one goes blank and stays.
    EXPECT_EQ(page->CloseCurrentTab(), 1);
    ASSERT_EQ(page->GetTabCount(), 1);
    EXPECT_EQ(page->GetCurrentTab(), second);
    EXPECT_TRUE(second->IsWindowVisible());
    // For the last tab the result is 0 although the tab count stays 1: the window is kept and
    // shows about:blank. A caller must not take 0 to mean that the tab is gone.
    EXPECT_EQ(page->CloseCurrentTab(), 0);
    EXPECT_EQ(page->GetTabCount(), 1);
    EXPECT_STREQ(second->GetLocationURL(), "about:blank");
}

TEST_F(BrowserPageTest, NewTabRequestsActivateAsAskedOrAsSet)
{
    CZqHtmlManView* page = MakePage();
    ASSERT_TRUE(page->NavigateUrl(folder.File("a.htm").c_str()));
    CZqIEView* first = page->GetCurrentTab();
    // Written between the making of the two pages, so the first keeps bringing new tabs to the
    // front and the second does not.
    app->WriteProfileInt("VelViewTab", "ActiveNewWnd", 0);
    CZqHtmlManView* quiet = MakePage();  // reads the setting when made
    ASSERT_TRUE(quiet->NavigateUrl(folder.File("a.htm").c_str()));
    CZqIEView* quietFirst = quiet->GetCurrentTab();
    // wParam 0 leaves the activation to the page's setting, 1 asks for the front. The message
    // returns the new view's pointer.
    auto* behind = reinterpret_cast<CZqIEView*>(quiet->SendMessage(kMsgNewTabRequest, 0, 0));
    ASSERT_NE(behind, nullptr);
    EXPECT_EQ(quiet->GetTabCount(), 2);
    EXPECT_EQ(quiet->GetCurrentTab(), quietFirst) << "the tab selected before stays selected";
    auto* front = reinterpret_cast<CZqIEView*>(quiet->SendMessage(kMsgNewTabRequest, 1, 0));
    EXPECT_EQ(quiet->GetCurrentTab(), front);
    EXPECT_EQ(quiet->GetTabCount(), 3);

    // With the setting on (when the first page was made) every new tab comes to the front.
    auto* made = reinterpret_cast<CZqIEView*>(page->SendMessage(kMsgNewTabRequest, 0, 0));
    EXPECT_EQ(page->GetCurrentTab(), made);
    EXPECT_NE(made, first);
    // A close link closes the tab it is in.
    ASSERT_TRUE(made->Navigate(folder.File("a.htm").c_str()));
    // The close word works in capitals too. The tab is not closed inside Navigate but by a
    // message, so it goes only in Pump, and the pointer is not used afterwards.
    EXPECT_FALSE(made->Navigate("http://127.0.0.1/x?CLOSEWINDOW"));
    Pump();
    EXPECT_EQ(page->GetTabCount(), 1);
    EXPECT_EQ(page->GetCurrentTab(), first);
    EXPECT_STREQ(first->m_strTitle, "页A");
}

// Collects messages instead of showing boxes that would stop the test, and lets the test choose
// whether the control panel applet can be opened.
class CQuietPage : public CZqHtmlManView {
public:
    std::vector<std::string> said;
    BOOL panel = FALSE;
    int applets = 0;

protected:
    void Say(LPCSTR text) override { said.push_back(text); }
    BOOL OpenControlPanelApplet(LPCWSTR) override { ++applets; return panel; }
};

TEST_F(BrowserPageTest, TheTabMenuCarriesTheAssociationItemAndOptionsSayWhatIsMissing)
{
    CQuietPage* page = MakePage<CQuietPage>();
    int kind = -1;
    ::DestroyMenu(page->BuildTabMenu(&kind));
    EXPECT_EQ(kind, kTabMenuFull) << "no page frame: the full menu";
    // The kind depends on the frame's class and, for a split frame, on its page type: 26043 turns
    // the short menu into the full one.
    CChildFrameSplit split;
    EXPECT_EQ(CZqHtmlManView::TabMenuKindOf(&split), kTabMenuSplit);
    split.m_nPageType = 26043;
    EXPECT_EQ(CZqHtmlManView::TabMenuKindOf(&split), kTabMenuFull);
    CZqChildFrame plain;
    EXPECT_EQ(CZqHtmlManView::TabMenuKindOf(&plain), kTabMenuBackOnly);

    // Reads the items as "identifier text" and destroys the menu, so a menu may be passed in only
    // once. A separator reads as "0 ", with no text.
    auto items = [](HMENU menu) {
        std::vector<std::string> texts;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = "";
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            texts.push_back(std::to_string(::GetMenuItemID(menu, i)) + " " + text);
        }
        ::DestroyMenu(menu);
        return texts;
    };
    const std::vector<std::string> full = items(CZqHtmlManView::BuildTabMenuOfKind(kTabMenuFull, FALSE));
    const std::vector<std::string> wantFull = {"30219 返回\tEsc", "0 ", "40520 标签顶部显示", "40508 关闭当前页面", "0 ",
                                               "100 设置关联字串..."};
    EXPECT_EQ(full, wantFull);
    const std::vector<std::string> wantSplit = {"30219 返回\tEsc", "0 ", "100 设置关联字串..."};
    EXPECT_EQ(items(CZqHtmlManView::BuildTabMenuOfKind(kTabMenuSplit, FALSE)), wantSplit);
    const std::vector<std::string> wantBack = {"30219 返回\tEsc"};
    EXPECT_EQ(items(CZqHtmlManView::BuildTabMenuOfKind(kTabMenuBackOnly, FALSE)), wantBack);
    // The second argument puts the check mark on item 40520 and is FALSE in the lists above.
    HMENU checked = CZqHtmlManView::BuildTabMenuOfKind(kTabMenuFull, TRUE);
    EXPECT_NE(::GetMenuState(checked, 40520, MF_BYCOMMAND) & MF_CHECKED, 0u);
    ::DestroyMenu(checked);

    // Without an options panel the user is told so; with one nothing is said.
    EXPECT_FALSE(page->ShowInternetOptions());
    ASSERT_EQ(page->said.size(), 1u);
    EXPECT_NE(page->said[0].find("Internet"), std::string::npos);
    page->panel = TRUE;
    EXPECT_TRUE(page->ShowInternetOptions());
    EXPECT_EQ(page->said.size(), 1u);
    // The applet was tried both times; the answer, not an earlier failure, decides whether the
    // user is told.
    EXPECT_EQ(page->applets, 2);
}

// Counts the back action and the favourites action without running them. OnKeyEscape returns the
// new count, which is never zero here.
class CBackPage : public CZqHtmlManView {
public:
    int escapes = 0;
    int favourites = 0;
    int OnKeyEscape() override { return ++escapes; }
    void AddCurrentToFavorites() override { ++favourites; }
};

// Builds a message for a direct PreTranslateMessage call. Nothing is posted, so the result shows
// just what the filter did with it.
MSG MessageTo(HWND window, UINT message, WPARAM wParam)
{
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    return msg;
}

// Esc is the page's back action ("返回"), from the page and from a tab, never the tab's
// history; Enter in the address box opens its text; a click released on the favourites spot
// adds the page and goes on to the spot, and with the bar gone nothing is added.
TEST_F(BrowserPageTest, EscGoesBackEnterOpensTheBoxAndTheSpotAddsAFavourite)
{
    CBackPage* page = MakePage<CBackPage>();
    ASSERT_TRUE(page->NavigateUrl(folder.File("a.htm").c_str()));
    ASSERT_TRUE(page->NavigateUrl(folder.File("b.htm").c_str()));
    CZqIEView* tab = page->GetCurrentTab();
    ASSERT_NE(tab, nullptr);
    // Addressed to the HTML control inside the tab, where the focus would be. The tab passes Esc
    // on to the page, so the count rises to 1; the direct call to the page makes it 2.
    MSG esc = MessageTo(tab->GetHtmlControl()->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE);
    EXPECT_TRUE(tab->PreTranslateMessage(&esc));
    EXPECT_EQ(page->escapes, 1);
    EXPECT_TRUE(page->PreTranslateMessage(&esc));
    EXPECT_EQ(page->escapes, 2);
    EXPECT_NE(page->GetCurrentUrl().Find("b.htm"), -1) << "Esc moved the tab's history";

    CHtmlAddressBar* bar = page->GetAddressBar();
    ASSERT_NE(bar, nullptr);
    bar->GetAddressField().SetWindowText(folder.File("a.htm").c_str());
    // The field may hold an inner edit window, which then gets the keystrokes; without a child the
    // field itself is the target.
    HWND edit = ::GetWindow(bar->GetAddressField().GetSafeHwnd(), GW_CHILD);
    MSG enter = MessageTo(edit != NULL ? edit : bar->GetAddressField().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN);
    EXPECT_TRUE(page->PreTranslateMessage(&enter));
    EXPECT_NE(page->GetCurrentUrl().Find("a.htm"), -1);
    MSG elsewhere = MessageTo(tab->GetHtmlControl()->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN);
    page->PreTranslateMessage(&elsewhere);
    EXPECT_NE(page->GetCurrentUrl().Find("a.htm"), -1) << "Enter outside the box opened the box's text";
    EXPECT_EQ(page->escapes, 2);

    MSG up = MessageTo(bar->GetFavoritesSpot().GetSafeHwnd(), WM_LBUTTONUP, 0);
    // FALSE lets the release continue to its window, although the favourite has already been
    // added.
    EXPECT_FALSE(page->PreTranslateMessage(&up)) << "the click goes on to the spot";
    EXPECT_EQ(page->favourites, 1);
    MSG down = MessageTo(bar->GetFavoritesSpot().GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON);
    page->PreTranslateMessage(&down);
    EXPECT_EQ(page->favourites, 1) << "only the release adds";
    // The message still carries the spot's old window handle; with the bar off, the page must no
    // longer act on it.
    page->SetShowAddressBar(0);
    page->PreTranslateMessage(&up);
    EXPECT_EQ(page->favourites, 1) << "no bar, no spot";
}

// Makes a fresh menu on each call, because the menu it is put into is destroyed after reading.
HMENU TestInsertContent()
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 40591, "甲内容");
    return menu;
}

// A frame's page items come into the full tab menu before the association item, and never
// into the split-page frame's menu.
TEST_F(BrowserPageTest, TheFullTabMenuCarriesTheFramesPageItems)
{
    ::WritePrivateProfileStringA("拆分许可", "不许可", "0", (std::string(GetFolderPath(kFolderSetting)) + "Peltomark.ini").c_str());
    // The maker is kept outside the test's objects, so the last line takes it out again for the
    // tests that follow.
    SetInsertContentMenuMaker(&TestInsertContent);
    CZqHtmlManView* page = MakePage();
    auto texts = [](HMENU menu) {
        std::vector<std::string> found;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = "";
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            found.push_back(text);
        }
        ::DestroyMenu(menu);
        return found;
    };
    const std::vector<std::string> full = texts(CZqHtmlManView::BuildTabMenuOfKind(kTabMenuFull, FALSE, page));
    // Both iterators point into the same vector, so comparing them compares the positions in the
    // menu.
    const auto insert = std::find(full.begin(), full.end(), "插入内容");
    const auto relation = std::find(full.begin(), full.end(), "设置关联字串...");
    ASSERT_NE(insert, full.end());
    ASSERT_NE(relation, full.end());
    EXPECT_LT(insert, relation);
    const std::vector<std::string> split = texts(CZqHtmlManView::BuildTabMenuOfKind(kTabMenuSplit, FALSE, page));
    EXPECT_EQ(std::find(split.begin(), split.end(), "插入内容"), split.end());
    SetInsertContentMenuMaker(nullptr);
}

TEST_F(BrowserPageTest, HelpTipModeEndsWithTheClickAndSwallowsIt)
{
    CZqHtmlManView* page = MakePage();
    ASSERT_TRUE(page->NavigateUrl(folder.File("a.htm").c_str()));
    page->SetHelpKey("浏览器");
    // A reference into the public data that the whole program shares; the old flags are saved and
    // put back.
    uint32_t& options = GetPublicData()->m_displayFlags[0];
    const uint32_t saved = options;
    options |= kHelpTipModeBit;
    page->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 200));
    EXPECT_NE(options & kHelpTipModeBit, 0u) << "the press does nothing in help mode";
    // The mode ends with the release, not the press. Ending it on the press would leave the
    // release to be handled as an ordinary click.
    page->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 200));
    EXPECT_EQ(options & kHelpTipModeBit, 0u);
    options = saved;
}

TEST_F(BrowserPageTest, TheSameAddressTwiceLoadsOnce)
{
    CZqHtmlManView* page = MakePage();
    const std::string a = folder.File("a.htm");
    ASSERT_TRUE(page->NavigateUrl(a.c_str()));
    CZqIEView* tab = page->GetCurrentTab();
    ASSERT_NE(tab, nullptr);
    // The count of completed documents shows a reload that the address and the title would hide.
    const int loaded = tab->GetDocumentsCompleted();
    // The second address differs only in case, so the comparison must ignore case; the call still
    // returns TRUE.
    CString upper = a.c_str();
    upper.MakeUpper();
    EXPECT_TRUE(page->NavigateUrl(upper));
    EXPECT_EQ(tab->GetDocumentsCompleted(), loaded);
}

TEST_F(BrowserPageTest, TheCodeInTheTemplateIsTheStoredStocks)
{
    CZqHtmlManView* page = MakePage();
    // The result is not checked, as nothing has to answer at that address; only the text built
    // from the template matters. With no request set, the code put in is 600000.
    page->NavigateUrl("http://127.0.0.1/q?code=%s");
    EXPECT_STREQ(page->GetAddress(), "http://127.0.0.1/q?code=600000");
    EXPECT_STREQ(page->GetRelationString(), "http://127.0.0.1/q?code=%s");
    ChartOpenRequest request{};
    request.stock.type = 0x1101;
    request.stock.SetCode("600001");
    // The qualified call stores the stock through the base class only, so the address changes with
    // the next NavigateUrl and not already here.
    page->CZqView::SetOpenRequest(request);
    page->NavigateUrl("http://127.0.0.1/q?code=%s");
    EXPECT_STREQ(page->GetAddress(), "http://127.0.0.1/q?code=600001");
    // Learned back from an address holding the stock's code.
    EXPECT_EQ(page->LearnRelationString("http://127.0.0.1/r/600001.htm"), 1);
    EXPECT_STREQ(page->GetRelationString(), "http://127.0.0.1/r/%s.htm");
}

TEST_F(BrowserPageTest, APartnerAddressGetsTheUserNameAndNoPassword)
{
    CPartnerPage* page = MakePage<CPartnerPage>();
    page->NavigateUrl("http://127.0.0.1/partner/login.htm?user=");
    // The name is appended to the end of the configured page address; the check below makes sure
    // that no password goes with it.
    EXPECT_STREQ(page->GetAddress(), "http://127.0.0.1/partner/login.htm?user=demo");
    EXPECT_EQ(std::string(page->GetAddress()).find("password"), std::string::npos);
    // Without the setting nothing is appended.
    CZqHtmlManView* plain = MakePage();
    plain->NavigateUrl("http://127.0.0.1/partner/login.htm?user=");
    EXPECT_STREQ(plain->GetAddress(), "http://127.0.0.1/partner/login.htm?user=");
}

TEST_F(BrowserPageTest, TheTextSizeMenuChecksTheCurrentSize)
{
    // Text size 2 has to check the medium entry. This call also gives a grey Back, a live Forward
    // and no Close item.
    HMENU menu = CZqHtmlManView::BuildBrowserMenu(2, FALSE, TRUE, TRUE, FALSE);
    HMENU sizes = nullptr;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        if (HMENU sub = ::GetSubMenu(menu, i))
            sizes = sub;
    ASSERT_NE(sizes, nullptr);
    // The identifiers run from the largest size to the smallest without gaps, so the loop covers
    // the whole submenu and also proves that only one entry is checked.
    for (UINT id = kBrowserLargest; id <= kBrowserSmallest; ++id) {
        char text[32] = "";
        ::GetMenuStringA(sizes, id, text, sizeof text, MF_BYCOMMAND);
        const bool checked = (::GetMenuState(sizes, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
        EXPECT_EQ(checked, std::string(text) == "中(&M)") << text;
    }
    EXPECT_NE(::GetMenuState(menu, kBrowserBack, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(::GetMenuState(menu, kBrowserForward, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // GetMenuState returns -1 for an identifier that the menu does not hold, so this tests
    // absence, not a state.
    EXPECT_EQ(::GetMenuState(menu, kBrowserClose, MF_BYCOMMAND), static_cast<UINT>(-1));
    ::DestroyMenu(menu);

    CZqHtmlManView* page = MakePage();
    ASSERT_TRUE(page->NavigateUrl(folder.File("a.htm").c_str()));
    page->RunBrowserMenuItem(kBrowserLargest);
    // The zoom runs against the identifiers: the first one, the largest, sets the highest value
    // checked here, 4.
    EXPECT_EQ(page->GetCurrentTab()->GetHtmlControl()->GetZoom(), 4);
}

TEST_F(BrowserPageTest, ThePageRecordIsThreeStringsAndReadingNavigatesTheAssociation)
{
    CZqHtmlManView* page = MakePage();
    const std::string a = folder.File("a.htm");
    ASSERT_TRUE(page->NavigateUrl(a.c_str()));
    page->SetRelation("资料", a.c_str());
    CMemFile file;
    {
        // The inner block ends the archive before the file's length is read, so that buffered
        // bytes have reached the file.
        CArchive out(&file, CArchive::store);
        page->Serialize(out);
    }
    std::string expected;
    // The stored order is address, association name, association string, each as one length byte
    // followed by its characters. The expected bytes hold only for short strings, so the temporary
    // path has to stay below 255 bytes.
    for (const std::string& s : {a, std::string("资料"), a}) {
        expected += static_cast<char>(s.size());
        expected += s;
    }
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    EXPECT_EQ(bytes, expected);

    file.SeekToBegin();
    CZqHtmlManView* loaded = MakePage();
    {
        CArchive in(&file, CArchive::load);
        loaded->Serialize(in);
    }
    EXPECT_STREQ(loaded->GetRelationName(), "资料");
    ASSERT_NE(loaded->GetCurrentTab(), nullptr);
    // Nothing navigates the loaded page but the reading itself, so the title proves that the
    // association was opened.
    EXPECT_STREQ(loaded->GetCurrentTab()->m_strTitle, "页A");

    HtmlPageInfo info;
    std::string longName(200, 'n');
    // Bytes 0 to 125 are "n" and the character takes 126 and 127. It does not fit whole, so the
    // name ends at 126 rather than with half a character.
    longName.replace(126, 2, "中");  // a double-byte character across the field's end
    loaded->SetRelation(longName.c_str(), "r");
    loaded->FillPageInfo(info);
    EXPECT_EQ(std::strlen(info.relationName), 126u);
    EXPECT_STREQ(info.relationString, "r");
}

// Keeps the dialog's messages in a list, so that a refusal can be checked by its text and no box
// waits for an answer.
class CQuietRelationDlg : public CZqIERelationStrSetDlg {
public:
    using CZqIERelationStrSetDlg::CZqIERelationStrSetDlg;
    std::vector<std::string> said;

protected:
    void Say(LPCSTR text) override { said.push_back(text); }
};

TEST_F(BrowserPageTest, TheAssociationDialogKeepsItsSection)
{
    CString name = "行情";
    CString relation = "http://127.0.0.1/q?c=%s";
    CQuietRelationDlg dialog(&parent, &name, &relation);
    // Creating the dialog already stores the name and string it was given, before a button is
    // used.
    ASSERT_TRUE(dialog.Create(kRelationDialogTemplate, &parent));
    EXPECT_STREQ(app->GetProfileString(kRelationSection, "行情", ""), "http://127.0.0.1/q?c=%s");

    // An empty string is refused and nothing is written.
    ::SetDlgItemTextA(dialog.m_hWnd, kRelationNameCombo, "新闻");
    ::SetDlgItemTextA(dialog.m_hWnd, kRelationStringEdit, "");
    dialog.OnAdd();
    ASSERT_FALSE(dialog.said.empty());
    EXPECT_EQ(dialog.said.back(), "\"关联字串\"不能为空!");
    // The default "none" comes back only when the key does not exist, which proves that nothing
    // was written.
    EXPECT_STREQ(app->GetProfileString(kRelationSection, "新闻", "none"), "none");
    ::SetDlgItemTextA(dialog.m_hWnd, kRelationNameCombo, "");
    // Both fields are empty now and the message is about the name, so the name is checked before
    // the string.
    dialog.OnAdd();
    EXPECT_EQ(dialog.said.back(), "\"关联名称\"不能为空!");

    // Delete without a selection empties both fields and keeps the section.
    ::SetDlgItemTextA(dialog.m_hWnd, kRelationNameCombo, "行情");
    ::SetDlgItemTextA(dialog.m_hWnd, kRelationStringEdit, "x");
    ::SendDlgItemMessageA(dialog.m_hWnd, kRelationNameCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Index -1 left the list without a selection, so the typed name is not enough to delete its
    // entry.
    dialog.OnDelete();
    char text[64] = "";
    ::GetDlgItemTextA(dialog.m_hWnd, kRelationStringEdit, text, sizeof text);
    EXPECT_STREQ(text, "");
    ::GetDlgItemTextA(dialog.m_hWnd, kRelationNameCombo, text, sizeof text);
    EXPECT_STREQ(text, "");
    EXPECT_STREQ(app->GetProfileString(kRelationSection, "行情", ""), "http://127.0.0.1/q?c=%s");

    // A selected name shows its string and is deleted with it.
    ::SendDlgItemMessageA(dialog.m_hWnd, kRelationNameCombo, CB_SETCURSEL, 0, 0);
    // CB_SETCURSEL sends no selection notice to the dialog, so the handler is called by hand.
    dialog.OnNameSelected();
    ::GetDlgItemTextA(dialog.m_hWnd, kRelationStringEdit, text, sizeof text);
    EXPECT_STREQ(text, "http://127.0.0.1/q?c=%s");
    ::SendDlgItemMessageA(dialog.m_hWnd, kRelationNameCombo, CB_SETCURSEL, 0, 0);
    dialog.OnDelete();
    // The default "gone" shows that the key itself was removed, not just emptied.
    EXPECT_STREQ(app->GetProfileString(kRelationSection, "行情", "gone"), "gone");
    dialog.DestroyWindow();
}

TEST_F(BrowserPageTest, DownloadNamesStayPlainFileNamesOfOutTxt)
{
    // A parent step, a slash and a drive colon each give an empty path; a plain name gets the
    // OutTxt folder in front and ".txt" behind.
    EXPECT_STREQ(CZqHtmlManView::DownloadFileOf("..\\x"), "");
    EXPECT_STREQ(CZqHtmlManView::DownloadFileOf("a/b"), "");
    EXPECT_STREQ(CZqHtmlManView::DownloadFileOf("C:x"), "");
    EXPECT_STREQ(CZqHtmlManView::DownloadFileOf("21040"), GetFolderPath(kFolderSetting) + "OutTxt\\21040.txt");
    CZqHtmlManView* page = MakePage();
    EXPECT_EQ(page->OnClickUrl("http://127.0.0.1:1/d&ZQINFOZQURL&..\\x"), 0);
    // Setting\x.txt is where OutTxt\..\x.txt would have ended up, so its absence shows that the
    // refused name was not used.
    EXPECT_EQ(::GetFileAttributesA(GetFolderPath(kFolderSetting) + "x.txt"), INVALID_FILE_ATTRIBUTES);
}

}  // namespace

namespace {

// A click on a report link of the search page (written into the Setting folder) asks for the
// download and never navigates the tab away from the page; the same link in another page of
// that folder is refused.
TEST_F(BrowserPageTest, AClickOnASearchPagesReportLinkAsksForTheDownload)
{
    CRecordingIEView* tab = MakeTab();
    const std::string page = std::string(GetFolderPath(kFolderSetting)) + "SearChHtml.html";
    // The page is remembered by its full path. other.html lies in the same folder with the same
    // link and differs only in not being remembered.
    RememberReportPage(page.c_str());  // as the search does when it has written its page
    // Written with &amp; as HTML needs it; the address recorded below has plain ampersands again,
    // and the name is its third piece, a.txt.
    const std::string link = "<a href=\"http://127.0.0.1:1/YCPJ/YCPJYW.aspx?wjs=a.txt&amp;ZQINFOZQURL&amp;a.txt&amp;"
                             "2\">AAAAAAAAAAAAAAAA</a>";
    const std::string other = std::string(GetFolderPath(kFolderSetting)) + "other.html";
    folder.WriteBytes(page, "<title>研报检索</title>" + link);
    folder.WriteBytes(other, "<title>other</title>" + link);
    auto clickAround = [&] {
        // Looks for the control by window class instead of asking the tab for it, so the clicks go
        // to the window a user would hit.
        HWND control = ::FindWindowExA(tab->GetSafeHwnd(), nullptr, "Internet Explorer_Server", nullptr);
        ASSERT_NE(control, nullptr);
        // Clicks on a grid of 6 by 4 pixels until a download is recorded. The stop keeps the list
        // at one entry, and the bounds end the search on the page where the link is refused.
        for (int y = 2; y < 60 && tab->downloads.empty(); y += 4)
            for (int x = 2; x < 120 && tab->downloads.empty(); x += 6) {
                ::SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                ::SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
            }
    };
    ASSERT_TRUE(tab->Navigate(page.c_str()));
    clickAround();
    ASSERT_EQ(tab->downloads.size(), 1u);
    EXPECT_EQ(tab->downloads[0], "http://127.0.0.1:1/YCPJ/YCPJYW.aspx?wjs=a.txt&ZQINFOZQURL&a.txt&2|a.txt");
    // The title shows that the tab still holds the search page after the click.
    EXPECT_STREQ(tab->m_strTitle, "研报检索");
    // Has to be emptied before the second round, because the grid stops at once while an entry is
    // left.
    tab->downloads.clear();
    ASSERT_TRUE(tab->Navigate(other.c_str()));
    clickAround();
    EXPECT_TRUE(tab->downloads.empty());
    EXPECT_STREQ(tab->m_strTitle, "other");
}

}  // namespace
