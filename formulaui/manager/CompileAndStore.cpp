// The source view's check, compile and store for the formula edit dialog.
#include <memory>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/manager/FormulaMapReaders.h"
#include "formulaui/manager/CompileEditView.h"
#include "formulaui/manager/FormulaEditSource.h"
#include "formulaui/manager/FormulaParamGrid.h"
#include "formulaui/manager/FormulaPrompt.h"
#include "formulaui/manager/FormulaTree.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/ListCtrl.h"

namespace {

constexpr char kCaption[] = "提示";
constexpr char kNoName[] = "请输入名称！";
constexpr char kTaken[] = "公式 \"%s\" 已经存在，请改名保存";
constexpr char kBusy[] = "后台正在计算，公式暂不能保存，请稍后再试！";
constexpr uint32_t kSubChart = 0x10;
constexpr uint32_t kMainChart = 0x8;
constexpr uint32_t kUserOwn = 0x20;

// A missing control and an empty one both give an empty string. The buffer is one byte longer than
// the text length, for the terminating zero.
CString ControlText(HWND dialog, UINT id) {
    HWND control = ::GetDlgItem(dialog, static_cast<int>(id));
    if (control == NULL) return CString();
    CString text;
    const int length = ::GetWindowTextLengthA(control);
    ::GetWindowTextA(control, text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer();
    return text;
}

void FocusName(HWND dialog, bool select) {
    HWND name = ::GetDlgItem(dialog, kEditName);
    if (name == NULL) return;
    ::SetFocus(name);
    if (select) {
        ::SendMessageA(name, EM_SETSEL, 0, -1);
        ::SendMessageA(name, EM_SCROLLCARET, 0, 0);
    }
}

// Null stands for a missing map as well as for a name that is not found under this type.
CValue* Lookup(CExpressionMap* map, const CString& name, int type) {
    CObject* object = nullptr;
    if (map == nullptr || !LookupFormula(map, name, type, object)) return nullptr;
    return static_cast<CValue*>(object);
}

// Always returns true, so it can end an && chain: the prompt appears once the tests before it have
// found a conflict, and the caller then gives up.
bool RefuseTaken(HWND dialog, const CString& name) {
    CString text;
    text.Format(kTaken, name.GetString());
    ShowFormulaPrompt(dialog, text, kCaption, MB_OK);
    FocusName(dialog, true);
    return true;
}

}  // namespace

// Checks the name, compiles the source into a separate object, and touches the stored formula when
// that compile has succeeded. A source with errors therefore leaves the old definition in use.
// Returns the stored formula, or null when the text or name is empty, the name is taken, a
// calculation is running or the compile fails.
CExpression* CCompileEditView::CompileAndStore(FormulaEditSource* dialog, void*) {
    if (m_pResultList != nullptr && m_pResultList->GetSafeHwnd() != NULL) m_pResultList->DeleteAllItems();
    if (dialog == nullptr) return nullptr;
    if (GetRememberedEditDialog() == nullptr) SetRememberedEditDialog(dialog);
    SetFocus();
    CString source;
    GetWindowText(source);
    // Nothing to compile: callers check the text first, and null is what they can take.
    if (source.IsEmpty()) return nullptr;
    const HWND window = dialog->GetDialogWindow();
    CString name = ControlText(window, kEditName);
    // Trimming comes before the empty test, so a name of blanks counts as no name.
    name.Trim();
    if (name.IsEmpty()) {
        ShowFormulaPrompt(window, kNoName, kCaption, MB_OK | MB_ICONINFORMATION);
        FocusName(window, false);
        return nullptr;
    }
    name.MakeUpper();
    const int type = dialog->GetFormulaType();
    const int mode = dialog->GetOpenMode();
    const CString opened = dialog->GetOpenedName();
    CValue* existing = nullptr;
    bool renamed = false;
    if (mode == kOpenExisting) {
        // The comparison ignores case: opened as MA1 and now named ma1 is no rename. Named MA2 it
        // is one, refused if MA2 exists; otherwise the object to update is still looked up under
        // MA1.
        renamed = name.CompareNoCase(opened) != 0;
        if (renamed && Lookup(m_pFormulaMap, name, type) != nullptr && RefuseTaken(window, name)) return nullptr;
        existing = Lookup(m_pFormulaMap, opened, type);
    } else if (CValue* found = Lookup(m_pFormulaMap, name, type)) {
        // A new formula may not take over a name in use. In the other modes the formula found
        // under that name is the one redefined.
        if ((mode & kOpenNew) && RefuseTaken(window, name)) return nullptr;
        existing = found;
    }
    // A background calculation reads the shared maps: nothing is compiled into them now.
    if (IsSharedCompileRefused()) {
        ShowFormulaPrompt(window, kBusy, kCaption, MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }

    StopFormulaMapReaders();  // no search reads the map while it changes
    auto fresh = std::make_unique<CExpression>(m_pFormulaMap, m_pSecondMap, m_pFunctionMap);
    fresh->m_kind = static_cast<uint8_t>(type);
    fresh->SetName(name);
    CFormulaParamGrid* grid = dialog->GetParamGrid();
    if (grid != nullptr) grid->StoreParams(fresh.get());
    // Set ahead of the compile, so that errors of this run have their window.
    if (m_hResultWindow != NULL) SetCompileErrorWindow(m_hResultWindow);
    // Any nonzero result ends here. The unique_ptr frees the trial object, and the map has not
    // been changed.
    if (SetSourceAndCompile(*fresh, source) != 0) {
        dialog->ShowResults();
        return nullptr;
    }

    // The formula object a name has stays the same object: the map, the trees and the charts
    // that hold it see the new definition.
    CExpression* target = existing != nullptr ? existing->GetExpression() : nullptr;
    // Password and period settings are saved before CopyFrom overwrites the target; they are put
    // back further down when the dialog supplies no new ones.
    const uint16_t oldMask = target != nullptr ? target->m_disabledPeriods : 0;
    const uint16_t oldDefault = target != nullptr ? target->m_defaultPeriod : 0;
    const CString oldPassword = target != nullptr ? target->GetStoredPassword() : CString();
    CValue* node = existing;
    bool insert = false;
    if (target != nullptr) {
        // The entry is removed under its old name while that name is still known, and inserted
        // again after SetName has given the object its new one.
        if (renamed) {
            RemoveFormula(m_pFormulaMap, opened, type);
            insert = true;
        }
        target->CopyFrom(fresh.get());
        target->SetName(name);
        CompileAndCountErrors(*target);
    } else {
        // Either nothing was found or the entry has no expression. An existing CExpValue is reused
        // and filled; otherwise a new holder is made and marked for insertion.
        auto* holder = static_cast<CExpValue*>(existing);
        if (holder == nullptr || !holder->IsKindOf(RUNTIME_CLASS(CExpValue))) {
            holder = new CExpValue();
            node = holder;
            insert = true;
        }
        // The release keeps the unique_ptr from deleting the formula that the holder now refers
        // to.
        target = fresh.release();
        holder->SetFormula(target);
    }
    target->m_kind = static_cast<uint8_t>(type);
    // The flag word is built anew. Chart place 1 gives 0x10, any other value 0x8, and just the top
    // byte of the dialog's word is taken over: 0x20000031 would add 0x20000000.
    target->m_flags = kFormulaNewFlags | (dialog->GetChartPlace() == 1 ? kSubChart : kMainChart) |
                      (dialog->GetFlagWord() & 0xFF000000u);
    // A formula redefined under its own name is still in the map, so it is not added a second
    // time.
    if (insert) AddUnique(m_pFormulaMap, node->GetKey(), node);
    target->SetDescription(ControlText(window, kEditDescription));
    HWND password = ::GetDlgItem(window, kEditPassword);
    // A ticked box with an untouched (empty) field keeps the stored hash; an unticked box
    // leaves the formula without password.
    if (password != NULL && ::IsWindowEnabled(password)) {
        const CString typed = ControlText(window, kEditPassword);
        if (!typed.IsEmpty())
            target->SetPassword(typed);
        else
            target->m_password = oldPassword;
    }
    target->SetNotes(dialog->GetUsageNotes());
    target->SetWizardText(dialog->GetWizardText());
    // A period window that was never used must not overwrite the stored choice. A new formula then
    // gets 0 for both values.
    if (m_pPeriods != nullptr && m_pPeriods->WasUsed()) {
        target->m_disabledPeriods = m_pPeriods->GetDisabledMask();
        target->m_defaultPeriod = m_pPeriods->GetDefaultPeriod();
    } else {
        target->m_disabledPeriods = oldMask;
        target->m_defaultPeriod = oldDefault;
    }

    if (existing == nullptr) {
        if (CFormulaTree* tree = dialog->GetOwnerTree(type)) {
            dialog->SetCaptionName(name);
            tree->AddEditedFormula(name, node);
        }
        if (mode & kOpenNew) {
            // From here on the dialog holds an opened formula, so the next compile starts from
            // this name instead of from a new one.
            dialog->SetOpenedName(name);
            target->AddFlags(kUserOwn);
            dialog->SetOpenMode((mode & 8) | kOpenExisting);
        }
    }
    // The main window is told last, when flags, password, notes and periods are all in place,
    // because it receives the pointer to the finished formula.
    if (HasFormulaMainWindow())
        AfxSendInProcess(GetFormulaMainWindow(), g_msgCompileUpdateData, 0, reinterpret_cast<LPARAM>(target));
    if (m_hResultWindow != NULL && ::IsWindow(m_hResultWindow))
        AfxSendInProcess(m_hResultWindow, kCompileErrorMessage, 0, 0);
    dialog->ShowResults();
    return target;
}
