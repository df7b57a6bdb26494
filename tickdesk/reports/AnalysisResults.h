// The results of an analysis run: one cell map per stock, column id -> cell, in the order the
// stocks arrived.
#pragma once
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>
#include "tickdesk/reports/AnalysisCell.h"

class StockEntry;

using StockCellMap = std::map<int, AnalysisCell>;

class AnalysisResults {
public:
    // The stock's map, made when missing (created tells which); null for a null stock.
    StockCellMap* GetStockCells(StockEntry* stock, bool* created = nullptr);
    StockCellMap* FindStockCells(const StockEntry* stock) const;
    const AnalysisCell* FindCell(const StockEntry* stock, int columnId) const;
    int GetCount() const { return static_cast<int>(m_order.size()); }
    const std::vector<StockEntry*>& GetStocks() const { return m_order; }
    void Clear();

private:
    std::unordered_map<const StockEntry*, std::unique_ptr<StockCellMap>> m_maps;
    std::vector<StockEntry*> m_order;
};
