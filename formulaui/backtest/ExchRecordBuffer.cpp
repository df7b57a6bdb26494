/*
 * Builds the data request for testing one security and owns the storage its pointers refer to.
 * Prepare fills the request from the settings and sizes three value lines, SetStock then names the
 * security and resets the counts, and CopyFrom makes a copy that stands on its own storage.
 * Because the request points into this object, copying the members alone would leave it tied to
 * the other buffer.
 */
#include "formulaui/backtest/ExchRecordBuffer.h"
#include <algorithm>
#include <new>
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/backtest/ExchSettings.h"
#include "formulaui/backtest/ExchTradeRules.h"

namespace {
const char kFirstLineText[] = "第1条指标线";
}

ExchRecordBuffer::ExchRecordBuffer() {
    m_request.volumeUnit = 1;
    m_request.period = 1;
}

void ExchRecordBuffer::Bind(int32_t capacity) {
    for (int k = 0; k < 3; ++k) {
        m_lines[k].resize(static_cast<size_t>(capacity));
        m_counts[k] = 0;
        m_set.lines[k].count = &m_counts[k];
        m_set.lines[k].elements = m_lines[k].data();
        m_set.lines[k].capacity = capacity;
    }
    m_request.outputs = &m_set;
}

int ExchRecordBuffer::Prepare(const ExchSettings& settings) {
    const ExchRunWide& wide = GetExchRunWide();
    m_request.stock = nullptr;
    m_request.formula = settings.formula.m_pFormula;
    m_texts[0] = settings.buy.m_conditionLine == kFirstLineText ? CString() : settings.buy.m_conditionLine;
    m_texts[1] = settings.buy.m_conditionValue1;
    m_texts[2] = settings.buy.m_conditionValue2;
    for (int k = 0; k < 3; ++k) m_request.texts[k] = m_texts[k];
    m_request.endDate = wide.testEndDate;
    m_request.beginDate = wide.testStartDate;
    m_request.searchWord = settings.buy.m_testDays;
    m_request.reserved = 0;
    m_request.volumeUnit = 1;
    m_request.period = settings.formula.m_period;
    m_request.readOption = settings.formula.m_exactExRights;
    m_request.firstBar = nullptr;
    // The service copies every bar from the begin to the end date, and minute periods hold many
    // bars a day: room for one more day than the test length, at the period's bars a day.
    const int64_t days = std::max<int64_t>(settings.buy.m_testDays, 0) + 1;
    // A test length of 30 at 240 bars a day needs 31 * 240 = 7440 places in each line.
    const int64_t capacity = days * GetExchBarsPerDay(settings.formula.m_period);
    if (capacity > 50'000'000) return 0;
    try {
        Bind(static_cast<int32_t>(capacity));
    } catch (const std::bad_alloc&) {
        // The swap gives the memory back, which clear would not; outputs is then nulled so that
        // the request does not refer to freed arrays.
        for (auto& line : m_lines) std::vector<CalcValue>().swap(line);
        m_request.outputs = nullptr;
        return 0;
    }
    return 1;
}

void ExchRecordBuffer::SetStock(const StockKey& key) {
    m_key = key;
    m_request.stock = &m_key;
    // Drops the previous security's bars, so GetBarCount is 0 until firstBar is set again.
    m_request.firstBar = nullptr;
    for (int32_t& count : m_counts) count = 0;
}

void ExchRecordBuffer::CopyFrom(const ExchRecordBuffer& other) {
    m_key = other.m_key;
    for (int k = 0; k < 3; ++k) m_texts[k] = other.m_texts[k];
    // This takes over the other buffer's pointers too; the lines below aim them at this object's
    // own key, bars and lines.
    m_request = other.m_request;
    for (int k = 0; k < 3; ++k) m_request.texts[k] = m_texts[k];
    m_request.stock = &m_key;
    const int32_t bars = other.GetBarCount();
    m_bars.assign(other.GetBars(), other.GetBars() + (other.GetBars() != nullptr ? bars : 0));
    m_request.firstBar = m_bars.data();
    for (int k = 0; k < 3; ++k) {
        const int32_t n = GetExchLineCount(other.m_request, k);
        // The records carry values only (no attachments): copied as plain numbers, into room
        // a former copy may have left.
        m_lines[k].resize(static_cast<size_t>(n));
        const CalcValue* from = other.m_lines[k].data();
        CalcValue* to = m_lines[k].data();
        for (int32_t i = 0; i < n; ++i) to[i].value = from[i].value;
        m_counts[k] = n;
        // The capacity is the copied count, so the copy has no spare room until Prepare binds it
        // again.
        m_set.lines[k] = {&m_counts[k], m_lines[k].data(), n};
    }
    m_request.outputs = &m_set;
}

int32_t ExchRecordBuffer::GetBarCount() const {
    return m_request.firstBar != nullptr ? GetExchLineCount(m_request, 0) : 0;
}
