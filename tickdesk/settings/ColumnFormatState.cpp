/*
 * Translates between the packed words of a column record and the entry indexes that dialog
 * controls show. LoadColumnFormat unpacks a record into a ColumnFormatState, and StoreColumnFormat
 * packs the state back through the Apply functions. Each Apply function replaces just its own
 * bits, so the rest of the word survives the round trip. A word of -1 counts as unset and is
 * treated as 0 before bits are changed.
 */
#include "tickdesk/settings/ColumnFormatState.h"
#include <algorithm>
#include <cstdlib>
#include "tickdesk/grid/ColumnProperty.h"

const char* const kFormatTypeNames[kFormatTypeCount] = {"字符型", "数字或整型", "浮点型", "日期型",
                                                        "备注型", "横向绘图", "纵向绘图", "图文结合"};
const char* const kFormatDecorationNames[kFormatDecorationCount] = {"自动", "上下箭头", "小数下划线",
                                                                    "正负号", "箭头和下划线", "正负号和下划线"};

namespace {
// Indexed by type entry. The drawing types are pairs: 0xA000000 is 0x8000000 with 0x2000000, and
// 0xC000000 is 0x8000000 with 0x4000000.
constexpr int32_t kTypeBits[kFormatTypeCount] = {0x10000, 0x20000,   0x40000,   0x80000,
                                                 0x100000, 0xA000000, 0xC000000, 0x8000000};
// The order in which a word's type is recognised; none of them reads as 图文结合.
constexpr int32_t kTypeProbe[] = {0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x2000000, 0x4000000};
// The last two are combinations: 0x600 is 0x200 with 0x400, and 0xC00 is 0x400 with 0x800.
constexpr int32_t kDecorationBits[kFormatDecorationCount] = {0x100, 0x200, 0x400, 0x800, 0x600, 0xC00};
}  // namespace

int FormatTypeOfWord(int32_t word)
{
    // A word without any type bit says nothing about the type: showing 图文结合 there would
    // write that type onto the column on OK.
    if ((word & kFormatTypeMask) == 0)
        return -1;
    // The probe's position is the entry index, so the two tables must keep the same order.
    // 0xA000000 meets 0x2000000 and gives 5; 0x8000000 alone meets no probe and gives 7.
    for (int i = 0; i < static_cast<int>(sizeof kTypeProbe / sizeof kTypeProbe[0]); ++i)
        if ((word & kTypeProbe[i]) != 0)
            return i;
    return 7;
}

int FormatDecorationOfWord(int32_t word)
{
    const bool automatic = (word & 0x100) != 0, arrows = (word & 0x200) != 0, underline = (word & 0x400) != 0,
               sign = (word & 0x800) != 0;
    // The automatic bit wins over any other decoration bit.
    if (automatic)
        return 0;
    if (!arrows && !underline && !sign)
        return -1;  // no decoration: shown as none, so a save leaves the bits alone
    if (arrows && !underline && !sign)
        return 1;
    if (underline && !arrows && !sign)
        return 2;
    if (sign && !arrows && !underline)
        return 3;
    return !sign ? 4 : 5;
}

// Refused for entries 0 and 3, text and date, and for no selection.
bool TypeAllowsAbsoluteSort(int typeIndex) { return typeIndex >= 0 && typeIndex != 0 && typeIndex != 3; }

int32_t ApplyFormatType(int32_t word, int typeIndex)
{
    if (typeIndex < 0 || typeIndex >= kFormatTypeCount)
        return word;
    // The old type is cleared first so that two types never mix: 0x21000 with entry 2 becomes
    // 0x41000.
    return (word & ~kFormatTypeMask) | kTypeBits[typeIndex];
}

int32_t ApplyFormatDecoration(int32_t word, int decorationIndex)
{
    if (decorationIndex < 0 || decorationIndex >= kFormatDecorationCount)
        return word;
    return (word & ~kFormatDecorationMask) | kDecorationBits[decorationIndex];
}

int AlignmentOfWord(int32_t word)
{
    // Left as it is, -1 has every bit set and would read as right-aligned.
    if (word == -1)
        word = 0;
    return (word & 0x2) != 0 ? 2 : (word & 0x1) != 0 ? 1 : 0;
}

int32_t ApplyAlignment(int32_t word, int index, bool allFields)
{
    if (word == -1)
        word = 0;
    if (index == 1)
        return (word | 0x1) & ~0x2;
    if (index == 2)
        return (word | 0x2) & ~0x1;
    // In an all-fields store, left or no selection keeps a word that already holds something.
    if (allFields && word != 0)
        return word;
    return word & ~0x3;
}

ColumnFormatState LoadColumnFormat(const ColumnProperty& record)
{
    ColumnFormatState state;
    state.text = record.headingText;
    // An unset word shows automatic decoration and no type, and the flags keep their defaults.
    if (record.styleWord == -1) {
        state.decorationIndex = 0;
    } else {
        const int32_t word = record.styleWord;
        state.sameColour = (word & kFormatSameColour) != 0;
        state.fixed = (word & kFormatFixed) != 0;
        state.absoluteSort = (word & kFormatAbsoluteSort) != 0;
        state.typeIndex = FormatTypeOfWord(word);
        state.absoluteSortEnabled = state.absoluteSort || state.typeIndex == 1 || state.typeIndex == 2;
        state.decorationIndex = FormatDecorationOfWord(word);
    }
    state.widthMode = 0;
    state.width.Format("%i", static_cast<int>(record.savedWidth));
    state.columnAlign = AlignmentOfWord(record.dataFormat);
    state.textAlign = AlignmentOfWord(record.headingFormat);
    state.colourChosen = true;
    state.colourId = record.colourId;
    return state;
}

void StoreColumnFormat(const ColumnFormatState& state, ColumnProperty& record, bool allFields)
{
    // A heading belongs to one column, so an all-fields store never spreads it, and an empty box
    // doesn't erase it.
    if (!allFields && !state.text.IsEmpty())
        record.headingText = state.text;
    int32_t word = record.styleWord == -1 ? 0 : record.styleWord;
    // A mode of -1 passes both branches and leaves the bit alone.
    if (state.widthMode > 0)
        word |= kFormatWidthMode;
    else if (state.widthMode == 0)
        word &= ~kFormatWidthMode;
    word = state.fixed ? word | kFormatFixed : word & ~kFormatFixed;
    word = state.sameColour ? word | kFormatSameColour : word & ~kFormatSameColour;
    word = state.absoluteSort ? word | kFormatAbsoluteSort : word & ~kFormatAbsoluteSort;
    word = ApplyFormatType(word, state.typeIndex);
    word = ApplyFormatDecoration(word, state.decorationIndex);
    record.styleWord = word;
    if (!state.width.IsEmpty()) {
        // A width outside what the record's byte holds is clamped, never wrapped.
        const long width = std::strtol(state.width, nullptr, 10);
        // "300" becomes 255, and "0" or text without a number becomes 1, before ClampColumnWidth
        // applies its own limits.
        record.width = ClampColumnWidth(static_cast<int>(std::clamp<long>(width, 1, 255)));
    }
    // In an all-fields store the automatic colour, -1, doesn't overwrite the columns' own colours.
    if (state.colourChosen && !(allFields && state.colourId == -1))
        record.colourId = state.colourId;
    record.dataFormat = ApplyAlignment(record.dataFormat, state.columnAlign, allFields);
    record.headingFormat = ApplyAlignment(record.headingFormat, state.textAlign, allFields);
}
