// CGridPhaseReport: the interval report. For every stock of the range the prices, volume,
// change, turnover, oscillation, market share, strength and volume ratio between two dates,
// computed by the interval calculation from the Between… functions; five kinds rank the stocks
// by one of them or by the first shown line of a chosen formula.
#pragma once
#include <cstdint>
#include "tickdesk/reports/GridReportAnalysisBase.h"
#include "tickdesk/tools/IntervalSettingsRecord.h"

class CExpression;

constexpr int kIntervalGainKind = 30123;      // 区间分析-涨跌幅度
constexpr int kIntervalTurnoverKind = 30124;  // 区间分析-换手率排名
constexpr int kIntervalVolumeKind = 30125;    // 区间分析-量比幅度
constexpr int kIntervalSwingKind = 30126;     // 区间分析-震荡幅度
constexpr int kIntervalFormulaKind = 30127;   // 阶段排序
constexpr int kIntervalMenuCommand = 30128;
constexpr int kIntervalRangeCommand = 30130;
// The formula key caption "<formula>.<line>": each part cut to its field.
constexpr int kIntervalFormulaNameField = 32;
constexpr int kIntervalLineNameField = 32;

inline bool IsIntervalKind(int64_t kind) { return kind >= kIntervalGainKind && kind <= kIntervalFormulaKind; }


class CGridPhaseReport : public CGridReportAnalysisBase {
    DECLARE_DYNCREATE(CGridPhaseReport)
public:
    CGridPhaseReport();

    // --- analysis base operations ---
    LRESULT OnAnalysisMessage(WPARAM wParam, LPARAM lParam) override;
    void BuildDefaultColumns() override;
    void ApplyColumns(const ColumnNamingRecord* named) override;
    void Restart() override;
    void SortByColumn(int columnId) override;
    void ApplyDefaultSort(int flag) override;
    int OnReportCommand(int command) override;
    int32_t GetCaptionFormat(const CString& caption) override;
    int32_t GetCaptionWord(const CString& caption) override;

    // The caption of the kind's key column; empty for a kind without one.
    CString GetKeyCaption();
    // "<formula>.<line>", each part cut to its field on a character boundary.
    static CString FormatFormulaKeyCaption(const CString& formula, const CString& line);
    // The name of the formula's first output line that is drawn; empty without one.
    static CString GetFirstShownLine(CExpression* formula);

private:
    LRESULT TakeSettings(const IntervalSettingsRecord& settings);
    void InitIntervalColumnKinds();
    // Writes one result column after the leading ones, its width from the caption.
    void WriteResultColumn(int columnId, const CString& caption);
};
