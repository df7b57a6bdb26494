// The wizard's two layouts: prompt lines as a column, the author's wizard text as flowing text.
#include <algorithm>
#include <cstdio>
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/TextUtilities.h"
#include "formula/engine/Value.h"
#include "formulaui/manager/EditEidolon.h"
#include "formulaui/manager/ParamSpinEdit.h"

namespace {

// The byte count of a piece that fits in the room left: the piece's length less the overflow
// in average characters. An average below one pixel counts as one.
int FittingBytes(int length, int width, int overflow) {
    const int average = std::max(1, length > 0 ? width / length : 1);
    return length - overflow / average - 1;
}

CString WithoutLineBreaks(const CString& text) {
    CStringArray pieces;
    SplitTokens(text, "\r\n", pieces);
    CString joined;
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) joined += pieces[i];
    return joined;
}

}  // namespace

int CEditEidolon::LineTop(const Frame& frame, int line) const {
    return frame.rect.top + line * m_lineHeight + (line + 1) * frame.gap;
}

int CEditEidolon::TextWidth(const Frame& frame, const CString& text) const {
    SIZE size{0, 0};
    if (!text.IsEmpty()) ::GetTextExtentPoint32A(frame.dc, text, text.GetLength(), &size);
    return size.cx;
}

CEditEidolon::Item* CEditEidolon::AddItem() {
    m_items.push_back(std::make_unique<Item>());
    return m_items.back().get();
}

CRect CEditEidolon::PlaceText(const Frame& frame, const CString& text, int x, int top) const {
    return CRect(x, top, x + TextWidth(frame, text), top + m_lineHeight);
}

CParamSpinEdit* CEditEidolon::PlaceField(char digit, int x, int top) {
    const int number = digit - '0';
    if (number < 1 || number > 9 || number > GetFieldCount() || m_pTable == nullptr) return nullptr;
    CParamSpinEdit* field = m_fields[number - 1];
    // A placeholder written twice: the field moves, the earlier place keeps only its text.
    for (auto& item : m_items)
        if (item->field == field) item->field = nullptr;
    field->BindValue(dynamic_cast<CValue*>(m_pTable->GetOrderAt(number - 1)));
    field->ShowAt(x, top - m_cellHeight / 4);
    return field;
}

bool CEditEidolon::BeginLayout(bool empty, Frame& frame) {
    if (empty || m_pTable == nullptr || m_pTable->GetOrderCount() == 0) {
        DropItems();
        DeleteFields();
        m_noParameters = 1;
        if (m_hWnd != NULL) ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return false;
    }
    m_noParameters = 0;
    m_layoutValid = 0;
    DropItems();
    ::GetClientRect(m_hWnd, &frame.rect);
    frame.rect.right -= 2 * ::GetSystemMetrics(SM_CXHSCROLL);
    frame.rect.OffsetRect(0, -m_scrollPosition);
    frame.dc = ::GetDC(m_hWnd);
    if (HFONT font = MeasuringFont()) frame.oldFont = ::SelectObject(frame.dc, font);
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(frame.dc, "A", 1, &size);
    m_lineHeight = size.cy;
    frame.gap = m_lineHeight / 3 * 2;
    return true;
}

void CEditEidolon::EndLayout(Frame& frame, int lineCount, BOOL focusFirst) {
    if (frame.oldFont != NULL) ::SelectObject(frame.dc, frame.oldFont);
    ::ReleaseDC(m_hWnd, frame.dc);
    frame.dc = NULL;
    m_lineCount = lineCount;
    m_layoutValid = 1;
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    if (m_lineHeight + m_contentHeight > client.Height()) {
        ::SetScrollRange(m_hWnd, SB_VERT, 0, m_contentHeight, FALSE);
        ::SetScrollPos(m_hWnd, SB_VERT, m_scrollPosition, TRUE);
        ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
    } else {
        ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
        m_scrollPosition = 0;
    }
    if (focusFirst && !m_fields.empty()) m_fields[0]->SetFocus();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CEditEidolon::LayoutFromPrompts(CStringArray* promptLines, CExpressionMap* table, BOOL focusFirst) {
    if (!m_wizardText.IsEmpty()) {
        m_wizardText.Empty();
        if (m_hWnd != NULL) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    m_pPromptLines = promptLines;
    m_pTable = table;
    UpdateFields();
    Frame frame;
    if (m_hWnd == NULL || !BeginLayout(promptLines == nullptr || promptLines->GetSize() == 0, frame)) return;
    int longest = 0;
    for (INT_PTR i = 0; i < promptLines->GetSize(); ++i)
        longest = std::max(longest, promptLines->GetAt(i).Find(kPlaceholder));
    // "%<longest + 5>s": the names right-aligned in one column, so every field lines up.
    const int column = longest + 5;
    const int lines = static_cast<int>(promptLines->GetSize());
    // The padded names end at one pixel column, whatever the font's widths, so the fields line up.
    int columnWidth = 0;
    for (int k = 0; k < lines; ++k) {
        const int at = promptLines->GetAt(k).Find(kPlaceholder);
        if (at < 0) continue;
        const CString name = promptLines->GetAt(k).Left(at);
        columnWidth = std::max(columnWidth, TextWidth(frame, CString(' ', std::max(0, column - name.GetLength())) + name));
    }
    for (int k = 0; k < lines; ++k) {
        const CString& line = promptLines->GetAt(k);
        const int top = LineTop(frame, k);
        Item* item = AddItem();
        const int at = line.Find(kPlaceholder);
        if (at < 0) {
            item->lead = line;
            item->leadRect = PlaceText(frame, line, frame.rect.left, top);
            continue;
        }
        const CString name = line.Left(at);
        item->lead = CString(' ', std::max(0, column - name.GetLength())) + name;
        item->leadRect = PlaceText(frame, item->lead, frame.rect.left, top);
        item->leadRect.OffsetRect(frame.rect.left + columnWidth - item->leadRect.right, 0);
        const int digitAt = at + kPlaceholderLength;
        const char digit = digitAt < line.GetLength() ? line[digitAt] : '\0';
        item->field = PlaceField(digit, item->leadRect.right, top);
        item->trail = line.Mid(std::min(digitAt + 1, line.GetLength()));
        item->trailRect = PlaceText(frame, item->trail, item->leadRect.right + m_cellWidth, top);
    }
    m_contentHeight = lines * m_lineHeight + (lines + 1) * frame.gap;
    EndLayout(frame, lines, focusFirst);
}

void CEditEidolon::LayoutFromText(const CString& wizardText, CExpressionMap* table, BOOL focusFirst) {
    const bool wasPrompts = m_pPromptLines != nullptr;
    m_pPromptLines = nullptr;
    // A text typed again in another letter case only is not taken.
    const CString joined = WithoutLineBreaks(wizardText);
    if (joined.CompareNoCase(m_wizardText) != 0) m_wizardText = joined;
    m_pTable = table;
    UpdateFields();
    if (m_hWnd == NULL) return;
    if (wasPrompts) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    Frame frame;
    if (!BeginLayout(m_wizardText.IsEmpty(), frame)) return;
    LayoutTextPieces(frame, m_wizardText, focusFirst);
}

// Every pass of the loops below takes text off the work copy or starts a new line from a
// non-empty one, so each layout ends.
void CEditEidolon::LayoutTextPieces(Frame& frame, CString work, BOOL focusFirst) {
    const int left = frame.rect.left, right = frame.rect.right, cell = m_cellWidth;
    int x = 0, k = 0;
    int at;
    while ((at = work.Find(kPlaceholder)) >= 0) {
        if (left + x >= right) ++k, x = 0;
        CString piece = work.Left(at);
        work = work.Mid(at);
        Item* item = AddItem();
        int top = LineTop(frame, k);
        const int pieceWidth = TextWidth(frame, piece);
        if (left + x + pieceWidth + cell > right) {
            if (piece.IsEmpty()) {
                // The field alone does not fit: on a new line, unless this one is new already.
                if (x > 0) ++k, x = 0, top = LineTop(frame, k);
            } else {
                const int length = piece.GetLength();
                int bytes = FittingBytes(length, pieceWidth, left + x + pieceWidth + cell - right);
                if (length > kPlaceholderLength) bytes += kPlaceholderLength;
                bytes = std::min(bytes, length);
                if (bytes <= 0) bytes = 2;
                CString rest;
                CString head = CutAtTokens(piece, bytes, rest);
                if (!head.IsEmpty() || x > 0) {
                    item->lead = head;
                    item->leadRect = PlaceText(frame, head, left + x, top);
                    work = rest + work;
                    ++k, x = 0;
                    continue;
                }
                piece = rest;  // nothing printable to cut: the piece goes on this new line whole
            }
        }
        item->lead = piece;
        item->leadRect = PlaceText(frame, piece, left + x, top);
        const char digit = work.GetLength() > kPlaceholderLength ? work[kPlaceholderLength] : '\0';
        item->field = PlaceField(digit, item->leadRect.right, top);
        work = work.Mid(std::min(kPlaceholderLength + 1, work.GetLength()));
        const int trailX = item->leadRect.right + cell;
        const int next = work.Find(kPlaceholder);
        if (next < 0) {
            x = trailX - left;
            if (left + x >= right) ++k, x = 0;
            break;
        }
        CString between = work.Left(next);
        work = work.Mid(next);
        const int betweenWidth = TextWidth(frame, between);
        if (trailX + betweenWidth <= right) {
            item->trail = between;
            item->trailRect = PlaceText(frame, between, trailX, top);
            x = item->trailRect.right - left;
            continue;
        }
        if (between.IsEmpty()) {
            ++k;
            item->trailRect = PlaceText(frame, between, trailX, LineTop(frame, k));
            x = item->trailRect.right - left;
            continue;
        }
        const int length = between.GetLength();
        const int average = std::max(1, betweenWidth / length);
        const int over = (trailX + betweenWidth - right) / average;
        int bytes = length - over - 1;
        if (over < kPlaceholderLength) bytes += kPlaceholderLength;
        bytes = std::min(bytes, length);
        if (bytes <= 2) {
            work = between + work;
        } else {
            CString rest;
            item->trail = CutAtTokens(between, bytes, rest);
            item->trailRect = PlaceText(frame, item->trail, trailX, top);
            work = rest + work;
        }
        ++k, x = 0;
    }
    while (!work.IsEmpty()) {
        Item* item = AddItem();
        const int top = LineTop(frame, k);
        const int width = TextWidth(frame, work);
        if (left + x + width <= right) {
            item->trail = work;
            item->trailRect = PlaceText(frame, work, left + x, top);
            break;
        }
        int bytes = FittingBytes(work.GetLength(), width, left + x + width - right);
        if (bytes <= 2) bytes = 4;
        CString rest;
        CString head = CutAtTokens(work, bytes, rest);
        if (head.IsEmpty() && !rest.IsEmpty() && rest.GetLength() >= work.GetLength()) head = work, rest.Empty();
        item->trail = head;
        item->trailRect = PlaceText(frame, head, left + x, top);
        work = rest;
        ++k, x = 0;
    }
    m_contentHeight = k * m_lineHeight + (k + 1) * frame.gap;
    EndLayout(frame, k + 1, focusFirst);
}
