/*
 * Keeps an edit control's text numeric by letting each change happen and undoing it when the
 * result is not number text. Keystrokes pass a character filter first, while pastes, set texts,
 * replacements and undos go straight to the guarded change. Reading parses the leading number and
 * asks the virtual range methods for limits, so a derived class adds bounds by overriding those.
 * When the focus leaves, a number outside the bounds is rewritten.
 */
#include "formulaui/manager/VelNumEdit.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include "formula/engine/Expression.h"

IMPLEMENT_DYNAMIC(CVelNumEdit, CEdit)

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

CString TextOf(const CWnd& wnd) {
    CString text;
    wnd.GetWindowText(text);
    return text;
}

}  // namespace

// Unfinished input such as "-" or "2." has to pass, because this test runs after each keystroke.
// "1-2" fails, since a sign is accepted only at the front.
bool CVelNumEdit::IsNumberText(const CString& text) {
    const int length = text.GetLength();
    if (length == 0) return true;
    const char first = text[0];
    if (!IsDigit(first) && first != '+' && first != '-' && first != '.') return false;
    int dots = 0;
    for (int i = 1; i < length; ++i) {
        const char c = text[i];
        // Letters never come by keystroke; a paste or a set text may bring them.
        if (c == '.') {
            if (++dots > 1) return false;
        } else if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

double CVelNumEdit::ParseLeadingNumber(const CString& text) {
    // Decimal only: no exponent, hexadecimal or "inf" that strtod would take.
    std::string number;
    int i = 0;
    const int length = text.GetLength();
    if (i < length && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool digits = false;
    while (i < length && IsDigit(text[i])) { number += text[i++]; digits = true; }
    if (i < length && text[i] == '.') {
        number += text[i++];
        while (i < length && IsDigit(text[i])) { number += text[i++]; digits = true; }
    }
    // "-2.5abc" gives -2.5. A sign or point without digits gives 0.
    return digits ? std::strtod(number.c_str(), nullptr) : 0.0;
}

double CVelNumEdit::GetValue() {
    const double value = ParseLeadingNumber(TextOf(*this));
    // The virtual call decides whether a bound replaces the number. Only the returned value is
    // limited; the text stays as it is.
    switch (CheckRange(value)) {
    case -1: return GetLowerBound();
    case 1: return GetUpperBound();
    default: return value;
    }
}

void CVelNumEdit::SetValue(double value) {
    // The format rounds on its own: no half-step added before it, or 1.23449 would show 1.235.
    const int decimals = m_decimals < 0 ? 0 : (m_decimals > 15 ? 15 : m_decimals);
    char format[16];
    // Three decimals build the format "%0.3f". With the decimals limited to 15, even the largest
    // double needs fewer than the 400 characters below.
    std::snprintf(format, sizeof format, "%%0.%df", decimals);
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    SetWindowText(TrimNumberText(CString(text)));
}

void CVelNumEdit::FilterChar(UINT character) {
    // Judges the character alone, not its place: a "-" typed inside "12" passes here and is undone
    // by GuardedChange.
    const bool accepted = IsDigit(static_cast<char>(character)) || character == VK_BACK || character == '+' ||
                          character == '-' || character == '.';
    if (!accepted) return;
    GuardedChange(WM_CHAR, character, 0);
}

// Reports each value as inside, so GetValue never asks for the two bounds below.
int CVelNumEdit::CheckRange(double) { return 0; }
double CVelNumEdit::GetLowerBound() { return 0.0; }
double CVelNumEdit::GetUpperBound() { return 0.0; }

LRESULT CVelNumEdit::GuardedChange(UINT message, WPARAM wParam, LPARAM lParam) {
    // A change that arrives while the old text is being put back goes straight through, which
    // prevents a second restore inside the first.
    if (m_restoring) return CEdit::WindowProc(message, wParam, lParam);
    const CString before = TextOf(*this);
    int start = 0, end = 0;
    // Taken before the change, because restoring the text does not bring the selection back.
    GetSel(start, end);
    const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
    if (!IsNumberText(TextOf(*this))) {
        m_restoring = true;
        CEdit::WindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(before.GetString()));
        m_restoring = false;
        SetSel(start, end);
        // A caller setting the text learns from FALSE that it was refused.
        return message == WM_SETTEXT ? FALSE : result;
    }
    return result;
}

void CVelNumEdit::OnLoseFocus() {
    const double typed = ParseLeadingNumber(TextOf(*this));
    const double value = GetValue();
    // Rewrites only when a bound applied: with 0 to 10, "12" becomes 10, while "1.50" keeps the
    // form the user typed.
    if (typed != value) SetValue(value);
}

LRESULT CVelNumEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR:
        FilterChar(static_cast<UINT>(wParam));
        return 0;
    // Pastes and set texts bypass the keystroke filter: check what they leave.
    case WM_PASTE:
    case WM_SETTEXT:
    case EM_REPLACESEL:
    case WM_UNDO:
    case EM_UNDO:
        return GuardedChange(message, wParam, lParam);
    case WM_KILLFOCUS: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        OnLoseFocus();
        return result;
    }
    default: return CEdit::WindowProc(message, wParam, lParam);
    }
}
