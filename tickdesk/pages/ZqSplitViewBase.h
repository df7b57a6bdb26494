// CZqSplitViewBase: the analysis unit ("分析单元") of split pages. Every pane of a split page
// holds one; the user fills it from its context menu ("插入内容") with a page view, several
// with Ctrl held (as tabs). A unit has a number, can be locked, linked to others and zoomed,
// and is saved with its page.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "tickdesk/pages/ZqTabManagerView.h"

class PageTitleStrip;

// The unit flag bits of the pane-host flag word.
enum UnitFlags : DWORD {
    kUnitFromInsert = 2,       // set on a content view made by an insert command
    kUnitTabAtTop = 8,
    kUnitTabShown = 16,
    kUnitCaptionAtTop = 32,
    kUnitCaptionShown = 64,
    kUnitShowNumbers = 256,    // the title band with the unit's number
    kUnitLinkTarget = 512,     // the unit whose links are being edited
    kUnitLinkEditing = 1024,
    kUnitLocked = 2048,
    kUnitWidthLocked = 8192,
    kUnitHeightLocked = 0x4000,
    kUnitCodeLinkage = 0x8000,
};
// Bit of the display-style word: the unit caption bars are not docked in the units.
constexpr int32_t kStyleUndockedUnitCaption = 0x40000000;
// The commands of the unit menu.
constexpr UINT kUnitCloseContent = 40508;
constexpr UINT kUnitLinkSettings = 40509;
constexpr UINT kUnitLock = 40510;
constexpr UINT kUnitLockWidth = 40511;
constexpr UINT kUnitLockHeight = 40512;
constexpr UINT kUnitCodeLinkageCommand = 40513;
constexpr UINT kUnitZoomCommand = 30197;
constexpr int kUnitTitleBandHeight = 21;

class CZqSplitViewBase;
// The link-settings dialog (template 30850) shown modally over the unit with its caption.
using LinkSettingsDialog = int (*)(CZqSplitViewBase* pUnit, const CString& caption);
void SetLinkSettingsDialog(LinkSettingsDialog dialog);

class CZqSplitViewBase : public CZqTabManagerView {
    DECLARE_DYNCREATE(CZqSplitViewBase)
public:
    CZqSplitViewBase();
    ~CZqSplitViewBase() override;

    // One more than the largest unit number of this unit and the frame's other live pages;
    // past 32767 the smallest free positive number.
    int NextUnitNumber();
    BOOL IsUnitNumberOf(LPARAM value) const { return static_cast<int16_t>(value & 0xFFFF) == GetUnitNumber(); }
    // The global counter the next unit takes at construction.
    static int PeekUnitCounter();
    static void SetUnitCounter(int n);

    // The content: the current tab's page view, null for none.
    CViewCutPage* GetContent() { return GetActiveTabPage(); }
    CViewCutPage* GetContentPage() override { return GetContent(); }
    void CloseContent();
    void ToggleUnitLock();
    int ShowLinkSettings();
    // The other live units of this unit's frame, in the frame's page order.
    std::vector<CZqSplitViewBase*> GetOtherUnits();
    void SetSplitterLock(int* pSlot, BOOL bLocked, BOOL bWidth);
    CString GetUnitTitle();
    BOOL IsWidthLockedAlone();
    BOOL IsHeightLockedAlone();
    BOOL IsSizeLocked() const { return TestFlag(kUnitWidthLocked | kUnitHeightLocked) != 0; }

    // The unit menu's commands and the insert commands; always 0.
    virtual int OnPageCommand(UINT nId, int nCode, void* pExtra) { return OnUnitCommand(nId, nCode, pExtra); }
    int OnUnitCommand(UINT nId, int nCode, void* pExtra);
    // The first sub-menu of the unit menu at the client point; 1 when shown.
    int TrackUnitMenu(CPoint point);
    // Creates the content of a page file's class name as the current tab; the archive's
    // exception for a class that is no page view or cannot be made.
    CViewCutPage* OpenSavedContent(const CString& className, BOOL bReturnView);

    // The six fields of a unit's record: base view, content class, second-record byte (page
    // file 6 on), the content's second record, the pane-host record, the unit number.
    void Serialize(CArchive& ar) override;
    // The pane-host record: the content's page record, then the tabbed view's record.
    void SerializeContent(CArchive& ar);

    int ProcessAnswer(int nReserved, CommNotify* pNotify) override;
    // The content's request; without content the out length 0 and null.
    uint8_t* BuildRequest(int a, int b, int16_t* length, int c, int d, int e, int f) override;
    LRESULT OnCompileDragData(WPARAM code, LPARAM data) override;
    int KeyDownDefault(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    LRESULT OnTabNotify(WPARAM wParam, const TabNotify* pRecord) override;
    LRESULT OnTabRightClick(WPARAM wParam, const TabNotify* pRecord) override;
    int GetReturnCommand() override { return -1; }
    void OnDraw(CDC* pDC) override;
    void DrawBackground(CDC* pDC) override;
    void AddBarsHeight(CRect& rect) override;
    void LayoutBars(int& nPos, const CRect& rcClient) override;
    CWnd* GetCaptionWnd() override;
    void LayoutContent(const CRect& rect) override;
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnContextMenuHook(CWnd* pWnd, CPoint point) override;
    void GetTitleText(CString* out) const override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // With the unit numbers shown the unit repaints; otherwise, inside a page frame, its
    // caption bar leaves (flags 32 and 64 cleared).
    void OnFocusChanged(int nCode) override;
    void RelayoutInnerSplitter() override;
    // An object's redraw is the base view's; without one only the title band repaints.
    void RedrawObject(CZqBase* pObject) override;
    // A hook kept free for units derived from this one.
    virtual int SpareHook(int nArgument) { return 0; }

    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);

protected:
    // Writes or reads a content's page record (a null page writes and reads nothing).
    void SerializeContentRecord(CArchive& ar, CViewCutPage* pContent);
    // Fields 3 and 4: the second content record is never written; one announced cannot be read.
    void SerializeSecondRecord(CArchive& ar);

    std::unique_ptr<PageTitleStrip> m_pCaption;
    CString m_strCaptionTitle;

    DECLARE_MESSAGE_MAP()
};

// The zoom of a unit in its splitter: 1 when the frame was asked (command 30197), 0 outside a
// unit splitter or while the splitter holds no pane.
int ToggleUnitZoom(CViewCutPage* pView);

// The split units' cast and tab titles, for the pageviews below.
void InstallSplitViewServices();
