/*
 * Turns HTML text into nodes, either as a whole document or as a fragment to be inserted
 * somewhere. Run scans the text once, collects the characters between tags from m_textStart on,
 * and flushes them before each tag or comment it handles. StartTag and EndTag then grow or cut
 * m_stack, the chain of open elements whose last entry receives new nodes; the entries below
 * m_base are fixed and are not closed by end tags. Bad markup is not reported: it stays text, is
 * closed by implication, or becomes an element named after the stray end tag.
 */
#include "platform/html/HtmlDomParser.h"
#include <algorithm>
#include <cwctype>
#include "platform/html/HtmlDocument.h"

namespace {

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f'; }

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// The colon lets prefixed names such as "o:p" be read as one name.
bool IsNameChar(wchar_t c) { return IsAsciiLetter(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L':' || c == L'_'; }

bool OneOf(const std::wstring& name, std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* n : names)
        if (name == n)
            return true;
    return false;
}

// Blocks that end an open paragraph.
bool ClosesParagraph(const std::wstring& n)
{
    return OneOf(n, {L"P", L"DIV", L"TABLE", L"H1", L"H2", L"H3", L"H4", L"H5", L"H6", L"UL", L"OL", L"DL", L"PRE",
                     L"BLOCKQUOTE", L"HR", L"CENTER", L"FORM", L"ADDRESS", L"LI", L"DD", L"DT", L"DIR", L"MENU",
                     L"XMP", L"LISTING", L"FIELDSET", L"PLAINTEXT"});
}

// End tags of these names may close through an open cell; EndTag stops other names at the cell's
// edge.
bool IsTablePart(const std::wstring& n)
{
    return OneOf(n, {L"TABLE", L"TBODY", L"THEAD", L"TFOOT", L"TR", L"TD", L"TH", L"CAPTION"});
}

bool BelongsInHead(const std::wstring& n)
{
    return OneOf(n, {L"TITLE", L"META", L"LINK", L"STYLE", L"SCRIPT", L"BASE"});
}

std::wstring Lower(std::wstring s)
{
    for (wchar_t& c : s)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return s;
}

}  // namespace

// The text is not copied and must stay valid until Run returns. A null text counts as empty, and
// anything beyond kHtmlMaxChars is not read.
CHtmlDomParser::CHtmlDomParser(const wchar_t* text, size_t length, size_t depthLimit)
    : m_p(text), m_n(text == nullptr ? 0 : std::min(length, kHtmlMaxChars)), m_depthLimit(depthLimit)
{
}

// The HTML, HEAD and BODY elements are made up front, so they exist even for empty input; the tags
// of those names in the text only add attributes to them.
void CHtmlDomParser::ParseDocument(const wchar_t* text, size_t length, CHtmlDomNode& document)
{
    CHtmlDomParser parser(text, length, kHtmlMaxDomDepth);
    CHtmlDomPtr<CHtmlDomNode> html = CHtmlDomPtr<CHtmlDomNode>::Adopt(CHtmlDomNode::CreateElement(L"HTML"));
    CHtmlDomPtr<CHtmlDomNode> head = CHtmlDomPtr<CHtmlDomNode>::Adopt(CHtmlDomNode::CreateElement(L"HEAD"));
    CHtmlDomPtr<CHtmlDomNode> body = CHtmlDomPtr<CHtmlDomNode>::Adopt(CHtmlDomNode::CreateElement(L"BODY"));
    document.AppendChild(html.Get());
    html->AppendChild(head.Get());
    html->AppendChild(body.Get());
    parser.m_html = html.Get();
    parser.m_head = head.Get();
    parser.m_body = body.Get();
    // Parsing starts inside HEAD. With a base of 2, neither HTML nor the HEAD or BODY above it can
    // be closed by an end tag.
    parser.m_stack = {html.Get(), head.Get()};
    parser.m_base = 2;
    parser.m_inHead = true;
    parser.m_nodes = 3;
    parser.Run();
}

std::vector<CHtmlDomNode*> CHtmlDomParser::ParseFragment(const wchar_t* text, size_t length,
                                                         const std::wstring& context, size_t depth)
{
    // The nesting left over below the insertion point. The comparison comes first because the
    // subtraction would wrap around for a depth above the maximum; the least result is 1.
    const size_t limit = depth + 1 < kHtmlMaxDomDepth ? kHtmlMaxDomDepth - depth : 1;
    CHtmlDomParser parser(text, length, limit);
    // A temporary parent with the context's tag, so that rules looking at the top element apply as
    // at the real place: a TD parsed for a TABLE gets its TBODY and TR. An empty name or a stray
    // end tag's name is replaced by DIV.
    CHtmlDomPtr<CHtmlDomNode> holder = CHtmlDomPtr<CHtmlDomNode>::Adopt(
        CHtmlDomNode::CreateElement(context.empty() || context[0] == L'/' ? std::wstring(L"DIV") : context));
    parser.m_stack = {holder.Get()};
    parser.m_base = 1;
    parser.Run();
    std::vector<CHtmlDomNode*> nodes;
    nodes.reserve(holder->ChildCount());
    while (holder->ChildCount() > 0) {
        CHtmlDomNode* child = holder->Child(0);
        // The holder has the only reference, so the caller's is taken before the child is removed.
        // The caller must release each returned node.
        child->AddRef();
        child->RemoveNode(true);
        nodes.push_back(child);
    }
    return nodes;
}

void CHtmlDomParser::Run()
{
    size_t i = 0;
    m_textStart = 0;
    while (i < m_n) {
        // A "<" as the very last character cannot start a tag and stays text.
        if (m_p[i] != L'<' || i + 1 >= m_n) {
            ++i;
            continue;
        }
        const wchar_t next = m_p[i + 1];
        if (next == L'!' || next == L'?') {
            FlushText(i);
            const bool comment = next == L'!' && i + 3 < m_n && m_p[i + 2] == L'-' && m_p[i + 3] == L'-';
            if (comment) {
                size_t j = i + 4;
                // Stops at the first "-->" behind the opening; without one, the comment takes the
                // rest of the input. When no more nodes may be added, the comment is still
                // skipped, just not stored.
                while (j < m_n && !(m_p[j] == L'-' && j + 2 < m_n && m_p[j + 1] == L'-' && m_p[j + 2] == L'>'))
                    ++j;
                if (CanAddNode()) {
                    CHtmlDomNode* node = CHtmlDomNode::CreateComment(std::wstring(m_p + i + 4, j - (i + 4)));
                    Top()->AppendChild(node);
                    node->Release();
                    ++m_nodes;
                }
                i = j < m_n ? j + 3 : m_n;
            } else {
                // A declaration or processing instruction: nothing of it is kept.
                size_t j = i + 2;
                while (j < m_n && m_p[j] != L'>')
                    ++j;
                i = j < m_n ? j + 1 : m_n;
            }
            // Text starts again behind the markup; otherwise the comment's own characters would be
            // flushed as text.
            m_textStart = i;
            continue;
        }
        const bool closing = next == L'/';
        // A letter must follow "<" or "</", so "a < b" and "</3" remain text.
        if (!IsAsciiLetter(closing ? (i + 2 < m_n ? m_p[i + 2] : 0) : next)) {
            ++i;
            continue;
        }
        Tag tag;
        size_t j = i;
        if (!ReadTag(j, tag)) {
            ++i;
            continue;
        }
        FlushText(i);
        i = j;
        if (tag.closing)
            EndTag(tag.name);
        else
            StartTag(tag, i);
        m_textStart = i;
    }
    FlushText(m_n);
}

// Reads a tag from the "<" at i and sets i behind its ">", or to the end of the input when there
// is none. On failure i is unchanged.
bool CHtmlDomParser::ReadTag(size_t& i, Tag& tag) const
{
    size_t j = i + 1;
    if (j < m_n && m_p[j] == L'/') {
        tag.closing = true;
        ++j;
    }
    const size_t nameStart = j;
    while (j < m_n && IsNameChar(m_p[j]) && j - nameStart < 32)
        ++j;
    if (j == nameStart)
        return false;
    tag.name = HtmlUpperName(std::wstring(m_p + nameStart, j - nameStart));
    // A name keeps its first 32 characters. The rest is skipped here, or it would be read as an
    // attribute.
    while (j < m_n && IsNameChar(m_p[j]))
        ++j;
    // Attributes up to the closing '>' (a quoted value may hold '>').
    while (j < m_n && m_p[j] != L'>') {
        if (IsSpace(m_p[j]) || m_p[j] == L'/') {
            ++j;
            continue;
        }
        const size_t keyStart = j;
        // The key can be empty only when an "=" stands here, and that is consumed below, so each
        // round of the outer loop moves forward.
        while (j < m_n && !IsSpace(m_p[j]) && m_p[j] != L'=' && m_p[j] != L'>' && m_p[j] != L'/')
            ++j;
        std::wstring key = Lower(std::wstring(m_p + keyStart, std::min<size_t>(j - keyStart, 64)));
        while (j < m_n && IsSpace(m_p[j]))
            ++j;
        std::wstring value;
        bool hasValue = false;
        if (j < m_n && m_p[j] == L'=') {
            hasValue = true;
            ++j;
            while (j < m_n && IsSpace(m_p[j]))
                ++j;
            if (j < m_n && (m_p[j] == L'"' || m_p[j] == L'\'')) {
                const wchar_t quote = m_p[j++];
                const size_t valueStart = j;
                while (j < m_n && m_p[j] != quote)
                    ++j;
                value.assign(m_p + valueStart, std::min(j - valueStart, kHtmlMaxAttributeChars));
                if (j < m_n)
                    ++j;
            } else {
                const size_t valueStart = j;
                // A slash does not end an unquoted value: href=a/b gives "a/b".
                while (j < m_n && !IsSpace(m_p[j]) && m_p[j] != L'>')
                    ++j;
                value.assign(m_p + valueStart, std::min(j - valueStart, kHtmlMaxAttributeChars));
            }
        }
        // Surplus attributes are dropped only after they have been read, so that the scan still
        // finds the tag's end.
        if (key.empty() || tag.attributes.size() >= 64)
            continue;
        bool seen = false;
        for (const auto& a : tag.attributes)
            seen = seen || a.first == key;
        // The first of several attributes with the same name wins. One without "=" is kept with an
        // empty value.
        if (!seen) {
            std::wstring decoded = hasValue ? DecodeHtmlEntities(value.data(), value.size()) : std::wstring();
            if (decoded.size() > kHtmlMaxAttributeChars)
                decoded.resize(kHtmlMaxAttributeChars);
            tag.attributes.emplace_back(std::move(key), std::move(decoded));
        }
    }
    i = j < m_n ? j + 1 : m_n;
    return true;
}

void CHtmlDomParser::FlushText(size_t end)
{
    if (end > m_textStart)
        AddText(DecodeHtmlEntities(m_p + m_textStart, end - m_textStart));
    m_textStart = end;
}

// Leaves HEAD for good; later calls do nothing. Replacing the stack also closes whatever was still
// open in the head.
void CHtmlDomParser::EnterBody()
{
    if (!m_inHead)
        return;
    m_inHead = false;
    m_stack = {m_html, m_body};
}

void CHtmlDomParser::AddText(const std::wstring& text)
{
    if (text.empty())
        return;
    if (m_inHead || (m_html != nullptr && Top() == m_html)) {
        // White space before the body, such as the line breaks between head tags, is dropped; any
        // other text opens the body.
        if (std::all_of(text.begin(), text.end(), IsSpace))
            return;
        EnterBody();
    }
    CHtmlDomNode* top = Top();
    CHtmlDomNode* last = top->ChildCount() > 0 ? top->Child(top->ChildCount() - 1) : nullptr;
    // Text joins a text node directly before it. In "a<!x>b" the declaration leaves nothing
    // behind, so the result is one node "ab".
    if (last != nullptr && last->Type() == HtmlNodeType::Text) {
        if (last->Data().size() < kHtmlMaxChars)
            last->SetData(last->Data() + text);
        return;
    }
    if (!CanAddNode())
        return;
    CHtmlDomNode* node = CHtmlDomNode::CreateText(text);
    top->AppendChild(node);
    node->Release();
    ++m_nodes;
}

// Searches from the innermost open element outwards and returns its stack index. 0 means none,
// which cannot be confused with a match because m_base is at least 1. A TABLE ends the search, and
// so do cells and captions without tableScope, so a P inside a cell does not close one around the
// table.
size_t CHtmlDomParser::FindOpen(const wchar_t* name, bool tableScope) const
{
    for (size_t k = m_stack.size(); k-- > m_base;) {
        const std::wstring& n = m_stack[k]->TagName();
        if (n == name)
            return k;
        if (n == L"TABLE" || (!tableScope && (n == L"TD" || n == L"TH" || n == L"CAPTION")))
            return 0;
    }
    return 0;
}

void CHtmlDomParser::CloseOpen(const wchar_t* name, bool tableScope)
{
    // Cutting the stack at k also closes everything opened inside that element. The nodes
    // themselves stay in the tree.
    if (const size_t k = FindOpen(name, tableScope))
        m_stack.resize(k);
}

// Adds an element below the top one; nullptr when no more nodes may be added. The returned pointer
// carries no reference of its own: the tree holds the element.
CHtmlDomNode* CHtmlDomParser::Open(const std::wstring& name, const std::vector<CHtmlDomNode::Attribute>& attributes,
                                   bool push)
{
    if (!CanAddNode())
        return nullptr;
    CHtmlDomNode* element = CHtmlDomNode::CreateElement(name);
    for (const auto& a : attributes)
        element->SetAttribute(a.first, a.second);
    Top()->AppendChild(element);
    element->Release();
    ++m_nodes;
    // At the depth limit the element is added but not opened, so what follows becomes its sibling
    // instead of going deeper.
    if (push && !AtDepthLimit())
        m_stack.push_back(element);
    return element;
}

// Takes everything up to the element's end tag as one text node and sets i behind that tag. Tags
// and comments inside are not recognised, and without an end tag the rest of the input is content.
// The element is passed in because StartTag has already taken it off the stack.
void CHtmlDomParser::ReadRawText(size_t& i, CHtmlDomNode& element, bool decode)
{
    const std::wstring end = L"</" + Lower(element.TagName());
    size_t k = i;
    while (k < m_n && !(m_p[k] == L'<' && k + end.size() <= m_n && Lower(std::wstring(m_p + k, end.size())) == end))
        ++k;
    if (k > i && CanAddNode()) {
        std::wstring text(m_p + i, k - i);
        CHtmlDomNode* node = CHtmlDomNode::CreateText(decode ? DecodeHtmlEntities(text.data(), text.size()) : text);
        element.AppendChild(node);
        node->Release();
        ++m_nodes;
    }
    while (k < m_n && m_p[k] != L'>')
        ++k;
    i = k < m_n ? k + 1 : m_n;
}

// Closes what the coming tag ends by implication and opens table parts it needs. It must run
// before Open, which adds the element to whatever is then on top.
void CHtmlDomParser::Prepare(const std::wstring& n)
{
    if (ClosesParagraph(n))
        CloseOpen(L"P", false);
    if (n == L"LI") {
        if (const size_t k = FindOpen(L"LI", false)) {
            bool listBetween = false;
            // A list between the two means a nested list. In "<ul><li>a<ul><li>b" the outer item
            // stays open, while in "<ul><li>a<li>b" the first item is closed.
            for (size_t q = k + 1; q < m_stack.size(); ++q)
                listBetween = listBetween || OneOf(m_stack[q]->TagName(), {L"UL", L"OL"});
            if (!listBetween)
                m_stack.resize(k);
        }
    } else if (n == L"DT" || n == L"DD") {
        CloseOpen(L"DT", false);
        CloseOpen(L"DD", false);
    } else if (n == L"OPTION") {
        if (Top()->TagName() == L"OPTION")
            m_stack.pop_back();
    } else if (n == L"A") {
        CloseOpen(L"A", false);
    } else if (n == L"TD" || n == L"TH") {
        // Table scope lets the search pass through other cells up to the nearest TABLE, so a cell
        // of an outer table stays open.
        CloseOpen(L"TD", true);
        CloseOpen(L"TH", true);
        // The implied parts come as if their tags stood there (the same closing applies).
        if (!AtDepthLimit() && Top()->TagName() == L"TABLE")
            Implied(L"TBODY");
        // After "<table><td>" the step above has put TBODY on top, so this one adds TR and the
        // cell ends up in TABLE, TBODY, TR. At the depth limit neither would be opened, so none is
        // made.
        if (!AtDepthLimit() && OneOf(Top()->TagName(), {L"TBODY", L"THEAD", L"TFOOT"}))
            Implied(L"TR");
    } else if (n == L"TR") {
        CloseOpen(L"TR", true);
        if (!AtDepthLimit() && Top()->TagName() == L"TABLE")
            Implied(L"TBODY");
    } else if (n == L"TBODY" || n == L"THEAD" || n == L"TFOOT") {
        CloseOpen(L"TBODY", true);
        CloseOpen(L"THEAD", true);
        CloseOpen(L"TFOOT", true);
    }
}

// Calls itself back through Prepare at most once more: TR may imply TBODY, which implies nothing.
void CHtmlDomParser::Implied(const wchar_t* name)
{
    Prepare(name);
    Open(name, {}, true);
}

void CHtmlDomParser::StartTag(const Tag& tag, size_t& i)
{
    const std::wstring& n = tag.name;
    if (m_html != nullptr && (n == L"HTML" || n == L"BODY" || n == L"HEAD")) {
        CHtmlDomNode* target = n == L"HTML" ? m_html : n == L"BODY" ? m_body : m_head;
        // A repeated tag only fills in attributes that are missing; the first value stays.
        for (const auto& a : tag.attributes) {
            std::wstring existing;
            if (!target->GetAttribute(a.first, existing))
                target->SetAttribute(a.first, a.second);
        }
        if (n == L"BODY")
            EnterBody();
        return;
    }
    // A fragment has no such elements of its own: the tag is ignored and its content is parsed in
    // place.
    if (m_html == nullptr && (n == L"HTML" || n == L"BODY" || n == L"HEAD"))
        return;
    if (m_inHead && !BelongsInHead(n))
        EnterBody();
    Prepare(n);
    CHtmlDomNode* element = Open(n, tag.attributes, true);
    if (element == nullptr)
        return;
    if (element->IsVoidElement()) {
        // Open does not push at the depth limit, and then the top is another element that must
        // stay open.
        if (!m_stack.empty() && m_stack.back() == element)
            m_stack.pop_back();
        return;
    }
    if (element->IsRawTextElement() || n == L"TITLE" || n == L"TEXTAREA") {
        if (!m_stack.empty() && m_stack.back() == element)
            m_stack.pop_back();
        // TITLE and TEXTAREA also hold plain text, but with entities decoded; script and style
        // text is kept as written.
        ReadRawText(i, *element, !element->IsRawTextElement());
    }
}

void CHtmlDomParser::EndTag(const std::wstring& name)
{
    // The body stays open, so content behind these end tags still goes into it.
    if (name == L"HTML" || name == L"BODY")
        return;
    if (name == L"HEAD") {
        if (m_html != nullptr)
            EnterBody();
        return;
    }
    const bool limit = AtDepthLimit();
    const bool table = IsTablePart(name);
    for (size_t k = m_stack.size(); k-- > m_base;) {
        const std::wstring& n = m_stack[k]->TagName();
        if (n == name) {
            // Elements opened inside are closed as well: after "<b><i>x</b>y", the y stands
            // outside both.
            m_stack.resize(k);
            return;
        }
        // A "</p>" in a cell does not reach a P outside it, while "</tr>" passes through the open
        // TD and closes the row with it.
        if (n == L"TABLE" || (!table && (n == L"TD" || n == L"TH" || n == L"CAPTION")))
            break;
    }
    if (limit)
        return;  // at the nesting limit the elements are siblings: their end tags match nothing
    if (m_inHead)
        EnterBody();
    // An end tag without a match is kept as an empty element, "/B" for "</b>", and is not opened,
    // so following content does not land in it.
    Open(L"/" + name, {}, false);
}
