#include "tickdesk/info/AddressComboBox.h"
#include "tickdesk/info/ZqHtmlManView.h"

IMPLEMENT_DYNAMIC(CAddressComboBox, CComboBoxEx)

BOOL CAddressComboBox::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_RETURN)
        return CComboBoxEx::PreTranslateMessage(pMsg);
    CWnd* bar = GetParent();
    CWnd* page = bar != nullptr ? bar->GetParent() : nullptr;
    if (page == nullptr || !page->IsKindOf(RUNTIME_CLASS(CZqHtmlManView)))
        return TRUE;
    const CString text = GetEditText();
    if (text.IsEmpty())
        return CComboBoxEx::PreTranslateMessage(pMsg);
    static_cast<CZqHtmlManView*>(page)->OpenInCurrentTab(text);
    return TRUE;
}
