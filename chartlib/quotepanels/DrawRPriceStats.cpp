#include "chartlib/quotepanels/DrawRPriceStats.h"
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/PanelAnswer.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr size_t kStatsReferenceAt = 28;
constexpr size_t kStatsFirstAt = 52;
constexpr int kStatsCount = 7;
constexpr int kStatsAnswerLength = 80;  // through the 52-week low

}  // namespace

CDrawRPriceStats::CDrawRPriceStats(const RECT& rect) : CDrawRQuoteTable(nullptr)
{
    bounds = rect;
    ClearStyle(0x0F00);
    AddStyle(0x4000000);
}

CDrawRPriceStats::~CDrawRPriceStats() = default;

int CDrawRPriceStats::BuildRows(CZqView* pHost)
{
    const bool wide = GetPublicData()->TestStyleFlags(4) != 0;
    const char* const plain[] = {"10天均价", "20天均价", "50天均价", "月最高", "月最低", "52周最高", "52周最低"};
    std::vector<RTableLineDef> rows;
    for (const char* label : plain)
        rows.push_back(Row(wide ? (CString("  ") + label).GetString() : label));
    const int result = SetupOneColumn("", DT_RIGHT, wide ? 2 : 1, rows, pHost);
    filledRows = static_cast<int32_t>(rows.size());
    return result;
}

uint8_t* CDrawRPriceStats::BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length,
                                        DispatchArgs* lists)
{
    uint8_t* packet = BuildStockRequest(kPriceStatsType, sequence, length);
    if (packet == nullptr)
        return nullptr;
    if (outStock != nullptr)
        *outStock = GetStockRecord();
    if (lists != nullptr)
        lists->stocks.push_back(GetStockRecord());
    return packet;
}

int CDrawRPriceStats::OnKey(UINT key, UINT, UINT, CZqView* pHost)
{
    CZqView* known = pHost != nullptr ? pHost : host;
    if (CellCount() == 0 || filledRows <= 0 || firstRow < 0 || firstRow * columns >= CellCount())
        return 0;
    const int h = std::max(rowsPerGroup, 1);
    int row = firstRow;
    switch (key) {
    case VK_LEFT:
        if (groups >= 2 && row - h >= 0)
            row -= h;
        break;
    case VK_UP:
        if (row > 0)
            --row;
        break;
    case VK_RIGHT:
        if (groups >= 2) {
            row += h;
            if (row >= filledRows)
                row %= h;
        }
        break;
    case VK_DOWN:
        if (row + 1 < filledRows)
            ++row;
        break;
    default: return 0;
    }
    SetScrollPos(known, firstColumn, row);
    return 1;
}

int CDrawRPriceStats::OnMouseWheel(UINT, short delta, int x, int y)
{
    const POINT point{x, y};
    if (!bounds.PtInRect(point))
        return 0;
    const int steps = delta / 120;
    for (int i = 0; i < steps; ++i)
        OnKey(VK_UP, 1, 0, host);
    for (int i = 0; i > steps; --i)
        OnKey(VK_DOWN, 1, 0, host);
    return 1;
}

int CDrawRPriceStats::FillStats(const uint8_t* answer, int length)
{
    const StockEntry* mine = GetStockRecord();
    if (answer == nullptr || length < kStatsAnswerLength || mine == nullptr || GetMainDataObject(host) == nullptr)
        return 0;
    const StockKey key = ValueAt<StockKey>(answer, 20);
    if (!IsSameStock(&key, &mine->key))
        return 0;
    const int32_t reference = ValueAt<int32_t>(answer, kStatsReferenceAt);
    const int64_t P = PriceUnit();
    const int16_t D = static_cast<int16_t>(PriceDecimals());
    for (int i = 0; i < kStatsCount; ++i)
        PutNumber(i, ValueAt<int32_t>(answer, kStatsFirstAt + 4 * static_cast<size_t>(i)), reference, P, D);
    return 1;
}

int CDrawRPriceStats::OnUpdate(void* pNewData, CZqView* pView)
{
    CZqView* known = pView != nullptr ? pView : host;
    PanelAnswer answer;
    if (IsHistoryMode() || ReadPanelNotice(pNewData, &answer) == 0 || answer.type != kPriceStatsType ||
        FillStats(answer.packet, answer.length) == 0)
        return 0;
    RepaintTable(known);
    return 1;
}
