/*
 * Wraps one element of the document model and turns calls with ANSI text into calls on the model's
 * wide-string nodes. The wrapper holds two pointers, the element and the node it shares with its
 * base class, and both are set together from the same object. Navigation and creation return new
 * wrappers, and a step that finds nothing returns an invalid one, so calls can be chained without
 * a null test between them. On an invalid wrapper, edits return FALSE and text reads return an
 * empty string.
 */
#include "tickdesk/info/HtmlElementRef.h"
#include <cstdio>
#include <cstring>
#include "tickdesk/info/HtmlTextHelpers.h"

namespace {

CString AttributeText(const CHtmlDomNode& element, const std::wstring& name)
{
    // Starts as VT_EMPTY and stays so when the attribute is missing, which leaves the text for
    // that case to VariantToText.
    VARIANT value;
    ::VariantInit(&value);
    std::wstring text;
    if (element.GetAttribute(name, text)) {
        value.vt = VT_BSTR;
        value.bstrVal = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    }
    // The text is taken before VariantClear, which frees the BSTR.
    CString out = VariantToText(value);
    ::VariantClear(&value);
    return out;
}

}  // namespace

CHtmlElementRef::CHtmlElementRef(CHtmlDomNode* pElement)
{
    // For null or a node that is no element, such as text, both pointers stay null.
    if (pElement != nullptr && pElement->IsElement()) {
        Assign(m_pElement, pElement);
        Assign(m_pNode, pElement);
    }
}

CHtmlElementRef::CHtmlElementRef(const CHtmlElementRef& other) : CHtmlNodeRef(other)
{
    Assign(m_pElement, other.m_pElement);
}

CHtmlElementRef& CHtmlElementRef::operator=(const CHtmlElementRef& other)
{
    CHtmlNodeRef::operator=(other);
    Assign(m_pElement, other.m_pElement);
    return *this;
}

CHtmlElementRef::~CHtmlElementRef() { Assign(m_pElement, static_cast<CHtmlDomNode*>(nullptr)); }

// The wrapper keeps its pointers afterwards, so IsValid still returns TRUE for an element that has
// left the document.
BOOL CHtmlElementRef::Remove() { return m_pNode != nullptr && m_pNode->RemoveNode(true); }

BOOL CHtmlElementRef::RemoveTag() { return m_pNode != nullptr && m_pNode->RemoveNode(false); }

CHtmlDomNode* CHtmlElementRef::GetElement() const
{
    if (m_pElement != nullptr)
        m_pElement->AddRef();
    return m_pElement;
}

CHtmlStyleRef CHtmlElementRef::GetStyle() const
{
    if (m_pElement == nullptr)
        return CHtmlStyleRef();
    CHtmlDomStyle* style = m_pElement->GetStyle();
    CHtmlStyleRef ref(style);
    // Drops the reference obtained from the element; the returned wrapper works with its own.
    if (style != nullptr)
        style->Release();
    return ref;
}

int CHtmlElementRef::GetChildCount(CHtmlDomCollection** ppChildren) const
{
    // On this path *ppChildren is not written, so a caller should set it to null beforehand. A
    // valid element without child elements still gets a collection, an empty one.
    if (ppChildren == nullptr || m_pElement == nullptr)
        return 0;
    std::vector<CHtmlDomNode*> children;
    for (size_t i = 0; i < m_pElement->ChildCount(); ++i)
        if (m_pElement->Child(i)->IsElement())
            children.push_back(m_pElement->Child(i));
    *ppChildren = CHtmlDomCollection::Create(children);
    return static_cast<int>(children.size());
}

BOOL CHtmlElementRef::RemoveAttribute(LPCSTR lpszName)
{
    return m_pElement != nullptr && m_pElement->RemoveAttribute(HtmlTextToWide(lpszName));
}

BOOL CHtmlElementRef::SetInnerHTML(LPCSTR lpszHtml)
{
    return m_pElement != nullptr && m_pElement->SetInnerHTML(HtmlTextToWide(lpszHtml));
}

BOOL CHtmlElementRef::SetOuterHTML(LPCSTR lpszHtml)
{
    return m_pElement != nullptr && m_pElement->SetOuterHTML(HtmlTextToWide(lpszHtml));
}

BOOL CHtmlElementRef::InsertHTML(LPCSTR lpszHtml, BOOL bAtStart, BOOL bInside)
{
    if (m_pElement == nullptr)
        return FALSE;
    // For <P>x</P>, inside and at start puts the HTML before x, while outside and at start puts it
    // before <P>.
    const HtmlAdjacent where = bInside ? (bAtStart ? HtmlAdjacent::AfterBegin : HtmlAdjacent::BeforeEnd)
                                       : (bAtStart ? HtmlAdjacent::BeforeBegin : HtmlAdjacent::AfterEnd);
    return m_pElement->InsertAdjacentHTML(where, HtmlTextToWide(lpszHtml));
}

CHtmlElementRef CHtmlElementRef::GetPrevSibling() const
{
    for (CHtmlDomNode* n = m_pNode != nullptr ? m_pNode->PreviousSibling() : nullptr; n != nullptr;
         n = n->PreviousSibling())
        if (n->IsElement())
            return CHtmlElementRef(n);
    return CHtmlElementRef();
}

CHtmlElementRef CHtmlElementRef::GetNextSibling() const
{
    for (CHtmlDomNode* n = m_pNode != nullptr ? m_pNode->NextSibling() : nullptr; n != nullptr; n = n->NextSibling())
        if (n->IsElement())
            return CHtmlElementRef(n);
    return CHtmlElementRef();
}

CHtmlElementRef CHtmlElementRef::AppendChild(const CHtmlElementRef& child)
{
    if (m_pNode == nullptr || child.m_pNode == nullptr || !m_pNode->AppendChild(child.m_pNode))
        return CHtmlElementRef();
    return CHtmlElementRef(child.m_pNode);
}

BOOL CHtmlElementRef::SetAttribute(LPCSTR lpszName, LPCSTR lpszValue)
{
    if (m_pElement == nullptr)
        return FALSE;
    const std::wstring name = HtmlTextToWide(lpszName);
    if (name.empty())
        return FALSE;
    // TRUE means only that the call was made with a usable name; the model's own outcome is not
    // reported.
    m_pElement->SetAttribute(name, HtmlTextToWide(lpszValue));
    return TRUE;
}

CString CHtmlElementRef::GetAttribute(LPCSTR lpszName) const
{
    if (m_pElement == nullptr)
        return CString();
    return AttributeText(*m_pElement, HtmlTextToWide(lpszName));
}

CHtmlElementRef CHtmlElementRef::GetParent() const
{
    return CHtmlElementRef(m_pElement != nullptr ? m_pElement->ParentElement() : nullptr);
}

CHtmlElementRef CHtmlElementRef::CreateChild(LPCSTR lpszTag)
{
    const std::wstring tag = HtmlTextToWide(lpszTag);
    if (m_pElement == nullptr || tag.empty())
        return CHtmlElementRef();
    // Adopt takes over the creation reference, so the new element is released here if appending it
    // fails.
    CHtmlDomPtr<CHtmlDomNode> created = CHtmlDomPtr<CHtmlDomNode>::Adopt(CHtmlDomNode::CreateElement(tag));
    return AppendChild(CHtmlElementRef(created.Get()));
}

BOOL CHtmlElementRef::SetParagraphHTML(LPCSTR lpszText)
{
    // The text goes in as markup, not as literal characters; null gives "<P></P>".
    return SetInnerHTML("<P>" + CString(lpszText != nullptr ? lpszText : "") + "</P>");
}

CString CHtmlElementRef::GetTagName() const
{
    return m_pElement != nullptr ? EscapedTextToText(HtmlWideToEscaped(m_pElement->TagName())) : CString();
}

BOOL CHtmlElementRef::IsBlank() const
{
    if (m_pElement == nullptr)
        return FALSE;
    const std::wstring inner = m_pElement->InnerHTML();
    // Only markup-free whitespace counts as blank: an element holding just <B></B> is not blank.
    // An invalid wrapper is not blank either.
    return inner.find_first_not_of(L" \t\r\n") == std::wstring::npos;
}

CHtmlElementRef CHtmlElementRef::FindAncestor(LPCSTR lpszTag) const
{
    const std::wstring tag = HtmlTextToWide(lpszTag);
    for (CHtmlDomNode* e = m_pElement; e != nullptr; e = e->ParentElement())
        if (e->TagName() == tag)
            return CHtmlElementRef(e);
    return CHtmlElementRef();
}

CHtmlElementRef CHtmlElementRef::SkipAncestors(LPCSTR lpszTagList) const
{
    const char* list = lpszTagList != nullptr ? lpszTagList : "";
    for (CHtmlDomNode* e = m_pElement; e != nullptr; e = e->ParentElement()) {
        CString bracketed;
        bracketed.Format("<%s>", static_cast<LPCSTR>(EscapedTextToText(HtmlWideToEscaped(e->TagName()))));
        // The brackets make the match cover a whole name, so B is not found inside "<TABLE>". With
        // the list "<B><FONT>", a B within FONT within P gives P; an empty or null list gives the
        // element itself.
        if (std::strstr(list, bracketed) == nullptr)
            return CHtmlElementRef(e);
    }
    return CHtmlElementRef();
}

CString CHtmlElementRef::GetInnerText() const
{
    return m_pElement != nullptr ? HtmlWideToEscaped(m_pElement->InnerText()) : CString();
}

CString CHtmlElementRef::GetInnerHTML() const
{
    return m_pElement != nullptr ? HtmlWideToEscaped(m_pElement->InnerHTML()) : CString();
}

CString CHtmlElementRef::GetOuterHTML() const
{
    return m_pElement != nullptr ? HtmlWideToEscaped(m_pElement->OuterHTML()) : CString();
}

CHtmlElementRef GetCollectionElement(CHtmlDomCollection* pCollection, int nIndex)
{
    if (pCollection == nullptr)
        return CHtmlElementRef();
    // A null item becomes an invalid wrapper through the constructor.
    return CHtmlElementRef(pCollection->Item(nIndex));
}
