// The formula manager window of the library: four formula trees on the pages of a tab control
// and the buttons that work on them. It is the hub of the library: it starts the engine (the
// shared objects, the built-in functions), owns the library's single auxiliary windows and
// answers the exported requests. It is hidden rather than destroyed when the user closes it.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "shared/skin/VelBaseDialog.h"
#include "platform/classlib/MapPtrToPtr.h"
#include "platform/classlib/PtrArray.h"
#include "shared/skin/VelTabCtrl.h"

class CExpression;
class CExpressionMap;
class CValue;
class CFormulaTree;
class CWndKeyboard;
class FormulaEditWindow;
class FormulaNoteWindow;
struct FormulaTreeNode;
struct OpenExpressRequest;

// The manager's dialog template.
inline constexpr UINT kFormulaManagerTemplate = 139;
// WM_USER + 104: a formula was chosen (wParam 0) or is to be edited (1, 2); wParam 2 also
// announces a changed formula to update in its tree.
inline constexpr UINT kManagerUpdateFormula = WM_USER + 104;
inline constexpr WPARAM kUpdateFormulaInTree = 2;

// The manager's controls.
enum FormulaManagerControl : UINT {
    kManagerTab = 1080,
    kManagerFind = 7003,
    kManagerNew = 1069,
    kManagerModify = 1073,
    kManagerDelete = 1016,
    kManagerNotes = 1077,
    kManagerParams = 1093,
    kManagerExport = 1084,
    kManagerImport = 1083,
    kManagerTempImport = 1085,
    kManagerClose = IDCANCEL,
    kManagerFirstTree = 1001,  // trees 1001 + tab index
};
inline constexpr int kManagerTabCount = 4;
// "Compile Drag Data" to the manager: show a formula in its tree; set its item's bold state.
inline constexpr WPARAM kDragShowFormula = 0x1002;
inline constexpr WPARAM kDragQuickListState = 0x100A;
// "Compile Data" relayed to the main window with the manager.
inline constexpr WPARAM kCompileDataFromManager = 38;
// PlaceFormula's flag: a formula of the same name is overwritten.
inline constexpr int kPlaceOverwrite = 0x1;

// Copy flag of an embedded tree: its childless groups are pruned after each fill.
inline constexpr int kPruneEmptyGroups = 0x200000;

// What the manager keeps for a formula tree made inside another window.
struct EmbeddedTreeRecord {
    int copyFlags = 0;
    int extra = 0;
    int typeMask = 0;
};

// Tab index -> tree name and formula type.
struct ManagerTabInfo {
    const char* name;
    int type;
    int image;
};
inline constexpr ManagerTabInfo kManagerTabs[kManagerTabCount] = {
    {"技术指标", 1, 0}, {"交易系统", 4, 1}, {"条件选股", 2, 2}, {"五彩Ｋ线", 8, 3}};

class CDlgFormulaMan : public CVelBaseDialog {
public:
    // managerCell: the library global that points at the manager; the base dialog clears it and
    // deletes the object when the window goes.
    explicit CDlgFormulaMan(CDlgFormulaMan** managerCell);
    ~CDlgFormulaMan() override;

    // Creates the dialog (hidden) from template 139 under the parent, then gives it the style:
    // a child style without a parent becomes a pop-up, since a child window needs one.
    BOOL Create(UINT templateId, HWND parent, DWORD style);
    // 1 shows the window, 0 hides it.
    void Show(int show);

    // The tree of a tab (-1 the current tab); null when there is none.
    CFormulaTree* GetTreeAt(int index = -1) const;
    // The tree of a formula type (1, 4, 2, 8); null for another type.
    CFormulaTree* GetTreeByType(int type) const;
    CFormulaTree* FindTreeByName(const char* name) const;
    // Shows the given tree (the current one when null) and hides the others.
    void ShowTree(CFormulaTree* tree = nullptr);
    void LayoutControls();
    // With Ctrl held, Left and Right select the previous and next tab (wrapping); 1 then, else 0.
    int SwitchTabByKey(UINT key);
    // Gives the main window the activation back.
    void ActivateOwnerWindow();
    // The tree of the formula's type; null without a formula or for another type.
    CFormulaTree* GetTreeOfFormula(const CExpression* formula) const;
    // While a formula is edited the rest is disabled; a type-1 formula keeps tab 0 and its tree.
    void EnableControls(bool enable, const CExpression* formula);
    // An imported formula into the first map (overwriting or under a unique name) and its tree.
    void PlaceFormula(FormulaTreeNode* node, int flags);
    // The main program's quick list: '+' adds the formula, 'd' empties the list; 0 without the
    // service callback.
    int NotifyQuickList(CExpression* formula, int command);
    // The group combo of the edit dialog: the groups under the root of the formula's tree (the
    // current tree without a formula), each with its tree item; the formula's group selected,
    // 自定义 for a new formula.
    void FillGroupCombo(FormulaEditWindow* dialog, const CExpression* formula);
    // The single auxiliary windows, made on first use; null while their dialogs are not in the
    // library. No edit dialog for a temporary formula (flag 0x8000).
    FormulaEditWindow* GetEditDialog(const CExpression* formula = nullptr);
    FormulaNoteWindow* GetUsageNoteDialog();
    FormulaNoteWindow* GetParamNoteDialog();
    CWndKeyboard* CreateKeyboardWizard();
    // A new find dialog on every call (target null: the main window); its window or null.
    HWND CreateFindDialog(int typeMask, HWND target);
    // The buttons 新建, 修改, 注释, 参数修改 and 查找.
    void OnNew();
    void OnModify();
    // Opens the edit dialog on the formula (as 修改 does) and disables the rest; the dialog, or
    // null when the formula cannot be changed or the dialog did not take it.
    FormulaEditWindow* OpenForChange(CExpression* formula);
    void OnNotes();
    void OnParams();
    void OnFind();
    // 输出, 引入 and 临时引入 (Formula import and export), and request 0x910's import of a named
    // file without a dialog (its 16-bit flags as the import's flag word); 1 when imported.
    void OnExport();
    void OnImport();
    void OnTempImport();
    int ImportFormulaFile(const char* fileName, uint16_t flags);
    // What an import file's bytes hold: 2 the archive, 1 the older layout (its dialog run), 0
    // no formula file.
    int ImportOldFormat(const std::vector<uint8_t>& bytes);
    WORD GetImportFlags() const { return m_wFlags; }
    // The formula of the current tree's selected item; null for a group or nothing.
    CExpression* GetSelectedFormula() const;

    // "Compile Drag Data" and "Compile Data" sent to the manager (by this process only).
    virtual LRESULT OnDragData(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);

    // Saves every formula tree to its file; the number of trees.
    virtual int SaveAllTrees();
    // Copies every manager tree into the target; with kCopyFromManager the first copy clears it.
    void CopyTreesInto(CFormulaTree* target, int flags);
    // Takes a tree made inside another window into the registry and fills it for the request
    // type (its low 4 bits the formula types shown) and extra value (a formula flag filter).
    void RegisterEmbeddedTree(CFormulaTree* tree, int type, int extra);
    // Refills every registered embedded tree from the manager trees.
    void RefreshEmbeddedTrees(int flags);
    // What the registry keeps for an embedded tree; null for a tree it does not hold.
    const EmbeddedTreeRecord* FindEmbeddedRecord(const CFormulaTree* tree) const;

    // The tools the exported requests open. Each answers the object it opened (or the tool's
    // result), 0 when nothing was opened; the tools themselves are attached by their own code, so
    // until then nothing opens. The request is that of VelOpenExpress.
    virtual LRESULT ShowUsageNotes(OpenExpressRequest* request);
    virtual LRESULT ShowParamNotes(OpenExpressRequest* request);
    // A formula tree embedded in the parent window (a window of this process), filled for the
    // request type and extra value and kept in the registry; the tree's window handle (the
    // answer crosses into the main program, whose window objects are not this module's), or 0.
    virtual LRESULT CreateFormulaTree(HWND parent, int type, int extra);
    // The keyboard wizard made by a list request, shown with the typed text at the placement
    // the request carries (its argument); the wizard's window, null without a wizard.
    virtual LRESULT ShowKeyboardWizard(int mode, const char* text, const void* placement);
    virtual LRESULT NewFormula(int kind, int option);
    // The pop-up list, created once under the main window; with replace, its items become those
    // of the list at items.
    virtual LRESULT ShowPopupList(int selector, OpenExpressRequest* request);
    // The opener that the table of tool openers holds for the type, inside a catch-all.
    virtual LRESULT OpenFormulaTool(int parentOrMode, int type, OpenExpressRequest* request);
    // Selects the tree of the formula's kind (kind AND 0xF) and shows the formula in it.
    virtual void ShowFormula(CExpression* formula);
    // The tree's deletion request (WM_USER + 105) until the edit dialog's source view answers
    // it: a locked formula's password is asked (2 when not given); for good (wParam 1) the
    // formula leaves the first map, its object kept until the library's end.
    virtual LRESULT OnDeletionRequest(WPARAM wParam, LPARAM lParam);
    // Keeps a holder taken out of the map that a page may still draw, until the manager ends.
    void Retire(CValue* holder);
    // Formula holders taken out of the map but perhaps still drawn by a page.
    int GetRetiredCount() const { return static_cast<int>(m_retired.GetSize()); }
    // The number of formula updates received (WM_USER + 104, wParam 2) since creation.
    int GetUpdateCount() const { return m_updates; }

    // The formula the first shared map holds, when the address is one of them; else null.
    static CExpression* HeldFormula(LPARAM address);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Enter never closes the manager: the focus goes to the main window.
    void OnOK() override;
    // 关闭: hides the manager; attached to a main program the trees are saved and the main
    // window activated, stand-alone the window goes.
    void OnCancel() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    virtual void OnTabChanged();
    // Run at WM_DESTROY: the trees and the auxiliary windows go with the window.
    virtual void DestroyOwnedWindows();

private:
    void CreateTabsAndTrees();
    void FillEmbeddedTree(CFormulaTree* tree, const EmbeddedTreeRecord& record);
    LRESULT OnFormulaSelected(WPARAM wParam, LPARAM lParam);
    // The buttons of the auxiliary windows; false for another id.
    bool RunDialogButton(UINT id);
    // A formula chosen (visible note dialogs follow) or changed (wParam 2: to the editor).
    void ForwardFormulaSelection(WPARAM wParam, LPARAM lParam);
    // Visible note dialogs follow the manager's state.
    void UpdateVisibleNotes();
    // A button whose dialog is not in the library yet says so.
    void ReportMissingDialog() const;
    // The note dialogs for a formula; false without the dialog.
    bool ShowNotesOf(CExpression* formula);
    bool ShowParamsOf(CExpression* formula);
    // A tool request whose tool is not in the library: one log line per row of tools.
    void ReportToolMissing(int type);

    void SelectTab(int index);

    CVelTabCtrl m_tab;
    CFormulaTree* m_trees[kManagerTabCount] = {};
    void* m_pKeyboardWizard = nullptr;
    WORD m_wFlags = 0;  // 0x8000: the next import is temporary
    CMapPtrToPtr m_embeddedTrees{10};  // CFormulaTree* -> EmbeddedTreeRecord*
    CPtrArray m_retired;               // CValue*, owned: deleted formulas a chart may still hold
    int m_updates = 0;
};

// Formula lookup by name in the shared formula map, of any kind; null when none.
CExpression* FindFormulaByName(LPCSTR name);
// The first formula of the shared map, in the map's own order, whose name holds the name
// (upper-cased); null when none.
CExpression* FindFormulaContaining(LPCSTR name);
