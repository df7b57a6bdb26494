/*
 * Manages a series' element array: sizing, filling, lending and handing it over. kSeriesNotOwned
 * decides whether the array may be written, given back or taken. SetSize, SizeForWriting,
 * LendArray and Release drop an old array through DetachArray, which leaves the flag as it was.
 */
#include "formula/engine/FormulaSeries.h"
#include <cstring>
#include "formula/engine/ElementPool.h"
#include "formula/engine/FormulaObjectAlloc.h"

int FormulaSeries::DetachArray() {
    int result = 0;
    if (elements != nullptr && !(flags & kSeriesNotOwned)) result = GiveBackElementArray(elements, count);
    elements = nullptr;
    count = 0;
    return result;
}

void FormulaSeries::Release() {
    DetachArray();
    current.ReleaseAttachment();
}

void FormulaSeries::SetSize(int32_t newCount, CalcValue fill) {
    if (!SizeForWriting(newCount)) return;
    const double x = fill.value;
    for (int32_t i = 0; i < count; ++i) elements[i].value = x;
}

bool FormulaSeries::SizeForWriting(int32_t newCount) {
    if (newCount <= 0) {
        DetachArray();
        return false;
    }
    // A lent array (a data source's prices) must never be overwritten.
    if (newCount != count || elements == nullptr || (flags & kSeriesNotOwned)) {
        DetachArray();
        // Cleared only after DetachArray, which reads the flag; in the other order a lent array
        // would be given back as if owned.
        flags &= ~static_cast<uint32_t>(kSeriesNotOwned);
        elements = TakeElementArray(newCount);
        if (elements != nullptr) count = newCount;
    }
    return elements != nullptr && count == newCount;
}

void FormulaSeries::LendArray(CalcValue* array, int32_t arrayCount) {
    DetachArray();
    flags |= kSeriesNotOwned;
    elements = array;
    count = array != nullptr && arrayCount > 0 ? arrayCount : 0;
}

CalcValue* FormulaSeries::TakeArray() {
    if (elements == nullptr || (flags & kSeriesNotOwned)) return nullptr;
    CalcValue* taken = elements;
    elements = nullptr;
    count = 0;
    return taken;
}
