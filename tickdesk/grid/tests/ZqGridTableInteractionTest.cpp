// The report table's keys past the grid's, its double click, its column menu with the
// templates, and the grid-line choice kept in the colour template.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "GridTableFixtures.h"
#include "chartlib/indicators/tests/SeriesFixture.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/Menu.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/skin/VelTabCtrl.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/GridLinkedTable.h"
#include "tickdesk/grid/GridPageServices.h"

namespace {

// The pages as a table sees them: what it asked to open and which keys reached the view.
struct RecordingPages : GridPageServices {
    CWnd* FindPageFrame(int pageType, BOOL) override
    {
        frameTypes.push_back(pageType);
        return frame;
    }
    CWnd* GetFrameActiveView(CWnd*) override { return view; }
    int OpenStockAnalysisPage(const StockEntry* stock, CZqGridTable* table, CWnd*, int flags) override
    {
        opened.push_back({stock, table, flags});
        return 1;
    }
    struct Opened {
        const StockEntry* stock;
        CZqGridTable* table;
        int flags;
    };
    std::vector<Opened> opened;
    std::vector<int> frameTypes;
    CWnd* frame = nullptr;
    CWnd* view = nullptr;
};

// A window recording the messages it is sent or posted.
struct Recorder : CWnd {
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || message == WM_KEYDOWN)
            seen.push_back({message, wParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<UINT, WPARAM>> seen;
};

void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

class ReportInteractionTest : public GridTableTest {
protected:
    void SetUp() override
    {
        GridTableTest::SetUp();
        auto owned = std::make_unique<RecordingPages>();
        pages = owned.get();
        previous = ReplaceGridPageServices(std::move(owned));
        frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
        view.CreateEx(0, nullptr, "view", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
        pages->frame = &frame;
        pages->view = &view;
    }
    void TearDown() override
    {
        ReplaceGridPageServices(std::move(previous));
        frame.DestroyWindow();
        view.DestroyWindow();
        GridTableTest::TearDown();
    }
    // A table window under parent with one heading row and the columns of the list.
    static void MakeTable(CZqGridTable& made, CWnd* parent, UINT id, const char* columns)
    {
        made.SetAutoDelete(false);
        ASSERT_NE(made.Create(CRect(0, 0, 500, 300), parent, id), 0);
        ReportTabSetting setting;
        setting.rows = 1;
        setting.fixedRows = 1;
        setting.columnList = columns;
        ASSERT_EQ(made.InitTable(&setting), 0);
    }

    RecordingPages* pages = nullptr;
    std::unique_ptr<GridPageServices> previous;
    Recorder frame;
    Recorder view;
};

TEST_F(ReportInteractionTest, EnterOpensTheFocusRowsStockOrAsksForTechnicalAnalysis)
{
    const auto list = MakeStocks(3);
    Open("10058,10047", list);
    const int first = table.GetFixedRowCount();
    table.SetFocusCell(first + 1, 1);
    table.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(pages->opened.size(), 1u);
    EXPECT_EQ(pages->opened[0].stock, list[1]);
    EXPECT_EQ(pages->opened[0].table, &table);
    EXPECT_EQ(pages->opened[0].flags, kDoubleClickFromEnter);

    // Preferring technical analysis posts its command to the active frame instead.
    const std::string filterMenu = SettingPath() + "FilterMenu.cfg";
    ::WritePrivateProfileStringA("选项", "是否优先打开技术分析图", "1", filterMenu.c_str());
    activeFrame = &frame;
    table.SendMessage(WM_KEYDOWN, VK_F5, 0);
    Pump();
    activeFrame = &host;
    EXPECT_EQ(pages->opened.size(), 1u);
    EXPECT_EQ(frame.seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, 30222}}));
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, filterMenu.c_str());

    // A press on a row makes its stock the current one of the display settings.
    RECT cell;
    ASSERT_TRUE(table.GetCellRect(first + 2, 1, &cell));
    table.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 3, cell.top + 3));  // ends a drag the press may start
    table.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 3, cell.top + 3));
    Pump();
    EXPECT_EQ(std::string(GetPublicData()->m_researchStockCode), "600002");
    EXPECT_EQ(std::string(GetPublicData()->m_researchStockName), "S600002");
    EXPECT_EQ(GetPublicData()->m_researchStockMarket, list[2]->key.type);

    // A double click on the heading opens nothing.
    ::WritePrivateProfileStringA("选项", "是否优先打开技术分析图", "0", filterMenu.c_str());
    table.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(40, 2));
    EXPECT_EQ(pages->opened.size(), 1u);
}

TEST_F(ReportInteractionTest, F3AndF4GoToTheCurrentPagesView)
{
    Open("10058,10047", MakeStocks(2));
    table.SendMessage(WM_KEYDOWN, VK_F3, 0);
    table.SendMessage(WM_KEYDOWN, VK_F4, 0);
    EXPECT_EQ(view.seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, VK_F3}, {WM_KEYDOWN, VK_F4}}));
    EXPECT_EQ(pages->frameTypes, (std::vector<int>{-1, -1}));
    // F6 asks the chart-switch page's frame; its view is no page view, so nothing runs.
    table.SendMessage(WM_KEYDOWN, VK_F6, 0);
    EXPECT_EQ(pages->frameTypes.back(), 26201);
}

// A skinned tab holding the table: it answers the keys it is offered, once the message is
// known to come from this process.
struct KeyTab : CVelTabCtrl {
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == GetRegisteredMessageId(kMsgParent)) {
            if (!AcceptRegisteredMessage(m_hWnd, message, wParam, lParam))
                return 0;
            const MSG* record = reinterpret_cast<const MSG*>(lParam);
            offered.push_back(record->message == WM_KEYDOWN ? record->wParam : 0);
            return answer;
        }
        return CVelTabCtrl::WindowProc(message, wParam, lParam);
    }
    std::vector<WPARAM> offered;
    LRESULT answer = 1;
};

TEST_F(ReportInteractionTest, AKeyTheParentTakesIsNotHandledAgain)
{
    KeyTab tab;
    ASSERT_TRUE(tab.Create(WS_CHILD, CRect(0, 0, 400, 300), &host, 1));
    ListTable child;
    child.SetAutoDelete(false);
    ASSERT_NE(child.Create(CRect(0, 0, 300, 200), &tab, 2), 0);
    child.SendMessage(WM_KEYDOWN, VK_OEM_MINUS, 0);
    EXPECT_EQ(tab.offered, (std::vector<WPARAM>{VK_OEM_MINUS}));
    EXPECT_EQ(child.GetAutoPageCode(), -1);  // taken by the tab
    tab.answer = 0;
    child.SendMessage(WM_KEYDOWN, VK_OEM_MINUS, 0);
    EXPECT_EQ(child.GetAutoPageCode(), 3);  // refused: the table turns pages
    // A sender outside the register is not read.
    tab.offered.clear();
    MSG forged = {};
    forged.message = WM_KEYDOWN;
    tab.SendMessage(GetRegisteredMessageId(kMsgParent), 0, reinterpret_cast<LPARAM>(&forged));
    EXPECT_TRUE(tab.offered.empty());
    // A table whose parent takes no keys offers none.
    table.SendMessage(WM_KEYDOWN, VK_F3, 0);
    EXPECT_TRUE(tab.offered.empty());
    child.DestroyWindow();
    tab.DestroyWindow();
}

// Two column templates, as the template files would give them.
struct TwoTemplates : GridTemplateSource {
    int LoadTemplateNames(CStringArray& names) override
    {
        names.RemoveAll();
        names.Add("甲");
        names.Add("乙");
        return 2;
    }
    int LoadTemplateByName(LPCSTR name, CString* columns) override
    {
        const std::string n = name;
        *columns = n == "甲" ? "10058,10047" : n == "乙" ? "10058,10047,10049,10050,10051" : "";
        return columns->IsEmpty() ? 0 : 1;
    }
};

// A quote report as the column menu knows it, reading back the menu it would show.
class CGridTableReport : public ListTable {
    DECLARE_DYNAMIC(CGridTableReport)
public:
    void TrackGridMenu(UINT menuId, CMenu* popup, CPoint) override
    {
        shownMenu = menuId;
        items.clear();
        for (int i = 0; popup != nullptr && i < popup->GetMenuItemCount(); ++i) {
            CString text;
            popup->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            const UINT id = popup->GetMenuItemID(i);
            const bool checked = (popup->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0;
            items.push_back({id, std::string(text), checked});
        }
    }
    struct Item {
        UINT id;
        std::string text;
        bool checked;
        bool operator==(const Item& o) const { return id == o.id && text == o.text && checked == o.checked; }
    };
    UINT shownMenu = 0;
    std::vector<Item> items;
};
IMPLEMENT_DYNAMIC(CGridTableReport, CZqGridTable)

TEST_F(ReportInteractionTest, AHeadingRightClickShowsTheFieldGroupsWithTheTemplates)
{
    auto previousTemplates = ReplaceGridTemplateSource(std::make_unique<TwoTemplates>());
    CGridTableReport report;
    MakeTable(report, &host, 3, "10058,10047,10049");
    report.SetTabKey("tab1");
    report.SetTemplateName("乙");

    // The plain table is no quote report: no menu.
    table.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 2));
    report.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 2));
    ASSERT_EQ(report.shownMenu, kColumnMenuId);
    const std::string names = std::string(GetColumnName(10058)) + "," + std::string(GetColumnName(10047));
    const std::string three = names + "," + std::string(GetColumnName(10049)) + "...";
    EXPECT_EQ(report.items, (std::vector<CGridTableReport::Item>{{kFieldsCommand, "设置显示字段", false},
                                                                 {27448, "甲:" + names, false},
                                                                 {27449, "乙:" + three, true},
                                                                 {0, "", false},
                                                                 {kAddFormulaColumnsCommand, "添加指标列...", false}}));

    // Choosing a template rebuilds the columns from its list and keeps it as the tab's.
    report.OnGridCommand(27448);
    EXPECT_EQ(report.GetColumnCount(), 2);
    EXPECT_EQ(report.GetColumnDescriptorCount(), 2);
    CString heading;
    EXPECT_EQ(report.GetTabHeading(&heading, "缺省"), 1);
    EXPECT_EQ(std::string(heading), "甲");
    // A name that is no template changes nothing.
    report.SetDisplayMode("丙");
    EXPECT_EQ(report.GetColumnCount(), 2);
    EXPECT_EQ(std::string(report.GetDisplayMode()), "甲");

    // The tab's template and key travel with the page; a loaded template is applied.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        report.SetTemplateName("乙");
        report.SerializeTab(ar);
        ar.Close();
    }
    file.SeekToBegin();
    CGridTableReport loaded;
    MakeTable(loaded, &host, 6, "10058");
    {
        CArchive ar(&file, CArchive::load);
        loaded.SerializeTab(ar);
    }
    EXPECT_EQ(std::string(loaded.GetTabKey()), "tab1");
    EXPECT_EQ(loaded.GetColumnCount(), 5);
    loaded.DestroyWindow();
    report.DestroyWindow();
    ReplaceGridTemplateSource(std::move(previousTemplates));
}

TEST_F(ReportInteractionTest, FormulaColumnsBelongToTheColumnSetTheyWereAddedTo)
{
    SeriesFormulas formulas;
    formulas.Add("TWO", 1, "A:CLOSE;B:A*N;", {{"N", 2}});
    formulas.Add("NOLINE", 1, "X:=CLOSE;");
    auto previousTemplates = ReplaceGridTemplateSource(std::make_unique<TwoTemplates>());
    for (const char* set : {"甲", "乙"})
        AfxGetApp()->WriteProfileString(kFormulaColumnsSection, set, nullptr);
    CGridTableReport report;
    MakeTable(report, &host, 3, "10058,10047,10049");
    report.SetTabKey("formulaTab");
    report.OnGridCommand(27448);  // 甲: code and name
    ASSERT_EQ(report.GetColumnCount(), 2);

    // A name no formula has, or a formula without a drawn line, leaves the columns as they are.
    EXPECT_EQ(report.AddFormulaColumns("NOSUCH"), 0);
    EXPECT_EQ(report.AddFormulaColumns("NOLINE"), 0);
    EXPECT_EQ(report.GetColumnCount(), 2);
    EXPECT_EQ(std::string(AfxGetApp()->GetProfileString(kFormulaColumnsSection, "甲", "")), "");

    // The drawn lines follow the set's own columns, headed by the lines' names.
    ASSERT_EQ(report.AddFormulaColumns("TWO"), 1);
    ASSERT_EQ(report.GetColumnCount(), 4);
    EXPECT_EQ(report.GetColumnIndexById(kColFirstFormula), 2);
    EXPECT_EQ(std::string(report.GetColumnObject(3)->GetHeadingText()), "B");
    EXPECT_EQ(std::string(AfxGetApp()->GetProfileString(kFormulaColumnsSection, "甲", "")), "TWO");
    EXPECT_TRUE(report.CanSortColumn(0, 2)) << "the report orders its rows by the values it calculates";
    report.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 2));
    ASSERT_FALSE(report.items.empty());
    EXPECT_EQ(report.items.back().id, kRemoveFormulaColumnsCommand);

    // Another set shows its own columns only; back on the first one its formula comes again.
    report.OnGridCommand(27449);
    EXPECT_EQ(report.GetColumnCount(), 5);
    EXPECT_LT(report.GetColumnIndexById(kColFirstFormula), 0);
    EXPECT_TRUE(report.GetRowFormulaName().IsEmpty());
    report.OnGridCommand(27448);
    EXPECT_EQ(report.GetColumnCount(), 4);
    EXPECT_EQ(report.GetColumnIndexById(kColFirstFormula + 1), 3);

    // Removed, the set forgets its formula.
    report.OnGridCommand(kRemoveFormulaColumnsCommand);
    EXPECT_EQ(report.GetColumnCount(), 2);
    EXPECT_EQ(std::string(AfxGetApp()->GetProfileString(kFormulaColumnsSection, "甲", "")), "");
    report.OnGridCommand(27449);
    report.OnGridCommand(27448);
    EXPECT_EQ(report.GetColumnCount(), 2);
    report.DestroyWindow();
    ReplaceGridTemplateSource(std::move(previousTemplates));
}

TEST_F(ReportInteractionTest, TwoReportsShowingDifferentFormulasEachHeadTheirOwnLines)
{
    SeriesFormulas formulas;
    formulas.Add("TWO", 1, "A:CLOSE;B:A*N;", {{"N", 2}});
    formulas.Add("WIDE", 1, "FIRSTLINE:CLOSE;SECONDLINE:CLOSE*2;THIRDLINE:CLOSE*3;");
    auto previousTemplates = ReplaceGridTemplateSource(std::make_unique<TwoTemplates>());
    for (const char* set : {"甲", "乙"})
        AfxGetApp()->WriteProfileString(kFormulaColumnsSection, set, nullptr);
    const CString sharedHeading = GetColumnName(kColFirstFormula);
    CGridTableReport one;
    CGridTableReport two;
    MakeTable(one, &host, 3, "10058,10047,10049");
    MakeTable(two, &host, 4, "10058,10047,10049");
    one.SetTabKey("formulaOne");
    two.SetTabKey("formulaTwo");
    one.OnGridCommand(27448);  // 甲: code and name
    two.OnGridCommand(27449);  // 乙: code, name and price
    ASSERT_EQ(one.AddFormulaColumns("TWO"), 1);
    ASSERT_EQ(two.AddFormulaColumns("WIDE"), 1);

    auto heading = [](CGridTableReport& report, int line) {
        const int col = report.GetColumnIndexById(kColFirstFormula + line);
        ColumnDescriptor* column = col >= 0 ? report.GetColumnObject(col) : nullptr;
        return column != nullptr ? std::string(column->GetHeadingText()) : std::string("(none)");
    };
    auto expectOwn = [&](CGridTableReport& report, const std::vector<std::string>& names, const char* which) {
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(heading(report, static_cast<int>(i)), names[i]) << which << " line " << i;
            const int col = report.GetColumnIndexById(kColFirstFormula + static_cast<int>(i));
            ColumnDescriptor* column = col >= 0 ? report.GetColumnObject(col) : nullptr;
            ASSERT_NE(column, nullptr) << which << " line " << i;
            // The cells are drawn in the report's own line's colour, the column as wide as its name.
            EXPECT_EQ(column->textColour, reinterpret_cast<COLORREF*>(&report.GetLine(static_cast<int>(i))->color))
                << which << " line " << i;
            EXPECT_GE(GetColumnWidthById(column), static_cast<int>(names[i].size()) + 1) << which << " line " << i;
        }
    };
    // Both show the same column ids at once, each with its own formula's lines.
    expectOwn(one, {"A", "B"}, "first report");
    expectOwn(two, {"FIRSTLINE", "SECONDLINE", "THIRDLINE"}, "second report");
    EXPECT_LT(one.GetColumnIndexById(kColFirstFormula + 2), 0);
    EXPECT_EQ(std::string(GetColumnName(kColFirstFormula)), std::string(sharedHeading))
        << "the column dictionary's record is no report's";

    // A repaint of one and a new formula in the other leave each other's headings alone.
    one.InvalidateRect(nullptr, FALSE);
    one.UpdateWindow();
    expectOwn(two, {"FIRSTLINE", "SECONDLINE", "THIRDLINE"}, "second report after a paint of the first");
    ASSERT_EQ(two.AddFormulaColumns("TWO"), 1);
    ASSERT_EQ(one.AddFormulaColumns("WIDE"), 1);
    expectOwn(two, {"A", "B"}, "second report, formulas swapped");
    expectOwn(one, {"FIRSTLINE", "SECONDLINE", "THIRDLINE"}, "first report, formulas swapped");
    // A moved column keeps its heading.
    const int from = one.GetColumnIndexById(kColFirstFormula + 2);
    ASSERT_TRUE(one.MoveColumn(from, one.GetColumnIndexById(kColFirstFormula)));
    EXPECT_EQ(heading(one, 2), "THIRDLINE");
    EXPECT_EQ(one.GetColumnIndexById(kColFirstFormula + 2) + 1, one.GetColumnIndexById(kColFirstFormula));
    two.RemoveFormulaColumns();
    expectOwn(one, {"FIRSTLINE", "SECONDLINE", "THIRDLINE"}, "first report after the second's went");
    one.DestroyWindow();
    two.DestroyWindow();
    ReplaceGridTemplateSource(std::move(previousTemplates));
}

TEST_F(ReportInteractionTest, ANewFieldGroupRefillsEveryVisibleRowDownToTheLast)
{
    auto previousTemplates = ReplaceGridTemplateSource(std::make_unique<TwoTemplates>());
    const auto list = MakeStocks(12);
    // As the quote report opens: a mark column before code and name.
    Open("10075,10058,10047,10049", list);
    ShowRows(5);
    const int first = table.GetFixedRowCount();
    const int last = first + table.GetVisibleRowCount() - 1;
    ASSERT_GE(last, first + 3);
    ASSERT_LT(last, table.GetRowCount() - 1) << "rows below the window too";
    // The group's columns take the old cells' places: each shown row must be filled anew.
    table.SetDisplayMode("甲");
    ASSERT_EQ(table.GetColumnCount(), 2);
    ASSERT_EQ(table.GetColumnObject(0)->ColumnId(), kColCode);
    ASSERT_EQ(table.GetColumnObject(1)->ColumnId(), kColName);
    for (int row = first; row <= last; ++row) {
        const StockEntry* stock = list[static_cast<size_t>(row - first)];
        EXPECT_EQ(std::string(table.GetItemText(row, 0)), std::string(stock->GetCode())) << "row " << row;
        EXPECT_EQ(std::string(table.GetItemText(row, 1)), std::string(stock->GetName())) << "row " << row;
    }
    ReplaceGridTemplateSource(std::move(previousTemplates));
}

TEST_F(ReportInteractionTest, TheTemplateMenuReadsTheColumnGroupsFile)
{
    // The program's own source: the column groups of TableColGroup.cfg, in file order.
    const std::string file = SettingPath() + "TableColGroup.cfg";
    const std::string groups = "[甲]\r\n0=10058\r\n1=10047\r\n[乙]\r\n0=10058\r\n2=10047\r\n3=10049\r\n";
    HANDLE out = ::CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(out, groups.data(), static_cast<DWORD>(groups.size()), &written, nullptr);
    ::CloseHandle(out);
    CGridTableReport report;
    MakeTable(report, &host, 3, "10058,10047,10049,10050");
    report.SetTabKey("tab1");
    report.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 2));
    ASSERT_EQ(report.shownMenu, kColumnMenuId);
    const std::string two = std::string(GetColumnName(10058)) + "," + std::string(GetColumnName(10047));
    const std::string three = two + "," + std::string(GetColumnName(10049));
    ASSERT_EQ(report.items.size(), 5u);
    EXPECT_EQ(report.items[1].text, "甲:" + two);
    EXPECT_EQ(report.items[2].text, "乙:" + three);
    report.OnGridCommand(27449);
    EXPECT_EQ(report.GetColumnCount(), 3);
    EXPECT_EQ(std::string(report.GetDisplayMode()), "乙");
    report.DestroyWindow();
    ::DeleteFileA(file.c_str());
}

// A quote report's table: its grid-line option is 26188 ("报价分析表格线").
class QuoteLinesTable : public ListTable {
public:
    int GetLineStyleOptionKey() override { return 26188; }
};

TEST_F(ReportInteractionTest, TheGridLineChoiceGoesIntoTheChosenColourTemplate)
{
    QuoteLinesTable lines;
    const std::string file = SettingPath() + "ColorTempl.cfg";
    ::WritePrivateProfileStringA("经典", "其他", "1;1;0;0;255", file.c_str());
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
    OptionItem* option = GetPublicData()->FindOptionByKey(26188);
    ASSERT_NE(option, nullptr);
    const CString before = option->value;
    const std::string entry = std::string(option->name) + "-" + std::to_string(option->id);

    // No template chosen: nothing is written.
    lines.SaveLineStyleOption("3,纵横表格线");
    EXPECT_EQ(ReadValue(file, "经典", entry.c_str()), "<none>");

    AfxGetApp()->WriteProfileString("system", "ColorTempl.cfg", "经典");
    lines.SaveLineStyleOption("3,纵横表格线");
    EXPECT_EQ(ReadValue(file, "经典", entry.c_str()), "8;" + std::to_string(option->id) + ";2;3,纵横表格线");
    EXPECT_EQ(ReadValue(file, "经典", "其他"), "1;1;0;0;255");  // the rest of the file stays
    EXPECT_EQ(::GetFileAttributesA((file + ".new").c_str()), INVALID_FILE_ATTRIBUTES);
    option->value = before;
}

// The page a table lies in, as the grid finds it by class name; it takes dropped stocks.
class CViewCutPage : public CWnd {
    DECLARE_DYNAMIC(CViewCutPage)
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kGridDropMessage && CameFromThisProcess(m_hWnd, message, wParam, lParam))
            drops.push_back(*reinterpret_cast<const GridDropRecord*>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<GridDropRecord> drops;
};
IMPLEMENT_DYNAMIC(CViewCutPage, CWnd)

TEST_F(ReportInteractionTest, AStockDraggedOutDropsOnItsPage)
{
    CViewCutPage page;
    page.CreateEx(0, nullptr, "page", WS_POPUP, 0, 0, 600, 400, NULL, NULL);
    ListTable inPage;
    MakeTable(inPage, &page, 4, "10058,10047");
    const auto list = MakeStocks(3);
    inPage.SetRowStocksFromList(list, 3);
    ReportTabSetting setting;
    setting.flags = kInitRows;
    setting.rows = 1;
    setting.fixedRows = 1;
    ASSERT_EQ(inPage.InitTable(&setting), 0);
    const int row = inPage.GetFixedRowCount() + 1;
    inPage.SetFocusCell(row, 1);
    RECT cell;
    ASSERT_TRUE(inPage.GetCellRect(row, 1, &cell));
    const CPoint inside((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);

    const struct {
        UINT end;      // the message that ends the drag
        bool move;     // whether the mouse moved first
        bool dropped;
    } cases[] = {{WM_LBUTTONUP, true, true}, {WM_LBUTTONUP, false, false}, {WM_KEYDOWN, true, false},
                 {WM_RBUTTONDOWN, true, false}};
    for (const auto& c : cases) {
        page.drops.clear();
        Pump();
        if (c.move)
            inPage.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inside.x + 30, inside.y));
        inPage.PostMessage(c.end, c.end == WM_KEYDOWN ? VK_ESCAPE : 0, MAKELPARAM(inside.x + 30, inside.y));
        EXPECT_EQ(inPage.DragStockOut(MK_LBUTTON, inside), c.dropped ? TRUE : FALSE) << c.end << c.move;
        EXPECT_EQ(::GetCapture(), (HWND)NULL);
        ASSERT_EQ(page.drops.size(), c.dropped ? 1u : 0u);
        if (c.dropped) {
            EXPECT_EQ(page.drops[0].kind, 1);
            EXPECT_EQ(page.drops[0].grid, &inPage);
            EXPECT_EQ(page.drops[0].stock, list[1]);
        }
    }
    // A press on a cell's border or on the heading starts no drag.
    EXPECT_EQ(inPage.DragStockOut(MK_LBUTTON, CPoint(cell.left + 1, inside.y)), FALSE);
    EXPECT_EQ(inPage.DragStockOut(MK_LBUTTON, CPoint(inside.x, 2)), FALSE);
    inPage.DestroyWindow();
    page.DestroyWindow();
}

// A table whose message boxes the test answers.
class AnsweredTable : public ListTable {
public:
    int ShowGridMessage(LPCSTR text, LPCSTR, UINT) override
    {
        messages.emplace_back(text);
        return IDOK;
    }
    std::vector<std::string> messages;
};

TEST_F(ReportInteractionTest, WithoutAPrinterPrintingSaysSo)
{
    AnsweredTable printing;
    printing.SetAutoDelete(false);
    ASSERT_NE(printing.Create(CRect(0, 0, 300, 200), &host, 5), 0);
    printing.OnGridCommand(kPrintCommand);
    EXPECT_EQ(printing.messages, (std::vector<std::string>{"装入打印机失败！"}));
    printing.DestroyWindow();
}

}  // namespace

namespace {

// A table the block list opens its chosen block in, recording the requests.
struct RecordingLinkedTable : GridLinkedTable {
    bool IsLinkedTableAlive() override { return alive; }
    bool IsShowingRequest(const ChartOpenRequest& request) override
    {
        return !opened.empty() && std::memcmp(opened.back().name, request.name, sizeof request.name) == 0;
    }
    int OpenLinkedRequest(const ChartOpenRequest& request) override
    {
        opened.push_back(request);
        return 1;
    }
    bool alive = true;
    std::vector<ChartOpenRequest> opened;
};

}  // namespace

TEST_F(ReportInteractionTest, TheChosenBlockOpensInTheLinkedTableOnlyWhileItLives)
{
    const auto list = MakeStocks(3);
    Open("10058,10047", list);
    ChartOpenRequest indices;
    indices.openType = 272;
    indices.subType = 320;
    indices.stock.type = 0x110E;
    table.SetReportRequest(&indices);
    table.SetFocusCell(table.GetFixedRowCount() + 1, 1);

    EXPECT_EQ(table.OpenSelectedBlockInLinkedTable(FALSE), 0) << "no linked table";
    RecordingLinkedTable linked;
    table.SetLinkedTable(&linked);
    EXPECT_EQ(table.OpenSelectedBlockInLinkedTable(FALSE), 1);
    ASSERT_EQ(linked.opened.size(), 1u);
    const ChartOpenRequest& members = linked.opened[0];
    EXPECT_EQ(members.openType, 272);
    EXPECT_EQ(members.subType, kBlockMembersSubType);
    EXPECT_EQ(members.stock.type, 0) << "only the block's code goes into the request";
    EXPECT_EQ(std::memcmp(members.name, list[1]->key.code, sizeof list[1]->key.code), 0);

    // Skipping a table that shows the block already; without the skip it opens again.
    EXPECT_EQ(table.OpenSelectedBlockInLinkedTable(TRUE), 0);
    EXPECT_EQ(table.OpenSelectedBlockInLinkedTable(FALSE), 1);
    EXPECT_EQ(linked.opened.size(), 2u);
    table.SetFocusCell(table.GetFixedRowCount() + 2, 1);
    EXPECT_EQ(table.OpenSelectedBlockInLinkedTable(TRUE), 1);
    EXPECT_EQ(std::memcmp(linked.opened.back().name, list[2]->key.code, sizeof list[2]->key.code), 0);

    linked.alive = false;
    EXPECT_EQ(table.OpenSelectedBlockInLinkedTable(FALSE), 0);
    EXPECT_EQ(linked.opened.size(), 3u);
    table.SetLinkedTable(nullptr);
}

TEST_F(ReportInteractionTest, AColumnGroupByNameTakesItsColumnsAndAnUnknownOneChangesNothing)
{
    auto previousTemplates = ReplaceGridTemplateSource(std::make_unique<TwoTemplates>());
    const auto list = MakeStocks(3);
    Open("10058,10047,10049", list);
    table.SetTabKey("tab1");
    const int row = table.GetFixedRowCount() + 1;
    table.SetFocusCell(row, 2);
    EXPECT_FALSE(table.SetColumnGroup("丙"));
    EXPECT_FALSE(table.SetColumnGroup(""));
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_TRUE(table.SetColumnGroup("甲"));
    EXPECT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(std::string(table.GetDisplayMode()), "甲");
    EXPECT_EQ(table.GetCurrentStock(), list[1]) << "the chosen row stays chosen";
    EXPECT_TRUE(table.SetColumnGroup("乙"));
    EXPECT_EQ(table.GetColumnCount(), 5);
    ReplaceGridTemplateSource(std::move(previousTemplates));
}
