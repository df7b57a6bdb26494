// CDrawGannBase: the common part of the Gann tools of the Gann pane: a title strip over a
// zoomable, pannable drawing area, the start price, coefficient and start date the tools
// share, and the colours read from the display settings when the tool is made.
#pragma once
#include <windows.h>
#include <cstdint>
#include "chartlib/objects/ZqDrawObj.h"

constexpr int kGannTitleHeight = 20;
constexpr int kGannZoomMin = 5;
constexpr int kGannZoomMax = 20;
constexpr int kGannZoomNormal = 10;
constexpr int kGannMaxDecimals = 6;
// The host's parameter dialogs.
constexpr int kGannSquareDialog = 112;
constexpr int kGannHexagonDialog = 113;

class CDrawGannBase : public CZqDrawObj {
    DECLARE_DYNCREATE(CDrawGannBase)
public:
    CDrawGannBase();
    ~CDrawGannBase() override;

    // --- overrides of the chart object
    int OnLButtonDown(UINT flags, int x, int y, int extra) override;
    int OnLButtonDblClk(UINT flags, int x, int y, int extra) override;
    int OnLButtonUp(UINT flags, int x, int y, int extra) override;
    int OnMouseMove(UINT flags, int x, int y, int extra) override;
    // record: DataWindowTexts; point: MAKELONG(x, y).
    int GetDataWindowText(void* record, int index, int point) override;
    void GetRepaintRect(RECT* out) const override { GetBounds(out); }
    void Draw(CDC* pDC, const CRect& clip) override;

    // --- added operations, in order
    virtual int SelectCellAt(int, int) { return 0; }
    virtual CString GetTitle() { return CString("江恩分析工具"); }
    virtual POINT GetViewOrigin() const { return pan; }
    // 1 when nothing is to be built; 0 marks the layout valid, the caller then builds it.
    virtual int Layout();
    virtual void DrawTitleStrip(CDC* pDC);

    // --- used by the pane
    int ZoomStep(int in);
    int PanOrReset(POINT delta, bool resetPan, bool resetZoom);

    void SetGeometry(const RECT& rect);
    RECT GetZoomedArea() const;
    int ClampedDecimals() const;
    void RepaintSelf();
    // The painter font of a style, as a LOGFONT (styles 4 and 11 are used here).
    static LOGFONTA StyleFont(int style);
    static COLORREF DisplayColorOf(int16_t id) { return DisplayColor(id); }

    // Fields, in order.
    int32_t zoom = kGannZoomNormal;
    POINT pan{0, 0};
    float coefficient = 0.1f;
    float startPrice = 0.0f;
    int16_t decimals = 2;
    int32_t layoutValid = 0;
    int32_t startDate = 0;
    int32_t startTime = 0;
    int32_t dragging = 0;
    POINT dragPoint{0, 0};
    RECT titleRect{};
    RECT contentRect{};
    HFONT cellFont = NULL;  // owned
    COLORREF textColor = 0;
    COLORREF backColor = 0;
    COLORREF frameColor = 0;
    COLORREF crossColor = 0;
    COLORREF diagonalColor = 0;
    COLORREF centreColor = 0;
    COLORREF selectedColor = RGB(200, 100, 255);

protected:
    // Replaces the cell font (the old one deleted).
    void SetCellFont(const LOGFONTA& font);
    static COLORREF DisplayColor(int16_t id);
};

// A display point packed in a data-window query.
inline POINT UnpackPoint(int point)
{
    return POINT{static_cast<int16_t>(point & 0xFFFF), static_cast<int16_t>((point >> 16) & 0xFFFF)};
}
