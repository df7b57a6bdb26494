// Painting of the tab strip: frame, category tabs, page tabs in one or two rows, button tabs.
#include <algorithm>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/BufferDC.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/PaintDC.h"
#include "tickdesk/pageviews/VelCoolTab.h"

namespace {

constexpr COLORREF kBandColour = 0xBEA488;
constexpr COLORREF kBlack = 0x000000;

void Fill(CDC* pDC, const CRect& rc, COLORREF colour) { pDC->FillSolidRect(&rc, colour); }

}  // namespace

BOOL CVelCoolTab::OnEraseBkgnd(CDC* pDC)
{
    return static_cast<BOOL>(DefWindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), 0));
}

void CVelCoolTab::OnPaint()
{
    CPaintDC paint(this);
    if (IsListBoxMode())
        return;
    CBufferDC buffer(&paint);
    DrawTabs(&buffer);
}

void CVelCoolTab::DrawTabs(CDC* pDC)
{
    if (IsListBoxMode() || pDC == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* pFont = GetStripFont();
    const HGDIOBJ oldFont = pFont != nullptr ? ::SelectObject(pDC->GetSafeHdc(), pFont->GetSafeHandle()) : NULL;
    auto restore = [&]() {
        if (oldFont != NULL)
            ::SelectObject(pDC->GetSafeHdc(), oldFont);
        pDC->SetBkMode(oldMode);
    };
    const uint32_t dark = m_nStyle & kTabDark;
    const COLORREF background = dark != 0 ? 0x484848 : 0xFFFFFF;
    const bool twoRows = (m_nStyle & kTabTwoRows) != 0;
    const bool top = (m_nStyle & kTabAtTop) != 0;
    const bool advanced = m_look.advancedLook == 1;
    CRect area = client;
    if (twoRows) {
        Fill(pDC, area, kBandColour);
        CRect inner = area;
        inner.DeflateRect(2, 2);
        Fill(pDC, inner, background);
        pDC->Draw3dRect(&inner, kBlack, kBlack);
        area = client;
        area.top += 2;
        area.bottom -= 2;
    } else if (top) {
        CRect wide = area;
        wide.right += 48;
        Fill(pDC, wide, background);
        CRect band(area.left, area.bottom - 2, area.right, area.bottom);
        Fill(pDC, band, kBandColour);
        CRect frame(band.left - 1, band.top, band.right + 1, band.bottom + 1);
        pDC->Draw3dRect(&frame, kBlack, kBlack);
        CRect edge(area.left, area.top, area.right, area.bottom - 1);
        pDC->Draw3dRect(&edge, ::GetSysColor(COLOR_GRAYTEXT), 0xFFFFFF);
        if (advanced)
            FillVerticalGradient(pDC->GetSafeHdc(), wide, m_look.backgroundTop, m_look.backgroundBottom);
        area = client;
        area.top += 2;
        area.bottom -= 2;
    } else {
        Fill(pDC, area, background);
        CRect band(area.left, area.top, area.right, area.top + 2);
        Fill(pDC, band, kBandColour);
        CRect frame(band.left - 1, band.top - 1, band.right + 1, band.bottom);
        pDC->Draw3dRect(&frame, kBlack, kBlack);
        if (advanced)
            FillVerticalGradient(pDC->GetSafeHdc(), area, m_look.backgroundTop, m_look.backgroundBottom);
        area = client;
        area.top += 2;
    }
    const int rows = std::max<int>(1, m_nRows);
    CRect firstRow = area;
    if (twoRows)
        firstRow.bottom = firstRow.top + area.Height() / rows;

    // Category tabs, the current security's code under the first.
    CRect position = twoRows ? firstRow : area;
    for (size_t i = 0; i < m_categoryTabs.size(); ++i) {
        TabItem* pTab = m_categoryTabs[i];
        pTab->Draw(pDC, position, dark, 0, this, TRUE);
        if (i == 0 && m_currentStock.type != 0) {
            const int height = pTab->rect.Height();
            CRect codeRect(pTab->rect.left, height + 3, pTab->rect.right, 2 * height + 3);
            const COLORREF oldColour = pDC->SetTextColor(FindColorOr(7, 0x00FFFF));
            CString code = m_currentStock.GetCode();
            pDC->DrawText(code, &codeRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            pDC->SetTextColor(oldColour);
        }
    }
    CRect pages = area;
    pages.left = m_categoryTabs.empty() ? area.left + 5 : position.left;
    const int buttonsWidth = GetButtonsWidth(pDC);
    pages.right = area.right - buttonsWidth;
    const int count = static_cast<int>(m_pageTabs.size());
    uint32_t pageFlags = 0;
    m_bPagesHidden = false;
    if (twoRows) {
        pages.left += 2;
        const int cells = (count + 1) / rows;
        const int cellWidth = cells > 0 ? pages.Width() / cells : 0;
        if (cells < 1 || cellWidth < 1) {
            // Nothing to lay out in cells (no page tabs, or no room for them).
            m_bPagesHidden = count > 0;
            if (m_bPagesHidden) {
                restore();
                return;
            }
        } else {
            const int rowHeight = area.Height() / rows;
            pageFlags = dark | kTabDrawTwoRowCell;
            CRect cell(pages.left, area.top, pages.right, area.top + rowHeight);
            for (int i = 0; i < count; ++i) {
                if (i == cells)
                    cell.SetRect(pages.left, area.top + rowHeight, pages.right, area.top + 2 * rowHeight);
                m_pageTabs[static_cast<size_t>(i)]->Draw(pDC, cell, pageFlags, cellWidth, this, FALSE);
            }
        }
    } else {
        if (m_nFirstVisible < 0 || (m_nStyle & kTabEqualWidth) != 0)
            m_nFirstVisible = 0;
        if ((m_nStyle & kTabEqualWidth) == 0)
            pages.left += 2 * m_nGap;
        const int share = pages.Width() / std::max(count, 1);
        if (share < 1) {
            m_bPagesHidden = true;
            for (TabItem* pTab : m_pageTabs)
                pTab->rect.SetRectEmpty();
            for (TabItem* pTab : m_buttonTabs)
                pTab->rect.SetRectEmpty();
            restore();
            return;
        }
        pageFlags = dark | (m_nStyle & kTabEqualWidth);
        CRect cell(pages.left, area.top, pages.right, area.bottom);
        for (int i = m_nFirstVisible; i < count; ++i) {
            m_pageTabs[static_cast<size_t>(i)]->Draw(pDC, cell, pageFlags, share, this, FALSE);
            if (m_nGap < 6)
                cell.left -= m_nGap;
        }
    }
    // The selected and then the hovered tab once more, on top.
    for (int index : {static_cast<int>(m_nSelection), static_cast<int>(m_nHover)}) {
        if (index < 0 || index >= count || (!twoRows && index < m_nFirstVisible))
            continue;
        CRect unused;
        m_pageTabs[static_cast<size_t>(index)]->Draw(pDC, unused, pageFlags | kTabDrawEmphasised,
                                                     twoRows ? 0 : pages.Width(), this, FALSE);
    }
    CRect buttons(area.right - buttonsWidth, area.top, area.right, twoRows ? firstRow.bottom : area.bottom);
    for (TabItem* pTab : m_buttonTabs)
        pTab->Draw(pDC, buttons, dark | kTabDrawShifted, 0, this, FALSE);
    restore();
}
