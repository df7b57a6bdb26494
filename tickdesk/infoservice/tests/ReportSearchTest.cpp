// The research-report window: the rows built from fixture answers (no network), the template
// helpers, and whole searches against a report server of the test on 127.0.0.1.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/globals/AttachmentTables.h"
#include "tickdesk/infoservice/OrnStockYjbg.h"
#include "tickdesk/infoservice/tests/LoopbackReportServer.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include "tools/quoteserver/ReportWebServer.h"

namespace {

using report_test::CannedAnswer;
using report_test::LoopbackReportServer;
using report_test::Ok;

const char kStyle[] =
    "[HTML_BODY]<html><title>@@@TITLE@@@</title>@@@CODE@@@</html>[END]\r\n"
    "[BODY_TABLE]<table>@@@CODE@@@</table>[END]\r\n"
    "[TABLE_TR]<tr>@@@CODE@@@</tr>[END]\r\n"
    "[TABLE_TITLETD]<th>@@@CODE@@@</th>[END]\r\n"
    "[TABLE_CODETD]<td class=@@@CLASS@@@>@@@CODE@@@</td>[END]\r\n"
    "[TABLE_HREFTD]<td class=@@@CLASS@@@><a href=\"@@@HREFADDRESS@@@\">@@@CODE@@@</a></td>[END]\r\n";

const char kHeader[] = "BT,WJ,WZWJ,LX,BBRQ,CC,ZZ,PJ,CODE,JC";

std::vector<std::string>& Boxes()
{
    static std::vector<std::string> boxes;
    return boxes;
}
int g_boxAnswer = IDNO;

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

class ReportSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("infoservice");
        InitCommonControls();
        app = AfxGetApp();
        savedProfile = app->m_pszProfileName;
        profile = folder.File("profile.ini");
        app->m_pszProfileName = profile.c_str();
        savedFolder = GetModuleFolder();
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(folder.File("Setting").c_str(), nullptr);
        style = folder.File("style.dat");
        MarketTempFolder::WriteBytes(style, kStyle);
        Boxes().clear();
        g_boxAnswer = IDNO;
        previousBox = SetToolMessageBox([](HWND, LPCSTR text, LPCSTR, UINT) {
            Boxes().push_back(text);
            return g_boxAnswer;
        });
        GetInfoGradeRights().SetReportServer("");
        GetInfoGradeRights().SetReportCounts(0, 0, 0, 0);
    }
    void TearDown() override
    {
        COrnStockYjbgList::Instance().CloseAll(5000);
        SetToolMessageBox(previousBox);
        app->m_pszProfileName = savedProfile;
        SetModuleFolder(savedFolder);
        GetInfoGradeRights().SetReportServer("");
        GetInfoGradeRights().SetReportCounts(0, 0, 0, 0);
    }
    const std::string& style_path() const { return style; }
    std::string Rows(const std::string& answer, int mode = 1, const char* attach = "http://h/a?w=[WZWJ]&l=[LX]")
    {
        window.SetMode(mode);
        window.SetStyleFile(style.c_str());
        return std::string(window.BuildReportRows(answer.c_str(), "http://h/f?wj=[WJ]", attach));
    }
    static void PumpUntil(const std::function<bool()>& done, DWORD ms = 15000)
    {
        const DWORD start = ::GetTickCount();
        while (!done() && ::GetTickCount() - start < ms) {
            // One message at a time: the condition is looked at between any two.
            MSG msg;
            while (!done() && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            ::Sleep(5);
        }
    }
    static void Stock(StockEntry& entry, const char* code)
    {
        entry.key.type = 0x1101;
        entry.key.SetCode(code);
    }

    MarketTempFolder folder;
    std::string profile, style;
    CWinApp* app = nullptr;
    LPCSTR savedProfile = nullptr;
    CString savedFolder;
    ToolMessageBoxFn previousBox = nullptr;
    COrnStockYjbg window{nullptr, nullptr};
};

TEST_F(ReportSearchTest, AnswersWithoutUsableHeadersGiveNoRows)
{
    const std::string cases[] = {std::string(kHeader) + "\r\n", "BT,WJ,CC\r\nt,f,c\r\n", "CC,ZZ,PJ,JC\r\na,b,c,d\r\n",
                                 ""};
    for (const std::string& answer : cases) {
        EXPECT_EQ(Rows(answer), "") << answer;
        EXPECT_STREQ(window.GetStatusText(), "没有相应的标题数据！") << answer;
    }
}

TEST_F(ReportSearchTest, HeaderKeysAreTrimmedAndCaseFree)
{
    const std::string rows = Rows(" bt ,wJ, cc ,ZZ\r\n标题一,f1,来源,作者\r\n");
    EXPECT_NE(rows.find("<th>标题</th>\r\n<th>出处</th>\r\n<th>作者</th>"), std::string::npos) << rows;
    EXPECT_NE(rows.find(">标题一</a>"), std::string::npos) << rows;
    EXPECT_NE(rows.find("<td class=lb5>来源</td>"), std::string::npos) << rows;
}

TEST_F(ReportSearchTest, QuotedTitleWithCommasStaysOneTitle)
{
    const std::string rows = Rows("BT,WJ,CC,ZZ\r\n\"甲,乙,丙\",f1,来源,作者\r\n");
    EXPECT_NE(rows.find(">甲,乙,丙</a>"), std::string::npos) << rows;
    EXPECT_EQ(rows.find("\"甲"), std::string::npos) << rows;
    EXPECT_NE(rows.find(">来源</td>"), std::string::npos) << rows;
    EXPECT_NE(rows.find("wj=f1&amp;ZQINFOZQURL&amp;f1&amp;0"), std::string::npos) << rows;
}

TEST_F(ReportSearchTest, RecordsSplitOverLinesAreJoinedOrDropped)
{
    // Three fields, then the rest: one record.
    std::string rows = Rows(std::string(kHeader) + "\r\n报告一,f1,att\r\n,2,20261230,来源,作者,买入,600000,浦发\r\n");
    EXPECT_EQ(Count(rows, "<tr>"), 2u) << rows;
    EXPECT_NE(rows.find(">报告一</a>"), std::string::npos);
    EXPECT_NE(rows.find(">浦发</td>"), std::string::npos);
    // A join with more fields than the header: the first line goes, the second stands alone.
    rows = Rows(std::string(kHeader) + "\r\n报告一,f1\r\n报告二,f2,a,2,d,s,z,p,c,j,extra\r\n");
    EXPECT_EQ(Count(rows, "<tr>"), 2u) << rows;
    EXPECT_EQ(rows.find("报告一"), std::string::npos) << rows;
    EXPECT_NE(rows.find(">报告二</a>"), std::string::npos) << rows;
}

TEST_F(ReportSearchTest, CellsFollowTheirColumns)
{
    const std::string rows = Rows(std::string(kHeader) +
                                  "\r\n无文件,,x,2,20261201,来源,作者,增持,600000,浦发"
                                  "\r\n图标七,f7,a7.pdf,7,20261202,来源,作者,增持,600000,浦发"
                                  "\r\n图标零,f0,a0.txt,0,20261203,来源,作者,增持,600000,浦发\r\n");
    // No file name: no title cell, the other cells stay.
    const size_t first = rows.find("<tr>", rows.find("</tr>"));
    const std::string row1 = rows.substr(first, rows.find("</tr>", first) - first);
    EXPECT_EQ(row1.find("无文件"), std::string::npos) << row1;
    EXPECT_NE(row1.find(">20261201</td>"), std::string::npos) << row1;
    EXPECT_NE(rows.find("图标PDF.bmp\"></a>"), std::string::npos) << rows;  // type 7 keeps type 2's icon
    EXPECT_NE(rows.find("图标TXT.bmp\"></a>"), std::string::npos) << rows;
    EXPECT_NE(rows.find("a?w=a7.pdf&amp;l=7&amp;ZQINFOZQURL&amp;f7&amp;7"), std::string::npos) << rows;
    // Rows alternate from lb5.
    EXPECT_LT(rows.find("class=lb5"), rows.find("class=lb6"));
    EXPECT_GT(rows.rfind("class=lb5"), rows.rfind("class=lb6"));
    EXPECT_EQ(window.GetRowCount(), 4);
}

TEST_F(ReportSearchTest, ExpressModeLinksTitlesWithTypeZero)
{
    const std::string rows = Rows(std::string(kHeader) + "\r\n公告,g1,a.pdf,2,d,s,z,p,c,j\r\n", 2);
    EXPECT_NE(rows.find("wj=g1&amp;ZQINFOZQURL&amp;g1&amp;0\""), std::string::npos) << rows;
    EXPECT_NE(rows.find("ZQINFOZQURL&amp;g1&amp;2\""), std::string::npos) << rows;  // the attachment keeps its type
}

TEST_F(ReportSearchTest, ServerTextIsEscapedAndAddressPartsEncoded)
{
    const std::string rows = Rows("BT,WJ,CC,ZZ\r\n<b>R&D</b> @@@CODE@@@,a b&c.txt,<script>,'x'\r\n");
    EXPECT_EQ(rows.find("<b>"), std::string::npos) << rows;
    EXPECT_NE(rows.find("&lt;b&gt;R&amp;D&lt;/b&gt; &#64;&#64;&#64;CODE"), std::string::npos) << rows;
    EXPECT_NE(rows.find(">&lt;script&gt;</td>"), std::string::npos) << rows;
    EXPECT_NE(rows.find(">&#39;x&#39;</td>"), std::string::npos) << rows;
    EXPECT_NE(rows.find("wj=a%20b%26c.txt&amp;ZQINFOZQURL&amp;a%20b%26c.txt&amp;0"), std::string::npos) << rows;
}

// Seeded mutated answers and template files: no trap, every row a whole template row, and no
// more rows than records.
TEST_F(ReportSearchTest, MutatedAnswersAndTemplatesStayInBounds)
{
    std::mt19937 random(194);
    const std::string seed = std::string(kHeader) + "\r\n\"甲,乙\",f1,a.pdf,2,d,s,z,p,600000,浦发\r\n标题,f2\r\n,0,d,s,z,p,c,j\r\n";
    const char pieces[] = {',', '"', '\r', '\n', '@', '[', ']', 'x', '\xB2', '\xE2'};
    for (int round = 0; round < 3000; ++round) {
        std::string answer = seed;
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % (answer.size() + 1);
            switch (random() % 3) {
            case 0: answer.insert(at, 1, pieces[random() % sizeof pieces]); break;
            case 1:
                if (at < answer.size())
                    answer.erase(at, 1 + random() % 4);
                break;
            default:
                if (at < answer.size())
                    answer[at] = pieces[random() % sizeof pieces];
                break;
            }
        }
        // The second half reads cut template files.
        const bool cutStyle = round >= 1500;
        if (cutStyle && round % 100 == 0) {
            std::string style = kStyle;
            style.erase(random() % style.size(), random() % 40);
            MarketTempFolder::WriteBytes(style_path(), style);
        }
        const std::string rows = Rows(answer);
        size_t lines = 0;
        for (char c : answer)
            lines += c == '\n' || c == '\r';
        EXPECT_LE(static_cast<size_t>(window.GetRowCount() - 1), lines + 1) << answer;
        if (!cutStyle) {
            EXPECT_EQ(Count(rows, "<tr>"), Count(rows, "</tr>")) << answer;
        }
    }
}

TEST(AttachmentTables, IconTagsAndExtensionsByType)
{
    EXPECT_STREQ(AttachmentIconTag(0), "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标TXT.bmp\">");
    EXPECT_STREQ(AttachmentIconTag(4), "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标XLS.bmp\">");
    for (int type : {-1, 5, 7, 1000})
        EXPECT_STREQ(AttachmentIconTag(type), AttachmentIconTags[2]) << type;
    const char* const extensions[] = {".TXT", ".HTM", ".PDF", ".DOC", ".XLS"};
    for (int type = 0; type < kAttachmentTypeCount; ++type)
        EXPECT_STREQ(AttachmentExtension(type), extensions[type]);
    EXPECT_EQ(AttachmentExtension(5), nullptr);
    EXPECT_EQ(AttachmentExtension(-1), nullptr);
}

TEST_F(ReportSearchTest, TemplateHelpers)
{
    MarketTempFolder::WriteBytes(folder.File("open.dat"), "[A]x[END][B]no end");
    EXPECT_STREQ(COrnStockYjbg::ReadStyleSection("[A]", folder.File("open.dat").c_str()), "x");
    EXPECT_STREQ(COrnStockYjbg::ReadStyleSection("[B]", folder.File("open.dat").c_str()), "");
    EXPECT_STREQ(COrnStockYjbg::ReadStyleSection("[C]", folder.File("open.dat").c_str()), "");
    EXPECT_STREQ(COrnStockYjbg::ReadStyleSection("[A]", folder.File("missing.dat").c_str()), "");
    CStringArray fields;
    EXPECT_EQ(COrnStockYjbg::SplitByText("a,,b", ",", fields), 3);
    EXPECT_STREQ(fields[1], "");
    EXPECT_EQ(COrnStockYjbg::SplitByText(",", ",", fields), 0);
    EXPECT_EQ(COrnStockYjbg::SplitByText("abc", ",", fields), 0);
    EXPECT_EQ(COrnStockYjbg::SplitByText("a,b,", ",", fields), 2);
    EXPECT_STREQ(COrnStockYjbg::FillPlaceholder("@@@X@@@", "v", "t @@@Y@@@"), "t @@@Y@@@");
    EXPECT_STREQ(COrnStockYjbg::FillPlaceholder("@@@X@@@", "@@@X@@@!", "@@@X@@@-@@@X@@@"), "@@@X@@@!-@@@X@@@!");
}

// A search for [A, null, B]: the limit counts the null entry; the page holds the rows.
TEST_F(ReportSearchTest, SearchPostsTheLimitedCodesAndWritesThePage)
{
    LoopbackReportServer server;
    server.Answer("/YCPJ/YJBGByCodes.aspx", Ok(std::string(kHeader) + "\r\n研报甲,r1.pdf,,2,20261230,来源,作者,买入,600000,浦发\r\n"));
    GetInfoGradeRights().SetReportServer(server.Base().c_str());
    StockEntry a{}, b{};
    Stock(a, "600000");
    Stock(b, "600036");
    CPtrArray stocks;
    stocks.Add(&a);
    stocks.Add(nullptr);
    stocks.Add(&b);
    struct Case {
        int limit;
        const char* codes;
        const char* topcount;
    } cases[] = {{2, "codes=600000&", "topcount=7"}, {0, "codes=600000,600036&", "topcount=7"}};
    for (const Case& c : cases) {
        GetInfoGradeRights().SetReportCounts(5, 7, 9, c.limit);
        COrnStockYjbg* w = GetReportWindow(nullptr, TRUE);
        ASSERT_NE(w, nullptr);
        w->SetMode(COrnStockYjbg::kSearch);
        w->SetStyleFile(style.c_str());
        ASSERT_TRUE(w->StartWithStocks(&stocks));
        EXPECT_FALSE(w->StartWithStocks(&stocks)) << "a second start while the first runs";
        PumpUntil([&] { return !w->IsWorkerRunning(); });
        ASSERT_FALSE(w->IsWorkerRunning());
        ASSERT_FALSE(server.Requests().empty()) << "status \"" << w->GetStatusText() << "\"";
        const std::string last = server.Requests().back();
        EXPECT_NE(last.find(c.codes), std::string::npos) << last;
        EXPECT_NE(last.find(c.topcount), std::string::npos) << last;
        const std::string page = MarketTempFolder::ReadBytes(folder.File("Setting\\SearChHtml.html"));
        EXPECT_NE(page.find("<title>研报检索</title>"), std::string::npos) << page;
        EXPECT_NE(page.find("<th>标题</th>"), std::string::npos) << page;
        EXPECT_NE(page.find(server.Base() + "/YCPJ/YCPJYW.aspx?wjs=r1.pdf&amp;ZQINFOZQURL&amp;r1.pdf&amp;2"),
                  std::string::npos)
            << page;
        // No page frame: the window stays, idle.
        EXPECT_STREQ(w->GetStatusText(), "获取..");
        EXPECT_EQ(w->GetRunState(), COrnStockYjbg::kIdle);
    }
}

TEST_F(ReportSearchTest, FailedDownloadsWriteNoPage)
{
    LoopbackReportServer server;
    GetInfoGradeRights().SetReportServer(server.Base().c_str());
    StockEntry a{};
    Stock(a, "600000");
    CPtrArray stocks;
    stocks.Add(&a);
    const CannedAnswer answers[] = {
        {"HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 0\r\nConnection: close", ""},
        {"HTTP/1.1 200 OK\r\nConnection: close", std::string(kHeader) + "\r\nt,f,,2,d,s,z,p,c,j\r\n"},
        Ok(""),
    };
    for (const CannedAnswer& answer : answers) {
        server.Answer("/YCPJ/", answer);
        ::DeleteFileA(folder.File("Setting\\GgyjHtml.html").c_str());
        COrnStockYjbg* w = GetReportWindow(nullptr, TRUE);
        ASSERT_NE(w, nullptr);
        w->SetStyleFile(style.c_str());
        ASSERT_TRUE(w->StartWithStocks(&stocks));
        PumpUntil([&] { return !w->IsWorkerRunning(); });
        EXPECT_STREQ(w->GetStatusText(), "获取数据失败！") << answer.head;
        EXPECT_FALSE(MarketTempFolder::Exists(folder.File("Setting\\GgyjHtml.html"))) << answer.head;
        EXPECT_EQ(w->GetRunState(), COrnStockYjbg::kIdle);
    }
}

TEST_F(ReportSearchTest, StopQuestionAnsweredNoChangesNothing)
{
    LoopbackReportServer server;
    CannedAnswer held = Ok(std::string(kHeader) + "\r\nt,f,,2,d,s,z,p,c,j\r\n");
    held.holdAfter = 10;
    server.Answer("/YCPJ/", held);
    GetInfoGradeRights().SetReportServer(server.Base().c_str());
    StockEntry a{};
    Stock(a, "600000");
    CPtrArray stocks;
    stocks.Add(&a);
    COrnStockYjbg* w = GetReportWindow(nullptr, TRUE);
    w->SetStyleFile(style.c_str());
    ASSERT_TRUE(w->StartWithStocks(&stocks));
    // The worker's first bytes may take long on a loaded machine; the question is asked only
    // of a running download. A worker that ended has failed: no use waiting on.
    PumpUntil([&] { return server.IsHolding() || !w->IsWorkerRunning(); }, 60000);
    ASSERT_TRUE(server.IsHolding()) << "the download never reached the server; it heard " << server.Requests().size()
                                    << " requests, status \"" << w->GetStatusText() << "\"";
    g_boxAnswer = IDNO;
    w->OnOK();  // the button reads 停止
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "是否停止?");
    EXPECT_EQ(w->GetRunState(), COrnStockYjbg::kRunning);
    // Closing during the download: the window goes only when the download ended.
    HWND hwnd = w->GetSafeHwnd();
    w->OnCancel();
    EXPECT_EQ(w->GetRunState(), COrnStockYjbg::kCloseAsked);
    EXPECT_TRUE(::IsWindow(hwnd));
    server.Release();
    PumpUntil([&] { return !::IsWindow(hwnd); });
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(ReportSearchTest, NoCodesIsToldAndClosesTheWindow)
{
    COrnStockYjbg* w = GetReportWindow(nullptr, TRUE);
    HWND hwnd = w->GetSafeHwnd();
    CPtrArray stocks;
    stocks.Add(nullptr);
    EXPECT_FALSE(w->StartWithStocks(&stocks));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "没有要检索的股票信息！");
    EXPECT_FALSE(::IsWindow(hwnd));
    // A base address missing: no search.
    w = GetReportWindow(nullptr, TRUE);
    StockEntry a{};
    Stock(a, "600000");
    stocks.SetAt(0, &a);
    ASSERT_TRUE(w->StartWithStocks(&stocks));
    PumpUntil([&] { return !w->IsWorkerRunning(); });
    EXPECT_STREQ(w->GetStatusText(), "获取URL失败！");
}

TEST_F(ReportSearchTest, PageNamesThatAreNoPlainNamesWriteNothing)
{
    LoopbackReportServer server;
    server.Answer("/YCPJ/", Ok(std::string(kHeader) + "\r\nt,f,,2,d,s,z,p,c,j\r\n"));
    GetInfoGradeRights().SetReportServer(server.Base().c_str());
    app->WriteProfileString("SETURL", "FILENAME", "..\\evil.html");
    StockEntry a{};
    Stock(a, "600000");
    CPtrArray stocks;
    stocks.Add(&a);
    COrnStockYjbg* w = GetReportWindow(nullptr, TRUE);
    w->SetStyleFile(style.c_str());
    ASSERT_TRUE(w->StartWithStocks(&stocks));
    PumpUntil([&] { return !w->IsWorkerRunning(); });
    EXPECT_STREQ(w->GetStatusText(), "获取URL失败！");
    EXPECT_FALSE(MarketTempFolder::Exists(folder.File("evil.html")));
    EXPECT_TRUE(server.Requests().empty());
}

// The loopback server's report web port: the demo lists become pages; its control words
// make the next answer fail.
TEST_F(ReportSearchTest, DemoReportServerAnswersTheDefaults)
{
    ReportWebServer web;
    std::string error;
    ASSERT_TRUE(web.Start(0, error)) << error;
    GetInfoGradeRights().SetReportServer(("http://127.0.0.1:" + std::to_string(web.Port())).c_str());
    StockEntry a{}, b{}, c{};
    Stock(a, "600000");
    Stock(b, "600036");
    Stock(c, "000001");
    CPtrArray stocks;
    stocks.Add(&a);
    stocks.Add(&b);
    stocks.Add(&c);
    COrnStockYjbg* w = GetReportWindow(nullptr, TRUE);
    w->SetMode(COrnStockYjbg::kSearch);
    w->SetStyleFile(style.c_str());
    ASSERT_TRUE(w->StartWithStocks(&stocks));
    PumpUntil([&] { return !w->IsWorkerRunning(); });
    const std::string page = MarketTempFolder::ReadBytes(folder.File("Setting\\SearChHtml.html"));
    EXPECT_EQ(Count(page, "<tr>"), 10u) << page;  // the header and three reports of each stock
    EXPECT_NE(page.find(">600036点评：收入,利润,现金流齐升</a>"), std::string::npos) << page;
    EXPECT_NE(page.find(">000001调研纪要</a>"), std::string::npos) << page;
    EXPECT_EQ(page.find("图标PDF.bmp"), std::string::npos) << "a search has no attachment address";
    EXPECT_EQ(w->GetRowCount(), 10);
    for (const char* words : {"redirect", "nolength"}) {
        EXPECT_EQ(web.RunControl(words), "ok");
        ::DeleteFileA(folder.File("Setting\\SearChHtml.html").c_str());
        w = GetReportWindow(nullptr, TRUE);
        w->SetMode(COrnStockYjbg::kSearch);
        w->SetStyleFile(style.c_str());
        ASSERT_TRUE(w->StartWithStocks(&stocks));
        PumpUntil([&] { return !w->IsWorkerRunning(); });
        EXPECT_STREQ(w->GetStatusText(), "获取数据失败！") << words;
        EXPECT_FALSE(MarketTempFolder::Exists(folder.File("Setting\\SearChHtml.html"))) << words;
    }
    // A report body comes whole, with its length.
    const std::string body = ReportWebServer::AnswerFor("POST", "/YCPJ/YCPJYW.aspx?wjs=600000_yb1.txt", 0);
    EXPECT_NE(body.find("Content-Length: "), std::string::npos);
    EXPECT_NE(body.find("600000_yb1.txt"), std::string::npos);
}

}  // namespace
