#include "shared/market/InitAnswer.h"
#include <cstring>
#include "shared/market/FixedText.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/RunLog.h"

namespace {
const char kModule[] = "Tickdesk";
const char kSource[] = ".\\DataInitThread";

CString RecordName(const MarketRecordView& record)
{
    return FixedFieldText(record.head.name, sizeof(record.head.name));
}
}  // namespace

BuiltInitAnswer BuildInitAnswer(const void* answer, size_t length)
{
    BuiltInitAnswer result;
    const auto* bytes = static_cast<const uint8_t*>(answer);
    if (!bytes || length < sizeof(PacketHeader))
        return result;
    PacketHeader header{};
    std::memcpy(&header, bytes, sizeof(header));
    result.marketCount = header.count;
    if (result.marketCount <= 0)
        return result;
    result.valid = true;

    size_t offset = sizeof(PacketHeader);
    MarketRecordView first;
    const bool hasFirst = ReadMarketRecordView(bytes + offset, length - offset, first);
    result.description.Format("收到==%s初始化包==市场个数：%d -包含市场:%s(%x)", header.extra ? "主推" : "请求",
                              result.marketCount, hasFirst ? RecordName(first).GetString() : "",
                              hasFirst ? static_cast<unsigned>(first.head.type) : 0u);
    result.description += "\r\n\t\t\t    市场信息如下:";
    for (int k = 0; k < result.marketCount; ++k) {
        MarketRecordView record;
        if (!ReadMarketRecordView(bytes + offset, length - offset, record))
            break;  // the rest of the answer cannot be trusted
        offset += record.size;
        BuiltMarket built = BuildMarketRecord(record, record.stockCount, true);
        if (!built.market)
            continue;
        ++result.applied;
        result.description.AppendFormat("\r\n\t\t\t\t市场%d:%s(%x), Date:%d, Count:%d, CRC:%x", k + 1,
                                        RecordName(record).GetString(), static_cast<unsigned>(record.head.type),
                                        static_cast<int>(record.head.tradingDate), record.categoryCount,
                                        static_cast<unsigned>(record.head.checkWord));
        result.records.push_back({record.head.type, std::move(built)});
    }
    if (result.applied == result.marketCount) {
        result.description += "\r\n\t\t\t\t当前包初始化==全部==成功!";
        result.summaryLine = kInitCompleteLine;
    } else {
        result.description.AppendFormat("\r\n\t\t\t\t当前包初始化--部分(%d/%d)--成功!", result.applied,
                                        result.marketCount);
        result.summaryLine = kInitPartialLine;
    }
    return result;
}

void ApplyInitAnswer(BuiltInitAnswer& answer, const std::function<void(MarketInfo*, int)>& codeIndex,
                     const std::function<void()>& keyboard)
{
    if (!answer.valid)
        return;
    bool first = true;
    MarketType previous = 0;
    for (BuiltInitAnswer::Record& record : answer.records) {
        MarketInfo* market = ApplyBuiltMarket(std::move(record.built));
        if (first || !IsSameMarket(previous, record.type)) {
            NumberMarketCategories(record.type);
            previous = record.type;
            first = false;
        }
        if (!market)
            continue;
        if (codeIndex)
            codeIndex(market, 1);
        else
            CheckFenFileDate(market);
        WriteMarketFile(market);
    }
    answer.records.clear();
    if (answer.applied == answer.marketCount)
        AddVirtualCategories(kVirtualCategoryFirst);
    WriteErrorLog(kModule, kSource, answer.summaryLine, answer.description);
    if (keyboard)
        keyboard();
}

void LogInvalidInitAnswer()
{
    WriteErrorLog(kModule, kSource, kInitInvalidLine, "非法初始化包");
}
