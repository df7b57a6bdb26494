#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/ControlColourSet.h"
#include "shared/skin/SkinFrame.h"
#include "platform/classlib/InProcessMessage.h"
#include <cstring>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/Rgn.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WindowDC.h"
#include "shared/market/DrawingResources.h"
#include "shared/market/LocalStaticRecord.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/SkinPictures.h"
#include "shared/skin/ZqDataTip.h"

IMPLEMENT_DYNAMIC(CVelBaseDialog, CDialog)

namespace {

constexpr int kSkin = 4;
constexpr int kButtonWidth = 25;
constexpr int kButtonHeight = 20;
constexpr UINT kIconResource = 10111;
constexpr COLORREF kCaptionText = RGB(200, 200, 200);

}  // namespace

BEGIN_MESSAGE_MAP(CVelBaseDialog, CDialog)
    ON_WM_CTLCOLOR()
    ON_WM_NCPAINT()
    ON_WM_DESTROY()
    ZQ_WM_ENTRY(WM_NCLBUTTONDOWN, ZQ_MSG_THIS->OnNcLButtonDown((UINT)call.wParam, CPoint(call.lParam)))
    ZQ_WM_ENTRY(WM_NCHITTEST, call.lResult = ZQ_MSG_THIS->HitTestCaption(CPoint(call.lParam)))
    ON_WM_HELPINFO()
    ON_COMMAND(IDHELP, OnHelp)
    ON_REGISTERED_MESSAGE_NAME("Open DataTip", OnOpenDataTip)
    ON_WM_NCACTIVATE()
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSize)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

UINT CVelBaseDialog::OpenDataTipMessage()
{
    static const UINT id = AfxRegisterWindowMessage("Open DataTip");
    return id;
}

CVelBaseDialog::CVelBaseDialog(UINT nIDTemplate, CWnd* pParentWnd, CVelBaseDialog** ppOwnerRef)
    : CDialog(nIDTemplate, pParentWnd), m_hAccel(NULL), m_nShowMode(0), m_ppOwnerRef(ppOwnerRef),
      m_bHasMinBox(FALSE), m_bHasMaxBox(FALSE), m_bHasCaption(FALSE), m_nLeftInset(0), m_nTopInset(0),
      m_nRightInset(0), m_nBottomInset(0), m_nCloseX(-1), m_nCloseY(-1), m_rcButton(0, 0, 0, 0),
      m_nCaptionHeight(0), m_nLeftBorder(0), m_nBottomBorder(0), m_nRightBorder(0)
{
}

CVelBaseDialog::~CVelBaseDialog() { m_skinner.UnskinChildWindows(m_hWnd); }

BOOL CVelBaseDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == 0x4D && (::GetKeyState(VK_SHIFT) & 0x8000) == 0)
        return TRUE;  // F1 help goes no further unless Shift is held
    if (pMsg->message >= 0x100 && pMsg->message <= 0x109 && m_hAccel != NULL &&
        ::TranslateAcceleratorA(m_hWnd, m_hAccel, pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CVelBaseDialog::PostNcDestroy()
{
    OnDestroyed();
    if (IsModeless()) {
        *m_ppOwnerRef = nullptr;
        delete this;
    }
}

BOOL CVelBaseDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (AfxGetApp() != nullptr) {
        HICON hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kIconResource));
        if (hIcon != NULL) {
            SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hIcon));
            SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
        }
    }
    m_skinner.SkinChildWindows(m_hWnd);
    return TRUE;
}

void CVelBaseDialog::OnOK()
{
    if (IsModeless())
        DestroyWindow();
    else
        CDialog::OnOK();
}

void CVelBaseDialog::OnCancel()
{
    OnBeforeCancel();
    if (IsModeless())
        DestroyWindow();
    else
        CDialog::OnCancel();
}

int CVelBaseDialog::OnAttachToThread() { return 0; }
BOOL CVelBaseDialog::OnHelpInfo(HELPINFO*) { return TRUE; }
void CVelBaseDialog::OnHelp() {}
void CVelBaseDialog::OnDestroyed() {}
void CVelBaseDialog::OnBeforeCancel() {}

void CVelBaseDialog::StopModalLoop()
{
    m_nFlags = 0;
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        SendMessage(WM_NULL);
}

// --- Creation, size and the window's shape.

int CVelBaseDialog::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1)
        return -1;
    m_nCaptionHeight = 55;
    m_nLeftBorder = m_nBottomBorder = m_nRightBorder = 0;
    const DWORD style = GetStyle();
    m_bHasMaxBox = (style & WS_MAXIMIZEBOX) != 0;
    m_bHasMinBox = (style & WS_MINIMIZEBOX) != 0;
    m_bHasCaption = (style & WS_CAPTION) == WS_CAPTION;
    ModifyStyle(WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0);
    SetFullRegion();
    return 0;
}

void CVelBaseDialog::OnSize(UINT, int, int)
{
    Default();
    SetFullRegion();
}

void CVelBaseDialog::SetFullRegion() { SetWholeWindowRegion(m_hWnd); }

LRESULT CVelBaseDialog::OnNcCalcSize(WPARAM wParam, LPARAM lParam)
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

BOOL CVelBaseDialog::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

HBRUSH CVelBaseDialog::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor)
{
    // The colour set the host program handed this module (SetControlColor); until it does,
    // the system's colours.
    if (const HBRUSH brush = PaintWithControlColors(pDC->GetSafeHdc(), nCtlColor))
        return brush;
    return reinterpret_cast<HBRUSH>(Default());
}

// --- The caption strip.

void CVelBaseDialog::OnNcPaint()
{
    Default();
    PaintCaption(1);
}

BOOL CVelBaseDialog::OnNcActivate(BOOL)
{
    Default();
    PaintCaption(1);
    return TRUE;
}

void CVelBaseDialog::OnPaint()
{
    CPaintDC dc(this);
    Default();
    PaintCaption(1);
}

CRect CVelBaseDialog::GetCloseButtonRect() const
{
    return CRect(m_nCloseX, m_nCloseY, m_nCloseX + m_rcButton.Width(), m_nCloseY + m_rcButton.Height());
}

CRect CVelBaseDialog::GetMaximizeButtonRect() const
{
    CRect rc = GetCloseButtonRect();
    rc.OffsetRect(-30, 0);
    return rc;
}

CRect CVelBaseDialog::GetMinimizeButtonRect() const
{
    CRect rc = GetCloseButtonRect();
    rc.OffsetRect(-60, 0);
    return rc;
}

void CVelBaseDialog::PaintCaption(int nState)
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

    m_rcButton.SetRect(0, 0, kButtonWidth, kButtonHeight);
    if (rcClient.top <= 0)
        return;
    m_nCloseX = rcClient.right - kButtonWidth - 10;
    m_nCloseY = rcClient.top / 2 - 10;

    CDC mem;
    CBitmap strip;
    if (!mem.CreateCompatibleDC(&dc) || !strip.CreateCompatibleBitmap(&dc, rcClient.right, rcClient.top))
        return;
    CBitmap* oldBitmap = mem.SelectObject(&strip);
    DrawSkinBitmap(&mem, 0, 0, rcWindow.right, rcWindow.bottom, "toolbar_back.bmp", kSkin);

    CString text;
    GetWindowText(text);
    if (!text.IsEmpty()) {
        mem.SetBkMode(TRANSPARENT);
        CFont* pFont = CreateFontByName("宋体", 13, 1);
        CFont* oldFont = pFont != nullptr ? mem.SelectObject(pFont) : nullptr;
        mem.SetTextColor(kCaptionText);
        CRect rcText(7, rcClient.top / 2 - 6, rcWindow.right, rcClient.top / 2 + 7);
        mem.DrawText(text, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (oldFont != nullptr)
            mem.SelectObject(oldFont);
        delete pFont;
    }

    const CRect rcClose = GetCloseButtonRect();
    const CRect rcMax = GetMaximizeButtonRect();
    const CRect rcMin = GetMinimizeButtonRect();
    auto draw = [&](const CRect& rc, const char* name) {
        DrawSkinBitmap(&mem, rc.left, rc.top, rc.Width(), rc.Height(), name, kSkin);
    };
    auto drawNormal = [&] {
        draw(rcClose, "关闭.bmp");
        if (m_bHasMaxBox)
            draw(rcMax, "最大.bmp");
        if (m_bHasMinBox)
            draw(rcMin, "最小.bmp");
    };
    drawNormal();
    switch (nState) {
    case 2: drawNormal(); break;
    case 3: draw(rcClose, "关闭2.bmp"); break;
    case 4: if (m_bHasMaxBox) draw(rcMax, "最大2.bmp"); break;
    case 5: if (m_bHasMinBox) draw(rcMin, "最小2.bmp"); break;
    default: break;
    }
    dc.BitBlt(0, 0, rcWindow.Width(), rcWindow.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(oldBitmap);
}

// --- Hit tests and clicks on the strip.

CRect CVelBaseDialog::ToHitRect(const CRect& rcWindow) const
{
    CRect rcW;
    GetWindowRect(&rcW);
    CRect rcC;
    GetClientRect(&rcC);
    CRect rc = rcWindow;
    rc.OffsetRect(0, -(rcW.Height() - rcC.Height()));
    return rc;
}

LRESULT CVelBaseDialog::HitTestCaption(CPoint point)
{
    CPoint pt = point;
    ScreenToClient(&pt);
    if (ToHitRect(GetCloseButtonRect()).PtInRect(pt)) {
        PaintCaption(2);
        PaintCaption(3);
        return HTCAPTION;
    }
    if (m_bHasMinBox && ToHitRect(GetMinimizeButtonRect()).PtInRect(pt)) {
        PaintCaption(2);
        PaintCaption(5);
        return HTCAPTION;
    }
    if (m_bHasMaxBox && ToHitRect(GetMaximizeButtonRect()).PtInRect(pt)) {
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

void CVelBaseDialog::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    if ((GetExStyle() & WS_EX_CONTEXTHELP) && nHitTest != HTHELP) {
        CRect rc;
        GetWindowRect(&rc);
        if (point.x >= rc.right - 74 && point.x < rc.right - 58)
            nHitTest = HTHELP;
    }
    CPoint pt = point;
    ScreenToClient(&pt);
    if (ToHitRect(GetCloseButtonRect()).PtInRect(pt))
        PostMessage(WM_CLOSE, 0, 0);
    else if (m_bHasMinBox && ToHitRect(GetMinimizeButtonRect()).PtInRect(pt))
        PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else if (m_bHasMaxBox && ToHitRect(GetMaximizeButtonRect()).PtInRect(pt))
        PostMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
    if (nHitTest != HTHELP) {
        Default();
        return;
    }
    CString key;
    AfxSendInProcess(m_hWnd, OpenDataTipMessage(), 0, reinterpret_cast<LPARAM>(&key));
    if (key.IsEmpty())
        return;
    const CString help = LoadContextHelpText(GetFolderPath(kFolderSetting) + "HelpID.cfg", "[" + key + "]");
    ShowDataTip(point.x, point.y, "", help, kTipShowPinned, AfxGetMainWnd(), FALSE);
}

// --- Showing and the loop of ShowDialog.

BOOL CVelBaseDialog::ShowWindowAnimated(int nCmdShow)
{
    if (m_nShowMode == 2 || nCmdShow == SW_HIDE || nCmdShow == SW_MINIMIZE)
        return ShowWindow(nCmdShow);
    if (m_hWnd == NULL || !::IsWindow(m_hWnd))
        return FALSE;
    if (IsIconic())
        return ShowWindow(SW_RESTORE);
    if (IsZoomed())
        return ShowWindow(nCmdShow);
    if (::AnimateWindow(m_hWnd, 100, AW_ACTIVATE | AW_CENTER)) {
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return TRUE;
    }
    return ShowWindow(nCmdShow);
}

void CVelBaseDialog::ShowForModalLoop()
{
    if (m_nShowMode == 2) {
        ShowWindow(SW_SHOWNORMAL);
    } else if (IsIconic()) {
        ShowWindow(SW_RESTORE);
    } else if (IsZoomed()) {
        ShowWindow(SW_SHOWNORMAL);
    } else if (::AnimateWindow(m_hWnd, 100, AW_ACTIVATE | AW_CENTER)) {
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    } else {
        ShowWindow(SW_SHOWNORMAL);
    }
    UpdateWindow();
}

int CVelBaseDialog::RunAnimatedModalLoop(DWORD dwFlags) { return RunModalLoop(dwFlags); }

int CVelBaseDialog::ShowDialog(int nCommand)
{
    if (m_hWnd == NULL || !::IsWindow(m_hWnd)) {
        m_nFlags |= WF_CONTINUEMODAL;
        return static_cast<int>(DoModal());
    }
    switch (nCommand) {
    case 18:
        m_nShowMode = 1;
        if (m_nFlags & WF_CONTINUEMODAL)
            EndModalLoop(IDCANCEL);
        else
            CDialog::OnCancel();
        return 0;
    case 0x111:
        m_nShowMode = 1;
        EndModalLoop(IDOK);
        return 0;
    case 0:
    case 6:
        m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
        ShowWindowAnimated(nCommand);
        return 0;
    case 1: case 2: case 3: case 4: case 5: {
        m_nFlags = WF_CONTINUEMODAL;
        m_nModalResult = -1;
        ShowWindowAnimated(nCommand);
        m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
        SetFocus();
        const UINT msg = OpenDataTipMessage();
        PostMessage(msg, msg, 5);
        if (m_nShowMode == 1 && ::IsWindow(m_hWnd))
            DestroyWindow();
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT CVelBaseDialog::OnOpenDataTip(WPARAM wParam, LPARAM lParam)
{
    if (wParam == OpenDataTipMessage()) {
        RunAnimatedModalLoop(static_cast<DWORD>(lParam));
        return 0;
    }
    // The key is written through lParam: only for a send from this thread (no other
    // thread's string is written here) by a sender of this process, whose lParam is a
    // CString of its own (a post from anywhere passes the same-thread test too).
    if (lParam == 0 || (::InSendMessageEx(NULL) & ISMEX_SEND) != 0 ||
        !AfxCameFromThisProcess(m_hWnd, OpenDataTipMessage(), wParam, lParam))
        return 0;
    static const CString module = [] {
        NoteLocalStaticBuilt("CVelBaseDialog::OnOpenDataTip");
        char path[MAX_PATH] = {};
        ::GetModuleFileNameA(AfxGetModuleInstance(), path, MAX_PATH);
        const char* name = std::strrchr(path, '\\');
        return CString(name != nullptr ? name + 1 : path);
    }();
    CString* pKey = reinterpret_cast<CString*>(lParam);
    pKey->Format("%s-%i", (LPCSTR)module, static_cast<int>(m_nIDHelp));
    return lParam;
}

void CVelBaseDialog::OnDestroy()
{
    m_skinner.UnskinChildWindows(m_hWnd);
    ShowDataTip(0, 0, "", "", 0, nullptr, TRUE);
    Default();
}
