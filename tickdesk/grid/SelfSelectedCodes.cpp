/*
 * Keeps one process-wide snapshot of the self-selected block in two sets, one of bare codes and
 * one of market and code pairs. LoadSelfSelectedCodeMap refills both together, and the queries
 * only look them up, so they answer 0 or false until a load has run.
 */
#include "tickdesk/grid/SelfSelectedCodes.h"
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include "chartlib/settings/PublicData.h"
#include "shared/market/StockEntry.h"

namespace {
struct SelfSelected {
    std::set<std::string> codes;
    std::set<std::pair<MarketType, std::string>> stocks;  // the full keys: equal codes of two markets differ
};

SelfSelected& Held()
{
    static SelfSelected held;
    return held;
}

std::string CodeOf(const StockKey& key)
{
    return static_cast<LPCSTR>(key.GetCode());
}
}  // namespace

void LoadSelfSelectedCodeMap()
{
    SelfSelected& held = Held();
    held.codes.clear();
    held.stocks.clear();
    CString name = GetPublicData()->GetSelfBlockName();
    if (name.IsEmpty())
        name = "自选板块";
    CPtrArray stocks;
    // Both sets are cleared by now, so a read that gives no stocks leaves nothing held instead of
    // the previous load's stocks.
    if (GetPublicData()->ReadBlockFile(&stocks, name, FALSE, nullptr, nullptr, nullptr) <= 0)
        return;
    for (int i = 0; i < stocks.GetSize(); ++i)
        if (const auto* stock = static_cast<const StockEntry*>(stocks[i])) {
            held.codes.insert(static_cast<LPCSTR>(stock->GetCode()));
            held.stocks.emplace(stock->key.type, CodeOf(stock->key));
        }
}

int CountSelfSelectedCodes() { return static_cast<int>(Held().stocks.size()); }

bool IsSelfSelectedCode(const char* code)
{
    return code != nullptr && Held().codes.count(code) != 0;
}

bool IsSelfSelectedStock(const StockKey& key)
{
    return Held().stocks.count({key.type, CodeOf(key)}) != 0;
}
