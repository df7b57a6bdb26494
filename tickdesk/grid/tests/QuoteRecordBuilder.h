// Real-time quote records and answers for tests, built field by field.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>
#include "shared/market/QuoteSize.h"
#include "shared/market/StockKey.h"

// A record is 192 common bytes followed by a part whose length depends on the market word. The key
// fills the first bytes, the rest starts as zeros, and the setters return the builder so that
// calls can be chained. Market offsets count from byte 192: Market(12, v) writes at byte 204.
class QuoteRecordBuilder {
public:
    // A record of the key's market size (or of marketSize when given).
    explicit QuoteRecordBuilder(const StockKey& key, int marketSize = -1)
        : bytes_(192 + static_cast<size_t>(marketSize >= 0 ? marketSize : QuoteSizeOf(key.type)), 0)
    {
        std::memcpy(bytes_.data(), &key, sizeof key);
    }
    QuoteRecordBuilder& Common(int offset, int32_t value) { return Put(offset, value); }
    QuoteRecordBuilder& CommonShort(int offset, int16_t value) { return Put(offset, value); }
    QuoteRecordBuilder& CommonFloat(int offset, float value) { return Put(offset, value); }
    QuoteRecordBuilder& Market(int offset, int32_t value) { return Put(192 + offset, value); }
    QuoteRecordBuilder& MarketFloat(int offset, float value) { return Put(192 + offset, value); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    int MarketSize() const { return static_cast<int>(bytes_.size()) - 192; }

private:
    template <typename T>
    QuoteRecordBuilder& Put(int offset, T value)
    {
        // A value that would run past the end is dropped silently, so the record keeps the length
        // its market gives it. The negative test comes first because the cast would turn -1 into a
        // huge size.
        if (offset >= 0 && static_cast<size_t>(offset) + sizeof(T) <= bytes_.size())
            std::memcpy(bytes_.data() + offset, &value, sizeof(T));
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

inline StockKey MakeKey(MarketType word, const char* code)
{
    StockKey key;
    key.Clear();
    key.type = word;
    key.SetCode(code);
    return key;
}

// An answer head: type, sequence, requester, key, 16-bit count and the word at +18.
inline std::vector<uint8_t> AnswerHead(uint16_t type, uint8_t sequence, uint32_t requester, const StockKey& key,
                                       int16_t count, uint16_t extra = 0)
{
    // Byte 3 stays zero. A reader that takes a 32-bit count at +16 gets extra as its upper half,
    // so extra must be 0 for such an answer.
    std::vector<uint8_t> head(20, 0);
    std::memcpy(head.data(), &type, 2);
    head[2] = sequence;
    std::memcpy(head.data() + 4, &requester, 4);
    std::memcpy(head.data() + 8, &key, 8);
    std::memcpy(head.data() + 16, &count, 2);
    std::memcpy(head.data() + 18, &extra, 2);
    return head;
}

// The two must be different vectors: the insert may move the storage it would be reading from.
inline void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}
