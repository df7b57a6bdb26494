// What a minute pane keeps of a trend answer (0x0301): one price point and one average per
// minute, read only as far as the answer's bytes reach.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include "MinuteTestKit.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/MinuteSeries.h"

struct MinuteAnswerSeries {
    static constexpr size_t kFirstMinute = 312;

    MinuteAnswerSeries(const std::vector<uint8_t>& answer, int32_t reference)
    {
        const int count = std::max<int>(0, Word<int16_t>(answer, 16));
        const int whole = static_cast<int>((answer.size() > kFirstMinute ? answer.size() - kFirstMinute : 0) / 8);
        const int minutes = std::min(count, whole);
        prices.resize(static_cast<size_t>(minutes) * sizeof(MinutePricePoint));
        averages.resize(static_cast<size_t>(minutes));
        for (int i = 0; i < minutes; ++i) {
            const int32_t price = Word<int32_t>(answer, kFirstMinute + 8 * static_cast<size_t>(i));
            SetPointPrice(reinterpret_cast<MinutePricePoint*>(prices.data()), i, price);
            priceWords.push_back(price);
            averages[static_cast<size_t>(i)] = Word<int32_t>(answer, kFirstMinute + 4 + 8 * static_cast<size_t>(i));
        }
        entries = {prices.data(), averages.data()};
        series.count = minutes;
        series.reference = reference;
        series.high = series.low = reference;
        series.entryCount = 2;
        series.entries = entries.data();
    }

    template <typename T>
    static T Word(const std::vector<uint8_t>& bytes, size_t offset)
    {
        T value{};
        if (offset + sizeof(T) <= bytes.size())
            std::memcpy(&value, bytes.data() + offset, sizeof(T));
        return value;
    }

    std::vector<unsigned char> prices;
    std::vector<int32_t> priceWords;  // the answer's prices, minute by minute
    std::vector<int32_t> averages;
    std::vector<void*> entries;
    MinuteSeries series;
};

// A trend figure of 241 minutes, 200 pixels high, drawn with the series into a canvas; it
// starts at the canvas top.
struct TrendOnCanvas {
    static constexpr int kWidth = 482;
    static constexpr int kHeight = 200;

    explicit TrendOnCanvas(const MinuteSeries& series) : trend(RECT{0, 0, kWidth, kHeight}, &host, 0)
    {
        trend.priceDivisor = 1000;
        trend.priceDecimals = 2;
        trend.SetBarCount(241);
        trend.SetRows(4, 1);
        trend.SetTrendSeries(series, nullptr, &host);
        trend.Draw(&canvas.cdc, CRect());
    }

    // How many of the prices lie on the price line: the pixel at each minute's slot and the
    // row its price gives on the figure's scale.
    int MinutesOnPriceLine(const std::vector<int32_t>& prices, COLORREF colour) const
    {
        const SymmetricScale scale = trend.GetSymmetricScale();
        int on = 0;
        for (size_t m = 0; m < prices.size(); ++m) {
            const int x = static_cast<int>(trend.barSlots[m].x);
            const double y = kHeight - (prices[m] - scale.bottom) * static_cast<double>(kHeight) / (scale.top - scale.bottom);
            on += canvas.At(x, static_cast<int>(std::round(y))) == colour ? 1 : 0;
        }
        return on;
    }

    PlainHost host;
    CDrawTStockTrend trend;
    Canvas canvas{kWidth, kHeight + 20};
};
