// An indicator series: the calculated content of one chart figure, the output lines of one
// formula evaluated over the figure's bars, with their value range, drawing, title strip, hit
// tests and the commands of the indicator menu.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "chartlib/settings/FormulaRef.h"
#include "formula/engine/CalcValue.h"
#include "platform/classlib/Object.h"

class CDC;
class CChartPainter;
class CExpression;
class CExpressionMap;
class TechAnalysisFigure;
struct BarMark;
struct IndicatorLine;

// The empty range: no maximum and no minimum.
inline constexpr double kNoMaximum = -2147483648.0;
inline constexpr double kNoMinimum = 2147483647.0;

// Indicator line flags the series reads.
enum SeriesLineFlag : uint32_t {
    kLineDrawn = 0x200000,
    kLineHidden = 0x20000,
    kLineOutOfRange = 0x40000000,
    kLineSticks = 0x8000,
    kLineNoDrawAttribute = 0x100000,  // in the first drawing attribute: the line is not drawn
};

// Indicator menu commands (menu 26006) and the K-line drawings.
enum SeriesCommand : int {
    kCmdCopySeriesData = 28719,   // "复制数据"
    kCmdIndicatorNotes = 28720,   // "指标用法注释"
    kCmdIndicatorParams = 28721,  // "调整指标参数"
    kCmdDeleteIndicator = 28722,  // "删除"
    kCmdEditIndicator = 28723,    // "修改指标公式"
    kCmdNewFormula = 28735,       // "快速新建公式"
    kCmdCopyRangeData = 28739,    // "区间数据复制" of the interval menu 26005
};

// HitTest's answer with mode bit 0x4000: the result and the line hit. The caller deletes it.
struct SeriesHit {
    int32_t result = -1;
    IndicatorLine* line = nullptr;
};
inline constexpr int kHitTestWantsRecord = 0x4000;

class CTechAnalysisObj : public CObject {
    DECLARE_DYNCREATE(CTechAnalysisObj)
public:
    CTechAnalysisObj();
    ~CTechAnalysisObj() override;
    CTechAnalysisObj(const CTechAnalysisObj&) = delete;
    CTechAnalysisObj& operator=(const CTechAnalysisObj&) = delete;

    // The virtual operations after the class's own three (run-time class, destructor, archive).
    void Serialize(CArchive&) override {}
    virtual BOOL IsOwnClass() const;
    virtual void LoadParameters(LPCSTR key);
    virtual INT_PTR OpenParameterDialog();
    virtual int DrawTitle(CDC* dc, TechAnalysisFigure* figure, int first, int second, int, int, int selected,
                          int extra);
    virtual int CalcRange(TechAnalysisFigure* figure, int start, int end, int mode);
    virtual int CalcExtremeBars(TechAnalysisFigure* figure, int start, int end);
    virtual int GetMaxParameter();
    virtual int Evaluate(const uint8_t* bars, int start, int end, int* status, TechAnalysisFigure* figure);
    virtual void DrawLines(CDC* dc, const RECT& rect, TechAnalysisFigure* figure, int start, int count);
    // The lines' values of every bar on the clipboard: 1 when the text is there, else 0.
    virtual int CopyAllToClipboard();
    virtual void ApplyScale(CChartPainter* painter, double min, double max, double third, double base, int divisor,
                            int decimals, int seventh, void* object);
    virtual BarMark* GetHighestBar() { return nullptr; }
    virtual BarMark* GetLowestBar() { return nullptr; }
    virtual void SetOption(int) {}
    virtual int GetOption() { return 0; }
    virtual int GetStyle() { return -1; }
    virtual void SetStyle(int) {}
    virtual int IsStyle(int) { return 0; }
    // An int, or a SeriesHit* (as INT_PTR) with mode bit kHitTestWantsRecord.
    virtual INT_PTR HitTest(TechAnalysisFigure* figure, int x, int y, int start, int count, int mode, int param);
    virtual int HitTestTitle(TechAnalysisFigure* figure, POINT point);
    virtual CString GetTitleTip(TechAnalysisFigure* figure);
    virtual int OnCommand(int id, void* param);
    // The bars of the figure's selected interval with their prices and the lines' values: 1
    // when the text is on the clipboard, else 0.
    virtual int CopyRangeToClipboard(TechAnalysisFigure* figure);
    virtual int UsesIntBuffers() { return 0; }
    virtual int IsPriceSeries() { return 0; }

    // Texts of the chart's text export: the line names, and the lines' values at one bar (empty
    // outside the data), each followed by the separator.
    CString GetLineNamesText(LPCSTR separator) const;
    CString GetValuesText(int bar, LPCSTR separator) const;
    // What a finished copy shows; tests hand a function of their own (null: the message box).
    using CopyNotice = void (*)(LPCSTR text);
    static void SetCopyNotice(CopyNotice notice);

    // Binding.
    int SetFormula(LPCSTR name, int type);
    int SetFormulaFromExpression(CExpression* formula);
    CExpression* GetFormula() const;

    // Sizing and lines.
    void SetDataCount(int n);
    void TruncateLines(int n);
    IndicatorLine* GetLine(int index) const;
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }

    // Values.
    void GetRange(double* min, double* max) const;
    CalcValue GetMinValue() const { return CalcValue(m_min); }
    CalcValue GetMaxValue() const { return CalcValue(m_max); }
    double GetCommonMin();
    double GetCommonMax();
    double GetScaleMin(TechAnalysisFigure* figure, double percent);
    double GetScaleMax(TechAnalysisFigure* figure, double percent);
    int GetTitleSelectFlag() const { return m_titleSelected != 0 ? 2048 : 0; }
    int IsFinanceOutput() const { return m_financeOutput; }

    void SetOwner(TechAnalysisFigure* owner) { m_owner = owner; }
    TechAnalysisFigure* GetOwner() const { return m_owner; }

    // The indicator line styles colourless lines take, in order; by default the display
    // settings' list. Tests hand a list of their own (null: back to the default).
    using LineStyleList = std::vector<const ColorItem*>;
    static void SetLineStyleList(const LineStyleList* list);

    // Fields, in order.
    int32_t m_formulaType = 0;
    int32_t m_kindWord = 3;
    char m_paramSection[16] = {};
    char m_shortName[16] = {};
    char m_longName[128] = {};
    FormulaRef m_formulaRef;
    std::vector<std::unique_ptr<IndicatorLine>> m_lines;
    int32_t m_dataCount = 0;
    double m_max = kNoMaximum, m_min = kNoMinimum;
    int32_t m_paramCount = 0;
    std::vector<int32_t> m_params;
    int32_t m_bufferCount = 0;
    std::vector<HGLOBAL> m_buffers;  // dataCount int32 each
    uint8_t m_hasData = 1;
    int32_t m_titleSelected = 0;
    uint8_t m_financeOutput = 0;
    TechAnalysisFigure* m_owner = nullptr;
    int16_t m_drawnLineCount = 0;

    // An integer buffer's entries (locked for the caller's use), null when there is none.
    int32_t* LockBuffer(int index) const;
    void UnlockBuffer(int index) const;
    // Allocates count buffers of dataCount entries, each 2147483647.
    void AllocateIntBuffers(int count);

protected:
    static void CopyText(char* buffer, size_t size, LPCSTR text);
    void FreeIntBuffers();
    // The first steps of a value range: false, with the result, for an empty series or a range
    // outside it; marks reset for a mode other than 0.
    bool BeginRange(int start, int end, int mode, int* result);
    void ResizeIntBuffers(int n);
    // Binding steps.
    void BuildLine(CExpressionMap* body, CExpression* formula, int index, int* colourCounter);
    void BuildParamText(CExpressionMap* body);
    int m_lastTitleHit = -1;

private:
    // Each line's value at the bar with "%f\t" (a tab alone for an unset one), then "\r\n".
    void AppendLineValues(std::string& text, int bar) const;
};

// The series for a kind text: the seven K-line drawings give a price series, anything else a
// plain series (null with kindOnly).
CTechAnalysisObj* CreateTechAnalysisObj(LPCSTR kind, bool kindOnly);
