/*
 * Owns the trade books of a run and finds, copies, stores and lists them. Books are allocated one
 * by one, so pointers to them survive the growth of the list until RemoveAll, CopyFrom or loading
 * frees them. For display, ExchTradeRows settles the order of the trades and this code either
 * fills the rows or only sets their number.
 */
#include "formulaui/backtest/ExchStockTradesList.h"
#include <cstring>
#include <new>
#include "formulaui/backtest/ExchArchiveBounds.h"
#include "formulaui/backtest/ExchTradeRows.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ListCtrl.h"

namespace {

// The least a stored book takes: run-wide values, code, market, empty name, figures, count.
constexpr uint64_t kMinStoredBook = 4 + 8 + 4 + 8 + 7 + 2 + 1 + 4 + 8 + 16 + 28 + 8 + 4 + 16 + 4;

}  // namespace

ExchStockTrades* ExchStockTradesList::Add(std::unique_ptr<ExchStockTrades> book) {
    if (book == nullptr) return nullptr;
    try {
        m_books.push_back(std::move(book));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_books.back().get();
}

ExchStockTrades* ExchStockTradesList::GetAt(int index) const {
    return index >= 0 && index < GetCount() ? m_books[static_cast<size_t>(index)].get() : nullptr;
}

ExchStockTrades* ExchStockTradesList::GetLast() const { return m_books.empty() ? nullptr : m_books.back().get(); }

ExchStockTrades* ExchStockTradesList::FindByCode(const StockKey* key) const {
    if (key == nullptr) return nullptr;
    // The codes as texts (up to a terminator within their bytes), compared in place: the
    // whole-market model looks books up on every bar of every security.
    const size_t width = sizeof key->code;
    const void* end = std::memchr(key->code, 0, width);
    // A code that fills all its bytes has no terminator, and its length is then the full width.
    const size_t length = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - key->code) : width;
    for (const auto& book : m_books) {
        const StockKey& other = book->m_key;
        if (other.type != key->type || std::memcmp(other.code, key->code, length) != 0) continue;
        // The other code has to end at the same place, or 60000 would match 600001.
        if (length == width || other.code[length] == '\0') return book.get();
    }
    return nullptr;
}

void ExchStockTradesList::CopyFrom(const ExchStockTradesList& other) {
    if (&other == this) return;
    RemoveAll();
    for (const auto& book : other.m_books) {
        std::unique_ptr<ExchStockTrades> copy(new (std::nothrow) ExchStockTrades());
        // A book that finds no memory here is left out and the rest are still copied.
        if (copy == nullptr) continue;
        copy->CopyFrom(*book);
        Add(std::move(copy));
    }
}

void ExchStockTradesList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_books.size());
        for (const auto& book : m_books) book->Serialize(ar);
        return;
    }
    RemoveAll();
    // The smallest stored book comes to 122 bytes; kMinStoredBook has to follow any change in what
    // ExchStockTrades::Serialize writes.
    const int32_t count = ReadArchiveCount(ar, kMinStoredBook);
    m_books.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto book = std::make_unique<ExchStockTrades>();
        book->Serialize(ar);
        Add(std::move(book));
    }
}

void ExchStockTradesList::FillTradeList(CListCtrl& list, int index, ExchTradeRows* rows) const {
    // Emptied before Build changes the rows from which an owner-data list is answered.
    list.DeleteAllItems();
    ExchTradeRows own;
    ExchTradeRows& order = rows != nullptr ? *rows : own;
    order.Build(*this, index);
    if ((list.GetStyle() & LVS_OWNERDATA) != 0) {
        // The count covers rows the caller keeps; the local ones are gone on return, so without
        // rows the list stays empty.
        if (rows != nullptr) list.SetItemCountEx(order.GetCount(), 0);
    } else {
        for (int row = 0; row < order.GetCount(); ++row) {
            const char* name = nullptr;
            if (const ExchTrade* trade = order.GetTrade(*this, row, &name)) trade->FillRow(list, name);
        }
    }
    list.SetSelectionMark(0);
}
