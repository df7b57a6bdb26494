// The rows of the owner-data trade list: which trade of which book each row shows. The list asks
// for the texts of the rows it paints only, so that a whole-market result of thousands of trades
// shows at once. Rows name trades by position and are looked up again on every request, so a
// result that changed or went away since they were made yields empty rows, never freed memory.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include <vector>

class ExchStockTradesList;
struct ExchTrade;

class ExchTradeRows {
public:
    // One book's trades in stored order, or with an index outside the list those of every book
    // by date (equal dates in the books' order).
    void Build(const ExchStockTradesList& books, int index);
    void Clear() { m_rows.clear(); }
    int GetCount() const { return static_cast<int>(m_rows.size()); }
    // The row's trade in the books and its book's name; null for a row or trade not there.
    const ExchTrade* GetTrade(const ExchStockTradesList& books, int row, const char** name) const;
    // Answers LVN_GETDISPINFOA: the cell's text into the list's buffer and, for the first
    // column, the row's image; an empty cell for a row that no longer has a trade.
    void GetDispInfo(const ExchStockTradesList& books, NMLVDISPINFOA& info) const;
    // The same for LVN_GETDISPINFOW, the text turned from code page 936.
    void GetDispInfo(const ExchStockTradesList& books, NMLVDISPINFOW& info) const;
    // Answers LVN_ODFINDITEM, the list's type-ahead over the first column: the first row from
    // start on (wrapping with LVFI_WRAP) whose date text equals the text, or begins with it
    // under LVFI_PARTIAL; -1 when none does.
    int FindRow(const ExchStockTradesList& books, const char* text, UINT flags, int start) const;

private:
    struct Row {
        int32_t book;
        int32_t trade;
    };
    std::vector<Row> m_rows;
};
