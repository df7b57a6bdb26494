// The information mines of the minute chart: the list of news items about the security, the
// minutes it marks, the hint over a mark and the browser it opens.
#include <algorithm>
#include <cstring>
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/InfoMineMarks.h"
#include "chartlib/panes/MinuteMath.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "chartlib/objects/RequestChecks.h"

namespace {
constexpr int kMinuteListCode = 96;
// Height in pixels of the strip under the plot's top edge where the marks answer to the mouse.
constexpr int kMarkBand = 17;
constexpr uint32_t kNoMineStyles = 0xE04000;

}  // namespace

// Returns 0 and keeps the present list when there is no reader or the reader does not accept the
// packet.
int CCutStockTrend::OnInfoMineList(const uint8_t* packet, int length)
{
    InfoMineListReader reader = GetInfoMineListReader();
    if (reader == nullptr)
        return 0;
    InfoMineList list;
    if (reader(packet, length, kMinuteListCode, &list) == 0)
        return 0;
    TakeInfoMineList(std::move(list));
    return 1;
}

// Both ways of receiving a list end here. The new list replaces the old one before marking,
// because the marks are numbers of groups in infoMines.
void CCutStockTrend::TakeInfoMineList(InfoMineList list)
{
    infoMinesReceived = infoMinesShown = 1;
    infoMines = std::move(list);
    MarkInfoMines();
}

int CCutStockTrend::OnNotifyData(WPARAM a, LPARAM)
{
    const uint8_t* packet = nullptr;
    int length = 0;
    if (!ReadDataNotice(reinterpret_cast<const void*>(a), &packet, &length) || length < 4)
        return 0;
    // Special pages and the styles in this mask show no mines, so the notice is dropped before it
    // is read.
    if (host == nullptr || host->IsSpecialPage() != 0 || (style & kNoMineStyles) != 0)
        return 0;
    InfoMineList list;
    // Without the library its answer is nothing: the old list stays.
    if (!ReadInfoMineNotice(packet, length, &list))
        return 0;
    TakeInfoMineList(std::move(list));
    return 1;
}

void CCutStockTrend::MarkInfoMines()
{
    MinutePricePoint* p = Points();
    const int count = pointCapacity;
    // The tick chart's value words hold the trades' minutes.
    if (infoMines.empty() || p == nullptr || count <= 0 || (style & kTrendTickChart) != 0)
        return;
    MarkInfoMinesOn(p, count, infoMines, stock != nullptr ? stock->key.type : 0, false);
    Repaint();
}

// The leading colons choose the free function; without them the name would find this method.
int CCutStockTrend::InfoMineSlotNear(int slot) const
{
    return ::InfoMineSlotNear(Points(), pointCapacity, pointCount, slot);
}

// An empty string means there is nothing to show, and OnMouseMoveAfter passes it on just the same.
CString CCutStockTrend::GetInfoMineHint(int x, int y) const
{
    const MinutePricePoint* p = Points();
    if (host == nullptr || trendFigure == nullptr || p == nullptr || infoMines.empty())
        return CString();
    FigurePainterPort* painter = trendFigure->GetPainter();
    const RECT plot = painter != nullptr ? painter->GetPlotRect() : trendFigure->plotRect;
    // The strip includes its top row and excludes its end: with the plot's top at 50, rows 50 to
    // 66 count.
    if (x < plot.left || x >= plot.right || y < plot.top || y >= plot.top + kMarkBand)
        return CString();
    int c = InfoMineSlotNear(trendFigure->PointToBar(x, y, 0));
    const std::vector<InfoMineItem>* group = InfoMineGroupAt(p, pointCapacity, pointCount, infoMines, c);
    if (group == nullptr)
        return CString();
    if ((style & kTrendMultiDay) != 0)
        c %= pointsPerDay + 1;
    return InfoMineHintText(*group, stock != nullptr ? stock->key.type : 0, c, false);
}

int CCutStockTrend::OnMouseMoveAfter(UINT, int x, int y, int, int)
{
    return ShowInfoMineHint(host, "个股信息地雷", GetInfoMineHint(x, y));
}

// The mouse position only has to lie in the strip; the item comes from the cursor's slot, and the
// first item of its group is opened. Returns 0 without a mine or a browser, so that a double click
// can go on to the base class.
int CCutStockTrend::OpenInfoMine(int x, int y)
{
    const MinutePricePoint* p = Points();
    if (host == nullptr || trendFigure == nullptr || p == nullptr || infoMines.empty())
        return 0;
    FigurePainterPort* painter = trendFigure->GetPainter();
    const RECT plot = painter != nullptr ? painter->GetPlotRect() : trendFigure->plotRect;
    if (x < plot.left || x >= plot.right || y < plot.top || y >= plot.top + kMarkBand)
        return 0;
    int c = cursorIndex;
    // A value word of 0 means the minute has no mark; then, or when the cursor is outside the
    // filled slots, the search moves to a marked slot nearby.
    if (c < 0 || c >= pointCount || PointValue(p, c) == 0)
        c = InfoMineSlotNear(c);
    const std::vector<InfoMineItem>* group = InfoMineGroupAt(p, pointCapacity, pointCount, infoMines, c);
    const InfoMineItem* item = group != nullptr && !group->empty() ? &group->front() : nullptr;
    if (item == nullptr)
        return 0;
    InfoMineBrowser browser = GetInfoMineBrowser();
    if (browser == nullptr)
        return 0;
    // The item points into infoMines, so it is valid only until TakeInfoMineList replaces that
    // list.
    browser(host->GetHostWindow(), item, stock, &infoMines, "infopath.ini", "%s分时资讯路径", 2);
    return 1;
}

int CCutStockTrend::OnLButtonDblClk(UINT flags, int x, int y, int extra)
{
    if (OpenInfoMine(x, y) != 0)
        return 1;
    return CCutBase::OnLButtonDblClk(flags, x, y, extra);
}

// Unlike OpenInfoMine, this looks at the cursor's minute alone and opens the browser even when
// that minute has no mine, with a null item.
void CCutStockTrend::OpenCursorInfoMine()
{
    const MinutePricePoint* p = Points();
    InfoMineBrowser browser = GetInfoMineBrowser();
    if (infoMines.empty() || host == nullptr || browser == nullptr)
        return;
    const InfoMineItem* item = nullptr;
    const int c = cursorIndex;
    if (p != nullptr && c >= 0 && c < pointCount && c < pointCapacity) {
        // Group numbers start at 1, leaving 0 for no mark: a value of 3 means groups[2]. The range
        // check protects against a number the present list does not have.
        const int32_t group = PointValue(p, c);
        if (group > 0 && static_cast<size_t>(group) <= infoMines.groups.size() &&
            !infoMines.groups[static_cast<size_t>(group - 1)].empty())
            item = &infoMines.groups[static_cast<size_t>(group - 1)].front();
    }
    browser(host->GetHostWindow(), item, stock, &infoMines, "infopath.ini", "%s分时资讯路径", 2);
}
