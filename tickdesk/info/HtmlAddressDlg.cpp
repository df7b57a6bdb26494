/*
 * Builds a dialog template word by word in memory, runs it modally and hands back the typed
 * address. The constructor fills the template with a header and four items, DoModal passes it to
 * the class library, and m_strAddress carries the text in and out. The helpers keep the binary
 * layout that Windows expects, so the order of the pushes matters.
 */
#include "tickdesk/info/HtmlAddressDlg.h"
#include <string>

namespace {

void PutText(std::vector<WORD>& t, const std::wstring& text)
{
    t.insert(t.end(), text.begin(), text.end());
    t.push_back(0);
}

void Align(std::vector<WORD>& t)
{
    if (t.size() % 2 != 0)
        t.push_back(0);  // items start on a DWORD
}

void PutItem(std::vector<WORD>& t, DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls,
             const std::wstring& text)
{
    // The header before the first item has a length that depends on the caption: with three
    // characters it takes 19 words, and one padding word makes it 20.
    Align(t);
    const DWORD s = style | WS_CHILD | WS_VISIBLE;
    t.push_back(LOWORD(s));
    t.push_back(HIWORD(s));
    t.push_back(0);  // extended style
    t.push_back(0);
    for (short v : {x, y, cx, cy})
        t.push_back(static_cast<WORD>(v));
    t.push_back(id);
    // 0xFFFF announces that the next word is a predefined window class number instead of a class
    // name.
    t.push_back(0xFFFF);
    t.push_back(cls);
    PutText(t, text);
    t.push_back(0);  // no creation data
}

std::wstring Wide(LPCSTR text)
{
    // Length -1 makes the count include the terminating null, which is cut off again below. A
    // failed conversion gives 0 and ends as an empty string.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring w(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, w.data(), n);
    w.resize(wcslen(w.c_str()));
    return w;
}

}  // namespace

CHtmlAddressDlg::CHtmlAddressDlg(LPCSTR lpszCaption, CWnd* pParent)
{
    std::vector<WORD>& t = m_template;
    const DWORD style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // The fifth value is the item count and must match the number of PutItem calls below; the last
    // two are the width and height in dialog units.
    t = {LOWORD(style), HIWORD(style), 0, 0, 4, 0, 0, 220, 62};
    t.push_back(0);  // no menu
    t.push_back(0);  // the dialog class
    PutText(t, Wide(lpszCaption != nullptr ? lpszCaption : ""));
    // DS_SETFONT requires a point size and a face name here; without them the items would be read
    // from the wrong place.
    t.push_back(9);
    PutText(t, L"\u5B8B\u4F53");
    PutItem(t, SS_LEFT, 7, 9, 30, 10, 0xFFFF, 0x0082, L"\u5730\u5740\uFF1A");
    PutItem(t, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 38, 7, 175, 13, kAddressEdit, 0x0081, L"");
    PutItem(t, BS_DEFPUSHBUTTON | WS_TABSTOP, 106, 40, 50, 14, IDOK, 0x0080, L"\u786E\u5B9A");
    PutItem(t, BS_PUSHBUTTON | WS_TABSTOP, 163, 40, 50, 14, IDCANCEL, 0x0080, L"\u53D6\u6D88");
    m_pParentWnd = pParent;
}

INT_PTR CHtmlAddressDlg::DoModal()
{
    // The template is only pointed to, so it lives in a member that lasts as long as the dialog
    // object.
    InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEA>(m_template.data()), m_pParentWnd);
    return CDialog::DoModal();
}

BOOL CHtmlAddressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kAddressEdit, m_strAddress);
    return TRUE;
}

void CHtmlAddressDlg::OnOK()
{
    // Read before the base class ends the dialog. An address of blanks only is trimmed to empty,
    // which CHtmlEditor treats like a cancelled dialog.
    GetDlgItemText(kAddressEdit, m_strAddress);
    m_strAddress.Trim();
    CDialog::OnOK();
}
