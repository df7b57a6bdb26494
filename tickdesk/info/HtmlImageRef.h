// CHtmlImageRef: an IMG element, its source and full address.
#pragma once
#include "tickdesk/info/HtmlElementRef.h"

class CHtmlImageRef : public CHtmlElementRef {
public:
    CHtmlImageRef() = default;
    explicit CHtmlImageRef(CHtmlDomNode* pElement) : CHtmlElementRef(pElement) { Assign(m_pImage, ElementOf(HtmlNodePart::Image)); }
    explicit CHtmlImageRef(const CHtmlElementRef& element) : CHtmlImageRef(element.GetNode()) {}
    CHtmlImageRef(const CHtmlImageRef& other) : CHtmlElementRef(other) { Assign(m_pImage, other.m_pImage); }
    CHtmlImageRef& operator=(const CHtmlImageRef& other)
    {
        CHtmlElementRef::operator=(other);
        Assign(m_pImage, other.m_pImage);
        return *this;
    }
    ~CHtmlImageRef() { Assign(m_pImage, static_cast<CHtmlDomNode*>(nullptr)); }
    BOOL IsValid() const override { return m_pImage != nullptr; }

    BOOL SetSrc(LPCSTR lpszSrc);
    // The picture's full address against the document's; empty when there is none.
    CString GetHref() const;

private:
    CHtmlDomNode* m_pImage = nullptr;
};
