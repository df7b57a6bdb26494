// One initialisation answer (type 0x0101): a 20-byte head whose count is the number of
// market records m, then the records back to back. Built aside on the worker, applied on
// the owner's thread.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/MarketLoader.h"

struct BuiltInitAnswer {
    struct Record {
        MarketType type = 0;
        BuiltMarket built;
    };
    bool valid = false;           // false: m was 0 or less (or no head); nothing to apply
    int marketCount = 0;          // m
    int applied = 0;              // records accepted
    std::vector<Record> records;  // the accepted records in answer order
    CString description;          // the run-log summary
    int summaryLine = 0;          // the line number the summary is logged with
};

// Source lines the worker's log lines carry.
constexpr int kInitInvalidLine = 200;
constexpr int kInitCompleteLine = 335;
constexpr int kInitPartialLine = 342;

// Walks the answer: a record that does not fit the bytes left ends the walk; records
// refused by their contents are skipped. Reads nothing past length bytes.
BuiltInitAnswer BuildInitAnswer(const void* answer, size_t length);

// Puts the accepted records into the tables in order (application thread): numbers the
// categories of each new market group, builds the code index (codeIndex, or the minute-index
// date check without one), writes the market files, adds the virtual categories when all
// records were accepted, writes the summary to the run log, then calls keyboard.
void ApplyInitAnswer(BuiltInitAnswer& answer, const std::function<void(MarketInfo*, int)>& codeIndex,
                     const std::function<void()>& keyboard);
// The line of an answer whose market count is 0 or less.
void LogInvalidInitAnswer();
