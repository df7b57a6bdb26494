/*
 * Keeps the per-minute arrays of a trend chart and lends raw pointers into them to the chart's
 * figures. AllocateArrays and InsertPoints change the storage, so both end by handing the figures
 * new pointers. A new security enters through SetStock, which copies the record and calls
 * ResetForStock; that takes over units and reference price, empties the arrays and hands out empty
 * series. lowerKind and cursorIndex tie the optional lower figure to the rest of the pane, and
 * pointCount tells how many slots of the arrays are filled.
 */
#include "chartlib/panes/CutStockTrend.h"
#include <algorithm>
#include <cstring>
#include "chartlib/objects/DrawTBuySellForce.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/DrawTOpenInterest.h"
#include "chartlib/objects/DrawTOverlayTrend.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/DrawTVolumeRatio.h"
#include "chartlib/objects/MinuteSubFigure.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/MainDataObject.h"
#include "formula/engine/ZqDataSource.h"
#include "shared/market/MajorIndex.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

IMPLEMENT_DYNCREATE(CCutStockTrend, CCutBase)

namespace {
constexpr int kDefaultPointsPerDay = 241;
constexpr int32_t kDataSourceKind = 0x120000;
constexpr int kBackToDayChart = 30068;

// Compares the name and pinyin buffers over their full size, so bytes behind a terminator count
// too. A difference there only makes SetStock reload the security.
bool SameRecord(const StockEntry& a, const StockEntry& b)
{
    return a.key == b.key && std::memcmp(a.name, b.name, sizeof(a.name)) == 0 &&
           std::memcmp(a.pinyin, b.pinyin, sizeof(a.pinyin)) == 0 && a.previousClose == b.previousClose &&
           a.averageVolume == b.averageVolume;
}
}  // namespace

// Dynamic creation needs a constructor without arguments. It creates no figures, so the figure
// pointers stay null here, which is one reason why the methods test them before use.
CCutStockTrend::CCutStockTrend()
{
    ResetState();
}

CCutStockTrend::CCutStockTrend(CCutBase* pOwner, const RECT& rect, CZqView* pHost, uint32_t styleBits,
                               StockEntry* security)
    : CCutBase(rect, pOwner, pHost, 0)
{
    // Must run before CreateFigures, so that the figures meet start values and an existing data
    // source.
    ResetState();
    style |= styleBits | 1;
    overlayStyleFlag = (style & (kTrendSmallChart | kTrendMultiDay)) != 0 ? 1 : 0;
    // The given security comes first, then the host's current one; with neither, CreateFigures
    // receives null.
    CreateFigures(pHost, security != nullptr ? security : pHost != nullptr ? pHost->GetCurrentStock() : nullptr);
}

// Called by both constructors. It sets counters and units but leaves the arrays and figures alone.
void CCutStockTrend::ResetState()
{
    totalVolume = totalAmount = scaleFraction = 0.0;
    lastMouse[0] = lastMouse[1] = POINT{-1, -1};
    pointCount = pointCapacity = 0;
    cursorIndex = pageIndex = -1;
    // Start values only: SetStock replaces pointsPerDay, and ResetForStock replaces the units and
    // decimals with those of the security.
    pointsPerDay = 240;
    volumeUnit = 100;
    priceUnit = 1000.0f;
    priceDecimals = 2;
    pastDays = 2;
    std::memset(&dayRecord, 0, sizeof(dayRecord));
    dayRecord.minuteCount = 241;
    scaleMode = kTrendScaleAuto;
    hasCursorLabels = 1;
    // The test keeps an existing data source, which would otherwise leak if the state were reset
    // again. The destructor deletes it.
    if (dataSource == nullptr)
        dataSource = new CZqDataSource(nullptr, kDataSourceKind);
}

CCutStockTrend::~CCutStockTrend()
{
    // A switch timer that fires after the pane is gone finds nothing.
    ReleaseSwitchTimer();
    points.clear();
    infoMines.groups.clear();
    // The array holds plain pointers, and RemoveAll would drop them without freeing the records,
    // so each one is deleted first.
    for (INT_PTR i = 0; i < pastDayRecords.GetSize(); ++i)
        delete pastDayRecords.GetAt(i);
    pastDayRecords.RemoveAll();
    dataSourceBars.clear();
    delete dataSource;
    dataSource = nullptr;
    etfLineMaps[0].RemoveAll();
    etfLineMaps[1].RemoveAll();
    // The overlay figures are in the figure list, which the pane base deletes.
    overlays.clear();
}

int CCutStockTrend::IsChartObject() const
{
    return IsKindOf(RUNTIME_CLASS(CCutStockTrend)) ? 1 : 0;
}

// The base takes the rectangle first, then Layout places the contents in it. The base's result is
// returned, not Layout's; a null rectangle skips the layout.
int CCutStockTrend::SetBounds(const RECT* rect, CZqView* pHost)
{
    const int result = CCutBase::SetBounds(rect, pHost);
    if (rect != nullptr)
        Layout(rect, pHost, 0);
    return result;
}

void CCutStockTrend::OnNotify(CZqView* pHost, int code, LPARAM param)
{
    CCutBase::OnNotify(pHost, code, param);
    // The title area follows what the trend's title strip needs now.
    if (trendFigure != nullptr)
        trendFigure->Layout();
}

// The pane's own name wins; only when it is empty does the hover figure's name stand in.
CString CCutStockTrend::GetName() const
{
    if (!name.IsEmpty() || hoverFigure == nullptr)
        return name;
    return hoverFigure->GetName();
}

CZqBase* CCutStockTrend::GetMainFigure() const
{
    return mainFigure;
}

std::vector<CZqBase*> CCutStockTrend::GetOverlayFigures() const
{
    std::vector<CZqBase*> out;
    for (const auto& [code, figure] : overlays)
        out.push_back(figure);
    return out;
}

HCURSOR CCutStockTrend::GetHandleCursor(int i) const
{
    // Only a negative index is passed on to the hover figure; other indexes get the cross cursor.
    if (i < 0 && hoverFigure != nullptr)
        if (auto* figure = dynamic_cast<CZqDrawObj*>(hoverFigure))
            return figure->GetHandleCursor(i);
    // Loaded once and kept for later calls. If the program has no such resource, the handle stays
    // NULL and each call falls back to a system cursor.
    static HCURSOR cross = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(28550));
    return cross != NULL ? cross : ::LoadCursorA(NULL, MAKEINTRESOURCEA(32515));
}

// Writes just the style word, so the caller's buffer needs room for sizeof(style) bytes.
void CCutStockTrend::FillLayoutSnapshot(void* record, int)
{
    if (record != nullptr)
        std::memcpy(record, &style, sizeof(style));
}

int CCutStockTrend::OnPaneCommand(int code, int a, int b)
{
    if (host == nullptr)
        return 0;
    // A hover figure takes the command alone, and only while it is shown.
    if (hoverFigure != nullptr)
        return hoverFigure->IsVisible() != 0 && hoverFigure->OnPaneCommand(code, a, b) != 0 ? 1 : 0;
    // The first visible figure that accepts the command ends the search, so the order in
    // OwnFigures decides who gets it.
    for (CDrawTechKLine* figure : OwnFigures())
        if (figure->IsVisible() != 0 && figure->OnPaneCommand(code, a, b) != 0)
            return 1;
    return 0;
}

int CCutStockTrend::RestoreState()
{
    int undone = 0;
    // The results are joined with |= so that each figure restores its state even after an earlier
    // one reported a change. The base is asked only when no figure did.
    for (CDrawTechKLine* figure : OwnFigures())
        undone |= figure->RestoreState();
    return undone != 0 ? 1 : CCutBase::RestoreState();
}

int CCutStockTrend::OnUpdate(void* pNewData, CZqView* pView)
{
    // The answers of the minute chart are taken by the answer part of the pane.
    return OnMinuteAnswer(pNewData, pView != nullptr ? 1 : 0);
}

// Lists the created figures in a fixed order and leaves out null ones. Overlay figures are not
// included; GetOverlayFigures returns those.
std::vector<CDrawTechKLine*> CCutStockTrend::OwnFigures() const
{
    std::vector<CDrawTechKLine*> out;
    CDrawTechKLine* all[] = {trendFigure, volumeFigure, volumeRatioFigure, openInterestFigure, etfFigure, buySellFigure};
    for (CDrawTechKLine* figure : all)
        if (figure != nullptr)
            out.push_back(figure);
    return out;
}

// kLowerNone also ends in the default case and yields the volume ratio figure. The result is null
// when that figure was not created.
CDrawTechKLine* CCutStockTrend::LowerFigureOf(int kind) const
{
    switch (kind) {
    case kLowerBuySell: return buySellFigure;
    case kLowerOpenInterest: return openInterestFigure;
    case kLowerEtf: return etfFigure;
    default: return volumeRatioFigure;
    }
}

int CCutStockTrend::PriceAt(int slot) const
{
    // The limit is the capacity, not pointCount, so an allocated slot that is not filled yet
    // passes and gives whatever the array holds there.
    if (slot < 0 || slot >= pointCapacity || points.empty())
        return 0;
    return PointPrice(Points(), slot);
}

void CCutStockTrend::GetPriceUnitAndDecimals(int* unit, int* decimals) const
{
    if (unit != nullptr)
        *unit = static_cast<int>(priceUnit);
    if (decimals != nullptr)
        *decimals = priceDecimals;
}

// Truncates the unit and never returns less than 1, so it can serve as a divisor: 1000.0 gives
// 1000, while 0.5 would truncate to 0 and gives 1.
int CCutStockTrend::IntUnit() const
{
    const int unit = static_cast<int>(priceUnit);
    return unit >= 1 ? unit : 1;
}

int CCutStockTrend::VolumeDivisor() const
{
    // Index volumes are counted in shares already and are not divided into volume units.
    if (stock != nullptr && IsIndexMarketType(stock->key.type))
        return 1;
    return volumeUnit >= 1 ? volumeUnit : 1;
}

// --- arrays

void CCutStockTrend::AllocateArrays(int count)
{
    // A negative count would become a huge size_t, so it is treated as zero.
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    // points is a byte vector, so its size is the slot count times the record size, unlike the
    // other arrays.
    points.assign(n * sizeof(MinutePricePoint), 0);
    for (std::vector<int32_t>* array : {&volumes, &averages, &volumeRatios, &buyVolumes, &sellVolumes, &openInterest})
        array->assign(n, 0);
    dataSourceBars.assign(n, BarRecord{});
    pointCapacity = static_cast<int>(n);
    etfLineMaps[0].ResizeAll(pointCapacity);
    etfLineMaps[1].ResizeAll(pointCapacity);
    pointCount = 0;
    for (CDrawTechKLine* figure : OwnFigures())
        figure->SetBarCount(pointCapacity);
    // The figures held pointers into the old arrays.
    HandEmptySeries();
}

void CCutStockTrend::SetPointCapacity(int count)
{
    // An unchanged capacity keeps the data. Any other call wipes the arrays, and a count of zero
    // or less does so at the present capacity.
    if (count == pointCapacity && count > 0)
        return;
    AllocateArrays(count > 0 ? count : pointCapacity);
}

// Unlike SetPointCapacity, this zeroes the arrays even when the size stays the same.
void CCutStockTrend::ClearPointArrays(int count)
{
    AllocateArrays(count > 0 ? count : pointCapacity);
}

void CCutStockTrend::InsertPoints(int count, int margin, int position)
{
    // Grows only once the filled slots plus the margin reach the capacity. With capacity 241 and
    // margin 5, 235 points return here, while 236 points go on, and a count of 60 then gives 301
    // slots.
    if (count <= 0 || pointCount + margin < pointCapacity)
        return;
    const int old = pointCapacity;
    const int grown = old + count;
    // A position outside 0 to the old capacity means appending at the end.
    const size_t at = position < 0 || position > old ? static_cast<size_t>(old) : static_cast<size_t>(position);
    auto grow = [&](std::vector<int32_t>& array) {
        // Brings the array to the old capacity first, so that the insert position is valid in each
        // of them.
        array.resize(static_cast<size_t>(old), 0);
        array.insert(array.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(count), 0);
    };
    for (std::vector<int32_t>* array : {&volumes, &averages, &volumeRatios, &buyVolumes, &sellVolumes, &openInterest})
        grow(*array);
    points.resize(static_cast<size_t>(old) * sizeof(MinutePricePoint), 0);
    // Both the offset and the length are in bytes here, so slots are multiplied by the record
    // size.
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(at * sizeof(MinutePricePoint)),
                  static_cast<size_t>(count) * sizeof(MinutePricePoint), 0);
    dataSourceBars.resize(static_cast<size_t>(grown), BarRecord{});
    pointCapacity = grown;
    etfLineMaps[0].ResizeAll(pointCapacity);
    etfLineMaps[1].ResizeAll(pointCapacity);
    for (CDrawTechKLine* figure : OwnFigures())
        figure->SetBarCount(pointCapacity);
    // Growing may have moved the buffers, so pointers the figures received earlier must be
    // replaced before the next drawing.
    HandArraysToFigures();
    repaintRect = bounds;
    if (host != nullptr)
        host->InvalidateObject(this);
}

void CCutStockTrend::HandEmptySeries()
{
    // The series has no entries but carries the reference price as high and low too. This replaces
    // any array pointers handed out before.
    MinuteSeries empty;
    empty.reference = empty.high = empty.low = referencePrice;
    if (trendFigure != nullptr)
        trendFigure->SetTrendSeries(empty, &scaleFraction, host);
    if (etfFigure != nullptr)
        etfFigure->SetTrendSeries(empty, nullptr, host);
    if (volumeFigure != nullptr)
        volumeFigure->SetVolumeSeries(empty, host);
    MinuteDataDescriptor none;
    if (volumeRatioFigure != nullptr)
        volumeRatioFigure->SetData(none, host);
    if (buySellFigure != nullptr)
        buySellFigure->SetData(none, host);
    if (openInterestFigure != nullptr)
        openInterestFigure->SetData(none, host);
}

void CCutStockTrend::HandArraysToFigures(bool withoutAverage)
{
    // First changed slot 0 marks the whole series as new, and high and low both start at the
    // reference price.
    HandArraysToFigures(withoutAverage, 0, referencePrice, referencePrice);
}

void CCutStockTrend::FollowLowerCursors()
{
    if (lowerKind == kLowerVolumeRatio && volumeRatioFigure != nullptr)
        volumeRatioFigure->cursorIndex = cursorIndex;
    if (lowerKind == kLowerBuySell && buySellFigure != nullptr)
        buySellFigure->cursorIndex = cursorIndex;
}

void CCutStockTrend::HandArraysToFigures(bool withoutAverage, int firstChanged, int32_t high, int32_t low)
{
    // Keeps the count within the allocated slots even if pointCount has run ahead of the capacity.
    const int n = std::min(pointCount, pointCapacity);
    if (n <= 0) {
        HandEmptySeries();
        return;
    }
    const bool noAverage = withoutAverage || (stock != nullptr && HasNoAveragePrice(stock->key.type) != 0);
    // This table is local and valid only during the call; the arrays it points to belong to the
    // pane and last until the next reallocation.
    void* trendEntries[2] = {Points(), noAverage ? nullptr : averages.data()};
    MinuteSeries series;
    series.count = n;
    // A value equal to n means that no filled slot changed.
    series.first = std::clamp(firstChanged, 0, n);
    series.reference = referencePrice;
    series.high = high;
    series.low = low;
    series.entryCount = noAverage ? 1 : 2;
    series.entries = trendEntries;
    if (trendFigure != nullptr)
        trendFigure->SetTrendSeries(series, &scaleFraction, host);
    if (etfFigure != nullptr && lowerKind == kLowerEtf) {
        // The first two entries stay null because this figure draws no price or average of the
        // stock, only the extra lines of the price map.
        void* etfEntries[3] = {nullptr, nullptr, etfLineMaps[0].GetExtraLines()};
        MinuteSeries lines = series;
        lines.entryCount = 3;
        lines.entries = etfEntries;
        etfFigure->SetTrendSeries(lines, nullptr, host);
    }
    void* volumeEntries[2] = {volumes.data(), Points()};
    MinuteSeries volume;
    volume.count = n;
    volume.first = series.first;
    volume.entryCount = 2;
    volume.entries = volumeEntries;
    if (volumeFigure != nullptr)
        volumeFigure->SetVolumeSeries(volume, host);
    auto descriptor = [&](int32_t** arrays) {
        MinuteDataDescriptor d;
        d.count = n;
        d.previousClose = referencePrice;
        d.arrays = arrays;
        return d;
    };
    int32_t* ratio[1] = {volumeRatios.data()};
    int32_t* force[2] = {buyVolumes.data(), sellVolumes.data()};
    int32_t* interest[1] = {openInterest.data()};
    if (volumeRatioFigure != nullptr)
        volumeRatioFigure->SetData(descriptor(ratio), host);
    if (buySellFigure != nullptr)
        buySellFigure->SetData(descriptor(force), host);
    if (openInterestFigure != nullptr)
        openInterestFigure->SetData(descriptor(interest), host);
}

// --- security

int CCutStockTrend::HasNoAveragePrice(MarketType word)
{
    const MarketType group = MarketGroupOf(word);
    if (group == kGroupQuotes7 || group == kGroupForex)
        return 1;
    // In this group only the two markets named below have an average price; the others are
    // reported as having none.
    if (group == kGroupOuter) {
        const MarketType market = MarketOf(word);
        return market == 0x5900 || market == 0x5B00 ? 0 : 1;
    }
    return 0;
}

// Also sets floatAverage, so asking for the type changes the pane. Kinds 18 and 27 select the
// index request; a null security gets 96, which matches neither, and so the ordinary one.
int CCutStockTrend::GetHistoryRequestType(const StockEntry* security)
{
    const int kind = security != nullptr ? GetMajorIndexKind(&security->key) : 96;
    floatAverage = kind == 18 || kind == 27 ? 1 : 0;
    return floatAverage != 0 ? kMinuteRequestIndexHistory : kMinuteRequestHistory;
}

int CCutStockTrend::SetStock(StockEntry* security)
{
    if (security == nullptr)
        return -1;
    // Comparing the records is not enough: the host may have copied the new security into stock
    // already, and then they match although the pane still shows the old one. shownKey tells the
    // two cases apart.
    if (stock != nullptr && SameRecord(*stock, *security) && hasShown && shownKey == security->key) {
        if (host != nullptr)
            host->OnCurrentStock(stock);
        return 0;
    }
    const int perDay = GetMinutePointCount(security->key.type);
    pointsPerDay = perDay > 0 ? perDay : kDefaultPointsPerDay;
    // A new security leaves the multi-day chart; the first one keeps the style it opened with.
    if ((style & kTrendMultiDay) != 0 && stock != nullptr)
        OnChartCommand(kBackToDayChart);
    // The pane keeps its own copy of the record and works on that from here on, not on the
    // caller's.
    if (stock == nullptr)
        stock = new StockEntry;
    stock->CopyFrom(security);
    shownKey = security->key;
    hasShown = true;
    // A security that becomes the main one must not remain as an overlay of itself.
    if (FindOverlay(security->key) != nullptr)
        RemoveOverlays(security, 0);
    if (host != nullptr)
        host->OnCurrentStock(stock);
    if (trendFigure != nullptr)
        trendFigure->SetStockRecord(stock);
    if (GetMainDataObject(host) == nullptr)
        return 0;
    return ResetForStock(stock);
}

// A null request means the pane's current stock. Returns 1 after a full reset and 0 when the
// security has no type, the main data object is missing or the market is unknown.
int CCutStockTrend::ResetForStock(StockEntry* request)
{
    StockEntry* security = request != nullptr ? request : stock;
    if (security == nullptr || security->key.type == 0 || GetMainDataObject(host) == nullptr)
        return 0;
    const MarketType word = security->key.type;
    priceDecimals = GetPriceDecimals(&security->key);
    priceUnit = static_cast<float>(GetPriceUnit(&security->key));
    referencePrice = security->previousClose;
    volumeUnit = GetConfiguredVolumeUnit(&security->key, nullptr);
    for (CDrawTStockTrend* figure : {trendFigure, etfFigure})
        if (figure != nullptr)
            figure->SetPriceFormat(static_cast<int>(priceUnit), priceDecimals, -1);
    // Clears the low four bits to get from the security's type to its market, for example 0x5907
    // to 0x5900. If the lookup fails, units and reference price are already replaced but the
    // arrays are untouched.
    MarketInfo* market = FindMarketInfo(static_cast<MarketType>(word & 0xFFF0));
    if (market == nullptr)
        return 0;
    ClearPointArrays(GetMinutePointCount(word));
    ShowCrossHair(0);
    cursorIndex = -1;
    if ((style & (kTrendNoContextMenu | kTrendSmallChart)) != 0) {
        dayRecord.date = market->block.tradingDate;
        const int d = dayRecord.date;
        // Splits a yyyymmdd number: 20240315 gives 2024, then 202403 % 100 = 3, then 15, shown as
        // 2024/03/15.
        historyTitle.Format("%04d/%02d/%02d %s", d / 10000, d / 100 % 100, d % 100, (LPCSTR)security->GetName());
    }
    // One call clears two members, so quoteTail must directly follow quote in DayRecord.
    std::memset(&dayRecord.quote, 0, sizeof(dayRecord.quote) + sizeof(dayRecord.quoteTail));
    std::memset(dayRecord.trading, 0, sizeof(dayRecord.trading));
    if ((style & kTrendSmallChart) == 0 && host != nullptr && host->IsPageType(2) == 0)
        host->ShowFloatingBox(0);
    PlaceFloating(0, RECT{});
    pointCount = 0;
    totalVolume = totalAmount = 0.0;
    std::fill(points.begin(), points.end(), 0);
    etfLineMaps[0].AddKeys({0, 26}, pointCapacity);
    etfLineMaps[1].AddKeys({27}, pointCapacity);
    etfLineMaps[0].ClearValues();
    etfLineMaps[1].ClearValues();
    HandEmptySeries();
    for (CDrawTechKLine* figure : OwnFigures())
        figure->SetMinuteData(stock, BarDelivery{}, host, 0);
    repaintRect = bounds;
    if (host != nullptr)
        host->InvalidateObject(this);
    if (trendFigure != nullptr) {
        trendFigure->SetTitleFromName(security->GetName());
        trendFigure->SetReferencePrice(referencePrice);
    }
    // Comes after HandEmptySeries, whose series carried the stock's reference price to this figure
    // as well; the ETF lines are not measured against it.
    if (etfFigure != nullptr)
        etfFigure->SetReferencePrice(0);
    infoMinesReceived = infoMinesShown = 0;
    infoMines.groups.clear();
    pageIndex = -1;
    ScrollTickPage(0, host);
    return 1;
}

void CCutStockTrend::SetLowerFigure(int kind, int request)
{
    if (host == nullptr)
        return;
    // The ETF kind cannot be chosen through this method: it turns into kLowerNone, as does any
    // kind outside the known range.
    lowerKind = kind == kLowerEtf ? kLowerNone : kind;
    if (lowerKind < kLowerNone || lowerKind > kLowerEtf)
        lowerKind = kLowerNone;
    ChartOpenRequest* open = host->GetOpenRequest();
    // Replaces only the low byte and keeps the other bits: 0x1231 with the volume ratio (50, or
    // 0x32) becomes 0x1232.
    open->subType = (open->subType & ~0xFFu) | static_cast<uint32_t>(lowerKind);
    CRect client;
    host->GetDrawRect(client);
    // Runs Layout again over the full drawing area, so lowerKind has to be set before this.
    SetBounds(&client, host);
    if (lowerKind == kLowerVolumeRatio && volumeRatioFigure != nullptr)
        volumeRatioFigure->cursorIndex = cursorIndex;
    if (lowerKind == kLowerBuySell) {
        if (buySellFigure != nullptr)
            buySellFigure->cursorIndex = cursorIndex;
        // Only the buy and sell figure can trigger a request here, and only when the caller passes
        // 1.
        if (request == 1)
            RequestData();
    } else {
        requestFlags[0] = 0;
    }
}
