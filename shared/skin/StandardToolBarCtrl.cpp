/*
 * Builds a toolbar from a list of command ids and one bitmap, and sends a pressed button's command
 * to the main window. The ids have to be in m_commandIds before LoadButtons runs; it adds one
 * button for each and keeps a copy in m_buttons, from which the customise dialog's questions are
 * answered. Tips and button texts come from the string resource with the command's id.
 * Notifications arrive by two ways: tip requests in OnNotify, the toolbar's own, reflected by the
 * parent, in OnChildNotify.
 */
#include "shared/skin/StandardToolBarCtrl.h"
#include <cstring>
#include "platform/classlib/WinThread.h"

namespace {

// The command's string resource whole, from the resource module; empty when there is none.
CString CommandString(UINT id)
{
    CString text;
    if (id != 0 && !text.LoadString(id))
        text.Empty();
    return text;
}

// Copies text cut to the buffer less one byte (a double-byte character is never split).
void CopyCut(const CString& text, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return;
    // A buffer of 80 takes at most 79 bytes of text, which leaves room for the terminating zero.
    const CString cut = text.Left(size - 1);
    std::memcpy(buffer, static_cast<LPCSTR>(cut), static_cast<size_t>(cut.GetLength()));
    buffer[cut.GetLength()] = 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CStandardToolBarCtrl, CToolBarCtrl)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CStandardToolBarCtrl::~CStandardToolBarCtrl() { ClearButtons(); }

BOOL CStandardToolBarCtrl::GetTipTextW(UINT, NMTTDISPINFOW*)
{
    return FALSE; // the 8-bit request carries the tip
}

BOOL CStandardToolBarCtrl::GetTipText(UINT id, NMTTDISPINFOA* request)
{
    // The text is copied into the request's own buffer, so nothing has to outlive the call.
    CopyCut(GetCommandPrompt(id), request->szText, static_cast<int>(sizeof(request->szText)));
    request->lpszText = request->szText;
    // Null tells the tooltip that lpszText is a text and not a resource id.
    request->hinst = NULL;
    return TRUE;
}

BOOL CStandardToolBarCtrl::CreateAndLoad(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT bitmapId,
                                         int bitmapWidth, int bitmapHeight, int buttonWidth, int buttonHeight)
{
    const BOOL created = Create(dwStyle, rect, pParentWnd, nID);
    // Loading sends messages to the toolbar, so it needs the window. The result reports the
    // creation alone.
    if (created)
        LoadButtons(bitmapId, bitmapWidth, bitmapHeight, buttonWidth, buttonHeight);
    return created;
}

BOOL CStandardToolBarCtrl::LoadButtons(UINT bitmapId, int bitmapWidth, int bitmapHeight, int buttonWidth,
                                       int buttonHeight)
{
    // The control expects its image size before the first bitmap is added.
    SetBitmapSize(CSize(bitmapWidth, bitmapHeight));
    SetButtonSize(CSize(buttonWidth, buttonHeight));
    const int n = static_cast<int>(m_commandIds.GetSize());
    m_bitmap.DeleteObject();
    if (m_bitmap.LoadBitmap(bitmapId))
        AddBitmap(n, &m_bitmap);
    m_buttons.assign(static_cast<size_t>(n), TBBUTTON{});
    for (int i = 0; i < n; ++i) {
        TBBUTTON& button = m_buttons[static_cast<size_t>(i)];
        // Image and command share an index, so the pictures must stand in the order of the ids:
        // three ids use images 0, 1 and 2.
        button.iBitmap = i;
        button.idCommand = static_cast<int>(m_commandIds[i]);
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON;
        AddButtons(1, &button);
        TBBUTTON separator = {};
        separator.fsState = TBSTATE_ENABLED;
        separator.fsStyle = BTNS_SEP;
        // The separator is only prepared here. An override may insert it after the button just
        // added; the base method ignores it, and so no separators appear.
        OnButtonAdded(bitmapId, i, &separator);
    }
    return TRUE;
}

BOOL CStandardToolBarCtrl::OnButtonAdded(UINT, int, TBBUTTON*) { return FALSE; }

// Returns a command id, not an index, and -1 when the point is on no button. Separators and items
// without a rectangle are passed over.
int CStandardToolBarCtrl::HitTest(int x, int y)
{
    const POINT point = {x, y};
    for (int i = 0, count = GetButtonCount(); i < count; ++i) {
        TBBUTTON button = {};
        RECT rect;
        if (!GetButton(i, &button) || (button.fsStyle & BTNS_SEP) || !GetItemRect(i, &rect))
            continue;
        if (::PtInRect(&rect, point))
            return button.idCommand;
    }
    return -1;
}

LRESULT CStandardToolBarCtrl::SendCommand(WPARAM wParam, LPARAM lParam)
{
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || main->GetSafeHwnd() == NULL)
        return 0;
    return main->SendMessage(WM_COMMAND, wParam, lParam);
}

// The ids go as well, so the list has to be filled again before another LoadButtons. The buttons
// in the window are not touched.
void CStandardToolBarCtrl::ClearButtons()
{
    m_buttons.clear();
    m_commandIds.RemoveAll();
    m_bitmap.DeleteObject();
}

// Takes the part before the line break: "Open a file\nOpen" gives "Open a file". The limit of 79
// fits the 80 bytes of a tip request with its zero.
CString CStandardToolBarCtrl::GetCommandPrompt(UINT id)
{
    CString text = CommandString(id);
    const int lineBreak = text.Find('\n');
    if (lineBreak >= 0)
        text = text.Left(lineBreak);
    return text.Left(79);
}

void CStandardToolBarCtrl::OnLButtonDown(UINT, CPoint point)
{
    // The control handles the press first; the command then goes out on the press, without waiting
    // for the release.
    Default();
    const int id = HitTest(point.x, point.y);
    if (id != -1)
        SendCommand(static_cast<WPARAM>(id), 0);
}

BOOL CStandardToolBarCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == TTN_GETDISPINFOA) {
        *pResult = 0;
        return GetTipText(static_cast<UINT>(header->idFrom), reinterpret_cast<NMTTDISPINFOA*>(header));
    }
    if (header->code == TTN_GETDISPINFOW) {
        *pResult = 0;
        return GetTipTextW(static_cast<UINT>(header->idFrom), reinterpret_cast<NMTTDISPINFOW*>(header));
    }
    return CToolBarCtrl::OnNotify(wParam, lParam, pResult);
}

BOOL CStandardToolBarCtrl::OnGetButtonInfo(NMTOOLBARA* info)
{
    // The customise dialog asks for index after index until it gets FALSE, so the end of m_buttons
    // ends its list.
    if (info->iItem < 0 || info->iItem >= static_cast<int>(m_buttons.size()))
        return FALSE;
    const TBBUTTON& button = m_buttons[static_cast<size_t>(info->iItem)];
    CopyCut(CommandString(static_cast<UINT>(button.idCommand)), info->pszText, info->cchText);
    info->tbButton = button;
    return TRUE;
}

BOOL CStandardToolBarCtrl::OnGetButtonInfoW(NMTOOLBARW* info)
{
    if (info->iItem < 0 || info->iItem >= static_cast<int>(m_buttons.size()))
        return FALSE;
    const TBBUTTON& button = m_buttons[static_cast<size_t>(info->iItem)];
    if (info->pszText != nullptr && info->cchText > 0) {
        const CString text = CommandString(static_cast<UINT>(button.idCommand));
        const int written = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), info->pszText, info->cchText - 1);
        info->pszText[written > 0 ? written : 0] = 0;
    }
    info->tbButton = button;
    return TRUE;
}

BOOL CStandardToolBarCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_NOTIFY)
        return CToolBarCtrl::OnChildNotify(message, wParam, lParam, pResult);
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    // Notifications from other windows are left to the parent.
    if (header->hwndFrom != m_hWnd)
        return FALSE;
    switch (header->code) {
    case TBN_GETBUTTONINFOA:
        *pResult = OnGetButtonInfo(reinterpret_cast<NMTOOLBARA*>(header));
        return TRUE;
    case TBN_GETBUTTONINFOW:
        *pResult = OnGetButtonInfoW(reinterpret_cast<NMTOOLBARW*>(header));
        return TRUE;
    case TBN_BEGINDRAG:
        *pResult = 0;
        return FALSE;
    case TBN_ENDDRAG:
        *pResult = 0;
        return TRUE;
    case TBN_BEGINADJUST:
        // The layout is stored as customising begins, so that the dialog's reset can bring back
        // the state from before it.
        SaveState(HKEY_CURRENT_USER, kStateKey, kStateValue);
        return TRUE;
    case TBN_ENDADJUST:
    case TBN_TOOLBARCHANGE:
        return TRUE;
    case TBN_RESET:
        RestoreState(HKEY_CURRENT_USER, kStateKey, kStateValue);
        *pResult = TRUE;
        return TRUE;
    // TRUE allows the insertion or removal, here for each button alike.
    case TBN_QUERYINSERT:
    case TBN_QUERYDELETE:
        *pResult = TRUE;
        return TRUE;
    case TBN_CUSTHELP:
        ::MessageBoxA(m_hWnd, "Help not implemented!", nullptr, MB_OK);
        return TRUE;
    default:
        return CToolBarCtrl::OnChildNotify(message, wParam, lParam, pResult);
    }
}
