/*
 * Keeps the alarm thresholds, flags and watched stocks, and checks incoming quote packets against
 * them. The constructor loads the settings file over the defaults and the destructor writes it
 * back. EvaluatePacket walks the records of a packet, EvaluateStock tests each one that belongs to
 * a watched stock, and AddHit keeps a hit unless an equal one is already held. Evaluation also
 * changes the stock's break side, high, low and last volume, so the result for a quote depends on
 * the quotes before it and records must be taken in order.
 */
#include "tickdesk/tools/HQAlarmManager.h"
#include "tickdesk/tools/DlgHQAlarmList.h"
#include "shared/market/ArchiveImage.h"
#include <cmath>
#include <cstring>
#include <new>
#include "shared/market/QuoteSize.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr double kThresholdDefaults[kAlarmThresholdCount] = {5.0, 5.0, 5.0, 0.1, 50.0, 0.1, 50.0, 500.0};
// One value for the whole process, not one per manager: a complete load by one manager replaces
// it, and each save writes it with the settings.
int g_popupFlag = 1;

// The real-time record: the common part, then the stock part's fields (read at these
// positions for every class, and only when they lie inside the record).
constexpr size_t kCommonPart = 192;
constexpr size_t kMinuteOffset = 8;
constexpr size_t kTradeVolume = 12;
constexpr size_t kOpenPrice = 192;
constexpr size_t kLowPrice = 200;
constexpr size_t kLatestPrice = 204;
constexpr size_t kTotalVolume = 208;
constexpr size_t kAmount = 212;
constexpr size_t kBidVolumes = 220;
constexpr size_t kAskVolumes = 260;
constexpr size_t kSharesPerHand = 296;
constexpr size_t kAnswerHeader = 20;

// The values of one record the checks use.
struct QuoteValues {
    int32_t open, low, latest;
    uint32_t totalVolume, tradeVolume;
    float amount;
    int64_t bids, asks;
    uint32_t hand;
    uint16_t minuteOffset;
    // Index, futures and outer-market records end before the stock's order book and shares per
    // hand: those read as absent, and the checks built on them do not run.
    bool hasBook, hasHand;
};

QuoteValues ReadQuote(const uint8_t* record, size_t size)
{
    QuoteValues q{};
    q.minuteOffset = ValueInside<uint16_t>(record, size, kMinuteOffset);
    q.tradeVolume = ValueInside<uint32_t>(record, size, kTradeVolume);
    q.open = ValueInside<int32_t>(record, size, kOpenPrice);
    q.low = ValueInside<int32_t>(record, size, kLowPrice);
    q.latest = ValueInside<int32_t>(record, size, kLatestPrice);
    q.totalVolume = ValueInside<uint32_t>(record, size, kTotalVolume);
    q.amount = ValueInside<float>(record, size, kAmount);
    for (size_t i = 0; i < 5; ++i) {
        // The five volumes on each side stand 8 bytes apart: bids at 220 to 252 and asks at 260 to
        // 292, which ends the book where the shares per hand begin. The sums are 64-bit so that
        // five 32-bit volumes cannot overflow.
        q.bids += ValueInside<int32_t>(record, size, kBidVolumes + 8 * i);
        q.asks += ValueInside<int32_t>(record, size, kAskVolumes + 8 * i);
    }
    const int32_t hand = ValueInside<int32_t>(record, size, kSharesPerHand);
    // A missing, zero or negative size becomes 100, so the divisions by hand further on never
    // divide by zero.
    q.hand = hand > 0 ? static_cast<uint32_t>(hand) : 100u;
    q.hasBook = LiesInside(size, kBidVolumes, kSharesPerHand - kBidVolumes);
    q.hasHand = LiesInside(size, kSharesPerHand, sizeof(int32_t));
    return q;
}

// Strictly above; a value that is not a number never fires.
bool Above(double value, double threshold) { return value > threshold; }

double BigOrderAmount(const QuoteValues& q, double yuan)
{
    // Odd shares are dropped before the amount is formed, and the result is in units of 10000
    // yuan: 1250 shares at 10 yuan with 100 per hand are 12 lots, or 1.2.
    const uint32_t lots = q.tradeVolume / q.hand;
    return lots > 0 ? yuan * lots * q.hand * 0.0001 : 0.0;
}

double BigOrderShare(const QuoteValues& q)
{
    // Percent of the day's whole lots: a trade of 12 lots in a day of 1000 gives 1.2. Either count
    // being 0 gives 0, which also avoids the division by zero.
    const uint32_t lots = q.tradeVolume / q.hand;
    const uint32_t dayLots = q.totalVolume / q.hand;
    return lots > 0 && dayLots > 0 ? lots * 100.0 / dayLots : 0.0;
}

double VolumeRatio(const StockKey& key, const QuoteValues& q)
{
    const StockEntry* entry = FindStock(&key, true);
    if (entry == nullptr || entry->averageVolume == 0)
        return 0.0;
    const double points = GetMinutePointCount(entry->key.type);
    // Projects the volume so far over the full session and gives it as a percentage of the
    // average. With 240 points, minute offset 59, volume 30000 and average 60000, the projection
    // is 120000 and the result 200. Adding 1 to the offset counts the running minute and keeps the
    // first one from dividing by zero.
    return std::trunc(q.totalVolume * points * 100.0 / ((q.minuteOffset + 1.0) * entry->averageVolume));
}

// |latest − previous close| × 100 / previous close; up when not below it. A previous close of
// 0 (or none) gives 0, which fires neither check.
double RiseFallPercent(const StockKey& key, const QuoteValues& q, bool& up)
{
    const StockEntry* entry = FindStock(&key, true);
    // Both prices are in the unscaled unit of the record, so no price divisor is needed: close
    // 1000 and latest 1035 give 3.5 with up set.
    const double close = entry != nullptr ? entry->previousClose : -1.0;
    const double move = q.latest - close;
    up = move >= 0;
    return close > 0 ? std::fabs(move) * 100.0 / close : 0.0;
}

void AppendReason(std::string& reason, const char* text)
{
    if (!reason.empty())
        reason += '|';
    reason += text;
}

}  // namespace

double GetAlarmThresholdDefault(int threshold)
{
    return threshold >= 0 && threshold < kAlarmThresholdCount ? kThresholdDefaults[threshold] : 0.0;
}

int GetAlarmPopupFlag() { return g_popupFlag; }
void SetAlarmPopupFlag(int nFlag) { g_popupFlag = nFlag; }

CString GetAlarmFilePath() { return GetModuleFolder() + "Setting\\HqAlarm.Dat"; }

double GetPrevCloseValue(const StockKey& key, bool scaled)
{
    const StockEntry* entry = FindStock(&key, true);
    // An unknown stock gives -1 whether or not a scaled price was asked for, so callers must test
    // for it before using the result as a price.
    if (entry == nullptr)
        return -1.0;
    return scaled ? entry->previousClose / GetAlarmPriceDivisor(key.type) : entry->previousClose;
}

CHQAlarmManager::CHQAlarmManager(const CString& path) : m_path(path.IsEmpty() ? GetAlarmFilePath() : path)
{
    // The defaults go in before the load, so a missing file leaves them in force and a file cut
    // short replaces just the thresholds it still holds.
    std::memcpy(m_thresholds, kThresholdDefaults, sizeof m_thresholds);
    Load(m_path);
}

CHQAlarmManager::~CHQAlarmManager() { Save(m_path); }

std::vector<uint8_t> CHQAlarmManager::Serialize() const
{
    ArchiveImageWriter out;
    // The order and width of these writes are the file format. Deserialize reads the same
    // sequence, so a change here needs the same change there.
    for (double threshold : m_thresholds)
        out.Put(threshold);
    out.Put<int32_t>(static_cast<int32_t>(m_stocks.size()));
    out.Put<int32_t>(static_cast<int32_t>(m_flags));
    out.Put<int32_t>(0);
    for (const auto& stock : m_stocks) {
        if (stock == nullptr)
            continue;
        out.PutString(stock->key.GetCode());
        out.Put<uint16_t>(stock->key.type);
        out.Put(stock->upper);
        out.Put(stock->lower);
        out.Put(stock->highest);
        out.Put(stock->lowest);
        out.Put(stock->lastVolume);
    }
    out.Put<int32_t>(g_popupFlag);
    // The bytes are a member of the local writer, which a plain return would copy; the move hands
    // the buffer over.
    return std::move(out.m_bytes);
}

bool CHQAlarmManager::Deserialize(const uint8_t* bytes, size_t length)
{
    ArchiveImageReader in(bytes, length);
    // Values are read straight into the members, so a false return leaves those already read in
    // place. Stocks are appended to the list without clearing it first.
    for (double& threshold : m_thresholds)
        if (!in.Get(threshold))
            return false;
    int32_t count = 0, flags = 0, reserved = 0;
    if (!in.Get(count) || !in.Get(flags))
        return false;
    m_flags = static_cast<uint32_t>(flags);
    if (!in.Get(reserved) || count < 0)
        return false;
    // Every entry takes at least 31 bytes (an empty code) and is read before the next is
    // made: a count beyond what the file holds is damage found at its end, and the load never
    // allocates for entries the bytes do not carry.
    for (int32_t i = 0; i < count; ++i) {
        auto stock = std::make_unique<HQAlarmStock>();
        // The break side is not in the file. Starting inside means that the first quote past a
        // break price after a load alarms, even if it had alarmed before the save.
        stock->breakSide = kBreakInside;
        if (!in.GetCode(stock->key.code) || !in.Get(stock->key.type) || !in.Get(stock->upper) ||
            !in.Get(stock->lower) || !in.Get(stock->highest) || !in.Get(stock->lowest) || !in.Get(stock->lastVolume))
            return false;
        m_stocks.push_back(std::move(stock));
    }
    int32_t popup = 0;
    if (!in.Get(popup))
        return false;
    g_popupFlag = popup;
    return true;
}

int CHQAlarmManager::Load(const CString& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path.GetString(), bytes))
        return 0;
    try {
        if (Deserialize(bytes.data(), bytes.size()))
            return 1;
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the file, so it returns before the renaming
        // below and the file stays where it is.
        return 0;
    }
    // A short or damaged file is set aside, not deleted; what preceded the damage stays in
    // effect and the next save writes a whole file.
    const CString aside = path + ".bad";
    // An earlier .bad file is overwritten, so just the latest damaged one is kept.
    const bool moved = ::MoveFileExA(path.GetString(), aside.GetString(), MOVEFILE_REPLACE_EXISTING) != 0;
    WriteErrorLog("Tickdesk", ".\\HQAlarmManager", __LINE__,
                  moved ? "预警文件已损坏, 已改名为 HqAlarm.Dat.bad" : "预警文件已损坏, 无法改名");
    return 0;
}

int CHQAlarmManager::Save(const CString& path) const
{
    const std::vector<uint8_t> bytes = Serialize();
    // Written aside and swapped in: a failed write keeps the previous settings.
    return WriteFileAside(path.GetString(), bytes.data(), bytes.size()) ? 1 : 0;
}

int CHQAlarmManager::IndexOf(const StockKey& key) const
{
    for (size_t i = 0; i < m_stocks.size(); ++i)
        if (m_stocks[i] != nullptr && m_stocks[i]->key == key)
            return static_cast<int>(i);
    return -1;
}

HQAlarmStock* CHQAlarmManager::GetStock(const StockKey& key) const
{
    const int index = IndexOf(key);
    // The manager keeps ownership; the pointer is for use while the stock remains in the list.
    return index < 0 ? nullptr : m_stocks[static_cast<size_t>(index)].get();
}

int CHQAlarmManager::EvaluateStock(const uint8_t* record, size_t recordSize, HQAlarmHit& hit)
{
    StockKey key{};
    // The stock key stands at the very start of a record. A record too short to hold one, or a
    // stock that is not watched, ends here with no state changed.
    if (!ReadValueInside(record, recordSize, 0, key))
        return 0;
    HQAlarmStock* stock = GetStock(key);
    if (stock == nullptr)
        return 0;
    const QuoteValues q = ReadQuote(record, recordSize);
    const double yuan = q.latest / GetAlarmPriceDivisor(key.type);
    std::string reason;
    bool fired = false;
    // Several checks can fire on one quote. Their texts are joined with '|' into a single hit, in
    // the order of the checks below.
    auto check = [&](bool fires, const char* text) {
        if (fires) {
            AppendReason(reason, text);
            fired = true;
        }
    };
    // A halt needs the flag and zeros in all five values. The other checks are then skipped, so
    // zero prices cannot count as a fall, a new low or a crossing of the lower break price.
    const bool halted = (m_flags & kAlarmHalt) != 0 && q.amount == 0.0f && q.totalVolume == 0 && q.low == 0 &&
                        q.latest == 0 && q.open == 0;
    if (halted) {
        reason = "停板预警";
        fired = true;
    } else {
        // A break price alarms when the price crosses it, not again on every quote while the
        // price stays past it.
        const int32_t side = Above(yuan, stock->upper) ? kBreakAbove : yuan < stock->lower ? kBreakBelow : kBreakInside;
        // With an upper price of 10.5, the quotes 10.4, 10.6, 10.7, 10.4, 10.6 alarm at the second
        // and the fifth. Returning inside changes the side but matches neither check.
        if (side != stock->breakSide) {
            check(side == kBreakAbove, "冲破上破价预警");
            check(side == kBreakBelow, "冲破下破价预警");
        }
        stock->breakSide = side;
        const double amount = q.hasHand ? BigOrderAmount(q, yuan) : 0.0;
        const double* t = m_thresholds;
        if ((m_flags & kAlarmBigOrderAmount) && q.hasHand)
            check(Above(amount, t[kThresholdBigOrderAmount]), "大笔限值预警");
        if ((m_flags & kAlarmBigOrderShare) && q.hasHand)
            check(Above(BigOrderShare(q), t[kThresholdBigOrderShare]), "大笔份额预警");
        // Two conditions must hold together: the trade's amount is above the big-order threshold
        // and the volume ratio is above this check's own.
        if ((m_flags & kAlarmBigTradeMove) && q.hasHand)
            check(Above(amount, t[kThresholdBigOrderAmount]) &&
                      Above(VolumeRatio(key, q), t[kThresholdBigTradeMove]),
                  "单笔升跌预警");
        // The difference is turned into whole hands, cut toward zero: bids 5250 and asks 5000 with
        // 100 per hand give 2. Bids must exceed asks for a positive result.
        if ((m_flags & kAlarmOrderDifference) && q.hasBook && q.hasHand)
            check(Above(static_cast<double>((q.bids - q.asks) / static_cast<int64_t>(q.hand)),
                        t[kThresholdOrderDifference]),
                  "委差预警");
        if ((m_flags & kAlarmOrderRatio) && q.hasBook) {
            // An empty book would divide by zero, so the sum is tested first. Bids of 600 and asks
            // of 200 give 50, which does not fire at a threshold of 50.
            const int64_t both = q.bids + q.asks;
            check(both > 0 && Above((q.bids - q.asks) * 100.0 / both, t[kThresholdOrderRatio]), "委比预警");
        }
        if (m_flags & kAlarmVolumeRatio)
            check(Above(VolumeRatio(key, q), t[kThresholdVolumeRatio]), "量比预警");
        bool up = false;
        const double percent = RiseFallPercent(key, q, up);
        if (m_flags & kAlarmRise)
            check(up && Above(percent, t[kThresholdRise]), "涨幅预警");
        // The percentage carries no sign, so the fall threshold is a positive number like that for
        // the rise, and the direction comes from up alone.
        if (m_flags & kAlarmFall)
            check(!up && Above(percent, t[kThresholdFall]), "跌幅预警");
        // The stored high moves up with each alarm, so a price that stays at the new high is
        // silent until it is exceeded. High and low are unscaled prices, and Serialize stores
        // them, so they carry over to the next run.
        if ((m_flags & kAlarmNewHigh) && q.latest > stock->highest) {
            stock->highest = q.latest;
            check(true, "创新高预警");
        }
        if ((m_flags & kAlarmNewLow) && q.latest <= stock->highest && q.latest < stock->lowest) {
            stock->lowest = q.latest;
            check(true, "创新低预警");
        }
    }
    if (fired) {
        hit.reason = reason;
        hit.price = yuan;
        hit.hands = q.hasHand ? static_cast<int32_t>(q.tradeVolume / q.hand) : 0;
        const int minute = OffsetToClockMinute(key.type, q.minuteOffset, nullptr);
        // Hours and minutes are packed as decimal digits: minute 570 becomes 930, for 9:30.
        hit.time = minute / 60 * 100 + minute % 60;
        hit.key = key;
    }
    stock->lastVolume = q.totalVolume;
    return fired ? 1 : 0;
}

int CHQAlarmManager::AddHit(std::unique_ptr<HQAlarmHit> hit)
{
    if (hit == nullptr)
        return 0;
    // The search runs from the newest hit back through the whole list; an equal hit makes the new
    // one be dropped, and 0 is returned.
    for (auto it = m_hits.rbegin(); it != m_hits.rend(); ++it)
        if ((*it)->IsSame(*hit))
            return 0;
    m_hits.push_back(std::move(hit));
    return 1;
}

int CHQAlarmManager::EvaluatePacket(const void* packet, size_t length)
{
    const auto* bytes = static_cast<const uint8_t*>(packet);
    int32_t count = 0;
    if (!ReadValueInside(bytes, length, 16, count))
        return 0;
    int result = 0;
    size_t at = kAnswerHeader;
    // The header's count is bounded by the bytes received; a record of unknown class ends
    // the walk (it could not be stepped over).
    for (int32_t i = 0; i < count && LiesInside(length, at, kCommonPart); ++i) {
        // The length of a record depends on its market class, which is read from the record
        // itself. The loop condition has therefore already made sure that the common part lies
        // inside the packet.
        const int part = GetMarketSpecificPart(bytes + at, 0);
        const size_t size = kCommonPart + static_cast<size_t>(part);
        if (part <= 0 || !LiesInside(length, at, size))
            break;
        // Made anew for each record so that nothing of one hit carries into the next; it moves to
        // the heap when the record fires.
        HQAlarmHit scratch;
        if (EvaluateStock(bytes + at, size, scratch)) {
            try {
                if (AddHit(std::make_unique<HQAlarmHit>(std::move(scratch))))
                    result = 1;
            } catch (const std::bad_alloc&) {
                // -1 sets running out of memory apart from 0 for no new hit. Hits added from
                // earlier records of the packet stay in the list.
                return -1;
            }
        }
        at += size;
    }
    return result;
}


int CHQAlarmManager::CopyWatchedStocks(std::vector<StockKey>* out) const
{
    // Nothing is copied unless the alarm is running. Keys are appended to what the caller's vector
    // already holds, and the return value counts the added ones alone.
    if (out == nullptr || GetAlarmRunning() != 1)
        return 0;
    int copied = 0;
    for (const auto& stock : m_stocks)
        if (stock != nullptr) {
            out->push_back(stock->key);
            ++copied;
        }
    return copied;
}
