#include "formulaui/manager/ScriptEditViewFormula.h"
#include <richedit.h>
#include <algorithm>
#include "formulaui/manager/FormulaNameListCtrl.h"

namespace {

constexpr int kLineLimit = 1024;

// The byte offset of a character position in a text.
int ByteOfChar(const CString& text, long chars) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.GetString());
    const int n = text.GetLength();
    int i = 0;
    for (long c = 0; c < chars && i < n; ++c) i += (p[i] >= 0x80 && i + 1 < n) ? 2 : 1;
    return i;
}

}  // namespace

CScriptEditViewFormula::CScriptEditViewFormula()
    : m_colours{{RGB(0, 128, 0), FALSE},   {RGB(255, 0, 255), FALSE}, {RGB(255, 0, 255), FALSE},
                {RGB(0, 0, 255), FALSE},   {RGB(0, 0, 0), TRUE},      {RGB(0, 0, 0), FALSE}} {
    m_syntax.lists[0] = &m_lists[0];
    m_syntax.lists[1] = &m_lists[1];
}

BOOL CScriptEditViewFormula::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!CCompileEditView::Create(style, rect, parent, id)) return FALSE;
    m_caseFlag = 0;
    m_syntax.quotes = "\"";
    m_syntax.commentOpen = '{';
    m_syntax.commentClose = '}';
    m_syntax.lineComment = "//";
    return TRUE;
}

void CScriptEditViewFormula::AddKeywords1(const char* text) {
    m_lists[0].words += text != nullptr ? text : "";
    m_lists[0].lower = m_lists[0].words;
    m_lists[0].lower.MakeLower();
}

void CScriptEditViewFormula::AddKeywords2(const char* text) {
    m_lists[1].words += text != nullptr ? text : "";
    m_lists[1].lower = m_lists[1].words;
    m_lists[1].lower.MakeLower();
}

void CScriptEditViewFormula::ClearKeywords1() { m_lists[0] = KeywordList(); }
void CScriptEditViewFormula::ClearKeywords2() { m_lists[1] = KeywordList(); }

long CScriptEditViewFormula::LineStartOf(long position) const {
    const auto line = ::SendMessageA(m_hWnd, EM_EXLINEFROMCHAR, 0, position);
    return static_cast<long>(::SendMessageA(m_hWnd, EM_LINEINDEX, line, 0));
}

long CScriptEditViewFormula::LineEndOf(long position) const {
    const long start = LineStartOf(position);
    return start + static_cast<long>(::SendMessageA(m_hWnd, EM_LINELENGTH, start, 0));
}

CString CScriptEditViewFormula::HelpTextAt(CPoint point, int mode, CHARRANGE* range) {
    POINTL at = {point.x, point.y};
    const long position = static_cast<long>(SendMessage(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&at)));
    if (position < 0) return CString();
    const long lineStart = LineStartOf(position);
    const long lineEnd = std::min(LineEndOf(position), lineStart + kLineLimit);
    const CString line = GetRichEditCtrl().GetTextRange(lineStart, lineEnd);
    int byte = ByteOfChar(line, position - lineStart);
    const CString word = WordAt(line, byte);
    if (mode == 2) {
        if (range != nullptr) {
            range->cpMin = lineStart + CountSourceChars(line.GetString(), byte);
            range->cpMax = range->cpMin + CountSourceChars(word.GetString(), word.GetLength());
        }
        return word;
    }
    return FunctionHelp(word);
}

CString CScriptEditViewFormula::CompletionPrefix(long caret, CHARRANGE* range) {
    if (range != nullptr) *range = {caret, caret};
    const long lineStart = LineStartOf(caret);
    if (caret <= lineStart) return CString();
    const long lineEnd = std::min(LineEndOf(caret), lineStart + kLineLimit);
    const CString line = GetRichEditCtrl().GetTextRange(lineStart, lineEnd);
    // The character the caret follows.
    int byte = ByteOfChar(line, caret - lineStart - 1);
    const CString word = WordAt(line, byte);
    if (range != nullptr && !word.IsEmpty()) {
        range->cpMin = lineStart + CountSourceChars(line.GetString(), byte);
        range->cpMax = range->cpMin + CountSourceChars(word.GetString(), word.GetLength());
    }
    return word;
}

void CScriptEditViewFormula::ColourRange(long start, long end, const ColourEntry& entry) {
    if (start >= end) return;
    CRichEditCtrl& control = GetRichEditCtrl();
    control.SetSel(start, end);
    CHARFORMATA format = {};
    control.GetSelectionCharFormat(format);
    const bool sameColour = (format.dwMask & CFM_COLOR) && !(format.dwEffects & CFE_AUTOCOLOR) &&
                            format.crTextColor == entry.colour;
    const bool sameBold = (format.dwMask & CFM_BOLD) && ((format.dwEffects & CFE_BOLD) != 0) == (entry.bold != FALSE);
    if (sameColour && sameBold) return;
    CHARFORMATA wanted = {};
    wanted.cbSize = sizeof(wanted);
    wanted.dwMask = CFM_COLOR | CFM_BOLD;
    wanted.dwEffects = entry.bold ? CFE_BOLD : 0;
    wanted.crTextColor = entry.colour;
    control.SetSelectionCharFormat(wanted);
}

bool CScriptEditViewFormula::ColourTokens(long start, const CString& text, BOOL whole) {
    m_syntax.correctCase = m_caseCorrection != 0 && m_caseFlag == 0;
    const std::vector<SourceToken> tokens = ScanSourceTokens(text.GetString(), text.GetLength(), m_syntax);
    const long length = CountSourceChars(text.GetString(), text.GetLength());
    long previous = 0;
    for (const SourceToken& token : tokens) {
        if (token.opensBlock && !whole) return false;
        ColourRange(start + previous, start + token.start, m_colours[kPlain]);
        int index = kPlain;
        switch (token.kind) {
        case SourceTokenClass::Comment: index = kComment; break;
        case SourceTokenClass::Number: index = kNumber; break;
        case SourceTokenClass::Quoted: index = kQuoted; break;
        case SourceTokenClass::Keyword1: index = kKeyword1; break;
        case SourceTokenClass::Keyword2: index = kKeyword2; break;
        default: break;
        }
        if (!token.written.IsEmpty()) {
            // The written form has the same characters in another case: positions stay.
            GetRichEditCtrl().SetSel(start + token.start, start + token.end);
            GetRichEditCtrl().ReplaceSel(token.written, FALSE);
        }
        ColourRange(start + token.start, start + token.end, m_colours[index]);
        previous = token.end;
    }
    ColourRange(start + previous, start + length, m_colours[kPlain]);
    return true;
}

void CScriptEditViewFormula::Colorize(long start, long end, BOOL whole) {
    if (start >= end) {
        OfferCompletion(0, 0, "", 1);
        m_typed = 0;
        return;
    }
    CRichEditCtrl& control = GetRichEditCtrl();
    CHARRANGE kept = {};
    control.GetSel(kept);
    m_colouring = 1;
    // No notification while the colours change: the selection moves over every token.
    const LRESULT events = SendMessage(EM_SETEVENTMASK, 0, 0);
    SendMessage(WM_SETREDRAW, FALSE, 0);
    control.HideSelection(TRUE, FALSE);
    const CString text = control.GetTextRange(start, end);
    bool done = text.IsEmpty() || ColourTokens(start, text, whole);
    control.SetSel(kept);
    control.HideSelection(FALSE, FALSE);
    SendMessage(WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    SendMessage(EM_SETEVENTMASK, 0, events);
    m_colouring = 0;
    if (!done) {
        // A comment opener may reach past the range: the whole text instead.
        Colorize(0, control.GetTextLength(), TRUE);
        return;
    }
    if (m_typed) {
        CHARRANGE range = {};
        const CString prefix = CompletionPrefix(GetCaret(), &range);
        OfferCompletion(range.cpMin, range.cpMax, prefix, 1);
        m_typed = 0;
    }
}

void CScriptEditViewFormula::ColourLines(long from, long to) {
    if (to < from) std::swap(from, to);
    Colorize(LineStartOf(from), LineEndOf(to), FALSE);
}

void CScriptEditViewFormula::RecolorAfterChange() {
    if (m_colouring) return;
    CHARRANGE now = {};
    GetRichEditCtrl().GetSel(now);
    int kind = m_editKind;
    if (kind == kPasteAfterCut && now.cpMin == now.cpMax) {
        // Both the pasted lines and the line the cut left.
        const long pasted = now.cpMax - m_pasteStart;
        ColourLines(m_pasteStart, now.cpMax);
        const long cut = m_cutRange.cpMin < m_pasteStart ? m_cutRange.cpMin : m_cutRange.cpMin + pasted;
        ColourLines(cut, cut);
    } else {
        switch (kind) {
        case kDelete:
        case kBackspace:
        case kCut: ColourLines(now.cpMin, now.cpMax); break;
        case kTyped:
        case kPaste: ColourLines(std::min(m_editRange.cpMin, now.cpMax), now.cpMax); break;
        case kPasteAfterCut:
            ColourLines(now.cpMin, now.cpMax);
            ColourLines(m_cutRange.cpMin, m_cutRange.cpMin);
            break;
        default:
            // An edit nobody announced (or of another kind): the whole text, so no colour is stale.
            Colorize(0, GetRichEditCtrl().GetTextLength(), FALSE);
            break;
        }
    }
    m_lastWasCut = kind == kCut;
    if (kind == kCut) m_cutRange = m_editRange;
    m_editKind = kNone;
}

void CScriptEditViewFormula::Record(int kind) {
    if (m_colouring) return;
    CHARRANGE selection = {};
    GetRichEditCtrl().GetSel(selection);
    if (kind == kPaste && m_lastWasCut) {
        m_editKind = kPasteAfterCut;
        m_pasteStart = selection.cpMin;
        return;
    }
    m_editKind = kind;
    m_editRange = selection;
    if (kind == kPaste) m_pasteStart = selection.cpMin;
}

BOOL CScriptEditViewFormula::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_NOTIFY && lParam != 0 && reinterpret_cast<const NMHDR*>(lParam)->code == EN_PROTECTED) {
        // The kinds are recorded as the messages arrive (WindowProc); the change is allowed.
        if (pResult != nullptr) *pResult = 0;
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) RecolorAfterChange();
    return CCompileEditView::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CScriptEditViewFormula::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR:
        if (wParam == VK_BACK) Record(kBackspace);
        else if (wParam >= 32 || wParam == '\t') Record(kTyped);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_DELETE) Record(kDelete);
        else if (wParam == VK_BACK) Record(kBackspace);
        else if (wParam == VK_RETURN) Record(kTyped);
        else Record(kOther);
        break;
    case WM_CUT: Record(kCut); break;
    case WM_PASTE: Record(kPaste); break;
    case WM_CLEAR: Record(kDelete); break;
    case EM_REPLACESEL: Record(kTyped); break;
    case WM_SETTEXT:
    case EM_UNDO:
    case WM_UNDO:
    case EM_REDO:
    case EM_STREAMIN: Record(kOther); break;
    default: break;
    }
    return CCompileEditView::WindowProc(message, wParam, lParam);
}
