#include "platform/html/HtmlDomStyleSheet.h"
#include "platform/html/HtmlDomStyle.h"

namespace {

std::wstring Trim(const std::wstring& s)
{
    const wchar_t* blanks = L" \t\r\n";
    const size_t b = s.find_first_not_of(blanks);
    if (b == std::wstring::npos)
        return std::wstring();
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

bool IsSheetElement(const CHtmlDomNode& e)
{
    if (!e.IsElement())
        return false;
    if (e.TagName() == L"STYLE")
        return true;
    std::wstring rel;
    return e.TagName() == L"LINK" && e.GetAttribute(L"rel", rel) && _wcsicmp(Trim(rel).c_str(), L"stylesheet") == 0;
}

// Past a comment ("/* */") or an HTML comment marker ("<!--", "-->") at i, or i itself.
size_t SkipComment(const std::wstring& t, size_t i)
{
    if (t.compare(i, 2, L"/*") == 0) {
        const size_t end = t.find(L"*/", i + 2);
        return end == std::wstring::npos ? t.size() : end + 2;
    }
    if (t.compare(i, 4, L"<!--") == 0)
        return i + 4;
    if (t.compare(i, 3, L"-->") == 0)
        return i + 3;
    return i;
}

// Text that would close the rule or the STYLE element early.
bool BreaksSheet(const std::wstring& s) { return s.find_first_of(L"{}<") != std::wstring::npos; }

}  // namespace

CHtmlDomStyleSheet::CHtmlDomStyleSheet(CHtmlDomNode& element) : m_element(&element) { m_element->AddRef(); }

CHtmlDomStyleSheet::~CHtmlDomStyleSheet() { m_element->Release(); }

ULONG CHtmlDomStyleSheet::Release()
{
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

CHtmlDomStyleSheet* CHtmlDomStyleSheet::Create(CHtmlDomNode& element)
{
    return IsSheetElement(element) ? new CHtmlDomStyleSheet(element) : nullptr;
}

std::vector<CHtmlDomPtr<CHtmlDomStyleSheet>> CHtmlDomStyleSheet::SheetsOf(const CHtmlDomNode& document)
{
    std::vector<CHtmlDomNode*> all;
    document.CollectElements(L"*", all);
    std::vector<CHtmlDomPtr<CHtmlDomStyleSheet>> sheets;
    for (CHtmlDomNode* e : all)
        if (IsSheetElement(*e))
            sheets.push_back(CHtmlDomPtr<CHtmlDomStyleSheet>::Adopt(new CHtmlDomStyleSheet(*e)));
    return sheets;
}

std::wstring CHtmlDomStyleSheet::Href() const
{
    std::wstring href;
    if (!IsEmbedded())
        m_element->GetAttribute(L"href", href);
    return href;
}

std::wstring CHtmlDomStyleSheet::Text() const
{
    std::wstring text;
    for (size_t i = 0; i < m_element->ChildCount(); ++i)
        if (m_element->Child(i)->Type() == HtmlNodeType::Text)
            text += m_element->Child(i)->Data();
    return text;
}

void CHtmlDomStyleSheet::SetText(const std::wstring& text)
{
    m_element->RemoveAllChildren();
    CHtmlDomPtr<CHtmlDomNode> node = CHtmlDomPtr<CHtmlDomNode>::Adopt(CHtmlDomNode::CreateText(text));
    m_element->AppendChild(node.Get());
}

std::vector<CHtmlDomStyleSheet::Rule> CHtmlDomStyleSheet::ParseRules(const std::wstring& t)
{
    std::vector<Rule> rules;
    size_t i = 0;
    while (i < t.size()) {
        const size_t skipped = SkipComment(t, i);
        if (skipped != i || iswspace(t[i])) {
            i = skipped != i ? skipped : i + 1;
            continue;
        }
        const size_t open = t.find(L'{', i);
        if (open == std::wstring::npos)
            break;
        if (t[i] == L'@') {
            // An at-rule block (media, font faces) is no rule of its own: skipped to its end.
            int depth = 0;
            size_t j = open;
            for (; j < t.size(); ++j) {
                if (t[j] == L'{')
                    ++depth;
                else if (t[j] == L'}' && --depth == 0)
                    break;
            }
            i = j + 1;
            continue;
        }
        const size_t close = t.find(L'}', open + 1);
        const size_t bodyEnd = close == std::wstring::npos ? t.size() : close;
        size_t selEnd = open;
        while (selEnd > i && iswspace(t[selEnd - 1]))
            --selEnd;
        rules.push_back({i, selEnd, open + 1, bodyEnd});
        i = bodyEnd + 1;
    }
    return rules;
}

long CHtmlDomStyleSheet::RuleCount() const
{
    return IsEmbedded() ? static_cast<long>(ParseRules(Text()).size()) : 0;
}

std::wstring CHtmlDomStyleSheet::SelectorText(long index) const
{
    const std::wstring t = Text();
    const std::vector<Rule> rules = ParseRules(t);
    if (!IsEmbedded() || index < 0 || index >= static_cast<long>(rules.size()))
        return std::wstring();
    const Rule& r = rules[static_cast<size_t>(index)];
    return t.substr(r.selectorStart, r.selectorEnd - r.selectorStart);
}

std::wstring CHtmlDomStyleSheet::RuleProperty(long index, const std::wstring& name) const
{
    const std::wstring t = Text();
    const std::vector<Rule> rules = ParseRules(t);
    if (!IsEmbedded() || index < 0 || index >= static_cast<long>(rules.size()))
        return std::wstring();
    const Rule& r = rules[static_cast<size_t>(index)];
    std::wstring key = Trim(name);
    for (wchar_t& c : key)
        c = static_cast<wchar_t>(towlower(c));
    for (const auto& d : CHtmlDomStyle::Parse(t.substr(r.bodyStart, r.bodyEnd - r.bodyStart)))
        if (d.first == key)
            return d.second;
    return std::wstring();
}

bool CHtmlDomStyleSheet::SetRuleProperty(long index, const std::wstring& name, const std::wstring& value)
{
    std::wstring t = Text();
    const std::vector<Rule> rules = ParseRules(t);
    if (!IsEmbedded() || index < 0 || index >= static_cast<long>(rules.size()))
        return false;
    std::wstring key = Trim(name);
    for (wchar_t& c : key)
        c = static_cast<wchar_t>(towlower(c));
    if (key.empty() || BreaksSheet(key) || BreaksSheet(value))
        return false;
    const Rule& r = rules[static_cast<size_t>(index)];
    std::vector<CHtmlDomStyle::Declaration> all =
        CHtmlDomStyle::Parse(t.substr(r.bodyStart, r.bodyEnd - r.bodyStart));
    const std::wstring v = Trim(value);
    bool found = false;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].first == key) {
            found = true;
            if (v.empty())
                all.erase(all.begin() + static_cast<ptrdiff_t>(i));
            else
                all[i].second = v;
            break;
        }
    if (!found && !v.empty())
        all.emplace_back(key, v);
    std::wstring body = L" " + CHtmlDomStyle::Write(all) + L" ";
    if (r.bodyEnd == t.size())
        body += L"}";  // a rule left open at the end of the text gets its brace
    t.replace(r.bodyStart, r.bodyEnd - r.bodyStart, body);
    SetText(t);
    return true;
}

bool CHtmlDomStyleSheet::AddRule(const std::wstring& selector, const std::wstring& style, long index)
{
    const std::wstring sel = Trim(selector);
    if (!IsEmbedded() || sel.empty() || BreaksSheet(sel) || BreaksSheet(style) || sel.find(L"/*") != std::wstring::npos)
        return false;
    const std::vector<CHtmlDomStyle::Declaration> decls = CHtmlDomStyle::Parse(style);
    if (decls.empty())
        return false;
    std::wstring t = Text();
    const std::vector<Rule> rules = ParseRules(t);
    if (index < -1 || index > static_cast<long>(rules.size()))
        return false;
    const std::wstring rule = sel + L" { " + CHtmlDomStyle::Write(decls) + L" }\r\n";
    if (index >= 0 && index < static_cast<long>(rules.size())) {
        t.insert(rules[static_cast<size_t>(index)].selectorStart, rule);
    } else {
        if (!rules.empty() && rules.back().bodyEnd == t.size())
            t += L"}";
        if (!t.empty() && t.back() != L'\n')
            t += L"\r\n";
        t += rule;
    }
    SetText(t);
    return true;
}

CHtmlDomRuleStyle::CHtmlDomRuleStyle(CHtmlDomStyleSheet& sheet, long index) : m_sheet(&sheet), m_index(index) {}

ULONG CHtmlDomRuleStyle::Release()
{
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}
