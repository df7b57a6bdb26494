// What a painter asks of the figure that owns it. The chart figures implement it; the painter
// sits below them and reaches them only through this.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

class CChartPainter;
class CZqBase;
struct BarRecord;
struct CalcValue;
struct ColorItem;

// One trading-signal line of an indicator series, as the bar painter reads it.
struct ChartSignalLine {
    const char* name = "";
    const ColorItem* colour = nullptr;
    const CalcValue* values = nullptr;  // one per bar
    int count = 0;
};

// One indicator series of the figure with its signal lines.
struct ChartSignalSeries {
    uint32_t flags = 0;     // 2 low icon, 4 texts and icons, 8 colours bars, 0x20000000 blended
    uint32_t markWord = 0;  // top bit: icons blended
    bool shown = true;
    bool hidden = false;
    bool hasSignals = false;  // the series' 0x200000 flag
    const ChartSignalLine* lines = nullptr;
    int lineCount = 0;
};

class ChartPainterOwner {
public:
    virtual ~ChartPainterOwner() = default;
    virtual CChartPainter* GetPainter() = 0;
    // The owner as a chart object (its id names it in the scale groups); null when it is none.
    virtual const CZqBase* GetOwnerObject() const { return nullptr; }
    virtual int TestFigureFlag(int flag) = 0;
    virtual bool IsModeBit1Set() = 0;
    virtual uint32_t GetFigureStyle() = 0;
    // The time text of a bottom-axis position in the given format; false when there is none.
    virtual bool GetTimeText(double position, int format, CString& out) = 0;
    virtual int GetPictureNumber() = 0;
    // The indicator series' title-mark state.
    virtual int GetTitleMarkKind() = 0;
    virtual int GetTitleMarkIndex() = 0;
    virtual void OrTitleMarkState(uint32_t bits) = 0;
    // The bar of the highest (or lowest) value in view, -1 without a series.
    virtual int GetExtremeBar(bool lowest) = 0;
    virtual int GetSignalSeriesCount() = 0;
    virtual const ChartSignalSeries* GetSignalSeries(int index) = 0;
    // The figure's bars and their count; null when it has none.
    virtual const BarRecord* GetFigureBars(int* count)
    {
        *count = 0;
        return nullptr;
    }
};
