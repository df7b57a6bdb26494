// 评测结果 as a real modeless dialog over engine runs of fixture securities.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#include <string>
#include <vector>
#include "formulaui/backtest/DlgSingleExchCalcResult.h"
#include "formulaui/backtest/ExchResultFile.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/backtest/ExchRunResult.h"
#include "formulaui/backtest/ExchStockTradesList.h"
#include "formulaui/backtest/tests/ReportFixture.h"
#include "shared/market/tests/MarketTempFolder.h"

using namespace report_fixture;

namespace {

std::string g_savePath;

class ResultDialog : public ::testing::Test {
protected:
    void TearDown() override {
        dialog.reset();
        SetExhPathChooser(nullptr);
    }
    void Open(int stocks) {
        fx.AddStock("600000", "演示银行", 100, {0, 15}, {10, 25});
        if (stocks > 1) fx.AddStock("600001", "演示地产", 50, {2}, {20});
        ASSERT_TRUE(fx.Run());
        dialog = std::make_unique<CDlgSingleExchCalcResult>(nullptr);
        ASSERT_NE(dialog->GetSafeHwnd(), nullptr);
        ASSERT_EQ(1, dialog->Setup(fx.engine.get(), -1));
        dialog->ShowRun(-1);
        Pump();
    }
    HWND Item(UINT id) const { return ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id)); }
    CRect Place(UINT id) const {
        CRect r;
        ::GetWindowRect(Item(id), &r);
        ::MapWindowPoints(nullptr, dialog->GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    bool Shown(UINT id) const { return (::GetWindowLongA(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    std::string Caption() const {
        char text[256] = {};
        ::GetWindowTextA(dialog->GetSafeHwnd(), text, sizeof text);
        return text;
    }
    std::string ReportText() const {
        std::vector<char> buffer(32 * 1024, 0);
        GETTEXTEX ask{static_cast<DWORD>(buffer.size() - 1), GT_USECRLF, 936, nullptr, nullptr};
        const LRESULT n = ::SendMessageA(Item(CDlgSingleExchCalcResult::kReport), EM_GETTEXTEX,
                                         reinterpret_cast<WPARAM>(&ask), reinterpret_cast<LPARAM>(buffer.data()));
        return std::string(buffer.data(), n > 0 ? static_cast<size_t>(n) : 0);
    }
    void SelectTab(int tab) {
        dialog->Tabs().SetCurSel(tab);
        NMHDR header{Item(CDlgSingleExchCalcResult::kTab), CDlgSingleExchCalcResult::kTab, TCN_SELCHANGE};
        ::SendMessageA(dialog->GetSafeHwnd(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
    void MarkRow(int row) {
        const HWND list = Item(CDlgSingleExchCalcResult::kStatistics);
        ListView_SetSelectionMark(list, row);
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    std::vector<std::string> Column(UINT id, int column) const {
        std::vector<std::string> cells;
        const HWND list = Item(id);
        for (int row = 0; row < ListView_GetItemCount(list); ++row) {
            char text[64] = {};
            ListView_GetItemText(list, row, column, text, sizeof text);
            cells.push_back(text);
        }
        return cells;
    }

    EngineFixture fx;
    std::unique_ptr<CDlgSingleExchCalcResult> dialog;
};

TEST_F(ResultDialog, OneTestSecurityHidesTheStatisticsListAndGivesTheContentTheHeight) {
    Open(1);
    EXPECT_TRUE(::IsWindowVisible(dialog->GetSafeHwnd()));
    EXPECT_EQ(Caption(), "交易系统-均线(5,20)-评测结果");
    EXPECT_FALSE(Shown(CDlgSingleExchCalcResult::kStatistics));
    EXPECT_TRUE(Shown(CDlgSingleExchCalcResult::kReport));
    EXPECT_FALSE(Shown(CDlgSingleExchCalcResult::kTrades));
    CRect client;
    ::GetClientRect(dialog->GetSafeHwnd(), &client);
    const CRect report = Place(CDlgSingleExchCalcResult::kReport);
    EXPECT_EQ(report.bottom, client.Height() - 5);
    EXPECT_EQ(report.right, client.Width() - 6);
    EXPECT_EQ(dialog->Tabs().GetItemCount(), 5);
    EXPECT_EQ(dialog->Tabs().GetCurSel(), 0);
    const std::string summary = ReportText();
    EXPECT_NE(summary.find("系统测试摘要"), std::string::npos);
    EXPECT_NE(summary.find("测试股票:共1支"), std::string::npos) << "the whole market row, as the only one";
    EXPECT_NE(summary.find("交易次数:2次"), std::string::npos) << summary;
    SelectTab(CDlgSingleExchCalcResult::kDetails);
    EXPECT_NE(ReportText().find("系统测试详细结果"), std::string::npos);
    SelectTab(CDlgSingleExchCalcResult::kSettings);
    EXPECT_NE(ReportText().find("测试方法：交易系统-均线(5,20)"), std::string::npos);
    SelectTab(CDlgSingleExchCalcResult::kNotice);
    EXPECT_NE(ReportText().find("本测试结果仅供参考，风险自担！"), std::string::npos);
    SelectTab(CDlgSingleExchCalcResult::kTradeList);
    EXPECT_TRUE(Shown(CDlgSingleExchCalcResult::kTrades));
    EXPECT_FALSE(Shown(CDlgSingleExchCalcResult::kReport));
    EXPECT_EQ(Place(CDlgSingleExchCalcResult::kTrades), report) << "both fill the same content area";
    // A larger window lays out again.
    dialog->SetWindowPos(nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER);
    ::GetClientRect(dialog->GetSafeHwnd(), &client);
    EXPECT_EQ(Place(CDlgSingleExchCalcResult::kTrades).right, client.Width() - 6);
    EXPECT_EQ(Place(CDlgSingleExchCalcResult::kTrades).bottom, client.Height() - 5);
}

TEST_F(ResultDialog, TheTradesOfTheWholeMarketByDateAndOfTheMarkedSecurityInStoredOrder) {
    Open(2);
    EXPECT_TRUE(Shown(CDlgSingleExchCalcResult::kStatistics));
    CRect client;
    ::GetClientRect(dialog->GetSafeHwnd(), &client);
    const CRect list = Place(CDlgSingleExchCalcResult::kStatistics);
    EXPECT_EQ(list.bottom, client.Height() - 5);
    EXPECT_EQ(list.right, client.Width() - 6);
    EXPECT_EQ(Place(CDlgSingleExchCalcResult::kReport).bottom, list.top - 5);
    EXPECT_EQ(Column(CDlgSingleExchCalcResult::kStatistics, 0),
              (std::vector<std::string>{"全市场", "600000", "600001"}));
    SelectTab(CDlgSingleExchCalcResult::kTradeList);
    EXPECT_EQ(Column(CDlgSingleExchCalcResult::kTrades, 0),
              (std::vector<std::string>{"20200102", "20200104", "20200112", "20200117", "20200122", "20200127"}));
    MarkRow(2);
    EXPECT_EQ(Column(CDlgSingleExchCalcResult::kTrades, 0), (std::vector<std::string>{"20200104", "20200122"}));
    MarkRow(1);
    EXPECT_EQ(Column(CDlgSingleExchCalcResult::kTrades, 0),
              (std::vector<std::string>{"20200102", "20200112", "20200117", "20200127"}));
    SelectTab(CDlgSingleExchCalcResult::kSummary);
    EXPECT_NE(ReportText().find("测试股票:600000"), std::string::npos) << "the marked security's summary";
    MarkRow(0);
    EXPECT_NE(ReportText().find("测试股票:共2支"), std::string::npos);
}

TEST_F(ResultDialog, TheTradeListIsOwnerDataAndAnswersEveryCellFromTheShownRun) {
    Open(2);
    SelectTab(CDlgSingleExchCalcResult::kTradeList);
    const HWND list = Item(CDlgSingleExchCalcResult::kTrades);
    ASSERT_NE(::GetWindowLongA(list, GWL_STYLE) & LVS_OWNERDATA, 0) << "rows are asked for, never inserted";
    ASSERT_EQ(ListView_GetItemCount(list), 6);
    // Row 0 a buy of the first security, row 1 the second security's buy, row 2 the first close.
    const std::vector<std::vector<std::string>> cells = {Column(CDlgSingleExchCalcResult::kTrades, 1),
                                                         Column(CDlgSingleExchCalcResult::kTrades, 2),
                                                         Column(CDlgSingleExchCalcResult::kTrades, 5)};
    EXPECT_EQ(cells[0], (std::vector<std::string>{"演示银行", "演示地产", "演示银行", "演示银行", "演示地产", "演示银行"}));
    EXPECT_EQ(cells[1][0], "买入");
    EXPECT_EQ(cells[2][0], "") << "a buy has no profit";
    EXPECT_NE(cells[1][2], "买入");
    EXPECT_FALSE(cells[2][2].empty()) << "a close shows its profit";
    const ExchStockTradesList* books = fx.engine->GetRunStockTrades(-1);
    ASSERT_NE(books, nullptr);
    const ExchTrade* first = books->GetAt(0)->GetTrade(0);
    CString price, volume;
    price.Format("%.2f", first->price);
    volume.Format("%d", first->volume);
    EXPECT_EQ(Column(CDlgSingleExchCalcResult::kTrades, 3)[0], price.GetString());
    EXPECT_EQ(Column(CDlgSingleExchCalcResult::kTrades, 4)[0], volume.GetString());
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    ::SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.iImage, 1) << "a buy shows the red burst";
    item.iItem = 2;
    ::SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.iImage, 0);

    // Type-ahead over the dates: the control asks the dialog, which finds the row.
    const auto find = [&](const char* text, UINT flags, int start) {
        LVFINDINFOA info{};
        info.flags = flags;
        info.psz = text;
        return static_cast<int>(::SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(&info)));
    };
    EXPECT_EQ(find("202001", LVFI_STRING | LVFI_PARTIAL, -1), 0);
    EXPECT_EQ(find("20200117", LVFI_STRING, -1), 3);
    EXPECT_EQ(find("2020011", LVFI_STRING | LVFI_PARTIAL, 3), 3) << "20200112 lies before the start";
    EXPECT_EQ(find("20200102", LVFI_STRING | LVFI_WRAP, 0), 0) << "wrapped to the first row";
    EXPECT_EQ(find("2021", LVFI_STRING | LVFI_PARTIAL, -1), -1);

    // A new run replaces the books behind the list before the tab is shown again: rows past
    // the new books read empty, and the next showing lists the new run.
    fx.engine->GetRunStockTrades(-1)->GetAt(1)->ClearTrades();
    EXPECT_EQ(Column(CDlgSingleExchCalcResult::kTrades, 0)[1], "") << "a row whose trade went away";
    SelectTab(CDlgSingleExchCalcResult::kTradeList);
    EXPECT_EQ(Column(CDlgSingleExchCalcResult::kTrades, 0),
              (std::vector<std::string>{"20200102", "20200112", "20200117", "20200127"}));
}

TEST_F(ResultDialog, SaveWritesTheResultFileAndCloseHidesTheWindowForTheNextRun) {
    MarketTempFolder folder;
    g_savePath = folder.File("run.exh");
    SetExhPathChooser([](HWND owner, CString& path) {
        EXPECT_NE(owner, nullptr) << "the dialog owns the file dialog";
        path = g_savePath.c_str();
        return true;
    });
    Open(2);
    ::SendMessageA(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CDlgSingleExchCalcResult::kSave, BN_CLICKED), 0);
    ExchSettings settings;
    ExchRunResult read;
    ASSERT_TRUE(LoadExchResultFile(g_savePath.c_str(), settings, read));
    EXPECT_EQ(read.m_books.GetCount(), 2);
    EXPECT_EQ(read.m_statistics.m_whole.tradeCount, fx.engine->GetRunStatistics(-1)->m_whole.tradeCount);

    ::SendMessageA(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CDlgSingleExchCalcResult::kClose, BN_CLICKED), 0);
    EXPECT_FALSE(::IsWindowVisible(dialog->GetSafeHwnd()));
    const HWND window = dialog->GetSafeHwnd();
    ASSERT_TRUE(fx.Run());
    dialog->ShowRun(-1);
    EXPECT_EQ(dialog->GetSafeHwnd(), window);
    EXPECT_TRUE(::IsWindowVisible(window)) << "the next run comes up in the same window";
    EXPECT_EQ(dialog->Tabs().GetCurSel(), 0);
}

TEST(ResultDialogWithoutEngine, SetupAnswersMinusOne) {
    ASSERT_EQ(GetExchCurrentEngine(), nullptr);
    CDlgSingleExchCalcResult dialog(nullptr);
    EXPECT_EQ(-1, dialog.Setup(nullptr, -1));
    dialog.ShowRun(-1);
    EXPECT_FALSE(::IsWindowVisible(dialog.GetSafeHwnd())) << "nothing to show";
}

}  // namespace
