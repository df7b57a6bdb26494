/*
 * Manages the array behind a run of bar values, which is taken from the element pool, allocated on
 * the heap or merely borrowed.
 */
#include "formula/functions/Bars.h"
#include <utility>
#include "formula/engine/ElementPool.h"

Bars::Bars(size_t count, double fill) : Bars(Unfilled(count)) {
    for (size_t i = 0; i < count_; ++i) elements_[i].value = fill;
}

Bars Bars::Unfilled(size_t count) {
    Bars bars;
    if (count == 0) return bars;
    bars.count_ = count;
    // The pool counts in 32 bits, so a larger count goes straight to the heap, as does a request
    // the pool cannot meet.
    bars.elements_ = count <= INT32_MAX ? TakeElementArray(static_cast<int32_t>(count)) : nullptr;
    bars.pooled_ = bars.elements_ != nullptr;
    if (!bars.pooled_) {
        bars.fallback_.reset(new CalcValue[count]);
        bars.elements_ = bars.fallback_.get();
    }
    return bars;
}

// With pooled_ false and no fallback_, Release frees nothing; the lender must keep the elements
// alive.
Bars Bars::Lent(const CalcValue* elements, size_t count) {
    Bars bars;
    // Only the const accessor reads through the pointer.
    bars.elements_ = const_cast<CalcValue*>(elements);
    bars.count_ = count;
    return bars;
}

// The source is left empty, so its destructor cannot give the same array back twice.
Bars::Bars(Bars&& other) noexcept
    : elements_(std::exchange(other.elements_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      pooled_(std::exchange(other.pooled_, false)),
      fallback_(std::move(other.fallback_)) {}

Bars& Bars::operator=(Bars&& other) noexcept {
    if (this != &other) {
        Release();
        elements_ = std::exchange(other.elements_, nullptr);
        count_ = std::exchange(other.count_, 0);
        pooled_ = std::exchange(other.pooled_, false);
        fallback_ = std::move(other.fallback_);
    }
    return *this;
}

Bars::~Bars() { Release(); }

void Bars::Release() {
    // The pool needs the count, so this comes before the fields are cleared.
    if (pooled_) GiveBackElementArray(elements_, static_cast<int32_t>(count_));
    fallback_.reset();
    elements_ = nullptr;
    count_ = 0;
    pooled_ = false;
}
