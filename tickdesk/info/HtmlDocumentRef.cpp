#include "tickdesk/info/HtmlDocumentRef.h"
#include "platform/html/HtmlDomRange.h"
#include "tickdesk/info/HtmlLoadStream.h"
#include "tickdesk/info/HtmlTextHelpers.h"

CHtmlDocumentRef::CHtmlDocumentRef(const CHtmlDocumentRef& other) : CHtmlNodeRef(other) { CopyParts(other); }

CHtmlDocumentRef& CHtmlDocumentRef::operator=(const CHtmlDocumentRef& other)
{
    CHtmlNodeRef::operator=(other);
    CopyParts(other);
    return *this;
}

CHtmlDocumentRef::~CHtmlDocumentRef() { ReleaseParts(); }

void CHtmlDocumentRef::CopyParts(const CHtmlDocumentRef& other)
{
    m_pEditor = other.m_pEditor;
    Assign(m_pDoc2, other.m_pDoc2);
    Assign(m_pDoc3, other.m_pDoc3);
    Assign(m_pPersist, other.m_pPersist);
    Assign(m_pCmdTarget, other.m_pCmdTarget);
    m_nBodyFontPx = other.m_nBodyFontPx;
}

void CHtmlDocumentRef::ReleaseParts()
{
    CHtmlDomDocument* none = nullptr;
    Assign(m_pCmdTarget, none);
    Assign(m_pPersist, none);
    Assign(m_pDoc3, none);
    Assign(m_pDoc2, none);
}

void CHtmlDocumentRef::Attach(CHtmlDomNode* pObject, IHtmlDocumentOwner* pEditor)
{
    m_pEditor = pEditor;
    CHtmlDomDocument* doc =
        pObject != nullptr && pObject->Offers(HtmlNodePart::Document) ? static_cast<CHtmlDomDocument*>(pObject) : nullptr;
    Assign(m_pDoc2, doc);
    Assign(m_pDoc3, doc);
    Assign(m_pPersist, doc);
    Assign(m_pCmdTarget, doc);
    Assign(m_pNode, pObject);
    m_nBodyFontPx = -1;
    if (pObject != nullptr)
        pObject->Release();
}

BOOL CHtmlDocumentRef::IsDesignMode() const
{
    return m_pDoc2 != nullptr && _wcsicmp(m_pDoc2->GetDesignMode().c_str(), L"On") == 0;
}

DWORD CHtmlDocumentRef::QueryCommandStatus(DWORD nCommandId) const
{
    return m_pCmdTarget != nullptr ? m_pCmdTarget->QueryCommandStatus(nCommandId) : 0;
}

int CHtmlDocumentRef::GetElementsByTagName(LPCSTR lpszTag, CHtmlDomCollection** ppCollection) const
{
    if (ppCollection == nullptr || m_pDoc3 == nullptr)
        return 0;
    std::vector<CHtmlDomNode*> found;
    m_pDoc3->CollectElements(HtmlTextToWide(lpszTag), found);
    *ppCollection = CHtmlDomCollection::Create(found);
    return static_cast<int>(found.size());
}

CHtmlElementRef CHtmlDocumentRef::GetSelectedElement(BOOL bAllowCaret) const
{
    if (m_pDoc2 == nullptr)
        return CHtmlElementRef();
    CHtmlDomPtr<CHtmlDomRange> range = CHtmlDomPtr<CHtmlDomRange>::Adopt(m_pDoc2->CreateRange());
    if (!range)
        return CHtmlElementRef();
    if (range->IsControlRange())
        return CHtmlElementRef(range->Item(0));
    if (!bAllowCaret && range->Text().empty())
        return CHtmlElementRef();
    return CHtmlElementRef(range->ParentElement());
}

BOOL CHtmlDocumentRef::PasteHTML(LPCSTR lpszHtml)
{
    if (m_pDoc2 == nullptr)
        return FALSE;
    const std::wstring html = HtmlTextToWide(lpszHtml);
    CHtmlDomPtr<CHtmlDomRange> range = CHtmlDomPtr<CHtmlDomRange>::Adopt(m_pDoc2->CreateRange());
    if (!range)
        return FALSE;
    if (range->IsControlRange()) {
        // The selected objects go first; the text range left in their place takes the paste.
        HtmlDomPoint place;
        for (size_t i = 0; i < range->ItemCount(); ++i) {
            CHtmlDomNode* item = range->Item(i);
            if (i == 0 && item->Parent() != nullptr)
                place = {item->Parent(), item->IndexInParent()};
            item->RemoveNode(true);
        }
        if (place.node)
            m_pDoc2->SetCaret(place.node.Get(), place.offset);
        else
            m_pDoc2->ClearSelection();
        range = CHtmlDomPtr<CHtmlDomRange>::Adopt(m_pDoc2->CreateRange());
    }
    if (!range || range->IsControlRange())
        return FALSE;
    return range->PasteHTML(html);
}

CString CHtmlDocumentRef::GetURL() const
{
    return m_pDoc2 != nullptr ? EscapedTextToText(HtmlWideToEscaped(m_pDoc2->GetURL())) : CString();
}

BOOL CHtmlDocumentRef::LoadHTML(LPCSTR lpszHtml)
{
    if (m_pPersist == nullptr)
        return FALSE;
    // 7-bit text: the load cannot depend on the character set the page declares.
    const CString escaped = HtmlWideToEscaped(HtmlTextToWide(lpszHtml));
    CHtmlLoadStream stream;
    stream.SetText(escaped);
    const HRESULT hr = m_pPersist->Load(&stream);
    if (m_pEditor != nullptr) {
        m_pEditor->SetLoadPending();
        m_pEditor->StartReadyTimer();
    }
    return SUCCEEDED(hr);
}

CHtmlElementRef CHtmlDocumentRef::FirstElement(LPCSTR lpszTag) const
{
    CHtmlDomCollection* found = nullptr;
    if (GetElementsByTagName(lpszTag, &found) <= 0) {
        if (found != nullptr)
            found->Release();
        return CHtmlElementRef();
    }
    CHtmlElementRef first = GetCollectionElement(found, 0);
    found->Release();
    return first;
}

CHtmlElementRef CHtmlDocumentRef::GetBody(BOOL bCreate)
{
    CHtmlElementRef body = FirstElement("BODY");
    if (!body.IsValid() && bCreate) {
        CHtmlElementRef html = GetHtmlElement();
        if (html.IsValid())
            body = html.CreateChild("BODY");
    }
    if (body.IsValid() && body.IsBlank())
        body.SetInnerHTML("<P></P>");  // the caret always has a paragraph
    return body;
}

CString CHtmlDocumentRef::GetDocumentHTML() const
{
    CHtmlElementRef html = GetHtmlElement();
    if (!html.IsValid())
        return CString();
    return EscapedTextToText(html.GetOuterHTML());
}
