// The editor's formatting commands on its document: font sizes in pixels, the standard
// paragraph look, headings as bold font paragraphs, wrapping the selection, the paragraphs at
// the caret and absolute picture addresses.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "platform/html/HtmlDomRange.h"
#include "tickdesk/info/HtmlDocumentOwner.h"
#include "tickdesk/info/HtmlDocumentRef.h"
#include "tickdesk/info/HtmlImageRef.h"
#include "tickdesk/info/HtmlParagraphRef.h"
#include "tickdesk/info/HtmlTextHelpers.h"

namespace {

// Skipped when the font size is looked for or set.
const char kInlineTags[] = "<A><B><U><I><EM><STRONG><NOBR>";
// Skipped when the paragraph of an element is looked for.
const char kParagraphSearchTags[] = "<FONT><A><B><U><I><EM><STRONG><NOBR><DIV>";
// FONT size numbers 1-7 in pixels (2 is 14, not 13).
const int kFontSizePixels[] = {10, 14, 16, 18, 24, 32, 48};
// Written pixel sizes stay in this range.
constexpr UINT kMinPixels = 1;
// SetFontPixelSize clamps to this range, so the longest text, "400px", fits its 16 byte buffer.
constexpr UINT kMaxPixels = 400;

// The FONT size of a heading tag ("<H1>" 6 ... "<H6>" 1), 2 for any other.
int HeadingFontSize(LPCSTR lpszTag)
{
    static const char* const kHeadings[] = {"<H1>", "<H2>", "<H3>", "<H4>", "<H5>", "<H6>"};
    // The tag must match with its brackets and in upper case: "<H2>" is index 1 and gives 5, while
    // "h2" falls through to 2.
    for (int i = 0; i < 6; ++i)
        if (lpszTag != nullptr && std::strcmp(lpszTag, kHeadings[i]) == 0)
            return 6 - i;
    return 2;
}

// The caller owns the returned range: both callers take it over with Adopt. No document gives
// nullptr, which they test for.
CHtmlDomRange* SelectionRange(CHtmlDomDocument* document)
{
    return document != nullptr ? document->CreateRange() : nullptr;
}

}  // namespace

// Climbs from the selected element through directly nested FONT elements, passing over inline
// tags, and lets the nearest usable size win. A pixel style goes before the Size attribute of the
// same element. The first ancestor that is neither inline nor FONT ends the search with the body
// size. For a B inside FONT size=5 without a style, the B is skipped and entry 4 of the table
// gives 24.
int CHtmlDocumentRef::GetFontPixelSize()
{
    CHtmlElementRef element = GetSelectedElement(TRUE);
    for (;;) {
        element = element.SkipAncestors(kInlineTags);
        if (!element.IsValid() || element.GetTagName() != "FONT")
            return GetBodyFontPixelSize();
        const int styled = HtmlLengthToPixels(element.GetStyle().GetProperty(HtmlStyleFontSize));
        if (styled > 0)
            return styled;
        const CString size = element.GetAttribute("Size");
        char* end = nullptr;
        const long number = std::strtol(size, &end, 10);
        // The attribute must be a number from 1 to 7 to its last character; "3px" or "12" is
        // passed over and the search goes on at the parent.
        if (!size.IsEmpty() && end != nullptr && *end == '\0' && number >= 1 && number <= 7)
            return kFontSizePixels[number - 1];
        element = element.GetParent();
    }
}

// Reads the BODY rule once and keeps the answer in m_nBodyFontPx. A stored value below 4 counts as
// not read yet, so a rule below 4 pixels, a missing rule and a missing sheet are all stored as 16.
// While the stored value is 4 or more, a changed sheet is not noticed here.
int CHtmlDocumentRef::GetBodyFontPixelSize()
{
    if (m_nBodyFontPx >= 4)
        return m_nBodyFontPx;
    CHtmlStyleSheetRef sheet = GetStyleSheet();
    int pixels = 0;
    if (sheet.IsValid()) {
        CHtmlStyleRef rule = sheet.FindRule("BODY");
        if (rule.IsValid())
            pixels = HtmlLengthToPixels(rule.GetProperty(HtmlStyleFontSize));
    }
    m_nBodyFontPx = pixels < 4 ? 16 : pixels;
    return m_nBodyFontPx;
}

// The size command takes only FONT numbers, so it runs with "7" first to make the elements, and
// ApplyFontPixelSize then turns their Size attributes into a pixel style. The order matters: the
// second step looks for Size attributes that the first has left.
BOOL CHtmlDocumentRef::SetFontPixelSize(UINT nPixels)
{
    VARIANT seven;
    ::VariantInit(&seven);
    seven.vt = VT_BSTR;
    seven.bstrVal = ::SysAllocString(L"7");
    if (!ExecCommand(19, seven, FALSE))
        return FALSE;
    CHtmlElementRef element = GetSelectedElement(TRUE).SkipAncestors(kInlineTags);
    if (!element.IsValid())
        return FALSE;
    // 0 becomes 1 and 1000 becomes 400.
    const UINT pixels = nPixels < kMinPixels ? kMinPixels : nPixels > kMaxPixels ? kMaxPixels : nPixels;
    char size[16] = {};
    std::snprintf(size, sizeof size, "%upx", pixels);
    ApplyFontPixelSize(element, size);
    // The size command can leave empty FONT elements behind: they go at the next key release.
    if (m_pEditor != nullptr)
        m_pEditor->SetFontCleanupPending();
    return TRUE;
}

// Walks the element and its descendants, and on each FONT with a Size swaps that attribute for the
// pixel style. A FONT without a Size keeps its style as it is.
void CHtmlDocumentRef::ApplyFontPixelSize(const CHtmlElementRef& element, LPCSTR lpszSize)
{
    if (!element.IsValid())
        return;
    // An explicit stack: a deep document cannot exhaust the program's.
    std::vector<CHtmlDomPtr<CHtmlDomNode>> pending{CHtmlDomPtr<CHtmlDomNode>(element.GetNode())};
    while (!pending.empty()) {
        CHtmlElementRef current(pending.back().Get());
        pending.pop_back();
        if (current.GetTagName() == "FONT" && !current.GetAttribute("Size").IsEmpty()) {
            current.RemoveAttribute("Size");
            current.GetStyle().SetProperty(HtmlStyleFontSize, lpszSize);
        }
        CHtmlDomNode* node = current.GetNode();
        for (size_t i = node->ChildCount(); i > 0; --i)  // in order: the first child on top
            if (node->Child(i - 1)->IsElement())
                pending.emplace_back(node->Child(i - 1));
    }
}

// Gives the nearest P its margins, indent, spacing and alignment. An element outside any P counts
// as success and nothing changes, so TRUE does not prove that a paragraph was formatted.
BOOL CHtmlDocumentRef::ApplyStandardParagraphFormat(const CHtmlElementRef& element)
{
    CHtmlParagraphRef paragraph(element.FindAncestor("P"));
    if (!paragraph.IsValid())
        return TRUE;
    CHtmlStyleRef style = paragraph.GetStyle();
    style.SetProperty(HtmlStyleMarginTop, "1");
    style.SetProperty(HtmlStyleMarginBottom, "1");
    style.SetProperty(HtmlStyleMarginLeft, "1");
    style.SetProperty(HtmlStyleMarginRight, "1");
    style.SetProperty(HtmlStyleTextIndent, "20");
    style.SetProperty(HtmlStyleLineHeight, "1");
    style.SetProperty(HtmlStyleLetterSpacing, "0");
    paragraph.SetAlign(1);
    return TRUE;
}

// Replaces a heading by a bold FONT paragraph with the same inner HTML: "<H1>" gives size=6,
// "<H6>" gives size=1.
BOOL CHtmlDocumentRef::ConvertHeading(LPCSTR lpszTag, const CHtmlElementRef& element)
{
    if (!element.IsValid())
        return FALSE;
    CString html;
    html.Format("<P><FONT size=%d><B>%s</B></FONT></P>", HeadingFontSize(lpszTag),
                static_cast<LPCSTR>(element.GetInnerHTML()));
    CHtmlElementRef heading = element;
    // The new paragraph goes in before the heading is removed, so a failed insertion leaves the
    // heading and its text in place.
    if (!heading.InsertHTML(html, FALSE, FALSE))
        return FALSE;
    return heading.Remove();
}

// Pastes the selection's HTML back between the two tags; a null tag counts as empty text. A
// control selection, an empty one or a missing document returns FALSE with the page unchanged.
BOOL CHtmlDocumentRef::WrapSelection(LPCSTR lpszOpen, LPCSTR lpszClose)
{
    CHtmlDomPtr<CHtmlDomRange> range = CHtmlDomPtr<CHtmlDomRange>::Adopt(SelectionRange(m_pDoc2));
    if (!range || range->IsControlRange() || range->HtmlText().empty())
        return FALSE;
    const CString text = StripEnclosingTag(HtmlWideToEscaped(range->HtmlText()), "Div");
    const CString html = CString(lpszOpen != nullptr ? lpszOpen : "") + text + (lpszClose != nullptr ? lpszClose : "");
    return range->PasteHTML(HtmlTextToWide(html));
}

// Returns the P around the element, or makes one by wrapping the whole content of the block found.
// In that case the block itself is returned, not the new P: a TD holding "x" becomes a TD holding
// "<P>x</P>" and the TD comes back. BODY and TBODY are wrapped too, but give an invalid reference,
// so callers must test the result even though the document has changed.
CHtmlElementRef CHtmlDocumentRef::EnsureParagraph(const CHtmlElementRef& element)
{
    CHtmlElementRef found = element.SkipAncestors(kParagraphSearchTags);
    if (!found.IsValid())
        return CHtmlElementRef();
    const CString tag = found.GetTagName();
    if (tag == "P")
        return found;
    found.SetInnerHTML("<P>" + found.GetInnerHTML() + "</P>");
    if (tag == "BODY" || tag == "TBODY")
        return CHtmlElementRef();
    return found;
}

// Appends to the caller's list and counts only what this call added. A control selection gives one
// entry for each item that has a paragraph, without filtering duplicates; a bare caret gives at
// most one. A selection with text in it adds nothing and returns 0. The document can change on the
// way, as EnsureParagraph wraps content that has no P.
int CHtmlDocumentRef::GetSelectedParagraphs(std::vector<CHtmlElementRef>& elements, int& nCount)
{
    const size_t before = elements.size();
    CHtmlDomPtr<CHtmlDomRange> range = CHtmlDomPtr<CHtmlDomRange>::Adopt(SelectionRange(m_pDoc2));
    if (range && range->IsControlRange()) {
        for (size_t i = 0; i < range->ItemCount(); ++i) {
            CHtmlElementRef paragraph = EnsureParagraph(CHtmlElementRef(range->Item(i)));
            if (paragraph.IsValid())
                elements.push_back(paragraph);
        }
    } else if (range && range->HtmlText().empty()) {
        CHtmlElementRef paragraph = EnsureParagraph(CHtmlElementRef(range->ParentElement()));
        if (paragraph.IsValid())
            elements.push_back(paragraph);
    }
    nCount = static_cast<int>(elements.size() - before);
    return nCount;
}

// Writes each picture's resolved address back into its src. A page at about:blank is left alone,
// because it has no address to resolve against.
void CHtmlDocumentRef::MakeImageSourcesAbsolute()
{
    if (GetURL() == "about:blank")
        return;
    CHtmlDomCollection* images = nullptr;
    const int count = GetElementsByTagName("IMG", &images);
    for (int i = 0; i < count; ++i) {
        CHtmlImageRef image(GetCollectionElement(images, i));
        const CString href = image.GetHref();
        // A picture without a source has an empty address and is not touched.
        if (image.IsValid() && !href.IsEmpty())
            image.SetSrc(href);
    }
    if (images != nullptr)
        images->Release();
}
