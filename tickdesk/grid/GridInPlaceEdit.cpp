#include "tickdesk/grid/GridInPlaceEdit.h"
#include <commctrl.h>
#include <algorithm>

namespace {
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
constexpr int kWidthPadding = 5;

bool IsArrowOrPageKey(UINT key)
{
    return key == VK_PRIOR || key == VK_NEXT || (key >= VK_LEFT && key <= VK_DOWN);
}
}  // namespace

IMPLEMENT_DYNAMIC(CGridInPlaceEdit, CVelEdit)

BEGIN_MESSAGE_MAP(CGridInPlaceEdit, CVelEdit)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDownEntry)
    ON_MESSAGE(WM_KEYUP, OnKeyUpEntry)
    ON_MESSAGE(WM_CHAR, OnCharEntry)
    ON_MESSAGE(WM_KILLFOCUS, OnKillFocusEntry)
    ON_MESSAGE(WM_SYSCHAR, OnSysCharEntry)
END_MESSAGE_MAP()

CGridInPlaceEdit::CGridInPlaceEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, int row, int col,
                                   LPCSTR text, UINT firstChar)
    : m_row(row), m_col(col), m_initialText(text != nullptr ? text : ""), m_exitOnArrows(firstChar != 1)
{
    if (!Create(style | kEditStyle, rect, parent, id))
        return;
    if (parent != nullptr)
        SetFont(reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT, 0, 0)), FALSE);
    SetWindowText(m_initialText);
    SetFocus();
    switch (firstChar) {
    case 1:
    case VK_RETURN:
        SetSel(m_initialText.GetLength(), m_initialText.GetLength());
        return;
    case VK_BACK:
        SetSel(m_initialText.GetLength(), m_initialText.GetLength());
        break;
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        SetSel(0, -1);
        return;
    default:
        SetSel(0, -1);
        break;
    }
    SendMessage(WM_CHAR, firstChar, 0);
}

BOOL CGridInPlaceEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) {
        ::TranslateMessage(msg);
        ::DispatchMessageA(msg);
        return TRUE;
    }
    if (msg->message == WM_SYSCHAR)
        return TRUE;
    return CVelEdit::PreTranslateMessage(msg);
}

LRESULT CGridInPlaceEdit::OnKeyDownEntry(WPARAM wParam, LPARAM)
{
    const UINT key = static_cast<UINT>(wParam);
    if (IsArrowOrPageKey(key) && (m_exitOnArrows || ::GetKeyState(VK_CONTROL) < 0)) {
        EndByKey(key);
        return 0;
    }
    if (key == VK_ESCAPE) {
        SetWindowText(m_initialText);
        EndByKey(key);
        return 0;
    }
    return Default();
}

LRESULT CGridInPlaceEdit::OnKeyUpEntry(WPARAM wParam, LPARAM)
{
    const UINT key = static_cast<UINT>(wParam);
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) {
        EndByKey(key);
        return 0;
    }
    return Default();
}

LRESULT CGridInPlaceEdit::OnCharEntry(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    if (m_hWnd != NULL)
        WidenToText();
    return result;
}

LRESULT CGridInPlaceEdit::OnSysCharEntry(WPARAM, LPARAM)
{
    return 0;  // Alt+letter changes nothing here
}

LRESULT CGridInPlaceEdit::OnKillFocusEntry(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    NotifyEnd();
    return result;
}

void CGridInPlaceEdit::EndByKey(UINT key)
{
    m_lastKey = key;
    if (CWnd* parent = GetParent())
        parent->SetFocus();
    else
        NotifyEnd();
}

void CGridInPlaceEdit::WidenToText()
{
    CString text;
    GetWindowText(text);
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT, 0, 0)));
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    CRect client;
    GetClientRect(&client);
    if (size.cx + kWidthPadding <= client.Width())
        return;
    CWnd* parent = GetParent();
    if (parent == nullptr)
        return;
    CRect window;
    GetWindowRect(&window);
    parent->ScreenToClient(&window);
    CRect parentClient;
    parent->GetClientRect(&parentClient);
    // The frame around the client part grows with it.
    const int frame = window.Width() - client.Width();
    const int right = std::min<int>(parentClient.right, window.left + size.cx + kWidthPadding + frame);
    if (right > window.right)
        SetWindowPos(nullptr, 0, 0, right - window.left, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
}

void CGridInPlaceEdit::NotifyEnd()
{
    if (m_ended || m_hWnd == NULL)
        return;
    m_ended = true;
    CString text;
    GetWindowText(text);
    HWND target = ::GetWindow(m_hWnd, GW_OWNER);
    if (target == NULL)
        target = ::GetParent(m_hWnd);
    const HWND self = m_hWnd;
    if (target != NULL) {
        NMLVDISPINFOA info = {};
        info.hdr.hwndFrom = m_hWnd;
        info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        info.hdr.code = LVN_ENDLABELEDITA;
        info.item.mask = LVIF_TEXT | LVIF_PARAM;
        info.item.iItem = m_row;
        info.item.iSubItem = m_col;
        info.item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
        info.item.cchTextMax = text.GetLength();
        info.item.lParam = static_cast<LPARAM>(m_lastKey);
        ::SendMessageA(target, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    }
    if (::IsWindow(self))
        ::PostMessageA(self, WM_CLOSE, 0, 0);
}

void CGridInPlaceEdit::PostNcDestroy()
{
    CVelEdit::PostNcDestroy();
    delete this;
}
