// CDlgBlockAnalysisChart: the distribution of one block-analysis item over a block category
// (green) and over one of its blocks (red) in 100 classes, with the block's stocks listed;
// a double-click opens a stock in the main program and marks its class. Modeless; it deletes
// itself when destroyed.
#pragma once
#include "formulaui/screening/BlockChartHistogram.h"
#include "platform/classlib/Rect.h"
#include "shared/skin/VelBaseDialog.h"

struct BlockGroup;
class BlockCodeMap;

class CDlgBlockAnalysisChart : public CVelBaseDialog {
public:
    enum : UINT { kTemplate = 7009, kList = 7040, kChartArea = 7054 };

    // Creates the window with the block-analysis dialog as its parent.
    CDlgBlockAnalysisChart(CWnd* parent, const BlockGroup* group, const BlockCodeMap* codes, int block, int column);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;
    void PostNcDestroy() override;

    const BlockChartHistogram& Histogram() const { return m_histogram; }
    int SelectedClass() const { return m_selected; }
    const CRect& ChartRect() const { return m_chart; }
    double ClassHeight() const { return m_h; }
    double PercentWidth() const { return m_w; }
    // A listed line double-clicked: its stock to the main program, its class marked.
    void OpenLine(int line);
    // The chart drawn into a DC (the window's paint).
    void Paint(HDC dc);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void PaintMarkers(HDC dc);
    int BarLength(int count, int scale) const;

    const BlockGroup* m_group;
    const BlockCodeMap* m_codes;
    int m_block;
    int m_item;
    BlockChartHistogram m_histogram;
    int m_selected = 0;
    CRect m_chart;
    double m_h = 0;
    double m_w = 0;
};
