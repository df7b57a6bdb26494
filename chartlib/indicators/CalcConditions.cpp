/*
 * Binds a condition to its formula's lines, calculates them, tests the condition over the bars and
 * merges the matches of a group's items. BindCalcItemOperands resolves up to three operands once
 * per item, EvaluateCalcItem points the item's line views at calculated values, and
 * RunConditionKind picks the test, which reads those views and adds matches to the item.
 * Evaluation therefore has to come before the test, and CombineGroupMatches after both, as it
 * empties the items. The formulas come from a map in the shared calculation state, whose allBars
 * flag also decides between testing the last bar and testing them all.
 */
#include "chartlib/indicators/CalcConditions.h"
#include <cstdlib>
#include "chartlib/indicators/CalcGroup.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/ColumnTable.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/UnionItem.h"

namespace {

// Finds the formula under its upper-cased name and compiles it on first need. Each failure gives
// null, so a formula that is returned has a compiled body and a line map.
CExpression* FindCalcFormula(LPCSTR name, int type) {
    CExpressionMap* map = GetCalcState().formulaMaps[0];
    if (map == nullptr || name == nullptr || *name == 0) return nullptr;
    CString upper(name);
    upper.MakeUpper();
    CObject* object = nullptr;
    if (!LookupFormula(map, upper, type, object) || object == nullptr) return nullptr;
    auto* value = dynamic_cast<CValue*>(object);
    CExpression* formula = value != nullptr ? value->GetExpression() : nullptr;
    if (formula == nullptr) return nullptr;
    // Compile answers -1 for success here; any other answer rejects the formula.
    if (!formula->HasCompiledBody() && formula->Compile() != -1) return nullptr;
    // Callers use the line map without testing it again, which rests on this check.
    return formula->GetVariableMap() != nullptr ? formula : nullptr;
}

// Tries the name as written, then in upper case. An entry found by the first lookup is final, even
// if it is not a CValue and so gives null.
CValue* FindLineByName(CExpressionMap* lines, LPCSTR name) {
    if (lines == nullptr || name == nullptr || *name == 0) return nullptr;
    CObject* object = nullptr;
    if (lines->Lookup(name, object)) return dynamic_cast<CValue*>(object);
    CString upper(name);
    upper.MakeUpper();
    if (lines->Lookup(upper, object)) return dynamic_cast<CValue*>(object);
    return nullptr;
}

// The drawn lines get the next column ids and "formula.line" names (message 30 after them).
void NameLineColumns(CalcItem* item, LPCSTR formulaName, CExpressionMap* lines) {
    CalcState& calc = GetCalcState();
    const int32_t first = calc.columnCounter;
    // One slot per line in the formula's order; -1 marks a line that has no column.
    item->lineColumns.assign(static_cast<size_t>(lines->GetOrderCount()), -1);
    for (int i = 0; i < lines->GetOrderCount(); ++i) {
        auto* entry = dynamic_cast<CValue*>(lines->GetOrderAt(i));
        if (entry == nullptr || !entry->TestFlags(kValueOutputLine)) continue;
        const CString key = lines->GetKeyOf(entry);
        CString name;
        // A line DIF of formula MACD is named "MACD.DIF"; a line without a name, or called NONE,
        // is just "MACD".
        if (key.CompareNoCase("NONE") == 0 || key.IsEmpty()) name = formulaName;
        else name.Format("%s.%s", formulaName, (LPCSTR)key);
        const int32_t id = calc.columnCounter++;
        item->lineColumns[static_cast<size_t>(i)] = id;
        item->columnTable->AddName(id, name);
    }
    // The new ids run from first up to, but not including, the counter.
    SendColumnNames(item->columnTable, first, calc.columnCounter);
}

// Operand 2 or 3: a bound line, else the item's number.
double Operand(const CalcItem& item, int k, int bar, LPCSTR text) {
    // A bound line wins over the text. Without either the invalid marker comes back, which Compare
    // refuses for an operand it uses.
    if (item.bound[k] != nullptr) return item.line[k].At(bar);
    return text != nullptr && *text != 0 ? std::atof(text) : kInvalidValue;
}

int32_t DateOfBar(const CalcValue* dates, int bar) {
    return dates != nullptr ? static_cast<int32_t>(dates[bar].value) : 0;
}

// Operand 2 takes its number from m_firstValue and operand 3 from m_secondValue; operand 1 has no
// number to fall back on.
LPCSTR Text2(const CalcItem& item) { return item.condition != nullptr ? (LPCSTR)item.condition->m_firstValue : ""; }
LPCSTR Text3(const CalcItem& item) { return item.condition != nullptr ? (LPCSTR)item.condition->m_secondValue : ""; }

bool Valid(double v) { return !IsInvalidValue(v); }

using BarTest = bool (*)(const CalcItem& item, int bar);

// A comparison at one bar (or a bar and the one before it), at the last bar or at every bar.
int RunBarTest(CalcItem& item, int firstBar, int barCount, bool needsPrevious, BarTest test) {
    const CalcValue* dates = GetCalcDateSeries();
    const bool allBars = GetCalcState().allBars != 0;
    int matches = 0;
    // A crossing reads the bar before, so bar 0 cannot be tested: five bars from firstBar 0 are
    // tested at 1 to 4.
    const int minimum = needsPrevious ? 1 : 0;
    if (!allBars) {
        const int bar = barCount - 1;
        // With no bars the index is -1, which this test turns away as well.
        if (bar < minimum || bar < firstBar) return 0;
        if (!test(item, bar)) return 0;
        item.AddMatch(DateOfBar(dates, bar), bar);
        return 1;
    }
    for (int bar = firstBar > minimum ? firstBar : minimum; bar < barCount; ++bar)
        if (test(item, bar)) {
            item.AddMatch(DateOfBar(dates, bar), bar);
            ++matches;
        }
    return matches;
}

// a and b must be valid for every kind, while c matters for kind 3 alone; the crossing tests can
// therefore pass 0 for it.
bool Compare(int kind, double a, double b, double c) {
    if (!Valid(a) || !Valid(b)) return false;
    switch (kind) {
    case 0: return a > b;
    case 1: return a < b;
    case 2: return a == b;
    case 3: {
        if (!Valid(c)) return false;
        // The two bounds may come in either order and are themselves excluded: with 20 and 10, a
        // value of 15 passes while 10 and 20 do not.
        const double low = b < c ? b : c, high = b < c ? c : b;
        return a > low && a < high;
    }
    default: return false;
    }
}

// The kind is a template argument so that the function still fits BarTest, which has no room for
// it.
template <int Kind>
bool CompareAt(const CalcItem& item, int bar) {
    return Compare(Kind, item.line[0].At(bar), Operand(item, 1, bar, Text2(item)), Operand(item, 2, bar, Text3(item)));
}

// A data field's value against the item's numbers.
int CompareField(CalcItem& item, int kind, LPCSTR valueText) {
    if (valueText == nullptr || *valueText == 0) return 0;
    const double value = std::atof(valueText);
    const LPCSTR t2 = Text2(item), t3 = Text3(item);
    // Only the numbers in the texts are used here, never a bound line. An empty text becomes the
    // invalid marker, so a needed operand that is missing gives no match.
    if (!Compare(kind, value, *t2 ? std::atof(t2) : kInvalidValue, *t3 ? std::atof(t3) : kInvalidValue)) return 0;
    // A data field belongs to no bar, so date and index are both -1.
    item.AddMatch(-1, -1);
    return 1;
}

template <int Kind>
int CompareKind(CalcItem& item, int firstBar, int barCount, LPCSTR valueText) {
    try {
        // A data field is compared once through its text, before the line check, because it needs
        // no line.
        if (item.IsDataField()) return CompareField(item, Kind, valueText);
        if (!item.line[0].Exists()) return 0;
        return RunBarTest(item, firstBar, barCount, false, &CompareAt<Kind>);
    } catch (...) {
        return 0;
    }
}

bool CrossUpAt(const CalcItem& item, int bar) {
    const double a0 = item.line[0].At(bar - 1), b0 = Operand(item, 1, bar - 1, Text2(item));
    const double a1 = item.line[0].At(bar), b1 = Operand(item, 1, bar, Text2(item));
    // Strictly below before and strictly above now: against a line at 10, a move from 9 to 11
    // crosses, while 10 to 11 does not.
    return Compare(1, a0, b0, 0) && Compare(0, a1, b1, 0);
}

bool CrossDownAt(const CalcItem& item, int bar) {
    const double a0 = item.line[0].At(bar - 1), b0 = Operand(item, 1, bar - 1, Text2(item));
    const double a1 = item.line[0].At(bar), b1 = Operand(item, 1, bar, Text2(item));
    return Compare(0, a0, b0, 0) && Compare(1, a1, b1, 0);
}

bool TrueAt(const LineView& view, int bar) {
    const double v = view.At(bar);
    // Any valid value other than zero counts as true, negative ones included.
    return Valid(v) && v != 0.0;
}

bool FirstLineTrue(const CalcItem& item, int bar) { return TrueAt(item.line[0], bar); }

int LineTrueKind(CalcItem& item, int firstBar, int barCount) {
    try {
        if (item.IsDataField() || !item.line[0].Exists()) return 0;
        return RunBarTest(item, firstBar, barCount, false, &FirstLineTrue);
    } catch (...) {
        return 0;
    }
}

}  // namespace

int CondGreater(CalcItem& item, int firstBar, int barCount, LPCSTR valueText) {
    return CompareKind<0>(item, firstBar, barCount, valueText);
}
int CondLess(CalcItem& item, int firstBar, int barCount, LPCSTR valueText) {
    return CompareKind<1>(item, firstBar, barCount, valueText);
}
int CondEqual(CalcItem& item, int firstBar, int barCount, LPCSTR valueText) {
    return CompareKind<2>(item, firstBar, barCount, valueText);
}
int CondBetween(CalcItem& item, int firstBar, int barCount, LPCSTR valueText) {
    return CompareKind<3>(item, firstBar, barCount, valueText);
}

int CondCrossUp(CalcItem& item, int firstBar, int barCount, LPCSTR) {
    try {
        if (item.IsDataField() || !item.line[0].Exists()) return 0;
        // True asks for a previous bar, which keeps bar - 1 from going below 0.
        return RunBarTest(item, firstBar, barCount, true, &CrossUpAt);
    } catch (...) {
        return 0;
    }
}

int CondCrossDown(CalcItem& item, int firstBar, int barCount, LPCSTR) {
    try {
        if (item.IsDataField() || !item.line[0].Exists()) return 0;
        return RunBarTest(item, firstBar, barCount, true, &CrossDownAt);
    } catch (...) {
        return 0;
    }
}

int CondFormulaTrue(CalcItem& item, int firstBar, int barCount, LPCSTR) { return LineTrueKind(item, firstBar, barCount); }

int CondColourKLine(CalcItem& item, int firstBar, int barCount, LPCSTR) { return LineTrueKind(item, firstBar, barCount); }

int CondTradeSignal(CalcItem& item, int firstBar, int barCount, LPCSTR) {
    try {
        if (item.IsDataField()) return 0;
        const CalcValue* dates = GetCalcDateSeries();
        int matches = 0;
        auto test = [&](int bar, bool once) {
            // Looks at the first two lines. In an all-bars run both can add a match for the same
            // bar; in the last-bar run the first hit ends the test.
            for (int k = 0; k < 2; ++k)
                if (TrueAt(item.line[k], bar)) {
                    item.AddMatch(DateOfBar(dates, bar), bar);
                    ++matches;
                    if (once) return;
                }
        };
        if (GetCalcState().allBars == 0) {
            // An empty range, or a last bar before firstBar, is not tested.
            if (barCount - 1 >= firstBar && barCount > 0) test(barCount - 1, true);
            return matches > 0 ? 1 : 0;
        }
        for (int bar = firstBar; bar < barCount; ++bar) test(bar, false);
        return matches;
    } catch (...) {
        return 0;
    }
}

int RunConditionKind(CalcItem& item, int firstBar, int barCount, LPCSTR valueText) {
    using Kind = int (*)(CalcItem&, int, int, LPCSTR);
    // Indexed by the condition's comparison code; codes 6 and 7 have no test and answer 0.
    static const Kind kinds[11] = {&CondGreater,  &CondLess,        &CondEqual,       &CondBetween,
                                   &CondCrossUp,  &CondCrossDown,   nullptr,          nullptr,
                                   &CondFormulaTrue, &CondTradeSignal, &CondColourKLine};
    // An item without a condition gets 255, which the range check turns into no match before the
    // table is indexed.
    const int flag = item.condition != nullptr ? item.condition->m_comparison : 255;
    if (flag < 0 || flag > 10 || kinds[flag] == nullptr) return 0;
    return kinds[flag](item, firstBar, barCount, valueText);
}

CValue* BindCalcItemLine(CalcItem* item, LPCSTR lineName, LPCSTR formulaName, int formulaType, int options, int) {
    if (item == nullptr) return nullptr;
    CExpression* formula = FindCalcFormula(formulaName, formulaType);
    if (formula == nullptr) return nullptr;
    // Set as soon as the formula is found, even if the named line then is not, so a set formula
    // does not prove a bound line.
    item->formula = formula;
    CExpressionMap* lines = formula->GetVariableMap();
    const int count = lines->GetOrderCount();
    if (count > 0) item->TruncateLines(count);
    if ((options & kBindNameColumns) != 0 && item->columnTable != nullptr) NameLineColumns(item, formulaName, lines);
    if (lineName != nullptr && *lineName != 0) return FindLineByName(lines, lineName);
    // Without a line name the formula's last line is taken, the one EvaluateLastBars can serve.
    return count > 0 ? dynamic_cast<CValue*>(lines->GetOrderAt(count - 1)) : nullptr;
}

bool BindCalcItemOperands(CalcItem* item, LPCSTR formulaName, int formulaType, LPCSTR text1, LPCSTR text2,
                          LPCSTR text3) {
    // Bound once per item. The flag is set after a failure too, so later calls repeat the answer
    // without looking the formula up again.
    if (item->boundFlag == 0) {
        // Only the first operand asks for column names; asking for the others too would hand out
        // new ids for the same lines.
        item->bound[0] = BindCalcItemLine(item, text1, formulaName, formulaType, kBindNameColumns, 0);
        // A number in text 2 or 3 stays a number: only a line's name binds these two.
        item->bound[1] = text2 != nullptr && *text2 != 0 ? BindCalcItemLine(item, text2, formulaName, formulaType, 0, 0)
                                                         : nullptr;
        item->bound[2] = text3 != nullptr && *text3 != 0 ? BindCalcItemLine(item, text3, formulaName, formulaType, 0, 0)
                                                         : nullptr;
        item->boundFlag = 1;
    }
    // The first operand alone is required, since the other two may be plain numbers.
    return item->bound[0] != nullptr;
}

namespace {

// The last-bar run: only the formula's last line is read, so only its last two bars are
// computed. False when the engine's plan gives way (or no bar came out).
bool EvaluateLastBars(CalcItem* item, CExpressionMap* lines) {
    const int count = lines->GetOrderCount();
    CValue* last = count > 0 ? dynamic_cast<CValue*>(lines->GetOrderAt(count - 1)) : nullptr;
    // An operand bound to an earlier line needs values this run does not compute, so the caller
    // has to calculate all lines.
    for (CValue* bound : item->bound)
        if (bound != nullptr && bound != last) return false;
    int32_t elements = 0;
    item->tailValues[0] = item->tailValues[1] = kInvalidValue;
    // The whole formula planned across its lines; where a plan gives way the engine itself
    // calculates every line over every bar. It answers the line's element count; the values
    // are its last (at most two) elements.
    if (item->formula->CalculateLastBars(2, item->tailValues, &elements) != 1 || elements <= 0) return false;
    // With 250 elements, 2 are kept and the tail starts at bar 248; with a single element, 1 is
    // kept and it starts at 0. Two bars are enough for a crossing, which reads a bar and the one
    // before it.
    const int32_t kept = elements < 2 ? elements : 2;
    NoteCalcLastBarsRun();
    for (int k = 0; k < 3; ++k)
        if (item->bound[k] != nullptr) {
            // The views point into the item's own array, so they stay good only while the item
            // lives and until its next evaluation.
            item->line[k].tail = item->tailValues;
            item->line[k].tailCount = kept;
            item->line[k].tailStart = elements - kept;
        }
    return true;
}

}  // namespace

// Answers the index of the last bar, barCount - 1, or -1 when the first operand could not be bound
// or there are no bars. The matches are not found here but by RunConditionKind afterwards.
int EvaluateCalcItem(LPCSTR formulaName, int formulaType, LPCSTR text1, LPCSTR text2, LPCSTR text3, CalcItem* item,
                     int, int barCount, int lastBarsOnly) {
    if (item == nullptr || !BindCalcItemOperands(item, formulaName, formulaType, text1, text2, text3) ||
        item->formula == nullptr)
        return -1;
    CExpressionMap* lines = item->formula->GetVariableMap();
    item->EnsureLines(barCount);
    // A column table needs a value from each drawn line, not just the last one, so it rules the
    // short run out. When the short run gives way, the full calculation below takes over.
    if (lastBarsOnly && item->columnTable == nullptr && EvaluateLastBars(item, lines))
        return barCount - 1 >= 0 ? barCount - 1 : -1;
    for (int i = 0; i < lines->GetOrderCount() && i < item->LineCount(); ++i) {
        auto* entry = dynamic_cast<CValue*>(lines->GetOrderAt(i));
        IndicatorLine* record = item->GetLine(i);
        if (entry == nullptr || record == nullptr) continue;
        entry->Calculate(record, 0, 0, nullptr);
        // The view is taken after the calculation, from the elements and count that it left. There
        // is no early exit because one line may serve several operands.
        for (int k = 0; k < 3; ++k)
            if (item->bound[k] == entry) item->line[k] = LineView{record->elements, record->count};
        const size_t index = static_cast<size_t>(i);
        if (item->columnTable != nullptr && entry->TestFlags(kValueOutputLine) && index < item->lineColumns.size() &&
            item->lineColumns[index] >= 0)
            for (int bar = record->count - 1; bar >= 0; --bar)
                if (Valid(record->elements[bar].value)) {
                    // The search runs backwards, so the table gets the latest valid value: if the
                    // last two bars are invalid, the third from the end is stored.
                    item->columnTable->SetValue(item->lineColumns[index], record->elements[bar].value);
                    break;
                }
    }
    // The item's line records outlive this call but not the run: no line of the shared formula
    // may keep pointing at them.
    for (int i = 0; i < lines->GetOrderCount(); ++i) {
        auto* entry = dynamic_cast<CExpValue*>(lines->GetOrderAt(i));
        if (entry != nullptr && entry->TestFlags(kValueFormulaRef) && !entry->TestFlags(kValueCondition))
            entry->GetLastCalculation()->Clear();
    }
    return barCount - 1 >= 0 ? barCount - 1 : -1;
}

bool KeepsMatchDate(const CalcGroup& group, const CalcItem& item, const CalcMatch& match, bool allBars) {
    // Matches that belong to no bar have no date to test and are kept.
    if (item.IsDataField() || !match.IsBar()) return true;
    // In a last-bar run a span of 0 means no date limit; an all-bars run applies the limit
    // whatever the span.
    if (group.daySpan == 0 && !allBars) return true;
    const int32_t start = PackedDateLessDays(group.endDate, group.daySpan);
    // Both ends of the range are included.
    return match.date >= start && match.date <= group.endDate;
}

// A match without a bar fits any date, so a data field's match can pair with each bar of another
// item. The answer points into the list and is good until that list changes.
const CalcMatch* FindMatchByDate(const CalcMatch& match, const std::vector<CalcMatch>& list) {
    for (const CalcMatch& m : list)
        if (m.date == match.date || !m.IsBar()) return &m;
    return nullptr;
}

void CombineGroupMatches(CalcGroup& group) {
    const bool allBars = GetCalcState().allBars != 0;
    const int n = static_cast<int>(group.items.size());
    if (group.allFlag == 0) {
        // Any-of group: items from last to first, and each item's matches from its last to its
        // first. Equal dates from two items are both kept. firstMatchItem remembers the item that
        // gave the first kept match.
        for (int i = n - 1; i >= 0; --i) {
            CalcItem& item = *group.items[static_cast<size_t>(i)];
            for (auto it = item.matches.rbegin(); it != item.matches.rend(); ++it)
                if (KeepsMatchDate(group, item, *it, allBars)) {
                    if (group.matches.empty()) group.firstMatchItem = &item;
                    group.matches.push_back(*it);
                }
            item.matches.clear();
        }
        return;
    }
    int reference = -1;
    int32_t previousCount = 2147483647;
    bool everyItemMatched = true;
    for (int i = n - 1; i >= 0; --i) {
        const CalcItem& item = *group.items[static_cast<size_t>(i)];
        // One item without a match settles an all-of group, so the remaining items are not looked
        // at.
        if (item.matches.empty()) {
            everyItemMatched = false;
            break;
        }
        const int32_t count = static_cast<int32_t>(item.matches.size());
        // The reference item is the one whose dates the others are checked against. Its count is
        // compared with that of the item visited just before: counts of 5, 3 and 4 from the end
        // move the reference to the 5, then to the 3, where it stays.
        if (item.matches.front().IsBar() && count < previousCount) reference = i;
        previousCount = count;
    }
    if (everyItemMatched && n > 0) {
        // No item has a bar match in front, as when all are data fields, so the first item serves.
        if (reference < 0) reference = 0;
        CalcItem& ref = *group.items[static_cast<size_t>(reference)];
        for (auto it = ref.matches.rbegin(); it != ref.matches.rend(); ++it) {
            bool everyOther = true;
            for (int i = 0; i < n && everyOther; ++i)
                if (i != reference && FindMatchByDate(*it, group.items[static_cast<size_t>(i)]->matches) == nullptr)
                    everyOther = false;
            // Only the reference's match is stored, so a date shared by three items appears once
            // for each reference match and not three times.
            if (everyOther && KeepsMatchDate(group, ref, *it, allBars)) {
                if (group.matches.empty()) group.firstMatchItem = &ref;
                group.matches.push_back(*it);
            }
        }
    }
    // Done whether or not the group matched, so the next evaluation starts with empty items.
    for (auto& item : group.items) item->matches.clear();
}

// The window begins the group's day span before the date of m0 and ends at the group's end date,
// both included. CountAlertHits passes the later group here with the lead group's first match as
// m0. A match without a bar on either side is outside.
bool IsMatchInGroupWindow(const CalcGroup& group, const CalcMatch& m0, const CalcMatch& m) {
    if (!m.IsBar() || !m0.IsBar()) return false;
    const int32_t from = PackedDateLessDays(m0.date, group.daySpan);
    return m.date >= from && m.date <= group.endDate;
}

void DescribeConditionItem(CString& out, UnionItem* condition) {
    out.Empty();
    if (condition == nullptr) return;
    LPCSTR label = "";
    // Only the low byte selects the label, so 0x102 is read as 2. An unknown kind is still
    // described, with an empty label.
    switch (condition->m_formulaKind & 0xFF) {
    case 1: label = "技术指标"; break;
    case 2: label = "条件选股"; break;
    case 4: label = "交易系统"; break;
    case 8: label = "五彩Ｋ线"; break;
    default: break;
    }
    condition->Describe(out, label);
}

void DescribeConditions(CString& out, const CPtrArray& groups) {
    out.Empty();
    for (INT_PTR g = 0; g < groups.GetSize(); ++g) {
        auto* group = static_cast<CalcGroup*>(groups.GetAt(g));
        // A null entry is skipped but keeps its number: with the second of three entries null, the
        // groups are headed 1 and 3.
        if (group == nullptr) continue;
        CString line;
        line.Format("%i.%s\r\n", static_cast<int>(g + 1), group->allFlag ? "下列条件同时成立" : "下列条件之一成立");
        out += line;
        for (size_t j = 0; j < group->items.size(); ++j) {
            CString text;
            DescribeConditionItem(text, group->items[j]->condition);
            // Group and item are both counted from one, so the second item of the first group
            // starts with "1.2".
            line.Format("%i.%i%s\r\n", static_cast<int>(g + 1), static_cast<int>(j + 1), (LPCSTR)text);
            out += line;
        }
    }
}
