/*
 * Builds a one-column table in which each pair takes a label row and a value row, and fills it
 * with the values under the cross-hair. BuildRows chooses the pairs from the chart flags and has
 * to run first, because ShowValues matches values to pairs purely by position. The labels kept by
 * BuildRows also serve JoinPairs, which makes the text for the floating value window.
 * InstallCrossTipMaker hands MakeCrossTip over as the maker of such boxes.
 */
#include "chartlib/quotepanels/DrawRCrossTip.h"
#include <algorithm>
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/FloatingValueWindow.h"
#include "chartlib/quotepanels/TableMeasureDC.h"
#include "chartlib/quotepanels/SettingColor.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

constexpr int16_t kCodeColor = 7;     // "代码文本"
constexpr int16_t kVolumeRatioColor = 35;  // "量比指标"
constexpr int16_t kLineColor = 17;    // "横线"
constexpr int16_t kColumnColor = 18;  // "竖线"
constexpr int16_t kBoxFont = 2011;    // "纵向坐标"
constexpr int kWidthPadding = 8;

UINT CompileDataMessage()
{
    // Registering the same string yields the same message number throughout the session, so the
    // receiver can obtain it by that name; one registration is enough.
    static const UINT message = ::RegisterWindowMessageA("Compile Data");
    return message;
}

// Keeps the table rows and the box's label list in step: pair i has its label in row 2i, its value
// in row 2i + 1 and its text in labels[i]. labels refers to the box's own vector, so it must be
// emptied before a new build.
struct PairBuilder {
    std::vector<RTableLineDef> rows;
    std::vector<CString>& labels;

    void Add(const char* label, uint16_t valueFlags = 0x0a00, const COLORREF* valueColor = nullptr)
    {
        RTableLineDef labelRow;
        labelRow.Init(0, label, 0x0800, DT_RIGHT, SettingColorPointer(kCodeColor), nullptr, 0);
        RTableLineDef valueRow;
        valueRow.Init(0, "", valueFlags, DT_RIGHT, nullptr, valueColor, 0);
        rows.push_back(labelRow);
        rows.push_back(valueRow);
        labels.emplace_back(label);
    }
};

}  // namespace

CDrawRCrossTip::CDrawRCrossTip(CCutBase* pOwnerPane) : CDrawRTable(pOwnerPane)
{
    AddStyle(kCrossTipStyle);
    // The box starts hidden, and Draw paints nothing until it is made visible.
    visible = 0;
}

CDrawRCrossTip::~CDrawRCrossTip() { labels.clear(); }

int CDrawRCrossTip::BuildRows(CZqView* pHost, int32_t flags)
{
    chartFlags = flags;
    AddStyle(kCrossTipStyle);
    labels.clear();
    // A net value or rate row also selects the K-line layout, even without the K-line flag. Note
    // the sense of the next two: n and b are true when their flag is clear.
    const bool k = (flags & kCrossTipKLine) != 0 || (flags & (kCrossTipNetValueRow | kCrossTipRateRow)) != 0;
    const bool n = (flags & kCrossTipIndexLatest) == 0;
    const bool b = (flags & kCrossTipNetValueChart) == 0;
    const bool intraday = (flags & kCrossTipIntraday) != 0;
    const COLORREF* code = SettingColorPointer(kCodeColor);
    PairBuilder pairs{{}, labels};

    pairs.Add("日期", 0x0a00, code);
    if (intraday)
        pairs.Add("时间", 0x0a00, code);
    // The conditions are tested in order, so the K-line layout wins over the net value chart, and
    // that over the rest. Intraday alone (0x02) gives 日期, 时间, 最新, 涨跌, 均价 and 手数: six pairs, twelve
    // rows.
    pairs.Add(k ? "开盘" : !b ? "市值" : (intraday || !n) ? "最新" : "指数");
    // The whole flag word is compared here, not one bit, so a K-line with any further flag takes
    // the other value format.
    pairs.Add(k ? "最高" : !b ? "净值" : n ? "涨跌" : "涨跌    ", flags == kCrossTipKLine ? 0x0a00 : 0x2a00);
    if (k) {
        pairs.Add("最低");
        pairs.Add("收盘");
    } else if (b) {
        if (intraday)
            pairs.Add("均价");
    } else {
        pairs.Add("成本");
    }
    if (!((flags & kCrossTipKLine) != 0 && (flags & kCrossTipIndexLatest) != 0))
        pairs.Add(k ? "成交" : !b ? "利率" : !n ? "跳动量" : (flags & kCrossTipVolumeDeal) != 0 ? "成交" : "手数");
    if (intraday && (flags & kCrossTipFutures) != 0)
        pairs.Add("总持", 0x0a00, SettingColorPointer(kVolumeRatioColor));
    // The order of these calls is the order in which callers must supply values. The K-line flag
    // alone ends with 金额, 涨跌, 换手, 振幅 and 数值, eleven pairs in all.
    if (k) {
        if ((flags & kCrossTipIndexLatest) == 0)
            pairs.Add((flags & kCrossTipFutures) != 0 ? "总持" : "金额");
        pairs.Add("涨跌");
        if ((flags & (kCrossTipFutures | kCrossTipNoTurnover | kCrossTipIndexLatest)) == 0)
            pairs.Add("换手");
        if ((flags & kCrossTipNetValueRow) != 0)
            pairs.Add("净值");
        if ((flags & kCrossTipRateRow) != 0)
            pairs.Add("利率");
        pairs.Add("振幅");
        pairs.Add("数值");
    }

    RTableLineDef column;
    column.Init(0, "", 0x0100, DT_CENTER, code, code, 0);
    const RTableLineDef columns[] = {column};
    const int rowCount = static_cast<int>(pairs.rows.size());
    const int result = SetupTable(0, 1, rowCount, 1, GetPublicData()->FindFontItem(kBoxFont), PS_INSIDEFRAME, 1, 1,
                                  SettingColorPointer(kLineColor), SettingColorPointer(kColumnColor), columns, pairs.rows, pHost);
    filledRows = rowCount;
    return result;
}

CString CDrawRCrossTip::JoinPairs(const std::vector<CString>& values) const
{
    CString text;
    // Stops at the shorter list, so a missing value or a surplus one is left out. Labels 开盘 and 最高
    // with values 20 and 31 give "|开盘=20|最高=31".
    const size_t n = std::min(labels.size(), values.size());
    for (size_t i = 0; i < n; ++i) {
        text += "|";
        text += labels[i];
        text += "=";
        text += values[i];
    }
    return text;
}

void CDrawRCrossTip::ShowValues(const std::vector<CString>& values, CZqView* pHost, CDC* pDC)
{
    CZqView* known = pHost != nullptr ? pHost : host;
    if (known == nullptr)
        return;
    int widest = 0;
    {
        // The measuring DC lives only in this block and is gone before the box is moved or drawn.
        TableMeasureDC measure(known);
        measure.Use(labelFont != nullptr ? labelFont->font : nullptr);
        for (size_t i = 0; i < values.size(); ++i) {
            // Values go to the odd rows: values 0, 1 and 2 land in rows 1, 3 and 5.
            SetCellText(0, 1 + 2 * static_cast<int>(i), values[i], nullptr);
            widest = std::max(widest, static_cast<int>(measure.Get()->GetTextExtent(values[i]).cx));
        }
    }
    const int wanted = widest + kWidthPadding;
    const HWND floating = GetFloatingValueWindow();
    if (wanted != bounds.Width()) {
        CRect moved = bounds;
        const bool rightAnchor = (chartFlags & kCrossTipKLine) != 0 &&
                                 (GetPublicData()->m_displayFlags[0] & kCrossTipRightAnchorOption) != 0;
        // One edge stays put while the other moves. A box from 100 to 180 that needs 100 pixels
        // becomes 80 to 180 when anchored right, otherwise 100 to 200.
        if (rightAnchor)
            moved.left = moved.right - wanted;
        else
            moved.right = moved.left + wanted;
        // While the floating window is open the box is not painted, so the new rectangle is only
        // stored.
        if (floating == NULL)
            SetBounds(&moved, known);
        else
            bounds = moved;
    }
    repaintRect = bounds;
    if (floating != NULL) {
        const CString text = JoinPairs(values);
        // The text's address is good only inside this process; the window checks that.
        if (!text.IsEmpty())
            AfxSendInProcess(floating, CompileDataMessage(), static_cast<WPARAM>(text.GetLength()),
                             reinterpret_cast<LPARAM>(static_cast<const char*>(text)));
        return;
    }
    // With a DC the box is drawn at once; otherwise the host is asked to repaint it.
    if (pDC != nullptr)
        Draw(pDC, bounds);
    else
        known->InvalidateObject(this);
}

void CDrawRCrossTip::Draw(CDC* pDC, const CRect& update)
{
    // The same window test as in ShowValues, so the values appear in one place at a time.
    if (IsVisible() == 0 || GetFloatingValueWindow() != NULL)
        return;
    CDrawRTable::Draw(pDC, update);
}

CZqDrawObj* MakeCrossTip(int kind, CZqView* host)
{
    // The new box belongs to the caller. kind is passed on as the chart flags.
    auto* box = new CDrawRCrossTip(nullptr);
    box->SetHost(host);
    box->BuildRows(host, kind);
    return box;
}

void InstallCrossTipMaker() { SetFloatBoxMaker(MakeCrossTip); }
