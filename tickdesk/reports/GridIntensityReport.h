// CGridIntensityReport: the strength report. For every stock of the range the strength, the
// change and the turnover over several day counts, computed by the column calculation from
// the built-in functions QIANGDU, ZHANGDIEFUDU and HUANSHOULV.
#pragma once
#include <vector>
#include "tickdesk/reports/GridReportAnalysisBase.h"

constexpr int kIntensityRunCode = 30107;
constexpr int kIntensityDaysCommand = 30131;
constexpr int kIntensityRangeCommand = 30130;

// The dialogs the report opens, set by the tools and page views that provide them.
struct IntensityReportDialogs {
    // The interval-days dialog on the day list (edited in place); true on OK.
    bool (*editDays)(CWnd* parent, std::vector<int32_t>& days) = nullptr;
    // The range and period dialog; true on OK.
    bool (*chooseRange)(CWnd* parent, AnalysisSession& session) = nullptr;
};
IntensityReportDialogs& GetIntensityReportDialogs();

class CGridIntensityReport : public CGridReportAnalysisBase {
    DECLARE_DYNCREATE(CGridIntensityReport)
public:
    CGridIntensityReport();

    // --- grid operations ---
    BOOL CanSortColumn(int row, int col) override;

    // --- analysis base operations ---
    LRESULT OnAnalysisMessage(WPARAM wParam, LPARAM lParam) override;
    void BuildDefaultColumns() override;
    void ApplyColumns(const ColumnNamingRecord* named) override;
    void Restart() override;
    void SortByColumn(int columnId) override;
    int OnReportCommand(int command) override;
    int32_t GetCaptionFormat(const CString& caption) override;
    int32_t GetCaptionWord(const CString& caption) override;

    // The day count of a position: an entry below 1 is its position's default.
    int GetDayCount(size_t position) const;
    std::vector<int32_t>& GetDays() { return m_days; }
    void ResetDays();

private:
    void SetEveryKindPercent();

    std::vector<int32_t> m_days;
};
