/*
 * Hands results to the window as self-contained copies and keeps each copy alive until the window
 * is done with it. Send queues the copy, or waits for the window once a batch is full, and Flush
 * waits for whatever is left. Both then free the queue through ReleaseHandled. The queue has no
 * lock of its own.
 */
#include "chartlib/indicators/CalcNotices.h"
#include <algorithm>
#include <iterator>
#include "chartlib/indicators/FormulaCalc.h"
#include "formula/engine/FormulaMessages.h"
#include "platform/classlib/InProcessMessage.h"

CalcNotices::~CalcNotices() { Flush(); }

void CalcNotices::Send(WPARAM code, const CalcResult& result, const CalcResultDetail& detail,
                       const BarSnapshot* snapshot, bool copyTables) {
    if (!CalcWindowExists()) return;
    auto notice = std::make_unique<Notice>();
    CalcResult& copy = notice->result;
    std::copy(std::begin(result.reserved), std::end(result.reserved), copy.reserved);
    copy.matchedSoFar = result.matchedSoFar;
    copy.stock = result.stock;
    copy.count = result.count;
    copy.index = result.index;
    copy.matchedStocks.Copy(result.matchedStocks);
    copy.detail = &notice->detail;
    // The assignment brings over the caller's pointers, so the stock list and snapshot are then
    // aimed at the notice's own copies: the window may read them after Send has returned.
    notice->detail = detail;
    notice->detail.matchedStocks = &copy.matchedStocks;
    notice->detail.snapshot = nullptr;
    if (snapshot != nullptr) {
        notice->snapshot = *snapshot;
        notice->detail.snapshot = &notice->snapshot;
    }
    if (copyTables && detail.columnTables != nullptr) {
        const CPtrArray& tables = *detail.columnTables;
        notice->tables.reserve(static_cast<size_t>(tables.GetSize()));
        for (INT_PTR t = 0; t < tables.GetSize(); ++t) notice->tables.push_back(*static_cast<const ColumnTable*>(tables.GetAt(t)));
        // Addresses are taken only once the vector has its final size, because a reallocation
        // would leave the list pointing at moved tables.
        for (ColumnTable& table : notice->tables) notice->tableList.Add(&table);
        notice->detail.columnTables = &notice->tableList;
    }
    const LPARAM argument = reinterpret_cast<LPARAM>(&copy);
    // With 63 notices pending, this one is the 64th and goes by a waiting send.
    if (pending_.size() + 1 >= kBatch) {
        SendCalcMessage(code, argument);
        ReleaseHandled();
        return;  // this one has been handled as well
    }
    // A notice that was not accepted stays out of the queue, and its copy is freed on return.
    if (AfxNotifyInProcess(GetCalcState().window, g_msgCompileData, code, argument))
        pending_.push_back(std::move(notice));
}

void CalcNotices::Flush() {
    if (pending_.empty()) return;
    // Handled after every notice before it; the window does nothing with it.
    if (CalcWindowExists()) SendMessageA(GetCalcState().window, WM_NULL, 0, 0);
    ReleaseHandled();
}

void CalcNotices::ReleaseHandled() {
    if (!CalcWindowExists()) {
        // Gone meanwhile: a handler may still be reading its notice, so the copies are left.
        for (auto& notice : pending_) static_cast<void>(notice.release());
    }
    pending_.clear();
}
