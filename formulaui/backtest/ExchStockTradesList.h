// The trade books of one run, one per security in the order the engine first met it.
#pragma once
#include <memory>
#include <vector>
#include "formulaui/backtest/ExchStockTrades.h"

class CArchive;
class CListCtrl;
class ExchTradeRows;

class ExchStockTradesList {
public:
    ExchStockTradesList() = default;
    ExchStockTradesList(const ExchStockTradesList&) = delete;
    ExchStockTradesList& operator=(const ExchStockTradesList&) = delete;

    // Takes the book; the stored one, or null without memory.
    ExchStockTrades* Add(std::unique_ptr<ExchStockTrades> book);
    int GetCount() const { return static_cast<int>(m_books.size()); }
    ExchStockTrades* GetAt(int index) const;
    ExchStockTrades* GetLast() const;
    // The book of the security: market and code both, so that SH 000001 and SZ 000001 keep
    // books of their own. Null when none matches or no key is given.
    ExchStockTrades* FindByCode(const StockKey* key) const;
    void RemoveAll() { m_books.clear(); }
    void CopyFrom(const ExchStockTradesList& other);
    // The count, then each book; loading clears the list first.
    void Serialize(CArchive& ar);
    // One book's trades in stored order, or with an index outside the list those of every book
    // sorted by date; the selection mark on row 0. An owner-data list (LVS_OWNERDATA) only gets
    // the row count: its owner answers its texts from the rows, which must then be given.
    void FillTradeList(CListCtrl& list, int index, ExchTradeRows* rows = nullptr) const;

    std::vector<std::unique_ptr<ExchStockTrades>> m_books;
};
