// CHtmlDomRange: the range of a document's selection. A text range lies between two tree
// points (its HTML text, its text, its parent element, HTML pasted over it); a control range
// lists the selected elements. Counted; it holds what it refers to.
#pragma once
#include <string>
#include <vector>
#include "platform/html/HtmlDomDocument.h"

class CHtmlDomRange {
public:
    CHtmlDomRange(CHtmlDomDocument& document, HtmlDomPoint start, HtmlDomPoint end);  // text
    CHtmlDomRange(CHtmlDomDocument& document, std::vector<CHtmlDomPtr<CHtmlDomNode>> controls);
    ULONG AddRef() { return ++m_refs; }
    ULONG Release();

    bool IsControlRange() const { return m_control; }
    size_t ItemCount() const { return m_items.size(); }
    CHtmlDomNode* Item(size_t i) const { return i < m_items.size() ? m_items[i].Get() : nullptr; }

    std::wstring HtmlText() const;
    std::wstring Text() const;
    // The nearest element holding the whole range.
    CHtmlDomNode* ParentElement() const;
    // Replaces the range's content by the parsed HTML; the caret goes after it.
    bool PasteHTML(const std::wstring& html);

    // Orders two points of one tree (-1, 0, 1).
    static int Compare(const HtmlDomPoint& a, const HtmlDomPoint& b);

private:
    ~CHtmlDomRange() = default;
    void Clamp();
    CHtmlDomNode* CommonContainer() const;
    bool Contains(const CHtmlDomNode& node) const;
    bool Intersects(const CHtmlDomNode& node) const;
    void WriteHtml(const CHtmlDomNode& container, std::wstring& out) const;
    void WriteText(const CHtmlDomNode& container, std::wstring& out) const;
    void CollectContained(CHtmlDomNode& container, std::vector<CHtmlDomNode*>& out) const;
    // Removes the content; the point where it stood.
    HtmlDomPoint DeleteContents();

    ULONG m_refs = 1;
    CHtmlDomPtr<CHtmlDomDocument> m_document;
    bool m_control = false;
    HtmlDomPoint m_start;
    HtmlDomPoint m_end;
    std::vector<CHtmlDomPtr<CHtmlDomNode>> m_items;
};
