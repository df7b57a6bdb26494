/*
 * Serves as the price series of a figure by asking that figure for the price range, the bars of
 * the extremes, the drawing of the candles and their hit test; it evaluates no formula. CalcRange
 * sets the range and then refreshes the two bar marks. In CalcRange, DrawLines and HitTest the
 * owner stands in when no figure is passed.
 */
#include "chartlib/indicators/TechAnalysisKLine.h"
#include <algorithm>

IMPLEMENT_DYNCREATE(CTechAnalysisKLine, CTechAnalysisObj)

CTechAnalysisKLine::CTechAnalysisKLine() { m_formulaRef.name = "KLINE"; }

CTechAnalysisKLine::~CTechAnalysisKLine()
{
    m_highest = BarMark();
    m_lowest = BarMark();
}

int CTechAnalysisKLine::CalcRange(TechAnalysisFigure* figure, int start, int end, int mode)
{
    int result = 0;
    if (!BeginRange(start, end, mode, &result))
        return result;
    TechAnalysisFigure* target = figure != nullptr ? figure : m_owner;
    if (target == nullptr)
        return 0;
    // In mode 0 BeginRange keeps the earlier bounds, so these prices can widen the range but not
    // narrow it.
    m_max = std::max(m_max, target->GetHighestPrice(start, end));
    m_min = std::min(m_min, target->GetLowestPrice(start, end));
    // Room above and below the bars; the lower margin is taken of the widened range.
    if (m_max != kNoMaximum)
        m_max += (m_max - m_min) * 0.05;
    // For prices of 100 to 200 the maximum is already 205 here, so the margin is 5 percent of 105
    // and the minimum becomes 94.75.
    if (m_min != kNoMinimum)
        m_min -= (m_max - m_min) * 0.05;
    if (mode == 2)
        return CalcExtremeBars(target, start, end);
    return CalcExtremeBars(target, target->GetFirstVisibleBar(), target->GetVisibleEnd());
}

int CTechAnalysisKLine::CalcExtremeBars(TechAnalysisFigure* figure, int start, int end)
{
    // The marks are cleared before the checks, so a refused range leaves no bar marked.
    m_highest = BarMark();
    m_lowest = BarMark();
    if (m_dataCount == 0 || figure == nullptr)
        return 0;
    if (start >= 0 && start < end && end <= m_dataCount)
        return figure->FindExtremeBars(start, end, &m_highest, &m_lowest);
    return 0;
}

void CTechAnalysisKLine::DrawLines(CDC* dc, const RECT& rect, TechAnalysisFigure* figure, int start, int count)
{
    TechAnalysisFigure* target = figure != nullptr ? figure : m_owner;
    if (target != nullptr && start >= 0 && count > 0)
        target->DrawCandles(dc, rect, start, count, m_drawingStyle);
}

INT_PTR CTechAnalysisKLine::HitTest(TechAnalysisFigure* figure, int x, int y, int start, int count, int mode,
                                    int param)
{
    TechAnalysisFigure* target = figure != nullptr ? figure : m_owner;
    if (target != nullptr && !target->SkipsCandleTest()) {
        const int result = target->HitTestCandles(x, y, start, count);
        if (result != -1)
            return result;
    }
    return CTechAnalysisObj::HitTest(figure, x, y, start, count, mode, param);
}
