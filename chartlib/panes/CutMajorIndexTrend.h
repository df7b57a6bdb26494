// CCutMajorIndexTrend: the minute chart pane of an index: the index's minute line over the
// volume of each minute, and for the two composite indices (open types 18 and 27) the lead
// line and the balance bars. It keeps the day's minutes itself, asks for them and takes the
// answer and the pushed quotes, and marks the day's information mines on its minutes.
#pragma once
#include <memory>
#include "chartlib/panes/IndexMinuteSeries.h"
#include "chartlib/panes/IndexPaneBase.h"
#include "shared/market/StockEntry.h"

class InfoMineList;
struct InfoMineItem;

class CCutMajorIndexTrend : public CIndexPaneBase {
public:
    DECLARE_DYNCREATE(CCutMajorIndexTrend)
    CCutMajorIndexTrend();
    CCutMajorIndexTrend(const RECT& rect, const StockEntry* security, CZqView* pHost);
    ~CCutMajorIndexTrend() override;

    // --- overrides
    int SetStock(StockEntry* security) override;
    int Layout(const RECT* rect, CZqView* pHost, int keepProportions) override;
    uint8_t* BuildRequest(int, int sequence, int16_t* length, int, int, int, int) override;
    // The price figure's title strip: the name, "分时", for a composite index "均线" and "领先",
    // "成交量"; the right edge reached.
    int BuildTitleItems(void* request, int) override;
    // An information service notice: the list the information library makes of it.
    int OnNotifyData(WPARAM a, LPARAM b) override;
    // Over the mine band: the hint of the mines of the minute under the pointer.
    int OnMouseMoveAfter(UINT flags, int x, int y, int a, int b) override;
    int OnLButtonDblClk(UINT flags, int x, int y, int extra) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CZqView* pHost) override;
    IndexMinuteSeries& Series() override { return minutes; }

    // --- own operations
    // The open type of the host's request is 18 or 27.
    bool IsCompositeIndex() const;
    // The 28-byte minute request of the stock (null: the pane's), the information list asked
    // for first while none was taken.
    uint8_t* BuildRequests(const StockEntry* security, uint8_t sequence, int16_t* length, DispatchArgs* batch);
    void SetMinuteCount(int count);
    // Up and Down zoom (0); PageUp and PageDown page to the neighbouring index (not for a
    // composite index).
    int OnPaneKey(UINT key, CZqView* pHost) override;
    // The list's items marked on their minutes (flag bit 0, the group from 1).
    void MarkInfoMines();
    // The hint text of the mines near (x, y) in the mine band; empty for none.
    CString GetInfoMineTip(int x, int y) const;
    // Opens the mines of the cursor minute (or the nearest marked one) in the browser; 1 when
    // it did.
    int OpenInfoMine();
    // A composite index always has its title band.
    int IsTitleBandOn() const override;

    IndexMinuteSeries minutes;
    uint8_t infoMinesTaken = 0;
    std::unique_ptr<InfoMineList> infoMines;
    StockEntry indexCopy{};  // the stock with its standard index code

protected:
    uint8_t* BuildOwnRequest(uint8_t sequence, int16_t* length, DispatchArgs* batch) override;
    int TakeOtherAnswer(const uint8_t* packet, int length) override;
    bool TakesAnswerType(uint16_t type) const override;
    int32_t AnswerBasePrice(uint16_t type) const override;
    void UpdateFigures(int firstChanged, int32_t referenceA, int32_t referenceB) override;
    int EnterKey(CZqView* pHost) override;
    bool TitleBandFixed() const override { return IsCompositeIndex(); }

private:
    void BuildFigures(CZqView* pHost);
    void CopyStock(const StockEntry* security);
    void ApplyTitle();
    LPCSTR CompositeTitle() const;
    void TakeInfoMines(std::unique_ptr<InfoMineList> list);
    bool InMineBand(int x, int y) const;
    // The first item of the group marked on the minute, or null.
    const InfoMineItem* FirstMineAt(int minute) const;
    void Browse(const InfoMineItem* item);
};

// The pane factory's entry for the index minute chart's open types.
void InstallMajorIndexTrendPane();
