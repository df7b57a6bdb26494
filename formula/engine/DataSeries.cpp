#include "formula/engine/DataSeries.h"
#include <utility>

void DataSeries::Free() {
    delete[] m_pElements;
    m_pElements = nullptr;
    m_count = 0;
}

void DataSeries::SetSize(int32_t newCount, int32_t oldCount, bool keep, bool overwritten) {
    if (newCount <= 0) {
        Free();
        return;
    }
    if (newCount == oldCount && m_pElements != nullptr && oldCount == m_count) {
        // Reloading bars of the same count: without a live attachment there is nothing to release.
        if (overwritten && !AnyElementAttachmentLive()) return;
        for (int32_t i = 0; i < m_count; ++i) {
            m_pElements[i].ReleaseAttachment();
            if (!overwritten)
                m_pElements[i].value = kInvalidValue;
        }
        return;
    }
    auto* fresh = new CalcValue[newCount];  // every element invalid
    // The old count is the caller's record; never copy past what this array holds.
    int32_t kept = oldCount < m_count ? oldCount : m_count;
    if (keep && kept < newCount)
        for (int32_t i = 0; i < kept; ++i) fresh[i] = std::move(m_pElements[i]);
    Free();
    m_pElements = fresh;
    m_count = newCount;
}
