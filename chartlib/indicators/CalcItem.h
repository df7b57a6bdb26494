// One condition item of a run: its formula's bound operand lines, the line records calculated
// for the current stock, the period its bars are read in, and where the condition held.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "chartlib/indicators/CalcMatch.h"
#include "datastore/BarRequest.h"
#include "formula/engine/ZqDataSource.h"

class CExpression;
class CValue;
class ColumnTable;
class StockEntry;
class UnionItem;
struct IndicatorLine;

// An operand's values by bar: a calculated line, or only its last bars (a last-bar run).
struct LineView {
    const CalcValue* elements = nullptr;
    int32_t count = 0;
    const double* tail = nullptr;
    int32_t tailCount = 0;
    int32_t tailStart = 0;  // the bar of tail[0]

    bool Exists() const { return elements != nullptr || tail != nullptr; }
    double At(int32_t bar) const;
};

constexpr int kDataFieldKind = 18;

class CalcItem {
public:
    // The item reads the condition; it owns it when owns is set.
    CalcItem(UnionItem* condition, bool owns);
    ~CalcItem();
    CalcItem(const CalcItem&) = delete;
    CalcItem& operator=(const CalcItem&) = delete;

    // The period of the bars (the period table's type); an unknown type leaves the block empty.
    void SetPeriod(int type);
    void SetStockKey(const StockKey& key);
    // Every line record made fresh for a calculation over barCount bars.
    void EnsureLines(int32_t barCount);
    // Exactly lineCount line records.
    void TruncateLines(int32_t lineCount);
    IndicatorLine* GetLine(int32_t index) const;
    int32_t LineCount() const { return static_cast<int32_t>(m_lines.size()); }
    void AddMatch(int32_t date, int32_t bar);
    bool IsDataField() const;
    int FormulaKind() const;

    UnionItem* condition;
    LineView line[3];                 // the operands' values after a calculation
    CValue* bound[3] = {};            // the operands' line expressions; bound once
    int32_t boundFlag = 0;
    CExpression* formula = nullptr;   // the bound formula
    ColumnTable* columnTable = nullptr;
    SourceRequest periodBlock{};      // type 0x402, count 3, the stock's key
    BarRequest body{};                // the period's multiplier and base unit, the stock
    int32_t volumeUnit = 0;
    int32_t dataKind = 0;
    int32_t result = 0;
    std::vector<CalcMatch> matches;
    std::vector<StockEntry*> matchedStocks;
    double tailValues[2] = {};
    std::vector<int32_t> lineColumns;  // column id of each drawn line, -1 for the others
    BarBlock bars;                     // the bars the data source points at

private:
    bool m_ownsCondition;
    std::vector<std::unique_ptr<IndicatorLine>> m_lines;
};
