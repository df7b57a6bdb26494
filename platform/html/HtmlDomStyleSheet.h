// CHtmlDomStyleSheet: a style sheet of the document: an embedded STYLE element, whose rules
// ("selector { name: value; ... }") are read from its text at every call (so the rules
// collection is live), or a LINK to a sheet file, which has an href and no rules here (nothing
// is fetched). A rule's declarations are rewritten in place; comments and other rules stay.
// Counted; it holds its element.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "platform/html/HtmlDomNode.h"

class CHtmlDomStyleSheet {
public:
    // The sheets of a document in document order: STYLE elements and LINK elements whose rel is
    // "stylesheet". Each counted for the caller.
    static std::vector<CHtmlDomPtr<CHtmlDomStyleSheet>> SheetsOf(const CHtmlDomNode& document);
    // nullptr for an element that is neither; one reference for the caller.
    static CHtmlDomStyleSheet* Create(CHtmlDomNode& element);

    ULONG AddRef() { return ++m_refs; }
    ULONG Release();

    CHtmlDomNode& Element() const { return *m_element; }
    // The LINK's address; empty for an embedded sheet.
    std::wstring Href() const;
    bool IsEmbedded() const { return m_element->TagName() == L"STYLE"; }

    long RuleCount() const;
    std::wstring SelectorText(long index) const;
    std::wstring RuleProperty(long index, const std::wstring& name) const;
    // An empty value removes the declaration; false for a rule that is not there.
    bool SetRuleProperty(long index, const std::wstring& name, const std::wstring& value);
    // Adds "selector { declarations }" at the index (-1: at the end). False for a LINK, an empty
    // selector, a selector holding braces or a comment, or style text without a declaration.
    bool AddRule(const std::wstring& selector, const std::wstring& style, long index);

private:
    struct Rule {
        size_t selectorStart, selectorEnd;  // the selector text
        size_t bodyStart, bodyEnd;          // between the braces
    };
    explicit CHtmlDomStyleSheet(CHtmlDomNode& element);
    ~CHtmlDomStyleSheet();
    std::wstring Text() const;
    void SetText(const std::wstring& text);
    static std::vector<Rule> ParseRules(const std::wstring& text);

    ULONG m_refs = 1;
    CHtmlDomNode* m_element;  // counted
};

// The style of one rule of a sheet, by its index (as live as the sheet). Counted.
class CHtmlDomRuleStyle {
public:
    CHtmlDomRuleStyle(CHtmlDomStyleSheet& sheet, long index);  // one reference for the caller
    ULONG AddRef() { return ++m_refs; }
    ULONG Release();
    std::wstring GetProperty(const std::wstring& name) const { return m_sheet->RuleProperty(m_index, name); }
    bool SetProperty(const std::wstring& name, const std::wstring& value)
    {
        return m_sheet->SetRuleProperty(m_index, name, value);
    }

private:
    ~CHtmlDomRuleStyle() = default;
    ULONG m_refs = 1;
    CHtmlDomPtr<CHtmlDomStyleSheet> m_sheet;
    long m_index;
};
