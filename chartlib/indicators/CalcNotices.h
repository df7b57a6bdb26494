// The selection's per-stock results (4 and 99) handed to the requesting window without waiting
// for each: a cross-thread send costs a round trip per stock, a notice does not. Each notice
// carries its own copy of the records. Sent messages are handled in the order sent, so once a
// later send to the window has returned, every earlier notice has been handled and its copy
// is freed; every kBatch-th result is therefore sent and waited for, which also bounds how far
// the window lags behind (a stop is still answered at once).
#pragma once
#include <windows.h>
#include <memory>
#include <vector>
#include "formula/engine/BarSnapshot.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/ColumnTable.h"

class CalcNotices {
public:
    static constexpr size_t kBatch = 64;

    CalcNotices() = default;
    // Waits for the notices still pending (see Flush).
    ~CalcNotices();
    CalcNotices(const CalcNotices&) = delete;
    CalcNotices& operator=(const CalcNotices&) = delete;

    // "Compile Data" code with copies of result, its detail and snapshot, and of the detail's
    // column tables when copyTables is set; nothing when the requesting window is gone.
    void Send(WPARAM code, const CalcResult& result, const CalcResultDetail& detail, const BarSnapshot* snapshot,
              bool copyTables = false);
    // Returns once the window has handled every notice sent, and frees their copies.
    void Flush();
    size_t Pending() const { return pending_.size(); }

private:
    struct Notice {
        CalcResult result;
        CalcResultDetail detail;
        BarSnapshot snapshot;
        std::vector<ColumnTable> tables;
        CPtrArray tableList;
    };
    // Called after a send to the window has returned.
    void ReleaseHandled();

    std::vector<std::unique_ptr<Notice>> pending_;
};
