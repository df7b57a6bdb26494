// The report control itself and its hover tips.
#include "formulaui/backtest/RichEditCtrlExch.h"
#include <vector>
#include "platform/classlib/ClientDC.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/ZqDataTip.h"

namespace {

// Passed to SetDataTipDelay by CreateDataTip, in milliseconds.
constexpr int kTipDelay = 50;
constexpr int kLineBuffer = 1024;

// Bytes from 0x80 up count as word characters, so double-byte text forms words; blanks and marks
// such as ':' or '%' end one. The slash counts only when the caller asks for it.
bool IsWordByte(unsigned char c, bool slash) {
    return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (slash && c == '/');
}

// The length of the character at pos: a lead byte keeps its trail byte (0x40 to 0xFE but 0x7F)
// with it.
int CharLength(const CString& text, int pos) {
    // A lead byte that ends the text has no partner and counts as one byte, which also keeps
    // text[pos + 1] inside the string.
    if (!CString::IsLeadByte(static_cast<unsigned char>(text[pos])) || pos + 1 >= text.GetLength()) return 1;
    const auto trail = static_cast<unsigned char>(text[pos + 1]);
    return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CRichEditCtrlExch, CRichEditCtrlEx)
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CRichEditCtrlExch::CRichEditCtrlExch() = default;

// Defined here because the header only declares CZqDataTip, and unique_ptr needs the full type to
// delete it. The tip's window is destroyed while its object still exists.
CRichEditCtrlExch::~CRichEditCtrlExch() {
    if (m_pTip != nullptr && m_pTip->GetSafeHwnd() != NULL) m_pTip->DestroyWindow();
}

void CRichEditCtrlExch::CreateDataTip() {
    if (m_pTip != nullptr) return;
    m_pTip = std::make_unique<CZqDataTip>();
    m_pTip->Create(this, 0);
    SetDataTipDelay(kTipDelay);
}

int CRichEditCtrlExch::OnCreate(LPCREATESTRUCT) {
    // Default lets the control set itself up first. Its -1 is passed on, which makes the creation
    // of the window fail.
    if (Default() == -1) return -1;
    // ECOOP_SET replaces the whole option set, so the present options are read first and only
    // ECO_AUTOHSCROLL is taken out.
    const LRESULT options = ::SendMessageA(m_hWnd, EM_GETOPTIONS, 0, 0);
    ::SendMessageA(m_hWnd, EM_SETOPTIONS, ECOOP_SET, options & ~static_cast<LRESULT>(ECO_AUTOHSCROLL));
    return 0;
}

void CRichEditCtrlExch::OnMouseMove(UINT nFlags, CPoint point) {
    // nFlags is 0 only with no mouse button, Ctrl or Shift down, so dragging a selection brings up
    // no tip.
    if (nFlags == 0 && m_pTip != nullptr && m_pTip->GetSafeHwnd() != NULL) {
        CString word;
        const CString tip = GetTipAt(point, word);
        if (!tip.IsEmpty()) {
            CPoint screen = point;
            ClientToScreen(&screen);
            m_pTip->ShowAt(screen.x + 30, screen.y + 5, word, tip, nullptr, 0);
        }
    }
    Default();
}

// Walks the characters from the first visible line until one lies under the point, then takes that
// line's text, the word in it and the word's tip. The word can come back filled while the tip is
// empty.
CString CRichEditCtrlExch::GetTipAt(CPoint point, CString& word) {
    word.Empty();
    SIZE cell{};
    {
        CClientDC dc(this);
        const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
        const HGDIOBJ old = font != nullptr ? ::SelectObject(dc.m_hDC, font) : nullptr;
        ::GetTextExtentPoint32A(dc.m_hDC, "A", 1, &cell);
        // The old font goes back before dc is released at the end of the block.
        if (old != nullptr) ::SelectObject(dc.m_hDC, old);
    }
    const int w = cell.cx, h = cell.cy;
    const auto send = [this](UINT message, WPARAM wParam, LPARAM lParam) {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    };
    const LRESULT firstLine = send(EM_GETFIRSTVISIBLELINE, 0, 0);
    const long count = GetTextLength();
    long i = firstLine > 0 ? static_cast<long>(send(EM_LINEINDEX, firstLine, 0)) : 0;
    long hit = -1, hitLine = 0;
    while (i >= 0 && i < count) {
        POINTL p{};
        send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), i);
        const long line = static_cast<long>(send(EM_EXLINEFROMCHAR, 0, i));
        const long next = static_cast<long>(send(EM_LINEINDEX, line + 1, 0));
        // Skips a whole line that ends above the point: with h = 16 and point.y = 50, lines at 0,
        // 16 and 32 are jumped and the one at 48 is searched. After the last line EM_LINEINDEX
        // gives -1, so next > i fails and the walk goes on by single characters, never backwards.
        if (p.y < point.y - h && next > i) {
            i = next;
        } else if (p.y > point.y) {
            break;
        } else if (p.x <= point.x && point.x <= p.x + w - 1 && p.y <= point.y && point.y <= p.y + h) {
            hit = i;
            hitLine = line;
            break;
        } else {
            ++i;
        }
    }
    if (hit < 0) return CString();
    // The buffer's first word carries its size; the copy is not terminated.
    std::vector<char> buffer(kLineBuffer + 1, 0);
    *reinterpret_cast<WORD*>(buffer.data()) = kLineBuffer;
    LRESULT copied = send(EM_GETLINE, hitLine, reinterpret_cast<LPARAM>(buffer.data()));
    if (copied <= 0) return CString();
    if (copied > kLineBuffer) copied = kLineBuffer;
    const CString text(buffer.data(), static_cast<int>(copied));
    // hit counts from the start of the text; GetWordAt wants a position within the line.
    const long start = static_cast<long>(send(EM_LINEINDEX, hitLine, 0));
    word = GetWordAt(text, static_cast<int>(hit - start));
    if (word.IsEmpty()) return CString();
    return LookupTip(word);
}

CString CRichEditCtrlExch::GetWordAt(const CString& line, int position) {
    // Positions count characters; the line's own break is no character of it.
    int end = line.GetLength();
    while (end > 0 && (line[end - 1] == '\r' || line[end - 1] == '\n')) --end;
    if (end == 0 || position < 0) return CString();
    int byte = 0;
    // Turns the character position into a byte offset: in "均线MA", position 3 passes 2 + 2 + 1
    // bytes and lands on 'A' at byte 5.
    for (int k = 0; k < position && byte < end; ++k) byte += CharLength(line, byte);
    if (byte >= end) return CString();
    CString right = line.Mid(byte, end - byte);
    right.TrimLeft();
    return ScanWord(line.Left(byte), TRUE) + ScanWord(right, FALSE);
}

// Backward returns the run of word characters that ends the text, forward the run that begins it.
// The slash joins only forward: from 盈 in "盈利/亏损" the word is the whole text, from 亏 it is "亏损".
CString CRichEditCtrlExch::ScanWord(const CString& text, BOOL backward) {
    const int length = text.GetLength();
    int runStart = 0, pos = 0;
    // Walked by whole characters from the start, so that a trail byte never counts alone.
    while (pos < length) {
        const int size = CharLength(text, pos);
        const bool word = IsWordByte(static_cast<unsigned char>(text[pos]), !backward);
        if (!word) {
            if (!backward) break;
            runStart = pos + size;
        }
        pos += size;
    }
    return backward ? text.Mid(runStart) : text.Left(pos);
}

// The word itself is the key in the file's section, so an entry must be spelt exactly as ScanWord
// cuts it, without the label's colon.
CString CRichEditCtrlExch::LookupTip(const CString& word) {
    if (word.IsEmpty()) return CString();
    const CString file = GetFolderPath(kFolderSetting) + "EXCHTIP.INI";
    CString tip;
    ReadProfileString("设置", word, tip, file);
    return tip;
}
