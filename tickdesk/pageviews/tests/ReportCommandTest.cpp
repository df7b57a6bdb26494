// The page's report commands as a table of commands to the request they open, with a page
// that records where it opens requests instead of reaching other page frames.
#include "MenuTestText.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/ReportTabItem.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/pageviews/ReportCommandDialogs.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// A frame the fixture owns (it does not delete itself with its window).
class OwnedFrame : public CFrameWnd {
public:
    void PostNcDestroy() override {}
};

// The request is held by value, so it can still be examined after the page has changed or reused
// its own.
struct Opened {
    char where;  // 'R' report page, 'D' detail page, 'K' ranking page
    alignas(8) ChartOpenRequest request;  // its fields are read through references
};

class RecordingReportPage : public CViewCutPage {
public:
    // The three overrides replace every way out of the page that this test watches. They differ
    // only in the letter recorded; the remaining arguments are dropped.
    int OpenInReportPage(const ChartOpenRequest& request, int, BOOL) override { return Record('R', request); }
    int OpenInDetailPage(const ChartOpenRequest& request, int, BOOL) override { return Record('D', request); }
    int OpenInRankingPage(const ChartOpenRequest& request) override { return Record('K', request); }
    int Record(char where, const ChartOpenRequest& request)
    {
        opened.push_back({where, request});
        return 1;
    }
    std::vector<Opened> opened;
};

// The length is bounded by the array because a name that fills it would have no terminating zero.
std::string NameOf(const ChartOpenRequest& r) { return std::string(r.name, strnlen(r.name, sizeof r.name)); }

class ReportCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the folder paths are asked for, so that the directories and block files below
        // land in the temporary folder.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        ::CreateDirectoryA(GetFolderPath(kFolderBlock), nullptr);
        // The order inside a section matters: 芯片 stands first under 概念板块 and is therefore the
        // block that command 26268 is expected to open.
        WriteTestFile(std::string(GetFolderPath(kFolderBlock)) + "block.def",
                      "[行业板块]\r\n银行=1\r\n钢铁=1\r\n煤炭=1\r\n[自定义板块]\r\n我的=1\r\n[概念板块]\r\n芯片=1\r\n军工=1\r\n");
        // With 自选板块 counted as block 0, the user blocks are 长线 1, 一 2, 二 3, 三 4 and 四 5, which is
        // why 26241 yields 三. In the last section 零 has key 0 and 长线 key 1, the one 27038 asks
        // for.
        WriteTestFile(std::string(GetFolderPath(kFolderBlock)) + "UsrDefblock.def",
                      "[自定义板块]\r\n长线=1\r\n一=1\r\n二=1\r\n三=1\r\n四=1\r\n[@股票特别分类@]\r\n零=1\r\n长线=1\r\n");
        GetPublicData()->LoadDefaults();
        MarketInfo* sh = BuildMarket(0x1100, 20261216,
                                     {{"A股", 0x1101, 1000, 2, {{"600000", "浦发银行", "PFYH", 10000}}},
                                      {"B股", 0x1102, 1000, 2, {{"900901", "云赛B股", "YSBG", 500}}}});
        // These two numbers tie commands to the market's categories: 26600 leads to 0x1101 and
        // 26650 to 0x1102. The alias 27831 reaches the second as 27831 - 1181 = 26650. They are
        // set before the market is registered.
        sh->block.commandNumbers[0] = 26600;
        sh->block.commandNumbers[1] = 26650;
        RegisterMarketInfo(sh);
        // One category only, so 27209 opens 0x1401 while the next command, 27210, is already past
        // the end and must open nothing.
        MarketInfo* other = BuildMarket(0x1400, 20261216, {{"甲", 0x1401, 1000, 2, {{"T00001", "某", "M", 1}}}});
        RegisterMarketInfo(other);
        ASSERT_TRUE(frame.Create(NULL, "reports", WS_POPUP, CRect(0, 0, 400, 300)));
        page = new RecordingReportPage;
        ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &frame, 0xE900, nullptr));
        // The page's starting request. Its subType and stock reappear in the cases that reuse the
        // page's own request, 27292 and 26233, so changing them here changes those expected rows.
        ChartOpenRequest start;
        start.openType = 96;
        start.stock = FixtureKey(0x1101, "600000");
        start.subType = 0x30006;
        // The qualified name calls CZqView's version directly, bypassing virtual dispatch, so the
        // request is stored without opening a chart through an override.
        page->CZqView::SetOpenRequest(start);
    }
    void TearDown() override
    {
        // The dialog hook is process-wide and would otherwise answer for later tests. The window
        // is then destroyed while its markets still exist.
        SetAddToBlockDialog(nullptr);
        frame.DestroyWindow();
        FreeAllMarkets();
        SetModuleFolder("");
    }
    // The one request the command opened, or none.
    std::vector<Opened> Run(UINT command, int startType = 96)
    {
        // Only the open type is put back before each command. The stock and subType stay as the
        // previous command left them, so the rows of the case table also rely on a report command
        // not altering the page's own request.
        page->GetOpenRequest()->openType = startType;
        page->opened.clear();
        page->OpenReportCommand(command);
        return page->opened;
    }

    MarketTempFolder folder;
    MainDataObject data;
    OwnedFrame frame;
    RecordingReportPage* page = nullptr;
};

}  // namespace

TEST_F(ReportCommandTest, EachCommandOpensItsRequest)
{
    // An empty name means the request must carry no block name. The market column is compared with
    // the type in the request's stock key, not with the code.
    struct Case {
        UINT command;
        char where;
        int32_t openType;
        uint32_t flags;
        uint16_t market;
        const char* name;
    } const cases[] = {
        {26202, 'R', 130, 0x8100, 0x1100, ""}, {26203, 'R', 130, 0x8100, 0x1101, ""},
        {26204, 'R', 130, 0x8100, 0x1102, ""}, {26205, 'R', 130, 0x8100, 0x1104, ""},
        {26206, 'R', 130, 0x8100, 0x1105, ""}, {26207, 'R', 130, 0x8100, 0x1103, ""},
        {26211, 'R', 130, 0x8100, 0x1200, ""}, {26212, 'R', 130, 0x8100, 0x1201, ""},
        {26213, 'R', 130, 0x8100, 0x1202, ""}, {26214, 'R', 130, 0x8100, 0x1204, ""},
        {26215, 'R', 130, 0x8100, 0x1205, ""}, {26216, 'R', 130, 0x8100, 0x1203, ""},
        {26221, 'R', 130, 0x8100, 0xFFFF, ""}, {26226, 'R', 130, 0x8100, 0xFFFF, ""},
        {26229, 'R', 131, 0x8A00, 0x1101, ""}, {26230, 'R', 131, 0x8B00, 0x1101, ""},
        {26231, 'R', 131, 0x8C00, 0x1101, ""}, {26232, 'R', 131, 0x8D00, 0x1101, ""},
        {27293, 'R', 272, 0x140, 0x1101, ""},  {27294, 'R', 272, 0x140, 0x1102, ""},
        {27295, 'R', 272, 0x140, 0x1103, ""},  {27302, 'R', 272, 0x140, 0x1201, ""},
        {27303, 'R', 272, 0x140, 0x1202, ""},  {27304, 'R', 272, 0x140, 0x1203, ""},
        {27292, 'R', 96, 0x30006, 0x1101, ""},                       // the page's request as it is
        {26241, 'R', 130, 0x8300, 0x1101, "三"},                     // user block 4 (自选板块 is 0)
        {27480, 'R', 130, 0x8300, 0x1101, "三"},                     // its alias
        {26268, 'R', 130, 0x8200, 0x1101, "芯片"},                   // system block, 概念板块's first
        {27500, 'R', 130, 0x8200, 0x1101, "芯片"},                   // its alias
        {26600, 'R', 130, 0x8100, 0x1101, ""},                       // a market category
        {26650, 'R', 130, 0x8100, 0x1102, ""},                       // a category of the second range
        {27831, 'R', 130, 0x8100, 0x1102, ""},                       // its alias (27831 - 1181)
        {27038, 'R', 130, 0x8300, 0x1101, "长线"},                   // 特别分类 key 1, a user block
        {27121, 'K', 272, 0x804A, 0x1102, ""},                       // ranking page: 27121 - 471
        {27209, 'R', 130, 0x8100, 0x1401, ""},                       // market 0x1400's first category
        {26233, 'D', 104, 0x30006, 0x1101, ""},                      // trade details of the page's stock
    };
    for (const Case& c : cases) {
        const std::vector<Opened> opened = Run(c.command);
        // The size is asserted before the first element is read. A command that opens nothing thus
        // ends the test with its number instead of indexing an empty vector.
        ASSERT_EQ(opened.size(), 1u) << c.command;
        EXPECT_EQ(opened[0].where, c.where) << c.command;
        EXPECT_EQ(opened[0].request.openType, c.openType) << c.command;
        EXPECT_EQ(opened[0].request.subType, c.flags) << c.command;
        EXPECT_EQ(opened[0].request.stock.type, c.market) << c.command;
        EXPECT_EQ(NameOf(opened[0].request), c.name) << c.command;
    }
    // The table compares only the market word of the stock key. Running the command again lets the
    // code be checked too, showing that the whole key was carried over.
    const std::vector<Opened> details = Run(26233);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].request.stock.GetCode(), "600000") << "without a table window: the page's own stock";
    // A report type 153 stays 153.
    const std::vector<Opened> kept = Run(26268, 153);
    // The same command gave 130 in the table, where the page started from type 96. Here Run sets
    // the page to 153 first, and that type has to survive.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].request.openType, 153);
}

// An empty result means that none of the three recording overrides was reached. It says nothing
// about changes to the page itself, which the star field test examines separately.
TEST_F(ReportCommandTest, CommandsThatOpenNothing)
{
    // 26576 names no category (market 0xFFFF); 27210 is past market 0x1400's categories.
    for (UINT command : {26576u, 26208u, 26210u, 26218u, 26227u, 27298u, 27281u, 27291u, 27210u, 27332u, 26234u})
        EXPECT_TRUE(Run(command).empty()) << command;
    // A user block index past the list leaves the request's name as it was, and it still opens.
    const std::vector<Opened> past = Run(26256);
    // Counting on from 26241 for block 4, command 26256 means block 19, while the list ends at
    // block 5. The request is still opened, with the user block flags and without a name.
    ASSERT_EQ(past.size(), 1u);
    EXPECT_EQ(NameOf(past[0].request), "");
    EXPECT_EQ(past[0].request.subType, 0x8300u);
}

TEST_F(ReportCommandTest, AStarFieldPageKeepsItsOpenType)
{
    // From type 96 this command opens a report, as the case table shows. From 114 nothing is
    // recorded, so the effect has to be looked for in the page's own request.
    EXPECT_TRUE(Run(26650, 114).empty()) << "the page opens the star field itself";
    EXPECT_EQ(page->GetOpenRequest()->openType, 114);
    // The stock began as 0x1101. The command belongs to the second category, hence 0x1102.
    EXPECT_EQ(page->GetOpenRequest()->stock.type, 0x1102);
    EXPECT_EQ(page->GetOpenRequest()->subType, 0x30006u) << "only the market word changes";
}

TEST_F(ReportCommandTest, TheAddToBlockDialogOpensOnlyAPlainBlockFile)
{
    // Without a table window the dialog's choice has no tab to name the block.
    SetAddToBlockDialog([](CWnd*, int) { return 2; });
    EXPECT_TRUE(Run(26236).empty());
    EXPECT_TRUE(Run(26264).empty());
    SetAddToBlockDialog([](CWnd*, int) { return IDCANCEL; });
    EXPECT_TRUE(Run(26236).empty());
}

TEST_F(ReportCommandTest, TheChosenTabNamesTheBlockOnlyAsAPlainFileName)
{
    // The file must be there before OpenChart makes the table window, as the test needs a current
    // tab whose name it can overwrite.
    WriteTestFile(std::string(GetFolderPath(kFolderSetting)) + "ReportTab.ini", "[1000]\r\nA股=82;100;1101\r\n");
    // The length is given because the content contains zero bytes. Built from the literal alone,
    // the string would end after two bytes instead of four.
    WriteTestFile(std::string(GetBlockFilePath("银行")), std::string("\x78\x03\0\0", 4));
    page->SetDataObject(&data);
    // The style bit is set before the chart opens, and the IsTableMode assertion below confirms
    // that the page really has a table and a grid to ask.
    page->m_nTableStyle |= 0x2;
    ChartOpenRequest report;
    report.openType = 130;
    report.subType = 0x8100;
    report.stock.type = 0x1101;
    page->OpenChart(report, 1, 1, 0, 0);
    ASSERT_TRUE(page->IsTableMode());
    // This points at the table's own tab item, so writing to its name changes what the next
    // command reads. No setter or repaint is involved.
    ReportTabItem* tab = page->GetTableWnd()->GetCurrentTabItem();
    ASSERT_NE(tab, nullptr);
    SetAddToBlockDialog([](CWnd*, int mode) { return mode == 8 || mode == 4 ? 2 : 0; });
    // The first three names carry a parent folder or a drive, which would lead out of the block
    // folder. The last is a plain name, but no block of that name is listed or written by this
    // test.
    for (const char* name : {"../x", "..\\x", "C:x", "没有"}) {
        // Copying one byte less than the array holds leaves its last byte alone, and strncpy fills
        // the rest with zeros, so nothing of a longer previous name remains.
        std::strncpy(tab->name, name, sizeof tab->name - 1);
        page->opened.clear();
        page->OpenReportCommand(26236);
        EXPECT_TRUE(page->opened.empty()) << name;
        const ChartOpenRequest& source = page->GetTableWnd()->GetGridTable()->GetReportRequest();
        EXPECT_EQ(NameOf(source), "") << "the grid source forgets the name";
    }
    std::strncpy(tab->name, "银行", sizeof tab->name - 1);
    page->opened.clear();
    // The accepting case comes after the refused names, on the same tab. It shows that a refusal
    // leaves nothing behind that would block a later good name.
    page->OpenReportCommand(26264);
    ASSERT_EQ(page->opened.size(), 1u);
    EXPECT_EQ(NameOf(page->opened[0].request), "银行");
    // The flags match those of the system block rows in the case table, since 银行 comes from
    // block.def and not from the user's list.
    EXPECT_EQ(page->opened[0].request.subType, 0x8200u);
    EXPECT_EQ(NameOf(page->GetTableWnd()->GetGridTable()->GetReportRequest()), "银行");
}
