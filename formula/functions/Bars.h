// One value per bar of the indicator family's stages. The array comes from the thread's element
// pool (a stage of a recalculation reuses the array of an earlier one of the same bar count
// instead of a fresh one) and goes back to it; a loaded price series is lent, not copied.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include "formula/engine/CalcValue.h"

class Bars {
public:
    Bars() = default;
    // count bars, every one the fill.
    Bars(size_t count, double fill);
    Bars(Bars&& other) noexcept;
    Bars& operator=(Bars&& other) noexcept;
    Bars(const Bars&) = delete;
    Bars& operator=(const Bars&) = delete;
    ~Bars();

    size_t size() const { return count_; }
    double operator[](size_t i) const { return elements_[i].value; }
    // Writing is for owned bars only (never a lent series).
    double& operator[](size_t i) { return elements_[i].value; }
    const CalcValue* data() const { return elements_; }
    CalcValue* data() { return elements_; }

    // count bars without a fill: the caller writes every one.
    static Bars Unfilled(size_t count);
    // Points at someone else's count elements without copying them; they are only read.
    static Bars Lent(const CalcValue* elements, size_t count);

private:
    void Release();

    CalcValue* elements_ = nullptr;
    size_t count_ = 0;
    bool pooled_ = false;                    // taken from the pool: given back to it
    std::unique_ptr<CalcValue[]> fallback_;  // when the pool's services give no array
};
