// The server's own market: the demo market files of its data folder loaded into the stock
// tables, their intraday files opened, the initialisation answer built from them, and a
// seeded random walk of the quotes that goes into the intraday store, so that pushes,
// quote answers and sorted reports agree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>
#include "shared/market/StockKey.h"
#include "tools/quoteserver/BlockQuoteAnswer.h"
#include "tools/demodata/DemoMarket.h"

class ServerMarket {
public:
    ServerMarket() = default;
    ~ServerMarket() { Close(); }
    ServerMarket(const ServerMarket&) = delete;
    ServerMarket& operator=(const ServerMarket&) = delete;

    // Makes the folder (ending in a backslash) the program folder, writes the demo market into
    // it when it has none and loads every market file of its InitDat folder.
    bool Open(const std::string& folder, const DemoMarketOptions& demo, std::string& error);
    void Close();
    // The demo information (infopath.ini, InfoTree.ini, news of a few shares), unless present.
    void WriteInformation() const;
    int MarketCount() const { return static_cast<int>(words_.size()); }
    const std::vector<uint16_t>& Words() const { return words_; }

    // The answer to an initialisation request (0x0101): one market record per market of the
    // request's group whose check word differs from the one the request names; empty when
    // every market is known.
    std::vector<uint8_t> BuildInitAnswer(const uint8_t* request, size_t length) const;

    void Reseed(uint32_t seed) { random_.seed(seed); }
    // Mixes the value into every market's check word, as a server that built its markets
    // anew sends them: clients that name the old word get the markets again. 0 changes none.
    void ChangeCheckWords(uint32_t change);
    // One step of the walk for each stock (each once), written into the intraday store.
    // Prices stay within 10% of the previous close; volume and amount only rise.
    void Walk(const std::vector<StockKey>& keys);
    // The push 0x0A01 of the stocks: 32-bit count at +16, then per stock the 192-byte common
    // part and the market part, as quote answers lay them out. Empty when none is found.
    // type 0x0A03 gives the watch push of the same form.
    std::vector<uint8_t> BuildPush(const std::vector<StockKey>& keys, uint8_t sequence, uint16_t type = 0x0A01) const;
    // Sets the latest price (price units) of a stock, lifting the day's high or low when it
    // passes them; the walks leave it where it was set. False (with the reason) for a
    // stock the market does not hold or a price that is not positive.
    bool SetLatestPrice(const StockKey& key, int32_t price, std::string& error);
    // The previous close of the stock (price units), 0 when it has none.
    int32_t PreviousClose(const StockKey& key) const;
    // The market-wide trade push 0x0A01 (0x0A01 again at +4, 16-bit count at +16, 20-byte
    // records from +18: key, minute offset at +10, price, volume in shares): one big trade of
    // 400 to 799 lots per stock at its current price. Empty when none is found.
    std::vector<uint8_t> BuildTradePush(const std::vector<StockKey>& keys, int16_t minute, uint32_t round) const;
    // The index push 0x0A02 of the stocks: 16-bit count at +16, 32-byte entries from +20: key,
    // price, volume, amount (float), then the breadth of the stock's market: rising, falling,
    // three counters (rising, falling, unchanged) and the total. Empty when none is found.
    std::vector<uint8_t> BuildIndexPush(const std::vector<StockKey>& keys, uint8_t sequence) const;
    // The current price (quote word 3) of the stock; 0 when it has no record.
    int32_t CurrentPrice(const StockKey& key) const;
    // The current price, the day's volume and amount (quote words 3 to 5); false without a record.
    bool CurrentFigures(const StockKey& key, int32_t* price, int32_t* volume, float* amount) const;
    // The open (quote word 0) and the current figures, as the block members' answer takes them.
    bool MemberFigures(const StockKey& key, MemberQuote& quote) const;

private:
    void WalkOne(const StockKey& key);

    std::vector<uint16_t> words_;
    std::mt19937 random_{1};
    std::set<std::string> pinned_;  // stocks whose price was set: the walk passes them by
};

// The market group an initialisation request asks for, by its channel bits (quotes by default).
uint16_t InitRequestGroup(const uint8_t* request, size_t length);
