// CCutMulIndex: six category indices of one exchange in small minute charts, two rows of three
// (open types 24 and 33).
#pragma once
#include "chartlib/panes/SeveralIndexBase.h"

class CCutMulIndex : public CSeveralIndexBase {
    DECLARE_DYNCREATE(CCutMulIndex)
public:
    static constexpr int kIndexCount = 6;

    CCutMulIndex();
    CCutMulIndex(const RECT& rect, const StockEntry* security, CZqView* pHost);

    void Serialize(CArchive& ar) override;
    int Layout(const RECT* rect, CZqView* pHost, int keepProportions) override;

    // The six indices from the category of the stock's market word: from its first index plus
    // 3 on, past empty names and "2D01"; fewer when the list ends first.
    void ChooseStocks(const StockEntry* security);

private:
    void BuildFigures(CZqView* pHost);
};

void InstallMulIndexPanes();
