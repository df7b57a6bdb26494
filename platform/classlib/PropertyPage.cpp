/*
 * Turns a dialog template into a child page of a property sheet and answers when the sheet wants
 * to leave it. CreatePage makes the window and records the sheet in m_pSheet; PSN_KILLACTIVE then
 * arrives in OnNotify, which passes it to OnKillActive. OnApply runs OnOK, which clears the
 * modified flag that SetModified sets.
 */
#include "platform/classlib/PropertyPage.h"
#include <cstring>
#include "platform/classlib/PropertySheet.h"
#include "platform/classlib/ResourceHandle.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

namespace {

// Styles of a free-standing dialog, stripped from a page. WS_VISIBLE is among them so that the
// sheet decides when a page shows.
constexpr DWORD kPopupStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE |
                               WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_CENTER | DS_CENTERMOUSE;

bool IsExtendedTemplate(const BYTE* p, DWORD size)
{
    // An extended template begins with version 1 and signature 0xFFFF, where a classic one begins
    // with its style.
    return size >= 4 && p[0] == 1 && p[1] == 0 && p[2] == 0xFF && p[3] == 0xFF;
}

}  // namespace

CPropertyPage::CPropertyPage() : m_psp(), m_pSheet(nullptr), m_bModified(FALSE)
{
    m_psp.dwSize = sizeof(PROPSHEETPAGEA);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, UINT nSize)
    : CDialog(nIDTemplate), m_psp(), m_pSheet(nullptr), m_bModified(FALSE)
{
    m_psp.dwSize = nSize;
    m_psp.hInstance = AfxGetResourceHandle();
    m_psp.pszTemplate = MAKEINTRESOURCEA(nIDTemplate);
    if (nIDCaption != 0 && m_strCaption.LoadString(nIDCaption)) {
        m_psp.dwFlags |= PSP_USETITLE;
        // This points into m_strCaption, so the string must stay unchanged while the title is in
        // use.
        m_psp.pszTitle = m_strCaption;
    }
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
void CPropertyPage::OnOK() { m_bModified = FALSE; }

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // The page's own controls notify through here too, so the sender is compared with the sheet's
    // window.
    if (pHdr->code == PSN_KILLACTIVE && m_pSheet != nullptr && pHdr->hwndFrom == m_pSheet->m_hWnd) {
        *pResult = !OnKillActive();
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    if (m_pSheet != nullptr && m_pSheet->m_hWnd != NULL && ::IsChild(m_pSheet->m_hWnd, m_hWnd))
        return FALSE;
    return CDialog::PreTranslateMessage(pMsg);
}
void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bModified = bChanged;
    // Clearing one page's flag leaves the button alone, since other pages may still hold changes.
    if (m_pSheet != nullptr && bChanged)
        m_pSheet->EnableApply(TRUE);
}

CString CPropertyPage::GetCaption() const
{
    if (!m_strCaption.IsEmpty())
        return m_strCaption;
    CString text;
    if (m_hWnd != NULL)
        GetWindowText(text);
    return text;
}

BOOL CPropertyPage::CreatePage(CWnd* pSheet)
{
    // A page made from a template in memory (PSP_DLGINDIRECT) carries a child's style already.
    if ((m_psp.dwFlags & PSP_DLGINDIRECT) != 0 && m_psp.pResource != nullptr) {
        m_pSheet = dynamic_cast<CPropertySheet*>(pSheet);
        if (!CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEA>(m_psp.pResource), pSheet))
            return FALSE;
        if (m_strCaption.IsEmpty())
            GetWindowText(m_strCaption);
        return TRUE;
    }
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceA(hInst, m_lpszTemplateName, reinterpret_cast<LPCSTR>(RT_DIALOG));
    HGLOBAL hGlobal = hRes != NULL ? ::LoadResource(hInst, hRes) : NULL;
    const BYTE* p = hGlobal != NULL ? static_cast<const BYTE*>(::LockResource(hGlobal)) : nullptr;
    const DWORD size = hRes != NULL ? ::SizeofResource(hInst, hRes) : 0;
    if (p == nullptr || size < sizeof(DLGTEMPLATE))
        return FALSE;
    // Resource memory is read-only, so the style is changed in a copy.
    std::vector<BYTE> copy(p, p + size);
    // The style sits after version, signature, help id and extended style in the extended form.
    const size_t at = IsExtendedTemplate(p, size) ? 12 : 0;
    if (copy.size() < at + sizeof(DWORD))
        return FALSE;
    DWORD style = 0;
    std::memcpy(&style, &copy[at], sizeof style);
    // DS_CONTROL lets Tab move between the page's controls and those of the sheet around it.
    style = (style & ~kPopupStyles) | WS_CHILD | DS_CONTROL;
    std::memcpy(&copy[at], &style, sizeof style);
    // Set before the window is made, so code that runs during creation can already reach the
    // sheet.
    m_pSheet = dynamic_cast<CPropertySheet*>(pSheet);
    if (!CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEA>(copy.data()), pSheet))
        return FALSE;
    if (m_strCaption.IsEmpty())
        GetWindowText(m_strCaption);
    return TRUE;
}
