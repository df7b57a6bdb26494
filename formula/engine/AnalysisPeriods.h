// The analysis periods and comparison words that the screening, alert and back-testing tools
// fill their lists from, the period words of the formula language, and the condition text of
// a combination-condition item.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

inline constexpr int kAnalysisPeriodCount = 9;
inline constexpr int kComparisonWordCount = 6;

enum ComparisonKind : unsigned char {
    kCompareAbove = 0, kCompareBelow = 1, kCompareEqual = 2, kCompareBetween = 3,
    kCompareCrossAbove = 4, kCompareCrossBelow = 5,
    kCompareCrossAboveWithin = 6, kCompareCrossBelowWithin = 7,
    kCompareNone = 255,
};

// The name of periods 1 to 9 ("1分钟线" ... "多日线"), with the index (number - 1); any other
// number gives the empty text and index -1.
CString GetPeriodName(int period, int* index = nullptr);
// The first period whose name equals the text without regard to case; 6 (day) when none does.
int GetPeriodByName(LPCSTR text);
// Adds the nine period names in order; nothing without a box.
void FillPeriodCombo(HWND comboBox);
// MIN1, MIN5, MIN15, MIN30, MIN60, DAY, WEEK or MONTH, in any case.
bool IsPeriodWord(LPCSTR text);

// The words of comparison kinds 0 to 5; the count is 6.
const char* const* GetComparisonWords(int* count);
// "大于10", "介于10.5与20之间", "5周期后上穿20", ...; numbers are trimmed of trailing zeros.
CString FormatCondition(int kind, LPCSTR firstValue, LPCSTR secondValue);
