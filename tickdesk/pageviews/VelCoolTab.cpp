#include "tickdesk/pageviews/VelCoolTab.h"
#include <algorithm>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/BufferDC.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/PaintDC.h"
#include "shared/market/ScreenProbes.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/TabButton.h"
#include "tickdesk/pageviews/ZqBaseView.h"
#include "tickdesk/pageviews/ZqListBoxIndex.h"

IMPLEMENT_DYNCREATE(CVelCoolTab, CWnd)

BEGIN_MESSAGE_MAP(CVelCoolTab, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_TIMER()
    ON_COMMAND_RANGE(1200, 1210, OnButtonCommand)
    ON_COMMAND_RANGE(27870, 27882, OnItemCommandRange)
END_MESSAGE_MAP()

namespace {

constexpr int16_t kDefaultFontId = 2008;  // "Tab标签文本"
constexpr COLORREF kBandColour = 0xBEA488;
constexpr uint32_t kCategoryTabFlag = 0x10000000;
constexpr uint32_t kExtendedMarketMenu = 0x100000;
constexpr uint32_t kReselectable = 0x2000;

int (*g_lowResolutionProbe)() = &IsLowResolutionScreen;

// A screen-compatible DC with the strip's font, for measuring outside a paint.
class MeasureDC : public CDC {
public:
    explicit MeasureDC(CFont* pFont)
    {
        HDC screen = ::GetDC(NULL);
        Attach(::CreateCompatibleDC(screen));
        ::ReleaseDC(NULL, screen);
        if (pFont != nullptr)
            m_old = ::SelectObject(GetSafeHdc(), pFont->GetSafeHandle());
    }
    ~MeasureDC() override
    {
        if (m_old != NULL)
            ::SelectObject(GetSafeHdc(), m_old);
        ::DeleteDC(Detach());
    }

private:
    HGDIOBJ m_old = NULL;
};

struct ButtonRow {
    UINT id;
    uint32_t shownBy;  // 0: never shown
    int icon;          // -1: a caption
    LPCSTR caption;
    int widthInChars;  // 0 with an icon: the size below
};

// In the order the buttons are made and laid out from the right edge.
constexpr ButtonRow kButtons[CVelCoolTab::kButtonCount] = {
    {1202, kTabShowList, 2, "", 1},     {1201, 0, 4, "", 0},           {1203, kTabShow1203, 10, "", 0},
    {1204, kTabShowPages, -1, "页面", 4}, {1205, kTabShowOrder, -1, "下单", 3},
    {1206, kTabShowMobile, -1, "手机炒股", 5}, {1208, kTabShowSettings, -1, "设置", 3},
};

struct MarketTabRow {
    uint32_t flag;
    bool category;
    LPCSTR text;
    int32_t symbol;
};

constexpr MarketTabRow kMarketTabs[] = {
    {0x1, true, "沪深", -1},          {0x2, true, "港股", -1},          {0x8, true, "期货", -1},
    {0x10, true, "外汇", -1},         {0x20, true, "板块", -1},         {0x40, true, "自定", -1},
    {0x80, true, "排名", -1},         {0x1000, true, "^", -1},          {0x2000000, true, "指标", -1},
    {0x4000000, true, "模板", -1},    {0x4000, false, "操", 43},        {0x400000, false, "原", 45},
    {0x200000, false, "大", 102},     {0x2000, false, "关", 49},
};

// The pictures of the buttons: 11 images of 9 x 9 on the mask colour; 2 the tab list, 4 a
// drop-down arrow, 10 a grid.
void PaintButtonImages(HDC dc)
{
    RECT all{0, 0, 99, 9};
    HBRUSH mask = ::CreateSolidBrush(0xFF00FF);
    ::FillRect(dc, &all, mask);
    ::DeleteObject(mask);
    HBRUSH ink = ::CreateSolidBrush(0x000000);
    auto box = [&](int image, int l, int t, int r, int b) {
        RECT rc{image * 9 + l, t, image * 9 + r, b};
        ::FillRect(dc, &rc, ink);
    };
    for (int y : {1, 4, 7})
        box(2, 1, y, 8, y + 1);
    for (int row = 0; row < 4; ++row)
        box(4, 1 + row, 2 + row, 8 - row, 3 + row);
    for (int y : {1, 4, 7})
        box(10, 1, y, 8, y + 1);
    for (int x : {1, 4, 7})
        box(10, x, 1, x + 1, 8);
    ::DeleteObject(ink);
}

}  // namespace

void CVelCoolTab::SetLowResolutionProbe(int (*probe)()) { g_lowResolutionProbe = probe != nullptr ? probe : &IsLowResolutionScreen; }

CVelCoolTab::CVelCoolTab(uint32_t style)
    : m_nSelection(-1), m_nHover(-1), m_nFirstVisible(0), m_nStyle(style), m_currentStock{}, m_nRows(2), m_nGap(6),
      m_nChildWidth(0), m_pFontItem(GetPublicData()->FindFontItem(kDefaultFontId)), m_buttons{}, m_pEmbedded(nullptr),
      m_bLinkedShown(0), m_pLinked(nullptr)
{
    m_look.Load();
}

CVelCoolTab::~CVelCoolTab()
{
    if (m_hWnd != NULL)
        DestroyWindow();
    DeleteGroup(m_categoryTabs);
    DeleteGroup(m_pageTabs);
    DeleteGroup(m_buttonTabs);
    for (TabButton*& button : m_buttons) {
        delete button;
        button = nullptr;
    }
    m_childWindows.clear();
    m_pListBox.reset();
    m_ownedObjects.clear();
    delete m_pLinked;
    m_pLinked = nullptr;
}

void CVelCoolTab::DeleteGroup(std::vector<TabItem*>& group)
{
    for (TabItem* item : group)
        delete item;
    group.clear();
}

CVelCoolTab* CVelCoolTab::CreateVelCoolTab(CWnd* pParent, uint32_t style)
{
    auto* pStrip = new CVelCoolTab(style);
    if (!pStrip->Create(pParent, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, static_cast<UINT>(-1)) ||
        pStrip->m_hWnd == NULL) {
        delete pStrip;
        return nullptr;
    }
    return pStrip;
}

CFont* CVelCoolTab::GetStripFont() const { return m_pFontItem != nullptr ? m_pFontItem->font : nullptr; }

BOOL CVelCoolTab::Create(CWnd* pParent, DWORD dwStyle, UINT nID)
{
    const BOOL ok = CWnd::Create(nullptr, nullptr, dwStyle, CRect(0, 0, 0, 0), pParent, nID);
    if (!ok)
        return ok;
    if ((m_nStyle & kTabListBoxMode) != 0 && m_pListBox != nullptr)
        m_pListBox->ShowWindow(SW_SHOW);
    MeasureDC dc(GetStripFont());
    CreateButtons(&dc);
    return ok;
}

void CVelCoolTab::CreateButtons(CDC* pDC)
{
    if (m_imageList.GetSafeHandle() == nullptr && m_imageList.Create(9, 9, ILC_COLOR24 | ILC_MASK, 11, 11)) {
        CBitmap pictures;
        CDC* pScreen = pDC;
        if (pictures.CreateCompatibleBitmap(pScreen, 99, 9)) {
            HDC memory = ::CreateCompatibleDC(pDC->GetSafeHdc());
            HGDIOBJ old = ::SelectObject(memory, pictures.GetSafeHandle());
            PaintButtonImages(memory);
            ::SelectObject(memory, old);
            ::DeleteDC(memory);
            m_imageList.Add(&pictures, 0xFF00FF);
        }
    }
    const CSize wen = pDC->GetTextExtent("文", 2);
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonRow& row = kButtons[i];
        CSize desired(wen.cx * row.widthInChars, wen.cy);
        if (row.id == 1201)
            desired = CSize(0, 0);
        else if (row.id == 1203)
            desired = CSize(20, 20);
        auto* pButton = new TabButton(row.id, row.caption, desired);
        HICON icon = row.icon >= 0 ? ::ImageList_GetIcon(m_imageList.GetSafeHandle(), row.icon, ILD_NORMAL) : NULL;
        if (!pButton->Create(this, icon)) {
            delete pButton;
            continue;
        }
        m_buttons[i] = pButton;
        if (row.shownBy != 0 && (m_nStyle & row.shownBy) != 0) {
            pButton->ShowWindow(SW_SHOW);
            m_childWindows.push_back(pButton);
        }
    }
}

TabButton* CVelCoolTab::GetButton(UINT id) const
{
    for (TabButton* button : m_buttons) {
        if (button != nullptr && button->GetId() == id)
            return button;
    }
    return nullptr;
}

int CVelCoolTab::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    return 0;
}

void CVelCoolTab::OnDestroy()
{
    m_childWindows.clear();
    CWnd::OnDestroy();
}

void CVelCoolTab::UpdateFont()
{
    CFont* pFont = GetStripFont();
    if (m_hWnd == NULL || pFont == nullptr)
        return;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), TRUE);
    if (IsWindowVisible()) {
        m_nFirstVisible = 0;
        EnsureVisible(m_nSelection);
    }
}

int CVelCoolTab::SetListBoxMode(BOOL bOn)
{
    if (bOn)
        m_nStyle |= kTabListBoxMode;
    else
        m_nStyle &= ~static_cast<uint32_t>(kTabListBoxMode);
    if (m_pListBox != nullptr) {
        m_pListBox->ShowWindow(bOn ? SW_SHOW : SW_HIDE);
        return 1;
    }
    if (!bOn)
        return 0;
    auto pList = std::make_unique<CZqListBoxIndex>();
    if (m_hWnd == NULL || !pList->Create(0x50300110, CRect(0, 0, 0, 0), this, kListBoxId))
        return 0;
    m_pListBox = std::move(pList);
    return 1;
}

BOOL CVelCoolTab::IsListBoxMode() const { return (m_nStyle & kTabListBoxMode) != 0 && m_pListBox != nullptr; }

void CVelCoolTab::SetLinkedStrip(CVelCoolTab* pLinked)
{
    if (pLinked == m_pLinked)
        return;
    delete m_pLinked;
    m_pLinked = pLinked;
}

void CVelCoolTab::ShowLinkedStrip(BOOL bShow, CWnd* pPage)
{
    if (m_pLinked == nullptr)
        return;
    m_bLinkedShown = bShow ? 1 : 0;
    if (m_pLinked->m_hWnd != NULL) {
        if ((m_pLinked->IsWindowVisible() != FALSE) != (bShow != FALSE))
            m_pLinked->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        m_pLinked->EnableWindow(bShow);
    }
    // The page lays its panes out again around the strips (no rectangle: its own).
    if (pPage != nullptr && pPage->IsKindOf(RUNTIME_CLASS(CZqBaseView)))
        static_cast<CZqBaseView*>(pPage)->Relayout(0, 0, 0, 0, -1);
}

// --- Items

int CVelCoolTab::GetItemCount() const
{
    if (IsListBoxMode())
        return m_pListBox->GetCount();
    return static_cast<int>(m_pageTabs.size());
}

TabItem* CVelCoolTab::GetItemPtr(int index) const
{
    if (IsListBoxMode() || index < 0 || index >= static_cast<int>(m_pageTabs.size()))
        return nullptr;
    return m_pageTabs[static_cast<size_t>(index)];
}

BOOL CVelCoolTab::GetItem(int index, TCITEMA* pItem) const
{
    if (pItem == nullptr)
        return FALSE;
    if (IsListBoxMode()) {
        if (index < 0 || index >= m_pListBox->GetCount())
            return FALSE;
        if ((pItem->mask & TCIF_PARAM) != 0)
            pItem->lParam = static_cast<LPARAM>(m_pListBox->GetItemData(index));
        return TRUE;
    }
    const TabItem* pTab = GetItemPtr(index);
    if (pTab == nullptr)
        return FALSE;
    if ((pItem->mask & TCIF_TEXT) != 0 && pItem->pszText != nullptr && pItem->cchTextMax > 0) {
        // Cut to the buffer on a character boundary.
        const int limit = std::min(pTab->text.GetLength(), pItem->cchTextMax - 1);
        int n = 0;
        while (n < limit) {
            const int step = ::IsDBCSLeadByteEx(936, static_cast<BYTE>(pTab->text[n])) ? 2 : 1;
            if (n + step > limit)
                break;
            n += step;
        }
        std::memcpy(pItem->pszText, pTab->text.GetString(), static_cast<size_t>(n));
        pItem->pszText[n] = '\0';
    }
    if ((pItem->mask & TCIF_IMAGE) != 0)
        pItem->iImage = pTab->key;
    if ((pItem->mask & TCIF_PARAM) != 0)
        pItem->lParam = reinterpret_cast<LPARAM>(pTab->data);
    return TRUE;
}

BOOL CVelCoolTab::SetItem(int index, const TCITEMA* pItem)
{
    TabItem* pTab = GetItemPtr(index);
    if (pTab == nullptr || pItem == nullptr)
        return FALSE;
    if ((pItem->mask & TCIF_PARAM) != 0)
        pTab->data = reinterpret_cast<void*>(pItem->lParam);
    if ((pItem->mask & TCIF_TEXT) != 0) {
        pTab->text = pItem->pszText != nullptr && pItem->pszText[0] != '\0' ? CString(pItem->pszText) : CString("未知");
        if (m_hWnd != NULL)
            Invalidate(FALSE);
    }
    if ((pItem->mask & TCIF_IMAGE) != 0)
        pTab->key = pItem->iImage;
    return TRUE;
}

int CVelCoolTab::InsertItem(uint32_t flags, int index, LPCSTR text, int32_t key, void* data, int16_t value)
{
    if (IsListBoxMode()) {
        m_pListBox->AddItem(data, text);
        return m_pListBox->GetCount() - 1;
    }
    auto* pTab = new TabItem;
    pTab->key = key;
    pTab->data = data;
    pTab->userValue = value;
    pTab->text.Format("%s", text != nullptr ? text : "");
    // Buttons keep their style word too: its drop-down bit says how the button draws.
    pTab->flags = flags;
    if ((flags & kCategoryTabFlag) != 0) {
        if (HasTabKeyText(key, text)) {
            delete pTab;
            return 0;
        }
        m_categoryTabs.push_back(pTab);
        return static_cast<int>(m_categoryTabs.size()) - 1;
    }
    const int count = static_cast<int>(m_pageTabs.size());
    if (index < 0 || index > count)
        index = count;
    m_pageTabs.insert(m_pageTabs.begin() + index, pTab);
    return index;
}

BOOL CVelCoolTab::DeleteItem(int index)
{
    if (GetItemPtr(index) == nullptr)
        return FALSE;
    delete m_pageTabs[static_cast<size_t>(index)];
    m_pageTabs.erase(m_pageTabs.begin() + index);
    // The selection and hover stay on the tabs they named.
    if (m_nSelection == index)
        m_nSelection = -1;
    else if (m_nSelection > index)
        --m_nSelection;
    if (m_nHover >= index)
        m_nHover = -1;
    if (m_nFirstVisible >= static_cast<int>(m_pageTabs.size()))
        m_nFirstVisible = 0;
    if (m_hWnd != NULL)
        Invalidate(FALSE);
    return TRUE;
}

void CVelCoolTab::DeleteAllItems()
{
    if (IsListBoxMode()) {
        m_pListBox->ClearItems();
        return;
    }
    DeleteGroup(m_pageTabs);
    m_nSelection = -1;
    m_nHover = -1;
    m_nFirstVisible = 0;
    m_nStyle &= ~static_cast<uint32_t>(kTabOverflowLeft | kTabOverflowRight);
    if (m_hWnd != NULL)
        Invalidate(FALSE);
}

int CVelCoolTab::GetCurSel() const
{
    if (IsListBoxMode())
        return m_pListBox->GetCurSel();
    return m_nSelection;
}

void CVelCoolTab::DeleteCategoryItems()
{
    DeleteGroup(m_categoryTabs);
    if (m_hWnd != NULL)
        Invalidate(FALSE);
}

int CVelCoolTab::SetCurSel(int index, BOOL bForce)
{
    if (IsListBoxMode()) {
        m_pListBox->SetCurSel(index);
        return index;
    }
    if (index < -1 || index >= static_cast<int>(m_pageTabs.size()))
        return -1;
    if (index == m_nSelection && !bForce)
        return -1;
    m_nSelection = static_cast<int16_t>(index);
    EnsureVisible(index);
    return index;
}

int CVelCoolTab::FindItemByData(const void* data) const
{
    for (size_t i = 0; i < m_pageTabs.size(); ++i) {
        if (m_pageTabs[i]->data == data)
            return static_cast<int>(i);
    }
    return -1;
}

int CVelCoolTab::FindItemByText(LPCSTR text) const
{
    for (size_t i = 0; i < m_pageTabs.size(); ++i) {
        if (m_pageTabs[i]->text.CompareNoCase(text != nullptr ? text : "") == 0)
            return static_cast<int>(i);
    }
    return -1;
}

BOOL CVelCoolTab::HasTabKey(int32_t key) const
{
    for (const auto* group : {&m_categoryTabs, &m_buttonTabs}) {
        for (const TabItem* pTab : *group) {
            if (pTab->key == key)
                return TRUE;
        }
    }
    return FALSE;
}

BOOL CVelCoolTab::HasTabKeyText(int32_t key, LPCSTR text) const
{
    for (const auto* group : {&m_categoryTabs, &m_buttonTabs}) {
        for (const TabItem* pTab : *group) {
            if (pTab->key == key && pTab->text.CompareNoCase(text != nullptr ? text : "") == 0)
                return TRUE;
        }
    }
    return FALSE;
}

void CVelCoolTab::AddMarketTabs(uint32_t flags, CObject* pObject)
{
    for (const MarketTabRow& row : kMarketTabs) {
        const auto key = static_cast<int32_t>(row.flag);
        if ((flags & row.flag) == 0 || HasTabKey(key))
            continue;
        auto* pTab = new TabItem;
        pTab->key = key;
        pTab->text = row.text;
        pTab->symbol = row.symbol;
        if (row.flag == 0x1 && (flags & kExtendedMarketMenu) != 0)
            pTab->flags = kExtendedMarketMenu;
        (row.category ? m_categoryTabs : m_buttonTabs).push_back(pTab);
        const bool registers = row.flag == 0x400000 || row.flag == 0x200000;
        const auto slot = static_cast<uint16_t>(key & 0xFFFF);
        if (registers && pObject != nullptr && m_ownedObjects.find(slot) == m_ownedObjects.end()) {
            m_ownedObjects[slot].reset(pObject);
            pObject = nullptr;
        }
    }
    // An object that no tab registered stays its giver's.
}

void CVelCoolTab::AddLinkTab(uint32_t flags, LPCSTR text, LPCSTR link)
{
    auto* pTab = new TabItem;
    pTab->flags = flags;
    pTab->key = kLinkTabKey;
    pTab->text = text != nullptr ? text : "";
    pTab->link = link != nullptr ? link : "";
    m_categoryTabs.push_back(pTab);
}

BOOL CVelCoolTab::SetTabTextByKey(int32_t key, LPCSTR text)
{
    for (auto* group : {&m_categoryTabs, &m_buttonTabs}) {
        for (TabItem* pTab : *group) {
            if (pTab->key == key) {
                pTab->text = text != nullptr ? text : "";
                if (m_hWnd != NULL)
                    Invalidate(FALSE);
                return TRUE;
            }
        }
    }
    return FALSE;
}

int CVelCoolTab::TrackItemMenu(TabItem*, int start, int end)
{
    const int count = GetItemCount();
    if (start < 0)
        start = 0;
    if (end < 0 || end > count)
        end = count;
    CVelMenu menu;
    if (start >= end || !menu.CreatePopupMenu())
        return 0;
    const int selection = GetCurSel();
    for (int i = start; i < end; ++i) {
        CString text;
        const TabItem* pTab = GetItemPtr(i);
        text.Format("%i、%s", i + 1, pTab != nullptr ? pTab->text.GetString() : "");
        menu.AppendMenu(MF_STRING | (i == selection ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1), text);
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const int command = static_cast<int>(
        menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, cursor.x, cursor.y, this));
    if (command > 0) {
        if (IsListBoxMode())
            m_pListBox->SetCurSel(command - 1);
        else
            m_nSelection = static_cast<int16_t>(command - 1);
        EnsureVisible(command - 1);
    }
    return command;
}

// --- Sizes and layout

int CVelCoolTab::TextWidth(CDC* pDC, const CString& text) const
{
    return pDC->GetTextExtent(text.GetString(), text.GetLength()).cx;
}

CSize CVelCoolTab::MeasureText(const CString& text) const
{
    MeasureDC dc(GetStripFont());
    return dc.GetTextExtent(text.GetString(), text.GetLength());
}

void CVelCoolTab::CalcTextSize(SIZE& size)
{
    if (IsListBoxMode()) {
        size.cx = size.cy = -1;
        return;
    }
    MeasureDC dc(GetStripFont());
    const CSize a = dc.GetTextExtent("A", 1);
    int h = a.cy + 4;
    const int limit = g_lowResolutionProbe() ? 9 : 12;
    if ((m_nStyle & kTabTwoRows) != 0 && static_cast<int>(m_pageTabs.size()) > limit) {
        m_nRows = 2;
        h = h / 2 + 2 * h;
    } else {
        m_nRows = 1;
        h = h + h / 4;
    }
    if (m_bLinkedShown && m_pLinked != nullptr) {
        SIZE linked{};
        m_pLinked->CalcTextSize(linked);
        if (linked.cy > 0)
            h += linked.cy;
    }
    size.cx = a.cx + 1;
    size.cy = h;
}

BOOL CVelCoolTab::CalcBarRect(CRect& rect)
{
    if (m_categoryTabs.empty() && m_pageTabs.empty() && m_buttonTabs.empty()) {
        rect.SetRectEmpty();
        return FALSE;
    }
    SIZE size{};
    CalcTextSize(size);
    rect.SetRect(0, 0, size.cx, size.cy + size.cy / 5);
    return TRUE;
}

int CVelCoolTab::GetButtonsWidth(CDC* pDC)
{
    int width = 0;
    for (const TabItem* pTab : m_buttonTabs)
        width += TextWidth(pDC, pTab->text) + 12;
    return width + m_nChildWidth + 4;
}

void CVelCoolTab::LayoutChildWindows()
{
    if (m_hWnd == NULL || m_childWindows.empty())
        return;
    CRect band;
    GetClientRect(&band);
    if ((m_nStyle & kTabAtTop) != 0) {
        band.top += 2;
        band.bottom -= 3;
    } else {
        band.top += 1;
        band.bottom -= 1;
    }
    int x = band.right;
    int total = 0;
    for (CWnd* pChild : m_childWindows) {
        const int w = static_cast<TabButton*>(pChild)->GetDesiredSize().cx;
        pChild->MoveWindow(x - w, band.top, w, band.Height());
        x -= w;
        total += w;
    }
    m_nChildWidth = static_cast<int16_t>(std::min(total, 0x7FFF));
}

int CVelCoolTab::EnsureVisible(int index)
{
    const int count = GetItemCount();
    if (index < 0 || index >= count || IsListBoxMode()) {
        LayoutChildWindows();
        return -1;
    }
    CRect client;
    if (m_hWnd != NULL)
        GetClientRect(&client);
    MeasureDC dc(GetStripFont());
    int right = client.right - GetButtonsWidth(&dc) - 1;
    int start = client.left + 12;
    for (const TabItem* pTab : m_categoryTabs)
        start += TextWidth(&dc, pTab->text) + 12;
    start += 16;
    if (index < m_nFirstVisible) {
        m_nFirstVisible = static_cast<int16_t>(index);
    } else {
        const bool twoRows = (m_nStyle & kTabTwoRows) != 0 && m_nRows > 0;
        const int cells = twoRows ? std::max(1, (count + 1) / m_nRows) : count;
        const int row = twoRows ? index / cells : 0;
        const int column = twoRows ? index % cells : index;
        for (int c = column; c >= 0; --c) {
            const int at = twoRows ? row * cells + c : c;
            if (at >= count)
                continue;
            right -= TextWidth(&dc, m_pageTabs[static_cast<size_t>(at)]->text) + 12;
            if (right <= start) {
                m_nFirstVisible = static_cast<int16_t>(std::max(0, std::min(c + 1, count - 1)));
                break;
            }
        }
    }
    LayoutChildWindows();
    return 1;
}

void CVelCoolTab::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (IsListBoxMode()) {
        m_pListBox->MoveWindow(0, 0, cx, cy);
        return;
    }
    m_nFirstVisible = 0;
    EnsureVisible(m_nSelection);
    if (m_pEmbedded != nullptr && m_pEmbedded->m_hWnd != NULL) {
        CRect client;
        GetClientRect(&client);
        MeasureDC dc(GetStripFont());
        const int right = client.right - GetButtonsWidth(&dc) - 3;
        m_pEmbedded->MoveWindow(400, client.top + 3, std::max(0, right - 400), std::max(0, client.Height() - 5));
    }
}

// --- Mouse

int CVelCoolTab::TabFromPoint(int group, CPoint point)
{
    const std::vector<TabItem*>& tabs = group == 0 ? m_categoryTabs : group == 1 ? m_pageTabs : m_buttonTabs;
    if (group != 0 && m_bPagesHidden)
        return -1;
    const bool single = (m_nStyle & kTabTwoRows) == 0;
    int first = group == 1 && single ? std::max<int>(0, m_nFirstVisible) : 0;
    CRect client;
    GetClientRect(&client);
    for (int i = first; i < static_cast<int>(tabs.size()); ++i) {
        const CRect& rc = tabs[static_cast<size_t>(i)]->rect;
        if (group == 1 && single && rc.left > client.right)
            break;
        if (rc.PtInRect(point))
            return i;
    }
    return -1;
}

void CVelCoolTab::Notify(UINT message, WPARAM wParam, int32_t code)
{
    const HWND hParent = ::GetParent(m_hWnd);
    if (hParent == NULL)
        return;
    TabNotify record{code, this};
    SendInProcess(hParent, message, wParam, reinterpret_cast<LPARAM>(&record));
}

void CVelCoolTab::OnMouseMove(UINT, CPoint point)
{
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    const int category = TabFromPoint(0, point);
    const int page = TabFromPoint(1, point);
    const int16_t before = m_nHover;
    if (category >= 0 || page < 0) {
        m_nHover = -1;
    } else {
        m_nHover = static_cast<int16_t>(page);
        Notify(GetRegisteredMessageId(kMsgTabChangeActive),
               reinterpret_cast<WPARAM>(m_pageTabs[static_cast<size_t>(page)]), -6);
    }
    // The whole strip is repainted on every change of the hovered tab.
    if (m_nHover != before)
        Invalidate(FALSE);
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        m_bTrackingLeave = ::TrackMouseEvent(&track) != FALSE;
    }
}

void CVelCoolTab::OnMouseLeave()
{
    m_bTrackingLeave = false;
    if (m_nHover != -1) {
        m_nHover = -1;
        Invalidate(FALSE);
    }
}

void CVelCoolTab::OnLButtonDown(UINT, CPoint point)
{
    const UINT change = GetRegisteredMessageId(kMsgTabChangeActive);
    const int category = TabFromPoint(0, point);
    if (category >= 0) {
        m_categoryTabs[static_cast<size_t>(category)]->OnClick(GetParent(), -3, this);
        return;
    }
    const int button = TabFromPoint(2, point);
    if (button >= 0) {
        TabItem* pTab = m_buttonTabs[static_cast<size_t>(button)];
        if (pTab->key == 0x200000)
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        pTab->OnClick(GetParent(), -3, this);
        return;
    }
    const int page = TabFromPoint(1, point);
    if (page < 0)
        return;
    if (m_pageTabs[static_cast<size_t>(page)]->HandleDropDown(this, point) != 0)
        return;
    if (page == m_nSelection && (m_pageTabs[static_cast<size_t>(page)]->flags & kReselectable) == 0)
        return;
    m_nSelection = static_cast<int16_t>(page);
    Invalidate(FALSE);
    Notify(change, static_cast<WPARAM>(page), -1);
    Notify(change, static_cast<WPARAM>(page), -2);
}

void CVelCoolTab::OnLButtonDblClk(UINT, CPoint point)
{
    const int page = TabFromPoint(1, point);
    if (page < 0)
        return;
    m_nSelection = static_cast<int16_t>(page);
    Invalidate(FALSE);
    Notify(GetRegisteredMessageId(kMsgTabChangeActive), static_cast<WPARAM>(page), -2);
}

int CVelCoolTab::VisiblePageCount() const
{
    // The last page tab whose rectangle lay inside the page area at the last paint.
    int last = -1;
    for (int i = std::max<int>(0, m_nFirstVisible); i < static_cast<int>(m_pageTabs.size()); ++i) {
        const CRect& rc = m_pageTabs[static_cast<size_t>(i)]->rect;
        if (rc.IsRectEmpty())
            break;
        last = i;
    }
    return last;
}

void CVelCoolTab::ShowOverflowMenu(bool before)
{
    const int chosen = before ? TrackItemMenu(nullptr, 0, m_nFirstVisible)
                              : TrackItemMenu(nullptr, VisiblePageCount() + 1, -1);
    if (chosen > 0)
        Notify(GetRegisteredMessageId(kMsgTabChangeActive), static_cast<WPARAM>(chosen - 1), -1);
}

void CVelCoolTab::OnRButtonDown(UINT, CPoint point)
{
    const int category = TabFromPoint(0, point);
    if (category >= 0) {
        m_categoryTabs[static_cast<size_t>(category)]->OnClick(GetParent(), -5, this);
        return;
    }
    CRect client;
    GetClientRect(&client);
    if ((m_nStyle & kTabOverflowLeft) != 0 && m_nFirstVisible > 0 &&
        m_nFirstVisible < static_cast<int>(m_pageTabs.size())) {
        const CRect& first = m_pageTabs[static_cast<size_t>(m_nFirstVisible)]->rect;
        if (CRect(first.left - 24, first.top, first.left - 16, first.bottom).PtInRect(point)) {
            ShowOverflowMenu(true);
            return;
        }
    }
    if ((m_nStyle & kTabOverflowRight) != 0 && point.x >= client.right - 8 && point.x < client.right) {
        ShowOverflowMenu(false);
        return;
    }
    const UINT rbup = GetRegisteredMessageId(kMsgTabRightButtonUp);
    const int page = TabFromPoint(1, point);
    if (page < 0) {
        Notify(rbup, static_cast<WPARAM>(-7), -7);
        return;
    }
    const int previous = m_nSelection;
    m_nSelection = static_cast<int16_t>(page);
    Invalidate(FALSE);
    Notify(rbup, static_cast<WPARAM>(page), previous);
}



// --- Page file

void CVelCoolTab::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const int count = static_cast<int>(m_pageTabs.size());
        if (count <= 1) {
            ar << static_cast<BYTE>(0);
            return;
        }
        const bool selected = m_nSelection >= 0 && m_nSelection < count;
        ar << static_cast<BYTE>(1);
        ar << static_cast<int32_t>(count - (selected ? 1 : 0));
        for (int i = 0; i < count; ++i) {
            if (i != m_nSelection)
                m_pageTabs[static_cast<size_t>(i)]->Serialize(ar, this);
        }
        return;
    }
    BYTE present = 0;
    ar >> present;
    if (present == 0)
        return;
    int32_t count = 0;
    ar >> count;
    // An entry is at least its length byte and its view-data byte.
    if (count < 0 || static_cast<ULONGLONG>(count) > ar.GetBytesLeft() / 2)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    for (int32_t i = 0; i < count; ++i) {
        TabItem entry;
        entry.Serialize(ar, this);
    }
}
