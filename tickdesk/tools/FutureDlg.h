// CFutureDlg: the modal "未来预测：" that extends a K-line series of the chart with a
// hypothetical bar: the date stepped, the prices, volume and amount typed or given as changes
// against the bar before, applied to the series, which is calculated again and repainted.
#pragma once
#include <vector>
#include "shared/market/BarRecord.h"
#include "shared/market/StockKey.h"
#include "shared/skin/VelBaseDialog.h"

class ForecastSeries;

constexpr UINT kFutureDialog = 11425;
constexpr int kFutureSeries = 11448;
constexpr int kFuturePrevious = 11428;
constexpr int kFutureNext = 11429;
constexpr int kFutureDate = 11450;
constexpr int kFutureApply = 11427;
constexpr int kFutureAmountUnit = 11447;
// Open, close, high, low, volume, amount and their percentage edits and up-downs, in order.
constexpr int kFutureValueEdits[6] = {11430, 11431, 11432, 11433, 11434, 11435};
constexpr int kFuturePercentEdits[6] = {11449, 11436, 11437, 11438, 11439, 1003};
constexpr int kFutureSpins[6] = {11441, 11442, 11443, 11444, 11445, 11446};

// The date of today in a period's encoding: yyyymmdd, or a minute date for types 1 to 5.
int32_t ForecastToday(int periodType);
// The date after one bar of the period (types 1 to 5 within the sessions of the market).
int32_t ForecastNextDate(int32_t date, int periodType, MarketType market);
// The percentage text of a value against the previous one ("0.00" for no change or no base).
CString ForecastPercentText(double value, double previous, int decimals);

class CFutureDlg : public CVelBaseDialog {
public:
    // The series of the chart, not owned; those without bars are not offered.
    CFutureDlg(const std::vector<ForecastSeries*>& series, CWnd* pParent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    const BarRecord& CurrentBar() const { return m_current; }
    int32_t CurrentDate() const { return m_date; }
    bool IsModified() const { return m_modified; }

private:
    void LoadSeries(int index);
    void ShowBars();
    void OnValueChanged(int field);
    void OnPercentChanged(int field);
    void StepPercent(int field, int delta);
    void ReadBar();
    bool WidenHighLow();
    void Apply();
    void NextDay();
    void PreviousDay();
    double PreviousValue(int field) const;
    double ScaleOf(int field) const;
    bool IsWholeAmount() const;
    void SetQuiet(int id, const char* text);

    std::vector<ForecastSeries*> m_all;
    std::vector<ForecastSeries*> m_offered;
    ForecastSeries* m_series = nullptr;
    StockKey m_key{};
    int m_period = 6;
    int m_unit = 1;
    int m_decimals = 2;
    BarRecord m_current{};
    BarRecord m_previous{};
    int32_t m_date = 0;
    bool m_modified = false;
    int m_propagating = -1;
};
