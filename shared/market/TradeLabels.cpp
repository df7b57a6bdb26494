#include "shared/market/TradeLabels.h"
#include <cstdint>

namespace {

struct SpreadRow {
    float upTo;
    float step;
};

const SpreadRow kSpreads[] = {
    {0.25f, 0.001f}, {0.5f, 0.005f}, {2.0f, 0.01f},   {5.0f, 0.025f},  {30.0f, 0.05f},
    {50.0f, 0.1f},   {100.0f, 0.25f}, {200.0f, 0.5f}, {1000.0f, 1.0f}, {9995.0f, 2.5f},
};

constexpr float kStepAboveTable = 0.001f;
constexpr float kFixedStep = 0.05f;

}  // namespace

float GetPriceSpread(float price, MarketType market)
{
    if ((market & 0xF) == 3)
        return kFixedStep;
    for (const SpreadRow& row : kSpreads)
        if (row.upTo >= price)  // false for a price that is not a number
            return row.step;
    return kStepAboveTable;
}

const char* GetPositionSideName(int32_t volume, int32_t interestChange, uint8_t buyerInitiated)
{
    if (int64_t{volume} + interestChange == 0)
        return "双平仓";
    if (volume == interestChange)
        return "双开仓";
    if (interestChange == 0)
        return "换手";
    if (interestChange < 0)
        return buyerInitiated ? "空平仓" : "多平仓";
    return buyerInitiated ? "多开仓" : "空开仓";
}

const char* GetInstrumentNoun(MarketType market)
{
    switch (MarketGroupOf(market)) {
    case kGroupFutures:
    case kGroupOuter:
        return "合约";
    case kGroupForex:
        return "货币";
    default:
        return "股票";
    }
}
