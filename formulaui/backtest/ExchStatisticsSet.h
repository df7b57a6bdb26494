// The statistics of one run: the whole-market record and one record per security.
#pragma once
#include <memory>
#include <vector>
#include "formulaui/backtest/ExchStatistics.h"

class CArchive;
class CListCtrl;

class ExchStatisticsSet {
public:
    ExchStatisticsSet() { m_whole.Clear(); }
    ExchStatisticsSet(const ExchStatisticsSet&) = delete;
    ExchStatisticsSet& operator=(const ExchStatisticsSet&) = delete;

    // Takes the record; nothing is ignored.
    void Add(std::unique_ptr<ExchStatistics> record);
    void RemoveAll();
    // The whole-market record from the securities' records; in the whole-market model the
    // effective investment is shared by the books. Answers 1.
    int Aggregate(int singleStock);
    void CopyFrom(const ExchStatisticsSet& other);
    // The whole-market record, the count and the records; loading clears the set first.
    void Serialize(CArchive& ar);
    // "全市场" first, then one row per security; focus and the selection mark on row 0.
    void FillList(CListCtrl& list) const;
    int GetCount() const { return static_cast<int>(m_records.size()); }

    ExchStatistics m_whole;
    std::vector<std::unique_ptr<ExchStatistics>> m_records;
};
