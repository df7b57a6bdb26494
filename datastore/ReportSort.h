// Sort values of report columns for the local sorted report answer, and the sorts that
// order row indexes by them.
#pragma once
#include <cstdint>
#include <vector>
#include "datastore/ReportRow.h"

constexpr int32_t kSortDefaultAscending = 2147483647;
constexpr int32_t kSortDefaultDescending = -2147483647 - 1;

// Writes values[firstRow .. firstRow + rowCount - 1] for the rows of those positions; a row
// whose value cannot be computed gets defaultValue, and values that do not fit 32 bits are
// clamped. 1 when values were written, 0 for a column without sort values (values untouched).
// The selector and key list are accepted for the caller's sake and not used.
int GetReportSortValues(int columnId, int firstRow, int rowCount, uint16_t selector,
                        const ReportRow* rows, int32_t* values, const void* keyList,
                        int32_t defaultValue);

// The stock's circulating lots (circulating) or earnings per share from its finance data;
// 0 without finance data or for the invalid value.
double StockFinanceValue(const StockKey& key, bool circulating);

// Reorder positions low to high of indexes and values together, by value.
void SortRowsDescending(int low, int high, uint16_t* indexes, int32_t* values);
void SortRowsAscending(int low, int high, uint16_t* indexes, int32_t* values);

// The sorted report's row order: the positions of rows (count of them) by their value of the
// column, descending or ascending, rows without a value last. Empty when the column has no
// sort values or there are no rows (or more than 16-bit indexes can hold).
std::vector<uint16_t> SortReportRows(int columnId, uint16_t selector, const ReportRow* rows, int count,
                                     bool descending);
