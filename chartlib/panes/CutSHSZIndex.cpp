/*
 * Shows the Shanghai and Shenzhen indexes in one column, a price figure above a volume figure for
 * each, with dividers between the four. The full constructor builds the figures and fills the two
 * slots from the major index entries; Layout then stacks the figures from top to bottom.
 * BuildFigures and Layout must use the same figure order and divider ids.
 */
#include "chartlib/panes/CutSHSZIndex.h"
#include <algorithm>
#include "chartlib/objects/DrawHDivider.h"
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/objects/ZqView.h"
#include "platform/classlib/Archive.h"
#include "shared/market/MajorIndex.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockUnits.h"

IMPLEMENT_DYNCREATE(CCutSHSZIndex, CCutBase)

namespace {
constexpr int kShanghaiKind = 17;  // 1A0001
constexpr int kShenzhenKind = 27;  // 2A01
constexpr uint32_t kPriceFlags = 64;
constexpr uint32_t kPainterOn = 0x20000;
constexpr int32_t kFirstDivider = 0x10000;
constexpr int kDividerSize = 5;
constexpr size_t kLotWordOffset = 92;
}  // namespace

CCutSHSZIndex::CCutSHSZIndex()
{
    SetName("[大盘-上证深证走势]");
    AddSlots(2);
}

// The passed record is ignored, as the pane shows two fixed indexes. Both entries must be found,
// otherwise neither slot is filled and ready is not set here; the figures are built either way.
CCutSHSZIndex::CCutSHSZIndex(const RECT& rect, const StockEntry*, CZqView* pHost) : CSeveralIndexBase(rect)
{
    SetName("[大盘-上证深证走势]");
    AddSlots(2);
    BuildFigures(pHost);
    const StockEntry* shanghai = FindMajorIndexEntry(kShanghaiKind);
    const StockEntry* shenzhen = FindMajorIndexEntry(kShenzhenKind);
    if (shanghai != nullptr && shenzhen != nullptr) {
        slots[0].entry.CopyFrom(shanghai);
        slots[1].entry.CopyFrom(shenzhen);
        SetStockRecord(shanghai);
        ready = 1;
    }
    SetUpFigures();
}

void CCutSHSZIndex::BuildFigures(CZqView* pHost)
{
    host = pHost;
    const RECT none{0, 0, 0, 0};
    for (IndexSlot& slot : slots) {
        slot.price = new CDrawTMajorIndexTrend(none, pHost, kPriceFlags);
        if (FigurePainterPort* painter = slot.price->GetPainter())
            painter->SetFlags(painter->GetFlags() | kPainterOn);
        slot.volume = new CDrawTVolume(none, pHost, 0);
        AddSlotFigures(slot);
    }
    activeFigure = slots[0].price;
    zoomLevel = slots[0].price->minuteZoomIndex;
    CDrawTechKLine* order[4] = {slots[0].price, slots[0].volume, slots[1].price, slots[1].volume};
    // Divider i links figure i with the one below it, so four figures need three. Layout finds
    // them again by the id 0x10000 + i.
    for (int i = 0; i < 3; ++i) {
        auto* bar = new CDrawHDivider(none, this, pHost);
        bar->SetDataWords(2, 2);
        bar->AddLinkedA(order[i]);
        bar->AddLinkedB(order[i + 1]);
        bar->id = kFirstDivider + i;
        AddDivider(bar);
        bar->SetHost(pHost);
    }
}

void CCutSHSZIndex::OnAnswerTaken(IndexSlot& slot, const uint8_t* packet, int length)
{
    // The word takes bytes 92 and 93 of the answer; a shorter one leaves the volume format as it
    // was.
    if (slot.volume == nullptr || !FitsIn(length, kLotWordOffset, 2))
        return;
    slot.volume->SetPriceFormat(GetVolumeUnit(&slot.entry.key, ValueAt<int16_t>(packet, kLotWordOffset)), 0, 0);
}

void CCutSHSZIndex::Serialize(CArchive& ar)
{
    CCutBase::Serialize(ar);
    // The number of slots is not written here, so loading relies on the two that the default
    // constructor adds.
    for (IndexSlot& slot : slots)
        slot.entry.Serialize(ar);
}

int CCutSHSZIndex::Layout(const RECT* rect, CZqView* pHost, int keepProportions)
{
    if (rect == nullptr || slots[0].price == nullptr)
        return 1;
    CZqView* h = pHost != nullptr ? pHost : host;
    const CRect r(*rect);
    const int H = r.Height();
    CDrawTechKLine* order[4] = {slots[0].price, slots[0].volume, slots[1].price, slots[1].volume};
    // A height of 605 gives 605 / 6 = 100, so 200, 100 and 200; the last figure takes the
    // remaining 105.
    int heights[3] = {H / 6 * 2, H / 6, H / 6 * 2};
    const int oldTotal = order[3]->bounds.bottom - order[0]->bounds.top;
    // Keeps the present shares: a figure 300 high out of 600 gets 150 when the new height is 300.
    // The old bounds are read before the loop below changes them, and the test on oldTotal
    // prevents a division by zero.
    if (keepProportions != 0 && !CRect(order[0]->bounds).IsRectEmpty() && oldTotal > 0)
        for (int i = 0; i < 3; ++i)
            heights[i] = static_cast<int>(static_cast<double>(order[i]->bounds.Height()) / oldTotal * H);
    int top = r.top;
    for (int i = 0; i < 4; ++i) {
        const int bottom = i < 3 ? top + heights[i] : r.bottom;
        const RECT place{r.left, top, r.right, bottom};
        order[i]->SetBounds(&place, h);
        if (i < 3)
            if (CZqBase* bar = FindChildById(kFirstDivider + i)) {
                // The divider covers the first 5 units of the lower figure, since top moves on to
                // bottom without adding the divider's size.
                const RECT line{r.left, bottom, r.right, bottom + kDividerSize};
                bar->SetBounds(&line, h);
            }
        top = bottom;
    }
    bounds = r;
    Repaint(h);
    return 1;
}

void InstallSHSZIndexPane() { SetPaneMaker(kPaneShSzIndex, MakeSeveralIndexPane<CCutSHSZIndex>); }
