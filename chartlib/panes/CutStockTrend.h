// CCutStockTrend: the minute-trend pane of a chart page. A price figure with its average line
// on top, the minute volume below and one optional lower figure (buy and sell force, volume
// ratio, open interest or the ETF lines), over per-minute arrays the pane owns and lends to
// its figures. Variants by style bits: the small chart, the multi-day chart, the tick chart
// and the chart of a past day.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/panes/CrossHairLines.h"
#include "chartlib/objects/MinuteSeries.h"
#include "chartlib/panes/DayRecord.h"
#include "chartlib/panes/InfoMineList.h"
#include "chartlib/panes/SeriesColorMap.h"
#include "platform/classlib/TypedPtrArray.h"
#include "shared/market/BarRecord.h"
#include "shared/market/StockKey.h"

class CDrawTechKLine;
class CDrawTStockTrend;
class CDrawTVolume;
class CDrawTOverlayTrend;
class CDrawTVolumeRatio;
class CDrawTBuySellForce;
class CDrawTOpenInterest;
class CZqDataSource;
class CExpression;
class CTime;
struct DispatchArgs;
struct IntervalRecord;

// Mode bits of the pane's style word.
constexpr uint32_t kTrendSmallChart = 0x4000;
constexpr uint32_t kTrendMultiDay = 0x200000;
constexpr uint32_t kTrendTickChart = 0x400000;
constexpr uint32_t kTrendPastDay = 0x800000;
constexpr uint32_t kTrendNoContextMenu = 0x80000;

// Lower figure kinds.
constexpr int kLowerNone = 48;
constexpr int kLowerBuySell = 49;
constexpr int kLowerVolumeRatio = 50;
constexpr int kLowerOpenInterest = 51;
constexpr int kLowerEtf = 52;

// Request types of the minute chart.
constexpr uint16_t kMinuteRequestDay = 0x301;
constexpr uint16_t kMinuteRequestOverlay = 0x302;
constexpr uint16_t kMinuteRequestBuySell = 0x303;
constexpr uint16_t kMinuteRequestHistory = 0x304;
constexpr uint16_t kMinuteRequestTick = 0x305;
constexpr uint16_t kMinuteRequestEtfPrice = 0x306;
constexpr uint16_t kMinuteRequestEtfVolume = 0x308;
constexpr uint16_t kMinuteRequestIndexHistory = 0x309;
constexpr uint16_t kMinuteRequestOpenInterest = 0x60B;
constexpr int kInfoMineOpenType = 96;

// Divider ids of the pane.
constexpr int32_t kTrendDividerUpper = 0x10000;
constexpr int32_t kTrendDividerLower = 0x10001;

// Painter flags the pane sets on its figures.
constexpr uint32_t kTrendVolumePaintFlags = 0x88080;
constexpr uint32_t kDisplayOptionWideTrend = 0x800;  // of the display settings' option word

// What the pane shows in the floating box for the cursor minute.
#pragma pack(push, 1)
struct CursorRecord {
    int32_t time = 0;       // mmddhhmm
    int32_t price = 0;
    int32_t average = 0;
    uint8_t zero1[8] = {};
    int32_t openInterest = 0;
    int32_t volume = 0;     // in volume units (indices: shares)
    uint8_t zero2[4] = {};
    int16_t flags = 0;
    uint8_t zero3[2] = {};
    int32_t value = 0;
};
// The price under a point for the page: the security and the price in whole units.
struct PointPriceRecord {
    int32_t zero = 0;
    uint8_t stock[48] = {};  // the security record from its byte 4 on
    float price = 0;
};
#pragma pack(pop)
static_assert(sizeof(CursorRecord) == 40, "CursorRecord is 40 bytes");
static_assert(offsetof(CursorRecord, openInterest) == 20 && offsetof(CursorRecord, volume) == 24);
static_assert(offsetof(CursorRecord, flags) == 32 && offsetof(CursorRecord, value) == 36);
static_assert(sizeof(PointPriceRecord) == 56 && offsetof(PointPriceRecord, price) == 52);

// One item of a title strip: text, a value drawn after it when it has one, colour, decimals
// and a flag (1: a signed change; 2: the active page's name).
struct TrendTitleItem {
    CString text;
    double value = 0.0;
    bool hasValue = false;
    COLORREF colour = 0;
    int16_t decimals = 0;
    uint8_t flag = 0;
    // The text as drawn: the text, then the value with its decimals.
    CString Shown() const;
};

class CCutStockTrend : public CCutBase, public MinuteTrendOwner {
    DECLARE_DYNCREATE(CCutStockTrend)
public:
    CCutStockTrend();
    // security: the pane's first security; null takes the host's current one.
    CCutStockTrend(CCutBase* pOwner, const RECT& rect, CZqView* pHost, uint32_t styleBits, StockEntry* security = nullptr);
    ~CCutStockTrend() override;

    // --- overrides, in slot order
    void Serialize(CArchive& ar) override;
    int IsChartObject() const override;
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    void OnNotify(CZqView* pHost, int code, LPARAM param) override;
    int Export(LPCSTR path, int kind, CWnd* pWindow) override;
    int BuildTitleItems(void* request, int extra) override;
    int OnMouseMove(UINT, int, int, int) override { return 0; }
    void RequestData() override;
    uint8_t* BuildRequest(int stockSlot, int sequence, int16_t* length, int kind, int, int, int) override;
    int OnPaneCommand(int code, int a, int b) override;
    int OnRButtonDown(UINT flags, int x, int y, int a, int b) override;
    int RestoreState() override;
    void SetContext(void* value) override;
    void SetMode(int value) override { ShowCrossHair(value); }
    // The information-mine list; null while none came.
    void* GetSourceObject() const override
    {
        return infoMines.empty() ? nullptr : const_cast<InfoMineList*>(&infoMines);
    }
    void GetTimeTip(CString* out, int slot, CString* work, int type) const override { GetTimeText(out, slot, work, type); }
    HCURSOR GetHandleCursor(int i) const override;
    void Draw(CDC* pDC, const CRect& clip) override;
    int HitTestHandles(int x, int y, CZqView* pHost, int a, int b) override;
    void MoveHandleTo(int code, int x, int y, CZqView* pHost) override;
    void FillLayoutSnapshot(void* record, int) override;
    int SetStock(StockEntry* security) override;
    int GetCursorRecord(void* record, int spare, int x, int y) override { return GetPointPriceRecord(spare, x, y, record); }
    int Layout(const RECT* rect, CZqView* pHost, int keepProportions) override;
    void SetCursor(int index, int y, CZqView* pHost) override;
    int HasOverlays() const override { return overlays.empty() ? 0 : 1; }
    int GetCursorIndex() const override { return cursorIndex; }
    CZqBase* GetMainFigure() const override;
    CZqBase* GetTimeAxisFigure() const override { return timeAxisFigure; }
    CZqBase* GetHoverFigure() const override { return hoverFigure; }
    void SetLowerFigure(int kind) override { SetLowerFigure(kind, 0); }
    using CCutBase::GetPointPosition;
    using CCutBase::GetIntervalRecord;
    int OnUpdate(void* pNewData, CZqView* pView) override;
    int OnNotifyData(WPARAM a, LPARAM b) override;
    CString GetName() const override;

    // --- what the trend figures read of their pane
    uint8_t* GetPaneScaleMode() override { return &scaleMode; }
    double* GetPaneFraction() override { return &scaleFraction; }
    std::vector<CZqBase*> GetOverlayFigures() const override;

    // --- arrays
    void SetPointCapacity(int count);
    void ClearPointArrays(int count);
    void InsertPoints(int count, int margin, int position);
    void GetPriceUnitAndDecimals(int* unit, int* decimals) const;

    // --- security and figures
    int ResetForStock(StockEntry* request);
    void SetLowerFigure(int kind, int request);
    static int HasNoAveragePrice(MarketType word);
    int GetHistoryRequestType(const StockEntry* security);
    // Hands the arrays to every figure again (after a reallocation or an answer).
    // withoutAverage: the trend figure gets no average line (the full day chart of foreign exchange).
    void HandArraysToFigures(bool withoutAverage = false);
    // The same with the first changed slot and the day's high and low (0: not known).
    void HandArraysToFigures(bool withoutAverage, int firstChanged, int32_t high, int32_t low);
    // The volume-ratio and buy/sell figures' cursors follow cursorIndex while shown.
    void FollowLowerCursors();

    // --- requests
    // The pane's packet of a request kind (0 the day chart, 0x301 ... 0x60B); packets that go
    // before it are appended to batch when one is given.
    uint8_t* BuildRequest(DispatchArgs* batch, const StockEntry* security, uint8_t sequence, int16_t* length,
                          int kind);
    // which 1: the price-line request 0x306, 0: the volume-line request 0x308.
    uint8_t* BuildEtfRequest(const StockEntry* security, uint8_t sequence, int16_t* length, int which);

    // --- cursor and texts
    void DrawCrossHair(CDC* pDC);
    // Where the cross-hair's lines are now (none while it is off or has no slot).
    CrossHairLines CurrentCrossHair();
    static int CrossHairPenWidth();
    void ShowCrossHair(int value);
    int UpdateCursorTip(CZqView* pHost, CDC* pDC);
    void ShowCursorValues(const CursorRecord* record);
    int FillCursorRecord(int slot, CursorRecord* record) const;
    time_t GetPointTime(int slot) const;
    CString* GetTimeText(CString* out, int slot, CString* work, int type) const;
    CString TimeText(int slot, int type) const;
    // The items of the title strip; the legend width is titleEnd.
    int BuildTitleItems(const MinuteTitleRequest* request, const std::vector<TrendTitleItem>* extraItems);
    int GetPointPosition(int slot, POINT* out, CZqBase* figure);
    int GetIntervalRecord(IntervalRecord* record);
    int GetPointPriceRecord(int spare, int x, int y, void* record);
    int FillDataSourceBars(int count, int start);

    // --- answers and pushes (the answer entry calls OnMinuteAnswer with the notice)
    int OnMinuteAnswer(const void* notice, int fromView);
    // Merges slot from a record: price, volume (cumulative or the minute's own) and the open.
    // openShown tracks the first traded minute of the day's list; null leaves that step out.
    void MergeMinute(int slot, int32_t price, uint32_t volume, int32_t openPrice, bool cumulative, bool* openShown);
    int32_t VolumeRatioAt(int slot) const;
    bool IsForex() const;

    // --- export
    CString BuildExportText(int kind) const;

    // --- overlays
    // An overlay figure of security (null: refused or over the limit); the caller requests.
    CDrawTOverlayTrend* AddOverlay(StockEntry* security, CZqView* pHost);
    // Takes an overlay figure of its security (owned from now on).
    void AddOverlayFigure(CDrawTOverlayTrend* figure);
    void RegisterOverlay(const StockEntry* security, CDrawTOverlayTrend* figure);
    CDrawTOverlayTrend* FindOverlay(const StockKey& key) const;
    // which -1: all, and the compare security; 1: the selected ones; else the overlay of
    // security. request 1 sends the pane's requests afterwards.
    void RemoveOverlays(int which, const StockEntry* security, int request);
    void RemoveOverlays(const StockEntry* security, int request) { RemoveOverlays(0, security, request); }
    // 1 when an overlay took the packet.
    int OnOverlayData(const uint8_t* packet, int length);
    void KeepCompareStock(StockEntry* security) override;
    void AddCompareStock(void*) override;
    // The right click over an overlay's title item: selects it and offers its removal.
    int OnRButtonUp(UINT flags, int x, int y, int a, int b) override;
    // The overlay whose title item holds x (right to left from titleEnd), or null.
    CDrawTOverlayTrend* OverlayTitleAt(int x, int y, uint32_t* extent);
    int OnDropData(WPARAM code, LPARAM data) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CZqView* pHost) override;

    // --- past days and the multi-day chart
    void SetHistoryDay(const void* head);
    int TakeHistoryAnswer(const uint8_t* packet, int length);
    void MergeHistoryDay(const uint8_t* packet, int length);
    int AppendHistoryRequests(DispatchArgs* batch, uint8_t sequence);
    int OnChartCommand(UINT command);
    int OnCommand(UINT command, LPARAM arg) override;
    // Drops the first records x pointsPerDay slots of every array (the oldest days).
    void DropOldestSlots(int days);
    void DeletePastDays();
    // count zeroed slots at position in every array, whatever the margin.
    void InsertSlotsAt(int count, int position);
    void DropFrontSlots(int count);

    // --- tick chart
    static int GetTickPageSize(const StockEntry* security);
    void ToggleTickChart();
    int TakeTickAnswer(const uint8_t* packet, int length);
    int TakePushedTrade(const uint8_t* record, const uint8_t* block);
    void ScrollTickPage(int step, CZqView* pHost);

    // --- information mines
    int OnInfoMineList(const uint8_t* packet, int length);
    void MarkInfoMines();
    // Takes a filled list buffer (the old one is dropped) and marks the minutes.
    void TakeInfoMineList(InfoMineList list);
    int OnMouseMoveAfter(UINT flags, int x, int y, int a, int b) override;
    int OnLButtonDblClk(UINT flags, int x, int y, int extra) override;
    // The hint text of the mark at the point; empty without one.
    CString GetInfoMineHint(int x, int y) const;
    int OpenInfoMine(int x, int y);
    int InfoMineSlotNear(int slot) const;
    // Ctrl+Enter: the browser on the cursor slot's first item (none when it has none).
    void OpenCursorInfoMine();
    // Up (more < 0: one day fewer) and Down (one day more).
    void StepDays(int more);

    // A figure's formula restored from the page: bound as a dropped formula.
    virtual void DropFormula(CDrawTechKLine* figure, CExpression* formula);

    // The figure of a lower kind (any unknown kind: the volume ratio).
    CDrawTechKLine* LowerFigureOf(int kind) const;
    std::vector<CDrawTechKLine*> OwnFigures() const;

    // --- fields, in order
    CDrawTStockTrend* trendFigure = nullptr;
    CDrawTVolume* volumeFigure = nullptr;
    CDrawTVolumeRatio* volumeRatioFigure = nullptr;
    CDrawTBuySellForce* buySellFigure = nullptr;
    CDrawTOpenInterest* openInterestFigure = nullptr;
    CDrawTStockTrend* etfFigure = nullptr;
    CZqBase* mainFigure = nullptr;
    CZqBase* timeAxisFigure = nullptr;
    // The full key -> figure (two markets may share a code); the figures are in the figure list.
    std::vector<std::pair<StockKey, CDrawTOverlayTrend*>> overlays;
    int pointCapacity = 0;
    std::vector<unsigned char> points;  // MinutePricePoint records
    std::vector<int32_t> volumes;
    std::vector<int32_t> averages;
    std::vector<int32_t> volumeRatios;
    std::vector<int32_t> buyVolumes;
    std::vector<int32_t> sellVolumes;
    std::vector<int32_t> openInterest;
    std::vector<BarRecord> dataSourceBars;
    int pointCount = 0;
    int referencePrice = 0;
    double totalVolume = 0.0;
    double totalAmount = 0.0;
    int cursorIndex = -1;
    int pageIndex = -1;
    SeriesColorMap etfLineMaps[2];  // price lines, volume lines
    uint8_t reserved1[16] = {};
    int reserved2 = 0;
    int pointsPerDay = 240;
    int volumeUnit = 100;
    float priceUnit = 1000.0f;
    int priceDecimals = 2;
    int lowerKind = kLowerNone;
    int overlayStyleFlag = 0;
    CZqBase* hoverFigure = nullptr;
    CZqBase* clickedFigure = nullptr;
    CString historyTitle;
    int reserved3 = 0;
    int requestFlags[4] = {0, 0, 0, 0};
    int pastDays = 2;
    uint8_t leftTickMode = 0;
    DayRecord dayRecord{};
    CTypedPtrArray<CPtrArray, DayRecord*> pastDayRecords;  // owned
    uint8_t infoMinesReceived = 0, infoMinesShown = 0;
    InfoMineList infoMines;
    void* linkedObject = nullptr;
    double scaleFraction = 0.0;
    uint8_t scaleMode = kTrendScaleAuto;
    int16_t titleEnd = 0;
    uint8_t floatAverage = 0;
    int switchTimer = 0;
    CRect cursorArea;  // the pane less the trend figure's title strip
    // The security SetStock last took: the host copies a record in before it sets it.
    StockKey shownKey{};
    bool hasShown = false;
    CZqDataSource* dataSource = nullptr;  // owned

    // What the last title strip and floating box showed, for the figures and the tests.
    std::vector<TrendTitleItem> titleItems;
    std::vector<CString> floatTexts;
    int cursorHeight() const { return lastMouse[1].y; }

    MinutePricePoint* Points() { return points.empty() ? nullptr : reinterpret_cast<MinutePricePoint*>(points.data()); }
    const MinutePricePoint* Points() const
    {
        return points.empty() ? nullptr : reinterpret_cast<const MinutePricePoint*>(points.data());
    }
    int PriceAt(int slot) const;

    // ===== input: page keys, chart keys, commands, menus and drops =====
    int OnKeyMessage(UINT key, UINT wParam, UINT lParam) override;
    // The cursor keys, Esc, Delete and Enter; 0 when the key is not the chart's.
    int OnChartKey(UINT key, CZqView* pHost);
    int GetMenuId(UINT flags, int x, int y) override;
    // The ETF line menu: the lines shown are checked; a choice toggles its line or goes back.
    static constexpr int kEtfLineMenu = 10189;
    static constexpr UINT kEtfBackCommand = 30219;
    void MarkEtfLines(HMENU menu) const;
    void ApplyEtfLineChoice(int id);
    // Adjusts the page's context menu (an HMENU) before it shows; null.
    CString* GetBackMenuText(LPARAM menu) override;
    // A drag message the host received: read only when a sender of this process sent it.
    int OnDropMessage(HWND window, UINT message, WPARAM code, LPARAM record);
    // The host's WM_TIMER: 1 when it was a live pane's switch timer (its request then runs).
    static int OnSwitchTimer(HWND window, UINT_PTR timerId);
    // What a drop hands the pane (in-process).
    struct MinuteDropRecord {
        int32_t kind = 0;
        void* object = nullptr;  // kind -9999: the target figure
        void* data = nullptr;    // -9999: the formula name; 14: the formula; 13: the code record
    };
    // F1 and F2: the detail report's request (in-process).
    struct DetailReportRecord {
        int32_t openType = 97;
        ChartOpenRequest* request = nullptr;
        int32_t zero = 0;
        StockEntry* security = nullptr;
    };
    UINT_PTR SwitchTimerId();

private:
    int PageKey(int forward);
    int CycleLowerFigure(bool forward);
    int EnterKey(CZqView* pHost);
    void StartSwitchTimer();
    void KillSwitchTimer();
    void ReleaseSwitchTimer();
    UINT_PTR m_switchTimerId = 0;
    HWND m_switchWindow = NULL;

public:
    // ===== end of input

private:
    int TakeDayChart(const uint8_t* packet, int length, const void* notice);
    int TakeBuySell(const uint8_t* packet, int length);
    int TakeOpenInterestList(const uint8_t* packet, int length);
    int TakeBasePriceList(const uint8_t* packet, int length);
    int TakePushedMinute(const uint8_t* packet, int length);
    int TakePushedQuote(const uint8_t* packet, int length);
    void FillGapTo(int slot);
    // The formula bars of the filled slots to every figure.
    void HandBarsToFigures(uint16_t answerType, int firstChanged);
    void Repaint();
    void ResetState();
    void CreateFigures(CZqView* pHost, StockEntry* security);
    void AddOwnFigure(CZqBase* figure, CZqView* pHost);
    void PlaceDividers(const CRect& rect);
    void ApplyPainterTable();
    void AllocateArrays(int count);
    void HandEmptySeries();
    int IntUnit() const;
    int VolumeDivisor() const;
    bool IsToday(int32_t mmddhhmm) const;
};

// The page-file format version the pane records are read and written with (the page loader
// sets it; figure formulas are kept from version 3 on).
void SetStockTrendPageVersion(int version);
int GetStockTrendPageVersion();

// The page's day-count operation of 当日分时 (30068) and 最近N日 (30147-30157): the minute pane
// shows that many past days; any other pane ignores it.
void RunTrendDayCount(CCutBase* pane, UINT command);

// The pane host's maker of the minute pane (pane kind 3, open type 96).
CCutBase* MakeStockTrendPane(const struct PaneOpening& opening);
void InstallStockTrendPane();
