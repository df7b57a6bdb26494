/*
 * Computes a run's statistics from its trade books and presents them as single values, parameter
 * text and a list row. The figures come from the statistics set, so ComputeStatistics has to run
 * after the books change and before they are shown.
 */
#include "formulaui/backtest/ExchRunResult.h"
#include <memory>
#include <new>
#include "platform/classlib/ListCtrl.h"

double ExchRunResult::GetValue(int kind) const {
    return kind == kExchStatRunNumber ? static_cast<double>(m_runNumber) : m_statistics.m_whole.GetValue(kind);
}

CString ExchRunResult::GetParameterText() const {
    if (m_parameterValues.empty()) return "无参数";
    CString text = "(";
    for (size_t i = 0; i < m_parameterValues.size(); ++i) {
        CString value;
        value.Format("%.2f", m_parameterValues[i]);
        // Zeros go first, then the bare point: "26.50" becomes "26.5" and "12.00" becomes "12."
        // and then "12". With two decimals always printed, the zeros of "100.00" before the point
        // are kept.
        value.TrimRight('0');
        value.TrimRight('.');
        if (i != 0) text += ",";
        text += value;
    }
    return text + ")";
}

void ExchRunResult::FillRow(CListCtrl& list) const {
    const ExchStatistics& w = m_statistics.m_whole;
    // The image index is 1 for a gain or a zero result and 0 for a loss. The row returned is used
    // from here on, as a sorting list may place the item elsewhere.
    const int row = list.InsertItem(list.GetItemCount(), GetParameterText(), w.netProfit >= 0.0 ? 1 : 0);
    if (row < 0) return;
    list.SetItemData(row, m_runNumber);
    CString text;
    text.Format("%.2f%%", w.netProfitRate);
    list.SetItemText(row, 1, text);
    text.Format("%.2f%%", w.annualReturn);
    list.SetItemText(row, 2, text);
    text.Format("%.2f%%", w.winRate);
    list.SetItemText(row, 3, text);
    text.Format("%d次", w.tradeCount);
    list.SetItemText(row, 4, text);
    text.Format("%.2f%%", w.signalSuccessRate);
    list.SetItemText(row, 5, text);
}

void ExchRunResult::CopyFrom(const ExchRunResult& other) {
    if (&other == this) return;
    m_runNumber = other.m_runNumber;
    m_parameterCount = other.m_parameterCount;
    m_parameterValues = other.m_parameterValues;
    m_statistics.CopyFrom(other.m_statistics);
    m_books.CopyFrom(other.m_books);
}

void ExchRunResult::ComputeStatistics(int singleStock) {
    // Cleared first, so computing again does not count each book twice.
    m_statistics.RemoveAll();
    for (const auto& book : m_books.m_books)
        m_statistics.Add(std::unique_ptr<ExchStatistics>(ExchStatistics::ComputeFromTrades(*book, nullptr)));
    m_statistics.Aggregate(singleStock);
}
