#include "chartlib/quotepanels/DrawRPriceStats.h"
#include <vector>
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
    return BuildListedRequest(kPriceStatsType, outStock, sequence, length, lists);
}

int CDrawRPriceStats::OnKey(UINT key, UINT, UINT, CZqView* pHost)
{
    return ScrollByKey(key, pHost);
}

int CDrawRPriceStats::OnMouseWheel(UINT, short delta, int x, int y)
{
    return ScrollByWheel(delta, x, y);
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
