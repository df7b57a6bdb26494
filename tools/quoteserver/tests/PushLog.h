// The pushes the server sent, each with the time it left: the prices a client was told and
// since when. Filled on the server's thread through its push hook; the newest pushes kept.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>
#include "shared/market/StockKey.h"
#include "shared/market/tests/QuotePrice.h"

class PushLog {
public:
    struct Price {
        int32_t price = 0;
        ULONGLONG at = 0;
    };

    void Add(const std::vector<uint8_t>& push)
    {
        std::lock_guard<std::mutex> guard(lock_);
        pushes_.push_back({push, GetTickCount64()});
        if (pushes_.size() > kKept)
            pushes_.pop_front();
    }

    // The stock's price in each push kept that carries it, oldest first.
    std::vector<Price> PricesOf(const StockKey& key) const
    {
        std::lock_guard<std::mutex> guard(lock_);
        std::vector<Price> out;
        for (const Sent& sent : pushes_)
            if (const int32_t price = PriceIn(sent.bytes, key, true); price > 0)
                out.push_back({price, sent.at});
        return out;
    }

    // The quote block (from +192 of its record, 64 bytes at least) of the newest push that
    // carries the stock; false when none does.
    bool NewestQuoteOf(const StockKey& key, std::vector<uint8_t>* quote) const
    {
        std::vector<std::vector<uint8_t>> quotes = RecentQuotesOf(key, 1);
        if (quotes.empty())
            return false;
        *quote = std::move(quotes.front());
        return true;
    }

    // The quote blocks of the stock in the newest pushes that carry it, at most most of them,
    // newest first: a client under load may still show one of the pushes before the newest.
    std::vector<std::vector<uint8_t>> RecentQuotesOf(const StockKey& key, size_t most) const
    {
        std::vector<std::vector<uint8_t>> quotes;
        std::lock_guard<std::mutex> guard(lock_);
        for (auto it = pushes_.rbegin(); it != pushes_.rend() && quotes.size() < most; ++it) {
            const std::vector<uint8_t>& p = it->bytes;
            if (p.size() < 20)
                continue;
            uint32_t count = 0;
            std::memcpy(&count, &p[16], 4);
            for (size_t at = 20; count > 0 && at + 8 <= p.size(); --count) {
                StockKey k;
                std::memcpy(&k, &p[at], 8);
                const size_t part = (k.type & 0x0F00) && ((k.type & 0xF) == 0 || (k.type & 0xF) == 0xE) ? 80 : 112;
                if (std::memcmp(&k, &key, 8) == 0 && at + 192 + part <= p.size()) {
                    quotes.emplace_back(p.begin() + static_cast<std::ptrdiff_t>(at + 192),
                                        p.begin() + static_cast<std::ptrdiff_t>(at + 192 + part));
                    break;
                }
                at += 192 + part;
            }
        }
        return quotes;
    }

    // The stocks of the newest push, in its order.
    std::vector<StockKey> StocksOfNewest() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        std::vector<StockKey> keys;
        if (pushes_.empty() || pushes_.back().bytes.size() < 20)
            return keys;
        const std::vector<uint8_t>& p = pushes_.back().bytes;
        uint32_t count = 0;
        std::memcpy(&count, &p[16], 4);
        // Records as PriceIn walks them: the common part and the market's quote part.
        for (size_t at = 20; count > 0 && at + 8 <= p.size(); --count) {
            StockKey key;
            std::memcpy(&key, &p[at], 8);
            keys.push_back(key);
            at += 192 + ((key.type & 0x0F00) && ((key.type & 0xF) == 0 || (key.type & 0xF) == 0xE) ? 80 : 112);
        }
        return keys;
    }

    size_t Count() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return pushes_.size();
    }

private:
    struct Sent {
        std::vector<uint8_t> bytes;
        ULONGLONG at;
    };
    static constexpr size_t kKept = 256;  // four minutes of pushes at one a second
    mutable std::mutex lock_;
    std::deque<Sent> pushes_;
};
