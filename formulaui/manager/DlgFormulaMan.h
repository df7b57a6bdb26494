// The formula manager window of the library. The window the exported functions open and hide;
// it also starts the engine (the shared objects, the built-in functions) when it is created.
// Its formula trees, editors and tools are added to it by their own code.
#pragma once
#include <windows.h>
#include "platform/classlib/Wnd.h"

class CExpression;
class CExpressionMap;
struct OpenExpressRequest;

// The manager's dialog template.
inline constexpr UINT kFormulaManagerTemplate = 139;
// WM_USER + 104 with wParam 2: a formula (lParam) changed; update it in its tree.
inline constexpr UINT kManagerUpdateFormula = WM_USER + 104;
inline constexpr WPARAM kUpdateFormulaInTree = 2;
// The manager's window class, so that its windows can be told apart from others.
inline constexpr const char* kFormulaManagerClass = "ZqFormulaManager";

class CDlgFormulaMan : public CWnd {
public:
    // managerCell: the library global that points at the manager; the manager clears it when its
    // window goes, so that a later request finds either a live manager or none.
    explicit CDlgFormulaMan(CDlgFormulaMan** managerCell);
    ~CDlgFormulaMan() override;

    // Creates the window (hidden) with the given style under the parent; a child style without
    // a parent becomes a pop-up, since a child window needs one.
    BOOL Create(UINT templateId, HWND parent, DWORD style);
    // 1 shows the window, 0 hides it.
    void Show(int show);

    // Saves every formula tree to its file; the manager holds no trees yet.
    virtual void SaveAllTrees();

    // The tools the exported requests open. Each answers the object it opened (or the tool's
    // result), 0 when nothing was opened; the tools themselves are attached by their own code, so
    // until then nothing opens. The request is that of VelOpenExpress.
    virtual LRESULT ShowUsageNotes(OpenExpressRequest* request);
    virtual LRESULT ShowParamNotes(OpenExpressRequest* request);
    virtual LRESULT CreateFormulaTree(OpenExpressRequest* request);
    // The keyboard wizard made by a list request, shown with the typed text at the placement
    // the request carries (its argument); the wizard's window, null without a wizard.
    virtual LRESULT ShowKeyboardWizard(const char* text, const void* placement);
    virtual LRESULT NewFormula(int kind, int option);
    // The pop-up list, created once under the main window; with replace, its items become those
    // of the list at items.
    virtual LRESULT ShowPopupList(bool replace, void* items);
    virtual LRESULT OpenFormulaTool(int parentOrMode, OpenExpressRequest* request);
    // Selects the tree of the formula's kind (kind AND 0xF) and shows the formula in it.
    virtual void ShowFormula(CExpression* formula);
    // The number of formula updates received (WM_USER + 104, wParam 2) since creation.
    int GetUpdateCount() const { return m_updates; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    LRESULT OnUpdateFormula(WPARAM wParam, LPARAM lParam);

    CDlgFormulaMan** m_ppManagerCell;
    int m_updates = 0;
};

// Deletes the managers whose windows are gone (unloading).
void DeleteRetiredFormulaManagers();

// Formula lookup by name in the shared formula map, of any kind; null when none.
CExpression* FindFormulaByName(LPCSTR name);
