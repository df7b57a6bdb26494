// The combo boxes with which the screening dialogs build one condition: the comparisons, the
// output lines of a formula, the financial fields and the other lines as compared values.
#pragma once
#include <windows.h>

class CExpression;

inline constexpr char kFirstLineName[] = "第1条指标线";
inline constexpr int kFinanceFieldSelected = 11151;

// The first count comparison words, the first one selected.
void FillComparisonCombo(HWND box, int count);
// The formula's output lines in order ("第%i条指标线" for an unnamed one, "第1条指标线" when it
// has none), the last one selected. A formula without a compiled body is compiled for this only.
void FillFormulaLineCombo(HWND box, CExpression* formula);
// The fields of "股本数据" and "财务数据" (each with its id as item data, six ids left out), with
// quote fields a separator (data -1) and those of "股票行情字段"; 11151 selected when listed.
void FillFinanceFieldCombo(HWND box, bool withQuoteFields);
// Every line but the selected one into both value combos, which are emptied first.
void FillOtherLines(HWND line, HWND first, HWND second);
