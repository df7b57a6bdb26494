/*
 * Saves and restores the model part, including its security list and the fee rate, which lives in
 * the run-wide object and not in this part. Securities are archived as code and market type, then
 * turned back into entry pointers through a replaceable resolver. The function that asks the main
 * program for an entry has the form such a resolver needs.
 */
#include "formulaui/backtest/ExchModelSetting.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formulaui/backtest/ExchArchiveBounds.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "platform/classlib/Archive.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr WPARAM kServiceStockByKey = 19;
// The least a stored security takes: an empty code string and the market type.
constexpr uint64_t kMinStoredSecurity = 1 + 2;

}  // namespace

StockEntry* ResolveStockFromMain(const StockKey& key) {
    return reinterpret_cast<StockEntry*>(SendCompileData(kServiceStockByKey, reinterpret_cast<LPARAM>(&key)));
}

ExchModelSetting::ExchModelSetting() : ExchSettingPart(kExchModelPart) {}

void ExchModelSetting::Serialize(CArchive& ar) {
    ExchRunWide& wide = GetExchRunWide();
    if (ar.IsStoring()) {
        ar << m_singleStock << m_maxHold << m_buyAll << m_maxBuyPerBar << m_randomBuy << m_sortDescending
           << m_capitalPerStock;
        m_sortIndicator.Serialize(ar);
        // The count precedes the code and type pairs, because the loader needs it to know where
        // the list ends and the fee rate begins.
        ar << static_cast<int32_t>(m_stocks.size());
        for (StockEntry* entry : m_stocks) {
            StockKey key{};
            key.SetFromEntry(entry);
            WriteCodeString(ar, key.code);
            ar << key.type;
        }
        ar << wide.feeRate;
        return;
    }
    ar >> m_singleStock >> m_maxHold >> m_buyAll >> m_maxBuyPerBar >> m_randomBuy >> m_sortDescending
       >> m_capitalPerStock;
    m_sortIndicator.Serialize(ar);
    const int32_t count = ReadArchiveCount(ar, kMinStoredSecurity);
    m_stocks.clear();
    m_stocks.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        StockKey key{};
        ReadCodeString(ar, key.code);
        ar >> key.type;
        // Without a resolver a null entry is still added, so the list keeps the stored length and
        // positions.
        m_stocks.push_back(m_resolver != nullptr ? m_resolver(key) : nullptr);
    }
    // Loading this part also changes the run-wide fee rate, not just its own members.
    ar >> wide.feeRate;
}

void ExchModelSetting::CopyFrom(const ExchModelSetting& other) {
    if (&other == this) return;
    m_kind = other.m_kind;
    m_singleStock = other.m_singleStock;
    m_maxHold = other.m_maxHold;
    m_buyAll = other.m_buyAll;
    m_maxBuyPerBar = other.m_maxBuyPerBar;
    m_randomBuy = other.m_randomBuy;
    m_sortDescending = other.m_sortDescending;
    m_sortIndicator.CopyFrom(&other.m_sortIndicator);
    m_capitalPerStock = other.m_capitalPerStock;
    m_resolver = other.m_resolver;
    // Copies the pointers only, so both parts then refer to the same entries.
    m_stocks = other.m_stocks;
}
