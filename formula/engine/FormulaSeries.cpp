#include "formula/engine/FormulaSeries.h"
#include <cstring>
#include "formula/engine/FormulaObjectAlloc.h"

FormulaSeries::FormulaSeries(uint32_t initialFlags)
    : barIndex(0), current(0.0), flags(initialFlags), elements(nullptr), count(0), reserved{},
      dataSource(nullptr), context(nullptr) {}

FormulaSeries::FormulaSeries(const FormulaSeries* other, ShapeTag) : FormulaSeries(0u) {
    if (other == nullptr) return;
    dataSource = other->dataSource;
    context = other->context;
}

int FormulaSeries::DetachArray() {
    int result = 0;
    if (elements != nullptr && !(flags & kSeriesNotOwned)) result = FormulaRelease(elements, kAllocElements);
    elements = nullptr;
    count = 0;
    return result;
}

void FormulaSeries::Release() {
    DetachArray();
    current.ReleaseAttachment();
}

void FormulaSeries::SetSize(int32_t newCount, CalcValue fill) {
    if (newCount <= 0) {
        DetachArray();
        return;
    }
    // A lent array (a data source's prices) must never be overwritten.
    if (newCount != count || elements == nullptr || (flags & kSeriesNotOwned)) {
        DetachArray();
        elements = static_cast<CalcValue*>(FormulaAllocate(FormulaAllocArg(newCount), kAllocElements));
        if (elements != nullptr) count = newCount;
        flags &= ~static_cast<uint32_t>(kSeriesNotOwned);
    }
    for (int32_t i = 0; i < count; ++i) elements[i].value = fill.value;
}

void FormulaSeries::LendArray(CalcValue* array, int32_t arrayCount) {
    DetachArray();
    flags |= kSeriesNotOwned;
    elements = array;
    count = array != nullptr && arrayCount > 0 ? arrayCount : 0;
}
