/*
 * Builds a tabbed dialog from a template in memory and runs its pages, modal through DoModal or
 * modeless through Create. Both lead to OnInitDialog, which makes the page windows, adds their
 * tabs and sizes everything with LayOut. Before the window exists, AddPage, RemovePage and
 * SetActivePage edit m_pages and m_nStartPage; afterwards they send PSM_ messages to the handlers
 * below. A switch asks the old page through PageLetsGo and the new one through OnSetActive before
 * m_nActive moves. OK and Apply share CommitPages.
 */
#include "platform/classlib/PropertySheet.h"
#include <commctrl.h>
#include <algorithm>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PropertyPage.h"

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
    ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
    ON_MESSAGE(WM_CLOSE, OnCloseSheet)
    ON_MESSAGE(PSM_SETCURSEL, OnSetCurSel)
    ON_MESSAGE(PSM_SETCURSELID, OnSetCurSelId)
    ON_MESSAGE(PSM_ADDPAGE, OnAddPage)
    ON_MESSAGE(PSM_REMOVEPAGE, OnRemovePage)
    ON_MESSAGE(PSM_ISDIALOGMESSAGE, OnIsDialogMessage)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kDefaultStyle = DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// LayOut places the first two or three of these, so Apply has to stay third and Help last; the
// texts below pair with them by index.
constexpr int kButtonIds[] = {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP};
constexpr const wchar_t* kButtonTexts[] = {L"确定", L"取消", L"应用(&A)", L"帮助"};

void PutString(std::vector<WORD>& t, const wchar_t* s)
{
    for (; *s != 0; ++s)
        t.push_back(static_cast<WORD>(*s));
    t.push_back(0);
}

void PutDword(std::vector<WORD>& t, DWORD v)
{
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
}

void PutItem(std::vector<WORD>& t, DWORD style, WORD id, const wchar_t* cls, WORD atom, const wchar_t* text)
{
    // The size counts WORDs: after 25 of them one zero is added, and the item starts at byte 52
    // instead of 50.
    if (t.size() % 2 != 0)
        t.push_back(0);  // items start on a DWORD
    PutDword(t, style | WS_CHILD);
    PutDword(t, 0);
    for (int i = 0; i < 4; ++i)
        t.push_back(0);  // laid out in OnInitDialog
    t.push_back(id);
    if (cls != nullptr) {
        PutString(t, cls);
    } else {
        // 0xFFFF announces a predefined class given by its atom instead of a name.
        t.push_back(0xFFFF);
        t.push_back(atom);
    }
    PutString(t, text);
    t.push_back(0);  // no creation data
}

}  // namespace

CPropertySheet::CPropertySheet() : m_dwSheetStyle(kDefaultStyle), m_nStartPage(0), m_nActive(-1), m_bModeless(FALSE) {}

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet()
{
    m_strCaption = pszCaption != NULL ? pszCaption : "";
    m_pParentWnd = pParentWnd;
    m_nStartPage = iSelectPage;
}

CPropertySheet::~CPropertySheet()
{
    // The permanent map is checked so that a window now tied to another object is not destroyed
    // from here.
    if (m_hWnd != NULL && ::IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (pPage == nullptr || GetPageIndex(pPage) >= 0)
        return;
    if (m_hWnd != NULL) {
        // OnAddPage refuses a pointer it cannot trace to this process, so the message goes through
        // the in-process helper.
        AfxSendInProcess(m_hWnd, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(pPage));
        return;
    }
    m_pages.push_back(pPage);
    pPage->m_pSheet = this;
}

// A page added to a shown sheet gets its window and its tab at the end at once, on the
// place of the pages already there.
BOOL CPropertySheet::InsertLivePage(CPropertyPage* pPage)
{
    if (GetPageIndex(pPage) >= 0)
        return FALSE;
    m_pages.push_back(pPage);
    pPage->m_pSheet = this;
    if (!pPage->CreatePage(this)) {
        m_pages.pop_back();
        return FALSE;
    }
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    // A named string, because item.pszText must stay valid until the tab control has copied it.
    CString text = pPage->GetCaption();
    item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
    ::SendMessageA(GetTabControl(), TCM_INSERTITEMA, m_pages.size() - 1, reinterpret_cast<LPARAM>(&item));
    pPage->ShowWindow(SW_HIDE);
    CPropertyPage* pOther = nullptr;
    for (CPropertyPage* p : m_pages)
        if (p != pPage && p->m_hWnd != NULL)
            pOther = p;
    // LayOut gives every page the same place, so another page's rectangle serves for this one;
    // without one, the sheet has to be laid out anew.
    if (pOther == nullptr) {
        LayOut();
        return TRUE;
    }
    CRect rc;
    pOther->GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates, while a child is positioned in its parent's client
    // area.
    ScreenToClient(&rc);
    pPage->SetWindowPos(&CWnd::wndTop, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE);
    return TRUE;
}

void CPropertySheet::RemovePage(int nPage)
{
    if (m_hWnd != NULL) {
        ::SendMessageA(m_hWnd, PSM_REMOVEPAGE, nPage, 0);
        return;
    }
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    // Removal only cuts the link; the page object stays with whoever made it.
    m_pages[nPage]->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + nPage);
    // With three pages and start page 2, removing one leaves the index past the end, so it falls
    // back to 0.
    if (static_cast<int>(m_nStartPage) >= GetPageCount())
        m_nStartPage = 0;
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    const int nPage = GetPageIndex(pPage);
    if (nPage >= 0)
        RemovePage(nPage);
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it != m_pages.end() ? static_cast<int>(it - m_pages.begin()) : -1;
}

int CPropertySheet::FindPage(LPARAM hPage) const
{
    // The value is compared with the known pages and not dereferenced, so an unknown pointer just
    // gives -1.
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (reinterpret_cast<LPARAM>(m_pages[i]) == hPage)
            return static_cast<int>(i);
    return -1;
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[nPage] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    // Before the window exists, this is the page that is due to be shown first.
    return m_hWnd != NULL ? GetPage(m_nActive) : GetPage(static_cast<int>(m_nStartPage));
}

int CPropertySheet::GetActiveIndex() const { return m_hWnd != NULL ? m_nActive : static_cast<int>(m_nStartPage); }

HWND CPropertySheet::GetTabControl() const
{
    return m_hWnd != NULL ? ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL) : NULL;
}

void CPropertySheet::SetTitle(LPCSTR pszText)
{
    m_strCaption = pszText != NULL ? pszText : "";
    if (m_hWnd != NULL)
        SetWindowText(m_strCaption);
}

void CPropertySheet::EnableApply(BOOL bEnable)
{
    if (m_hWnd != NULL)
        ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), bEnable);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    const int nPage = GetPageIndex(pPage);
    return nPage >= 0 && SetActivePage(nPage);
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (m_hWnd == NULL) {
        m_nStartPage = nPage;
        return TRUE;
    }
    return static_cast<BOOL>(::SendMessageA(m_hWnd, PSM_SETCURSEL, nPage, 0));
}

bool CPropertySheet::PageLetsGo(CPropertyPage* pPage)
{
    // A page without a window has no controls to check, so it cannot hold the sheet back.
    if (pPage == nullptr || pPage->m_hWnd == NULL)
        return true;
    PSHNOTIFY notify = {};
    // The page's OnNotify acts on this code only if the sender is its sheet's window.
    notify.hdr.hwndFrom = pPage->m_pSheet != nullptr ? pPage->m_pSheet->m_hWnd : ::GetParent(pPage->m_hWnd);
    notify.hdr.idFrom = 0;
    notify.hdr.code = PSN_KILLACTIVE;
    return ::SendMessageA(pPage->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify)) == 0;
}

BOOL CPropertySheet::ActivatePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (nPage == m_nActive)
        return TRUE;
    CPropertyPage* pOld = GetPage(m_nActive);
    // Both pages are asked before anything is hidden or recorded, so a refusal leaves the display
    // as it was. By then the old page's OnKillActive may already have moved its control values.
    if (!PageLetsGo(pOld))
        return FALSE;
    CPropertyPage* pNew = m_pages[nPage];
    if (pNew->m_hWnd == NULL || !pNew->OnSetActive())
        return FALSE;
    if (pOld != nullptr && pOld->m_hWnd != NULL)
        pOld->ShowWindow(SW_HIDE);
    // TCM_SETCURSEL raises no TCN_SELCHANGE, so moving the tab here does not come back through
    // OnNotify.
    m_nActive = nPage;
    ::SendMessageA(GetTabControl(), TCM_SETCURSEL, nPage, 0);
    pNew->ShowWindow(SW_SHOW);
    return TRUE;
}

LRESULT CPropertySheet::OnSetCurSel(WPARAM wParam, LPARAM lParam)
{
    // A page pointer in lParam outranks the index in wParam; an unknown one gives -1, which
    // ActivatePage refuses.
    const int nPage = lParam != 0 ? FindPage(lParam) : static_cast<int>(wParam);
    return ActivatePage(nPage);
}

LRESULT CPropertySheet::OnSetCurSelId(WPARAM, LPARAM lParam)
{
    for (size_t i = 0; i < m_pages.size(); ++i) {
        LPCSTR name = m_pages[i]->m_psp.pszTemplate;
        // A template can also be named by a string, whose pointer must not be compared as an id.
        if (IS_INTRESOURCE(name) && static_cast<LPARAM>(reinterpret_cast<UINT_PTR>(name)) == lParam)
            return ActivatePage(static_cast<int>(i));
    }
    return FALSE;
}

LRESULT CPropertySheet::OnAddPage(WPARAM wParam, LPARAM lParam)
{
    // A pointer has meaning only in its own process, so the message is refused unless the helper
    // confirms where it came from.
    if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, PSM_ADDPAGE, wParam, lParam))
        return FALSE;
    return InsertLivePage(reinterpret_cast<CPropertyPage*>(lParam));
}

LRESULT CPropertySheet::OnRemovePage(WPARAM wParam, LPARAM lParam)
{
    const int nPage = lParam != 0 ? FindPage(lParam) : static_cast<int>(wParam);
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    CPropertyPage* pPage = m_pages[nPage];
    if (nPage == m_nActive) {
        // Another page is shown first: the next one, else the one before.
        const int nOther = nPage + 1 < GetPageCount() ? nPage + 1 : nPage - 1;
        if (nOther >= 0 && !ActivatePage(nOther))
            return FALSE;
        // With no other page to activate, nobody has asked this one yet, so it is asked here.
        if (nOther < 0 && !PageLetsGo(pPage))
            return FALSE;
    }
    ::SendMessageA(GetTabControl(), TCM_DELETEITEM, nPage, 0);
    m_pages.erase(m_pages.begin() + nPage);
    // Later pages move down by one: removing active page 1 of 3 activated page 2 above, which is
    // now index 1. If the only page went, none is active.
    if (m_nActive > nPage)
        --m_nActive;
    else if (m_nActive == nPage)
        m_nActive = -1;
    if (m_nActive >= 0)
        ::SendMessageA(GetTabControl(), TCM_SETCURSEL, m_nActive, 0);
    if (pPage->m_hWnd != NULL)
        pPage->DestroyWindow();
    pPage->m_pSheet = nullptr;
    return TRUE;
}

// Gives null when the pointer is absent or did not come from this process, which OnIsDialogMessage
// reports as not handled.
const MSG* CPropertySheet::DialogMessageOf(WPARAM wParam, LPARAM lParam) const
{
    if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, PSM_ISDIALOGMESSAGE, wParam, lParam))
        return nullptr;
    return reinterpret_cast<const MSG*>(lParam);
}

LRESULT CPropertySheet::OnIsDialogMessage(WPARAM wParam, LPARAM lParam)
{
    const MSG* pMsg = DialogMessageOf(wParam, lParam);
    return pMsg != nullptr && ::IsDialogMessageA(m_hWnd, const_cast<MSG*>(pMsg));
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // Only keyboard messages go to the dialog manager from here, such as Tab, Enter and the
    // arrows.
    if (m_hWnd == NULL || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    // Pages are descendants of the sheet, so keys typed in their controls count as the sheet's
    // own.
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return static_cast<BOOL>(AfxSendInProcess(m_hWnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)));
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // The last test matters while there is no tab control: GetTabControl then returns NULL, which
    // a null sender would equal.
    if (pHdr == nullptr || pHdr->hwndFrom != GetTabControl() || pHdr->hwndFrom == NULL)
        return CDialog::OnNotify(wParam, lParam, pResult);
    // A click on a tab comes in two steps: the old page may refuse here, and only if it agrees
    // does TCN_SELCHANGE follow.
    if (pHdr->code == TCN_SELCHANGING) {
        *pResult = !PageLetsGo(GetPage(m_nActive));  // TRUE keeps the tab
        return TRUE;
    }
    if (pHdr->code == TCN_SELCHANGE) {
        const int nNew = static_cast<int>(::SendMessageA(GetTabControl(), TCM_GETCURSEL, 0, 0));
        CPropertyPage* pOld = GetPage(m_nActive);
        CPropertyPage* pNew = GetPage(nNew);
        // The control has moved its selection by now, so when the new page refuses, the else
        // branch selects the old tab again.
        if (pNew != nullptr && pNew->m_hWnd != NULL && pNew->OnSetActive()) {
            if (pOld != nullptr && pOld != pNew && pOld->m_hWnd != NULL)
                pOld->ShowWindow(SW_HIDE);
            m_nActive = nNew;
            pNew->ShowWindow(SW_SHOW);
        } else {
            ::SendMessageA(GetTabControl(), TCM_SETCURSEL, m_nActive, 0);
        }
        *pResult = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

// Assembles the template in the member m_template, because the returned pointer is used after this
// call; the vector must not change until the dialog is made.
LPCDLGTEMPLATEA CPropertySheet::BuildTemplate(DWORD dwStyle, DWORD dwExStyle)
{
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&icc);
    std::vector<WORD>& t = m_template;
    t.clear();
    // WS_VISIBLE is dropped so the window stays hidden while pages are made and laid out.
    // DS_SETFONT says that a point size and font name follow the title.
    PutDword(t, (dwStyle | DS_SETFONT) & ~WS_VISIBLE);
    PutDword(t, dwExStyle | WS_EX_CONTROLPARENT);
    // Must equal the number of PutItem calls below, or the dialog manager misreads the template.
    t.push_back(5);  // the tab control and four buttons
    // A provisional size; LayOut sets the real one when the pages can be measured.
    for (int v : {0, 0, 200, 150})
        t.push_back(static_cast<WORD>(v));
    t.push_back(0);  // no menu
    t.push_back(0);  // the dialog class
    // Passing -1 makes the count include the terminator. On failure the single zero element gives
    // an empty title.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, m_strCaption, -1, NULL, 0);
    std::vector<wchar_t> title(n > 0 ? n : 1, 0);
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, m_strCaption, -1, title.data(), n);
    PutString(t, title.data());
    t.push_back(9);
    PutString(t, L"MS Shell Dlg");
    PutItem(t, WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, AFX_IDC_TAB_CONTROL, WC_TABCONTROLW, 0, L"");
    for (int i = 0; i < 4; ++i) {
        DWORD style = WS_VISIBLE | WS_TABSTOP | (kButtonIds[i] == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        // Apply starts disabled; a page's SetModified enables it through EnableApply.
        if (kButtonIds[i] == ID_APPLY_NOW)
            style |= WS_DISABLED;
        PutItem(t, style, static_cast<WORD>(kButtonIds[i]), nullptr, 0x0080, kButtonTexts[i]);
    }
    return reinterpret_cast<LPCDLGTEMPLATEA>(t.data());
}

INT_PTR CPropertySheet::DoModal()
{
    m_bModeless = FALSE;
    // Built for each run, so it carries the caption as it stands now.
    InitModalIndirect(BuildTemplate(m_dwSheetStyle, 0), m_pParentWnd);
    return CDialog::DoModal();
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    if (dwStyle == (DWORD)-1)
        dwStyle = DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    m_bModeless = TRUE;
    if (pParentWnd != NULL)
        m_pParentWnd = pParentWnd;
    LPCDLGTEMPLATEA pTemplate = BuildTemplate(dwStyle, dwExStyle);
    if (!CreateIndirect(pTemplate, m_pParentWnd))
        return FALSE;
    // BuildTemplate removed this style, so the caller's wish is met here, after OnInitDialog has
    // done its work.
    if (dwStyle & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

// The order counts: pages need windows before LayOut can measure them, and they need their places
// before the first is shown.
BOOL CPropertySheet::OnInitDialog()
{
    HWND hTab = GetTabControl();
    int nIndex = 0;
    for (CPropertyPage* pPage : m_pages) {
        // A page that cannot be made still gets its tab, which keeps tab indexes equal to those of
        // m_pages; ActivatePage refuses to show it.
        pPage->CreatePage(this);
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        CString text = pPage->GetCaption();
        item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
        ::SendMessageA(hTab, TCM_INSERTITEMA, nIndex++, reinterpret_cast<LPARAM>(&item));
    }
    // The buttons are disabled as well as hidden, because a hidden button can still answer its
    // keyboard mnemonic.
    if (m_bModeless) {
        for (int id : kButtonIds) {
            ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
            ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
        }
    }
    if (m_dwFlags & PSH_NOAPPLYNOW) {
        ::ShowWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), SW_HIDE);
        ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), FALSE);
    }
    // Help only for a sheet that asks for it; it stays hidden otherwise.
    ::ShowWindow(::GetDlgItem(m_hWnd, IDHELP), SW_HIDE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDHELP), FALSE);
    LayOut();
    // No page is active yet, so the first activation has no old page to ask.
    m_nActive = -1;
    int nStart = static_cast<int>(m_nStartPage) < GetPageCount() ? static_cast<int>(m_nStartPage) : 0;
    // If the chosen page refuses or has no window, the first page is tried instead.
    if (GetPageCount() > 0 && !SetActivePage(nStart))
        SetActivePage(0);
    if ((GetStyle() & WS_CHILD) == 0)
        CenterWindow();
    return TRUE;
}

void CPropertySheet::LayOut()
{
    // Four measures in dialog units rather than a place: margin, gap basis, button width 50 and
    // height 14. MapDialogRect turns them into pixels for this dialog's font.
    CRect rcUnits(7, 7, 50, 14);
    ::MapDialogRect(m_hWnd, &rcUnits);
    const int margin = rcUnits.left;
    const int gap = rcUnits.top / 2 + 1;
    const int bw = rcUnits.right, bh = rcUnits.bottom;
    // Width and height are taken separately: pages of 300 by 100 and 200 by 180 give 300 by 180.
    int pw = 0, ph = 0;
    for (CPropertyPage* pPage : m_pages) {
        if (pPage->m_hWnd == NULL)
            continue;
        CRect rc;
        pPage->GetWindowRect(&rc);
        pw = std::max(pw, rc.Width());
        ph = std::max(ph, rc.Height());
    }
    HWND hTab = GetTabControl();
    // TRUE grows the page area to the tab window around it, so left and top turn negative.
    // Subtracting them places the pages: a top of -24 with margin 10 gives 34.
    RECT rcTab = {0, 0, pw, ph};
    ::SendMessageA(hTab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rcTab));
    const int tw = rcTab.right - rcTab.left, th = rcTab.bottom - rcTab.top;
    const int nButtons = m_bModeless ? 0 : (m_dwFlags & PSH_NOAPPLYNOW) != 0 ? 2 : 3;
    // Three buttons of 75 with gaps of 6 take 237. Without buttons this comes to -gap, which the
    // maximum below discards.
    const int rowWidth = nButtons * bw + (nButtons - 1) * gap;
    const int cw = std::max(tw, rowWidth) + 2 * margin;
    const int ch = margin + th + (m_bModeless ? margin : margin + bh + margin);
    ::SetWindowPos(hTab, NULL, margin, margin, cw - 2 * margin, th, SWP_NOZORDER | SWP_NOACTIVATE);
    // wndTop lifts the pages above the tab control, a sibling that would otherwise cover them.
    for (CPropertyPage* pPage : m_pages) {
        if (pPage->m_hWnd != NULL)
            pPage->SetWindowPos(&CWnd::wndTop, margin - rcTab.left, margin - rcTab.top, pw, ph, SWP_NOACTIVATE);
    }
    // The row is aligned right, so its last button ends at the margin.
    int x = cw - margin - rowWidth;
    for (int i = 0; i < nButtons; ++i, x += bw + gap)
        ::SetWindowPos(::GetDlgItem(m_hWnd, kButtonIds[i]), NULL, x, margin + th + margin, bw, bh,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    // cw and ch are client sizes; the difference between window and client rectangles adds the
    // frame and caption.
    SetWindowPos(NULL, 0, 0, cw + rcWindow.Width() - rcClient.Width(), ch + rcWindow.Height() - rcClient.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Works in two passes: the pages' values are checked before the first OnOK or OnApply runs, so a
// page that fails its check stops the commit before anything is applied.
BOOL CPropertySheet::CommitPages(bool bApplyOnly)
{
    CPropertyPage* pActive = GetPage(m_nActive);
    if (!PageLetsGo(pActive))
        return FALSE;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* pPage = m_pages[i];
        // The active page was checked by PageLetsGo just above, and a page without a window has
        // nothing to read.
        if (pPage->m_hWnd != NULL && pPage != pActive && !pPage->UpdateData(TRUE)) {
            SetActivePage(i);
            return FALSE;
        }
    }
    for (CPropertyPage* pPage : m_pages) {
        if (pPage->m_hWnd == NULL)
            continue;
        if (bApplyOnly) {
            // Pages before the refusing one stay applied, and the Apply button stays enabled
            // because OnApplyNow sees FALSE.
            if (!pPage->OnApply())
                return FALSE;
        } else {
            pPage->OnOK();
        }
    }
    return TRUE;
}

void CPropertySheet::OnOK()
{
    if (!CommitPages(false))
        return;
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    // No values are checked here, so bad input on a page cannot block Cancel.
    for (CPropertyPage* pPage : m_pages) {
        if (pPage->m_hWnd != NULL)
            pPage->OnCancel();
    }
    EndDialog(IDCANCEL);
}

// Closing is Cancel, also for a modeless sheet whose Cancel button is hidden and disabled
// (the dialog manager would then ignore the close).
LRESULT CPropertySheet::OnCloseSheet(WPARAM, LPARAM)
{
    OnCancel();
    return 0;
}

void CPropertySheet::OnApplyNow()
{
    if (CommitPages(true))
        EnableApply(FALSE);
}
