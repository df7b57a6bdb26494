#include "formula/engine/BarFields.h"
#include <emmintrin.h>
#include <xmmintrin.h>
#include <cstring>
#include <limits>
#include "formula/engine/FormulaMarkers.h"
#include "shared/market/BarRecord.h"
#include "shared/market/PacketBytes.h"

int32_t BarFields::Raw(int32_t bar, int offset) const {
    return ValueAt<int32_t>(records_, static_cast<size_t>(bar) * kBarRecordSize + offset);
}

namespace {

bool Refused(int32_t raw, bool positiveOnly) { return raw == kInvalidValueInt || (positiveOnly && raw < 1); }

// Bars ahead of the one converted whose field is asked of memory: a security's records are read
// once, front to back, and the processor's own prefetch stops at every page of them.
constexpr int32_t kAhead = 32;

}  // namespace

void BarFields::Ahead(int32_t bar, int offset) const {
    if (bar + kAhead < count_)
        _mm_prefetch(reinterpret_cast<const char*>(records_) + static_cast<size_t>(bar + kAhead) * kBarRecordSize +
                         offset,
                     _MM_HINT_T0);
}

void BarFields::Divide(int offset, double unit, bool positiveOnly, CalcValue* out) const {
    if (out == nullptr) return;
    int32_t i = first_;
    if (unit == 1.0 && !positiveOnly) {
        // x / 1 is x itself.
        for (; i < count_; ++i) {
            Ahead(i, offset);
            const int32_t raw = Raw(i, offset);
            out[i].value = raw == kInvalidValueInt ? kInvalidValue : static_cast<double>(raw);
        }
        return;
    }
    const __m128d units = _mm_set1_pd(unit);
    for (; i + 1 < count_; i += 2) {
        Ahead(i, offset);
        Ahead(i + 1, offset);
        const int32_t a = Raw(i, offset), b = Raw(i + 1, offset);
        double q[2];
        _mm_storeu_pd(q, _mm_div_pd(_mm_set_pd(b, a), units));
        out[i].value = Refused(a, positiveOnly) ? kInvalidValue : q[0];
        out[i + 1].value = Refused(b, positiveOnly) ? kInvalidValue : q[1];
    }
    for (; i < count_; ++i) {
        const int32_t raw = Raw(i, offset);
        out[i].value = Refused(raw, positiveOnly) ? kInvalidValue : raw / unit;
    }
}

void BarFields::Volumes(int offset, double unit, CalcValue* out) const {
    if (out == nullptr) return;
    const auto divisor = static_cast<uint64_t>(unit >= 1.0 ? unit : 1.0);
    // A 32-bit dividend over a divisor that fits 32 bits divides alike in 32 bits, and much
    // faster; over a wider divisor the quotient is 0.
    const auto narrow = static_cast<uint32_t>(divisor);
    const bool wide = divisor > std::numeric_limits<uint32_t>::max();
    if (!wide && narrow == 1) {
        // A loop of its own: folded into the other one it divides every volume by 1.
        for (int32_t i = first_; i < count_; ++i) {
            Ahead(i, offset);
            const int32_t raw = Raw(i, offset);
            out[i].value = raw == kInvalidValueInt ? kInvalidValue : static_cast<double>(static_cast<uint32_t>(raw));
        }
        return;
    }
    for (int32_t i = first_; i < count_; ++i) {
        Ahead(i, offset);
        const int32_t raw = Raw(i, offset);
        const auto volume = static_cast<uint32_t>(raw);
        const uint32_t quotient = wide ? 0 : volume / narrow;
        out[i].value = raw == kInvalidValueInt ? kInvalidValue : static_cast<double>(quotient);
    }
}

void BarFields::Dates(int offset, CalcValue* out) const {
    if (out == nullptr) return;
    for (int32_t i = first_; i < count_; ++i) {
        Ahead(i, offset);
        const int32_t raw = Raw(i, offset);
        out[i].value = raw == kInvalidValueInt ? kInvalidValue : static_cast<double>(raw);
    }
}
