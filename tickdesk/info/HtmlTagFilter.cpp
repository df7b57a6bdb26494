#include "tickdesk/info/HtmlTagFilter.h"
#include <cwctype>
#include <vector>
#include "platform/html/HtmlDomNode.h"

namespace {

const wchar_t kRemoved[] = L"<COLGROUP><SCRIPT><NOSCRIPT><FRAMESET><FRAME><IFRAME><LAYER><SELECT><OBJECT><EMBED><APPLET>"
                           L"<CAPTION><MAP>";
const wchar_t kInline[] = L"<A><SPAN><FONT><EM><I><STRONG><B><U><NOBR><THEAD><TFOOT><TR><TITLE>";
const wchar_t kKept[] = L"<HTML><BODY><HEAD><DIV><BR><TABLE><TBODY><TR><TD><OL><UL><LI><HR><IMG><WBR><P>"
                        L"<H1><H2><H3><H4><H5><H6><CENTER><BLOCKQUOTE><PRE><SUB><SUP><STRIKE><S>";
const wchar_t kStyled[] = L"<FONT><TABLE><IMG><P>";

bool InList(const wchar_t* list, const std::wstring& word) { return std::wstring(list).find(word) != std::wstring::npos; }

std::wstring Upper(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

std::wstring Trimmed(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

// An address that would run something: script schemes, whatever blanks hide them.
bool IsScriptAddress(const std::wstring& value)
{
    std::wstring compact;
    for (wchar_t c : value)
        if (c > L' ')
            compact += static_cast<wchar_t>(std::towlower(c));
    return compact.rfind(L"javascript:", 0) == 0 || compact.rfind(L"vbscript:", 0) == 0 ||
           compact.rfind(L"data:", 0) == 0;
}

void Report(const std::wstring& word, std::wstring& list)
{
    if (word.size() > 1 && word[1] != L'/' && list.find(word) == std::wstring::npos)
        list += L" " + word;
}

void CleanAttributes(CHtmlDomNode* element, const std::wstring& word)
{
    std::vector<std::wstring> drop;
    for (const auto& attribute : element->Attributes()) {
        const std::wstring name = Upper(attribute.first);
        if ((name == L"STYLE" && !InList(kStyled, word)) || name == L"CLASS" || name == L"CLASSNAME" ||
            name.rfind(L"ON", 0) == 0 ||
            ((name == L"HREF" || name == L"SRC" || name == L"ACTION" || name == L"BACKGROUND" ||
              name == L"DYNSRC" || name == L"LOWSRC") &&
             IsScriptAddress(attribute.second)))
            drop.push_back(attribute.first);
    }
    for (const std::wstring& name : drop)
        element->RemoveAttribute(name);
}

void FilterElement(CHtmlDomNode* element, std::wstring& list)
{
    if (element == nullptr || !element->IsElement() || element->TagName().empty())
        return;
    const std::wstring word = L"<" + Upper(element->TagName()) + L">";
    CHtmlDomPtr<CHtmlDomNode> hold(element);
    if (InList(kRemoved, word)) {
        element->RemoveNode(true);
        Report(word, list);
        return;
    }
    if (word == L"<STYLE>" || word == L"<LINK>" || word == L"<BASE>") {
        element->RemoveNode(true);
        return;
    }
    if (word == L"<META>") {
        const std::wstring outer = Upper(Trimmed(element->OuterHTML()));
        const size_t at = outer.find(L"REFRESH");
        if (at != std::wstring::npos && at > 0)
            element->RemoveNode(true);
        return;
    }
    CleanAttributes(element, word);
    for (size_t i = element->ChildCount(); i > 0; --i)
        if (CHtmlDomNode* child = element->Child(i - 1))
            if (child->IsElement())
                FilterElement(child, list);
    if (InList(kInline, word)) {
        if (Trimmed(element->InnerHTML()).empty() && element->Parent() != nullptr)
            element->RemoveNode(true);
        return;
    }
    if (InList(kKept, word))
        return;
    element->RemoveNode(false);  // the content stays in its place
    Report(word, list);
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

}  // namespace

std::string FilterUnsupportedNodes(CHtmlDomNode* root)
{
    std::wstring list;
    if (root == nullptr)
        return std::string();
    CHtmlDomPtr<CHtmlDomNode> hold(root);
    for (size_t i = root->ChildCount(); i > 0; --i)
        if (CHtmlDomNode* child = root->Child(i - 1))
            if (child->IsElement())
                FilterElement(child, list);
    return Narrow(list);
}
