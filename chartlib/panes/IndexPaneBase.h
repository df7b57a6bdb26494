// CIndexPaneBase: what the index minute panes have in common: the price figure over the volume
// figure (and the panes' own figures under them), the day's minutes they keep, the batch they
// ask with, the answers and pushed quotes they take, the cross-hair driven by the keys and the
// pointer with its data tip, and the zoom steps.
#pragma once
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/MinutePlot.h"
#include "chartlib/panes/CrossHairLines.h"
#include "chartlib/panes/IndexMinuteSeries.h"

struct DispatchArgs;
class CDrawTMajorIndexTrend;
class CDrawTVolume;
class CDrawTechKLine;

class CIndexPaneBase : public CCutBase {
public:
    CIndexPaneBase() = default;
    explicit CIndexPaneBase(const RECT& rect) : CCutBase(rect) {}

    // --- overrides
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    void RequestData() override;
    int OnUpdate(void* notice, CZqView* pView) override;
    void Draw(CDC* pDC, const CRect& clip) override;
    int HitTestHandles(int x, int y, CZqView* pHost, int select, int extra) override;
    void MoveHandleTo(int code, int x, int y, CZqView* pHost) override;
    HCURSOR GetHandleCursor(int code) const override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CZqView* pHost) override;
    int GetCursorIndex() const override { return cursorIndex; }
    CZqBase* GetMainFigure() const override;

    // --- own operations
    // The cursor keys of the cross-hair (Esc, End, Home, Left, Right; Enter by the pane); 1
    // when the key was the pane's.
    int OnKey(UINT key, CZqView* pHost);
    // Up and Down zoom by one step (both return 0); the panes add their own keys.
    virtual int OnPaneKey(UINT key, CZqView* pHost);
    // From level -1 the first step gives 0; levels run 0 to 7; 1 when the level changed.
    int Zoom(int step, CZqView* pHost);
    // Moves the cross-hair to the minute (below 0: off) and shows the minute's data tip.
    void SetCursorIndex(int index, CZqView* pHost);
    // The four rows of the data tip of a minute: time, price, change, volume.
    std::vector<CString> CursorTipRows(int index) const;
    // The price figure's title band (value not 0: on), laid out again in the pane's rectangle;
    // nothing while the pane fixes it or for the stored value.
    void SetTitleBand(int value);
    virtual int IsTitleBandOn() const { return titleBand; }
    // The cross-hair's vertical line in the pane (x < 0: none).
    CrossHairLines CurrentCrossHair() const;

    virtual IndexMinuteSeries& Series() = 0;
    const IndexMinuteSeries& Series() const { return const_cast<CIndexPaneBase*>(this)->Series(); }

    CDrawTMajorIndexTrend* priceFigure = nullptr;  // in the figure list
    CDrawTVolume* volumeFigure = nullptr;          // in the figure list
    int32_t basePrice = 0;
    int zoomLevel = -1;
    int cursorIndex = -1;
    CZqBase* activeFigure = nullptr;  // the figure that took the last pointer press
    std::vector<CString> cursorTip;   // the rows the data tip shows
    int titleBand = -1;               // -1 until set

protected:
    // The pane's own request for the batch (the information list joins through batch).
    virtual uint8_t* BuildOwnRequest(uint8_t sequence, int16_t* length, DispatchArgs* batch) = 0;
    // Answers that are not minutes (the information list): 1 when taken.
    virtual int TakeOtherAnswer(const uint8_t*, int) { return 0; }
    virtual bool TakesAnswerType(uint16_t type) const = 0;
    // The previous close the figures measure an answer of the type against.
    virtual int32_t AnswerBasePrice(uint16_t type) const;
    // Hands the minutes to the figures: point count, the first changed minute, the reference
    // values of the answer.
    virtual void UpdateFigures(int firstChanged, int32_t referenceA, int32_t referenceB) = 0;
    // The figures under the volume figure (cursor and zoom go to them first).
    virtual std::vector<CDrawTechKLine*> LowerFigures() const { return {}; }
    // Enter on the pane; 0 when it is not the pane's.
    virtual int EnterKey(CZqView*) { return 0; }
    virtual bool TitleBandFixed() const { return false; }

    // Price and volume figures into the figure list; a divider between two figures.
    void BuildPriceAndVolume(CZqView* pHost, uint32_t priceFlags, uint32_t volumeFlags);
    void AddDividerBetween(CZqBase* upper, CZqBase* lower, int32_t dividerId, CZqView* pHost);
    // The divider's 5-pixel bar at y; the pane's rectangle and its repaint after a layout.
    void PlaceDivider(int32_t dividerId, const CRect& r, LONG y, CZqView* pHost);
    void FinishLayout(const CRect& r, CZqView* pHost);
    // The title strip of the price figure: the items drawn from its left edge.
    int DrawTitleItems(void* request, const std::vector<MinuteTitleItem>& items);
    // The figures in cursor and zoom order: the lower ones, price, volume.
    std::vector<CDrawTechKLine*> CursorFigures() const;
    CDrawTechKLine* BottomFigure() const;
    void Repaint(CZqView* pHost);

private:
    int TakePushedQuote(const uint8_t* packet, int length);
    void ShowCursorTip(CZqView* pHost);
    int MoveCursorToHit(CZqDrawObj* figure, int x, int y, CZqView* pHost, bool select);
};
