#include "commlib/ForwardCenterData.h"

#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "shared/market/InfoListAnswer.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/MarketLoader.h"
#include "shared/market/MarketRecord.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/QuoteSize.h"

namespace {

constexpr uint16_t kInitRequestType = 0x0101;
constexpr uint16_t kInfoFileType = 0x0503;
constexpr size_t kHeadSize = 20;
constexpr size_t kInitEntriesAt = 24;
constexpr size_t kInitEntrySize = 8;
constexpr size_t kInitTailSize = 12;  // 36 + 8n: the head, the two words at 20 and 12 zero bytes
constexpr size_t kRealtimeHead = 192;
constexpr int kMostSelectionWords = 12;
constexpr size_t kSelectionWordsAt = 48;
constexpr uint8_t kQuotesChannelBits = 4;  // channel 1 in bits 2 to 7
constexpr int16_t kInfoFileMark = 50;

MarketType GroupOfServerKind(uint32_t serverKind)
{
    switch (serverKind) {
    case 258: return 0x1000;
    case 263: return 0x2000;
    case 264: return 0x4000;
    case 265: return 0x8000;
    case 266: return 0x5000;
    default: return 0;
    }
}

struct KnownMarket {
    MarketType word;
    int32_t checkWord;
};

std::vector<KnownMarket> KnownMarkets()
{
    std::vector<KnownMarket> known;
    ForEachMarket([&](MarketType word, MarketInfo* market) {
        if (market != nullptr && market->stocks != nullptr && word != 0x1400 && word != 0xF000)
            known.push_back({word, market->block.checkWord});
        return true;
    });
    return known;
}

void AppendFormat(std::string& text, const char* format, int value)
{
    char piece[16];
    std::snprintf(piece, sizeof piece, format, value);
    text += piece;
}

void AppendCode(std::string& text, const char* code)
{
    text.append(code, strnlen(code, 6));
    text += ',';
}

// The market-specific length of a record; the header's key stands in for a record whose own
// word names none. 0: the record's length is unknown.
size_t RecordPart(const uint8_t* answer, const uint8_t* record)
{
    int part = GetMarketSpecificPart(record, 0);
    if (part == 0)
        part = GetMarketSpecificPart(answer + 8, 0);
    return part > 0 ? static_cast<size_t>(part) : 0;
}

void AppendRealtimeValues(std::string& text, const uint8_t* record, MarketType word)
{
    const MarketType group = word & 0xF000;
    if (group == 0x4000 || group == 0x5000) {
        for (size_t at = 192; at <= 236; at += 4)
            AppendFormat(text, "%i,", ValueAt<int32_t>(record, at));
        const size_t tail[] = {12, 24, 28, 20, 16};
        for (size_t i = 0; i < 5; ++i)
            AppendFormat(text, i < 4 ? "%i," : "%i;", ValueAt<int32_t>(record, tail[i]));
    } else if (group == 0x8000) {
        for (size_t at = 192; at <= 212; at += 4)
            AppendFormat(text, at < 212 ? "%i," : "%i;", ValueAt<int32_t>(record, at));
    }
}

int CountMarkets()
{
    int count = 0;
    ForEachMarket([&](MarketType, MarketInfo*) {
        ++count;
        return true;
    });
    return count;
}

void CollectOne(MarketType word, std::vector<const StockEntry*>& out,
                const std::function<void(const CString&)>& status)
{
    MarketInfo* market = FindMarketInfo(static_cast<MarketType>(word & 0xFFF0));
    CString text;
    if (market == nullptr) {
        text.Format("没有市场:%i,%i", static_cast<int>(word), CountMarkets());
        status(text);
        return;
    }
    if (market->stocks == nullptr) {
        status("市场为NULL");
        return;
    }
    const int count = GetCategoryStockCount(word);
    const int first = GetCategoryFirstIndex(word);
    if (first < 0) {
        status("开始无");
        return;
    }
    for (int i = first; i < first + count; ++i)
        if (const StockEntry* entry = market->GetStock(i))
            out.push_back(entry);
}

void CollectSelection(int selector, MarketType word, const uint8_t* words, int wordCount,
                      std::vector<const StockEntry*>& out, const std::function<void(const CString&)>& status)
{
    const int kind = selector & 0xF00;
    if (kind == 0x200 || kind == 0x300)
        return;
    if (kind == 0x100 && wordCount > 0) {
        for (int i = 0; i < wordCount; ++i)
            CollectSelection(0x100, ValueAt<MarketType>(words, 2u * static_cast<size_t>(i)), nullptr, 0, out, status);
        return;
    }
    const MarketType market = word & 0xFFF0;
    if (kind == 0x100 && (word & 0x40) != 0 && (market < 0x5110 || market > 0x51B0)) {
        CollectSelection(0x100, static_cast<MarketType>((word & 0xF) | 0x1100), nullptr, 0, out, status);
        CollectSelection(0x100, static_cast<MarketType>((word & 0xF) | 0x1200), nullptr, 0, out, status);
        return;
    }
    CollectOne(kind == 0x700 ? static_cast<MarketType>(0xFFFF) : word, out, status);
}

} // namespace

std::vector<uint8_t> BuildForwardInitRequest(uint32_t serverKind)
{
    const std::vector<KnownMarket> known = KnownMarkets();
    const MarketType group = GroupOfServerKind(serverKind);
    std::vector<uint8_t> request(kInitEntriesAt + kInitTailSize + kInitEntrySize * known.size(), 0);
    PutValue<uint16_t>(request.data(), 0, kInitRequestType);
    PutValue<uint16_t>(request.data(), 16, static_cast<uint16_t>(known.size() + 2));
    size_t at = kInitEntriesAt;
    uint16_t entries = 0;
    for (const KnownMarket& m : known) {
        if ((m.word & 0xF000) != group)
            continue;
        PutValue<uint16_t>(request.data(), at, m.word);
        PutValue<int32_t>(request.data(), at + 4, m.checkWord);
        at += kInitEntrySize;
        ++entries;
    }
    PutValue<uint16_t>(request.data(), 20, entries);
    return request;
}

int ApplyForwardInitAnswer(const uint8_t* answer, size_t length)
{
    if (answer == nullptr || length <= kHeadSize)
        return 0;
    const int count = ValueAt<int16_t>(answer, 16);
    int applied = 0;
    size_t at = kHeadSize;
    for (int i = 0; i < count && at < length; ++i) {
        MarketRecordView view;
        if (!ReadMarketRecordView(answer + at, length - at, view))
            break;  // its counts run past the answer: nothing after it can be located
        MarketInfo* market = nullptr;
        applied += LoadMarketRecord(answer + at, length - at, view.stockCount, &market, nullptr, true);
        at += view.size;
    }
    return applied;
}

bool BuildRealtimeText(const uint8_t* answer, size_t length, std::string& text)
{
    text.clear();
    if (answer == nullptr || length < kHeadSize || ValueAt<int16_t>(answer, 16) <= 0)
        return false;
    const int count = ValueAt<int16_t>(answer, 16);
    size_t at = kHeadSize;
    for (int i = 0; i < count; ++i) {
        if (length - at < kRealtimeHead)
            break;
        const uint8_t* record = answer + at;
        const size_t part = RecordPart(answer, record);
        if (part == 0 || length - at - kRealtimeHead < part)
            break;  // a record of unknown length, or one cut short, ends the walk
        const MarketType word = ValueAt<MarketType>(record, 0);
        AppendFormat(text, "%i,", word);
        AppendCode(text, reinterpret_cast<const char*>(record + 2));
        AppendRealtimeValues(text, record, word);
        at += kRealtimeHead + part;
    }
    return true;
}

std::string BuildCodeListText(const std::vector<const StockEntry*>& stocks)
{
    std::string text;
    for (const StockEntry* s : stocks) {
        AppendFormat(text, "%i,", s->key.type);
        AppendCode(text, s->key.code);
        text.append(s->pinyin, strnlen(s->pinyin, sizeof s->pinyin));
        text += ',';
        AppendFormat(text, "%i,", s->previousClose);
        AppendFormat(text, "%i;", s->averageVolume);
    }
    return text;
}

std::vector<const StockEntry*> CollectForwardStocks(const uint8_t* selection, size_t length,
                                                    const std::function<void(const CString&)>& status)
{
    std::vector<const StockEntry*> found;
    if (selection == nullptr || length < 12)
        return found;
    const int selector = ValueAt<int32_t>(selection, 4);
    const MarketType word = ValueAt<MarketType>(selection, 8);
    int wordCount = 0;
    const uint8_t* words = length > kSelectionWordsAt ? selection + kSelectionWordsAt : nullptr;
    while (words != nullptr && wordCount < kMostSelectionWords &&
           kSelectionWordsAt + 2u * static_cast<size_t>(wordCount + 1) <= length &&
           ValueAt<MarketType>(words, 2u * static_cast<size_t>(wordCount)) != 0)
        ++wordCount;
    CollectSelection(selector, word, words, wordCount, found, status);
    std::vector<const StockEntry*> kept;
    for (const StockEntry* s : found)
        if (s->key.type != 0 && !s->GetCode().IsEmpty())
            kept.push_back(s);
    return kept;
}

std::vector<uint8_t> BuildInfoFileRequest(const char* name, size_t nameLength, const char* pathPrefix,
                                          uint32_t owner)
{
    std::vector<uint8_t> request(kInfoRequestSize, 0);
    PutValue<uint16_t>(request.data(), 0, kInfoFileType);
    request[2] = 1;
    request[3] = kQuotesChannelBits;
    PutValue<uint32_t>(request.data(), 4, owner);
    PutValue<int16_t>(request.data(), 16, kInfoFileMark);
    const std::string file(name, strnlen(name, nameLength));
    std::memcpy(request.data() + kInfoRequestTitleOffset, file.data(),
                std::min<size_t>(file.size(), kInfoRequestTitleSize - 1));
    const std::string path = std::string(pathPrefix != nullptr ? pathPrefix : "") + file;
    std::memcpy(request.data() + kInfoRequestPathOffset, path.data(),
                std::min<size_t>(path.size(), kInfoRequestPathSize - 1));
    return request;
}

bool ReadInfoFileAnswer(const uint8_t* answer, size_t length, CString& fileName, const uint8_t*& data,
                        size_t& dataLength)
{
    constexpr size_t kTitleAt = 160;
    constexpr size_t kTitleSize = 64;
    if (answer == nullptr || length < static_cast<size_t>(kInfoAnswerDataAt))
        return false;
    const int32_t stated = ValueAt<int32_t>(answer, kInfoAnswerLengthAt);
    if (stated < 0 || static_cast<size_t>(stated) > length - kInfoAnswerDataAt)
        return false;
    const char* title = reinterpret_cast<const char*>(answer + kTitleAt);
    std::string name(title, strnlen(title, kTitleSize));
    // Double-byte characters are walked whole: a trail byte may be 0x5C.
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '/' || c == '\\' || c == ':') {
            name.resize(i);
            break;
        }
        if (IsDBCSLeadByteEx(936, c) && i + 1 < name.size())
            ++i;
    }
    if (!IsPlainFileName(name.c_str()))
        return false;
    fileName = name.c_str();
    data = answer + kInfoAnswerDataAt;
    dataLength = static_cast<size_t>(stated);
    return true;
}
