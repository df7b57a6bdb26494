/*
 * Edits a document shown as placed pieces of text and boxes, translating between a point in a
 * node, an index into the BODY's joined text and an index into the joined shown text. Clicks go
 * from pixels through both indices to a point, which is handed to the editing object; the caret
 * and the selection are drawn by going the other way. Sync must run before m_placed is read, since
 * it lays out a document whose HTML has changed. Changed follows an edit or move with layout,
 * repainting, the caret and a notification. m_goalX, m_lineEnd and m_lineMoveEnd carry line moves
 * from one key to the next.
 */
#include "platform/html/HtmlEditCtrl.h"
#include <windowsx.h>
#include <imm.h>
#include <algorithm>
#include <climits>
#include <vector>
#include "platform/html/HtmlClipboardReader.h"
#include "platform/html/HtmlDomRange.h"

namespace {

// Text that is not placed as text runs must stay out of the joined text: ShownIndices would look
// for its characters among the shown ones and skip past those that belong to later text.
bool IsShown(const CHtmlDomNode& text)
{
    const CHtmlDomNode* p = text.Parent();
    return p == nullptr || (!p->IsRawTextElement() && p->TagName() != L"TITLE" && p->TagName() != L"TEXTAREA");
}

// The BODY's text nodes in reading order.
std::vector<CHtmlDomNode*> BodyTexts(const CHtmlDomDocument& doc)
{
    std::vector<CHtmlDomNode*> out;
    CHtmlDomNode* body = doc.Body();
    if (body == nullptr)
        return out;
    std::vector<std::pair<CHtmlDomNode*, size_t>> stack{{body, 0}};
    while (!stack.empty()) {
        // top refers into the stack, so the child index is advanced through it before emplace_back
        // can move the entries.
        auto& top = stack.back();
        if (top.second >= top.first->ChildCount()) {
            stack.pop_back();
            continue;
        }
        CHtmlDomNode* child = top.first->Child(top.second++);
        if (child->Type() == HtmlNodeType::Text && IsShown(*child))
            out.push_back(child);
        else if (child->ChildCount() > 0)
            stack.emplace_back(child, 0);
    }
    return out;
}

// The page's tables that are in no other table, in reading order (the layout's order).
std::vector<CHtmlDomNode*> OutermostTables(CHtmlDomDocument& doc)
{
    std::vector<CHtmlDomNode*> all, out;
    doc.CollectElements(L"TABLE", all);
    for (CHtmlDomNode* table : all) {
        // A TABLE at any height above excludes this one, whatever cells or sections lie between.
        // The position in the result is what HtmlPlaced::table is compared with.
        const CHtmlDomNode* p = table->Parent();
        while (p != nullptr && p->TagName() != L"TABLE")
            p = p->Parent();
        if (p == nullptr)
            out.push_back(table);
    }
    return out;
}

template <class T>
size_t IndexIn(const std::vector<T*>& list, const CHtmlDomNode* node)
{
    // A node that is not in the list gives list.size(), one past the last index; PaintOver relies
    // on this to match no piece.
    return static_cast<size_t>(std::find(list.begin(), list.end(), node) - list.begin());
}

// Decides which pieces count in a shown index. Code that adds up p.text.size() must skip the same
// pieces, or its indices drift away from those of ShownIndices.
bool IsTextRun(const HtmlPlaced& p) { return !p.text.empty() && p.image < 0 && p.field < 0 && !p.rule && !p.frame; }

constexpr int kRevealMargin = 4;

// U+00A0 is not among them, as a non-breaking space does not collapse.
bool IsCollapsible(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f'; }

}  // namespace

// The layout shows the text with runs of white space collapsed, spaces at a line's wrap
// dropped and white space between blocks left out: each character index of the document's
// text is matched to the index of the shown character it stands before.
std::vector<size_t> CHtmlEditCtrl::ShownIndices(std::vector<size_t>* nodeEnds) const
{
    std::wstring shown;
    for (const HtmlPlaced& p : m_placed)
        if (IsTextRun(p))
            shown += p.text;
    std::wstring text;
    for (CHtmlDomNode* t : BodyTexts(*m_model)) {
        text += t->Data();
        // Running totals: each entry is the text index at which one node ends and the next begins.
        if (nodeEnds != nullptr)
            nodeEnds->push_back(text.size());
    }
    // One entry more than there are characters, for the end of the text, so the map is never
    // empty. Entries do not decrease. Text "a  b" shown as "a b" gives 0, 1, 2, 2, 3: both
    // positions around the second space stand before the shown 'b'.
    std::vector<size_t> map(text.size() + 1, 0);
    size_t j = 0;
    for (size_t i = 0; i < text.size();) {
        const wchar_t d = text[i];
        // A match is tried before white space is skipped, and a line break or tab in the text may
        // match a shown space.
        if (j < shown.size() && (d == shown[j] || (IsCollapsible(d) && shown[j] == L' '))) {
            ++i;
            ++j;
        } else if (IsCollapsible(d) || j >= shown.size()) {
            ++i;  // not shown
        } else {
            // The text index stays while the shown one moves on, and its entry is raised. With
            // text "x" shown as "1.x", entry 0 becomes 2, so a caret before the 'x' shows after
            // the mark.
            ++j;  // shown but not the document's (a list's mark)
            map[i] = j;
            continue;
        }
        map[i] = j;
    }
    return map;
}

size_t CHtmlEditCtrl::ShownIndexOf(size_t textIndex) const
{
    const std::vector<size_t> map = ShownIndices(nullptr);
    // An index beyond the text is taken as its end.
    return map[std::min(textIndex, map.size() - 1)];
}

size_t CHtmlEditCtrl::TextIndexOfShown(size_t shownIndex, bool lineStart) const
{
    std::vector<size_t> nodeEnds;
    const std::vector<size_t> map = ShownIndices(&nodeEnds);
    if (lineStart) {
        // Right before the character shown first on the line.
        size_t i = 0;
        // Takes the last text index that maps to no more than shownIndex. For nodes "ab", "\n" and
        // "cd" the map is 0, 1, 2, 2, 3, 4, so shown index 2 gives 3, right before the 'c'.
        while (i + 1 < map.size() && map[i + 1] <= shownIndex)
            ++i;
        return i;
    }
    // Takes the first text index that reaches shownIndex. In the same example shown index 2 gives
    // 2, after the 'b', and the loop below stays there because the node ends at 2.
    size_t i = 0;
    while (i + 1 < map.size() && map[i] < shownIndex)
        ++i;
    // Past collapsed white space of the same text node: the caret goes before what is shown
    // next, not into the white space between two blocks.
    while (i + 1 < map.size() && map[i + 1] == map[i] && std::find(nodeEnds.begin(), nodeEnds.end(), i) == nodeEnds.end())
        ++i;
    return i;
}

void CHtmlEditCtrl::SetModel(CHtmlDomDocument* document, CHtmlDomEditing* editing)
{
    m_model = document;
    m_editing = editing;
    // With no HTML remembered, the next Sync does not treat the page as an edit of the previous
    // one.
    m_rendered.clear();
}

void CHtmlEditCtrl::DocumentLoaded()
{
    // The flag waits for the next Sync, which then shows the page as new; nothing is laid out
    // here. A goal of -1 means none, and clearing m_lineMoveEnd lets go of a node of the old
    // document.
    m_newDocument = true;
    m_goalX = -1;
    m_lineMoveEnd = {};
}

bool CHtmlEditCtrl::IsDesignMode() const { return m_model != nullptr && m_model->GetDesignMode() == L"On"; }

void CHtmlEditCtrl::Sync()
{
    if (m_model == nullptr)
        return;
    // The whole document is serialized at each call and compared with what was last shown, so
    // changes made by any route are noticed and an unchanged page costs no layout. A document
    // without a top element counts as empty text.
    CHtmlDomNode* top = m_model->DocumentElement();
    std::wstring html = top != nullptr ? top->OuterHTML() : std::wstring();
    if (html != m_rendered) {
        // After an edit only what changed is laid out again, and the view stays where it is.
        ShowText(html, m_model->GetURL(), !m_newDocument && !m_rendered.empty());
        // Stored after ShowText, which needs both the new HTML and the knowledge of whether
        // something was shown before.
        m_rendered = std::move(html);
    }
    m_newDocument = false;
}

void CHtmlEditCtrl::Changed()
{
    // Layout comes before the caret, and the notification last, so its receiver finds the view up
    // to date. Mere selection moves come through here too, as the selection is part of what is
    // painted.
    Sync();
    Invalidate(FALSE);
    PlaceEditCaret(true);
    NMHDR hdr = {};
    Notify(hdr, HTMLN_EDITUPDATE);
}

size_t CHtmlEditCtrl::TextIndexOf(const HtmlDomPoint& point) const
{
    size_t index = 0;
    for (CHtmlDomNode* t : BodyTexts(*m_model)) {
        // An offset past the node's text counts as its end.
        if (t == point.node.Get())
            return index + std::min(point.offset, t->Data().size());
        // A point in an element, or in text that is not listed, takes the start of the first
        // listed text at or after it. With paragraphs "ab" and "cd", the point (BODY, 1) gives 2.
        // A point without a node runs through to the end of the text.
        if (point.node && CHtmlDomRange::Compare(point, {t, 0}) <= 0)
            return index;
        index += t->Data().size();
    }
    return index;
}

HtmlDomPoint CHtmlEditCtrl::PointOfTextIndex(size_t index, bool later) const
{
    const std::vector<CHtmlDomNode*> texts = BodyTexts(*m_model);
    size_t at = 0;
    for (size_t n = 0; n < texts.size(); ++n) {
        CHtmlDomNode* t = texts[n];
        // An index on a boundary fits two nodes, and later chooses. For "ab" and "cd", index 2 is
        // the end of "ab", or the start of "cd" when later is set. The last node takes its own end
        // in both cases.
        if (index < at + t->Data().size() || (index == at + t->Data().size() && (!later || n + 1 == texts.size())))
            return {t, index - at};
        at += t->Data().size();
    }
    // An index beyond the text means its end; callers pass static_cast<size_t>(-1) for that.
    if (!texts.empty())
        return {texts.back(), texts.back()->Data().size()};
    CHtmlDomNode* body = m_model->Body();
    // Without text the caret goes inside a leading P, otherwise to the start of the BODY. With no
    // BODY the point has no node, which callers test for.
    if (body != nullptr && body->ChildCount() > 0 && body->Child(0)->TagName() == L"P")
        return {body->Child(0), 0};
    return {body, 0};
}

HtmlDomPoint CHtmlEditCtrl::PointAt(CPoint client)
{
    if (m_model == nullptr)
        return {};
    Sync();
    // Pieces are placed in page coordinates; the view scrolls vertically, so only y is shifted.
    const CPoint page(client.x, client.y + m_scrollY);
    size_t index = 0;
    size_t best = 0;
    bool bestStartsRun = false;
    long bestDistance = -1;
    HDC dc = ::GetDC(m_hWnd);
    for (const HtmlPlaced& p : m_placed) {
        if (!IsTextRun(p))
            continue;
        // The distance is 0 inside the piece and grows outside it. The bottom edge already belongs
        // to what is below, hence the 1 added there.
        const long dy = page.y < p.rect.top ? p.rect.top - page.y : page.y >= p.rect.bottom ? page.y - p.rect.bottom + 1 : 0;
        const long dx = page.x < p.rect.left ? p.rect.left - page.x : page.x > p.rect.right ? page.x - p.rect.right : 0;
        // The weight makes the nearest line win over the nearest column: a piece 300 pixels aside
        // on the same line scores 300, one a single pixel above scores 10000. On a tie the earlier
        // piece stays.
        const long distance = dy * 10000 + dx;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            HGDIOBJ old = ::SelectObject(dc, FontFor(p));
            size_t k = 0;
            // Stops at the first character whose middle lies right of x. For a character from 10
            // to 18, x = 13 puts the caret before it and x = 14 after it.
            while (k < p.text.size()) {
                SIZE extent = {};
                ::GetTextExtentPoint32W(dc, p.text.c_str(), static_cast<int>(k + 1), &extent);
                SIZE before = {};
                ::GetTextExtentPoint32W(dc, p.text.c_str(), static_cast<int>(k), &before);
                if (p.rect.left + (before.cx + extent.cx) / 2 > page.x)
                    break;
                ++k;
            }
            ::SelectObject(dc, old);
            best = index + k;
            // At the start of a piece the caret belongs to the text that begins there, so the flag
            // steers both the index lookup and the choice of node below.
            bestStartsRun = k == 0;
        }
        index += p.text.size();
    }
    ::ReleaseDC(m_hWnd, dc);
    return PointOfTextIndex(TextIndexOfShown(best, bestStartsRun), bestStartsRun);
}

void CHtmlEditCtrl::PlaceComposition()
{
    // The input method's window opens at the caret, not at the window's corner.
    if (m_model == nullptr || m_model->GetSelectionKind() != HtmlSelectionKind::Text)
        return;
    HIMC context = ::ImmGetContext(m_hWnd);
    if (context == NULL)
        return;
    // CaretBox answers in page coordinates, while the composition window is placed in client
    // coordinates, hence the scroll offset below.
    const CRect where = CaretBox();
    COMPOSITIONFORM form = {};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = {where.left, where.top - m_scrollY};
    ::ImmSetCompositionWindow(context, &form);
    ::ImmReleaseContext(m_hWnd, context);
}

void CHtmlEditCtrl::PlaceEditCaret(bool reveal)
{
    // Outside design mode, without the focus or without a text selection there is no caret.
    // m_hasCaret keeps this from destroying a caret that was not created here.
    if (m_model == nullptr || !IsDesignMode() || ::GetFocus() != m_hWnd ||
        m_model->GetSelectionKind() != HtmlSelectionKind::Text) {
        if (m_hasCaret)
            ::DestroyCaret();
        m_hasCaret = false;
        return;
    }
    const CRect where = CaretBox();
    if (reveal) {
        // An edit or a move out of the view brings the caret back into it.
        CRect client;
        GetClientRect(&client);
        // Scrolls just far enough, plus the margin. ScrollTo may change m_scrollY, so the caret's
        // position is computed after this.
        if (where.top < m_scrollY)
            ScrollTo(where.top - kRevealMargin);
        else if (where.bottom > m_scrollY + client.Height())
            ScrollTo(where.bottom - client.Height() + kRevealMargin);
    }
    // The caret is made anew each time because its height follows the line it stands on; 12 pixels
    // is the least.
    if (m_hasCaret)
        ::DestroyCaret();
    m_hasCaret = ::CreateCaret(m_hWnd, NULL, 1, std::max<int>(where.Height(), 12)) != FALSE;
    ::SetCaretPos(where.left, where.top - m_scrollY);
    ::ShowCaret(m_hWnd);
}

CRect CHtmlEditCtrl::CaretBox(size_t* run)
{
    Sync();
    const HtmlDomPoint end = Focus();
    // From the selection's moving end to its text index, then to its shown index.
    const size_t caret = ShownIndexOf(TextIndexOf(end));
    // Where one run ends and the next begins, a caret before a character of its node shows
    // at the next run's start (the next line's, the next paragraph's), unless Up or Down put
    // it at the end of a line.
    const bool next = !(m_lineEnd && LineMoveHolds()) && end.node && end.node->Type() == HtmlNodeType::Text &&
                      end.offset < end.node->Data().size();
    size_t index = 0;
    // The box used when no text is placed, as in an empty document.
    CRect where(4, 4, 5, 20);
    // m_placed.size() stands for "on no run".
    if (run != nullptr)
        *run = m_placed.size();
    HDC dc = ::GetDC(m_hWnd);
    for (const HtmlPlaced& p : m_placed) {
        if (!IsTextRun(p))
            continue;
        // Set for each run passed, so a caret beyond all of them is reported on the last one.
        if (run != nullptr)
            *run = static_cast<size_t>(&p - m_placed.data());
        // With runs "ab" and "cd", caret 2 fits both: next false gives the right edge of "ab",
        // next true moves on and gives the left edge of "cd".
        if (caret < index + p.text.size() || (caret == index + p.text.size() && !next)) {
            HGDIOBJ old = ::SelectObject(dc, FontFor(p));
            SIZE extent = {};
            ::GetTextExtentPoint32W(dc, p.text.c_str(), static_cast<int>(caret - index), &extent);
            ::SelectObject(dc, old);
            where = CRect(p.rect.left + extent.cx, p.rect.top, p.rect.left + extent.cx + 1, p.rect.bottom);
            break;
        }
        index += p.text.size();
        where = CRect(p.rect.right, p.rect.top, p.rect.right + 1, p.rect.bottom);
    }
    ::ReleaseDC(m_hWnd, dc);
    return where;
}

std::vector<CHtmlEditCtrl::Line> CHtmlEditCtrl::Lines() const
{
    std::vector<Line> lines;
    for (size_t k = 0; k < m_placed.size(); ++k) {
        const HtmlPlaced& p = m_placed[k];
        if (!IsTextRun(p))
            continue;
        // The pieces of a line share its bottom and the paragraph's box.
        if (!lines.empty()) {
            Line& last = lines.back();
            // last.last is one past the line's latest text run, so this is that run. Other pieces
            // may lie inside the range, which is why readers of a line test IsTextRun again.
            const HtmlPlaced& q = m_placed[last.last - 1];
            // A piece that starts left of the one before it opens a new line even when the bottoms
            // agree.
            if (q.rect.bottom == p.rect.bottom && q.boxLeft == p.boxLeft && q.boxRight == p.boxRight &&
                p.rect.left >= q.rect.left) {
                last.last = k + 1;
                // Pieces in larger fonts reach higher from the same bottom, so the line's top is
                // the highest of them.
                last.top = std::min<int>(last.top, p.rect.top);
                continue;
            }
        }
        lines.push_back({k, k + 1, p.rect.top, p.rect.bottom, p.boxLeft, p.boxRight});
    }
    return lines;
}

void CHtmlEditCtrl::MoveLine(int direction, bool extend)
{
    Sync();
    // From an object or no selection, Up goes to the start of the text and Down to its end.
    if (m_model->GetSelectionKind() != HtmlSelectionKind::Text) {
        const HtmlDomPoint end = PointOfTextIndex(direction < 0 ? 0 : static_cast<size_t>(-1));
        Select(end, end);
        return;
    }
    // The goal holds while the caret stays where the last Up or Down put it.
    if (!LineMoveHolds()) {
        m_goalX = -1;
        m_lineEnd = false;
    }
    size_t run = 0;
    const CRect box = CaretBox(&run);
    if (m_goalX < 0)
        m_goalX = box.left;
    // Built after CaretBox, since run and the lines' ranges must index the same layout.
    const std::vector<Line> lines = Lines();
    // The line the caret is on, then the nearest one above or below it, in the caret's
    // column first (a table's cells side by side): the line's paragraph box holds the x.
    const Line* current = nullptr;
    for (const Line& line : lines)
        if (run >= line.first && run < line.last)
            current = &line;
    const int top = current != nullptr ? current->top : box.top;
    const int bottom = current != nullptr ? current->bottom : box.bottom;
    const Line* best = nullptr;
    bool bestHolds = false;
    for (const Line& line : lines) {
        // Going down, a line qualifies if its middle is not above the current bottom. With the
        // current line at 20 to 40, one at 40 to 60 (middle 50) qualifies, while a neighbouring
        // cell's line at 22 to 42 (middle 32) does not. Going up is the mirror image.
        const int middle = (line.top + line.bottom) / 2;
        if (&line == current || (direction > 0 ? middle < bottom : middle > top))
            continue;
        // A line whose box contains the goal beats one whose box does not, even if it is farther
        // away. Among equals the vertically nearest wins, then the one whose box starts closest to
        // the goal.
        const bool holds = line.boxLeft <= m_goalX && m_goalX <= line.boxRight;
        const bool nearer = best == nullptr ||
                            (direction > 0 ? line.top < best->top : line.bottom > best->bottom) ||
                            ((direction > 0 ? line.top == best->top : line.bottom == best->bottom) &&
                             std::abs(line.boxLeft - m_goalX) < std::abs(best->boxLeft - m_goalX));
        if (best == nullptr || (holds && !bestHolds) || (holds == bestHolds && nearer)) {
            best = &line;
            bestHolds = holds;
        }
    }
    // Read before Select, which replaces both ends.
    const HtmlDomPoint anchor = Anchor();
    HtmlDomPoint at;
    // Cleared for the case without a target line; PointOnLine sets it anew.
    m_lineEnd = false;
    if (best == nullptr) {
        // No line above or below: the start or the end of the text.
        at = PointOfTextIndex(direction < 0 ? 0 : static_cast<size_t>(-1));
    } else {
        at = PointOnLine(*best, m_goalX);
    }
    if (!at.node)
        return;
    if (extend && anchor.node)
        Select(anchor, at);
    else
        Select(at, at);
    // Read back from the selection, not copied from at, because LineMoveHolds compares it with
    // Focus.
    m_lineMoveEnd = Focus();
}

HtmlDomPoint CHtmlEditCtrl::Anchor() const
{
    HtmlDomPoint anchor, focus;
    m_editing->GetEnds(anchor, focus);
    return anchor;
}

HtmlDomPoint CHtmlEditCtrl::Focus() const
{
    HtmlDomPoint anchor, focus;
    m_editing->GetEnds(anchor, focus);
    return focus;
}

void CHtmlEditCtrl::Select(const HtmlDomPoint& anchor, const HtmlDomPoint& focus) { m_editing->MoveTo(anchor, focus); }

// True while the selection's moving end is where the last line move left it. A move made by other
// means changes that end, so the stored goal and line end lapse without being reset there.
bool CHtmlEditCtrl::LineMoveHolds() const
{
    const HtmlDomPoint end = Focus();
    return m_lineMoveEnd.node && end.node.Get() == m_lineMoveEnd.node.Get() && end.offset == m_lineMoveEnd.offset;
}

void CHtmlEditCtrl::MoveToLineEdge(int direction, bool extend, bool wholeText)
{
    Sync();
    if (m_model->GetSelectionKind() != HtmlSelectionKind::Text) {
        direction < 0 ? m_editing->Home(extend) : m_editing->End(extend);
        return;
    }
    HtmlDomPoint at;
    // wholeText goes to the text's start or end, past all lines.
    if (wholeText) {
        at = PointOfTextIndex(direction < 0 ? 0 : static_cast<size_t>(-1));
    } else {
        size_t run = 0;
        // Called for the run it reports; the box itself is not needed.
        CaretBox(&run);
        const std::vector<Line> lines = Lines();
        const Line* current = nullptr;
        for (const Line& line : lines)
            if (run >= line.first && run < line.last)
                current = &line;
        // With no text placed there is no line to go by, so the editing object decides.
        if (current == nullptr) {
            direction < 0 ? m_editing->Home(extend) : m_editing->End(extend);
            return;
        }
        // The shown line's start or end, not the paragraph's.
        at = PointOnLine(*current, direction < 0 ? INT_MIN : INT_MAX);
    }
    if (!at.node)
        return;
    const HtmlDomPoint anchor = Anchor();
    if (extend && anchor.node)
        Select(anchor, at);
    else
        Select(at, at);
    // Without this the line end noted by PointOnLine would not hold, and CaretBox would show the
    // caret of a wrapped line at the start of the next.
    m_lineMoveEnd = Focus();
}

HtmlDomPoint CHtmlEditCtrl::PointOnLine(const Line& line, int x)
{
    size_t index = 0;  // the shown index of the line's first character
    for (size_t k = 0; k < line.first; ++k)
        if (IsTextRun(m_placed[k]))
            index += m_placed[k].text.size();
    HDC dc = ::GetDC(m_hWnd);
    size_t best = index;
    bool startsRun = true;
    bool atEnd = false;
    for (size_t k = line.first; k < line.last; ++k) {
        const HtmlPlaced& p = m_placed[k];
        if (!IsTextRun(p))
            continue;
        const bool last = k + 1 == line.last;
        // The last run starting at or before x decides, and the first run is taken in any case. So
        // INT_MIN gives the line's first character and INT_MAX its end.
        if (x >= p.rect.left || k == line.first) {
            HGDIOBJ old = ::SelectObject(dc, FontFor(p));
            size_t c = 0;
            SIZE before = {};
            while (c < p.text.size()) {
                SIZE extent = {};
                ::GetTextExtentPoint32W(dc, p.text.c_str(), static_cast<int>(c + 1), &extent);
                // Compares x with the middle of each character, as PointAt does; before is the
                // width up to this character, kept from the previous round.
                if (p.rect.left + (before.cx + extent.cx) / 2 > x)
                    break;
                before = extent;
                ++c;
            }
            ::SelectObject(dc, old);
            best = index + c;
            startsRun = c == 0;
            // True only behind the last character of the line's last run, not at the end of a run
            // inside the line.
            atEnd = last && c == p.text.size();
        }
        index += p.text.size();
    }
    ::ReleaseDC(m_hWnd, dc);
    // At the end of a line that wraps, the caret stays on it rather than at the next's start.
    m_lineEnd = atEnd;
    // TextIndexOfShown and PointOfTextIndex both need to know whether the caret opens a run, to
    // choose the side of a node boundary.
    return PointOfTextIndex(TextIndexOfShown(best, startsRun), startsRun);
}

void CHtmlEditCtrl::PaintOver(HDC dc)
{
    if (m_model == nullptr || !IsDesignMode())
        return;
    if (m_model->GetSelectionKind() == HtmlSelectionKind::Text) {
        const HtmlDomPoint& start = m_model->SelectionStart();
        const HtmlDomPoint& end = m_model->SelectionEnd();
        if (start.node.Get() == end.node.Get() && start.offset == end.offset)
            return;  // a caret only
        size_t a = ShownIndexOf(TextIndexOf(m_model->SelectionStart()));
        size_t b = ShownIndexOf(TextIndexOf(m_model->SelectionEnd()));
        if (a > b)
            std::swap(a, b);
        // Two different points can have the same shown index, as around collapsed white space;
        // then there is nothing to invert.
        if (a == b)
            return;
        // The selected characters of each piece shown inverted.
        size_t index = 0;
        for (const HtmlPlaced& p : m_placed) {
            if (!IsTextRun(p))
                continue;
            // The part of this run inside the selection. For a selection from 3 to 8 and a run
            // from 5 to 10 it is 5 to 8, so the widths of 0 and 3 characters give the box.
            const size_t from = std::max(a, index), to = std::min(b, index + p.text.size());
            if (from < to) {
                HGDIOBJ old = ::SelectObject(dc, FontFor(p));
                SIZE left = {}, right = {};
                ::GetTextExtentPoint32W(dc, p.text.c_str(), static_cast<int>(from - index), &left);
                ::GetTextExtentPoint32W(dc, p.text.c_str(), static_cast<int>(to - index), &right);
                ::SelectObject(dc, old);
                const RECT box = {p.rect.left + left.cx, p.rect.top - m_scrollY, p.rect.left + right.cx,
                                  p.rect.bottom - m_scrollY};
                ::InvertRect(dc, &box);
            }
            index += p.text.size();
            // Later runs lie wholly behind the selection.
            if (index >= b)
                break;
        }
        return;
    }
    if (m_model->GetSelectionKind() != HtmlSelectionKind::Control)
        return;
    // A selected picture, rule or table framed as the object it is.
    std::vector<CHtmlDomNode*> images, rules;
    m_model->CollectElements(L"IMG", images);
    m_model->CollectElements(L"HR", rules);
    const std::vector<CHtmlDomNode*> tables = OutermostTables(*m_model);
    for (const auto& control : m_model->SelectedControls()) {
        // Pieces name an image or a table by its number in document order, so each selected node
        // is turned into such a number first. Rules carry no number and are counted during the
        // loop.
        const size_t image = IndexIn(images, control.Get());
        const size_t rule = IndexIn(rules, control.Get());
        const size_t table = IndexIn(tables, control.Get());
        CRect box(0, 0, 0, 0);
        bool found = false;
        size_t rulesSeen = 0;
        for (const HtmlPlaced& p : m_placed) {
            const bool mine = (p.image >= 0 && static_cast<size_t>(p.image) == image) ||
                              (p.rule && rulesSeen == rule) || (p.frame && p.table >= 0 && static_cast<size_t>(p.table) == table);
            // Raised after the test, so the first rule is number 0.
            rulesSeen += p.rule;
            // An object may consist of several pieces; the box grows to cover them all.
            if (mine)
                box = !found ? p.rect : CRect(std::min(box.left, p.rect.left), std::min(box.top, p.rect.top),
                                              std::max(box.right, p.rect.right), std::max(box.bottom, p.rect.bottom));
            found = found || mine;
        }
        if (!found)
            continue;
        box.OffsetRect(0, -m_scrollY);
        // Two frames one pixel wide, 2 and 1 pixels outside the object, make a border of two
        // pixels that leaves the object uncovered.
        box.InflateRect(2, 2);
        HBRUSH mark = ::CreateSolidBrush(RGB(0, 0, 0));
        ::FrameRect(dc, &box, mark);
        box.InflateRect(-1, -1);
        ::FrameRect(dc, &box, mark);
        ::DeleteObject(mark);
    }
}

void CHtmlEditCtrl::MovePage(int direction, bool extend)
{
    if (m_model->GetSelectionKind() != HtmlSelectionKind::Text) {
        // From an object or nothing the caret starts at the page's first or last text.
        const HtmlDomPoint end = PointOfTextIndex(direction < 0 ? 0 : static_cast<size_t>(-1));
        Select(end, end);
    }
    CRect client;
    GetClientRect(&client);
    // A page is 16 pixels less than the view, so a strip of the old view stays visible: 400 pixels
    // give 384. A very low view still moves by 16.
    const int page = std::max<int>(16, client.Height() - 16);
    // The caret's box and the anchor are taken before scrolling and selecting change the view and
    // the ends.
    const CRect box = CaretBox();
    const HtmlDomPoint anchor = Anchor();
    // The target below uses m_scrollY as this call leaves it. With the caret's middle at 100 and a
    // page of 384 scrolled in full from 0, the client y is 100 + 384 - 384 = 100, the same height
    // in the view.
    ScrollTo(m_scrollY + direction * page);
    // The point a page away, in the scrolled view's coordinates.
    const HtmlDomPoint at = PointAt(CPoint(box.left, box.CenterPoint().y + direction * page - m_scrollY));
    if (!at.node)
        return;
    if (extend && anchor.node)
        Select(anchor, at);
    else
        Select(at, at);
}

BOOL CHtmlEditCtrl::Paste()
{
    if (m_model == nullptr || !IsDesignMode())
        return FALSE;
    std::wstring html;
    if (!ReadClipboardHtml(html))
        return FALSE;
    // With nothing selected the paste goes to the end of the text.
    if (m_model->GetSelectionKind() == HtmlSelectionKind::None) {
        const HtmlDomPoint end = PointOfTextIndex(static_cast<size_t>(-1));
        Select(end, end);
    }
    const BOOL done = m_editing != nullptr && m_editing->PasteHTML(html);
    Changed();
    return done;
}

bool CHtmlEditCtrl::OnDesignKey(UINT key)
{
    // The result tells WindowProc whether the key was used up; an unused key goes on to the base
    // class.
    const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // Up and Down keep their x; Home and End start from the line the caret shows on.
    if (key != VK_UP && key != VK_DOWN && key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU)
        m_goalX = -1;
    // Shift and Control send key messages of their own before the key they modify, so they must
    // not reset the state. Home and End keep m_lineEnd because CaretBox still needs it to find the
    // current line.
    if (key != VK_UP && key != VK_DOWN && key != VK_HOME && key != VK_END && key != VK_SHIFT && key != VK_CONTROL &&
        key != VK_MENU)
        m_lineEnd = false;
    switch (key) {
    case VK_LEFT: m_editing->MoveLeft(shift); break;
    case VK_RIGHT: m_editing->MoveRight(shift); break;
    case VK_UP:
    case VK_DOWN:
        MoveLine(key == VK_UP ? -1 : 1, shift);
        Changed();
        return true;
    case VK_HOME:
    case VK_END:
        // Control extends the move from the line's edge to the edge of the whole text.
        MoveToLineEdge(key == VK_HOME ? -1 : 1, shift, (::GetKeyState(VK_CONTROL) & 0x8000) != 0);
        break;
    case VK_PRIOR: MovePage(-1, shift); break;
    case VK_NEXT: MovePage(1, shift); break;
    case VK_DELETE: m_editing->Delete(); break;
    default: return false;
    }
    Changed();
    return true;
}

void CHtmlEditCtrl::OnDesignClick(CPoint point, bool extend, bool word)
{
    m_goalX = -1;
    m_lineEnd = false;
    // The hit tests below read m_placed, which must match the document first.
    Sync();
    const CPoint page(point.x, point.y + m_scrollY);
    // A picture or a rule is selected as an object.
    int images = 0, rules = 0;
    for (const HtmlPlaced& p : m_placed) {
        if (p.rect.PtInRect(page) && (p.image >= 0 || p.rule)) {
            std::vector<CHtmlDomNode*> found;
            m_model->CollectElements(p.image >= 0 ? L"IMG" : L"HR", found);
            // An image piece carries its own number; a rule's number is the count of rules passed
            // so far.
            const size_t which = static_cast<size_t>(p.image >= 0 ? p.image : rules);
            if (which < found.size()) {
                m_model->SetControlSelection({found[which]});
                Changed();
                // Returns at once, because Changed may lay the page out again while this loop runs
                // over m_placed.
                return;
            }
        }
        images += p.image >= 0;
        rules += p.rule;
    }
    // A click on a table's border selects the table.
    for (const HtmlPlaced& p : m_placed) {
        if (!p.frame || p.table < 0)
            continue;
        // The border can be hit one pixel to either side of its line. With left 10 and right 110,
        // x hits at 9 to 11 and at 108 to 110; the other coordinate must lie within the table's
        // extent.
        const bool insideX = page.x >= p.rect.left - 1 && page.x <= p.rect.right;
        const bool insideY = page.y >= p.rect.top - 1 && page.y <= p.rect.bottom;
        const bool onX = std::abs(page.x - p.rect.left) <= 1 || std::abs(page.x - (p.rect.right - 1)) <= 1;
        const bool onY = std::abs(page.y - p.rect.top) <= 1 || std::abs(page.y - (p.rect.bottom - 1)) <= 1;
        if ((onX && insideY) || (onY && insideX)) {
            const std::vector<CHtmlDomNode*> tables = OutermostTables(*m_model);
            if (static_cast<size_t>(p.table) < tables.size()) {
                m_model->SetControlSelection({tables[p.table]});
                Changed();
                return;
            }
        }
    }
    HtmlDomPoint at = PointAt(point);
    if (!at.node)
        return;
    if (word && at.node->Type() == HtmlNodeType::Text) {
        const std::wstring& data = at.node->Data();
        // A word runs between spaces or non-breaking spaces and stays within its text node. In
        // "one two", offset 5 selects 4 to 7; offset 3, before the space, selects "one".
        size_t b = std::min(at.offset, data.size()), e = b;
        while (b > 0 && data[b - 1] != L' ' && data[b - 1] != 0xA0)
            --b;
        while (e < data.size() && data[e] != L' ' && data[e] != 0xA0)
            ++e;
        Select({at.node, b}, {at.node, e});
    } else if (extend && m_model->GetSelectionKind() == HtmlSelectionKind::Text) {
        // Shift keeps the anchor and moves the other end to the click.
        const HtmlDomPoint anchor = Anchor();
        Select(anchor, at);
    } else {
        Select(at, at);
    }
    Changed();
}

LRESULT CHtmlEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a document and an editing object the control acts as its base class; the handlers
    // below use both unchecked.
    if (m_model == nullptr || m_editing == nullptr)
        return CHtmlCtrl::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        // The document may have been changed since the last layout, so it is brought up to date
        // before the base class paints.
        Sync();
        break;
    case WM_CONTEXTMENU: {
        NMHTMLCONTEXTMENU nm = {};
        // WM_CONTEXTMENU carries screen coordinates, and they are passed on as such.
        nm.point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        Notify(nm.hdr, HTMLN_CONTEXTMENU);
        return 0;
    }
    case WM_RBUTTONUP:
        // The context menu request comes as WM_CONTEXTMENU, which the editor may swallow.
        return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The base class handles the focus change first; the caret is then created or removed to
        // suit.
        const LRESULT r = CHtmlCtrl::WindowProc(message, wParam, lParam);
        PlaceEditCaret();
        return r;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kHtmlCmdPaste) {
            Paste();
            return 0;
        }
        break;
    default:
        break;
    }
    // From here on the messages edit, so outside design mode they go to the base class.
    if (!IsDesignMode())
        return CHtmlCtrl::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The focus comes first, since PlaceEditCaret shows no caret without it. The capture keeps
        // a drag coming here when the pointer leaves the window.
        SetFocus();
        ::SetCapture(m_hWnd);
        OnDesignClick(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), (wParam & MK_SHIFT) != 0,
                      message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        // The capture test ignores a drag begun elsewhere, and the test for text keeps a pressed
        // picture or table from turning into a text selection.
        if ((wParam & MK_LBUTTON) != 0 && ::GetCapture() == m_hWnd &&
            m_model->GetSelectionKind() == HtmlSelectionKind::Text) {
            const HtmlDomPoint anchor = Anchor();
            const HtmlDomPoint at = PointAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            if (at.node) {
                Select(anchor, at);
                Changed();
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        return 0;
    case WM_KEYDOWN:
        if (OnDesignKey(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_IME_STARTCOMPOSITION:
        // Sets the place, then lets the base class start the composition.
        PlaceComposition();
        break;
    case WM_CHAR: {
        wchar_t c = static_cast<wchar_t>(wParam);
        // The window's procedure is an ANSI one: a GBK character comes as its two bytes, one
        // message each or both in one (the system's conversion of a wide character).
        if (c > 0x7F && c <= 0xFF) {
            // A lead byte is kept and nothing typed until its partner arrives: in GBK, 0xC4 waits
            // and 0xE3 then completes one character.
            if (m_leadByte == 0 && ::IsDBCSLeadByte(static_cast<BYTE>(c))) {
                m_leadByte = static_cast<char>(c);
                return 0;
            }
            // With a stored lead byte both bytes are converted; without one, the conversion starts
            // at bytes + 1 and takes a single byte.
            const char bytes[2] = {m_leadByte, static_cast<char>(c)};
            const int n = m_leadByte != 0 ? 2 : 1;
            // Stays 0 if the conversion fails, and a 0 is dropped by the tests below.
            wchar_t wide = 0;
            ::MultiByteToWideChar(CP_ACP, 0, n == 2 ? bytes : bytes + 1, n, &wide, 1);
            m_leadByte = 0;
            c = wide;
        } else if (c > 0xFF) {
            // The high byte is taken as the lead byte. The two are swapped when only the low one
            // can be a lead byte.
            char bytes[2] = {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
            if (!::IsDBCSLeadByte(static_cast<BYTE>(bytes[0])) && ::IsDBCSLeadByte(static_cast<BYTE>(bytes[1])))
                std::swap(bytes[0], bytes[1]);
            wchar_t wide = 0;
            ::MultiByteToWideChar(CP_ACP, 0, bytes, 2, &wide, 1);
            c = wide;
        }
        m_goalX = -1;
        m_lineEnd = false;
        // Backspace and Enter arrive here as characters, not through OnDesignKey. Other control
        // characters, Tab among them, are dropped without an update.
        if (c == L'\b')
            m_editing->Backspace();
        else if (c == L'\r')
            m_editing->Enter();
        else if (c >= 32 && c != 127)
            m_editing->TypeText(std::wstring(1, c));
        else
            return 0;
        Changed();
        return 0;
    }
    default:
        break;
    }
    return CHtmlCtrl::WindowProc(message, wParam, lParam);
}
