/*
 * Turns the buys and sells entered per security into averages, profits and the capital left. A
 * trade changes a copy of its row, whose average and then realised profit are worked out again;
 * the copy is then appended, written back or dropped with its row, and the remaining capital is
 * summed anew. Quotes take another path: a request is packed from the keys, the answer is walked
 * into prices, and a price given to ApplyLatestPrice changes the floating profit alone. Encode and
 * Decode have to keep the same field order, since the file holds neither field names nor a
 * version.
 */
#include "tickdesk/tools/FloatProfitSheet.h"
#include <cstring>
#include <limits>
#include "shared/market/PacketHeader.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/ArchiveImage.h"

namespace {

constexpr size_t kCommonPart = 192;
// Counted from the start of a record, so the price lies 12 bytes into the market-specific part
// that follows the common one.
constexpr size_t kLatestPrice = 204;
constexpr uint16_t kQuoteType = 0x0201;
// The least bytes a row and a list entry take in the file.
constexpr size_t kLeastRow = 6 + 2 + 1 + 1 + 4 + 4 + 4 + 4 + 1 + 4 + 4 + 4 * 4;
// A quantity and a price of four bytes each, as PutEntries writes them.
constexpr size_t kEntrySize = 8;

// Narrows a 64-bit sum by holding it at the nearest int32_t limit, so that a huge total can't wrap
// round and change its sign.
int32_t Clamped(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The net quantity and average price of entries less their reductions.
void Average(const std::vector<TradeEntry>& entries, const std::vector<TradeEntry>& reductions, int32_t& net,
             float& average)
{
    // Summed in 64 bits, as several int32_t quantities together can pass the range of one.
    int64_t quantity = 0;
    float amount = 0;
    for (const TradeEntry& e : entries) {
        quantity += e.quantity;
        amount += static_cast<float>(e.quantity) * e.price;
    }
    // A reduction takes out its own price times quantity, not the average. Buys of 1000 at 10 and
    // 500 at 12 make 16000 / 1500 = 10.67; reducing 500 at 12 leaves 10000 / 1000 = 10.
    for (const TradeEntry& e : reductions) {
        quantity -= e.quantity;
        amount -= static_cast<float>(e.quantity) * e.price;
    }
    net = Clamped(quantity);
    // With nothing left, or more reduced than entered, the average is 0 and the division is
    // avoided; net still keeps its negative value, which ApplyTrade looks at to remove the row.
    average = quantity > 0 ? amount / static_cast<float>(quantity) : 0.0f;
}

void PutEntries(ArchiveImageWriter& out, const std::vector<TradeEntry>& entries)
{
    out.Put<int32_t>(static_cast<int32_t>(entries.size()));
    for (const TradeEntry& e : entries) {
        // The quantity goes before the price, the reverse of the order in TradeEntry; GetEntries
        // relies on this.
        out.Put<int32_t>(e.quantity);
        out.Put<float>(e.price);
    }
}

bool GetEntries(ArchiveImageReader& in, std::vector<TradeEntry>& entries)
{
    int32_t count = 0;
    // The count is checked against the bytes left before the resize, so a damaged count fails here
    // instead of asking for a huge allocation. With 80 bytes left, at most 10 entries are
    // accepted.
    if (!in.Get(count) || count < 0 || static_cast<size_t>(count) > in.Remaining() / kEntrySize)
        return false;
    entries.resize(static_cast<size_t>(count));
    for (TradeEntry& e : entries)
        if (!in.Get(e.quantity) || !in.Get(e.price))
            return false;
    return true;
}

bool GetRow(ArchiveImageReader& in, FloatProfitRow& row)
{
    // The && chain reads from left to right and stops at the first failure, so its order is the
    // file's order and has to match Encode field for field.
    return in.GetBytes(row.key.code, sizeof row.key.code) && in.Get(row.key.type) && in.GetString(row.code) &&
           in.GetString(row.name) && in.Get(row.averageBuy) && in.Get(row.netBuy) && in.Get(row.averageSell) &&
           in.Get(row.netSell) && in.GetString(row.date) && in.Get(row.realised) && in.Get(row.floating) &&
           GetEntries(in, row.buys) && GetEntries(in, row.buyReductions) && GetEntries(in, row.sells) &&
           GetEntries(in, row.sellReductions);
}

}  // namespace

int FloatProfitSheet::FindRow(const StockKey& key) const
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == key)
            return static_cast<int>(i);
    return -1;
}

void FloatProfitSheet::RealisedProfit(FloatProfitRow& row) const
{
    // The rate is charged per mille on the sold quantity twice, at the average sell and at the
    // average buy price. For 1000 sold at 12, bought at 10, with rate 10: 2000 - 120 - 100 = 1780.
    const float qs = static_cast<float>(row.netSell);
    // + 0: nothing sold is a profit of 0, not -0.
    row.realised = qs * (row.averageSell - row.averageBuy) - qs * rate * row.averageSell * 0.001f -
                   qs * rate * row.averageBuy * 0.001f + 0.0f;
}

TradeOutcome FloatProfitSheet::ApplyTrade(const TradeInput& trade, int* pIndex)
{
    int index = FindRow(trade.key);
    *pIndex = index;
    // Work is done on this local row, so the early returns below leave the sheet as it was.
    FloatProfitRow row;
    const TradeEntry entry{trade.price, trade.quantity};
    if (trade.direction == 0) {
        if (index < 0) {
            if (!trade.add)
                return TradeOutcome::NoRow;
            row.key = trade.key;
            row.code = trade.code;
            row.name = trade.name;
            row.date = trade.date;
            row.buys.push_back(entry);
        } else {
            row = rows[static_cast<size_t>(index)];
            (trade.add ? row.buys : row.buyReductions).push_back(entry);
        }
        // The average comes from the whole entry lists each time, not from the previous average,
        // so float errors don't build up from trade to trade.
        Average(row.buys, row.buyReductions, row.netBuy, row.averageBuy);
    } else {
        if (index < 0)
            return TradeOutcome::NoTradeData;
        row = rows[static_cast<size_t>(index)];
        if (trade.add) {
            // A sell may not take the net sold above the net bought; the sum is in 64 bits so that
            // it can't overflow. With 1000 bought and 600 sold, selling 500 more needs 1100 and is
            // refused, while 400 passes.
            if (static_cast<int64_t>(row.netBuy) < static_cast<int64_t>(row.netSell) + trade.quantity)
                return TradeOutcome::NotEnoughBought;
            row.sells.push_back(entry);
        } else {
            row.sellReductions.push_back(entry);
        }
        Average(row.sells, row.sellReductions, row.netSell, row.averageSell);
    }
    // Needed after a buy as well, because the average buy price enters the profit of shares
    // already sold.
    RealisedProfit(row);
    TradeOutcome outcome;
    if (index < 0) {
        // A first buy without a positive quantity makes no row; *pIndex is still -1 then.
        if (row.netBuy <= 0)
            return TradeOutcome::NoRow;
        rows.push_back(std::move(row));
        index = static_cast<int>(rows.size()) - 1;
        // Just a reduction can remove a row: when it takes either side below zero, or leaves both
        // at zero. After a removal *pIndex holds the place the row had, which may now belong to
        // the row that followed it.
        outcome = TradeOutcome::Appended;
    } else if ((row.netBuy < 0 || row.netSell < 0 || (row.netBuy == 0 && row.netSell == 0)) && !trade.add) {
        rows.erase(rows.begin() + index);
        outcome = TradeOutcome::Removed;
    } else {
        rows[static_cast<size_t>(index)] = std::move(row);
        outcome = TradeOutcome::Updated;
    }
    *pIndex = index;
    // Runs after the sheet has changed, since it sums the stored rows and not the local copy.
    UpdateRemainingCapital();
    return outcome;
}

void FloatProfitSheet::Recompute(int index)
{
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return;
    // Just this row's realised profit follows a new rate; the capital below uses the new rate for
    // every row. A rate change therefore needs one call per row.
    RealisedProfit(rows[static_cast<size_t>(index)]);
    UpdateRemainingCapital();
}

std::vector<int> FloatProfitSheet::ApplyLatestPrice(const StockKey& key, int32_t price)
{
    std::vector<int> changed;
    for (size_t i = 0; i < rows.size(); ++i) {
        FloatProfitRow& row = rows[i];
        if (row.key != key)
            continue;
        // In double: thousandths times 0.001 in float miss the yuan (11500 -> 11.500001).
        const double held = static_cast<double>(static_cast<int64_t>(row.netBuy) - row.netSell);
        // Only the shares still held count. At 11500 with an average buy of 10, 1000 bought and
        // 400 sold: (11.5 - 10) * 600 = 900.
        row.floating = static_cast<float>((price * 0.001 - row.averageBuy) * held);
        changed.push_back(static_cast<int>(i));
    }
    return changed;
}

void FloatProfitSheet::UpdateRemainingCapital()
{
    float used = 0;
    for (const FloatProfitRow& row : rows) {
        const float bought = static_cast<float>(row.netBuy) * row.averageBuy;
        const float sold = static_cast<float>(row.netSell) * row.averageSell;
        // Fees on both sides plus the money still tied up. Buying 1000 at 10 and selling 400 at 12
        // with rate 10 gives 14800 * 0.01 + 5200 = 5348 used, so a total of 20000 leaves 14652.
        used += (bought + sold) * rate * 0.001f + (bought - sold);
    }
    remainingCapital = totalCapital - used;
}

void FloatProfitSheet::AppendCapital(int amount)
{
    // Both capitals move by the same amount, so the used part stays as it is and the rows needn't
    // be summed again.
    totalCapital += amount;
    remainingCapital += amount;
}

CString FloatProfitSheet::ResultText() const
{
    float realised = 0, floating = 0;
    for (const FloatProfitRow& row : rows) {
        realised += row.realised;
        floating += row.floating;
    }
    CString text;
    text.Format("%.2f/%.2f", realised, floating);
    return text;
}

std::vector<uint8_t> FloatProfitSheet::Encode() const
{
    ArchiveImageWriter out;
    out.Put<double>(totalCapital);
    out.Put<double>(remainingCapital);
    out.Put<float>(rate);
    // The row count precedes the rows, as the reader has no end mark to look for.
    out.Put<int32_t>(static_cast<int32_t>(rows.size()));
    for (const FloatProfitRow& row : rows) {
        out.PutBytes(row.key.code, sizeof row.key.code);  // the code first, then its market
        out.Put<uint16_t>(row.key.type);
        out.PutString(row.code);
        out.PutString(row.name);
        out.Put<float>(row.averageBuy);
        out.Put<int32_t>(row.netBuy);
        out.Put<float>(row.averageSell);
        out.Put<int32_t>(row.netSell);
        out.PutString(row.date);
        out.Put<float>(row.realised);
        out.Put<float>(row.floating);
        PutEntries(out, row.buys);
        PutEntries(out, row.buyReductions);
        PutEntries(out, row.sells);
        PutEntries(out, row.sellReductions);
    }
    // A member of a local object isn't moved on return by itself; without the move the whole
    // buffer would be copied.
    return std::move(out.m_bytes);
}

bool FloatProfitSheet::Decode(const uint8_t* bytes, size_t length)
{
    // Cleared before anything is read, so a failed load leaves no rows even if the header was
    // already bad.
    rows.clear();
    ArchiveImageReader in(bytes, length);
    double total = 0, remaining = 0;
    float fileRate = 0;
    int32_t count = 0;
    // The count is held to what the remaining bytes could contain at the least row size, which
    // also bounds the reserve below.
    if (!in.Get(total) || !in.Get(remaining) || !in.Get(fileRate) || !in.Get(count) || count < 0 ||
        static_cast<size_t>(count) > in.Remaining() / kLeastRow)
        return false;
    std::vector<FloatProfitRow> read;
    read.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        FloatProfitRow row;
        if (!GetRow(in, row))
            return false;
        read.push_back(std::move(row));
    }
    // The capitals and the rate are taken over once every row has been read, so a file that breaks
    // off midway can't leave them mixed with the old ones.
    totalCapital = total;
    remainingCapital = remaining;
    rate = fileRate;
    rows = std::move(read);
    return true;
}

std::vector<uint8_t> BuildFloatProfitQuoteRequest(const std::vector<StockKey>& keys)
{
    // The keys follow the header without gaps; two keys give 20 + 2 * 8 = 36 bytes. The zero fill
    // covers header space until it is copied in.
    std::vector<uint8_t> packet(kPacketHeaderSize + keys.size() * sizeof(StockKey), 0);
    PacketHeader header{};
    header.type = kQuoteType;
    header.sequence = kFloatProfitSequence;
    header.count = static_cast<int16_t>(keys.size());
    std::memcpy(packet.data(), &header, sizeof header);
    for (size_t i = 0; i < keys.size(); ++i)
        std::memcpy(packet.data() + kPacketHeaderSize + i * sizeof(StockKey), &keys[i], sizeof(StockKey));
    return packet;
}

bool ReadFloatProfitQuoteAnswer(const void* packet, size_t length, std::vector<QuotePrice>& prices)
{
    const auto* bytes = static_cast<const uint8_t*>(packet);
    PacketHeader header{};
    // The sequence byte set by the request tells this sheet's answers from other packets of the
    // same type.
    if (!ReadValueInside(bytes, length, 0, header) || header.type != kQuoteType ||
        header.sequence != kFloatProfitSequence || header.count <= 0)
        return false;
    // A record of unknown class is stepped over with the class of the header's key, when
    // that one gives a size; otherwise the walk ends.
    const int headerPart = GetMarketSpecificPart(&header.key, 0);
    size_t at = kPacketHeaderSize;
    // The common part has to lie inside the packet before the record's key, at its start, is used
    // to find the record's size.
    for (int i = 0; i < header.count && LiesInside(length, at, kCommonPart); ++i) {
        int part = GetMarketSpecificPart(bytes + at, 0);
        if (part <= 0)
            part = headerPart;
        const size_t size = kCommonPart + static_cast<size_t>(part > 0 ? part : 0);
        // The second check covers the full record, now that its size is known. A record cut off at
        // the end stops the walk, yet the prices already read are kept and the result is still
        // true.
        if (part <= 0 || !LiesInside(length, at, size))
            break;
        QuotePrice price{};
        std::memcpy(&price.key, bytes + at, sizeof price.key);
        price.price = ValueAt<int32_t>(bytes, at + kLatestPrice);
        // Added behind whatever the caller's vector already holds; it is not cleared here.
        prices.push_back(price);
        at += size;
    }
    return true;
}
