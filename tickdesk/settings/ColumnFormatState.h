// The column-format dialog's controls as values: what a column's record shows, and how the
// values go back into the record. Kept apart from the window so that the rules of the flag
// word can be checked on their own.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/String.h"

class ColumnProperty;

// Bits of a column's style word that the dialog edits.
constexpr int32_t kFormatDecorationMask = 0xF00;
constexpr int32_t kFormatSameColour = 0x1000;
constexpr int32_t kFormatTypeMask = 0x1F0000 | 0xE000000;
constexpr int32_t kFormatFixed = 0x200000;
constexpr int32_t kFormatWidthMode = 0x400000;
constexpr int32_t kFormatAbsoluteSort = 0x800000;

constexpr int kFormatTypeCount = 8;
constexpr int kFormatDecorationCount = 6;
extern const char* const kFormatTypeNames[kFormatTypeCount];
extern const char* const kFormatDecorationNames[kFormatDecorationCount];

// -1 in an index: nothing selected, which leaves the record's bits as they were.
struct ColumnFormatState {
    CString text;
    int typeIndex = -1;
    int decorationIndex = -1;
    bool sameColour = false;
    bool fixed = false;
    bool absoluteSort = false;
    bool absoluteSortEnabled = true;
    int widthMode = -1;
    CString width;
    int columnAlign = -1;  // 0 left, 1 centre, 2 right
    int textAlign = -1;
    bool colourChosen = false;  // false: no colour entry selected
    int32_t colourId = -1;      // -1: 自动
};

// The entries a flag word shows.
int FormatTypeOfWord(int32_t word);
int FormatDecorationOfWord(int32_t word);
// Whether the absolute-sort box applies to a type entry.
bool TypeAllowsAbsoluteSort(int typeIndex);
int32_t ApplyFormatType(int32_t word, int typeIndex);
int32_t ApplyFormatDecoration(int32_t word, int decorationIndex);
int AlignmentOfWord(int32_t word);
int32_t ApplyAlignment(int32_t word, int index, bool allFields);

ColumnFormatState LoadColumnFormat(const ColumnProperty& record);
// Writes the values into the record (not to the file); allFields keeps what no control set.
void StoreColumnFormat(const ColumnFormatState& state, ColumnProperty& record, bool allFields);
