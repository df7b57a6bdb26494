// The source view as the edit dialog holds it, over the engine's functions and the default
// indicator formulas, with a stand-in of the edit dialog on the controls the store reads.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>
#include <string>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include "formulaui/manager/FormulaEditSource.h"
#include "formulaui/manager/FormulaNameListCtrl.h"
#include "formulaui/manager/FormulaParamGrid.h"
#include "formulaui/manager/FormulaPrompt.h"
#include "formulaui/manager/ScriptEditViewFormula.h"

inline constexpr UINT kTestEditTemplate = 30314;

// The edit dialog's part that the store reads, on a dialog with controls 1074, 1075 and 1003.
class TestEditDialog : public FormulaEditSource {
public:
    explicit TestEditDialog(HWND parent) {
        window = ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTestEditTemplate), parent,
                                      &Proc, 0);
    }
    ~TestEditDialog() override {
        if (window != NULL) ::DestroyWindow(window);
    }
    HWND GetDialogWindow() const override { return window; }
    int GetChartPlace() const override { return place; }
    uint32_t GetFlagWord() const override { return flagWord; }
    int GetOpenMode() const override { return mode; }
    void SetOpenMode(int m) override { mode = m; }
    CString GetOpenedName() const override { return opened; }
    void SetOpenedName(const char* name) override { opened = name; }
    int GetFormulaType() const override { return type; }
    CString GetUsageNotes() const override { return notes; }
    CString GetWizardText() const override { return wizard; }
    CFormulaParamGrid* GetParamGrid() override { return grid; }
    CFormulaTree* GetOwnerTree(int) override { return nullptr; }
    void SetCaptionName(const char* name) override { caption = name; }
    void ShowResults() override { ++resultsShown; }
    void SetName(const char* text) { ::SetDlgItemTextA(window, kEditName, text); }

    HWND window = NULL;
    int place = 0;
    uint32_t flagWord = 0;
    int mode = kOpenNew;
    CString opened;
    int type = 1;
    CString notes, wizard, caption;
    CFormulaParamGrid* grid = nullptr;
    int resultsShown = 0;

private:
    static INT_PTR CALLBACK Proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
};

// What a window was sent: message, wParam, lParam.
struct SentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class SourceEditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The formula of a name in the formula map; null when none.
    CExpression* Formula(const char* name, int kind = 1);
    void SetText(const char* text);
    std::string Text() const;
    // Types each byte as a character.
    void Type(const char* text);
    void Key(UINT key);
    // The character format of one character position.
    CHARFORMATA FormatAt(long position);
    COLORREF ColourAt(long position) { return FormatAt(position).crTextColor; }
    bool BoldAt(long position) { return (FormatAt(position).dwEffects & CFE_BOLD) != 0; }
    std::vector<std::string> CompletionRows();
    bool CompletionShown() { return view_->IsCompletionShown(); }

    CWnd host_;
    CScriptEditViewFormula* view_ = nullptr;
    CExpressionMap formulas_, second_, functions_;
    FormulaNodeList nodes_;
    HWND results_ = NULL;  // records what the store sends the result dialog
    HWND main_ = NULL;     // the main window: records "Compile Update Data"
};

extern std::vector<SentMessage> g_resultMessages;
extern std::vector<SentMessage> g_mainMessages;
// Message boxes of the library, answered with OK.
struct PromptRecord {
    std::string text, caption;
};
extern std::vector<PromptRecord> g_editorPrompts;

// While it lives, the first visible dialog of this thread with the caption gets the step.
class EditorDialogAnswer {
public:
    EditorDialogAnswer(const char* caption, void (*step)(HWND));
    ~EditorDialogAnswer();
    static int Seen();
};
