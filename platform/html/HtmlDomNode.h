// CHtmlDomNode: one node of the editable document model (document, element, text, comment).
// Nodes are reference counted: a parent holds one reference on each child, and whoever else
// keeps a node (a wrapper, a selection, a collection) holds its own. A node taken out of the
// tree stays alive, detached, until its last reference goes. Element names are upper case, as
// the browser engine reports them; attributes keep their order and are matched without case.
#pragma once
#include <windows.h>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

enum class HtmlNodeType { Document, Element, Text, Comment };

// What a node offers to a wrapper that asks (the engine's interfaces, by kind).
enum class HtmlNodePart { Node, Element, Document, Table, TableRow, TableCell, Image, Rule, Paragraph, Body };

// Where insertAdjacentHTML puts its nodes.
enum class HtmlAdjacent { BeforeBegin, AfterBegin, BeforeEnd, AfterEnd };

class CHtmlDomStyle;

class CHtmlDomNode {
public:
    using Attribute = std::pair<std::wstring, std::wstring>;

    // New detached nodes, each with one reference for the caller. The tag is made upper case.
    static CHtmlDomNode* CreateElement(const std::wstring& tag);
    static CHtmlDomNode* CreateText(std::wstring text);
    static CHtmlDomNode* CreateComment(std::wstring text);

    ULONG AddRef() { return ++m_refs; }
    ULONG Release();
    ULONG RefCount() const { return m_refs; }

    HtmlNodeType Type() const { return m_type; }
    bool IsElement() const { return m_type == HtmlNodeType::Element; }
    bool Offers(HtmlNodePart part) const;
    const std::wstring& TagName() const { return m_name; }
    // The characters of a text or comment node.
    const std::wstring& Data() const { return m_data; }
    void SetData(std::wstring data) { m_data = std::move(data); }
    // Script and style text is kept as it stands and written back unescaped.
    bool IsRawTextElement() const;
    bool IsVoidElement() const;

    CHtmlDomNode* Parent() const { return m_parent; }
    CHtmlDomNode* ParentElement() const { return m_parent != nullptr && m_parent->IsElement() ? m_parent : nullptr; }
    size_t ChildCount() const { return m_children.size(); }
    CHtmlDomNode* Child(size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
    size_t IndexInParent() const;
    CHtmlDomNode* PreviousSibling() const;
    CHtmlDomNode* NextSibling() const;
    bool IsAncestorOf(const CHtmlDomNode* node) const;
    // The document the node belongs to, nullptr while detached.
    CHtmlDomNode* OwnerDocument();

    // Tree changes. A child is taken from where it stood; a node is never put below itself.
    bool AppendChild(CHtmlDomNode* child) { return InsertChild(m_children.size(), child); }
    bool InsertChild(size_t index, CHtmlDomNode* child);
    // Takes the node out of its parent; without deep its children take its place.
    bool RemoveNode(bool deep);
    void RemoveAllChildren();

    const std::vector<Attribute>& Attributes() const { return m_attributes; }
    bool GetAttribute(const std::wstring& name, std::wstring& value) const;
    void SetAttribute(const std::wstring& name, const std::wstring& value);
    // TRUE when an attribute of that name was there ("className" names the class attribute).
    bool RemoveAttribute(const std::wstring& name);
    // The inline style (one object per element, counted for the caller).
    CHtmlDomStyle* GetStyle();

    std::wstring InnerHTML() const;
    std::wstring OuterHTML() const;
    std::wstring InnerText() const;
    // Parsed in the element's context; false for nodes that have no such content (void
    // elements, text) or, for the outer forms, a node without parent.
    bool SetInnerHTML(const std::wstring& html);
    bool SetOuterHTML(const std::wstring& html);
    bool InsertAdjacentHTML(HtmlAdjacent where, const std::wstring& html);
    // The elements below this node whose name matches (without case; "*" every one), in
    // document order, as they are at the call. Not counted: the caller holds the tree.
    void CollectElements(const std::wstring& tag, std::vector<CHtmlDomNode*>& out) const;

protected:
    CHtmlDomNode(HtmlNodeType type, std::wstring name);
    virtual ~CHtmlDomNode();

private:
    CHtmlDomNode(const CHtmlDomNode&) = delete;
    CHtmlDomNode& operator=(const CHtmlDomNode&) = delete;
    size_t FindAttribute(const std::wstring& name) const;
    // Parses html into this node's children at index; how many nodes went in.
    size_t InsertParsed(size_t index, const std::wstring& html, const CHtmlDomNode& context);

    ULONG m_refs = 1;
    HtmlNodeType m_type;
    std::wstring m_name;  // element tag, upper case
    std::wstring m_data;  // text or comment
    CHtmlDomNode* m_parent = nullptr;
    std::vector<CHtmlDomNode*> m_children;  // each counted
    std::vector<Attribute> m_attributes;
    CHtmlDomStyle* m_style = nullptr;  // not counted: the style holds this element
    friend class CHtmlDomStyle;
};

// A counted pointer to a node (or one of its kinds).
template <class T>
class CHtmlDomPtr {
public:
    CHtmlDomPtr() = default;
    CHtmlDomPtr(T* p) : m_p(p) { if (m_p) m_p->AddRef(); }
    CHtmlDomPtr(const CHtmlDomPtr& o) : m_p(o.m_p) { if (m_p) m_p->AddRef(); }
    CHtmlDomPtr(CHtmlDomPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~CHtmlDomPtr() { if (m_p) m_p->Release(); }
    CHtmlDomPtr& operator=(CHtmlDomPtr o) noexcept { std::swap(m_p, o.m_p); return *this; }
    // Takes over a reference the caller already holds.
    static CHtmlDomPtr Adopt(T* p) { CHtmlDomPtr r; r.m_p = p; return r; }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    T* Detach() { T* p = m_p; m_p = nullptr; return p; }

private:
    T* m_p = nullptr;
};

// Upper-case ASCII copy (tag names).
std::wstring HtmlUpperName(std::wstring name);
