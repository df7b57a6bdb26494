#include "formulaui/manager/ManagerDialogs.h"

namespace {

struct Windows {
    ManagerDialogMakers makers;
    FormulaEditWindow* edit = nullptr;
    FormulaNoteWindow* usage = nullptr;
    FormulaNoteWindow* params = nullptr;
};

Windows& State() {
    static Windows windows;
    return windows;
}

FormulaNoteWindow* EnsureNote(FormulaNoteWindow*& cell, CDlgFormulaMan* owner, int mode) {
    if (cell == nullptr && State().makers.note != nullptr) {
        cell = State().makers.note(owner, mode);
        if (cell != nullptr) cell->SetMode(mode);
    }
    return cell;
}

void DestroyNote(FormulaNoteWindow*& cell) {
    if (cell == nullptr) return;
    if (HWND window = cell->GetDialogWindow(); window != NULL && ::IsWindow(window)) {
        cell->Show(0);
        ::DestroyWindow(window);
    }
    delete cell;
    cell = nullptr;
}

}  // namespace

void SetManagerDialogMakers(const ManagerDialogMakers& makers) {
    ManagerDialogMakers& own = State().makers;
    if (makers.edit != nullptr) own.edit = makers.edit;
    if (makers.note != nullptr) own.note = makers.note;
    if (makers.find != nullptr) own.find = makers.find;
}

void ClearManagerDialogMakers() { State().makers = ManagerDialogMakers(); }

FormulaEditWindow* EnsureEditWindow(CDlgFormulaMan* owner) {
    Windows& s = State();
    if (s.edit == nullptr && s.makers.edit != nullptr) s.edit = s.makers.edit(owner);
    return s.edit;
}

FormulaNoteWindow* EnsureUsageNoteWindow(CDlgFormulaMan* owner) { return EnsureNote(State().usage, owner, kUsageNoteMode); }
FormulaNoteWindow* EnsureParamNoteWindow(CDlgFormulaMan* owner) { return EnsureNote(State().params, owner, kParamNoteMode); }

FormulaEditWindow* ExistingEditWindow() { return State().edit; }

FormulaNoteWindow* ExistingNoteWindow(int mode) {
    return mode == kUsageNoteMode ? State().usage : mode == kParamNoteMode ? State().params : nullptr;
}

HWND MakeFindWindow(CDlgFormulaMan* owner, int typeMask, HWND target) {
    FormulaFindMaker find = State().makers.find;
    return find != nullptr ? find(owner, typeMask, target) : NULL;
}

void DestroyEditWindow() {
    FormulaEditWindow*& edit = State().edit;
    if (edit == nullptr) return;
    edit->ShowEditor(0);
    edit->Clean();
    if (HWND window = edit->GetDialogWindow(); window != NULL && ::IsWindow(window)) ::DestroyWindow(window);
    delete edit;
    edit = nullptr;
}

void DestroyNoteWindows() {
    DestroyNote(State().usage);
    DestroyNote(State().params);
}
