// TabItem: one tab of a CVelCoolTab (category, page or button tab), created and deleted by
// the strip.
#pragma once
#include <cstdint>
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"

class CArchive;
class CDC;
class CVelCoolTab;
class CWnd;

// What a tab with a drop-down marker holds as its data (the report-tab owners of the table
// windows): the marker shows while it has sub-items (key 256) or a block file (key 1024).
class TabDropDownSource {
public:
    virtual ~TabDropDownSource() = default;
    virtual int GetSubItemCount() const = 0;
    virtual CString GetBlockFileName() const = 0;
    // The sub-item menu at the screen point: what the owner's open answered, 0 when cancelled.
    virtual int ShowSubItemMenu(CPoint) { return 0; }
    // The market word of a one-market tab (key 512).
    virtual uint16_t GetMarketWord() const { return 0; }
    // Key 1024 with no sub-items yet: the block file's sections become the sub-items.
    virtual void LoadBlockSubItems() {}
    // Refreshes the owner when it is a table window, after a sub-item was opened.
    virtual void RefreshOwner() {}
};

// Drawing flags of TabItem::Draw.
enum TabDrawFlags : uint32_t {
    kTabDrawEmphasised = 0x1,  // selected or hovered: drawn again in its stored rectangle
    kTabDrawShifted = 0x2,     // a button tab: one own width right of the position
    kTabDrawEqualWidth = 0x2000,
    kTabDrawTwoRowCell = 0x4000,
    kTabDrawDark = 0x8000,
};

class TabItem {
public:
    uint32_t flags = 0;  // 0x2000 reselectable, 0x100000 the extended 沪深 menu; the rest the owner's
    CRect rect;          // where it was last painted
    CString text;
    int32_t key = -1;
    void* data = nullptr;  // the owner's object, not owned
    CString link;          // link tabs (key 0x40000000)
    int32_t symbol = -1;   // icon of the shared image list instead of the text
    int16_t userValue = 0;
    int16_t markerWidth = 0;

    bool HasMarker() const;
    // The click of a category or button tab (code -3 left, -5 right): its action, then the
    // parent is told unless the tab is a link or sub-item tab. 1 when handled.
    int OnClick(CWnd* pParent, int nCode, CVelCoolTab* pStrip = nullptr);
    // 1 when the point (client coordinates of the strip) fell on the drop-down marker and
    // the sub-item menu ran; 0 leaves the click to the ordinary selection.
    int HandleDropDown(CVelCoolTab* pStrip, CPoint point);
    // Draws the tab at the running position (advancing it unless emphasised); always 1.
    int Draw(CDC* pDC, CRect& position, uint32_t drawFlags, int maxWidth, CVelCoolTab* pStrip, BOOL bCategory);
    // The text as an archive string, then a byte: 1 with the page view's own data when the
    // strip's owner writes view data for this tab.
    void Serialize(CArchive& ar, CVelCoolTab* pStrip);
};
