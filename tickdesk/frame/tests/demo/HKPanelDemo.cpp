#include "tickdesk/frame/tests/demo/HKPanelDemo.h"
#include <cstring>
#include <vector>
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/DrawRHKStaticList.h"
#include "chartlib/quotepanels/DrawRHKStockInfo.h"
#include "chartlib/quotepanels/DrawRHKTextQuote.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

constexpr MarketType kDemoHKStock = 0x2101;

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
    std::memcpy(p.data() + 20 + 8, &common, sizeof common);
    const HKQuoteBlock block = DemoBlock();
    std::memcpy(p.data() + 20 + 192, &block, sizeof block);
    return p;
}

std::vector<uint8_t> StaticAnswerOf(const StockKey& key)
{
    HKStaticAnswer a{};
    a.type = kHKStaticType;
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

}  // namespace

void AddHongKongPanels(CZqView* view, const RECT& area)
{
    RegisterMarketInfo(BuildMarket(0x2100, 20070305,
        {{"港股", kDemoHKStock, 1000, 3, {{"00005", "汇丰控股", "HFKG", 80000}}}}));
    const StockKey key = FixtureKey(kDemoHKStock, "00005");
    const StockEntry* stock = FindStockOrDefault(&key, false);
    if (stock == nullptr)
        return;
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
    const CRect listArea(bookArea.right + 4, area.top, area.right, area.bottom);
    list->SetBounds(&listArea, view);
    view->m_objects.AddTail(list);

    Hand(*book, quote, view);
    Hand(*text, quote, view);
    Hand(*list, StaticAnswerOf(key), view);
    Hand(*list, quote, view);
}
