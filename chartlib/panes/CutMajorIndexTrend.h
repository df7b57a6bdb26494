// CCutMajorIndexTrend: the minute chart pane of an index: the index's minute line over the
// volume of each minute, and for the two composite indices (open types 18 and 27) the lead
// line and the balance bars. It keeps the day's minutes itself, asks for them and takes the
// answer and the pushed quotes.
#pragma once
#include <memory>
#include "chartlib/objects/CutBase.h"
#include "chartlib/panes/IndexMinuteSeries.h"
#include "shared/market/StockEntry.h"

struct DispatchArgs;
class CDrawTMajorIndexTrend;
class CDrawTVolume;
class InfoMineList;

class CCutMajorIndexTrend : public CCutBase {
public:
    CCutMajorIndexTrend();
    CCutMajorIndexTrend(const RECT& rect, const StockEntry* security, CZqView* pHost);
    ~CCutMajorIndexTrend() override;

    // --- overrides
    int SetStock(StockEntry* security) override;
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    int Layout(const RECT* rect, CZqView* pHost, int keepProportions) override;
    uint8_t* BuildRequest(int, int sequence, int16_t* length, int, int, int, int) override;
    void RequestData() override;
    int OnUpdate(void* notice, CZqView* pView) override;
    // The price figure's title strip: the name, "分时", for a composite index "均线" and "领先",
    // "成交量"; the right edge reached.
    int BuildTitleItems(void* request, int) override;

    // --- own operations
    // The open type of the host's request is 18 or 27.
    bool IsCompositeIndex() const;
    // The 28-byte minute request of the stock (null: the pane's), the information list asked
    // for first while none was taken.
    uint8_t* BuildRequests(const StockEntry* security, uint8_t sequence, int16_t* length, DispatchArgs* batch);
    void SetMinuteCount(int count);
    // Up and Down zoom the minutes by one step (both return 0); other keys are not the pane's.
    int OnPaneKey(UINT key, CZqView* pHost);
    // From level -1 the first step gives 0; levels run 0 to 7; 1 when the level changed.
    int Zoom(int step, CZqView* pHost);

    CDrawTMajorIndexTrend* priceFigure = nullptr;  // in the figure list
    CDrawTVolume* volumeFigure = nullptr;          // in the figure list
    IndexMinuteSeries minutes;
    int32_t basePrice = 0;
    int zoomLevel = -1;
    uint8_t infoMinesTaken = 0;
    std::unique_ptr<InfoMineList> infoMines;
    StockEntry indexCopy{};  // the stock with its standard index code

private:
    void BuildFigures(CZqView* pHost);
    void CopyStock(const StockEntry* security);
    void ApplyTitle();
    LPCSTR CompositeTitle() const;
    // Hands the minutes to both figures: point count, the first changed minute, the reference
    // values of the answer.
    void UpdateFigures(int firstChanged, int32_t referenceA, int32_t referenceB);
    int TakePushedQuote(const uint8_t* packet, int length);
};

// The pane factory's entry for the index minute chart's open types.
void InstallMajorIndexTrendPane();
