/*
 * Drives a stock selection from a dialog: the tree's choice fills m_item or m_combination,
 * m_request is pointed at these members, and the main window gets its address. The answers come
 * back as messages that collect matched stocks, move the bar and, at the end, write the block
 * files. A run starts either by hand through RunSelection or from a chain of timers that walks the
 * saved combinations. m_running, m_stopAsked and m_closing decide how an end message is read.
 * Because the request holds addresses inside the dialog, closing stops a run and waits for its end
 * before anything is freed.
 */
#include "formulaui/screening/DlgConditionSelStock.h"
#include <cstring>
#include <memory>
#include "formula/engine/AnalysisPeriods.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/RangeItem.h"
#include "formula/engine/UnionGroup.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/LibraryFiles.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "formulaui/manager/ManagerImages.h"
#include "formulaui/screening/ConditionCombos.h"
#include "formulaui/screening/DlgSelStockSetting.h"
#include "formulaui/screening/RunEndWait.h"
#include "formulaui/screening/DlgUnionEdit.h"
#include "formulaui/screening/SelectionBlocks.h"
#include "formulaui/screening/UnionFile.h"
#include "formulaui/screening/UnionTreeView.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"

namespace {

// These two captions double as run state: RunSelection compares the button's text with kStopText
// to tell a stop from a start.
constexpr char kRunText[] = "执行选股&Z";
constexpr char kStopText[] = "中止选股&Z";
constexpr char kCaption[] = "选股";
constexpr char kAskStop[] = "是否中止选股？";
constexpr char kBadCondition[] = "请设置合理的条件!";
constexpr char kStartStatus[] = "选股在盘后下载的日线中进行，请确保数据完整!";
constexpr char kDone[] = "选股完成!";
constexpr char kStopped[] = "选股中止!";
constexpr char kUnionRootName[] = "组合条件";
constexpr char kNewUnionText[] = "新建组合&N";
constexpr char kModifyUnionText[] = "修改组合&G";
constexpr char kShowBlockName[] = "条件选股";
constexpr char kBlockFailed[] = "选股结果不能写入板块文件,原有的结果未改变!";
// A position in the combo that FillPeriodCombo fills, not a period value, so it depends on the
// order of that list.
constexpr int kDayPeriodIndex = 5;
constexpr int kFirstStepDelay = 1000;
constexpr ULONGLONG kRefreshSpacing = 30;
constexpr ULONGLONG kCloseWait = 10000;
// The kind bits of the flags word this dialog sets (one per run).
constexpr uint16_t kKindBits = kCalcSingle | kCalcCombined | kCalcTechSort;
// The tree's choices (WM_USER + 104).
constexpr UINT kTreeChoice = WM_USER + 104;
// The meaning of lParam follows the choice: a UnionCondition for a combination, a tree record for
// a root, a CExpression for a formula, and for an edit a value that HeldFormula turns into a
// formula.
constexpr WPARAM kChoiceCombination = 0x8000000;
constexpr WPARAM kChoiceRoot = 7;
constexpr WPARAM kChoiceFormula = 0x800000;
constexpr WPARAM kChoiceEdit = 2;
constexpr UINT kTreeModifyFormula = 32781;

// Each choice hides this whole set first and then shows what it needs, so nothing from the
// previous choice stays visible.
constexpr UINT kConditionControls[] = {
    CDlgConditionSelStock::kPeriodLabel, CDlgConditionSelStock::kPeriod,      CDlgConditionSelStock::kLineLabel,
    CDlgConditionSelStock::kLine,        CDlgConditionSelStock::kConditionLabel, CDlgConditionSelStock::kComparison,
    CDlgConditionSelStock::kFirstValue,  CDlgConditionSelStock::kAnd,         CDlgConditionSelStock::kSecondValue,
    CDlgConditionSelStock::kBetween,     CDlgConditionSelStock::kNewUnion,    CDlgConditionSelStock::kModifyUnion,
    CDlgConditionSelStock::kDescriptionEdit};
// Controls that follow EnableControls where the template has them.
constexpr UINT kFollowingControls[] = {1080, 1396, 1395, 1156, 1655, 1811, 7026, 10079, 2, 7003, 1813};
constexpr UINT kFormulaButtons[] = {CDlgConditionSelStock::kModifyFormula, CDlgConditionSelStock::kModifyParams,
                                    CDlgConditionSelStock::kNotes};

// Shared by all dialogs of the process: the settings come up before the first run started through
// OnOK, not once per dialog.
bool g_firstRun = true;

void ArmWithUser(HWND window, UINT_PTR id, UINT milliseconds) { ::SetTimer(window, id, milliseconds, nullptr); }
void KillWithUser(HWND window, UINT_PTR id) { ::KillTimer(window, id); }
const CDlgConditionSelStock::Clock kUserClock = {&ArmWithUser, &KillWithUser};
// Timers are armed and killed through this table, so SetClock can replace the system timers; a
// null clock puts them back.
const CDlgConditionSelStock::Clock* g_clock = &kUserClock;

// Packs the local date into one number as year, month and day digits: month 3 and day 7 add 307 to
// the year times 10000.
int32_t Today() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

// An empty path stays empty, so it does not turn into the root of the current drive. A path that
// ends in a forward slash is left as it is.
CString WithBackslash(CString path) {
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\' && path[path.GetLength() - 1] != '/') path += '\\';
    return path;
}

}  // namespace

// The pointer is kept, not the table's contents, so the caller's clock must live as long as it is
// in use.
void CDlgConditionSelStock::SetClock(const Clock* clock) { g_clock = clock != nullptr ? clock : &kUserClock; }
void CDlgConditionSelStock::ResetFirstRun() { g_firstRun = true; }

CDlgConditionSelStock::CDlgConditionSelStock(CWnd* parent, CDlgFormulaMan* manager, const CString* initialName, int mode,
                                             UINT templateId)
    : CVelBaseDialog(templateId, parent), m_mode(mode), m_templateId(templateId), m_manager(manager) {
    // Until the tree reports a choice, this value makes RunSelection refuse to start.
    m_item.m_formulaKind = kNothingChosen;
    if (initialName != nullptr) m_initialName = *initialName;
}

// Also covers a dialog destroyed without passing through OnBeforeCancel. After a normal close,
// m_conditionsFreed turns the first call into a no-op.
CDlgConditionSelStock::~CDlgConditionSelStock() {
    FreeConditions();
    CDlgSelStockSetting::FreeRange(&m_range);
}

// A window set on this dialog takes precedence over the program-wide one.
HWND CDlgConditionSelStock::GetMainWindow() const { return m_mainWindow != NULL ? m_mainWindow : GetFormulaMainWindow(); }

// The result is 0 when there is no live main window, so callers can read 0 as "not started" and
// roll back their state.
LRESULT CDlgConditionSelStock::SendService(WPARAM code, LPARAM value) {
    const HWND main = GetMainWindow();
    return main != NULL && ::IsWindow(main) ? AfxSendInProcess(main, g_msgCompileData, code, value) : 0;
}

void CDlgConditionSelStock::Say(const char* text, const char* caption, UINT flags) { ::MessageBoxA(m_hWnd, text, caption, flags); }

CString CDlgConditionSelStock::ControlText(UINT id) const {
    // Text beyond 511 bytes is cut, and a control the template does not have gives an empty
    // string.
    char text[512] = {};
    ::GetDlgItemTextA(m_hWnd, id, text, sizeof text);
    return text;
}

void CDlgConditionSelStock::ShowControl(UINT id, bool show) {
    // Several templates share this class, so an id without a control is skipped.
    if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

// --- start ---

void CDlgConditionSelStock::LoadSettings() {
    const CString profile = GetLibraryProfilePath();
    // Both intervals are milliseconds and go straight to the timers: by default one minute between
    // combinations and five minutes between full rounds.
    m_stepInterval = static_cast<int>(::GetPrivateProfileIntA(kSelectionProfileSection, "选股之间间隔时间", 60000, profile));
    m_cycleInterval = static_cast<int>(::GetPrivateProfileIntA(kSelectionProfileSection, "下次自动选股间隔时间", 300000, profile));
    char path[MAX_PATH * 2] = {};
    ::GetPrivateProfileStringA(kSelectionProfileSection, "选股结果路径", "", path, sizeof path, profile);
    // An empty setting falls back to the block folder. The closing backslash is added before the
    // folder is created and later handed to the block writer.
    m_resultPath = WithBackslash(path[0] != '\0' ? CString(path) : GetFolderPath(kFolderBlock));
    CreateFolderPath(m_resultPath, true);
    // What the range holds is released before the profile fills it again.
    CDlgSelStockSetting::FreeRange(&m_range);
    CDlgSelStockSetting::LoadProfile(&m_range, &m_request);
}

BOOL CDlgConditionSelStock::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    // Gives the creator the window handle as early as possible, before the tree and the settings
    // are loaded.
    if (m_windowSlot != nullptr) *m_windowSlot = m_hWnd;
    const HWND period = ::GetDlgItem(m_hWnd, kPeriod);
    ::SendMessageA(period, CB_RESETCONTENT, 0, 0);
    FillPeriodCombo(period);
    LoadSettings();
    m_progress.SubclassDlgItem(kProgress, this);
    // The edit takes the exact place of the frame. GetWindowRect answers in screen coordinates
    // while MoveWindow expects the dialog's client coordinates for a child, so both corners are
    // mapped in between.
    if (HWND frame = ::GetDlgItem(m_hWnd, kDescriptionFrame)) {
        RECT area;
        ::GetWindowRect(frame, &area);
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
        ::MoveWindow(::GetDlgItem(m_hWnd, kDescriptionEdit), area.left, area.top, area.right - area.left,
                     area.bottom - area.top, FALSE);
    }
    m_tab.SetManager(m_manager);
    m_tab.SubclassDlgItem(kTab, this);
    SetUpTree();
    ShowControl(kToBlock, m_mode == ModeSelect);
    // Hidden before the first selection is made, because a choice shows the controls it needs and
    // a later hide would undo that.
    ShowConditionControls(false);
    SelectFirstLeaf();
    ShowStatus(kStartStatus);
    // Comes after SelectFirstLeaf so that a formula named by the caller replaces the default
    // selection.
    SelectInitialFormula();
    return TRUE;
}

// Builds one of three trees: a copy of the indicators for sorting, combinations alone for the
// automatic template, or the manager's trees with the combination and finance roots added.
void CDlgConditionSelStock::SetUpTree() {
    CFormulaTree* tree = m_tab.GetTree();
    if (tree == nullptr) return;
    tree->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    if (HIMAGELIST images = GetFormulaTreeImages()) tree->SetImageList(images, TVSIL_NORMAL);
    tree->SetOwnerWindow(m_manager);
    if (m_mode == ModeIndicatorSort) {
        if (m_manager != nullptr)
            if (CFormulaTree* indicators = m_manager->GetTreeByType(1)) tree->CopyFrom(indicators, 0x20000, 0);
        ShowControl(kToBlock, false);
        // Leaving here skips the union root and the union file, so this mode adds no combinations
        // of its own.
        return;
    }
    if (m_templateId == kConditionSelAutoTemplate) {
        // The later tabs move down after each deletion, so removing position 1 three times takes
        // out the tabs at 1, 2 and 3 and keeps tab 0.
        for (int i = 0; i < 3; ++i) m_tab.DeleteItem(1);
    } else if (m_manager != nullptr) {
        m_manager->CopyTreesInto(tree, CFormulaTree::kCopyFromManager);
    }
    m_tab.InsertUnionRoot();
    if (m_templateId != kConditionSelAutoTemplate) m_tab.InsertFinanceRoot();
    // The root must already be in place: the saved combinations live as its children, which is
    // where SavedConditions looks for them.
    LoadUnionFile(tree);
}

void CDlgConditionSelStock::SelectFirstLeaf() {
    CFormulaTree* tree = m_tab.GetTree();
    if (tree == nullptr) return;
    HTREEITEM item = tree->GetRootItem();
    if (item == NULL) return;
    // Follows first children downwards until an item has none; a root without children is selected
    // itself.
    for (HTREEITEM child = tree->GetChildItem(item); child != NULL; child = tree->GetChildItem(child)) item = child;
    tree->SelectItem(item);
    // A combination item stores a UnionCondition as its data, not a tree record, so it is ruled
    // out before the record is asked for.
    const FormulaTreeItem* record = m_tab.IsUnionCondition(item) ? nullptr : tree->GetItemRecord(item);
    if (record != nullptr && record->GetFormula() != nullptr) EnableFormulaButtons(true);
}

void CDlgConditionSelStock::SelectInitialFormula() {
    if (m_initialName.IsEmpty()) return;
    CFormulaTree* tree = m_tab.GetTree();
    CExpression* formula = FindFormulaContaining(m_initialName);
    // If the name matches no formula, the selection made by SelectFirstLeaf stands.
    if (tree != nullptr && formula != nullptr) tree->SelectExpression(formula);
}

// --- the condition ---

std::vector<UnionCondition*> CDlgConditionSelStock::SavedConditions() {
    std::vector<UnionCondition*> saved;
    CFormulaTree* tree = m_tab.GetTree();
    const HTREEITEM root = m_tab.FindUnionRoot();
    if (tree == nullptr || root == NULL) return saved;
    // Lists the combinations in tree order and leaves out items without data. The pointers are
    // borrowed from the tree and end with FreeConditions. m_autoIndex counts positions in this
    // list, so adding or removing a combination shifts what it refers to.
    for (HTREEITEM item = tree->GetChildItem(root); item != NULL; item = tree->GetNextSiblingItem(item))
        if (auto* condition = reinterpret_cast<UnionCondition*>(tree->GetItemData(item))) saved.push_back(condition);
    return saved;
}

void CDlgConditionSelStock::ShowConditionControls(bool show) {
    for (UINT id : kConditionControls) ShowControl(id, show);
}

void CDlgConditionSelStock::ShowPeriod(bool show) {
    ShowControl(kPeriodLabel, show);
    ShowControl(kPeriod, show);
    // Showing the combo also resets it, so a period picked for an earlier formula does not carry
    // over to the next one.
    if (show) ::SendDlgItemMessageA(m_hWnd, kPeriod, CB_SETCURSEL, kDayPeriodIndex, 0);
}

void CDlgConditionSelStock::EnableFormulaButtons(bool on) {
    for (UINT id : kFormulaButtons)
        if (HWND button = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(button, on ? TRUE : FALSE);
}

void CDlgConditionSelStock::ChooseCombination(UnionCondition* condition) {
    ShowConditionControls(false);
    ShowControl(kNewUnion, true);
    ShowControl(kModifyUnion, true);
    ::SetDlgItemTextA(m_hWnd, kNewUnion, kNewUnionText);
    ::SetDlgItemTextA(m_hWnd, kModifyUnion, kModifyUnionText);
    // The combination root uses 17 as well; RunSelection tells the two apart by asking the tab
    // about the selected item.
    m_item.m_formulaKind = 17;
    ::SetDlgItemTextA(m_hWnd, kDescriptionEdit, Describe(condition));
    ShowControl(kDescriptionEdit, true);
    ::SetDlgItemTextA(m_hWnd, kDescription, "选出满足下列组合条件的股票:");
    EnableFormulaButtons(false);
}

void CDlgConditionSelStock::ChooseRoot(const void* data) {
    const auto* record = static_cast<const FormulaTreeItem*>(data);
    // This test has to come first: for a record without a formula, holder carries a small root
    // code instead of an address, and the next line reads it as a number.
    if (record->kind != FormulaTreeItem::kNoFormula) return;
    const intptr_t code = reinterpret_cast<intptr_t>(record->holder);
    if (code == CFormulaTab::kUnionRootCode) {
        m_item.m_formulaKind = 17;
        m_item.m_formulaName = kUnionRootName;
        ShowConditionControls(false);
        ShowControl(kNewUnion, true);
        EnableFormulaButtons(false);
        return;
    }
    if (code != CFormulaTab::kFinanceRootCode) return;
    CFormulaTree* tree = m_tab.GetTree();
    m_item.m_formulaKind = 18;
    // The item's own text serves as the name; the fixed text is used when there is no tree or no
    // item handle.
    m_item.m_formulaName = tree != nullptr && record->item != NULL ? tree->GetItemText(record->item) : CString("当前<基本面/行情>选股");
    ShowConditionControls(false);
    ::SetDlgItemTextA(m_hWnd, kDescription, "选出财务指标满足条件的股票:");
    ::SendDlgItemMessageA(m_hWnd, kPeriod, CB_SETCURSEL, kDayPeriodIndex, 0);
    ::SetDlgItemTextA(m_hWnd, kLineLabel, "财务指标");
    FillFinanceFieldCombo(::GetDlgItem(m_hWnd, kLine), true);
    // Finance fields are offered 4 comparison words, where a formula gets kComparisonWordCount of
    // them.
    FillComparisonCombo(::GetDlgItem(m_hWnd, kComparison), 4);
    for (UINT id : {kLineLabel, kLine, kConditionLabel, kComparison, kFirstValue}) ShowControl(id, true);
    EnableFormulaButtons(false);
    // Must follow the loop above, because ComparisonChanged looks at whether the comparison combo
    // is visible.
    ComparisonChanged();
}

void CDlgConditionSelStock::ChooseFormula(CExpression* formula) {
    ShowConditionControls(false);
    FillComparisonCombo(::GetDlgItem(m_hWnd, kComparison), kComparisonWordCount);
    const int kind = formula->m_kind;
    m_item.m_formulaKind = kind;
    m_item.m_formulaName = formula->GetName();
    ShowPeriod(true);
    // Kind 1 takes its line, comparison and values from the controls. Kinds 2, 4 and 8 have
    // nothing to compare, so each gets a fixed code here (8, 9 or 10), which TakeSingleCondition
    // later leaves untouched.
    switch (kind) {
    case 1:
        ::SetDlgItemTextA(m_hWnd, kDescription,
                          m_mode == ModeIndicatorSort ? "按下面条件对指标进行排序:" : "选出技术指标数值满足下列条件的股票:");
        ::SetDlgItemTextA(m_hWnd, kLineLabel, "指标线");
        FillFormulaLineCombo(::GetDlgItem(m_hWnd, kLine), formula);
        ShowControl(kLineLabel, true);
        ShowControl(kLine, true);
        // Sorting needs a line to sort by but no limit, so the comparison and value controls stay
        // hidden.
        if (m_mode != ModeIndicatorSort) {
            for (UINT id : {kConditionLabel, kComparison, kFirstValue}) ShowControl(id, true);
            ComparisonChanged();
        }
        break;
    case 2:
        m_item.m_comparison = 8;
        ::SetDlgItemTextA(m_hWnd, kDescription, "选出满足下列条件的股票:");
        break;
    case 4:
        m_item.m_comparison = 9;
        ::SetDlgItemTextA(m_hWnd, kDescription, "选出交易系统发出以下信号的股票:");
        break;
    case 8:
        m_item.m_comparison = 10;
        ::SetDlgItemTextA(m_hWnd, kDescription, "选出五彩Ｋ线发出指示的股票:");
        break;
    default: break;
    }
    EnableFormulaButtons(true);
    m_tab.FollowUsageNotes(formula);
}

void CDlgConditionSelStock::ConditionChosen(WPARAM what, LPARAM data) {
    // Reset before the branches, so a choice that none of them handles leaves the dialog with
    // nothing to run.
    m_item.m_formulaKind = kNothingChosen;
    if (what == kChoiceCombination) {
        ChooseCombination(reinterpret_cast<UnionCondition*>(data));
    } else if (what == kChoiceRoot && data != 0) {
        ChooseRoot(reinterpret_cast<const void*>(data));
    } else if (what == kChoiceFormula && data != 0) {
        ChooseFormula(reinterpret_cast<CExpression*>(data));
    } else if (what == kChoiceEdit && m_manager != nullptr) {
        CExpression* formula = CDlgFormulaMan::HeldFormula(data);
        if (formula == nullptr) return;
        if (FormulaEditWindow* edit = m_manager->OpenForChange(formula)) {
            edit->ShowEditor(1);
            // The reset above wiped the kind, and the edit may have changed the formula's lines.
            // Sending the selected formula as a fresh choice sets the kind and rebuilds the
            // controls.
            if (CExpression* chosen = m_tab.SelectedFormula())
                AfxSendInProcess(m_hWnd, kTreeChoice, kChoiceFormula, reinterpret_cast<LPARAM>(chosen));
        }
    }
}

void CDlgConditionSelStock::ComparisonChanged() {
    const int comparison = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kComparison, CB_GETCURSEL, 0, 0));
    // Reads the control's own style bit instead of IsWindowVisible, which would answer false while
    // the dialog itself is still hidden, as during OnInitDialog.
    const bool shown = (::GetWindowLongPtrA(::GetDlgItem(m_hWnd, kComparison), GWL_STYLE) & WS_VISIBLE) != 0;
    for (UINT id : {kAnd, kSecondValue, kBetween}) ShowControl(id, shown && comparison == kCompareBetween);
    const HWND first = ::GetDlgItem(m_hWnd, kFirstValue);
    const HWND second = ::GetDlgItem(m_hWnd, kSecondValue);
    const int kind = m_item.m_formulaKind;
    // These kinds have no formula whose lines could fill the value combos, so both lists are
    // emptied.
    if (kind == kNothingChosen || kind == 17 || kind == 18) {
        ::SendMessageA(first, CB_RESETCONTENT, 0, 0);
        ::SendMessageA(second, CB_RESETCONTENT, 0, 0);
        return;
    }
    FillOtherLines(::GetDlgItem(m_hWnd, kLine), first, second);
}

// Numbers come from positions, not from what is printed: with an empty second group the titles
// read 1 and 3. The third item of group 2 starts with "2.3". A null condition gives an empty text.
CString CDlgConditionSelStock::Describe(UnionCondition* condition) const {
    CString text;
    if (condition == nullptr) return text;
    for (int g = 0; g < condition->GetGroupCount(); ++g) {
        UnionGroup* group = condition->GetGroup(g);
        if (group == nullptr) continue;
        CString line;
        line.Format("%i.%s\r\n", g + 1, group->m_title.GetString());
        text += line;
        for (int i = 0; i < group->GetItemCount(); ++i) {
            UnionItem* item = group->GetItem(i);
            if (item == nullptr) continue;
            line.Format("%i.%i%s\r\n", g + 1, i + 1, DescribeUnionItem(*item).GetString());
            text += line;
        }
    }
    return text;
}

// --- the run ---

bool CDlgConditionSelStock::TakeSingleCondition() {
    const int kind = m_item.m_formulaKind & 0xFF;
    const HWND period = ::GetDlgItem(m_hWnd, kPeriod);
    // The period is read back through its displayed name; with no selection in the combo the
    // previous period stays.
    if (::SendMessageA(period, CB_GETCURSEL, 0, 0) >= 0) m_item.m_period = static_cast<int16_t>(GetPeriodByName(ControlText(kPeriod)));
    const HWND line = ::GetDlgItem(m_hWnd, kLine);
    CString lineText = ControlText(kLine);
    const int lineIndex = static_cast<int>(::SendMessageA(line, CB_GETCURSEL, 0, 0));
    const LRESULT data = lineIndex >= 0 ? ::SendMessageA(line, CB_GETITEMDATA, lineIndex, 0) : 0;
    // An entry with nonzero item data is stored as that number in decimal text. OnRunEnd turns it
    // back with atoi when the condition is a finance field.
    if (data != 0 && data != CB_ERR) lineText.Format("%i", static_cast<int>(data));
    // The entry for the first line is stored as an empty name.
    if (lineText == kFirstLineName) lineText.Empty();
    // m_comparison is deliberately not touched in this branch: it already holds the code that
    // ChooseFormula set for the kind.
    if (kind == 2 || kind == 4 || kind == 8) {
        m_item.m_lineName.Empty();
        m_item.m_firstValue.Empty();
        m_item.m_secondValue.Empty();
    } else {
        m_item.m_lineName = lineText;
        const int comparison = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kComparison, CB_GETCURSEL, 0, 0));
        // CB_GETCURSEL answers -1 without a selection, which would become 255 in the byte, so it
        // is turned into 0.
        m_item.m_comparison = comparison >= 0 ? static_cast<uint8_t>(comparison) : 0;
        m_item.m_firstValue = ControlText(kFirstValue);
        m_item.m_secondValue = ControlText(kSecondValue);
    }
    // Sorting keeps the line and the comparison but drops both values, whatever text the hidden
    // combos still hold.
    if (m_mode == ModeIndicatorSort) {
        m_item.m_firstValue.Empty();
        m_item.m_secondValue.Empty();
        m_request.flags |= kCalcTechSort;
    } else {
        m_request.flags |= kCalcSingle;
    }
    return true;
}

void CDlgConditionSelStock::PrepareRequest() {
    // These are addresses of members, not copies: the three objects must stay in place and unfreed
    // until the run ends.
    m_request.range = &m_range;
    m_request.condition = &m_item;
    m_request.combined = &m_combination;
    // An end date of 0 means none was set, and today is used.
    if (m_request.endDate == 0) m_request.endDate = Today();
    m_request.columns = nullptr;  // the progress word
    m_selectedCount = 0;
    m_total = 0;
    m_done = 0;
    // With 0 here the first record passes the 30 ms check and is drawn at once.
    m_lastRefresh = 0;
    m_selected.clear();
}

void CDlgConditionSelStock::ShowProgress(float fraction, bool shown) {
    if (m_progress.GetSafeHwnd() == NULL) return;
    // A position set paints a shown bar at once: it moves while hidden.
    if (!shown) m_progress.ShowWindow(SW_HIDE);
    // The position is set between the hide and the show, so a bar that appears does so at its new
    // value.
    m_progress.SetPos(fraction);
    if (shown) m_progress.ShowWindow(SW_SHOW);
}

void CDlgConditionSelStock::ShowStatus(const CString& text) {
    // Skips repeated text to avoid a repaint. The text kept here is also what RatioText returns
    // while no total is known.
    if (text == m_lastStatus && !text.IsEmpty()) return;
    m_lastStatus = text;
    ::SetDlgItemTextA(m_hWnd, kStatus, text);
}

// Starts a run or, while one is on, offers to stop it. Returns 1 when the main window accepted the
// run and 0 otherwise; the kRunPicked message passes this answer on to its sender.
int CDlgConditionSelStock::RunSelection() {
    if (ControlText(kRun).CompareNoCase(kStopText) == 0) {
        if (::MessageBoxA(m_hWnd, kAskStop, kCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
            ::SetDlgItemTextA(m_hWnd, kRun, kRunText);
            // Set before the stop is sent, because the end message may arrive inside that call and
            // OnRunEnd picks its wording from this flag.
            m_stopAsked = true;
            SendService(kServiceStop, 0);
        }
        return 0;
    }
    m_selected.clear();
    CFormulaTree* tree = m_tab.GetTree();
    if (tree == nullptr) return 0;
    const HTREEITEM selected = tree->GetSelectedItem();
    if (m_item.m_formulaKind == kNothingChosen || selected == NULL) {
        Say(kBadCondition, kCaption);
        return 0;
    }
    // Clears the three kind bits and nothing else, so other flags in the word survive from run to
    // run.
    m_request.flags &= static_cast<uint16_t>(~kKindBits);
    if (m_tab.IsUnionCondition(selected)) {
        auto* condition = reinterpret_cast<UnionCondition*>(tree->GetItemData(selected));
        if (condition == nullptr) {
            Say(kBadCondition, kCaption);
            return 0;
        }
        // The run works on a copy, so editing the combination in the tree does not change a run
        // that is under way.
        m_combination.CopyFrom(condition);
        m_request.flags |= kCalcCombined;
    } else if (m_item.m_formulaKind == 17) {
        Say(kBadCondition, kCaption);
        return 0;
    } else {
        TakeSingleCondition();
    }
    PrepareRequest();
    m_stopAsked = false;
    ShowProgress(0.0f, true);
    // The end may come before the answer: the run state is set first.
    m_running = true;
    ::SetDlgItemTextA(m_hWnd, kRun, kStopText);
    EnableControls(false);
    if (SendService(kServiceSelect, reinterpret_cast<LPARAM>(&m_request)) != 0) return 1;
    // If the end message already came during the send, OnRunEnd has cleared m_running and restored
    // the controls, so the rollback is done only while the flag is still set.
    if (m_running) {
        m_running = false;
        ::SetDlgItemTextA(m_hWnd, kRun, kRunText);
        EnableControls(true);
        ShowProgress(0.0f, false);
    }
    return 0;
}

void CDlgConditionSelStock::EnableControls(bool on) {
    // Id 2 is IDCANCEL, so where the template has that button it is greyed during a run.
    for (UINT id : kFollowingControls)
        if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, on ? TRUE : FALSE);
    const int kind = m_item.m_formulaKind;
    // The formula buttons come back only when a formula is chosen, not for a combination (17), a
    // finance field (18) or no choice.
    EnableFormulaButtons(on && kind != 17 && kind != 18 && kind != kNothingChosen);
    if (on && ::IsIconic(m_hWnd)) ::ShowWindow(m_hWnd, SW_RESTORE);
}

CString CDlgConditionSelStock::RatioText() const {
    // Only a total above 0 has a ratio.
    const int total = m_total;
    if (total <= 0) return m_lastStatus;
    // With 37 matches out of 1480 the text shows 37 and 2.50%.
    const double ratio = static_cast<double>(m_selectedCount) / static_cast<double>(total) * 100.0;
    CString text;
    // The name is read from m_currentName, which WriteResultBlocks empties, so the status has to
    // be written before the blocks.
    if (m_templateId == kConditionSelAutoTemplate)
        text.Format("[%s] 选中数: %i,选中比例: %.2f%%", m_currentName.GetString(), m_selectedCount, ratio);
    else
        text.Format("选中数: %i,选中比例: %.2f%%", m_selectedCount, ratio);
    return text;
}

void CDlgConditionSelStock::ShowRatio() {
    if (m_total > 0) ShowStatus(RatioText());
}

void CDlgConditionSelStock::OnRunProgress(const CalcResult* result, bool matched) {
    if (result == nullptr || m_progress.GetSafeHwnd() == NULL) return;
    // Matches are collected before the checks on the total and the refresh time, so a record that
    // is not drawn still counts.
    if (matched && result->stock != nullptr) {
        m_selected.push_back(result->stock->key);
        ++m_selectedCount;
    }
    const int total = result->count;
    if (total <= 0) return;
    m_total = total;
    // The index starts at 0: the first of 1480 records gives 1, and the last gives 1480, which
    // equals the total.
    m_done = result->index + 1;
    // Every record counts; the text and the bar follow at most every 30 ms, and always at
    // the last record.
    const ULONGLONG now = ::GetTickCount64();
    if (m_done < total && now - m_lastRefresh < kRefreshSpacing) return;
    m_lastRefresh = now;
    RefreshProgress();
}

void CDlgConditionSelStock::RefreshProgress() {
    ShowRatio();
    if (m_total > 0 && m_progress.GetSafeHwnd() != NULL)
        m_progress.SetPos(static_cast<float>(static_cast<double>(m_done) / m_total));
}

void CDlgConditionSelStock::OnRunEnd() {
    if (m_closing) {
        m_running = false;  // the dialog is going: only the wait for the end is over
        return;
    }
    // RunAutomaticStep does not set m_running, so in this template an end with the flag clear
    // belongs to a timer step. The next step is armed only while automatic running is still on.
    if (m_templateId == kConditionSelAutoTemplate && !m_running) {
        RefreshProgress();
        if (m_autoOn) g_clock->arm(m_hWnd, kStepTimer, static_cast<UINT>(m_stepInterval));
        WriteResultBlocks();
        return;
    }
    if (!m_running && !m_stopAsked) {  // not a run of this dialog
        RefreshProgress();
        return;
    }
    const char* word = m_stopAsked ? kStopped : kDone;
    m_running = false;
    m_stopAsked = false;
    // Under Wine a control paints as its text or position changes: the status is set once,
    // with the word, and the bar goes before it moves back.
    ShowProgress(0.0f, false);
    // Gives, for example, the done word followed by the count and ratio. Without a total, the last
    // status text follows the word instead.
    ShowStatus(CString(word) + RatioText());
    ::SetDlgItemTextA(m_hWnd, kRun, kRunText);
    EnableControls(true);
    // A run started by hand also keeps the automatic chain going when it is switched on.
    if (m_templateId == kConditionSelAutoTemplate && m_autoOn) g_clock->arm(m_hWnd, kStepTimer, static_cast<UINT>(m_stepInterval));
    const int written = WriteResultBlocks();
    // With no matches the dialog stays open, showing the final status, and the main window is told
    // nothing.
    if (m_selected.empty()) return;
    if (written < 0) {
        // The old result stays and the dialog stays: nothing is announced.
        Say(kBlockFailed, kCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    const HWND main = GetMainWindow();
    if (main != NULL && ::IsWindow(main)) {
        // Static storage keeps the address valid after this method returns; each new result
        // overwrites it.
        static DragStockInfo info;
        info.Init();
        info.SetText(kShowBlockName);
        AfxSendInProcess(main, g_msgCompileDragData, kDragShowBlock, reinterpret_cast<LPARAM>(&info));
        // For a finance condition the line name is the decimal field number stored by
        // TakeSingleCondition. Other kinds give 0, so the second message is sent for finance
        // selections alone.
        const int field = (m_item.m_formulaKind & 0xFF) == 18 ? atoi(m_item.m_lineName) : 0;
        if ((m_request.flags & kCalcSingle) != 0 && field != 0) {
            const UINT message = ::RegisterWindowMessageA("VEL_GET_VELMAIN");
            AfxSendInProcess(main, message, message + 4, field);
        }
    }
    // The result has been handed over, so the list is dropped. The close that follows is posted,
    // not sent, which lets this handler return before the dialog goes.
    m_selected.clear();
    m_selectedCount = 0;
    ::PostMessageA(m_hWnd, WM_COMMAND, IDCANCEL, 0);
}

int CDlgConditionSelStock::WriteResultBlocks() {
    const CString name = m_currentName;
    // The name serves one result: it is cleared even when nothing matched, so a later run cannot
    // write under an old name.
    m_currentName.Empty();
    // Returns before the writer is called, so an empty result leaves the existing block files as
    // they were.
    if (m_selected.empty()) return 0;
    SelectionBlockFiles files;
    files.folder = m_resultPath;
    files.namedBlock = name;
    return WriteSelectionBlocks(files, m_selected);
}

// --- quote update ---

void CDlgConditionSelStock::UpdateQuoteData() {
    m_request.range = &m_range;
    ShowProgress(0.0f, true);
    // Set before the request goes out, because OnCommNotify drops every notice while this flag is
    // clear.
    m_updating = true;
    // An answer of 0 means the update did not start, so the flag and the bar are taken back.
    if (SendService(kServiceUpdateQuotes, reinterpret_cast<LPARAM>(&m_request)) == 0) {
        m_updating = false;
        ShowProgress(0.0f, false);
    }
}

void CDlgConditionSelStock::OnCommNotify(const CommNotify* notice) {
    if (!m_updating || notice == nullptr || notice->size < kCommNotifyDataSize || notice->event != kCommReceived) return;
    // A total of 0 would divide by zero below, and fewer than 2 received bytes do not yet hold the
    // packet type.
    if (notice->data == nullptr || notice->total == 0 || notice->done < 2) return;
    const auto* packet = static_cast<const uint8_t*>(notice->data);
    uint16_t type = 0;
    // Copied out byte by byte because the packet gives no promise of alignment.
    std::memcpy(&type, packet, sizeof type);
    bool ours = type == 0x8001;
    // This type carries the requesting window in bytes 4 to 7, hence the need for 8 received
    // bytes. It counts as ours when those 32 bits equal this dialog's handle; type 0x8001 is taken
    // without that test.
    if (type == 0x0201 && notice->done >= 8) {
        uint32_t requester = 0;
        std::memcpy(&requester, packet + 4, sizeof requester);
        ours = requester == static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_hWnd));
    }
    if (!ours) return;
    m_progress.SetPos(static_cast<float>(static_cast<double>(notice->done) / notice->total));
    // The last notice, for example 4096 of 4096 bytes, ends the update and makes later notices be
    // ignored.
    if (notice->done == notice->total) {
        m_progress.ShowWindow(SW_HIDE);
        m_updating = false;
    }
}

// --- automatic runs ---

void CDlgConditionSelStock::KillTimers() {
    // KillTimer with a null window would address timers of the thread instead of this dialog's.
    if (m_hWnd == NULL) return;
    g_clock->kill(m_hWnd, kStepTimer);
    g_clock->kill(m_hWnd, kCycleTimer);
}

void CDlgConditionSelStock::SetAutomatic(bool on) {
    if (on) {
        m_autoOn = true;
        // OnTimerFired adds one before use, so -1 makes the first step run combination 0.
        m_autoIndex = -1;
        g_clock->arm(m_hWnd, kStepTimer, kFirstStepDelay);
    } else {
        KillTimers();
        m_autoOn = false;
    }
}

void CDlgConditionSelStock::OnTimerFired(UINT_PTR id) {
    if (id == kStepTimer) {
        // A Windows timer repeats until killed. Killing it first makes each step fire once, and
        // OnRunEnd arms the next one when the run is over, so steps do not overlap.
        g_clock->kill(m_hWnd, kStepTimer);
        const std::vector<UnionCondition*> saved = SavedConditions();
        if (saved.empty()) return;
        ++m_autoIndex;
        if (m_autoIndex < static_cast<int>(saved.size())) {
            RunAutomaticStep();
        } else {
            // With three combinations, steps run 0, 1 and 2; the next tick brings the index to 3,
            // so the long timer is armed and the index returns to 0. That timer then runs 0
            // without adding one, and the following step moves on to 1.
            g_clock->arm(m_hWnd, kCycleTimer, static_cast<UINT>(m_cycleInterval));
            m_autoIndex = 0;
        }
    } else if (id == kCycleTimer) {
        g_clock->kill(m_hWnd, kCycleTimer);
        RunAutomaticStep();
    }
}

void CDlgConditionSelStock::RunAutomaticStep() {
    // The list is read again on each step, since combinations may have been added or changed
    // between timers; an index outside it runs nothing.
    const std::vector<UnionCondition*> saved = SavedConditions();
    if (m_autoIndex < 0 || m_autoIndex >= static_cast<int>(saved.size())) return;
    m_selected.clear();
    m_request.flags &= static_cast<uint16_t>(~kKindBits);
    m_combination.CopyFrom(saved[static_cast<size_t>(m_autoIndex)]);
    m_request.flags |= kCalcCombined;
    // The name goes into the status text and the block files, and WriteResultBlocks clears it at
    // the end of the step.
    m_currentName = m_combination.m_name;
    PrepareRequest();
    // m_running is left clear on purpose of the end message: that is how OnRunEnd recognises an
    // automatic step.
    SendService(kServiceSelect, reinterpret_cast<LPARAM>(&m_request));
}

// --- combinations ---

void CDlgConditionSelStock::NewCombination() {
    CFormulaTree* tree = m_tab.GetTree();
    const HTREEITEM root = m_tab.FindUnionRoot();
    if (tree == nullptr || root == NULL) return;
    CDlgUnionEdit editor(this, m_manager);
    editor.SetMode(CDlgUnionEdit::ModeNew);
    if (editor.DoModal() != IDOK || editor.GetCondition() == nullptr) {
        // The editor leaves its condition to the caller even when cancelled, so it is deleted
        // here; deleting null does nothing.
        delete editor.GetCondition();
        return;
    }
    UnionCondition* condition = editor.GetCondition();
    TVINSERTSTRUCTA insert = {};
    insert.hParent = root;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(condition->m_name.GetString());
    insert.item.iImage = insert.item.iSelectedImage = kUnionConditionImage;
    // From here the tree item holds the condition and FreeConditions releases it later. If the
    // insertion fails, no item refers to it and it is deleted below.
    insert.item.lParam = reinterpret_cast<LPARAM>(condition);
    const HTREEITEM item = tree->InsertItem(&insert);
    if (item == NULL) {
        delete condition;
        return;
    }
    tree->Expand(root, TVE_EXPAND);
    tree->SelectItem(item);
}

void CDlgConditionSelStock::ModifyCombination() {
    CFormulaTree* tree = m_tab.GetTree();
    if (tree == nullptr) return;
    const HTREEITEM item = tree->GetSelectedItem();
    if (!m_tab.IsUnionCondition(item)) return;
    auto* condition = reinterpret_cast<UnionCondition*>(tree->GetItemData(item));
    if (condition == nullptr) return;
    CDlgUnionEdit editor(this, m_manager);
    editor.SetMode(CDlgUnionEdit::ModeModify);
    // The editor works on the tree's own object, so after OK only the item text and the
    // description need refreshing.
    editor.SetCondition(condition);
    if (editor.DoModal() != IDOK) return;
    tree->SetItemText(item, condition->m_name);
    ChooseCombination(condition);
}

void CDlgConditionSelStock::FreeConditions() {
    // Reached from both OnBeforeCancel and the destructor; the flag makes sure the conditions are
    // deleted once.
    if (m_conditionsFreed) return;
    m_conditionsFreed = true;
    m_tab.DeleteUnionConditions();
}

// --- commands and messages ---

void CDlgConditionSelStock::OnOK() {
    if (g_firstRun) {
        // Cleared before the dialog opens, so the settings are not offered again. The run follows
        // however that dialog is left.
        g_firstRun = false;
        CDlgSelStockSetting settings(this, &m_range, &m_request);
        settings.DoModal();
    }
    RunSelection();
}

void CDlgConditionSelStock::OnBeforeCancel() {
    // Comes first so that no automatic step can start a new run during the wait below.
    KillTimers();
    // The run reads the request and the condition until its end: it is stopped and its end
    // awaited (within a bound) before they go.
    m_closing = true;
    if (m_running) {
        SendService(kServiceStop, 0);
        // OnRunEnd clears m_running when the end arrives, which is what this wait looks for; after
        // 10 seconds it gives up.
        WaitForRunEnd(m_running, kCloseWait);
    }
    m_running = false;
    // Saving must precede FreeConditions, because the combinations to be written are the objects
    // held by the tree items.
    if (CFormulaTree* tree = m_tab.GetTree(); tree != nullptr && m_tab.FindUnionRoot() != NULL) SaveUnionFile(tree);
    FreeConditions();
    // The request still points at the range, so it is released only after the wait for the run.
    CDlgSelStockSetting::FreeRange(&m_range);
}

void CDlgConditionSelStock::OnDestroyed() {
    SendService(kServiceGone, 0);
    CVelBaseDialog::OnDestroyed();
}

BOOL CDlgConditionSelStock::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Handled ahead of the click test, which would pass it to the base class. A new line matters
    // as much as a new comparison, since the value combos are filled from the line combo.
    if (code == CBN_SELCHANGE && (id == kComparison || id == kLine)) {
        ComparisonChanged();
        return TRUE;
    }
    // A command without a control handle, such as the IDCANCEL posted by OnRunEnd, goes to the
    // base class.
    if (code != BN_CLICKED || lParam == 0) return CVelBaseDialog::OnCommand(wParam, lParam);
    switch (id) {
    case kSettings: {
        CDlgSelStockSetting settings(this, &m_range, &m_request);
        settings.DoModal();
        return TRUE;
    }
    case kToBlock:
        SendService(kServicePickBlock, reinterpret_cast<LPARAM>(m_hWnd));
        return TRUE;
    case kUpdateQuotes:
        UpdateQuoteData();
        return TRUE;
    case kFind:
        if (m_manager != nullptr) m_manager->CreateFindDialog(m_mode == ModeIndicatorSort ? 1 : 0xF, m_hWnd);
        return TRUE;
    case kModifyFormula:
        // The tree handles this as one of its own commands and acts on its selected item.
        if (CFormulaTree* tree = m_tab.GetTree()) tree->SendMessage(WM_COMMAND, kTreeModifyFormula, 0);
        return TRUE;
    case kNotes:
    case kModifyParams:
        m_tab.ShowSelectedNotes(id == kNotes);
        return TRUE;
    case kNewUnion:
        NewCombination();
        return TRUE;
    case kModifyUnion:
        ModifyCombination();
        return TRUE;
    case kAutomatic:
        SetAutomatic(::IsDlgButtonChecked(m_hWnd, kAutomatic) == BST_CHECKED);
        return TRUE;
    default: return CVelBaseDialog::OnCommand(wParam, lParam);
    }
}

LRESULT CDlgConditionSelStock::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTreeChoice) {
        // lParam is used as an address for most choices, so a value from another process would
        // point at unrelated memory.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        ConditionChosen(wParam, lParam);
        return 0;
    }
    if (message == g_msgCompileData) {
        // Every code carries an address or acts on the run: from this process only.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        switch (wParam) {
        case kRunPicked:
            if (lParam == 0) return 0;
            // The text is copied here, so the sender's buffer is not needed after this call.
            // WriteResultBlocks uses it as the named block.
            m_currentName = reinterpret_cast<const char*>(lParam);
            return RunSelection();
        // Hands out the address of the live range, not a copy; it is valid for as long as this
        // dialog exists.
        case kRunRangeAsked: return reinterpret_cast<LRESULT>(&m_range);
        case kRunMatch:
        case kRunNoMatch:
            OnRunProgress(reinterpret_cast<const CalcResult*>(lParam), wParam == kRunMatch);
            return 0;
        case kRunEnd:
            OnRunEnd();
            return 0;
        default: return 0;
        }
    }
    if (message == g_msgCompileDragData) {
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        if (wParam == 4098 && lParam != 0) {
            auto* formula = reinterpret_cast<CExpression*>(lParam);
            if (CFormulaTree* tree = m_tab.GetTree()) tree->SelectExpression(formula);
            // Called directly, so the formula becomes the condition even when the selection in the
            // tree does not change.
            ConditionChosen(kChoiceFormula, lParam);
        }
        return 0;
    }
    // A registered message has the same number for every caller that uses this string, so it
    // cannot be a case label and is compared at run time.
    if (message == ::RegisterWindowMessageA("VEL Comm Data")) {
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        OnCommNotify(reinterpret_cast<const CommNotify*>(lParam));
        return 0;
    }
    // Timers with other ids are left to the base class.
    if (message == WM_TIMER && (wParam == kStepTimer || wParam == kCycleTimer)) {
        OnTimerFired(wParam);
        return 0;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
