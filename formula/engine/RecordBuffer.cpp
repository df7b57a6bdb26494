/*
 * Keeps finance records back to back in one byte vector and reaches them by position or by date.
 * The bounds check in Record also guards DateOf and FindDate, which go through it. FindDate halves
 * its range at each step, so the records must already be ascending, from their source or through
 * SortRecords. The cache key is kept apart from the bytes: neither Append nor Clear touches it, so
 * whoever refills the buffer sets it anew.
 */
#include "formula/engine/RecordBuffer.h"
#include <algorithm>
#include <cstring>
#include "formula/engine/FormulaMarkers.h"
#include "shared/market/PacketBytes.h"

const uint8_t* RecordBuffer::Record(int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return m_bytes.data() + static_cast<size_t>(index) * kFinanceRecordSize;
}

uint8_t* RecordBuffer::Record(int32_t index) {
    if (index < 0 || index >= Count()) return nullptr;
    return m_bytes.data() + static_cast<size_t>(index) * kFinanceRecordSize;
}

void RecordBuffer::SortRecords() {
    const int32_t count = Count();
    if (count < 2) return;
    // Positions are sorted instead of the 486-byte records, so each record is copied once, into
    // its final place.
    std::vector<int32_t> order(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
    auto number = [this](int32_t i) {
        uint32_t n = 0;
        std::memcpy(&n, m_bytes.data() + static_cast<size_t>(i) * kFinanceRecordSize + kRecordDateOffset, sizeof n);
        return n;
    };
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return number(a) < number(b); });
    std::vector<uint8_t> sorted(static_cast<size_t>(count) * kFinanceRecordSize);
    for (int32_t i = 0; i < count; ++i)
        std::memcpy(sorted.data() + static_cast<size_t>(i) * kFinanceRecordSize,
                    m_bytes.data() + static_cast<size_t>(order[static_cast<size_t>(i)]) * kFinanceRecordSize, kFinanceRecordSize);
    // Only whole records are written back; bytes after the last whole one stay where they are.
    std::copy(sorted.begin(), sorted.end(), m_bytes.begin());
}

int32_t RecordBuffer::DateOf(int32_t index) const {
    const uint8_t* record = Record(index);
    return record != nullptr ? ReadI32(record + kRecordDateOffset) : 0;
}

void RecordBuffer::Append(const uint8_t* record) { m_bytes.insert(m_bytes.end(), record, record + kFinanceRecordSize); }

void RecordBuffer::SetCacheKey(int32_t date, LPCSTR text) {
    m_cacheDate = date;
    std::memset(m_cacheText, 0, sizeof(m_cacheText));
    if (text != nullptr) std::strncpy(m_cacheText, text, sizeof(m_cacheText) - 1);
}

// The stored text holds at most 32 characters, so a longer one never matches, even when its first
// 32 agree.
bool RecordBuffer::HasCacheKey(int32_t date, LPCSTR text) const {
    return m_cacheDate == date && text != nullptr && std::strncmp(m_cacheText, text, sizeof(m_cacheText) - 1) == 0 &&
           std::strlen(text) < sizeof(m_cacheText);
}

bool RecordBuffer::HoldsSecurity(LPCSTR code) const {
    if (Count() == 0) return false;
    if (code != nullptr && *code != '\0') {
        char stored[7] = {};
        std::memcpy(stored, m_bytes.data(), 6);
        if (std::strncmp(stored, code, 6) != 0) return false;
    }
    return DateOf(0) >= kFirstRecordDate;
}

int32_t RecordBuffer::FindDate(int32_t date) const {
    int32_t low = 0, high = Count() - 1;
    while (low <= high) {
        int32_t mid = low + (high - low) / 2;
        int32_t d = DateOf(mid);
        if (d == date) return mid;
        if (d < date) low = mid + 1;
        else high = mid - 1;
    }
    return -1;
}

double GetRecordFieldValue(const uint8_t* record, int fieldId) {
    if (record == nullptr) return kLowSentinel;
    if (fieldId == 50118) return ReadI32(record + kRecordDateOffset);
    if (fieldId < 50000 || fieldId > 50117) return kLowSentinel;
    // Value 117, the last, starts at 14 + 117 * 4 = 482 and ends with the record at 486.
    return ValueAt<float>(record, kRecordValuesOffset + (fieldId - 50000) * 4);
}
