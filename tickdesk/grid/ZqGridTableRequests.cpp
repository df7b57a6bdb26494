// The report table's requests: a page of a list sorted by the server (0x0203), the quotes of
// the rows on screen (0x0201, one per server kind for a mixed list) and the block request.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include "chartlib/objects/DataRequestDispatch.h"
#include "shared/market/Channels.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/ValueItems.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/grid/ZqGridTable.h"

namespace {
// Builds the report table's request packets and hands them to the dispatcher. RequestData and
// RequestSorted take a new sequence number, let MakeReportRequest choose between a page sorted by
// the server and the rows on screen, and pass the outcome to SendRequests. The table's own
// builders start from a zeroed buffer, fill in fields and stock keys by offset, and stamp the
// requester through MarkRequest. A raw packet belongs to whoever holds the pointer until
// SendRequests takes it. The choice depends on m_sortColumn, the selected page range and
// m_reportRequest.flags, and building can change the first and the last of these.
constexpr int kUnit = 8;
constexpr int kPageHeadUnits = 3;         // +20 .. +44
constexpr int kBlockNameOffset = 40;
constexpr int kBlockNameSize = 32;
constexpr int kBlockPartEnd = kBlockNameOffset + kBlockNameSize;  // the extension follows the name
constexpr int kListKeysOffset = 36;
// Zeroed room behind the last key slot: ten rows make 11 slots, so 88 bytes of slots, plus the
// header and these 8.
constexpr int kVisibleRowsExtra = 8;
// Passes of a mixed list, one per server kind that serves stocks.
constexpr int kSplitKinds[] = {kChannelQuotes, kChannelFutures, kChannelForex, kChannelHongKong, kChannelOuter};


// Rounds up to whole units, since the length field counts units and not bytes: 52 bytes become 7
// units.
int CeilUnits(int bytes) { return (bytes + kUnit - 1) / kUnit; }

// These columns are ordered by SortRowStocksLocally instead of by a page request. Both ranges are
// inclusive, and the ids 11160 to 11171 between them do not belong.
bool IsLocalSortColumn(int id)
{
    return (id >= 11151 && id <= 11159) || (id >= 11172 && id <= 11199) || id == kColName || id == kColCode;
}

// For these two columns the page request carries one float per stock behind its fixed part.
bool HasExtension(int id) { return id == kColTurnover || id == kColPriceEarnings; }

void PutKey(uint8_t* at, const StockEntry* stock)
{
    // A null stock leaves the slot as it was, which is all zeros in the freshly built packets
    // here.
    if (stock != nullptr)
        std::memcpy(at, &stock->key, sizeof(StockKey));
}

// The float the server sorts a stock by for the two columns it cannot compute itself.
float ExtensionValue(const StockEntry* stock, int columnId)
{
    // Zero is what the server gets when there is no finance record or the value is invalid, zero,
    // infinite or not a number.
    float value = 0;
    const FinanceRecord* record = stock != nullptr ? FindFinanceData(&stock->key) : nullptr;
    if (record != nullptr) {
        const auto* items = reinterpret_cast<const float*>(record);
        const double v = columnId == kColTurnover ? GetCirculatingHands(items, &stock->key)
                                                  : GetFinanceValue(items, kFinanceEarningsPerShare);
        if (v != kInvalidItemValue && v != 0 && std::isfinite(v))
            value = static_cast<float>(v);
    }
    // The price/earnings column sends earnings per share times 1000 and not the ratio itself: 0.5
    // goes out as 500. Circulating hands go out unscaled.
    return columnId == kColPriceEarnings ? value * 1000.0f : value;
}
}  // namespace

// Turns the scope bits of the request into the kind word and the number of stocks a page request
// needs. Returns 0 for an unknown scope, with count and kind left untouched. Market and block
// scopes name their stocks by themselves, so their count is zero unless the column needs extension
// floats.
int CZqGridTable::GetRequestScope(ChartOpenRequest* request, int columnId, int* count, uint16_t* kind)
{
    if (request == nullptr || count == nullptr || kind == nullptr)
        return 0;
    const int rows = std::max(0, static_cast<int>(m_rowStocks.size()) - m_fixedRowCount);
    switch (request->flags & kScopeMask) {
    case kScopeMarket: {
        *count = HasExtension(columnId) ? rows : 0;
        // With bit 0x40 set only the low four bits survive, under 0x1300: 0x0041 becomes 0x1301.
        // Other words pass unchanged.
        const uint16_t word = request->key.type;
        *kind = (word & 0x40) ? static_cast<uint16_t>((word & 0x000F) | 0x1300) : word;
        return 1;
    }
    case kScopeBlock:
        *count = HasExtension(columnId) ? rows : 0;
        *kind = kReportKindBlock;
        return 1;
    case kScopeStockList:
        *count = rows;
        // This changes the caller's request. MakeReportRequest passes m_reportRequest, so the mark
        // outlives the call.
        request->flags |= kScopeListSent;
        *kind = kReportKindList;
        return 1;
    case kScopeListSent:
        *count = std::max(0, static_cast<int>(m_explicitStocks.size()) - m_fixedRowCount);
        *kind = kReportKindList;
        return 1;
    default:
        return 0;
    }
}

// Finds the data rows on screen as first + 1 to first + n. With the top row at 1, six visible
// rows, two sections and a row count of 10, the 6 becomes 12 and is then cut to 9, giving rows 1
// to 9. On false, n is not written, though first already is.
bool CZqGridTable::GetVisibleDataRows(int* first, int* n)
{
    *first = std::max(0, GetTopLeftNonFixedCell().row - 1);
    int rows = std::min(GetVisibleRowCount(), m_rowCount - *first);
    if (rows < 1)
        return false;
    // Sections show further rows side by side, so the visible height counts once for each of them.
    if (m_sectionCount >= 2)
        rows *= m_sectionCount;
    // Position j (1 .. n) asks for grid row first + j: never past the last row.
    rows = std::min(rows, m_rowCount - 1 - *first);
    if (rows < 1)
        return false;
    *n = rows;
    return true;
}

void CZqGridTable::MarkRequest(uint8_t* packet, int length)
{
    if (packet == nullptr || length < static_cast<int>(kPacketHeaderSize))
        return;
    auto* head = reinterpret_cast<PacketHeader*>(packet);
    head->tag = m_requesterId;
    // The flags are ORed in, so bits already set in the field survive.
    head->extra = static_cast<uint16_t>(head->extra | GetExtraDataFlags() | kExtraDataReport);
}

// Writes the key of row first + j into slot j, counting from zero behind the header. Slot 0 stays
// empty, and so does the slot of a row without a stock, which keeps slot and row in step. The
// callers therefore announce n + 1 slots.
void CZqGridTable::PutShownRowKeys(uint8_t* packet, int first, int n, std::vector<const StockEntry*>* stocksOut)
{
    bool firstWritten = false;
    for (int j = 1; j <= n; ++j) {
        const StockEntry* stock = GetStockAtRow(first + j);
        if (stock == nullptr)
            continue;
        PutKey(packet + kPacketHeaderSize + kUnit * j, stock);
        // The header carries a key as well: that of the first row that has a stock, which need not
        // be row first + 1.
        if (!firstWritten)
            PutKey(packet + 8, stock);
        firstWritten = true;
        if (stocksOut != nullptr)
            stocksOut->push_back(stock);
    }
}

// Chooses the packet for the current sort state. A null result means nothing to send, with length
// and requester at 0 if they were given. Further packets of a mixed list go to packetsOut and
// lengthsOut, and the caller owns them together with the result.
uint8_t* CZqGridTable::MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int mode,
                                         std::vector<const StockEntry*>* stocksOut, std::vector<uint8_t*>* packetsOut,
                                         std::vector<int>* lengthsOut)
{
    if (length != nullptr)
        *length = 0;
    if (requester != nullptr)
        *requester = 0;
    // The information path request of the report needs the information-path reader of the
    // market data core, which the program does not have yet (mode -1 asks for none anyway).
    (void)mode;
    ColumnDescriptor* column = m_sortColumn >= 0 ? GetColumnObject(m_sortColumn) : nullptr;
    // The formula columns' order is the table's own, with pages or without (each row then is
    // the list's entry of its number).
    const bool ownOrder = column != nullptr && IsRowFormulaColumn(column->ColumnId());
    if (column != nullptr && (GetSelectedRowItem() != nullptr || ownOrder)) {
        const int id = column->ColumnId();
        if (IsLocalSortColumn(id) || ownOrder) {
            SortRowStocksLocally(id);
            // The rows are now in order, so the call is repeated as if there were no sort column,
            // which leads to the visible rows. The column is put back afterwards because the table
            // is still sorted by it.
            const int saved = m_sortColumn;
            m_sortColumn = -1;
            uint8_t* packet = MakeReportRequest(requester, sequence, length, -1, stocksOut, packetsOut, lengthsOut);
            m_sortColumn = saved;
            return packet;
        }
        int count = 0;
        uint16_t kind = 0;
        if (!GetRequestScope(&m_reportRequest, id, &count, &kind)) {
            // A scope that cannot be sorted by the server drops the sort, so the next request asks
            // for the visible rows.
            m_sortColumn = -1;
            InvalidateGrid();
            return nullptr;
        }
        return BuildPageRequest(requester, sequence, length, id, kind, count, stocksOut);
    }
    // A sort column without a selected page range also ends here: the rows are asked for in the
    // order they have.
    if (column == nullptr || GetSelectedRowItem() == nullptr)
        return BuildVisibleRowsRequest(requester, sequence, length, stocksOut, packetsOut, lengthsOut);
    return nullptr;
}

// Builds a sorted page request. A page range must be selected, since current is read without a
// null check; MakeReportRequest tests that first. The result is null if the unit count does not
// fit its 16-bit field or memory runs out.
uint8_t* CZqGridTable::BuildPageRequest(uint32_t* requester, uint8_t sequence, int* length, int columnId,
                                        uint16_t kind, int count, std::vector<const StockEntry*>* stocksOut)
{
    const int fixed = m_fixedRowCount;
    const int rowStocks = std::max(0, static_cast<int>(m_rowStocks.size()) - fixed);
    int n = std::max(0, count);
    if (kind == kReportKindList)
        // The keys come from the list that was sent, which may be shorter than the rows.
        n = std::min(n, std::max(0, static_cast<int>(m_explicitStocks.size()) - fixed));
    const bool extension = HasExtension(columnId) && n > 0;
    // The floats are read from m_rowStocks, so n may not pass its end.
    if (extension)
        n = std::min(n, rowStocks);
    int units = kPageHeadUnits;
    int extensionAt = kListKeysOffset;
    if (kind == kReportKindList) {
        units = n + kPageHeadUnits;
        extensionAt = kListKeysOffset + kUnit * n;
    } else if (kind == kReportKindBlock) {
        units = CeilUnits(kBlockPartEnd - static_cast<int>(kPacketHeaderSize));
        extensionAt = kBlockPartEnd;
    }
    // Four bytes per stock and four more, rounded up: three stocks need 16 bytes, thus 2 units. A
    // block packet then grows from 7 units to 9.
    if (extension)
        units += CeilUnits(4 * n + 4);
    const int size = static_cast<int>(kPacketHeaderSize) + kUnit * units;
    if (units > 0xFFFF)
        return nullptr;
    std::unique_ptr<uint8_t[]> packet(new (std::nothrow) uint8_t[size]());
    if (!packet)
        return nullptr;
    uint8_t* p = packet.get();
    WriteU16(p, kReportPageRequest);
    p[2] = sequence;
    if ((kind == kReportKindList && n >= 1) || kind == kReportKindBlock)
        p[3] |= 0x04;
    WriteU16(p + 16, static_cast<uint16_t>(units));
    WriteU16(p + 20, kind);
    const GridPageRange* current = GetSelectedRowItem();
    // The page length is taken from the first range, so a shorter later page still asks for the
    // usual number of rows. With one fixed row and ranges 1 to 20 and 21 to 40, the second page
    // sends start 20 and length 20.
    const GridPageRange* firstPage = m_pageRanges.empty() ? current : &m_pageRanges.front();
    WriteU16(p + 22, static_cast<uint16_t>(std::max(0, current->first - fixed)));
    WriteU16(p + 24, static_cast<uint16_t>(std::max(0, firstPage->last - firstPage->first + 1)));
    // The wire flag is the reverse of the member: 1 means descending.
    p[26] = m_sortAscending == 0 ? 1 : 0;
    WriteU32(p + 28, static_cast<uint32_t>(columnId == kColPreviousCloseAlias ? kColPreviousClose : columnId));
    WriteU16(p + 32, static_cast<uint16_t>(n));
    if (kind == kReportKindList) {
        for (int i = 0; i < n; ++i)
            PutKey(p + kListKeysOffset + kUnit * i, m_explicitStocks[static_cast<size_t>(fixed + i)]);
    } else if (kind == kReportKindBlock) {
        // strncpy fills the rest of the field with zeros, but a name of 32 bytes leaves no
        // terminating zero.
        strncpy(reinterpret_cast<char*>(p + kBlockNameOffset), m_reportRequest.name, kBlockNameSize);
    }
    if (extension && stocksOut == nullptr)
        for (int i = 0; i < n; ++i)
            PutValue<float>(p, extensionAt + 4 * i, ExtensionValue(m_rowStocks[static_cast<size_t>(fixed + i)], columnId));
    // What is collected here are the stocks on screen, not the keys written into the packet.
    if (stocksOut != nullptr) {
        int first = 0;
        int rows = 0;
        if (GetVisibleDataRows(&first, &rows))
            for (int j = 1; j <= rows; ++j)
                if (const StockEntry* stock = GetStockAtRow(first + j))
                    stocksOut->push_back(stock);
    }
    MarkRequest(p, size);
    if (length != nullptr)
        *length = size;
    if (requester != nullptr)
        *requester = m_requesterId;
    // The caller now owns the buffer and must free it with delete[] or pass it on for sending.
    return packet.release();
}

// Asks for the quotes of the rows on screen whatever their order. Without bound stocks or visible
// data rows the result is null. Lists marked as sent are split by server kind instead.
uint8_t* CZqGridTable::BuildVisibleRowsRequest(uint32_t* requester, uint8_t sequence, int* length,
                                               std::vector<const StockEntry*>* stocksOut,
                                               std::vector<uint8_t*>* packetsOut, std::vector<int>* lengthsOut)
{
    if (m_rowStocks.empty())
        return nullptr;
    int first = 0;
    int n = 0;
    if (!GetVisibleDataRows(&first, &n))
        return nullptr;
    if ((m_reportRequest.flags & kScopeMask) == kScopeListSent)
        return BuildSplitRequests(requester, sequence, length, first, n, stocksOut, packetsOut, lengthsOut);
    const int count = n + 1;
    const int size = kUnit * count + static_cast<int>(kPacketHeaderSize) + kVisibleRowsExtra;
    if (count > 0x7FFF)
        return nullptr;
    auto* p = new uint8_t[size]();
    WriteU16(p, kStockListRequest);
    p[2] = sequence;
    WriteU16(p + 16, static_cast<uint16_t>(count));
    PutShownRowKeys(p, first, n, stocksOut);
    MarkRequest(p, size);
    if (length != nullptr)
        *length = size;
    if (requester != nullptr)
        *requester = m_requesterId;
    return p;
}

// Groups the shown stocks by market channel and builds one packet for each channel that has any.
// Three stocks of one kind and two of another give two packets: the first goes to the arrays, the
// second is returned. A stock whose channel is not in kSplitKinds enters no packet.
uint8_t* CZqGridTable::BuildSplitRequests(uint32_t* requester, uint8_t sequence, int* length, int first, int n,
                                          std::vector<const StockEntry*>* stocksOut, std::vector<uint8_t*>* packetsOut,
                                          std::vector<int>* lengthsOut)
{
    std::vector<uint8_t*> built;
    std::vector<int> sizes;
    for (int kind : kSplitKinds) {
        std::vector<const StockEntry*> mine;
        for (int j = 1; j <= n; ++j) {
            const StockEntry* stock = GetStockAtRow(first + j);
            if (stock != nullptr && GetMarketChannel(&stock->key) == kind)
                mine.push_back(stock);
        }
        if (mine.empty())
            continue;
        const int k = static_cast<int>(mine.size());
        const int size = kUnit * k + 36;
        auto* p = new uint8_t[size]();
        WriteU16(p, kStockListRequest);
        p[2] = sequence;
        WriteU16(p + 16, static_cast<uint16_t>(k + 1));
        // Keys start at slot 0 here and the key field in the header stays empty, unlike in
        // PutShownRowKeys. The announced count is still k + 1, so the empty slot comes last.
        for (int i = 0; i < k; ++i) {
            PutKey(p + kPacketHeaderSize + kUnit * i, mine[static_cast<size_t>(i)]);
            if (stocksOut != nullptr)
                stocksOut->push_back(mine[static_cast<size_t>(i)]);
        }
        MarkRequest(p, size);
        built.push_back(p);
        sizes.push_back(size);
    }
    if (built.empty())
        return nullptr;
    // Every packet but the last goes to the caller's arrays; the last is the result.
    for (size_t i = 0; i + 1 < built.size(); ++i) {
        if (packetsOut != nullptr && lengthsOut != nullptr) {
            packetsOut->push_back(built[i]);
            lengthsOut->push_back(sizes[i]);
        } else {
            // Without both arrays nobody could receive this packet, so it is freed here.
            delete[] built[i];
        }
    }
    if (length != nullptr)
        *length = sizes.back();
    if (requester != nullptr)
        *requester = m_requesterId;
    return built.back();
}

// Serves callers that have a stock list but no table. The count is exact, with no empty slot, so
// five stocks make 40 bytes behind the header. A null entry keeps its zeroed slot and is counted,
// but is not reported in stocksOut.
uint8_t* BuildStockListRequest(const std::vector<const StockEntry*>& stocks, uint8_t sequence, int* length,
                               uint32_t requester, std::vector<const StockEntry*>* stocksOut)
{
    if (length != nullptr)
        *length = 0;
    if (stocks.empty() || stocks.size() > 0x7FFF)
        return nullptr;
    const int count = static_cast<int>(stocks.size());
    const int size = kUnit * count + static_cast<int>(kPacketHeaderSize);
    auto* p = new uint8_t[size]();
    WriteU16(p, kStockListRequest);
    p[2] = sequence;
    WriteU32(p + 4, requester);
    WriteU16(p + 16, static_cast<uint16_t>(count));
    for (int i = 0; i < count; ++i) {
        PutKey(p + kPacketHeaderSize + kUnit * i, stocks[static_cast<size_t>(i)]);
        if (stocks[static_cast<size_t>(i)] != nullptr && stocksOut != nullptr)
            stocksOut->push_back(stocks[static_cast<size_t>(i)]);
    }
    // A single stock is also named in the header; with several the field stays zero.
    if (count == 1)
        PutKey(p + 8, stocks.front());
    if (length != nullptr)
        *length = size;
    return p;
}

// Asks for the shown rows as one block and remembers which rows these were. Form 1 changes only
// the request code.
uint8_t* CZqGridTable::MakeQuoteBlockRequest(uint32_t* requester, uint8_t sequence, int* length, int form)
{
    if (length != nullptr)
        *length = 0;
    if (requester != nullptr)
        *requester = 0;
    if (m_rowStocks.empty())
        return nullptr;
    int first = 0;
    int n = 0;
    if (!GetVisibleDataRows(&first, &n))
        return nullptr;
    const int size = kUnit * n + 36;
    auto* p = new uint8_t[size]();
    WriteU16(p, form == 1 ? kQuoteBlockRequestForm1 : kQuoteBlockRequest);
    p[2] = sequence;
    WriteU16(p + 16, static_cast<uint16_t>(n + 1));
    PutShownRowKeys(p, first, n, nullptr);
    MarkRequest(p, size);
    // Kept only once a packet exists, so a failed call leaves the previous block in place. The
    // rows run from m_blockFirst + 1 to m_blockEnd.
    m_blockFirst = first;
    m_blockEnd = first + n;
    m_pageStockCount = n;
    if (length != nullptr)
        *length = size;
    if (requester != nullptr)
        *requester = m_requesterId;
    return p;
}

// --- sending ---

void CZqGridTable::SendRequests(uint8_t sequence, std::vector<uint8_t*>& packets, std::vector<int>& lengths,
                                BOOL collectOwners, uint32_t flags)
{
    // Ownership of the packets ends for the caller here: those with a positive length move into
    // args, the others are freed, and both vectors are emptied so that nothing is freed twice.
    DispatchArgs args(sequence, flags);
    for (size_t i = 0; i < packets.size(); ++i) {
        if (i < lengths.size() && lengths[i] > 0)
            args.AddPacket(packets[i], lengths[i]);
        else
            delete[] packets[i];
    }
    packets.clear();
    lengths.clear();
    if (CWnd* frame = GetGridActiveFrame()) {
        // Runs even when no packet was built, so the list of stocks to push still reaches the
        // dispatcher.
        if (collectOwners)
            CollectShownStocks(frame, args.stocks);
        DispatchDataRequests(args);  // takes the packets over
    }
}

void CZqGridTable::CollectShownStocks(CWnd* frame, std::vector<StockEntry*>& stocks)
{
    // The rows on screen are what the servers should push.
    int first = 0;
    int n = 0;
    if (GetVisibleDataRows(&first, &n))
        for (int j = 1; j <= n; ++j)
            if (const StockEntry* stock = GetStockAtRow(first + j))
                stocks.push_back(const_cast<StockEntry*>(stock));
    CollectGridOwners(frame, stocks);
}

void CZqGridTable::RequestData(int)
{
    // One number serves the whole request, so the packets of a split list share it.
    const uint8_t sequence = AdvanceRequestSequence(1);
    std::vector<uint8_t*> packets;
    std::vector<int> lengths;
    int length = 0;
    uint32_t requester = 0;
    uint8_t* packet = MakeReportRequest(&requester, sequence, &length, 0, nullptr, &packets, &lengths);
    if (packet != nullptr && length > 0) {
        packets.push_back(packet);
        lengths.push_back(length);
    } else {
        delete[] packet;
    }
    // Read only after the packet was built, because MakeReportRequest may have dropped the sort
    // column.
    const bool sorted = m_sortColumn >= 0 && GetColumnObject(m_sortColumn) != nullptr;
    SendRequests(sequence, packets, lengths, TRUE, sorted ? kDispatchSorted : kDispatchUnsorted);
}

void CZqGridTable::OnVisibleRowsChanged(int, int)
{
    // A single row is just the heading and has nothing to ask for.
    if (m_hWnd != NULL && m_rowCount > 1)
        RequestData(0);
}

// Sends a request without collecting the shown stocks. The packet goes out from here, so the
// result is always null.
uint8_t* CZqGridTable::RequestSorted(int, int, BOOL fallBack)
{
    const uint8_t sequence = AdvanceRequestSequence(1);
    std::vector<uint8_t*> packets;
    std::vector<int> lengths;
    int length = 0;
    uint32_t requester = 0;
    uint8_t* packet = MakeReportRequest(&requester, sequence, &length, -1, nullptr, &packets, &lengths);
    const bool made = packet != nullptr && length > 0;
    if (made) {
        packets.push_back(packet);
        lengths.push_back(length);
    } else {
        delete[] packet;
    }
    SendRequests(sequence, packets, lengths, FALSE, kDispatchSorted);
    // RequestData takes a new sequence number. If the sort was dropped for an unknown scope, it
    // now asks for the visible rows.
    if (!made && fallBack)
        RequestData(-1);
    return nullptr;
}
