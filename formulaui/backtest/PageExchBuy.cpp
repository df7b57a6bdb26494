/*
 * Runs the buy step of the wizard: it fills the controls from the page's copy and the engine's
 * formula, keeps dependent boxes in step as the user chooses, and on leaving checks the controls
 * and stores them. The condition boxes build on each other: the formula's lines fill the line box,
 * and the value boxes are filled from it. Refilling a value box also resets its text, so saved
 * values are put back after the refills. The test dates live in the run-wide record shared through
 * GetExchRunWide, while the copy holds just their distance in days.
 */
#include "formulaui/backtest/PageExchBuy.h"
#include <cstdlib>
#include <memory>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/OutputLineRecord.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/backtest/SheetExchMain.h"
#include "shared/market/Dates.h"

namespace {

// The same text FillLines gives an unnamed line number 1.
constexpr char kFirstLine[] = "第1条指标线";
// The number a value box shows after each refill, until a saved or chosen text replaces it.
constexpr char kFive[] = "5";

// Splits a packed date: 20240315 gives year 2024, month 3, day 15.
SYSTEMTIME Day(int yyyymmdd) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(yyyymmdd / 10000);
    t.wMonth = static_cast<WORD>(yyyymmdd / 100 % 100);
    t.wDay = static_cast<WORD>(yyyymmdd % 100);
    return t;
}

// The reverse of Day; 0 stands for no date, when the picker has no window or holds no valid time.
int32_t DateOf(const CDateTimeCtrl& picker) {
    SYSTEMTIME t{};
    if (picker.GetSafeHwnd() == NULL || picker.GetTime(t) != GDT_VALID) return 0;
    return t.wYear * 10000 + t.wMonth * 100 + t.wDay;
}

// Packed dates can't be subtracted for a length: 20240301 - 20240228 is 73, while the day numbers
// differ by 2.
int64_t DayNumber(int32_t date) { return DaysFromCivil(date / 10000, date / 100 % 100, date % 100); }

CString ComboItem(HWND box, int index) {
    const LRESULT length = ::SendMessageA(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // An index outside the list, -1 included, gives CB_ERR and so an empty text.
    if (length == CB_ERR || length < 0) return CString();
    CString text;
    ::SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetBuffer(static_cast<int>(length) + 1)));
    // The text was written straight into the buffer, so the string must find its length again
    // before use.
    text.ReleaseBuffer();
    return text;
}

CString Formatted(const char* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

}  // namespace

CPageExchBuy::CPageExchBuy(CSheetExchMain* sheet) : CPageExchBase(CSheetExchMain::kBuyPage, sheet, &m_copyPart, "买入设置") {}

int CPageExchBuy::LoadFromEngine(const ExchSettingPart* part) {
    // The kind is tested first because static_cast checks nothing at run time; a part of another
    // kind leaves the copy as it was.
    if (part == nullptr || part->m_kind != kExchBuyPart) return 0;
    m_copyPart.CopyFrom(*static_cast<const ExchBuySetting*>(part));
    return 1;
}

// A plain cast would wrap: 40000 would become -25536, where this gives 32767.
int16_t CPageExchBuy::ClampShort(long value) {
    if (value > 32767) return 32767;
    if (value < -32768) return -32768;
    return static_cast<int16_t>(value);
}

BOOL CPageExchBuy::OnInitPage() {
    // The item's index is what gets stored and compared, so these texts must stay in the order of
    // the Operator enum, and the two lists below in the order of the mode numbers used by
    // ShowCapitalMode and ShowRepeatMode.
    static const char* const operators[] = {"大于", "小于", "等于", "介于", "上穿", "下破", "维持", "保持"};
    static const char* const modes[] = {"全部资金买入", "部分资金买入", "固定资金买入", "固定股数买入"};
    static const char* const repeats[] = {"不再买入", "同等买入", "递减买入", "递增买入"};
    const auto fill = [this](UINT id, const char* const* texts, int count) {
        const HWND box = ::GetDlgItem(m_hWnd, static_cast<int>(id));
        ::SendMessageA(box, CB_RESETCONTENT, 0, 0);
        for (int i = 0; i < count; ++i) ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i]));
    };
    fill(kOperator, operators, 8);
    fill(kCapitalMode, modes, 4);
    fill(kRepeatMode, repeats, 4);
    // The pickers need their windows attached before the format, range and time can be set.
    m_start.SubclassDlgItem(kStart, this);
    m_end.SubclassDlgItem(kEnd, this);
    const SYSTEMTIME low = Day(19780101), high = Day(20380101);
    for (CDateTimeCtrl* picker : {&m_start, &m_end}) {
        picker->SetFormat("yyyy年MM月dd日 dddd");
        picker->SetRange(&low, &high);
    }
    const ExchRunWide& wide = GetExchRunWide();
    // The earlier period is shown again if one was stored; otherwise the year up to today is
    // offered.
    if (m_copyPart.m_testDays != 0 && wide.testStartDate != 0 && wide.testEndDate != 0) {
        m_start.SetTime(Day(wide.testStartDate));
        m_end.SetTime(Day(wide.testEndDate));
    } else {
        const int today = GetTodayDate();
        // A year back, the same month and day (28 February for 29 February).
        int start = today - 10000;
        // On 20240229 the subtraction gives 20230229, a day that doesn't exist, since the year
        // before a leap year has no 29 February; it becomes 20230228.
        if (start % 10000 == 229) start -= 1;
        m_start.SetTime(Day(start));
        m_end.SetTime(Day(today));
    }
    RefreshBuyControls();
    return TRUE;
}

// The engine's formula may differ since the page was last shown, so the line lists are built anew.
// The controls go back to the copy's values, but the date pickers keep what they show.
void CPageExchBuy::OnBeforeShow() {
    SetWizardCaption();
    RefreshBuyControls();
}

BOOL CPageExchBuy::OnKillActive(int direction) {
    // Direction -1 lets the user go without checks and without storing the controls; other
    // directions need ValidateAndStore to succeed.
    if (direction == -1) return TRUE;
    return ValidateAndStore() != 0;
}

int CPageExchBuy::SelectedIndex(UINT id) const {
    return static_cast<int>(::SendDlgItemMessageA(m_hWnd, static_cast<int>(id), CB_GETCURSEL, 0, 0));
}

// Looks for an item equal to the whole text. An unlisted text is shown as typed in an editable
// box, while a fixed list falls back to its first item; an empty list is left alone.
void CPageExchBuy::SelectText(HWND box, const CString& text, bool editable) {
    const int count = static_cast<int>(::SendMessageA(box, CB_GETCOUNT, 0, 0));
    if (text.IsEmpty() && !editable) {
        if (count > 0) ::SendMessageA(box, CB_SETCURSEL, 0, 0);
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (ComboItem(box, i) == text) {
            ::SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return;
        }
    }
    // Clearing the selection also clears the edit text, so it has to come before the text is set.
    if (editable) {
        ::SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::SetWindowTextA(box, text);
    } else if (count > 0) {
        ::SendMessageA(box, CB_SETCURSEL, 0, 0);
    }
}

// Lists the names of the output lines of the engine's formula. If the formula can't be found or
// compiled, the box stays empty.
void CPageExchBuy::FillLines() {
    const HWND box = ::GetDlgItem(m_hWnd, kLine);
    ::SendMessageA(box, CB_RESETCONTENT, 0, 0);
    CExchCalcMain* engine = GetEngine();
    CExpression* formula = engine != nullptr ? engine->Settings().formula.m_pFormula : nullptr;
    if (formula == nullptr) return;
    CObject* entry = nullptr;
    if (!LookupFormula(GetSharedFormulaMap(), formula->GetName(), formula->m_kind, entry) || entry == nullptr) return;
    auto* holder = static_cast<CValue*>(entry);
    // Name and kind may lead to an entry holding another expression object. The entry must hold
    // this very formula, as its compiled form may be cleared through it below.
    if (holder->GetExpression() != formula) return;
    bool compiledHere = false;
    // A form that was already compiled is used as it is and kept afterwards; compiledHere marks
    // the one made for this list.
    if (!formula->HasCompiledBody()) {
        if (IsSharedCompileRefused() || CompileAndCountErrors(*formula) != 0) return;
        compiledHere = true;
    }
    CString title;
    CPtrList lines;
    formula->GetOutputLines(title, lines);
    // Taken before the loop, which empties the list.
    const int count = static_cast<int>(lines.GetCount());
    int k = 0;
    while (!lines.IsEmpty()) {
        // Each record taken off the list belongs to this loop and is freed at the end of its turn.
        std::unique_ptr<OutputLineRecord> record(static_cast<OutputLineRecord*>(lines.RemoveHead()));
        ++k;
        CString name = record->name;
        // k counts named lines too, so an unnamed line after two named ones becomes "第3条指标线".
        if (name.IsEmpty()) name.Format("第%d条指标线", k);
        ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    }
    if (count == 0) ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kFirstLine));
    // Compiled only for the list: the map's entry lets its compiled form go again.
    if (compiledHere) holder->ClearCompiled();
}

// 1258 holds the lines other than the chosen one, its text "5".
void CPageExchBuy::RefillOthers() {
    const HWND line = ::GetDlgItem(m_hWnd, kLine);
    const HWND first = ::GetDlgItem(m_hWnd, kValue1);
    ::SendMessageA(first, CB_RESETCONTENT, 0, 0);
    // With nothing selected this is -1, which matches no index, so all lines are listed.
    const int selected = static_cast<int>(::SendMessageA(line, CB_GETCURSEL, 0, 0));
    const int count = static_cast<int>(::SendMessageA(line, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (i != selected) ::SendMessageA(first, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ComboItem(line, i).GetString()));
    ::SetWindowTextA(first, kFive);
}

// 1278 from a source box: its other items when the source's text begins one of them, else all.
void CPageExchBuy::RefillSecond(UINT sourceId) {
    const HWND source = ::GetDlgItem(m_hWnd, static_cast<int>(sourceId));
    const HWND second = ::GetDlgItem(m_hWnd, kValue2);
    ::SendMessageA(second, CB_RESETCONTENT, 0, 0);
    char text[256] = {};
    ::GetWindowTextA(source, text, sizeof text);
    const int count = static_cast<int>(::SendMessageA(source, CB_GETCOUNT, 0, 0));
    // CB_FINDSTRING matches by beginning and ignores case. The match just decides whether to leave
    // something out; what is left out is the selected item. With DIF, DEA and MACD in the source
    // and DEA selected, DIF and MACD are listed; with "5" typed there, all three are.
    const bool found = text[0] != '\0' && ::SendMessageA(source, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) != CB_ERR;
    const int selected = static_cast<int>(::SendMessageA(source, CB_GETCURSEL, 0, 0));
    for (int i = 0; i < count; ++i)
        if (!found || i != selected) ::SendMessageA(second, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ComboItem(source, i).GetString()));
    ::SetWindowTextA(second, kFive);
}

// Shows the condition boxes that the operator needs and refills them. For a formula whose kind
// isn't 1 it hides them and writes the line names into the copy instead.
void CPageExchBuy::ShowOperator() {
    CExchCalcMain* engine = GetEngine();
    CExpression* formula = engine != nullptr ? engine->Settings().formula.m_pFormula : nullptr;
    if (formula != nullptr && formula->m_kind != 1) {
        // The formula's own signals are the condition: its first two lines.
        CString title;
        CPtrList lines;
        // Nothing is compiled here: without a compiled body the list stays empty and the ENTERLONG
        // and EXITLONG names below are used.
        if (formula->HasCompiledBody()) formula->GetOutputLines(title, lines);
        CString names[2];
        int k = 0;
        while (!lines.IsEmpty()) {
            std::unique_ptr<OutputLineRecord> record(static_cast<OutputLineRecord*>(lines.RemoveHead()));
            // Two names are kept, but the loop runs on to free the remaining records.
            if (k < 2) names[k] = record->name;
            ++k;
        }
        const bool both = k >= 2 && !names[0].IsEmpty() && !names[1].IsEmpty();
        m_copyPart.m_conditionLine = both ? names[0] : CString("ENTERLONG");
        m_copyPart.m_conditionValue1 = both ? names[1] : CString("EXITLONG");
        for (UINT id : {kLine, kOperator, kValue1, kValue2, kJoin, kBetween}) ShowItem(id, false);
        return;
    }
    for (UINT id : {kLine, kOperator, kValue1}) ShowItem(id, true);
    const int op = m_copyPart.m_conditionOp;
    // ValidateAndStore can store codes 8 to 10, which have no item in this box; for those the
    // selection stays as it is.
    if (op >= 0 && op <= kKeepDown) ::SendDlgItemMessageA(m_hWnd, kOperator, CB_SETCURSEL, static_cast<WPARAM>(op), 0);
    switch (op) {
    case kInBetween:
        ShowItem(kValue2, true);
        ShowItem(kJoin, true);
        SetItemText(kJoin, "与");
        ShowItem(kBetween, true);
        // The order matters: the second box takes its items from the first, which must be filled
        // by then.
        RefillOthers();
        RefillSecond(kValue1);
        break;
    case kKeepUp:
    case kKeepDown:
        ShowItem(kValue2, true);
        ShowItem(kJoin, true);
        ShowItem(kBetween, false);
        // Here the first value is a count of periods, so its list is emptied and the lines are
        // offered in the second box, read as "5 周期后上穿" and a line.
        RefillSecond(kLine);
        ::SendDlgItemMessageA(m_hWnd, kValue1, CB_RESETCONTENT, 0, 0);
        SetItemText(kValue1, kFive);
        SetItemText(kJoin, op == kKeepUp ? "周期后上穿" : "周期后下破");
        break;
    case kAbove:
    case kBelow:
    case kEqual:
    case kCrossUp:
    case kCrossDown:
        for (UINT id : {kValue2, kJoin, kBetween}) ShowItem(id, false);
        RefillOthers();
        break;
    default: break;
    }
}

void CPageExchBuy::ShowRepeatMode() {
    const int mode = SelectedIndex(kRepeatMode);
    // Modes 2 and 3 make each repeated buy smaller or larger by a percentage; the other modes need
    // none.
    const bool percent = mode == 2 || mode == 3;
    ShowItem(kRepeatLabel, percent);
    ShowItem(kRepeatPercent, percent);
    if (mode == 2) SetItemText(kRepeatLabel, "较上次递减百分之");
    if (mode == 3) SetItemText(kRepeatLabel, "较上次递增百分之");
    // Mode 0 buys no more on repeated signals, so there is nothing to ignore; no selection (-1) is
    // treated alike.
    EnableItem(kIgnore, mode > 0);
    EnableItem(kIgnorePeriods, mode > 0);
}

void CPageExchBuy::ShowCapitalMode(bool resetAmount) {
    const int mode = SelectedIndex(kCapitalMode);
    static const char* const units[] = {"", "%的可用资金", "元资金", "股"};
    const bool amount = mode >= 1 && mode <= 3;
    for (UINT id : {kAmountLabel, kAmount, kAmountUnit}) ShowItem(id, amount);
    if (amount) {
        SetItemText(kAmountLabel, mode == 3 ? "每次买入" : "每次投入");
        SetItemText(kAmountUnit, units[mode]);
    }
    if (resetAmount) SetItemText(kAmount, "30");
    // Buying with all the money leaves no amount to repeat. Returning here matters, since
    // ShowRepeatMode would enable the ignore controls again for a repeat mode above 0.
    if (!amount) {
        for (UINT id : {kRepeatMode, kRepeatPercent, kIgnore, kIgnorePeriods}) EnableItem(id, false);
        return;
    }
    EnableItem(kRepeatMode, true);
    EnableItem(kRepeatPercent, true);
    ShowRepeatMode();
}

// The order is fixed by what the helpers overwrite: the lines come before the selected line, and
// that before ShowOperator, which leaves it out of the first value box. ShowOperator and
// ShowCapitalMode then put "5" and "30" into their boxes, so the copy's values and amount are
// written after them.
void CPageExchBuy::RefreshBuyControls() {
    if (m_hWnd == NULL) return;
    FillLines();
    SelectText(::GetDlgItem(m_hWnd, kLine), m_copyPart.m_conditionLine, false);
    ShowOperator();
    if (m_copyPart.m_capitalMode >= 0 && m_copyPart.m_capitalMode <= 3)
        ::SendDlgItemMessageA(m_hWnd, kCapitalMode, CB_SETCURSEL, static_cast<WPARAM>(m_copyPart.m_capitalMode), 0);
    if (m_copyPart.m_repeatMode >= 0 && m_copyPart.m_repeatMode <= 3)
        ::SendDlgItemMessageA(m_hWnd, kRepeatMode, CB_SETCURSEL, static_cast<WPARAM>(m_copyPart.m_repeatMode), 0);
    ShowCapitalMode(true);
    SetChecked(kExcludeForcedClose, m_copyPart.m_excludeForcedClose != 0);
    SelectText(::GetDlgItem(m_hWnd, kValue1), m_copyPart.m_conditionValue1, true);
    SelectText(::GetDlgItem(m_hWnd, kValue2), m_copyPart.m_conditionValue2, true);
    SetItemText(kAmount, Formatted("%.2f", m_copyPart.m_capitalAmount));
    SetItemText(kRepeatPercent, Formatted("%.2f", m_copyPart.m_repeatPercent));
    SetChecked(kIgnore, m_copyPart.m_ignoreRepeats != 0);
    CString periods;
    periods.Format("%d", static_cast<int>(m_copyPart.m_ignorePeriods));
    SetItemText(kIgnorePeriods, periods);
}

// The value lists depend on the chosen line, so they are rebuilt as in ShowOperator, without
// showing or hiding anything.
void CPageExchBuy::OnLineChanged() {
    switch (SelectedIndex(kOperator)) {
    case kInBetween:
        RefillOthers();
        RefillSecond(kValue1);
        break;
    case kKeepUp:
    case kKeepDown:
        ::SendDlgItemMessageA(m_hWnd, kValue1, CB_RESETCONTENT, 0, 0);
        SetItemText(kValue1, kFive);
        RefillSecond(kLine);
        break;
    default: RefillOthers(); break;
    }
}

BOOL CPageExchBuy::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == CBN_SELCHANGE) {
        switch (id) {
        case kOperator:
            // Stored at once because ShowOperator reads the operator from the copy, not from the
            // box. No selection counts as 0; a cast -1 would be stored as 255.
            m_copyPart.m_conditionOp = static_cast<uint8_t>(SelectedIndex(kOperator) < 0 ? 0 : SelectedIndex(kOperator));
            ShowOperator();
            return TRUE;
        // The amount returns to "30", so a number meant as a percentage isn't carried over as
        // money or shares.
        case kCapitalMode: ShowCapitalMode(true); return TRUE;
        case kRepeatMode: ShowRepeatMode(); return TRUE;
        case kLine: OnLineChanged(); return TRUE;
        case kValue1: {
            // The new selection's text is set only after this notice.
            const int index = SelectedIndex(kValue1);
            if (index >= 0) SetItemText(kValue1, ComboItem(::GetDlgItem(m_hWnd, kValue1), index));
            RefillSecond(kValue1);
            return TRUE;
        }
        default: break;
        }
    }
    // Typing in the box raises no CBN_SELCHANGE, so typed text is taken up when the box loses
    // focus.
    if (code == CBN_KILLFOCUS && id == kValue1) {
        RefillSecond(kValue1);
        return TRUE;
    }
    return CPageExchBase::OnCommand(wParam, lParam);
}

// Fields are written as they are read: after a refusal the copy and the run-wide dates keep what
// was stored so far, but the engine is given nothing.
int CPageExchBuy::ValidateAndStore() {
    if (m_hWnd == NULL) return 0;
    m_copyPart.m_excludeForcedClose = IsChecked(kExcludeForcedClose) ? 1 : 0;
    m_copyPart.m_ignoreRepeats = IsChecked(kIgnore) ? 1 : 0;
    ExchRunWide& wide = GetExchRunWide();
    wide.testEndDate = DateOf(m_end);
    wide.testStartDate = DateOf(m_start);
    // Calendar days: a period across a change of clocks loses no day.
    const int64_t days = wide.testStartDate != 0 && wide.testEndDate != 0 ? DayNumber(wide.testEndDate) - DayNumber(wide.testStartDate) : 0;
    m_copyPart.m_testDays = static_cast<int32_t>(days);
    // This refuses a missing date, an end before the start, and equal dates; 20240101 to 20240102
    // counts as 1 day and passes.
    if (days <= 0) {
        Say("测试时间长度不能为0!");
        return 0;
    }
    if (m_copyPart.m_ignoreRepeats != 0) {
        const CString text = ItemText(kIgnorePeriods);
        if (text.IsEmpty()) {
            Say("请填写忽略周期");
            return 0;
        }
        // Leading digits count: "12x" gives 12, while "abc" gives 0 and is refused.
        const long value = std::strtol(text, nullptr, 10);
        if (value < 1) {
            Say("忽略周期必须大于0");
            return 0;
        }
        m_copyPart.m_ignorePeriods = ClampShort(value);
    }
    m_copyPart.m_repeatPercent = static_cast<float>(std::atof(ItemText(kRepeatPercent)));
    m_copyPart.m_capitalAmount = static_cast<float>(std::atof(ItemText(kAmount)));
    m_copyPart.m_capitalMode = static_cast<int16_t>(SelectedIndex(kCapitalMode) < 0 ? 0 : SelectedIndex(kCapitalMode));
    m_copyPart.m_repeatMode = static_cast<int16_t>(SelectedIndex(kRepeatMode) < 0 ? 0 : SelectedIndex(kRepeatMode));
    CExchCalcMain* engine = GetEngine();
    CExpression* formula = engine != nullptr ? engine->Settings().formula.m_pFormula : nullptr;
    if (formula == nullptr) {
        Say("公式数据不正确!");
        return 0;
    }
    // The formula's kind decides the stored operator. Kinds 4, 8 and 2 get codes above the box's 0
    // to 7, so they can't be mistaken for a chosen operator.
    switch (formula->m_kind) {
    case 4:
        m_copyPart.m_conditionOp = 9;
        m_copyPart.m_conditionValue1 = "EXITLONG";
        m_copyPart.m_conditionValue2.Empty();
        m_copyPart.m_conditionLine = "ENTERLONG";
        break;
    case 8: m_copyPart.m_conditionOp = 10; break;
    case 2: m_copyPart.m_conditionOp = 8; break;
    default: {
        const int op = SelectedIndex(kOperator);
        m_copyPart.m_conditionOp = static_cast<uint8_t>(op < 0 ? 0 : op);
        break;
    }
    }
    // Kind 4 has its fixed names from the switch, which the boxes' texts would overwrite.
    if (formula->m_kind != 4) {
        m_copyPart.m_conditionValue1 = ItemText(kValue1);
        m_copyPart.m_conditionValue2 = ItemText(kValue2);
        m_copyPart.m_conditionLine = ItemText(kLine);
    }
    // The engine's answer becomes the page's: with 0, OnKillActive keeps the user here.
    return ApplyToEngine(nullptr);
}
