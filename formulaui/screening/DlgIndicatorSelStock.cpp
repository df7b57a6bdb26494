/*
 * Turns the user's choice into one condition and has the main program run it over the stock range.
 * The choice arrives as tree notices that fill m_item, which the embedded list also reads, and Run
 * picks the list's combination, a saved one or the single row and hands over the address of
 * m_request. Matches, totals and the end come back as messages to WindowProc, where m_running
 * decides whether a report still counts. OnRunEnd writes the blocks and posts the cancel that
 * closes the dialog. Closing during a run first stops it and waits for its end, because the run
 * reads members of this object.
 */
#include "formulaui/screening/DlgIndicatorSelStock.h"
#include "formula/engine/AnalysisPeriods.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/UnionGroup.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/LibraryFiles.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "formulaui/manager/ManagerImages.h"
#include "formulaui/screening/ConditionCombos.h"
#include "formulaui/screening/DlgSelStockSetting.h"
#include "formulaui/screening/RunEndWait.h"
#include "formulaui/screening/SelectionBlocks.h"
#include "formulaui/screening/UnionFile.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr char kCaption[] = "提示";
constexpr char kUnionRootName[] = "组合条件";
constexpr char kLineLabelText[] = "指标线";
constexpr char kDayPeriodName[] = "日线";
constexpr ULONGLONG kCloseWait = 10000;
constexpr char kBlockFailed[] = "选股结果不能写入板块文件,原有的结果未改变!";
constexpr UINT kTreeNotice = WM_USER + 104;
constexpr WPARAM kChoiceFormula = 0x800000;
constexpr WPARAM kChoiceCombination = 0x8000000;
constexpr WPARAM kChoiceRoot = 7;
constexpr WPARAM kChoiceEdit = 2;
constexpr WPARAM kListDeleted = 151;
constexpr WPARAM kListSaved = 152;
constexpr UINT kTreeModifyFormula = 32781;
constexpr int kIndicatorKind = 1;
constexpr int kUnionKind = 17;
constexpr int kAddItemButton = 0;
// Bits of the flags word this dialog sets (its kind byte is the high byte).
constexpr uint16_t kExactRightsBit = CDlgSelStockSetting::kExactRightsBit;
constexpr uint16_t kHistoryBit = CDlgSelStockSetting::kHistoryBit;

// Packs the local date into one decimal number, so 5 March 2024 gives 20240000 + 300 + 5 =
// 20240305. DescribeRange takes it apart again.
int32_t Today() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

// False for a null condition and for one whose groups are all empty, so an untouched list does not
// take precedence over the tree's choice in Run.
bool HoldsAnItem(const UnionCondition* condition) {
    for (int g = 0; condition != nullptr && g < condition->GetGroupCount(); ++g)
        if (const UnionGroup* group = condition->GetGroup(g); group != nullptr && group->GetItemCount() > 0) return true;
    return false;
}

}  // namespace

CDlgIndicatorSelStock::CDlgIndicatorSelStock(CWnd* parent, CDlgFormulaMan* manager)
    : CVelBaseDialog(kIndicatorSelTemplate, parent), m_list(this, manager), m_manager(manager) {
    // Until a tree notice names a formula, Run answers with the prompt unless the list holds an
    // item.
    m_item.m_formulaKind = kNothingChosen;
}

// Members are destroyed only after this body, so m_tab can still release its conditions here. The
// range's entries are owned by this dialog and go with it.
CDlgIndicatorSelStock::~CDlgIndicatorSelStock() {
    FreeConditions();
    CDlgSelStockSetting::FreeRange(&m_range);
}

// A window given by SetMainWindow wins over the library's own, also when it has since been
// destroyed; SendService checks for that.
HWND CDlgIndicatorSelStock::GetMainWindow() const { return m_mainWindow != NULL ? m_mainWindow : GetFormulaMainWindow(); }

// Answers 0 when there is no live main window. Run reads 0 as a refused start, so a missing main
// program and a refusal take the same path.
LRESULT CDlgIndicatorSelStock::SendService(WPARAM code, LPARAM value) {
    const HWND main = GetMainWindow();
    return main != NULL && ::IsWindow(main) ? AfxSendInProcess(main, g_msgCompileData, code, value) : 0;
}

CString CDlgIndicatorSelStock::ControlText(UINT id) const {
    // The zeroed buffer makes a missing control read as empty text. Longer text is cut to 511
    // bytes and the terminator.
    char text[512] = {};
    ::GetDlgItemTextA(m_hWnd, id, text, sizeof text);
    return text;
}

void CDlgIndicatorSelStock::ShowControl(UINT id, bool show) {
    if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

void CDlgIndicatorSelStock::ShowFormulaButtons(bool show) {
    ShowControl(kModifyFormula, show);
    ShowControl(kModifyParams, show);
}

void CDlgIndicatorSelStock::EnableAddItem(bool on) { m_list.EnableButton(kAddItemButton, on); }

// --- start ---

BOOL CDlgIndicatorSelStock::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    if (m_windowSlot != nullptr) *m_windowSlot = m_hWnd;
    // Entries already in the range are released before the profile is loaded into it, since the
    // array owns them.
    CDlgSelStockSetting::FreeRange(&m_range);
    // An end date the caller put in the request before opening outlives the profile load. Zero
    // means the caller gave none, and the loaded date stays.
    const int32_t endDate = m_request.endDate;
    CDlgSelStockSetting::LoadProfile(&m_range, &m_request);
    if (endDate != 0) m_request.endDate = endDate;
    char path[MAX_PATH * 2] = {};
    ::GetPrivateProfileStringA(kSelectionProfileSection, "选股结果路径", "", path, sizeof path, GetLibraryProfilePath());
    // Without a configured path the results go to the block folder.
    m_resultFolder = path[0] != '\0' ? CString(path) : GetFolderPath(kFolderBlock);
    // The folder is kept with a closing backslash, so D:\Blocks becomes D:\Blocks\. The empty
    // check comes first because the last character is read at length minus one.
    if (!m_resultFolder.IsEmpty() && m_resultFolder[m_resultFolder.GetLength() - 1] != '\\') m_resultFolder += '\\';
    CreateFolderPath(m_resultFolder, true);

    m_tab.SetManager(m_manager);
    m_tab.SubclassDlgItem(kTab, this);
    if (CFormulaTree* tree = m_tab.GetTree()) {
        tree->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        if (HIMAGELIST images = GetFormulaTreeImages()) tree->SetImageList(images, TVSIL_NORMAL);
        tree->SetOwnerWindow(m_manager);
        // The tree shows a copy of the manager's indicator formulas. Without a manager it holds
        // only the saved combinations.
        if (m_manager != nullptr)
            if (CFormulaTree* indicators = m_manager->GetTreeByType(kIndicatorKind)) tree->CopyFrom(indicators, 0x20000, 0);
        // The saved combinations, to be run as they are.
        m_tab.InsertUnionRoot();
        LoadUnionFile(tree);
        if (HTREEITEM first = tree->GetRootItem()) tree->Expand(first, TVE_EXPAND);
    }

    // The list gets the address of m_item, not a copy, so what ReadRow stores on a kRefreshItem
    // notice is what the list then adds.
    m_list.SetItemSource(&m_item);
    if (m_list.Create(kUnionListTemplate, this)) {
        // The frame control only marks the place of the list. Its rectangle comes in screen
        // coordinates, and both corners are mapped to the dialog's client area before the list is
        // moved there.
        RECT area = {};
        ::GetWindowRect(::GetDlgItem(m_hWnd, kListFrame), &area);
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
        m_list.MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
        m_list.ShowWindow(SW_SHOW);
    }
    ShowFormulaButtons(false);
    EnableAddItem(false);
    // The condition row stays hidden until ChooseFormula gets an indicator, as no line could be
    // offered before that.
    for (UINT id : {kLineLabel, kLine, kConditionLabel, kComparison, kFirstValue, kAnd, kSecondValue, kBetween})
        ShowControl(id, false);
    ::SetDlgItemTextA(m_hWnd, kRangeText, DescribeRange());
    return TRUE;
}

CString CDlgIndicatorSelStock::DescribeRange() const {
    CString text;
    // A zero end date is shown as today but not stored here; Run stores it. For 20240305 the parts
    // are 2024, 305 / 100 = 3 and 5, shown as 2024-3-5. A zero day span is described as all
    // trading days.
    const int32_t date = m_request.endDate != 0 ? m_request.endDate : Today();
    if ((m_request.flags & kHistoryBit) != 0 && m_request.daySpan != 0)
        text.Format("使用历史时段选股!\r\n选股时段为：%d 个交易日 至 %d-%d-%d 止", m_request.daySpan, date / 10000,
                    (date % 10000) / 100, date % 100);
    else if ((m_request.flags & kHistoryBit) != 0)
        text.Format("使用历史时段选股!\r\n选股时段为：所有 交易日 至 %d-%d-%d 止", date / 10000, (date % 10000) / 100, date % 100);
    else
        text = "不使用历史时段选股!";
    return text + "\r\n" + CDlgSelStockSetting::RangeText(&m_range);
}

// --- the condition row ---

void CDlgIndicatorSelStock::ChooseFormula(CExpression* formula) {
    m_formula = formula;
    // OnTreeNotice has just reset the kind to kNothingChosen; setting it here is what makes the
    // row count as a condition again.
    m_item.m_formulaKind = formula->m_kind;
    m_item.m_formulaName = formula->GetName();
    // The selection runs on day bars: the item's new-item period names no period the run knows.
    m_item.m_period = static_cast<int16_t>(GetPeriodByName(kDayPeriodName));
    FillComparisonCombo(::GetDlgItem(m_hWnd, kComparison), kComparisonWordCount);
    if (formula->m_kind == kIndicatorKind) {
        ::SetDlgItemTextA(m_hWnd, kLineLabel, kLineLabelText);
        // The line and comparison combos must be filled before RefreshValues, which reads the
        // selected comparison and the number of lines from them.
        FillFormulaLineCombo(::GetDlgItem(m_hWnd, kLine), formula);
        for (UINT id : {kLineLabel, kLine, kConditionLabel, kComparison, kFirstValue}) ShowControl(id, true);
        RefreshValues();
    } else if (formula->m_kind == 2) {
        // ReadRow returns before it touches m_comparison for this kind, so the value set here
        // lasts into the run.
        m_item.m_comparison = 8;
    }
    ShowFormulaButtons(true);
    m_tab.FollowUsageNotes(formula);
    EnableAddItem(true);
}

void CDlgIndicatorSelStock::OnTreeNotice(WPARAM what, LPARAM data) {
    // The list and the tree send the same message. The list's codes are handled first, because the
    // reset below would drop the formula the user has chosen.
    if (what == CDlgUnionList::kRefreshItem) {
        // The list adds the row's condition: the item it reads is brought up to date.
        if (m_item.m_formulaKind != kNothingChosen && m_item.m_formulaKind != kUnionKind) ReadRow(m_item);
        return;
    }
    if (what == kListSaved || what == kListDeleted) return;  // the list keeps its saved conditions itself
    // Each tree choice starts by forgetting the previous one. A code not handled below, or a
    // formula notice without data, therefore leaves nothing chosen.
    m_item.m_formulaKind = kNothingChosen;
    if (what == kChoiceFormula && data != 0) {
        ChooseFormula(reinterpret_cast<CExpression*>(data));
    } else if (what == kChoiceCombination) {
        ShowFormulaButtons(false);
        EnableAddItem(false);
        // Only the kind is recorded. Run looks up the combination itself from the tree's selection
        // when it starts.
        m_item.m_formulaKind = kUnionKind;
    } else if (what == kChoiceRoot) {
        ShowFormulaButtons(false);
        EnableAddItem(false);
        CFormulaTree* tree = m_tab.GetTree();
        // Other root records leave nothing chosen. The NULL check keeps a tree without a selection
        // from matching a root that was not found, as both would be NULL.
        if (tree != nullptr && tree->GetSelectedItem() != NULL && tree->GetSelectedItem() == m_tab.FindUnionRoot()) {
            m_item.m_formulaKind = kUnionKind;
            m_item.m_formulaName = kUnionRootName;
        }
    } else if (what == kChoiceEdit && m_manager != nullptr) {
        CExpression* formula = CDlgFormulaMan::HeldFormula(data);
        if (formula == nullptr) return;
        if (FormulaEditWindow* edit = m_manager->OpenForChange(formula)) {
            edit->ShowEditor(1);
            // The reset above cleared the row, so the formula still selected in the tree is
            // announced again and ChooseFormula fills the row anew.
            if (CExpression* chosen = m_tab.SelectedFormula())
                AfxSendInProcess(m_hWnd, kTreeNotice, kChoiceFormula, reinterpret_cast<LPARAM>(chosen));
        }
    }
}

// Runs on each change of the comparison or the line and discards both values, including typed
// ones: a list of other lines depends on the line chosen.
void CDlgIndicatorSelStock::RefreshValues() {
    const int comparison = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kComparison, CB_GETCURSEL, 0, 0));
    // The second value and its labels belong to the between comparison only.
    for (UINT id : {kAnd, kSecondValue, kBetween}) ShowControl(id, comparison == kCompareBetween);
    const HWND first = ::GetDlgItem(m_hWnd, kFirstValue);
    const HWND second = ::GetDlgItem(m_hWnd, kSecondValue);
    ::SendMessageA(first, CB_RESETCONTENT, 0, 0);
    ::SendMessageA(second, CB_RESETCONTENT, 0, 0);
    ::SetWindowTextA(first, "0");
    ::SetWindowTextA(second, "0");
    if (m_item.m_formulaKind == kNothingChosen || m_item.m_formulaKind == kUnionKind) return;
    const HWND line = ::GetDlgItem(m_hWnd, kLine);
    // With fewer than two entries there is no other line to compare with, and both values stay at
    // the number 0.
    if (::SendMessageA(line, CB_GETCOUNT, 0, 0) < 2) return;
    FillOtherLines(line, first, second);
    ::SendMessageA(first, CB_SETCURSEL, 0, 0);
    ::SendMessageA(second, CB_SETCURSEL, 0, 0);
}

// The entry kFirstLineName is stored as an empty name; the other entries are stored as shown.
CString CDlgIndicatorSelStock::LineText() const {
    CString text = ControlText(kLine);
    if (text == kFirstLineName) text.Empty();
    return text;
}

void CDlgIndicatorSelStock::ReadRow(UnionItem& item) {
    // Only the low byte decides the kind here. Kinds 2 and 8 take no line or values, so leftovers
    // from an earlier indicator are cleared.
    const int kind = item.m_formulaKind & 0xFF;
    if (kind == 2 || kind == 8) {
        item.m_lineName.Empty();
        item.m_firstValue.Empty();
        item.m_secondValue.Empty();
        return;
    }
    item.m_lineName = LineText();
    const int comparison = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kComparison, CB_GETCURSEL, 0, 0));
    // With nothing selected the combo answers -1, which would become 255 in the byte; 0 is stored
    // instead.
    item.m_comparison = comparison >= 0 ? static_cast<uint8_t>(comparison) : 0;
    item.m_firstValue = ControlText(kFirstValue);
    item.m_secondValue = ControlText(kSecondValue);
}

// --- the run ---

void CDlgIndicatorSelStock::ShowStocks(int selected, int total) {
    CString text;
    // A negative number leaves its field unchanged, so a caller can update one count alone.
    if (selected >= 0) {
        text.Format("%d", selected);
        ::SetDlgItemTextA(m_hWnd, kSelectedCount, text);
    }
    if (total >= 0) {
        text.Format("%d", total);
        ::SetDlgItemTextA(m_hWnd, kStockCount, text);
    }
}

int CDlgIndicatorSelStock::Run() {
    // The button's caption tells whether a press starts or stops. On a stop m_running stays true,
    // so the run's remaining reports and its end are still taken, and matches found so far are
    // written.
    if (ControlText(kRun) == kStopText) {
        ::SetDlgItemTextA(m_hWnd, kRun, kRunText);
        SendService(kServiceStop, 0);
        return 0;
    }
    m_request.range = &m_range;
    // The request outlives a run, so bits of the previous press are cleared first. The cast is
    // needed because the complement is computed as int.
    m_request.flags &= static_cast<uint16_t>(~(kExactRightsBit | kCalcSingle | kCalcTechSort));
    m_request.flags |= kCalcCombined;
    // Only the pointer of the condition meant is set.
    m_request.condition = nullptr;
    m_request.combined = nullptr;
    // The order is fixed: a list holding at least one item wins over whatever is selected in the
    // tree, then comes a saved combination, then the single row.
    if (HoldsAnItem(m_list.GetCondition())) {
        m_combination.CopyFrom(m_list.GetCondition());
        m_request.combined = &m_combination;
    } else if (m_item.m_formulaKind == kNothingChosen) {
        ::MessageBoxA(m_hWnd, kNoCondition, kCaption, MB_OK | MB_ICONINFORMATION);
        return 0;
    } else if (m_item.m_formulaKind == kUnionKind) {
        // Only a saved combination under 组合条件 is a condition; the root itself is none.
        CFormulaTree* tree = m_tab.GetTree();
        const HTREEITEM selected = tree != nullptr ? tree->GetSelectedItem() : NULL;
        const auto* saved = m_tab.IsUnionCondition(selected) ? reinterpret_cast<UnionCondition*>(tree->GetItemData(selected)) : nullptr;
        if (saved == nullptr) {
            ::MessageBoxA(m_hWnd, kNoCondition, kCaption, MB_OK | MB_ICONINFORMATION);
            return 0;
        }
        m_combination.CopyFrom(saved);
        m_request.combined = &m_combination;
    } else {
        // kCalcSingle is added to kCalcCombined, not put in its place. The values are read from
        // the controls now, since typing in them sends the row no notice.
        m_request.flags |= kCalcSingle;
        ReadRow(m_item);
        m_request.condition = &m_item;
    }
    if (m_request.endDate == 0) m_request.endDate = Today();
    m_request.columns = nullptr;  // the progress word
    // The keys of an earlier run would otherwise be written again with the new ones. The emptied
    // stock count also tells OnRunProgress that the total is still to be shown.
    m_selected.clear();
    ::SetDlgItemTextA(m_hWnd, kSelectedCount, "0");
    ::SetDlgItemTextA(m_hWnd, kStockCount, "");
    if (::IsDlgButtonChecked(m_hWnd, kExactRights) == BST_CHECKED) m_request.flags |= kExactRightsBit;
    // The end may come before the answer: the run state is set first.
    m_running = true;
    ::SetDlgItemTextA(m_hWnd, kRun, kStopText);
    if (SendService(kServiceRun, reinterpret_cast<LPARAM>(&m_request)) != 0) return 1;
    // Refused (no stocks in the range, or no main program): the main program said why.
    if (m_running) {
        // If the end came during the call, OnRunEnd has already restored the button and posted the
        // cancel, so this is skipped.
        m_running = false;
        ::SetDlgItemTextA(m_hWnd, kRun, kRunText);
        ::PostMessageA(m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }
    return 0;
}

void CDlgIndicatorSelStock::OnRunProgress(const CalcResult* result, bool matched) {
    // Reports that arrive before a start or after the end are dropped.
    if (result == nullptr || !m_running) return;
    // The key is stored by value, in report order; the result record is not kept.
    if (matched && result->stock != nullptr) m_selected.push_back(result->stock->key);
    // The total is taken from a report only while its field is empty, so a number from kStockTotal
    // or an earlier report is not replaced.
    ShowStocks(static_cast<int>(m_selected.size()), ControlText(kStockCount).IsEmpty() ? result->count : -1);
}

void CDlgIndicatorSelStock::OnRunEnd() {
    // A second end, or one that comes after closing gave up waiting, does nothing, so the blocks
    // are written once per run.
    if (!m_running) return;
    m_running = false;
    if (m_closing) return;  // the dialog is going: only the wait for the end is over
    ::SetDlgItemTextA(m_hWnd, kRun, kRunText);
    // With no match no file is written and the dialog simply closes.
    if (!m_selected.empty()) {
        SelectionBlockFiles files;
        files.folder = m_resultFolder;
        files.namedBlock = m_blockName;
        // A negative answer means failure. The dialog then stays open, because the return skips
        // the cancel posted at the bottom.
        if (WriteSelectionBlocks(files, m_selected) < 0) {
            ::MessageBoxA(m_hWnd, kBlockFailed, "选股", MB_OK | MB_ICONWARNING);
            return;
        }
        const HWND main = GetMainWindow();
        if (main != NULL && ::IsWindow(main)) {
            // Static storage keeps the record's address valid after this method returns.
            static DragStockInfo info;
            info.Init();
            info.SetText(kSelectionBlockName);
            AfxSendInProcess(main, g_msgCompileDragData, kDragShowBlock, reinterpret_cast<LPARAM>(&info));
        }
    }
    ::PostMessageA(m_hWnd, WM_COMMAND, IDCANCEL, 0);
}

// --- close ---

void CDlgIndicatorSelStock::FreeConditions() {
    // Reached from both OnBeforeCancel and the destructor; the flag lets the tree's conditions be
    // released once only.
    if (m_freed) return;
    m_freed = true;
    m_tab.DeleteUnionConditions();
}

void CDlgIndicatorSelStock::OnBeforeCancel() {
    // The run reads the request and the conditions until its end: it is stopped and its end
    // awaited (within a bound) before they go.
    m_closing = true;
    if (m_running) {
        SendService(kServiceStop, 0);
        WaitForRunEnd(m_running, kCloseWait);
        // When the wait runs out the flag is cleared here, and late reports are ignored.
        m_running = false;
    }
    // The embedded list writes its saved combinations to Union.exp when it goes; the tree's
    // copies are only for running.
    if (m_list.GetSafeHwnd() != NULL) m_list.DestroyWindow();
    FreeConditions();
}

void CDlgIndicatorSelStock::OnDestroyed() {
    SendService(kServiceGone, 0);
    CVelBaseDialog::OnDestroyed();
}

void CDlgIndicatorSelStock::OnOK() {
    // A plain run must not write to a block picked for an earlier one. The kBlockPicked message
    // sets the name and calls Run directly, without passing here.
    m_blockName.Empty();
    Run();
}

BOOL CDlgIndicatorSelStock::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == CBN_SELCHANGE && (id == kComparison || id == kLine)) {
        RefreshValues();
        return TRUE;
    }
    if (id == 8) return TRUE;
    // Only clicks from a control are handled below. The IDCANCEL this dialog posts to itself has a
    // zero lParam and so goes to the base class, which closes the dialog.
    if (code != BN_CLICKED || lParam == 0) return CVelBaseDialog::OnCommand(wParam, lParam);
    switch (id) {
    case kRange: {
        // The settings dialog works on the range and request through their addresses, so the
        // description is rebuilt after it closes, whatever the answer was.
        CDlgSelStockSetting settings(this, &m_range, &m_request);
        settings.DoModal();
        ::SetDlgItemTextA(m_hWnd, kRangeText, DescribeRange());
        return TRUE;
    }
    case kToBlock:
        // The main program gets this window's handle and returns the chosen block's name as
        // kBlockPicked, which starts the run.
        SendService(kServicePickBlock, reinterpret_cast<LPARAM>(m_hWnd));
        return TRUE;
    case kFind:
        if (m_manager != nullptr) m_manager->CreateFindDialog(kIndicatorKind, m_hWnd);
        return TRUE;
    case kModifyFormula:
        if (CFormulaTree* tree = m_tab.GetTree()) tree->SendMessage(WM_COMMAND, kTreeModifyFormula, 0);
        return TRUE;
    case kNotes:
    case kModifyParams:
        m_tab.ShowSelectedNotes(id == kNotes);
        return TRUE;
    default: return CVelBaseDialog::OnCommand(wParam, lParam);
    }
}

LRESULT CDlgIndicatorSelStock::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTreeNotice) {
        // The notice can carry an address in lParam, which has meaning only inside this process.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        OnTreeNotice(wParam, lParam);
        return 0;
    }
    if (message == g_msgCompileData) {
        // Every code carries an address or acts on the run: from this process only.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        switch (wParam) {
        case kBlockPicked:
            if (lParam == 0) return 0;
            // The name is copied into m_blockName before the run, so OnRunEnd does not depend on
            // the sender's buffer.
            m_blockName = reinterpret_cast<const char*>(lParam);
            return Run();
        // The caller gets the address of the dialog's own array; the dialog still owns it and its
        // entries.
        case kRangeAsked: return reinterpret_cast<LRESULT>(&m_range);
        case kRunMatch:
        case kRunNoMatch:
            OnRunProgress(reinterpret_cast<const CalcResult*>(lParam), wParam == kRunMatch);
            return 0;
        case kRunEnd:
            OnRunEnd();
            return 0;
        case kStockTotal:
            ShowStocks(-1, static_cast<int>(lParam));
            return 0;
        default: return 0;
        }
    }
    if (message == g_msgCompileDragData) {
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        if (wParam == g_msgCompileDragData - 1 && lParam != 0) {
            auto* formula = reinterpret_cast<CExpression*>(lParam);
            // The tree's selection is moved first, so later actions on the selected formula agree
            // with the row that the notice fills.
            if (CFormulaTree* tree = m_tab.GetTree()) tree->SelectExpression(formula);
            OnTreeNotice(kChoiceFormula, lParam);
        }
        return 0;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
