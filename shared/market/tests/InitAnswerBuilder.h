// Builds market records and initialisation answers as a quote server sends them.
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "shared/market/FixedText.h"
#include "shared/market/MarketRecord.h"
#include "shared/market/PacketHeader.h"

struct RecordStock {
    std::string code;
    std::string name;
    int previousClose;
    int averageVolume;
};

// One record: categories of the given words, each holding the next stocks.
class RecordBuilder {
public:
    RecordBuilder(MarketType type, const char* name, int date, int checkWord = 0x1234)
    {
        std::memset(&head_, 0, sizeof(head_));
        SetFixedField(head_.name, sizeof(head_.name), name, std::strlen(name));
        head_.type = type;
        head_.tradingDate = date;
        head_.checkWord = checkWord;
    }
    RecordBuilder& Category(const char* name, MarketType type, std::vector<RecordStock> list)
    {
        MarketCategory category{};
        SetFixedField(category.name, sizeof(category.name), name, std::strlen(name));
        category.type = type;
        category.firstIndex = static_cast<int16_t>(stocks_.size());
        category.stockCount = static_cast<int16_t>(list.size());
        category.priceUnit = 1000;
        categories_.push_back(category);
        for (const RecordStock& s : list) {
            InitStockRecord stock{};
            SetFixedField(stock.name, sizeof(stock.name), s.name.c_str(), s.name.size());
            stock.key.type = type;
            stock.key.SetCode(s.code.c_str());
            stock.previousClose = s.previousClose;
            stock.averageVolume = s.averageVolume;
            stocks_.push_back(stock);
        }
        return *this;
    }
    MarketRecordHead& Head() { return head_; }
    std::vector<MarketCategory>& Categories() { return categories_; }
    std::vector<InitStockRecord>& Stocks() { return stocks_; }
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        AppendMarketRecord(out, head_, categories_.data(), static_cast<int>(categories_.size()), stocks_.data(),
                           static_cast<int>(stocks_.size()));
        return out;
    }

private:
    MarketRecordHead head_;
    std::vector<MarketCategory> categories_;
    std::vector<InitStockRecord> stocks_;
};

// A 0x0101 answer of the records; count overrides the market count when not -1.
inline std::vector<uint8_t> InitAnswer(const std::vector<std::vector<uint8_t>>& records, int count = -1,
                                       bool pushed = false)
{
    PacketHeader header{};
    header.type = kInitAnswerType;
    header.count = static_cast<int16_t>(count == -1 ? static_cast<int>(records.size()) : count);
    header.extra = pushed ? 1 : 0;
    std::vector<uint8_t> out(sizeof(header));
    std::memcpy(out.data(), &header, sizeof(header));
    for (const auto& record : records)
        out.insert(out.end(), record.begin(), record.end());
    return out;
}

inline RecordBuilder ShanghaiRecord(int date, std::vector<RecordStock> aShares)
{
    RecordBuilder record(0x1100, "上海证券", date);
    record.Category("指数", 0x1100, {{"1A0001", "上证指数", 3000000, 0}});
    record.Category("A股", 0x1101, std::move(aShares));
    return record;
}
