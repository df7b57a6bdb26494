// CHtmlParagraphRef: a P element and its alignment.
#pragma once
#include "tickdesk/info/HtmlElementRef.h"

class CHtmlParagraphRef : public CHtmlElementRef {
public:
    CHtmlParagraphRef() = default;
    explicit CHtmlParagraphRef(CHtmlDomNode* pElement) : CHtmlElementRef(pElement) { Assign(m_pPara, ElementOf(HtmlNodePart::Paragraph)); }
    explicit CHtmlParagraphRef(const CHtmlElementRef& element) : CHtmlParagraphRef(element.GetNode()) {}
    CHtmlParagraphRef(const CHtmlParagraphRef& other) : CHtmlElementRef(other) { Assign(m_pPara, other.m_pPara); }
    CHtmlParagraphRef& operator=(const CHtmlParagraphRef& other)
    {
        CHtmlElementRef::operator=(other);
        Assign(m_pPara, other.m_pPara);
        return *this;
    }
    ~CHtmlParagraphRef() { Assign(m_pPara, static_cast<CHtmlDomNode*>(nullptr)); }
    BOOL IsValid() const override { return m_pPara != nullptr; }

    // 0 none, 1 left, 2 right, 3 center, 4 justify; other numbers the empty value.
    BOOL SetAlign(int nAlign);
    // 0 for none, 1-4 for the words, -1 for anything else.
    int GetAlign() const;

private:
    CHtmlDomNode* m_pPara = nullptr;
};
