// CRichEditCtrlExch: the report control of the back-test. Its writers replace the whole text
// with the settings report, a run's summary or details, or the closing notice; with a data tip
// it explains the word under the resting mouse from Setting\EXCHTIP.INI.
#pragma once
#include <memory>
#include "formulaui/backtest/RichEditCtrlEx.h"
#include "platform/classlib/String.h"

class CExchCalcMain;
class CStringArray;
class CZqDataTip;
class ExchOptimizeSetting;
struct ExchStatistics;

namespace exch_report {
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
}  // namespace exch_report

class CRichEditCtrlExch : public CRichEditCtrlEx {
public:
    CRichEditCtrlExch();
    ~CRichEditCtrlExch() override;

    // The tip window of this control, made once; every data tip then waits 50 ms.
    void CreateDataTip();
    CZqDataTip* GetTip() const { return m_pTip.get(); }

    // The summary or the details of the record at index (the whole market for any index outside
    // the run's records) of a run (-1 the newest). -1 without an engine (control untouched) or
    // without the run (control emptied).
    int ShowStatistics(CExchCalcMain* engine, int index, int run, BOOL summary);
    int WriteSummary(const ExchStatistics* record, CExchCalcMain* engine);
    int WriteDetails(const ExchStatistics* record, CExchCalcMain* engine);
    // preview: optimised parameters shown as "-" (the wizard's page); else the run's values.
    // optimize: the set listed, null for the engine's own.
    int WriteSettings(CExchCalcMain* engine, BOOL preview, int run, const ExchOptimizeSetting* optimize);
    int WriteNotice();

    void WriteRow2(const char* label, const char* value, COLORREF labelColour, COLORREF valueColour, BOOL endLine);
    void WriteRow4(const char* label1, const char* value1, const char* label2, const char* value2,
                   COLORREF labelColour, COLORREF valueColour, BOOL endLine);

    static BOOL GetCloseRuleTexts(const CExchCalcMain* engine, CStringArray& texts);
    static CString GetBuyConditionText(const CExchCalcMain* engine);
    static CString GetSellConditionText(const CExchCalcMain* engine);

    // The tip of the word at a client point, and that word; empty for none.
    CString GetTipAt(CPoint point, CString& word);
    // The word around a character position of a line: the word characters before it and those
    // from it on (blanks skipped).
    static CString GetWordAt(const CString& line, int position);
    static CString ScanWord(const CString& text, BOOL backward);
    static CString LookupTip(const CString& word);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CZqDataTip> m_pTip;
};
