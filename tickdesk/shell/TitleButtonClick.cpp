// The click actions of a title button, its drop-down menu and its drag.
#include <windows.h>
#include <commctrl.h>
#include "platform/classlib/StringArray.h"
#include "platform/classlib/Wnd.h"
#include "tickdesk/shell/TitleButton.h"
#include "tickdesk/shell/TitleButtonStrip.h"

namespace {

constexpr UINT kCmdShowMarketWindow = 26203;
constexpr UINT kCmdNewPage = 40502;
constexpr UINT kCmdSavePage = 40504;
constexpr UINT kCmdSavePageAs = 40505;
constexpr UINT kCmdInfoTree = 28508;

BOOL IsWindowAlive(CWnd* pWnd) { return pWnd != nullptr && ::IsWindow(pWnd->GetSafeHwnd()); }

} // namespace

// The tests run in this order; the first flag that applies decides.
int TitleButton::OnClick(CWnd* pOwner, CPoint point, const CPoint* pCloseTest)
{
    TitleButtonActions* act = GetTitleButtonActions();
    if (HasFlag(kTitleMarketMenu) && pOwner != nullptr)
        return act->TrackMarketMenu(pOwner, point, m_nId);
    if (HasFlag(kTitleSpecial)) {
        switch (m_nId) {
        case 500: act->CommandToMainFrame(kCmdShowMarketWindow); break;
        case 300: act->CommandToActivePage(29122); break;
        case 400: act->CommandToActivePage(kCmdInfoTree); break;
        default: act->ExecuteInfoItem(m_strName, CString()); break;
        }
        return 1;
    }
    if (HasFlag(kTitlePage)) {
        if (pCloseTest != nullptr && m_closeRect.PtInRect(*pCloseTest)) {
            if (act->ClosePage(m_strName)) {
                m_closeRect.SetRectEmpty();
                if (m_pStrip != nullptr)
                    m_pStrip->DeleteButton(*this);  // may delete this button
            }
            return 0;
        }
        return act->OpenPage(m_strName, TRUE) ? 1 : 0;
    }
    if (HasFlag(kTitleTabGroup)) {
        act->LoadGroup(m_strName);
        if (m_nId == kCmdInfoTree && HasFlag(kTitleInfoTree))
            act->ShowInfoTreeItem(atoi(m_strParam));
        return 1;
    }
    if (HasFlag(kTitleSendId)) {
        if (IsWindowAlive(pOwner))
            pOwner->SendMessage(kTitleButtonMessage, 0, m_nId);
        return 1;
    }
    if (HasFlag(kTitleDropDown))
        return ShowMenu(point);
    if (HasFlag(kTitleDrag))
        return DragLoop(pOwner);
    if (m_nId == static_cast<int>(kCmdInfoTree))
        return act->ShowInfoTreeItem(atoi(m_strName));
    if (pOwner == nullptr || m_nId == 0)
        return 0;
    return RunById(pOwner);
}

int TitleButton::RunById(CWnd* pOwner)
{
    TitleButtonActions* act = GetTitleButtonActions();
    const CString site = GetInfoSitePage(m_nId);
    if (!site.IsEmpty()) {
        m_strName = site;
        act->ExecuteInfoItem(site, site);
        return 1;
    }
    switch (m_nId) {
    case 501:
        if (IsWindowAlive(m_pAssociated))
            m_pAssociated->SendMessage(WM_LBUTTONDOWN, 0, 0);
        if (IsWindowAlive(pOwner))
            pOwner->SendMessage(WM_COMMAND, 501, 0);
        return 1;
    case 502: act->CommandToActivePage(kCmdInfoTree); return 1;
    case 503: act->CommandToActivePage(28803); return 1;
    case 505: act->HandCodeToActiveView(); return 1;
    case 516: act->CommandToActivePage(30235); return 1;
    case 517: act->CommandToActivePage(30113); return 1;
    default: break;
    }
    if ((m_nId >= 28768 && m_nId <= 28772) || m_nId == 28790)
        act->OpenPageType(26201);
    if (IsWindowAlive(pOwner))
        pOwner->SendMessage(WM_COMMAND, m_nId, 0);
    return 1;
}

int TitleButton::ShowMenu(CPoint point)
{
    if (m_subButtons.empty())
        return 0;
    TitleButtonActions* act = GetTitleButtonActions();
    std::vector<CString> captions;
    for (const auto& sub : m_subButtons)
        captions.push_back(sub->m_strCaption);
    const int chosen = act->TrackDropDownMenu(captions, point);
    if (chosen >= 1 && chosen <= static_cast<int>(m_subButtons.size())) {
        TitleButton& sub = *m_subButtons[chosen - 1];
        if (sub.HasFlag(kTitlePage) && act->OpenPage(sub.m_strName, TRUE) && m_pStrip != nullptr)
            m_pStrip->AddButton(sub);
        return 1;
    }
    if (chosen == static_cast<int>(kCmdNewPage)) {
        CString name;
        if (act->SaveNewPage(&name)) {
            std::unique_ptr<TitleButton> page(CreatePageButton(name, &GetTitleStripStyle()));
            if (page != nullptr && m_pStrip != nullptr)
                m_pStrip->AddButton(*page);
        }
        return 1;
    }
    if (chosen == static_cast<int>(kCmdSavePage) || chosen == static_cast<int>(kCmdSavePageAs)) {
        act->CommandToActivePage(chosen);
        return 1;
    }
    return 0;
}

// Drags the button's picture while the left button is down; a drop inside the owner sends
// the id to it. Capture and image are always given back, also when the capture is lost or
// the owner goes away.
int TitleButton::DragLoop(CWnd* pOwner)
{
    if (!IsWindowAlive(pOwner))
        return 0;
    HWND owner = pOwner->GetSafeHwnd();
    const CBitmap& picture = m_hover.GetSafeHandle() != NULL ? m_hover : m_normal;
    HIMAGELIST images = NULL;
    if (picture.GetSafeHandle() != NULL) {
        BITMAP bm = {};
        picture.GetBitmap(&bm);
        images = ImageList_Create(bm.bmWidth, bm.bmHeight, ILC_COLOR32 | ILC_MASK, 1, 1);
        if (images != NULL)
            ImageList_AddMasked(images, (HBITMAP)picture.GetSafeHandle(), 0x808000);
    }
    BOOL dragging = images != NULL && ImageList_BeginDrag(images, 0, 0, 0);
    POINT cursor = {};
    GetCursorPos(&cursor);
    if (dragging)
        ImageList_DragEnter(NULL, cursor.x, cursor.y);
    SetCapture(owner);
    BOOL inside = TRUE;
    for (;;) {
        if (!::IsWindow(owner) || GetCapture() != owner) {
            inside = FALSE;
            break;
        }
        MSG msg;
        if (!GetMessage(&msg, NULL, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            inside = FALSE;
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            if ((msg.wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != MK_LBUTTON) {
                inside = FALSE;
                break;
            }
            GetCursorPos(&cursor);
            if (dragging)
                ImageList_DragMove(cursor.x, cursor.y);
            POINT client = cursor;
            ScreenToClient(owner, &client);
            RECT rc;
            GetClientRect(owner, &rc);
            inside = PtInRect(&rc, client);
            continue;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN ||
            (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) {
            if (msg.message != WM_LBUTTONUP)
                inside = FALSE;
            SetCursor(LoadCursor(NULL, IDC_ARROW));
            break;
        }
        if (msg.message == WM_CANCELMODE || msg.message == WM_CAPTURECHANGED) {
            inside = FALSE;
            DispatchMessage(&msg);
            break;
        }
        if (msg.message == WM_KEYDOWN)
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (GetCapture() == owner)
        ReleaseCapture();
    if (dragging) {
        ImageList_DragLeave(NULL);
        ImageList_EndDrag();
    }
    if (images != NULL)
        ImageList_Destroy(images);
    if (inside && m_nId >= 0 && ::IsWindow(owner))
        ::SendMessage(owner, kTitleButtonMessage, 0, m_nId);
    return inside ? 1 : 0;
}
