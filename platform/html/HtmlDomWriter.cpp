/*
 * Turns a node tree into HTML or plain text, appending to the caller's string without clearing it.
 * One walk serves both: its enter callback writes what comes before a node's children and says
 * whether to go into them, and its leave callback writes what follows them. The start tag, end tag
 * and text writers are also usable alone.
 */
#include "platform/html/HtmlDomWriter.h"
#include <utility>
#include <vector>

namespace {

bool NeedsQuotes(const std::wstring& value)
{
    // An empty value is quoted, so that name="" is written rather than a bare "name=".
    if (value.empty())
        return true;
    for (wchar_t c : value) {
        const bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                           c == L'#' || c == L'-' || c == L'.' || c == L'_';
        if (!plain)
            return true;
    }
    return false;
}

void WriteAttribute(const CHtmlDomNode::Attribute& a, std::wstring& out)
{
    out += L' ';
    out += a.first;
    out += L'=';
    // A value that needs no quotes holds no '&' or '"' either, so it needs no escaping.
    if (!NeedsQuotes(a.second)) {
        out += a.second;
        return;
    }
    out += L'"';
    for (wchar_t c : a.second) {
        if (c == L'"')
            out += L"&quot;";
        else if (c == L'&')
            out += L"&amp;";  // so that the value reads back as it was
        else
            out += c;
    }
    out += L'"';
}

bool IsBlockForText(const std::wstring& n)
{
    static const wchar_t* const kBlocks[] = {L"P", L"DIV", L"H1", L"H2", L"H3", L"H4", L"H5", L"H6", L"LI", L"TR",
                                             L"TABLE", L"UL", L"OL", L"PRE", L"BLOCKQUOTE", L"CENTER", L"DT", L"DD"};
    for (const wchar_t* b : kBlocks)
        if (n == b)
            return true;
    return false;
}

// Walks the subtree without recursion (a tree built by many pastes may be deep): enter is
// called before a node's children, leave after them.
template <class Enter, class Leave>
void Walk(const CHtmlDomNode& root, bool includeRoot, Enter enter, Leave leave)
{
    // Each entry is an open node and the index of its next child, so the stack is as deep as the
    // current path.
    std::vector<std::pair<const CHtmlDomNode*, size_t>> stack;
    if (includeRoot) {
        // A refused root gets no leave call, unlike a refused child. WriteTree loses nothing by
        // it: text, comments and void elements have no end tag.
        if (!enter(root))
            return;
    }
    stack.emplace_back(&root, 0);
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next < node->ChildCount()) {
            // The index is advanced and the child fetched before emplace_back, which may move the
            // entries and leave node and next dangling.
            const CHtmlDomNode* child = node->Child(next++);
            // A child with no children, or one that enter refused, is left at once, so an empty P
            // still gets its end tag.
            if (enter(*child) && child->ChildCount() > 0)
                stack.emplace_back(child, 0);
            else
                leave(*child);
            continue;
        }
        // node refers into the stack, so the pointer is copied before the entry is popped.
        const CHtmlDomNode* done = node;
        stack.pop_back();
        // The stack is empty only after the root was popped; its leave call is then made only if
        // enter was called for it.
        if (!stack.empty() || includeRoot)
            leave(*done);
    }
}

void WriteTree(const CHtmlDomNode& node, bool includeRoot, std::wstring& out)
{
    Walk(
        node, includeRoot,
        [&out](const CHtmlDomNode& n) {
            switch (n.Type()) {
            case HtmlNodeType::Text: {
                // Script and style text is not parsed for entities, so escaping "a < b" there
                // would change the script.
                const CHtmlDomNode* parent = n.Parent();
                if (parent != nullptr && parent->IsRawTextElement())
                    out += n.Data();
                else
                    HtmlWriteText(n.Data(), out);
                return false;
            }
            case HtmlNodeType::Comment:
                out += L"<!--";
                out += n.Data();
                out += L"-->";
                return false;
            case HtmlNodeType::Element:
                HtmlWriteStartTag(n, out);
                return !n.IsVoidElement();
            case HtmlNodeType::Document:
                // A document writes nothing itself, but its children are written.
                return true;
            }
            return false;
        },
        [&out](const CHtmlDomNode& n) {
            if (n.IsElement())
                HtmlWriteEndTag(n, out);
        });
}

}  // namespace

void HtmlWriteText(const std::wstring& text, std::wstring& out)
{
    for (wchar_t c : text) {
        switch (c) {
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'&': out += L"&amp;"; break;
        case 0xA0: out += L"&nbsp;"; break;
        default: out += c; break;
        }
    }
}

void HtmlWriteStartTag(const CHtmlDomNode& element, std::wstring& out)
{
    out += L'<';
    out += element.TagName();
    // Two passes put style in front while the other attributes keep their stored order. The name
    // is compared in lower case.
    const auto& attributes = element.Attributes();
    for (const auto& a : attributes)
        if (a.first == L"style")
            WriteAttribute(a, out);
    for (const auto& a : attributes)
        if (a.first != L"style")
            WriteAttribute(a, out);
    out += L'>';
}

void HtmlWriteEndTag(const CHtmlDomNode& element, std::wstring& out)
{
    // Walk calls leave for void elements too; this test keeps a BR from getting an end tag.
    if (element.IsVoidElement())
        return;
    out += L"</";
    out += element.TagName();
    out += L'>';
}

void HtmlWriteOuter(const CHtmlDomNode& node, std::wstring& out) { WriteTree(node, true, out); }

void HtmlWriteInner(const CHtmlDomNode& node, std::wstring& out) { WriteTree(node, false, out); }

void HtmlWriteInnerText(const CHtmlDomNode& node, std::wstring& out)
{
    Walk(
        node, false,
        [&out](const CHtmlDomNode& n) {
            if (n.Type() == HtmlNodeType::Text) {
                // Script elements below the root are refused further down, but the root is never
                // passed to enter, so its own text is tested here. TITLE is entered, and its text
                // is dropped here.
                const CHtmlDomNode* parent = n.Parent();
                if (parent == nullptr || (!parent->IsRawTextElement() && parent->TagName() != L"TITLE"))
                    out += n.Data();
                return false;
            }
            if (n.IsElement() && n.TagName() == L"BR")
                out += L"\r\n";
            return n.IsElement() && !n.IsRawTextElement();
        },
        [&out](const CHtmlDomNode& n) {
            // A block without a next sibling adds no break: two paragraphs "a" and "b" give
            // "a\r\nb", and a DIV that ends together with its last P gives one break, not two.
            if (n.IsElement() && IsBlockForText(n.TagName()) && n.NextSibling() != nullptr)
                out += L"\r\n";
        });
}
