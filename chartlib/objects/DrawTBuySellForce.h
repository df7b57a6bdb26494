// CDrawTBuySellForce: the buy force and sell force of each minute and the histogram of their
// difference.
#pragma once
#include "chartlib/objects/MinuteSubFigure.h"

class CDrawTBuySellForce : public MinuteSubFigure {
public:
    CDrawTBuySellForce(const RECT& rect, CZqView* pHost);

    void SetData(const MinuteDataDescriptor& data, CZqView* pHost);
    void SetBarCount(int count) override;

    int32_t* buyValues = nullptr;   // not owned
    int32_t* sellValues = nullptr;  // not owned
    std::vector<int32_t> diffValues;  // one per bar slot

protected:
    bool HasArrays() const override { return buyValues != nullptr && sellValues != nullptr; }
    void ScaleFormat(int* divisor, int* decimals) const override;
    bool DrawContent(CDC* pDC, int n) override;
    std::vector<MinuteTitleItem> TitleItems(int cursor) const override;
};
