// CCutSHSZIndex: the Shanghai composite and the Shenzhen component index one above the other,
// each with its price and volume figure (open type 34).
#pragma once
#include "chartlib/panes/SeveralIndexBase.h"

class CCutSHSZIndex : public CSeveralIndexBase {
    DECLARE_DYNCREATE(CCutSHSZIndex)
public:
    CCutSHSZIndex();
    CCutSHSZIndex(const RECT& rect, const StockEntry* security, CZqView* pHost);

    void Serialize(CArchive& ar) override;
    int Layout(const RECT* rect, CZqView* pHost, int keepProportions) override;

protected:
    void OnAnswerTaken(IndexSlot& slot, const uint8_t* packet, int length) override;
    bool ChecksSequenceSwitch() const override { return true; }

private:
    void BuildFigures(CZqView* pHost);
};

void InstallSHSZIndexPane();
