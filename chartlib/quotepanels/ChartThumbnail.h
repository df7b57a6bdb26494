// CChartThumbnail: a reduced picture of a technical-analysis pane's chart, kept as a
// bitmap that the pane renders into and shown over the chart with a thin white frame.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include "chartlib/objects/ZqDrawObj.h"

class CBitmap;

constexpr uint32_t kThumbnailStyle = 0xf42;
constexpr int32_t kThumbnailModeFlags = 0x800;
constexpr int kThumbnailWidth = 150;
constexpr int kThumbnailHeight = 120;
constexpr int kThumbnailOffsetX = 77;
constexpr int kThumbnailOffsetY = 21;
// The picture is stretched this much past the rectangle to the right and downwards.
constexpr int kThumbnailOverhang = 4;

class CChartThumbnail : public CZqDrawObj {
public:
    CChartThumbnail(CCutBase* pOwner, const RECT& rect);
    ~CChartThumbnail() override;

    // Where a pane of that rectangle places its thumbnail.
    static CRect PlaceIn(const RECT& paneRect);

    // ORs the flags into the mode flags and makes a screen-compatible bitmap of the
    // object's size; returns 1.
    int CreateBitmap(CZqView* pHost, int32_t flags);
    // With a DC the object draws at once into its update rectangle, else the host repaints it.
    void Refresh(CZqView* pHost, CDC* pDC);
    void Draw(CDC* pDC, const CRect& rcDraw) override;

    CBitmap* GetBitmap() const { return bitmap.get(); }

    int32_t modeFlags = kThumbnailModeFlags;
    std::unique_ptr<CBitmap> bitmap;
};
