// CCompileEditView: the formula source view of the edit dialog, a rich-edit view with the
// context menu, the completion list, mouse help tips, the insertion of functions and formula
// bodies, the check-compile-and-store and the deletion request of the formula trees.
#pragma once
#include <windows.h>
#include <cstdint>
#include "shared/skin/VelMenu.h"
#include "platform/classlib/RichEditView.h"
#include "platform/classlib/String.h"

class CExpression;
class CExpressionMap;
class CFormulaNameListCtrl;
class CListCtrl;
class CValue;
class DisabledPeriodsWindow;
class FormulaEditSource;

// The view's messages and commands.
inline constexpr UINT kInsertTextMessage = WM_USER + 103;    // 0 text, 0x800000 formula body
inline constexpr UINT kSelectionMessage = WM_USER + 104;     // answered 0
inline constexpr UINT kDeleteRequestMessage = WM_USER + 105;  // 2 refuses
inline constexpr WPARAM kInsertFormulaBody = 0x800000;
inline constexpr UINT kCmdCompile = 1006;
inline constexpr UINT kCmdPeriods = 1007;
inline constexpr UINT kCmdCompletion = 32774;
inline constexpr UINT kEditMenu = 130;
inline constexpr UINT kSourceViewId = 1026;
// The editor's option bit: formula-editor mode.
inline constexpr uint32_t kFormulaEditorMode = 1;

// WM_USER+103's records: a text with the caret offset after it, or a formula whose body goes in.
struct InsertTextRecord {
    uint16_t caretOffset;
    CString* text;
};
struct InsertFormulaRecord {
    uint16_t value;
    CExpression* formula;
};

class CCompileEditView : public CRichEditView {
public:
    CCompileEditView();
    ~CCompileEditView() override;

    // Adds the editor's styles to the caller's.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Operations 1 to 11 (keyword lists, hooks, help, words and completion).
    virtual void AddKeywords1(const char* text);
    virtual void AddKeywords2(const char* text);
    virtual void ClearKeywords1();
    virtual void ClearKeywords2();
    virtual CString TextHook(const char* text);
    // The text under a client point: mode 2 the word itself (and its character range).
    virtual CString HelpTextAt(CPoint point, int mode, CHARRANGE* range);
    virtual CString FunctionHelp(const char* word);
    // The word around a byte position of a line; position moves back to the word's start.
    virtual CString WordAt(const CString& line, int& position);
    // The word at the end (towards the start: false) or the start (true) of the text.
    virtual CString WordEnd(const CString& text, bool fromStart);
    // Fills and places the completion list one line below the caret (flag 0: the prefix is the
    // word there and an empty one lists everything).
    virtual void OfferCompletion(long start, long end, const char* prefix, int flag);

    // The check-compile-store for the edit dialog; the stored formula or null.
    CExpression* CompileAndStore(FormulaEditSource* dialog, void* unused);
    // WM_USER+103 and WM_USER+105.
    LRESULT InsertChosenText(WPARAM kind, LPARAM record);
    LRESULT OnDeletionRequest(WPARAM mode, LPARAM pair);

    CFormulaNameListCtrl* GetCompletionList() const { return m_pCompletion; }
    bool IsCompletionShown() const;
    void HideCompletion();
    // The context menu the view shows (loaded once); null before its first use.
    CVelMenu* GetContextMenu() { return m_menuLoaded ? &m_menu : nullptr; }
    // The periods dialog, null before command 1007; the view deletes it.
    DisabledPeriodsWindow* GetPeriodsDialog() const { return m_pPeriods; }
    // Whole text and caret helpers over the control.
    CString GetText() const;
    long GetCaret() const;

    // Set by the owner after creation.
    CExpressionMap* m_pFormulaMap = nullptr;
    CExpressionMap* m_pSecondMap = nullptr;
    CExpressionMap* m_pFunctionMap = nullptr;
    CListCtrl* m_pResultList = nullptr;
    HWND m_hResultWindow = NULL;  // the compile-result dialog: error records and the pass line

    uint32_t m_options = kFormulaEditorMode;
    CString m_work;
    int m_menuShown = 0;
    int m_typed = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int OnCreateView();
    void ShowContextMenu(CPoint point);
    void ShowMouseTip(CPoint point);
public:
    // The tip the mouse showed over a name goes when the editor closes.
    void HideMouseTip();
protected:
    bool OnKey(UINT key);
    void OpenPeriods();
    void EnsureCompletionList();
    // Moves the list to the client point (one line below) and shows it when it has rows.
    void ShowCompletionAt(CPoint point, const char* prefix, int flag, long start, long end);
    int LineHeight() const;
    int CharWidth() const;
    bool EditorMode() const { return (m_options & kFormulaEditorMode) != 0; }
    // The formula of the holder when the shared formula map holds that holder; else null.
    CExpression* HeldFormula(const CExpression* formula) const;
    CValue* HeldHolder(const CValue* holder) const;
    // Asks for a locked formula's password; false when it is not given.
    bool AskPassword(CExpression* formula);

    CVelMenu m_menu;
    bool m_menuLoaded = false;
    DisabledPeriodsWindow* m_pPeriods = nullptr;
    CFormulaNameListCtrl* m_pCompletion = nullptr;
};

// The dialog the check-compile-store was first given (command 1006 stores for it).
FormulaEditSource* GetRememberedEditDialog();
void SetRememberedEditDialog(FormulaEditSource* dialog);
// Keyword list 1 of the formula editor: " %s " of every function outside group 0.
CString BuildFunctionKeywords(CExpressionMap* functions);
// Where the owner of the formula objects takes a holder that left the map but that a chart
// may still draw (the manager keeps it until the library ends); null deletes it at once.
using RetireHolderFn = void (*)(CValue* holder);
void SetRetireHolder(RetireHolderFn retire);
