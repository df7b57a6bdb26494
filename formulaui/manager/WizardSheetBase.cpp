/*
 * Runs a wizard dialog over an ordered list of pages, of which the one marked m_active is shown.
 * Navigation first finds a target, then ShowPage creates it if needed, asks the old page for
 * permission, hides it and places the new one over the placeholder control. The button states are
 * adjusted around that by the navigation methods. Finishing and cancelling ask each created page
 * in list order, and the pages' windows are torn down when the sheet receives WM_DESTROY.
 */
#include "formulaui/manager/WizardSheetBase.h"

CWizardSheetBase::CWizardSheetBase(UINT templateId, CWnd* parent) : CVelBaseDialog(templateId, parent) {
    m_pages.reserve(10);
}

CWizardSheetBase::~CWizardSheetBase() {
    // The sheet owns the pages in its list, so they must be allocated with new.
    for (CWizardPageBase* page : m_pages) delete page;
}

void CWizardSheetBase::AddPage(CWizardPageBase* page, int templateId) {
    if (page == nullptr) return;
    // Replaces the id the page was constructed with. ShowPage creates the window from this one,
    // and FindPageById searches for it.
    page->m_templateId = templateId;
    m_pages.push_back(page);
}

bool CWizardSheetBase::DetachPage(CWizardPageBase* page) {
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (*it != page) continue;
        // Only takes the page off the list; its window is left alone, and the caller becomes
        // responsible for deleting it.
        m_pages.erase(it);
        return true;
    }
    return false;
}

void CWizardSheetBase::EnableButton(int id, BOOL enable) {
    if (HWND button = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(button, enable);
}

void CWizardSheetBase::SetExecuteText(LPCSTR text) {
    if (HWND button = ::GetDlgItem(m_hWnd, kExecuteId)) ::SetWindowTextA(button, text != nullptr ? text : "");
}

CWizardPageBase* CWizardSheetBase::GetActivePage() const {
    for (CWizardPageBase* page : m_pages)
        if (page->m_active) return page;
    return nullptr;
}

int CWizardSheetBase::GetActiveIndex() const {
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->m_active) return static_cast<int>(i);
    return -1;
}

CWizardPageBase* CWizardSheetBase::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

CWizardPageBase* CWizardSheetBase::FindPageById(int templateId) const {
    for (CWizardPageBase* page : m_pages)
        if (page->m_templateId == templateId) return page;
    return nullptr;
}

BOOL CWizardSheetBase::LeaveActive(int direction) {
    CWizardPageBase* active = GetActivePage();
    // With no active page there is nobody to object, so leaving is allowed.
    return active == nullptr || active->OnKillActive(direction);
}

BOOL CWizardSheetBase::ShowPage(CWizardPageBase* page, int direction) {
    if (page == nullptr) return FALSE;
    // A page gets its window the first time it is shown; later visits reuse it with its contents.
    if (page->m_hWnd == NULL) {
        if (!page->Create(static_cast<UINT>(page->m_templateId), this)) return FALSE;
        page->m_created = 1;
        // Set before OnInitPage, so that the page can already reach its sheet there.
        page->m_pSheet = this;
        if (!page->OnInitPage()) return FALSE;
    }
    CWizardPageBase* previous = GetActivePage();
    if (previous != nullptr && previous != page) {
        // The old page can refuse. Nothing has been hidden yet, so it then stays visible and
        // active.
        if (!previous->OnKillActive(direction)) return FALSE;
        previous->ShowWindow(SW_HIDE);
        previous->m_active = 0;
    }
    CRect area(0, 0, 0, 0);
    if (HWND placeholder = ::GetDlgItem(m_hWnd, m_placeholderId)) {
        ::GetWindowRect(placeholder, &area);
        // The placeholder's rectangle is in screen coordinates, while MoveWindow needs the sheet's
        // own.
        ScreenToClient(&area);
    }
    ::MoveWindow(page->m_hWnd, area.left, area.top, area.Width(), area.Height(), FALSE);
    page->EnableWindow(TRUE);
    page->ShowWindow(SW_SHOW);
    ::InvalidateRect(page->m_hWnd, nullptr, TRUE);
    ::UpdateWindow(page->m_hWnd);
    page->OnBeforeShow();
    page->OnSetActive(previous, direction);
    // Set last: when changing from one page to another, GetActivePage returns null during
    // OnBeforeShow and OnSetActive. Those hooks should use the previous page they are given.
    page->m_active = 1;
    return TRUE;
}

void CWizardSheetBase::ShowFirstPage() {
    if (!LeaveActive(-1)) return;
    EnableBack(FALSE);
    // A wizard with a single page can be executed at once; with two or more, Next is enabled
    // instead.
    EnableExecute(GetPageCount() < 2);
    EnableNext(GetPageCount() >= 2);
    ShowPage(GetPage(0), -1);
}

void CWizardSheetBase::ShowLastPage() {
    if (!LeaveActive(-1)) return;
    EnableExecute(TRUE);
    EnableNext(FALSE);
    EnableBack(GetPageCount() > 1);
    ShowPage(GetPage(GetPageCount() - 1), -1);
}

void CWizardSheetBase::ShowPageById(int templateId) {
    CWizardPageBase* page = FindPageById(templateId);
    if (page != nullptr && LeaveActive(-1)) ShowPage(page, -1);
}

CWizardPageBase* CWizardSheetBase::Target(int id, int offset) const {
    if (id == -1) return nullptr;
    // From index 2 with offset -1 this is page 1. From index 0 it asks for page -1, which GetPage
    // answers with null, so OnBack does nothing.
    if (id == 0) return GetActiveIndex() < 0 ? nullptr : GetPage(GetActiveIndex() + offset);
    return FindPageById(id);
}

void CWizardSheetBase::OnBack() {
    CWizardPageBase* active = GetActivePage();
    if (active == nullptr) return;
    CWizardPageBase* target = Target(active->GetBackPageId(), -1);
    // The buttons change only after ShowPage succeeds, so a refusal leaves them as they were.
    if (target == nullptr || target == active || !ShowPage(target, 0)) return;
    if (target == GetPage(0)) {
        EnableBack(FALSE);
        EnableExecute(FALSE);
    }
    EnableNext(TRUE);
}

void CWizardSheetBase::OnNext() {
    CWizardPageBase* active = GetActivePage();
    if (active == nullptr) return;
    CWizardPageBase* target = Target(active->GetNextPageId(), 1);
    if (target == nullptr || target == active || !ShowPage(target, 1)) return;
    if (target == GetPage(GetPageCount() - 1)) {
        EnableNext(FALSE);
        EnableExecute(TRUE);
    }
    EnableBack(TRUE);
}

void CWizardSheetBase::OnExecute() {
    if (!LeaveActive(-1)) return;
    // Pages that were never created are skipped. The first refusal keeps the dialog open, though
    // pages before it have already applied their part.
    for (CWizardPageBase* page : m_pages)
        if (page->m_created && !page->OnApply()) return;
    // Copies the sheet's controls into its members while the window still exists.
    UpdateData(TRUE);
    EndDialog(kExecuteId);
}

void CWizardSheetBase::OnCancel() {
    // One refusal is enough to keep the wizard open, and the pages after it are not asked.
    for (CWizardPageBase* page : m_pages)
        if (page->m_created && !page->OnQueryCancel()) return;
    CVelBaseDialog::OnCancel();
}

BOOL CWizardSheetBase::OnInitDialog() {
    const BOOL result = CVelBaseDialog::OnInitDialog();
    // Lets Tab move into the controls of the page, which is a child window of the sheet.
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    ShowFirstPage();
    return result;
}

BOOL CWizardSheetBase::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kExecuteId: OnExecute(); return TRUE;
        case kBackId: OnBack(); return TRUE;
        case kNextId: OnNext(); return TRUE;
        default: break;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

void CWizardSheetBase::DestroyPages() {
    for (CWizardPageBase* page : m_pages) {
        if (!page->m_created || !page->OnKillActive(-1)) continue;
        // Called while the page's window still exists, so the page can still read its controls.
        page->OnPageDestroy();
        page->DestroyWindow();
        page->m_created = 0;
    }
}

LRESULT CWizardSheetBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A parent receives WM_DESTROY before its children are destroyed, so the page windows are
    // still valid here.
    if (message == WM_DESTROY) DestroyPages();
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
