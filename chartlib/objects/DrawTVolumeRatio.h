// CDrawTVolumeRatio: the volume ratio of each minute (stored × 100).
#pragma once
#include "chartlib/objects/MinuteSubFigure.h"

class CDrawTVolumeRatio : public MinuteSubFigure {
public:
    CDrawTVolumeRatio(const RECT& rect, CZqView* pHost);

    void SetData(const MinuteDataDescriptor& data, CZqView* pHost);

    // Points into the array handed to SetData, which must stay alive while this figure uses it. It
    // is null when the last data had no points.
    int32_t* ratioValues = nullptr;  // not owned

protected:
    bool HasArrays() const override { return ratioValues != nullptr; }
    void ScaleFormat(int* divisor, int* decimals) const override;
    bool DrawContent(CDC* pDC, int n) override;
    std::vector<MinuteTitleItem> TitleItems(int cursor) const override;
};
