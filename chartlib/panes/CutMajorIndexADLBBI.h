// CCutMajorIndexADLBBI: the index minute pane with a third figure under price and volume: the
// advance/decline line, the long/short index or the buy/sell force of the whole market, by the
// open type it was made for (a change of open type makes a fresh pane).
#pragma once
#include "chartlib/panes/IndexBandSeries.h"
#include "chartlib/panes/IndexPaneBase.h"
#include "shared/market/StockEntry.h"

struct DispatchArgs;
class CDrawTMajorIndexTrend;
class CDrawTVolume;
class CDrawTBuySellForce;
class CDrawTIndexADL;
class CDrawTIndexLongShort;
class CDrawTechKLine;

class CCutMajorIndexADLBBI : public CIndexPaneBase {
public:
    DECLARE_DYNCREATE(CCutMajorIndexADLBBI)
    CCutMajorIndexADLBBI();
    CCutMajorIndexADLBBI(const RECT& rect, CZqView* pHost, StockEntry* security, int openType);

    void Serialize(CArchive& ar) override;
    int SetStock(StockEntry* security) override;
    int Layout(const RECT* rect, CZqView* pHost, int keepProportions) override;
    uint8_t* BuildRequest(int, int sequence, int16_t* length, int, int, int, int) override;
    // The title strip: the name, "分时", "成交量" and the band's own name.
    int BuildTitleItems(void* request, int) override;

    // The 28-byte minute request of the pane's type for the stock (null: the pane's).
    uint8_t* BuildRequests(const StockEntry* security, uint8_t sequence, int16_t* length);
    void SetMinuteCount(int count);
    // The band's title text by open type.
    LPCSTR BandTitle() const;

    CDrawTBuySellForce* buySellFigure = nullptr;
    CDrawTIndexADL* adlFigure = nullptr;
    CDrawTIndexLongShort* longShortFigure = nullptr;
    CDrawTechKLine* subFigure = nullptr;  // whichever of the three exists
    IndexBandSeries minutes;
    int openType = 0;
    uint16_t requestType = 0;

    IndexMinuteSeries& Series() override { return minutes; }

protected:
    uint8_t* BuildOwnRequest(uint8_t sequence, int16_t* length, DispatchArgs* batch) override;
    bool TakesAnswerType(uint16_t type) const override;
    int32_t AnswerBasePrice(uint16_t type) const override;
    void UpdateFigures(int firstChanged, int32_t referenceA, int32_t referenceB) override;
    std::vector<CDrawTechKLine*> LowerFigures() const override;

private:
    void BuildFigures(CZqView* pHost);
};

// The pane factory's entry for the ADL, long/short and buy/sell-force open types.
void InstallMajorIndexADLBBIPane();
