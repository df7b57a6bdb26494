// 交易优选 as a real dialog over a test main window: the trading systems of a formula tree run
// one after the other, each row shows its kept run, and 退出 waits for the worker.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/backtest/DlgExchOptimize.h"
#include "formulaui/backtest/ExchRunState.h"
#include "formulaui/backtest/tests/BacktestTestUtil.h"
#include "formulaui/backtest/tests/ExchRecordFixture.h"
#include "formulaui/manager/DlgStockList.h"
#include "formulaui/manager/FormulaTree.h"
#include "platform/classlib/tests/ThreadWindow.h"

namespace {

// The main window's services: 66 gives every security 40 rising closes, a buy on bar 0 and, for
// a formula with a parameter N, the close on bar 40 - 3N (a long hold earns most).
struct ToolFixture {
    std::vector<std::string> loaded;  // the formula of each 66, in order
    // Price change per bar; a negative slope makes the same buy and sell lose.
    double slope = 1.0;
    // Returned for request 71 as the program's current security; null means there is none.
    StockEntry* current = nullptr;
    // Owns the bars the last answer points to, so it has to outlive the message; the next load
    // replaces it.
    std::unique_ptr<FixtureRecord> record;
    bool closeOnLoad = false;
    HWND dialog = nullptr;
    int32_t beginDate = 0, endDate = 0, testDays = 0;  // of the last 66
};
// A window procedure has no argument for the fixture, so it is reached through this pointer. While
// it is null, messages get the default handling.
ToolFixture* g_tool = nullptr;

// Runs on the test's thread, which made the window, whichever thread sends the message. The
// fixture can therefore be written without a lock, but a worker's request is only answered while
// the test handles messages.
LRESULT CALLBACK ToolMainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != g_msgCompileData || g_tool == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (wParam == 68) return 1;
    if (wParam == 71) return reinterpret_cast<LRESULT>(g_tool->current);
    if (wParam != 66) return 0;
    auto* request = reinterpret_cast<ExchCalcRequest*>(lParam);
    CExpression* formula = request->formula;
    g_tool->loaded.push_back(formula->GetName().GetString());
    g_tool->beginDate = request->beginDate;
    g_tool->endDate = request->endDate;
    g_tool->testDays = request->searchWord;
    if (g_tool->closeOnLoad && g_tool->dialog != nullptr) {
        // Cleared before posting so that only one close is asked for. The command is posted, not
        // sent, so this load is answered before the dialog acts on it.
        g_tool->closeOnLoad = false;
        ::PostMessageA(g_tool->dialog, WM_COMMAND, IDCANCEL, 0);
    }
    // The bar of the sale. Without parameters it is 20; N = 1 gives 37 and N = 10 gives 10. N has
    // to stay within 1 to 13, or the index leaves the 40 bars.
    int hold = 20;
    if (CExpressionMap* params = formula->GetParamMap(); params != nullptr && params->GetOrderCount() > 0)
        hold = 40 - 3 * static_cast<int>(static_cast<CNumericValue*>(params->GetOrderAt(0))->GetNumber(nullptr));
    std::vector<double> closes, buy(40, 0), sell(40, 0);
    for (int i = 0; i < 40; ++i) closes.push_back(100 + g_tool->slope * i);
    buy[0] = 1;
    sell[static_cast<size_t>(hold)] = 1;
    g_tool->record = std::make_unique<FixtureRecord>(closes);
    FixtureRecord& f = *g_tool->record;
    f.SetLine(0, buy);
    f.SetLine(1, sell);
    // The bars are lent by pointer, while the line values below are copied into the buffers the
    // caller brought.
    request->firstBar = f.bars.data();
    for (int k = 0; k < 3; ++k) {
        OutputLine& line = request->outputs->lines[k];
        // A line longer than the caller's room ends the load with 1 instead of writing past the
        // buffer; 0 reports success.
        if (f.counts[k] > line.capacity) return 1;
        for (int32_t i = 0; i < f.counts[k]; ++i) line.elements[i] = CalcValue(f.lines[k][i].value);
        *line.count = f.counts[k];
    }
    return 0;
}

HWND MakeMain() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ToolMainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ExchToolMain";
    // The class stays registered for the whole process. Later calls fail because the name is
    // taken, and the window is then made from the first registration.
    RegisterClassA(&wc);
    return CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

class Host : public CWnd {
public:
    BOOL Make() { return CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 300, NULL, NULL); }
};

// Presses 开始 once it is open, with the first row checked: the modal road.
class StartingDialog : public CDlgExchOptimize {
public:
    using CDlgExchOptimize::CDlgExchOptimize;
    BOOL OnInitDialog() override {
        // The base call comes first because it fills the list whose row 0 is checked below.
        CDlgExchOptimize::OnInitDialog();
        if (g_tool != nullptr) g_tool->dialog = m_hWnd;
        ListView_SetCheckState(::GetDlgItem(m_hWnd, kList), 0, TRUE);
        ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDOK)));
        // The start command was only posted, so it is handled once initialisation is over and the
        // modal loop is running.
        return TRUE;
    }
};

void Configure(CExchOptimizeCalc& calc, int stocks) {
    ExchSettings& s = calc.Settings();
    // A default-made settings object is copied over the three parts, so a case does not depend on
    // what the calculation held before.
    ExchSettings defaults;
    s.model.CopyFrom(defaults.model);
    s.buy.CopyFrom(defaults.buy);
    s.close.CopyFrom(defaults.close);
    // Matches the 40 bars that each load delivers.
    s.buy.m_testDays = 40;
    // A condition saved for an indicator: a trading system trades on its own lines instead.
    s.buy.m_conditionOp = 0;
    s.buy.m_conditionLine = "DIF";
    s.buy.m_conditionValue1 = "5";
    s.model.m_singleStock = 1;
    s.model.m_capitalPerStock = 100000.0;
    calc.CustomStocks().clear();
    for (int i = 0; i < stocks; ++i) {
        char code[8];
        // Codes count up from 600000; six digits and the terminator fit the eight bytes.
        std::snprintf(code, sizeof code, "%06d", 600000 + i);
        calc.CustomStocks().push_back(FixtureEntry(Key(0x1101, code)));
    }
}

class OptimizeToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRunWide();
        // Set before the main window exists, and that window is registered before the tree and any
        // dialog, so that their requests find an answer.
        g_tool = &fx;
        main = MakeMain();
        SetFormulaMainWindow(main);
        ASSERT_TRUE(host.Make());
        tree = std::make_unique<CFormulaTree>("交易系统", CFormulaTree::ModePlain, &host);
        ASSERT_TRUE(tree->CreateTree(&host, 1001));
        Add("A均线", true);
        Add("B无参", false);
        Add("C突破", true);
    }
    void TearDown() override {
        // The dialog goes first, while the tree and the main window it uses still exist. A case
        // that has already reset it leaves a null pointer here.
        if (dialog != nullptr && dialog->GetSafeHwnd() != NULL) dialog->DestroyWindow();
        dialog.reset();
        tree.reset();
        host.DestroyWindow();
        SetFormulaMainWindow(nullptr);
        DestroyWindow(main);
        g_tool = nullptr;
    }
    void Add(const char* name, bool withParameter) {
        // Type 4 is also used for the key below; both have to agree for the lookup to find the
        // formula just added.
        CExpression* formula = formulas.Add(name, 4);
        // With a value of 5 in 1..100, the window of 5 to each side is cut at the minimum, giving
        // the ten values 1 to 10.
        if (withParameter) formula->AddParameter("N", MakeParam(5, 1, 100, 1));
        CObject* holder = nullptr;
        formulas.map.Lookup(MakeFormulaKey(name, 4), holder);
        tree->AddFormulaItem("", 4, "", static_cast<CValue*>(holder));
    }
    void Open(int stocks = 2) {
        dialog = std::make_unique<CDlgExchOptimize>(nullptr, tree.get());
        // Stocks and settings are put in before the window is created, so the dialog opens with
        // them in place. It is modeless, so the case itself has to pump messages.
        Configure(dialog->Calc(), stocks);
        ASSERT_TRUE(dialog->Create(kExchOptimizeTemplate, nullptr));
        dialog->ShowWindow(SW_SHOW);
    }
    HWND Item(int id) const { return ::GetDlgItem(dialog->GetSafeHwnd(), id); }
    std::string Text(int id) const {
        char text[128] = {};
        ::GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }
    std::string Cell(int row, int column) const {
        char text[128] = {};
        ListView_GetItemText(Item(CDlgExchOptimize::kList), row, column, text, sizeof text);
        return text;
    }
    void Check(int row, bool on) { ListView_SetCheckState(Item(CDlgExchOptimize::kList), row, on ? TRUE : FALSE); }
    bool Checked(int row) const { return ListView_GetCheckState(Item(CDlgExchOptimize::kList), row) != 0; }
    // The message is sent, so the button's handler has finished when this returns.
    void Click(int id) { ::SendMessageA(Item(id), BM_CLICK, 0, 0); }
    // Pumps until the notice reads "完成优选!" and shows (a start hides it).
    bool WaitForDone() {
        const DWORD start = GetTickCount();
        // Gives up after 30 seconds. The unsigned difference stays right even if the tick count
        // wraps around.
        while (GetTickCount() - start < 30000) {
            // The text alone is not enough, because a hidden notice can still hold the words of
            // the run before.
            if (IsWindowVisible(Item(CDlgExchOptimize::kNotice)) && Text(CDlgExchOptimize::kNotice) == "完成优选!")
                return true;
            // Wakes for messages, or after 50 ms to look at the notice again.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG msg;
            // Retrieving messages also delivers those sent from other threads, which is how a
            // worker's load reaches ToolMainProc; a plain sleep here would leave it waiting.
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        return false;
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int r = 0; r < ListView_GetItemCount(Item(CDlgExchOptimize::kList)); ++r) rows.push_back(Cell(r, 0));
        return rows;
    }

    ToolFixture fx;
    HWND main = nullptr;
    Host host;
    FixtureFormulas formulas;
    std::unique_ptr<CFormulaTree> tree;
    std::unique_ptr<CDlgExchOptimize> dialog;
};

TEST_F(OptimizeToolTest, OpensWithTheTreesSystemsAndItsControlsSet) {
    Open();
    EXPECT_EQ((std::vector<std::string>{"A均线", "B无参", "C突破"}), Rows());
    EXPECT_EQ("开始", Text(IDOK));
    EXPECT_FALSE(IsWindowVisible(Item(CDlgExchOptimize::kProgress)));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog->GetSafeHwnd(), CDlgExchOptimize::kAllLocal));
    // The date pickers are locked as long as the all-local box is checked.
    EXPECT_FALSE(IsWindowEnabled(Item(CDlgExchOptimize::kFrom)));
    Click(CDlgExchOptimize::kAllLocal);
    EXPECT_TRUE(IsWindowEnabled(Item(CDlgExchOptimize::kFrom))) << "cleared: the dates can be set";
    const HWND target = Item(CDlgExchOptimize::kTarget);
    EXPECT_EQ(5, SendMessageA(target, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(0, SendMessageA(target, CB_GETCURSEL, 0, 0));
    EXPECT_EQ("日线", Text(CDlgExchOptimize::kPeriod)) << "计算周期 shows its only item";
    HWND header = ListView_GetHeader(Item(CDlgExchOptimize::kList));
    EXPECT_EQ(7, Header_GetItemCount(header));
    EXPECT_NE(0u, ListView_GetExtendedListViewStyle(Item(CDlgExchOptimize::kList)) & LVS_EX_CHECKBOXES);
    SYSTEMTIME from{}, to{};
    ASSERT_EQ(GDT_VALID, DateTime_GetSystemtime(Item(CDlgExchOptimize::kFrom), &from));
    ASSERT_EQ(GDT_VALID, DateTime_GetSystemtime(Item(CDlgExchOptimize::kTo), &to));
    EXPECT_EQ(to.wYear - 1, from.wYear) << "a year back to today";
}

TEST_F(OptimizeToolTest, NoCheckedRowEndsAtOnceWhileTheButtonReadsStop) {
    Open();
    Click(IDOK);
    EXPECT_EQ("完成优选!", Text(CDlgExchOptimize::kNotice));
    EXPECT_TRUE(IsWindowVisible(Item(CDlgExchOptimize::kNotice)));
    // Finishing does not turn the button back. The next click acts as stop, and only the one after
    // that starts again.
    EXPECT_EQ("停止", Text(IDOK));
    EXPECT_TRUE(fx.loaded.empty());
}

TEST_F(OptimizeToolTest, CheckedFormulasRunInListOrderAndTheirRowsShowTheBestRun) {
    Open();
    Check(0, true);
    Check(2, true);
    Click(IDOK);
    ASSERT_TRUE(WaitForDone());
    // Ten values of N (1 to 10, its window), each over two securities, for each; A first.
    ASSERT_EQ(40u, fx.loaded.size());
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ("A均线", fx.loaded[i]) << i;
    for (size_t i = 20; i < 40; ++i) EXPECT_EQ("C突破", fx.loaded[i]) << i;
    // The kept run is the one of the largest 利润率, N = 1 (the last run has N = 10).
    EXPECT_EQ("(1)", Cell(0, 1));
    // N = 1 sells on bar 37 at 137 and N = 10 on bar 10 at 110, both bought at 100, so the first
    // run has to win over the later ones.
    EXPECT_EQ("(1)", Cell(2, 1));
    const ExchRunResult* kept = dialog->Calc().FindResult(dialog->Calc().Candidates()[0]);
    ASSERT_NE(nullptr, kept);
    char profit[32];
    // Formatted like the cell, so the two texts can be compared directly.
    std::snprintf(profit, sizeof profit, "%.02f", kept->GetValue(1));
    EXPECT_EQ(profit, Cell(0, 2));
    EXPECT_GT(kept->GetValue(1), 0.0) << "bought on ENTERLONG";
    EXPECT_EQ("", Cell(1, 2)) << "an unchecked row stays empty";
    EXPECT_FALSE(IsWindowVisible(Item(CDlgExchOptimize::kProgress)));
    // -1 is the value of the flag when no sequence is running.
    EXPECT_EQ(-1, CExchOptimizeCalc::GetSequenceFlag());
    // The formula's own value is back once its runs are over.
    CExpression* a = dialog->Calc().Candidates()[0];
    // The runs wrote 1 to 10 into the formula's own parameter, which started at 5.
    EXPECT_EQ(5.0, static_cast<CNumericValue*>(a->GetParamMap()->GetOrderAt(0))->GetNumber(nullptr));
}

TEST_F(OptimizeToolTest, AFormulaWithoutParametersRunsOnceAndShowsNoParameters) {
    Open();
    Check(1, true);
    Click(IDOK);
    ASSERT_TRUE(WaitForDone());
    EXPECT_EQ(2u, fx.loaded.size()) << "one run over the two securities";
    EXPECT_EQ("无参数", Cell(1, 1));
}

TEST_F(OptimizeToolTest, TestingTheSameFormulaAgainKeepsTheFirstFigures) {
    Open();
    Check(1, true);
    Click(IDOK);
    ASSERT_TRUE(WaitForDone());
    const std::string first = Cell(1, 2);
    Click(IDOK);  // 停止
    EXPECT_EQ("开始", Text(IDOK));
    // Bought at 100 and sold on bar 20 at 80. The two new loads prove the formula did run again,
    // so the unchanged cell comes from keeping the first result.
    fx.slope = -1.0;  // the same formula would now lose
    fx.loaded.clear();
    Click(IDOK);
    ASSERT_TRUE(WaitForDone());
    EXPECT_EQ(2u, fx.loaded.size()) << "tested again";
    EXPECT_EQ(first, Cell(1, 2));
}

TEST_F(OptimizeToolTest, SelectAllChecksAndClearsEveryRow) {
    Open();
    // Starts from a mixed state: the first click has to check all rows, not invert them.
    Check(1, true);
    Click(CDlgExchOptimize::kSelectAll);
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(Checked(r)) << r;
    Click(CDlgExchOptimize::kSelectAll);
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(Checked(r)) << r;
}

TEST_F(OptimizeToolTest, TheDefaultSecurityIsTheProgramsCurrentOneWithoutCustomSecurities) {
    Open(0);
    // Set only after the dialog is open, so the button has to ask for the current security when it
    // is clicked.
    fx.current = FixtureEntry(Key(0x1201, "000001"));
    Click(CDlgExchOptimize::kDefaultStock);
    EXPECT_EQ(fx.current, dialog->Calc().DefaultStock());
    Check(1, true);
    Click(IDOK);
    ASSERT_TRUE(WaitForDone());
    EXPECT_EQ(1u, fx.loaded.size()) << "the default security alone";
}

TEST_F(OptimizeToolTest, WithoutASavedTestPeriodTheSequenceTestsThePickersYear) {
    Open(1);
    // A fresh install: no period saved, which would load no bar and show 0 everywhere.
    dialog->Calc().Settings().buy.m_testDays = 0;
    SYSTEMTIME from{}, to{};
    ASSERT_EQ(GDT_VALID, DateTime_GetSystemtime(Item(CDlgExchOptimize::kFrom), &from));
    ASSERT_EQ(GDT_VALID, DateTime_GetSystemtime(Item(CDlgExchOptimize::kTo), &to));
    Check(1, true);
    Click(IDOK);
    ASSERT_TRUE(WaitForDone());
    ASSERT_EQ(1u, fx.loaded.size());
    // Dates travel as year * 10000 + month * 100 + day, so 2 January 2020 is 20200102.
    EXPECT_EQ(from.wYear * 10000 + from.wMonth * 100 + from.wDay, fx.beginDate);
    EXPECT_EQ(to.wYear * 10000 + to.wMonth * 100 + to.wDay, fx.endDate);
    // The length depends on whether the year spanned holds a 29 February.
    EXPECT_TRUE(fx.testDays == 365 || fx.testDays == 366) << fx.testDays;
    EXPECT_NE("0.00", Cell(1, 5)) << "the row books its trade";
    // The dialog is destroyed before the run-wide settings are read, so the checks see what
    // remains after it closes.
    dialog->DestroyWindow();
    dialog.reset();
    EXPECT_EQ(0, GetExchRunWide().testStartDate) << "the user's saved (empty) period is what stays";
    EXPECT_EQ(0, GetExchRunWide().testEndDate);
}

TEST_F(OptimizeToolTest, StartWithoutAnySecuritySaysSoAndTestsNothing) {
    Open(0);
    fx.current = nullptr;  // no page with a security
    Check(1, true);
    Click(IDOK);
    EXPECT_TRUE(IsWindowVisible(Item(CDlgExchOptimize::kNotice)));
    EXPECT_NE(std::string::npos, Text(CDlgExchOptimize::kNotice).find("没有测试股票"));
    // A refused start leaves the button on start, so the next click below begins a run at once.
    EXPECT_EQ("开始", Text(IDOK));
    EXPECT_TRUE(fx.loaded.empty());
    // With the program's current security as the default, the same start tests it.
    fx.current = FixtureEntry(Key(0x1201, "000001"));
    // The default-security button is not pressed here; the start itself falls back to the current
    // security.
    Click(IDOK);
    ASSERT_TRUE(WaitForDone());
    EXPECT_EQ(1u, fx.loaded.size());
}

// Inside the test-stock dialog's own loop: the first row removed, then OK.
LRESULT CALLBACK StockListDriver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_APP) return DefWindowProcA(hwnd, msg, wParam, lParam);
    HWND dialog = FindThreadWindow(nullptr, "测试股票");
    if (dialog == nullptr) {
        // Posts itself again until the dialog's window can be found. Each round passes through the
        // message loop, which lets the dialog be made in between.
        PostMessageA(hwnd, WM_APP, 0, 0);  // not made yet
        return 0;
    }
    // The first of the three custom securities: the fixed one, when there is one, is row 0.
    HWND list = GetDlgItem(dialog, CDlgStockList::kList);
    // Counted from the end: four rows give 1, behind the fixed security, and three rows give 0.
    const int row = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) - 3;
    SendMessageA(list, LVM_SETSELECTIONMARK, 0, row);
    // The button's own notice (a programmed BM_CLICK also clicks the skinned button at once).
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CDlgStockList::kRemove, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, CDlgStockList::kRemove)));
    // Posted so that the removal, which was sent, is complete before OK closes the dialog.
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return 0;
}

TEST_F(OptimizeToolTest, CustomSecuritiesComeFromTheTestStockDialog) {
    Open(3);
    WNDCLASSA wc{};
    wc.lpfnWndProc = StockListDriver;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ExchStockListDriver";
    RegisterClassA(&wc);
    HWND driver = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    std::vector<StockEntry*> before = dialog->Calc().CustomStocks();
    // Posted before the click, because the click does not return until the test-stock dialog has
    // closed. That dialog's own loop delivers the message to the driver.
    PostMessageA(driver, WM_APP, 0, 0);
    Click(CDlgExchOptimize::kCustomStocks);
    DestroyWindow(driver);
    ASSERT_EQ(3u, before.size());
    EXPECT_EQ((std::vector<StockEntry*>{before[1], before[2]}), dialog->Calc().CustomStocks());
}

TEST_F(OptimizeToolTest, StopEndsTheSequenceWithoutStartingTheNextFormula) {
    // Forty securities and ten runs make 400 loads for the first formula, so it cannot be finished
    // when the stop comes.
    Open(40);
    Check(0, true);
    Check(2, true);
    Click(IDOK);
    // Stopped from inside the first load, as a click between two notices would be.
    Click(IDOK);
    EXPECT_EQ("开始", Text(IDOK));
    // The stop click returns only when the worker has ended, so this can be checked without
    // pumping.
    EXPECT_FALSE(dialog->Calc().IsWorkerAlive());
    EXPECT_EQ(-1, CExchOptimizeCalc::GetSequenceFlag());
    // Holds for an empty list too: the stop may come before any load was answered.
    for (const std::string& f : fx.loaded) EXPECT_EQ("A均线", f);
    EXPECT_EQ(nullptr, dialog->Calc().FindResult(dialog->Calc().Candidates()[0])) << "a stopped run is not kept";
}

TEST_F(OptimizeToolTest, ExitDuringARunClosesOnlyAfterTheWorkerEnded) {
    auto modal = std::make_unique<StartingDialog>(nullptr, tree.get());
    // A thousand securities over ten runs would be 10000 loads for the checked row, the bound
    // tested below.
    Configure(modal->Calc(), 1000);
    fx.closeOnLoad = true;  // the first load asks the dialog to close, thousands still to go
    // DoModal may return only after the worker has ended, as the worker still uses the calculation
    // owned by the dialog.
    EXPECT_EQ(IDCANCEL, modal->DoModal());
    EXPECT_FALSE(modal->Calc().IsWorkerAlive()) << "the worker still runs while the dialog is gone";
    EXPECT_LT(fx.loaded.size(), 10000u) << "stopped before the end";
    EXPECT_EQ(-1, CExchOptimizeCalc::GetSequenceFlag());
    modal.reset();
}

}  // namespace
