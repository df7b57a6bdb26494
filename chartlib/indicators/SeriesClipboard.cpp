// The series' numbers as tab-separated text: on the clipboard for every bar or for the
// figure's selected interval, and the two texts of the chart's text export.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include "chartlib/indicators/TechAnalysisFigure.h"
#include "chartlib/indicators/TechAnalysisObj.h"
#include "chartlib/settings/QuoteFormat.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/BarRecord.h"

namespace {

// Stands in for the price unit when the figure reports 0, since the unit is what the prices are
// formatted by.
constexpr int kDefaultPriceUnit = 1000;

void ShowCopyMessage(LPCSTR text)
{
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

// One notice is shared by all series; SetCopyNotice replaces it, and passing null there brings the
// message box back.
CTechAnalysisObj::CopyNotice& Notice()
{
    static CTechAnalysisObj::CopyNotice notice = &ShowCopyMessage;
    return notice;
}

// Only the unset value is left out; every other value is the line's own.
bool HasValue(const IndicatorLine* line, int bar)
{
    return line->elements != nullptr && bar >= 0 && bar < line->count && line->elements[bar].value != kInvalidValue;
}

void Append(std::string& text, LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& text, LPCSTR format, ...)
{
    char buffer[512];  // room for any double in %f
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs, not what was written. A result of 600
    // therefore appends the 511 characters that fit, and a negative result appends nothing.
    if (n > 0)
        text.append(buffer, static_cast<size_t>(std::min<int>(n, sizeof(buffer) - 1)));
}

// The text as CF_TEXT in place of what the clipboard held: true when it is there. Nothing is
// touched when the clipboard cannot be opened.
bool PutOnClipboard(const std::string& text)
{
    if (!::OpenClipboard(nullptr))
        return false;
    bool placed = false;
    if (::EmptyClipboard()) {
        // SetClipboardData needs a moveable block, and CF_TEXT ends at a null character, hence the
        // extra byte.
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        void* bytes = memory != nullptr ? ::GlobalLock(memory) : nullptr;
        if (bytes != nullptr) {
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            ::GlobalUnlock(memory);
            placed = ::SetClipboardData(CF_TEXT, memory) != nullptr;
        }
        // Once SetClipboardData succeeds the system owns the block, so it is freed here only when
        // it was not handed over.
        if (!placed && memory != nullptr)
            ::GlobalFree(memory);
    }
    ::CloseClipboard();
    return placed;
}

const BarRecord* BarsOf(TechAnalysisFigure* figure)
{
    return figure != nullptr ? reinterpret_cast<const BarRecord*>(figure->GetBars()) : nullptr;
}

}  // namespace

void CTechAnalysisObj::SetCopyNotice(CopyNotice notice)
{
    Notice() = notice != nullptr ? notice : &ShowCopyMessage;
}

CString CTechAnalysisObj::GetLineNamesText(LPCSTR separator) const
{
    CString text;
    // The separator follows every name, the last included. With the formula MA, a line MA1 and an
    // unnamed line, ";" gives "MA.MA1;MA;".
    for (const auto& line : m_lines) {
        text += m_formulaRef.name;
        if (!line->name.IsEmpty())
            text += "." + line->name;
        text += separator;
    }
    return text;
}

CString CTechAnalysisObj::GetValuesText(int bar, LPCSTR separator) const
{
    CString text;
    if (bar < 0 || bar >= m_dataCount || m_lines.empty())
        return text;
    for (const auto& line : m_lines) {
        // A line without a value at this bar still adds its separator, which keeps the columns in
        // step with GetLineNamesText.
        if (HasValue(line.get(), bar)) {
            CString value;
            value.Format("%-.3f", line->elements[bar].value);
            text += value;
        }
        text += separator;
    }
    return text;
}

void CTechAnalysisObj::AppendLineValues(std::string& text, int bar) const
{
    // An unset value leaves an empty column, so later lines stay under their own heading.
    for (const auto& line : m_lines) {
        if (HasValue(line.get(), bar))
            Append(text, "%f\t", line->elements[bar].value);
        else
            text += "\t";
    }
    text += "\r\n";
}

int CTechAnalysisObj::CopyAllToClipboard()
{
    const BarRecord* bars = BarsOf(m_owner);
    if (bars == nullptr)
        return 0;
    // The bars and the line values are read by the same index, so the rows stop at the shorter of
    // the two.
    const int rows = std::min(m_dataCount, m_owner->GetBarCount());
    std::string text = " 时  间  \t";
    for (const auto& line : m_lines)
        text += std::string(line->name.IsEmpty() ? m_formulaRef.name : line->name) + "\t";
    if (!m_lines.empty()) {
        text += "\r\n";
        for (int i = 0; i < rows; ++i) {
            Append(text, "%d\t", bars[i].date);
            AppendLineValues(text, i);
        }
    } else {
        text += "开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t\r\n";
        for (int i = 0; i < rows; ++i) {
            const BarRecord& b = bars[i];
            // Prices go out here as the stored integers; CopyRangeToClipboard formats them by the
            // price unit instead.
            Append(text, "%d\t%d\t%d\t%d\t%d\t", b.date, b.open, b.high, b.low, b.close);
            Append(text, "%d\t%d\t\r\n", static_cast<int32_t>(b.volume), b.amount);
        }
    }
    if (!PutOnClipboard(text))
        return 0;
    Notice()("数据已复制到剪贴板上！");
    return 1;
}

int CTechAnalysisObj::CopyRangeToClipboard(TechAnalysisFigure* figure)
{
    const BarRecord* bars = BarsOf(figure);
    if (bars == nullptr)
        return 0;
    // The selection holds the n bars before last; it is cut to bar 0 and to the view.
    const int n = static_cast<int>(figure->GetSelectedBarCount());
    // This is an exclusive end. A count of 5 and a position of 18 give last 20 and first 15, so
    // bars 15 to 19 are copied.
    const int last = static_cast<int>(figure->GetLastSelectedPosition() + 2.0f);
    const int barCount = figure->GetBarCount();
    const int visibleEnd = std::min(barCount, figure->GetFirstVisibleBar() + figure->GetVisibleCount());
    if (n - 1 < 0)
        return 0;
    const int first = std::max(last - n, 0);
    // A selection that begins at or after the end of the view has nothing to copy, and the
    // clipboard is left alone.
    if (last - n >= visibleEnd)
        return 0;
    // The smallest limit wins: with last 20 and a view that ends at 18, the copy stops after bar
    // 17.
    int end = std::min({last, visibleEnd, figure->GetVisibleEnd()});
    // Line values have to be there too.
    if (!m_lines.empty())
        end = std::min(end, m_dataCount);
    if (end <= first)
        return 0;
    const int unit = figure->GetPriceUnit() != 0 ? figure->GetPriceUnit() : kDefaultPriceUnit;
    const int16_t decimals = static_cast<int16_t>(std::clamp(figure->GetPriceDecimals(), 0, 10));

    std::string text = " 时  间  \t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t";
    for (const auto& line : m_lines)
        text += std::string(line->name.IsEmpty() ? m_formulaRef.name : line->name) + "\t";
    text += "\r\n";
    for (int i = first; i < end; ++i) {
        const BarRecord& b = bars[i];
        Append(text, "%d\t", b.date);
        for (int32_t price : {b.open, b.high, b.low, b.close}) {
            char formatted[32];
            FormatSignedLong(price, 0, unit, decimals, formatted, sizeof(formatted), 0);
            // The first character FormatSignedLong writes is left out. An empty result is used as
            // it is, because stepping past its terminator would read beyond the text.
            text += formatted[0] != '\0' ? formatted + 1 : formatted;
            text += "\t";
        }
        Append(text, "%d\t%d\t", static_cast<int32_t>(b.volume), b.amount);
        AppendLineValues(text, i);
    }
    // The notice below appears only after the text is on the clipboard; a failure returns 0
    // without a message.
    if (!PutOnClipboard(text))
        return 0;
    CString message;
    // The end is exclusive, so the last date named is that of bar end - 1.
    message.Format("已复制%d至%d数据到剪贴板上!", bars[first].date, bars[end - 1].date);
    Notice()(message);
    return 1;
}
