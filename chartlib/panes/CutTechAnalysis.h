// CCutTechAnalysis: the K-line pane of a chart page. A vertical stack of figure groups (the
// price chart with its overlays on top, one indicator per further group), the bars of the main
// and overlaid securities, their requests, the period and the live merging of pushed quotes.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/panes/CrossHairLines.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigurePorts.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/TypedPtrArray.h"
#include "shared/market/ExRightItem.h"
#include "shared/market/KLineRequestBody.h"
#include "chartlib/panes/KLineBarMarkers.h"
#include "chartlib/panes/KLineInfoMines.h"
#include "formula/engine/ZqDataSource.h"
#include "shared/market/BarRecord.h"
#include "chartlib/objects/PageRecord.h"

class CDrawTechKLine;
class CFigureGroup;
class CTime;
class KLineDataSet;
struct DispatchArgs;
struct BarRecord;

// Figure ids of the pane.
constexpr int32_t kFigureMainKLine = 0x20000;
constexpr int32_t kFigureVolume = 0x20001;
constexpr int32_t kFigureMacd = 0x20002;
constexpr int32_t kFigureNetValue = 0x20003;
constexpr int32_t kFigureCompare = 0x20004;

// Painter style of the figures that draw the time axis at their bottom.
constexpr uint32_t kPainterTimeAxis = 0x80000;
constexpr int kDividerHeight = 5;

constexpr uint16_t kKLineRequestType = 0x0402;
constexpr int kKLineRequestLength = 44;
constexpr uint16_t kMoneyFlowRequestType = 2829;
constexpr int kMoneyFlowRequestLength = 28;
constexpr int kMagnifierWidth = 150;
constexpr int kMagnifierHeight = 120;

// The program's cursor over the time-axis strip.
constexpr int kTimeAxisCursorId = 28563;
constexpr int kTimeAxisCursorSpare = 100;
// The program's cursor of the pane's handles (the cross-hair).
constexpr int kHandleCursorId = 28550;

constexpr int kBarMergeNormal = 28748;
constexpr int kBarMergeByDirection = 28749;

constexpr char kIndicatorSetFile[] = "AdvanceFile.cfg";
constexpr char kIndicatorSetSection[] = "日线初始指标组合";

// The default indicator set a K-line pane saved ("KLINE,MA;VOL;MACD;": the figures of a group
// joined by ",", each group ended by ";"), as the pane builds from it; empty when none is kept.
IndicatorSet ParseIndicatorSetText(const CString& text);
IndicatorSet ReadSavedIndicatorSet();

// The magnifier box (a small quote-box chart object); set where it is built.
using MagnifierBoxMaker = CZqDrawObj* (*)(const RECT& rect, CZqView* host);
void SetMagnifierBoxMaker(MagnifierBoxMaker maker);
MagnifierBoxMaker GetMagnifierBoxMaker();
// The chart thumbnail of the pane, with its picture made for the host's screen.
CZqDrawObj* MakeChartThumbnailBox(const RECT& rect, CZqView* host);
// The report grid's stock-list request for one stock: a new[] packet and its length, or null.
using StockListRequestMaker = uint8_t* (*)(const StockEntry* stock, uint8_t sequence, int* length, uint32_t requester);
void SetStockListRequestMaker(StockListRequestMaker maker);
StockListRequestMaker GetStockListRequestMaker();

// The page's figure layout record of a pane host (null: the page has none); set where pages live.
using PageLayoutSource = const PageLayoutRecord* (*)(CZqView* host);
void SetPageLayoutSource(PageLayoutSource source);
// The bar under the cursor as the data tip reads it.
struct BarTipRecord {
    int32_t date = 0;
    int32_t open = 0, high = 0, low = 0, close = 0;
    double amount = 0;
    double volume = 0;
    int32_t extra = 0;  // the bar's word at +28 (a fund's net value)
    int32_t previousClose = 0;
};
// The texts of the data tip, in order, and its flag word.
struct BarTipTexts {
    std::vector<CString> texts;
    uint32_t flags = 4;
};
// Where the bar data tip goes (the floating quote box of the page); null shows nothing.
using BarTipSink = void (*)(CCutBase* pane, const BarTipTexts& tip);
void SetBarTipSink(BarTipSink sink);
// The pane's value box beside the cross-hair takes the tip: a box of the tip's kind (made
// when the kind changes) with the texts as its values.
void ShowBarTipInValueBox(CCutBase* pane, const BarTipTexts& tip);
// What the pane reports of the point under the cursor.
struct KLineCursorRecord {
    BarRecord bar{};
    // The pane's security record from its key on.
    StockKey key{};
    char name[16] = {};
    char pinyin[16] = {};
    int32_t previousClose = 0;
    int32_t averageVolume = 0;
    double hintValue = 0;
    int32_t periodType = 0;
};

// A pushed quote as it came, bounded by the bytes received.
struct PushedQuote {
    const uint8_t* bytes = nullptr;
    int length = 0;
};

// The data block of 120-byte money-flow day records (ascending dates) a top page reads.
constexpr int kMoneyFlowDataChannel = 103;

class CCutTechAnalysis : public CCutBase, public FigureHostPane {
    DECLARE_DYNCREATE(CCutTechAnalysis)
public:
    CCutTechAnalysis();
    ~CCutTechAnalysis() override;

    // --- overrides, in slot order
    void Serialize(CArchive& ar) override;
    int IsChartObject() const override;
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    void OnNotify(CZqView* pHost, int code, LPARAM param) override;
    int OnLButtonUp(UINT flags, int x, int y, int extra) override;
    int HoverTest(UINT flags, int x, int y) override;
    int AttachHost(CZqView* pHost, int withSelf) override;
    void RequestData() override;
    uint8_t* BuildRequest(int stockSlot, int sequence, int16_t* length, int, int, int, int) override;
    int IsOwnStockAnswer(const void* answer, int length, const StockEntry* stock) const override;
    int OnPaneCommand(int code, int a, int b) override;
    void SetContext(void* value) override { context = value; }
    void PlaceFloating(int show, RECT rect) override;
    CString* GetBackMenuText(LPARAM) override;
    void* GetSourceObject() const override { return nullptr; }
    int RecalcPercentRange() override;
    double GetMaxPercent() const override { return maxPercent; }
    double GetMinPercent() const override { return minPercent; }
    HCURSOR GetHandleCursor(int i) const override;
    int SetStock(StockEntry* record) override;
    int Layout(const RECT* rect, CZqView* pHost, int keepProportions) override;
    int HasOverlays() const override { return dataSets.GetSize() > 1 ? 1 : 0; }
    int GetCursorIndex() const override { return cursorBar; }
    CDrawTechKLine* GetMainFigure() const override;  // the pane's and the figures' question alike
    std::vector<CDrawTechKLine*> GetFigureGroup(const CDrawTechKLine* figure) const override;
    CZqBase* GetTimeAxisFigure() const override;
    CZqBase* GetHoverFigure() const override;
    int SwitchPeriod(int period, StockEntry* stock) override;
    uint32_t* FigurePainterStyle(CZqBase* figure) const override;

    // --- figure host pane
    int GetPeriodType() const override { return periodType; }
    CString GetPeriodName() const override { return periodName; }
    uint8_t GetModeByte() const override { return modeByte; }
    RECT GetPeriodLabelRect() const override;
    uint8_t GetInvertedRate() const override { return reciprocal; }
    int GetMemoCount() const override { return 0; }
    CString GetMemoEntry(int) const override { return CString(); }
    double GetLowestPercent() const override { return minPercent; }
    double GetHighestPercent() const override { return maxPercent; }
    uint32_t GetNextPeriodBoundary(uint32_t date) const override { return date; }
    int GetBarsPerDivision() const override { return 0; }
    int GetGridType() const override { return 0; }
    void DeleteFigure(CDrawTechKLine* figure) override;

    // --- requests
    // The money-flow request (type 2829) of the current security; null with length 0 without one.
    virtual uint8_t* BuildMoneyFlowRequest(int* length, uint8_t sequence);
    uint8_t* BuildKLineRequest(int* length, const StockKey* key, uint8_t sequence, int isMain);
    // Appends the pane's requests to batch; the count appended.
    int BuildRequest(DispatchArgs& batch, const StockEntry* slotStock, uint8_t sequence);
    void SendRequests(const StockKey* key, int period, int sequence, int onlyOwn);
    // Asks for older bars after the key at the first bar.
    void RequestOlderBars();
    // The counters cleared and the bars of the stock and period asked again; nothing while the
    // pane is locked or has no stock.
    void ReloadData();
    // Bars loaded from a file: the request block's end-of-data markers say there is nothing
    // older to ask for (held 0x7FFF, offset 0x0FFFFFFF).
    void SetEndOfDataMarkers();

    // --- periods
    int SetPeriod(int type, StockEntry* security, CZqView* pHost, int changing);
    // The period key: with equal non-zero carried values that type, else the next of the cycle.
    int CyclePeriod(int carried1, int carried2);
    int GetMoreHistoryCount();
    uint32_t TimeToBarDate(const CTime& time) const;
    void SetDataSetTimeRange(const StockKey* key, KLineDataSet* set);
    int FindNearestBar(const KLineDataSet* set, uint32_t date) const;
    uint64_t GetTimeDistance(uint32_t d1, uint32_t d2) const;
    // 1 when the quote started a new bar.
    int MergeQuoteIntoBar(BarRecord* bar, const PushedQuote& quote, int minuteIndex, int timeOfDay, KLineDataSet* set);
    int ApplyPushedQuote(KLineDataSet* set, const PushedQuote& quote, int minuteIndex, CZqView* pHost, int timeOfDay);

    // --- figures and data sets
    CZqBase* FindFigure(int32_t figureId) const;
    CDrawTechKLine* GetFigure(int32_t figureId) const;
    KLineDataSet* FindDataSet(const StockKey& key) const;
    int HasStock(const StockEntry* entry) const;
    int IsFund() const;
    int IsBond() const;
    // A new bottom group of the figures (owned from now on), with a divider above it.
    CFigureGroup* AddFigureGroup(const std::vector<CDrawTechKLine*>& members);
    KLineDataSet* AddDataSet(const StockKey& key);

    // --- figures and groups
    struct NewFigure {
        const char* name = "";
        KLineDataSet* dataSet = nullptr;
        int32_t id = 0;
        bool withDivider = false;
        bool newGroup = false;
        bool registerWithHost = false;
        CExpression* formula = nullptr;
    };
    using CCutBase::AddFigure;
    CDrawTechKLine* AddFigure(const NewFigure& args);
    // flags 1 asks first, 2 allows the main figure; id -2 the figure with a selected line. 2 when
    // deleted, else 0.
    int DeleteFigure(int32_t figureId, int flags);
    int MoveFigure(int32_t sourceId, int32_t targetId, int merge);
    // Modal: the figure follows the mouse until a button or Escape ends the drag. 1 when it
    // moved (or was dropped outside and deleted).
    int DragFigure(int32_t figureId, int x, int y);
    // The drop target under a point while figure sourceId is dragged: a figure id, -100 above
    // the first group, -200 below the last, -1 none.
    int DropTargetAt(int x, int y, int32_t sourceId, int* merge, int* cursor) const;
    int ApplyIndicatorSet(int n, const CStringArray& names);
    // The graph-analysis view's main-chart indicators, drawn over the main figure; the count added.
    int AddMainIndicators(const CStringArray& names);
    int ApplySeriesToFigure(FigureSeriesPort* series, CZqView* pHost, CDrawTechKLine* figure);
    int OnDropData(WPARAM message, LPARAM payload) override;
    // A drag message the host received: read only when a sender of this process sent it.
    int OnDragMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // A figure of its own group for a formula, with the main bars.
    CDrawTechKLine* AddIndicatorFigureAt(const CString& name, CExpression* formula);
    int AddIndicatorFigure(const CString& name);
    int OnCommand(UINT commandId, LPARAM param) override;
    CFigureGroup* FindGroupOf(const CZqBase* figure) const;
    CDrawTechKLine* FigureAtPoint(int x, int y) const;
    CDrawTechKLine* FindIndicatorFigure() const;
    void SetActiveFigure(CDrawTechKLine* figure);
    int IsFormulaShown(LPCSTR formulaName) const;
    // mask over the series type words; where -100 the first group, -200 the last, else all.
    int AnySeriesFlag(int mask, int where) const;
    int AnyVisibleSeriesFlag(int mask, int where) const;
    // The set's working bars handed to the figure.
    void GiveBars(CDrawTechKLine* figure, const KLineDataSet& set) const;
    void FillLayoutSnapshot(void* record, int second) override;
    // The pane's figures replaced by groups of (series name, stored id).
    void ReplaceFigures(size_t groups,
                        const std::function<std::vector<std::pair<CString, int32_t>>(size_t)>& membersOf);
    // Figure group members: 0 for a group's first figure, 1 for the others.
    void RenewMemberBytes();

    // --- overlaid securities and scales
    struct OverlayArgs {
        const StockEntry* security = nullptr;
        int32_t targetId = kFigureMainKLine;
        const char* name = "KLINE";
        int mode = 0;
        CDrawTechKLine** figure = nullptr;
    };
    // 0 when the overlay was added and its request sent, else -1.
    int AddOverlayStock(const OverlayArgs& args);
    void AddCompareStock(void* record) override;
    void KeepCompareStock(StockEntry* record) override;
    int IsOverlaySlotUsed(int slot) const;
    int LoadOverlayBars(KLineDataSet* set, const KLineRequestBody& block, KLineDataSet* main);
    void AlignToMainDates(KLineDataSet* set, const KLineDataSet* main) const;
    static void SetReciprocalPrices(KLineDataSet* set, int unit);
    int GetPercentRange(CDrawTechKLine* figure, int first, int end, double* max, double* min) const;
    int ForwardExRightsOn() const;
    int BackwardExRightsOn() const;
    // Live panes by id: a modal loop may outlive its pane.
    static bool IsLivePane(const CCutTechAnalysis* pane, int32_t paneId);
    // The address is a pane that exists now (compared only, never read).
    static bool IsLivePane(const void* pane);

    // --- answers
    int OnUpdate(void* pNewData, CZqView* pView) override;
    // Merges count new bars into the set's raw table (bars of one period keep the extremes)
    // and processes the set. 0 when nothing was merged.
    int MergeBars(KLineDataSet* set, const BarRecord* bars, int count, CZqView* pHost, int received, int live);
    // The main figure and every overlay figure get a price series of the kind ("KLINE",
    // "CLOSE", "BAR", "TWR", "CNDEQV", "XO", "NEWPRICE"); 0 without a main figure.
    int SetMainSeriesKind(LPCSTR name, CZqView* pHost);
    // The K-line answers (0x0400, 0x0402, 0x0409) of length bytes.
    void TakeKLineAnswer(const uint8_t* answer, int length, CZqView* pHost, const void* notice);
    // The bars of an answer as the pane's period: store minute dates as the chart's keys and
    // shorter bars aggregated.
    std::vector<BarRecord> AnswerBarsToPeriod(std::vector<BarRecord> bars, const StockKey& key) const;

    // The working bars rebuilt from the raw bars and handed to the set's figures.
    virtual int ProcessDataSet(KLineDataSet* set, CZqView* pHost, int reprocess, void* spare, const BarRecord* bar);
    virtual int ApplyZoom(int level, CZqView* pHost, int force);
    virtual void RemoveOverlayFigures();

    // The text of the default indicator set written with the page: "A,B;C;".
    CString IndicatorSetText() const;

    // --- fields, in order
    CZqDrawObj* magnifierBox = nullptr;
    int periodType = 6;
    int volumeDivisor = 1;
    int priceUnit = 1000;
    short priceDecimals = 2;
    int cursorBar = -1;
    int zoomLevel = -1;
    CPtrArray zoomStack;
    CString periodName;
    int multiPeriodKind = 0;
    CDrawTechKLine* focusFigure = nullptr;
    CDrawTechKLine* hoverFigure = nullptr;
    CDrawTechKLine* seriesTarget = nullptr;
    int followDate = -1;
    int requestPending = 0;
    int periodChanging = 0;
    int liveUpdate = 0;
    KLineRequestBody periodBlock{};
    uint8_t paneKind = 0;
    int moreHistoryPending = 0;
    short childCount = 0;
    uint8_t clickPending = 0;
    CTypedPtrArray<CPtrArray, CFigureGroup*> figureGroups;
    int crossHairX = -1, crossHairY = -1;
    int labelBoxes[4] = {};
    struct HintTexts {
        int word = 0;
        CString title, formula, date, value;
    } hintTexts;
    int barMergeMode = kBarMergeNormal;
    CTypedPtrArray<CPtrArray, KLineDataSet*> dataSets;
    KLineDataSet* mainDataSet = nullptr;
    int lastCursorDate = -1;
    CDrawTechKLine* topFigure = nullptr;
    CDrawTechKLine* bottomFigure = nullptr;
    uint8_t skipRightPane = 0;
    struct BarMarks {
        CPtrArray markers, mines, exRights, memos, notes;
    } barMarks;
    double maxPercent = 50.0, minPercent = -50.0;
    uint8_t modeByte = 0;
    uint8_t reciprocal = 0;
    uint8_t compareMode = 0;
    float scaleX = 1.0f, scaleY = 1.0f;
    CStringArray indicatorNames;

    // ===== data preparation, bar marks, information mines, cost distribution and export =====
    // Information-mine entries: their date word first, then the item's two selection words.
    using InfoMineList = std::vector<InfoMineRecord>;

    // The raw bars made into the working table: ex-rights, marks, period, merge; then the data
    // source gets them. 0 without a data set.
    int PrepareMainData(KLineDataSet* set, CZqView* pHost, int reload, void* none, InfoMineList* infoMineList);
    // After the data-edit dialog changed the working bars: no restoring, marking or aggregating.
    int PrepareMainDataPlain(KLineDataSet* set, CZqView* pHost, int reload, void* none, int noReload);
    int PrepareOverlayData(KLineDataSet* set, CZqView* pHost, void* none);
    // A given list replaces the information-mine list (null keeps it); marks every bar.
    void AttachBarMarks(InfoMineList* infoMineList, BarRecord* bars, int count);
    void MergeSameDirectionBars(KLineDataSet* set);
    int ProcessEditedDataSet(KLineDataSet* set, CZqView* pHost, int reprocess, void* spare, const BarRecord* bar);
    // Analysis mode: the first series of the main data set becomes the bars' dates.
    void ShowSeriesAsMain();
    // The formula data answer (1289): 1 when a block was stored.
    int OnExternalDataAnswer(const uint8_t* answer, int length, CZqView* pHost);
    // Channel 1 to 99 (formulas) or 103 (money-flow day records); null data frees every block.
    void SetExternalData(int channel, const uint8_t* data, int length);
    // The information-mine answer: wParam the notice, lParam the pane host.
    int OnNotifyData(WPARAM notice, LPARAM hostParam) override;
    int TakeInfoMineAnswer(const void* notice, CZqView* pHost);
    void ShowCostDistribution(KLineDataSet* set, int index);
    static void NotifyEditWindow(CCutBase* pane);
    static int GetVisibleEnd(const CDrawTechKLine* figure);
    static void SetInfoMineSelection(LPCSTR text, const void* record);
    static void GetInfoMineSelection(void* out);
    int Export(LPCSTR path, int kind, CWnd* pWindow) override;
    // The export text; false when there is nothing to write (no main data set).
    bool BuildExportText(CString* text) const;
    // The mark items of a bar's attachment id.
    std::vector<BarMarkItem> MarkItemsOf(uint32_t id) const;
    CZqDataSource* GetFormulaSource();
    // The working table of the data set restored from its raw table, ex-rights applied.
    void RestoreOverlayBars(KLineDataSet* set) const;
    // The set's working bars, units and day flags to the formula data source.
    void FeedFormulaSource(const KLineDataSet& set);
    // The set's working bars to every figure of the set.
    void FeedSetFigures(const KLineDataSet& set, CZqView* pHost, uint16_t answerType, int keepScroll);
    static bool IsFigureOfSet(const CZqBase* child, const KLineDataSet& set);
    // A new security: its information mines, marks and external data blocks go.
    void ClearPreparedMarks();

    std::unique_ptr<CZqDataSource> formulaSource;
    std::unique_ptr<KLineBarMarkers> markers;
    InfoMineList infoMines;
    ExRightList exRightItems;
    std::vector<int32_t> memoDates;
    std::vector<int32_t> noteDates;
    // ===== end of data preparation
    // --- construction and default figures
    // set: consumed (its entries freed, left empty); null builds from the page's layout
    // record, else the default figures of the security's market.
    CCutTechAnalysis(const RECT& rect, CZqView* pHost, const StockEntry* security, int figureCount, int period,
                     uint8_t kind, uint8_t mode, IndicatorSet* set);
    // The comparison pane: the security and a second one (the market's leading index without one).
    CCutTechAnalysis(const RECT& rect, CZqView* pHost, const StockEntry* security, int period,
                     const StockEntry* second);
    // 0 for a null set, else 1.
    int BuildFiguresFromSet(int keepNames, IndicatorSet* set);
    void ApplyProfileMainSeriesKind(const CString& name);

    // --- painting, time axis, magnifier and the bar data tip
    void Draw(CDC* pDC, const CRect& clip) override;
    void DrawCrossHair(CDC* pDC);
    // Where the cross-hair's lines are now (none while it is off or has no bar).
    CrossHairLines CurrentCrossHair();
    static int CrossHairPenWidth();
    // dateBox and valueBox may be null; withBoxes draws them.
    int DrawTimeAxis(CDC* pDC, RECT* dateBox, RECT* valueBox, int withBoxes, const CString& dateText = CString(),
                     const CString& valueText = CString());
    // The next bar from index whose axis label differs from the bar before, and its text; -1 at the end.
    int NextAxisLabel(int index, CString& text) const;
    void DrawPeriodLabel(CDC* pDC);
    void DrawMagnifier();
    void UpdateCursorInfo();
    BarTipTexts ShowBarDataTip(const BarTipRecord& record);
    int GetCursorRecord(void* record, int x, int y, int) override;
    int IsUpBar(const KLineDataSet* set, int index) const;
    CString GetDataSetName(const KLineDataSet* set) const;
    BarTipTexts lastBarTip;
    std::vector<int> axisLabelBars;  // the bars labelled by the last time axis

    // ===== input: pointer, keys, cross-hair cursor, zoom and bar hit test =====
    int OnKeyMessage(UINT key, UINT wParam, UINT lParam) override;
    // The figures' zoom (1024) and selection (1025) records, which arrive as key messages
    // carrying an address: read only when a sender of this process sent them.
    int OnZoomRecordMessage(HWND window, UINT message, WPARAM key, LPARAM record);
    int TakeZoomRecord(UINT key, const FigureSelection* record);
    int RestoreState() override;
    void ClearZoomStack();
    void SetMode(int n) override;
    // The cross-hair switch (after a handle move with a figure code).
    void ToggleCrossHair(int code, CZqView* pHost);
    // The hook the host calls after a press's hit test: the cross-hair toggle.
    void AfterHitTest(int code, CZqView* pHost) override { ToggleCrossHair(code, pHost); }
    void MoveHandleTo(int code, int x, int y, CZqView* pHost) override;
    int GetMenuId(UINT flags, int x, int y) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CZqView* pHost) override;
    void SetCursor(int bar, int y, CZqView* pHost) override;
    int HitTestHandles(int x, int y, CZqView* pHost, int click, int extra) override;
    // A bar's packed date as the time label shows it; the text itself when it is no date.
    CString FormatBarTime(const CString& text) const;
    static int GetZoomLevelCount() { return kZoomLevels; }
    static bool IsCrossHairOption();
    static void SetCrossHairOption(bool on);
    static bool InTimeAxisStrip(const CDrawTechKLine* figure, int x, int y);
    int OnLButtonDown(UINT flags, int x, int y, int extra) override;
    int OnMouseMove(UINT flags, int x, int y, int extra) override;
    int OnLButtonDblClk(UINT flags, int x, int y, int extra) override;
    int OnRButtonDown(UINT flags, int x, int y, int a, int b) override;
    int OnRButtonUp(UINT flags, int x, int y, int a, int b) override;
    int OnMouseMoveAfter(UINT flags, int x, int y, int a, int b) override;
    // The drop target under the mouse during a drag: wParam a DC (or null), lParam the last target.
    int HighlightDropTarget(WPARAM dc, LPARAM lastTarget) override;
    int DropTargetHighlightAt(POINT at, CDC* dc, int lastTarget);
    // Where the painter drew the last title's buttons (shared by every painter).
    static POINT TitleButtons();
    bool IsLiveChild(const CZqBase* child) const;
    bool IsDivider(const CZqBase* child) const;
    // Ctrl+Enter: the information browser on the cursor bar's first item; 2.
    int OpenBarInformation(CZqView* pHost);
    // The record of the F1/F2 data window (in-process: real pointers).
    struct DataWindowRecord {
        int32_t kind = 101;
        BarRecord* bars = nullptr;
        int32_t count = 0;
        StockEntry* security = nullptr;
    };
    static constexpr int kDataWindowCommand = 101;
    static constexpr uint32_t kCrossHairOption = 0x200;
    static constexpr uint32_t kValueAxisRightOption = 0x100000;

private:
    void PopZoomItem();
    void ForEachFigure(const std::function<void(CDrawTechKLine*)>& action) const;
    void PlaceMagnifierAfterZoom();
    void AskOlderBars(int count);
    int PageSecurity(int forward);
    void OpenDataWindow();
    void MoveCursorByKey(int position, CZqView* pHost);
    int StepIndicator(int forward, CZqView* pHost);
    int KeyLeftRight(UINT key, UINT repeat, UINT flags, CZqView* pHost, int noted, int* position);
    int KeyEnter(UINT repeat, UINT flags, CZqView* pHost);
    int KeyEscape(CZqView* pHost);
    int KeyDelete();
    std::vector<CDrawTechKLine*> VisibleFigures() const;
    // A click selects the candles or the line it lands on, the candles before the lines laid
    // over them; true when something was hit.
    bool SelectFigureSeriesAt(POINT pt);
    void CollectIndicatorNames(CStringArray& into) const;
    void PlaceTimeLabel(int x);
    void PlaceValueLabel(int y);
    bool m_selfMove = false;  // the pane's own mouse move after a key moved the cursor
public:
    // ===== end of input

private:
    void FinishFigures();
    void BuildDefaultFigures(int figureCount, int period, uint8_t kind, uint8_t mode);
    void BuildFromLayout(const PageLayoutRecord& layout, IndicatorSet* set);
    CDrawTechKLine* AddGroupFigure(const char* name, int32_t figureId, bool withDivider);
    void TakeQuoteAnswer(const uint8_t* answer, int length);
    void TakeInfoList(const void* notice, CZqView* pHost);
    int TakePushedQuote(const uint8_t* answer, int length, CZqView* pHost);
    void SaveRawBarsOf(const KLineDataSet& set);
    int SeriesFlagIn(int mask, int where, bool visibleOnly) const;
    void AddDataObjectRequests(DispatchArgs& batch, uint8_t sequence) const;
    int DropNewFormula(CExpression* formula, int message);
    int DropFormula(CExpression* formula, CDrawTechKLine* target, int action, int message);
    void CommonInit();
    void FreeDataSets();
    void FreeGroups();
    void SaveRawBars();
    void PlaceGroups(const RECT& rect, int keepProportions);
    void LinkDividers(const RECT& rect);
    void WriteIndicatorSet(const CString& text) const;
    std::vector<CDrawTechKLine*> GroupFigures(const CFigureGroup* group) const;
    CString m_backText;
    bool m_cycling = false;
};
