#include "shared/skin/CatchScreenDlg.h"
#include <algorithm>
#include <cstdint>
#include <vector>
#include "platform/classlib/DC.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/ResourceHandle.h"
#include "shared/skin/VelFileDialogBase.h"

namespace {

constexpr int kHelpMargin = 10;
constexpr int kHelpRightOffset = 180;
constexpr COLORREF kBoxText = RGB(147, 147, 147);

const char kHelpIdle[] = "\r\n\r\n\r\n·按下鼠标左键不放选择截取\r\n 范围\r\n·按ESC键退出";
const char kHelpSelected[] =
    "\r\n\r\n\r\n·用鼠标左键调整截取范围的\r\n 大小和位置\r\n·截取范围内双击鼠标左键保存\r\n 图像，结束操作\r\n·点击鼠标右键重新选择";
const char kHelpDrawing[] = "\r\n\r\n\r\n·松开鼠标左键确定截取范围\r\n·按ESC键退出";

int ScreenWidth() { return ::GetSystemMetrics(SM_CXSCREEN); }

void FillWhite(HDC hDC, int x, int y, int cx, int cy)
{
    const RECT rect = {x, y, x + cx, y + cy};
    ::FillRect(hDC, &rect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
}

}  // namespace

// --- the help window

BEGIN_MESSAGE_MAP(CCaptureHelpEdit, CVelEdit)
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BOOL CCaptureHelpEdit::OnEraseBkgnd(CDC* pDC)
{
    SetSel(0, 0);
    HBITMAP hBitmap = static_cast<HBITMAP>(
        ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kCatchScreenHelpBitmap), IMAGE_BITMAP, 0, 0, 0));
    CRect client;
    GetClientRect(&client);
    if (hBitmap == NULL) {
        pDC->FillSolidRect(&client, RGB(255, 255, 225));
        return TRUE;
    }
    BITMAP info{};
    ::GetObjectA(hBitmap, sizeof(info), &info);
    HDC hMem = ::CreateCompatibleDC(*pDC);
    HGDIOBJ old = ::SelectObject(hMem, hBitmap);
    ::StretchBlt(*pDC, 0, 0, client.Width(), client.Height(), hMem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    ::SelectObject(hMem, old);
    ::DeleteDC(hMem);
    ::DeleteObject(hBitmap);
    return TRUE;
}

BOOL CCaptureHelpEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_CTLCOLORSTATIC && message != WM_CTLCOLOREDIT)
        return CVelEdit::OnChildNotify(message, wParam, lParam, pResult);
    ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    *pResult = reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
    return TRUE;
}

void CCaptureHelpEdit::OnSetFocus(CWnd*)
{
    Default();
    ::HideCaret(m_hWnd);
}

void CCaptureHelpEdit::OnMouseMove(UINT, CPoint)
{
    // Out of the way of the area being selected.
    m_nSide = 1 - m_nSide;
    const int x = m_nSide == 0 ? kHelpMargin : ScreenWidth() - kHelpRightOffset;
    SetWindowPos(nullptr, x, kHelpMargin, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Default();
}

// --- the selection tracker

void CCaptureTracker::Draw(CDC* pDC) const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    const int rop = pDC->SetROP2(R2_XORPEN);
    HGDIOBJ oldPen = ::SelectObject(*pDC, ::GetStockObject(WHITE_PEN));
    HGDIOBJ oldBrush = ::SelectObject(*pDC, ::GetStockObject(NULL_BRUSH));
    CRect frame = rect;
    frame.InflateRect(1, 1);
    pDC->Rectangle(&frame);
    ForEachHandle([&](int, const CRect& handle) {
        pDC->FillSolidRect(&handle, RGB(0, 0, 0));
        pDC->Rectangle(&handle);
    });
    ::SelectObject(*pDC, oldBrush);
    ::SelectObject(*pDC, oldPen);
    pDC->SetROP2(rop);
}

void CCaptureTracker::DrawTrackerRect(LPCRECT, CWnd*, CDC*, CWnd*) {}

void CCaptureTracker::OnChangedRect(const CRect&)
{
    if (m_pDialog == nullptr || m_pDialog->m_hWnd == NULL)
        return;
    m_pDialog->InvalidateLessHelp();
    POINT point;
    ::GetCursorPos(&point);
    ::ScreenToClient(m_pDialog->m_hWnd, &point);
    m_pDialog->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
}

// --- the dialog

IMPLEMENT_DYNAMIC(CCatchScreenDlg, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CCatchScreenDlg, CVelBaseDialog)
    ON_WM_PAINT()
    ON_MESSAGE(WM_QUERYDRAGICON, OnQueryDragIcon)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_BN_CLICKED(kCatchSaveButton, OnSave)
END_MESSAGE_MAP()

CCatchScreenDlg::CCatchScreenDlg(CWnd* pParent)
    : CVelBaseDialog(kCatchScreenDialog, pParent),
      m_screen(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN))
{
    m_tracker.m_pDialog = this;
    m_tracker.m_nStyle = CRectTracker::solidLine | CRectTracker::resizeInside;
    m_tracker.m_nHandleSize = 9;
    m_tracker.m_rect.SetRect(-1, -1, -1, -1);
    m_hCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kCatchScreenCursor));
    if (m_hCursor == NULL)
        m_hCursor = ::LoadCursorA(NULL, IDC_CROSS);
    m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(10111));
    m_hScreen = CaptureRect(CRect(0, 0, m_screen.cx, m_screen.cy), FALSE);
    m_hInvalidRgn = ::CreateRectRgn(0, 0, 0, 0);
}

CCatchScreenDlg::~CCatchScreenDlg()
{
    if (m_hScreen != NULL)
        ::DeleteObject(m_hScreen);
    if (m_hInvalidRgn != NULL)
        ::DeleteObject(m_hInvalidRgn);
}

BOOL CCatchScreenDlg::OnInitDialog()
{
    const BOOL result = CVelBaseDialog::OnInitDialog();
    SetWindowPos(&wndTopMost, 0, 0, m_screen.cx, m_screen.cy, SWP_SHOWWINDOW);
    m_help.SubclassDlgItem(kCatchHelpEdit, this);
    m_titleEdit.SubclassDlgItem(kCatchTitleEdit, this);
    m_sourceEdit.SubclassDlgItem(kCatchSourceEdit, this);
    m_help.SetWindowPos(nullptr, kHelpMargin, kHelpMargin, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateHelpText();
    if (m_hIcon != NULL) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    m_titleEdit.SetWindowText(m_title);
    m_sourceEdit.SetWindowText(m_source);
    ShowEditControls(FALSE);
    return result;
}

void CCatchScreenDlg::SetSelection(const CRect& rect)
{
    m_tracker.m_rect = rect;
    m_bHasSelection = TRUE;
    if (m_hWnd != NULL)
        InvalidateLessHelp();
}

void CCatchScreenDlg::InvalidateLessHelp()
{
    if (m_hWnd == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    ::SetRectRgn(m_hInvalidRgn, client.left, client.top, client.right, client.bottom);
    if (m_help.m_hWnd != NULL && m_help.IsWindowVisible()) {
        CRect help;
        m_help.GetWindowRect(&help);
        ScreenToClient(&help);
        HRGN hHelp = ::CreateRectRgnIndirect(&help);
        ::CombineRgn(m_hInvalidRgn, m_hInvalidRgn, hHelp, RGN_DIFF);
        ::DeleteObject(hHelp);
    }
    ::InvalidateRgn(m_hWnd, m_hInvalidRgn, TRUE);
}

void CCatchScreenDlg::ShowEditControls(BOOL bShow)
{
    const int cmd = bShow ? SW_SHOW : SW_HIDE;
    for (int id : {kCatchTitleEdit, kCatchSourceEdit, kCatchPrompt, kCatchSaveButton})
        if (CWnd* pItem = GetDlgItem(id))
            pItem->ShowWindow(cmd);
}

void CCatchScreenDlg::ClearSelection()
{
    m_tracker.m_rect.SetRect(-1, -1, -1, -1);
    m_bHasSelection = FALSE;
    InvalidateLessHelp();
}

void CCatchScreenDlg::OnCancel()
{
    ShowEditControls(FALSE);
    if (m_bHasSelection) {
        ClearSelection();
        UpdateHelpText();
        return;
    }
    CVelBaseDialog::OnCancel();
}

void CCatchScreenDlg::UpdateHelpText()
{
    if (m_help.m_hWnd == NULL)
        return;
    const char* text = m_bDrawing ? (m_bHasSelection ? kHelpDrawing : "") : (m_bHasSelection ? kHelpSelected : kHelpIdle);
    CString current;
    m_help.GetWindowText(current);
    if (current != text)
        m_help.SetWindowText(text);
    m_help.ShowWindow(m_bButtonDown ? SW_HIDE : SW_SHOW);
}

void CCatchScreenDlg::OnMouseMove(UINT, CPoint point)
{
    m_ptCursor = point;
    if (m_bDrawing) {
        m_tracker.m_rect.SetRect(m_ptStart.x + 1, m_ptStart.y + 1, point.x, point.y);
        m_bHasSelection = TRUE;
        InvalidateLessHelp();
    }
    UpdateHelpText();
}

void CCatchScreenDlg::OnLButtonDown(UINT, CPoint point)
{
    const int hit = m_bHasSelection ? m_tracker.HitTest(point) : CRectTracker::hitNothing;
    m_bButtonDown = TRUE;
    InvalidateLessHelp();
    if (hit < 0) {
        if (!m_bHasSelection) {
            m_ptStart = point;
            m_bDrawing = TRUE;
        }
        UpdateHelpText();
        return;
    }
    UpdateHelpText();
    m_tracker.Track(this, point, TRUE);
    SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    InvalidateLessHelp();
}

void CCatchScreenDlg::OnLButtonUp(UINT, CPoint)
{
    m_bButtonDown = FALSE;
    m_bDrawing = FALSE;
    InvalidateLessHelp();
    UpdateHelpText();
}

void CCatchScreenDlg::OnLButtonDblClk(UINT, CPoint point)
{
    if (!m_bHasSelection || m_tracker.HitTest(point) != CRectTracker::hitMiddle)
        return;
    CRect outer;
    m_tracker.GetTrueRect(&outer);
    const struct { int id; int y; } places[4] = {{kCatchPrompt, outer.top - 30}, {kCatchTitleEdit, outer.top - 10},
                                                 {kCatchSourceEdit, outer.bottom + 10},
                                                 {kCatchSaveButton, outer.bottom + 30}};
    for (const auto& place : places)
        if (CWnd* pItem = GetDlgItem(place.id))
            pItem->SetWindowPos(nullptr, outer.left, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowEditControls(TRUE);
}

void CCatchScreenDlg::OnRButtonDown(UINT, CPoint)
{
    if (m_bHasSelection)
        ClearSelection();
    ShowEditControls(FALSE);
    UpdateHelpText();
}

BOOL CCatchScreenDlg::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT)
{
    if (pWnd == this && m_bHasSelection && m_tracker.SetCursor(this, nHitTest))
        return TRUE;
    ::SetCursor(m_hCursor);
    return TRUE;
}

LRESULT CCatchScreenDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hIcon); }

BOOL CCatchScreenDlg::OnEraseBkgnd(CDC* pDC)
{
    if (m_hScreen == NULL)
        return FALSE;
    HDC hMem = ::CreateCompatibleDC(*pDC);
    HGDIOBJ old = ::SelectObject(hMem, m_hScreen);
    CRect client;
    GetClientRect(&client);
    ::BitBlt(*pDC, 0, 0, client.Width(), client.Height(), hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, old);
    ::DeleteDC(hMem);
    return TRUE;
}

void CCatchScreenDlg::OnPaint()
{
    if (IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    if (m_bButtonDown && m_bHasSelection)
        DrawPositionBox(&dc);
    if (m_bHasSelection)
        m_tracker.Draw(&dc);
}

void CCatchScreenDlg::DrawPositionBox(CDC* pDC)
{
    HFONT hFont = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    HGDIOBJ oldFont = ::SelectObject(*pDC, hFont);
    TEXTMETRICA tm{};
    pDC->GetTextMetrics(&tm);
    const int line = tm.tmHeight + tm.tmExternalLeading;
    const int width = pDC->GetTextExtent("顶点位置  ", 10).cx;
    const int height = line * 6;
    CRect box(m_ptCursor.x + 3, m_ptCursor.y - height - 3, m_ptCursor.x + 3 + width, m_ptCursor.y - 3);
    if (m_ptCursor.x + width >= m_screen.cx)
        box.OffsetRect(-(width + 6), 0);
    if (m_ptCursor.y - height <= 0)
        box.OffsetRect(0, height + 6);
    CRect sel = m_tracker.m_rect;
    sel.NormalizeRect();
    HGDIOBJ oldPen = ::SelectObject(*pDC, ::GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = ::SelectObject(*pDC, ::GetStockObject(WHITE_BRUSH));
    pDC->Rectangle(&box);
    ::SelectObject(*pDC, oldBrush);
    ::SelectObject(*pDC, oldPen);
    pDC->SetTextColor(kBoxText);
    pDC->SetBkMode(TRANSPARENT);
    CString lines[6];
    lines[0] = " 顶点位置 ";
    lines[1].Format(" (%d,%d)", sel.left, sel.top);
    lines[2] = " 矩形大小 ";
    lines[3].Format(" (%d,%d)", sel.Width(), sel.Height());
    lines[4] = " 光标坐标 ";
    lines[5].Format(" (%d,%d)", m_ptCursor.x, m_ptCursor.y);
    for (int i = 0; i < 6; ++i)
        pDC->TextOut(box.left, box.top + 2 + i * line, lines[i]);
    ::SelectObject(*pDC, oldFont);
    ::DeleteObject(hFont);
}

HBITMAP CCatchScreenDlg::CaptureRect(const CRect& rectIn, BOOL bAnnotate)
{
    CRect rect = rectIn;
    rect.NormalizeRect();
    if (rect.IsRectEmpty())
        return NULL;
    rect.left = std::max(rect.left, 0L);
    rect.top = std::max(rect.top, 0L);
    rect.right = std::min(rect.right, static_cast<LONG>(m_screen.cx));
    rect.bottom = std::min(rect.bottom, static_cast<LONG>(m_screen.cy));
    const int w = rect.Width(), h = rect.Height();
    if (w <= 0 || h <= 0)
        return NULL;
    const int titleBand = BandHeight(m_title.GetLength(), w);
    const int sourceBand = BandHeight(m_source.GetLength(), w);
    HDC hScreen = ::CreateDCA("DISPLAY", NULL, NULL, NULL);
    if (hScreen == NULL)
        return NULL;
    ::SetBkColor(hScreen, RGB(255, 255, 255));
    ::SetTextColor(hScreen, RGB(0, 0, 0));
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, w, titleBand + h + sourceBand);
    if (hMem == NULL || hBitmap == NULL) {
        if (hBitmap != NULL)
            ::DeleteObject(hBitmap);
        if (hMem != NULL)
            ::DeleteDC(hMem);
        ::DeleteDC(hScreen);
        return NULL;
    }
    HGDIOBJ old = ::SelectObject(hMem, hBitmap);
    if (bAnnotate && m_hScreen != NULL) {
        FillWhite(hMem, 0, 0, w, titleBand);
        HDC hFrozen = ::CreateCompatibleDC(hScreen);
        HGDIOBJ oldFrozen = ::SelectObject(hFrozen, m_hScreen);
        ::BitBlt(hMem, 0, titleBand, w, h, hFrozen, rect.left, rect.top, SRCCOPY);
        ::SelectObject(hFrozen, oldFrozen);
        ::DeleteDC(hFrozen);
        FillWhite(hMem, 0, titleBand + h, w, sourceBand);
        ::SetTextColor(hMem, RGB(0, 0, 0));
        ::SetBkMode(hMem, TRANSPARENT);
        RECT titleRect = {0, 0, w, titleBand};
        ::DrawTextA(hMem, m_title, m_title.GetLength(), &titleRect, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL);
        RECT sourceRect = {0, titleBand + h, w, titleBand + h + sourceBand};
        ::DrawTextA(hMem, m_source, m_source.GetLength(), &sourceRect, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL);
    } else {
        ::BitBlt(hMem, 0, 0, w, titleBand + h + sourceBand, hScreen, rect.left, rect.top, SRCCOPY);
    }
    ::SelectObject(hMem, old);
    ::DeleteDC(hMem);
    ::DeleteDC(hScreen);
    if (bAnnotate && ::OpenClipboard(m_hWnd)) {
        // The clipboard owns a copy; the caller keeps the bitmap it is handed.
        ::EmptyClipboard();
        HANDLE hCopy = ::CopyImage(hBitmap, IMAGE_BITMAP, 0, 0, 0);
        if (hCopy != NULL && ::SetClipboardData(CF_BITMAP, hCopy) == NULL)
            ::DeleteObject(hCopy);
        ::CloseClipboard();
    }
    return hBitmap;
}

uint64_t CCatchScreenDlg::BitmapFileBytes(int nWidth, int nHeight, int nBits)
{
    const uint64_t paletteEntries = nBits <= 8 ? (1ull << nBits) : 0;
    const uint64_t rowBytes = (static_cast<uint64_t>(nBits) * static_cast<uint64_t>(nWidth) + 31) / 32 * 4;
    return 54 + paletteEntries * 4 + rowBytes * static_cast<uint64_t>(nHeight);
}

BOOL CCatchScreenDlg::SaveBitmapFile(HBITMAP hBitmap, LPCSTR lpszPath)
{
    if (hBitmap == NULL || lpszPath == nullptr || *lpszPath == '\0')
        return FALSE;
    BITMAP info{};
    if (::GetObjectA(hBitmap, sizeof(info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
        return FALSE;
    HDC hScreen = ::CreateDCA("DISPLAY", NULL, NULL, NULL);
    if (hScreen == NULL)
        return FALSE;
    const int depth = ::GetDeviceCaps(hScreen, PLANES) * ::GetDeviceCaps(hScreen, BITSPIXEL);
    const WORD bits = depth <= 1 ? 1 : depth <= 4 ? 4 : depth <= 8 ? 8 : 24;
    const uint64_t paletteEntries = bits <= 8 ? (1ull << bits) : 0;
    const uint64_t total = BitmapFileBytes(info.bmWidth, info.bmHeight, bits);
    const uint64_t pixelBytes = total - 54 - paletteEntries * 4;
    if (total > 0xFFFFFFFFull) {  // the file header's sizes are 32 bits
        ::DeleteDC(hScreen);
        return FALSE;
    }
    std::vector<BYTE> dib(40 + paletteEntries * 4 + pixelBytes);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    *header = BITMAPINFOHEADER{40, info.bmWidth, info.bmHeight, 1, bits, BI_RGB, 0, 0, 0, 0, 0};
    HGDIOBJ oldPalette = ::SelectPalette(hScreen, static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)), FALSE);
    ::RealizePalette(hScreen);
    const int lines = ::GetDIBits(hScreen, hBitmap, 0, static_cast<UINT>(info.bmHeight),
                                  dib.data() + 40 + paletteEntries * 4, reinterpret_cast<BITMAPINFO*>(header),
                                  DIB_RGB_COLORS);
    ::SelectPalette(hScreen, static_cast<HPALETTE>(oldPalette), FALSE);
    ::DeleteDC(hScreen);
    if (lines != info.bmHeight)
        return FALSE;
    // GetDIBits may fill in the image size; the file keeps the plain header.
    header->biSizeImage = 0;
    header->biClrUsed = 0;
    header->biClrImportant = 0;
    header->biXPelsPerMeter = header->biYPelsPerMeter = 0;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfSize = static_cast<DWORD>(total);
    file.bfOffBits = static_cast<DWORD>(54 + paletteEntries * 4);

    // Written aside and moved over the chosen file, so a failed save keeps the old one.
    const CString temp = CString(lpszPath) + ".part";
    HANDLE hFile = ::CreateFileA(temp, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD written = 0;
    BOOL ok = ::WriteFile(hFile, &file, sizeof(file), &written, NULL) && written == sizeof(file);
    ok = ok && ::WriteFile(hFile, dib.data(), static_cast<DWORD>(dib.size()), &written, NULL) && written == dib.size();
    ok = ::CloseHandle(hFile) && ok;
    if (ok)
        ok = ::MoveFileExA(temp, lpszPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        ::DeleteFileA(temp);
    return ok;
}

BOOL CCatchScreenDlg::ChooseSavePath(CString& path)
{
    CVelFileDialogBase dialog(FALSE, "*.bmp", NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "*.bmp|*.bmp||", this);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return !path.IsEmpty();
}

void CCatchScreenDlg::ShowSavedNotice() { MessageBox("保存完毕！", "提示", MB_OK); }

void CCatchScreenDlg::OnSave()
{
    GetDlgItemText(kCatchTitleEdit, m_title);
    GetDlgItemText(kCatchSourceEdit, m_source);
    HBITMAP hBitmap = CaptureRect(m_tracker.m_rect, TRUE);
    CString path;
    if (hBitmap != NULL && ChooseSavePath(path) && SaveBitmapFile(hBitmap, path))
        ShowSavedNotice();
    if (hBitmap != NULL)
        ::DeleteObject(hBitmap);
    OnOK();
}
