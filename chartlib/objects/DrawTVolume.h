// CDrawTVolume: the volume of each minute under a minute trend, one stick per minute coloured
// by the direction of the price, on a scale from 0 to the largest volume.
#pragma once
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/MinuteSeries.h"

constexpr uint32_t kMinuteHiddenStyle = 0x4000 | 0x800000;
constexpr uint32_t kPainterTitleStrip = 0x20000;

class CDrawTVolume : public CDrawTechKLine {
    DECLARE_DYNCREATE(CDrawTVolume)
public:
    CDrawTVolume(const RECT& rect, CZqView* pHost, uint32_t paintFlags);
    ~CDrawTVolume() override = default;

    void Serialize(CArchive&) override {}
    // entries[0] the volumes, entries[1] the price points (with exactly two entries).
    void SetVolumeSeries(const MinuteSeries& series, CZqView* pHost);
    void Layout() override;
    void Draw(CDC* pDC, const CRect& clip) override;
    void DrawReplay(CDC* pDC, UINT flags) override;
    // record: a ScaleSettings; only level, the maximum.
    int GetSetParams(void* record, int apply) override;

    // The title of the owner pane's security: "跳动量   " for foreign exchange.
    CString TitleText() const;

    int32_t hasData = 1;
    int32_t pointCount = 0;
    int32_t* volumes = nullptr;              // not owned
    MinutePricePoint* pricePoints = nullptr;  // not owned

private:
    void Paint(CDC* pDC, int first, int count, bool sticks, bool title);
};
