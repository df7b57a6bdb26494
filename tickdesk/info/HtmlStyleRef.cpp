#include "tickdesk/info/HtmlStyleRef.h"

CHtmlStyleRef::CHtmlStyleRef(CHtmlDomStyle* pStyle) { Set(pStyle); }

CHtmlStyleRef::CHtmlStyleRef(const CHtmlStyleRef& other) { Set(other.m_pStyle); }

CHtmlStyleRef& CHtmlStyleRef::operator=(const CHtmlStyleRef& other)
{
    Set(other.m_pStyle);
    return *this;
}

CHtmlStyleRef::~CHtmlStyleRef() { Set(nullptr); }

void CHtmlStyleRef::Set(CHtmlDomStyle* pStyle)
{
    if (pStyle != nullptr)
        pStyle->AddRef();
    CHtmlDomStyle* old = m_pStyle;
    m_pStyle = pStyle;
    if (old != nullptr)
        old->Release();
}
