// CDlgAlarmAnalysis: "预警分析", the alert hits listed by alert, stock and a month-day range,
// and written to a tab-separated text file. The alert manager opens it over its hits.
#pragma once
#include <vector>
#include "formulaui/screening/AlarmAnalysisHits.h"
#include "platform/classlib/DateTimeCtrl.h"
#include "shared/skin/VelBaseDialog.h"

inline constexpr UINT kAlarmAnalysisTemplate = 374;
inline constexpr char kAlarmExportName[] = "alarmamalyse.txt";

class CDlgAlarmAnalysis : public CVelBaseDialog {
public:
    enum : UINT {
        kList = 1104,
        kAlertBox = 1349,
        kStockBox = 1335,
        kStartPicker = 1019,
        kEndPicker = 1020,
        kExport = 3,
        kClose = 2,
        kCopy = 1748,
        kAnalyse = 10081,
    };

    // hits: the manager's, read only; alertName: the one alert to show, or null for all.
    CDlgAlarmAnalysis(const std::vector<AlarmAnalysisHit>* hits, CWnd* parent, const char* alertName = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The list refilled with the filters and bounds given.
    void FillList(int32_t from, int32_t to);
    void OnAlertChosen();
    void OnStockChosen();
    // A picker's calendar closed.
    void OnStartClosed();
    void OnEndClosed();
    // alarmamalyse.txt written aside in the folder of the path and moved in place; false (the
    // old file kept) when it cannot be written.
    bool ExportTo(const CString& path) const;

    const std::vector<int>& GetRows() const { return m_rows; }
    int32_t GetFrom() const { return m_from; }
    int32_t GetTo() const { return m_to; }
    const CString& GetAlertFilter() const { return m_alertFilter; }
    CDateTimeCtrl& StartPicker() { return m_start; }
    CDateTimeCtrl& EndPicker() { return m_end; }
    // "Today" of the end picker's limit (tests set it).
    static void SetToday(const SYSTEMTIME* today);

private:
    void ReadPickers(int32_t* from, int32_t* to);
    void SetPickersBack();
    void AddUnique(UINT box, const CString& text);
    void Export();
    static SYSTEMTIME Today();

    const std::vector<AlarmAnalysisHit>* m_hits;
    CDateTimeCtrl m_start;
    CDateTimeCtrl m_end;
    CString m_alertFilter;
    CString m_stockFilter = kAllStocks;
    std::vector<int> m_rows;
    int32_t m_from = kOpenBound;
    int32_t m_to = kOpenBound;
};
