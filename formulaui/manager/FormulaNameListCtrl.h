// CFormulaNameListCtrl: the completion pop-up of the formula source view: built-in functions
// whose name holds the typed text, or the named lines of the indicator typed before a ".".
// A chosen row's name goes back to the view, over the typed word for a function.
#pragma once
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/String.h"

class CExpressionMap;

inline constexpr int kCompletionWidth = 200;
inline constexpr int kCompletionHeight = 170;

class CFormulaNameListCtrl : public CListCtrl {
public:
    CFormulaNameListCtrl() = default;

    // The pop-up owned by the editor view, hidden.
    BOOL CreatePopup(CWnd* editor);
    // Remembers the range, refills; the row count.
    int Fill(const char* text, BOOL noFullList, long rangeStart, long rangeEnd);
    void FillFunctions(const char* text, CExpressionMap* functions);
    void FillOutputLines(const char* name, CExpressionMap* formulas);
    // The marked row (row 0 without a mark) into the editor; then hidden.
    void Choose();
    void Hide();

    // The maps the rows come from (the editor's).
    CExpressionMap* m_pFormulaMap = nullptr;
    CExpressionMap* m_pFunctionMap = nullptr;
    long m_rangeStart = 0;
    long m_rangeEnd = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int AddRow(const CString& text, DWORD_PTR data);
    // Keys and characters the list does not take go to the editor.
    bool OnKey(UINT key, LPARAM lParam);

    CWnd* m_pEditor = nullptr;
};
