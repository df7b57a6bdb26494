#include "shared/skin/VelListCtrlBase.h"
#include <algorithm>
#include "platform/classlib/DC.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinThread.h"

IMPLEMENT_DYNCREATE(CVelListCtrlBase, CListCtrl)

BEGIN_MESSAGE_MAP(CVelListCtrlBase, CListCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kImageMask = RGB(0, 128, 128);
constexpr COLORREF kSelectedFrame = RGB(218, 218, 218);
constexpr int kImageWidth = 16;

bool IsTickKind(BYTE kind) { return kind == 18 || kind == 19; }

// Sends with the sender entered in the register, for messages whose wParam or lParam is an
// address of this process; the address stays valid until the call returns.
LRESULT SendAddress(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return hWnd != nullptr ? AfxSendInProcess(hWnd, message, wParam, lParam) : 0;
}

LRESULT SendPlain(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return hWnd != nullptr ? ::SendMessageA(hWnd, message, wParam, lParam) : 0;
}

}  // namespace

UINT CVelListCtrlBase::DragDataMessage()
{
    static const UINT id = AfxRegisterWindowMessage("Compile Drag Data");
    return id;
}

BOOL CVelListCtrlBase::ReadTickedItem(HWND hWndReceiver, WPARAM wParam, LPARAM lParam, LVITEMA* pItem)
{
    if (pItem == nullptr || lParam == 0 || !AfxCameFromThisProcess(hWndReceiver, DragDataMessage(), wParam, lParam))
        return FALSE;
    *pItem = *reinterpret_cast<const LVITEMA*>(lParam);
    pItem->pszText = nullptr;
    return TRUE;
}

CVelListCtrlBase::~CVelListCtrlBase() { FreeOwnRecords(); }

void CVelListCtrlBase::FreeOwnRecords() { FreeRecords(m_records); }

void CVelListCtrlBase::FreeRecords(CPtrArray& records)
{
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        delete static_cast<VelListRecord*>(records[i]);
    records.RemoveAll();
}

HWND CVelListCtrlBase::ParentHandle() const { return m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr; }

HWND CVelListCtrlBase::GrandparentHandle() const
{
    HWND hParent = ParentHandle();
    return hParent != nullptr ? ::GetParent(hParent) : nullptr;
}

// ---- Kinds and images.

void CVelListCtrlBase::BuildImages(UINT nBitmapID, COLORREF crMask)
{
    // The control must not destroy the list it is lent: this object owns it.
    ModifyStyle(0, LVS_SHAREIMAGELISTS);
    ::SendMessageA(m_hWnd, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    m_imageList.DeleteImageList();
    m_imageList.Create(nBitmapID, kImageWidth, 1, crMask);
    SetImageList(&m_imageList, LVSIL_SMALL);
}

void CVelListCtrlBase::SetListType(BYTE nKind)
{
    m_nListType = nKind;
    if (m_hWnd == nullptr)
        return;
    switch (nKind) {
    case 18:
    case 19:
        BuildImages(kTickBitmap, RGB(255, 255, 255));
        break;
    case 20:
        BuildImages(kItemBitmap, kImageMask);
        SetExtendedStyle(LVS_EX_FULLROWSELECT);
        break;
    case 21:
    case 22:
        BuildImages(m_nImageBitmap != 0 ? m_nImageBitmap : kItemBitmap, kImageMask);
        SetExtendedStyle(LVS_EX_FULLROWSELECT);
        break;
    default:
        BuildImages(kItemBitmap, kImageMask);
        SetExtendedStyle(LVS_EX_HEADERDRAGDROP);
        break;
    }
}

int CVelListCtrlBase::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1)
        return -1;
    if (m_imageList.GetSafeHandle() == nullptr) {
        m_imageList.Create(kTickBitmap, kImageWidth, 1, RGB(255, 0, 0));  // kept, not lent to the control
        SetExtendedStyle(LVS_EX_HEADERDRAGDROP);
    }
    return 0;
}

void CVelListCtrlBase::OnDestroy()
{
    FreeOwnRecords();
    CListCtrl::OnDestroy();
}

// ---- Ticks.

void CVelListCtrlBase::NotifyTick(int nItem)
{
    LVITEMA item = {};
    item.mask = LVIF_IMAGE | LVIF_PARAM;
    item.iItem = nItem;
    if (!GetItem(&item))
        return;
    HWND hParent = ParentHandle();
    SendAddress(hParent, DragDataMessage(), reinterpret_cast<WPARAM>(CWnd::FromHandle(hParent)),
                reinterpret_cast<LPARAM>(&item));
}

void CVelListCtrlBase::SetTick(int nItem, int bSet)
{
    LVITEMA item = {};
    item.mask = LVIF_IMAGE | LVIF_PARAM;
    item.iItem = nItem;
    if (!GetItem(&item))
        return;
    item.mask = LVIF_IMAGE;
    item.iImage = bSet < 0 ? (item.iImage == 1 ? 0 : 1) : bSet;
    SetItem(&item);
    NotifyTick(nItem);
}

int CVelListCtrlBase::CollectCheckedItems(CPtrArray& out)
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        if (!GetItem(&item) || item.iImage != 1)
            continue;
        auto* pRecord = new VelListRecord;
        pRecord->text = text;
        pRecord->value = static_cast<int32_t>(item.lParam);
        out.Add(pRecord);
    }
    return static_cast<int>(out.GetSize());
}

// ---- Mouse and keys.

void CVelListCtrlBase::OnLButtonDown(UINT, CPoint point)
{
    SendPlain(ParentHandle(), kPickMessage, 24, 0);
    if (IsTickKind(m_nListType)) {
        UINT flags = 0;
        const int item = HitTest(point, &flags);
        // Kind 19 ticks only from the tick picture; a click on the text just selects.
        const bool toggles = item >= 0 && (m_nListType == 18 ? (flags & LVHT_ONITEM) != 0
                                                             : (flags & LVHT_ONITEMICON) != 0);
        if (toggles)
            SetTick(item, -1);
    }
    Default();
}

void CVelListCtrlBase::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const int item = GetSelectionMark();
    if (item >= 0) {
        HWND hParent = ParentHandle();
        const LPARAM data = static_cast<LPARAM>(GetItemData(item));
        switch (m_nListType) {
        case 1:
        case 8: SendPlain(hParent, kPickMessage, 515, 10); break;
        case 2: SendPlain(hParent, kPickMessage, 2, data); break;
        case 4:
        case 16: {
            const CString text = GetItemText(item, 0);
            SendAddress(hParent, kPickMessage, 515, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
            break;
        }
        case 17: SendPlain(GrandparentHandle(), kPickMessage, 515, data); break;
        case 18:
        case 19: {
            LVITEMA record = {};
            record.mask = LVIF_IMAGE | LVIF_PARAM;
            record.iItem = item;
            if (GetItem(&record))
                SendAddress(hParent, DragDataMessage(), 515, reinterpret_cast<LPARAM>(&record));
            break;
        }
        case 21:
            SendPlain(hParent, kPickMessage, 515, data);
            SendPlain(hParent, WM_LBUTTONDBLCLK, nFlags, MAKELPARAM(point.x, point.y));
            break;
        case 22: SendPlain(hParent, kPickMessage, 22, data); break;
        case 23: SendPlain(hParent, kPickMessage, 23, 0); break;
        default: break;
        }
    }
    Default();
}

void CVelListCtrlBase::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_nListType == 20) {
        HWND hGrand = GrandparentHandle();
        SendAddress(hGrand, WM_KEYDOWN, nChar, reinterpret_cast<LPARAM>(CWnd::FromHandle(hGrand)));
        return;
    }
    if (IsTickKind(m_nListType)) {
        const bool ctrl = ::GetKeyState(VK_CONTROL) < 0, shift = ::GetKeyState(VK_SHIFT) < 0;
        if (nChar == VK_SPACE) {
            const int item = GetSelectionMark();
            if (item >= 0)
                SetTick(item, -1);
        } else if (nChar == 'A' && (ctrl || shift)) {
            const int count = GetItemCount();
            for (int i = 0; i < count; ++i)
                SetTick(i, ctrl ? 1 : 0);
        }
    } else if (m_nListType == 21 && (nChar < 0x20 || nChar > 0x29)) {
        CWnd* pParent = CWnd::FromHandlePermanent(ParentHandle());
        if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CView)))
            SendPlain(pParent->m_hWnd, WM_KEYDOWN, nChar, static_cast<LPARAM>((nFlags << 16) | nRepCnt));
    }
    Default();
}

void CVelListCtrlBase::OnSysKeyDown(UINT, UINT, UINT) { Default(); }

void CVelListCtrlBase::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd* pMain = AfxGetMainWnd();
    if (m_nListType == 20) {
        if (pMain != nullptr)
            SendAddress(pMain->m_hWnd, WM_CHAR, nChar, reinterpret_cast<LPARAM>(this));
        return;
    }
    if (m_nListType == 21 && pMain != nullptr) {
        CWnd* pTarget = pMain;
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(pMain))
            if (CFrameWnd* pActive = pFrame->GetActiveFrame())
                pTarget = pActive;
        SendPlain(pTarget->m_hWnd, WM_CHAR, nChar, static_cast<LPARAM>((nFlags << 16) | nRepCnt));
    }
    Default();
}

void CVelListCtrlBase::OnRButtonDown(UINT, CPoint)
{
    if (m_nListType == 20) {
        SendPlain(GrandparentHandle(), WM_RBUTTONUP, 0, 0);
        return;
    }
    Default();
}

BOOL CVelListCtrlBase::OnEraseBkgnd(CDC* pDC)
{
    if (m_nListType != 21)
        return static_cast<BOOL>(Default());
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(0, 0, 0));
    return TRUE;
}

void CVelListCtrlBase::OnMouseMove(UINT nFlags, CPoint point)
{
    const BYTE kind = m_nListType;
    if (m_bDragEnabled && (nFlags & MK_LBUTTON) && kind != 4 && kind != 16 && kind != 17 && kind != 21) {
        const int item = GetSelectionMark();
        if (item >= 0 && (GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED))
            TrackDrag(point);
    }
    Default();
    if (kind == 21 && IsWindowVisible())
        ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
}

int CVelListCtrlBase::TrackDrag(CPoint start)
{
    ::SetCapture(m_hWnd);
    HCURSOR inside = ::LoadCursorA(AfxGetModuleInstance(), MAKEINTRESOURCEA(kDragInsideCursor));
    HCURSOR outside = ::LoadCursorA(AfxGetModuleInstance(), MAKEINTRESOURCEA(kDragOutsideCursor));
    CPoint offset(0, 0);
    POINT cursor = {};
    bool isOutside = false;
    HWND hParent = ParentHandle();
    for (;;) {
        MSG msg;
        const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0)
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (::GetCapture() != m_hWnd)
            break;
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN ||
            (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        if (msg.message == WM_MOUSEMOVE) {
            ::GetCursorPos(&cursor);
            CRect window;
            GetWindowRect(&window);
            isOutside = !window.PtInRect(cursor);
            ::SetCursor(isOutside ? outside : inside);
            if (isOutside && m_nListType == 8)
                SendAddress(hParent, DragDataMessage(), 0, reinterpret_cast<LPARAM>(&cursor));
            offset = CPoint(static_cast<short>(LOWORD(msg.lParam)) - start.x, static_cast<short>(HIWORD(msg.lParam)) - start.y);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    isOutside = !window.PtInRect(cursor);
    if (isOutside && (offset.x != 0 || offset.y != 0)) {
        if (m_nListType == 8)
            SendAddress(hParent, DragDataMessage(), 1, reinterpret_cast<LPARAM>(&cursor));
    } else {
        ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    }
    return 0;
}

// ---- Selection, reflected from the parent.

BOOL CVelListCtrlBase::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY) {
        const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        if (pHdr->hwndFrom == m_hWnd && pHdr->code == LVN_ITEMCHANGED)
            OnItemChanged(reinterpret_cast<const NMLISTVIEW*>(lParam));
        return FALSE;  // the parent hears it as well
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

void CVelListCtrlBase::OnItemChanged(const NMLISTVIEW* pInfo)
{
    constexpr UINT kBoth = LVIS_SELECTED | LVIS_FOCUSED;
    if (!(pInfo->uChanged & LVIF_STATE) || pInfo->iItem < 0 || (pInfo->uNewState & kBoth) != kBoth ||
        (pInfo->uOldState & kBoth) == kBoth)
        return;
    const int item = pInfo->iItem;
    const BYTE kind = m_nListType;
    const LPARAM data = static_cast<LPARAM>(GetItemData(item));
    HWND hParent = ParentHandle();
    if (kind == 17) {
        SendPlain(GrandparentHandle(), kPickMessage, 17, data);
        return;
    }
    if (kind == 21) {
        SendPlain(hParent, kPickMessage, 21, data);
        return;
    }
    if (kind == 2 || kind == 22)
        return;
    const CString text = GetItemText(item, 0);
    WPARAM wParam = kind;
    if (kind == 4 || kind == 8)
        wParam = (static_cast<WPARAM>(static_cast<uint32_t>(data) << 16)) | kind;
    SendAddress(hParent, kPickMessage, wParam, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
}

// ---- Owner drawing.

CString CVelListCtrlBase::FitText(CDC* pDC, const CString& text, int nWidth)
{
    SIZE size = {};
    const int length = text.GetLength();
    ::GetTextExtentPoint32A(pDC->m_hDC, text, length, &size);
    if (size.cx <= nWidth)
        return text;
    // The longest prefix of whole characters that fits.
    int fits = 0;
    for (int at = 0; at < length;) {
        const int step = ::IsDBCSLeadByte(static_cast<BYTE>(text[at])) && at + 1 < length ? 2 : 1;
        ::GetTextExtentPoint32A(pDC->m_hDC, text, at + step, &size);
        if (size.cx > nWidth)
            break;
        at += step;
        fits = at;
    }
    int keep = fits <= 2 ? 1 : std::max(fits - 4, 1);
    // Never half a double-byte character.
    int whole = 0;
    for (int at = 0; at < keep;) {
        const int step = ::IsDBCSLeadByte(static_cast<BYTE>(text[at])) ? 2 : 1;
        if (at + step > keep)
            break;
        at += step;
        whole = at;
    }
    keep = std::max(whole, std::min(1, length));
    return text.Left(keep) + "...";
}

void CVelListCtrlBase::DrawItem(LPDRAWITEMSTRUCT lpDis)
{
    CDC dc;
    dc.Attach(lpDis->hDC);
    const int item = static_cast<int>(lpDis->itemID);
    CRect rc = lpDis->rcItem;
    if (lpDis->itemState & ODS_FOCUS)
        ::DrawFocusRect(lpDis->hDC, &rc);
    const int saved = ::SaveDC(lpDis->hDC);

    const int image = GetItemImage(item);
    CRect icon;
    if (!GetItemRect(item, &icon, LVIR_ICON))
        GetItemRect(0, &icon, LVIR_ICON);
    HIMAGELIST hImages = GetImageList(LVSIL_SMALL);
    const bool hasImage = image >= 0 && hImages != nullptr && icon.Width() > 0;

    ::SetBkMode(lpDis->hDC, TRANSPARENT);
    HBRUSH hBack = ::CreateSolidBrush(GetBkColor());
    ::FillRect(lpDis->hDC, &rc, hBack);
    if (hasImage)
        ::ImageList_Draw(hImages, image, lpDis->hDC, rc.left, rc.top, ILD_TRANSPARENT);
    const int firstWidth = GetColumnWidth(0);
    if (lpDis->itemState & ODS_SELECTED) {
        CRect label(rc.left + (hasImage ? kImageWidth : 0), rc.top, std::min<LONG>(rc.right, rc.left + firstWidth),
                    rc.bottom);
        HBRUSH hFrame = ::CreateSolidBrush(kSelectedFrame);
        ::FrameRect(lpDis->hDC, &label, hFrame);
        ::DeleteObject(hFrame);
        if (hasImage)
            ::ImageList_Draw(hImages, image, lpDis->hDC, rc.left, rc.top, ILD_TRANSPARENT);
    } else {
        ::FillRect(lpDis->hDC, &rc, hBack);
        if (hasImage)
            ::ImageList_Draw(hImages, image, lpDis->hDC, rc.left, rc.top, ILD_TRANSPARENT);
    }
    ::DeleteObject(hBack);

    const COLORREF earlier = ::GetTextColor(lpDis->hDC);
    const bool hot = item == GetHotItem();
    int left = rc.left;
    for (int col = 0;; ++col) {
        const CString text = GetItemText(item, col);
        if (text.IsEmpty())
            break;
        const int margin = col == 0 ? 4 : 6;
        int available = GetColumnWidth(col) - margin;
        if (col == 0 && hasImage) {
            // The text starts at the picture's edge.
            available -= icon.Width();
            left += icon.Width();
        }
        const CString shown = FitText(&dc, text, available);
        ::SelectClipRgn(lpDis->hDC, nullptr);
        ::IntersectClipRect(lpDis->hDC, left, rc.top, left + available + margin, rc.bottom);
        ::SetTextColor(lpDis->hDC, col > 0 && hot ? earlier : GetTextColor());
        ::TextOutA(lpDis->hDC, left + margin, rc.top + 2, shown, shown.GetLength());
        left += available + margin;
    }
    ::RestoreDC(lpDis->hDC, saved);
    dc.Detach();
}
