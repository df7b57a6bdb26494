// The main program's record of one calculated line of an indicator: its elements, name, style
// and colour. The elements and the text object are made and released through the host services.
#pragma once
#include <cstdint>
#include "formula/engine/CalcValue.h"
#include "platform/classlib/String.h"

struct IndicatorLine {
    int32_t firstWord = 0;
    CString name;
    CalcValue* elements = nullptr;  // kind 4
    int32_t count = 0;
    int16_t attribute4 = 0;         // bit 0: drawn in pixels of the plot rectangle
    uint32_t flags = 0;             // the calculated series' drawing flag 0x100 is ORed in
    // The line's colour item: id, colour, pen style, pen width, name.
    int16_t styleId = -1;
    uint32_t color = 0x00FFFFFF;
    int32_t penStyle = 0;
    int32_t penWidth = 0;
    CString styleName;
    CalcValue min;                  // of the last range; invalid at construction
    CalcValue max;
    int32_t int32_68 = 0;
    int32_t int32_72 = 0;
    int32_t int32_76 = -1;
    CString* text = nullptr;        // kind 5

    IndicatorLine() = default;
    IndicatorLine(const IndicatorLine&) = delete;
    IndicatorLine& operator=(const IndicatorLine&) = delete;
    ~IndicatorLine();
    // A line is made and dropped for every line of every calculation: the thread keeps a few
    // records for the next ones instead of a trip through the heap each.
    static void* operator new(size_t size);
    static void operator delete(void* record, size_t size);

    bool IsEmpty() const { return elements == nullptr; }
    // count <= 0 releases the array; a count other than the known one (or no array) gets a new
    // array; then every double becomes the invalid value.
    void SetElements(int32_t newCount, int32_t knownCount);
    uint32_t TestFlags(uint32_t bits) const { return flags & bits; }
    void AddFlags(uint32_t bits) { flags |= bits; }
    void RemoveFlags(uint32_t bits) { flags &= ~bits; }
    void ReleaseElements();
    // For a line the engine made and never handed over: only this library wrote its elements, so
    // their attachments are searched for only while it holds any.
    void ReleaseOwnElements();
    void ReleaseText();
    void SetText(LPCSTR value);
    // The element truncated toward zero; 0 without an array or for the invalid value.
    int32_t ValueAt(int32_t index) const;
    // min to the no-minimum mark, max to the no-maximum mark.
    void ResetExtremes();
};

class CExpression;
struct LastCalculation;
class FormulaSeries;
class FollowingLine;

// Calculates the formula's compiled tree into the line over bars [firstBar, endBar) (a full
// calculation when the line is empty and both are 0). 1, or 0 without a line, with a negative
// first bar or without a compiled tree.
// A follow request (FollowingLine) is armed for the tree's result while it is evaluated.
int CalculateFormulaLine(CExpression* formula, IndicatorLine* line, int firstBar, int endBar, FormulaSeries* series,
                         LastCalculation* last, FollowingLine* follow = nullptr);
// A result calculated ahead into a fresh line, as a full calculation leaves the line and *last:
// the line takes the array. 1, or 0 (nothing changed) without a fresh line or elements.
int TakeCalculatedLine(IndicatorLine* line, FormulaSeries& result, LastCalculation* last);
// The last bars of the line a full calculation of the formula would give (a screening reads no
// other): values[j] for its element count - m + j, m = the smaller of bars and that count, which
// goes to *lineCount (0 when the formula gives a number, as a fresh line stays empty then). Only
// the bars these need are computed (LastBarsPlan). 1, or 0 without a compiled tree or a buffer.
// With plannedLines the earlier lines the formula reads by name hold only the bars its plan asks
// of them (CExpression::CalculateLastBars): when the plan gives way nothing is written and -1
// answered, for the caller to calculate every line over every bar.
int CalculateFormulaLastBars(CExpression* formula, int32_t bars, double* values, int32_t* lineCount,
                             bool plannedLines = false);
// Calculates the formula into a fresh line as a full calculation would for its last tail bars
// (LastBarsPlan), its variable names planned; the line's other bars are left unset. 1; 0 without
// a fresh line, a compiled tree or a tail; -1, with the line left fresh, when the tree cannot be
// planned or the plan gave way.
int CalculateFormulaLineLastBars(CExpression* formula, int32_t tail, IndicatorLine* line, LastCalculation* last);
