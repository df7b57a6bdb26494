#include "shared/skin/ZqPropertySheetBase.h"
#include "shared/skin/SkinFrame.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/PropertyPage.h"
#include "platform/classlib/Rgn.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WindowDC.h"
#include "shared/market/DrawingResources.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/SkinPictures.h"
#include "shared/skin/ZqDataTip.h"

IMPLEMENT_DYNAMIC(CZqPropertySheetBase, CPropertySheet)

namespace {

constexpr int kSkin = 4;
constexpr int kPictureWidth = 25;
constexpr int kPictureHeight = 20;
constexpr int kPictureTop = 5;
constexpr short kCaptionHeight = 60;
constexpr COLORREF kCaptionText = RGB(255, 170, 7);

}  // namespace

BEGIN_MESSAGE_MAP(CZqPropertySheetBase, CPropertySheet)
    ON_WM_DESTROY()
    ZQ_WM_ENTRY(WM_NCLBUTTONDOWN, ZQ_MSG_THIS->OnNcLButtonDown((UINT)call.wParam, CPoint(call.lParam)))
    ON_WM_ERASEBKGND()
    ON_WM_CREATE()
    ON_WM_NCPAINT()
    ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSize)
    ZQ_WM_ENTRY(WM_NCHITTEST, call.lResult = ZQ_MSG_THIS->HitTestCaption(CPoint(call.lParam)))
    ON_WM_SIZE()
END_MESSAGE_MAP()

CZqPropertySheetBase::CZqPropertySheetBase()
    : m_bHasMinBox(FALSE), m_bHasMaxBox(FALSE), m_bHasCaption(FALSE), m_nLeftInset(0), m_nTopInset(0),
      m_nRightInset(0), m_nBottomInset(0), m_rcHit(0, 0, 0, 0), m_nCaptionHeight(0), m_nLeftBorder(0),
      m_nBottomBorder(0), m_nRightBorder(0)
{
}

CZqPropertySheetBase::CZqPropertySheetBase(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage), m_bHasMinBox(FALSE), m_bHasMaxBox(FALSE),
      m_bHasCaption(FALSE), m_nLeftInset(0), m_nTopInset(0), m_nRightInset(0), m_nBottomInset(0),
      m_rcHit(0, 0, 0, 0), m_nCaptionHeight(0), m_nLeftBorder(0), m_nBottomBorder(0), m_nRightBorder(0)
{
}

BOOL CZqPropertySheetBase::OnInitDialog()
{
    m_skinner.SkinChildWindows(m_hWnd);  // the pages skin their own
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    return CPropertySheet::OnInitDialog();
}

void CZqPropertySheetBase::OnDestroy()
{
    m_skinner.UnskinChildWindows(m_hWnd);
    Default();
}

int CZqPropertySheetBase::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1)
        return -1;
    m_nCaptionHeight = kCaptionHeight;
    m_nLeftBorder = m_nBottomBorder = m_nRightBorder = 0;
    const DWORD style = GetStyle();
    m_bHasMaxBox = (style & WS_MAXIMIZEBOX) != 0;
    m_bHasMinBox = (style & WS_MINIMIZEBOX) != 0;
    m_bHasCaption = (style & WS_CAPTION) == WS_CAPTION;
    ModifyStyle(WS_CAPTION, 0);
    SetFullRegion();
    return 0;
}

void CZqPropertySheetBase::OnSize(UINT, int, int)
{
    Default();
    SetFullRegion();
}

void CZqPropertySheetBase::SetFullRegion() { SetWholeWindowRegion(m_hWnd); }

LRESULT CZqPropertySheetBase::OnNcCalcSize(WPARAM wParam, LPARAM lParam)
{
    if (wParam && m_bHasCaption && lParam != 0) {
        const SkinFrameInsets insets = ApplySkinFrame(reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam), m_nCaptionHeight,
                                                      m_nLeftBorder, m_nBottomBorder, m_nRightBorder);
        m_nLeftInset = insets.left;
        m_nTopInset = insets.top;
        m_nRightInset = insets.right;
        m_nBottomInset = insets.bottom;
    }
    return Default();
}

BOOL CZqPropertySheetBase::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

void CZqPropertySheetBase::OnNcPaint()
{
    Default();
    PaintCaption(1);
}

void CZqPropertySheetBase::PaintCaption(int nState)
{
    if (m_hWnd == NULL || !::IsWindow(m_hWnd))
        return;
    CWindowDC dc(this);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CRect rcClient;
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
    rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
    ::IntersectClipRect(dc, rcWindow.left, rcWindow.top, rcWindow.right, rcWindow.bottom);
    ::ExcludeClipRect(dc, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);

    auto draw = [&](int nFromRight, const char* name) {
        DrawSkinBitmap(&dc, rcWindow.right - nFromRight, kPictureTop, kPictureWidth, kPictureHeight, name, kSkin);
    };
    auto drawNormal = [&] {
        draw(32, "关闭.bmp");
        if (m_bHasMaxBox)
            draw(64, "最大.bmp");
        if (m_bHasMinBox)
            draw(96, "最小.bmp");
    };
    switch (nState) {
    case 1: {
        DrawSkinBitmap(&dc, 0, 0, rcWindow.Width(), rcWindow.Height(), "toolbar_back.bmp", kSkin);
        drawNormal();
        CString text;
        GetWindowText(text);
        if (text.IsEmpty())
            break;
        CFont* pFont = CreateFontByName("微软雅黑", 14, 1);
        CFont* pOld = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kCaptionText);
        SIZE extent = {};
        ::GetTextExtentPoint32A(dc, text, text.GetLength(), &extent);
        const int h = extent.cy;
        CRect rcText(rcWindow.left + 7, rcWindow.top + 8, rcWindow.right, rcWindow.top + 8 + h);
        dc.DrawText(text, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (pOld != nullptr)
            dc.SelectObject(pOld);
        delete pFont;
        break;
    }
    case 2: drawNormal(); break;
    case 3: draw(32, "关闭2.bmp"); break;
    case 4: if (m_bHasMaxBox) draw(64, "最大2.bmp"); break;
    case 5: if (m_bHasMinBox) draw(96, "最小2.bmp"); break;
    default: break;
    }
}

CRect CZqPropertySheetBase::ZoneRect(int nFromRight, int nWidth) const
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const int r = rcClient.Width() - m_nRightInset;
    const int t = rcClient.top - m_nTopInset + 5;
    return CRect(r - nFromRight, t, r - nFromRight + nWidth, t + 16);
}

LRESULT CZqPropertySheetBase::HitTestCaption(CPoint point)
{
    CPoint pt = point;
    ScreenToClient(&pt);
    if (ZoneRect(32, 16).PtInRect(pt)) {
        PaintCaption(2);
        PaintCaption(3);
        return HTCAPTION;
    }
    // Tested before maximise, so the overlap of the two zones counts as minimise.
    if (m_bHasMinBox && ZoneRect(96, 48).PtInRect(pt)) {
        PaintCaption(2);
        PaintCaption(5);
        return HTCAPTION;
    }
    if (m_bHasMaxBox && ZoneRect(64, 32).PtInRect(pt)) {
        PaintCaption(2);
        PaintCaption(4);
        return HTCAPTION;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    m_rcHit.SetRect(m_nLeftInset, -m_nTopInset, rcClient.Width() - m_nRightInset, 0);
    if (m_bHasCaption && m_rcHit.PtInRect(pt)) {
        PaintCaption(2);
        return HTCAPTION;
    }
    PaintCaption(2);
    return Default();
}

CString CZqPropertySheetBase::GetHelpKey() const
{
    CString sheet;
    GetWindowText(sheet);
    CString key;
    if (sheet.IsEmpty())
        return key;
    CPropertyPage* pPage = GetActivePage();
    if (pPage != nullptr && pPage->m_hWnd != NULL) {
        CString page;
        pPage->GetWindowText(page);
        key.Format("[%s-%s]", (LPCSTR)sheet, (LPCSTR)page);
    } else {
        key.Format("[%s]", (LPCSTR)sheet);
    }
    return key;
}

void CZqPropertySheetBase::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    if (nHitTest != HTHELP) {
        CRect rc;
        GetWindowRect(&rc);
        if (point.x >= rc.right - 74 && point.x <= rc.right - 58)
            nHitTest = HTHELP;
    }
    CPoint pt = point;
    ScreenToClient(&pt);
    if (ZoneRect(32, 16).PtInRect(pt))
        PostMessage(WM_CLOSE, 0, 0);
    if (nHitTest != HTHELP) {
        Default();
        return;
    }
    const CString key = GetHelpKey();
    if (key.IsEmpty())
        return;
    const CString help = LoadContextHelpText(GetFolderPath(kFolderSetting) + "HelpID.cfg", key);
    ShowDataTip(point.x, point.y, key, help, kTipShowPinned, AfxGetMainWnd(), FALSE);
}
