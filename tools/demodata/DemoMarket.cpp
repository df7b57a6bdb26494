/*
 * Makes up a two-exchange market in memory and writes it as market data files. The constructor
 * runs Build, which lays out the trading days and gives every security its own seeded generator;
 * MakeBars then draws walk, ex-rights events and bars in a fixed order, so equal options with a
 * set end date give equal bars. Write reads that result without changing it: it points the
 * process-wide data folders at the target, then writes bar files per security and the files of
 * each market and of the settings. Build's order of indices, shares, funds carries the category
 * ranges of the market file.
 */
#include "tools/demodata/DemoMarket.h"
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <memory>
#include "datastore/LocalDataFolders.h"
#include "tools/demodata/DemoFinanceFigures.h"
#include "tools/demodata/DemoIntraday.h"
#include "shared/market/Dates.h"
#include "shared/market/MarketBlock.h"
#include "shared/market/ProfileDates.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/BarAggregation.h"
#include "shared/market/FileWriteAside.h"
#include "tools/demodata/DemoInformation.h"
#include "shared/market/FinanceFile.h"
#include "tools/demodata/DemoBlocks.h"
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketInfo.h"

namespace {

// Deterministic draws from one security's own generator.
class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    // The added half keeps the result strictly between 0 and 1, so Normal never takes the
    // logarithm of 0.
    double Uniform() { return (static_cast<double>(engine_()) + 0.5) / 4294967296.0; }
    double Uniform(double low, double high) { return low + (high - low) * Uniform(); }
    // The remainder of one draw, from 0 to n - 1; n must be positive.
    int Below(int n) { return static_cast<int>(engine_() % static_cast<uint32_t>(n)); }
    double Normal()
    {
        // Box-Muller: two uniform draws give one normal value. The second value the method could
        // yield is dropped, so a call uses up exactly two draws and the generator holds no hidden
        // half.
        const double u = Uniform(), v = Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    std::mt19937 engine_;
};

struct Civil {
    int year, month, day;
};

Civil CivilOfDay(int64_t days)
{
    // CivilFromDays answers one number yyyymmdd, taken apart by division: 20261216 gives 2026, 12
    // and 16.
    const int date = CivilFromDays(days);
    return {date / 10000, date / 100 % 100, date % 100};
}

int64_t DaysOf(int date)
{
    return DaysFromCivil(date / 10000, date / 100 % 100, date % 100);
}

int DateOf(int64_t days)
{
    const Civil c = CivilOfDay(days);
    return c.year * 10000 + c.month * 100 + c.day;
}

// Monday to Friday from ten years (or the years asked) before the end date up to it.
std::vector<int> TradingDaysUpTo(int endDate, int years)
{
    const int64_t last = DaysOf(endDate);
    // The span starts on the first of the end date's month: 20261216 with 2 years starts at
    // 20241201. Holidays are not left out, so each weekday of the span becomes a trading day.
    const int64_t first = DaysFromCivil(endDate / 10000 - years, endDate / 100 % 100, 1);
    std::vector<int> days;
    for (int64_t d = first; d <= last; ++d) {
        const int weekday = WeekdayOfDays(d);
        if (weekday != 0 && weekday != 6)
            days.push_back(DateOf(d));
    }
    return days;
}

// Name and pinyin initials of a share's industry. Build picks the row with i % 20, so the number
// of rows and that 20 must change together.
const char* const kIndustries[][2] = {
    {"银行", "YH"}, {"钢铁", "GT"}, {"电力", "DL"}, {"科技", "KJ"}, {"医药", "YY"}, {"地产", "DC"},
    {"汽车", "QC"}, {"食品", "SP"}, {"化工", "HG"}, {"电子", "DZ"}, {"通信", "TX"}, {"能源", "NY"},
    {"机械", "JX"}, {"传媒", "CM"}, {"证券", "ZQ"}, {"保险", "BX"}, {"建材", "JC"}, {"航运", "HY"},
    {"农业", "NY"}, {"旅游", "LY"},
};

// What differs between the two exchanges. The index arrays hold five entries, which is why Build
// stops at five indices whatever the options ask.
struct MarketPlan {
    MarketType market;
    const char* marketName;
    const char* indexCodes[5];
    const char* indexNames[5][2];
    int firstShareCode;
    int firstFundCode;
    const char* fundWord[2];
};

const MarketPlan kPlans[] = {
    {0x1100, "演示上证", {"1A0001", "1A0002", "1A0003", "1B0001", "1B0002"},
     {{"演示上证综指", "YSSZZZ"}, {"演示上证A股", "YSSZAG"}, {"演示上证B股", "YSSZBG"},
      {"演示工业指数", "YSGYZS"}, {"演示商业指数", "YSSYZS"}},
     600000, 500001, {"基金", "JJ"}},
    {0x1200, "演示深证", {"2A01", "2A02", "2A03", "2C01", "2C02"},
     {{"演示深证成指", "YSSZCZ"}, {"演示成份A指", "YSCFAZ"}, {"演示成份B指", "YSCFBZ"},
      {"演示综合指数", "YSZHZS"}, {"演示中小板指", "YSZXBZ"}},
     1, 150001, {"分级", "FJ"}},
};

// A price in units, rounded to the security's price step.
int32_t Round(double price, int step)
{
    // Rounds to the nearest multiple of step, and never below one step, so a price cannot reach 0:
    // with step 10, 12344 becomes 12340, 12345 becomes 12350 and 3 becomes 10.
    const double units = std::floor(price / step + 0.5) * step;
    return static_cast<int32_t>(std::max(units, static_cast<double>(step)));
}

// The character of one security's price walk, drawn once and then unchanged for its whole history.
struct Walk {
    double startPrice;  // yuan
    double sigma;       // daily
    double drift;
    int step;           // price units of one tick
    bool limited;       // 10% daily limits
    double baseVolume;  // shares (index: hands) a day
    bool index;
};

Walk WalkOf(DemoKind kind, Random& random)
{
    switch (kind) {
    case DemoKind::Index:
        // The draws stand in a braced list, which C++ evaluates from left to right; as plain
        // function arguments their order would be open and the same seed could give other prices.
        return {random.Uniform(1000.0, 3500.0), random.Uniform(0.010, 0.016), 0.0002, 1, false,
                random.Uniform(2e7, 1.5e8), true};
    case DemoKind::Fund:
        return {random.Uniform(0.8, 1.6), random.Uniform(0.008, 0.014), 0.0001, 1, true, random.Uniform(2e6, 3e7), false};
    default:
        // The start price is uniform in its logarithm between 3 and 60 yuan, so low prices are as
        // common as in proportion: half the shares start below about 13.4 yuan. The step of 10
        // units is 0.01 yuan.
        return {std::exp(random.Uniform(std::log(3.0), std::log(60.0))), random.Uniform(0.015, 0.035), 0.0002, 10,
                true, random.Uniform(5e5, 2e7), false};
    }
}

// A few ex-rights events of a share (dividends, bonus shares), none in its first month.
ExRightList ExRightsOf(const std::vector<int>& days, Random& random)
{
    ExRightList items;
    // About 12 shares in 100 get events. With at least 60 days the range drawn from below has 20
    // or more positions, so Below gets a positive number.
    if (random.Uniform() >= 0.12 || days.size() < 60)
        return items;
    // Positions run from 20 to size - 21, which keeps events out of the last 20 days too; the
    // previous close that MarketOfPlan takes from the day before the last is therefore never one
    // that an event has cut.
    const int count = 1 + random.Below(2);
    std::vector<int> at;
    for (int i = 0; i < count; ++i)
        at.push_back(20 + random.Below(static_cast<int>(days.size()) - 40));
    // MakeBars walks the events with a single cursor beside the days, so they must be in date
    // order and no day may occur twice. Two equal draws leave one event.
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    // Zero stands twice, so two draws in seven give a dividend alone.
    static const float kBonus[] = {0.0f, 0.0f, 0.1f, 0.2f, 0.3f, 0.5f, 1.0f};
    for (int index : at) {
        ExRightItem item{};
        item.kind = kExRightKind;
        item.date = days[static_cast<size_t>(index)];
        item.bonusShares = kBonus[random.Below(7)];
        item.dividend = static_cast<float>(std::floor(random.Uniform(0.02, 0.5) * 100.0 + 0.5) / 100.0);
        // Must follow the fields above: MakeBars reads the item's cashTerm and ratio, which are
        // not set directly here.
        item.ComputeTerms();
        items.push_back(item);
    }
    return items;
}

// Weights of the 48 five-minute steps: busy at the open and the close.
double StepWeight(int k)
{
    // x is the middle of the step as a part of the day. The weight is a parabola around noon: step
    // 0 gets about 3.40, steps 23 and 24 about 1.00.
    const double x = (k + 0.5) / 48.0;
    return 1.0 + 2.5 * (x - 0.5) * (x - 0.5) * 4.0;
}

int MinuteOfStep(int k)
{
    // The minute of the day at which a step ends: step 0 is 575 (9:35), step 23 is 690 (11:30),
    // step 24 is 785 (13:05) and step 47 is 900 (15:00).
    return k < 24 ? 9 * 60 + 35 + 5 * k : 13 * 60 + 5 + 5 * (k - 24);
}

// Draws the bars of one security day by day. It keeps references to the walk and the generator, so
// both must outlive it, and MakeBars draws from the same generator between calls: moving a draw
// changes all later bars.
class BarMaker {
public:
    BarMaker(const Walk& walk, Random& random) : w_(walk), r_(random) {}

    // One trading day from the previous close (units) and the day's reference price.
    BarRecord Day(int date, double reference, bool withMinutes, std::vector<BarRecord>& minutes)
    {
        const int step = w_.step;
        // The limits are themselves rounded to the step: a reference of 12340 gives 13570 and
        // 11110 at step 10. Without limits the upper bound is out of reach and the lower one is a
        // single step.
        const double up = w_.limited ? Round(reference * 1.1, step) : 1e12;
        const double down = w_.limited ? Round(reference * 0.9, step) : step;
        auto clamp = [&](double p) { return static_cast<int32_t>(std::min(up, std::max(down, static_cast<double>(Round(p, step))))); };
        // The day's move is a log return, so the close is the reference times exp(move). The open
        // is drawn apart from it, with 0.3 of the daily sigma.
        const double move = w_.drift + w_.sigma * r_.Normal();
        BarRecord bar{};
        bar.date = date;
        bar.open = clamp(reference * std::exp(0.3 * w_.sigma * r_.Normal()));
        bar.close = clamp(reference * std::exp(move));
        const double wiggle = 0.5 * w_.sigma;
        bar.high = clamp(std::max(bar.open, bar.close) * (1.0 + std::fabs(r_.Normal()) * wiggle));
        bar.low = clamp(std::min(bar.open, bar.close) * (1.0 - std::fabs(r_.Normal()) * wiggle));
        bar.high = std::max({bar.high, bar.open, bar.close});
        bar.low = std::min({bar.low, bar.open, bar.close});
        // Volume grows with the size of the move: a move of one sigma gives 2.1 to 2.4 times the
        // base volume, a still day 0.6 to 0.9.
        const double activity = 0.6 + 1.5 * std::fabs(move) / w_.sigma + 0.3 * r_.Uniform();
        const double volume = std::floor(w_.baseVolume * activity / 100.0) * 100.0;
        // The cap keeps the value inside 32 unsigned bits, as the cap of 2.0e9 below keeps the
        // amount inside a signed field.
        bar.volume = static_cast<uint32_t>(std::min(volume, 4.0e9));
        // An index counts hands of shares of about 12 yuan each.
        const double meanPrice = w_.index ? 12.0 : (bar.open + bar.close + bar.high + bar.low) / 4.0 / kDemoPriceUnit;
        const double shares = w_.index ? bar.volume * 100.0 : bar.volume;
        // The amount of a bar is in thousands of yuan: 1000000 shares at a mean of 12.34 yuan give
        // 12340.
        bar.amount = static_cast<int32_t>(std::min(shares * meanPrice / 1000.0, 2.0e9));
        // Comes last because it replaces the high and low of the bar with the range of its
        // minutes; volume and amount must be final by then, since they are shared out there.
        if (withMinutes)
            MinutesOf(bar, up, down, minutes);
        return bar;
    }

private:
    // 48 five-minute bars that start at the day's open and end at its close (a bridge
    // between them); the day's high and low take in theirs, and their volumes add up to it.
    void MinutesOf(BarRecord& day, double up, double down, std::vector<BarRecord>& out)
    {
        double path[49];
        double walk = 0.0;
        double walks[49] = {0.0};
        for (int k = 1; k <= 48; ++k)
            walks[k] = walk += r_.Normal();
        // Scales the detour from the straight line: 48 normal steps have a spread of sqrt(48), so
        // the free walk would spread over 0.8 of the daily sigma at the open's price.
        const double scale = day.open * w_.sigma / std::sqrt(48.0) * 0.8;
        for (int k = 0; k <= 48; ++k) {
            const double line = day.open + (day.close - day.open) * k / 48.0;
            // Taking off the walk's end value in proportion to k makes the detour 0 at both ends,
            // so path[0] is the open and path[48] the close.
            path[k] = line + (walks[k] - walks[48] * k / 48.0) * scale;
        }
        auto clamp = [&](double p) { return static_cast<int32_t>(std::min(up, std::max(down, static_cast<double>(Round(p, w_.step))))); };
        double weights = 0.0;
        for (int k = 0; k < 48; ++k)
            weights += StepWeight(k);
        // The day's range is the range of its five-minute bars.
        day.high = std::max(day.open, day.close);
        day.low = std::min(day.open, day.close);
        uint32_t volumeLeft = day.volume;
        int32_t amountLeft = day.amount;
        const int year = day.date / 10000, month = day.date / 100 % 100, dom = day.date % 100;
        for (int k = 0; k < 48; ++k) {
            BarRecord bar{};
            const int minute = MinuteOfStep(k);
            bar.date = static_cast<int32_t>(MakeMinuteDate(year, month, dom, minute / 60, minute % 60));
            // Each bar opens where the one before closed. The first takes the day's open, as out
            // may be empty or end with a bar of the day before.
            bar.open = k == 0 ? day.open : out.back().close;
            bar.close = k == 47 ? day.close : clamp(path[k + 1]);
            const double wiggle = 0.15 * w_.sigma;
            bar.high = std::max({bar.open, bar.close, clamp(std::max(bar.open, bar.close) * (1.0 + std::fabs(r_.Normal()) * wiggle))});
            bar.low = std::min({bar.open, bar.close, clamp(std::min(bar.open, bar.close) * (1.0 - std::fabs(r_.Normal()) * wiggle))});
            if (k < 47) {
                // A day of 1000000 shares gives step 0 a share of 3.397 / 87.98, or 38609 shares,
                // cut to 38600.
                const double share = StepWeight(k) / weights;
                bar.volume = static_cast<uint32_t>(std::floor(day.volume * share / 100.0) * 100.0);
                bar.amount = static_cast<int32_t>(day.amount * share);
                // Never more than what is left, so the unsigned remainder cannot wrap below 0.
                bar.volume = std::min(bar.volume, volumeLeft);
                bar.amount = std::min(bar.amount, amountLeft);
            } else {
                // The last bar takes what the rounding down left over, which makes the 48 bars add
                // up to the day exactly.
                bar.volume = volumeLeft;
                bar.amount = amountLeft;
            }
            volumeLeft -= bar.volume;
            amountLeft -= bar.amount;
            day.high = std::max(day.high, bar.high);
            day.low = std::min(day.low, bar.low);
            out.push_back(bar);
        }
    }

    const Walk& w_;
    Random& r_;
};

// Fills the security's bars from the oldest day to the newest. The walk is drawn first, then the
// events, then the days.
void MakeBars(DemoSecurity& security, const std::vector<int>& days, int minuteDays, Random& random)
{
    const Walk walk = WalkOf(security.kind, random);
    if (security.kind == DemoKind::Share)
        security.exRights = ExRightsOf(days, random);
    BarMaker maker(walk, random);
    double close = Round(walk.startPrice * kDemoPriceUnit, walk.step);
    size_t nextItem = 0;
    // With 500 days and 22 minute days the first one is at index 478; when fewer days exist than
    // asked, every day gets minutes.
    const size_t firstMinuteDay = days.size() > static_cast<size_t>(minuteDays) ? days.size() - minuteDays : 0;
    for (size_t i = 0; i < days.size(); ++i) {
        double reference = close;
        if (nextItem < security.exRights.size() && security.exRights[nextItem].date == days[i]) {
            const ExRightItem& item = security.exRights[nextItem++];
            // The day's reference after an event: the close in yuan plus cashTerm, divided by
            // ratio. For instance 12000 with a cashTerm of -0.3 and a ratio of 1.3 gives 11.7 /
            // 1.3 = 9 yuan, so 9000. Day sets its limits around this value, so the drop itself
            // does not hit them.
            reference = Round((close / kDemoPriceUnit + item.cashTerm) / item.ratio * kDemoPriceUnit, walk.step);
        }
        BarRecord bar = maker.Day(days[i], reference, i >= firstMinuteDay, security.minutes);
        // A second price of a fund, about 1% of noise around its close. It is drawn after the
        // day's bar and so is part of the sequence of draws.
        if (security.kind == DemoKind::Fund)
            bar.extraPrice = Round(bar.close * (1.0 + 0.01 * random.Normal()), 1);
        security.days.push_back(bar);
        close = bar.close;
    }
}

// Pads with zeros on the left, so 1 at width 6 is "000001"; a longer number is not cut.
std::string Digits(int value, int width)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%0*d", width, value);
    return text;
}

bool WriteAside(const std::string& path, const void* bytes, size_t size)
{
    return WriteFileAside(path.c_str(), bytes, size);
}

// Appends the value's bytes just as they lie in memory, so the layout of T is the layout in the
// file. T must be a plain struct or number without pointers.
template <typename T>
void Append(std::vector<uint8_t>& out, const T& value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Fills one category of a block that the caller has zeroed: the copies stop one byte short of the
// name fields and rely on that zero as terminator.
void SetCategory(MarketBlock& block, int slot, MarketType type, const char* name, int first, int count, int decimals)
{
    MarketCategory& category = block.categories[slot];
    std::strncpy(category.name, name, sizeof(category.name) - 1);
    std::strncpy(block.categoryNames[slot], name, sizeof(block.categoryNames[slot]) - 1);
    category.type = type;
    category.firstIndex = static_cast<int16_t>(first);
    category.stockCount = static_cast<int16_t>(count);
    category.priceUnit = kDemoPriceUnit;
    // Two sessions of 120 minutes each, 570 to 690 and 780 to 900 counted from midnight, make the
    // 240; these values must agree with the sessions below.
    category.lastMinuteOffset = 240;
    category.totalTradeMinutes = 240;
    category.sessions[0] = {9 * 60 + 30, 11 * 60 + 30};
    category.sessions[1] = {13 * 60, 15 * 60};
    for (int i = 2; i < kTradingSessionCount; ++i)
        category.sessions[i] = {-1, -1};
    category.priceDecimals = static_cast<int16_t>(decimals);
}

// The stock tables' market of one exchange.
std::unique_ptr<MarketInfo> MarketOfPlan(const MarketPlan& plan, const std::vector<const DemoSecurity*>& list, int date,
                                uint32_t seed)
{
    MarketBlock block{};
    std::strncpy(block.name, plan.marketName, sizeof(block.name) - 1);
    block.type = plan.market;
    // Write passes the number of trading days as seed, so this word depends on the length of the
    // history and not on the options' seed.
    block.checkWord = static_cast<int32_t>(seed ^ plan.market);
    block.tradingDate = date;
    block.categoryCount = 5;
    int counts[5] = {};
    // A category is a run of neighbouring stocks given by first index and count. This holds only
    // while the list has indices first, then shares, then funds: 2, 30 and 3 of them put the
    // shares at 2 and the funds at 32.
    for (const DemoSecurity* s : list)
        ++counts[GetMarketCategoryIndex(s->key.type)];
    SetCategory(block, 0, plan.market, "指数", 0, counts[0], 2);
    SetCategory(block, 1, plan.market | 1, "A股", counts[0], counts[1], 2);
    SetCategory(block, 4, plan.market | 4, "基金", counts[0] + counts[1], counts[4], 3);
    // Categories 2 and 3 stay without stocks but keep their type, and their first index points to
    // where the funds begin.
    for (int i = 2; i <= 3; ++i) {
        block.categories[i].type = static_cast<MarketType>(plan.market | i);
        block.categories[i].firstIndex = static_cast<int16_t>(counts[0] + counts[1]);
    }
    auto info = std::make_unique<MarketInfo>(plan.market);
    MarketInfo& market = *info;
    market.block = block;
    market.ResizeStocks(static_cast<int>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
        const DemoSecurity* s = list[i];
        StockEntry* entry = market.GetStock(static_cast<int>(i));
        entry->key = s->key;
        std::strncpy(entry->name, s->name.c_str(), sizeof(entry->name));
        std::strncpy(entry->pinyin, s->pinyin.c_str(), sizeof(entry->pinyin));
        // The last day is the one shown as intraday data, so its previous close is that of the day
        // before; a history of one day gives 0.
        entry->previousClose = s->days.size() >= 2 ? s->days[s->days.size() - 2].close : 0;
        uint64_t volume = 0;
        // The mean volume of up to five newest days, the last one included. The sum is 64 bits
        // wide, as five 32-bit volumes can overflow, and an empty history gives 0 instead of a
        // division by zero.
        const size_t n = std::min<size_t>(5, s->days.size());
        for (size_t d = s->days.size() - n; d < s->days.size(); ++d)
            volume += s->days[d].volume;
        entry->averageVolume = n ? static_cast<int32_t>(std::min<uint64_t>(volume / n, INT32_MAX)) : 0;
        market.IndexStock(entry->GetCode(), "", "", static_cast<int16_t>(i));
    }
    return info;
}

// default.PWR: a 12-byte head, then per stock a 16-byte key block, 20-byte items and -1.
std::vector<uint8_t> ExRightFile(const std::vector<DemoSecurity>& securities)
{
    std::vector<uint8_t> out(kExRightFileHeadSize, 0);
    for (const DemoSecurity& s : securities) {
        // A security without events gets no key block at all.
        if (s.exRights.empty())
            continue;
        ExRightFileKeyBlock keyBlock{};
        std::memcpy(keyBlock.code, s.key.code, sizeof(keyBlock.code));
        Append(out, keyBlock);
        for (const ExRightItem& item : s.exRights) {
            // The file holds the event's inputs but not the computed terms, and its date as a time
            // value rather than yyyymmdd.
            const ExRightFileItem stored{static_cast<int32_t>(DateToTime(item.date)), item.bonusShares,
                                         item.rightsShares, item.rightsPrice, item.dividend};
            Append(out, stored);
        }
        Append(out, kExRightEndMark);
    }
    return out;
}

// curfinance.fin: an 8-byte head, then per share and fund its code and 39 items.
std::vector<uint8_t> FinanceFile(const std::vector<DemoSecurity>& securities)
{
    std::vector<uint8_t> out(kFinanceFileHeadSize, 0);
    for (const DemoSecurity& s : securities) {
        // Indices have no finance figures, so a lookup of an index finds no record.
        if (s.kind == DemoKind::Index)
            continue;
        FinanceFileRecord record{};
        std::memcpy(record.code, s.key.code, sizeof(record.code));
        float items[kFinanceItemCount] = {};  // the packed record's items lie unaligned
        DemoFinanceItems(s.key, items);
        std::memcpy(record.items, items, sizeof items);
        Append(out, record);
    }
    return out;
}

}  // namespace

DemoMarket::DemoMarket(const DemoMarketOptions& options)
{
    Build(options);
}

void DemoMarket::Build(const DemoMarketOptions& options)
{
    // With no end date given the result depends on the day of the run; a repeatable market needs
    // both seed and end date.
    endDate_ = options.endDate != 0 ? options.endDate : GetPreviousWeekday(GetTodayDate());
    days_ = TradingDaysUpTo(endDate_, options.years);
    uint32_t serial = 0;
    auto add = [&](MarketType type, const std::string& code, const std::string& name, const std::string& pinyin,
                   DemoKind kind) {
        DemoSecurity security{};
        security.key.type = type;
        security.key.SetCode(code.c_str());
        security.name = name;
        security.pinyin = pinyin;
        security.kind = kind;
        // The serial number counts securities over both markets from 1, so each gets its own
        // sequence. Asking for more shares shifts the numbers of the funds and of the second
        // market, whose prices then change.
        Random random(options.seed * 2654435761u + ++serial * 40503u);
        MakeBars(security, days_, options.minuteDays, random);
        securities_.push_back(std::move(security));
    };
    for (const MarketPlan& plan : kPlans) {
        for (int i = 0; i < options.indicesPerMarket && i < 5; ++i)
            add(plan.market, plan.indexCodes[i], plan.indexNames[i][0], plan.indexNames[i][1], DemoKind::Index);
        for (int i = 0; i < options.sharesPerMarket; ++i) {
            // Shares go round the 20 industries and the number rises after each round: share 0 is
            // 演示银行01 and share 20 is 演示银行02.
            const auto& industry = kIndustries[i % 20];
            const std::string number = Digits(i / 20 + 1, 2);
            // Codes leave gaps: shares step by 3 (600000, 600003), funds by 2 (500001, 500003).
            add(static_cast<MarketType>(plan.market | 1), Digits(plan.firstShareCode + 3 * i, 6),
                std::string("演示") + industry[0] + number, std::string("YS") + industry[1] + number, DemoKind::Share);
        }
        for (int i = 0; i < options.fundsPerMarket; ++i) {
            const std::string number = Digits(i + 1, 2);
            add(static_cast<MarketType>(plan.market | 4), Digits(plan.firstFundCode + 2 * i, 6),
                std::string("演示") + plan.fundWord[0] + number, std::string("YS") + plan.fundWord[1] + number,
                DemoKind::Fund);
        }
    }
}

// Stops at the first failure and leaves the files written until then in place. The data folders
// stay pointed at this program folder afterwards.
int DemoMarket::Write(const std::string& programFolder) const
{
    // The order matters: the new module folder first, then the old data folders dropped and set up
    // again, so that the path calls below answer for this folder.
    SetModuleFolder(programFolder.c_str());
    ResetDataFolders();
    InitDataFolders();
    int written = 0;
    const int16_t fiveMinutes = 1, day = 1;
    for (const DemoSecurity& s : securities_) {
        CString path;
        GetLocalDataFileName(path, &s.key, kDataDayBars, 0, "", &day);
        if (!WriteAside(std::string(path), s.days.data(), s.days.size() * sizeof(BarRecord)))
            return -1;
        ++written;
        // Week and month files, so that those charts have local answers.
        for (int16_t multiple : {int16_t(7), int16_t(30)}) {
            // The aggregation works in place and returns the new number of bars, so it gets a
            // copy, which is then cut to that number.
            std::vector<BarRecord> bars = s.days;
            BarPeriod period;
            // Two numberings meet here: the file goes by the multiple 7 or 30, the aggregation by
            // period type 7 for weeks or 8 for months.
            period.type = multiple == 7 ? 7 : 8;
            bars.resize(static_cast<size_t>(AggregateBarsToPeriod(bars.data(), static_cast<int>(bars.size()), period)));
            GetLocalDataFileName(path, &s.key, kDataDayBars, 0, "", &multiple);
            if (!WriteAside(std::string(path), bars.data(), bars.size() * sizeof(BarRecord)))
                return -1;
            ++written;
        }
        if (s.minutes.empty())
            continue;
        GetLocalDataFileName(path, &s.key, kDataMinuteBars, 0, "", &fiveMinutes);
        if (!WriteAside(std::string(path), s.minutes.data(), s.minutes.size() * sizeof(BarRecord)))
            return -1;
        ++written;
    }
    for (const MarketPlan& plan : kPlans) {
        std::vector<const DemoSecurity*> list;
        // Keeps the order of securities_, which MarketOfPlan needs. The pointers hold because
        // Write does not change the vector.
        for (const DemoSecurity& s : securities_)
            if (MarketOf(s.key.type) == plan.market)
                list.push_back(&s);
        std::unique_ptr<MarketInfo> info = MarketOfPlan(plan, list, endDate_, static_cast<uint32_t>(days_.size()));
        // Encoded before info is moved into WriteDemoIntraday below, after which it is empty.
        const std::vector<uint8_t> bytes = EncodeMarketFile(*info);
        if (!WriteAside(std::string(GetMarketFilePath(plan.market)), bytes.data(), bytes.size()))
            return -1;
        ++written;
        const int intraday = WriteDemoIntraday(std::move(info), list);
        // An answer of 0 is no failure: the stock tables already held a market of this group and
        // its intraday files were left out.
        if (intraday < 0)
            return -1;
        written += intraday;
    }
    const std::vector<uint8_t> exRights = ExRightFile(securities_);
    // The report's category tabs of the demo markets, unless the folder has its own.
    const std::string reportTabs = std::string(GetFolderPath(kFolderSetting)) + "ReportTab.ini";
    if (::GetFileAttributesA(reportTabs.c_str()) == INVALID_FILE_ATTRIBUTES) {
        static const char kReportTabs[] = "[1000]\r\n指数=82;100;1100\r\nA股=82;100;1101\r\n基金=82;100;1104\r\n"
                                          "深证指数=82;100;1200\r\n深证A股=82;100;1201\r\n深证基金=82;100;1204\r\n";
        // The size leaves out the literal's closing zero byte, which does not belong in a text
        // file.
        if (!WriteAside(reportTabs, kReportTabs, sizeof kReportTabs - 1))
            return -1;
        ++written;
    }
    if (!WriteAside(std::string(GetFolderPath(kFolderSetting)) + "default.PWR", exRights.data(), exRights.size()))
        return -1;
    const std::vector<uint8_t> finance = FinanceFile(securities_);
    if (!WriteAside(std::string(GetFinanceFilePath()), finance.data(), finance.size()))
        return -1;
    const int blocks = WriteDemoBlocks(securities_);
    if (blocks < 0)
        return -1;
    const int information = WriteDemoInfoSettings();
    if (information < 0)
        return -1;
    // The program's default formula trees, written as its first start would (the user's kept).
    const int formulas = WriteDefaultFormulaFiles(GetFolderPath(kFolderSetting));
    if (formulas < 0)
        return -1;
    // The 2 stands for default.PWR and the finance file, which are not counted where they are
    // written.
    return written + 2 + blocks + information + formulas;
}
