// CDrawTOverlayTrend: the price line of an overlaid security on a minute chart, in its own
// colour, selected by a click on its title item. Its minute buffers are global-memory blocks
// it owns.
#pragma once
#include "chartlib/objects/DrawTStockTrend.h"

struct ColorItem;

class CDrawTOverlayTrend : public CDrawTStockTrend {
public:
    CDrawTOverlayTrend(const RECT& rect, CZqView* pHost, uint32_t paintFlags);
    ~CDrawTOverlayTrend() override;

    // count points in three fresh movable blocks, locked while held (the old ones released);
    // false when memory runs out (the figure then holds none).
    bool AllocateBuffers(int count);
    void ReleaseBuffers();
    // itemExtent: the title item's left x (low 16 bits) and width (high 16 bits).
    int HitTitle(uint32_t itemExtent, POINT point);
    bool IsSelected() const { return overlayNumber == selectedOverlayNumber; }
    static void Select(int number) { selectedOverlayNumber = static_cast<int16_t>(number); }
    static int SelectedNumber() { return selectedOverlayNumber; }

    void MoveTo(RECT rect) override { CDrawTechKLine::MoveTo(rect); }
    int OnLButtonDown(UINT, int, int, int) override { return 0; }
    void Draw(CDC* pDC, const CRect& clip) override;

    int32_t overlayCount = 0;
    MinutePricePoint* overlayPrices = nullptr;
    int32_t* overlayVolumes = nullptr;
    int32_t* overlayAverages = nullptr;
    int32_t totalVolume = 0;
    double totalAmount = 0;
    const ColorItem* lineColour = nullptr;
    int32_t overlayNumber = 0;
    int32_t bufferSlots = 0;  // slots of each buffer held; 0 without buffers
    int32_t spare[2] = {0, 0};
    CString code;

private:
    // The one selected overlay of the process; -1 none. Application thread only.
    static int16_t selectedOverlayNumber;
    HGLOBAL m_blocks[3] = {NULL, NULL, NULL};
};
