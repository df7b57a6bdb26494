#include "tickdesk/shell/SuperTitle.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/MainWndTip.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/PaintDC.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ViewCutPage.h"

IMPLEMENT_DYNAMIC(CSuperTitle, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CSuperTitle, CVelBaseDialog)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int16_t kTitleFont = 2004;       // "名称标题文本"
constexpr int16_t kBackgroundColour = 4;   // "背景"
constexpr int16_t kNameTextColour = 6;     // "名称文本"
constexpr UINT kAskParentMessage = WM_USER + 10;
constexpr UINT kTipControls[] = {10221, 10225, 10223};

CSuperTitle* g_pCurrent = nullptr;
int g_nLive = 0;  // application thread only

COLORREF Colour(int16_t id, COLORREF fallback)
{
    ColorItem* pItem = GetPublicData()->GetColorMember(id);
    return pItem != nullptr ? pItem->color : fallback;
}

HFONT TitleFont()
{
    FontItem* pItem = GetPublicData()->GetFontMember(kTitleFont);
    return pItem != nullptr && pItem->font != nullptr ? static_cast<HFONT>(pItem->font->GetSafeHandle()) : NULL;
}

}  // namespace

CSuperTitle::CSuperTitle(CWnd* pOwner, UINT nTemplate, WORD wStyle)
    : CVelBaseDialog(nTemplate, pOwner), m_wStyle(wStyle), m_pOwner(pOwner)
{
    ++g_nLive;
    if (Create(nTemplate, pOwner))
        ShowWindowAnimated(SW_SHOW);
}

CSuperTitle::~CSuperTitle()
{
    --g_nLive;
    if (g_pCurrent == this)
        g_pCurrent = nullptr;
    if (m_hWnd != NULL)
        DestroyWindow();
    if (m_hBackground != NULL)
        ::DeleteObject(m_hBackground);
}

CSuperTitle* CSuperTitle::GetCurrent() { return g_pCurrent; }

int CSuperTitle::CountLive() { return g_nLive; }

BOOL CSuperTitle::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // Twice the height of a line of the title font.
    int height = 0;
    HDC hdc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(hdc, TitleFont() != NULL ? TitleFont() : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    ::GetTextExtentPoint32A(hdc, "A", 1, &size);
    ::SelectObject(hdc, old);
    ::ReleaseDC(m_hWnd, hdc);
    height = 2 * size.cy;
    CRect window;
    GetWindowRect(&window);
    ::SetWindowPos(m_hWnd, NULL, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_tips.assign(std::begin(kTipControls), std::end(kTipControls));
    return TRUE;
}

void CSuperTitle::OnDestroy()
{
    m_tips.clear();
    CVelBaseDialog::OnDestroy();
}

int CSuperTitle::GetTitleRect(CRect* pRect, CSize* pSize)
{
    CRect client;
    GetClientRect(&client);
    if (pRect != nullptr)
        *pRect = client;
    if (pSize != nullptr)
        pSize->cy += client.Height();
    return 0;
}

void CSuperTitle::SetItemText(UINT nID, LPCSTR lpszText)
{
    if (HWND hItem = ::GetDlgItem(m_hWnd, static_cast<int>(nID)))
        ::SetWindowTextA(hItem, lpszText != nullptr ? lpszText : "");
}

void CSuperTitle::SetTitle(LPCSTR lpszText, const StockKey* pStock)
{
    const CString text = lpszText != nullptr ? lpszText : "";
    StockEntry* pEntry = pStock != nullptr ? FindStockOrDefault(pStock, false) : nullptr;
    if (pEntry != nullptr)
        m_strTitle.Format("%s[%s]-%s", static_cast<LPCSTR>(pEntry->GetName()), static_cast<LPCSTR>(pEntry->GetCode()),
                          static_cast<LPCSTR>(text));
    else
        m_strTitle = text;
    if (m_hWnd != NULL)
        Invalidate(TRUE);
}

void CSuperTitle::ShowItem(UINT nID, int nCmdShow)
{
    if (HWND hItem = ::GetDlgItem(m_hWnd, static_cast<int>(nID)))
        ::ShowWindow(hItem, nCmdShow);
}

void CSuperTitle::SetItemWidth(UINT nID, int nWidth)
{
    HWND hItem = ::GetDlgItem(m_hWnd, static_cast<int>(nID));
    if (hItem == NULL)
        return;
    RECT rc;
    ::GetWindowRect(hItem, &rc);
    ::SetWindowPos(hItem, NULL, 0, 0, nWidth, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSuperTitle::ShowToolBar(int)
{
    if (g_pCurrent != nullptr && g_pCurrent != this && g_pCurrent->m_hWnd != NULL &&
        (g_pCurrent->GetStyle() & WS_VISIBLE) != 0)
        g_pCurrent->ShowWindowAnimated(SW_HIDE);
    g_pCurrent = this;
}

CRect CSuperTitle::GetTextRect() const
{
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    if ((m_wStyle & kTitleWholeWidth) != 0)
        return client;
    HWND hSpan = ::GetDlgItem(m_hWnd, static_cast<int>(kTitleSpanControl));
    if (hSpan == NULL)
        return client;
    RECT span;
    ::GetWindowRect(hSpan, &span);
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&span), 2);
    client.left = span.left;
    if ((m_wStyle & kTitleOverSpan) != 0)
        client.right = span.right;
    return client;
}

void CSuperTitle::Draw(CDC* pDC)
{
    const HDC hdc = pDC->GetSafeHdc();
    CRect client;
    GetClientRect(&client);
    HBRUSH background = ::CreateSolidBrush(Colour(kBackgroundColour, 0));
    ::FillRect(hdc, &client, background);
    ::DeleteObject(background);
    if (m_strTitle.IsEmpty())
        return;
    CRect text = GetTextRect();
    HGDIOBJ old = TitleFont() != NULL ? ::SelectObject(hdc, TitleFont()) : NULL;
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, Colour(kNameTextColour, RGB(255, 255, 0)));
    ::DrawTextA(hdc, m_strTitle, m_strTitle.GetLength(), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old != NULL)
        ::SelectObject(hdc, old);
}

void CSuperTitle::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

BOOL CSuperTitle::OnEraseBkgnd(CDC*) { return TRUE; }

HBRUSH CSuperTitle::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC)
        return reinterpret_cast<HBRUSH>(Default());
    if (m_hBackground == NULL)
        m_hBackground = ::CreateSolidBrush(Colour(kBackgroundColour, 0));
    ::SetTextColor(pDC->GetSafeHdc(), Colour(kNameTextColour, RGB(255, 255, 0)));
    ::SetBkColor(pDC->GetSafeHdc(), Colour(kBackgroundColour, 0));
    (void)pWnd;
    return m_hBackground;
}

void CSuperTitle::OnMouseMove(UINT, CPoint point)
{
    for (UINT id : m_tips) {
        HWND hItem = ::GetDlgItem(m_hWnd, static_cast<int>(id));
        if (hItem == NULL)
            continue;
        RECT rc;
        ::GetWindowRect(hItem, &rc);
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        if (!::PtInRect(&rc, point))
            continue;
        char text[256] = {};
        ::GetWindowTextA(hItem, text, sizeof(text));
        POINT screen = point;
        ::ClientToScreen(m_hWnd, &screen);
        ShowMessageForMainWnd(screen.x, screen.y, "", text, nullptr, 0);
        break;
    }
    Default();
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
}

BOOL CSuperTitle::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        CZqChildFrame* pFrame = GetActiveChildFrame();
        CViewCutPage* pView = pFrame != nullptr ? pFrame->GetActiveCutPage() : nullptr;
        if (pView != nullptr && pView->m_hWnd != NULL) {
            pFrame->ActivateView(pView, TRUE);
            pView->SetFocus();
            pView->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

BOOL CSuperTitle::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent != NULL && nCode == CN_COMMAND && pHandlerInfo == nullptr && ::SendMessageA(hParent, kAskParentMessage, nID, 0) != 0)
        return TRUE;
    return CVelBaseDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void ConnectPageTitleStrips()
{
    SetPageTitleStripFactory([](CWnd* pOwner, UINT nTemplate, WORD wStyle) -> std::unique_ptr<PageTitleStrip> {
        auto pStrip = std::make_unique<CSuperTitle>(pOwner, nTemplate, wStyle);
        if (pStrip->GetSafeHwnd() == NULL)
            return nullptr;
        return pStrip;
    });
}
