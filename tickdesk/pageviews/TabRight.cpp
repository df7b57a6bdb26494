/*
 * Runs the vertical tab column beside the right-hand panels, with each tab's key holding its panel
 * id. SetStock is the main entry: on a new page kind or market group it hides the old panels,
 * drops their tabs, adds those ChooseRightPanels lists and tells the owner. The measuring methods
 * share one cell height and gap with DrawTabs, so column size, scroll range and painted cells
 * agree. DrawTabs also records each tab's rectangle, and DrawCell relies on it.
 */
#include "tickdesk/pageviews/TabRight.h"
#include "shared/market/SeamRegistry.h"
#include <algorithm>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "tickdesk/pageviews/TabItem.h"

IMPLEMENT_DYNCREATE(CTabRight, CVelCoolTab)

namespace {
RightIeOnlyReader g_ieOnly = nullptr;
constexpr COLORREF kBandColour = 0xBEA488;
constexpr COLORREF kDarkBackground = 0x484848;
constexpr COLORREF kLightBackground = 0xFFFFFF;
constexpr COLORREF kSelectedFill = 0xC8D0D4;
constexpr COLORREF kSeparator = 0x808080;
constexpr int kBandWidth = 2;   // the band along the edge that faces the panel
constexpr int kTextMargin = 8;  // a caption's room left and right, as a strip tab's
}  // namespace

ZQ_SEAM(RightIeOnlyReader);
void SetRightIeOnlyReader(RightIeOnlyReader reader) { ZQ_SEAM_SET(RightIeOnlyReader, reader); g_ieOnly = reader; }
// Without a registered reader the option counts as off.
bool ReadRightIeOnly() { return g_ieOnly != nullptr && g_ieOnly(); }

CTabRight::CTabRight() : CVelCoolTab(kTabRightStyle)
{
    SetTabStyle(GetTabStyle() | kTabRightStripFlag);
    SetGap(kTabRightGap);
}

// Answers -1 when there is no tab at the index.
int CTabRight::GetPanelId(int index) const
{
    const TabItem* item = GetItemPtr(index);
    return item != nullptr ? item->key : -1;
}

int CTabRight::FindPanelTab(int id) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetPanelId(i) == id)
            return i;
    return -1;
}

// A panel has at most one tab: an id already present is ignored and keeps its place. The tab shows
// the brief caption.
void CTabRight::AddPanelTab(int id, int position)
{
    if (FindPanelTab(id) >= 0)
        return;
    InsertItem(0, position, GetRightPanelCaption(id, true), id);
}

// The panel ids are read from the tabs, so the windows must be hidden before the tabs are deleted.
// Without an owner only the tabs go.
void CTabRight::HidePanels()
{
    if (m_owner != nullptr)
        for (int i = 0; i < GetItemCount(); ++i)
            if (CWnd* panel = m_owner->FindPanelWindow(GetPanelId(i)); panel != nullptr && panel->GetSafeHwnd() != NULL)
                panel->ShowWindow(SW_HIDE);
    DeleteAllItems();
}

int CTabRight::SetStock(BOOL indexFlag, int pageKind, MarketType market)
{
    if (pageKind == m_pageKind && (market & 0xF000) == (m_market & 0xF000))
        return 0;
    m_pageKind = pageKind;
    m_market = market;
    // The old tabs must be gone before the new ones are added, or AddPanelTab would skip ids
    // common to both lists and leave them in their old order.
    HidePanels();
    RightPanelChoice choice{};
    choice.ieOnly = ReadRightIeOnly();
    choice.indexFlag = indexFlag != FALSE;
    choice.pageKind = pageKind;
    choice.market = market;
    choice.noCost = (GetPublicData()->m_displayFlags[0] & kNoCostDisplayFlag) != 0;
    int result = 0;
    for (int id : ChooseRightPanels(choice, &result))
        AddPanelTab(id, -1);
    if (GetSafeHwnd() != NULL)
        Invalidate(TRUE);
    // Told last, when the new tabs are complete and the owner can lay out or query them.
    if (m_owner != nullptr)
        m_owner->OnPanelTabsChanged();
    return result;
}

// Sets rect to the column's size at the origin and takes that width plus one pixel off the right
// of the other rectangle. A column 24 wide costs it 25; with no tabs rect comes back empty and the
// other stays whole.
void CTabRight::AdjustRect(CRect* rect, CRect* other)
{
    if (rect == nullptr)
        return;
    CalcColumnRect(*rect);
    if (other != nullptr && !rect->IsRectEmpty())
        other->right -= rect->Width() + 1;
}

int CTabRight::GetColumnWidth() const
{
    // One full-width character is the least width, so empty or narrow captions cannot shrink the
    // column. With that at 14 and "ETF" at 21, the result is 2 + 21 + 8 = 31.
    int width = MeasureText("文").cx;
    for (int i = 0; i < GetItemCount(); ++i)
        width = std::max(width, static_cast<int>(MeasureText(GetItemPtr(i)->text).cx));
    return kBandWidth + width + kTextMargin;
}

int CTabRight::GetCellHeight()
{
    CRect bar;
    CVelCoolTab::CalcBarRect(bar);
    // When the base strip yields no bar, the height comes from the text plus a fifth: 15 becomes
    // 18.
    if (bar.IsRectEmpty()) {
        SIZE size{};
        CalcTextSize(size);
        return size.cy + size.cy / 5;
    }
    return bar.Height();
}

BOOL CTabRight::CalcColumnRect(CRect& rect)
{
    const int count = GetItemCount();
    if (count == 0) {
        rect.SetRectEmpty();
        return FALSE;
    }
    const int cell = GetCellHeight();
    // Neighbouring cells overlap by the gap, so only the first counts in full, and one pixel is
    // added because painting starts at 1. Three cells of 18 with a gap of 2 need 18 + 2 * 16 + 1 =
    // 51.
    rect.SetRect(0, 0, GetColumnWidth(), cell + (count - 1) * (cell - m_nGap) + 1);
    return TRUE;
}

int CTabRight::VisibleCells()
{
    CRect client;
    if (m_hWnd != NULL)
        GetClientRect(&client);
    const int cell = GetCellHeight();
    // At least 1, so a gap as large as the cell cannot cause a division by zero below.
    const int step = std::max(1, cell - static_cast<int>(m_nGap));
    if (client.Height() - 1 < cell)
        return 1;
    // Counts whole cells only. The height of 51 from the example in CalcColumnRect gives (51 - 1 -
    // 18) / 16 + 1 = 3.
    return (client.Height() - 1 - cell) / step + 1;
}

// Scrolls by the least amount that brings the tab into view and answers 1, or -1 for an index out
// of range. With 3 cells shown from 0, index 4 moves the first to 2. It does not repaint.
int CTabRight::EnsureVisible(int index)
{
    const int count = GetItemCount();
    if (index < 0 || index >= count)
        return -1;
    const int shown = VisibleCells();
    if (index < m_nFirstVisible)
        m_nFirstVisible = static_cast<int16_t>(index);
    else if (index >= m_nFirstVisible + shown)
        m_nFirstVisible = static_cast<int16_t>(index - shown + 1);
    // Also pulls the column back when fewer tabs or a taller window would leave unused room below
    // the last one.
    m_nFirstVisible = static_cast<int16_t>(std::clamp<int>(m_nFirstVisible, 0, std::max(0, count - shown)));
    return 1;
}

void CTabRight::DrawTabs(CDC* pDC)
{
    if (pDC == nullptr || m_hWnd == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* font = GetStripFont();
    // The old font is kept only when one was selected, and is put back at the end.
    const HGDIOBJ oldFont = font != nullptr ? ::SelectObject(pDC->GetSafeHdc(), font->GetSafeHandle()) : NULL;
    const COLORREF background = (m_nStyle & kTabDark) != 0 ? kDarkBackground : kLightBackground;
    pDC->FillSolidRect(&client, background);
    if (m_look.advancedLook == 1)
        FillVerticalGradient(pDC->GetSafeHdc(), client, m_look.backgroundTop, m_look.backgroundBottom);
    // The band faces the panel, as a bottom strip's faces the content above it.
    CRect band(client.left, client.top, client.left + kBandWidth, client.bottom);
    pDC->FillSolidRect(&band, kBandColour);
    // The frame's left, top and bottom lines fall outside the client area; only its right line
    // shows, as a black edge on the band's second column.
    CRect bandFrame(band.left - 1, band.top - 1, band.right, band.bottom + 1);
    pDC->Draw3dRect(&bandFrame, 0x000000, 0x000000);

    const int count = GetItemCount();
    // The limit is at least 1, so with no tabs a first index of 0 still counts as valid.
    if (m_nFirstVisible < 0 || m_nFirstVisible >= std::max(count, 1))
        m_nFirstVisible = 0;
    const int cell = GetCellHeight();
    const int step = std::max(1, cell - static_cast<int>(m_nGap));
    // A window no wider than the band has no room for cells.
    m_bPagesHidden = client.Width() <= kBandWidth && count > 0;
    int top = client.top + 1;
    for (int i = 0; i < count; ++i) {
        TabItem* tab = m_pageTabs[static_cast<size_t>(i)];
        if (m_bPagesHidden || i < m_nFirstVisible || top >= client.bottom) {
            // An empty rectangle marks a tab as not painted; the emphasis pass below skips such
            // tabs.
            tab->rect.SetRectEmpty();
            continue;
        }
        tab->rect.SetRect(band.right, top, client.right, top + cell);
        // A cell cut off by the lower edge is still drawn, although VisibleCells does not count
        // it.
        DrawCell(pDC, tab, false);
        top += step;
    }
    // The selected and then the hovered tab once more, on top of their neighbours.
    for (int index : {static_cast<int>(m_nSelection), static_cast<int>(m_nHover)})
        if (index >= 0 && index < count && !m_pageTabs[static_cast<size_t>(index)]->rect.IsRectEmpty())
            DrawCell(pDC, m_pageTabs[static_cast<size_t>(index)], true);
    if (oldFont != NULL)
        ::SelectObject(pDC->GetSafeHdc(), oldFont);
    pDC->SetBkMode(oldMode);
}

// Needs tab->rect set by DrawTabs. The plain form draws only a separator and the text over the
// background already there.
void CTabRight::DrawCell(CDC* pDC, TabItem* tab, bool emphasised)
{
    const CRect rc = tab->rect;
    COLORREF textColour = emphasised ? 0x0000FF : 0xE9F3F7;
    if (emphasised && m_look.advancedLook == 1) {
        FillVerticalGradient(pDC->GetSafeHdc(), rc, m_look.selectedTop, m_look.selectedBottom);
        textColour = 0x000000;
    } else if (emphasised) {
        CRect frame = rc;
        frame.top -= 1;
        pDC->Draw3dRect(&frame, 0x000000, 0x000000);
        // Open towards the band, so the chosen tab reads as joined to its panel.
        CRect inside = frame;
        inside.DeflateRect(1, 1);
        // With the band at 0 to 2 the frame starts at 2 and the deflated fill at 3; moving it to 1
        // covers both the frame's left line and the band's black edge.
        inside.left -= kBandWidth;
        pDC->FillSolidRect(&inside, kSelectedFill);
    } else if (rc.Width() > 4) {
        pDC->FillSolidRect(rc.left + 2, rc.bottom - 1, rc.Width() - 4, 1, kSeparator);
    }
    const CSize extent = pDC->GetTextExtent(tab->text.GetString(), tab->text.GetLength());
    // A caption wider than the cell starts at its left edge and is clipped on the right.
    const int x = rc.left + std::max(0, (rc.Width() - static_cast<int>(extent.cx)) / 2);
    const int y = rc.top + (rc.Height() - static_cast<int>(extent.cy)) / 2;
    const COLORREF old = pDC->SetTextColor(textColour);
    ::ExtTextOutA(pDC->GetSafeHdc(), x, y, ETO_CLIPPED, &rc, tab->text.GetString(),
                  static_cast<UINT>(tab->text.GetLength()), nullptr);
    pDC->SetTextColor(old);
}
