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

// The raw fields of two bars in the low lanes.
__m128i Pair(int32_t a, int32_t b) { return _mm_set_epi32(0, 0, b, a); }

// The two low 32-bit lanes of a mask as two 64-bit ones.
__m128d Widen(__m128i mask) { return _mm_castsi128_pd(_mm_unpacklo_epi32(mask, mask)); }

// The values, with the invalid value where refused (a 32-bit mask per bar) is set.
__m128d Choose(__m128i refused, __m128d values) {
    const __m128d mask = Widen(refused);
    return _mm_or_pd(_mm_and_pd(mask, _mm_set1_pd(kInvalidValue)), _mm_andnot_pd(mask, values));
}

// The two values into the elements at out.
void Store(CalcValue* out, __m128d values) {
    _mm_storel_pd(&out[0].value, values);
    _mm_storeh_pd(&out[1].value, values);
}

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
        const __m128i raws = Pair(Raw(i, offset), Raw(i + 1, offset));
        __m128i refused = _mm_cmpeq_epi32(raws, _mm_set1_epi32(kInvalidValueInt));
        if (positiveOnly) refused = _mm_or_si128(refused, _mm_cmplt_epi32(raws, _mm_set1_epi32(1)));
        Store(out + i, Choose(refused, _mm_div_pd(_mm_cvtepi32_pd(raws), units)));
    }
    for (; i < count_; ++i) {
        const int32_t raw = Raw(i, offset);
        out[i].value = Refused(raw, positiveOnly) ? kInvalidValue : raw / unit;
    }
}

void BarFields::Volumes(int offset, double unit, CalcValue* out) const {
    if (out == nullptr) return;
    const auto divisor = static_cast<uint64_t>(unit >= 1.0 ? unit : 1.0);
    // Over a divisor wider than 32 bits the quotient of a 32-bit volume is 0.
    const auto narrow = static_cast<uint32_t>(divisor);
    const bool wide = divisor > std::numeric_limits<uint32_t>::max();
    int32_t i = first_;
    if (!wide) {
        // Two bars at a time in doubles. A volume and a divisor below 2^32 divide exactly so: the
        // quotient rounded to a double stays below the next whole number (1 / divisor away, more
        // than half a step of doubles there), so truncating it gives the integer quotient.
        const __m128d divisors = _mm_set1_pd(static_cast<double>(narrow));
        for (; i + 1 < count_; i += 2) {
            Ahead(i, offset);
            Ahead(i + 1, offset);
            const __m128i raws = Pair(Raw(i, offset), Raw(i + 1, offset));
            // The unsigned volume: 2^32 more where the signed one is negative.
            const __m128i negative = _mm_cmplt_epi32(raws, _mm_setzero_si128());
            __m128d volumes = _mm_add_pd(_mm_cvtepi32_pd(raws),
                                         _mm_and_pd(Widen(negative), _mm_set1_pd(4294967296.0)));
            // Over 2 and more the quotient fits 31 bits.
            if (narrow != 1) volumes = _mm_cvtepi32_pd(_mm_cvttpd_epi32(_mm_div_pd(volumes, divisors)));
            Store(out + i, Choose(_mm_cmpeq_epi32(raws, _mm_set1_epi32(kInvalidValueInt)), volumes));
        }
    }
    for (; i < count_; ++i) {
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
