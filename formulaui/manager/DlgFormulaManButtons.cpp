// The manager's buttons that open the library's auxiliary windows, and the getters of those
// windows.
#include "formulaui/manager/DlgFormulaMan.h"
#include <commctrl.h>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formulaui/manager/FormulaPrompt.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "formulaui/manager/WndKeyboard.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

// Tested in GetEditDialog and again in OpenForChange; the second test comes first there so that a
// temporary formula is refused without a message.
constexpr uint32_t kTemporaryFormula = 0x8000;
// Sixteen set bits, so the mask takes in the tab types 1, 2, 4 and 8.
constexpr int kFindAllTypes = 0xFFFF;
// Sent to the editor as the wParam of kManagerUpdateFormula: 1 opens a formula for changes, while
// ForwardFormulaSelection passes on 2 for one that has changed.
constexpr WPARAM kOpenForChange = 1;
// Compared with the tree's item text as it stands, so a tree whose group is named differently
// leaves a new formula without a chosen group.
const char* const kNewFormulaGroup = "自定义";

// The formula an item of a manager tree holds: its item data is the formula's holder.
CExpression* ItemFormula(const CFormulaTree* tree, HTREEITEM item) {
    // A group has no formula and gives null as well; FillGroupCombo relies on this to tell groups
    // from formulas.
    if (tree == nullptr || item == NULL) return nullptr;
    const FormulaTreeItem* record = tree->GetItemRecord(item);
    return record != nullptr ? record->GetFormula() : nullptr;
}

// The tree's own root: the top item named after the tree (blanks at both ends and case aside).
HTREEITEM OwnRoot(const CFormulaTree* tree) {
    return tree->FindRoot();
}

}  // namespace

void CDlgFormulaMan::ReportMissingDialog() const {
    ShowFormulaPrompt(m_hWnd, kFunctionNotThere, "提示", MB_OK | MB_ICONINFORMATION);
}

// Null has two causes here, a temporary formula or no edit dialog, and the result does not tell
// them apart. A caller that reports a missing dialog must rule out the temporary formula first.
FormulaEditWindow* CDlgFormulaMan::GetEditDialog(const CExpression* formula) {
    // A temporary formula is not written anywhere: it is not opened for changes either.
    if (formula != nullptr && formula->TestFlags(kTemporaryFormula)) return nullptr;
    FormulaEditWindow* edit = EnsureEditWindow(this);
    // Set on each call, also when the window already existed.
    if (edit != nullptr) edit->SetNewFormulaWord(1);
    return edit;
}

FormulaNoteWindow* CDlgFormulaMan::GetUsageNoteDialog() { return EnsureUsageNoteWindow(this); }
FormulaNoteWindow* CDlgFormulaMan::GetParamNoteDialog() { return EnsureParamNoteWindow(this); }

CWndKeyboard* CDlgFormulaMan::CreateKeyboardWizard() {
    // The wizard is made for the main window, not for the manager. The member takes whatever came
    // back, so a failed call leaves it null.
    CWndKeyboard* wizard = EnsureKeyboardWizard(GetFormulaMainWindow());
    m_pKeyboardWizard = wizard;
    return wizard;
}

HWND CDlgFormulaMan::CreateFindDialog(int typeMask, HWND target) {
    return MakeFindWindow(this, typeMask, target != NULL ? target : GetFormulaMainWindow());
}

CExpression* CDlgFormulaMan::GetSelectedFormula() const {
    // Without an argument GetTreeAt means the current tab, so the selection of a hidden tree does
    // not count.
    CFormulaTree* tree = GetTreeAt();
    if (tree == nullptr || tree->GetSafeHwnd() == NULL) return nullptr;
    return ItemFormula(tree, tree->GetSelectedItem());
}

// Fills the combo from the direct children of the tree's root and stores each group's tree item as
// the entry's data. The item handles belong to the tree, so they hold only as long as its items
// stay.
void CDlgFormulaMan::FillGroupCombo(FormulaEditWindow* dialog, const CExpression* formula) {
    CComboBox* combo = dialog != nullptr ? dialog->GetGroupCombo() : nullptr;
    if (combo == nullptr || combo->GetSafeHwnd() == NULL) return;
    combo->ResetContent();
    CFormulaTree* tree = formula != nullptr ? GetTreeOfFormula(formula) : GetTreeAt();
    HTREEITEM root = tree != nullptr && tree->GetSafeHwnd() != NULL ? OwnRoot(tree) : NULL;
    // Without a tree or root the combo stays empty, but the dialog must still refresh its controls
    // to match that.
    if (root == NULL) {
        dialog->UpdateControls();
        return;
    }
    // A formula missing from the tree leaves wanted null, and one straight under the root has the
    // root as parent. Neither matches a listed group, so nothing is selected then.
    HTREEITEM formulaItem = formula != nullptr ? tree->FindFormulaItem(formula) : NULL;
    HTREEITEM wanted = formulaItem != NULL ? tree->GetParentItem(formulaItem) : NULL;
    int selection = -1;
    for (HTREEITEM group = tree->GetChildItem(root); group != NULL; group = tree->GetNextSiblingItem(group)) {
        if (ItemFormula(tree, group) != nullptr) continue;  // a formula straight under the root
        const CString text = tree->GetItemText(group);
        const int index = combo->AddString(text);
        // AddString answers a negative number on failure; such a group is left out, as there is no
        // entry to carry its item.
        if (index < 0) continue;
        combo->SetItemData(index, reinterpret_cast<DWORD_PTR>(group));
        if (formula != nullptr ? group == wanted : text == kNewFormulaGroup) selection = index;
    }
    // The combo may sort: the selection is found again by the item it carries.
    if (selection >= 0) {
        const DWORD_PTR item = combo->GetItemData(selection);
        for (int i = 0; i < combo->GetCount(); ++i)
            if (combo->GetItemData(i) == item) selection = i;
    }
    // With -1 the combo shows no selection.
    combo->SetCurSel(selection);
    dialog->UpdateControls();
}

// Prepares the editor for an empty formula of the current tab's type: on the second tab, index 1,
// that is type 4. Without a current tree the first tab's type 1 is taken. The group list is filled
// with a null formula, which makes it use the current tree and preselect 自定义.
void CDlgFormulaMan::OnNew() {
    FormulaEditWindow* edit = GetEditDialog();
    if (edit == nullptr) {
        ReportMissingDialog();
        return;
    }
    CFormulaTree* tree = GetTreeAt();
    const int type = tree != nullptr ? kManagerTabs[m_tab.GetCurSel()].type : kManagerTabs[0].type;
    edit->SetCaptionType(type, "新建");
    edit->SetFormulaType(type);
    edit->ShowEditor(1);
    // Reached only when there is an editor; otherwise the manager's controls stay as they were.
    EnableControls(false, nullptr);
    FillGroupCombo(edit, nullptr);
}

// With a group or nothing selected the formula is null, and OpenForChange returns without a
// message.
void CDlgFormulaMan::OnModify() { OpenForChange(GetSelectedFormula()); }

FormulaEditWindow* CDlgFormulaMan::OpenForChange(CExpression* formula) {
    if (formula == nullptr) return nullptr;
    if (formula->TestFlags(kTemporaryFormula)) return nullptr;  // nothing to write it back to
    FormulaEditWindow* edit = GetEditDialog(formula);
    if (edit == nullptr) {
        ReportMissingDialog();
        return nullptr;
    }
    HWND window = edit->GetDialogWindow();
    // An answer of 0 means the editor did not take the formula. The return comes before
    // EnableControls, so the manager stays usable.
    if (window == NULL || AfxSendInProcess(window, kManagerUpdateFormula, kOpenForChange, reinterpret_cast<LPARAM>(formula)) == 0)
        return nullptr;
    EnableControls(false, nullptr);
    return edit;
}

// Gives false for a null formula too, so OnNotes checks the selection first and can read false as
// a missing dialog.
bool CDlgFormulaMan::ShowNotesOf(CExpression* formula) {
    FormulaNoteWindow* notes = GetUsageNoteDialog();
    if (notes == nullptr || formula == nullptr) return false;
    notes->SetMode(kUsageNoteMode);
    // The formula is attached before the window shows, because OK in the note dialog writes the
    // text back to the attached formula.
    notes->AttachFormula(formula);
    notes->ShowUsage(formula->GetNotes(), formula->GetName());
    notes->Show(1);
    return true;
}

bool CDlgFormulaMan::ShowParamsOf(CExpression* formula) {
    FormulaNoteWindow* notes = GetParamNoteDialog();
    if (notes == nullptr || formula == nullptr) return false;
    notes->AttachFormula(formula);
    const CString wizard = formula->GetWizardText();
    // A formula's own wizard text takes precedence; the plain prompt lines serve only when it has
    // none.
    if (!wizard.IsEmpty()) {
        notes->ShowParamWizard(formula, formula->GetName(), wizard);
    } else {
        // A formula of one parameter gets its field too; only one without any shows none.
        CExpressionMap* table = formula->GetParameterCount() > 0 ? formula->GetParamMap() : nullptr;
        // A null table makes the note dialog empty its prompt lines, so those of the previous
        // formula do not stay.
        notes->ShowParamPrompts(table, formula->GetName(), formula);
    }
    notes->Show(1);
    return true;
}

void CDlgFormulaMan::OnNotes() {
    CExpression* formula = GetSelectedFormula();
    if (formula != nullptr && !ShowNotesOf(formula)) ReportMissingDialog();
}

void CDlgFormulaMan::OnParams() {
    // No selection is silent; the message appears only when a formula is there and its window is
    // not.
    CExpression* formula = GetSelectedFormula();
    if (formula != nullptr && !ShowParamsOf(formula)) ReportMissingDialog();
}

void CDlgFormulaMan::OnFind() {
    // The manager passes its own window as target; a null target would have meant the main window.
    if (CreateFindDialog(kFindAllTypes, m_hWnd) == NULL) ReportMissingDialog();
}

void CDlgFormulaMan::UpdateVisibleNotes() {
    // Visible note windows are hidden, not refilled, since they belong to the formula chosen
    // before. Text typed there without OK is not stored.
    for (int mode : {kUsageNoteMode, kParamNoteMode}) {
        FormulaNoteWindow* notes = ExistingNoteWindow(mode);
        HWND window = notes != nullptr ? notes->GetDialogWindow() : NULL;
        if (window != NULL && ::IsWindowVisible(window)) notes->Show(0);
    }
}

void CDlgFormulaMan::ForwardFormulaSelection(WPARAM wParam, LPARAM lParam) {
    // Only wParam 2 concerns the editor; any other value is a mere choice and touches the note
    // windows alone.
    if (wParam != kUpdateFormulaInTree) {
        UpdateVisibleNotes();
        return;
    }
    // The address goes on to the editor only from this process and when the map holds it.
    CExpression* formula = AfxCameFromThisProcess(m_hWnd, kManagerUpdateFormula, wParam, lParam) ? HeldFormula(lParam) : nullptr;
    // The lookup also refuses a temporary formula, so a change to one is not passed on.
    FormulaEditWindow* edit = formula != nullptr ? GetEditDialog(formula) : nullptr;
    HWND window = edit != nullptr ? edit->GetDialogWindow() : NULL;
    if (window != NULL && AfxSendInProcess(window, kManagerUpdateFormula, wParam, lParam) != 0) EnableControls(false, nullptr);
}

// True means the id belongs here, even if nothing opened. The ids for deleting and closing fall to
// the default and give false.
bool CDlgFormulaMan::RunDialogButton(UINT id) {
    switch (id) {
    case kManagerNew: OnNew(); return true;
    case kManagerModify: OnModify(); return true;
    case kManagerNotes: OnNotes(); return true;
    case kManagerParams: OnParams(); return true;
    case kManagerFind: OnFind(); return true;
    case kManagerExport: OnExport(); return true;
    case kManagerImport: OnImport(); return true;
    case kManagerTempImport: OnTempImport(); return true;
    default: return false;
    }
}
