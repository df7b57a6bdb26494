#include "chartlib/quotepanels/DrawRPriceVolume.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/objects/TrendDayPane.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/PanelAnswer.h"
#include "chartlib/quotepanels/PanelGlobals.h"
#include "chartlib/quotepanels/PanelRequest.h"
#include "chartlib/quotepanels/SelectedFont.h"
#include "chartlib/quotepanels/TickListEntry.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {

constexpr int16_t kBackColor = 4;      // "背景"
constexpr int16_t kFixedTextColor = 5; // "固定文本"
constexpr int16_t kTitleTextColor = 8; // "图元内顶部标题文本"
constexpr int16_t kRiseColor = 9;      // "上涨"
constexpr int16_t kFallColor = 10;     // "下跌"
constexpr int16_t kFlatColor = 11;     // "平盘"
constexpr int16_t kLineColor = 17;     // "横线"
constexpr int16_t kFrameColor = 21;    // "图形边框线"
constexpr int16_t kCursorColor = 55;   // "移动光标线"
constexpr int16_t kStripFont = 2003;   // "固定文本"
constexpr int16_t kAxisFont = 2010;    // "横向坐标"
constexpr int kMinPlotHeight = 54;
constexpr int kMinPlotWidth = 72;
constexpr int kOuterLine = 9;          // the grid's extra lines above and below the plot
constexpr int kQuoteBlockAt = 192;
constexpr int kQuoteEntryRead = 260;   // the push fields read end with the sell-1 price at +256

int32_t ClampToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int32_t RoundToInt(double v) { return ClampToInt(std::floor(v + 0.5)); }

int32_t Saturate(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

COLORREF Color(int16_t id, COLORREF fallback = RGB(255, 255, 255)) { return FindColorOr(id, fallback); }

CFont* FontOf(int16_t id)
{
    const FontItem* item = GetPublicData()->FindFontItem(id);
    return item != nullptr ? item->font : nullptr;
}

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

void TextAt(HDC dc, const char* text, RECT rect, UINT format, COLORREF color)
{
    ::SetTextColor(dc, color);
    ::DrawTextA(dc, text, -1, &rect, format | DT_SINGLELINE | DT_NOCLIP);
}

PriceVolumeTick ReadTick(const uint8_t* at)
{
    PriceVolumeTick tick;
    tick.time = ValueAt<int32_t>(at, 0);
    tick.price = ValueAt<int32_t>(at, 4);
    tick.cumulativeVolume = ValueAt<int32_t>(at, 8);
    tick.bid = ValueAt<int32_t>(at, 12);
    tick.ask = ValueAt<int32_t>(at, 16);
    return tick;
}

double PowerOfTen(int decimals)
{
    double v = 1;
    for (int i = 0; i < decimals && i < 9; ++i)
        v *= 10;
    return v;
}

}  // namespace

CDrawRPriceVolume::CDrawRPriceVolume(const RECT& rect, int marginLeft, int marginTop, int marginRight,
                                     int marginBottom)
    : CZqDrawObj(rect), margins{marginLeft, marginTop, marginRight, marginBottom}
{
    if (GetPublicData()->TestStyleFlags(1) == 0)
        ClearStyle(kPriceVolumeNotHongKong);
    SetPlotFrom(bounds);
    stock = new StockEntry;
    SetName("[个股-右小图价]");
}

void CDrawRPriceVolume::SetPlotFrom(const RECT& rect)
{
    plot = CRect(rect.left + margins[0], rect.top + margins[1], rect.right - margins[2], rect.bottom - margins[3]);
    if (plot.right < plot.left)
        plot.left = plot.right = 0;
    if (plot.bottom < plot.top)
        plot.top = plot.bottom = 0;
}

bool CDrawRPriceVolume::IsHongKong() const
{
    return stock != nullptr && (stock->key.type & 0xF000) == 0x2000;
}

int CDrawRPriceVolume::SetStock(const StockEntry* rec, int, CZqView* pHost)
{
    if (pHost != nullptr)
        host = pHost;
    if (rec == nullptr)
        return 0;
    SetStockRecord(rec);
    priceUnit = GetPriceUnit(&stock->key);
    priceDecimals = GetPriceDecimals(&stock->key);
    volumeUnit = GetVolumeUnit(&stock->key, 0);
    if (IsHongKong())
        ClearStyle(kPriceVolumeNotHongKong);
    else
        AddStyle(kPriceVolumeNotHongKong);
    ClearLevels();
    lastCumulative = 0;
    return 1;
}

int CDrawRPriceVolume::SetBounds(const RECT* rect, CZqView* pHost)
{
    const int result = CZqDrawObj::SetBounds(rect, pHost);
    SetPlotFrom(bounds);
    CalcGrid();
    return result;
}

// --- requests

uint8_t* CDrawRPriceVolume::BuildRequest(int, int sequence, int16_t* length, int, int, int, int)
{
    if (length != nullptr)
        *length = 0;
    if (stock == nullptr)
        return nullptr;
    CZqView* known = host;
    if (TestStyle(kPriceVolumeHistory) != 0) {
        ClearLevels();
        int32_t day = 0;
        CCutBase* pane = known != nullptr ? known->GetActivePane() : nullptr;
        if (const auto* trend = dynamic_cast<const ZqTrendDayPane*>(pane))
            day = trend->GetShownDay();
        auto* packet = new uint8_t[kHistoryTickRequestSize]();
        PutValue<uint16_t>(packet, 0, kHistoryTickRequest);
        packet[2] = static_cast<uint8_t>(sequence);
        PutValue<int32_t>(packet, 4, id);
        PutValue<StockKey>(packet, 8, stock->key);
        PutValue<uint16_t>(packet, 16, 3);  // three 8-byte units follow the head
        PutValue<StockKey>(packet, 20, stock->key);
        PutValue<int16_t>(packet, 28, -1);
        PutValue<int16_t>(packet, 30, 0);
        PutValue<int32_t>(packet, 32, day);
        if (length != nullptr)
            *length = kHistoryTickRequestSize;
        return packet;
    }
    uint8_t* packet = BuildPanelRequest(kTickListRequest, static_cast<uint8_t>(sequence), id, stock->key, length);
    if (known != nullptr)
        known->AfterTickListRequest();
    return packet;
}

// --- answers

int CDrawRPriceVolume::OnUpdate(void* pNewData, CZqView* pView)
{
    CZqView* known = pView != nullptr ? pView : host;
    PanelAnswer answer;
    if (stock == nullptr || ReadPanelNotice(pNewData, &answer) == 0)
        return 0;
    const bool history = TestStyle(kPriceVolumeHistory) != 0;
    const uint8_t* p = answer.packet;

    if (IsAnswerOfType(p, 0) != 0) {
        if (history || IsHongKong() || ValueAt<uint16_t>(p, 16) < 1)
            return 0;
        const void* found = nullptr;
        if (FindOwnRecordRT(p, answer.length, &found, nullptr, nullptr, nullptr) < 0 || found == nullptr)
            return 0;
        const auto* entry = static_cast<const uint8_t*>(found);
        if ((entry - p) + kQuoteEntryRead > answer.length)
            return 0;
        PriceVolumeTick tick{};
        tick.price = ValueAt<int32_t>(entry, kQuoteBlockAt + 12);
        tick.cumulativeVolume = ValueAt<int32_t>(entry, kQuoteBlockAt + 16);
        tick.bid = ValueAt<int32_t>(entry, kQuoteBlockAt + 24);
        tick.ask = ValueAt<int32_t>(entry, kQuoteBlockAt + 64);
        AddTicks(&tick, 1, false, 0);
        return 1;
    }
    if (IsOwnStockAnswer(p, answer.length, nullptr) == 0)
        return 0;

    if (answer.type != kPushedTickList) {
        if (answer.type != kTickListRequest && answer.type != kHistoryTickRequest)
            return 0;
        if (GetMainDataObject(known) == nullptr || (history && answer.type != kHistoryTickRequest))
            return 0;
        const int32_t reference = history ? HistoryPrevClose : 0;
        const int64_t stated = ValueAt<uint16_t>(p, 16);
        const int64_t room = (answer.length - kAnswerRecordsAt) / kTickSize;
        const int count = static_cast<int>(std::clamp<int64_t>(stated, 0, room));
        std::vector<PriceVolumeTick> ticks(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            ticks[i] = ReadTick(p + kAnswerRecordsAt + static_cast<size_t>(i) * kTickSize);
        ClearLevels();
        AddTicks(ticks.data(), count, true, reference);
        return 1;
    }

    if (history)
        return 0;
    TickListEntry entry;
    if (!FindTickListEntry(p, answer.length, stock->key, &entry))
        return 0;
    std::vector<PriceVolumeTick> ticks(static_cast<size_t>(entry.count));
    for (int i = 0; i < entry.count; ++i)
        ticks[i] = ReadTick(entry.ticks + static_cast<size_t>(i) * kTickSize);
    AddTicks(ticks.data(), entry.count, false, 0);
    return 1;
}

void CDrawRPriceVolume::ClearLevels()
{
    levels.clear();
    levelPrices.clear();
    buyVolumes.clear();
    sellVolumes.clear();
    barY.clear();
    barPrice.clear();
    largestVolume = 0;
    cursorShown = 0;
    cursorIndex = 0;
    lastLevelIndex = -1;
}

double CDrawRPriceVolume::MinimumPriceStep() const
{
    return static_cast<double>(priceUnit) / PowerOfTen(priceDecimals);
}

void CDrawRPriceVolume::PlaceLevel(const PriceVolumeTick& tick, int64_t volume)
{
    // Highest price first: the first level not above the tick's price.
    auto at = std::lower_bound(levels.begin(), levels.end(), tick.price,
                               [](const PriceVolumeEntry& level, int32_t price) { return level.price > price; });
    if (at == levels.end() || at->price != tick.price)
        at = levels.insert(at, PriceVolumeEntry{tick.price, 0, 0});
    int64_t sell = 0;
    int64_t buy = 0;
    if (tick.price == tick.bid) {
        sell = volume;
    } else if (tick.price == tick.ask) {
        buy = volume;
    } else {
        const int64_t toBid = std::llabs(static_cast<int64_t>(tick.price) - tick.bid);
        const int64_t toAsk = std::llabs(static_cast<int64_t>(tick.price) - tick.ask);
        if (toBid < toAsk)
            sell = volume;
        else if (toAsk < toBid)
            buy = volume;
        else
            sell = buy = volume / 2;
    }
    at->sellVolume = Saturate(at->sellVolume + sell);
    at->buyVolume = Saturate(at->buyVolume + buy);
}

void CDrawRPriceVolume::AddTicks(const PriceVolumeTick* ticks, int count, bool fullList, int32_t reference)
{
    if (ticks == nullptr || count <= 0 || stock == nullptr || GetMainDataObject(host) == nullptr)
        return;
    priceUnit = GetPriceUnit(&stock->key);
    priceDecimals = GetPriceDecimals(&stock->key);
    referencePrice = reference != 0 ? reference : stock->previousClose;
    if (fullList) {
        lastCumulative = 0;
        ClearLevels();
    }
    const bool hongKong = IsHongKong();
    for (int i = 0; i < count; ++i) {
        const PriceVolumeTick& tick = ticks[i];
        if (tick.cumulativeVolume == 0)
            continue;
        const int64_t volume =
            hongKong ? tick.cumulativeVolume : static_cast<int64_t>(tick.cumulativeVolume) - lastCumulative;
        if (volume > 0)
            PlaceLevel(tick, volume);
        lastCumulative = tick.cumulativeVolume;
    }

    levelPrices.clear();
    buyVolumes.clear();
    sellVolumes.clear();
    largestVolume = 0;
    int64_t widest = 0;
    for (const PriceVolumeEntry& level : levels) {
        levelPrices.push_back(level.price);
        buyVolumes.push_back(level.buyVolume);
        sellVolumes.push_back(level.sellVolume);
        largestVolume = std::max({largestVolume, level.buyVolume, level.sellVolume});
        widest = std::max<int64_t>(widest, std::llabs(static_cast<int64_t>(level.price) - referencePrice));
    }
    const double least =
        priceDecimals != 0 ? MinimumPriceStep() * (rowCount / 2) : static_cast<double>(rowCount / 2);
    const int64_t leastHalf = static_cast<int64_t>(RoundToInt(referencePrice + least)) - referencePrice;
    halfRange = Saturate(std::max(widest, leastHalf));
    CalcGrid();
    RedrawChart(host);
}

// --- grid

void CDrawRPriceVolume::CalcGrid()
{
    const int width = plot.Width();
    const int height = plot.Height();
    if (fixedColumns != 0)
        columnWidth = columnCount > 0 ? width / columnCount : columnWidth;
    else
        columnCount = columnWidth > 0 ? width / columnWidth : 0;
    if (fixedRows != 0)
        rowHeight = rowCount > 0 ? height / rowCount : rowHeight;
    else
        rowCount = rowHeight > 0 ? height / rowHeight : 0;
    columnX.clear();
    rowY.clear();
    if (columnCount > 0) {
        const double step = static_cast<double>(width) / columnCount;
        for (int i = 0; i < columnCount; ++i)
            columnX.push_back(plot.left + RoundToInt(i * step));
        columnX.push_back(plot.right);
    }
    if (rowCount > 0) {
        const double step = static_cast<double>(height) / rowCount;
        for (int i = 0; i < rowCount; ++i)
            rowY.push_back(plot.bottom - RoundToInt(i * step));
        rowY.push_back(plot.top);
    }
}

void CDrawRPriceVolume::SetRowHeight(int height)
{
    rowHeight = height;
    fixedRows = 0;
    CalcGrid();
}

void CDrawRPriceVolume::SetColumnWidth(int width)
{
    columnWidth = width;
    fixedColumns = 0;
    CalcGrid();
}

void CDrawRPriceVolume::SetRowCount(int count)
{
    rowCount = count;
    fixedRows = 1;
    CalcGrid();
}

void CDrawRPriceVolume::SetColumnCount(int count)
{
    columnCount = count;
    fixedColumns = 1;
    CalcGrid();
}

// --- drawing

void CDrawRPriceVolume::EnsureMinimumPlot()
{
    if (plot.Height() < kMinPlotHeight)
        bounds.bottom = bounds.top + margins[1] + kMinPlotHeight + margins[3];
    if (plot.Width() < kMinPlotWidth)
        bounds.right = bounds.left + margins[0] + kMinPlotWidth + margins[2];
    SetPlotFrom(bounds);
}

bool CDrawRPriceVolume::PriceToY(int32_t price, int* y) const
{
    const int n = static_cast<int>(rowPrices.size());
    if (n < 2 || static_cast<int>(rowY.size()) < n || pricePerRow <= 0 || price < rowPrices[0] ||
        price > rowPrices[n - 1])
        return false;
    int i = 1;
    while (i < n - 1 && price > rowPrices[i])
        ++i;
    // The nearer of the two lines that enclose the price.
    if (static_cast<int64_t>(price) - rowPrices[i - 1] < static_cast<int64_t>(rowPrices[i]) - price)
        --i;
    int at;
    if (i >= 1)
        at = rowY[i] + RoundToInt((rowY[i - 1] - rowY[i]) / pricePerRow *
                                  (static_cast<double>(rowPrices[i]) - price));
    else
        at = price == rowPrices[0] ? rowY[0] : (rowY[0] + rowY[1]) / 2;
    if (at < plot.top)
        at = plot.top + penWidth;
    else if (at > plot.bottom)
        at = plot.bottom - penWidth;
    *y = at;
    return true;
}

CString CDrawRPriceVolume::PriceText(int32_t price) const
{
    char text[40];
    const int64_t unit = std::max(priceUnit, 1);
    const int64_t whole = price / unit;
    if (priceDecimals <= 0) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(whole));
    } else {
        const int digits = std::min(priceDecimals, 9);
        const int64_t fraction = static_cast<int64_t>(std::llabs(price % unit) * PowerOfTen(digits) / unit);
        std::snprintf(text, sizeof text, "%lld.%0*lld", static_cast<long long>(whole), digits,
                      static_cast<long long>(fraction));
    }
    return CString(text);
}

int32_t CDrawRPriceVolume::VolumeInUnits(int64_t volume) const
{
    return Saturate(static_cast<int64_t>(std::llround(static_cast<double>(volume) / std::max(volumeUnit, 1))));
}

void CDrawRPriceVolume::Draw(CDC* pDC, const CRect& update)
{
    if (pDC == nullptr)
        return;
    HDC dc = pDC->GetSafeHdc();
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const uint32_t group = TestStyle(0xF000);
    if (group == kPriceVolumeShortCaptions) {
        EnsureMinimumPlot();
        if (host != nullptr)
            host->FillBackground(pDC, &bounds);
        else
            pDC->FillSolidRect(&bounds, Color(kBackColor, RGB(0, 0, 0)));
    }
    CRect overlap;
    if (levels.empty()) {
        AddStyle(kPriceVolumeEmpty);
        ::SetBkMode(dc, oldMode);
        return;
    }
    ClearStyle(kPriceVolumeEmpty);
    if (!overlap.IntersectRect(&update, &bounds)) {
        ::SetBkMode(dc, oldMode);
        return;
    }
    if (group == kPriceVolumeFramed) {
        EnsureMinimumPlot();
        pDC->FillSolidRect(&bounds, Color(kBackColor, RGB(0, 0, 0)));
        HPEN pen = ::CreatePen(PS_SOLID, 2, Color(kFrameColor));
        HGDIOBJ oldPen = ::SelectObject(dc, pen);
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(pen);
    }

    rowHeight = 18;
    columnWidth = 36;
    fixedRows = fixedColumns = 0;
    CalcGrid();
    if (rowCount % 2 != 0)
        SetRowCount(rowCount + 1);
    if (columnCount % 2 != 0)
        SetColumnCount(columnCount + 1);
    if (rowCount <= 0 || columnCount <= 0 || rowY.empty() || columnX.empty()) {
        ::SetBkMode(dc, oldMode);
        return;
    }

    const double step = MinimumPriceStep();
    const int32_t half = std::max(halfRange, 0);
    pricePerRow = std::max(2.0 * half / rowCount, step);
    topPrice = RoundToInt(referencePrice + (rowCount / 2) * pricePerRow);
    bottomPrice = RoundToInt(referencePrice - (rowCount / 2) * pricePerRow);
    barHeight = std::max(plot.Height() / 140, 1);
    for (int allowed : {1, 2, 3, 5, 7}) {
        if (allowed >= barHeight) {
            barHeight = allowed;
            break;
        }
    }
    volumePerColumn = 2.0 * largestVolume / columnCount;

    DrawGrid(pDC);
    DrawPriceLabels(pDC);
    DrawVolumeLabels(pDC);
    DrawBars(pDC);
    DrawCursor(pDC);
    DrawStrip(pDC);
    ::SetBkMode(dc, oldMode);
}

void CDrawRPriceVolume::DrawGrid(CDC* pDC)
{
    HDC dc = pDC->GetSafeHdc();
    const COLORREF color = Color(kLineColor, RGB(128, 0, 0));
    HPEN solid = ::CreatePen(PS_SOLID, penWidth, color);
    HPEN dotted = ::CreatePen(PS_DOT, 1, color);
    HGDIOBJ old = ::SelectObject(dc, solid);
    for (int y : rowY)
        Line(dc, plot.left, y, plot.right, y);
    Line(dc, plot.left, plot.top - kOuterLine, plot.right, plot.top - kOuterLine);
    Line(dc, plot.left, plot.bottom + kOuterLine, plot.right, plot.bottom + kOuterLine);
    const int centre = CentreIndex();
    for (int i = 0; i < static_cast<int>(columnX.size()); ++i) {
        ::SelectObject(dc, i % 2 == 0 || i == centre ? solid : dotted);
        Line(dc, columnX[i], plot.top - kOuterLine, columnX[i], plot.bottom + kOuterLine);
    }
    if (centre < static_cast<int>(columnX.size())) {
        ::SelectObject(dc, solid);
        for (int dx : {-penWidth, penWidth})
            Line(dc, columnX[centre] + dx, plot.top - kOuterLine, columnX[centre] + dx, plot.bottom + kOuterLine);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(solid);
    ::DeleteObject(dotted);
}

void CDrawRPriceVolume::DrawPriceLabels(CDC* pDC)
{
    HDC dc = pDC->GetSafeHdc();
    SelectedFont font(dc, FontOf(kAxisFont));
    rowPrices.assign(rowY.size(), 0);
    const int middle = (rowCount + 1) / 2;
    const int gap = priceDecimals != 0 ? 3 : 2;
    for (int i = 0; i < static_cast<int>(rowY.size()); ++i) {
        const int32_t price = RoundToInt(bottomPrice + i * pricePerRow);
        rowPrices[i] = price;
        if (price < 0)
            continue;
        const COLORREF color = Color(i < middle ? kFallColor : i == middle ? kFlatColor : kRiseColor);
        const RECT cell{bounds.left, rowY[i] - 10, plot.left - gap, rowY[i] + 10};
        TextAt(dc, PriceText(price), cell, DT_RIGHT | DT_VCENTER, color);
    }
}

void CDrawRPriceVolume::DrawVolumeLabels(CDC* pDC)
{
    HDC dc = pDC->GetSafeHdc();
    SelectedFont font(dc, FontOf(kAxisFont));
    const int last = static_cast<int>(columnX.size()) - 1;
    const int centre = CentreIndex();
    for (int i = 0; i <= last; i += 2) {
        double volume = std::fabs(i * volumePerColumn - largestVolume);
        if (i == 0 || i == last)
            volume = largestVolume;
        char text[24];
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(VolumeInUnits(static_cast<int64_t>(volume + 0.5))));
        const int y = plot.bottom + 13;
        const RECT cell{columnX[i] - 30, y - 8, columnX[i] + 30, y + 8};
        TextAt(dc, text, cell, DT_CENTER | DT_VCENTER, i == centre ? RGB(255, 255, 255) : Color(kTitleTextColor));
    }
}

void CDrawRPriceVolume::DrawBars(CDC* pDC)
{
    HDC dc = pDC->GetSafeHdc();
    const int centreX = columnX[std::min<size_t>(CentreIndex(), columnX.size() - 1)];
    const int count = static_cast<int>(levels.size());
    barY.assign(count, 0);
    barPrice.assign(count, 0);
    auto bar = [&](int left, int top, int right, COLORREF color) {
        HPEN pen = ::CreatePen(PS_SOLID, 1, color);
        HBRUSH brush = ::CreateSolidBrush(color);
        HGDIOBJ oldPen = ::SelectObject(dc, pen);
        HGDIOBJ oldBrush = ::SelectObject(dc, brush);
        ::Rectangle(dc, left, top, right, top + barHeight);
        Line(dc, left, top, right, top);
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(brush);
        ::DeleteObject(pen);
    };
    for (int i = 0; i < count; ++i) {
        const PriceVolumeEntry& level = levels[i];
        int y = 0;
        barPrice[i] = level.price;
        if (!PriceToY(level.price, &y)) {
            barY[i] = -1;
            continue;
        }
        barY[i] = y;
        const int top = y - barHeight / 2;
        // Volumes only reach here when some bar has volume, so the largest is above zero.
        if (level.buyVolume > 0 && largestVolume > 0) {
            const int offset = static_cast<int>(static_cast<int64_t>(plot.Width()) * level.buyVolume /
                                                (2 * static_cast<int64_t>(largestVolume)));
            bar(centreX - 2 - offset, top, centreX - 2, Color(kRiseColor));
        }
        if (level.sellVolume > 0 && largestVolume > 0) {
            const int offset = static_cast<int>(static_cast<int64_t>(plot.Width()) * level.sellVolume /
                                                (2 * static_cast<int64_t>(largestVolume)));
            bar(centreX + 2, top, centreX + 2 + offset, Color(kFallColor));
        }
    }
    lastLevelIndex = count - 1;
}

void CDrawRPriceVolume::DrawCursor(CDC* pDC)
{
    if (cursorShown == 0 || cursorIndex < 0 || cursorIndex >= static_cast<int>(barY.size()) || barY[cursorIndex] < 0)
        return;
    HDC dc = pDC->GetSafeHdc();
    const ColorItem* item = GetPublicData()->FindColorItem(kCursorColor);
    HPEN pen = ::CreatePen(item != nullptr ? item->penStyle : PS_SOLID,
                           item != nullptr ? std::max(item->penWidth, 1) : 1,
                           item != nullptr ? item->color : RGB(128, 128, 128));
    HGDIOBJ old = ::SelectObject(dc, pen);
    const int oldRop = ::SetROP2(dc, R2_XORPEN);
    Line(dc, plot.left + 1, barY[cursorIndex], plot.right - 1, barY[cursorIndex]);
    ::SetROP2(dc, oldRop);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

void CDrawRPriceVolume::DrawStrip(CDC* pDC)
{
    HDC dc = pDC->GetSafeHdc();
    SelectedFont font(dc, FontOf(kStripFont));
    const bool shortCaptions = TestStyle(0xF000) == kPriceVolumeShortCaptions;
    CRect strip(plot.left, bounds.top, plot.right, plot.top - kOuterLine);
    if (shortCaptions) {
        strip.left = bounds.left + 10;
        strip.right = bounds.right;
    }
    const int cell = strip.Width() / 3;
    const char* captions[3] = {"价位:", "买量:", "卖量:"};
    if (shortCaptions) {
        captions[0] = "价:";
        captions[1] = "买:";
        captions[2] = "卖:";
    }
    RECT cells[3];
    for (int i = 0; i < 3; ++i) {
        cells[i] = RECT{strip.left + i * cell, strip.top, strip.left + (i + 1) * cell, strip.bottom};
        TextAt(dc, captions[i], cells[i], DT_LEFT | DT_VCENTER, Color(kFixedTextColor));
    }
    if (cursorShown == 0 || cursorIndex < 0 || cursorIndex >= static_cast<int>(barPrice.size()))
        return;
    const int32_t price = barPrice[cursorIndex];
    int64_t buy = 0;
    int64_t sell = 0;
    for (const PriceVolumeEntry& level : levels) {
        if (level.price == price) {
            buy = level.buyVolume;
            sell = level.sellVolume;
            break;
        }
    }
    // Rise or fall as the prices show, at the price decimals.
    const CString shown = PriceText(price);
    const int32_t unitStep = std::max(RoundToInt(MinimumPriceStep()), 1);
    const int64_t a = price / unitStep;
    const int64_t b = referencePrice / unitStep;
    const COLORREF priceColor = Color(a > b ? kRiseColor : a < b ? kFallColor : kFlatColor);
    RECT first = cells[0];
    first.right -= priceDecimals != 0 ? 4 : 2;
    TextAt(dc, shown, first, DT_RIGHT | DT_VCENTER, priceColor);
    char text[24];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(VolumeInUnits(buy)));
    TextAt(dc, text, cells[1], DT_RIGHT | DT_VCENTER, Color(kRiseColor));
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(VolumeInUnits(sell)));
    TextAt(dc, text, cells[2], DT_RIGHT | DT_VCENTER, Color(kFallColor));
}

void CDrawRPriceVolume::RedrawChart(CZqView* pHost)
{
    repaintRect = bounds;
    Redraw(pHost != nullptr ? pHost : host);
}

// --- keys and clicks

int CDrawRPriceVolume::OnKey(UINT key, UINT repeat, UINT flags, CZqView* pHost)
{
    const int count = static_cast<int>(levels.size());
    bool used = false;
    switch (key) {
    case VK_ESCAPE:
        used = cursorShown != 0;
        cursorShown = 0;
        break;
    case VK_HOME:
    case VK_END:
        if (cursorShown != 0 && count > 0) {
            cursorIndex = key == VK_HOME ? 0 : count - 1;
            used = true;
        }
        break;
    case VK_UP:
    case VK_DOWN:
        if (count <= 0)
            break;
        if (cursorShown != 0) {
            cursorIndex += key == VK_UP ? -1 : 1;
            if (cursorIndex < 0)
                cursorIndex = count - 1;
            else if (cursorIndex >= count)
                cursorIndex = 0;
        } else {
            cursorShown = 1;
            cursorIndex = key == VK_UP ? count - 1 : 0;
        }
        used = true;
        break;
    default: return CZqDrawObj::OnKeyDown(key, repeat, flags, pHost);
    }
    if (!used)
        return CZqDrawObj::OnKeyDown(key, repeat, flags, pHost);
    RedrawChart(pHost);
    return 1;
}

int CDrawRPriceVolume::OnClick(POINT point, CZqView* pHost, int place)
{
    if (const int handle = HitTestHandles(point.x, point.y, pHost, 0, 0))
        return handle;
    if (place == 0 || !::PtInRect(&plot, point))
        return 0;
    const int span = plot.bottom - plot.top;
    if (span == 0 || barPrice.empty())
        return 0;
    const int32_t price = RoundToInt(static_cast<double>(plot.bottom - point.y) / span *
                                         (static_cast<double>(topPrice) - bottomPrice) +
                                     bottomPrice);
    // Kept prices run highest first: the nearer of the two that enclose the price.
    int best = 0;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (int i = 0; i < static_cast<int>(barPrice.size()); ++i) {
        const int64_t distance = std::llabs(static_cast<int64_t>(barPrice[i]) - price);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    cursorIndex = best;
    cursorShown = 1;
    RedrawChart(pHost);
    return 0;
}
