#include "tickdesk/pageviews/MoneyFlowBars.h"
#include <algorithm>
#include <cmath>
#include "platform/classlib/DC.h"
#include "platform/classlib/Pen.h"
#include "platform/classlib/String.h"
#include "shared/skin/SkinPictures.h"

namespace {
constexpr int kBarSkin = 10;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kGrey = RGB(192, 192, 192);
const char* const kClassNames[4] = {"散户", "中户", "大户", "超大"};

// A bar's height: 0 where the divisor is 0 or the quotient no pixel count.
int Height(double numerator, double divisor)
{
    if (divisor == 0)
        return 0;
    const double h = numerator / divisor;
    if (!std::isfinite(h))
        return 0;
    return static_cast<int>(std::max(-1e6, std::min(1e6, h)));
}

CString Amount(double v)
{
    CString text;
    text.Format("%0.2f", v * 0.01);
    return text;
}

void Text(CDC* dc, const CString& text, RECT box, UINT format, COLORREF colour)
{
    dc->SetTextColor(colour);
    dc->DrawText(text, &box, format | DT_SINGLELINE | DT_NOPREFIX);
}
}  // namespace

MoneyFlowBarLayout LayoutMoneyFlowBars(const RECT& panel, int f, const float values[4])
{
    MoneyFlowBarLayout l;
    double v[4];
    for (int c = 0; c < 4; ++c)
        v[c] = std::isfinite(values[c]) ? values[c] : 0.0;
    const double mx = *std::max_element(v, v + 4), mn = *std::min_element(v, v + 4);
    const bool allNegative = mx <= 0 && mn <= 0;
    const bool allPositive = mx >= 0 && mn >= 0;
    const int left = panel.left, top = panel.top, right = panel.right, bottom = panel.bottom;
    l.axisX = left + (right - left) * 12 / 63;
    l.plotTop = top + 3 * f;
    l.plotHeight = bottom - 6 * f - top;
    const int H = l.plotHeight;
    l.step = H / 3;
    if (allNegative)
        l.zeroY = l.plotTop;
    else if (allPositive)
        l.zeroY = l.plotTop + 3 * l.step;
    else
        l.zeroY = l.plotTop + Height(mx * H, mx - mn);
    const double range = allNegative ? mn : allPositive ? mx : mx - mn;
    l.scaleStep = std::trunc(range / 3);
    const double E = l.scaleStep;
    for (int k = 0; k < 4; ++k) {
        if (allNegative)
            l.labels[k] = k < 3 ? k * E : mn;
        else if (allPositive)
            l.labels[k] = k == 0 ? mx : (3 - k) * E;
        else
            l.labels[k] = mx - k * E;
    }
    l.classAxisY = bottom - 5 * f / 3;
    l.slotWidth = (right - l.axisX - 1) / 4;
    l.barWidth = (right - l.axisX - 1) / 8;
    for (int c = 0; c < 4; ++c) {
        const int slotLeft = l.axisX + 1 + c * l.slotWidth;
        if (v[c] < 0) {
            const int h = allNegative ? Height(H * v[c], mn) : Height(-v[c] * H, mx - mn);
            l.negative[c] = true;
            l.barHeight[c] = h;
            l.bars[c] = RECT{slotLeft, l.zeroY + 1, slotLeft + l.barWidth, l.zeroY + 1 + std::max(0, h - 1)};
            l.valueTexts[c] = RECT{slotLeft, l.zeroY + h + 2, slotLeft + l.slotWidth, l.zeroY + h + 2 + f};
        } else {
            const int h = allPositive ? Height(H * v[c], mx) : Height(v[c] * H, mx - mn);
            l.barHeight[c] = h;
            l.bars[c] = RECT{slotLeft, l.zeroY - h, slotLeft + l.barWidth, l.zeroY};
            l.valueTexts[c] = RECT{slotLeft, l.zeroY - h - f, slotLeft + l.slotWidth, l.zeroY - h};
        }
    }
    return l;
}

void DrawMoneyFlowBars(CDC* dc, const RECT& panel, const char* caption, CFont* font, const float values[4],
                       const char* unitText)
{
    if (dc == nullptr)
        return;
    CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc->GetSafeHdc(), &metrics);
    const int f = metrics.tmHeight;
    const MoneyFlowBarLayout l = LayoutMoneyFlowBars(panel, f, values);
    const int left = panel.left, top = panel.top, right = panel.right, bottom = panel.bottom;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->GetTextColor();
    Text(dc, caption != nullptr ? caption : "", RECT{l.axisX + 1, top, right, top + f}, DT_LEFT | DT_VCENTER, kRed);

    CPen dotted(PS_DOT, 1, kRed), solid(PS_SOLID, 1, kRed), yellow(PS_SOLID, 1, kYellow);
    CPen* oldPen = dc->SelectObject(&dotted);
    for (int k = 0; k < 4; ++k) {
        const int y = l.plotTop + k * l.step;
        dc->MoveTo(l.axisX, y);
        dc->LineTo(right, y);
        Text(dc, Amount(l.labels[k]), RECT{left, y - f / 2, l.axisX, y - f / 2 + f}, DT_RIGHT | DT_VCENTER, kRed);
    }
    dc->MoveTo(l.axisX, l.plotTop);
    dc->LineTo(l.axisX, bottom - 3 * f);
    dc->SelectObject(&solid);
    dc->MoveTo(l.axisX, l.zeroY);
    dc->LineTo(right, l.zeroY);
    dc->SelectObject(&yellow);
    dc->MoveTo(l.axisX + 1, l.classAxisY);
    dc->LineTo(right, l.classAxisY);
    for (int c = 0; c < 4; ++c) {
        const RECT& bar = l.bars[c];
        const COLORREF colour = l.negative[c] ? kCyan : kRed;
        if (bar.bottom > bar.top && bar.right > bar.left)
            DrawSkinBitmap(dc, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top,
                           l.negative[c] ? "negative.bmp" : "positive.bmp", kBarSkin);
        const double v = std::isfinite(values[c]) ? values[c] : 0.0;
        Text(dc, Amount(v), l.valueTexts[c], DT_LEFT | DT_VCENTER, colour);
        Text(dc, kClassNames[c], RECT{bar.left, bottom - f, bar.left + l.slotWidth, bottom}, DT_LEFT | DT_VCENTER, colour);
        CPen tick(PS_SOLID, 1, colour);
        CPen* before = dc->SelectObject(&tick);
        dc->MoveTo(bar.left, l.classAxisY);
        dc->LineTo(bar.left, l.classAxisY - f / 3);
        dc->SelectObject(before);
    }
    Text(dc, unitText != nullptr ? unitText : "", RECT{left, bottom - 3 * f + 6, right, bottom - 2 * f + 6},
         DT_LEFT | DT_VCENTER, kGrey);
    Text(dc, "分类", RECT{left, bottom - 3 * f / 2 + 5, right, bottom - f / 2 + 6}, DT_LEFT | DT_VCENTER, kGrey);
    dc->SelectObject(oldPen);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
}
