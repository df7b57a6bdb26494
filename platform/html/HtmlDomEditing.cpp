/*
 * Carries out editing commands on an HTML document tree: typing, paste, splitting and joining
 * blocks, caret moves, formatting, lists and undo. Key handlers and Exec lead to methods that read
 * the document's selection, change the tree, then set the selection again. A command that changes
 * the tree calls BeginStep before its first change, which stores a copy of the tree, and usually
 * EndStep after, which drops that copy if the markup came out the same. Undo and Redo swap the
 * whole tree for a stored copy, so node pointers don't outlive them and selections are stored as
 * index paths.
 */
#include "platform/html/HtmlDomEditing.h"
#include <algorithm>
#include "platform/html/HtmlDomRange.h"
#include "platform/html/HtmlDomWriter.h"

namespace {

using NodePtr = CHtmlDomPtr<CHtmlDomNode>;

// Null counts as not text, so the result of a lookup can be passed in without a check of its own.
bool IsText(const CHtmlDomNode* n) { return n != nullptr && n->Type() == HtmlNodeType::Text; }

// Tag names are compared exactly, in upper case. UL, OL, TABLE and TR are not in the set, so for
// text in a list item the block is the LI, and for text in a cell it is the TD or TH.
bool IsBlock(const CHtmlDomNode* n)
{
    static const wchar_t* const kBlocks[] = {L"P",  L"DIV", L"LI", L"H1", L"H2", L"H3", L"H4",   L"H5",
                                             L"H6", L"TD",  L"TH", L"BODY", L"PRE", L"CENTER", L"BLOCKQUOTE"};
    if (n == nullptr || !n->IsElement())
        return false;
    for (const wchar_t* b : kBlocks)
        if (n->TagName() == b)
            return true;
    return false;
}

// The search starts with n itself and ends at the innermost block. That can be BODY or a table
// cell, which callers treat apart from paragraphs, or null when no ancestor is a block.
CHtmlDomNode* BlockOf(CHtmlDomNode* n)
{
    while (n != nullptr && !IsBlock(n))
        n = n->Parent();
    return n;
}

// Document order without recursion.
CHtmlDomNode* NextInOrder(CHtmlDomNode* n, bool enter = true)
{
    // With enter false the content of n is skipped and the walk goes on behind it.
    if (enter && n->ChildCount() > 0)
        return n->Child(0);
    // Climbs until some ancestor has a next sibling. The result can therefore lie outside the
    // subtree where the walk began, and callers must set their own bound.
    while (n != nullptr) {
        if (CHtmlDomNode* s = n->NextSibling())
            return s;
        n = n->Parent();
    }
    return nullptr;
}

// The reverse of NextInOrder: a parent comes up only after all its children, so the step back goes
// to the deepest last descendant of the previous sibling, or to the parent if there is no such
// sibling.
CHtmlDomNode* PrevInOrder(CHtmlDomNode* n)
{
    if (CHtmlDomNode* s = n->PreviousSibling()) {
        while (s->ChildCount() > 0)
            s = s->Child(s->ChildCount() - 1);
        return s;
    }
    return n->Parent();
}

// The nearest text node before (after) n inside the same block.
CHtmlDomNode* TextNear(CHtmlDomNode* n, CHtmlDomNode* block, bool forward)
{
    // n itself is not examined, and going forward its content is skipped too. The walk ends once
    // it leaves block; going backward it climbs to block itself, which the last test catches.
    for (CHtmlDomNode* p = forward ? NextInOrder(n, false) : PrevInOrder(n); p != nullptr && block->IsAncestorOf(p) && p != block;
         p = forward ? NextInOrder(p) : PrevInOrder(p)) {
        // Empty text nodes are passed over, so callers may rely on a result with at least one
        // character.
        if (IsText(p) && !p->Data().empty())
            return p;
        // A line break ends the search: in "ab<BR>cd" nothing is found before "cd".
        if (p->IsElement() && p->TagName() == L"BR")
            return nullptr;
    }
    return nullptr;
}

// Copies one node without its children. The new node comes with a reference that the caller must
// release or adopt. Whatever is neither text nor comment is copied as an element with its
// attributes.
CHtmlDomNode* CloneShallow(const CHtmlDomNode& n)
{
    if (n.Type() == HtmlNodeType::Text)
        return CHtmlDomNode::CreateText(n.Data());
    if (n.Type() == HtmlNodeType::Comment)
        return CHtmlDomNode::CreateComment(n.Data());
    CHtmlDomNode* e = CHtmlDomNode::CreateElement(n.TagName());
    for (const auto& a : n.Attributes())
        e->SetAttribute(a.first, a.second);
    return e;
}

// Uses a work list in place of recursion, so deep nesting doesn't use up the call stack. The
// caller owns the reference to the returned root: Take adopts it, Restore releases it after
// attaching the copy.
CHtmlDomNode* CloneDeep(const CHtmlDomNode& root)
{
    CHtmlDomNode* top = CloneShallow(root);
    std::vector<std::pair<const CHtmlDomNode*, CHtmlDomNode*>> work{{&root, top}};
    while (!work.empty()) {
        auto [src, dst] = work.back();
        work.pop_back();
        // All children of one node are appended in index order before the next node is taken, so
        // sibling order is right although the list is worked from its end.
        for (size_t i = 0; i < src->ChildCount(); ++i) {
            CHtmlDomNode* c = CloneShallow(*src->Child(i));
            dst->AppendChild(c);
            // The parent now holds the child, so the reference from creation is given up; keeping
            // it would leak the node.
            c->Release();
            work.emplace_back(src->Child(i), c);
        }
    }
    return top;
}

// Describes a point by child indexes from the document down, with the offset last. For offset 3 in
// the first child of the second child of BODY, with BODY second in HTML and HTML first in the
// document, the path is 0, 1, 1, 0, 3. It is gathered from the bottom up and then reversed.
std::vector<size_t> PathOf(const HtmlDomPoint& p)
{
    std::vector<size_t> path{p.offset};
    for (const CHtmlDomNode* n = p.node.Get(); n != nullptr && n->Parent() != nullptr; n = n->Parent())
        path.push_back(n->IndexInParent());
    std::reverse(path.begin(), path.end());
    return path;
}

// The inverse of PathOf, for a tree of the same shape. An empty path gives a point without a node,
// which Restore takes as no selection.
HtmlDomPoint PointAt(CHtmlDomNode* doc, const std::vector<size_t>& path)
{
    if (path.empty())
        return {};
    CHtmlDomNode* n = doc;
    // The last entry is the offset, so the walk down stops one short of it.
    for (size_t i = 0; i + 1 < path.size() && n != nullptr; ++i)
        n = n->Child(path[i]);
    if (n == nullptr)
        return {};
    return {n, path.back()};
}

// Moves node and the siblings after it, in order, to the end of target.
void MoveTail(CHtmlDomNode* node, CHtmlDomNode* target)
{
    CHtmlDomNode* parent = node->Parent();
    const size_t from = node->IndexInParent();
    // The index stays fixed: each append takes the node out of its old parent, and the next
    // sibling slides into the same place.
    while (parent->ChildCount() > from)
        target->AppendChild(parent->Child(from));
}

}  // namespace

// The document gets a plain pointer to this object as its command target, which the destructor
// takes back. A null document is accepted here, but the editing methods need one.
CHtmlDomEditing::CHtmlDomEditing(CHtmlDomDocument* document) : m_doc(document)
{
    if (m_doc)
        m_doc->SetCommandTarget(this);
}

CHtmlDomEditing::~CHtmlDomEditing()
{
    if (m_doc)
        m_doc->SetCommandTarget(nullptr);
}

// The document knows a start and an end, but not which of them moves when a selection is extended.
// The remembered anchor and focus supply that.
void CHtmlDomEditing::CurrentEnds(HtmlDomPoint& anchor, HtmlDomPoint& focus) const
{
    const HtmlDomPoint& s = m_doc->SelectionStart();
    const HtmlDomPoint& e = m_doc->SelectionEnd();
    // The remembered ends count only if they match the document's selection, either way round.
    // With anchor 5 and focus 3 in one text and a document selection from 3 to 5, the second half
    // matches and the backward direction is kept. If neither half matches, the selection was
    // changed elsewhere and its start serves as anchor.
    const bool same = m_anchor.node && m_focus.node &&
                      ((m_anchor.node.Get() == s.node.Get() && m_anchor.offset == s.offset &&
                        m_focus.node.Get() == e.node.Get() && m_focus.offset == e.offset) ||
                       (m_focus.node.Get() == s.node.Get() && m_focus.offset == s.offset &&
                        m_anchor.node.Get() == e.node.Get() && m_anchor.offset == e.offset));
    if (same) {
        anchor = m_anchor;
        focus = m_focus;
    } else {
        anchor = s;
        focus = e;
    }
}

// Records the direction and sets the document's selection together, so that CurrentEnds can find
// them in agreement later.
void CHtmlDomEditing::SetSelection(const HtmlDomPoint& anchor, const HtmlDomPoint& focus)
{
    m_anchor = anchor;
    m_focus = focus;
    m_doc->SetTextSelection(anchor.node.Get(), anchor.offset, focus.node.Get(), focus.offset);
}

// The stored tree is a full copy, so later edits can't reach it. For a selection that isn't text
// both paths stay empty, and restoring the snapshot brings back no selection.
CHtmlDomEditing::Snapshot CHtmlDomEditing::Take() const
{
    Snapshot s;
    if (CHtmlDomNode* top = m_doc->DocumentElement())
        s.tree = NodePtr::Adopt(CloneDeep(*top));
    HtmlDomPoint anchor, focus;
    CurrentEnds(anchor, focus);
    if (m_doc->GetSelectionKind() == HtmlSelectionKind::Text) {
        s.anchor = PathOf(anchor);
        s.focus = PathOf(focus);
    }
    return s;
}

void CHtmlDomEditing::Restore(const Snapshot& s)
{
    // The selection points into the old tree, so it is cleared before that tree is taken down.
    m_doc->ClearSelection();
    m_doc->RemoveAllChildren();
    if (s.tree) {
        // A copy goes into the document, which leaves the snapshot's own tree detached and
        // unchanged.
        CHtmlDomNode* copy = CloneDeep(*s.tree);
        m_doc->AppendChild(copy);
        copy->Release();
    }
    // The paths can be resolved only now, when the new tree is in place.
    const HtmlDomPoint anchor = PointAt(m_doc.Get(), s.anchor);
    const HtmlDomPoint focus = PointAt(m_doc.Get(), s.focus);
    if (anchor.node && focus.node)
        SetSelection(anchor, focus);
    else
        m_anchor = m_focus = HtmlDomPoint();
}

// Must run before the first change to the tree, because it stores the state that Undo returns to.
// A new step also empties the redo list, whose states no longer follow from the present one.
void CHtmlDomEditing::BeginStep(bool typing)
{
    // Only the first key of a burst takes a snapshot: typing a, b and c in turn leaves one entry,
    // and one Undo removes all three. A caret move, Undo, Redo or another command ends the burst.
    if (typing && m_typing && !m_undo.empty())
        return;  // the burst goes on
    m_undo.push_back(Take());
    m_redo.clear();
    m_typing = typing;
}

// Closes a step and returns false if it was dropped. Typing steps are left alone, since the burst
// may still go on.
bool CHtmlDomEditing::EndStep()
{
    if (m_undo.empty() || m_typing)
        return true;
    CHtmlDomNode* top = m_doc->DocumentElement();
    const std::wstring now = top != nullptr ? top->OuterHTML() : std::wstring();
    const std::wstring before = m_undo.back().tree ? m_undo.back().tree->OuterHTML() : std::wstring();
    // Only markup is compared, so a command that merely moved the selection leaves nothing to
    // undo. Both trees are written out in full for this.
    if (now == before) {
        m_undo.pop_back();
        return false;
    }
    return true;
}

// Forgets the stored steps and the selection direction; the document's tree and its own selection
// are left as they are.
void CHtmlDomEditing::ResetHistory()
{
    m_undo.clear();
    m_redo.clear();
    m_typing = false;
    m_anchor = m_focus = HtmlDomPoint();
}

BOOL CHtmlDomEditing::Undo()
{
    if (m_undo.empty())
        return FALSE;
    // The present state is saved before the tree is replaced, so Redo can return to it. BeginStep
    // would not do here, because it empties the redo list.
    m_redo.push_back(Take());
    Restore(m_undo.back());
    m_undo.pop_back();
    // The next typed character then opens a step of its own and doesn't count as part of an
    // earlier burst.
    m_typing = false;
    return TRUE;
}

BOOL CHtmlDomEditing::Redo()
{
    if (m_redo.empty())
        return FALSE;
    // Pushed directly and not through BeginStep, which would clear the redo entries still to come.
    m_undo.push_back(Take());
    Restore(m_redo.back());
    m_redo.pop_back();
    m_typing = false;
    return TRUE;
}

// Turns the selection start into a text node and an offset, trying the text at the point, then the
// text directly beside it. After that, create decides: true inserts an empty text node, false only
// searches the block and leaves the tree as it is. A result without a node means there is no place
// for a caret.
HtmlDomPoint CHtmlDomEditing::CaretInText(bool create)
{
    HtmlDomPoint at = m_doc->SelectionStart();
    // Without a usable text selection in this document the caret falls back to the end of BODY.
    if (m_doc->GetSelectionKind() != HtmlSelectionKind::Text || !at.node || at.node->OwnerDocument() != m_doc.Get()) {
        CHtmlDomNode* body = m_doc->Body();
        if (body == nullptr)
            return {};
        at = {body, body->ChildCount()};
        // The caret goes to the end of the last paragraph when there is one.
        if (body->ChildCount() > 0 && body->Child(body->ChildCount() - 1)->TagName() == L"P") {
            CHtmlDomNode* p = body->Child(body->ChildCount() - 1);
            at = {p, p->ChildCount()};
        }
    }
    // The text may have become shorter since the selection was set, so the offset is cut to its
    // length.
    if (IsText(at.node.Get()))
        return {at.node, std::min(at.offset, at.node->Data().size())};
    CHtmlDomNode* parent = at.node.Get();
    size_t index = std::min(at.offset, parent->ChildCount());
    // Only an element that can have children is able to hold a caret text.
    if (!parent->IsElement() || parent->IsVoidElement())
        return {};
    // The text that ends at the point is preferred to the one that begins there, so between "ab"
    // and "cd" the caret lands at the end of "ab".
    if (index > 0 && IsText(parent->Child(index - 1)))
        return {parent->Child(index - 1), parent->Child(index - 1)->Data().size()};
    if (IsText(parent->Child(index)))
        return {parent->Child(index), 0};
    if (!create) {
        // The text just before the point, else just after it, in the same block.
        CHtmlDomNode* block = BlockOf(parent);
        if (index > 0 && block != nullptr) {
            CHtmlDomNode* last = parent->Child(index - 1);
            // Goes down to the last leaf before the point. TextNear doesn't look at its starting
            // node, so that leaf is tested by itself first.
            while (last->ChildCount() > 0)
                last = last->Child(last->ChildCount() - 1);
            if (IsText(last))
                return {last, last->Data().size()};
            if (CHtmlDomNode* t = TextNear(last, block, false))
                return {t, t->Data().size()};
        }
        if (index < parent->ChildCount() && block != nullptr) {
            CHtmlDomNode* first = parent->Child(index);
            // The same search toward the other side, from the first leaf behind the point.
            while (first->ChildCount() > 0)
                first = first->Child(0);
            if (IsText(first))
                return {first, 0};
            if (CHtmlDomNode* t = TextNear(first, block, true))
                return {t, 0};
        }
        return {};
    }
    if (parent->TagName() == L"BODY") {
        // Text always stands in a paragraph.
        CHtmlDomNode* p = CHtmlDomNode::CreateElement(L"P");
        parent->InsertChild(index, p);
        p->Release();
        parent = p;
        index = 0;
    }
    // An empty text node gives the caret a place to stand, and callers can put characters straight
    // into it.
    CHtmlDomNode* text = CHtmlDomNode::CreateText(std::wstring());
    parent->InsertChild(index, text);
    text->Release();
    return {text, 0};
}

// Returns true only if a selection was there to remove, which tells Backspace and Delete that
// their work is done. It opens no undo step itself, so callers run BeginStep first.
bool CHtmlDomEditing::DeleteSelection()
{
    if (m_doc->GetSelectionKind() == HtmlSelectionKind::Control) {
        // Works on a list of its own, because removing nodes may change the document's selection.
        // A control selection is taken to hold at least one item.
        std::vector<CHtmlDomPtr<CHtmlDomNode>> items = m_doc->SelectedControls();
        // Parent and index are read before the removal, after which the item has no parent to ask.
        HtmlDomPoint place{items.front()->Parent(), items.front()->IndexInParent()};
        for (auto& item : items)
            item->RemoveNode(true);
        if (place.node)
            SetSelection(place, place);
        return true;
    }
    if (m_doc->GetSelectionKind() != HtmlSelectionKind::Text)
        return false;
    // A bare caret is not a selection to delete; false lets the caller go on to a single
    // character.
    if (CHtmlDomRange::Compare(m_doc->SelectionStart(), m_doc->SelectionEnd()) == 0)
        return false;
    CHtmlDomPtr<CHtmlDomRange> range = CHtmlDomPtr<CHtmlDomRange>::Adopt(m_doc->CreateRange());
    if (!range)
        return false;
    // Putting empty markup in place of the range removes what it covers.
    range->PasteHTML(std::wstring());
    SetSelection(m_doc->SelectionStart(), m_doc->SelectionStart());
    return true;
}

// EndStep is not called here: the step stays open so that the following characters can join it.
void CHtmlDomEditing::TypeText(const std::wstring& text)
{
    if (text.empty())
        return;
    const bool replacing =
        m_doc->GetSelectionKind() == HtmlSelectionKind::Control ||
        (m_doc->GetSelectionKind() == HtmlSelectionKind::Text &&
         CHtmlDomRange::Compare(m_doc->SelectionStart(), m_doc->SelectionEnd()) != 0);
    if (replacing)
        m_typing = false;  // typing over a selection starts a step of its own
    // The step opens before the selection is deleted, so Undo brings back the replaced text too.
    BeginStep(true);
    DeleteSelection();
    HtmlDomPoint at = CaretInText();
    if (!at.node)
        return;
    std::wstring data = at.node->Data();
    std::wstring typed = text;
    auto isSpace = [](wchar_t c) { return c == L' ' || c == 0xA0; };
    // The checks run in this order so that data is indexed only when the offset lies strictly
    // inside it. A space after "ab" at the end of the text is stored as a fixed one.
    if (typed == L" " && (at.offset == 0 || at.offset >= data.size() || isSpace(data[at.offset - 1]) ||
                          isSpace(data[at.offset]))) {
        typed = L"\u00A0";  // a space the page would collapse shows as a fixed one
    } else if (!isSpace(typed[0]) && at.offset >= 2 && data[at.offset - 1] == 0xA0 && !isSpace(data[at.offset - 2])) {
        data[at.offset - 1] = L' ';  // a word after a single fixed space makes it an ordinary one
    }
    data.insert(at.offset, typed);
    at.node->SetData(std::move(data));
    const HtmlDomPoint caret{at.node, at.offset + typed.size()};
    SetSelection(caret, caret);
}

BOOL CHtmlDomEditing::PasteHTML(const std::wstring& html)
{
    BeginStep(false);
    // Selected controls are removed first, which leaves a caret in their place for the range to
    // start from.
    if (m_doc->GetSelectionKind() == HtmlSelectionKind::Control)
        DeleteSelection();
    // A range needs a selection to start from, so without one a caret is set, if need be in a new
    // paragraph.
    if (m_doc->GetSelectionKind() == HtmlSelectionKind::None) {
        const HtmlDomPoint at = CaretInText();
        if (at.node)
            SetSelection(at, at);
    }
    CHtmlDomPtr<CHtmlDomRange> range = CHtmlDomPtr<CHtmlDomRange>::Adopt(m_doc->CreateRange());
    const BOOL done = range && range->PasteHTML(html);
    if (done)
        SetSelection(m_doc->SelectionStart(), m_doc->SelectionStart());
    // Also runs when the paste failed, so a tree that stayed the same adds no undo step.
    EndStep();
    return done;
}

// Splits the block at the caret in two and puts the caret at the start of the second. Elements
// open around the caret are split as well, so formatting and block attributes carry on.
void CHtmlDomEditing::Enter()
{
    BeginStep(false);
    DeleteSelection();
    HtmlDomPoint at = CaretInText();
    if (!at.node)
        return;
    CHtmlDomNode* text = at.node.Get();
    CHtmlDomNode* block = BlockOf(text);
    if (block == nullptr)
        return;
    // P, LI, DIV and headings are split as they are; among the block tags only H1 to H6 begin with
    // H. The rest, such as BODY, cells and PRE, are containers that must not be doubled.
    if (block->TagName() != L"P" && block->TagName() != L"LI" && block->TagName()[0] != L'H' &&
        block->TagName() != L"DIV") {
        // Inline content straight in BODY or a cell: it becomes a paragraph first.
        CHtmlDomNode* top = text;
        // Finds the direct child of the container that holds the caret; only this child goes into
        // the new paragraph.
        while (top->Parent() != block)
            top = top->Parent();
        CHtmlDomNode* p = CHtmlDomNode::CreateElement(L"P");
        // The paragraph takes its place before the child moves in, while the child's index is
        // still valid.
        block->InsertChild(top->IndexInParent(), p);
        p->Release();
        p->AppendChild(top);
        block = p;
    }
    // The text after the caret, and every element around it up to the block, go to a copy.
    CHtmlDomNode* rest = CHtmlDomNode::CreateText(text->Data().substr(at.offset));
    // The tail was copied out just before; cutting the text first would lose it.
    text->SetData(text->Data().substr(0, at.offset));
    text->Parent()->InsertChild(text->IndexInParent() + 1, rest);
    rest->Release();
    CHtmlDomNode* x = rest;
    // For <P>a<B>b|c</B>d</P>, with the caret at the bar, "c" first moves into a copy of B behind
    // the old one. The loop ends there, as the copy's parent is the block. The copy and "d" then
    // move to the new P: <P>a<B>b</B></P><P><B>c</B>d</P>.
    while (x->Parent() != block) {
        CHtmlDomNode* y = x->Parent();
        CHtmlDomNode* copy = CloneShallow(*y);
        MoveTail(x, copy);
        y->Parent()->InsertChild(y->IndexInParent() + 1, copy);
        copy->Release();
        x = copy;
    }
    CHtmlDomNode* next = CloneShallow(*block);
    MoveTail(x, next);
    block->Parent()->InsertChild(block->IndexInParent() + 1, next);
    next->Release();
    // At the end of a block rest is empty, but it still serves as the caret's place in the new
    // block.
    const HtmlDomPoint caret{rest, 0};
    SetSelection(caret, caret);
    EndStep();
}

// Tries in turn: delete the selection, delete the character before the caret, join the block with
// the one before it.
void CHtmlDomEditing::Backspace()
{
    BeginStep(false);
    if (DeleteSelection()) {
        EndStep();
        return;
    }
    HtmlDomPoint at = CaretInText();
    if (!at.node) {
        EndStep();
        return;
    }
    CHtmlDomNode* text = at.node.Get();
    CHtmlDomNode* block = BlockOf(text);
    size_t offset = at.offset;
    // At the start of a text the character to delete is the last one of the text before it in the
    // block: in "ab<B>c</B>" with the caret before "c", that is "b".
    if (offset == 0 && block != nullptr) {
        if (CHtmlDomNode* prev = TextNear(text, block, false)) {
            text = prev;
            offset = prev->Data().size();
        }
    }
    if (offset > 0) {
        std::wstring data = text->Data();
        size_t n = 1;
        // A character outside the basic range takes two units, a high and then a low surrogate.
        // Both go together, since half a pair is not a valid character.
        if (offset >= 2 && data[offset - 1] >= 0xDC00 && data[offset - 1] <= 0xDFFF && data[offset - 2] >= 0xD800 &&
            data[offset - 2] <= 0xDBFF)
            n = 2;
        data.erase(offset - n, n);
        text->SetData(std::move(data));
        const HtmlDomPoint caret{text, offset - n};
        SetSelection(caret, caret);
    } else if (block != nullptr && block->TagName() != L"BODY") {
        // At the start of a paragraph: it joins the one before.
        CHtmlDomNode* prev = block->PreviousSibling();
        // White space between the tags of two blocks is a text node of its own and must not hide
        // the neighbour.
        while (prev != nullptr && IsText(prev) && prev->Data().find_first_not_of(L" \t\r\n") == std::wstring::npos)
            prev = prev->PreviousSibling();
        // Only blocks of the same tag are joined: a P joins a P, but not a heading or a list.
        if (prev != nullptr && prev->IsElement() && IsBlock(prev) && prev->TagName() == block->TagName()) {
            // Fixed before the children move, so the caret marks the seam: the end of the last
            // text, or else the old child count.
            HtmlDomPoint caret{prev, prev->ChildCount()};
            if (prev->ChildCount() > 0 && IsText(prev->Child(prev->ChildCount() - 1)))
                caret = {prev->Child(prev->ChildCount() - 1), prev->Child(prev->ChildCount() - 1)->Data().size()};
            // Keeps the block alive until it is emptied and removed, even if the tree held the
            // last reference.
            NodePtr keep(block);
            while (block->ChildCount() > 0)
                prev->AppendChild(block->Child(0));
            block->RemoveNode(true);
            SetSelection(caret, caret);
        }
    }
    EndStep();
}

// The forward counterpart of Backspace: the selection goes first, then the character behind the
// caret, then the border to the next block.
void CHtmlDomEditing::Delete()
{
    BeginStep(false);
    if (DeleteSelection()) {
        EndStep();
        return;
    }
    HtmlDomPoint at = CaretInText();
    if (!at.node) {
        EndStep();
        return;
    }
    CHtmlDomNode* text = at.node.Get();
    CHtmlDomNode* block = BlockOf(text);
    size_t offset = at.offset;
    // At the end of a text the first character of the next text in the block is the one to delete.
    if (offset >= text->Data().size() && block != nullptr) {
        if (CHtmlDomNode* next = TextNear(text, block, true)) {
            text = next;
            offset = 0;
        }
    }
    if (offset < text->Data().size()) {
        std::wstring data = text->Data();
        // A high surrogate with a unit behind it is removed together with that unit.
        const size_t n = data[offset] >= 0xD800 && data[offset] <= 0xDBFF && offset + 1 < data.size() ? 2 : 1;
        data.erase(offset, n);
        text->SetData(std::move(data));
        const HtmlDomPoint caret{text, offset};
        SetSelection(caret, caret);
    } else if (block != nullptr && block->TagName() != L"BODY") {
        CHtmlDomNode* next = block->NextSibling();
        while (next != nullptr && IsText(next) && next->Data().find_first_not_of(L" \t\r\n") == std::wstring::npos)
            next = next->NextSibling();
        // The block's own tag is a block tag, so an equal tag is enough to know that next is a
        // block too.
        if (next != nullptr && next->IsElement() && next->TagName() == block->TagName()) {
            NodePtr keep(next);
            while (next->ChildCount() > 0)
                block->AppendChild(next->Child(0));
            next->RemoveNode(true);
            // The caret's text stayed in its block and the new content came in behind it, so the
            // old point still holds.
            SetSelection(at, at);
        }
    }
    EndStep();
}

// Moves the focus by one position, or with line set to the end of the line in that direction. With
// extend the anchor stays and the selection grows or shrinks; without it both ends meet at the
// focus.
void CHtmlDomEditing::MoveFocus(int direction, bool extend, bool line)
{
    // Text typed after a caret move belongs to a new undo step. The move itself adds none.
    m_typing = false;
    HtmlDomPoint anchor, focus;
    CurrentEnds(anchor, focus);
    if (!extend && m_doc->GetSelectionKind() == HtmlSelectionKind::Text && !line &&
        CHtmlDomRange::Compare(anchor, focus) != 0) {
        // Without Shift a selection collapses to its side.
        const HtmlDomPoint& side = direction < 0 ? m_doc->SelectionStart() : m_doc->SelectionEnd();
        SetSelection(side, side);
        return;
    }
    if (m_doc->GetSelectionKind() != HtmlSelectionKind::Text)
        focus = CaretInText(false);
    // A focus given as an element and child index has no character offset to step from, so the
    // nearest text takes its place.
    if (!IsText(focus.node.Get())) {
        const HtmlDomPoint t = CaretInText(false);  // a move changes nothing in the tree
        if (!t.node)
            return;
        focus = t;
        if (anchor.node.Get() == nullptr || !extend)
            anchor = t;
    }
    CHtmlDomNode* text = focus.node.Get();
    CHtmlDomNode* block = BlockOf(text);
    if (line) {
        CHtmlDomNode* end = text;
        // Goes from text to text until TextNear finds no more, at the edge of the block or at a
        // BR. A line here is one of the markup, not one wrapped on screen.
        while (CHtmlDomNode* n = block != nullptr ? TextNear(end, block, direction > 0) : nullptr)
            end = n;
        focus = {end, direction > 0 ? end->Data().size() : 0};
    } else if (direction < 0) {
        if (focus.offset > 0)
            focus.offset -= 1;
        else if (CHtmlDomNode* prev = block != nullptr ? TextNear(text, block, false) : nullptr)
            focus = {prev, prev->Data().size() - 1};
    } else {
        if (focus.offset < text->Data().size())
            focus.offset += 1;
        else if (CHtmlDomNode* next = block != nullptr ? TextNear(text, block, true) : nullptr)
            focus = {next, 1};
    }
    SetSelection(extend ? anchor : focus, focus);
}

void CHtmlDomEditing::MoveLeft(bool extend) { MoveFocus(-1, extend, false); }
void CHtmlDomEditing::MoveRight(bool extend) { MoveFocus(1, extend, false); }
void CHtmlDomEditing::Home(bool extend) { MoveFocus(-1, extend, true); }
void CHtmlDomEditing::End(bool extend) { MoveFocus(1, extend, true); }

// Looks only at the start of the selection and returns the innermost match. The alias lets two
// tags with the same effect, such as STRONG and B, count as one format; null means there is no
// second tag.
CHtmlDomNode* CHtmlDomEditing::FormatAncestor(const wchar_t* tag, const wchar_t* alias) const
{
    if (m_doc->GetSelectionKind() != HtmlSelectionKind::Text)
        return nullptr;
    for (CHtmlDomNode* n = m_doc->SelectionStart().node.Get(); n != nullptr; n = n->Parent())
        if (n->IsElement() && (n->TagName() == tag || (alias != nullptr && n->TagName() == alias)))
            return n;
    return nullptr;
}

BOOL CHtmlDomEditing::ToggleFormat(const wchar_t* tag, const wchar_t* alias)
{
    if (m_doc->GetSelectionKind() != HtmlSelectionKind::Text ||
        CHtmlDomRange::Compare(m_doc->SelectionStart(), m_doc->SelectionEnd()) == 0)
        return FALSE;
    // The start of the selection decides between on and off, even if the rest of it is formatted
    // otherwise.
    if (CHtmlDomNode* on = FormatAncestor(tag, alias)) {
        BeginStep(false);
        HtmlDomPoint anchor, focus;
        // The ends are read before the element is taken out, so the selection can be set again
        // afterwards.
        CurrentEnds(anchor, focus);
        NodePtr keep(on);
        on->RemoveNode(false);
        SetSelection(anchor, focus);
        EndStep();
        return TRUE;
    }
    // Every piece of text inside the selection gets its own element.
    return WrapSelection(tag, nullptr, std::wstring());
}

// Lists the text nodes the selection covers, in document order, each with the half-open range of
// characters inside it. From offset 1 in "abc" to offset 2 in "def" gives 1 to 3 and 0 to 2.
std::vector<std::pair<CHtmlDomPtr<CHtmlDomNode>, std::pair<size_t, size_t>>> CHtmlDomEditing::SelectedPieces() const
{
    const HtmlDomPoint start = m_doc->SelectionStart();
    const HtmlDomPoint end = m_doc->SelectionEnd();
    std::vector<std::pair<NodePtr, std::pair<size_t, size_t>>> pieces;
    CHtmlDomNode* body = m_doc->Body();
    if (m_doc->GetSelectionKind() != HtmlSelectionKind::Text || body == nullptr)
        return pieces;
    // The walk starts at body itself, so it relies on IsAncestorOf counting a node as its own
    // ancestor.
    for (CHtmlDomNode* n = body; n != nullptr && body->IsAncestorOf(n); n = NextInOrder(n)) {
        if (!IsText(n))
            continue;
        size_t from = 0, to = n->Data().size();
        HtmlDomPoint nodeStart{n, 0}, nodeEnd{n, to};
        // Texts that only touch an end of the selection are left out, as no character of theirs is
        // selected.
        if (CHtmlDomRange::Compare(nodeEnd, start) <= 0 || CHtmlDomRange::Compare(end, nodeStart) <= 0)
            continue;
        if (n == start.node.Get())
            from = start.offset;
        if (n == end.node.Get())
            to = end.offset;
        if (to > from)
            pieces.push_back({NodePtr(n), {from, to}});
    }
    return pieces;
}

BOOL CHtmlDomEditing::WrapSelection(const wchar_t* tag, const wchar_t* attribute, const std::wstring& value)
{
    if (m_doc->GetSelectionKind() != HtmlSelectionKind::Text ||
        CHtmlDomRange::Compare(m_doc->SelectionStart(), m_doc->SelectionEnd()) == 0)
        return FALSE;
    BeginStep(false);
    // Collected before any change, because a walk over the tree while it is being changed would
    // meet the new nodes. The list also holds references to the texts.
    auto pieces = SelectedPieces();
    HtmlDomPoint first, last;
    // The original node keeps the selected middle part, and new nodes take the rest. For "hello"
    // with span 1 to 3, "lo" goes behind, the node becomes "el" and "h" goes in front, then the
    // node moves into the wrapper.
    for (auto& [node, span] : pieces) {
        CHtmlDomNode* parent = node->Parent();
        const std::wstring data = node->Data();
        size_t at = node->IndexInParent();
        if (span.second < data.size()) {
            CHtmlDomNode* after = CHtmlDomNode::CreateText(data.substr(span.second));
            parent->InsertChild(at + 1, after);
            after->Release();
        }
        CHtmlDomNode* wrap = CHtmlDomNode::CreateElement(tag);
        if (attribute != nullptr)
            wrap->SetAttribute(attribute, value);
        node->SetData(data.substr(span.first, span.second - span.first));
        if (span.first > 0) {
            CHtmlDomNode* before = CHtmlDomNode::CreateText(data.substr(0, span.first));
            parent->InsertChild(at, before);
            before->Release();
            // The new text in front pushed the node one place on, and the wrapper must go between
            // the two.
            ++at;
        }
        parent->InsertChild(at, wrap);
        wrap->Release();
        wrap->AppendChild(node.Get());
        if (!first.node)
            first = {node, 0};
        last = {node, node->Data().size()};
    }
    // Covers the wrapped texts from the first to the last, so another format can be applied to the
    // same words.
    if (first.node)
        SetSelection(first, last);
    EndStep();
    return !pieces.empty();
}

// Goes by the start of the selection alone. BODY and table cells give null, since aligning them or
// making them a list would hit the whole container.
CHtmlDomNode* CHtmlDomEditing::SelectionBlock() const
{
    if (m_doc->GetSelectionKind() != HtmlSelectionKind::Text)
        return nullptr;
    CHtmlDomNode* block = BlockOf(m_doc->SelectionStart().node.Get());
    if (block == nullptr || block->TagName() == L"BODY" || block->TagName() == L"TD" || block->TagName() == L"TH")
        return nullptr;
    return block;
}

BOOL CHtmlDomEditing::Align(const wchar_t* value)
{
    CHtmlDomNode* block = SelectionBlock();
    if (block == nullptr)
        return FALSE;
    // Setting the value the block already has leaves the markup the same, and EndStep then drops
    // the step; the result is still TRUE.
    BeginStep(false);
    block->SetAttribute(L"align", value);
    EndStep();
    return TRUE;
}

BOOL CHtmlDomEditing::ToggleList(const wchar_t* tag)
{
    CHtmlDomNode* block = SelectionBlock();
    if (block == nullptr)
        return FALSE;
    HtmlDomPoint anchor, focus;
    // Text nodes are moved below and not copied, so ends that lie in text remain valid.
    CurrentEnds(anchor, focus);
    BeginStep(false);
    CHtmlDomNode* list = block->TagName() == L"LI" ? block->Parent() : nullptr;
    if (list != nullptr && list->TagName() == tag && list->Parent() != nullptr) {
        // Off: every item of the list becomes a paragraph where the list stood.
        NodePtr keep(list);
        // Each pass takes the first child away and puts its paragraph directly before the list, so
        // the items keep their order and the loop ends when the list is empty.
        while (list->ChildCount() > 0) {
            CHtmlDomNode* item = list->Child(0);
            CHtmlDomNode* p = CHtmlDomNode::CreateElement(L"P");
            list->Parent()->InsertChild(list->IndexInParent(), p);
            p->Release();
            if (item->IsElement() && item->TagName() == L"LI") {
                while (item->ChildCount() > 0)
                    p->AppendChild(item->Child(0));
                item->RemoveNode(true);
            } else {
                p->AppendChild(item);
            }
        }
        list->RemoveNode(true);
    } else if (list != nullptr) {
        // The other kind of list: the list changes its kind.
        CHtmlDomNode* other = CHtmlDomNode::CreateElement(tag);
        list->Parent()->InsertChild(list->IndexInParent(), other);
        other->Release();
        NodePtr keep(list);
        // The items move over unchanged; only the element around them is new.
        while (list->ChildCount() > 0)
            other->AppendChild(list->Child(0));
        list->RemoveNode(true);
    } else {
        CHtmlDomNode* created = CHtmlDomNode::CreateElement(tag);
        CHtmlDomNode* item = CHtmlDomNode::CreateElement(L"LI");
        // The list goes in before the block while the block still marks the place.
        block->Parent()->InsertChild(block->IndexInParent(), created);
        created->AppendChild(item);
        NodePtr keep(block);
        while (block->ChildCount() > 0)
            item->AppendChild(block->Child(0));
        block->RemoveNode(true);
        item->Release();
        created->Release();
    }
    // An end may have stood on an element that is now gone, so the selection is set only if both
    // nodes still belong to this document.
    if (anchor.node && anchor.node->OwnerDocument() == m_doc.Get() && focus.node &&
        focus.node->OwnerDocument() == m_doc.Get())
        SetSelection(anchor, focus);
    EndStep();
    return TRUE;
}

BOOL CHtmlDomEditing::RemoveFormat()
{
    static const wchar_t* const kFormats[] = {L"B", L"STRONG", L"I", L"EM", L"U", L"STRIKE", L"S", L"FONT", L"SPAN",
                                              L"SUB", L"SUP", L"BIG", L"SMALL"};
    auto pieces = SelectedPieces();
    if (pieces.empty())
        return FALSE;
    HtmlDomPoint anchor, focus;
    CurrentEnds(anchor, focus);
    BeginStep(false);
    // Gathered first and removed afterwards, because the climb needs the parents in place. Several
    // pieces can share an ancestor, so each one is entered once.
    std::vector<NodePtr> doomed;
    // The climb stops at the block, so formatting around whole blocks stays. A link is not in the
    // list and stays too.
    for (auto& piece : pieces)
        for (CHtmlDomNode* n = piece.first->Parent(); n != nullptr && !IsBlock(n); n = n->Parent())
            if (std::any_of(std::begin(kFormats), std::end(kFormats), [n](const wchar_t* f) { return n->TagName() == f; }) &&
                std::none_of(doomed.begin(), doomed.end(), [n](const NodePtr& d) { return d.Get() == n; }))
                doomed.emplace_back(n);
    // Only the elements go; their children move up into their place, which keeps the saved ends in
    // text valid.
    for (auto& n : doomed)
        n->RemoveNode(false);
    SetSelection(anchor, focus);
    EndStep();
    return TRUE;
}

BOOL CHtmlDomEditing::Exec(DWORD commandId) { return Exec(commandId, std::wstring()); }

// Maps a command number to its method. FALSE means an unknown command, an unfit argument or a
// selection the command can't work on.
BOOL CHtmlDomEditing::Exec(DWORD commandId, const std::wstring& argument)
{
    switch (commandId) {
    case kHtmlCmdFontName:
        return !argument.empty() && WrapSelection(L"FONT", L"face", argument);
    case kHtmlCmdFontSize: {
        // Exactly one digit from 1 to 7 is accepted; "12" and "+1" are refused.
        if (argument.size() != 1 || argument[0] < L'1' || argument[0] > L'7')
            return FALSE;
        return WrapSelection(L"FONT", L"size", argument);
    }
    case kHtmlCmdForeColor:
        return !argument.empty() && WrapSelection(L"FONT", L"color", argument);
    case kHtmlCmdBackColor:
        return !argument.empty() && WrapSelection(L"FONT", L"style", L"BACKGROUND-COLOR: " + argument);
    case kHtmlCmdHyperlink:
        return !argument.empty() && WrapSelection(L"A", L"href", argument);
    case kHtmlCmdCenter: return Align(L"center");
    case kHtmlCmdLeft: return Align(L"left");
    case kHtmlCmdRight: return Align(L"right");
    case kHtmlCmdOrderedList: return ToggleList(L"OL");
    case kHtmlCmdUnorderedList: return ToggleList(L"UL");
    case kHtmlCmdRemoveFormat: return RemoveFormat();
    case kHtmlCmdRule: return PasteHTML(L"<HR>");
    case kHtmlCmdImage: {
        if (argument.empty())
            return FALSE;
        std::wstring html = L"<IMG src=\"";
        // The address stands inside a quoted attribute, so a quote would end it early and a bare
        // ampersand could be read as an entity: "x=1&y=2" becomes "x=1&amp;y=2".
        for (wchar_t c : argument)
            html += c == L'"' ? std::wstring(L"&quot;") : c == L'&' ? std::wstring(L"&amp;") : std::wstring(1, c);
        return PasteHTML(html + L"\">");
    }
    case kHtmlCmdBold: return ToggleFormat(L"STRONG", L"B");
    case kHtmlCmdItalic: return ToggleFormat(L"EM", L"I");
    case kHtmlCmdUnderline: return ToggleFormat(L"U", nullptr);
    case kHtmlCmdStrike: return ToggleFormat(L"STRIKE", L"S");
    case kHtmlCmdUndo: return Undo();
    case kHtmlCmdRedo: return Redo();
    case kHtmlCmdAutoUrlDetect:
    case kHtmlCmdKeepSelection: return TRUE;  // accepted: nothing here depends on them
    default: return FALSE;
    }
}

// Reports whether a command is supported, enabled and latched, that is, in force at the start of
// the selection. Most commands are reported as enabled whatever is selected, so Exec can still
// return FALSE for them.
DWORD CHtmlDomEditing::QueryStatus(DWORD commandId)
{
    const DWORD on = kHtmlCmdfSupported | kHtmlCmdfEnabled;
    switch (commandId) {
    case kHtmlCmdBold: return on | (FormatAncestor(L"STRONG", L"B") ? kHtmlCmdfLatched : 0);
    case kHtmlCmdItalic: return on | (FormatAncestor(L"EM", L"I") ? kHtmlCmdfLatched : 0);
    case kHtmlCmdUnderline: return on | (FormatAncestor(L"U", nullptr) ? kHtmlCmdfLatched : 0);
    case kHtmlCmdStrike: return on | (FormatAncestor(L"STRIKE", L"S") ? kHtmlCmdfLatched : 0);
    case kHtmlCmdUndo: return kHtmlCmdfSupported | (CanUndo() ? kHtmlCmdfEnabled : 0);
    case kHtmlCmdRedo: return kHtmlCmdfSupported | (CanRedo() ? kHtmlCmdfEnabled : 0);
    case kHtmlCmdAutoUrlDetect:
    case kHtmlCmdKeepSelection:
    case kHtmlCmdFontName:
    case kHtmlCmdFontSize:
    case kHtmlCmdForeColor:
    case kHtmlCmdBackColor:
    case kHtmlCmdHyperlink:
    case kHtmlCmdRule:
    case kHtmlCmdImage:
    case kHtmlCmdRemoveFormat: return on;
    case kHtmlCmdCenter:
    case kHtmlCmdLeft:
    case kHtmlCmdRight: {
        const CHtmlDomNode* block = SelectionBlock();
        std::wstring align;
        if (block != nullptr)
            block->GetAttribute(L"align", align);
        const wchar_t* mine = commandId == kHtmlCmdCenter ? L"center" : commandId == kHtmlCmdLeft ? L"left" : L"right";
        // Case is ignored, as the attribute's value may come from the page's own markup. A block
        // without the attribute counts as left aligned.
        const bool latched = block != nullptr && (_wcsicmp(align.c_str(), mine) == 0 ||
                                                  (commandId == kHtmlCmdLeft && align.empty()));
        return on | (latched ? kHtmlCmdfLatched : 0);
    }
    case kHtmlCmdOrderedList:
    case kHtmlCmdUnorderedList: {
        const CHtmlDomNode* block = SelectionBlock();
        // Only the list directly around the item counts, so in nested lists the inner one decides.
        const CHtmlDomNode* list = block != nullptr && block->TagName() == L"LI" ? block->Parent() : nullptr;
        const bool latched =
            list != nullptr && list->TagName() == (commandId == kHtmlCmdOrderedList ? L"OL" : L"UL");
        return on | (latched ? kHtmlCmdfLatched : 0);
    }
    default: return 0;
    }
}

std::wstring CHtmlDomEditing::QueryValue(DWORD commandId) const
{
    if (commandId != kHtmlCmdFontName || m_doc->GetSelectionKind() != HtmlSelectionKind::Text)
        return std::wstring();
    std::wstring face;
    // A FONT element that sets only size or color has no face to give, so the search goes on to
    // the next one outward.
    for (CHtmlDomNode* n = m_doc->SelectionStart().node.Get(); n != nullptr; n = n->Parent())
        if (n->IsElement() && n->TagName() == L"FONT" && n->GetAttribute(L"face", face))
            return face;
    return std::wstring();
}
