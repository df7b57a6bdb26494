// The unsupported-tag filter of the editor's document: the allow-list through which loaded and
// pasted content passes before it is edited and published. Scripts, frames, forms' lists,
// objects, style sheets and refresh meta tags go with their content; class names, event
// attributes, script addresses and styles outside FONT, TABLE, IMG and P go; headings become
// bold font paragraphs; tags of no list are unwrapped; blank inline elements go.
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>
#include "tickdesk/info/HtmlDocumentOwner.h"
#include "tickdesk/info/HtmlDocumentRef.h"
#include "tickdesk/info/HtmlErrorBox.h"
#include "platform/classlib/Wnd.h"

namespace {

// A tag T is in a list when "<T>" occurs in it.
const char kRemovedTags[] =
    "<COLGROUP><SCRIPT><NOSCRIPT><FRAMESET><IFRAME><LAYER><SELECT><OBJECT><APPLET><CAPTION><MAP>";
const char kInlineTags[] = "<A><SPAN><FONT><EM><I><STRONG><B><U><NOBR><THEAD><TFOOT><TR><TITLE>";
const char kKeptTags[] = "<HTML><BODY><HEAD><DIV><BR><TABLE><TBODY><TR><TD><OL><UL><LI><HR><IMG><WBR><P>";
const char kHeadingTags[] = "<H1><H2><H3><H4><H5><H6>";
const char kStyledTags[] = "<FONT><TABLE><IMG><P>";

const char kRemovedText[] = "The following tags have been removed as the Editor does not support them:\n";

bool InList(const char* list, const CString& word) { return std::strstr(list, word) != nullptr; }

std::wstring Upper(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

// An address that would run something, whatever blanks or control characters hide its scheme.
bool IsScriptAddress(const std::wstring& value)
{
    std::wstring compact;
    for (wchar_t c : value)
        if (c > L' ')
            compact += static_cast<wchar_t>(std::towlower(c));
    return compact.rfind(L"javascript:", 0) == 0 || compact.rfind(L"vbscript:", 0) == 0 ||
           compact.rfind(L"data:", 0) == 0;
}

void Report(const CString& word, CString& list)
{
    if (word.GetLength() > 1 && word[1] != '/' && list.Find(word) < 0)
        list += " " + word;
}

void CleanAttributes(CHtmlDomNode* element, const CString& word)
{
    const bool styled = InList(kStyledTags, word);
    std::vector<std::wstring> drop;
    for (const auto& attribute : element->Attributes()) {
        const std::wstring name = Upper(attribute.first);
        // Every "on..." name, not only the six the editor knows of: no handler survives.
        if ((name == L"STYLE" && !styled) || name == L"CLASS" || name == L"CLASSNAME" || name.rfind(L"ON", 0) == 0 ||
            ((name == L"HREF" || name == L"SRC" || name == L"BACKGROUND") && IsScriptAddress(attribute.second)))
            drop.push_back(attribute.first);
    }
    for (const std::wstring& name : drop)
        element->RemoveAttribute(name);
}

// Inner HTML empty after trimming blanks, tabs and line ends, told from the children alone.
bool IsBlankElement(const CHtmlDomNode& element)
{
    for (size_t i = 0; i < element.ChildCount(); ++i) {
        const CHtmlDomNode* child = element.Child(i);
        if (child->Type() != HtmlNodeType::Text || child->Data().find_first_not_of(L" \t\r\n") != std::wstring::npos)
            return false;
    }
    return true;
}

CString WordOf(const CHtmlDomNode* element)
{
    if (element == nullptr || !element->IsElement() || element->TagName().empty())
        return CString();
    return "<" + CHtmlElementRef(const_cast<CHtmlDomNode*>(element)).GetTagName() + ">";
}

// One element whose children are being visited: a snapshot of them, taken before any is
// visited (visiting removes and inserts nodes), last to first.
struct FilterFrame {
    CHtmlDomPtr<CHtmlDomNode> element;
    CString word;
    std::vector<CHtmlDomPtr<CHtmlDomNode>> children;
};

}  // namespace

BOOL CHtmlDocumentRef::FilterBefore(CHtmlDomNode* element, const CString& word, CString& list)
{
    if (InList(kRemovedTags, word)) {
        element->RemoveNode(true);
        Report(word, list);
        return FALSE;
    }
    if (word == "<STYLE>") {
        element->RemoveNode(true);
        return FALSE;
    }
    if (word == "<META>") {
        std::wstring outer = Upper(element->OuterHTML());
        const size_t first = outer.find_first_not_of(L" \t\r\n");
        const size_t at = outer.find(L"REFRESH");
        if (at != std::wstring::npos && first != std::wstring::npos && at > first)
            element->RemoveNode(true);
        else
            CleanAttributes(element, word);  // a kept META keeps no handler either
        return FALSE;
    }
    if (word == "<TH>") {
        CHtmlDomNode* row = element->ParentElement();
        if (row != nullptr && row->TagName() == L"TR") {
            row->RemoveNode(true);
            Report(word, list);
            return FALSE;
        }
        // A header cell outside a row is filtered as a tag of no list: its content stays.
    }
    CleanAttributes(element, word);
    return TRUE;
}

void CHtmlDocumentRef::FilterAfter(CHtmlDomNode* element, const CString& word, CString& list)
{
    CHtmlElementRef ref(element);
    if (InList(kHeadingTags, word)) {
        ConvertHeading(word, ref);
        return;
    }
    if (word == "<P>") {
        ApplyStandardParagraphFormat(ref);
        return;
    }
    if (word == "<TABLE>") {
        ApplyStandardTableFormat(ref);
        return;
    }
    if (InList(kInlineTags, word)) {
        if (IsBlankElement(*element))
            ref.Remove();
        return;
    }
    if (InList(kKeptTags, word))
        return;
    ref.RemoveTag();
    Report(word, list);
}

void CHtmlDocumentRef::FilterElement(const CHtmlElementRef& element, CString& list)
{
    // An explicit stack in place of recursion: a hostile nesting cannot exhaust the program's.
    std::vector<FilterFrame> stack;
    auto enter = [&](CHtmlDomNode* node) {
        const CString word = WordOf(node);
        if (word.IsEmpty())
            return;
        CHtmlDomPtr<CHtmlDomNode> hold(node);
        if (!FilterBefore(node, word, list))
            return;
        FilterFrame frame{hold, word, {}};
        for (size_t i = 0; i < node->ChildCount(); ++i)
            if (node->Child(i)->IsElement())
                frame.children.emplace_back(node->Child(i));
        stack.push_back(std::move(frame));
    };
    enter(element.GetNode());
    while (!stack.empty()) {
        FilterFrame& top = stack.back();
        if (!top.children.empty()) {
            CHtmlDomPtr<CHtmlDomNode> child = std::move(top.children.back());
            top.children.pop_back();
            // A child that an earlier visit took away from here is no longer this element's.
            if (child->Parent() == top.element.Get())
                enter(child.Get());
            continue;
        }
        FilterFrame done = std::move(top);
        stack.pop_back();
        CHtmlDomPtr<CHtmlDomNode> parent(done.element->Parent());
        CHtmlDomPtr<CHtmlDomNode> next(done.element->NextSibling());
        const size_t index = parent ? done.element->IndexInParent() : 0;
        FilterAfter(done.element.Get(), done.word, list);
        // What a heading became is new (the parser may split it round block content): it is
        // filtered too, so that a second run finds nothing.
        if (InList(kHeadingTags, done.word) && parent && done.element->Parent() == nullptr) {
            std::vector<CHtmlDomNode*> made;
            for (size_t i = index; i < parent->ChildCount() && parent->Child(i) != next.Get(); ++i)
                if (parent->Child(i)->IsElement())
                    made.push_back(parent->Child(i));
            for (CHtmlDomNode* node : made)
                enter(node);
        }
    }
}

void CHtmlDocumentRef::FilterUnsupportedTags()
{
    GetBody(TRUE);
    CString list;
    FilterElement(GetHtmlElement(), list);
    if (m_pEditor != nullptr)
        m_pEditor->OnTagsFiltered();
    if (list.IsEmpty())
        return;
    CWnd* parent = m_pEditor != nullptr ? m_pEditor->GetMessageParent() : nullptr;
    ShowHtmlMessage(parent != nullptr ? parent->GetSafeHwnd() : NULL, kRemovedText + list, "Unsupported Tags",
                    MB_OK | MB_ICONWARNING);
}
