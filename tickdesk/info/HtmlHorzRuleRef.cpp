/*
 * Maps an HR's shading, colour, size and width onto its HTML attributes. Shading is stored
 * inverted: the mere presence of noshade means unshaded, so SetShade(TRUE) removes the attribute.
 */
#include "tickdesk/info/HtmlHorzRuleRef.h"
#include "tickdesk/info/HtmlTextHelpers.h"

namespace {
// The index is the property number callers pass, so the order must stay.
const char* const kNames[] = {"color", "size", "width"};
}

BOOL CHtmlHorzRuleRef::GetShade() const
{
    std::wstring value;
    return m_pHRule != nullptr && !m_pHRule->GetAttribute(L"noshade", value);
}

BOOL CHtmlHorzRuleRef::SetShade(BOOL bShade)
{
    if (m_pHRule == nullptr)
        return FALSE;
    if (bShade)
        m_pHRule->RemoveAttribute(L"noshade");
    else
        m_pHRule->SetAttribute(L"noshade", L"");
    return TRUE;
}

void CHtmlHorzRuleRef::SetProperty(int nProperty, LPCSTR lpszValue)
{
    if (nProperty >= 0 && nProperty <= 2)
        SetAttribute(kNames[nProperty], lpszValue);
}

CString CHtmlHorzRuleRef::GetProperty(int nProperty) const
{
    if (m_pHRule == nullptr || nProperty < 0 || nProperty > 2)
        return CString();
    CString value = GetAttribute(kNames[nProperty]);
    // An empty attribute reads like a missing one; colour has no default and stays empty.
    if (value.IsEmpty())
        value = nProperty == 1 ? "2" : (nProperty == 2 ? "100%" : "");
    value.MakeUpper();
    return value;
}
