/*
 * Runs the formula editor dialog from opening a formula to storing it. OnInitDialog builds the
 * parameter grid, source view, note windows and result band; OpenFormula or ResetForNew then fills
 * them for one formula. SaveFormula compiles through the view, puts the result in the owner's
 * tree, saves the trees and hides the dialog. Saving and cancelling hide the window, so its state
 * lives on until the next opening resets it. m_openMode, m_formulaType, m_chartPlace and
 * m_flagWord carry what was opened and chosen between these steps.
 */
#include "formulaui/manager/DlgFormulaEdit.h"
#include <commctrl.h>
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExpressionMap.h"
#include "platform/classlib/ResourceHandle.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/FormulaTexts.h"
#include "formulaui/manager/DlgCompileResult.h"
#include "formulaui/manager/FormulaNameListCtrl.h"
#include "formulaui/manager/DlgDisabledPeriods.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/DlgIndicatorNote.h"
#include "formulaui/manager/DlgPassword.h"
#include "formulaui/manager/FormulaParamGrid.h"
#include "formulaui/manager/FormulaPrompt.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/ScriptEditViewFormula.h"
#include "formulaui/manager/DlgFunctionManage.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

constexpr char kNeedExpression[] = "必须至少有一个表达式，请重试！";
constexpr UINT kEditorAccelerators = 10111;
constexpr uint32_t kMainChartFlag = 0x8;
// Posted when 1003 lost the focus: the confirmation runs once the focus has moved.
constexpr UINT kConfirmPasswordMessage = WM_APP + 31;
constexpr WPARAM kDragSavedFormula = 0x1003;
// A bit of m_openMode. kMainChartFlag has the same value but belongs to a formula's flags.
constexpr int kOpenedByMain = 8;

// Other types give null, which SetCaptionType turns into an empty caption.
const char* TypeLabel(int type) {
    switch (type) {
    case 1: return kKindNameIndicator;
    case 2: return kKindNameScreening;
    case 4: return kKindNameTradingSystem;
    case 8: return kKindNameColourKLine;
    default: return nullptr;
    }
}

// The periods dialog of the source view, run modally; used once the user confirmed it.
class PeriodsAdapter : public DisabledPeriodsWindow {
public:
    explicit PeriodsAdapter(HWND view) : m_view(CWnd::FromHandle(view)), m_dialog(m_view) {}
    void ResetAndShow() override {
        m_dialog.Reset();
        // Any other result leaves the mask, the default and the used mark as they were.
        if (m_dialog.DoModal() == IDOK) {
            m_used = true;
            m_mask = m_dialog.GetDisabledMask();
            m_default = m_dialog.GetDefaultPeriod();
        }
    }
    bool WasUsed() const override { return m_used; }
    uint16_t GetDisabledMask() const override { return m_mask; }
    uint16_t GetDefaultPeriod() const override { return m_default; }
    // Clears only the mark; the old mask and default remain, so they count only while WasUsed
    // returns true.
    void Forget() override { m_used = false; }

private:
    // Has to be declared before m_dialog, whose constructor takes it: members are initialised in
    // declaration order.
    CWnd* m_view;
    CDlgDisabledPeriods m_dialog;
    bool m_used = false;
    uint16_t m_mask = 0;
    uint16_t m_default = 0;
};

DisabledPeriodsWindow* MakePeriods(HWND view) { return new PeriodsAdapter(view); }

FormulaEditWindow* MakeEditor(CDlgFormulaMan* owner) {
    auto* dialog = new CDlgFormulaEdit(owner);
    // A dialog whose window could not be created is deleted here, so the caller gets a usable
    // editor or null.
    if (dialog->Create(owner)) return dialog;
    delete dialog;
    return nullptr;
}

// Gives a child's rectangle in the dialog's client coordinates, as MoveWindow and Create need it.
// The two mapped points are the rectangle's corners. A missing control gives the empty rectangle.
CRect ChildRect(HWND dialog, UINT id) {
    CRect rect;
    HWND child = ::GetDlgItem(dialog, static_cast<int>(id));
    if (child == NULL) return rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

// Has to run before the manager opens an editor or the source view its periods dialog, as both are
// made through the functions registered here.
void InstallFormulaEditMaker() {
    ManagerDialogMakers makers;
    makers.edit = &MakeEditor;
    SetManagerDialogMakers(makers);
    SetDisabledPeriodsMaker(&MakePeriods);
}

CDlgFormulaEdit::CDlgFormulaEdit(CDlgFormulaMan* owner) : CVelBaseDialog(kFormulaEditTemplate), m_pOwner(owner) {}

CDlgFormulaEdit::~CDlgFormulaEdit() { Clean(); }

BOOL CDlgFormulaEdit::Create(CWnd* parent) { return CVelBaseDialog::Create(kFormulaEditTemplate, parent); }

BOOL CDlgFormulaEdit::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    m_accelerators = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kEditorAccelerators));
    m_group.SubclassWindow(::GetDlgItem(m_hWnd, kGroupCombo));
    m_pGrid = new CFormulaParamGrid();
    // The template's frame control serves as a placeholder for the grid's position; the source
    // view below does the same with its own frame.
    if (m_pGrid->Create(ChildRect(m_hWnd, kGridFrame), this, kParamGridId, WS_CHILD | WS_VISIBLE | WS_BORDER))
        m_pGrid->SetupParamGrid(kParamGridRows);
    m_pView = new CScriptEditViewFormula();
    if (m_pView->Create(WS_CHILD | WS_VISIBLE, ChildRect(m_hWnd, kViewFrame), this, kSourceViewId)) {
        m_pView->m_pFormulaMap = GetSharedFormulaMap();
        m_pView->m_pSecondMap = GetSharedSecondMap();
        m_pView->m_pFunctionMap = GetSharedFunctionMap();
        // The function map has to be set first, since the keyword list is built from it.
        m_pView->AddKeywords1(BuildFunctionKeywords(m_pView->m_pFunctionMap));
    }
    SetRememberedEditDialog(this);
    m_pWizardNote = new CDlgIndicatorNote();
    m_pWizardNote->SetMode(CDlgIndicatorNote::kWizardText);
    m_pWizardNote->Create(this, m_pOwner);
    m_pUsageNote = new CDlgIndicatorNote();
    m_pUsageNote->SetMode(CDlgIndicatorNote::kUsageText);
    m_pUsageNote->Create(this, m_pOwner);
    // Created after the view, because the band is given the view in which it selects the first
    // error.
    m_pResults = new CDlgCompileResult(this, m_pView);
    if (m_pResults->GetSafeHwnd() != NULL) {
        // Gives the view the window and list of the band, so both ends know each other; skipped
        // when the band has no window.
        m_pView->m_hResultWindow = m_pResults->m_hWnd;
        m_pView->m_pResultList = &m_pResults->GetList();
    }
    if (HWND tab = ::GetDlgItem(m_hWnd, kResultTab)) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>("编译结果");
        ::SendMessageA(tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    SetWindowPos(NULL, 0, 0, kEditorMinWidth, kEditorMinHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Called directly as well, because no WM_SIZE arrives when the dialog already has the size set
    // above.
    LayoutControls();
    return TRUE;
}

// Runs on WM_DESTROY and again from the destructor. Each handle and pointer is cleared once it has
// been dealt with, so the second run finds nothing left to do.
void CDlgFormulaEdit::Clean() {
    if (m_accelerators != NULL) ::DestroyAcceleratorTable(m_accelerators);
    m_accelerators = NULL;
    // Only this dialog's own entry is removed; another editor may have been remembered since.
    if (GetRememberedEditDialog() == this) SetRememberedEditDialog(nullptr);
    if (m_pInsertTree != nullptr) {
        if (m_pInsertTree->GetSafeHwnd() != NULL) m_pInsertTree->DestroyWindow();
        delete m_pInsertTree;
        m_pInsertTree = nullptr;
    }
    // The function dialog deletes itself with its window and clears the pointer.
    if (m_pFunctions != nullptr && m_pFunctions->GetSafeHwnd() != NULL) m_pFunctions->DestroyWindow();
    m_pFunctions = nullptr;
    if (m_pGrid != nullptr) {
        if (m_pGrid->GetSafeHwnd() != NULL) m_pGrid->DestroyWindow();
        delete m_pGrid;
        m_pGrid = nullptr;
    }
    // Loops over the addresses of the members, so that the members themselves become null and not
    // copies of them.
    for (CDlgIndicatorNote** note : {&m_pWizardNote, &m_pUsageNote}) {
        if (*note == nullptr) continue;
        if ((*note)->GetSafeHwnd() != NULL) (*note)->DestroyWindow();
        delete *note;
        *note = nullptr;
    }
    // The band goes before the view, as it holds a pointer to it.
    if (m_pResults != nullptr) {
        if (m_pResults->GetSafeHwnd() != NULL) m_pResults->DestroyWindow();
        delete m_pResults;
        m_pResults = nullptr;
    }
    // The view deletes itself with its window.
    if (m_pView != nullptr && m_pView->GetSafeHwnd() != NULL) m_pView->DestroyWindow();
    m_pView = nullptr;
}

HWND CDlgFormulaEdit::GetSourceView() const { return m_pView != nullptr ? m_pView->GetSafeHwnd() : NULL; }

CString CDlgFormulaEdit::GetUsageNotes() const { return m_pUsageNote != nullptr ? m_pUsageNote->GetText() : CString(); }
CString CDlgFormulaEdit::GetWizardText() const { return m_pWizardNote != nullptr ? m_pWizardNote->GetText() : CString(); }

CFormulaTree* CDlgFormulaEdit::GetOwnerTree(int type) {
    return m_pOwner != nullptr ? m_pOwner->GetTreeByType(type) : nullptr;
}

void CDlgFormulaEdit::SetCaptionType(int type, const char* text) {
    const char* label = TypeLabel(type);
    CString caption;
    // Type 1 with the name MA gives the indicator label, a hyphen and MA; a null name leaves
    // nothing after the hyphen.
    if (label != nullptr) caption.Format("%s-%s", label, text != nullptr ? text : "");
    SetWindowText(caption);
}

void CDlgFormulaEdit::SetCaptionName(const char* name) { SetCaptionType(m_formulaType, name); }

CString CDlgFormulaEdit::GetCaption() const {
    CString text;
    // The length excludes the terminating zero, hence one more character for the buffer.
    const int length = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer();
    return text;
}

void CDlgFormulaEdit::SetFormulaType(int type) {
    m_formulaType = type;
    // The manager prepares a new formula with mode 1: the dialog is emptied for it.
    if (m_openMode == 1) ResetForNew();
}

void CDlgFormulaEdit::ShowResults() {
    if (m_pResults != nullptr && m_pResults->GetSafeHwnd() != NULL) m_pResults->ShowWindow(SW_SHOW);
}

void CDlgFormulaEdit::UpdateControls() { SetPlaceRadios(); }

void CDlgFormulaEdit::SetPlaceRadios() {
    // Place 0 is the main chart and 1 the sub-chart. The radios show the place for every type but
    // can be changed only for type 1.
    CheckDlgButton(kMainChartRadio, m_chartPlace == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSubChartRadio, m_chartPlace == 1 ? BST_CHECKED : BST_UNCHECKED);
    const BOOL enable = m_formulaType == 1;
    ::EnableWindow(::GetDlgItem(m_hWnd, kMainChartRadio), enable);
    ::EnableWindow(::GetDlgItem(m_hWnd, kSubChartRadio), enable);
}

void CDlgFormulaEdit::ReplaceSource(const char* text) {
    if (m_pView == nullptr || m_pView->GetSafeHwnd() == NULL) return;
    // The range 0 to -1 selects the whole text, so the replacement swaps everything. TRUE lets the
    // user undo it.
    m_pView->SendMessage(EM_SETSEL, 0, -1);
    m_pView->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

// Fills the dialog from an existing formula and returns 1, or 0 when there is no formula, the view
// has no formula map or the password is not given. The source and the notes are filled in only
// after the password question, so a protected text is not shown before it is answered.
int CDlgFormulaEdit::OpenFormula(CExpression* formula) {
    if (formula == nullptr || (m_pView != nullptr && m_pView->m_pFormulaMap == nullptr)) return 0;
    // Set first, because SetPlaceRadios and the caption depend on the type.
    m_formulaType = formula->m_kind;
    // The name shown so far, put back when the password is refused.
    CString kept;
    GetDlgItemText(kEditName, kept);
    SetDlgItemText(kEditName, formula->GetName());
    m_openedName = formula->GetName();
    m_openMode = kOpenExisting;
    ::EnableWindow(::GetDlgItem(m_hWnd, kEditName), FALSE);
    m_chartPlace = formula->TestFlags(kMainChartFlag) ? 0 : 1;
    SetPlaceRadios();
    // A working copy of the formula's flags; the menu commands flip bits in it and leave the
    // formula itself alone.
    m_flagWord = formula->m_flags;
    if (formula->IsPasswordProtected()) {
        CDlgPassword ask(this, "请输入公式密码", formula->GetName(), 0);
        ask.m_pFormula = formula;
        if (ask.DoModal() != IDOK) {
            SetDlgItemText(kEditName, kept);
            return 0;
        }
        // The stored hash is never shown; 1003 stays empty and, untouched, keeps it.
        CheckDlgButton(kPasswordBox, BST_CHECKED);
        SetDlgItemText(kEditPassword, "");
        ::EnableWindow(::GetDlgItem(m_hWnd, kEditPassword), TRUE);
    } else {
        CheckDlgButton(kPasswordBox, BST_UNCHECKED);
        SetDlgItemText(kEditPassword, "");
        ::EnableWindow(::GetDlgItem(m_hWnd, kEditPassword), FALSE);
    }
    // A password confirmed for the previous formula must not carry over to this one.
    m_confirmedPassword.Empty();
    SetDlgItemText(kEditDescription, formula->GetDescription());
    if (m_pUsageNote != nullptr) m_pUsageNote->ShowUsage(formula->GetNotes(), formula->GetName());
    if (m_pWizardNote != nullptr) m_pWizardNote->ShowParamText(formula->GetWizardText(), formula->GetName());
    if (m_pGrid != nullptr) m_pGrid->FillParams(formula->GetParamMap(), FALSE);
    ReplaceSource(formula->GetSource());
    // Key and source are noted as opened, apart from the view's text, which the user goes on to
    // change.
    m_default.key = formula->GetKey();
    m_default.source = formula->GetSource().GetString();  // the text, without the zero bytes kept after it
    // Periods confirmed for the previous formula no longer count as chosen.
    if (m_pView != nullptr && m_pView->GetPeriodsDialog() != nullptr) m_pView->GetPeriodsDialog()->Forget();
    if (m_pView != nullptr) m_pView->SetFocus();
    SetCaptionType(m_formulaType, formula->GetName());
    if (m_pOwner != nullptr) {
        m_pOwner->ShowTree(m_pOwner->GetTreeOfFormula(formula));
        m_pOwner->FillGroupCombo(this, formula);
    }
    // Returns to the first tab. Setting it by message raises no TCN_SELCHANGE, so OnTabChanged
    // does not run.
    if (HWND tab = ::GetDlgItem(m_hWnd, kResultTab); tab != NULL && ::SendMessageA(tab, TCM_GETCURSEL, 0, 0) != 0)
        ::SendMessageA(tab, TCM_SETCURSEL, 0, 0);
    if (m_pResults != nullptr) m_pResults->Clear();
    return 1;
}

// Empties the dialog for a new formula. The result list and the default entry are cleared even
// when the view has no formula map and the rest is left alone.
void CDlgFormulaEdit::ResetForNew() {
    if (m_pResults != nullptr) m_pResults->Clear();
    m_default = FormulaDefaultEntry();
    if (m_pView != nullptr && m_pView->m_pFormulaMap == nullptr) return;
    // Bit 8 survives the reset, since SaveFormula tests it to tell the main window about the
    // stored formula.
    m_openMode = (m_openMode & 8) | kOpenNew;
    m_openedName.Empty();
    ReplaceSource("");
    SetDlgItemText(kEditName, "");
    ::EnableWindow(::GetDlgItem(m_hWnd, kEditName), TRUE);
    // Comes after the enabling above, because a disabled edit cannot take the focus.
    GetDlgItem(kEditName)->SetFocus();
    // A new formula starts in the sub-chart.
    m_chartPlace = 1;
    SetPlaceRadios();
    m_flagWord = 0;
    SetDlgItemText(kEditPassword, "");
    ::EnableWindow(::GetDlgItem(m_hWnd, kEditPassword), FALSE);
    CheckDlgButton(kPasswordBox, BST_UNCHECKED);
    m_confirmedPassword.Empty();
    SetDlgItemText(kEditDescription, "");
    if (m_pUsageNote != nullptr) m_pUsageNote->ShowUsage("", "");
    if (m_pWizardNote != nullptr) {
        m_pWizardNote->Clear();
        m_pWizardNote->ShowParamText("", "");
    }
    if (m_pGrid != nullptr) m_pGrid->FillParams(nullptr, FALSE);
    if (m_pView != nullptr && m_pView->GetPeriodsDialog() != nullptr) m_pView->GetPeriodsDialog()->Forget();
}

bool CDlgFormulaEdit::SourceIsEmpty() {
    // Without a view the answer is true and no prompt appears. After false the callers can
    // therefore use m_pView without a test of their own.
    if (m_pView == nullptr || !m_pView->GetText().IsEmpty()) return m_pView == nullptr;
    ShowFormulaPrompt(m_hWnd, kNeedExpression, "提示", MB_OK | MB_ICONINFORMATION);
    return true;
}

// Goes through the same CompileAndStore as a save, so a successful trial stores the formula as
// well. What it leaves out is the placing in a group, the saving of the trees and the hiding of
// the dialog.
CExpression* CDlgFormulaEdit::TrialCompile() {
    if (SourceIsEmpty()) return nullptr;
    return m_pView->CompileAndStore(this, nullptr);
}

// Returns false, with the editor still open, when the source is empty or nothing was stored. After
// a successful store the order matters: the formula gets its place in the tree first, so that
// SaveAllTrees writes it there.
bool CDlgFormulaEdit::SaveFormula() {
    if (SourceIsEmpty()) return false;
    CExpression* stored = m_pView->CompileAndStore(this, nullptr);
    if (stored == nullptr) return false;
    if (m_pView != nullptr) m_pView->HideMouseTip();
    m_lastSave = 1;
    WriteDefault(stored);
    // The tree is found by the stored formula's own type. Without a tree window the placing is
    // skipped and the rest of the save goes on.
    if (CFormulaTree* tree = GetOwnerTree(stored->m_kind); tree != nullptr && tree->GetSafeHwnd() != NULL) {
        HTREEITEM item = tree->FindFormulaItem(stored);
        // A picked entry carries its tree item as item data. With no entry picked, the typed text
        // names the group, so at most one of group and typed is filled.
        const int selection = m_group.GetCurSel();
        CString typed;
        HTREEITEM group = NULL;
        if (selection >= 0)
            group = reinterpret_cast<HTREEITEM>(m_group.GetItemData(selection));
        else
            m_group.GetWindowText(typed);
        // A new formula the store could not place (nothing selected in the tree) goes under
        // the chosen group, or the tree's root until a typed group takes it.
        CObject* holder = nullptr;
        // The tree takes the holder and not the formula, so the holder is looked up in the shared
        // map by the formula's key.
        if (item == NULL && m_pView->m_pFormulaMap != nullptr && m_pView->m_pFormulaMap->Lookup(stored->GetKey(), holder)) {
            HTREEITEM place = group != NULL ? group : tree->FindRoot();
            if (place != NULL) {
                // Selected first, because AddEditedFormula is passed no parent item.
                tree->SelectItem(place);
                tree->AddEditedFormula(stored->GetName(), static_cast<CValue*>(holder));
                item = tree->FindFormulaItem(stored);
            }
        }
        // With neither a group picked nor a name typed, the formula stays where it is.
        if (item != NULL && (group != NULL || !typed.IsEmpty())) tree->MoveFormulaToGroup(item, group, typed, 2);
    }
    if ((m_openMode & kOpenedByMain) && HasFormulaMainWindow())
        AfxSendInProcess(GetFormulaMainWindow(), g_msgCompileDragData, kDragSavedFormula, reinterpret_cast<LPARAM>(stored));
    if (m_pOwner != nullptr) m_pOwner->SaveAllTrees();
    ShowEditor(0);
    ActivateOwner();
    return true;
}

// A visible manager window becomes active; when it is hidden or has no window, the manager is
// asked to activate its own owner.
void CDlgFormulaEdit::ActivateOwner() {
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != NULL && m_pOwner->IsWindowVisible())
        ::SetActiveWindow(m_pOwner->m_hWnd);
    else if (m_pOwner != nullptr)
        m_pOwner->ActivateOwnerWindow();
}

// Hiding also hides the note windows, the function dialog and the insert tree, and enables the
// manager's controls again. Showing affects only the editor window; the others stay as they are.
void CDlgFormulaEdit::ShowEditor(int show) {
    if (show == 0)
        for (CDlgIndicatorNote* note : {m_pWizardNote, m_pUsageNote})
            if (note != nullptr && note->GetSafeHwnd() != NULL) note->ShowWindow(SW_HIDE);
    if (m_pOwner != nullptr && show == 0) m_pOwner->EnableControls(true, nullptr);
    if (show == 0 && m_pFunctions != nullptr && m_pFunctions->GetSafeHwnd() != NULL) m_pFunctions->ShowWindow(SW_HIDE);
    if (show == 0 && m_pInsertTree != nullptr && m_pInsertTree->GetSafeHwnd() != NULL) m_pInsertTree->ShowWindow(SW_HIDE);
    ShowWindow(show != 0 ? SW_SHOW : SW_HIDE);
}

// The editor stays open when the save stored nothing, so the text is not lost.
void CDlgFormulaEdit::OnOK() { SaveFormula(); }

void CDlgFormulaEdit::OnCancel() {
    if (m_pView != nullptr) m_pView->HideMouseTip();
    // The counterpart of the 1 set in SaveFormula: it records that the last closing stored
    // nothing.
    m_lastSave = 0;
    ShowEditor(0);
    ActivateOwner();
}

BOOL CDlgFormulaEdit::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
    case kCompileButton:
    // Several commands here have two ids, and both lead to the same action.
    case 10000: TrialCompile(); return TRUE;
    case kSaveButton:
    case 10001: SaveFormula(); return TRUE;
    case kMainChartRadio: m_chartPlace = 0; return TRUE;
    case kSubChartRadio: m_chartPlace = 1; return TRUE;
    case kPasswordBox: {
        const bool ticked = IsDlgButtonChecked(kPasswordBox) == BST_CHECKED;
        // Unticking discards the typed password at once; ticking again starts with an empty field.
        if (!ticked) SetDlgItemText(kEditPassword, "");
        ::EnableWindow(::GetDlgItem(m_hWnd, kEditPassword), ticked);
        return TRUE;
    }
    case 1021:
        // Passed on to the view, because the view makes and owns the periods dialog.
        if (m_pView != nullptr) m_pView->SendMessage(WM_COMMAND, kCmdPeriods, 0);
        return TRUE;
    case 1077:
    case 10050:
        if (m_pUsageNote != nullptr) m_pUsageNote->Show(1);
        return TRUE;
    case 1637:
    case 10051:
        if (m_pWizardNote != nullptr) m_pWizardNote->Show(1);
        return TRUE;
    case kCmdFocusGrid:
        if (m_pGrid != nullptr) m_pGrid->SetFocus();
        return TRUE;
    case kCmdCompletion:  // Ctrl+Space: the completion list at the view's caret
        SendToView(kCmdCompletion);
        return TRUE;
    // Exclusive or toggles the bit: a first choice turns a flag word of 0 into 0x10000000, a
    // second one brings it back to 0. The next case does the same with bit 29.
    case kMenuFinanceOutput: m_flagWord ^= 1u << 28; return TRUE;
    case kMenuProtected: m_flagWord ^= 1u << 29; return TRUE;
    case kOptionsButton: ShowOptionsMenu(); return TRUE;
    case kRestoreDefaultButton:
    case kMenuRestoreDefault: RestoreDefault(); return TRUE;
    case kInsertFunctionButton:
    case kMenuInsertFunction: ShowInsertTree(true); return TRUE;
    case kInsertFormulaButton:
    case kMenuInsertFormula: ShowInsertTree(false); return TRUE;
    case kFunctionManageButton:
    case kMenuFunctionManage: ShowFunctionManage(); return TRUE;
    case 7003: SendToView(57636); return TRUE;  // find
    case 7005: SendToView(57634); return TRUE;  // copy
    case 57641: SendToView(57641); return TRUE;  // replace
    case 57637: SendToView(57637); return TRUE;  // paste
    default: break;
    }
    // The rest of the menu's range does nothing.
    if (id >= kMenuCompile && id <= 11000 && lParam == 0) return TRUE;
    if (id == kEditPassword && code == EN_KILLFOCUS) {
        PostMessage(kConfirmPasswordMessage, 0, 0);
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgFormulaEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The parameter goes through HeldFormula first; a null from there makes OpenFormula return 0.
    case WM_USER + 104: return OpenFormula(CDlgFormulaMan::HeldFormula(lParam));
    case kInsertTextMessage:
        // The record is an address, so a message that did not come from this process is answered 0
        // without reading it.
        return AfxCameFromThisProcess(m_hWnd, message, wParam, lParam) ? OnInsertChoice(wParam, lParam) : 0;
    case kConfirmPasswordMessage: ConfirmPassword(::GetFocus()); return 0;
    case WM_INITMENUPOPUP: UpdateMenuChecks(reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_NOTIFY:
        if (const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            header != nullptr && header->idFrom == kResultTab && header->code == TCN_SELCHANGE) {
            OnTabChanged();
            return 0;
        }
        break;
    // The children still live here; the view deletes itself with its window.
    case WM_DESTROY: Clean(); break;
    case WM_SIZE:
        // A minimised window reports a size of zero, and laying out for that would collapse the
        // children.
        if (LOWORD(lParam) != 0 && HIWORD(lParam) != 0) LayoutControls();
        break;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = kEditorMinWidth;
        info->ptMinTrackSize.y = kEditorMinHeight;
        return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == ::GetDlgItem(m_hWnd, kStatusLine)) {
            // The base class runs first to supply the brush; the red is set afterwards on the same
            // device context, so the base cannot replace it.
            const LRESULT brush = CVelBaseDialog::WindowProc(message, wParam, lParam);
            ::SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 0, 0));
            return brush;
        }
        break;
    default: break;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

BOOL CDlgFormulaEdit::PreTranslateMessage(MSG* pMsg) {
    // Enter reaches the focused control: a new line in the source, not the default button.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) return FALSE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= 0x109 && m_accelerators != NULL &&
        ::TranslateAcceleratorA(m_hWnd, m_accelerators, pMsg))
        return TRUE;
    if (pMsg->message == WM_LBUTTONDOWN && m_pView != nullptr && m_pView->IsCompletionShown()) {
        CRect list;
        ::GetWindowRect(m_pView->GetCompletionList()->GetSafeHwnd(), &list);
        // Both the click position and the window rectangle are in screen coordinates. A click
        // inside the list is left to it; one outside closes the list and is still handled as usual
        // below.
        if (!list.PtInRect(pMsg->pt)) {
            m_pView->m_typed = 0;
            m_pView->HideCompletion();
        }
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

void CDlgFormulaEdit::LayoutControls() {
    if (m_hWnd == NULL) return;
    CRect client;
    GetClientRect(&client);
    // The grid keeps the size of its frame control; only the view and the band below follow the
    // client area.
    const CRect gridFrame = ChildRect(m_hWnd, kGridFrame);
    if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != NULL) m_pGrid->MoveWindow(gridFrame);
    const CRect viewFrame = ChildRect(m_hWnd, kViewFrame);
    // The view keeps its frame's top left corner and grows to the right edge, with 40 pixels left
    // below. In a client area of 800 by 600 with the frame at 10, 100, the view ends at 800, 560
    // and the band runs from 561 to 599.
    CRect view(viewFrame.left, viewFrame.top, client.right, client.bottom - 40);
    if (m_pView != nullptr && m_pView->GetSafeHwnd() != NULL) m_pView->MoveWindow(view);
    CRect band(client.left, view.bottom + 1, client.right, view.bottom + 39);
    if (HWND status = ::GetDlgItem(m_hWnd, kStatusLine)) ::MoveWindow(status, band.left, band.top, band.Width(), band.Height(), TRUE);
    // The band takes the same rectangle as the status line.
    if (m_pResults != nullptr && m_pResults->GetSafeHwnd() != NULL) m_pResults->MoveWindow(band);
    if (HWND tab = ::GetDlgItem(m_hWnd, kResultTab)) ::MoveWindow(tab, band.right, band.top, 40, band.Height(), FALSE);
}
