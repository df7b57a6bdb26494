// Conditions over a formula's lines: binding an item's operands, calculating them for the
// current stock, the condition kinds, and combining the matches within and across groups.
#pragma once
#include <cstdint>
#include <vector>
#include "chartlib/indicators/CalcMatch.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"

class CValue;
class CalcGroup;
class CalcItem;

// Option bit of BindCalcItemLine: give the drawn lines result-column names.
constexpr int kBindNameColumns = 1;

// Calculates the item's formula over the bars in the calculation data source. With lastBarsOnly
// (a last-bar condition over the last formula line) only the last bars are computed when the
// engine can plan it. The last bar index, or -1 when operand 1 could not be bound.
int EvaluateCalcItem(LPCSTR formulaName, int formulaType, LPCSTR text1, LPCSTR text2, LPCSTR text3, CalcItem* item,
                     int firstBar, int barCount, int lastBarsOnly);
// Binds the three operands once (operand 1 falls back to the last line); false without operand 1.
bool BindCalcItemOperands(CalcItem* item, LPCSTR formulaName, int formulaType, LPCSTR text1, LPCSTR text2,
                          LPCSTR text3);
// The formula's line expression of the name, or its last line when the name is empty; null when
// the formula is unknown or the name names no line.
CValue* BindCalcItemLine(CalcItem* item, LPCSTR lineName, LPCSTR formulaName, int formulaType, int options,
                         int value);

// The condition kind of the item's flag byte over bars [firstBar, barCount) (all-bars mode) or
// at the last bar; for a data field valueText holds its value. The number of matches added.
int RunConditionKind(CalcItem& item, int firstBar, int barCount, LPCSTR valueText);
int CondGreater(CalcItem& item, int firstBar, int barCount, LPCSTR valueText);
int CondLess(CalcItem& item, int firstBar, int barCount, LPCSTR valueText);
int CondEqual(CalcItem& item, int firstBar, int barCount, LPCSTR valueText);
int CondBetween(CalcItem& item, int firstBar, int barCount, LPCSTR valueText);
int CondCrossUp(CalcItem& item, int firstBar, int barCount, LPCSTR valueText);
int CondCrossDown(CalcItem& item, int firstBar, int barCount, LPCSTR valueText);
int CondFormulaTrue(CalcItem& item, int firstBar, int barCount, LPCSTR valueText);
int CondTradeSignal(CalcItem& item, int firstBar, int barCount, LPCSTR valueText);
int CondColourKLine(CalcItem& item, int firstBar, int barCount, LPCSTR valueText);

// The date rule of a group's matches: a data field's match, any match without a day span in
// last-bar mode, else a date from the group's end date less its day span up to its end date.
bool KeepsMatchDate(const CalcGroup& group, const CalcItem& item, const CalcMatch& match, bool allBars);
void CombineGroupMatches(CalcGroup& group);
// True when m's date lies from m0's date less the group's day span up to the group's end date.
bool IsMatchInGroupWindow(const CalcGroup& group, const CalcMatch& m0, const CalcMatch& m);
// The match of the same date in the list, or a data field's {-1, -1}; null when there is none.
const CalcMatch* FindMatchByDate(const CalcMatch& match, const std::vector<CalcMatch>& list);
// An item's own description under the label of its formula type; empty for null.
void DescribeConditionItem(CString& out, class UnionItem* condition);
// The text of the conditions of every group.
void DescribeConditions(CString& out, const CPtrArray& groups);
