// CScriptEditViewFormula: the formula source view with syntax colouring by two keyword lists,
// case correction of keywords, the recolouring of the lines an edit touched, and function help
// under the mouse.
#pragma once
#include "formulaui/manager/CompileEditView.h"
#include "formulaui/manager/SourceTokenizer.h"

struct ColourEntry {
    COLORREF colour;
    BOOL bold;
};

class CScriptEditViewFormula : public CCompileEditView {
public:
    // Colour table order.
    enum ColourIndex { kComment, kNumber, kQuoted, kKeyword1, kKeyword2, kPlain, kColourCount };
    // Kinds of the edit that a change notification follows.
    enum EditKind { kNone = 0, kOther = 1, kTyped = 2, kDelete = 3, kBackspace = 4, kCut = 5, kPaste = 6, kPasteAfterCut = 7 };

    CScriptEditViewFormula();

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void AddKeywords1(const char* text) override;
    void AddKeywords2(const char* text) override;
    void ClearKeywords1() override;
    void ClearKeywords2() override;
    CString HelpTextAt(CPoint point, int mode, CHARRANGE* range) override;
    // Operation 11: the word the caret ends and its character range.
    virtual CString CompletionPrefix(long caret, CHARRANGE* range);

    // Colours the character range (whole: the range is the whole text).
    void Colorize(long start, long end, BOOL whole);
    void ColorizeAll() { Colorize(0, GetRichEditCtrl().GetTextLength(), TRUE); }
    // The change notification's recolouring of the lines the last edit touched.
    void RecolorAfterChange();

    const ColourEntry& GetColour(int index) const { return m_colours[index]; }
    const KeywordList& GetKeywords(int list) const { return m_lists[list]; }

    int m_caseFlag = 0;
    int m_caseCorrection = 1;
    int m_colouring = 0;
    int m_editKind = kNone;
    CHARRANGE m_editRange = {0, 0};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void Record(int kind);
    void ColourRange(long start, long end, const ColourEntry& entry);
    void ColourLines(long from, long to);
    long LineStartOf(long position) const;
    long LineEndOf(long position) const;
    // Runs the partial colouring; false when it must give way to a whole run.
    bool ColourTokens(long start, const CString& text, BOOL whole);

    SourceSyntax m_syntax;
    KeywordList m_lists[2];
    ColourEntry m_colours[kColourCount];
    bool m_lastWasCut = false;
    CHARRANGE m_cutRange = {0, 0};
    long m_pasteStart = 0;
};
