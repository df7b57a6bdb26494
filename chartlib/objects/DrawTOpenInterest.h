// CDrawTOpenInterest: the open interest of a futures contract at each minute, kept in its own
// copy.
#pragma once
#include "chartlib/objects/MinuteSubFigure.h"

class CDrawTOpenInterest : public MinuteSubFigure {
public:
    CDrawTOpenInterest(const RECT& rect, CZqView* pHost);

    void SetData(const MinuteDataDescriptor& data, CZqView* pHost);
    void SetBarCount(int count) override;
    void Draw(CDC* pDC, const CRect& clip) override;

    std::vector<int32_t> interestValues;  // one per bar slot

protected:
    bool HasArrays() const override { return !interestValues.empty(); }
    void ScaleFormat(int* divisor, int* decimals) const override;
    bool DrawContent(CDC* pDC, int n) override;
    std::vector<MinuteTitleItem> TitleItems(int cursor) const override;
    bool TitleFromDraw() const override { return false; }
    int SeriesCount() const override { return dataCount + pageOffset; }
};
