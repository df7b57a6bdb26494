/*
 * Maps the rows of a virtual trade list to positions in the books and answers the list's requests
 * from that map. Build fills the map; both GetDispInfo versions and FindRow resolve a row through
 * GetTrade, so a row without a trade gives a blank cell or no match. The caller passes the books
 * in each time, and Build has to run again after they change for the rows to agree with them.
 */
#include "formulaui/backtest/ExchTradeRows.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "formulaui/backtest/ExchStockTradesList.h"

namespace {

// The widest cell but a name is a number; names are at most a few dozen bytes.
constexpr size_t kCellBytes = 128;

}  // namespace

void ExchTradeRows::Build(const ExchStockTradesList& books, int index) {
    m_rows.clear();
    const bool one = index >= 0 && index < books.GetCount();
    const int first = one ? index : 0, last = one ? index + 1 : books.GetCount();
    size_t count = 0;
    for (int b = first; b < last; ++b) count += static_cast<size_t>(books.GetAt(b)->GetTradeCount());
    try {
        // Reserving the full count up front means the loop below does not allocate; if memory runs
        // out here, the list stays empty.
        m_rows.reserve(count);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (int b = first; b < last; ++b) {
        const int trades = books.GetAt(b)->GetTradeCount();
        for (int t = 0; t < trades; ++t) m_rows.push_back({b, t});
    }
    if (one) return;
    struct Keyed {
        int32_t date;
        Row row;
    };
    // The dates are copied beside the rows so that the sort compares them without going back to
    // the books.
    std::vector<Keyed> keyed;
    try {
        keyed.reserve(m_rows.size());
    } catch (const std::bad_alloc&) {
        m_rows.clear();
        return;
    }
    for (const Row& row : m_rows) keyed.push_back({books.GetAt(row.book)->GetTrade(row.trade)->date, row});
    // The rows were pushed in book order, and the stable sort keeps it for equal dates: of two
    // trades on one day in books 0 and 3, that of book 0 comes first.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.date < b.date; });
    for (size_t i = 0; i < keyed.size(); ++i) m_rows[i] = keyed[i].row;
}

const ExchTrade* ExchTradeRows::GetTrade(const ExchStockTradesList& books, int row, const char** name) const {
    if (row < 0 || row >= GetCount()) return nullptr;
    const Row& at = m_rows[static_cast<size_t>(row)];
    const ExchStockTrades* book = books.GetAt(at.book);
    const ExchTrade* trade = book != nullptr ? book->GetTrade(at.trade) : nullptr;
    // The pointer leads into the book's own string, so it holds only while the book lives and its
    // name is unchanged. Without a trade the caller's value is left as it was.
    if (trade != nullptr && name != nullptr) *name = book->m_name.GetString();
    return trade;
}

void ExchTradeRows::GetDispInfo(const ExchStockTradesList& books, NMLVDISPINFOA& info) const {
    LVITEMA& item = info.item;
    const char* name = nullptr;
    const ExchTrade* trade = GetTrade(books, item.iItem, &name);
    if ((item.mask & LVIF_IMAGE) != 0 && item.iSubItem == 0) item.iImage = trade != nullptr ? trade->GetImage() : -1;
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
    if (trade != nullptr)
        trade->FormatCell(item.iSubItem, name, item.pszText, static_cast<size_t>(item.cchTextMax));
    else
        item.pszText[0] = '\0';
}

void ExchTradeRows::GetDispInfo(const ExchStockTradesList& books, NMLVDISPINFOW& info) const {
    LVITEMW& item = info.item;
    const char* name = nullptr;
    const ExchTrade* trade = GetTrade(books, item.iItem, &name);
    if ((item.mask & LVIF_IMAGE) != 0 && item.iSubItem == 0) item.iImage = trade != nullptr ? trade->GetImage() : -1;
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
    item.pszText[0] = L'\0';
    if (trade == nullptr) return;
    char text[kCellBytes];
    trade->FormatCell(item.iSubItem, name, text, sizeof text);
    const int n = ::MultiByteToWideChar(936, 0, text, -1, item.pszText, item.cchTextMax);
    // A return of 0, as for a buffer that is too small, does not promise a terminator, so the last
    // character is set to zero.
    if (n == 0) item.pszText[item.cchTextMax - 1] = L'\0';
}

int ExchTradeRows::FindRow(const ExchStockTradesList& books, const char* text, UINT flags, int start) const {
    const int count = GetCount();
    if (text == nullptr || count == 0 || (flags & (LVFI_STRING | LVFI_PARTIAL)) == 0) return -1;
    const size_t length = std::strlen(text);
    if (start < 0 || start >= count) start = 0;
    // With 10 rows and start 7, wrapping visits 7, 8, 9 and then 0 to 6, each row once; without
    // LVFI_WRAP the search ends after row 9.
    const int steps = (flags & LVFI_WRAP) != 0 ? count : count - start;
    for (int i = 0; i < steps; ++i) {
        const int row = (start + i) % count;
        const ExchTrade* trade = GetTrade(books, row, nullptr);
        if (trade == nullptr) continue;
        char cell[kCellBytes];
        trade->FormatCell(0, nullptr, cell, sizeof cell);
        const bool match = (flags & LVFI_PARTIAL) != 0 ? std::strncmp(cell, text, length) == 0 : std::strcmp(cell, text) == 0;
        if (match) return row;
    }
    return -1;
}
