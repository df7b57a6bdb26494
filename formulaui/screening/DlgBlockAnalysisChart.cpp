/*
 * Shows how one item's values are spread over value classes, for a single block and for its whole
 * category, as two sets of bars on a shared value axis. The constructor creates the window, and
 * OnInitDialog measures the drawing area, builds the histogram and fills the list box from its
 * lines. Paint draws from those stored results. A double-click on a line passes its stock to the
 * main window and moves the markers to the class of its value. The object is made with new and
 * deletes itself after its window is gone.
 */
#include "formulaui/screening/DlgBlockAnalysisChart.h"
#include <cstdio>
#include <cstring>
#include "formula/engine/BlockGroup.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/screening/BlockAnalysisTable.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    const RECT box{left, top, right, bottom};
    const HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &box, brush);
    ::DeleteObject(brush);
}

// Colour and alignment stay set in the device context; Paint brackets its calls with SaveDC and
// RestoreDC.
void Text(HDC dc, int x, int y, const char* text, COLORREF colour, UINT align)
{
    ::SetTextColor(dc, colour);
    ::SetTextAlign(dc, align);
    ::TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

// "%.1f" without the trailing zeros and point.
CString HalfText(double value)
{
    CString text;
    text.Format("%.1f", value);
    // The zeros go first and then the point, so 10.0 becomes "10." and then "10", with its own
    // zero kept, while 3.5 is unchanged.
    text.TrimRight('0');
    text.TrimRight('.');
    return text;
}

}  // namespace

CDlgBlockAnalysisChart::CDlgBlockAnalysisChart(CWnd* parent, const BlockGroup* group, const BlockCodeMap* codes,
                                               int block, int column)
    : CVelBaseDialog(kTemplate, parent), m_group(group), m_codes(codes), m_block(block),
      m_item(column - kFirstItemColumn)
{
    // OnInitDialog runs inside this call, so the members it reads are set in the initializer list
    // before it.
    Create(kTemplate, parent);
}

BOOL CDlgBlockAnalysisChart::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    if (const BlockGroupBlock* block = m_group != nullptr ? m_group->Block(m_block) : nullptr)
        SetWindowText(block->name);
    RECT area;
    ::GetWindowRect(::GetDlgItem(m_hWnd, kChartArea), &area);
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
    m_chart = area;
    // One hundredth of the plot's height and of the full bar width, kept as fractions. An area 435
    // wide and 340 high gives m_w = 4 and m_h = 3; the 40 and 35 taken off are the margins for
    // scales and labels.
    m_h = (m_chart.bottom - m_chart.top - 40) * 0.01;
    m_w = (m_chart.right - m_chart.left - 35) * 0.01;
    if (m_group != nullptr && m_codes != nullptr)
        m_histogram.Build(*m_group, *m_codes, m_block, m_item);
    const HWND list = ::GetDlgItem(m_hWnd, kList);
    for (const BlockChartHistogram::Line& line : m_histogram.Lines())
        ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.text.GetString()));
    return TRUE;
}

BOOL CDlgBlockAnalysisChart::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kList && HIWORD(wParam) == LBN_DBLCLK) {
        // With no line selected LB_GETCURSEL gives -1, which OpenLine refuses.
        OpenLine(static_cast<int>(::SendDlgItemMessageA(m_hWnd, kList, LB_GETCURSEL, 0, 0)));
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

void CDlgBlockAnalysisChart::OnCancel()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CDlgBlockAnalysisChart::PostNcDestroy()
{
    CVelBaseDialog::PostNcDestroy();
    // Nothing may touch the object after this, so the base class is called first. It also means
    // the chart has to come from new.
    delete this;
}

// Sends the line's stock to the main window and marks the class its value falls in. The group is
// read again here, so it has to outlive the chart window.
void CDlgBlockAnalysisChart::OpenLine(int line)
{
    const auto& lines = m_histogram.Lines();
    if (line < 0 || static_cast<size_t>(line) >= lines.size())
        return;
    // The line keeps its stock's place in the universe: no match by display text.
    const BlockChartHistogram::Line& chosen = lines[static_cast<size_t>(line)];
    if (const StockEntry* stock = m_group->Stock(chosen.stock)) {
        static DragStockInfo info;
        info.Init();
        info.SetCode(&stock->key);
        if (const HWND main = GetFormulaMainWindow(); main != NULL && ::IsWindow(main))
            AfxSendInProcess(main, g_msgCompileDragData, g_msgCompileDragData, reinterpret_cast<LPARAM>(&info));
    }
    // A value outside the classes leaves the previous selection standing.
    const int c = m_histogram.ClassOf(chosen.value);
    if (c < 0 || c >= BlockChartHistogram::kClasses)
        return;
    m_selected = c;
    // The bars do not depend on the selection, so just the marker strips are redrawn, directly and
    // without a WM_PAINT.
    if (m_hWnd != NULL && ::IsWindowVisible(m_hWnd)) {
        const HDC dc = ::GetDC(m_hWnd);
        PaintMarkers(dc);
        ::ReleaseDC(m_hWnd, dc);
    }
}

// Pixels for a count when scale fills the full width: with m_w = 4, 15 of 60 gives 15 * 4 * 100 /
// 60 = 100. A scale of 0 gives no bar and avoids the division.
int CDlgBlockAnalysisChart::BarLength(int count, int scale) const
{
    return scale > 0 ? static_cast<int>(count * m_w * 100 / scale) : 0;
}

void CDlgBlockAnalysisChart::Paint(HDC dc)
{
    const int left = m_chart.left, top = m_chart.top, right = m_chart.right, bottom = m_chart.bottom;
    // The left margin holds the value labels, the top and bottom ones the count scales, and the
    // strips of PaintMarkers lie along the edges.
    const int plotLeft = left + 35, plotTop = top + 20, plotRight = right - 5, plotBottom = bottom - 20;
    Fill(dc, plotLeft, plotTop, plotRight, plotBottom, kWhite);
    const RECT plot{plotLeft, plotTop, plotRight, plotBottom};
    ::DrawFocusRect(dc, &plot);
    const int saved = ::SaveDC(dc);
    ::SetBkMode(dc, TRANSPARENT);
    const HPEN dotted = ::CreatePen(PS_DOT, 1, kBlack);
    const HGDIOBJ oldPen = ::SelectObject(dc, dotted);
    // Grid steps of 25 % across and 10 % up; with m_w = 4 and m_h = 3 they are 100 and 30 pixels.
    const int xStep = static_cast<int>(m_w * 25), yStep = static_cast<int>(m_h * 10);
    for (int k = 1; k <= 3; ++k)
        Line(dc, plotLeft + k * xStep, plotTop, plotLeft + k * xStep, plotBottom);
    for (int k = 1; k <= 9; ++k)
        Line(dc, plotLeft, plotTop + k * yStep, plotRight, plotTop + k * yStep);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(dotted);

    // The counts at 0, 50 and 100 % of the width: the block's above, the category's below.
    const int half = static_cast<int>(m_w * 50), full = static_cast<int>(m_w * 100);
    struct Scale {
        int value;
        int y;
        COLORREF colour;
    };
    for (const Scale& s : {Scale{m_histogram.BlockScale(), top, kRed}, Scale{m_histogram.CategoryScale(), bottom - 18, kGreen}}) {
        CString text;
        text.Format("%.0f", 0.0);
        Text(dc, plotLeft, s.y, text, s.colour, TA_LEFT | TA_TOP);
        Text(dc, plotLeft + half, s.y, HalfText(s.value / 2.0), s.colour, TA_LEFT | TA_TOP);
        text.Format("%.0f", static_cast<double>(s.value));
        Text(dc, plotLeft + full, s.y, text, s.colour, TA_LEFT | TA_TOP);
    }
    // The value axis, divided by the caption's divisor.
    const double d = m_histogram.Divisor();
    const double lo = m_histogram.Min(), hi = m_histogram.Max();
    // One label per horizontal grid line, the minimum at the bottom and the maximum at the top.
    // For -10 to 30 with divisor 1, k = 5 gives -10 + 5 * 40 * 0.1 = 10.0.
    for (int k = 0; k <= 10; ++k) {
        CString text;
        text.Format("%.1f", (lo + k * (hi - lo) * 0.1) / d);
        Text(dc, left + 33, plotBottom - k * yStep, text, kBlack, TA_RIGHT | TA_BASELINE);
    }
    Text(dc, left + 33, bottom, m_histogram.DivisorCaption(), kBlack, TA_RIGHT | TA_BOTTOM);

    // The bars: the category's green, then the block's red over them.
    const HPEN green = ::CreatePen(PS_SOLID, 2, kGreen);
    const HPEN red = ::CreatePen(PS_SOLID, 1, kRed);
    struct Bars {
        HPEN pen;
        const std::array<int, BlockChartHistogram::kClasses>* counts;
        int scale;
    };
    // Each set is measured against its own scale, so a small block remains readable beside a large
    // category. The green pen is 2 wide and the red one 1, so green still shows where both bars
    // cover the same class.
    for (const Bars& bars : {Bars{green, &m_histogram.CategoryCounts(), m_histogram.CategoryScale()},
                             Bars{red, &m_histogram.BlockCounts(), m_histogram.BlockScale()}}) {
        const HGDIOBJ previous = ::SelectObject(dc, bars.pen);
        for (int j = 0; j < BlockChartHistogram::kClasses; ++j) {
            const int count = (*bars.counts)[static_cast<size_t>(j)];
            if (count == 0)
                continue;
            // Classes rise from the bottom edge: with m_h = 3, class 10 lies 30 pixels above it.
            const int y = static_cast<int>(plotBottom - j * m_h);
            Line(dc, plotLeft, y, plotLeft + BarLength(count, bars.scale), y);
        }
        ::SelectObject(dc, previous);
    }
    ::DeleteObject(green);
    ::DeleteObject(red);
    ::RestoreDC(dc, saved);
    PaintMarkers(dc);
}

// Three red strips carry a white mark for the selected class: the right one its height, the top
// one the block's count, the bottom one the category's. m_selected indexes both count arrays, so
// it has to stay below kClasses; OpenLine checks that before storing it.
void CDlgBlockAnalysisChart::PaintMarkers(HDC dc)
{
    const int left = m_chart.left, top = m_chart.top, right = m_chart.right, bottom = m_chart.bottom;
    const int plotLeft = left + 35;
    const size_t c = static_cast<size_t>(m_selected);
    const int y = static_cast<int>(bottom - 20 - m_selected * m_h);
    // The whole strip is filled before the mark is drawn, which wipes the previous mark. With
    // bottom = 340 and m_h = 3, class 50 is marked at 340 - 20 - 150 = 170.
    Fill(dc, right - 5, top + 18, right, bottom - 20, kRed);
    Fill(dc, right - 5, y - 2, right, y + 2, kWhite);
    const int blockX = plotLeft + BarLength(m_histogram.BlockCounts()[c], m_histogram.BlockScale());
    Fill(dc, plotLeft, top + 15, right, top + 20, kRed);
    Fill(dc, blockX, top + 15, blockX + 4, top + 20, kWhite);
    const int categoryX = plotLeft + BarLength(m_histogram.CategoryCounts()[c], m_histogram.CategoryScale());
    Fill(dc, plotLeft, bottom - 20, right, bottom - 15, kRed);
    Fill(dc, categoryX, bottom - 20, categoryX + 4, bottom - 15, kWhite);
}

LRESULT CDlgBlockAnalysisChart::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint also validates the window; without it Windows would keep sending WM_PAINT.
        const HDC dc = ::BeginPaint(m_hWnd, &paint);
        Paint(dc);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
