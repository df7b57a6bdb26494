// CVelCoolTab: the self-drawn tab strip. Category tabs at the left, one or two rows of page
// tabs, button tabs and push buttons at the right. It tells its parent of every selection,
// hover and click with "BCGM_ONCHANGE_ACTIVE_TAB" and "BCGM_ONRBUP_ACTIVE_TAB" (lParam a
// TabNotify record); the parent decides what a tab means. In list-box mode a list box covers
// the strip and the item calls work on it.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include "platform/classlib/ImageList.h"
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/StockKey.h"
#include "tickdesk/pageviews/CoolTabSettings.h"
#include "tickdesk/pageviews/TabItem.h"

class CArchive;
class CDC;
class CFont;
class CZqListBoxIndex;
class TabButton;
struct FontItem;

// The record of every strip notification: a negative code names the gesture.
struct TabNotify {
    int32_t code;
    CWnd* pStrip;
};

// The owner that keeps its own data with page tabs in the page file (the tabbed page view).
class TabViewDataHook {
public:
    virtual ~TabViewDataHook() = default;
    // Whether the tab's data is a page whose own record follows its text.
    virtual BOOL HasViewData(TabItem* pItem) = 0;
    virtual void WriteViewData(CArchive& ar, TabItem* pItem) = 0;
    // Reads the record that a byte 1 announced.
    virtual void ReadViewData(CArchive& ar) = 0;
};

// Style flags of a strip.
enum CoolTabStyle : uint32_t {
    kTabOverflowLeft = 0x1,
    kTabOverflowRight = 0x2,
    kTabListBoxMode = 0x1000,
    kTabEqualWidth = 0x2000,
    kTabTwoRows = 0x4000,
    kTabDark = 0x8000,
    kTabAtLeft = 0x10000,
    kTabAtTop = 0x20000,
    kTabAtRight = 0x40000,
    kTabAtBottom = 0x80000,
    kTabShowList = 0x200000,
    kTabShow1203 = 0x800000,
    kTabShowOrder = 0x1000000,
    kTabShowPages = 0x2000000,
    kTabShowMobile = 0x4000000,
    kTabShowSettings = 0x20000000,
};

class CVelCoolTab : public CWnd {
    DECLARE_DYNCREATE(CVelCoolTab)
public:
    static constexpr UINT kListBoxId = 1001;
    static constexpr int32_t kLinkTabKey = 0x40000000;
    static constexpr int kButtonCount = 7;

    explicit CVelCoolTab(uint32_t style = kTabAtBottom);
    ~CVelCoolTab() override;

    // A strip of the style as a child (id -1) of the parent; null when no window came of it.
    static CVelCoolTab* CreateVelCoolTab(CWnd* pParent, uint32_t style);

    // Hooks of the derived strips; the base answers stay.
    virtual int OwnerHookA(WPARAM a, LPARAM b, LPARAM c) { return 0; }
    virtual BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID);
    // Report-tab commands 27870-27882: categories, the tab manager, the block wizard.
    virtual void OnItemCommand(UINT nID);
    virtual int OwnerHookB(WPARAM a) { return -1; }
    virtual void OwnerHookC(WPARAM a, LPARAM b) {}
    virtual void OwnerHookD(WPARAM a, LPARAM b) {}
    virtual int OwnerHookE(WPARAM a, LPARAM b, LPARAM c) { return 0; }

    void SetStyleData(FontItem* pFontItem) { m_pFontItem = pFontItem; }
    void UpdateFont();
    int SetListBoxMode(BOOL bOn);
    BOOL IsListBoxMode() const;
    CZqListBoxIndex* GetListBox() const { return m_pListBox.get(); }
    void ShowLinkedStrip(BOOL bShow, CWnd* pPage);
    // The second strip stacked with this one (taken over).
    void SetLinkedStrip(CVelCoolTab* pLinked);
    CVelCoolTab* GetLinkedStrip() const { return m_pLinked; }
    BOOL IsLinkedStripShown() const { return m_bLinkedShown != 0; }

    // --- Items (page tabs unless said otherwise)
    int GetItemCount() const;
    TabItem* GetItemPtr(int index) const;
    BOOL GetItem(int index, TCITEMA* pItem) const;
    BOOL SetItem(int index, const TCITEMA* pItem);
    int InsertItem(uint32_t flags, int index, LPCSTR text, int32_t key = -1, void* data = nullptr, int16_t value = 0);
    BOOL DeleteItem(int index);
    void DeleteAllItems();
    // Removes the category, link and button tabs of the left list (a table window's reload).
    void DeleteCategoryItems();
    int GetCurSel() const;
    int SetCurSel(int index, BOOL bForce = FALSE);
    int FindItemByData(const void* data) const;
    int FindItemByText(LPCSTR text) const;
    BOOL HasTabKey(int32_t key) const;
    BOOL HasTabKeyText(int32_t key, LPCSTR text) const;
    // The standard category and button tabs of the flags. The object becomes the strip's (and
    // is deleted with it) when a "原" or "大" tab is added and none was registered before;
    // otherwise it stays the caller's.
    void AddMarketTabs(uint32_t flags, CObject* pObject = nullptr);
    void AddLinkTab(uint32_t flags, LPCSTR text, LPCSTR link);
    BOOL SetTabTextByKey(int32_t key, LPCSTR text);
    // A menu of the page tabs start..end-1 at the cursor; the chosen one is selected (the
    // parent is not told). The command (1 + index), 0 when cancelled.
    int TrackItemMenu(TabItem* pItem, int start, int end);
    void CalcTextSize(SIZE& size);
    BOOL CalcBarRect(CRect& rect);
    // Brings the tab into the drawn run of page tabs; -1 for no such tab.
    virtual int EnsureVisible(int index);
    void LayoutChildWindows();
    int GetButtonsWidth(CDC* pDC);
    // Group 0 category, 1 page, 2 button tabs; the index or -1.
    int TabFromPoint(int group, CPoint point);
    void Serialize(CArchive& ar);

    // --- State the owners set and read
    uint32_t GetTabStyle() const { return m_nStyle; }
    void SetTabStyle(uint32_t style) { m_nStyle = style; }
    void SetCurrentStock(const StockKey& key) { m_currentStock = key; }
    void SetGap(int16_t gap) { m_nGap = gap; }
    int GetRows() const { return m_nRows; }
    int GetHover() const { return m_nHover; }
    int GetFirstVisible() const { return m_nFirstVisible; }
    void SetEmbeddedWindow(CWnd* pWnd) { m_pEmbedded = pWnd; }
    const CoolTabSettings& GetLook() const { return m_look; }
    CoolTabSettings& GetLook() { return m_look; }
    void SetViewDataHook(TabViewDataHook* pHook) { m_pViewDataHook = pHook; }
    TabViewDataHook* GetViewDataHook() const { return m_pViewDataHook; }
    const std::vector<TabItem*>& GetCategoryTabs() const { return m_categoryTabs; }
    const std::vector<TabItem*>& GetButtonTabs() const { return m_buttonTabs; }
    TabButton* GetButton(UINT id) const;
    const std::vector<CWnd*>& GetChildWindows() const { return m_childWindows; }
    CImageList& GetImageList() { return m_imageList; }
    CFont* GetStripFont() const;
    // Draws the whole strip onto a DC of the client's size.
    virtual void DrawTabs(CDC* pDC);

    // The screen-width probe of two-row mode; tests set another.
    static void SetLowResolutionProbe(int (*probe)());

protected:
    void Notify(UINT message, WPARAM wParam, int32_t code);
    void DeleteGroup(std::vector<TabItem*>& group);
    void CreateButtons(CDC* pDC);
    int TextWidth(CDC* pDC, const CString& text) const;
    // The text's extent in the strip font, without a window.
    CSize MeasureText(const CString& text) const;
    int VisiblePageCount() const;
    void ShowOverflowMenu(bool before);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent) {}
    // The buttons' commands 1200-1210.
    afx_msg virtual void OnButtonCommand(UINT nID);
    afx_msg void OnItemCommandRange(UINT nID) { OnItemCommand(nID); }

    std::vector<TabItem*> m_categoryTabs;
    std::vector<TabItem*> m_pageTabs;
    std::vector<TabItem*> m_buttonTabs;
    std::map<uint16_t, std::unique_ptr<CObject>> m_ownedObjects;
    int16_t m_nSelection;
    int16_t m_nHover;
    int16_t m_nFirstVisible;
    uint32_t m_nStyle;
    StockKey m_currentStock;
    int16_t m_nRows;
    int16_t m_nGap;
    int16_t m_nChildWidth;
    FontItem* m_pFontItem;
    std::map<uint16_t, CString> m_commandNames;  // texts of the report-category commands
    std::unique_ptr<CZqListBoxIndex> m_pListBox;
    TabButton* m_buttons[kButtonCount];
    CImageList m_imageList;
    std::vector<CWnd*> m_childWindows;
    CWnd* m_pEmbedded;
    BYTE m_bLinkedShown;
    CVelCoolTab* m_pLinked;
    CoolTabSettings m_look;
    TabViewDataHook* m_pViewDataHook = nullptr;
    // Set while the last paint stopped before the page tabs (too narrow): no page tab lies
    // where the mouse is then.
    bool m_bPagesHidden = false;
    bool m_bTrackingLeave = false;

    DECLARE_MESSAGE_MAP()
};
