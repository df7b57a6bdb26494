/*
 * Lays out and serves the bar over a browser page: a dialog-template button, with an address field
 * and a favourites label created in code. A click on the button sends the field's text to the
 * parent page, which opens it in its current tab. The layout runs again on each size change and
 * after the dialog is initialised.
 */
#include "tickdesk/info/HtmlAddressBar.h"
#include "tickdesk/info/ZqHtmlManView.h"

IMPLEMENT_DYNAMIC(CHtmlAddressBar, CDialogBarBase)

void CHtmlAddressBar::LayoutField()
{
    CWnd* button = GetDlgItem(kAddressBarGoButton);
    // A size message can arrive before the field or the button exists; the layout then waits for a
    // later call.
    if (m_address.GetSafeHwnd() == NULL || button == nullptr)
        return;
    CRect client, go;
    GetClientRect(&client);
    button->GetWindowRect(&go);
    ScreenToClient(&go);
    // With a client width of 600 the label starts at 600 - 1 - 36 = 563. If the button ends at 80,
    // the field starts at 90 and is 563 - 4 - 90 = 469 wide.
    const int spotLeft = client.right - 1 - kFavoritesSpotWidth;
    m_address.MoveWindow(go.right + 10, go.top, spotLeft - 4 - (go.right + 10), go.Height(), TRUE);
    if (m_favorites.GetSafeHwnd() != NULL)
        m_favorites.MoveWindow(spotLeft, go.top + 2, kFavoritesSpotWidth, go.Height() - 2, TRUE);
}

void CHtmlAddressBar::GoToAddress()
{
    CWnd* page = GetParent();
    // The class test is what makes the cast below valid; under another kind of parent the button
    // does nothing.
    if (page == nullptr || !page->IsKindOf(RUNTIME_CLASS(CZqHtmlManView)))
        return;
    const CString text = m_address.GetEditText();
    if (!text.IsEmpty())
        static_cast<CZqHtmlManView*>(page)->OpenInCurrentTab(text);
}

BOOL CHtmlAddressBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kAddressBarGoButton && HIWORD(wParam) == BN_CLICKED) {
        GoToAddress();
        return TRUE;
    }
    return CDialogBarBase::OnCommand(wParam, lParam);
}

LRESULT CHtmlAddressBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // The base class handles creation first, and its -1 is passed on so that the window is not
        // created half built.
        const LRESULT result = CDialogBarBase::WindowProc(message, wParam, lParam);
        if (result == -1)
            return -1;
        // For a drop-down combo box the height of 120 includes the opened list, not just the
        // field.
        if (!m_address.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL, CRect(0, 0, 10, 120), this,
                              kAddressFieldId))
            return -1;
        if (!m_favorites.Create("收藏", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOTIFY, CRect(0, 0, 10, 10), this,
                                kFavoritesSpotId))
            return -1;
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = CDialogBarBase::WindowProc(message, wParam, lParam);
        LayoutField();
        return result;
    }
    case WM_INITDIALOG: {
        const LRESULT result = CDialogBarBase::WindowProc(message, wParam, lParam);
        LayoutField();  // the button exists only now
        return result;
    }
    default:
        return CDialogBarBase::WindowProc(message, wParam, lParam);
    }
}
