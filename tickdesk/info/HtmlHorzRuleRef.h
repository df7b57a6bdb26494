// CHtmlHorzRuleRef: an HR element: its shading, colour, size and width.
#pragma once
#include "tickdesk/info/HtmlElementRef.h"

class CHtmlHorzRuleRef : public CHtmlElementRef {
public:
    CHtmlHorzRuleRef() = default;
    explicit CHtmlHorzRuleRef(CHtmlDomNode* pElement) : CHtmlElementRef(pElement) { Assign(m_pHRule, ElementOf(HtmlNodePart::Rule)); }
    explicit CHtmlHorzRuleRef(const CHtmlElementRef& element) : CHtmlHorzRuleRef(element.GetNode()) {}
    CHtmlHorzRuleRef(const CHtmlHorzRuleRef& other) : CHtmlElementRef(other) { Assign(m_pHRule, other.m_pHRule); }
    CHtmlHorzRuleRef& operator=(const CHtmlHorzRuleRef& other)
    {
        CHtmlElementRef::operator=(other);
        Assign(m_pHRule, other.m_pHRule);
        return *this;
    }
    ~CHtmlHorzRuleRef() { Assign(m_pHRule, static_cast<CHtmlDomNode*>(nullptr)); }
    BOOL IsValid() const override { return m_pHRule != nullptr; }

    // TRUE when the rule is drawn shaded (noShade off).
    BOOL GetShade() const;
    BOOL SetShade(BOOL bShade);
    // 0 color, 1 size, 2 width.
    void SetProperty(int nProperty, LPCSTR lpszValue);
    // Upper case; size "2" and width "100%" when the rule has none.
    CString GetProperty(int nProperty) const;

private:
    CHtmlDomNode* m_pHRule = nullptr;
};
