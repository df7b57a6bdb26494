// The minute-pane tests' world: a Shanghai market with a stock and an index, a futures and a
// foreign-exchange market, a pane host with a data object, and the composites the dispatcher
// sends.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/MinuteSeries.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"

// A static inside an inline function is one object for the whole program, so the recorder and the
// test files that include this header see the same list.
inline std::vector<std::vector<uint8_t>>& SentComposites()
{
    static std::vector<std::vector<uint8_t>> sent;
    return sent;
}

// Takes its own copy of the bytes, so what was sent can still be examined once the sender's buffer
// has gone or been reused.
inline void RecordComposite(const void* composite, int length, uint32_t, int)
{
    const auto* p = static_cast<const uint8_t*>(composite);
    SentComposites().emplace_back(p, p + length);
}

// Whether some composite sent carries these exact bytes.
inline bool WasSent(const std::vector<uint8_t>& packet)
{
    // The packet may start at any offset, because a composite can carry several. An empty packet
    // would match any composite.
    for (const auto& c : SentComposites())
        if (std::search(c.begin(), c.end(), packet.begin(), packet.end()) != c.end())
            return true;
    return false;
}

class StockTrendTest : public ::testing::Test {
public:
    // Looks the entry up anew on each call. The market tables own it, so a pointer is good only
    // until FreeAllMarkets.
    StockEntry* Find(MarketType word, const char* code)
    {
        const StockKey key = FixtureKey(word, code);
        return FindStock(&key, false);
    }
    StockEntry* Stock() { return Find(0x1101, "600000"); }
    StockEntry* Index() { return Find(0x1100, "1A0001"); }
    StockEntry* Futures() { return Find(0x4101, "IF2403"); }
    StockEntry* Forex() { return Find(0x8101, "EURUSD"); }

protected:
    void SetUp() override
    {
        // Requests left over from earlier work are flushed before the recorder goes in, so they
        // can't show up among this test's composites.
        FlushPendingRequests();
        SetDataRequestSender(RecordComposite);
        SentComposites().clear();
        FreeAllMarkets();
        // The date and the previous closes here are what expected texts rest on: 20240305 gives
        // the 0305 of the export rows, and 10000 is a close of 10.00.
        RegisterMarketInfo(BuildMarket(0x1100, 20240305,
                                       {{"指数", 0x1100, 1000, 2, {{"1A0001", "上证指数", "SZZS", 3000000}}},
                                        {"A股", 0x1101, 1000, 2, {{"600000", "浦发银行", "PFYH", 10000},
                                                                 {"600004", "白云机场", "BYJC", 8000}}}}));
        RegisterMarketInfo(BuildMarket(0x4100, 20240305, {{"期货", 0x4101, 1, 0, {{"IF2403", "沪深期指", "HSQZ", 3500}}}}));
        RegisterMarketInfo(BuildMarket(0x8100, 20240305, {{"外汇", 0x8101, 10000, 4, {{"EURUSD", "欧元美元", "OYMY", 10800}}}}));
        host.SetDataObject(&data);
        // The public data outlives a test, so the defaults are loaded only when the colour items
        // aren't there yet.
        if (GetPublicData()->FindColorItem(4) == nullptr)
            GetPublicData()->LoadDefaults();
        // The display flags are shared by the whole program. They are saved before the wide-trend
        // bit is cleared, so TearDown can put back exactly what was there.
        savedOptions = GetPublicData()->m_displayFlags[0];
        GetPublicData()->m_displayFlags[0] &= ~kDisplayOptionWideTrend;
    }
    void TearDown() override
    {
        GetPublicData()->m_displayFlags[0] = savedOptions;
        // Pending requests are flushed while the recorder is still installed and the markets still
        // exist; both go in the next two steps.
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
        FreeAllMarkets();
    }

    // A pane as the host opens it, with the lower kind in the host's request.
    std::unique_ptr<CCutStockTrend> MakePane(StockEntry* security, int lowerKind = 48, uint32_t styleBits = 0)
    {
        // Must be set before the pane is built, since the pane takes its lower kind from the
        // request while opening.
        host.GetOpenRequest()->subType = static_cast<uint32_t>(lowerKind);
        auto pane = std::make_unique<CCutStockTrend>(nullptr, CRect(0, 0, 400, 100), &host, styleBits, security);
        return pane;
    }

    // Fills n slots: prices from first by step, volumes, averages one below the price.
    static void Fill(CCutStockTrend& pane, int n, int first, int step, int volume = 500)
    {
        // Stops at the pane's capacity, so a large n can't write past the arrays. With first 1000
        // and step 1, slot 41 gets price 1041, average 1040 and volume 541.
        for (int i = 0; i < n && i < pane.pointCapacity; ++i) {
            SetPointPrice(pane.Points(), i, first + i * step);
            pane.volumes[static_cast<size_t>(i)] = volume + i;
            pane.averages[static_cast<size_t>(i)] = first + i * step - 1;
        }
        pane.pointCount = std::min(n, pane.pointCapacity);
        // Comes last, so the figures are given the arrays when both the slots and the count are
        // final.
        pane.HandArraysToFigures();
    }

    PlainHost host{CRect(0, 0, 400, 100)};
    MainDataObject data;
    DWORD savedOptions = 0;
};
