// The market-model part of the back-test settings: single security or one shared pool, how
// many are held and bought, the capital, and the test securities.
#pragma once
#include <cstdint>
#include <vector>
#include "formula/engine/UnionItem.h"
#include "formulaui/backtest/ExchSettingPart.h"

class StockEntry;
struct StockKey;

// Turns a stored security back into the main program's entry (its default entry for an
// unknown one).
using ExchStockResolver = StockEntry* (*)(const StockKey& key);

class ExchModelSetting : public ExchSettingPart {
public:
    ExchModelSetting();
    // The fields, the test securities (code string of six bytes and market type each) and the
    // shared fee rate. Loading appends one entry per stored security: the resolver's answer, or
    // an empty slot without a resolver.
    void Serialize(CArchive& ar) override;
    // The securities are shared with the other part, not duplicated.
    void CopyFrom(const ExchModelSetting& other);

    int32_t m_singleStock = 1;
    int16_t m_maxHold = 30;
    int32_t m_buyAll = 1;
    int16_t m_maxBuyPerBar = 10;
    int32_t m_randomBuy = 1;
    int32_t m_sortDescending = 0;
    UnionItem m_sortIndicator;
    double m_capitalPerStock = 100000.0;
    ExchStockResolver m_resolver = nullptr;
    std::vector<StockEntry*> m_stocks;  // entries of the main program, not owned
};

// The resolver of the main program's stock tables (service 19 of "Compile Data").
StockEntry* ResolveStockFromMain(const StockKey& key);
