// CCutMajorIndexADLBBI: the index minute pane with a third figure under price and volume: the
// advance/decline line, the long/short index or the buy/sell force of the whole market, by the
// open type it was made for (a change of open type makes a fresh pane).
#pragma once
#include "chartlib/objects/CutBase.h"
#include "chartlib/panes/IndexBandSeries.h"
#include "shared/market/StockEntry.h"

struct DispatchArgs;
class CDrawTMajorIndexTrend;
class CDrawTVolume;
class CDrawTBuySellForce;
class CDrawTIndexADL;
class CDrawTIndexLongShort;
class CDrawTechKLine;

class CCutMajorIndexADLBBI : public CCutBase {
public:
    DECLARE_DYNCREATE(CCutMajorIndexADLBBI)
    CCutMajorIndexADLBBI();
    CCutMajorIndexADLBBI(const RECT& rect, CZqView* pHost, StockEntry* security, int openType);

    void Serialize(CArchive& ar) override;
    int SetStock(StockEntry* security) override;
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    int Layout(const RECT* rect, CZqView* pHost, int keepProportions) override;
    uint8_t* BuildRequest(int, int sequence, int16_t* length, int, int, int, int) override;
    void RequestData() override;
    int OnUpdate(void* notice, CZqView* pView) override;
    // The title strip: the name, "分时", "成交量" and the band's own name.
    int BuildTitleItems(void* request, int) override;

    // The 28-byte minute request of the pane's type for the stock (null: the pane's).
    uint8_t* BuildRequests(const StockEntry* security, uint8_t sequence, int16_t* length);
    void SetMinuteCount(int count);
    // Up and Down zoom all three figures (both return 0); no other key is the pane's.
    int OnPaneKey(UINT key, CZqView* pHost);
    int Zoom(int step, CZqView* pHost);
    // The band's title text by open type.
    LPCSTR BandTitle() const;

    CDrawTMajorIndexTrend* priceFigure = nullptr;  // in the figure list
    CDrawTVolume* volumeFigure = nullptr;
    CDrawTBuySellForce* buySellFigure = nullptr;
    CDrawTIndexADL* adlFigure = nullptr;
    CDrawTIndexLongShort* longShortFigure = nullptr;
    CDrawTechKLine* subFigure = nullptr;  // whichever of the three exists
    IndexBandSeries minutes;
    int32_t basePrice = 0;
    int cursorIndex = -1;
    int zoomLevel = -1;
    int openType = 0;
    uint16_t requestType = 0;

private:
    void BuildFigures(CZqView* pHost);
    void UpdateFigures(int firstChanged, int32_t referenceA, int32_t referenceB);
    int TakePushedQuote(const uint8_t* packet, int length);
};

// The pane factory's entry for the ADL, long/short and buy/sell-force open types.
void InstallMajorIndexADLBBIPane();
