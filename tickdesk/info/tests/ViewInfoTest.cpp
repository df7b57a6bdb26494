// The information page under the display: its requests through a recording page frame, the
// answers it takes, the pages it writes, its menus, layout and page file, over a temporary
// program folder and the fixture's markets.
#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/InfoItem.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/InfoProvider.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/InfoFrameDragServices.h"
#include "tickdesk/info/InfoTextCtrl.h"
#include "tickdesk/info/MoreHtmlView.h"
#include "tickdesk/info/ViewInfo.h"
#include "tickdesk/info/ZqHtmlManView.h"
#include "tickdesk/info/ZqIEView.h"
#include "tickdesk/pages/MemoInfoDialog.h"
#include "tickdesk/pageviews/TabItem.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include "tickdesk/pageviews/VelCoolTab.h"

namespace {

// A page frame whose requests are kept instead of sent; made without the program's start-up
// (no channels, no formula library).
class RecordingFrame : public CZqChildFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
            return DefWindowProc(message, wParam, lParam);
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
    int SendRequest(const void* pPacket, int nLength, uint32_t, int) override
    {
        const auto* bytes = static_cast<const uint8_t*>(pPacket);
        sent.emplace_back(bytes, bytes + nLength);
        return 1;
    }
    std::vector<std::vector<uint8_t>> sent;
};

uint16_t TypeOf(const std::vector<uint8_t>& packet) { return static_cast<uint16_t>(packet[0] | packet[1] << 8); }
std::string TextOf(const std::vector<uint8_t>& packet, size_t at, size_t size)
{
    const char* text = reinterpret_cast<const char*>(packet.data() + at);
    return std::string(text, strnlen(text, size));
}

InfoItem Item(const char* title, int offset, int length, uint8_t byte199 = 0)
{
    InfoItem item{};
    std::strncpy(item.title, title, sizeof item.title - 1);
    std::strcpy(item.path, "600000_f10.txt");
    item.textOffset = offset;
    item.textLength = length;
    reinterpret_cast<uint8_t*>(&item)[199] = byte199;
    return item;
}

// An answer as the server sends it: the request's head and key text, the length, the data.
std::vector<uint8_t> Answer(uint16_t type, uint32_t owner, const std::string& keyText, const std::string& data,
                            uint8_t sequence)
{
    std::vector<uint8_t> answer(kInfoAnswerDataAt + data.size(), 0);
    std::memcpy(answer.data(), &type, 2);
    answer[2] = sequence;
    std::memcpy(answer.data() + 4, &owner, 4);
    std::memcpy(answer.data() + kInfoAnswerTextAt, keyText.data(), std::min<size_t>(keyText.size(), 127));
    const int32_t size = static_cast<int32_t>(data.size());
    std::memcpy(answer.data() + kInfoAnswerLengthAt, &size, 4);
    std::memcpy(answer.data() + kInfoAnswerDataAt, data.data(), data.size());
    return answer;
}

std::string NewsData(const std::vector<InfoItem>& items)
{
    std::string bytes(16, '\0');
    std::memcpy(&bytes[0], "zqinfo", 6);
    for (const InfoItem& item : items)
        bytes.append(reinterpret_cast<const char*>(&item), sizeof item);
    return bytes;
}

CommNotify Notice(const std::vector<uint8_t>& packet)
{
    CommNotify notice{};
    notice.size = sizeof notice;
    notice.event = kCommReceived;
    notice.subKind = kCommComplete;
    notice.total = notice.done = static_cast<int32_t>(packet.size());
    notice.data = packet.data();
    return notice;
}

class ViewInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("viewinfo");
        free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = _strdup(folder.File("Peltomark.ini").c_str());
        static const bool loaded = GetPublicData()->LoadDefaults() >= 0 && (RegisterFixtureMarkets(), true);
        ASSERT_TRUE(loaded);
        WriteSetting("infopath.ini", "[演示]\r\n上证F10资讯路径=http://127.0.0.1/info/$code.nws;http://127.0.0.1/info/"
                                     "$code_f10.txt;txt\r\n");
        SetInfoProvider("演示", false);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(NULL, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
        frame = new RecordingFrame;
        ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 440), main));
        frame->m_nPageType = 28491;
        SetCurrentPageFrame(frame);
        view = new CViewInfo;  // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), frame, AFX_IDW_PANE_FIRST));
    }
    void TearDown() override
    {
        SetCurrentPageFrame(nullptr);
        if (main->IsWindow())
            main->DestroyWindow();
        SetInfoProvider("", false);
        delete app;
        SetModuleFolder("");
    }
    void WriteSetting(const char* name, const std::string& text)
    {
        MarketTempFolder::WriteBytes(std::string(GetFolderPath(kFolderSetting)) + name, text);
    }
    const StockEntry* Stock(const char* code = "600000") { return FindStockByCode(code, 0x1101, 1, false); }
    // The list answer for the last list request, then the content request it leads to.
    void FeedThreeItems()
    {
        ASSERT_FALSE(frame->sent.empty());
        const std::vector<uint8_t> request = frame->sent.back();
        ASSERT_EQ(TypeOf(request), 0x0502);
        frame->sent.clear();
        const std::vector<uint8_t> answer =
            Answer(0x0502, view->GetRequesterId(), TextOf(request, kInfoRequestTextOffset, kInfoRequestTextSize),
                   NewsData({Item("公司概况", 0, 10), Item("股本结构", 10, 10), Item("财务摘要", 20, 30)}),
                   request[2]);
        CommNotify notice = Notice(answer);
        view->ProcessAnswer(0, &notice);
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    CMDIFrameWnd* main = nullptr;  // deletes itself with its window
    RecordingFrame* frame = nullptr;
    CViewInfo* view = nullptr;
};

std::vector<std::string> PageTabTexts(CVelCoolTab* strip)
{
    std::vector<std::string> texts;
    for (int i = 0; i < strip->GetItemCount(); ++i)
        texts.emplace_back(strip->GetItemPtr(i)->text.GetString());
    return texts;
}

// What a stock change asks for, by the provider's infopath.ini value.
TEST_F(ViewInfoTest, StockChangeFollowsTheInfoPathValue)
{
    struct Case {
        const char* value;
        bool requested;      // a 0x0502 went out
        const char* opened;  // the address the browser shows, or null
    } cases[] = {
        {"http://127.0.0.1/info/$code.nws;;txt", true, nullptr},
        {"http://h/x?c=%s", false, "http://h/x?c=600000"},
        {"http://h/x", true, nullptr},
        {"file:///c:/x?http:%s", false, nullptr},  // only web addresses open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        WriteSetting("infopath.ini", std::string("[演示]\r\n上证F10资讯路径=") + c.value + "\r\n");
        ChartOpenRequest info;
        info.openType = kInfoOpenType;
        info.subType = kInfoSubStock;
        view->SetOpenRequest(info);
        frame->sent.clear();
        ASSERT_EQ(view->ShowStock(Stock(), 0, 0, nullptr), 1);
        EXPECT_EQ(view->GetOpenRequest()->subType, c.opened != nullptr ? kInfoSubBrowser : kInfoSubStock);
        EXPECT_EQ(!frame->sent.empty(), c.requested);
        if (c.requested) {
            const std::vector<uint8_t>& request = frame->sent.back();
            EXPECT_EQ(TypeOf(request), 0x0502);
            EXPECT_EQ(TextOf(request, kInfoRequestTextOffset, kInfoRequestTextSize).rfind("%sF10资讯路径", 0), 0u);
            EXPECT_EQ(std::memcmp(request.data() + 8 + 2, "600000", 6), 0);
            EXPECT_EQ(*reinterpret_cast<const uint32_t*>(request.data() + 4), view->GetRequesterId());
            EXPECT_STREQ(view->GetPageCaption(), "浦发银行");
        }
        CZqHtmlManView* browser = view->GetBrowserIfMade();
        if (c.opened != nullptr) {
            ASSERT_NE(browser, nullptr);
            EXPECT_STREQ(browser->GetAddress(), c.opened);
            EXPECT_TRUE(view->IsBrowserShown());
            EXPECT_STREQ(view->GetFallbackUrl(), c.opened);
            // The next stock gets its own page from the kept template.
            EXPECT_EQ(view->ShowStock(Stock("600001"), 0, 0, nullptr), 1);
            EXPECT_NE(std::string(browser->GetAddress()).find("600001"), std::string::npos);
            EXPECT_TRUE(frame->sent.empty());
        } else {
            EXPECT_FALSE(view->IsBrowserShown());
        }
    }
}

// The user-defined pages of userdefinfo.ini: numbered over the non-empty entries.
TEST_F(ViewInfoTest, UserDefinedPagesOpenOrRequest)
{
    struct Case {
        const char* file;
        uint32_t subType;
        uint16_t sent;       // type requested, 0 for none
        const char* opened;  // address shown, or null
        const char* path;    // the 0x0504 path
    } cases[] = {
        {"[a]\r\n空=\r\n甲=1,http://h/\r\n", kInfoSubUserBase, 0, "http://h/", nullptr},
        {"[a]\r\n甲=1,http://h/\r\n", kInfoSubUserFirst, 0, nullptr, nullptr},
        {"[a]\r\n甲=2,a.txt\r\n", kInfoSubUserBase, 0x0504, nullptr, "a.txt"},
        {"[a]\r\n甲=a.txt\r\n", kInfoSubUserBase, 0x0504, nullptr, "a.txt"},
        {"[a]\r\n甲=1,file:///c:/windows/win.ini\r\n", kInfoSubUserBase, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSetting("userdefinfo.ini", c.file);
        ChartOpenRequest request;
        request.openType = kInfoOpenType;
        request.subType = c.subType;
        request.stock = Stock()->key;
        view->SetOpenRequest(request);
        frame->sent.clear();
        const CString before = view->GetBrowserIfMade() != nullptr ? view->GetBrowserIfMade()->GetAddress() : CString();
        view->RefreshData();
        ASSERT_EQ(frame->sent.size(), c.sent != 0 ? 1u : 0u);
        if (c.sent != 0) {
            EXPECT_EQ(TypeOf(frame->sent[0]), c.sent);
            EXPECT_EQ(TextOf(frame->sent[0], kInfoRequestPathOffset, kInfoRequestPathSize), c.path);
            EXPECT_STREQ(view->GetPageCaption(), "甲");
        }
        CZqHtmlManView* browser = view->GetBrowserIfMade();
        if (c.opened != nullptr) {
            ASSERT_NE(browser, nullptr);
            EXPECT_STREQ(browser->GetAddress(), c.opened);
        } else if (browser != nullptr) {
            EXPECT_STREQ(browser->GetAddress(), before) << "nothing else was opened";
        }
    }
}

TEST_F(ViewInfoTest, BrowserPageWithoutTemplateOpensNothing)
{
    ChartOpenRequest request;
    request.openType = kInfoOpenType;
    request.subType = kInfoSubBrowser;
    view->SetOpenRequest(request);
    EXPECT_EQ(view->SetStock(Stock(), 1, nullptr), 0);
    ASSERT_NE(view->GetBrowserIfMade(), nullptr);
    EXPECT_STREQ(view->GetBrowserIfMade()->GetAddress(), "");
    EXPECT_TRUE(frame->sent.empty());

    // With a template the stock's code goes into it.
    view->GetBrowserIfMade()->NavigateUrl("http://h/f10/%s.htm");
    EXPECT_EQ(view->SetStock(Stock("600001"), 1, nullptr), 1);
    EXPECT_STREQ(view->GetBrowserIfMade()->GetAddress(), "http://h/f10/600001.htm");
}

// A list answer becomes three tabs, the first requested; its content becomes html\96.htm.
TEST_F(ViewInfoTest, ListAndContentAnswersFillTabsAndWriteThePage)
{
    view->ShowStock(Stock(), 0, 0, nullptr);
    FeedThreeItems();
    EXPECT_EQ(view->GetItems().size(), 3u);
    CVelCoolTab* strip = view->GetTabStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(PageTabTexts(strip), (std::vector<std::string>{"公司概况", "股本结构", "财务摘要"}));
    EXPECT_EQ(strip->GetCurSel(), 0);
    ASSERT_EQ(frame->sent.size(), 1u);
    const std::vector<uint8_t> request = frame->sent[0];
    EXPECT_EQ(TypeOf(request), 0x0503);
    EXPECT_EQ(TextOf(request, kInfoRequestTitleOffset, kInfoRequestTitleSize), "公司概况");

    // Another page's content and a stale one change nothing.
    const std::string key = TextOf(request, kInfoRequestTextOffset, kInfoRequestTextSize);
    const std::string html = std::string(GetFolderPath(kFolderHtml)) + "96.htm";
    for (const auto& ignored : {Answer(0x0503, view->GetRequesterId() + 1, key, "<p>别页", request[2]),
                                Answer(0x0503, view->GetRequesterId(), key, "<p>旧", uint8_t(request[2] + 1))}) {
        CommNotify notice = Notice(ignored);
        EXPECT_EQ(view->ProcessAnswer(0, &notice), 0);
        EXPECT_FALSE(MarketTempFolder::Exists(html));
    }

    const std::vector<uint8_t> content = Answer(0x0503, view->GetRequesterId(), key, "<p>正文", request[2]);
    CommNotify notice = Notice(content);
    view->ProcessAnswer(0, &notice);
    EXPECT_EQ(MarketTempFolder::ReadBytes(html),
              "<HEAD><meta http-equiv=Content-Type content=text/html;charset=gb2312><BASEFONT face=宋体 size=2 >"
              "</HEAD><BODY text=RGB(255,255,0) bgColor=RGB(0,0,0) ></body><p>正文");
    ASSERT_NE(view->GetBrowserIfMade(), nullptr);
    EXPECT_TRUE(view->IsBrowserShown());
    EXPECT_NE(std::string(view->GetBrowserIfMade()->GetAddress()).find("96.htm"), std::string::npos);

    // Without a selected tab the page has no head; byte 199 of a plain record asks for BIG5.
    strip->SetCurSel(-1, TRUE);
    view->ShowContent(CString("<p>x"), -1, CString());
    EXPECT_EQ(MarketTempFolder::ReadBytes(html).rfind("<BASEFONT", 0), 0u);
    frame->sent.clear();
    view->ShowStock(Stock(), 0, 0, nullptr);
    const std::vector<uint8_t>& list = frame->sent.back();
    const std::vector<uint8_t> big5 = Answer(0x0502, view->GetRequesterId(),
                                             TextOf(list, kInfoRequestTextOffset, kInfoRequestTextSize),
                                             NewsData({Item("繁體", 0, 4, 1)}), list[2]);
    CommNotify bigNotice = Notice(big5);
    view->ProcessAnswer(0, &bigNotice);
    view->ShowContent(CString("<p>x"), -1, CString());
    EXPECT_NE(MarketTempFolder::ReadBytes(html).find("charset=BIG5"), std::string::npos);
}

TEST_F(ViewInfoTest, ContentDecidesHowItIsShown)
{
    view->ShowContent(CString("www.x.cn"), -1, CString());
    ASSERT_NE(view->GetBrowserIfMade(), nullptr);
    EXPECT_STREQ(view->GetBrowserIfMade()->GetAddress(), "http://www.x.cn");

    view->ShowContent(CString("纯文本\r\n第二行"), -1, CString());
    EXPECT_FALSE(view->IsBrowserShown());
    ASSERT_NE(view->GetTextView(), nullptr);
    EXPECT_STREQ(view->GetTextView()->GetText(), "纯文本\r\n第二行");
    EXPECT_TRUE(view->GetTextView()->IsWindowVisible());

    CString page("<p onclick=\"steal()\">a<script>evil()</script><a href=\"javascript:x()\">b</a>"
                 "<a href='http://ok/'>c</a><img src=\"../../x.bmp\"><img src=pic.bmp></p>");
    view->ShowContent(page, -1, CString("<t>"));
    EXPECT_EQ(view->GetOpenRequest()->subType, 0u) << "content keeps the page what it is";
    const std::string written = MarketTempFolder::ReadBytes(std::string(view->GetContentFileName()));
    EXPECT_NE(std::string(view->GetContentFileName()).find("html\\content.htm"), std::string::npos);
    EXPECT_EQ(std::string(page), written) << "the caller gets what was written";
    for (const char* gone : {"onclick", "script", "javascript", "../"})
        EXPECT_EQ(written.find(gone), std::string::npos) << gone;
    for (const char* kept : {"<title>&lt;t&gt;</title>", "<a href=\"http://ok/\">c</a>", "<img src=\"pic.bmp\">"})
        EXPECT_NE(written.find(kept), std::string::npos) << kept;
}

// A dropped text (4105) opens as an address; the record's text is read within its field.
TEST_F(ViewInfoTest, DroppedTextOpensAsAnAddress)
{
    DragStockInfo record;
    std::memset(&record, 'x', sizeof record);  // no terminator anywhere
    record.SetText("http://h/drop");
    EXPECT_EQ(view->OnCompileDragData(4105, reinterpret_cast<LPARAM>(&record)), 1);
    ASSERT_NE(view->GetBrowserIfMade(), nullptr);
    EXPECT_STREQ(view->GetBrowserIfMade()->GetAddress(), "http://h/drop");
    EXPECT_EQ(view->GetOpenRequest()->subType, kInfoSubBrowser);
    std::memset(record.text, 'y', sizeof record.text);
    view->OnCompileDragData(4105, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(view->GetBrowserIfMade()->GetAddress().GetLength(), static_cast<int>(sizeof record.text));
}

// The provider menu lists infopath.ini's sections; a number makes that provider current.
TEST_F(ViewInfoTest, ProviderMenuListsAndSwitchesProviders)
{
    WriteSetting("infopath.ini", "[A]\r\n上证F10资讯路径=http://127.0.0.1/a.nws;;txt\r\n[B]\r\n上证F10资讯路径="
                                 "http://127.0.0.1/b.nws;;txt\r\n[C]\r\n上证F10资讯路径=http://127.0.0.1/c.nws;;txt\r\n");
    SetInfoProvider("b", false);
    HMENU menu = view->BuildProviderMenu();
    std::vector<std::string> rows;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[64] = "";
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        rows.push_back(std::to_string(::GetMenuItemID(menu, i)) + (state & MF_CHECKED ? "*" : "") + "|" +
                       ((state & MF_SEPARATOR) ? "-" : text));
    }
    ::DestroyMenu(menu);
    EXPECT_EQ(rows, (std::vector<std::string>{"1|1、A", "2*|2、B", "3|3、C", "0|-", "1024|设置..."}));

    view->SetStock(Stock(), 0, nullptr);
    frame->sent.clear();
    view->RunProviderCommand(3);
    EXPECT_STREQ(GetInfoProvider(), "C");
    ASSERT_EQ(frame->sent.size(), 1u);
    EXPECT_NE(TextOf(frame->sent[0], kInfoRequestPathOffset, kInfoRequestPathSize).find("c.nws"), std::string::npos);
}

// The rectangles of strip, text view and browser for the layout's cases.
TEST_F(ViewInfoTest, LayoutPlacesTheChildren)
{
    view->FillItemTabs(FALSE);
    CRect client;
    view->GetClientRect(&client);
    SIZE strip{};
    view->GetTabStrip()->CalcTextSize(strip);
    auto rectOf = [&](CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        view->ScreenToClient(&r);
        return r;
    };
    struct Case {
        int browser, mode;
        bool stripShown, textShown;
        LONG browserTop;
    } cases[] = {{0, 0, true, true, -1}, {1, 0, false, false, 0}, {1, 1, true, false, strip.cy}, {0, 1, true, true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.browser << "/" << c.mode);
        view->SetInfoMode(1);  // a plain text in mode 0 would take the strip away for good
        if (c.browser)
            view->OpenUrl("about:blank", 0);
        else
            view->ShowContent(CString("x"), 0, CString());
        view->SetInfoMode(c.mode);
        view->RecalcLayout();
        ASSERT_NE(view->GetTabStrip(), nullptr);
        EXPECT_EQ(view->GetTabStrip()->IsWindowVisible() != FALSE, c.stripShown);
        EXPECT_EQ(view->GetTextView()->IsWindowVisible() != FALSE, c.textShown);
        if (c.stripShown) {
            EXPECT_EQ(rectOf(view->GetTabStrip()), CRect(0, 0, client.right, strip.cy));
        }
        if (c.textShown) {
            EXPECT_EQ(rectOf(view->GetTextView()), CRect(0, strip.cy, client.right, client.bottom));
        }
        if (c.browserTop >= 0) {
            EXPECT_EQ(rectOf(view->GetBrowserIfMade()), CRect(0, c.browserTop, client.right, client.bottom));
        }
    }
    // List-box mode: the strip takes the whole area.
    view->GetTabStrip()->SetListBoxMode(TRUE);
    view->SetInfoMode(1);
    view->ShowContent(CString("x"), 0, CString());
    view->SetInfoMode(1);
    view->RecalcLayout();
    EXPECT_EQ(rectOf(view->GetTabStrip()), client);
    EXPECT_EQ(rectOf(view->GetTextView()).Height(), 0);
}

TEST_F(ViewInfoTest, PageFileKeepsBrowserShownAndMode)
{
    view->OpenUrl("http://h/p", 0);
    view->SetInfoMode(2);
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        view->Serialize(out);
    }
    file.SeekToBegin();
    auto* loaded = new CViewInfo;
    ASSERT_TRUE(loaded->Create(nullptr, "", WS_CHILD, CRect(0, 0, 300, 200), frame, 1234));
    {
        CArchive in(&file, CArchive::load);
        loaded->Serialize(in);
    }
    EXPECT_TRUE(loaded->IsBrowserShown());
    EXPECT_EQ(loaded->GetInfoMode(), 2);
    ASSERT_NE(loaded->GetBrowserIfMade(), nullptr);
    EXPECT_STREQ(loaded->GetBrowserIfMade()->GetRelationString(), "http://h/p");
    // The word itself: byte 0 browser shown, byte 1 the mode.
    const ULONGLONG length = file.GetLength();
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(length));
    // Behind it the browser page's three strings: its address (about:blank, as http://h/p is
    // not shown here), its empty association name and the association "http://h/p".
    const size_t browser = 1 + 11 + 1 + 1 + 10;
    const std::string tail(bytes.end() - 4 - browser, bytes.end() - browser);
    EXPECT_EQ(tail, std::string("\x01\x02\x00\x00", 4));
    loaded->DestroyWindow();
}

// Seeded random and mutated answers and settings: no trap, nothing outside the html folder.
TEST_F(ViewInfoTest, RandomAnswersAndSettingsStayInBounds)
{
    std::mt19937 random(182);
    view->ShowStock(Stock(), 0, 0, nullptr);
    const std::vector<uint8_t> request = frame->sent.back();
    const std::string key = TextOf(request, kInfoRequestTextOffset, kInfoRequestTextSize);
    const std::vector<uint8_t> seeds[] = {
        Answer(0x0502, view->GetRequesterId(), key, NewsData({Item("a", 0, 4), Item("b", 4, 4)}), 0),
        Answer(0x0503, view->GetRequesterId(), key, "<p>a<b>c</b>", 0),
        Answer(0x0504, view->GetRequesterId(), key, "text", 0),
        Answer(0x0502, kInfoLocalPageOwner, key, "<p>local", 0)};
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> packet = seeds[round % 4];
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int f = 0; f < flips; ++f)
            packet[random() % packet.size()] = static_cast<uint8_t>(random());
        if (random() % 4 == 0)
            packet.resize(random() % packet.size());  // a short answer
        if (packet.size() > 2) {
            packet[0] = seeds[round % 4][0];
            packet[2] = AdvanceRequestSequence(0);
        }
        // The answer sits at the end of a page of its own, so a read past it traps.
        uint8_t* base = static_cast<uint8_t*>(::VirtualAlloc(nullptr, 65536 * 2, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        ASSERT_NE(base, nullptr);
        DWORD old = 0;
        ::VirtualProtect(base + 65536, 65536, PAGE_NOACCESS, &old);
        uint8_t* at = base + 65536 - packet.size();
        std::memcpy(at, packet.data(), packet.size());
        CommNotify notice{};
        notice.subKind = kCommComplete;
        notice.done = notice.total = static_cast<int32_t>(packet.size());
        notice.data = at;
        view->ProcessAnswer(0, &notice);
        ::VirtualFree(base, 0, MEM_RELEASE);
        if (round % 100 == 0) {
            std::string ini = "[演示]\r\n上证F10资讯路径=";
            for (int i = 0; i < 40; ++i)
                ini += "http:%s/.\\;,1"[random() % 13];
            WriteSetting("infopath.ini", ini + "\r\n");
            std::string user = "[u]\r\n甲=";
            for (int i = 0; i < 40; ++i)
                user += "12,:/\\.%s..a"[random() % 12];
            WriteSetting("userdefinfo.ini", user + "\r\n");
            view->SetStock(Stock(), 1, nullptr);
            ChartOpenRequest userPage;
            userPage.openType = kInfoOpenType;
            userPage.subType = kInfoSubUserBase;
            userPage.stock = Stock()->key;
            view->SetOpenRequest(userPage);
            view->RefreshData();
            if (CZqHtmlManView* browser = view->GetBrowserIfMade()) {
                const CString shown = browser->GetAddress();
                EXPECT_TRUE(shown.IsEmpty() || IsOpenableInfoAddress(shown)) << shown.GetString();
            }
            view->SetOpenRequest(ChartOpenRequest());
        }
    }
    // Only the pages of the sub-types were written.
    for (const auto& [name, bytes] : folder.Files())
        if (name.find(".htm") != std::string::npos) {
            EXPECT_TRUE(name == "html\\96.htm" || name == "html\\content.htm" || name.rfind("html\\285", 0) == 0)
                << name;
        }
}

}  // namespace

namespace {

// The quote page frame's page: what it was shown and the keys it was sent.
class KeyPage : public CViewCutPage {
public:
    int ShowStock(const StockEntry* pStock, int, int, const std::vector<StockKey>*) override
    {
        shown.push_back(pStock != nullptr ? std::string(pStock->key.GetCode().GetString()) : std::string());
        return 1;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN) {
            keys.push_back(static_cast<UINT>(wParam));
            return 0;
        }
        return CViewCutPage::WindowProc(message, wParam, lParam);
    }
    std::vector<std::string> shown;
    std::vector<UINT> keys;
};

// The quote page frame is the one of page type -1.
class QuoteFrameServices : public FrameDragServices {
public:
    CZqChildFrame* FindPageFrame(int type) override
    {
        types.push_back(type);
        return type == -1 ? found : nullptr;
    }
    CZqChildFrame* found = nullptr;
    std::vector<int> types;
};

}  // namespace

// F1 to F4 and F6 on the text go to the quote page with the page's stock; F5 shows the stock
// there when no trend page is stored; without a stock or a quote page nothing happens.
TEST_F(ViewInfoTest, FunctionKeysGoToTheQuotePage)
{
    auto previous = ReplaceFrameDragServices(std::make_unique<QuoteFrameServices>());
    auto& services = static_cast<QuoteFrameServices&>(GetFrameDragServices());
    auto* quoteFrame = new RecordingFrame;
    ASSERT_TRUE(quoteFrame->Create(NULL, "quote", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), main));
    auto* quotePage = new KeyPage;
    ASSERT_TRUE(quotePage->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), quoteFrame, 0xE900, nullptr));
    quoteFrame->SetMainCutPage(quotePage, TRUE);
    quoteFrame->SetActiveViewQuiet(quotePage);
    services.found = quoteFrame;
    CInfoTextCtrl* text = view->GetTextView();
    ASSERT_NE(text, nullptr);

    // No stock on the page yet: nothing is asked of the quote page.
    text->SendMessage(WM_KEYDOWN, VK_F1, 0);
    EXPECT_TRUE(quotePage->shown.empty());
    EXPECT_TRUE(quotePage->keys.empty());

    ASSERT_NE(Stock(), nullptr);
    view->SetStock(Stock(), 0, nullptr);
    for (UINT key : {VK_F1, VK_F2, VK_F3, VK_F4, VK_F6}) {
        quotePage->shown.clear();
        quotePage->keys.clear();
        text->SendMessage(WM_KEYDOWN, key, 0);
        EXPECT_EQ(quotePage->shown, std::vector<std::string>{"600000"}) << key;
        EXPECT_EQ(quotePage->keys, std::vector<UINT>{key}) << key;
    }
    EXPECT_EQ(services.types.back(), -1);
    // F5 with no stored trend page: the quote page shows the stock; the key is not passed.
    quotePage->shown.clear();
    quotePage->keys.clear();
    text->SendMessage(WM_KEYDOWN, VK_F5, 0);
    EXPECT_EQ(quotePage->shown, std::vector<std::string>{"600000"});
    EXPECT_TRUE(quotePage->keys.empty());
    // Keys typed on the page itself go to the text first.
    quotePage->shown.clear();
    view->SendMessage(WM_KEYDOWN, VK_F3, 0);
    EXPECT_EQ(quotePage->keys, std::vector<UINT>{VK_F3});
    // Without a quote page frame: nothing, and the key is still the text view's.
    services.found = nullptr;
    quotePage->shown.clear();
    quotePage->keys.clear();
    text->SendMessage(WM_KEYDOWN, VK_F2, 0);
    EXPECT_TRUE(quotePage->shown.empty());
    EXPECT_TRUE(quotePage->keys.empty());

    ReplaceFrameDragServices(std::move(previous));
    quoteFrame->DestroyWindow();
}

namespace {

// The information side's frame services with the information page's frame found by type.
class InfoPageServices : public InfoFrameDragServices {
public:
    CZqChildFrame* FindPageFrame(int type) override { return type == 28491 ? found : nullptr; }
    CZqChildFrame* found = nullptr;
};

}  // namespace

// The frame's roads to the page set its information mode: the wizard's code 10 typed on
// another page opens it on that page's stock in mode 1; an online stock-profile entry in 2.
TEST_F(ViewInfoTest, FrameRoadsSetTheInformationMode)
{
    auto previous = ReplaceFrameDragServices(std::make_unique<InfoPageServices>());
    static_cast<InfoPageServices&>(GetFrameDragServices()).found = frame;
    frame->SetMainCutPage(view, TRUE);
    frame->SetActiveViewQuiet(view);
    auto* caller = new RecordingFrame;
    ASSERT_TRUE(caller->Create(NULL, "report", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), main));
    auto* callerPage = new CViewCutPage;
    ASSERT_TRUE(callerPage->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), caller, 0xE900, nullptr));
    caller->SetMainCutPage(callerPage, TRUE);
    caller->SetActiveViewQuiet(callerPage);
    ChartOpenRequest shown;
    shown.stock = Stock()->key;
    callerPage->SetOpenRequest(shown);
    ASSERT_EQ(view->GetInfoMode(), 0);

    DragStockInfo ten;
    ten.SetText("10");
    caller->RunDragCode(0x1000, &ten);
    EXPECT_EQ(view->GetInfoMode(), 1);
    EXPECT_EQ(view->GetOpenRequest()->openType, 80);
    EXPECT_EQ(view->GetOpenRequest()->subType, 96u);
    EXPECT_EQ(view->GetOpenRequest()->stock.GetCode(), CString("600000"));
    ASSERT_FALSE(frame->sent.empty()) << "the page asks for the stock's items";
    EXPECT_EQ(TypeOf(frame->sent.back()), 0x0502);

    view->SetInfoMode(0);
    caller->ExecuteInfoItem("http://127.0.0.1/f10/x.htm;url", "网上个股资料", "公司概况");
    EXPECT_EQ(view->GetInfoMode(), 2);

    // A key the frame types (key word 0x1000) makes the page an information page too.
    view->SetInfoMode(0);
    view->SendMessage(WM_KEYDOWN, 'A', 0x1000);
    EXPECT_EQ(view->GetInfoMode(), 1);

    ReplaceFrameDragServices(std::move(previous));
    caller->DestroyWindow();
}

// The text view's preview command previews the page: the text takes the print colours while
// the preview window lives and its own colours when the window goes.
TEST_F(ViewInfoTest, PrintPreviewShowsTheTextInPrintColoursWhileItLasts)
{
    CInfoTextCtrl* text = view->GetTextView();
    ASSERT_NE(text, nullptr);
    text->SetText("公司概况\r\n演示");
    const COLORREF back = text->GetBackColor();
    const COLORREF fore = text->GetTextColor();
    ASSERT_NE(back, RGB(255, 255, 255));
    text->SendMessage(WM_COMMAND, kInfoPrintPreview, 0);
    ASSERT_TRUE(view->IsPreviewActive());
    ASSERT_NE(view->m_pPrintWnd, nullptr);
    EXPECT_EQ(text->GetBackColor(), RGB(255, 255, 255));
    EXPECT_EQ(text->GetTextColor(), RGB(0, 0, 0));
    // "VEL PRINT ONPRINT" with other arguments, or from another sender, ends nothing.
    const UINT message = ::RegisterWindowMessageA("VEL PRINT ONPRINT");
    ::PostMessageA(view->m_hWnd, message, 0, 0);  // posted: not known to come from this process
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_TRUE(view->IsPreviewActive());
    ::DestroyWindow(view->m_pPrintWnd->GetSafeHwnd());
    EXPECT_FALSE(view->IsPreviewActive());
    EXPECT_EQ(text->GetBackColor(), back);
    EXPECT_EQ(text->GetTextColor(), fore);
}

// "备忘录..." opens the memo window for the page's stock; a selection goes to it as a new memo.
TEST_F(ViewInfoTest, MemoCommandHandsTheSelectionOver)
{
    struct Seen {
        std::vector<std::string> stocks;
        std::vector<std::string> memos;
    } seen;
    CWnd* memoWindow = nullptr;
    CWnd** memoHolder = nullptr;
    SetMemoWindowMaker({[&](CWnd*, CWnd** holder, const StockKey*, int32_t) -> CWnd* {
                            memoHolder = holder;
                            memoWindow = new CWnd;
                            return memoWindow;  // no window of its own: only the calls count
                        },
                        [&](CWnd*, const StockKey* key, int32_t) {
                            seen.stocks.emplace_back(key->GetCode().GetString());
                        },
                        [&](CWnd*, const char* text) { seen.memos.emplace_back(text); }});
    CInfoTextCtrl* text = view->GetTextView();
    ASSERT_NE(text, nullptr);
    text->SendMessage(WM_COMMAND, kInfoTextMemo, 0);
    EXPECT_TRUE(seen.stocks.empty()) << "a page without a stock opens no memo";
    view->SetStock(Stock(), 0, nullptr);
    text->SetText("公司概况\r\n演示证券");
    text->SendMessage(WM_COMMAND, kInfoTextMemo, 0);
    EXPECT_EQ(seen.stocks, std::vector<std::string>{"600000"});
    EXPECT_TRUE(seen.memos.empty()) << "nothing selected: the window only";
    CHARRANGE range{0, 2};  // the first two characters
    text->SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    text->SendMessage(WM_COMMAND, kInfoTextMemo, 0);
    EXPECT_EQ(seen.memos, std::vector<std::string>{"公司"});
    SetMemoWindowMaker({});
    if (memoHolder != nullptr)
        *memoHolder = nullptr;  // what the window does as it goes
    delete memoWindow;
}

namespace {
struct BoxSeen {
    std::string text, caption;
    UINT type = 0;
};
BoxSeen g_box;
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    g_box = {text, caption, type};
    return IDOK;
}
}  // namespace

// Export kind 2 writes the page's picture; a file that cannot be written says so and gives -1.
TEST_F(ViewInfoTest, PictureExportWritesTheBitmapOrSaysItFailed)
{
    const ToolMessageBoxFn previous = SetToolMessageBox(RecordBox);
    view->GetTextView()->SetText("公司概况\r\n演示证券");
    const std::string file = folder.File("page.bmp");
    EXPECT_EQ(view->ExportView(file.c_str(), kInfoPictureExport, nullptr), 1);
    const std::string bytes = MarketTempFolder::ReadBytes(file);
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_TRUE(g_box.text.empty());

    const std::string nowhere = folder.File("missing\\page.bmp");
    EXPECT_EQ(view->ExportView(nowhere.c_str(), kInfoPictureExport, nullptr), -1);
    EXPECT_EQ(g_box.text, "导出文件失败!");
    EXPECT_EQ(g_box.caption, "提示");
    EXPECT_EQ(g_box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    SetToolMessageBox(previous);
}
