// The manager's single auxiliary windows (the edit dialog, the usage-note and parameter-note
// dialogs) and its find dialogs, as the manager drives them. Each dialog's own code installs its
// maker when the library starts; until a maker is installed the getters answer null and the
// manager's button tells the user the function is not there yet.
#pragma once
#include <windows.h>

class CComboBox;
class CDlgFormulaMan;
class CExpression;
class CExpressionMap;

// The edit dialog's operations the manager calls.
class FormulaEditWindow {
public:
    virtual ~FormulaEditWindow() = default;
    virtual HWND GetDialogWindow() const = 0;
    // 1 while the dialog serves the manager's new and changed formulas.
    virtual void SetNewFormulaWord(int word) = 0;
    // The caption of the type ("%s-%s" with the text: "新建" or the formula's name).
    virtual void SetCaptionType(int type, const char* text) = 0;
    // The type a new formula is stored with.
    virtual void SetFormulaType(int type) = 0;
    virtual void ShowEditor(int show) = 0;
    // The group combo box (7019) the manager fills; null without a window.
    virtual CComboBox* GetGroupCombo() = 0;
    // The dialog's controls from its members, after the manager changed the combo.
    virtual void UpdateControls() = 0;
    // Hidden, cleaned and its window destroyed; the manager deletes the object afterwards.
    virtual void Clean() = 0;
    // The dialog's source view, which answers the trees' deletion requests; null without one.
    virtual HWND GetSourceView() const { return NULL; }
};

// The note dialog's operations (mode 0 usage notes, mode 2 parameter wizard).
class FormulaNoteWindow {
public:
    virtual ~FormulaNoteWindow() = default;
    virtual HWND GetDialogWindow() const = 0;
    virtual void SetMode(int mode) = 0;
    virtual void AttachFormula(CExpression* formula) = 0;
    // Caption: the title followed by "指标用法"; the pane shows the notes.
    virtual void ShowUsage(const char* notes, const char* title) = 0;
    // The wizard laid out from the formula's wizard text.
    virtual void ShowParamWizard(CExpression* formula, const char* title, const char* wizardText) = 0;
    // The wizard laid out from the formula's prompt lines over its parameter table (null: none).
    virtual void ShowParamPrompts(CExpressionMap* table, const char* title, CExpression* formula) = 0;
    // Shows (1) or hides (0) the dialog.
    virtual void Show(int show) = 0;
};

// Makers: each makes its dialog with its window (parent the manager); null when that fails.
using FormulaEditMaker = FormulaEditWindow* (*)(CDlgFormulaMan* owner);
using FormulaNoteMaker = FormulaNoteWindow* (*)(CDlgFormulaMan* owner, int mode);
// A new find dialog over the formula types of the mask, handing its choice to the target (null:
// the main window); the dialog deletes itself when it closes. Its window, null on failure.
using FormulaFindMaker = HWND (*)(CDlgFormulaMan* owner, int typeMask, HWND target);

struct ManagerDialogMakers {
    FormulaEditMaker edit = nullptr;
    FormulaNoteMaker note = nullptr;
    FormulaFindMaker find = nullptr;
};
// Null entries leave the maker as it was; ClearManagerDialogMakers forgets all three.
void SetManagerDialogMakers(const ManagerDialogMakers& makers);
void ClearManagerDialogMakers();

// The note dialogs' modes as the manager uses them.
inline constexpr int kUsageNoteMode = 0;
inline constexpr int kParamNoteMode = 2;

// The library-wide single windows, made on first use through the makers; null without a maker.
FormulaEditWindow* EnsureEditWindow(CDlgFormulaMan* owner);
FormulaNoteWindow* EnsureUsageNoteWindow(CDlgFormulaMan* owner);
FormulaNoteWindow* EnsureParamNoteWindow(CDlgFormulaMan* owner);
// The ones that exist (null before their first use).
FormulaEditWindow* ExistingEditWindow();
FormulaNoteWindow* ExistingNoteWindow(int mode);
HWND MakeFindWindow(CDlgFormulaMan* owner, int typeMask, HWND target);

// The manager's end: the edit dialog hidden, cleaned and deleted; the note dialogs hidden,
// destroyed and deleted.
void DestroyEditWindow();
void DestroyNoteWindows();

// What a button says while the dialog it opens is not in the library yet.
inline constexpr const char* kFunctionNotThere = "此功能尚未提供";
