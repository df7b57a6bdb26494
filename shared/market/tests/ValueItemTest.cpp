#include <gtest/gtest.h>
#include <cstring>
#include "shared/market/StockSummary.h"
#include "shared/market/ValueItems.h"

namespace {

StockSummary Summary()
{
    StockSummary r;
    r.key.type = 0x1101;
    std::memcpy(r.key.code, "600000", 6);
    r.previousClose = 1000;
    r.averageVolume = 2400;
    r.elapsedMinutes = 119;
    r.currentVolume = 500;
    r.outerVolume = 7000;
    r.innerVolume = 3000;
    r.open = 1010;
    r.high = 1100;
    r.low = 990;
    r.last = 1050;
    r.totalVolume = 12000;
    r.amount = 126000;
    const int32_t bid[10] = {1049, 300, 1048, 200, 1047, 100, 1046, 100, 1045, 100};
    const int32_t ask[10] = {1051, 100, 1052, 200, 1053, 100, 1054, 0, 1055, 0};
    std::memcpy(r.bid, bid, sizeof(bid));
    std::memcpy(r.ask, ask, sizeof(ask));
    r.handSize = 100;
    r.totalMinutes = 240;
    r.ownFinance.circulatingCapital = 120000;
    r.ownFinance.earningsPerShare = 0.5;
    r.finance = &r.ownFinance;
    return r;
}

TEST(ValueItemTest, RealtimeItemsBothIds)
{
    const StockSummary r = Summary();
    struct Case {
        int ids[3];
        double value;
    };
    const Case cases[] = {
        {{3, 10059, 0}, 10.0},
        {{4, 10048, 0}, 10.1},
        {{5, 10053, 0}, 11.0},
        {{6, 10054, 0}, 9.9},
        {{7, 10049, 0}, 10.5},
        {{8, 10051, 0}, 120},
        {{9, 10052, 0}, 5},
        {{10, 10067, 0}, 12.6},
        {{11, 10069, 0}, 10.5},
        {{12, 10050, 0}, 0.5},
        {{13, 10070, 0}, 11.0},
        {{14, 10057, 0}, 5.0},
        {{15, 10071, 0}, 33.33},       // bids 800, asks 400: 400 x 10000 / 1200 = 3333, x 0.01
        {{16, 10072, 0}, 4},
        {{17, 10060, 0}, 0.1},         // 240 x 12000 x 100 / (120 x 2400) x 0.0001
        {{18, 25, 10062}, 3},
        {{19, 31, 10064}, 1},
        {{20, 28, 10061}, 10.49},
        {{21, 34, 10063}, 10.51},
        {{22, 10065, 0}, 30},
        {{23, 10066, 0}, 70},
        {{26, 0, 0}, 2},
        {{27, 0, 0}, 1},
        {{29, 0, 0}, 10.48},
        {{30, 0, 0}, 10.47},
        {{32, 0, 0}, 2},
        {{33, 0, 0}, 1},
        {{35, 0, 0}, 10.52},
        {{36, 0, 0}, 10.53},
        {{37, 10122, 0}, 0.1},
        {{38, 10123, 0}, 24},
        {{39, 10124, 0}, 21.0},
        {{40, 10125, 0}, 1},
    };
    for (const Case& c : cases) {
        for (int id : c.ids) {
            if (id != 0) {
                EXPECT_NEAR(GetRealtimeValue(&r, id, 100), c.value, 1e-9) << id;
            }
        }
    }
    for (int id : {0, 1, 2, 24, 41, 10047, 10126})
        EXPECT_EQ(GetRealtimeValue(&r, id, 100), kInvalidItemValue) << id;
    EXPECT_EQ(GetRealtimeValue(nullptr, 7, 100), kInvalidItemValue);
    EXPECT_EQ(GetRealtimeValue(&r, 7, 0), 1050);  // no price unit counts as 1
}

TEST(ValueItemTest, VolumesAndHands)
{
    StockSummary r = Summary();
    r.handSize = 0;  // counts as 100
    r.totalVolume = 98765;
    EXPECT_EQ(GetRealtimeValue(&r, 8, 100), 987);
    r.handSize = -5;
    EXPECT_EQ(GetRealtimeValue(&r, 8, 100), 987);
    r.handSize = 1;
    r.totalVolume = 2147483648u;  // read unsigned
    EXPECT_EQ(GetRealtimeValue(&r, 8, 100), 2147483648.0);
    r.currentVolume = -1;  // a volume field read unsigned too
    EXPECT_EQ(GetRealtimeValue(&r, 9, 100), 4294967295.0);
}

TEST(ValueItemTest, ItemsThatCannotBeGiven)
{
    StockSummary r = Summary();
    r.totalVolume = 0;
    r.amount = 0;
    EXPECT_EQ(GetRealtimeValue(&r, 11, 100), kInvalidItemValue);  // no average before the first trade
    EXPECT_EQ(GetRealtimeValue(&r, 10069, 100), kInvalidItemValue);

    r = Summary();
    for (int i = 0; i < 5; ++i)
        r.bid[i * 2 + 1] = r.ask[i * 2 + 1] = 100;
    EXPECT_EQ(GetRealtimeValue(&r, 15, 100), kInvalidItemValue);  // equal sides
    EXPECT_EQ(GetRealtimeValue(&r, 16, 100), 0);
    for (int i = 0; i < 5; ++i)
        r.bid[i * 2 + 1] = r.ask[i * 2 + 1] = 0;
    EXPECT_EQ(GetRealtimeValue(&r, 15, 100), kInvalidItemValue);

    r = Summary();
    r.previousClose = 0;
    EXPECT_EQ(GetRealtimeValue(&r, 13, 100), kInvalidItemValue);
    EXPECT_EQ(GetRealtimeValue(&r, 14, 100), kInvalidItemValue);
    r = Summary();
    r.last = 0;
    EXPECT_EQ(GetRealtimeValue(&r, 14, 100), kInvalidItemValue);
    EXPECT_EQ(GetRealtimeValue(&r, 39, 100), kInvalidItemValue);
    r = Summary();
    r.averageVolume = 0;
    EXPECT_EQ(GetRealtimeValue(&r, 17, 100), kInvalidItemValue);
    r = Summary();
    r.finance = nullptr;
    EXPECT_EQ(GetRealtimeValue(&r, 39, 100), kInvalidItemValue);
    EXPECT_EQ(GetRealtimeValue(&r, 37, 100), 0);
}

TEST(ValueItemTest, VolumeRatioAndTurnover)
{
    StockSummary r = Summary();
    r.elapsedMinutes = 0;  // the first minute divides by 1 x the average
    EXPECT_NEAR(GetRealtimeValue(&r, 17, 100), 240.0 * 12000 * 100 / 2400 * 0.0001, 1e-9);
    r.ownFinance.circulatingCapital = 6000;  // at most 10000: another unit
    EXPECT_NEAR(GetRealtimeValue(&r, 37, 100), 12000.0 / 6000 * 0.0001, 1e-12);
    r.ownFinance.circulatingCapital = 0;
    EXPECT_EQ(GetRealtimeValue(&r, 37, 100), 0);
    r.bid[0] = 1050;
    EXPECT_EQ(GetRealtimeValue(&r, 40, 100), 0);
}

TEST(ValueItemTest, FinanceItems)
{
    float record[40] = {};
    for (int k = 1; k < 40; ++k)
        record[k] = static_cast<float>(k * 10);
    EXPECT_EQ(GetFinanceValue(record, 11151), 30);
    EXPECT_EQ(GetFinanceValue(record, 11159), 110);
    EXPECT_EQ(GetFinanceValue(record, 11172), 120);
    EXPECT_EQ(GetFinanceValue(record, 11195), 350);
    EXPECT_EQ(GetFinanceValue(record, 11199), 390);
    for (unsigned id : {11150u, 11160u, 11171u, 11200u, 0u})
        EXPECT_EQ(GetFinanceValue(record, id), kInvalidItemValue) << id;
    EXPECT_EQ(GetFinanceValue(nullptr, 11151), kInvalidItemValue);
}

TEST(ValueItemTest, CirculatingHands)
{
    float record[40] = {};
    record[7] = 500;  // B shares (11155)
    record[9] = 800;  // circulating A shares (11157)
    StockKey key{};
    key.type = 0x1101;
    EXPECT_EQ(GetCirculatingHands(record, &key), 80000);
    key.type = 0x1102;
    EXPECT_EQ(GetCirculatingHands(record, &key), 50000);
    key.type = 0x1100;  // an index
    EXPECT_EQ(GetCirculatingHands(record, &key), 0);
    key.type = 0x2101;
    EXPECT_EQ(GetCirculatingHands(record, &key), 80000);
    EXPECT_EQ(GetCirculatingHands(record, nullptr), kInvalidItemValue);
    record[9] = -2147483648.0f;
    key.type = 0x1101;
    EXPECT_EQ(GetCirculatingHands(record, &key), kInvalidItemValue);  // not scaled
}

}  // namespace
