/*
 * Manages the memory of a calculated line: records are recycled through a small stock per thread,
 * and the element array and the text object are taken from and returned to allocation helpers.
 * Releasing the array also nulls its pointer and zeroes count, so a second release, such as the
 * destructor's, does nothing.
 */
#include "formula/engine/IndicatorLine.h"
#include <cmath>
#include <new>
#include "formula/engine/ElementPool.h"
#include "formula/engine/FormulaObjectAlloc.h"
#include "formula/engine/ThreadSlot.h"

namespace {

// The records this thread dropped last, for its next lines; freed when the thread ends.
struct SpareRecords {
    static constexpr int kMax = 16;
    int held = 0;
    void* records[kMax];

    ~SpareRecords() {
        while (held > 0) ::operator delete(records[--held]);
    }
};

ThreadSlot<SpareRecords>& SpareSlot() {
    static ThreadSlot<SpareRecords> slot;
    return slot;
}

}  // namespace

void* IndicatorLine::operator new(size_t size) {
    SpareRecords& spare = SpareSlot().Get();
    if (size == sizeof(IndicatorLine) && spare.held > 0) return spare.records[--spare.held];
    return ::operator new(size);
}

void IndicatorLine::operator delete(void* record, size_t size) {
    if (record == nullptr) return;
    // The record joins the stock of the deleting thread, which need not be the one that made it;
    // another size or a full stock sends it to the heap.
    SpareRecords* spare = SpareSlot().Find();
    if (spare == nullptr || size != sizeof(IndicatorLine) || spare->held >= SpareRecords::kMax) {
        ::operator delete(record);
        return;
    }
    spare->records[spare->held++] = record;
}

IndicatorLine::~IndicatorLine() {
    ReleaseElements();
    ReleaseText();
}

void IndicatorLine::SetElements(int32_t newCount, int32_t knownCount) {
    if (newCount <= 0) {
        ReleaseElements();
        return;
    }
    if (newCount != knownCount || elements == nullptr) {
        ReleaseElements();
        elements = TakeElementArray(newCount);
        // A failed allocation leaves count 0, so the clearing loop below touches nothing.
        count = elements != nullptr ? newCount : 0;
    }
    for (int32_t i = 0; i < count; ++i) elements[i].value = kInvalidValue;
}

void IndicatorLine::ReleaseElements() {
    if (elements == nullptr) return;
    GiveBackElementArray(elements, count, true);
    elements = nullptr;
    count = 0;
}

void IndicatorLine::ReleaseOwnElements() {
    if (elements == nullptr) return;
    GiveBackElementArray(elements, count);
    elements = nullptr;
    count = 0;
}

void IndicatorLine::ReleaseText() {
    FormulaRelease(text, kAllocEmptyText);
    text = nullptr;
}

void IndicatorLine::SetText(LPCSTR value) {
    ReleaseText();
    text = static_cast<CString*>(FormulaAllocate(nullptr, kAllocEmptyText));
    // value must not point into the old text, which is released before value is read.
    if (text != nullptr && value != nullptr) text->Format("%s", value);
}

int32_t IndicatorLine::ValueAt(int32_t index) const {
    if (elements == nullptr || index < 0 || index >= count) return 0;
    double x = elements[index].value;
    // The limits are those of the truncated result: 2147483647.9 still gives 2147483647 and
    // -2147483648.5 gives -2147483648, while the next whole numbers outward would not fit.
    if (IsInvalidValue(x) || !std::isfinite(x) || x >= 2147483648.0 || x <= -2147483649.0) return 0;
    return static_cast<int32_t>(x);
}

void IndicatorLine::ResetExtremes() {
    min.value = 2147483647.0;
    max.value = -2147483648.0;
}
