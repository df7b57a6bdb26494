#include "tickdesk/reports/AnalysisResults.h"

StockCellMap* AnalysisResults::GetStockCells(StockEntry* stock, bool* created)
{
    if (created)
        *created = false;
    if (stock == nullptr)
        return nullptr;
    auto& slot = m_maps[stock];
    if (!slot) {
        slot = std::make_unique<StockCellMap>();
        m_order.push_back(stock);
        if (created)
            *created = true;
    }
    return slot.get();
}

StockCellMap* AnalysisResults::FindStockCells(const StockEntry* stock) const
{
    const auto found = m_maps.find(stock);
    return found == m_maps.end() ? nullptr : found->second.get();
}

const AnalysisCell* AnalysisResults::FindCell(const StockEntry* stock, int columnId) const
{
    const StockCellMap* cells = FindStockCells(stock);
    if (cells == nullptr)
        return nullptr;
    const auto found = cells->find(columnId);
    return found == cells->end() ? nullptr : &found->second;
}

void AnalysisResults::Clear()
{
    m_maps.clear();
    m_order.clear();
}
