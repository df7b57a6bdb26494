/*
 * Holds the matches of a selection in one map guarded by one mutex, which each public function
 * takes for its whole body. The map is created by the first add and may be dropped by a clear, so
 * the other functions treat a missing map as empty. A static object hands the look-up to the data
 * source.
 */
#include "chartlib/indicators/CodeMatches.h"
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include "formula/engine/ZqDataSource.h"

namespace {

using MatchMap = std::map<uint64_t, std::unique_ptr<std::vector<CalcMatch>>>;

// The worker fills the map while the charts' thread looks stocks up in it.
std::mutex& MapLock() {
    static std::mutex lock;
    return lock;
}
std::unique_ptr<MatchMap>& Map() {
    static std::unique_ptr<MatchMap> map;
    return map;
}

uint64_t KeyOf(const StockKey& key) {
    // Zeroed first, so that bytes the key does not fill are equal for equal stocks. The key must
    // not exceed eight bytes.
    uint64_t word = 0;
    std::memcpy(&word, &key, sizeof(key));
    return word;
}

const void* LookUpForDataSource(const StockKey* key) { return key != nullptr ? FindCodeMatches(*key) : nullptr; }

struct InstallLookup {
    InstallLookup() { SetCodeMatchLookup(&LookUpForDataSource); }
} g_installLookup;

}  // namespace

void AddCodeMatches(const StockKey& key, const std::vector<CalcMatch>& matches) {
    std::lock_guard<std::mutex> hold(MapLock());
    if (!Map()) Map() = std::make_unique<MatchMap>();
    // A new stock gets a null entry here, which the next line fills.
    std::unique_ptr<std::vector<CalcMatch>>& list = (*Map())[KeyOf(key)];
    if (!list) list = std::make_unique<std::vector<CalcMatch>>();
    list->insert(list->end(), matches.begin(), matches.end());
}

const std::vector<CalcMatch>* FindCodeMatches(const StockKey& key) {
    std::lock_guard<std::mutex> hold(MapLock());
    if (!Map()) return nullptr;
    auto it = Map()->find(KeyOf(key));
    return it != Map()->end() ? it->second.get() : nullptr;
}

void ClearCodeMatches(bool deleteMap) {
    std::lock_guard<std::mutex> hold(MapLock());
    if (!Map()) return;
    Map()->clear();
    if (deleteMap) Map().reset();
}

int CodeMatchCount() {
    std::lock_guard<std::mutex> hold(MapLock());
    // Counts stocks, not their matches.
    return Map() ? static_cast<int>(Map()->size()) : 0;
}
