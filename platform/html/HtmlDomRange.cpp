#include "platform/html/HtmlDomRange.h"
#include <algorithm>
#include "platform/html/HtmlDomParser.h"
#include "platform/html/HtmlDomWriter.h"

namespace {

size_t PointLength(const CHtmlDomNode& node)
{
    return node.Type() == HtmlNodeType::Text || node.Type() == HtmlNodeType::Comment ? node.Data().size()
                                                                                      : node.ChildCount();
}

bool IsCharacterData(const CHtmlDomNode& node)
{
    return node.Type() == HtmlNodeType::Text || node.Type() == HtmlNodeType::Comment;
}

// Child indices from the top of the tree down to the point, then its offset.
std::vector<size_t> PathOf(const HtmlDomPoint& p)
{
    std::vector<size_t> path{p.offset};
    for (const CHtmlDomNode* n = p.node.Get(); n != nullptr && n->Parent() != nullptr; n = n->Parent())
        path.push_back(n->IndexInParent());
    std::reverse(path.begin(), path.end());
    return path;
}

HtmlDomPoint Before(const CHtmlDomNode& node) { return {node.Parent(), node.IndexInParent()}; }
HtmlDomPoint After(const CHtmlDomNode& node) { return {node.Parent(), node.IndexInParent() + 1}; }

}  // namespace

CHtmlDomRange::CHtmlDomRange(CHtmlDomDocument& document, HtmlDomPoint start, HtmlDomPoint end)
    : m_document(&document), m_start(std::move(start)), m_end(std::move(end))
{
    Clamp();
}

CHtmlDomRange::CHtmlDomRange(CHtmlDomDocument& document, std::vector<CHtmlDomPtr<CHtmlDomNode>> controls)
    : m_document(&document), m_control(true), m_items(std::move(controls))
{
}

ULONG CHtmlDomRange::Release()
{
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

int CHtmlDomRange::Compare(const HtmlDomPoint& a, const HtmlDomPoint& b)
{
    const std::vector<size_t> pa = PathOf(a);
    const std::vector<size_t> pb = PathOf(b);
    if (std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end()))
        return -1;
    return pa == pb ? 0 : 1;
}

void CHtmlDomRange::Clamp()
{
    // A point whose node has left the document falls back to the start of BODY.
    for (HtmlDomPoint* p : {&m_start, &m_end}) {
        if (!p->node || p->node->OwnerDocument() != m_document.Get()) {
            CHtmlDomNode* body = m_document->Body();
            *p = {body != nullptr ? body : static_cast<CHtmlDomNode*>(m_document.Get()), 0};
        }
        p->offset = std::min(p->offset, PointLength(*p->node));
    }
    if (Compare(m_end, m_start) < 0)
        std::swap(m_start, m_end);
}

CHtmlDomNode* CHtmlDomRange::CommonContainer() const
{
    CHtmlDomNode* a = m_start.node.Get();
    while (a != nullptr && !a->IsAncestorOf(m_end.node.Get()))
        a = a->Parent();
    return a != nullptr ? a : m_document.Get();
}

bool CHtmlDomRange::Contains(const CHtmlDomNode& node) const
{
    return node.Parent() != nullptr && Compare(m_start, Before(node)) <= 0 && Compare(After(node), m_end) <= 0;
}

bool CHtmlDomRange::Intersects(const CHtmlDomNode& node) const
{
    return node.Parent() != nullptr && Compare(After(node), m_start) > 0 && Compare(m_end, Before(node)) > 0;
}

CHtmlDomNode* CHtmlDomRange::ParentElement() const
{
    if (m_control)
        return m_items.empty() ? nullptr : m_items.front()->ParentElement();
    CHtmlDomNode* c = CommonContainer();
    while (c != nullptr && !c->IsElement())
        c = c->Parent();
    return c;
}

void CHtmlDomRange::WriteHtml(const CHtmlDomNode& container, std::wstring& out) const
{
    if (IsCharacterData(container)) {
        const size_t from = &container == m_start.node.Get() ? m_start.offset : 0;
        const size_t to = &container == m_end.node.Get() ? m_end.offset : container.Data().size();
        if (to > from && container.Type() == HtmlNodeType::Text)
            HtmlWriteText(container.Data().substr(from, to - from), out);
        return;
    }
    for (size_t i = 0; i < container.ChildCount(); ++i) {
        const CHtmlDomNode& child = *container.Child(i);
        if (Contains(child)) {
            HtmlWriteOuter(child, out);
        } else if (Intersects(child)) {
            if (child.IsElement())
                HtmlWriteStartTag(child, out);
            WriteHtml(child, out);
            if (child.IsElement())
                HtmlWriteEndTag(child, out);
        }
    }
}

void CHtmlDomRange::WriteText(const CHtmlDomNode& container, std::wstring& out) const
{
    if (container.Type() == HtmlNodeType::Text) {
        const size_t from = &container == m_start.node.Get() ? m_start.offset : 0;
        const size_t to = &container == m_end.node.Get() ? m_end.offset : container.Data().size();
        if (to > from)
            out += container.Data().substr(from, to - from);
        return;
    }
    for (size_t i = 0; i < container.ChildCount(); ++i) {
        const CHtmlDomNode& child = *container.Child(i);
        if (Contains(child))
            out += child.IsElement() && child.TagName() == L"BR" ? std::wstring(L"\r\n") : child.InnerText();
        else if (Intersects(child))
            WriteText(child, out);
    }
}

std::wstring CHtmlDomRange::HtmlText() const
{
    std::wstring out;
    if (m_control) {
        for (const auto& item : m_items)
            HtmlWriteOuter(*item, out);
        return out;
    }
    WriteHtml(*CommonContainer(), out);
    return out;
}

std::wstring CHtmlDomRange::Text() const
{
    std::wstring out;
    if (m_control)
        return out;
    WriteText(*CommonContainer(), out);
    return out;
}

void CHtmlDomRange::CollectContained(CHtmlDomNode& container, std::vector<CHtmlDomNode*>& out) const
{
    for (size_t i = 0; i < container.ChildCount(); ++i) {
        CHtmlDomNode* child = container.Child(i);
        if (Contains(*child))
            out.push_back(child);
        else if (Intersects(*child) && !IsCharacterData(*child))
            CollectContained(*child, out);
    }
}

HtmlDomPoint CHtmlDomRange::DeleteContents()
{
    CHtmlDomNode* startNode = m_start.node.Get();
    CHtmlDomNode* endNode = m_end.node.Get();
    if (Compare(m_start, m_end) == 0)
        return m_start;
    std::vector<CHtmlDomNode*> doomed;
    CollectContained(*CommonContainer(), doomed);
    std::vector<CHtmlDomPtr<CHtmlDomNode>> held(doomed.begin(), doomed.end());
    if (startNode == endNode && IsCharacterData(*startNode)) {
        std::wstring data = startNode->Data();
        data.erase(m_start.offset, m_end.offset - m_start.offset);
        startNode->SetData(std::move(data));
    } else {
        if (IsCharacterData(*startNode))
            startNode->SetData(startNode->Data().substr(0, m_start.offset));
        if (IsCharacterData(*endNode))
            endNode->SetData(endNode->Data().substr(m_end.offset));
    }
    for (auto& node : held)
        node->RemoveNode(true);
    m_end = m_start;
    return m_start;
}

namespace {

bool HoldsBlock(const std::vector<CHtmlDomNode*>& nodes)
{
    static const wchar_t* const kBlocks[] = {L"TABLE", L"P",  L"DIV", L"UL", L"OL", L"H1", L"H2", L"H3",
                                             L"H4",    L"H5", L"H6",  L"PRE", L"BLOCKQUOTE"};
    for (const CHtmlDomNode* n : nodes)
        if (n->IsElement())
            for (const wchar_t* b : kBlocks)
                if (n->TagName() == b)
                    return true;
    return false;
}

}  // namespace

bool CHtmlDomRange::PasteHTML(const std::wstring& html)
{
    if (m_control)
        return false;
    Clamp();
    HtmlDomPoint at = DeleteContents();
    CHtmlDomNode* parent = at.node.Get();
    size_t index = at.offset;
    if (IsCharacterData(*parent)) {
        // Split the text where the paste goes.
        CHtmlDomNode* text = parent;
        parent = text->Parent();
        if (parent == nullptr)
            return false;
        index = text->IndexInParent() + 1;
        if (at.offset < text->Data().size()) {
            CHtmlDomNode* rest = CHtmlDomNode::CreateText(text->Data().substr(at.offset));
            text->SetData(text->Data().substr(0, at.offset));
            parent->InsertChild(index, rest);
            rest->Release();
        }
        if (text->Data().empty()) {
            --index;
            text->RemoveNode(true);
        }
    }
    while (parent->IsVoidElement() && parent->Parent() != nullptr) {
        index = parent->IndexInParent();
        parent = parent->Parent();
    }
    size_t depth = 0;
    for (const CHtmlDomNode* p = parent; p != nullptr; p = p->Parent())
        ++depth;
    std::vector<CHtmlDomNode*> nodes =
        CHtmlDomParser::ParseFragment(html.data(), html.size(), parent->IsElement() ? parent->TagName() : L"BODY", depth);
    if (parent->IsElement() && parent->TagName() == L"P" && parent->Parent() != nullptr && HoldsBlock(nodes)) {
        // A block cannot stand in a paragraph: the paragraph is split around the paste, as the
        // engine does; an empty first half goes, the second half keeps the caret.
        CHtmlDomNode* para = parent;
        CHtmlDomNode* rest = CHtmlDomNode::CreateElement(L"P");
        for (const auto& a : para->Attributes())
            rest->SetAttribute(a.first, a.second);
        while (para->ChildCount() > index)
            rest->AppendChild(para->Child(index));
        parent = para->Parent();
        index = para->IndexInParent() + 1;
        if (para->ChildCount() == 0) {
            --index;
            para->RemoveNode(true);
        }
        for (CHtmlDomNode* node : nodes) {
            parent->InsertChild(index++, node);
            node->Release();
        }
        parent->InsertChild(index, rest);
        rest->Release();
        m_start = m_end = {rest, 0};
        m_document->SetCaret(rest, 0);
        return true;
    }
    for (CHtmlDomNode* node : nodes) {
        parent->InsertChild(index++, node);
        node->Release();
    }
    m_start = m_end = {parent, index};
    m_document->SetCaret(parent, index);
    return true;
}
