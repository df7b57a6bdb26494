// The finance records of request 0x0802 and the finance page's tables of fields, with the
// rules of the finance view that do not need a window.
#pragma once
#include <windows.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "chartlib/objects/FinanceBarItem.h"
#include "platform/classlib/String.h"
#include "shared/market/FinanceReportRecord.h"
#include "shared/market/StockKey.h"

class StockEntry;

constexpr uint16_t kFinanceRequestType = kFinanceReportRequest;
constexpr int kFinanceRequestSize = 28;
constexpr int kFinanceAnswerHead = kFinanceReportAnswerHead;
constexpr int kFinanceFieldCount = kFinanceReportFieldCount;
// The fields the finance view offers.
constexpr int kFinanceViewItems = 19;

struct FinanceField {
    const char* name;
    int32_t divisor;
    const char* unit;
};

// Field n (1..39); null outside.
const FinanceField* FinanceFieldOf(int n);
// The unit entry a figure takes for field n (divisor and the zero-padded unit text).
FinanceUnitDescriptor FinanceUnitOf(int n);
// The field shown for item index i (0..18); 0 outside.
int FinanceItemField(int index);
// The bar colour of item index i.
COLORREF FinanceBarColour(int index);

// The 28-byte request for the stock.
std::array<uint8_t, kFinanceRequestSize> BuildFinanceRequest(const StockKey& key, uint8_t sequence, uint32_t requester);

using FinanceRecords = std::vector<std::unique_ptr<FinanceReportRecord>>;
// The records of an answer of `length` bytes. The count at +16 must be positive and its
// records must lie inside the bytes received; else false and out untouched.
bool ParseFinanceAnswer(const uint8_t* packet, size_t length, FinanceRecords* out);
// The last report of every year, in order; records in ascending date order. Unchanged when
// nothing survives.
void KeepLastRecordPerYear(FinanceRecords& records);

// The view's text for a stock: "name code - 多股财务图", parts left out when empty.
CString FinanceViewText(const CString& name, const CString& code);

// The first item after a scroll code (SB_*), within 0..count-1.
int StepFinanceFirstItem(int first, UINT code, int position, int lineStep, int pageStep, int count);
