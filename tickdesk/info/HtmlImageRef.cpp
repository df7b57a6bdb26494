/*
 * Reads and writes a picture's src, and resolves it against the address of the document that owns
 * the element. Without a document the base is empty, and the src comes back unresolved.
 */
#include "tickdesk/info/HtmlImageRef.h"
#include "platform/html/HtmlDomDocument.h"
#include "tickdesk/info/HtmlTextHelpers.h"

namespace {

bool HasScheme(const std::wstring& s)
{
    const size_t colon = s.find(L':');
    if (colon == std::wstring::npos || colon < 2)  // "C:" is a drive, not a scheme
        return false;
    for (size_t i = 0; i < colon; ++i)
        if (!iswalnum(s[i]) && s[i] != L'+' && s[i] != L'-' && s[i] != L'.')
            return false;
    return true;
}

// With a base path of "/a/b.htm?q=1", "c.gif" resolves to "/a/c.gif" on the same host and "/c.gif"
// to the host's root. A source starting with "//" takes only the scheme. Dot segments such as
// "../" are kept as written.
std::wstring Resolve(const std::wstring& base, const std::wstring& src)
{
    if (src.empty() || HasScheme(src) || !HasScheme(base))
        return src;
    const size_t scheme = base.find(L':');
    if (src.compare(0, 2, L"//") == 0)
        return base.substr(0, scheme + 1) + src;
    const size_t hostStart = base.compare(scheme + 1, 2, L"//") == 0 ? scheme + 3 : scheme + 1;
    const size_t pathStart = base.find(L'/', hostStart);
    const std::wstring root = pathStart == std::wstring::npos ? base : base.substr(0, pathStart);
    if (src[0] == L'/')
        return root + src;
    std::wstring dir = base.substr(0, base.find_first_of(L"?#"));
    const size_t slash = dir.rfind(L'/');
    // A last slash before hostStart belongs to the "//" in front of the host, so the base has no
    // path and the root with a slash serves as folder.
    dir = slash == std::wstring::npos || slash < hostStart ? root + L"/" : dir.substr(0, slash + 1);
    return dir + src;
}

}  // namespace

BOOL CHtmlImageRef::SetSrc(LPCSTR lpszSrc)
{
    if (m_pImage == nullptr)
        return FALSE;
    m_pImage->SetAttribute(L"src", HtmlTextToWide(lpszSrc));
    return TRUE;
}

CString CHtmlImageRef::GetHref() const
{
    std::wstring src;
    if (m_pImage == nullptr || !m_pImage->GetAttribute(L"src", src))
        return CString();
    CHtmlDomNode* doc = m_pImage->OwnerDocument();
    const std::wstring base =
        doc != nullptr && doc->Offers(HtmlNodePart::Document) ? static_cast<CHtmlDomDocument*>(doc)->GetURL() : L"";
    return EscapedTextToText(HtmlWideToEscaped(Resolve(base, src)));
}
