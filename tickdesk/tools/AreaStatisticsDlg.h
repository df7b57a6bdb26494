// CAreaStatisticsDlg: the modal "区间统计" of one stock over the interval chosen in a chart.
// The K-line variant (10220) reads the pane's bars and lets two pickers move the dates; the
// tick variant (21039) asks the server for the day's ticks and shows a time window of them
// with the active buy and sell classes as a pie and the big orders as a list. Every paint
// runs the pass anew and draws its texts into the places of the hidden value statics.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "chartlib/quotepanels/TickRecord.h"
#include "platform/classlib/ListCtrl.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelEdit.h"
#include "shared/skin/VelTabCtrl.h"
#include "tickdesk/tools/ChartIntervalInfo.h"
#include "tickdesk/tools/KLineAreaStatistics.h"
#include "tickdesk/tools/TickAreaStatistics.h"

class FigureDataSet;
class StockEntry;

constexpr UINT kAreaStatisticsKLineDialog = 10220;
constexpr UINT kAreaStatisticsTickDialog = 21039;
constexpr int kAreaStartPicker = 10355;
constexpr int kAreaEndPicker = 10356;
constexpr int kAreaBarCount = 10359;
constexpr int kAreaStageRanking = 10070;
constexpr int kAreaFirstValue = 21040;
constexpr int kAreaLegendFrame = 21058;
constexpr int kAreaPieFrame = 21059;
constexpr int kAreaTabs = 10421;
constexpr int kAreaModifyThreshold = 10422;
constexpr int kAreaThresholdEdit = 10423;
constexpr int kAreaBigOrderList = 10424;
constexpr int32_t kBigOrderThresholdOption = 26177;

// The pie's colours: red, green, blue, yellow, cyan, magenta; the classes take the first five.
extern const COLORREF kAreaPieColours[6];

class CAreaStatisticsDlg : public CVelBaseDialog {
public:
    // K-line variant over the bars of a pane; dateMode 1 day bars, 2 minute-based bars.
    CAreaStatisticsDlg(const StockEntry* pStock, const FigureDataSet* pBars, int dateMode, CWnd* pParent = NULL);
    // Tick variant.
    CAreaStatisticsDlg(const StockEntry* pStock, CWnd* pParent = NULL);
    ~CAreaStatisticsDlg() override;

    void SetInterval(ChartIntervalInfo interval);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // One statistics pass and its drawing into dc (the dialog's own paint, or a test's).
    void PaintStatistics(HDC dc);
    static void DrawPie(HDC dc, int left, int top, int right, int bottom, const int* percents,
                        const COLORREF* colours, int colourCount);

    // The answer of "VEL Comm Data" for a notice (0: not for this dialog).
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    void RequestTicks();
    void OnModifyThreshold();
    void OnStageRanking();

    bool IsTickVariant() const { return m_template == kAreaStatisticsTickDialog; }
    uint32_t OwnerId() const { return m_ownerId; }
    int Threshold() const { return m_threshold; }
    const std::vector<TickRecord>& Ticks() const { return m_ticks; }
    // The figures of the last pass.
    const KLineAreaStatistics& KLinePass() const { return m_kline; }
    const TickAreaStatistics& TickPass() const { return m_tick; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    afx_msg void OnPaint();
    void KeepPickersInsideBars(int changed);
    void RunKLinePass();
    void RunTickPass();
    void DrawValueTexts(HDC dc, const std::string* texts, int count, int textHeight, bool domesticIndex);
    void DrawLegend(HDC dc, int textHeight, int boxWidth);
    void FillBigOrderList();
    RECT ControlRect(int id) const;
    void SetPicker(int id, int yyyymmdd);
    int ReadPicker(int id) const;
    DECLARE_MESSAGE_MAP()

    UINT m_template;
    std::unique_ptr<StockEntry> m_stock;
    const FigureDataSet* m_pBars = nullptr;
    int m_dateMode = 0;
    ChartIntervalInfo m_interval{};
    int m_start = 0, m_end = 0;
    int m_windowStart = 0, m_windowEnd = 0;
    int m_threshold = 500;
    bool m_pickersSet = false;
    bool m_settingPicker = false;
    bool m_refreshList = true;
    uint32_t m_ownerId = 0;
    std::vector<TickRecord> m_ticks;
    std::vector<BigOrderEntry> m_bigOrders;
    KLineAreaStatistics m_kline;
    TickAreaStatistics m_tick;
    CVelTabCtrl m_tabs;
    CVelEdit m_thresholdEdit;
    CListCtrl m_list;
};
