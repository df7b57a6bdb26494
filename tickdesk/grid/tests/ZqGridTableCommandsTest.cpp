// The report table's grid commands, tab headings, column descriptions and block edits.
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "GridTableFixtures.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridPageServices.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/grid/SelfSelectedCodes.h"

namespace {

using ReportCommandTest = GridTableTest;

// The style commands are exclusive: choosing one must clear what the others left behind.
TEST_F(ReportCommandTest, LineStyleCommandsSetTheStyleBits)
{
    Open("10058,10047", MakeStocks(2));
    const struct {
        UINT id;
        uint32_t bits;
    } cases[] = {{27435, 0x2}, {27436, 0x4}, {27437, 0x8}, {27438, 0x4001}};
    for (const auto& c : cases) {
        // Raising the whole 0x400F mask first makes the check strict. For 27435 the masked style
        // has to fall from 0x400F to 0x2, so a command that merely added its bit would fail.
        table.SetGridStyle(table.GetGridStyle() | 0x400F);
        table.OnGridCommand(c.id);
        EXPECT_EQ(table.GetGridStyle() & 0x400F, c.bits) << c.id;
    }
}

TEST_F(ReportCommandTest, ColumnIdsAreDescribedByTheirFirstThreeNames)
{
    // The expected text is built from the dictionary's names, so renaming a column does not break
    // the test.
    const std::string three = std::string(GetColumnName(10049)) + "," + std::string(GetColumnName(10050)) + "," +
                              std::string(GetColumnName(10051));
    // A fourth id adds "..." instead of its name, while exactly three ids get no dots. Id 1 in the
    // last check leaves neither a name nor a stray comma.
    EXPECT_EQ(std::string(table.DescribeColumnIds("10049,10050,10051,10052")), three + "...");
    EXPECT_EQ(std::string(table.DescribeColumnIds("10049,10050,10051")), three);
    EXPECT_EQ(std::string(table.DescribeColumnIds("")), "");
    EXPECT_EQ(std::string(table.DescribeColumnIds("1,10049")), std::string(GetColumnName(10049)));
}

TEST_F(ReportCommandTest, TabHeadingsFallBackToTheMarketsTemplate)
{
    CString name;
    EXPECT_EQ(table.GetTabHeading(&name, "缺省"), 0);  // no tab key
    table.SetTabKey("tab1");
    // The low byte counts as well as the high one: 0x1140, 0x1103 and 0x1101 give three different
    // headings. The last row repeats 0x2100 under another scope and gets 股票 instead of 港股, so the
    // scope is weighed too.
    const struct {
        uint32_t scope;
        MarketType word;
        const char* heading;
    } cases[] = {
        {kScopeMarket, 0x2100, "港股"}, {kScopeMarket, 0x5100, "股票"}, {kScopeMarket, 0x5200, "期货"},
        {kScopeMarket, 0x4100, "期货"}, {kScopeMarket, 0x8100, "外汇"}, {kScopeMarket, 0x1140, "基金"},
        {kScopeMarket, 0x1103, "债券"}, {kScopeMarket, 0x1101, "股票"}, {kScopeStockList, 0x2100, "股票"},
    };
    for (const auto& c : cases) {
        SetRequest(c.scope, c.word);
        // A return of 0 is not a failure here: the name is filled in, but from the market's
        // template instead of a heading the user chose.
        EXPECT_EQ(table.GetTabHeading(&name, "缺省"), 0);
        EXPECT_EQ(std::string(name), c.heading) << std::hex << c.word;
    }
    // A stored heading equal to the default passed in counts as no heading, so the call still
    // returns 0 with the template's 港股.
    AfxGetApp()->WriteProfileString("报表TAB对应的抬头", "tab1", "缺省");
    SetRequest(kScopeMarket, 0x2100);
    EXPECT_EQ(table.GetTabHeading(&name, "缺省"), 0);
    EXPECT_EQ(std::string(name), "港股");
    table.SaveTabHeading("我的");
    EXPECT_EQ(table.GetTabHeading(&name, "缺省"), 1);
    EXPECT_EQ(std::string(name), "我的");
    // The saved heading is also looked up directly in the profile, which pins the section name
    // (tab key first) that existing settings depend on.
    EXPECT_EQ(std::string(AfxGetApp()->GetProfileString("tab1-报表标签设置", "tab1", "")), "我的");
    // A template name outranks the saved heading: 我的 is still stored, yet "set" comes back.
    table.SetTemplateName("set");
    EXPECT_EQ(table.GetTabHeading(&name, "缺省"), 1);
    EXPECT_EQ(std::string(name), "set");
}

std::vector<StockKey> Members(const char* block)
{
    std::vector<StockKey> members;
    // A failed read marks the test as failed but does not stop it, so callers assert the size
    // before they index the result.
    EXPECT_TRUE(ReadBlockMembers(GetBlockFilePath(block), members));
    return members;
}

TEST_F(ReportCommandTest, BlockEditsReplaceTheBlockWhole)
{
    const char block[] = "排序板块";
    const auto list = MakeStocks(5);
    ASSERT_NE(GetPublicData()->AddStocksToBlock(block, kBlockCreate, nullptr, nullptr, FALSE), 0);
    SetRequest(kScopeBlock, 0x1400, block);
    Open("10058,10047", list);
    std::vector<StockEntry*> initial(table.GetRowStocks());
    // The five stocks must be in the file before the reader starts, because the reader counts a
    // list of any other size as a bad read.
    ASSERT_EQ(table.StoreBlock(block, initial), 5);

    // A reader polling the file while it is rewritten finds a whole list every time.
    std::atomic<bool> stop{false};
    // Counts failed and partial reads as well as empty ones.
    std::atomic<int> emptyReads{0};
    std::thread reader([&] {
        while (!stop) {
            std::vector<StockKey> seen;
            if (!ReadBlockMembers(GetBlockFilePath(block), seen) || seen.size() != 5)
                ++emptyReads;
        }
    });
    const int first = table.GetFixedRowCount();
    // The fourth stock goes to the second place and those between move down by one: 0,1,2,3,4
    // becomes 0,3,1,2,4. The file is read back, so the move has to reach the block and not just
    // the screen.
    ASSERT_EQ(table.MoveRow(first + 3, first + 1), TRUE);
    const auto moved = Members(block);
    ASSERT_EQ(moved.size(), 5u);
    EXPECT_EQ(moved[0], list[0]->key);
    EXPECT_EQ(moved[1], list[3]->key);
    EXPECT_EQ(moved[2], list[1]->key);
    EXPECT_EQ(moved[3], list[2]->key);
    EXPECT_EQ(moved[4], list[4]->key);
    // Moving a row onto itself, or to a row past the end, is refused with FALSE.
    EXPECT_EQ(table.MoveRow(2, 2), FALSE);
    EXPECT_EQ(table.MoveRow(2, 99), FALSE);
    stop = true;
    // Joining before the counter is read makes the count final, and ends the thread while the
    // locals it captured by reference still exist.
    reader.join();
    EXPECT_EQ(emptyReads.load(), 0);
}

TEST_F(ReportCommandTest, RemovingSelectedRowsKeepsTheOthersInOrder)
{
    const char block[] = "删除板块";
    const auto list = MakeStocks(5);
    ASSERT_NE(GetPublicData()->AddStocksToBlock(block, kBlockCreate, nullptr, nullptr, FALSE), 0);
    SetRequest(kScopeBlock, 0x1400, block);
    Open("10058,10047", list);
    const int first = table.GetFixedRowCount();
    // Ties row numbers to stocks: with list[0] on the first row, the rows selected below hold
    // list[1] and list[3].
    ASSERT_EQ(table.GetStockAtRow(first), list[0]);
    for (int row : {first + 1, first + 3})
        for (int col = 0; col < table.GetColumnCount(); ++col)
            table.GetCell(row, col)->state |= kCellSelected;
    // The result is the number of stocks left, 3 of 5, not the two removed.
    EXPECT_EQ(table.RemoveSelectedFromBlock(block), 3);
    const auto members = Members(block);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0], list[0]->key);
    EXPECT_EQ(members[1], list[2]->key);
    EXPECT_EQ(members[2], list[4]->key);
}

TEST_F(ReportCommandTest, MinusTogglesPageTurningAndF12AsksForTrading)
{
    // Stands in for the active frame and records the wParam of each WM_COMMAND before normal
    // handling goes on.
    struct Frame : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_COMMAND)
                commands.push_back(wParam);
            return CWnd::WindowProc(message, wParam, lParam);
        }
        std::vector<WPARAM> commands;
    } frame;
    frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
    Open("10058,10047", MakeStocks(3));
    EXPECT_EQ(table.GetAutoPageCode(), -1);
    table.SendMessage(WM_KEYDOWN, VK_OEM_MINUS, 0);
    EXPECT_EQ(table.GetAutoPageCode(), 3);
    // KillTimer succeeds only for a timer that exists, so this line proves the timer ran and also
    // removes it. Paging is therefore set again below before the numeric pad's minus is tried.
    EXPECT_TRUE(::KillTimer(table.m_hWnd, kReportAutoPageTimer));  // the timer ran
    table.SetAutoPage(3);
    table.SendMessage(WM_KEYDOWN, VK_SUBTRACT, 0);
    EXPECT_EQ(table.GetAutoPageCode(), -1);
    // Nothing in the test killed the timer this time, so a FALSE here means the table stopped it
    // itself.
    EXPECT_FALSE(::KillTimer(table.m_hWnd, kReportAutoPageTimer));  // and is stopped

    activeFrame = &frame;
    table.SendMessage(WM_KEYDOWN, VK_F12, 0);
    // Windows delivers F10 as a system key, hence WM_SYSKEYDOWN instead of WM_KEYDOWN.
    table.SendMessage(WM_SYSKEYDOWN, VK_F10, 0);
    // The pointer goes back to the host before the local frame is destroyed, so it does not
    // outlive its target.
    activeFrame = &host;
    // Compares order and the full wParam: a notification code in the high word would make the
    // values differ.
    EXPECT_EQ(frame.commands, (std::vector<WPARAM>{kTradeCommand, kStockInfoCommand}));
    frame.DestroyWindow();
}

TEST_F(ReportCommandTest, SelfSelectedStocksAreKeptWithTheirMarket)
{
    RegisterFixtureMarkets();
    StockEntry* pufa = FindStockByCode("600000", 0x1100, kSearchCode | kSearchNoFallback, false);
    StockEntry* shenzhen = FindStockByCode("000001", 0x1200, kSearchCode | kSearchNoFallback, false);
    ASSERT_TRUE(pufa != nullptr && shenzhen != nullptr);
    const CString selfName = GetPublicData()->GetSelfBlockName();
    // When no name is configured for the self-selected block, the test uses 自选板块.
    const CString block = selfName.IsEmpty() ? CString("自选板块") : selfName;
    ASSERT_NE(GetPublicData()->AddStocksToBlock(block, kBlockCreate, nullptr, nullptr, FALSE), 0);
    CPtrArray held;
    held.Add(pufa);
    held.Add(shenzhen);
    ASSERT_EQ(GetPublicData()->ReplaceBlockStocks(block, held), 2);
    // The lookups below follow the block as it was when last loaded here, so the load is repeated
    // after the block is replaced further down.
    LoadSelfSelectedCodeMap();
    EXPECT_TRUE(IsSelfSelectedCode("600000"));
    EXPECT_TRUE(IsSelfSelectedCode("000001"));  // a code alone matches any market
    EXPECT_FALSE(IsSelfSelectedCode("600001"));
    EXPECT_TRUE(IsSelfSelectedStock(shenzhen->key));
    // Only the market type of the copied key changes. The code "000001" still matches by itself,
    // but the stock check has to tell the two apart.
    StockKey shanghaiIndex = shenzhen->key;
    shanghaiIndex.type = 0x1100;  // Shanghai "000001": another stock with the same code
    EXPECT_FALSE(IsSelfSelectedStock(shanghaiIndex));
    CPtrArray none;
    // Here 0 is the count of an emptied block, just as 2 was the count above.
    ASSERT_EQ(GetPublicData()->ReplaceBlockStocks(block, none), 0);
    LoadSelfSelectedCodeMap();
    EXPECT_FALSE(IsSelfSelectedCode("600000"));
    FreeAllMarkets();
}

}  // namespace

namespace {

// A table whose title is a block name and whose message boxes the test answers.
class TitledTable : public ListTable {
public:
    CString GetTitle() override { return title; }
    // Answers at once with IDOK, so no modal box can hang the test, and keeps the text.
    int ShowGridMessage(LPCSTR text, LPCSTR, UINT) override
    {
        messages.emplace_back(text);
        return IDOK;
    }
    CString title;
    std::vector<std::string> messages;
};

// Reads in binary mode so line ends are compared exactly as written. A file that cannot be opened
// gives an empty string, the same as an empty file.
std::string FileBytes(const std::string& path)
{
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

using ReportExportTest = GridTableTest;

TEST_F(ReportExportTest, ExportNamesStayInsideTheGridFolder)
{
    TitledTable titled;
    const std::string folderPath = static_cast<LPCSTR>(GetFolderPath(kFolderSaveGridInfo));
    // The title tries to climb two folders up. The result must still begin with the grid folder
    // and hold no backslash after it, which leaves a single file name.
    titled.title = "..\\..\\evil";
    const std::string path = static_cast<LPCSTR>(titled.GetExportPath());
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.compare(0, folderPath.size(), folderPath), 0);
    EXPECT_EQ(path.find('\\', folderPath.size()), std::string::npos) << path;
    titled.title = "报价表";
    EXPECT_EQ(std::string(titled.GetExportPath()), folderPath + "报价表.TXT");
}

TEST_F(ReportExportTest, RowStocksAreWrittenOnePerLine)
{
    const auto list = MakeStocks(2);
    Open("10058,10047", list);
    const std::string path = folder.Path() + "stocks.txt";
    ASSERT_EQ(table.ExportRowStocks(path.c_str()), TRUE);
    // 4353 is 0x1101 in decimal. Lines end in a bare "\n", the last one included.
    EXPECT_EQ(FileBytes(path), "4353 600000 S600000\n4353 600001 S600001\n");
}

}  // namespace

namespace {

// What the settings dialogs' hook was handed, and what it did to the records.
struct SettingsHookCalls {
    std::vector<GridColumnEntry> columns;
    std::string field;
    int fieldRuns = 0;
    // What both hooks return. It also decides whether the column format hook edits the property
    // record.
    INT_PTR answer = IDOK;
};
// Global because the hook lambdas capture nothing. SetUp resets it, so calls from one test do not
// leak into the next.
SettingsHookCalls g_hook;

class ReportSettingsHookTest : public GridTableTest {
protected:
    void SetUp() override
    {
        GridTableTest::SetUp();
        g_hook = SettingsHookCalls{};
        // The hooks are shared beyond this fixture, so the current ones are saved before being
        // replaced and put back in TearDown.
        saved = GetGridSettingsDialogs();
        GridSettingsDialogs dialogs;
        dialogs.runFields = [](CWnd*, CString&) -> INT_PTR {
            ++g_hook.fieldRuns;
            return g_hook.answer;
        };
        dialogs.runColumnFormat = [](CWnd*, const std::vector<GridColumnEntry>& columns, LPCSTR field) -> INT_PTR {
            g_hook.columns = columns;
            g_hook.field = field;
            // Imitates a dialog: the record of column 10057 changes on IDOK and stays untouched on
            // cancel.
            if (g_hook.answer == IDOK) {
                GetColProperty(10057)->width = 12;
                GetColProperty(10057)->colourId = GetPublicData()->GetColorList().GetAt(2)->id;
            }
            return g_hook.answer;
        };
        SetGridSettingsDialogs(dialogs);
    }
    void TearDown() override
    {
        SetGridSettingsDialogs(saved);
        GridTableTest::TearDown();
    }
    GridSettingsDialogs saved;
};

}  // namespace

TEST_F(ReportSettingsHookTest, ColumnFormatHandsTheColumnsAndTakesWidthAndColourBack)
{
    Open("10058,10047,10057", MakeStocks(2));
    const int before = table.GetColumnWidth(2);
    ColumnDescriptor* column = table.GetColumnObject(2);
    ASSERT_NE(column, nullptr);
    // The descriptor holds a pointer to its colour. The test therefore checks both that the
    // pointer moved and that the new target has the chosen value.
    COLORREF* colourBefore = column->textColour;
    g_hook.answer = IDCANCEL;
    // Names the column the format command acts on. It stays set for the second command, yet the
    // hook is handed the whole column list.
    table.SetMenuColumn(2);
    table.OnGridCommand(kColumnFormatCommand);
    EXPECT_EQ(g_hook.field, "涨幅%");
    ASSERT_EQ(g_hook.columns.size(), 3u);
    EXPECT_EQ(g_hook.columns[0].id, 10058);
    EXPECT_EQ(g_hook.columns[2].name, CString("涨幅%"));
    EXPECT_EQ(table.GetColumnWidth(2), before) << "cancelled: nothing reapplied";

    g_hook.answer = IDOK;
    table.OnGridCommand(kColumnFormatCommand);
    EXPECT_GT(table.GetColumnWidth(2), before);
    EXPECT_NE(column->textColour, colourBefore);
    EXPECT_EQ(*column->textColour, GetPublicData()->GetColorList().GetAt(2)->color);
}

TEST_F(ReportSettingsHookTest, FieldsDialogRunsAndItsCancelChangesNothing)
{
    Open("10058,10047", MakeStocks(1));
    g_hook.answer = IDCANCEL;
    // The hook must run exactly once, and its cancel must leave both columns in place.
    table.OnGridCommand(kFieldsCommand);
    EXPECT_EQ(g_hook.fieldRuns, 1);
    EXPECT_EQ(table.GetColumnCount(), 2);
}

namespace {
class SavedGroupSource : public GridTemplateSource {
public:
    int LoadTemplateNames(CStringArray& names) override
    {
        names.RemoveAll();
        names.Add("我的字段");
        return 1;
    }
    // Returns the number of columns in the group, or 0 for a name it does not know.
    int LoadTemplateByName(LPCSTR name, CString* columns) override
    {
        if (CString(name) != "我的字段")
            return 0;
        *columns = "10058,10047,10070";
        return 3;
    }
};
}  // namespace

// The quote report's way: columns added by id, the list text left empty. The saved group
// must still give the table its columns and headings; a group naming no known column keeps
// the shown ones.
TEST_F(ReportSettingsHookTest, ATableBuildingItsOwnColumnsTakesTheSavedGroup)
{
    struct Case {
        const char* columns;
        std::vector<int> shown;
    };
    // The first case swaps 10057 for 10070. In the second neither id is known, so the three
    // columns added by hand must survive.
    for (const Case& c : {Case{"10058,10047,10070", {10058, 10047, 10070}}, Case{"1,65000", {10058, 10047, 10057}}}) {
        CZqGridTable plain;
        // The table lives on the stack, so it must not delete itself when its window is destroyed.
        plain.SetAutoDelete(false);
        ASSERT_NE(plain.Create(CRect(0, 0, 500, 300), &host, 0), 0);
        for (int id : {10058, 10047, 10057})
            plain.AddColumnById(id);
        ReportTabSetting setting;
        setting.flags = kInitColumns;
        setting.rows = 1;
        setting.fixedRows = 1;
        ASSERT_EQ(plain.InitTable(&setting), 0);
        struct Source : GridTemplateSource {
            const char* columns;
            explicit Source(const char* text) : columns(text) {}
            int LoadTemplateByName(LPCSTR name, CString* out) override
            {
                if (CString(name) != "我的字段")
                    return 0;
                *out = columns;
                // Reports 3 even for "1,65000", so the table cannot rely on this count to notice
                // that a group has no usable column.
                return 3;
            }
        };
        auto previous = ReplaceGridTemplateSource(std::make_unique<Source>(c.columns));
        // Starts from the installed hooks and replaces just one. The fixture's TearDown restores
        // the originals.
        GridSettingsDialogs dialogs = GetGridSettingsDialogs();
        dialogs.runFields = [](CWnd*, CString& group) -> INT_PTR {
            group = "我的字段";
            return IDOK;
        };
        SetGridSettingsDialogs(dialogs);
        plain.OnGridCommand(kFieldsCommand);
        ReplaceGridTemplateSource(std::move(previous));
        std::vector<int> shown;
        for (int col = 0; col < plain.GetColumnCount(); ++col) {
            ColumnDescriptor* column = plain.GetColumnObject(col);
            ASSERT_NE(column, nullptr) << c.columns << " column " << col;
            // The heading cell must carry the very descriptor the column uses; equal contents
            // would not be enough.
            EXPECT_EQ(plain.GetItemData(0, col), column) << "the heading cell of column " << col;
            EXPECT_FALSE(column->GetHeadingText().IsEmpty());
            shown.push_back(column->ColumnId());
        }
        EXPECT_EQ(shown, c.shown) << c.columns;
        plain.DestroyWindow();
    }
}

TEST_F(ReportSettingsHookTest, TheGroupTheFieldsDialogSavedIsShown)
{
    Open("10058,10047", MakeStocks(1));
    auto previous = ReplaceGridTemplateSource(std::make_unique<SavedGroupSource>());
    GridSettingsDialogs dialogs = GetGridSettingsDialogs();
    dialogs.runFields = [](CWnd*, CString& group) -> INT_PTR {
        group = "我的字段";
        return IDOK;
    };
    SetGridSettingsDialogs(dialogs);
    table.OnGridCommand(kFieldsCommand);
    // The previous source returns before the assertions, so a failing one cannot leave this source
    // behind for later tests.
    ReplaceGridTemplateSource(std::move(previous));
    ASSERT_EQ(table.GetColumnCount(), 3);
    ASSERT_NE(table.GetColumnObject(2), nullptr);
    EXPECT_EQ(table.GetColumnObject(2)->ColumnId(), 10070);
}
