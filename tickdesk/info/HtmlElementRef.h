// CHtmlElementRef: one element of the document model in the program's terms. Text arguments
// are converted through the ANSI code page; texts read back come escaped ("&#x%04X;" above
// 126). Wrappers of the element kinds (tables, cells, pictures) derive from it and take the
// element only when it offers their kind.
#pragma once
#include "platform/classlib/String.h"
#include "platform/html/HtmlDomCollection.h"
#include "tickdesk/info/HtmlNodeRef.h"
#include "tickdesk/info/HtmlStyleRef.h"

class CHtmlElementRef : public CHtmlNodeRef {
public:
    CHtmlElementRef() = default;
    // Keeps the element and its node; a node that is no element gives an invalid wrapper.
    explicit CHtmlElementRef(CHtmlDomNode* pElement);
    CHtmlElementRef(const CHtmlElementRef& other);
    CHtmlElementRef& operator=(const CHtmlElementRef& other);
    ~CHtmlElementRef();

    BOOL IsValid() const override { return m_pElement != nullptr; }

    BOOL Remove();
    BOOL RemoveTag();
    // The element with a reference added for the caller.
    CHtmlDomNode* GetElement() const;
    CHtmlStyleRef GetStyle() const;
    // The number of child elements; the collection of them goes to *ppChildren (the caller's).
    int GetChildCount(CHtmlDomCollection** ppChildren) const;
    BOOL RemoveAttribute(LPCSTR lpszName);
    BOOL SetInnerHTML(LPCSTR lpszHtml);
    BOOL SetOuterHTML(LPCSTR lpszHtml);
    // atStart and inside pick afterBegin, beforeEnd, beforeBegin or afterEnd.
    BOOL InsertHTML(LPCSTR lpszHtml, BOOL bAtStart, BOOL bInside);
    CHtmlElementRef GetPrevSibling() const;
    CHtmlElementRef GetNextSibling() const;
    CHtmlElementRef AppendChild(const CHtmlElementRef& child);
    BOOL SetAttribute(LPCSTR lpszName, LPCSTR lpszValue);
    CString GetAttribute(LPCSTR lpszName) const;
    CHtmlElementRef GetParent() const;
    CHtmlElementRef CreateChild(LPCSTR lpszTag);
    BOOL SetParagraphHTML(LPCSTR lpszText);
    CString GetTagName() const;
    BOOL IsBlank() const;
    // This element or its nearest ancestor named exactly lpszTag (case matters).
    CHtmlElementRef FindAncestor(LPCSTR lpszTag) const;
    // This element or its nearest ancestor whose "<TAG>" is not in the list.
    CHtmlElementRef SkipAncestors(LPCSTR lpszTagList) const;
    CString GetInnerText() const;
    CString GetInnerHTML() const;
    CString GetOuterHTML() const;

protected:
    // The element when it offers the kind (for the derived wrappers).
    CHtmlDomNode* ElementOf(HtmlNodePart part) const
    {
        return m_pElement != nullptr && m_pElement->Offers(part) ? m_pElement : nullptr;
    }
    CHtmlDomNode* m_pElement = nullptr;
};

// The item of a collection as an element; invalid when missing. The collection stays the caller's.
CHtmlElementRef GetCollectionElement(CHtmlDomCollection* pCollection, int nIndex);
