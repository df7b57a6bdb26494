// The result series of every evaluation and built-in call: an element array (one CalcValue per
// bar) with the flags and the data-source and context pointers that nested evaluations share.
#pragma once
#include <cstdint>
#include "formula/engine/CalcValue.h"

class CZqDataSource;

// Sets the doubles of elements [from, to) to the invalid value.
inline void WriteInvalid(CalcValue* elements, int32_t from, int32_t to) {
    for (int32_t i = from; i < to; ++i) elements[i].value = kInvalidValue;
}

enum FormulaSeriesFlags : uint32_t {
    kSeriesReportErrors = 0x1,      // evaluation errors are recorded as compile errors
    kSeriesCheckMode = 0x2,         // the compiler's check-mode evaluation (with 0x1)
    kSeriesSingleBar = 0x4,         // compute only the bar at the bar index, as the number
    kSeriesDrawing = 0x100,         // set by the drawing routines on their result
    kSeriesNotOwned = 0x10000,      // the element array belongs to someone else
    kSeriesVerticalLine = 0x40000000,
};

class FormulaSeries {
public:
    int32_t barIndex;          // single-bar mode: the bar to compute; negative means none
    CalcValue current;         // running value of recursive averages and the like
    uint32_t flags;
    CalcValue* elements;       // kind 4 array, or a lent one (kSeriesNotOwned)
    int32_t count;
    uint8_t reserved[8];
    CZqDataSource* dataSource;  // overrides the formula's own; null when none
    void* context;              // handed unchanged to nested evaluations

    // Inline, as are the scratch series' shapes and their end: every node of an evaluation makes
    // and drops two, most of which never take an array.
    explicit FormulaSeries(uint32_t initialFlags = 0)
        : barIndex(0), current(0.0), flags(initialFlags), elements(nullptr), count(0), reserved{},
          dataSource(nullptr), context(nullptr) {}
    // A scratch series: all zero but for the data source and context of other (when given).
    static FormulaSeries CopyShape(const FormulaSeries* other) { return FormulaSeries(other, ShapeTag{}); }
    FormulaSeries(const FormulaSeries&) = delete;
    FormulaSeries& operator=(const FormulaSeries&) = delete;
    // A series releases what it owns on every way out of the code that made it.
    ~FormulaSeries() {
        if (elements != nullptr || current.attachment != nullptr) Release();
    }

    uint32_t TestFlags(uint32_t mask) const { return flags & mask; }
    uint32_t AddFlags(uint32_t mask) { return flags |= mask; }
    // Replaces the flag word (the background calculation's use).
    void SetFlags(uint32_t word) { flags = word; }
    bool HasElements() const { return elements != nullptr; }

    // Sizes the array to count elements and sets every double to the fill's. An equal count keeps
    // an owned array. A lent array is never written: it is let go and replaced by an owned one.
    void SetSize(int32_t newCount, CalcValue fill);
    // Sizes the array as SetSize does but leaves the doubles as they are (a reused array holds
    // older values): for code that writes every element. True when the array has the count.
    bool SizeForWriting(int32_t newCount);
    // Releases the array (unless lent) and the current value's attachment.
    void Release();
    // The array half of Release; answers the release service's result.
    int DetachArray();
    // Hands the owned array to the caller, who releases it (kind 4) from then on; null for a lent
    // array or none. The series is left empty.
    CalcValue* TakeArray();
    // Lets the series point at someone else's array without copying it.
    void LendArray(CalcValue* array, int32_t arrayCount);

private:
    struct ShapeTag {};
    FormulaSeries(const FormulaSeries* other, ShapeTag) : FormulaSeries(0u) {
        if (other == nullptr) return;
        dataSource = other->dataSource;
        context = other->context;
    }
};
