// 系统测试平台 as a real window over the fake manager host: the opening look, the strip's jumps,
// each step page's checks and what it stores, Enter, and the runs it starts.
#include <algorithm>
#include <random>
#include "formulaui/backtest/DlgExchOptimize.h"
#include "formulaui/backtest/DlgExchParamSet.h"
#include "formulaui/backtest/DlgSingleExchCalcResult.h"
#include "formulaui/backtest/PageExchBuy.h"
#include "formulaui/backtest/PageExchClose.h"
#include "formulaui/backtest/PageExchFormula.h"
#include "formulaui/backtest/PageExchModel.h"
#include "formulaui/backtest/PageExchOptimize.h"
#include "formulaui/backtest/PageExchTest.h"
#include "formulaui/backtest/tests/WizardFixture.h"

using namespace wizard_test;

namespace {

using Ids = CSheetExchMain;

// The page getters cast without a check, so each Ids value has to match the class beside it. A
// page's window exists only after the wizard has visited that page, as the strip test shows for ②
// and ③, so reach a page before touching its controls.
class Wizard : public WizardFixture {
protected:
    // The number passed with the name is the formula's kind. A kind 4 formula brings its own entry
    // and exit signals, which changes what ② shows and stores.
    CExpression* Macd() const { return Formula("MACD", 1); }
    CExpression* Cross() const { return Formula("均线交叉", 4); }
    CPageExchBuy* Buy() const { return static_cast<CPageExchBuy*>(Page(Ids::kBuyPage)); }
    CPageExchClose* ClosePage() const { return static_cast<CPageExchClose*>(Page(Ids::kClosePage)); }
    CPageExchModel* Model() const { return static_cast<CPageExchModel*>(Page(Ids::kModelPage)); }
    CPageExchTest* Test() const { return static_cast<CPageExchTest*>(Page(Ids::kTestPage)); }
    // Writes the period straight into the two date controls of ②. Nothing is checked or stored
    // here; that happens when the page is next left. ② must already have its window.
    void SetDates(SYSTEMTIME start, SYSTEMTIME end) {
        const HWND page = PageWindow(Ids::kBuyPage);
        ::SendDlgItemMessageA(page, CPageExchBuy::kStart, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&start));
        ::SendDlgItemMessageA(page, CPageExchBuy::kEnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&end));
    }
    // The zero start leaves the weekday and the time of day at 0, so two days built here differ in
    // their date alone.
    static SYSTEMTIME Day(WORD y, WORD m, WORD d) {
        SYSTEMTIME t{};
        t.wYear = y;
        t.wMonth = m;
        t.wDay = d;
        return t;
    }
    // On ② with the formula and a valid period.
    void ToBuyPage(CExpression* formula) {
        ChooseFormula(formula);
        Next();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test
        // carries on from whatever page is showing.
        ASSERT_EQ(ActiveId(), Ids::kBuyPage);
    }
};

TEST_F(Wizard, OpensOnTheFirstStepWithOnlyNextEnabled) {
    OpenSheet();
    EXPECT_EQ(Text(Sheet()), "系统评测-选择方法");
    EXPECT_EQ(ActiveId(), Ids::kFormulaPage);
    EXPECT_EQ(SelectedMark(), 0);
    EXPECT_FALSE(Enabled(Ids::kBackId));
    EXPECT_FALSE(Enabled(Ids::kExecuteId));
    EXPECT_TRUE(Enabled(Ids::kNextId));
    EXPECT_FALSE(::IsWindowVisible(sheet_->GetProgress().GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(sheet_->GetStrip().GetSafeHwnd()));
    // The strip lies in the button row, left of 上一步.
    CRect strip, back;
    ::GetWindowRect(sheet_->GetStrip().GetSafeHwnd(), &strip);
    ::GetWindowRect(::GetDlgItem(Sheet(), Ids::kBackId), &back);
    // Both rectangles are in screen coordinates, so their edges compare directly: an 8 pixel gap
    // to the button, with the strip starting one pixel lower.
    EXPECT_EQ(strip.right, back.left - 8);
    EXPECT_EQ(strip.top, back.top + 1);
    // The tree holds the three kinds of formula.
    CFormulaTree* tree = static_cast<CPageExchFormula*>(Page(Ids::kFormulaPage))->GetTab().GetTree();
    // ASSERT rather than EXPECT, because the next lines call through the pointer.
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(tree->FindFormulaItem(Macd()), nullptr);
    EXPECT_NE(tree->FindFormulaItem(Cross()), nullptr);
}

// Walks ① to ④ to ⑤ and back to ①, looking after each jump at the active page, the selected mark
// and which buttons are enabled. Marks count from 0, so mark 3 is ④.
TEST_F(Wizard, TheStripJumpsCheckingOnlyTheActivePage) {
    OpenSheet();
    // Without a formula ① refuses the jump forward.
    ClickMark(3);
    EXPECT_EQ(ActiveId(), Ids::kFormulaPage);
    EXPECT_EQ(SelectedMark(), 0);
    // The message boxes are recorded, not shown, and the record keeps growing until a test clears
    // it.
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<std::string>{"请选择指标!"});
    ChooseFormula(Macd());
    ClickMark(3);
    EXPECT_EQ(ActiveId(), Ids::kModelPage);
    EXPECT_EQ(SelectedMark(), 3);
    EXPECT_EQ(PageWindow(Ids::kBuyPage), nullptr) << "② is not visited";
    EXPECT_EQ(PageWindow(Ids::kClosePage), nullptr) << "③ is not visited";
    EXPECT_TRUE(Enabled(Ids::kBackId));
    EXPECT_TRUE(Enabled(Ids::kNextId));
    EXPECT_FALSE(Enabled(Ids::kExecuteId));
    // Called directly instead of through ClickMark, to see the return value: 1 for a click on the
    // mark that is already active.
    EXPECT_EQ(sheet_->OnStepClicked(3), 1) << "the active mark does nothing";
    EXPECT_EQ(ActiveId(), Ids::kModelPage);
    ClickMark(4);
    EXPECT_EQ(ActiveId(), Ids::kTestPage);
    EXPECT_FALSE(Enabled(Ids::kNextId));
    EXPECT_TRUE(Enabled(Ids::kExecuteId));
    ClickMark(0);
    EXPECT_EQ(ActiveId(), Ids::kFormulaPage);
    EXPECT_FALSE(Enabled(Ids::kBackId));
}

// A real formula is chosen first, so the test also proves that moving on to a group item drops the
// earlier choice. If MACD were kept, Next would reach ②.
TEST_F(Wizard, AGroupItemIsNoFormula) {
    OpenSheet();
    ChooseFormula(Macd());
    ChooseFormula(nullptr);  // a group item
    Next();
    EXPECT_EQ(ActiveId(), Ids::kFormulaPage);
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<std::string>{"请选择指标!"});
}

TEST_F(Wizard, TheBuyPageChecksItsPeriodAndIgnoreCount) {
    OpenSheet();
    ToBuyPage(Macd());
    EXPECT_EQ(Text(Sheet()), "系统评测-MACD-买入设置");
    const HWND page = PageWindow(Ids::kBuyPage);
    struct Case {
        SYSTEMTIME start, end;
        bool ignore;
        const char* periods;
        const char* said;
    } cases[] = {
        {Day(2021, 3, 5), Day(2021, 3, 5), false, "10", "测试时间长度不能为0!"},
        {Day(2021, 3, 5), Day(2021, 3, 4), false, "10", "测试时间长度不能为0!"},
        {Day(2020, 1, 1), Day(2021, 1, 1), true, "0", "忽略周期必须大于0"},
        {Day(2020, 1, 1), Day(2021, 1, 1), true, "", "请填写忽略周期"},
    };
    // Every row must be refused with exactly its own message. The first two fail on the period,
    // equal days and then an end before the start. The last two have a valid year, so the check
    // gets as far as the ignore count: first 0, then empty.
    for (const Case& c : cases) {
        MessageBoxes::Texts().clear();
        SetDates(c.start, c.end);
        Check(page, CPageExchBuy::kIgnore, c.ignore);
        SetText(page, CPageExchBuy::kIgnorePeriods, c.periods);
        Next();
        EXPECT_EQ(ActiveId(), Ids::kBuyPage) << c.said;
        EXPECT_EQ(MessageBoxes::Texts(), std::vector<std::string>{c.said});
    }
    // A count beyond the i16 field is held at its largest value; the days are calendar days.
    MessageBoxes::Texts().clear();
    // The ignore box is still ticked from the last case, so the count is in force. 99999 is stored
    // as 32767, and 1 March to 1 April gives 31 days.
    SetDates(Day(2021, 3, 1), Day(2021, 4, 1));
    SetText(page, CPageExchBuy::kIgnorePeriods, "99999");
    Next();
    EXPECT_EQ(ActiveId(), Ids::kClosePage);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    const ExchBuySetting& stored = sheet_->GetEngine()->Settings().buy;
    EXPECT_EQ(stored.m_ignorePeriods, 32767);
    EXPECT_EQ(stored.m_testDays, 31);
    // The run-wide dates are whole numbers built as year * 10000 + month * 100 + day: 2021, 3, 1
    // gives 20210301.
    EXPECT_EQ(GetExchRunWide().testStartDate, 20210301);
    EXPECT_EQ(GetExchRunWide().testEndDate, 20210401);
}

TEST_F(Wizard, ATradingSystemTakesItsOwnSignals) {
    OpenSheet();
    ToBuyPage(Cross());
    const HWND page = PageWindow(Ids::kBuyPage);
    for (UINT id : {CPageExchBuy::kLine, CPageExchBuy::kOperator, CPageExchBuy::kValue1, CPageExchBuy::kValue2})
        EXPECT_FALSE(Shown(page, id)) << id;
    // Text left in a hidden control must not reach the settings: the first value is expected to be
    // EXITLONG below, not this string.
    SetText(page, CPageExchBuy::kValue1, "hidden");
    Next();
    ASSERT_EQ(ActiveId(), Ids::kClosePage);
    const ExchBuySetting& stored = sheet_->GetEngine()->Settings().buy;
    EXPECT_EQ(stored.m_conditionOp, 9);
    EXPECT_EQ(std::string(stored.m_conditionLine), "ENTERLONG");
    EXPECT_EQ(std::string(stored.m_conditionValue1), "EXITLONG");
}

// The formula's single output has no name, so ② has to make up a label from its position, counted
// from 1.
TEST_F(Wizard, TheBuyPageListsLinesAndFollowsTheMoneyMode) {
    CExpression* unnamed = AddFormula("单线", 1, "CLOSE;");
    OpenSheet();
    ToBuyPage(unnamed);
    const HWND page = PageWindow(Ids::kBuyPage);
    EXPECT_EQ(ComboItems(page, CPageExchBuy::kLine), std::vector<std::string>{"第1条指标线"});
    EXPECT_TRUE(Shown(page, CPageExchBuy::kOperator));
    Choose(page, CPageExchBuy::kCapitalMode, 2);
    EXPECT_EQ(Text(page, CPageExchBuy::kAmountUnit), "元资金");
    SetText(page, CPageExchBuy::kAmount, "5000");
    // Changing the mode from money to shares replaces the typed 5000 with 30 and changes the unit
    // beside it. A figure entered in one unit is not carried into the other.
    Choose(page, CPageExchBuy::kCapitalMode, 3);
    EXPECT_EQ(Text(page, CPageExchBuy::kAmountLabel), "每次买入");
    EXPECT_EQ(Text(page, CPageExchBuy::kAmount), "30");
    EXPECT_EQ(Text(page, CPageExchBuy::kAmountUnit), "股");
    // 介于 shows the second value; the whole-money mode disables the repeated-signal row.
    Choose(page, CPageExchBuy::kOperator, CPageExchBuy::kInBetween);
    EXPECT_TRUE(Shown(page, CPageExchBuy::kValue2));
    EXPECT_EQ(Text(page, CPageExchBuy::kJoin), "与");
    Choose(page, CPageExchBuy::kCapitalMode, 0);
    EXPECT_FALSE(Shown(page, CPageExchBuy::kAmount));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, CPageExchBuy::kRepeatMode)));
}

TEST_F(Wizard, TheClosePageChecksOnlyWhatIsTicked) {
    OpenSheet();
    ChooseFormula(Macd());
    // Jumps from ① straight to ③, so ② is neither shown nor checked on the way.
    ClickMark(2);
    ASSERT_EQ(ActiveId(), Ids::kClosePage);
    const HWND page = PageWindow(Ids::kClosePage);
    // Unticks all five conditions, whatever the page starts with, so that Next meets the case of
    // no close condition at all.
    for (UINT id : {CPageExchClose::kTargetOn, CPageExchClose::kProfitOn, CPageExchClose::kLossOn, CPageExchClose::kRetreatOn,
                    CPageExchClose::kSidewaysOn})
        Check(page, id, false);
    Next();
    EXPECT_EQ(ActiveId(), Ids::kClosePage);
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<std::string>{"平仓条件不能为空"});
    MessageBoxes::Texts().clear();
    Check(page, CPageExchClose::kRetreatOn, true);
    // The retreat condition is ticked with an empty period count and a percent that is no number,
    // and the Next below still passes silently. The refusals asserted in this test are for no
    // condition at all and for an empty take-profit percent.
    SetText(page, CPageExchClose::kRetreatPeriods, "");
    SetText(page, CPageExchClose::kRetreatPercent, "junk");
    SetText(page, CPageExchClose::kProfitPercent, "0.5");
    Check(page, CPageExchClose::kProfitOn, true);
    Next();
    EXPECT_EQ(ActiveId(), Ids::kModelPage);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    // 0.5 % stays 0.5 %: it is not cut to 0, which would close on any move.
    EXPECT_FLOAT_EQ(sheet_->GetEngine()->Settings().close.m_takeProfitPercent, 0.5f);
    Back();
    // The window handle taken before ④ was shown is used again here: ③ keeps its window when it is
    // left, and shows the stored value on return.
    EXPECT_EQ(Text(page, CPageExchClose::kProfitPercent), "0.5");
    SetText(page, CPageExchClose::kProfitPercent, "");
    Back();
    EXPECT_EQ(ActiveId(), Ids::kClosePage) << "Back checks too";
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<std::string>{"目标利润止赢不能为空"});
}

// A security is identified by market and code together. The list starts with one row, grows to
// three by picks and is then emptied, with the selection mark checked along the way.
TEST_F(Wizard, TheModelPageListsAddsAndRemovesSecurities) {
    OpenSheet();
    ToModelPage(Macd());
    const HWND page = PageWindow(Ids::kModelPage);
    CListCtrl& list = Model()->List();
    ASSERT_EQ(list.GetItemCount(), 1) << "an engine without securities starts with SZ 000001";
    EXPECT_EQ(std::string(list.GetItemText(0, 0)), "000001");
    EXPECT_EQ(std::string(list.GetItemText(0, 1)), "演示发展");
    // The same security is refused; the same code under another market is another security.
    EXPECT_EQ(Pick(0x1201, "000001"), 0);
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<std::string>{"已包含股票000001."});
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(Pick(0x1101, "000001"), 0);
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(std::string(list.GetItemText(1, 1)), "演示指数");
    // Still the one message from the duplicate: the accepted pick added none.
    EXPECT_EQ(MessageBoxes::Texts().size(), 1u);
    Pick(0x1201, "999999");  // unknown to the main program
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(Pick(0x1101, "600000"), 0);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetSelectionMark(), 2);
    // Removing the last row selects the new last row, then nothing remains.
    Click(page, CPageExchModel::kRemove);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetSelectionMark(), 1);
    Click(page, CPageExchModel::kRemove);
    Click(page, CPageExchModel::kRemove);
    EXPECT_EQ(list.GetItemCount(), 0);
    // The duplicate's message is still recorded, so it is cleared before the empty list's own
    // message is compared.
    MessageBoxes::Texts().clear();
    Next();
    EXPECT_EQ(ActiveId(), Ids::kModelPage);
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<std::string>{"股票不能为空"});
    // 全市场测试 shows the holding limits and the pool's money label.
    EXPECT_FALSE(Shown(page, CPageExchModel::kMaxHold));
    ::CheckRadioButton(page, CPageExchModel::kSingle, CPageExchModel::kWhole, CPageExchModel::kWhole);
    // The call above only moves the radio mark. The page changes its fields when it is told of the
    // click.
    Click(page, CPageExchModel::kWhole);
    EXPECT_TRUE(Shown(page, CPageExchModel::kMaxHold));
    EXPECT_TRUE(Shown(page, CPageExchModel::kBuyAll));
    EXPECT_EQ(Text(page, CPageExchModel::kMoneyLabel), "全部股票共投入资金:");
    EXPECT_FALSE(Shown(page, CPageExchModel::kRandom)) << "never shown";
}

TEST_F(Wizard, DigitsInTheMoneyStayThereALetterOpensTheKeyboardWizard) {
    OpenSheet();
    ToModelPage(Macd());
    const HWND page = PageWindow(Ids::kModelPage);
    // The message is built by hand and given straight to the page's filter, so no message loop or
    // keyboard focus is involved.
    MSG digit{::GetDlgItem(page, CPageExchModel::kMoney), WM_CHAR, '5', 0, 0, {}};
    Model()->PreTranslateMessage(&digit);
    EXPECT_TRUE(host_.keys.empty());
    MSG letter{::GetDlgItem(page, CPageExchModel::kList), WM_CHAR, 'a', 0, 0, {}};
    EXPECT_TRUE(Model()->PreTranslateMessage(&letter)) << "swallowed once the wizard opened";
    ASSERT_EQ(host_.keys.size(), 1u);
    EXPECT_EQ(host_.keys[0].window, Sheet()) << "the wizard window owns the pick";
    EXPECT_EQ(host_.keys[0].character, 'a');
    Click(page, CPageExchModel::kAdd);
    ASSERT_EQ(host_.keys.size(), 2u);
    // The add button opens the same keyboard wizard, but with character 0 because no key was
    // typed.
    EXPECT_EQ(host_.keys[1].character, 0);
    // The typed code's pick reaches the page through the wizard; one from outside the process does not.
    EXPECT_EQ(Pick(0x1201, "000002"), 0);
    EXPECT_EQ(Model()->List().GetItemCount(), 2);
    EXPECT_EQ(::SendMessageA(Sheet(), g_msgCompileDragData, 0, 0), 0);
    EXPECT_EQ(Model()->List().GetItemCount(), 2);
}

// The parameter dialog answered from a timer: the first two parameters marked over two values each, then OK.
BOOL CALLBACK FindParamSet(HWND window, LPARAM found) {
    // The dialog is recognised by holding both control ids, not by its title. Returning FALSE ends
    // the enumeration at the first match; TRUE goes on to the next window.
    if (::IsWindowVisible(window) && ::GetDlgItem(window, CDlgExchParamSet::kRunCount) != NULL &&
        ::GetDlgItem(window, CDlgExchParamSet::kFirstCheck) != NULL) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Runs from the dialog's own message loop while the click that opened it is still waiting. A tick
// that comes before the dialog is visible does nothing and leaves the timer going for the next
// one. Once the dialog is found the timer is killed first, so it is answered only once.
void CALLBACK MarkTwoParameters(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = NULL;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindParamSet, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == NULL) return;
    ::KillTimer(nullptr, timer);
    for (int row = 0; row < 2; ++row) {
        // Setting the check by message sends the dialog no notification, so the BN_CLICKED is sent
        // by hand after it. The edits of a row lie 10 ids after those of the row before. Row 0
        // gets 4 to 5 by 1 and row 1 gets 19 to 20 by 1, so 2 * 2 = 4 runs.
        const HWND box = ::GetDlgItem(dialog, static_cast<int>(CDlgExchParamSet::kFirstCheck) + row);
        ::SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CDlgExchParamSet::kFirstCheck + row, BN_CLICKED), reinterpret_cast<LPARAM>(box));
        // Two values each: four runs.
        const int edit = static_cast<int>(CDlgExchParamSet::kFirstEdit) + 10 * row;
        ::SetDlgItemTextA(dialog, edit, row == 0 ? "4" : "19");
        ::SetDlgItemTextA(dialog, edit + 1, row == 0 ? "5" : "20");
        ::SetDlgItemTextA(dialog, edit + 2, "1");
    }
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

TEST_F(Wizard, NewRangesOnTheLastStepLastWhenItIsLeft) {
    OpenSheet();
    ToModelPage(Cross());
    ClickMark(4);
    ASSERT_EQ(ActiveId(), Ids::kTestPage);
    EXPECT_EQ(Text(Sheet()), "系统评测-均线交叉-测试设置");
    EXPECT_NE(Test()->Report().GetWindowTextLength(), 0) << "the settings report";
    EXPECT_EQ(sheet_->GetEngine()->Settings().optimize.CountSelected(), 0);
    // The timer has to be set before the click, because the click returns only after the modal
    // dialog has closed. The kill afterwards covers the case where the dialog never appeared.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &MarkTwoParameters);
    Click(PageWindow(Ids::kTestPage), CPageExchTest::kOptimize);
    ::KillTimer(nullptr, timer);
    // The new ranges are at first in the copy held by ⑤. The engine's settings had none marked
    // before and are looked at again after Back.
    EXPECT_EQ(Test()->Copy().CountSelected(), 2);
    Back();
    ASSERT_EQ(ActiveId(), Ids::kModelPage);
    EXPECT_EQ(sheet_->GetEngine()->Settings().optimize.CountSelected(), 2) << "applied when ⑤ was left";
    Next();
    EXPECT_EQ(Test()->Copy().CountSelected(), 2);
}

TEST_F(Wizard, EnterChecksAndMovesOnAndStartsTheRunOnTheLastStep) {
    Bars(0x1201, "000001", {2}, {10});
    OpenSheet();
    ToBuyPage(Cross());
    const HWND page = PageWindow(Ids::kBuyPage);
    SetDates(Day(2020, 1, 2), Day(2020, 2, 20));
    // Enter in an edit of ② acts like Next, checks included, so a valid period is set first.
    MSG enter{::GetDlgItem(page, CPageExchBuy::kAmount), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_TRUE(Buy()->PreTranslateMessage(&enter));
    EXPECT_EQ(ActiveId(), Ids::kClosePage);
    ClickMark(4);
    ASSERT_EQ(ActiveId(), Ids::kTestPage);
    MSG start{Test()->Report().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_TRUE(Test()->PreTranslateMessage(&start));
    // The run goes on after the key press returns, so its end is awaited before the result dialog
    // is looked for.
    ASSERT_TRUE(WaitForRunEnd());
    ASSERT_NE(sheet_->GetResultDialog(), nullptr) << "the run started";
}

// Starts each test on ⑤, ready to run 均线交叉 over one security with bars for two trades. ③ is never
// visited, so its settings are the ones the engine began with.
class WizardRuns : public Wizard {
protected:
    void SetUp() override {
        Wizard::SetUp();
        Bars(0x1201, "000001", {2, 20}, {10, 30});
        OpenSheet();
        ChooseFormula(Cross());
        // ② must be on screen before SetDates, which writes into its controls.
        Next();
        SetDates(Day(2020, 1, 2), Day(2020, 2, 20));
        // ② stores its period, ④ its security SZ 000001.
        ClickMark(3);
        ClickMark(4);
        ASSERT_EQ(ActiveId(), Ids::kTestPage);
        ASSERT_EQ(RunText(), "执行");
        ASSERT_EQ(sheet_->GetEngine()->Settings().model.m_stocks.size(), 1u);
    }
    // One press of the run button and a wait for the end. It fits a press that starts a run; a
    // hook set in onLoad acts inside the wait.
    void Run() {
        RunControl();
        ASSERT_TRUE(WaitForRunEnd());
    }
};

TEST_F(WizardRuns, ASingleRunOpensTheResultDialogOnceAndReusesIt) {
    Run();
    CDlgSingleExchCalcResult* result = sheet_->GetResultDialog();
    ASSERT_NE(result, nullptr);
    const HWND window = result->GetSafeHwnd();
    EXPECT_TRUE(::IsWindowVisible(window));
    // For an owned popup window GetParent gives the owner, which is how ownership is checked here.
    EXPECT_EQ(::GetParent(window), manager_->GetSafeHwnd()) << "owned by the formula manager";
    EXPECT_EQ(Text(window), "交易系统-均线交叉(5,20)-评测结果");
    // Run -1 is the plain run with the formula's own parameters. An optimised run's results are
    // asked for by number.
    EXPECT_EQ(sheet_->GetEngine()->GetRunStatistics(-1)->m_whole.tradeCount, 2);
    EXPECT_EQ(RunText(), "执行");
    EXPECT_TRUE(::IsWindowVisible(sheet_->GetStrip().GetSafeHwnd()));
    EXPECT_FALSE(::IsWindowVisible(sheet_->GetProgress().GetSafeHwnd()));
    EXPECT_TRUE(sheet_->GetEngine()->IsSettingsEditable());
    ::ShowWindow(window, SW_HIDE);
    // The dialog was only hidden, so the second run must show the same one again. The object and
    // the window handle are both compared, which would reveal a dialog that was destroyed and
    // rebuilt.
    Run();
    EXPECT_EQ(sheet_->GetResultDialog(), result);
    EXPECT_EQ(result->GetSafeHwnd(), window);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

TEST_F(WizardRuns, AnOptimisedRunShowsItsRunsOnTheOptimisationPage) {
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &MarkTwoParameters);
    Click(PageWindow(Ids::kTestPage), CPageExchTest::kOptimize);
    ::KillTimer(nullptr, timer);
    Run();
    ASSERT_EQ(ActiveId(), Ids::kOptimizePage);
    // The optimisation page has no mark of its own on the strip, so the last of the five marks
    // stays selected.
    EXPECT_EQ(SelectedMark(), 4) << "⑤ stays red";
    EXPECT_EQ(RunText(), "详情");
    EXPECT_EQ(sheet_->GetResultDialog(), nullptr);
    auto* page = static_cast<CPageExchOptimize*>(Page(Ids::kOptimizePage));
    CListCtrl& list = page->List();
    const int runs = sheet_->GetEngine()->GetRunCount();
    // At least two runs are needed: the order check compares neighbouring rows, and row 1 is
    // selected further down.
    ASSERT_GT(runs, 1);
    ASSERT_EQ(list.GetItemCount(), runs);
    // 交易数 largest first.
    NMLISTVIEW click{};
    click.hdr = {list.GetSafeHwnd(), CPageExchOptimize::kList, static_cast<UINT>(LVN_COLUMNCLICK)};
    // The column clicked is the net profit rate, the same value the loop below compares. The click
    // is a notification made by hand and sent to the page, as the list control would send it to
    // its parent.
    click.iSubItem = kExchStatNetProfitRate;
    ::SendMessageA(PageWindow(Ids::kOptimizePage), WM_NOTIFY, CPageExchOptimize::kList, reinterpret_cast<LPARAM>(&click));
    for (int row = 1; row < list.GetItemCount(); ++row) {
        // Each row carries its run number as item data, so after sorting the row index no longer
        // tells the run. Equal values may stand in either order.
        const ExchRunResult* above = sheet_->GetEngine()->GetRunResult(static_cast<int>(list.GetItemData(row - 1)));
        const ExchRunResult* below = sheet_->GetEngine()->GetRunResult(static_cast<int>(list.GetItemData(row)));
        ASSERT_TRUE(above != nullptr && below != nullptr);
        EXPECT_GE(above->GetValue(kExchStatNetProfitRate), below->GetValue(kExchStatNetProfitRate)) << row;
    }
    // 详情 shows the selected row's run.
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The selection state and the selection mark are separate in a list control, so both are set
    // to row 1 before the button is pressed.
    list.SetSelectionMark(1);
    RunControl();
    ASSERT_NE(sheet_->GetResultDialog(), nullptr);
    EXPECT_EQ(sheet_->GetResultDialog()->GetRun(), static_cast<int>(list.GetItemData(1)));
    Back();
    EXPECT_EQ(ActiveId(), Ids::kTestPage);
    // Going back removes the optimisation page altogether, and the button changes from 详情 to 执行
    // again.
    EXPECT_EQ(Page(Ids::kOptimizePage), nullptr);
    EXPECT_EQ(RunText(), "执行");
    EXPECT_FALSE(Enabled(Ids::kNextId));
}

TEST_F(WizardRuns, ErrorsAreSaidExceptTheUsersStop) {
    // Takes away the bars that SetUp supplied, so the run finds nothing to calculate.
    host_.records.clear();  // no bars: 100
    Run();
    // The message may come after the run has ended, so messages are pumped until it has been
    // recorded.
    PumpUntil([] { return !MessageBoxes::Texts().empty(); });
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<std::string>{"计算失败:没有用于计算的数据!"});
    EXPECT_EQ(RunText(), "执行");
    Bars(0x1201, "000001", {2}, {10});
    MessageBoxes::Texts().clear();
    // 停止 pressed while the worker loads its security: 106, nothing said.
    host_.onLoad = [this] {
        // The button reads 停止 while a run is going, so the same press that starts a run now stops
        // it.
        EXPECT_EQ(RunText(), "停止");
        RunControl();
    };
    Run();
    // Gives a late message the chance to appear before the record is expected to be empty.
    Pump();
    // Shows that loading was reached. Without it, silence would prove nothing about the stop.
    EXPECT_GE(host_.loads, 1);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_EQ(sheet_->GetResultDialog(), nullptr);
}

TEST_F(WizardRuns, CloseDuringARunWaitsForItsEnd) {
    // Starts as false so that the test fails if the hook never runs. The hook holds it by
    // reference, and Run waits for the run's end before the value is read.
    bool shownAfterClose = false;
    host_.onLoad = [&] {
        ::SendMessageA(Sheet(), WM_COMMAND, MAKEWPARAM(Ids::kClose, BN_CLICKED), 0);
        shownAfterClose = ::IsWindowVisible(Sheet()) != FALSE;
    };
    Run();
    EXPECT_TRUE(shownAfterClose);
    // The close pressed during the run is refused with this one message and the wizard stays
    // visible. The same press after the run hides it.
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<std::string>{"停止交易评测计算失败!"});
    ::SendMessageA(Sheet(), WM_COMMAND, MAKEWPARAM(Ids::kClose, BN_CLICKED), 0);
    EXPECT_FALSE(::IsWindowVisible(Sheet())) << "closed once the run has ended";
}

}  // namespace

namespace {

// What a run must not change: the parts the pages apply.
struct SettingsShot {
    // Takes values, not references, because Settings() hands out the engine's live object. The
    // line becomes a string of its own, and the optimisation part is represented by its number of
    // marked parameters.
    explicit SettingsShot(const ExchSettings& s)
        : formula(s.formula.m_pFormula), period(s.formula.m_period), testDays(s.buy.m_testDays), op(s.buy.m_conditionOp),
          line(s.buy.m_conditionLine.GetString()), amount(s.buy.m_capitalAmount), targetOn(s.close.m_targetPeriodOn),
          profit(s.close.m_takeProfitPercent), single(s.model.m_singleStock), money(s.model.m_capitalPerStock),
          stocks(s.model.m_stocks), marked(s.optimize.CountSelected()) {}
    // Compares member by member, so a setting counts only if it has a member here and is filled in
    // by the constructor. The floats are plain copies, so exact equality is right. The securities
    // are compared as pointers, in order.
    bool operator==(const SettingsShot&) const = default;
    CExpression* formula;
    int32_t period, testDays;
    uint8_t op;
    std::string line;
    float amount;
    int32_t targetOn;
    float profit;
    int32_t single;
    double money;
    std::vector<StockEntry*> stocks;
    int marked;
};

class WizardRandom : public WizardRuns {
protected:
    // Buttons left out: the modal range dialogs wait for a person; an emptied list is refused on every Next.
    static bool Skipped(int id) {
        return id == static_cast<int>(CPageExchModel::kRemove) || id == static_cast<int>(CPageExchTest::kOptimize) ||
               id == static_cast<int>(CPageExchOptimize::kReoptimize);
    }
    // One seeded event on the strip, the buttons or the active page's controls.
    void Event(std::mt19937& random, bool withRunControl) {
        // Page and controls are looked up anew for each event, since the event before may have
        // moved the wizard to another page.
        CWizardPageBase* page = sheet_->GetActivePage();
        const HWND window = page != nullptr ? page->GetSafeHwnd() : NULL;
        std::vector<HWND> controls;
        for (HWND child = window != NULL ? ::GetWindow(window, GW_CHILD) : NULL; child != NULL; child = ::GetWindow(child, GW_HWNDNEXT))
            controls.push_back(child);
        // A number is drawn here only if the page has controls, so the events that follow from a
        // seed depend on the pages reached as well as on the seed.
        const HWND control = controls.empty() ? NULL : controls[random() % controls.size()];
        switch (random() % 8) {
        case 0: ClickMark(static_cast<int>(random() % 5)); break;
        case 1: Next(); break;
        case 2: Back(); break;
        case 3:
            // The press is left out while the hook is running, because there it would stop the run
            // being watched.
            if (withRunControl) RunControl();
            break;
        case 4:
            if (control != NULL) {
                static const char keys[] = "0123456789abcz.-";
                // The array has 16 characters and a closing zero, so sizeof is 17 and the index
                // runs from 0 to 15.
                MSG key{control, WM_CHAR, static_cast<WPARAM>(keys[random() % (sizeof keys - 1)]), 0, 0, {}};
                // Does what a message loop does: the control gets the key only if the page's
                // filter did not take it.
                if (page != nullptr && !page->PreTranslateMessage(&key)) ::SendMessageA(control, WM_CHAR, key.wParam, 0);
            }
            break;
        case 5:
            if (control != NULL) {
                // Valid numbers: a refused page's message box would stand for a person.
                static const char* const texts[] = {"5", "20", "0.5", "99999", "30"};
                ::SetWindowTextA(control, texts[random() % 5]);
            }
            break;
        case 6:
            if (control != NULL && window != NULL && !Skipped(::GetDlgCtrlID(control)))
                ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), BN_CLICKED), reinterpret_cast<LPARAM>(control));
            break;
        default:
            if (control != NULL && page != nullptr) {
                MSG enter{control, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
                // Without run control, Enter is held back only where the button reads 执行 and Next
                // is disabled. That is the last step with no run going, where Enter would start
                // one.
                if (withRunControl || RunText() != "执行" || Enabled(Ids::kNextId)) page->PreTranslateMessage(&enter);
            }
            break;
        }
    }
};

TEST_F(WizardRandom, SeededEventsNeverChangeTheSettingsOfARunAndCrashNothing) {
    // A fixed seed makes the sequence repeatable. The hook and the loop after it draw from the
    // same generator, so changing one shifts the events of the other.
    std::mt19937 random(153);
    bool checked = false;
    host_.onLoad = [&] {
        // A failed ASSERT leaves only the hook. The flag then stays false, and the check after the
        // run fails as well.
        ASSERT_FALSE(sheet_->GetEngine()->IsSettingsEditable());
        const SettingsShot before(sheet_->GetEngine()->Settings());
        for (int i = 0; i < 1000; ++i) Event(random, false);
        EXPECT_TRUE(SettingsShot(sheet_->GetEngine()->Settings()) == before) << "a page applied its copy during the run";
        checked = true;
    };
    RunControl();
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_TRUE(checked);
    // The hook is still set, so a run started by one of these events goes through its own 1000
    // events and comparison when it loads.
    for (int i = 0; i < 1000; ++i) {
        Event(random, true);
        Pump();
    }
    // The last events may have left a run going, so its end is awaited before the window is
    // checked.
    ASSERT_TRUE(WaitForRunEnd());
    ASSERT_TRUE(::IsWindow(Sheet()));
}

// The tool request's road: the manager's opener runs the wizard modally until 关闭(&C).
std::string g_wizardSeen;
// A timer callback takes no user data, so it passes what it saw to the test through these globals.
HWND g_wizardOwner = NULL;
HWND g_wizardMain = NULL;
bool g_mainEnabledDuring = true;

void CALLBACK CloseWizard(HWND, UINT, UINT_PTR timer, DWORD) {
    struct Found {
        HWND window = NULL;
    } found;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            char text[64] = {};
            ::GetWindowTextA(window, text, sizeof text);
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the title begins with the prefix. The rest of the title depends on the step
            // and the formula.
            if (::IsWindowVisible(window) && std::string(text).rfind("系统评测-", 0) == 0) {
                reinterpret_cast<Found*>(data)->window = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    // The wizard is not open yet: the timer keeps running and the next tick looks again.
    if (found.window == NULL) return;
    ::KillTimer(nullptr, timer);
    char text[64] = {};
    ::GetWindowTextA(found.window, text, sizeof text);
    // Title, owner and the main window's state are noted before the close is posted, because they
    // can be seen only while the wizard is open.
    g_wizardSeen = text;
    g_wizardOwner = ::GetWindow(found.window, GW_OWNER);
    g_mainEnabledDuring = ::IsWindowEnabled(g_wizardMain) != FALSE;
    ::PostMessageA(found.window, WM_COMMAND, MAKEWPARAM(CSheetExchMain::kClose, BN_CLICKED), 0);
}

// The main window owns it, whether the manager is shown or not: the wizard stands above the
// main window, which it disables while it runs.
TEST_F(Wizard, TheToolRequestRunsTheWizardModallyOwnedByTheMainWindow) {
    InstallExchTools();
    ::ShowWindow(main_, SW_SHOWNOACTIVATE);
    g_wizardMain = main_;
    // The globals start with values the checks below reject, so the test fails if the callback
    // never found the wizard.
    g_wizardOwner = NULL;
    g_mainEnabledDuring = true;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &CloseWizard);
    g_wizardSeen.clear();
    // Returns only once the wizard has closed, which is why the timer that closes it is set
    // beforehand.
    EXPECT_EQ(manager_->OpenFormulaTool(0, 0x950, nullptr), 0);
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(g_wizardSeen, "系统评测-选择方法");
    EXPECT_EQ(g_wizardOwner, main_);
    EXPECT_FALSE(g_mainEnabledDuring) << "modal over the main window";
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_TRUE(::IsWindowEnabled(main_)) << "the owner is given back";
    EXPECT_TRUE(::IsWindowEnabled(manager_->GetSafeHwnd()));
}

}  // namespace
