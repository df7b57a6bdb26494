/*
 * Runs a formula picker whose two modes share the tab's tree and the wizard form. A tree choice
 * arrives in WindowProc and goes to FormulaChosen, which resets the chosen kind in m_item and sets
 * up the controls for a formula or the finance root. In condition mode OnOK reads the controls
 * into m_item; in request mode it takes the tree's selected formula, and Answer stores it in the
 * request or sends it to a window. ChangeSelectedUnionItem wraps condition mode for one tree node,
 * copying the item in and, on IDOK, out again.
 */
#include "formulaui/screening/DlgChooseFormula.h"
#include <memory>
#include "formula/engine/AnalysisPeriods.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FieldNameMap.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/OutputLineRecord.h"
#include "formula/engine/OpenExpressRequest.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "formulaui/manager/ManagerImages.h"
#include "formulaui/screening/ConditionCombos.h"
#include "formulaui/screening/UnionTreeView.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrList.h"
#include "platform/classlib/TreeCtrl.h"

namespace {

constexpr char kChooseText[] = " 请选择一个公式! ";
constexpr char kChooseCaption[] = " 提示 ";
constexpr char kConditionCaption[] = "选择条件";
constexpr const char* kFirstLine = kFirstLineName;
// Stored as the item's formula name and compared with the root texts in ShowItem, so it must equal
// the text the finance root carries in the tree.
constexpr char kFinanceRootName[] = "当前<基本面/行情>选股";
// A position in the combo that FillPeriodCombo fills, not a period code.
constexpr int kDayPeriodIndex = 5;
// The controls hidden at each new choice. The wizard and the notes button are not among them, so
// they stay visible once a formula has been chosen.
constexpr UINT kConditionControls[] = {
    CDlgChooseFormula::kPeriodLabel, CDlgChooseFormula::kPeriod, CDlgChooseFormula::kLineLabel,
    CDlgChooseFormula::kLine, CDlgChooseFormula::kConditionLabel, CDlgChooseFormula::kComparison,
    CDlgChooseFormula::kSecondValue, CDlgChooseFormula::kAnd, CDlgChooseFormula::kFirstValue,
    CDlgChooseFormula::kBetween};
// The tree styles of a request, from the type and the filter word.
constexpr int kRequestTreeFlags = 0x10000;
// Already includes kFlatFlag and kRequestTreeFlags (0x80000 + 0x10000 + 8), so adding kFlatFlag
// later leaves it unchanged.
constexpr int kPickerTreeFlags = 0x90008;
constexpr int kFlatFlag = 0x80000;
// The manager's usage-notes request.
constexpr uint16_t kUsageNotesRequest = 0x200;

// Looks the formula up by name and by the low byte of its kind. Null means there is no map or no
// such entry; the expression is not the caller's to delete.
CExpression* FormulaOfItem(const UnionItem& item) {
    CExpressionMap* map = GetSharedFormulaMap();
    CObject* object = nullptr;
    if (map == nullptr || !LookupFormula(map, item.m_formulaName, item.m_formulaKind & 0xFF, object) || object == nullptr)
        return nullptr;
    return static_cast<CValue*>(object)->GetExpression();
}

}  // namespace

CDlgChooseFormula::CDlgChooseFormula(CWnd* parent, CDlgFormulaMan* manager, OpenExpressRequest* request)
    : CVelBaseDialog(kChooseFormulaTemplate, parent), m_request(request), m_manager(manager) {
    // The low byte of INT_MIN is 0, so even code that masks the kind with 0xFF matches none of the
    // kinds 1, 2, 4, 8 and 18.
    m_item.m_formulaKind = kNothingChosen;
}

HWND CDlgChooseFormula::AnswerWindow() const { return m_answerWindow != NULL ? m_answerWindow : GetFormulaMainWindow(); }

CString CDlgChooseFormula::ControlText(UINT id) const {
    // Text longer than 511 bytes is cut off.
    char text[512] = {};
    ::GetDlgItemTextA(m_hWnd, id, text, sizeof text);
    return text;
}

void CDlgChooseFormula::ShowControl(UINT id, bool show) {
    if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

BOOL CDlgChooseFormula::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    const HWND period = ::GetDlgItem(m_hWnd, kPeriod);
    ::SendMessageA(period, CB_RESETCONTENT, 0, 0);
    FillPeriodCombo(period);
    if (HWND frame = ::GetDlgItem(m_hWnd, kWizardFrame)) {
        // The template's frame marks where the wizard goes. Its rectangle is in screen coordinates
        // and must be mapped to the dialog's client area, as two points, before it can place a
        // child window.
        RECT area;
        ::GetWindowRect(frame, &area);
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
        m_wizard.CreateEx(WS_EX_CLIENTEDGE, nullptr, "", WS_CHILD | WS_BORDER | WS_TABSTOP, area, this, kWizard);
        // The wizard gets its own copy of the dialog's font. m_wizardFont is declared before
        // m_wizard and is therefore destroyed after it, so the font outlives the window using it.
        LOGFONTA face = {};
        if (::GetObjectA(GetFontHandle(), sizeof face, &face) != 0 && m_wizardFont.CreateFontIndirect(&face))
            m_wizard.SetFont(&m_wizardFont, FALSE);
    }
    m_tab.SetManager(m_manager);
    m_tab.SubclassDlgItem(kTab, this);
    CFormulaTree* tree = m_tab.GetTree();
    if (tree != nullptr) {
        if (HIMAGELIST images = GetFormulaTreeImages()) tree->SetImageList(images, TVSIL_NORMAL);
        tree->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        tree->SetOwnerWindow(m_manager);
    }
    // Hiding comes before the tree is filled, because ShowItem may show these controls again for
    // the item being edited.
    HideConditionControls();
    ShowControl(kModify, false);
    ShowControl(kNotes, false);
    if (m_mode == ModeCondition)
        FillTreeForCondition(tree);
    else
        FillTreeForRequest(tree);
    return TRUE;
}

// The low four bits of the type name the trees to copy, and 0 means all of them. A type of 0x801
// copies tree 1 with the plain flags; 0x111 also copies tree 1, but with the picker flags and
// after the tab's items are deleted.
void CDlgChooseFormula::FillTreeForRequest(CFormulaTree* tree) {
    if (m_request == nullptr) return;
    if (m_request->text != nullptr) ::SetWindowTextA(m_hWnd, m_request->text);
    const int type = m_request->type;
    int flags = kRequestTreeFlags;
    if ((type & 0x700) != 0 && (type & 0xF0) == 0x10) {
        flags = kPickerTreeFlags;
        m_tab.DeleteAllItems();
    }
    // True when a bit above the low 24 is set: 0x01000000 adds the flag, 0x00FFFFFF does not. The
    // unsigned cast makes negative values count as large.
    if (static_cast<uint32_t>(m_request->first) > 0xFFFFFFu) flags |= kFlatFlag;
    if (tree == nullptr || m_manager == nullptr) return;
    if ((type & 0xF) == 0) {
        // Every tree of the manager, the first copy clearing the tree.
        m_manager->CopyTreesInto(tree, CFormulaTree::kCopyFromManager);
    } else {
        // Each bit is tested by itself, so low bits of 5 copy trees 1 and 4.
        for (int bit : {1, 2, 4, 8})
            if ((type & bit) != 0)
                if (CFormulaTree* source = m_manager->GetTreeByType(bit)) tree->CopyFrom(source, flags, m_request->first);
    }
    // With 0x800 the argument works both ways: on entry it is the formula to preselect, and Answer
    // later overwrites it with the chosen one.
    if ((type & 0x800) != 0 && m_request->argument != nullptr)
        tree->SelectExpression(static_cast<CExpression*>(m_request->argument));
}

void CDlgChooseFormula::FillTreeForCondition(CFormulaTree* tree) {
    ::SetWindowTextA(m_hWnd, kConditionCaption);
    if (tree == nullptr) return;
    if (m_manager != nullptr) m_manager->CopyTreesInto(tree, CFormulaTree::kCopyFromManager);
    m_tab.InsertFinanceRoot();
    // Must follow both fills, since it selects a node among the copied formulas or the finance
    // root.
    ShowItem();
}

void CDlgChooseFormula::ShowItem() {
    UnionItem item;
    // Works from a copy because FormulaChosen, called below, resets the kind in m_item and
    // rewrites its name and, for some kinds, its comparison.
    item.CopyFrom(&m_item);
    CFormulaTree* tree = m_tab.GetTree();
    const int kind = item.m_formulaKind & 0xFF;
    if (item.m_formulaKind == kNothingChosen || tree == nullptr) return;
    if (kind == 1 || kind == 2 || kind == 4 || kind == 8) {
        CExpression* formula = FormulaOfItem(item);
        // A formula that is gone: no selection, an empty form.
        if (formula == nullptr) return;
        tree->SelectExpression(formula);
        // Sets up the form as a user's choice would. The line and comparison combos have to be
        // filled here before the saved values can be selected in them.
        FormulaChosen(kChoiceFormula, reinterpret_cast<LPARAM>(formula));
    } else if (kind == 18) {
        for (HTREEITEM root = tree->GetRootItem(); root != NULL; root = tree->GetNextSiblingItem(root))
            if (tree->GetItemText(root) == kFinanceRootName) tree->SelectItem(root);
        FormulaChosen(kChoiceRoot, reinterpret_cast<LPARAM>(m_tab.GetFinanceRootRecord()));
    } else {
        return;
    }
    const HWND line = ::GetDlgItem(m_hWnd, kLine);
    CString lineText = item.m_lineName;
    if (kind == 18) {
        // The line holds the field's id: its entry carries the id as item data.
        const int count = static_cast<int>(::SendMessageA(line, CB_GETCOUNT, 0, 0));
        // For the finance root the line name is a number as text, written by
        // TakeConditionFromControls: a field with item data 7 is saved as "7", and atoi turns it
        // back into 7.
        for (int i = 0; i < count; ++i)
            if (::SendMessageA(line, CB_GETITEMDATA, i, 0) == atoi(item.m_lineName)) ::SendMessageA(line, CB_SETCURSEL, i, 0);
    } else {
        // An empty line name stands for the first line; TakeConditionFromControls does the reverse
        // and empties the name when that entry is selected.
        if (lineText.IsEmpty()) lineText = kFirstLine;
        const LRESULT at = ::SendMessageA(line, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(lineText.GetString()));
        if (at != CB_ERR) ::SendMessageA(line, CB_SETCURSEL, at, 0);
    }
    // Values 8 to 10 are the codes ChooseFormula stores for formulas without a comparison, not
    // positions in the combo.
    if (item.m_comparison < 8) ::SendDlgItemMessageA(m_hWnd, kComparison, CB_SETCURSEL, item.m_comparison, 0);
    // Must come before the two values are set: it clears or refills their combos, which could wipe
    // the text.
    ComparisonChanged();
    ::SetDlgItemTextA(m_hWnd, kFirstValue, TrimNumberText(item.m_firstValue));
    ::SetDlgItemTextA(m_hWnd, kSecondValue, TrimNumberText(item.m_secondValue));
    int periodIndex = -1;
    GetPeriodName(item.m_period, &periodIndex);
    if (periodIndex >= 0) ::SendDlgItemMessageA(m_hWnd, kPeriod, CB_SETCURSEL, periodIndex, 0);
    m_item.m_period = item.m_period;
}

void CDlgChooseFormula::HideConditionControls() {
    for (UINT id : kConditionControls) ShowControl(id, false);
}

void CDlgChooseFormula::FillComparisons(int count) {
    FillComparisonCombo(::GetDlgItem(m_hWnd, kComparison), count);
}

void CDlgChooseFormula::FillFormulaLines(CExpression* formula) {
    FillFormulaLineCombo(::GetDlgItem(m_hWnd, kLine), formula);
}

void CDlgChooseFormula::FillFinanceFields() {
    FillFinanceFieldCombo(::GetDlgItem(m_hWnd, kLine), false);
}

void CDlgChooseFormula::LayoutWizard(CExpression* formula) {
    if (m_wizard.GetSafeHwnd() == NULL || formula == nullptr) return;
    m_wizard.Reset();
    if (!formula->m_wizardText.IsEmpty()) {
        m_wizard.LayoutFromText(formula->m_wizardText, formula->m_pParams, FALSE);
    } else {
        // Without a wizard text the form is built from the parameter prompts, which takes at least
        // two lines; otherwise it stays empty after the reset.
        CStringArray& prompts = formula->GetParamPromptLines();
        if (prompts.GetSize() > 1) m_wizard.LayoutFromPrompts(&prompts, formula->m_pParams, FALSE);
    }
    m_wizard.Invalidate();
}

// Request mode just shows the notes button and the wizard. Condition mode first records the
// formula in m_item and shows the period; kind 1 also gets its line, comparison and value
// controls, which FormulaChosen has hidden beforehand.
void CDlgChooseFormula::ChooseFormula(CExpression* formula) {
    if (m_mode == ModeCondition) {
        m_item.m_formulaKind = formula->m_kind;
        m_item.m_formulaName = formula->GetName();
        FillComparisons(kComparisonWordCount);
        const int kind = formula->m_kind;
        ShowControl(kPeriodLabel, true);
        ShowControl(kPeriod, true);
        ::SendDlgItemMessageA(m_hWnd, kPeriod, CB_SETCURSEL, kDayPeriodIndex, 0);
        if (kind == 1) {
            ::SetDlgItemTextA(m_hWnd, kLineLabel, "指标线");
            FillFormulaLines(formula);
            for (UINT id : {kLineLabel, kLine, kConditionLabel, kComparison, kFirstValue}) ShowControl(id, true);
            // Needs the lines filled and the comparison combo already shown, since it reads the
            // one and tests the visibility of the other.
            ComparisonChanged();
        } else {
            // These kinds have nothing to compare, so the comparison holds a fixed code: kind 2
            // gives 8, kind 4 gives 9 and the rest 10.
            m_item.m_comparison = kind == 2 ? 8 : kind == 4 ? 9 : 10;
        }
    }
    ShowControl(kNotes, true);
    m_wizard.ShowWindow(SW_SHOW);
    LayoutWizard(formula);
}

void CDlgChooseFormula::ChooseFinanceRoot() {
    if (m_mode != ModeCondition) return;
    m_item.m_formulaKind = 18;
    m_item.m_formulaName = kFinanceRootName;
    ::SetDlgItemTextA(m_hWnd, kLineLabel, "财务指标");
    FillFinanceFields();
    // Offers the first four comparisons. The period controls stay hidden, as FormulaChosen left
    // them.
    FillComparisons(4);
    for (UINT id : {kLineLabel, kLine, kConditionLabel, kComparison, kFirstValue}) ShowControl(id, true);
}

void CDlgChooseFormula::FormulaChosen(WPARAM what, LPARAM data) {
    // Reset first, so that a choice that is neither a formula nor the finance root leaves nothing
    // chosen, and OnOK in condition mode asks for a formula instead of keeping the previous one.
    m_item.m_formulaKind = kNothingChosen;
    HideConditionControls();
    if (what == kChoiceFormula && data != 0) {
        ChooseFormula(reinterpret_cast<CExpression*>(data));
    } else if (what == kChoiceRoot && data != 0) {
        const auto* record = reinterpret_cast<const FormulaTreeItem*>(data);
        // For a record without a formula the holder can carry a code instead of an address, so it
        // is compared as an integer and not dereferenced.
        if (record->kind == FormulaTreeItem::kNoFormula &&
            reinterpret_cast<intptr_t>(record->holder) == CFormulaTab::kFinanceRootCode)
            ChooseFinanceRoot();
    } else if (what == kChoiceEdit && m_manager != nullptr) {
        // Only a formula the shared map holds goes to the editor; it is not chosen again here.
        if (CExpression* formula = CDlgFormulaMan::HeldFormula(data))
            if (FormulaEditWindow* edit = m_manager->OpenForChange(formula)) edit->ShowEditor(1);
    }
}

void CDlgChooseFormula::ComparisonChanged() {
    const int comparison = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kComparison, CB_GETCURSEL, 0, 0));
    const bool between = comparison == kCompareBetween;
    // Tests the control's own style bit. IsWindowVisible would also require the dialog to be
    // visible, which it need not be yet while OnInitDialog is running.
    const bool shown = (::GetWindowLongPtrA(::GetDlgItem(m_hWnd, kComparison), GWL_STYLE) & WS_VISIBLE) != 0;
    for (UINT id : {kAnd, kSecondValue, kBetween}) ShowControl(id, between && shown);
    const HWND first = ::GetDlgItem(m_hWnd, kFirstValue);
    const HWND second = ::GetDlgItem(m_hWnd, kSecondValue);
    const int kind = m_item.m_formulaKind;
    // These kinds offer no other formula lines to compare with, so both lists are emptied and the
    // values are typed in.
    if (kind == kNothingChosen || kind == 17 || kind == 18) {
        ::SendMessageA(first, CB_RESETCONTENT, 0, 0);
        ::SendMessageA(second, CB_RESETCONTENT, 0, 0);
        return;
    }
    FillOtherLines(::GetDlgItem(m_hWnd, kLine), first, second);
}

// Null when nothing is selected or the selected node holds no formula, such as a group; callers
// then ask the user to choose.
CExpression* CDlgChooseFormula::SelectedFormula() const {
    CFormulaTree* tree = const_cast<CFormulaTab&>(m_tab).GetTree();
    if (tree == nullptr) return nullptr;
    const FormulaTreeItem* record = tree->GetItemRecord(tree->GetSelectedItem());
    return record != nullptr ? record->GetFormula() : nullptr;
}

void CDlgChooseFormula::SayChooseFormula() { ::MessageBoxA(m_hWnd, kChooseText, kChooseCaption, MB_OK); }

BOOL CDlgChooseFormula::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == CBN_SELCHANGE && (id == kComparison || id == kLine)) {
        ComparisonChanged();
        return TRUE;
    }
    // BN_CLICKED is 0, the same code a menu command carries. A non-zero lParam, the control's
    // window, shows that a button sent it.
    if (code == BN_CLICKED && lParam != 0) {
        switch (id) {
        case kFind: {
            // Searches the kinds the request allows: 0x801 gives 1. Without a request, or with low
            // bits of 0, all four kinds (0xF) are searched.
            const int types = m_request != nullptr && (m_request->type & 0xF) != 0 ? (m_request->type & 0xF) : 0xF;
            if (m_manager != nullptr) m_manager->CreateFindDialog(types, m_hWnd);
            return TRUE;
        }
        case kNotes: {
            CExpression* formula = SelectedFormula();
            if (formula == nullptr) {
                SayChooseFormula();
                return TRUE;
            }
            OpenExpressRequest notes(kUsageNotesRequest);
            notes.argument = formula;
            if (m_manager != nullptr) m_manager->ShowUsageNotes(&notes);
            return TRUE;
        }
        default: break;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

bool CDlgChooseFormula::TakeConditionFromControls() {
    const int kind = m_item.m_formulaKind & 0xFF;
    const HWND period = ::GetDlgItem(m_hWnd, kPeriod);
    const int periodIndex = static_cast<int>(::SendMessageA(period, CB_GETCURSEL, 0, 0));
    if (periodIndex >= 0) m_item.m_period = static_cast<int16_t>(GetPeriodByName(ControlText(kPeriod)));
    const HWND line = ::GetDlgItem(m_hWnd, kLine);
    CString lineText = ControlText(kLine);
    const int lineIndex = static_cast<int>(::SendMessageA(line, CB_GETCURSEL, 0, 0));
    const LRESULT data = lineIndex >= 0 ? ::SendMessageA(line, CB_GETITEMDATA, lineIndex, 0) : 0;
    // Finance fields carry their id as item data, and the id replaces the visible text. Entries
    // whose data is 0 keep their text as the line name.
    if (data != 0 && data != CB_ERR) lineText.Format("%i", static_cast<int>(data));
    if (lineText == kFirstLine) lineText.Empty();
    // These kinds have no line or values, so leftovers from an earlier choice are cleared. The
    // comparison is left alone, because ChooseFormula has already stored its code there.
    if (kind == 2 || kind == 4 || kind == 8) {
        m_item.m_lineName.Empty();
        m_item.m_firstValue.Empty();
        m_item.m_secondValue.Empty();
        return true;
    }
    m_item.m_lineName = lineText;
    const int comparison = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kComparison, CB_GETCURSEL, 0, 0));
    m_item.m_comparison = comparison >= 0 ? static_cast<uint8_t>(comparison) : 0;
    m_item.m_firstValue = ControlText(kFirstValue);
    m_item.m_secondValue = ControlText(kSecondValue);
    return true;
}

// Bit 0x800 wins over the 0x700 bits: the formula goes into the request and no message is sent.
// Otherwise the second hex digit picks the message, so 0x121 sends kAnswerReplace and 0x131
// kAnswerAdd. A null request gives type 0, which returns before m_request is used.
void CDlgChooseFormula::Answer(CExpression* formula) {
    const int type = m_request != nullptr ? m_request->type : 0;
    if ((type & 0x800) != 0) {
        if ((type & 0xF) <= 8) m_request->argument = formula;
        return;
    }
    if ((type & 0x700) == 0) return;
    const HWND target = AnswerWindow();
    if (target == NULL || !::IsWindow(target)) return;
    const LPARAM value = reinterpret_cast<LPARAM>(formula);
    switch (type & 0xF0) {
    case 0x10: AfxSendInProcess(target, g_msgCompileDragData, kDragAnswerReplace, value); break;
    case 0x20: AfxSendInProcess(target, g_msgCompileData, kAnswerReplace, value); break;
    case 0x30: AfxSendInProcess(target, g_msgCompileData, kAnswerAdd, value); break;
    default: AfxSendInProcess(target, g_msgCompileDragData, kDragAnswerDefault, value); break;
    }
}

void CDlgChooseFormula::OnOK() {
    if (m_mode == ModeCondition) {
        if (m_item.m_formulaKind == kNothingChosen) {
            SayChooseFormula();
            return;
        }
        // Reads the controls while their windows still exist; m_item is then complete for the
        // caller.
        TakeConditionFromControls();
        CVelBaseDialog::OnOK();
        return;
    }
    // Request mode takes the tree's current selection, not m_item.
    CExpression* formula = SelectedFormula();
    if (formula == nullptr) {
        SayChooseFormula();
        return;
    }
    // The dialog is gone before the answer is acted on (a page may repaint at length).
    ShowWindow(SW_HIDE);
    Answer(formula);
    CVelBaseDialog::OnOK();
}

void CDlgChooseFormula::OnCancel() {
    const int type = m_request != nullptr ? m_request->type : 0;
    // The 0x20 and 0x30 requests are told about a cancel with the same wParam an answer would
    // have. The lParam is then kCancelled (-12) instead of a formula's address, so the receiver
    // must test for it before using the value as a pointer.
    if (m_mode == ModeRequest && (type & 0x700) != 0 && ((type & 0xF0) == 0x20 || (type & 0xF0) == 0x30)) {
        const HWND target = AnswerWindow();
        if (target != NULL && ::IsWindow(target))
            AfxSendInProcess(target, g_msgCompileData, (type & 0xF0) == 0x20 ? kAnswerReplace : kAnswerAdd, kCancelled);
    }
    CVelBaseDialog::OnCancel();
}

LRESULT CDlgChooseFormula::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTreeChoiceMessage) {
        // The tree's choice carries an address: only from this process.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        FormulaChosen(wParam, lParam);
        return 0;
    }
    if (message == g_msgCompileDragData) {
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        if (wParam == kDragChooseFormula && lParam != 0) {
            auto* formula = reinterpret_cast<CExpression*>(lParam);
            // Has the same effect as picking the formula in the tree: it is selected there, then
            // handled as a choice. Other wParam values of this message are swallowed with 0.
            if (CFormulaTree* tree = m_tab.GetTree()) tree->SelectExpression(formula);
            FormulaChosen(kChoiceFormula, lParam);
        }
        return 0;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

bool ChangeSelectedUnionItem(CWnd* owner, CDlgFormulaMan* manager, CTreeCtrl& tree) {
    const HTREEITEM node = tree.GetSelectedItem();
    // Root nodes are not condition items, so a selection without a parent changes nothing.
    if (node == NULL || tree.GetParentItem(node) == NULL) return false;
    auto* item = reinterpret_cast<UnionItem*>(tree.GetItemData(node));
    if (item == nullptr) return false;
    // Over the owner, which stays disabled while the item is made.
    CDlgChooseFormula chooser(owner, manager);
    chooser.SetMode(CDlgChooseFormula::ModeCondition);
    // The chooser edits its own copy, so cancelling leaves the tree's item untouched.
    chooser.GetItem().CopyFrom(item);
    if (chooser.DoModal() != IDOK) return false;
    // The item is updated in place, which keeps the pointer in the node's data valid. The node's
    // text is rebuilt afterwards because it describes the new values.
    item->CopyFrom(&chooser.GetItem());
    tree.SetItemText(node, DescribeUnionItem(*item));
    return true;
}
