/*
 * Maps period numbers, which start at 1, to a zero-based name table and back, and builds condition
 * text from number strings. Both lookups and the combo box read the same table, so its order fixes
 * each period's number and its place in the list.
 */
#include "formula/engine/AnalysisPeriods.h"
#include <cstdlib>
#include "formula/engine/Expression.h"

namespace {

const char* const kPeriodNames[kAnalysisPeriodCount] = {
    "1分钟线", "5分钟线", "15分钟线", "30分钟线", "60分钟线", "日线", "周线", "月线", "多日线",
};
// Counted from 1, so this is the entry at index 5; null and unmatched names end up here.
constexpr int kDefaultPeriod = 6;

const char* const kPeriodWords[] = {"MIN1", "MIN5", "MIN15", "MIN30", "MIN60", "DAY", "WEEK", "MONTH"};

// Indexed directly by comparison kinds 0 to 5, so the order must follow ComparisonKind.
const char* const kComparisonWords[kComparisonWordCount] = {"大于", "小于", "等于", "介于", "上穿", "下破"};

// The kinds that count periods have no word of their own; their text starts with none.
constexpr char kWithinLeadingText[] = "";

CString Trimmed(LPCSTR value) { return TrimNumberText(CString(value != nullptr ? value : "")); }

}  // namespace

CString GetPeriodName(int period, int* index) {
    bool known = period >= 1 && period <= kAnalysisPeriodCount;
    if (index != nullptr) *index = known ? period - 1 : -1;
    return known ? CString(kPeriodNames[period - 1]) : CString();
}

int GetPeriodByName(LPCSTR text) {
    CString name(text != nullptr ? text : "");
    for (int i = 0; i < kAnalysisPeriodCount; ++i)
        if (name.CompareNoCase(kPeriodNames[i]) == 0) return i + 1;
    return kDefaultPeriod;
}

void FillPeriodCombo(HWND comboBox) {
    if (comboBox == nullptr || !IsWindow(comboBox)) return;
    // Rows are appended without clearing, so row n stands for period n + 1 only in a box that
    // starts empty and does not sort.
    for (const char* name : kPeriodNames) SendMessageA(comboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

bool IsPeriodWord(LPCSTR text) {
    if (text == nullptr) return false;
    CString word(text);
    for (const char* w : kPeriodWords)
        if (word.CompareNoCase(w) == 0) return true;
    return false;
}

const char* const* GetComparisonWords(int* count) {
    if (count != nullptr) *count = kComparisonWordCount;
    return kComparisonWords;
}

CString FormatCondition(int kind, LPCSTR firstValue, LPCSTR secondValue) {
    CString text;
    switch (kind) {
        case kCompareAbove: case kCompareBelow: case kCompareEqual: case kCompareCrossAbove: case kCompareCrossBelow:
            text.Format("%s%s", kComparisonWords[kind], (LPCSTR)Trimmed(firstValue));
            break;
        case kCompareBetween:
            text.Format("%s%s与%s之间", kComparisonWords[kind], (LPCSTR)Trimmed(firstValue), (LPCSTR)Trimmed(secondValue));
            break;
        // Here the first value is the number of periods, cut to a whole number by atoi (null gives
        // 0), and the second is the level crossed.
        case kCompareCrossAboveWithin:
        case kCompareCrossBelowWithin:
            text.Format(kind == kCompareCrossAboveWithin ? "%s%i周期后上穿%s" : "%s%i周期后下破%s", kWithinLeadingText,
                        std::atoi(firstValue != nullptr ? firstValue : ""), (LPCSTR)Trimmed(secondValue));
            break;
        // Any other kind, kCompareNone included, leaves the text empty.
        default:
            break;
    }
    return text;
}
