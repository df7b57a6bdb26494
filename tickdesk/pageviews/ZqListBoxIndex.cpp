#include "tickdesk/pageviews/ZqListBoxIndex.h"
#include <algorithm>
#include <cstring>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/MsgMap.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/VelCoolTab.h"

IMPLEMENT_DYNCREATE(CZqListBoxIndex, CListBox)

BEGIN_MESSAGE_MAP(CZqListBoxIndex, CListBox)
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr int16_t kColorInfoBack = 83;
constexpr int16_t kColorInfoText = 84;
constexpr int16_t kColorHighlight = 89;
constexpr int16_t kFontInfo = 2009;

void FillWith(HDC hdc, const RECT& rc, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(hdc, &rc, brush);
    ::DeleteObject(brush);
}

}  // namespace

CZqListBoxIndex::~CZqListBoxIndex()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

int CZqListBoxIndex::AddItem(const void* record, size_t length)
{
    auto copy = std::make_unique<Record>();
    copy->fill('\0');
    if (record != nullptr)
        std::memcpy(copy->data(), record, std::min(length, kRecordSize));
    if (m_hWnd == NULL)
        return -1;
    const int row = AddString("");
    if (row < 0)
        return row;
    SetItemDataPtr(row, copy.get());
    m_items.push_back(std::move(copy));
    return row;
}

int CZqListBoxIndex::AddItem(const void* record, LPCSTR text)
{
    if (record != nullptr)
        return AddItem(record, kRecordSize);
    Record made{};
    if (text != nullptr)
        std::strncpy(made.data() + kTextOffset, text, kRecordSize - kTextOffset - 1);
    return AddItem(made.data(), made.size());
}

void CZqListBoxIndex::ClearItems()
{
    if (m_hWnd != NULL)
        ResetContent();
    m_items.clear();
}

CString CZqListBoxIndex::TextOf(const Record& record)
{
    const char* text = record.data() + kTextOffset;
    const size_t room = kRecordSize - kTextOffset;
    const void* end = std::memchr(text, '\0', room);
    const size_t n = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - text) : room;
    return CString(text, static_cast<int>(n));
}

void CZqListBoxIndex::MeasureItem(LPMEASUREITEMSTRUCT lpMeasure)
{
    if (lpMeasure == nullptr)
        return;
    HDC dc = ::GetDC(NULL);
    const FontItem* font = GetPublicData()->FindFontItem(kFontInfo);
    HGDIOBJ old = font != nullptr && font->font != nullptr ? ::SelectObject(dc, font->font->GetSafeHandle()) : NULL;
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc, &metrics);
    if (old != NULL)
        ::SelectObject(dc, old);
    ::ReleaseDC(NULL, dc);
    lpMeasure->itemHeight = static_cast<UINT>(metrics.tmHeight + 4 * metrics.tmExternalLeading);
}

void CZqListBoxIndex::DrawItem(LPDRAWITEMSTRUCT lpDraw)
{
    if (lpDraw == nullptr || m_items.empty() || lpDraw->itemData == 0 ||
        lpDraw->itemData == static_cast<ULONG_PTR>(-1))
        return;
    const auto* record = reinterpret_cast<const Record*>(lpDraw->itemData);
    HDC hdc = lpDraw->hDC;
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    const CRect row(lpDraw->rcItem);
    CRect strip(row.left, row.top, row.left + 2, row.bottom);
    strip.DeflateRect(1, 1);
    FillWith(hdc, strip, FindColorOr(kColorInfoBack, 0));
    const bool selected = (lpDraw->itemState & ODS_SELECTED) != 0;
    const bool drawn = (lpDraw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0;
    if (selected && drawn)
        FillWith(hdc, row, FindColorOr(kColorHighlight, 0));
    else if (!selected && (lpDraw->itemAction & ODA_SELECT) != 0)
        FillWith(hdc, row, FindColorOr(kColorInfoBack, 0));
    const FontItem* font = GetPublicData()->FindFontItem(kFontInfo);
    HGDIOBJ oldFont = font != nullptr && font->font != nullptr ? ::SelectObject(hdc, font->font->GetSafeHandle()) : NULL;
    const COLORREF oldColour = ::SetTextColor(hdc, selected ? 0xFFFFFF : FindColorOr(kColorInfoText, 0));
    CRect textRect = row;
    textRect.left += 2;
    const CString text = TextOf(*record);
    ::DrawTextA(hdc, text.GetString(), text.GetLength(), &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SetTextColor(hdc, oldColour);
    if (oldFont != NULL)
        ::SelectObject(hdc, oldFont);
    if (selected && drawn)
        ::DrawFocusRect(hdc, &row);
    ::SetBkMode(hdc, oldMode);
}

void CZqListBoxIndex::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if ((nChar == VK_RETURN || nChar == VK_ESCAPE) && GetCurSel() >= 0)
        return;
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CZqListBoxIndex::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CListBox::OnLButtonDblClk(nFlags, point);
    const HWND hStrip = ::GetParent(m_hWnd);
    const HWND hOwner = hStrip != NULL ? ::GetParent(hStrip) : NULL;
    if (hOwner == NULL)
        return;
    TabNotify record{-1, CWnd::FromHandlePermanent(hStrip)};
    SendInProcess(hOwner, GetRegisteredMessageId(kMsgTabChangeActive), static_cast<WPARAM>(GetCurSel()),
                  reinterpret_cast<LPARAM>(&record));
}

void CZqListBoxIndex::FillClient(HDC hdc)
{
    CRect client;
    GetClientRect(&client);
    FillWith(hdc, client, FindColorOr(kColorInfoBack, 0));
}

void CZqListBoxIndex::OnPaint()
{
    if (!m_items.empty()) {
        Default();
        return;
    }
    PAINTSTRUCT ps{};
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    FillClient(hdc);
    ::EndPaint(m_hWnd, &ps);
}

BOOL CZqListBoxIndex::OnEraseBkgnd(CDC* pDC)
{
    if (pDC != nullptr)
        FillClient(pDC->GetSafeHdc());
    return TRUE;
}
