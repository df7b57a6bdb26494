/*
 * Keeps the records of one run's securities and derives the whole-market record from them.
 * Aggregate rebuilds m_whole from nothing but the records, so it has to run again after records
 * are added, before the set is stored or listed. Loading and CopyFrom take m_whole over as it is
 * and do not compute it.
 */
#include "formulaui/backtest/ExchStatisticsSet.h"
#include <new>
#include "formulaui/backtest/ExchArchiveBounds.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ListCtrl.h"

void ExchStatisticsSet::Add(std::unique_ptr<ExchStatistics> record) {
    if (record == nullptr) return;
    try {
        // Without memory the record is freed on return and the set stays as it was.
        m_records.push_back(std::move(record));
    } catch (const std::bad_alloc&) {
    }
}

void ExchStatisticsSet::RemoveAll() {
    m_whole.Clear();
    m_records.clear();
}

int ExchStatisticsSet::Aggregate(int singleStock) {
    ExchStatistics& w = m_whole;
    w.Clear();
    for (const auto& record : m_records) w.Accumulate(*record);
    int32_t n = w.GetSecurityCount();
    // An empty set counts as one security, which keeps the divisions below defined.
    if (n == 0) {
        n = 1;
        w.SetSecurityCount(1);
    }
    if (singleStock == 0) w.effectiveInvestment /= m_records.empty() ? 1 : static_cast<double>(m_records.size());
    // Undoes the trade weighting of Accumulate: 10 trades at 50 percent and 30 at 70 sum to 2600,
    // and 2600 / 40 gives 65.
    w.winRate /= w.tradeCount != 0 ? w.tradeCount : 1;
    w.testPeriods = w.testPeriods / n;
    // Plain assignments: the record is packed, so no pointer to a field is taken.
    const double d = n;
    w.netProfitRate /= d;
    w.averagePeriods /= d;
    w.averageWinningPeriods /= d;
    w.averageLosingPeriods /= d;
    w.annualReturn /= d;
    w.annualEffectiveReturn /= d;
    w.buyAndHoldReturn /= d;
    w.buyAndHoldAnnualReturn /= d;
    w.averagePosition /= d;
    w.averageHolding /= d;
    w.signalSuccessRate /= d;
    w.winProbability5 /= d;
    w.winProbability10 /= d;
    w.winProbability20 /= d;
    w.winProbabilityTarget /= d;
    return 1;
}

void ExchStatisticsSet::CopyFrom(const ExchStatisticsSet& other) {
    if (&other == this) return;
    RemoveAll();
    m_whole = other.m_whole;
    for (const auto& record : other.m_records) {
        std::unique_ptr<ExchStatistics> copy(new (std::nothrow) ExchStatistics(*record));
        Add(std::move(copy));
    }
}

void ExchStatisticsSet::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        m_whole.Serialize(ar);
        ar << static_cast<int32_t>(m_records.size());
        for (const auto& record : m_records) record->Serialize(ar);
        return;
    }
    RemoveAll();
    m_whole.Serialize(ar);
    const int32_t count = ReadArchiveCount(ar, sizeof(ExchStatistics));
    // Room for all records is made here, where a lack of memory throws, while Add would drop the
    // record.
    m_records.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<ExchStatistics>();
        record->Serialize(ar);
        Add(std::move(record));
    }
}

void ExchStatisticsSet::FillList(CListCtrl& list) const {
    list.DeleteAllItems();
    m_whole.FillRow(list);
    for (const auto& record : m_records) record->FillRow(list);
    list.SetFocus();
    list.SetSelectionMark(0);
}
