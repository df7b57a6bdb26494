// What the position gauge ("仓位马力表") shows and how: a holding level of 0 to 100 percent
// from Setting\stockclock.ini as pie sectors (style 0), ring sectors (style 2) or a scale
// (any other style), with a needle, a title, the value and the file's help text. The chart
// object of the gauge adds this to its drawing-object base.
#pragma once
#include <windows.h>
#include <string>
#include "platform/classlib/Point.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"

class CDC;
class CGaugeTextOut;

constexpr int kGaugePieStyle = 0;
constexpr int kGaugeRingStyle = 2;

// The six sector colours from the value 0 upward.
extern const COLORREF kGaugeSectorColors[6];
constexpr COLORREF kGaugeKiteColor = RGB(103, 48, 28);
constexpr COLORREF kGaugeDiamondColor = RGB(255, 0, 0);
constexpr COLORREF kGaugeScaleColor = RGB(0, 128, 128);

class CPositionGaugeDrawing {
public:
    CPositionGaugeDrawing(const CRect& bounds, int drawType);
    virtual ~CPositionGaugeDrawing() = default;

    // Reads Setting\stockclock.ini again: the file's style while it exists, the level when it
    // has one (clamped to 0..100; not a number counts as 0), the help block unless it is the
    // placeholder.
    void LoadSettings();
    // The settings file in use (the Setting folder's stockclock.ini unless set).
    void SetSettingsFile(const CString& path) { m_settingsFile = path; }
    CString GetSettingsFile() const;

    // Paints the gauge into the bounds.
    void DrawGauge(CDC* pDC);
    // The point at the angle (degrees clockwise from twelve o'clock) and percentage of the
    // dial's radius; the geometry of the last ComputeGeometry.
    void DialPoint(double angle, CPoint& point, double radiusPercent) const;
    // Start angle, dial and inner rectangles for the current style and bounds.
    void ComputeGeometry();
    // False when the bounds leave no room for the dial (only the title band is drawn).
    bool HasDial() const { return m_innerRect.right > m_innerRect.left && m_innerRect.bottom > m_innerRect.top; }
    double NeedleAngle() const;
    bool IsSectorStyle() const { return m_drawType == kGaugePieStyle || m_drawType == kGaugeRingStyle; }
    // The y of the second separator line.
    int SecondLineY() const;

    void SetTextOut(CGaugeTextOut* pTextOut) { m_pTextOut = pTextOut; }
    void SetGaugeBounds(const CRect& bounds) { m_bounds = bounds; }
    const CRect& GetGaugeBounds() const { return m_bounds; }

    int m_drawType;
    float m_startAngle = -90;
    float m_sectorSweep = 30;
    float m_position = 0;
    std::wstring m_helpText;
    CRect m_dialRect;
    CRect m_innerRect;

private:
    void DrawTitleBand(CDC* pDC);
    void DrawSeparator(CDC* pDC, int y);
    void DrawPieSectors(CDC* pDC);
    void DrawRingSectors(CDC* pDC);
    void DrawScale(CDC* pDC);
    void DrawKiteNeedle(CDC* pDC);
    void DrawDiamondNeedle(CDC* pDC);
    void DrawTexts(CDC* pDC);

    CRect m_bounds;
    CString m_settingsFile;
    CGaugeTextOut* m_pTextOut = nullptr;
};
