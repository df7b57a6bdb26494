// A calculation record with the storage it points to: the three output lines, each with room
// for the bars the test period can hold, the operand names and, for a kept copy, the bars.
#pragma once
#include <cstdint>
#include <vector>
#include "formula/engine/ExchCalcRequest.h"
#include "platform/classlib/String.h"

struct ExchSettings;

class ExchRecordBuffer {
public:
    ExchRecordBuffer();
    ExchRecordBuffer(const ExchRecordBuffer&) = delete;
    ExchRecordBuffer& operator=(const ExchRecordBuffer&) = delete;

    // From the settings: formula, condition line ("第1条指标线" becomes the first line), operand
    // names, dates, test length, period, exact ex-rights; lines with room for (test days + 1)
    // trading days of the period. 0 when the room cannot be had.
    int Prepare(const ExchSettings& settings);
    // Empties the lines before the next security is loaded.
    void SetStock(const StockKey& key);
    // A copy of a loaded record that owns its bars and lines, each sized by its own count. A
    // buffer copied into again keeps the room it has.
    void CopyFrom(const ExchRecordBuffer& other);

    int32_t GetBarCount() const;
    const BarRecord* GetBars() const { return m_request.firstBar; }
    ExchCalcRequest& Request() { return m_request; }
    const ExchCalcRequest& Request() const { return m_request; }
    const StockKey& GetKey() const { return m_key; }

private:
    void Bind(int32_t capacity);

    StockKey m_key{};
    CString m_texts[3];
    int32_t m_counts[3] = {};
    std::vector<CalcValue> m_lines[3];
    std::vector<BarRecord> m_bars;
    OutputLineSet m_set{};
    ExchCalcRequest m_request{};
};
