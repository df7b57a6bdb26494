// The built-in MIKE indicator: support and resistance bands computed without a formula into
// seven integer buffers.
#pragma once
#include "chartlib/indicators/TechAnalysisObj.h"

inline constexpr int kMikeBuffers = 7;

class CTechAnalysisMIKE : public CTechAnalysisObj {
    DECLARE_DYNCREATE(CTechAnalysisMIKE)
public:
    CTechAnalysisMIKE();

    BOOL IsOwnClass() const override { return IsKindOf(RUNTIME_CLASS(CTechAnalysisMIKE)); }
    INT_PTR OpenParameterDialog() override { return 0; }
    int CalcRange(TechAnalysisFigure*, int, int, int) override { return 0; }
    // bars: 40-byte bar records. The close of the last bar processed; 0 for a range outside
    // the series; the index of a parameter below 1.
    int Evaluate(const uint8_t* bars, int start, int end, int* status, TechAnalysisFigure* figure) override;
    void DrawLines(CDC*, const RECT&, TechAnalysisFigure*, int, int) override {}
    virtual int Slot28() { return 0; }

private:
    int m_bufferEntries = 0;
};
