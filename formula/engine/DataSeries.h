// One bar series of a data source: an element array on the plain heap and its count.
#pragma once
#include <cstdint>
#include "formula/engine/CalcValue.h"

class DataSeries {
public:
    DataSeries() = default;
    DataSeries(const DataSeries&) = delete;
    DataSeries& operator=(const DataSeries&) = delete;
    ~DataSeries() { Free(); }

    // newCount <= 0 frees the array; an equal count on an existing array refills it with the
    // invalid value (only releasing the attachments when the caller overwrites every element);
    // otherwise a new all-invalid array, with the old elements copied to its front when keep is
    // set and the old count is smaller.
    void SetSize(int32_t newCount, int32_t oldCount, bool keep, bool overwritten = false);
    CalcValue* Elements() const { return m_pElements; }
    int32_t Count() const { return m_count; }

private:
    void Free();
    CalcValue* m_pElements = nullptr;
    int32_t m_count = 0;
};
