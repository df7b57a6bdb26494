/*
 * Creates the gauge and the close button when the dialog opens, then paints the gauge over the
 * whole client area. The gauge gets its bounds at each paint, so it follows the window's size
 * without a size handler. Hit testing turns the client area into a caption for dragging, while the
 * button's click arrives through OnCommand.
 */
#include "tickdesk/tools/DlgShowCang.h"
#include "chartlib/objects/PositionGauge.h"
#include "chartlib/settings/PrintColorDC.h"
#include "platform/classlib/PaintDC.h"

IMPLEMENT_DYNAMIC(CDlgShowCang, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgShowCang, CVelBaseDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgShowCang::CDlgShowCang(CWnd* pParent, CVelBaseDialog** ppOwnerRef)
    : CVelBaseDialog(kShowCangDialog, pParent, ppOwnerRef)
{
}

CDlgShowCang::~CDlgShowCang()
{
    // The dialog owns the gauge; deleting null is harmless if OnInitDialog never ran.
    delete m_pGauge;
    if (m_close.GetSafeHwnd() != NULL)
        m_close.DestroyWindow();
}

void CDlgShowCang::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    // The button's own subclassing makes it owner-drawn.
    if (m_close.GetSafeHwnd() == NULL) {
        if (const HWND button = ::GetDlgItem(m_hWnd, kShowCangClose))
            m_close.SubclassWindow(button);
    }
}

BOOL CDlgShowCang::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_pGauge = new CPositionGauge(CRect(0, 0, 0, 0), 0);
    m_close.SetTransparent(1);
    m_close.SetFrameColor(0);
    m_close.SetFillColor(kShowCangCloseFill);
    return TRUE;
}

LRESULT CDlgShowCang::HitTestCaption(CPoint point)
{
    // Dragged by any point: the client area answers as caption, the skinned caption buttons
    // as nowhere.
    const LRESULT hit = CVelBaseDialog::HitTestCaption(point);
    if (hit == HTCLIENT)
        return HTCAPTION;
    if (hit == HTCAPTION || hit == HTSYSMENU)
        return HTNOWHERE;
    return hit;
}

BOOL CDlgShowCang::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kShowCangClose && HIWORD(wParam) == BN_CLICKED) {
        CVelBaseDialog::OnOK();
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CDlgShowCang::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // Filling here and returning TRUE keeps the default background from being drawn.
    pDC->FillSolidRect(&client, RGB(0, 0, 0));
    return TRUE;
}

void CDlgShowCang::OnPaint()
{
    CPaintDC dc(this);
    // A paint may come before OnInitDialog has made the gauge.
    if (m_pGauge == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_pGauge->SetBounds(&client, nullptr);
    CPrintColorDC colour(&dc);
    m_pGauge->Draw(&colour, client);
}
