/*
 * Builds a common-controls tool bar inside a control bar and fills it from a resource record.
 * Create has to succeed first, because LoadToolBar refuses to work without the inner control.
 * LoadToolBar has ParseToolBarResource check the bytes, turns the ids and the bitmap into buttons
 * and an image list, and measures the result into m_sizeDefault. CalcFixedLayout reports that
 * size, and OnSize keeps the inner control two pixels inside the bar.
 */
#include "platform/bars/DockToolBar.h"
#include <cstring>

IMPLEMENT_DYNAMIC(CDockToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockToolBar, CControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
constexpr WORD kToolBarVersion = 1;
constexpr WORD kMaxButtons = 512;

// Copies the two bytes, so p may have any alignment; the caller must have checked that both are
// there.
WORD ReadWord(const BYTE* p)
{
    WORD w = 0;
    std::memcpy(&w, p, sizeof(w));
    return w;
}
}  // namespace

std::vector<UINT> ParseToolBarResource(const void* pData, DWORD cbData, SIZE* pImageSize)
{
    std::vector<UINT> ids;
    const auto* p = static_cast<const BYTE*>(pData);
    if (p == nullptr || cbData < 8)
        return ids;
    const WORD version = ReadWord(p);
    const WORD width = ReadWord(p + 2);
    const WORD height = ReadWord(p + 4);
    const WORD count = ReadWord(p + 6);
    // The count is believed only as far as the bytes reach.
    if (version != kToolBarVersion || width == 0 || height == 0 || count == 0 || count > kMaxButtons ||
        cbData < 8u + 2u * count)
        return ids;
    // With a count of 3 the ids lie at offsets 8, 10 and 12, and the check above has made sure of
    // at least 14 bytes.
    for (WORD i = 0; i < count; ++i)
        ids.push_back(ReadWord(p + 8 + 2 * i));
    if (pImageSize != nullptr) {
        pImageSize->cx = width;
        pImageSize->cy = height;
    }
    return ids;
}

CDockToolBar::CDockToolBar() : m_hWndToolBar(NULL), m_hImageList(NULL) {}

// The window goes first and takes the inner control with it, so the image list is out of use when
// it is freed; a tool bar does not free its image list itself.
CDockToolBar::~CDockToolBar()
{
    if (m_hWnd != NULL)
        DestroyWindow();
    if (m_hImageList != NULL)
        ::ImageList_Destroy(m_hImageList);
}

BOOL CDockToolBar::Create(CWnd* pParentWnd, UINT nID, DWORD dwBarStyle)
{
    if (!CreateBar(pParentWnd, dwBarStyle, nID, "Tool Bar"))
        return FALSE;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    // CCS_NORESIZE and CCS_NOPARENTALIGN stop the control from placing itself, which leaves its
    // position to OnSize.
    DWORD style = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN;
    if (dwBarStyle & CBRS_TOOLTIPS)
        style |= TBSTYLE_TOOLTIPS;
    m_hWndToolBar = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, NULL, style, 0, 0, 0, 0, m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), AfxGetModuleInstance(),
                                      NULL);
    // The bar window already exists here, so it is taken down again and a failed Create leaves
    // none behind.
    if (m_hWndToolBar == NULL) {
        DestroyWindow();
        return FALSE;
    }
    ::SendMessageA(m_hWndToolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return TRUE;
}

BOOL CDockToolBar::LoadToolBar(UINT nIDResource, COLORREF clrTransparent)
{
    if (m_hWndToolBar == NULL)
        return FALSE;
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceA(hInst, MAKEINTRESOURCEA(nIDResource), MAKEINTRESOURCEA(kToolBarResourceType));
    HGLOBAL hData = hRes != NULL ? ::LoadResource(hInst, hRes) : NULL;
    const void* pData = hData != NULL ? ::LockResource(hData) : nullptr;
    SIZE image = {};
    const std::vector<UINT> ids = ParseToolBarResource(pData, pData != nullptr ? ::SizeofResource(hInst, hRes) : 0,
                                                       &image);
    // A missing resource ends here too, as a null pointer with size 0. Nothing has changed yet, so
    // this return and the next leave the present buttons alone.
    if (ids.empty())
        return FALSE;
    HBITMAP hBitmap = static_cast<HBITMAP>(
        ::LoadImageA(hInst, MAKEINTRESOURCEA(nIDResource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (hBitmap == NULL)
        return FALSE;
    if (m_hImageList != NULL)
        ::ImageList_Destroy(m_hImageList);
    m_hImageList = ::ImageList_Create(image.cx, image.cy, ILC_COLOR24 | ILC_MASK, static_cast<int>(ids.size()), 0);
    ::ImageList_AddMasked(m_hImageList, hBitmap, clrTransparent);
    ::DeleteObject(hBitmap);
    ::SendMessageA(m_hWndToolBar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_hImageList));
    ::SendMessageA(m_hWndToolBar, TB_SETBITMAPSIZE, 0, MAKELPARAM(image.cx, image.cy));

    while (::SendMessageA(m_hWndToolBar, TB_BUTTONCOUNT, 0, 0) > 0)
        ::SendMessageA(m_hWndToolBar, TB_DELETEBUTTON, 0, 0);
    std::vector<TBBUTTON> buttons(ids.size());
    int image_index = 0;
    // Separators use up no picture: ids 101, 0, 102 get iBitmap 0, 0 and 1.
    for (size_t i = 0; i < ids.size(); ++i) {
        TBBUTTON& b = buttons[i];
        std::memset(&b, 0, sizeof(b));
        b.idCommand = static_cast<int>(ids[i]);
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = ids[i] == 0 ? BTNS_SEP : BTNS_BUTTON;
        b.iBitmap = ids[i] == 0 ? 0 : image_index++;
        b.iString = -1;
    }
    ::SendMessageA(m_hWndToolBar, TB_ADDBUTTONSA, static_cast<WPARAM>(buttons.size()),
                   reinterpret_cast<LPARAM>(buttons.data()));
    ::SendMessageA(m_hWndToolBar, TB_AUTOSIZE, 0, 0);
    SIZE max = {};
    ::SendMessageA(m_hWndToolBar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&max));
    // The 4 is the two-pixel margin OnSize leaves on both sides: buttons of 200 by 28 ask for a
    // bar of 204 by 32.
    m_sizeDefault = CSize(max.cx + 4, max.cy + 4);
    return TRUE;
}

int CDockToolBar::GetButtonCount() const
{
    return m_hWndToolBar != NULL ? static_cast<int>(::SendMessageA(m_hWndToolBar, TB_BUTTONCOUNT, 0, 0)) : 0;
}

int CDockToolBar::GetItemID(int index) const
{
    TBBUTTON b = {};
    if (m_hWndToolBar == NULL || !::SendMessageA(m_hWndToolBar, TB_GETBUTTON, static_cast<WPARAM>(index),
                                                 reinterpret_cast<LPARAM>(&b)))
        return -1;
    return (b.fsStyle & BTNS_SEP) ? 0 : b.idCommand;
}

CSize CDockToolBar::CalcFixedLayout(BOOL bHorz)
{
    if (bHorz || m_hWndToolBar == NULL)
        return m_sizeDefault;
    // A vertical bar swaps the measured sides, so 204 by 32 becomes 32 by 204.
    return CSize(m_sizeDefault.cy, m_sizeDefault.cx);
}

void CDockToolBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    // The size message can come before Create has made the control. A client area under 4 pixels
    // gives a size of 0, not a negative one.
    if (m_hWndToolBar != NULL)
        ::MoveWindow(m_hWndToolBar, 2, 2, cx > 4 ? cx - 4 : 0, cy > 4 ? cy - 4 : 0, TRUE);
}
