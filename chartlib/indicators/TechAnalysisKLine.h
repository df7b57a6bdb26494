// The price series of a K-line figure: candles or one of their alternative drawings, the
// price range of the bars in view and the bars of the highest and lowest price.
#pragma once
#include "chartlib/indicators/TechAnalysisFigure.h"
#include "chartlib/indicators/TechAnalysisObj.h"

class CTechAnalysisKLine : public CTechAnalysisObj {
    DECLARE_DYNCREATE(CTechAnalysisKLine)
public:
    CTechAnalysisKLine();
    ~CTechAnalysisKLine() override;

    BOOL IsOwnClass() const override { return IsKindOf(RUNTIME_CLASS(CTechAnalysisKLine)); }
    void LoadParameters(LPCSTR) override {}
    INT_PTR OpenParameterDialog() override { return 1; }
    int CalcRange(TechAnalysisFigure* figure, int start, int end, int mode) override;
    int CalcExtremeBars(TechAnalysisFigure* figure, int start, int end) override;
    int Evaluate(const uint8_t*, int, int, int*, TechAnalysisFigure*) override { return 0; }
    void DrawLines(CDC* dc, const RECT& rect, TechAnalysisFigure* figure, int start, int count) override;
    BarMark* GetHighestBar() override { return &m_highest; }
    BarMark* GetLowestBar() override { return &m_lowest; }
    void SetOption(int value) override { m_option = value; }
    int GetOption() override { return m_option; }
    int GetStyle() override { return m_drawingStyle; }
    void SetStyle(int id) override { m_drawingStyle = id; }
    int IsStyle(int id) override { return id == -1 || id == m_drawingStyle ? 1 : 0; }
    INT_PTR HitTest(TechAnalysisFigure* figure, int x, int y, int start, int count, int mode, int param) override;
    int IsPriceSeries() override { return 1; }

    BarMark m_highest;
    BarMark m_lowest;
    int32_t m_option = 0;
    int32_t m_drawingPair = 0;
    int32_t m_drawingStyle = -1;
    // Kept for the figure that reads them.
    double m_spareDouble = 0.0;
    int32_t m_spareInts[3] = {-1, -1, -1};
    int32_t m_spareZero[2] = {0, 0};
    float m_spareFloat = 0.05f;
};
