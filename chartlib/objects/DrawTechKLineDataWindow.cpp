// The texts of the data window for the bar under the pointer: the figures that share the
// painter are asked in order, and the first whose series reports a line there decides.
#include <algorithm>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqView.h"
#include "shared/market/BarRecord.h"

namespace {

constexpr uint32_t kFormulaShowsLines = 0x10000000;
constexpr int kTypeCondition = 0x2, kTypeSystem = 0x4, kTypeColourK = 0x8;

// Formatting happens in two stages: doubled percent signs survive the first one. "%%s:%%-10.%dlf"
// with 2 decimals becomes "%s:%-10.2lf". The clamp to 0 through 9 keeps the precision a single
// digit.
CString LineFormat(LPCSTR pattern, int decimals)
{
    CString format;
    format.Format(pattern, std::clamp(decimals, 0, 9));
    return format;
}

}  // namespace

namespace {

// The texts one figure gives for bar index; false when its series reports nothing there.
bool FigureTexts(CDrawTechKLine* f, DataWindowTexts* t, int index, POINT pt)
{
    FigureSeriesPort* s = f->series;
    const int shown = std::min(f->visibleCount, f->barCount - f->firstVisible);
    // The line number serves just as a yes or no. A bar series continues even without a hit, so it
    // can answer for any bar. The index is passed relative to the view.
    const int line = s->GetLineAt(pt, f->firstVisible, shown, 0x4000, index - f->firstVisible);
    // Stored even when this figure then reports nothing, so OnMouseMove and OnLButtonDown act on
    // the latest query. Figures after the deciding one are not asked and keep older values.
    f->clickAction = s->GetClickAction(pt);
    f->clickFile = s->GetClickFile(pt);
    if (line < 0 && !s->IsBarSeries())
        return false;
    // The caller has already checked that index lies within barCount and that bars is set.
    const BarRecord& bar = f->bars[index];
    FigureHostPane* pane = f->dataSet != nullptr ? f->dataSet->GetHostPane() : nullptr;
    const int decimals = f->priceDecimals;
    CString dateLine;
    const bool minuteDates = pane != nullptr && pane->GetPeriodType() >= 1 && pane->GetPeriodType() <= 5;
    // For period types 1 to 5 the last six digits are shown. The unsigned cast matters for values
    // above INT32_MAX: 2403151030 gives 151030, while the signed reading would leave a negative
    // remainder.
    dateLine.Format("日   期:  %i \r\n", minuteDates ? static_cast<int>(static_cast<uint32_t>(bar.date) % 1000000)
                                                     : bar.date);
    t->first.Empty();
    t->second.Empty();
    const int type = s->GetFormulaType();
    if (s->IsBarSeries()) {
        t->first = s->GetName();
        if (f->IsInAnalysisMode())
            return true;
        const CString format = LineFormat("%%s%%-10.%dlf  \r\n", decimals);
        // A divisor of 0 counts as 1. A stored 12345 with divisor 100 and two decimals prints as
        // 123.45.
        const double divisor = f->priceDivisor != 0 ? f->priceDivisor : 1;
        CString body = dateLine;
        body.AppendFormat(format, "开   盘: ", bar.open / divisor);
        body.AppendFormat(format, "最   高: ", bar.high / divisor);
        body.AppendFormat(format, "最   低: ", bar.low / divisor);
        body.AppendFormat(format, "收   盘: ", bar.close / divisor);
        // The volume is unsigned but printed with %d, so it is capped at INT32_MAX to keep it from
        // showing as negative.
        body.AppendFormat("%s%d  \r\n", "成交量: ", static_cast<int>(std::min<uint32_t>(bar.volume, INT32_MAX)));
        body.AppendFormat(format, "成交额(万): ", static_cast<double>(bar.amount / 10));
        const int32_t previous = index > 0 ? f->bars[index - 1].close : 0;
        // The divisor cancels out, so stored closes are compared directly: 1000 to 1025 gives
        // 2.50%. The first bar and a previous close of 0 give 0.00%.
        const double change =
            previous != 0 ? (static_cast<double>(bar.close) - previous) * 100.0 / previous : 0.0;
        CString changeText;
        changeText.Format("%.2f%%", change);
        body.AppendFormat("%s%s  \r\n", "涨跌幅: ", static_cast<LPCSTR>(changeText));
        const double shares = s->GetCirculatingShares();
        CString turnover;
        // Zero shares would mean a division by zero; the label is then printed with an empty
        // value.
        if (shares != 0)
            turnover.Format("%.3f%%", bar.volume / shares * 100.0);
        body.AppendFormat("%s%s\r\n", "换手率: ", static_cast<LPCSTR>(turnover));
        // Cuts the final line break, two characters.
        t->second = body.Left(std::max(0, body.GetLength() - 2));
        return true;
    }
    // This flag is tested ahead of the system and condition bits, so a formula carrying both is
    // listed line by line.
    if (s->HasFormulaFlag(kFormulaShowsLines)) {
        t->first.Format("%s 指标", static_cast<LPCSTR>(s->GetName()));
        const CString format = LineFormat("%%s:%%-10.%dlf \r\n", decimals);
        t->second = dateLine;
        for (int i = 0; i < s->GetLineCount(); ++i) {
            double v = 0;
            const CString name = s->GetLineName(i);
            if (s->IsLineShown(i) && !name.IsEmpty() && s->GetLineValue(i, index, &v))
                t->second.AppendFormat(format, static_cast<LPCSTR>(name), v);
        }
        return true;
    }
    if ((type & kTypeSystem) != 0) {
        for (int i = 0; i < s->GetLineCount(); ++i) {
            // The loop does not stop at a hit, so the last signalling line decides the text. With
            // no signal both texts stay empty, yet the figure still counts as the one that
            // answered.
            if (!s->LineSignalsAt(i, index))
                continue;
            t->second = s->GetLineName(i) == "EXITLONG" ? "多头/空头卖出" : "多头/空头买入";
            t->first = s->GetName() + "交易系统";
        }
        return true;
    }
    if ((type & (kTypeCondition | kTypeColourK)) != 0) {
        t->second = s->GetFormulaText();
        t->first = s->GetFormulaName() + ((type & kTypeCondition) != 0 ? "条件选股" : "五彩K线");
        return true;
    }
    t->first.Format("%s 指标", static_cast<LPCSTR>(s->GetName()));
    double v = 0;
    if (s->GetLineCount() > 0 && s->GetLineValue(0, index, &v))
        t->second.Format(LineFormat("%%s:%%-10.%dlf ", decimals), static_cast<LPCSTR>(s->GetLineName(0)), v);
    return true;
}

}  // namespace

int CDrawTechKLine::GetDataWindowText(void* record, int index, int point)
{
    auto* texts = static_cast<DataWindowTexts*>(record);
    if (texts == nullptr)
        return 0;
    if (index < 0)
        return CZqMinuteFigure::GetDataWindowText(record, index, point);
    // The halves are signed 16-bit values: a low word of 0xFFFB must read as -5, not 65531.
    const POINT pt{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    std::vector<CDrawTechKLine*> figures = painter != nullptr ? painter->GroupFigures() : std::vector<CDrawTechKLine*>{};
    if (figures.empty())
        figures.push_back(this);
    bool decided = false;
    const CDrawTechKLine* decider = nullptr;
    for (CDrawTechKLine* f : figures) {
        // These tests are the preconditions of FigureTexts, which follows series and bars
        // unchecked.
        if (f == nullptr || f->series == nullptr || f->dataSet == nullptr || f->bars == nullptr ||
            index >= f->barCount)
            continue;
        if (FigureTexts(f, texts, index, pt)) {
            decided = true;
            decider = f;
            break;
        }
    }
    // The index refers to the deciding figure's own bars, so the date must come from them as well.
    // With no decider the date field is left untouched.
    if (decider != nullptr)
        texts->date.Format("%i", decider->bars[index].date);
    // The painter completes the record even when no figure answered.
    if (painter != nullptr) {
        WindowClientDC dc(HostWindow(host));
        if (dc.Get() != nullptr)
            painter->CompleteDataWindow(dc.Get(), record);
    }
    return decided ? 1 : 0;
}
