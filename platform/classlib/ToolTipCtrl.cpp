#include "platform/classlib/ToolTipCtrl.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&init);
    const HWND owner = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : NULL;
    return CWnd::CreateEx(0, TOOLTIPS_CLASSA, NULL, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, owner, NULL);
}

TTTOOLINFOA CToolTipCtrl::WholeWindowTool(CWnd* pWnd, LPCSTR lpszText)
{
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;  // understood by every comctl32 version
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = pWnd->GetSafeHwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(pWnd->GetSafeHwnd());
    tool.lpszText = const_cast<LPSTR>(lpszText);
    return tool;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText)
{
    if (pWnd == nullptr)
        return FALSE;
    TTTOOLINFOA tool = WholeWindowTool(pWnd, lpszText);
    return static_cast<BOOL>(::SendMessageA(m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd)
{
    if (pWnd == nullptr)
        return;
    TTTOOLINFOA tool = WholeWindowTool(pWnd, lpszText);
    ::SendMessageA(m_hWnd, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

CString CToolTipCtrl::GetToolText(CWnd* pWnd) const
{
    if (pWnd == nullptr)
        return CString();
    char text[256] = {};
    TTTOOLINFOA tool = WholeWindowTool(pWnd, nullptr);
    tool.lpszText = text;
    ::SendMessageA(m_hWnd, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    text[sizeof text - 1] = 0;
    return CString(text);
}
