// The requests of the bottom pane: what each page asks for, and the tick-detail packets the
// pane builds itself.
#include <algorithm>
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutRBottom.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/quotepanels/DrawRFundFlow.h"
#include "chartlib/quotepanels/DrawRFuturesInfo.h"
#include "chartlib/quotepanels/DrawRHKBuySell.h"
#include "chartlib/quotepanels/DrawRHKStaticData.h"
#include "chartlib/quotepanels/DrawRHKStaticList.h"
#include "chartlib/quotepanels/DrawRPriceStats.h"
#include "chartlib/quotepanels/DrawRPriceVolume.h"
#include "chartlib/quotepanels/DrawRStockBSTen.h"
#include "chartlib/quotepanels/DrawRTickDetail.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr int kRowsWhenUnknown = 18;

// A table's packet; the tables that list more packets or stocks get the lists.
uint8_t* TablePacket(CZqBase* object, uint8_t sequence, int16_t* length, DispatchArgs* lists)
{
    *length = 0;
    auto* table = dynamic_cast<CDrawRTable*>(object);
    if (table == nullptr)
        return nullptr;
    const StockEntry* asked = nullptr;
    if (auto* t = dynamic_cast<CDrawRFuturesInfo*>(table))
        return t->BuildRequest(&asked, sequence, length, lists);
    if (auto* t = dynamic_cast<CDrawRStockBSTen*>(table))
        return t->BuildRequest(&asked, sequence, length, lists);
    if (auto* t = dynamic_cast<CDrawRPriceStats*>(table))
        return t->BuildRequest(&asked, sequence, length, lists);
    if (auto* t = dynamic_cast<CDrawRHKStaticData*>(table))
        return t->BuildRequest(&asked, sequence, length, lists);
    if (auto* t = dynamic_cast<CDrawRHKStaticList*>(table))
        return t->BuildRequest(&asked, sequence, length, lists);
    if (auto* t = dynamic_cast<CDrawRHKBuySell*>(table))
        return t->BuildRequest(&asked, sequence, length, lists);
    return table->BuildRequest(&asked, sequence, length);
}

// Appends the packet to the lists, or frees it when there are none.
void Append(DispatchArgs* lists, uint8_t* packet, int16_t length)
{
    if (packet == nullptr)
        return;
    if (lists != nullptr && length > 0)
        lists->AddPacket(packet, length);
    else
        delete[] packet;
}

bool IsMainQuotePage(int id)
{
    return id == 40000 || id == 40012 || id == 40021 || id == 40026 || id == 40027 || id == 40029 || id == 40039;
}

void PutHead(uint8_t* p, uint16_t type, uint8_t sequence, uint32_t requester, const StockKey& key, uint16_t count)
{
    PutValue<uint16_t>(p, 0, type);
    p[2] = sequence;
    p[3] = 0;
    PutValue<uint32_t>(p, 4, requester);
    PutValue<StockKey>(p, 8, key);
    PutValue<uint16_t>(p, 16, count);
    PutValue<uint16_t>(p, 18, 0);
    PutValue<StockKey>(p, 20, key);
}
}  // namespace

bool CCutRBottom::WantsTickData() const
{
    return secondTable != nullptr && stock != nullptr;
}

uint8_t* CCutRBottom::BuildTickRequest(uint16_t type, uint8_t sequence, int16_t* length) const
{
    if (secondTable == nullptr || stock == nullptr)
        return nullptr;
    auto* p = new uint8_t[kRightTickRequestSize]();
    PutHead(p, type, sequence, static_cast<uint32_t>(secondTable->id), stock->key, 2);
    const int visible = secondTable->rowsPerGroup;
    PutValue<uint16_t>(p, 28, static_cast<uint16_t>(visible <= 1 ? kRowsWhenUnknown : visible + 2));
    *length = kRightTickRequestSize;
    return p;
}

uint8_t* CCutRBottom::BuildHistoryTickRequest(uint8_t sequence, int16_t* length) const
{
    if (secondTable == nullptr || stock == nullptr)
        return nullptr;
    auto* p = new uint8_t[kRightHistoryTickRequestSize]();
    PutHead(p, kRightHistoryTickRequest, sequence, static_cast<uint32_t>(secondTable->id), stock->key, 3);
    PutValue<int16_t>(p, 28, -1);
    PutValue<uint16_t>(p, 30, 0);
    int32_t date = 0;
    if (host != nullptr)
        if (auto* trend = dynamic_cast<CCutStockTrend*>(host->GetActivePane()))
            date = trend->dayRecord.date;
    PutValue<int32_t>(p, 32, date);
    *length = kRightHistoryTickRequestSize;
    return p;
}

uint8_t* CCutRBottom::BuildTickPush(uint8_t sequence, int16_t* length) const
{
    if (secondTable == nullptr || stock == nullptr)
        return nullptr;
    auto* p = new uint8_t[kRightTickPushSize]();
    PutHead(p, kRightTickPush, sequence, static_cast<uint32_t>(secondTable->id), stock->key, 1);
    *length = kRightTickPushSize;
    return p;
}

bool CCutRBottom::MainOptionalPacket() const
{
    if (stock == nullptr || GetPublicData()->TestStyleFlags(1) == 0)
        return false;
    const MarketType word = stock->key.type;
    return ((word & 0xFFF0) == 0x4500 || (word & 0xFFF0) == 0x4400) && (word & 0xF) == 1;
}

void CCutRBottom::AppendMainPacket(uint8_t sequence, DispatchArgs* lists, int asPage)
{
    // The main table of that page, as if it were shown.
    const int shown = page;
    if (asPage != 0) {
        page = asPage;
        ChooseQuoteTables();
    }
    int16_t length = 0;
    uint8_t* packet = TablePacket(mainTable, sequence, &length, lists);
    if (asPage != 0) {
        page = shown;
        ChooseQuoteTables();
    }
    Append(lists, packet, length);
}

uint8_t* CCutRBottom::BuildTickPacket(uint8_t sequence, int16_t* length, DispatchArgs* lists)
{
    if (!WantsTickData())
        return nullptr;
    if (host != nullptr && host->IsDisplayMode2() != 0) {
        secondTable->SetStocks(stock, 1, host);
        return BuildHistoryTickRequest(sequence, length);
    }
    uint8_t* packet = BuildTickRequest(kRightTickRequest, sequence, length);
    if (lists != nullptr && MarketGroupOf(stock->key.type) == kGroupHongKong) {
        int16_t pushLength = 0;
        uint8_t* push = BuildTickPush(sequence, &pushLength);
        Append(lists, push, pushLength);
    }
    if (MainOptionalPacket())
        AppendMainPacket(sequence, lists, 0);
    return packet;
}

uint8_t* CCutRBottom::BuildRequest(int sequenceValue, int16_t* length, int kind, DispatchArgs* lists)
{
    int16_t ignored = 0;
    if (length == nullptr)
        length = &ignored;
    *length = 0;
    const auto sequence = static_cast<uint8_t>(sequenceValue);
    bool mainAppended = false;
    if (IsMainQuotePage(kind)) {
        AppendMainPacket(sequence, lists, kind);
        mainAppended = true;
    }
    if (kind == kRightFundFlowKind2)
        return fundFlowFigure != nullptr ? fundFlowFigure->BuildRequest(0, sequence, length, 1, 0, 0, 0) : nullptr;
    switch (page) {
    case 40000: case 40012: case 40021: case 40026: case 40027: case 40029: case 40039: case 40043:
        // The main table asked already when the kind is its page's.
        if (mainAppended)
            return nullptr;
        return TablePacket(mainTable, sequence, length, lists);
    case 40028: return TablePacket(futuresStatTable, sequence, length, lists);
    case 40024: case 40014: case 40015: case 40016: case 40017: case 40020: case 40023:
    case 40013: case 40019: case 40022:
        return TablePacket(page == 40024 ? rangeTable : PageTableOf(page), sequence, length, lists);
    case 40002:
        return priceTable != nullptr ? priceTable->BuildRequest(0, sequence, length, 0, 0, 0, 0) : nullptr;
    case 40001: case 40010: case 40025:
        return BuildTickPacket(sequence, length, lists);
    case 40003: {
        uint8_t* packet = trendPane != nullptr ? trendPane->BuildRequest(0, sequence, length, 0, 0, 0, 0) : nullptr;
        if (MainOptionalPacket())
            AppendMainPacket(sequence, lists, 0);
        return packet;
    }
    case 40004:
        return indexTrendPane != nullptr ? indexTrendPane->BuildRequest(0, sequence, length, 0, 0, 0, 0) : nullptr;
    case 40031: case 40033: case 40034: {
        if (host == nullptr)
            return nullptr;
        PageNotice notice;
        notice.action = page;
        notice.area = reinterpret_cast<void*>(static_cast<uintptr_t>(sequence));
        notice.lengthOut = length;
        notice.stock = stock;
        notice.packets = lists;
        host->ChartCommand(page, reinterpret_cast<LPARAM>(&notice));
        return notice.answer;
    }
    case 40042: {
        if (!mainAppended)
            AppendMainPacket(sequence, lists, 0);
        return BuildTickPacket(sequence, length, lists);
    }
    case 40044:
        return WantsTickData() ? BuildTickRequest(kRightTickRequestB, sequence, length) : nullptr;
    case 40045:
        return fundFlowFigure != nullptr ? fundFlowFigure->BuildRequest(0, sequence, length, 0, 0, 0, 0) : nullptr;
    default:
        return nullptr;
    }
}

uint8_t* CCutRBottom::BuildRequest(int, int sequence, int16_t* length, int kind, int, int, int)
{
    return BuildRequest(sequence, length, kind, nullptr);
}

void CCutRBottom::SendPageRequests()
{
    if (Embedded())
        return;
    SendPageRequests(AdvanceRequestSequence(1));
}

void CCutRBottom::SendPageRequests(uint8_t sequence)
{
    if (Embedded())
        return;
    DispatchArgs batch(sequence, kRightDispatchFlags);
    int16_t length = 0;
    if (uint8_t* packet = BuildRequest(sequence, &length, kRightPageQuote, &batch))
        Append(&batch, packet, length);
    if (MainDataObject* data = GetMainDataObject(host))
        data->AddPaneRequests(batch.packets, batch.lengths, sequence);
    if (!batch.packets.empty())
        DispatchDataRequests(batch);
}
