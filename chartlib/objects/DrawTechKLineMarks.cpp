// The marks bars carry (ex-rights, screening hints, memos, information items): their tips and
// what a double click on them opens. Mark items come from data-set memory built from outside
// files, so an item's kind and record size are checked before a field is read.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "chartlib/objects/ChartInfoBrowser.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/BarRecord.h"

namespace {

// These are bits in a bar's flags. The first three also need a nonzero attachment, the key to the
// bar's items; memos are looked up in the pane by date instead.
constexpr uint16_t kMarkInfo = 0x0001;
constexpr uint16_t kMarkExRights = 0x0080;
constexpr uint16_t kMarkScreening = 0x0100;
constexpr uint16_t kMarkMemo = 0x0400;
// These are values of an item's kind field and not bits of the flags above.
constexpr int kItemExRights = 1, kItemScreening = 2, kItemInfo = 3;
// byte, date, 8 bytes, four floats
constexpr size_t kExRightsRecordSize = 29;
// Counted on each side of the bar's x, so a mark reacts over 17 pixels.
constexpr int kMarkHalfWidth = 8;

enum class Band { None, Bottom, Memo, Top };

// Copies the bytes because a field may start at an odd offset, such as the date at 1. The caller
// must have checked the record's size.
int32_t ReadInt(const std::vector<uint8_t>& r, size_t at)
{
    int32_t v = 0;
    std::memcpy(&v, r.data() + at, 4);
    return v;
}

float ReadFloat(const std::vector<uint8_t>& r, size_t at)
{
    float v = 0;
    std::memcpy(&v, r.data() + at, 4);
    // Infinity and NaN become 0, which the tip treats as a value to leave out.
    return std::isfinite(v) ? v : 0.0f;
}

// Splits a date written as digits: 20240315 gives 2024, 3 and 15. The format must take exactly
// three integers.
CString DateText(int32_t date, LPCSTR format)
{
    CString text;
    text.Format(format, date / 10000, date / 100 % 100, date % 100);
    return text;
}

}  // namespace

namespace {

// Finds the mark under a point. It borrows the figure for one call, and Find reads bars without a
// test, so the callers check that first.
struct MarkSearch {
    const CDrawTechKLine* f;

    // Uses only y. With a bottom of 400, the lowest band runs from 383 to 400 and the memo band
    // from 366 to 382. In a very low plot where bands overlap, the lower one wins.
    Band BandAt(POINT pt) const
    {
        const RECT& p = f->plotRect;
        if (pt.y >= p.bottom - 17 && pt.y <= p.bottom)
            return Band::Bottom;
        if (pt.y >= p.bottom - 34 && pt.y < p.bottom - 17)
            return Band::Memo;
        if (pt.y >= p.top && pt.y <= p.top + 16)
            return Band::Top;
        return Band::None;
    }
    bool Near(int bar, POINT pt) const
    {
        const double x = f->GetBarXByIndex(bar);
        // A negative x stands for a bar without a position and never matches.
        return x >= 0 && std::fabs(pt.x - x) <= kMarkHalfWidth;
    }
    // The bar under the point when it has all of both, else the first near one with any.
    int Find(int index, POINT pt, uint16_t both, uint16_t any, int to) const
    {
        const BarRecord* bars = f->bars;
        // The bar under the point comes first, but only if it carries every bit in both.
        if (index >= 0 && index < f->barCount && bars[index].attachment != 0 &&
            (bars[index].flags & both) == both && Near(index, pt))
            return index;
        // Marks are wider than narrow bars, so neighbours are tried too: index 50 with to = 3
        // searches 47 to 52, kept within the bars. The leftmost match wins, even if a later one is
        // nearer.
        const int end = std::min(index + to, f->barCount);
        for (int i = std::max(index - 3, 0); i < end; ++i)
            if (bars[i].attachment != 0 && (bars[i].flags & any) != 0 && Near(i, pt))
                return i;
        return -1;
    }
};

}  // namespace

// Returns 1 when there is a tip, with the title in first and the body in second. Any 0 with a
// non-null texts leaves both empty, so no old tip remains.
int CDrawTechKLine::GetMarkTip(DataWindowTexts* texts, int index, POINT pt)
{
    if (texts == nullptr)
        return 0;
    texts->first.Empty();
    texts->second.Empty();
    if (series == nullptr || !series->IsBarSeries() || dataSet == nullptr || bars == nullptr || index < 0 ||
        index >= barCount)
        return 0;
    const MarkSearch search{this};
    switch (search.BandAt(pt)) {
    case Band::Bottom: {
        // A bar with both marks is preferred; otherwise one of the two is enough. The first usable
        // item in the list then decides which tip appears.
        const int bar = search.Find(index, pt, kMarkExRights | kMarkScreening, kMarkExRights | kMarkScreening, 3);
        if (bar < 0)
            return 0;
        for (const BarMarkItem& item : dataSet->GetMarkItems(bars[bar].attachment)) {
            // Four bytes are enough here, as only the date at offset 0 is read. The name comes
            // from the series and not from the item.
            if (item.kind == kItemScreening && item.record.size() >= 4) {
                texts->first = "选股提示";
                texts->second.Format("%04d年%02d月%02d日 %s", ReadInt(item.record, 0) / 10000,
                                     ReadInt(item.record, 0) / 100 % 100, ReadInt(item.record, 0) % 100,
                                     static_cast<LPCSTR>(series->GetLastScreeningName()));
                return 1;
            }
            // The size check covers every read below: the last float starts at 25 and ends at 29.
            if (item.kind == kItemExRights && item.record.size() >= kExRightsRecordSize) {
                CString body = DateText(ReadInt(item.record, 1), "%04d年%02d月%02d日除权(每十股:");
                const float bonus = ReadFloat(item.record, 13), rights = ReadFloat(item.record, 17);
                const float price = ReadFloat(item.record, 21), dividend = ReadFloat(item.record, 25);
                // Amounts per share are shown per ten shares: 0.3 becomes 3.000. The price is the
                // exception and is shown as stored. Zero values are skipped.
                if (bonus != 0)
                    body.AppendFormat("送%.3f股,", bonus * 10.0);
                if (rights != 0)
                    body.AppendFormat("配%.3f股,", rights * 10.0);
                if (price != 0)
                    body.AppendFormat("配股价%.3f,", static_cast<double>(price));
                if (dividend != 0)
                    body.AppendFormat("红利%.3f元", dividend * 10.0);
                // Each part but the dividend ends with a comma, so a text that stops before the
                // dividend loses its last one ahead of the bracket.
                if (!body.IsEmpty() && body[body.GetLength() - 1] == ',')
                    body = body.Left(body.GetLength() - 1);
                body += ")";
                texts->first = "除权日提示";
                texts->second = body;
                return 1;
            }
        }
        return 0;
    }
    case Band::Memo: {
        FigureHostPane* pane = dataSet->GetHostPane();
        // Only the bar at index counts here; neighbours are not searched.
        if ((bars[index].flags & kMarkMemo) == 0 || pane == nullptr || !search.Near(index, pt))
            return 0;
        int number = 0;
        for (int i = 0; i < pane->GetMemoCount(); ++i)
            if (pane->GetMemoDate(i) == static_cast<uint32_t>(bars[index].date))
                texts->second.AppendFormat("%i、%s\r\n", ++number, static_cast<LPCSTR>(pane->GetMemoEntry(i)));
        // The flag alone is not enough: when no memo in the pane has the bar's date, there is no
        // tip.
        if (number == 0)
            return 0;
        texts->first = "备忘录提示";
        return 1;
    }
    case Band::Top: {
        // Information tips set no title, so first stays empty while the return value is 1.
        const int bar = search.Find(index, pt, kMarkInfo, kMarkInfo, 3);
        if (bar < 0)
            return 0;
        int number = 0;
        for (const BarMarkItem& item : dataSet->GetMarkItems(bars[bar].attachment)) {
            if (item.kind != kItemInfo)
                continue;
            CString title = item.text;
            title.Trim();
            // The break goes before every title but the first, so the text does not end with one,
            // unlike the memo list.
            if (number > 0)
                texts->second += "\r\n";
            texts->second.AppendFormat("%i、%s", ++number, static_cast<LPCSTR>(title));
        }
        return number > 0 ? 1 : 0;
    }
    default:
        return 0;
    }
}

// Tries the marks first and the figure's own area last. A mark that cannot be opened in the two
// lower bands falls through to the area click.
int CDrawTechKLine::OnLButtonDblClk(int kind, POINT pt, uint8_t* hitCode)
{
    if (series == nullptr || !series->IsBarSeries() || bars == nullptr || barSlots.empty())
        return 0;
    int x = pt.x;
    // FindSlotAtX gets a copy of x, so the bands and the area click still see the original point.
    const int slot = FindSlotAtX(barSlots.data(), unitWidth, &x);
    const int index = slot < 0 ? -1 : slot + firstVisible;
    if (index < 0 || index >= barCount)
        return 0;
    const MarkSearch search{this};
    const Band band = search.BandAt(pt);
    if (band == Band::Bottom && host != nullptr && dataSet != nullptr) {
        // Unlike the tip, this looks for ex-rights marks only; a screening mark opens nothing.
        const int bar = search.Find(index, pt, kMarkExRights, kMarkExRights, 3);
        if (bar >= 0)
            for (const BarMarkItem& item : dataSet->GetMarkItems(bars[bar].attachment))
                if (item.kind == kItemExRights && item.record.size() >= kExRightsRecordSize) {
                    host->ChartCommand(30229, 0);
                    return 1;
                }
    }
    if (band == Band::Memo && (bars[index].flags & kMarkMemo) != 0) {
        // The host's own data object is preferred, with the global one as fallback.
        MainDataObject* main = GetMainDataObject(host) != nullptr ? GetMainDataObject(host) : GetMainDataObject();
        if (main != nullptr && main->GetDataWindow() != NULL) {
            ::SendMessageA(main->GetDataWindow(), WM_COMMAND, 30014, 0);
            return 1;
        }
    }
    if (band == Band::Top && dataSet != nullptr) {
        const int bar = search.Find(index, pt, kMarkInfo, kMarkInfo, 3);
        if (bar >= 0)
            for (const BarMarkItem& item : dataSet->GetMarkItems(bars[bar].attachment))
                if (item.kind == kItemInfo) {
                    // The first information item settles the click: without an opener, or if it
                    // fails, the result is 0 and the area click is not tried.
                    ChartInfoOpener open = GetChartInfoOpener();
                    CString title = item.text;
                    title.Trim();
                    return open != nullptr && open(dataSet->GetStockKey(), HostWindow(host), title, "infopath.ini",
                                                   "%s盘后资讯路径") != 0
                               ? 1
                               : 0;
                }
    }
    const int handled = HandleAreaClick(kind, pt, hitCode);
    // Must come before any use of a member, since the object no longer exists.
    if (handled == 2)
        return 1;  // the figure was deleted
    if (handled != 0) {
        MainDataObject* main = GetMainDataObject(host) != nullptr ? GetMainDataObject(host) : GetMainDataObject();
        if (main != nullptr && main->OnIndicatorCommand(28721, &formula) != 0)
            return 1;
        // If the formula command is not taken, a pane in interval mode gets a drag of zero length
        // at the clicked point.
        if (PaneHas(host, kPaneIntervalMode)) {
            FigureSelection request;
            request.kind = 7;
            return OnDrag(kind, pt.x, pt.y, pt.x, pt.y, &request);
        }
    }
    return 0;
}
