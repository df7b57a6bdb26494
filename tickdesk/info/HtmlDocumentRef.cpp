/*
 * Wraps a document object for the editor: it finds elements and the selection, pastes and loads
 * HTML, and edits tables and style rules. Attach stores the same document in four counted
 * pointers, and most methods test the one they use and return an empty result when it is null.
 * Changes at the selection go through a range created for the call. Loading a whole text tells the
 * owning editor to wait for readiness, and it resets the cached BODY font size, as Attach and a
 * rule change also do.
 */
#include "tickdesk/info/HtmlDocumentRef.h"
#include "platform/html/HtmlDomRange.h"
#include "tickdesk/info/HtmlLoadStream.h"
#include "tickdesk/info/HtmlTextHelpers.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlDomStyleSheet.h"
#include "tickdesk/info/HtmlErrorBox.h"

CHtmlDocumentRef::CHtmlDocumentRef(const CHtmlDocumentRef& other) : CHtmlNodeRef(other) { CopyParts(other); }

CHtmlDocumentRef& CHtmlDocumentRef::operator=(const CHtmlDocumentRef& other)
{
    CHtmlNodeRef::operator=(other);
    CopyParts(other);
    return *this;
}

CHtmlDocumentRef::~CHtmlDocumentRef() { ReleaseParts(); }

// The editor pointer and the cached font size are plain copies, while Assign handles the four
// counted parts.
void CHtmlDocumentRef::CopyParts(const CHtmlDocumentRef& other)
{
    m_pEditor = other.m_pEditor;
    Assign(m_pDoc2, other.m_pDoc2);
    Assign(m_pDoc3, other.m_pDoc3);
    Assign(m_pPersist, other.m_pPersist);
    Assign(m_pCmdTarget, other.m_pCmdTarget);
    m_nBodyFontPx = other.m_nBodyFontPx;
}

// The node held by the base class is not dropped here, only the four parts this class adds.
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
    // An object that is no document still becomes the node, but the four parts stay null and
    // IsValid answers FALSE.
    CHtmlDomDocument* doc =
        pObject != nullptr && pObject->Offers(HtmlNodePart::Document) ? static_cast<CHtmlDomDocument*>(pObject) : nullptr;
    Assign(m_pDoc2, doc);
    Assign(m_pDoc3, doc);
    Assign(m_pPersist, doc);
    Assign(m_pCmdTarget, doc);
    Assign(m_pNode, pObject);
    m_nBodyFontPx = -1;
    // The caller's reference is given up last, after the members have taken their own; released
    // earlier, the object could vanish while it is still being assigned.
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

// When it returns 0 for a missing document or a null ppCollection, *ppCollection is untouched, so
// callers set it to null first. A search without matches still creates a collection that has to be
// released.
int CHtmlDocumentRef::GetElementsByTagName(LPCSTR lpszTag, CHtmlDomCollection** ppCollection) const
{
    if (ppCollection == nullptr || m_pDoc3 == nullptr)
        return 0;
    std::vector<CHtmlDomNode*> found;
    m_pDoc3->CollectElements(HtmlTextToWide(lpszTag), found);
    *ppCollection = CHtmlDomCollection::Create(found);
    return static_cast<int>(found.size());
}

// For selected objects this is the first one, for text the element around the range. A bare caret
// counts only when bAllowCaret is set.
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
        // The place is noted from the first object before it is removed, because afterwards it has
        // no parent to ask.
        for (size_t i = 0; i < range->ItemCount(); ++i) {
            CHtmlDomNode* item = range->Item(i);
            if (i == 0 && item->Parent() != nullptr)
                place = {item->Parent(), item->IndexInParent()};
            item->RemoveNode(true);
        }
        // Without a parent there is no place to put the caret, so the selection is cleared
        // instead.
        if (place.node)
            m_pDoc2->SetCaret(place.node.Get(), place.offset);
        else
            m_pDoc2->ClearSelection();
        // The old range still stands for the removed objects; a new one starts from the caret just
        // set.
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
    m_nBodyFontPx = -1;  // a new document: its BODY size is worked out again
    if (m_pEditor != nullptr) {
        m_pEditor->SetLoadPending();
        m_pEditor->StartReadyTimer();
    }
    return SUCCEEDED(hr);
}

CHtmlElementRef CHtmlDocumentRef::FirstElement(LPCSTR lpszTag) const
{
    CHtmlDomCollection* found = nullptr;
    // Zero matches can still leave a collection, so it is released on this path too.
    if (GetElementsByTagName(lpszTag, &found) <= 0) {
        if (found != nullptr)
            found->Release();
        return CHtmlElementRef();
    }
    CHtmlElementRef first = GetCollectionElement(found, 0);
    found->Release();
    return first;
}

// Even with bCreate FALSE this can change the document, since a blank BODY receives a paragraph.
// With bCreate TRUE a missing BODY is added below HTML, provided that element exists.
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

CHtmlStyleSheetRef CHtmlDocumentRef::GetStyleSheet()
{
    if (m_pDoc2 == nullptr)
        return CHtmlStyleSheetRef();
    // Passes 0 and 1 search and then add a STYLE, pass 2 only searches and gives up. A missing
    // HEAD ends the loop at once.
    for (int attempt = 0;; ++attempt) {
        for (const auto& sheet : CHtmlDomStyleSheet::SheetsOf(*m_pDoc2))
            if (sheet->Href().empty())
                return CHtmlStyleSheetRef(sheet.Get());
        CHtmlElementRef head = GetHeadElement();
        if (attempt == 2 || !head.IsValid())
            return CHtmlStyleSheetRef();
        head.CreateChild("STYLE");
    }
}

BOOL CHtmlDocumentRef::SetStyleRule(LPCSTR lpszSelector, int nProperty, LPCSTR lpszValue)
{
    m_nBodyFontPx = -1;  // BODY's font size is computed again after a rule changes
    CHtmlStyleSheetRef sheet = GetStyleSheet();
    if (!sheet.IsValid())
        return FALSE;
    return sheet.SetRuleProperty(lpszSelector, nProperty, lpszValue);
}

CHtmlTableCellRef CHtmlDocumentRef::GetCurrentCell() const
{
    CWnd* parent = m_pEditor != nullptr ? m_pEditor->GetMessageParent() : nullptr;
    CHtmlElementRef selected = GetSelectedElement(TRUE);
    const CString tag = selected.GetTagName();
    // A selection whose enclosing element is one of these lies above the cells, so no single TD
    // can be named.
    if (tag == "TR" || tag == "TBODY" || tag == "TABLE") {
        ShowHtmlError(parent, "A selection spanning over multiple cells is not allowed.");
        return CHtmlTableCellRef();
    }
    CHtmlTableCellRef cell(selected.FindAncestor("TD"));
    if (!cell.IsValid())
        ShowHtmlError(parent, "Please set the cursor into a table cell!");
    return cell;
}

BOOL CHtmlDocumentRef::InsertTable(UINT nRows, UINT nColumns)
{
    // Both counts are tested first, and the product below is formed in 64 bits so that large
    // values cannot wrap past the limit.
    if (nRows == 0 || nColumns == 0)
        return FALSE;
    // The model's cell bound: a bigger table is refused rather than built and cut.
    if (static_cast<unsigned long long>(nRows) * nColumns > kHtmlMaxCells)
        return FALSE;
    CString html = "<TABLE border=1 cellpadding=3>";
    for (UINT r = 0; r < nRows; ++r) {
        html += "<TR>";
        for (UINT c = 0; c < nColumns; ++c)
            html += "<TD><P>&nbsp;</P></TD>";
        html += "</TR>";
    }
    html += "</TABLE>";
    return PasteHTML(html);
}

void CHtmlDocumentRef::InsertTableRow(BOOL bBelow)
{
    CHtmlTableCellRef cell = GetCurrentCell();
    if (!cell.IsValid())
        return;
    CHtmlTableRef table = cell.GetTable();
    const int row = cell.GetRowIndex();
    table.InsertRow(bBelow ? row + 1 : row, -1);
}

void CHtmlDocumentRef::InsertTableColumn(BOOL bRight)
{
    CHtmlTableCellRef cell = GetCurrentCell();
    if (!cell.IsValid())
        return;
    // The column to the right starts after the whole span: a cell in column 2 spanning 3 columns
    // gives 5, while the left side gives 2.
    const int column = cell.GetColumnIndex() + (bRight ? cell.GetColSpan() : 0);
    cell.GetTable().InsertColumn(column);
}

// Works in two steps: the setters change the attributes on the element, then the collapsed border
// is written into the opening tag's text and the whole table is replaced by it. When the tag is
// not found the result is FALSE, and the attributes already set remain.
BOOL CHtmlDocumentRef::ApplyStandardTableFormat(const CHtmlElementRef& element)
{
    CHtmlTableRef table(element.FindAncestor("TABLE"));
    if (!table.IsValid())
        return FALSE;
    table.SetRules(0);
    table.SetBgColor("#FFFFFF");
    table.SetBorderColor("#000000");
    table.SetCellSpacing("1");
    table.SetCellPadding("1");
    table.SetBorder("1");

    CString outer = table.GetOuterHTML();
    TextRangeSpec tag;
    tag.startToken = "<TABLE";
    tag.endToken = ">";
    tag.searchPos = 0;
    tag.mode = (2 << 16) | 1;
    CString attributes;
    if (!TextRangeFind(outer, tag, attributes, TRUE) || tag.foundStart < 0 || tag.foundEnd < tag.foundStart)
        return FALSE;
    // The search hands its text lower case: the tag's own text is taken from the outer HTML.
    const int attrStart = tag.foundStart;  // just after "<TABLE"
    attributes = outer.Mid(attrStart, tag.foundEnd - attrStart);
    const int open = attributes.Find('"');
    const int close = open >= 0 ? attributes.Find('"', open + 1) : -1;
    if (open >= 0 && close > open) {
        const CString value = attributes.Mid(open + 1, close - open - 1);
        CString changed = value;
        // In "width: 9px; border-collapse: separate; color: red" only the part from
        // border-collapse through its semicolon is replaced. Without a following semicolon the
        // replacement runs to the end of the value.
        const int at = value.Find("border-collapse");
        if (at >= 0) {
            const int semi = value.Find(';', at);
            if (semi >= 0)
                changed = value.Left(at) + " border-collapse: collapse;" + value.Mid(semi + 1);
            else
                changed = value.Left(at) + "border-collapse: collapse";
        } else {
            changed = value + "; border-collapse: collapse";
        }
        // The quote positions count from attrStart, so it is added back. Both quotes are kept: the
        // left part ends with the opening one, the right part begins with the closing one.
        outer = outer.Left(attrStart + open + 1) + changed + outer.Mid(attrStart + close);
    } else {
        outer.Insert(attrStart, " style=\"border-collapse: collapse\"");
    }
    return table.SetOuterHTML(outer);  // 7-bit text: the references come back as characters
}
