// The base view's printing: a page prints as one sheet of a header with the page's title, the
// page's picture and a footer with the page number and the time.
#include <cstring>
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/PrintInfo.h"
#include "platform/classlib/WinApp.h"
#include "chartlib/settings/PrintColorDC.h"
#include "shared/skin/PrintOptions.h"
#include "shared/skin/VelNewsPreView.h"
#include "shared/skin/VelPrintWnd.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {
constexpr char kMetricSample[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";
constexpr int kMetricSampleLength = 52;
constexpr UINT kPrintSubtitleString = 57346;
constexpr UINT kPreviewCaptionString = 57344;
// The preview window's frame resource.
constexpr UINT kPreviewFrameResource = 426;

void DrawLine(HDC dc, int x1, int y, int x2)
{
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::MoveToEx(dc, x1, y, nullptr);
    ::LineTo(dc, x2, y);
    ::SelectObject(dc, old);
}

// A font like the one selected in the DC, bold or not; owned by the caller.
HFONT FontLikeSelected(HDC dc, bool bold)
{
    LOGFONTA lf = {};
    HGDIOBJ current = ::GetCurrentObject(dc, OBJ_FONT);
    if (current == NULL || ::GetObjectA(current, sizeof(lf), &lf) == 0)
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    if (bold)
        lf.lfWeight = FW_BOLD;
    return ::CreateFontIndirectA(&lf);
}

void SetPageMapping(HDC dc, const int* metrics, int originX, int originY)
{
    ::SetMapMode(dc, MM_ANISOTROPIC);
    ::SetWindowExtEx(dc, metrics[CZqBaseView::kPrintPageWidth], metrics[CZqBaseView::kPrintPageHeight], nullptr);
    ::SetViewportExtEx(dc, metrics[CZqBaseView::kPrintDeviceWidth], metrics[CZqBaseView::kPrintDeviceHeight], nullptr);
    ::SetWindowOrgEx(dc, originX, originY, nullptr);
}
}  // namespace

BOOL CZqBaseView::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (pInfo == nullptr)
        return FALSE;
    if (pInfo->GetMaxPage() < pInfo->GetMinPage())
        pInfo->SetMaxPage(pInfo->GetMinPage());
    CString description;
    if (description.LoadString(61508))
        pInfo->m_strPageDesc = description;
    if (pInfo->m_bPreview)
        return TRUE;
    if (!DoPreparePrinting(pInfo))
        return FALSE;
    if (pInfo->m_pd.hDC == nullptr) {
        AfxMessageBox("指定的打印机不能打开，请检查打印机安装是否正确！");
        return FALSE;
    }
    return TRUE;
}

void CZqBaseView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (pDC == nullptr || pInfo == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    HDC dc = pDC->GetSafeHdc();
    SIZE sample{};
    ::GetTextExtentPoint32A(dc, kMetricSample, kMetricSampleLength, &sample);
    int* m = m_printMetrics;
    m[kPrintCharWidth] = sample.cx / kMetricSampleLength;
    m[kPrintCharHeight] = sample.cy;
    m[kPrintDeviceWidth] = ::GetDeviceCaps(dc, HORZRES);
    m[kPrintDeviceHeight] = ::GetDeviceCaps(dc, VERTRES);
    const CRect& printable = pInfo->m_rectDraw;
    m[kPrintPageWidth] = printable.Width() + 8 * m[kPrintCharWidth];
    // A device that reports no width gets no page (MulDiv gives -1 for a zero divisor).
    m[kPrintPageHeight] = m[kPrintDeviceWidth] > 0 ? ::MulDiv(m[kPrintPageWidth], m[kPrintDeviceHeight], m[kPrintDeviceWidth]) : 0;
    m[kPrintBodyHeight] = m[kPrintPageHeight] - 6 * m[kPrintCharHeight] - printable.Height();
    pInfo->SetMaxPage(1);
    pInfo->m_nCurPage = 1;
}

void CZqBaseView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (pDC == nullptr || pInfo == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    const CRect saved = pInfo->m_rectDraw;
    OnBeginPrinting(pDC, pInfo);
    const int* m = m_printMetrics;
    if (m[kPrintDeviceWidth] <= 0 || m[kPrintPageHeight] <= 0)
        return;
    HDC dc = pDC->GetSafeHdc();
    const PrintOptions& options = *GetPrintOptions();
    const int originX = -options.leftMargin - 4 * m[kPrintCharWidth];
    const int cw = m[kPrintCharWidth];
    const int ch = m[kPrintCharHeight];

    SetPageMapping(dc, m, originX, 0);
    pInfo->m_rectDraw.SetRect(0, options.topMargin, m[kPrintPageWidth] - 4 * cw, options.topMargin + 2 * ch);
    PrintHeader(pDC, pInfo);
    const int headerBottom = pInfo->m_rectDraw.bottom;

    CRect body = saved;
    RectToDevice(body);
    ::OffsetWindowOrgEx(dc, 0, -headerBottom, nullptr);
    body.right -= 2 * options.leftMargin;
    body.bottom -= 2 * options.topMargin + 2 * ch;
    {
        CPrintColorDC colours(pDC);
        const int state = ::SaveDC(dc);
        ::IntersectClipRect(dc, body.left, body.top, body.right, body.bottom);
        DrawBackground(&colours);
        DrawObjects(&colours, body);
        ::RestoreDC(dc, state);
    }

    SetPageMapping(dc, m, originX, 2 * ch - m[kPrintPageHeight]);
    pInfo->m_rectDraw.SetRect(0, 0, m[kPrintPageWidth] - 4 * cw, 2 * ch);
    PrintFooter(pDC, pInfo);
    ::SetWindowOrgEx(dc, 0, 0, nullptr);
    pInfo->m_rectDraw = saved;
}

void CZqBaseView::PrintHeader(CDC* pDC, CPrintInfo* pInfo)
{
    HDC dc = pDC->GetSafeHdc();
    CRect rect = pInfo->m_rectDraw;
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const CString& userTitle = GetPrintOptions()->title;
    const CString title = userTitle.IsEmpty() ? GetPrintTitle() : userTitle;
    const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    HFONT plain = FontLikeSelected(dc, false);
    HGDIOBJ old = ::SelectObject(dc, plain);
    ::DrawTextA(dc, title.GetString(), -1, &rect, flags);
    HFONT bold = FontLikeSelected(dc, true);
    ::SelectObject(dc, bold);
    const CString subtitle = GetPrintSubtitle();
    ::DrawTextA(dc, subtitle.GetString(), -1, &rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::DeleteObject(bold);
    ::DeleteObject(plain);
    ::SetBkMode(dc, mode);
    DrawLine(dc, rect.left, rect.bottom, rect.right);
}

void CZqBaseView::PrintFooter(CDC* pDC, CPrintInfo* pInfo)
{
    HDC dc = pDC->GetSafeHdc();
    CRect rect = pInfo->m_rectDraw;
    DrawLine(dc, rect.left, rect.top, rect.right);
    HFONT bold = FontLikeSelected(dc, true);
    HGDIOBJ old = ::SelectObject(dc, bold);
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    rect.OffsetRect(0, m_printMetrics[kPrintCharHeight] / 2);
    const UINT flags = DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
    CString page;
    page.Format("第 %d 页,共 %d 页", static_cast<int>(pInfo->m_nCurPage), static_cast<int>(pInfo->GetMaxPage()));
    ::DrawTextA(dc, page.GetString(), -1, &rect, flags | DT_LEFT);
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    CString stamp;
    stamp.Format("%04i/%02i/%02i-%02i:%02i:%02i", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    ::DrawTextA(dc, stamp.GetString(), -1, &rect, flags | DT_RIGHT);
    ::SetBkMode(dc, mode);
    ::SelectObject(dc, old);
    ::DeleteObject(bold);
}

CString CZqBaseView::GetPrintTitle()
{
    for (HWND parent = ::GetParent(m_hWnd); parent != NULL; parent = ::GetParent(parent)) {
        char text[512] = {};
        if (::GetWindowTextA(parent, text, sizeof(text)) > 0)
            return text;
    }
    return CString();
}

CString CZqBaseView::GetPrintSubtitle()
{
    CString text;
    if (!text.LoadString(kPrintSubtitleString))
        text.Empty();
    return text;
}

LRESULT CZqBaseView::OnPrintMessage(WPARAM wParam, LPARAM lParam)
{
    // The message carries a DC and a print record: only from this process.
    if (!AcceptRegisteredMessage(m_hWnd, FindRegisteredMessage("VEL PRINT ONPRINT"), wParam, lParam))
        return 0;
    if (wParam != 0 || lParam != 0)
        OnPrint(reinterpret_cast<CDC*>(wParam), reinterpret_cast<CPrintInfo*>(lParam));
    return 0;
}

void CZqBaseView::OnFilePrintPreview()
{
    if (!ShowPrintPreview())
        AfxMessageBox("命令失败。");
}

BOOL CZqBaseView::ShowPrintPreview()
{
    if (m_pPrintWnd != nullptr) {
        if (m_nPreviewOpen != 0 && ::IsWindow(m_pPrintWnd->GetSafeHwnd())) {
            m_pPrintWnd->ShowWindow(SW_SHOWNORMAL);
            return TRUE;
        }
        m_pPrintWnd = nullptr;
    }
    CString caption;
    if (!caption.LoadString(kPreviewCaptionString))
        caption.Empty();
    CWnd* pFrame = GetParentFrame();
    const BOOL information = std::strcmp(GetRuntimeClass()->m_lpszClassName, "CViewInfo") == 0;
    CVelNewsPreView* preview = OpenPrintPreview(this, pFrame != nullptr ? static_cast<CWnd*>(pFrame) : GetParent(),
                                                &m_nPreviewOpen, !information, caption.GetString(),
                                                kPreviewFrameResource, GetActivePageFrame());
    if (preview == nullptr)
        return FALSE;
    m_pPrintWnd = preview->GetParentFrame();
    return TRUE;
}
