/*
 * Fills a chart view with Hong Kong quote tables and feeds them fixture answers built in memory,
 * so no server takes part. Both entry points fetch the same stock from a small market registered
 * here, then take each table through host, rows, stock and bounds before it is handed a packet.
 * The packets are raw byte images whose offsets have to agree with what the tables parse. Once a
 * table is in the view's object list, the view owns it.
 */
#include "tickdesk/frame/tests/demo/HKPanelDemo.h"
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/DrawRHKBrokerQueue.h"
#include "chartlib/quotepanels/DrawRHKBuySell.h"
#include "chartlib/quotepanels/DrawRHKRelated.h"
#include "chartlib/quotepanels/DrawRHKStaticList.h"
#include "chartlib/quotepanels/HKBrokerBlock.h"
#include "chartlib/quotepanels/DrawRHKStockInfo.h"
#include "chartlib/quotepanels/DrawRHKTextQuote.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/CommNotify.h"
#include "shared/market/HkStaticTable.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

constexpr MarketType kDemoHKStock = 0x2101;

// The five levels rise in fixed steps, so a misplaced row is easy to spot: bid volumes run 12000
// to 28000, ask volumes 8000 to 18000, ask orders 3 to 11 and bid orders 5 to 9.
HKQuoteBlock DemoBlock()
{
    HKQuoteBlock b{};
    b.open = 79000, b.high = 81500, b.low = 78500, b.nominal = 80800;
    b.volume = 12345678, b.turnover = 9.87e8f, b.bid = 80750, b.ask = 80800, b.yield = 4120;
    b.equilibriumPrice = 80400, b.equilibriumVolume = 1500, b.lotSize = 400;
    for (int k = 0; k < 5; ++k) {
        b.bidVolumes[k] = 12000 + 4000 * k;
        b.askVolumes[k] = 8000 + 2500 * k;
        b.askOrders[k] = static_cast<uint16_t>(3 + 2 * k);
        b.bidOrders[k] = static_cast<uint16_t>(5 + k);
    }
    return b;
}

// Delivers a whole answer in one direct call, without the message queue. The notice sits on this
// stack frame and points into the caller's vector, so the bytes must outlive the call; a temporary
// passed as the argument does.
void Hand(CDrawRTable& table, const std::vector<uint8_t>& answer, CZqView* view)
{
    CommNotify notice{};
    notice.size = sizeof notice;
    notice.event = kCommReceived;
    notice.subKind = kCommComplete;
    notice.total = static_cast<int32_t>(answer.size());
    notice.data = answer.data();
    table.OnUpdate(&notice, view);
}

// A pushed quote of the stock: the entry's common part at +8, the Hong Kong block at +192.
std::vector<uint8_t> PushedQuote(const StockKey& key)
{
    std::vector<uint8_t> p(20 + 192 + sizeof(HKQuoteBlock), 0);
    PutValue<uint16_t>(p.data(), 0, 0x0A01);
    PutValue<uint16_t>(p.data(), 16, 1);
    PutValue<StockKey>(p.data(), 20, key);
    QuoteCommonBlock common{};
    common.minute = 150;
    common.current = 2400;
    common.outer = 50, common.inner = 50, common.opened = 3821, common.closed = 1187;
    // The entry starts at 20, so the common part lands at 28 and the Hong Kong block at 212. The
    // common part must stay within the 184 bytes between them, or the second copy would overwrite
    // its end.
    std::memcpy(p.data() + 20 + 8, &common, sizeof common);
    const HKQuoteBlock block = DemoBlock();
    std::memcpy(p.data() + 20 + 192, &block, sizeof block);
    return p;
}

std::vector<uint8_t> StaticAnswerOf(const StockKey& key)
{
    HKStaticAnswer a{};
    a.type = kHKStaticType;
    // The sequence number is taken when the answer is built, so build the answer just before
    // handing it over, not ahead of other requests.
    a.sequence = static_cast<uint8_t>(AdvanceRequestSequence(0));
    a.key = key;
    a.minutes = 150, a.volume = 12345678, a.turnover = 9.87e8f, a.reference = 80000, a.trades = 3821;
    a.earningsRatio = 11870, a.yieldOrGearing = 4120, a.discountOrEffective = 2300;
    a.averages[0] = 79600, a.averages[1] = 78900, a.averages[2] = 77200;
    a.monthHigh = 82500, a.monthLow = 76000, a.yearHigh = 91000, a.yearLow = 65500, a.volatility = 23456;
    std::vector<uint8_t> p(sizeof a);
    std::memcpy(p.data(), &a, sizeof a);
    return p;
}

// Registers a market holding the single stock 00005 and looks it up under the same type. Callers
// must expect null and then add nothing.
const StockEntry* DemoStock()
{
    RegisterMarketInfo(BuildMarket(0x2100, 20070305,
        {{"港股", kDemoHKStock, 1000, 3, {{"00005", "汇丰控股", "HFKG", 80000}}}}));
    const StockKey key = FixtureKey(kDemoHKStock, "00005");
    return FindStockOrDefault(&key, false);
}

// Brokers of both sides over three price levels.
std::vector<uint8_t> BrokerQueueAnswer(const StockKey& key)
{
    const char* const seats[] = {"1000", "2300", "4011", "5520", "6698", "1799", "3021", "8853", "7402", "9013",
                                 "1188", "2216", "3370", "4425", "5561", "6602", "7730", "8812"};
    const int n = static_cast<int>(std::size(seats));
    // 40 bytes of head and 8 per broker: 18 seats give 184 bytes.
    std::vector<uint8_t> p(20 + 20 + 8 * static_cast<size_t>(n), 0);
    PutValue<uint16_t>(p.data(), 0, kHKBrokerType);
    PutValue<StockKey>(p.data(), 8, key);
    PutValue<int32_t>(p.data(), 16, 1);
    PutValue<StockKey>(p.data(), 20, key);
    PutValue<int32_t>(p.data(), 36, n);
    for (int i = 0; i < n; ++i) {
        uint8_t* e = p.data() + 40 + 8 * static_cast<size_t>(i);
        // Copies the four digits without a terminator, so each seat code must be exactly four
        // characters.
        std::memcpy(e, seats[i], 4);
        // Sides alternate and the level grows every six seats, giving three brokers per side on
        // each level. Seat 7, "8853", gets side 1 and level 1.
        PutValue<uint16_t>(e, 4, static_cast<uint16_t>(i % 2));
        PutValue<int16_t>(e, 6, static_cast<int16_t>(i / 6));
    }
    return p;
}

// A hkstatic.dat of the stock's related securities in the Setting folder, written aside and
// then put in place.
void WriteDemoStatic(const StockKey& key)
{
    std::vector<uint8_t> record(152, 0);
    const char note[] = "汇丰控股: 相关股票与认股证";
    // The note is cut at 40 bytes and stored without its terminator; after a shorter one the
    // record's zero fill remains.
    std::memcpy(record.data() + 80, note, std::min<size_t>(sizeof note - 1, 40));
    PutValue<int32_t>(record.data(), 124, 400);
    const char* const related[] = {"00011"};
    const char* const calls[] = {"12345", "12346", "12347", "12348", "12349"};
    const char* const puts[] = {"22345", "22346"};
    // These counts must match the three arrays above, because the keys follow the 152-byte head in
    // this order with nothing between the lists.
    PutValue<int16_t>(record.data(), 144, 1);
    PutValue<int16_t>(record.data(), 146, 5);
    PutValue<int16_t>(record.data(), 148, 2);
    for (const auto& list : {std::vector<const char*>(std::begin(related), std::end(related)),
                             std::vector<const char*>(std::begin(calls), std::end(calls)),
                             std::vector<const char*>(std::begin(puts), std::end(puts))})
        for (const char* code : list) {
            const StockKey k = FixtureKey(kDemoHKStock, code);
            const size_t at = record.size();
            record.resize(at + 8);
            // The address is taken after the resize, which may move the buffer.
            std::memcpy(record.data() + at, &k, 8);
        }
    // A 16-byte head and one 16-byte index entry: the key, the record's offset 32 and its length.
    // With eight keys the record is 152 + 64 = 216 bytes and the file 248.
    std::vector<uint8_t> file(16 + 16, 0);
    PutValue<int32_t>(file.data(), 0, kHkStaticMagic);
    PutValue<int32_t>(file.data(), 12, 1);
    PutValue<StockKey>(file.data(), 16, key);
    PutValue<int32_t>(file.data(), 24, 32);
    PutValue<int32_t>(file.data(), 28, static_cast<int32_t>(record.size()));
    file.insert(file.end(), record.begin(), record.end());
    // No separator is added, so the folder path has to end with one.
    const CString path = GetFolderPath(kFolderSetting) + "hkstatic.dat";
    const CString aside = path + ".new";
    HANDLE h = ::CreateFileA(aside, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    // A short write counts as failure, and the existing file then stays in place.
    const bool ok = h != INVALID_HANDLE_VALUE && ::WriteFile(h, file.data(), static_cast<DWORD>(file.size()), &written, nullptr) &&
                    written == file.size();
    // The handle was opened without sharing, so it must be closed before the move can succeed.
    if (h != INVALID_HANDLE_VALUE)
        ::CloseHandle(h);
    if (ok)
        ::MoveFileExA(aside, path, MOVEFILE_REPLACE_EXISTING);
    // Comes after the move, so that a later load reads the new file.
    FreeHkStaticTable();
}

// Sets the bounds first, then passes the table to the view, which deletes it; callers must not.
template <typename Table>
Table* Place(Table* table, CZqView* view, const CRect& area)
{
    table->SetBounds(&area, view);
    view->m_objects.AddTail(table);
    return table;
}

}  // namespace

void AddHongKongQueues(CZqView* view, const RECT& area)
{
    const StockEntry* stock = DemoStock();
    if (stock == nullptr)
        return;
    // Written before the related list below is built and given its stock, as that table is handed
    // no packet.
    WriteDemoStatic(stock->key);
    const int width = 280;
    auto* buySell = new CDrawRHKBuySell(CRect());
    buySell->SetHost(view);
    buySell->BuildRows(view);
    buySell->SetStocks(stock, 1, view);
    Place(buySell, view, CRect(area.left, area.top, area.left + width, area.top + 300));
    Hand(*buySell, PushedQuote(stock->key), view);

    const std::vector<uint8_t> brokers = BrokerQueueAnswer(stock->key);
    for (int16_t side = 1; side >= 0; --side) {
        auto* queue = new CDrawRHKBrokerQueue(CRect(), side);
        queue->SetHost(view);
        queue->BuildRows(view, 0);
        queue->SetStocks(stock, 1, view);
        // Side 1 stands next to the buy and sell table, at left + 284, and side 0 at left + 568.
        // Both queues receive the same bytes, which carry both sides.
        const int left = area.left + width + 4 + (1 - side) * (width + 4);
        Place(queue, view, CRect(left, area.top, left + width, area.bottom));
        Hand(*queue, brokers, view);
    }
    auto* related = new CDrawRHKRelated(CRect());
    related->SetHost(view);
    related->BuildRows(view, 3);
    related->SetStocks(stock, 1, view);
    Place(related, view, CRect(area.left, area.top + 320, area.left + width, area.top + 480));
}

void AddHongKongPanels(CZqView* view, const RECT& area)
{
    const StockEntry* stock = DemoStock();
    if (stock == nullptr)
        return;
    // One key serves both the pushed quote and the static answer, so they name the same stock.
    const StockKey key = stock->key;
    const std::vector<uint8_t> quote = PushedQuote(key);

    const int quoteWidth = 200, bookWidth = 300;
    auto* text = new CDrawRHKTextQuote(CRect(), 1);  // the view deletes the objects it holds
    text->SetHost(view);
    text->BuildRows(view);
    text->SetStocks(stock, 1, view);
    const CRect textArea(area.left, area.top, area.left + quoteWidth, area.bottom);
    text->SetBounds(&textArea, view);
    view->m_objects.AddTail(text);

    auto* book = new CDrawRHKStockInfo(CRect());
    book->SetHost(view);
    book->BuildRows(view);
    book->SetStocks(stock, 1, view);
    const CRect bookArea(textArea.right + 4, area.top, textArea.right + 4 + bookWidth, area.bottom);
    book->SetBounds(&bookArea, view);
    view->m_objects.AddTail(book);

    auto* list = new CDrawRHKStaticList(CRect());
    list->AddStyle(kTableLabelColumn);  // labelled here, where no pane styles it
    list->SetHost(view);
    list->BuildRows(view, 1);
    list->SetStocks(stock, 1, view);
    // The list takes what is left of the width: the text quote covers 0 to 200 and the book 204 to
    // 504, so the area must be wider than 508 pixels.
    const CRect listArea(bookArea.right + 4, area.top, area.right, area.bottom);
    list->SetBounds(&listArea, view);
    view->m_objects.AddTail(list);

    // Answers are handed out once all three tables have their stock and bounds. The list gets two,
    // the static answer and then the quote.
    Hand(*book, quote, view);
    Hand(*text, quote, view);
    Hand(*list, StaticAnswerOf(key), view);
    Hand(*list, quote, view);
}
