/*
 * Computes seven integer series straight from raw bar records: six bands and the close. Evaluate
 * checks the range and the parameter, makes the buffers match the series length, locks them
 * together, fills the requested bars and unlocks them. The bands of a bar come from the n bars
 * before it, n being the first parameter.
 */
#include "chartlib/indicators/TechAnalysisMIKE.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "chartlib/indicators/TechAnalysisFigure.h"

IMPLEMENT_DYNCREATE(CTechAnalysisMIKE, CTechAnalysisObj)

namespace {

int32_t BarField(const uint8_t* bars, int bar, int offset)
{
    int32_t v;
    std::memcpy(&v, bars + static_cast<size_t>(bar) * kFigureBarBytes + offset, sizeof v);
    return v;
}

// Sums are kept in 64 bits and a band beyond the 32-bit range is held at its limit instead of
// wrapping.
int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

CTechAnalysisMIKE::CTechAnalysisMIKE()
{
    m_formulaRef.name = "MIKE";
    CopyText(m_longName, sizeof m_longName, "MIKE");
    m_kindWord = 5;
    m_paramCount = 1;
    m_params.assign(1, 25);
    m_bufferCount = kMikeBuffers;
}

int CTechAnalysisMIKE::Evaluate(const uint8_t* bars, int start, int end, int*, TechAnalysisFigure*)
{
    if (bars == nullptr || !(start >= 0 && start < end && end <= m_dataCount))
        return 0;
    for (int i = 0; i < m_paramCount && i < static_cast<int>(m_params.size()); ++i)
        if (m_params[static_cast<size_t>(i)] < 1)
            return i;
    const int64_t n = m_params.empty() ? 0 : m_params[0];
    if (n > m_dataCount)
        return 0;
    // New buffers are needed only when the series length has changed since the last allocation;
    // otherwise bars outside this range keep their values.
    if (m_bufferEntries != m_dataCount || static_cast<int>(m_buffers.size()) != kMikeBuffers) {
        AllocateIntBuffers(kMikeBuffers);
        m_bufferEntries = m_dataCount;
    }
    int32_t* out[kMikeBuffers];
    for (int b = 0; b < kMikeBuffers; ++b) {
        out[b] = LockBuffer(b);
        if (out[b] == nullptr) {
            // Buffers locked before the failure are unlocked again, so the lock counts stay
            // balanced.
            for (int u = 0; u < b; ++u)
                UnlockBuffer(u);
            return 0;
        }
    }
    int32_t lastClose = 0;
    for (int k = start; k < end; ++k) {
        lastClose = BarField(bars, k, 16);
        // The first n bars have no full window before them and get 0 in all seven buffers.
        if (k < n) {
            for (int b = 0; b < kMikeBuffers - 1; ++b)
                out[b][k] = 0;
            out[6][k] = 0;
            continue;
        }
        int64_t high = INT64_MIN, low = INT64_MAX, sum = 0;
        for (int64_t j = k - n; j < k; ++j) {
            const int64_t h = BarField(bars, static_cast<int>(j), 8);
            const int64_t l = BarField(bars, static_cast<int>(j), 12);
            const int64_t c = BarField(bars, static_cast<int>(j), 16);
            high = std::max(high, h);
            low = std::min(low, l);
            sum += (h + l + c) / 3;
        }
        // With n = 2, a high of 14, a low of 8 and a sum of 22, the six bands are 14, 17, 20, 8, 5
        // and 2.
        out[0][k] = Clamp32((2 * sum - n * low) / n);
        out[1][k] = Clamp32(((high - low) * n + sum) / n);
        out[2][k] = Clamp32((2 * high - low) * n / n);
        out[3][k] = Clamp32((2 * sum - n * high) / n);
        out[4][k] = Clamp32(((low - high) * n + sum) / n);
        out[5][k] = Clamp32(n * (2 * low - high) / n);
        out[6][k] = lastClose;
    }
    for (int b = 0; b < kMikeBuffers; ++b)
        UnlockBuffer(b);
    return lastClose;
}
