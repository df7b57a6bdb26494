#include "formula/engine/PendingBars.h"
#include <xmmintrin.h>
#include <cstring>
#include "formula/engine/BarFields.h"
#include "formula/engine/ZqDataSource.h"
#include "shared/market/BarRecord.h"

namespace {

// Bars at the end of lent records whose fetch from memory starts as they are lent: a screening
// reads the last bars of one security after another, each far from the last one read, and the
// evaluation's set-up then runs while they come instead of the conversion waiting on each.
constexpr int32_t kPrefetchedBars = 24;

void PrefetchTail(const uint8_t* bars, int32_t count) {
    const int32_t from = count > kPrefetchedBars ? count - kPrefetchedBars : 0;
    const uint8_t* begin = bars + static_cast<size_t>(from) * kBarRecordSize;
    const uint8_t* end = bars + static_cast<size_t>(count) * kBarRecordSize;
    for (const uint8_t* line = begin; line < end; line += 64)
        _mm_prefetch(reinterpret_cast<const char*>(line), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(end - 1), _MM_HINT_T0);
}

}  // namespace

void PendingBars::Hold(const uint8_t* records, int32_t first, int32_t count, const Units& units, bool lent) {
    std::lock_guard<SpinLock> guard(lock_);
    keys_.store(0);
    first_ = first;
    count_ = count;
    units_ = units;
    bars_ = nullptr;
    lent_ = false;
    if (records == nullptr || count <= first) {
        records_.clear();
        return;
    }
    const uint8_t* from = records + static_cast<size_t>(first) * kBarRecordSize;
    if (lent) {
        bars_ = from;
        lent_ = true;
        PrefetchTail(from, count - first);
    } else {
        const size_t bytes = static_cast<size_t>(count - first) * kBarRecordSize;
        records_.resize(bytes);
        std::memcpy(records_.data(), from, bytes);
        bars_ = records_.data();
    }
    uint32_t keys = 0;
    for (uint16_t key = kSeriesOpen; key <= kSeriesNetValue; ++key) {
        keys |= Bit(key);
        if (key < kKeys) convertedFrom_[key].store(count, std::memory_order_relaxed);
    }
    keys_.store(keys, std::memory_order_release);
}

void PendingBars::EndLoan() {
    std::lock_guard<SpinLock> guard(lock_);
    if (!lent_) return;
    lent_ = false;
    bars_ = nullptr;
}

bool PendingBars::Lent() const {
    std::lock_guard<SpinLock> guard(lock_);
    return lent_;
}

void PendingBars::Drop() {
    std::lock_guard<SpinLock> guard(lock_);
    keys_.store(0);
}

void PendingBars::Convert(uint16_t key, CalcValue* out) {
    std::lock_guard<SpinLock> guard(lock_);
    if (!Holds(key)) return;
    keys_.fetch_and(~Bit(key));
    if (out != nullptr) ConvertRange(key, out, first_);
}

void PendingBars::ConvertFrom(uint16_t key, CalcValue* out, int32_t from) {
    // The line's names read one series again and again: from the second read on its bars are
    // there, and the lock (an atomic exchange) is not needed to tell.
    if (key < kKeys && from >= convertedFrom_[key].load(std::memory_order_acquire)) return;
    std::lock_guard<SpinLock> guard(lock_);
    if (!Holds(key)) return;
    if (from <= first_ || key >= kKeys) {
        keys_.fetch_and(~Bit(key));
        if (out != nullptr) ConvertRange(key, out, first_);
        return;
    }
    if (out != nullptr) ConvertRange(key, out, from);
}

void PendingBars::ConvertRange(uint16_t key, CalcValue* out, int32_t from) {
    const int32_t end = key < kKeys ? convertedFrom_[key].load(std::memory_order_relaxed) : count_;
    if (from >= end) return;
    ConvertBars(key, out, from, end);
    if (key < kKeys) convertedFrom_[key].store(from, std::memory_order_release);
}

void PendingBars::ConvertBars(uint16_t key, CalcValue* out, int32_t from, int32_t end) const {
    if (bars_ == nullptr) {
        // Lent records given back: the series holds an earlier load's values there.
        for (int32_t i = from; i < end; ++i) out[i].value = kInvalidValue;
        return;
    }
    // The held bars start at bar first_; BarFields indexes from its own origin.
    const BarFields bars{bars_, from - first_, end - first_};
    CalcValue* at = out + first_;
    switch (key) {
        case kSeriesOpen: bars.Divide(offsetof(BarRecord, open), units_.price, false, at); break;
        case kSeriesHigh: bars.Divide(offsetof(BarRecord, high), units_.price, false, at); break;
        case kSeriesLow: bars.Divide(offsetof(BarRecord, low), units_.price, false, at); break;
        case kSeriesClose: bars.Divide(offsetof(BarRecord, close), units_.price, false, at); break;
        case kSeriesVolume: bars.Volumes(offsetof(BarRecord, volume), units_.volume, at); break;
        case kSeriesAmount: bars.Divide(offsetof(BarRecord, amount), units_.amount, false, at); break;
        case kSeriesDate: bars.Dates(offsetof(BarRecord, date), at); break;
        case kSeriesNetValue: bars.Divide(offsetof(BarRecord, extraPrice), units_.netValue, true, at); break;
        default: break;
    }
}

void PendingBars::Release(uint16_t key, CalcValue* out, bool keep) {
    if (keep) {
        Convert(key, out);
        return;
    }
    std::lock_guard<SpinLock> guard(lock_);
    keys_.fetch_and(~Bit(key));
}
