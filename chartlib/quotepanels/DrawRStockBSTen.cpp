/*
 * Fills a table of twenty price and volume rows from two sources that write separate rows.
 * BuildRows fixes the order, and the fill methods rely on it by row number: HandleMainStock writes
 * the five rows at each end from ten-level answers, HandleMainStockBase the ten in the middle from
 * the stock block. BuildRequest makes one packet to ask for the outer levels and one to register
 * for them. The answers arrive in OnUpdate, which leaves other notices to the base class.
 */
#include "chartlib/quotepanels/DrawRStockBSTen.h"
#include <windows.h>
#include <string>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/PanelAnswer.h"
#include "chartlib/quotepanels/TenLevelRecord.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/QuoteFormat.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {

const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

}  // namespace

CDrawRStockBSTen::CDrawRStockBSTen(const RECT& rect, int newMode) : CDrawRQuoteTable(nullptr), mode(newMode)
{
    bounds = rect;
    ApplyTenLevelStyle();
    SetName("[个股-右小图基本信息]");
}

void CDrawRStockBSTen::ApplyTenLevelStyle()
{
    ClearStyle(0x0300);
    // 0x0C00 is part of 0x9C00, so the clearing below must come after this line; with flag 1
    // unset, 0x9000 remains.
    AddStyle(0x9C00);
    CPublicData* data = GetPublicData();
    if (data->TestStyleFlags(1) == 0)
        ClearStyle(0x0C00);
    if (data->TestStyleFlags(4) != 0)
        AddStyle(0x04000000);
}

int CDrawRStockBSTen::LotSize(const QuoteMarketBlock& block) const
{
    const StockEntry* mine = GetStockRecord();
    // A missing stock record gives 0, and every unit below 1 becomes 100, so callers can divide by
    // the result.
    const int unit = mine != nullptr ? GetVolumeUnit(&mine->key, block.WordAt(104)) : 0;
    return unit < 1 ? 100 : unit;
}

int CDrawRStockBSTen::BuildRows(CZqView* pHost)
{
    const COLORREF* fixed = FixedTextColor();
    RTableLineDef price, change;
    price.Init(40, "价格", 0x8800, DT_CENTER, fixed, nullptr, 0);
    change.Init(0, "涨跌", 0x8A00, DT_CENTER, fixed, nullptr, 0);
    const RTableLineDef columnLines[] = {price, change};
    const bool lines = GetPublicData()->TestStyleFlags(4) == 0;
    std::vector<RTableLineDef> rows;
    // Sells run down from 10 to 1 and buys up from 1 to 10, which puts 卖一 in row 9 and 买一 in row
    // 10. The row numbers in both fill methods depend on this order.
    for (int level = 10; level >= 1; --level)
        rows.push_back(Row((std::string("卖") + kNumerals[level - 1]).c_str(), 0x4A00, nullptr, lines && level == 1));
    for (int level = 1; level <= 10; ++level)
        rows.push_back(Row((std::string("买") + kNumerals[level - 1]).c_str(), 0x4A00, nullptr, lines && level == 10));
    const int result = SetupTable(0, 2, 20, 1, GetPublicData()->FindFontItem(2003), PS_INSIDEFRAME, 1, 1,
                                  DisplayColor(17), DisplayColor(18), columnLines, rows, pHost);
    filledRows = static_cast<int32_t>(rows.size());
    return result;
}

int CDrawRStockBSTen::HandleMainStock(const uint8_t* answer, int length, CDC* pDC)
{
    const StockEntry* mine = GetStockRecord();
    if (answer == nullptr || mine == nullptr || GetMainDataObject(host) == nullptr)
        return 0;
    const int64_t P = PriceUnit();
    const int16_t D = static_cast<int16_t>(PriceDecimals());
    const int64_t close = mine->previousClose;
    return ForEachTenLevelEntry(answer, length, mine->key, [&](const TenLevelRecord& record) {
        ::OutputDebugStringA("CDrawRStockBSTen::HandleMainStock");
        char text[48];
        // At i = 0, sell[4] goes to row 0 as 卖十 and buy[0] to row 15 as 买六; at i = 4, sell[0] goes
        // to row 4 as 卖六 and buy[4] to row 19 as 买十.
        for (int i = 0; i < 5; ++i) {
            const DepthLevel& sell = record.sell[4 - i];  // 卖十 first
            const DepthLevel& buy = record.buy[i];
            FormatSignedLong(sell.price, close, P, D, text, sizeof text, 0);
            SetCellText(0, i, text, pDC);
            FormatUnsignedNumber(sell.volume, 0, 100, 0, text, sizeof text, 0);
            SetCellText(1, i, text, pDC);
            FormatSignedLong(buy.price, close, P, D, text, sizeof text, 0);
            SetCellText(0, 15 + i, text, pDC);
            FormatUnsignedNumber(buy.volume, 0, 100, 0, text, sizeof text, 0);
            SetCellText(1, 15 + i, text, pDC);
        }
    }) > 0 ? 1 : 0;
}

void CDrawRStockBSTen::HandleMainStockBase(const QuoteMarketBlock& block, const QuoteCommonBlock&, CDC* pDC,
                                           int32_t reference)
{
    const StockEntry* mine = GetStockRecord();
    if (mine == nullptr || GetMainDataObject(host) == nullptr)
        return;
    ::OutputDebugStringA("CDrawRStockBSTen::HandleMainStock Base");
    const int64_t P = PriceUnit();
    const int16_t D = static_cast<int16_t>(PriceDecimals());
    const int64_t R = reference >= 1 ? reference : mine->previousClose;
    const int L = LotSize(block);
    char text[48];
    for (int i = 0; i < 5; ++i) {
        // A level takes eight bytes, the price first and the volume four bytes later. At i = 0,
        // row 5 reads 卖五 at 96 and 100, and row 10 reads 买一 at 24 and 28.
        const size_t sellAt = 64 + 8 * (4 - i);  // 卖五 first
        const size_t buyAt = 24 + 8 * i;
        FormatSignedLong(block.At(sellAt), R, P, D, text, sizeof text, 0);
        SetCellText(0, 5 + i, text, pDC);
        FormatUnsignedNumber(block.At(sellAt + 4), 0, L, 0, text, sizeof text, 0);
        SetCellText(1, 5 + i, text, pDC);
        FormatSignedLong(block.At(buyAt), R, P, D, text, sizeof text, 0);
        SetCellText(0, 10 + i, text, pDC);
        FormatUnsignedNumber(block.At(buyAt + 4), 0, L, 0, text, sizeof text, 0);
        SetCellText(1, 10 + i, text, pDC);
    }
}

uint8_t* CDrawRStockBSTen::BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length,
                                        DispatchArgs* lists)
{
    int16_t firstLength = 0;
    uint8_t* first = BuildStockRequest(kTenLevelRequest, sequence, &firstLength);
    // The lists get the packet only when it has a length; otherwise it is freed here, as nobody
    // else holds it.
    if (first != nullptr && lists != nullptr && firstLength > 0)
        lists->AddPacket(first, firstLength);
    else
        delete[] first;
    // A second packet is needed because the first may already be in the lists. It differs in the
    // type word at offset 0, and if it cannot be built, outStock stays unwritten.
    uint8_t* packet = BuildStockRequest(kTenLevelRequest, sequence, length);
    if (packet == nullptr)
        return nullptr;
    PutValue<uint16_t>(packet, 0, kTenLevelPush);
    if (outStock != nullptr)
        *outStock = GetStockRecord();
    return packet;
}

int CDrawRStockBSTen::TakeTenLevelNotice(void* pNewData, CZqView* pView)
{
    PanelAnswer answer;
    if (ReadPanelNotice(pNewData, &answer) == 0 || (answer.type != kTenLevelRequest && answer.type != kTenLevelPush))
        return -1;
    CZqView* known = pView != nullptr ? pView : host;
    // From here on the notice counts as handled: 0 keeps OnUpdate from passing it to the base
    // class even if no cell changed. The cells are filled without a device context and shown by
    // one repaint.
    if (GetStockRecord() == nullptr || GetMainDataObject(known) == nullptr ||
        HandleMainStock(answer.packet, answer.length, nullptr) == 0)
        return 0;
    RepaintTable(known);
    return 1;
}

int CDrawRStockBSTen::OnUpdate(void* pNewData, CZqView* pView)
{
    const int tenLevel = TakeTenLevelNotice(pNewData, pView);
    return tenLevel >= 0 ? tenLevel : CDrawRQuoteTable::OnUpdate(pNewData, pView);
}
