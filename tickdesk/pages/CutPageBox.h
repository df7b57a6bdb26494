// CCutPageBox: the floating data box of chart pages. It lists the values under the chart
// cursor in label/value rows, sizes itself to its rows, draws through an off-screen buffer,
// collapses to a small tab, can be dragged, and passes keys on to the page.
#pragma once
#include <memory>
#include "platform/classlib/Button.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/Size.h"
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/Wnd.h"

class CDC;
class CFont;
class StockEntry;

// Display modes (low byte of the flags).
enum CutPageBoxMode : int {
    kBoxIndexTrend = 0x01,
    kBoxTrend = 0x02,
    kBoxKLine = 0x04,
    kBoxFundKLine = 0x10,
    kBoxBondKLine = 0x20,
    kBoxTick = 0x40,
};
constexpr int kBoxModeMask = 0x77;
constexpr int kBoxFixedDisplay = 0x100;
constexpr int kBoxCollapsed = 0x200;
// Labels of the widest mode; the values array always holds this many.
constexpr int kBoxMaxLabels = 10;
constexpr int kBoxCollapsedWidth = 30;
constexpr int kBoxCollapsedHeight = 20;
constexpr int kBoxMarkerSize = 16;
constexpr UINT kBoxFixedButtonId = 101;
constexpr UINT kBoxCursor = 28541;

class CCutPageBox : public CWnd {
public:
    CCutPageBox(CWnd* pOwner, BOOL bChild);
    ~CCutPageBox() override;

    // Rows of a mode (label and value rows): one rule for sizing and painting.
    static int RowCount(int nMode);
    // The label of label index i (0 = "时间") in a mode.
    static CString LabelText(int nMode, int nIndex);
    // Colour id of a value text: 9 rising ("+"), 10 falling ("-"), 11 flat.
    static int SignedColorId(const CString& text);
    // The time value as drawn: one part, or for a K-line time below a full date the two
    // "%04d" parts (date and clock).
    static int SplitTimeValue(int nMode, const CString& text, CString& first, CString& second);

    // Registers the box's window class (cursor 28541, with a background brush when asked);
    // FALSE when it cannot be registered.
    static BOOL RegisterBoxClass(BOOL bBackgroundBrush, LPCSTR lpszClassName);
    // Creates the box at the owner's left edge, 30 pixels below its top, 71 wide; hidden.
    BOOL CreateBox(CWnd* pOwner, CWnd* pParent, LPCSTR lpszClassName = "CCutPageBox");
    void SetMode(int nFlags, CWnd* pOwner, int nUnused = 0);
    void ShowBox(BOOL bShow);
    // New values (null or empty hides the box), stock and mode; repaints.
    void UpdateValues(const CStringArray* pValues, const StockEntry* pStock, int nFlags, CWnd* pOwner, int nUnused = 0);
    // Sizes the box to its texts and rows; shown unless bKeepHidden and hidden.
    void FitToText(BOOL bKeepHidden);
    void DrawRows(CDC* pDC, const CRect& rect, int nRows);
    // Toggles collapsing, as a click on the marker square does.
    void ToggleCollapsed();

    int GetMode() const { return m_nFlags & 0xFF; }
    int GetFlags() const { return m_nFlags; }
    CSize GetTextSize() const { return m_textSize; }
    const CStringArray& GetValues() const { return m_values; }
    const StockEntry* GetStock() const { return m_pStock.get(); }

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMoving(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { OnKeyDown(nChar, nRepCnt, nFlags); }
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR) {}
    afx_msg void OnFixedDisplay();

protected:
    CFont* BoxFont() const;
    // The square of the collapse marker, client coordinates.
    CRect MarkerRect() const;
    COLORREF Color(int id, COLORREF fallback) const;

    CStringArray m_values;
    std::unique_ptr<StockEntry> m_pStock;
    CWnd* m_pOwner;
    CWnd* m_pParent;
    BYTE m_bChild;
    int m_nFlags;
    int m_nShowState;
    CSize m_textSize;
    CRect m_rcExpanded;
    CButton m_fixedButton;

    DECLARE_MESSAGE_MAP()
};
