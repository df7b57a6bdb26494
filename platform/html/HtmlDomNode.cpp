/*
 * Keeps the tree of the editable document: nodes are created with one reference for the caller,
 * and linking one below a parent adds the parent's own. InsertChild and RemoveNode are where links
 * between living nodes change, so the parent pointer, the child list and the count move together
 * there; the destructor undoes the links of a node that goes. The HTML setters build on those two:
 * they clear or find a place, have the parser make detached nodes and insert them. Reading back
 * goes through the writer functions.
 */
#include "platform/html/HtmlDomNode.h"
#include <algorithm>
#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlDomParser.h"
#include "platform/html/HtmlDomStyle.h"
#include "platform/html/HtmlDomWriter.h"

// Changes a to z alone, whatever the locale, so tag names can afterwards be compared exactly with
// upper-case literals such as L"TABLE".
std::wstring HtmlUpperName(std::wstring name)
{
    for (wchar_t& c : name)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return name;
}

namespace {

// The sizes are compared first because _wcsnicmp looks at no more than a.size() characters:
// without that, "col" would match "colspan".
bool SameName(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && _wcsnicmp(a.c_str(), b.c_str(), a.size()) == 0;
}

}  // namespace

CHtmlDomNode::CHtmlDomNode(HtmlNodeType type, std::wstring name) : m_type(type), m_name(std::move(name)) {}

// A long chain of nested elements would otherwise nest one destructor call per level and could
// exhaust the stack.
CHtmlDomNode::~CHtmlDomNode()
{
    // Children released without recursion: a child about to go hands its own children over.
    std::vector<CHtmlDomNode*> pending;
    pending.swap(m_children);
    while (!pending.empty()) {
        CHtmlDomNode* child = pending.back();
        pending.pop_back();
        child->m_parent = nullptr;
        // A count of 1 means the tree's reference is the last, so the Release below deletes the
        // child. Its children move to the pending list first, and its own destructor then finds
        // nothing to do. A child that someone else still holds keeps its subtree and lives on
        // detached.
        if (child->m_refs == 1) {
            for (CHtmlDomNode* grandchild : child->m_children)
                pending.push_back(grandchild);
            child->m_children.clear();
        }
        child->Release();
    }
}

ULONG CHtmlDomNode::Release()
{
    // The count is copied to a local because m_refs no longer exists once the node has deleted
    // itself.
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

CHtmlDomNode* CHtmlDomNode::CreateElement(const std::wstring& tag)
{
    return new CHtmlDomNode(HtmlNodeType::Element, HtmlUpperName(tag));
}

CHtmlDomNode* CHtmlDomNode::CreateText(std::wstring text)
{
    CHtmlDomNode* node = new CHtmlDomNode(HtmlNodeType::Text, std::wstring());
    node->m_data = std::move(text);
    return node;
}

CHtmlDomNode* CHtmlDomNode::CreateComment(std::wstring text)
{
    CHtmlDomNode* node = new CHtmlDomNode(HtmlNodeType::Comment, std::wstring());
    node->m_data = std::move(text);
    return node;
}

bool CHtmlDomNode::Offers(HtmlNodePart part) const
{
    switch (part) {
    case HtmlNodePart::Node: return true;
    case HtmlNodePart::Document: return m_type == HtmlNodeType::Document;
    case HtmlNodePart::Element: return IsElement();
    case HtmlNodePart::Table: return IsElement() && m_name == L"TABLE";
    case HtmlNodePart::TableRow: return IsElement() && m_name == L"TR";
    case HtmlNodePart::TableCell: return IsElement() && (m_name == L"TD" || m_name == L"TH");
    case HtmlNodePart::Image: return IsElement() && m_name == L"IMG";
    case HtmlNodePart::Rule: return IsElement() && m_name == L"HR";
    case HtmlNodePart::Paragraph: return IsElement() && m_name == L"P";
    case HtmlNodePart::Body: return IsElement() && m_name == L"BODY";
    }
    return false;
}

bool CHtmlDomNode::IsRawTextElement() const
{
    static const wchar_t* const kRaw[] = {L"SCRIPT", L"STYLE", L"XMP", L"IFRAME", L"NOFRAMES", L"NOEMBED", L"NOSCRIPT"};
    if (!IsElement())
        return false;
    for (const wchar_t* n : kRaw)
        if (m_name == n)
            return true;
    return false;
}

bool CHtmlDomNode::IsVoidElement() const
{
    static const wchar_t* const kVoid[] = {L"BR",   L"HR",   L"IMG",  L"META",  L"INPUT", L"WBR",  L"LINK",
                                           L"BASE", L"AREA", L"COL",  L"PARAM", L"FRAME", L"EMBED", L"BASEFONT"};
    if (!IsElement())
        return false;
    // The parser turns an end tag that matches nothing into an element such as "/B"; it has no
    // content, like BR.
    if (!m_name.empty() && m_name[0] == L'/')
        return true;
    for (const wchar_t* n : kVoid)
        if (m_name == n)
            return true;
    return false;
}

// A linear search through the parent's children. A detached node gives 0, the same as a first
// child, so callers that care test the parent first.
size_t CHtmlDomNode::IndexInParent() const
{
    if (m_parent == nullptr)
        return 0;
    const auto& siblings = m_parent->m_children;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

CHtmlDomNode* CHtmlDomNode::PreviousSibling() const
{
    if (m_parent == nullptr)
        return nullptr;
    const size_t i = IndexInParent();
    return i > 0 ? m_parent->m_children[i - 1] : nullptr;
}

CHtmlDomNode* CHtmlDomNode::NextSibling() const
{
    // For the last child the index is one past the end, where Child returns nullptr.
    return m_parent == nullptr ? nullptr : m_parent->Child(IndexInParent() + 1);
}

// The walk starts at the node itself, so a node counts as its own ancestor; InsertChild relies on
// this to refuse putting a node into itself.
bool CHtmlDomNode::IsAncestorOf(const CHtmlDomNode* node) const
{
    for (const CHtmlDomNode* p = node; p != nullptr; p = p->m_parent)
        if (p == this)
            return true;
    return false;
}

CHtmlDomNode* CHtmlDomNode::OwnerDocument()
{
    CHtmlDomNode* top = this;
    while (top->m_parent != nullptr)
        top = top->m_parent;
    return top->m_type == HtmlNodeType::Document ? top : nullptr;
}

// Moves or adds the child so that it ends up before the node now at index; an index beyond the end
// appends. Documents, ancestors of this node and this node itself are refused, as are text and
// comment nodes as parents.
bool CHtmlDomNode::InsertChild(size_t index, CHtmlDomNode* child)
{
    if (child == nullptr || child->m_type == HtmlNodeType::Document || child->IsAncestorOf(this))
        return false;
    if (m_type == HtmlNodeType::Text || m_type == HtmlNodeType::Comment)
        return false;
    // Becomes this parent's reference. It is taken before the old parent's is dropped, or a child
    // held by the tree alone would be deleted in the move.
    child->AddRef();
    if (child->m_parent != nullptr) {
        CHtmlDomNode* old = child->m_parent;
        const size_t at = child->IndexInParent();
        old->m_children.erase(old->m_children.begin() + static_cast<ptrdiff_t>(at));
        // Taking the child out shifts the later siblings down by one. With children A, B, C,
        // moving A to index 3 gives index 2 in the remaining B, C, so the result is B, C, A.
        if (old == this && at < index)
            --index;
        child->m_parent = nullptr;
        child->Release();  // the old parent's reference
    }
    index = std::min(index, m_children.size());
    m_children.insert(m_children.begin() + static_cast<ptrdiff_t>(index), child);
    child->m_parent = this;
    return true;
}

bool CHtmlDomNode::RemoveNode(bool deep)
{
    CHtmlDomNode* parent = m_parent;
    if (parent == nullptr)
        return false;
    size_t at = IndexInParent();
    if (!deep) {
        // Each insertion takes the child out of this node, so the loop ends when the list is
        // empty. With this node at 1 and children x and y, x goes to 1 and y to 2, which pushes
        // this node to 3; its index is therefore looked up again for the erase.
        while (!m_children.empty()) {
            CHtmlDomNode* child = m_children.front();
            parent->InsertChild(at++, child);
        }
    }
    parent->m_children.erase(parent->m_children.begin() + static_cast<ptrdiff_t>(IndexInParent()));
    m_parent = nullptr;
    Release();  // the parent's reference; the caller still holds one
    return true;
}

void CHtmlDomNode::RemoveAllChildren()
{
    // Working from the end, each erase has no later siblings to shift.
    while (!m_children.empty())
        m_children.back()->RemoveNode(true);
}

// Returns the attribute count when there is no match, which the callers test for. "className" is
// looked up as "class", so both names reach one entry.
size_t CHtmlDomNode::FindAttribute(const std::wstring& name) const
{
    const std::wstring key = SameName(name, L"className") ? std::wstring(L"class") : name;
    for (size_t i = 0; i < m_attributes.size(); ++i)
        if (SameName(m_attributes[i].first, key))
            return i;
    return m_attributes.size();
}

bool CHtmlDomNode::GetAttribute(const std::wstring& name, std::wstring& value) const
{
    const size_t i = FindAttribute(name);
    if (i == m_attributes.size())
        return false;
    value = m_attributes[i].second;
    return true;
}

// Does nothing on a node that is no element or for an empty name. A longer value is cut to
// kHtmlMaxAttributeChars, and an attribute already there keeps its place in the order.
void CHtmlDomNode::SetAttribute(const std::wstring& name, const std::wstring& value)
{
    if (!IsElement() || name.empty())
        return;
    const size_t i = FindAttribute(name);
    std::wstring bounded = value.substr(0, std::min(value.size(), kHtmlMaxAttributeChars));
    if (i < m_attributes.size())
        m_attributes[i].second = std::move(bounded);
    else
        m_attributes.emplace_back(SameName(name, L"className") ? std::wstring(L"class") : name, std::move(bounded));
}

bool CHtmlDomNode::RemoveAttribute(const std::wstring& name)
{
    const size_t i = FindAttribute(name);
    if (i == m_attributes.size())
        return false;
    m_attributes.erase(m_attributes.begin() + static_cast<ptrdiff_t>(i));
    return true;
}

CHtmlDomStyle* CHtmlDomNode::GetStyle()
{
    if (!IsElement())
        return nullptr;
    if (m_style != nullptr) {
        m_style->AddRef();
        return m_style;
    }
    m_style = new CHtmlDomStyle(*this);  // it holds this element and tells it when it goes
    return m_style;
}

std::wstring CHtmlDomNode::InnerHTML() const
{
    std::wstring out;
    HtmlWriteInner(*this, out);
    return out;
}

std::wstring CHtmlDomNode::OuterHTML() const
{
    std::wstring out;
    HtmlWriteOuter(*this, out);
    return out;
}

std::wstring CHtmlDomNode::InnerText() const
{
    if (m_type == HtmlNodeType::Text)
        return m_data;
    std::wstring out;
    HtmlWriteInnerText(*this, out);
    return out;
}

size_t CHtmlDomNode::InsertParsed(size_t index, const std::wstring& html, const CHtmlDomNode& context)
{
    // Counts the context and all its ancestors, so the parser can limit nesting for the whole tree
    // and not just for the fragment. A P in BODY in HTML below the document gives 4.
    size_t depth = 0;
    for (const CHtmlDomNode* p = &context; p != nullptr; p = p->m_parent)
        ++depth;
    std::vector<CHtmlDomNode*> nodes = CHtmlDomParser::ParseFragment(html.data(), html.size(), context.m_name, depth);
    for (CHtmlDomNode* node : nodes) {
        InsertChild(index++, node);
        // Gives up the reference ParseFragment handed over; the tree's own remains.
        node->Release();
    }
    return nodes.size();
}

bool CHtmlDomNode::SetInnerHTML(const std::wstring& html)
{
    if (!IsElement() || IsVoidElement())
        return false;
    // The old content goes before parsing, so even an empty string leaves the element changed: it
    // is then without children.
    RemoveAllChildren();
    // The string becomes one text node without parsing, so a "<" in a script starts no tag.
    if (IsRawTextElement()) {
        CHtmlDomNode* text = CreateText(html.substr(0, std::min(html.size(), kHtmlMaxChars)));
        AppendChild(text);
        text->Release();
        return true;
    }
    InsertParsed(0, html, *this);
    return true;
}

bool CHtmlDomNode::SetOuterHTML(const std::wstring& html)
{
    CHtmlDomNode* parent = m_parent;
    if (parent == nullptr || !parent->IsElement() || !IsElement())
        return false;  // the top element stays: a document has one
    const size_t at = IndexInParent();
    // RemoveNode drops the parent's reference, which may be the last; this one keeps the object
    // alive until the method is done with it.
    AddRef();
    RemoveNode(true);
    parent->InsertParsed(at, html, *parent);
    Release();
    return true;
}

bool CHtmlDomNode::InsertAdjacentHTML(HtmlAdjacent where, const std::wstring& html)
{
    if (!IsElement())
        return false;
    switch (where) {
    case HtmlAdjacent::AfterBegin:
    case HtmlAdjacent::BeforeEnd:
        // Void elements take no children, and parsed nodes have no place in raw text. The two
        // outer positions do not need this test, since there the parent receives the nodes.
        if (IsVoidElement() || IsRawTextElement())
            return false;
        InsertParsed(where == HtmlAdjacent::AfterBegin ? 0 : m_children.size(), html, *this);
        return true;
    case HtmlAdjacent::BeforeBegin:
    case HtmlAdjacent::AfterEnd: {
        CHtmlDomNode* parent = m_parent;
        if (parent == nullptr || !parent->IsElement())
            return false;
        const size_t at = IndexInParent() + (where == HtmlAdjacent::AfterEnd ? 1 : 0);
        parent->InsertParsed(at, html, *parent);
        return true;
    }
    }
    return false;
}

// Walks the tree with its own stack of node and next child index, so deep nesting costs no call
// depth. A child is recorded before its children are visited, which gives document order; the
// starting node is not included.
void CHtmlDomNode::CollectElements(const std::wstring& tag, std::vector<CHtmlDomNode*>& out) const
{
    const bool all = tag == L"*";
    std::vector<std::pair<const CHtmlDomNode*, size_t>> stack{{this, 0}};
    while (!stack.empty()) {
        auto& top = stack.back();
        if (top.second >= top.first->m_children.size()) {
            stack.pop_back();
            continue;
        }
        CHtmlDomNode* child = top.first->m_children[top.second++];
        if (child->IsElement() && (all || SameName(child->m_name, tag)))
            out.push_back(child);
        // Growing the stack may move its entries, so the reference to the top entry must not be
        // used after this.
        if (!child->m_children.empty())
            stack.emplace_back(child, 0);
    }
}
