// The command links of the system's own pages: the word and value grammar, the ampersand
// commands through a recording host, and the rule that only the system's own documents run
// them (a real view under the display, links clicked in its control).
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <random>
#include <string>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/html/HtmlCtrl.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/info/ZqHtmlView.h"
#include "tickdesk/info/ZqLinkGrammar.h"

namespace {

// Link texts are run against a host that opens nothing and writes down each request, so a test can
// compare what a link asked for with its type, stock and market. The grammar functions are tested
// first on plain strings, then ExecLinkCommand for "&" links and OpenPageLink for "type;argument"
// links. The later tests put the same host behind a real view, write pages into temporary folders
// and click their links by mouse messages. There the folder of the page decides whether a link
// runs, so the module folder must be set before navigating. Records add up in the host until a
// test clears them.
struct RecordingLinkHost : LinkCommandHost {
    bool active = true;
    // The answer of the three Open methods that return one. The request is recorded even when this
    // is FALSE, so a test can see that a page was asked for and refused.
    BOOL pageFound = TRUE;
    std::vector<ChartOpenRequest> defaultPage, reportPage;
    std::vector<std::string> pageFiles;
    std::vector<std::pair<int, std::string>> sent;

    bool HasActiveFrame() override { return active; }
    BOOL OpenOnDefaultPage(const ChartOpenRequest& r) override { defaultPage.push_back(r); return pageFound; }
    BOOL OpenOnReportPage(const ChartOpenRequest& r) override { reportPage.push_back(r); return pageFound; }
    void OpenPageFile(LPCSTR name) override { pageFiles.push_back(name); }
    void SendLinkToFrame(int kind, LPCSTR address) override { sent.emplace_back(kind, address); }
    CString GetProgramFolder() override { return "C:\\zq\\"; }
    bool pickOk = true;
    std::vector<std::pair<WORD, MarketType>> picks;  // mode, preset market word
    std::vector<ChartOpenRequest> multiPage;
    // Plays the stock dialog. The market is recorded before anything is filled in, so picks shows
    // what the caller preset. Mode 0x0800 sets market and code, mode 0x1000 sets the code only and
    // leaves the preset market; with pickOk false the request stays untouched.
    bool PickStock(WORD mode, ChartOpenRequest& r) override
    {
        picks.emplace_back(mode, r.stock.type);
        if (pickOk && mode == 0x0800) {
            r.stock.type = 0x1101;
            r.stock.SetCode("600001");
        }
        if (pickOk && mode == 0x1000)
            r.stock.SetCode("AAAAAA");
        return pickOk;
    }
    BOOL OpenOnMultiChartPage(const ChartOpenRequest& r) override { multiPage.push_back(r); return pageFound; }
    // Knows the single code 600036; for other texts the key is left as it was.
    bool FindStockByText(LPCSTR text, StockKey& key) override
    {
        if (std::string(text) != "600036")
            return false;
        key.type = 0x1101;
        key.SetCode(text);
        return true;
    }
    // picks is not counted: asking for a stock opens nothing yet.
    size_t Actions() const
    {
        return defaultPage.size() + reportPage.size() + pageFiles.size() + sent.size() + multiPage.size();
    }
};

TEST(LinkGrammarTest, CommandWordAndValue)
{
    struct WordCase { const char* address; const char* word; };
    // The word runs from the "?" to the next "?" or "&" and loses its last character, whatever
    // that is: "VelAddUsrCommand=12" gives "VelAddUsrCommand=1", and "VelDownIndexCommandX" gives
    // the word without its X. It needs a second piece that is not empty.
    const WordCase words[] = {
        {"a?VelAddUsrCommand=1&user=u", "VelAddUsrCommand="},
        {"a?VelAddUsrCommand=12&user=u", "VelAddUsrCommand=1"},
        {"a?VelAddUsrCommand=1&", ""},          // empty second piece
        {"a?VelAddUsrCommand=1", ""},           // no second piece
        {"a/VelHttpConnectCommand&x", ""},      // no query
        {"a?VelDownIndexCommandX?z&1", "VelDownIndexCommand"},
        {"a?&1", ""},
    };
    for (const WordCase& c : words)
        EXPECT_STREQ(GetLinkCommandWord(c.address), c.word) << c.address;

    struct ValueCase { const char* address; const char* key; char separator; const char* value; };
    // The value is what follows the key in the tail of the address, the key being compared without
    // regard to case. In "h/p?q/VelExpressCommand7" the tail is "q/VelExpressCommand7", which does
    // not begin with the key, so the value is empty. An empty key gives the whole tail.
    const ValueCase values[] = {
        {"h/p?VelExpressCommand61", "VelExpressCommand", '-', "61"},
        {"h/p/velexpresscommand7", "VelExpressCommand", '-', "7"},   // no "?": the last "/"
        {"h/p?q/VelExpressCommand7", "VelExpressCommand", '-', ""},   // the last "?" wins over "/"
        {"h/p?Vel", "VelExpressCommand", '-', ""},                     // key longer than the tail
        {"a?VelAddUsrCommand=1&user=u", "", '?', "VelAddUsrCommand=1&user=u"},
        {"plain", "", '?', ""},
        {"a-b-key9", "key", 'x', ""},
    };
    for (const ValueCase& c : values)
        EXPECT_STREQ(GetLinkValue(c.address, c.key, c.separator), c.value) << c.address;
}

TEST(LinkGrammarTest, AmpersandCommandsReachTheirTargets)
{
    {
        RecordingLinkHost host;
        BOOL cancel = FALSE;
        ASSERT_TRUE(ExecLinkCommand(host, "x&Tech&600000", &cancel));
        EXPECT_TRUE(cancel);
        ASSERT_EQ(host.defaultPage.size(), 1u);
        // A Tech link without further pieces gets sub-type 6 and market 0.
        EXPECT_EQ(host.defaultPage[0].openType, 105);
        EXPECT_EQ(host.defaultPage[0].subType, 6u);
        EXPECT_STREQ(host.defaultPage[0].stock.GetCode(), "600000");
        EXPECT_EQ(host.defaultPage[0].stock.type, 0);
        ASSERT_TRUE(ExecLinkCommand(host, "x&tech&6000001&1101&2", &cancel));
        // The fourth piece is read as hexadecimal, "1101" becoming 0x1101, and the fifth replaces
        // the default sub-type. The seven-digit code "6000001" is cut to its first six. Records
        // are read by index because this host is not cleared between commands.
        EXPECT_EQ(host.defaultPage[1].stock.type, 0x1101);
        EXPECT_EQ(host.defaultPage[1].subType, 2u);
        EXPECT_STREQ(host.defaultPage[1].stock.GetCode(), "600000");
        ASSERT_TRUE(ExecLinkCommand(host, "x&Fenshi&000001&1201", &cancel));
        EXPECT_EQ(host.defaultPage[2].openType, 96);
        EXPECT_EQ(host.defaultPage[2].subType, 48u);
    }
    {
        RecordingLinkHost host;
        BOOL cancel = FALSE;
        ASSERT_TRUE(ExecLinkCommand(host, "x&report&1101&甲", &cancel));
        ASSERT_TRUE(ExecLinkCommand(host, "x&REPORT&1201", &cancel));
        ASSERT_EQ(host.reportPage.size(), 2u);
        EXPECT_EQ(host.reportPage[0].openType, 130);
        // A name in the fourth piece makes the sub-type 0x8300; without one it is 0x8100 and the
        // name stays empty.
        EXPECT_EQ(host.reportPage[0].subType, 0x8300u);
        EXPECT_EQ(host.reportPage[0].stock.type, 0x1101);
        // 甲 takes two bytes in the double-byte encoding of these literals, hence the length 2.
        EXPECT_EQ(std::string(host.reportPage[0].name, 2), "甲");
        EXPECT_EQ(host.reportPage[1].subType, 0x8100u);
        EXPECT_EQ(host.reportPage[1].name[0], '\0');
    }
    {
        RecordingLinkHost host;
        BOOL cancel = FALSE;
        EXPECT_TRUE(ExecLinkCommand(host, "x&Url&h/a？b", &cancel));
        EXPECT_TRUE(ExecLinkCommand(host, "x&file&doc\\a？b.htm", &cancel));
        EXPECT_TRUE(ExecLinkCommand(host, "x&page&我的页面", &cancel));
        const std::vector<std::pair<int, std::string>> sent = {{1, "http://h/a?b"}, {1, "C:\\zq\\doc\\a?b.htm"}};
        EXPECT_EQ(host.sent, sent);
        EXPECT_EQ(host.pageFiles, std::vector<std::string>{"我的页面"});
        // A file outside the program folder is taken but opens nothing.
        for (const char* outside : {"x&file&..\\a.htm", "x&file&C:\\a.htm", "x&file&\\a.htm", "x&file&a/../../b"})
            EXPECT_TRUE(ExecLinkCommand(host, outside, &cancel)) << outside;
        // Still the two from above. The links with a parent step, a drive or a leading backslash
        // were answered TRUE, so the caller does not treat them as ordinary addresses.
        EXPECT_EQ(host.sent.size(), 2u);
    }
    {
        // Not a command: one "&", an unknown word, no frame, no page.
        RecordingLinkHost host;
        BOOL cancel = FALSE;
        EXPECT_FALSE(ExecLinkCommand(host, "x&Tech", &cancel));
        EXPECT_FALSE(cancel);
        EXPECT_FALSE(ExecLinkCommand(host, "x&Nothing&600000", &cancel));
        // Without an active frame the command is refused before any request is recorded, and
        // cancel stays FALSE.
        host.active = false;
        cancel = FALSE;
        EXPECT_FALSE(ExecLinkCommand(host, "x&Tech&600000", &cancel));
        EXPECT_FALSE(cancel);
        host.active = true;
        host.pageFound = FALSE;
        EXPECT_FALSE(ExecLinkCommand(host, "x&Tech&600000", &cancel));
        // This one request comes from the refused page: the host was asked, and its FALSE became
        // the answer of the command. It is cleared so that Actions() shows the other links
        // recorded nothing.
        EXPECT_EQ(host.defaultPage.size(), 1u);
        host.defaultPage.clear();
        EXPECT_EQ(host.Actions(), 0u);
    }
}

TEST(LinkGrammarTest, MenuChartLinksPickTheirStockAndOpenTheirPage)
{
    {
        RecordingLinkHost host;
        // The request is packed and could start at any address by itself. The checks bind
        // references to its fields, so its start is aligned.
        alignas(8) ChartOpenRequest opened;
        ASSERT_TRUE(OpenPageLink(host, "105;2", &opened));
        ASSERT_EQ(host.defaultPage.size(), 1u);
        EXPECT_EQ(opened.openType, 105);
        EXPECT_EQ(opened.subType, 2u);
        // The link names no stock; the code and market are those the host's dialog fills in for
        // mode 0x0800.
        EXPECT_STREQ(opened.stock.GetCode(), "600001");
        EXPECT_EQ(opened.stock.type, 0x1101);
        EXPECT_EQ(host.picks[0].first, 0x0800);
        ASSERT_TRUE(OpenPageLink(host, "96", &opened));
        // Without an argument type 96 takes 48, the same sub-type as a Fenshi link.
        EXPECT_EQ(opened.subType, 48u);
    }
    {
        RecordingLinkHost host;
        alignas(8) ChartOpenRequest opened;
        // Type 80 has no default sub-type, so a bare "80" is refused. With an argument it opens
        // without asking for a stock.
        EXPECT_FALSE(OpenPageLink(host, "80", &opened));
        EXPECT_EQ(host.Actions(), 0u);
        ASSERT_TRUE(OpenPageLink(host, "80;7", &opened));
        EXPECT_EQ(opened.subType, 7u);
        EXPECT_TRUE(host.picks.empty());
    }
    {
        RecordingLinkHost host;
        alignas(8) ChartOpenRequest opened;
        ASSERT_TRUE(OpenPageLink(host, "130;1", &opened));
        ASSERT_EQ(host.reportPage.size(), 1u);
        // The argument is joined to 0x8000: 1 gives 0x8001.
        EXPECT_EQ(opened.subType, 0x8001u);
        // The market is preset to 0x1101 before the dialog opens, as mode 0x1000 returns a code
        // only.
        const std::pair<WORD, MarketType> pick(0x1000, 0x1101);
        EXPECT_EQ(host.picks[0], pick);
        ASSERT_TRUE(OpenPageLink(host, "256", &opened));
        ASSERT_EQ(host.multiPage.size(), 1u);
        EXPECT_EQ(opened.subType, 0x8100u);
        EXPECT_STREQ(opened.stock.GetCode(), "");  // the code is cleared after the dialog
        ASSERT_TRUE(OpenPageLink(host, "272;74", &opened));  // 'J': the multi-chart page
        // The second entry after "256": the argument 74 moves type 272 from the report page to
        // this one.
        EXPECT_EQ(host.multiPage.size(), 2u);
        ASSERT_TRUE(OpenPageLink(host, "272", &opened));
        EXPECT_EQ(opened.subType, 0x140u);
        // "130;1" and the bare "272" went to the report page.
        EXPECT_EQ(host.reportPage.size(), 2u);
        // Types 16-34: the stock the next piece names as code text.
        ASSERT_TRUE(OpenPageLink(host, "20;600036", &opened));
        EXPECT_EQ(opened.openType, 20);
        EXPECT_EQ(opened.stock.type, 0x1101);
        EXPECT_STREQ(opened.stock.GetCode(), "600036");
        // The three links that follow fail for different reasons: a code the host does not know, a
        // type just past the range, and no code at all. The count shows that none of them reached
        // the page.
        const size_t before = host.defaultPage.size();
        EXPECT_FALSE(OpenPageLink(host, "20;000000", &opened));
        EXPECT_FALSE(OpenPageLink(host, "35;600036", &opened));
        EXPECT_FALSE(OpenPageLink(host, "16", &opened));
        EXPECT_EQ(host.defaultPage.size(), before);
    }
    {
        RecordingLinkHost host;
        host.pickOk = false;  // the dialog cancelled
        alignas(8) ChartOpenRequest opened;
        // A marker value: a link that opens nothing must leave the caller's request as it was, so
        // 7 has to be there at the end.
        opened.openType = 7;
        // The first four need the dialog, which is cancelled. "20;600000" does not ask it and
        // fails because the host knows only 600036; the rest have no type that opens a page.
        for (const char* link : {"105;2", "130;1", "256", "272", "20;600000", "999", "", ";;"})
            EXPECT_FALSE(OpenPageLink(host, link, &opened)) << link;
        EXPECT_EQ(host.Actions(), 0u);
        EXPECT_EQ(opened.openType, 7);
    }
}

TEST(LinkGrammarTest, OwnPagesAreTheProgramsOwn)
{
    struct OriginCase { const char* origin; bool own; };
    // Origins are compared without regard to case and also as file URLs with forward slashes.
    // SelfMenu counts for files directly in it, Face for a folder with a number (3 but not a),
    // Setting for default.htm alone. A web address does not match even when its path looks the
    // same.
    const OriginCase cases[] = {
        {"", true},
        {"C:\\zq\\SelfMenu\\webmenu.htm", true},
        {"file:///c:/ZQ/selfmenu/webmenu.htm", true},
        {"C:\\zq\\Face\\3\\main.htm", true},
        {"C:\\zq\\Setting\\default.htm", true},
        {"res://C:\\zq\\Peltomark.exe/101", true},
        {"C:\\zq\\html\\21040.htm", false},
        {"C:\\zq\\OutTxt\\a.txt", false},
        {"C:\\zq\\InfoData\\x.htm", false},
        {"C:\\zq\\SelfMenu\\sub\\a.htm", false},
        {"C:\\zq\\SelfMenu\\..\\html\\a.htm", false},
        {"C:\\zq\\Face\\a\\main.htm", false},
        {"C:\\zq\\Setting\\other.htm", false},
        {"C:\\temp\\SelfMenu\\webmenu.htm", false},
        {"http://127.0.0.1/SelfMenu/webmenu.htm", false},
    };
    for (const OriginCase& c : cases)
        EXPECT_EQ(IsOwnPageOrigin(c.origin, "C:\\zq\\"), c.own) << c.origin;
    // The prefixes local: and stock: count in either case. An ordinary query such as "?b=1&c=2"
    // holds an ampersand and is still no command.
    for (const char* command : {"x&Fenshi&600000", "local:abc", "STOCK:sh.600000", "LOCAL:POPOOL",
                                "a?VelExpressCommand1", "a?VelHttpConnectCommand1&2"})
        EXPECT_TRUE(IsCommandLink(command)) << command;
    for (const char* plain : {"C:\\zq\\html\\a.htm", "http://h/a?b=1&c=2", "ZQINFOATTATCH&2", "CLOSEWINDOW"})
        EXPECT_FALSE(IsCommandLink(plain)) << plain;
}

// Seeded random link texts: no crash, and whatever is not three pieces or more is never taken.
TEST(LinkGrammarTest, RandomLinksNeverTrapAndShortOnesAreNeverTaken)
{
    // A fixed seed, so a failing text comes up again on the next run.
    std::mt19937 random(183);
    // The letters spell the command words, so parts of them turn up by chance. The four high bytes
    // are drawn singly, which gives torn double-byte characters as well as whole ones. The index
    // leaves out the terminating zero.
    const char alphabet[] = "&?-/=.;:\\xTechFenshireportpagefileUrl0123\xA3\xBF\xD6\xD0";
    for (int i = 0; i < 5000; ++i) {
        std::string text(random() % 40, ' ');
        for (char& ch : text)
            ch = alphabet[random() % (sizeof(alphabet) - 1)];
        RecordingLinkHost host;
        BOOL cancel = FALSE;
        // The results are not compared; these calls only have to return on whatever text comes.
        GetLinkCommandWord(text.c_str());
        GetLinkValue(text.c_str(), "VelExpressCommand", '-');
        GetLinkValue(text.c_str(), "", '?');
        alignas(8) ChartOpenRequest opened;
        OpenPageLink(host, text.c_str(), &opened);
        // OpenPageLink may rightly open a page for a text such as "96", so its requests are
        // dropped before ExecLinkCommand is judged. sent and pageFiles are kept: an entry there
        // from OpenPageLink would fail a short text too.
        host.defaultPage.clear();
        host.reportPage.clear();
        host.multiPage.clear();
        const BOOL taken = ExecLinkCommand(host, text.c_str(), &cancel);
        size_t ampersands = 0;
        for (char ch : text)
            ampersands += ch == '&';
        // Fewer than two ampersands means fewer than three pieces, too few for a command.
        if (ampersands < 2) {
            EXPECT_FALSE(taken) << text;
            EXPECT_FALSE(cancel) << text;
            EXPECT_EQ(host.Actions(), 0u) << text;
        }
        for (const auto& s : host.sent)
            EXPECT_EQ(s.second.find(".."), std::string::npos) << text;
    }
}

// Replaces nothing but the host, so a click passes through the view's own decision whether the
// link may run, and only the final action is recorded.
class CLinkRecordingView : public CZqHtmlView {
public:
    RecordingLinkHost host;
protected:
    LinkCommandHost& GetLinkCommandHost() override { return host; }
};

// Clicks the first link of the control's page.
void ClickFirstLink(CHtmlCtrl* control)
{
    // An entry with a negative link is plain content and is skipped. The button goes down and up
    // at the centre of the first linked piece, through the same messages a mouse would send.
    for (const HtmlPlaced& placed : control->GetLayout()) {
        if (placed.link < 0)
            continue;
        const CPoint at = placed.rect.CenterPoint();
        const LPARAM point = MAKELPARAM(at.x, at.y);
        ::SendMessageA(control->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::SendMessageA(control->m_hWnd, WM_LBUTTONUP, 0, point);
        return;
    }
    // Without this a page that shows no link would pass the checks that expect no command to run.
    ADD_FAILURE() << "no link on the page";
}

TEST(LinkGrammarTest, CommandLinksActOnlyFromTheSystemsOwnPages)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string root = std::string(temp) + "zq_links\\";
    // The empty name creates the root itself and must come first, since CreateDirectoryA makes
    // only the last folder of a path.
    for (const char* sub : {"", "SelfMenu", "html", "OutTxt"})
        ::CreateDirectoryA((root + sub).c_str(), nullptr);
    const std::string link = "<a href=\"x&Fenshi&600000\">分时</a>";
    // The order matters: the loop below expects the command to run for index 0 only. The third
    // page lies outside the root altogether.
    const std::vector<std::string> pages = {root + "SelfMenu\\webmenu.htm", root + "html\\21040.htm",
                                            std::string(temp) + "zq_links_temp.htm", root + "OutTxt\\a.htm"};
    for (const std::string& page : pages)
        std::ofstream(page, std::ios::binary | std::ios::trunc) << "<title>t</title>" << link;
    // The module folder is global to the process, so it is put back at the end for the other
    // tests.
    const CString previousFolder = GetModuleFolder();
    SetModuleFolder(root.c_str());

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "links host", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, NULL, NULL));
    auto* view = new CLinkRecordingView;  // deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, AFX_IDW_PANE_FIRST));
    CHtmlCtrl* control = view->GetBrowserControl();
    ASSERT_NE(control, nullptr);
    view->Navigate("about:blank");
    for (size_t i = 0; i < pages.size(); ++i) {
        ASSERT_TRUE(view->Navigate(pages[i].c_str()));
        // Taken after the page has loaded, so that an unchanged address shows the click was
        // swallowed, both where the command ran and where it was refused.
        const std::wstring before = control->GetLocationUrl();
        ClickFirstLink(control);
        EXPECT_EQ(view->host.defaultPage.size(), i == 0 ? 1u : 0u) << pages[i];
        EXPECT_EQ(control->GetLocationUrl(), before) << pages[i];  // not navigated either way
        // Emptied each round; otherwise the command of the first page would be counted for the
        // pages after it.
        view->host.defaultPage.clear();
    }
    // Destroys the child view too, which deletes itself: view, its host and control must not be
    // used after this.
    parent.DestroyWindow();
    SetModuleFolder(previousFolder);
    for (const std::string& page : pages)
        ::DeleteFileA(page.c_str());
}

// The shipped main-menu page: each of its links runs its command (clicked in a real view).
TEST(LinkGrammarTest, TheMainMenuPageLinksOpenTheirCharts)
{
    // The null module is the running test program, so the page has to be linked into it as a
    // resource. Type 23 is RT_HTML.
    HRSRC found = ::FindResourceA(nullptr, MAKEINTRESOURCEA(4201), MAKEINTRESOURCEA(23));
    ASSERT_NE(found, nullptr);
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(nullptr, found)));
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string root = std::string(temp) + "zq_menu\\";
    ::CreateDirectoryA(root.c_str(), nullptr);
    ::CreateDirectoryA((root + "SelfMenu").c_str(), nullptr);
    const std::string page = root + "SelfMenu\\webmenu.htm";
    // A resource has no terminating zero, so its length comes from SizeofResource. Its memory
    // belongs to the module and is not freed.
    std::ofstream(page, std::ios::binary | std::ios::trunc).write(bytes, ::SizeofResource(nullptr, found));
    const CString previousFolder = GetModuleFolder();
    SetModuleFolder(root.c_str());

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "menu host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, NULL, NULL));
    auto* view = new CLinkRecordingView;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 280), &parent, AFX_IDW_PANE_FIRST));
    CHtmlCtrl* control = view->GetBrowserControl();
    ASSERT_NE(control, nullptr);
    view->Navigate("about:blank");
    ASSERT_TRUE(view->Navigate(page.c_str()));
    std::vector<CPoint> links;
    // One link may be laid out in several pieces. A piece is skipped when the last point kept
    // already hits the same link, so each link is clicked once.
    for (const HtmlPlaced& placed : control->GetLayout())
        if (placed.link >= 0 && (links.empty() || placed.link != control->LinkAt(links.back())))
            links.push_back(placed.rect.CenterPoint());
    ASSERT_EQ(links.size(), 4u);
    // The points were gathered before the first click and stay valid because no link navigates
    // away from the page.
    for (const CPoint& at : links) {
        ::SendMessageA(control->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        ::SendMessageA(control->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    RecordingLinkHost& host = view->host;
    // The four links split into two charts here, one report and one page file below.
    ASSERT_EQ(host.defaultPage.size(), 2u);
    EXPECT_EQ(host.defaultPage[0].openType, 96);
    EXPECT_EQ(host.defaultPage[1].openType, 105);
    for (const ChartOpenRequest& request : host.defaultPage) {
        EXPECT_STREQ(request.stock.GetCode(), "600000");
        // A link without a market piece would leave 0 here, so the page's links carry their
        // market. The code 600000 also shows that no dialog was used, as that one fills in 600001.
        EXPECT_EQ(request.stock.type, 0x1101);
    }
    ASSERT_EQ(host.reportPage.size(), 1u);
    EXPECT_EQ(host.reportPage[0].subType, 0x8100u);
    EXPECT_EQ(host.pageFiles, std::vector<std::string>{"我的页面"});
    // Still on the menu page after all four clicks.
    EXPECT_NE(control->GetLocationUrl().find(L"webmenu.htm"), std::wstring::npos);

    parent.DestroyWindow();
    SetModuleFolder(previousFolder);
    ::DeleteFileA(page.c_str());
}

// "<file>?<type>;<argument>" runs from a main-menu page of SelfMenu\ only, and is not navigated.
TEST(LinkGrammarTest, MenuPageChartLinksRunOnlyInMenuPages)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string root = std::string(temp) + "zq_menulink\\";
    for (const char* sub : {"", "SelfMenu", "html"})
        ::CreateDirectoryA((root + sub).c_str(), nullptr);
    // Both files have the same name and the same link, so the folder alone makes the difference.
    const std::vector<std::string> pages = {root + "SelfMenu\\m.htm", root + "html\\m.htm"};
    for (const std::string& page : pages)
        std::ofstream(page, std::ios::binary | std::ios::trunc) << "<a href=\"m.htm?105;2\">K</a>";
    const CString previousFolder = GetModuleFolder();
    SetModuleFolder(root.c_str());
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "menu links", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, NULL, NULL));
    auto* view = new CLinkRecordingView;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, AFX_IDW_PANE_FIRST));
    CHtmlCtrl* control = view->GetBrowserControl();
    ASSERT_NE(control, nullptr);
    view->Navigate("about:blank");

    ASSERT_TRUE(view->Navigate(pages[0].c_str()));
    ClickFirstLink(control);
    // "m.htm?105;2" is cut at the "?"; type 105 and argument 2 then go the way of OpenPageLink,
    // with the host's dialog supplying the stock.
    ASSERT_EQ(view->host.defaultPage.size(), 1u);
    const int openType = view->GetLastOpenRequest().openType;  // packed: read by value
    const uint32_t subType = view->GetLastOpenRequest().subType;
    EXPECT_EQ(openType, 105);
    EXPECT_EQ(subType, 2u);
    // The address has no "?", so the link was run and not followed as a page of its own.
    EXPECT_EQ(control->GetLocationUrl().find(L'?'), std::wstring::npos);

    ASSERT_TRUE(view->Navigate(pages[1].c_str()));
    ClickFirstLink(control);
    // The host was not cleared, so this is still the request from the first page.
    EXPECT_EQ(view->host.defaultPage.size(), 1u);
    // The dialog was not even asked on the second page: the link was refused before a stock was
    // picked.
    EXPECT_TRUE(view->host.picks.size() == 1u);
    parent.DestroyWindow();
    SetModuleFolder(previousFolder);
    for (const std::string& page : pages)
        ::DeleteFileA(page.c_str());
}

}  // namespace
