/*
 * Wraps the common-controls tool bar as a docking bar: button ids and a strip of images come from
 * resources and reach the control as TB_ messages, and questions about buttons are answered by
 * asking the control again. LoadToolBar goes through sizes, buttons and images in that order,
 * because each step uses the one before. For layout, the frame's WM_SIZEPARENT leads from
 * OnSizeParent through PlaceInParent and CalcFixedLayout to SizeOfButtons, which sets the wrap
 * bits and measures the outcome. The object itself keeps the sizes, the borders and the image list
 * it has to destroy.
 */
#include "platform/bars/ToolBar.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "platform/bars/DockLayout.h"
#include "platform/bars/DockToolBar.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/ResourceHandle.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
// In pixels. SetButtons puts it in iBitmap, which the control reads as the width of the gap when
// the button is a separator.
constexpr int kDefaultSeparatorWidth = 6;

// The colour-table entries the system colours replace.
struct ColourMap {
    COLORREF from;
    int sysColour;
};
constexpr ColourMap kSysColourMap[] = {
    {RGB(0x00, 0x00, 0x00), COLOR_BTNTEXT},
    {RGB(0x80, 0x80, 0x80), COLOR_BTNSHADOW},
    {RGB(0xC0, 0xC0, 0xC0), COLOR_BTNFACE},
    {RGB(0xFF, 0xFF, 0xFF), COLOR_BTNHIGHLIGHT},
};
}  // namespace

// The header's sizes are checked against the resource's real length before the colour table or the
// pixels are touched; a record that claims more than it holds gives NULL. The caller owns the
// bitmap returned.
HBITMAP LoadSysColorBitmap(HINSTANCE hInst, UINT nIDResource, int cx, int cy)
{
    // A bitmap resource has no file header, so its first byte already belongs to the
    // BITMAPINFOHEADER.
    HRSRC hRes = ::FindResourceA(hInst, MAKEINTRESOURCEA(nIDResource), MAKEINTRESOURCEA(2));
    HGLOBAL hData = hRes != NULL ? ::LoadResource(hInst, hRes) : NULL;
    const auto* pData = static_cast<const BYTE*>(hData != NULL ? ::LockResource(hData) : nullptr);
    const DWORD size = hRes != NULL ? ::SizeofResource(hInst, hRes) : 0;
    if (pData == nullptr || size < sizeof(BITMAPINFOHEADER) || cx <= 0 || cy <= 0)
        return NULL;
    // Resource memory is read-only, and the colour table is about to be changed, so the work is
    // done on a copy.
    std::vector<BYTE> copy(pData, pData + size);
    auto* pInfo = reinterpret_cast<BITMAPINFO*>(copy.data());
    const BITMAPINFOHEADER& h = pInfo->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size || h.biWidth <= 0 || h.biHeight == 0)
        return NULL;
    // At 8 bits or fewer a zero biClrUsed means a full table: 4 bits a pixel give 1 << 4 = 16
    // entries. At higher depths zero means no table.
    DWORD colours = h.biBitCount <= 8 ? (h.biClrUsed != 0 ? h.biClrUsed : (1u << h.biBitCount)) : h.biClrUsed;
    const size_t tableEnd = h.biSize + static_cast<size_t>(colours) * sizeof(RGBQUAD);
    if (colours > 256 || tableEnd > size)
        return NULL;
    // DIB rows are padded to whole 32-bit words. 17 pixels at 4 bits are 68 bits, (68 + 31) / 32 =
    // 3 words, so 12 bytes. The 64-bit arithmetic keeps a huge width from wrapping round and
    // passing the size check below.
    const int64_t stride = ((static_cast<int64_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    // A negative height marks a bitmap stored from the top down; the number of rows is its
    // absolute value.
    const int64_t rows = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
    if (h.biCompression != BI_RGB || static_cast<int64_t>(tableEnd) + stride * rows > static_cast<int64_t>(size))
        return NULL;
    auto* table = reinterpret_cast<RGBQUAD*>(copy.data() + h.biSize);
    for (DWORD i = 0; i < std::min<DWORD>(colours, 16); ++i) {
        const COLORREF c = RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);
        for (const ColourMap& m : kSysColourMap) {
            if (c != m.from)
                continue;
            const COLORREF sys = ::GetSysColor(m.sysColour);
            table[i].rgbRed = GetRValue(sys);
            table[i].rgbGreen = GetGValue(sys);
            table[i].rgbBlue = GetBValue(sys);
            break;
        }
    }
    HDC hScreen = ::GetDC(NULL);
    // Made from the screen's DC: a bitmap compatible with a fresh memory DC would be monochrome.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::SetStretchBltMode(hMem, COLORONCOLOR);
    ::StretchDIBits(hMem, 0, 0, cx, cy, 0, 0, h.biWidth, static_cast<int>(rows), copy.data() + tableEnd, pInfo,
                    DIB_RGB_COLORS, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(NULL, hScreen);
    return hBitmap;
}

CToolBar::CToolBar() : m_sizeImage(16, 15), m_sizeButton(23, 22), m_rcBorders(1, 1, 1, 1) {}

CToolBar::~CToolBar()
{
    // The window goes first, since the control still refers to the image list and does not destroy
    // it itself.
    if (m_hWnd != NULL)
        DestroyWindow();
    if (m_hImages != NULL)
        ::ImageList_Destroy(m_hImages);
}

// The CCS_ styles stop the control from sizing and placing itself along the parent's edge, which
// is the docking code's task; it starts with an empty rectangle. TB_BUTTONSTRUCTSIZE has to be
// sent before any button is added, as the control learns the TBBUTTON layout from it.
BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    if (pParentWnd == nullptr || pParentWnd->m_hWnd == NULL)
        return FALSE;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    m_dwBarStyle = dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_LEFT | CBRS_BORDER_TOP | CBRS_BORDER_RIGHT |
                              CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_FLOAT_MULTI | CBRS_GRIPPER);
    m_pOwnerFrame = pParentWnd;
    DWORD style = (dwStyle & (WS_VISIBLE | WS_CHILD)) | WS_CHILD | WS_CLIPSIBLINGS | CCS_NODIVIDER | CCS_NORESIZE |
                  CCS_NOPARENTALIGN | (dwCtrlStyle & 0xFFFF);
    if (dwStyle & CBRS_TOOLTIPS)
        style |= TBSTYLE_TOOLTIPS;
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, "", style, 0, 0, 0, 0, pParentWnd->m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))))
        return FALSE;
    ::SendMessageA(m_hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceA(hInst, MAKEINTRESOURCEA(nIDResource), MAKEINTRESOURCEA(kToolBarResourceType));
    HGLOBAL hData = hRes != NULL ? ::LoadResource(hInst, hRes) : NULL;
    const void* pData = hData != NULL ? ::LockResource(hData) : nullptr;
    SIZE image = {};
    const std::vector<UINT> ids =
        ParseToolBarResource(pData, pData != nullptr ? ::SizeofResource(hInst, hRes) : 0, &image);
    if (ids.empty() || m_hWnd == NULL)
        return FALSE;
    m_nIDResource = nIDResource;
    // The 7 extra pixels are the room around an image: 16 x 15 images give 23 x 22 buttons, the
    // same pair the constructor sets.
    SetSizes(SIZE{image.cx + 7, image.cy + 7}, image);
    if (!SetButtons(ids.data(), static_cast<int>(ids.size())))
        return FALSE;
    // Comes last because LoadBitmap counts the buttons now in the control to know how wide the
    // strip is.
    return LoadBitmap(nIDResource);
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    int images = 0;
    // Separators have no image. Ids 101, 0, 102, 103 make 3 images, so with 16-pixel images the
    // strip is 48 wide. With no buttons, one image is still asked for.
    for (int i = 0; i < GetCount(); ++i)
        images += GetItemID(i) != 0 ? 1 : 0;
    HINSTANCE hInst = AfxGetResourceHandle();
    HBITMAP hBitmap = LoadSysColorBitmap(hInst, nIDResource, std::max(images, 1) * m_sizeImage.cx, m_sizeImage.cy);
    if (hBitmap == NULL)
        return FALSE;
    m_hInstImage = hInst;
    m_nIDBitmap = nIDResource;
    // The bitmap is handed over here: SetBitmapImages deletes it once its images are in the list.
    SetBitmapImages(hBitmap, m_sizeImage);
    return TRUE;
}

void CToolBar::SetBitmapImages(HBITMAP hBitmap, SIZE sizeImage)
{
    // The face colour shows the bar through; the images become the control's own list.
    HIMAGELIST hImages = ::ImageList_Create(sizeImage.cx, sizeImage.cy, ILC_COLOR24 | ILC_MASK, 8, 8);
    ::ImageList_AddMasked(hImages, hBitmap, ::GetSysColor(COLOR_BTNFACE));
    ::DeleteObject(hBitmap);
    ::SendMessageA(m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    ::SendMessageA(m_hWnd, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hImages));
    // The old list is destroyed only after the control has been given the new one, so the control
    // is never left with a dead handle.
    if (m_hImages != NULL)
        ::ImageList_Destroy(m_hImages);
    m_hImages = hImages;
    m_bDelayedButtonLayout = TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    // Without a window the sizes are only remembered.
    if (m_hWnd == NULL)
        return;
    ::SendMessageA(m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    ::SendMessageA(m_hWnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
    m_bDelayedButtonLayout = TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    // Index 0 is deleted each time because the remaining buttons move down.
    while (GetCount() > 0)
        ::SendMessageA(m_hWnd, TB_DELETEBUTTON, 0, 0);
    std::vector<TBBUTTON> buttons(static_cast<size_t>(std::max(nIDCount, 0)));
    int image = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        TBBUTTON& b = buttons[i];
        std::memset(&b, 0, sizeof b);
        b.idCommand = static_cast<int>(lpIDArray[i]);
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = lpIDArray[i] == 0 ? BTNS_SEP : BTNS_BUTTON;
        // Images are numbered without a gap for separators: ids 7, 0, 9 get image 0, a 6-pixel gap
        // and image 1. This must agree with the way LoadBitmap counts.
        b.iBitmap = lpIDArray[i] == 0 ? kDefaultSeparatorWidth : image++;
        b.iString = -1;
    }
    m_bDelayedButtonLayout = TRUE;
    // An empty list is a success: the bar has simply been cleared.
    return buttons.empty() || ::SendMessageA(m_hWnd, TB_ADDBUTTONSA, buttons.size(),
                                             reinterpret_cast<LPARAM>(buttons.data())) != 0;
}

int CToolBar::GetCount() const
{
    return m_hWnd != NULL ? static_cast<int>(::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0)) : 0;
}

BOOL CToolBar::GetButton(int nIndex, TBBUTTON* pButton) const
{
    // Cleared first, so a caller that ignores the result, as SizeOfButtons does, reads zeros after
    // a failure.
    std::memset(pButton, 0, sizeof *pButton);
    return m_hWnd != NULL &&
           ::SendMessageA(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pButton)) != 0;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON b;
    if (!GetButton(nIndex, &b))
        return 0;
    // 0 stands both for a plain separator and for an index without a button. A separator that was
    // given an id reports that id.
    return (b.fsStyle & BTNS_SEP) && b.idCommand == 0 ? 0 : static_cast<UINT>(b.idCommand);
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    return m_hWnd != NULL ? static_cast<int>(::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, nIDFind, 0)) : -1;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ::SetRectEmpty(lpRect);
    if (m_hWnd != NULL)
        ::SendMessageA(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    TBBUTTON b;
    // Style in the low word, state in the high word: an enabled push button gives 0x00040000.
    // SetButtonStyle takes the same packing and replaces both halves.
    return GetButton(nIndex, &b) ? static_cast<UINT>(b.fsStyle | (b.fsState << 16)) : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    TBBUTTON b;
    if (!GetButton(nIndex, &b))
        return;
    TBBUTTONINFOA info = {sizeof info};
    // By index, since separators share the id 0 and could not be told apart by command.
    info.dwMask = TBIF_STYLE | TBIF_STATE | TBIF_BYINDEX;
    info.fsStyle = static_cast<BYTE>(nStyle & 0xFFFF);
    info.fsState = static_cast<BYTE>(nStyle >> 16);
    ::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
}

void CToolBar::CalcInsideRect(CRect& rect, BOOL) const
{
    rect.left += m_rcBorders.left;
    rect.top += m_rcBorders.top;
    rect.right -= m_rcBorders.right;
    rect.bottom -= m_rcBorders.bottom;
}

int CToolBar::SeparatorWidth(const TBBUTTON& button) const { return button.iBitmap; }

BOOL CToolBar::IsVerticalSide() const { return GetSide() == kBarSideLeft || GetSide() == kBarSideRight; }

// With bWrapEach every button ends its row, which makes one column; without it the wrap bits are
// cleared and one row results. The size is the far right and bottom edge of the buttons that are
// not hidden, without the borders.
CSize CToolBar::SizeOfButtons(BOOL bWrapEach)
{
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        TBBUTTON b;
        GetButton(i, &b);
        const BYTE state = bWrapEach ? (b.fsState | TBSTATE_WRAP) : (b.fsState & ~TBSTATE_WRAP);
        // Only buttons whose wrap bit really changes are sent back to the control.
        if (state != b.fsState) {
            TBBUTTONINFOA info = {sizeof info};
            info.dwMask = TBIF_STATE | TBIF_BYINDEX;
            info.fsState = state;
            ::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
        }
    }
    ::SendMessageA(m_hWnd, TB_AUTOSIZE, 0, 0);
    CRect bounds(0, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
        TBBUTTON b;
        GetButton(i, &b);
        if (b.fsState & TBSTATE_HIDDEN)
            continue;
        CRect rc;
        GetItemRect(i, &rc);
        bounds.right = std::max(bounds.right, rc.right);
        bounds.bottom = std::max(bounds.bottom, rc.bottom);
    }
    return CSize(bounds.right, bounds.bottom);
}

CSize CToolBar::CalcLayout(DWORD dwMode, int)
{
    // A column is also the answer when the mode names no horizontal flag at all.
    const BOOL vertical = (dwMode & LM_VERTDOCK) != 0 || ((dwMode & LM_HORZ) == 0 && (dwMode & LM_HORZDOCK) == 0);
    const CSize buttons = SizeOfButtons(vertical);
    m_bDelayedButtonLayout = FALSE;
    // The borders are measured by letting CalcInsideRect shrink a trial rectangle, so an override
    // in a derived class counts too. With borders of 1 the width becomes 998, and 1000 - 998 adds
    // 2.
    CRect probe(0, 0, 1000, 1000);
    CalcInsideRect(probe, !vertical);
    return CSize(buttons.cx + 1000 - probe.Width(), buttons.cy + 1000 - probe.Height());
}

CSize CToolBar::CalcFixedLayout(BOOL bHorz)
{
    return CalcDynamicLayout(-1, bHorz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
}

CSize CToolBar::CalcDynamicLayout(int nLength, DWORD nMode) { return CalcLayout(nMode, nLength); }

CRect CToolBar::PlaceInParent(const CRect& rcFree, CRect* pRest)
{
    CRect rest = rcFree;
    const BarSide side = GetSide();
    const CRect rc = DockRectOnSide(side, CalcFixedLayout(IsHorizontalSide(side)), rest);
    if (pRest != nullptr)
        *pRest = rest;
    return rc;
}

LRESULT CToolBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* pParams = reinterpret_cast<SIZEPARENTPARAMS*>(lParam);
    // lParam is a pointer, so it is read only after the null test and the check on the message's
    // origin. Floating and hidden bars take no room and leave the frame's rectangle as it is.
    if (pParams == nullptr || !AfxCameFromThisProcess(m_hWnd, WM_SIZEPARENT, 0, lParam) || IsFloating() || (GetStyle() & WS_VISIBLE) == 0)
        return 0;
    CRect rest;
    const CRect rc = PlaceInParent(CRect(pParams->rect), &rest);
    if (rc.IsRectEmpty())
        return 0;
    MoveWindow(&rc, TRUE);
    // What is left over goes back to the frame, so the next bar asked is placed in the remaining
    // area.
    pParams->rect = rest;
    return 1;
}

void CToolBar::OnSize(UINT nType, int cx, int cy) { CControlBar::OnSize(nType, cx, cy); }
