// CZqGraphicFinanceFigure ("[财务图示]"): one item of a security's financial statements over
// several report dates, drawn with plain GDI as a row of three-dimensional bars with the
// value above and the date below each bar and a title strip on top. The finance chart view
// creates it, fills it with report rows and asks it for tip texts.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>
#include "chartlib/objects/FinanceBarItem.h"
#include "chartlib/objects/ZqDrawObj.h"
#include "platform/classlib/Font.h"

class CWnd;

class CZqGraphicFinanceFigure : public CZqDrawObj {
    DECLARE_SERIAL(CZqGraphicFinanceFigure)
public:
    CZqGraphicFinanceFigure() : CZqGraphicFinanceFigure(nullptr) {}
    // Repaints go to the view's window.
    explicit CZqGraphicFinanceFigure(CWnd* pView);
    ~CZqGraphicFinanceFigure() override;

    // One item per row, up to the first null row: the row's date and its value in column.
    // A row without that column gives no item. Repaints the figure.
    void SetItems(const std::vector<const FinanceReportRow*>& rows);
    // The bar colours of one item, or of all with index -1 (-1 for colour2 or colour3 means
    // colour1). 0 when the item is missing.
    int SetBarColours(int index, COLORREF colour1, COLORREF colour2, COLORREF colour3, BOOL redraw);
    void SetUnitDescriptor(const FinanceUnitDescriptor& descriptor);
    // The title with the chosen unit in parentheses.
    void SetTitle(LPCSTR text);
    void SetSecurity(StockEntry* security);
    void SetShowFlag(int value, BOOL redraw);
    void SetColumn(int index) { column = index; }
    void SetTitleHost(CZqView* pHost) { titleHost = pHost; }
    // Invalidates the figure's rectangle in the view's window (the own view for null).
    void Repaint(CWnd* pView);
    // -2 outside the chart, the index of the column under the point, else -1.
    int HitColumn(POINT point) const;
    // The tip of the point: 0 (text emptied) outside the chart, else 1.
    int GetTipText(CString& text, POINT point);

    void Serialize(CArchive& ar) override;
    void ReleaseData() override;
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    int OnMouseMoveAfter(UINT, int, int, int fourth, int) override { return fourth != 0 ? 1 : 0; }
    int GetDataWindowText(void*, int, int) override { return 1; }
    void Draw(CDC* pDC, const CRect& rcDraw) override;
    virtual void DrawItem(CDC* pDC, int index, UINT flags);

    int GetItemCount() const { return static_cast<int>(items.size()); }
    const FinanceBarItem* GetItem(int index) const;
    // The divisor the value labels use now (the unit rule; unitText follows it).
    int ChooseUnit();
    // The label text of a value under a divisor.
    CString FormatValue(double value, int divisor) const;
    CRect GetColumnRect(int index) const;
    // The date label: only the year for dates late in their year (month and day above 0700).
    static CString DateLabel(int32_t date);

    FinanceUnitDescriptor unitDescriptor;
    uint8_t layoutRecord[2048] = {};
    int32_t showFlag = 1;
    int32_t titleShown = 1;
    CFont textFont;
    CRect chartRect;
    COLORREF lineColour = 0x000080;
    COLORREF backColour = 0xFF000000;
    COLORREF frameColour = 0x000080;
    CString title;
    CFont titleFont;
    COLORREF titleTextColour = 0x00C081;
    COLORREF titleBackColour = 0x000080;
    int32_t titleHeight = 0;
    CWnd* view = nullptr;
    std::vector<std::unique_ptr<FinanceBarItem>> items;
    int32_t column = -1;
    StockEntry* security = nullptr;  // the view's
    COLORREF spareColour = 0x0C0C0C;
    int32_t valueDivisor = 10000;
    int32_t valueDecimals = 2;
    CZqView* titleHost = nullptr;
    CString unitText;
    int32_t spare = -1;

private:
    void DrawTitleStrip(CDC* pDC, const CRect& area);
    void DrawColumnLines(HDC dc);
    void DrawBar(CDC* pDC, const FinanceBarItem& item, const CRect& column, const CRect& area, int* barTop);
    CFont* LabelFont(CDC* pDC, CFont* chosen);
    CRect NormalisedChart() const;
    // The line height of a font selected into the context, measured once a paint: a label's
    // height is its font's, whatever the text.
    int FontHeight(HDC dc, HGDIOBJ font);
    std::vector<std::pair<HGDIOBJ, int>> fontHeights;
};
