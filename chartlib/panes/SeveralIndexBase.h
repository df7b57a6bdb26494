// CSeveralIndexBase: what the two panes of several indices share (the category grid and the
// Shanghai-Shenzhen pane): one minute buffer and one price figure (and maybe a volume figure)
// per index, the plain minute request of each index with its price figure as requester, the
// answers and pushes matched by requester and key, a title strip per index, cursor and zoom.
#pragma once
#include <deque>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/panes/IndexMinuteSeries.h"
#include "shared/market/StockEntry.h"

class CDrawTechKLine;
class CDrawTMajorIndexTrend;
class CDrawTVolume;

struct IndexSlot {
    StockEntry entry;  // a copy; an empty code: no index here
    int32_t basePrice = 0;
    IndexMinuteSeries minutes;
    CDrawTMajorIndexTrend* price = nullptr;  // in the figure list
    CDrawTVolume* volume = nullptr;          // in the figure list, or none
    bool HasStock() const { return !entry.GetCode().IsEmpty(); }
};

class CSeveralIndexBase : public CCutBase {
public:
    CSeveralIndexBase() = default;
    explicit CSeveralIndexBase(const RECT& rect) : CCutBase(rect) {}

    // --- overrides
    // A changed rectangle is laid out anew, without keeping proportions.
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    // The stocks stay; their scales and buffers are set up again.
    int SetStock(StockEntry*) override;
    void RequestData() override;
    uint8_t* BuildRequest(int, int, int16_t* length, int, int, int, int) override;
    int OnUpdate(void* notice, CZqView* pView) override;
    void Draw(CDC* pDC, const CRect& clip) override;
    int OnKeyDown(UINT key, UINT, UINT, CZqView* pHost) override;
    int GetCursorIndex() const override { return cursorIndex; }
    void SetCursor(int index, int, CZqView* pHost) override;

    // --- own operations
    void SetUpFigures();
    // The index whose price figure asked (the requester at +4) for the answer's key (+8); -1.
    int FindFigureOfAnswer(const uint8_t* packet, int length) const;
    int Zoom(int step, CZqView* pHost);
    // Up and Down zoom all figures (0 returned); other keys are not the pane's.
    int OnPaneKey(UINT key, CZqView* pHost);

    std::deque<IndexSlot> slots;  // grown in place: a slot holds a stock entry, which does not copy
    int ready = 0;
    CZqBase* activeFigure = nullptr;
    int zoomLevel = -1;
    int cursorIndex = -1;

protected:
    // Each index's price figure (and volume figure) from its minutes; first: the first changed.
    void UpdateSlot(IndexSlot& slot, int first);
    // The answer handling of the pane: the Shanghai-Shenzhen pane reads volume units too.
    virtual void OnAnswerTaken(IndexSlot&, const uint8_t*, int) {}
    virtual bool ChecksSequenceSwitch() const { return false; }
    int TakeNotice(void* notice, CZqView* pView);
    void AddSlotFigures(IndexSlot& slot);
    std::vector<CDrawTechKLine*> AllFigures() const;
    void AddSlots(int count);
    void Repaint(CZqView* pHost);
};

// The pane factory's maker of a several-index pane: the host's drawing area, the stock given.
template <class Pane>
CCutBase* MakeSeveralIndexPane(const PaneOpening& opening)
{
    CRect area;
    if (opening.host != nullptr)
        opening.host->GetDrawRect(area);
    return new Pane(area, opening.stock, opening.host);
}
