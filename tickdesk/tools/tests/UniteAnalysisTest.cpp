// The joint A/B/H analysis over fixture markets and files: the lines of the stock file, the
// finance columns, sorting, the column commands, the double click, and closing and showing
// again without reading the files.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/DlgUniteAnalysis.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

std::vector<std::string> g_boxes;
// Answers at once in place of a modal box, which would hold the test until someone pressed a
// button.
int RecordBox(HWND, LPCSTR text, LPCSTR, UINT)
{
    g_boxes.push_back(text);
    return IDOK;
}

// Puts the id into the caption, so a test can see which id a column was given: 11223 becomes
// 名11223.
CString NameOf(int id)
{
    CString name;
    name.Format("名%d", id);
    return name;
}

// The main window: records the securities it is asked to show.
class MainStandIn : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        static const UINT drag = ::RegisterWindowMessageA("Compile Drag Data");
        // lParam is read as a pointer only after the check that the message came from this
        // process. A message that fails it goes on to CWnd.
        if (message == drag && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            const StockKey key = reinterpret_cast<const DragStockInfo*>(lParam)->key;
            // Keeps wParam, the type and the code as one string, the type in decimal: 0x1101 with
            // 600000 gives "4096:4353:600000" for a wParam of 4096.
            shown.push_back(std::to_string(wParam) + ":" + std::to_string(key.type) + ":" + key.GetCode().GetString());
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::string> shown;
};

// The index of an item is its column id minus 11149, so 11151 lies at 2 and 11157 at 8. Items not
// set here stay 0.
FinanceRecord Finance(float total, float circulatingA, float b, float h)
{
    FinanceRecord record{1, {}};
    record.items[2] = total;         // 11151
    record.items[6] = b;             // 11155
    record.items[7] = h;             // 11156
    record.items[8] = circulatingA;  // 11157
    return record;
}

class UniteAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must precede GetFolderPath below, so that setting_ names the temporary folder.
        SetModuleFolder(folder_.Path().c_str());
        RegisterFixtureMarkets();
        RegisterMarketInfo(BuildMarket(0x2100, 20070305, {{"H股", 0x2101, 1000, 0, {{"00939", "建设银行", "JSYH", 0}}}}));
        setting_ = GetFolderPath(kFolderSetting).GetString();
        // The earlier box function is kept and put back in TearDown. The recorder must be in place
        // before a dialog is constructed, since the constructor may already show a box.
        previousBox_ = SetToolMessageBox(&RecordBox);
        g_boxes.clear();
        ASSERT_TRUE(main_.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 600, 400, NULL, NULL));
        // The double clicks reach main_ through the application's main window, so it has to exist
        // before a line is shown.
        app_.m_pMainWnd = &main_;
        // The finance map is shared by the process. Emptying it first leaves just the two records
        // below, so 600004 is a known stock without finance values.
        FreeFinanceMap(false);
        // Circulating A 250 of a total of 1000 gives 25.00%. For 600001 the parts 100, 100 and 200
        // of 400 give 25.00%, 25.00% and 50.00%.
        InsertFinanceRecord("600000", Finance(1000, 250, 0, 0));
        InsertFinanceRecord("600001", Finance(400, 100, 100, 200));
    }
    void TearDown() override
    {
        // Cleared before the window is destroyed, so the application does not keep pointing at a
        // window that is gone.
        app_.m_pMainWnd = nullptr;
        main_.DestroyWindow();
        SetToolMessageBox(previousBox_);
        FreeFinanceMap(false);
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100, 0x2100})
            RemoveMarketInfo(word);
        SetModuleFolder("");
    }
    // Has to be called before a dialog is constructed, because the constructor reads the stock
    // file.
    void WriteStocks(const std::string& text) { MarketTempFolder::WriteBytes(setting_ + kUniteStockFileName, text); }
    std::string ColumnFile() const { return setting_ + kUniteColumnFileName; }

    // Reads the cells in the order of the displayed lines, so a sort shows up in the result.
    static std::vector<std::string> Column(CDlgUniteAnalysis& dialog, int column)
    {
        std::vector<std::string> cells;
        for (int line = 0; line < dialog.List().GetItemCount(); ++line)
            cells.push_back(dialog.LineText(line, column).GetString());
        return cells;
    }

    CWinApp app_{"UniteAnalysisTest"};
    MarketTempFolder folder_;
    std::string setting_;
    MainStandIn main_;
    ToolMessageBoxFn previousBox_ = nullptr;
};

// The types are decimal: 4353 is 0x1101, 4354 is 0x1102 and 8449 is 0x2101. In [2] the H code is
// unknown, but the A share keeps the line. Six sections thus give four lines: [0], [1], [2] and
// [4].
const char* const kThreeCompanies =
    "[0]\r\nA-Type=4353\r\nA-Code=600000\r\nB-Type=4354\r\nB-Code=900901\r\n"
    "[1]\r\nH-Type=8449\r\nH-Code=00939\r\n"
    "[2]\r\nA-Type=4353\r\nA-Code=600001\r\nH-Type=8449\r\nH-Code=99999\r\n"
    "[3]\r\nA-Type=4353\r\nA-Code=999999\r\n"      // names no known security: skipped
    "[4]\r\nA-Type=4353\r\nA-Code=600004\r\n"
    "[6]\r\nA-Type=4353\r\nA-Code=600000\r\n";     // after the gap: never read

}  // namespace

TEST_F(UniteAnalysisTest, LinesShowTheCompaniesWithTheirFinanceColumns)
{
    WriteStocks(kThreeCompanies);
    CDlgUniteAnalysis dialog(nullptr, &NameOf);
    ASSERT_NE(dialog.m_hWnd, HWND(NULL));
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(dialog.Triples().size(), 4u);
    ASSERT_EQ(dialog.List().GetItemCount(), 4);
    const HWND header = ListView_GetHeader(dialog.List().m_hWnd);
    // Without a column file the table has its 12 default columns.
    ASSERT_EQ(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 12);
    EXPECT_EQ(dialog.List().GetJointHeader() != nullptr, true);
    EXPECT_EQ(::SendMessageA(dialog.List().m_hWnd, LVM_GETCOLUMNWIDTH, 11, 0), 70);
    char caption[32] = "";
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_FORMAT;
    item.pszText = caption;
    item.cchTextMax = sizeof caption;
    // The header copies the text into caption through pszText, so the buffer must be set before
    // this call.
    ASSERT_TRUE(::SendMessageA(header, HDM_GETITEMA, 11, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(caption, "总股本");
    EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, HDF_CENTER);
    // Names (A 0, B 3, H 6), ratios (A 2, B 5, H 8) of the A share's finance record, total 11.
    EXPECT_EQ(Column(dialog, 0), (std::vector<std::string>{"浦发银行", "", "邯郸钢铁", "白云机场"}));
    EXPECT_EQ(Column(dialog, 3), (std::vector<std::string>{"云赛B股", "", "", ""}));
    EXPECT_EQ(Column(dialog, 6), (std::vector<std::string>{"", "建设银行", "", ""}));
    EXPECT_EQ(Column(dialog, 2), (std::vector<std::string>{"25.00%", "", "25.00%", ""}));
    EXPECT_EQ(Column(dialog, 5), (std::vector<std::string>{"0.00%", "", "25.00%", ""}));
    EXPECT_EQ(Column(dialog, 8), (std::vector<std::string>{"0.00%", "", "50.00%", ""}));
    EXPECT_EQ(Column(dialog, 11), (std::vector<std::string>{"1000.000000", "", "400.000000", ""}));
    EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"", "", "", ""}));  // a price: no value here

    // Double clicks: the A share, else B, else the H share, to the main window.
    EXPECT_TRUE(dialog.ShowLineStock(0));
    EXPECT_TRUE(dialog.ShowLineStock(1));
    // The four lines are 0 to 3, so 4 is refused and nothing is sent to the main window.
    EXPECT_FALSE(dialog.ShowLineStock(4));
    EXPECT_EQ(main_.shown, (std::vector<std::string>{"4096:4353:600000", "4096:8449:00939"}));
}

TEST_F(UniteAnalysisTest, AMissingStockFileIsToldOnceAndLeavesAnEmptyTable)
{
    CDlgUniteAnalysis dialog(nullptr, &NameOf);
    ASSERT_NE(dialog.m_hWnd, HWND(NULL));
    ASSERT_EQ(g_boxes.size(), 1u);
    // The text holds the full path, so the box must name the file in the temporary setting folder.
    EXPECT_EQ(g_boxes[0], "文件" + setting_ + kUniteStockFileName + "不存在!");
    EXPECT_EQ(dialog.List().GetItemCount(), 0);
    // The columns do not depend on the stock file and are there although no line is.
    EXPECT_EQ(dialog.Columns().size(), 12u);
}

TEST_F(UniteAnalysisTest, ColumnClicksSortDescendingThenAscending)
{
    WriteStocks(kThreeCompanies);
    CDlgUniteAnalysis dialog(nullptr, &NameOf);
    // The notification a list control sends its parent for a header click, filled by hand. The
    // same structure is sent again for the next clicks, with only iSubItem changed.
    NMLISTVIEW click{};
    click.hdr.hwndFrom = dialog.List().m_hWnd;
    click.hdr.idFrom = kUniteAnalysisList;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 11;
    dialog.SendMessage(WM_NOTIFY, kUniteAnalysisList, reinterpret_cast<LPARAM>(&click));
    // The cells compare as text, not as numbers: "400.000000" stands above "1000.000000" because
    // '4' is greater than '1'. Empty cells are the least and come last.
    EXPECT_EQ(Column(dialog, 11), (std::vector<std::string>{"400.000000", "1000.000000", "", ""}));
    dialog.SendMessage(WM_NOTIFY, kUniteAnalysisList, reinterpret_cast<LPARAM>(&click));
    // The second click on the same column turns the order round, so the empty cells come first.
    EXPECT_EQ(Column(dialog, 11), (std::vector<std::string>{"", "", "1000.000000", "400.000000"}));
    // Another column starts descending again (by the bytes: 浦 above 邯 above 白); a line's
    // double click still finds its row.
    click.iSubItem = 0;
    dialog.SendMessage(WM_NOTIFY, kUniteAnalysisList, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Column(dialog, 0), (std::vector<std::string>{"浦发银行", "邯郸钢铁", "白云机场", ""}));
    dialog.SendMessage(WM_NOTIFY, kUniteAnalysisList, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Column(dialog, 0), (std::vector<std::string>{"", "白云机场", "邯郸钢铁", "浦发银行"}));
    EXPECT_TRUE(dialog.ShowLineStock(1));
    EXPECT_EQ(main_.shown, (std::vector<std::string>{"4096:4353:600004"}));
}

TEST_F(UniteAnalysisTest, ColumnCommandsReplaceAppendAndDelete)
{
    WriteStocks(kThreeCompanies);
    CDlgUniteAnalysis dialog(nullptr, &NameOf);
    const UINT compileData = ::RegisterWindowMessageA("Compile Data");
    // Column 1 (A股价) becomes the A code.
    EXPECT_EQ(dialog.SendMessage(compileData, kUniteCurrentColumnService, 1), 0);
    // The command's number is the id of the new column. It replaces the current column, here 1,
    // and its caption comes from NameOf.
    dialog.SendMessage(WM_COMMAND, 11223, 0);
    EXPECT_EQ(dialog.Columns()[1].id, 11223);
    EXPECT_EQ(std::string(dialog.Columns()[1].caption), "名11223");
    EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"600000", "", "600001", "600004"}));
    // Past the last column: appended, "0" where the id gives no value.
    dialog.SendMessage(compileData, kUniteCurrentColumnService, 40);
    // Column 40 is beyond the 12 present, so the new one goes to the end, at index 12, and no gap
    // is made.
    dialog.SendMessage(WM_COMMAND, 11268, 0);
    ASSERT_EQ(dialog.Columns().size(), 13u);
    EXPECT_EQ(Column(dialog, 12), (std::vector<std::string>{"0", "0", "0", "0"}));
    dialog.SendMessage(WM_COMMAND, 11251, 0);
    // The current column still counts as past the end, so this command appends as well and makes
    // 14 columns.
    EXPECT_EQ(Column(dialog, 13), (std::vector<std::string>{"", "00939", "", ""}));
    // Delete the current column; past the last, the delete does nothing.
    dialog.SetCurrentColumn(0);
    dialog.SendMessage(WM_COMMAND, kUniteDeleteColumnCommand, 0);
    // Deleting column 0 brings 14 down to 13 and moves the A codes from column 1 to column 0.
    EXPECT_EQ(dialog.Columns().size(), 13u);
    EXPECT_EQ(dialog.Columns()[0].id, 11223);
    EXPECT_EQ(Column(dialog, 0)[0], "600000");
    // With 13 columns the last index is 12, so 13 is the first value past the end.
    dialog.SetCurrentColumn(13);
    dialog.SendMessage(WM_COMMAND, kUniteDeleteColumnCommand, 0);
    EXPECT_EQ(dialog.Columns().size(), 13u);
    // Each row must hold one cell per column after replacing, appending and deleting alike.
    for (const UniteRow& row : dialog.Rows())
        EXPECT_EQ(row.cells.size(), 13u);
}

TEST_F(UniteAnalysisTest, ClosingSavesTheColumnsAndShowingAgainReadsNoFile)
{
    WriteStocks(kThreeCompanies);
    {
        CDlgUniteAnalysis dialog(nullptr, &NameOf);
        dialog.SetCurrentColumn(0);
        dialog.SendMessage(WM_COMMAND, 11223, 0);
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
        // The close only hides the window. The handle and the dialog's data remain, which is what
        // lets it be shown again below.
        EXPECT_FALSE(::IsWindowVisible(dialog.m_hWnd));
        std::vector<UniteColumnSpec> saved;
        ASSERT_TRUE(LoadUniteColumns(ColumnFile().c_str(), saved));
        ASSERT_EQ(saved.size(), 12u);
        EXPECT_EQ(saved[0].id, 11223);
        EXPECT_EQ(std::string(saved[11].caption), "总股本");
        // Shown again: the files changed meanwhile are not read.
        ::DeleteFileA((setting_ + kUniteStockFileName).c_str());
        // Reading either file again would be noticed: the stock file is gone and would bring up a
        // box, and the column file is empty.
        MarketTempFolder::WriteBytes(ColumnFile(), "");
        dialog.ShowWindowAnimated(SW_SHOW);
        EXPECT_EQ(dialog.List().GetItemCount(), 4);
        EXPECT_EQ(dialog.Columns()[0].id, 11223);
        EXPECT_TRUE(g_boxes.empty());
    }
    // A new dialog reads the saved columns; a cut file keeps the defaults.
    WriteStocks(kThreeCompanies);
    const std::vector<UniteColumnSpec> two = {UniteColumnSpec{11252, "H名"}, UniteColumnSpec{11267, "股本"}};
    // Written with the same function a close uses, so the next dialog must accept it and show two
    // columns, not the default 12.
    ASSERT_TRUE(SaveUniteColumns(ColumnFile().c_str(), two));
    {
        CDlgUniteAnalysis dialog(nullptr, &NameOf);
        ASSERT_EQ(dialog.Columns().size(), 2u);
        EXPECT_EQ(Column(dialog, 0), (std::vector<std::string>{"", "建设银行", "", ""}));
        EXPECT_EQ(Column(dialog, 1)[0], "1000.000000");
    }
    std::string bytes = MarketTempFolder::ReadBytes(ColumnFile());
    // Two bytes less make the file incomplete. It is then refused as a whole: the result is the 12
    // defaults, not the part that could still be read.
    MarketTempFolder::WriteBytes(ColumnFile(), bytes.substr(0, bytes.size() - 2));
    CDlgUniteAnalysis dialog(nullptr, &NameOf);
    EXPECT_EQ(dialog.Columns().size(), 12u);
}
