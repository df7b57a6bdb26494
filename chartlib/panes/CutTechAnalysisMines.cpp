// The K-line pane's information mines, the external data blocks of its formula data source,
// the moving cost distribution and the small helpers the dialogs and views use.
#include <algorithm>
#include "shared/market/SeamRegistry.h"
#include <cstdlib>
#include <cstring>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/DataEditWindowSlot.h"
#include "chartlib/panes/KLineAnswerHooks.h"
#include "chartlib/panes/KLineCostWindows.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/KLineInfoMines.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/PacketBytes.h"

namespace {
constexpr uint16_t kExternalDataAnswer = 1289;
// The channel is one byte at 16, the block size four bytes at 20 and the data starts at 24, so a
// block of 100 bytes needs an answer of at least 124.
constexpr size_t kExternalChannelAt = 16;
constexpr size_t kExternalLengthAt = 20;
constexpr size_t kExternalDataAt = 24;
constexpr uint32_t kOptionCostInMainFigure = 0x200000;
constexpr int kCostPeriod = 6;

// The formulas' channels 1 to 99 and the money-flow day records the top pages read.
bool IsKeptExternalChannel(int channel)
{
    return (channel >= 1 && channel <= 99) || channel == kMoneyFlowDataChannel;
}

// While this is null, TakeInfoMineAnswer falls back on ReadInfoMineAnswer.
InfoMineUnpacker g_infoMineUnpacker = nullptr;
KLineNoteSource g_noteSource = nullptr;
KLineCostWindows* g_costWindows = nullptr;

// The information-mine keys' selection, read by the base view.
struct InfoMineSelection {
    int32_t date = 0;
    int32_t word = 0;
    int16_t shortWord = 0;
} g_infoMineSelection;
}  // namespace

// Turns the packet into records sorted by date. False leaves the output untouched; true with an
// empty list means that the answer held no entries.
bool ReadInfoMineAnswer(const uint8_t* packet, int length, std::vector<InfoMineRecord>* out)
{
    int32_t count = 0;
    if (packet == nullptr || out == nullptr || length < 0 ||
        !ReadValueInside(packet, static_cast<size_t>(length), kInfoMineCountAt, count) || count < 0)
        return false;
    // Only the entries that the bytes received hold.
    const int64_t room = (static_cast<int64_t>(length) - kInfoMineEntriesAt) / kInfoMineEntrySize;
    // The smaller of the stated and the received number counts: a count of 10 with bytes for 3
    // gives 3. A packet that ends before the entries gives 0, not a negative size.
    const int64_t n = std::min<int64_t>(count, std::max<int64_t>(room, 0));
    out->clear();
    out->reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const uint8_t* at = packet + kInfoMineEntriesAt + i * kInfoMineEntrySize;
        InfoMineRecord entry;
        // The fields are packed at offsets 0, 4, 8 and 10, so they are read by offset and not
        // through a struct, whose padding could differ.
        entry.date = ValueAt<int32_t>(at, 0);
        entry.word = ValueAt<int32_t>(at, 4);
        entry.shortWord = ValueAt<int16_t>(at, 8);
        const char* title = reinterpret_cast<const char*>(at + 10);
        // A title that fills its field has no terminator, so the search for the end stops at the
        // field size.
        entry.title = CString(title, static_cast<int>(strnlen(title, kInfoMineTitleSize)));
        out->push_back(std::move(entry));
    }
    // The stable sort keeps entries of the same date in packet order.
    std::stable_sort(out->begin(), out->end(),
                     [](const InfoMineRecord& a, const InfoMineRecord& b) { return a.date < b.date; });
    return true;
}

void SetInfoMineUnpacker(InfoMineUnpacker unpacker)
{
    g_infoMineUnpacker = unpacker;
}

InfoMineUnpacker GetInfoMineUnpacker()
{
    return g_infoMineUnpacker;
}

ZQ_SEAM(KLineNoteSource);
void SetKLineNoteSource(KLineNoteSource source)
{
    ZQ_SEAM_SET(KLineNoteSource, source);
    g_noteSource = source;
}

KLineNoteSource GetKLineNoteSource()
{
    return g_noteSource;
}

ZQ_SEAM(KLineCostWindows);
void SetKLineCostWindows(KLineCostWindows* windows)
{
    ZQ_SEAM_SET(KLineCostWindows, windows);
    g_costWindows = windows;
}

KLineCostWindows* GetKLineCostWindows()
{
    return g_costWindows;
}

// Returns 1 when a block was stored and 0 for another kind of answer, a size of zero or less, a
// channel that is not kept or a block that runs past the received bytes.
int CCutTechAnalysis::OnExternalDataAnswer(const uint8_t* answer, int length, CZqView* pHost)
{
    if (answer == nullptr || length < 0 || ValueAt<uint16_t>(answer, 0) != kExternalDataAnswer)
        return 0;
    int32_t size = 0;
    uint8_t channel = 0;
    if (!ReadValueInside(answer, static_cast<size_t>(length), kExternalLengthAt, size) ||
        !ReadValueInside(answer, static_cast<size_t>(length), kExternalChannelAt, channel) || size <= 0)
        return 0;
    // The block must lie in the bytes received, the channel be a formula's or the money flow's.
    if (!IsKeptExternalChannel(channel) || !LiesInside(static_cast<size_t>(length), kExternalDataAt, static_cast<size_t>(size)))
        return 0;
    // Stored before the recalculation, because the formulas read the block from the data source.
    // Money-flow data recalculates nothing here, and neither do figures outside the main data set.
    SetExternalData(channel, answer + kExternalDataAt, size);
    if (mainDataSet != nullptr && channel != kMoneyFlowDataChannel)
        for (INT_PTR i = 0; i < children.GetSize(); ++i) {
            auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i)));
            if (figure != nullptr && IsFigureOfSet(figure, *mainDataSet))
                figure->RecalculateAll(pHost != nullptr ? pHost : host);
        }
    return 1;
}

void CCutTechAnalysis::ClearPreparedMarks()
{
    infoMines.clear();
    if (markers != nullptr)
        markers->Clear();
    // Null data selects the clearing path of SetExternalData.
    SetExternalData(0, nullptr, 0);
}

void CCutTechAnalysis::SetExternalData(int channel, const uint8_t* data, int length)
{
    CZqDataSource* source = GetFormulaSource();
    // Null data is a request to clear: the channel and length are ignored and a null block is
    // stored under 0. Otherwise a channel that is not kept or a negative length leaves the source
    // unchanged.
    if (data == nullptr) {
        source->StoreBlock(0, nullptr);
        return;
    }
    if (!IsKeptExternalChannel(channel) || length < 0)
        return;
    StoredBlock block;
    block.data = const_cast<uint8_t*>(data);
    block.size = length;
    source->StoreBlock(static_cast<WORD>(channel), &block);
}

int CCutTechAnalysis::OnNotifyData(WPARAM notice, LPARAM hostParam)
{
    CCutBase::OnNotifyData(notice, hostParam);
    // The base pane handles the notice first; its result is dropped and the caller learns whether
    // mines were taken.
    return TakeInfoMineAnswer(reinterpret_cast<const void*>(notice), reinterpret_cast<CZqView*>(hostParam));
}

int CCutTechAnalysis::TakeInfoMineAnswer(const void* notice, CZqView* pHost)
{
    const uint8_t* packet = nullptr;
    int length = 0;
    CZqView* view = pHost != nullptr ? pHost : host;
    // The mask ignores the high half of each byte of the packet type, so 0x0102 and 0x3142 both
    // pass and 0x0103 does not. An answer to an earlier request is refused, so it cannot mark the
    // bars of the current one.
    if (!ReadDataNotice(notice, &packet, &length) || IsAnswerForCurrentRequest(packet) == 0 || view == nullptr ||
        view->IsSpecialPage() != 0 || (ValueAt<uint16_t>(packet, 0) & 0x0F0F) != 0x0102)
        return 0;
    InfoMineList list;
    const InfoMineUnpacker unpack = g_infoMineUnpacker != nullptr ? g_infoMineUnpacker : ReadInfoMineAnswer;
    if (!unpack(packet, length, &list) || mainDataSet == nullptr)
        return 0;
    // Read before the list is handed over by pointer, since AttachBarMarks is free to change it.
    const bool any = !list.empty();
    // The order matters: the working bars are restored, the marks are attached to them, and then
    // the formula source and the figures are fed from the marked bars.
    mainDataSet->RestoreWorkingBars();
    AttachBarMarks(&list, mainDataSet->GetBars(), mainDataSet->barCount);
    FeedFormulaSource(*mainDataSet);
    FeedSetFigures(*mainDataSet, view, 0, 0);
    // Both null and -1 count as no context. The cursor then goes to the last bar, 239 for 240
    // bars, unless the set's figure is an overlay.
    const bool contextSet = context != nullptr && context != reinterpret_cast<void*>(static_cast<intptr_t>(-1));
    CDrawTechKLine* figure = mainDataSet->figure;
    if (!contextSet && figure != nullptr && (figure->GetStyle() & kOverlayFigureStyle) == 0 && mainDataSet->barCount > 0) {
        cursorBar = mainDataSet->barCount - 1;
        for (INT_PTR i = 0; i < children.GetSize(); ++i)
            if (auto* f = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i))))
                f->SetCursor(cursorBar, view, nullptr);
    }
    if (any) {
        repaintRect = bounds;
        Redraw(view);
    }
    return 1;
}

void CCutTechAnalysis::ShowCostDistribution(KLineDataSet* set, int index)
{
    CZqView* view = host;
    KLineCostWindows* windows = g_costWindows;
    if (view == nullptr)
        return;
    if (periodType != kCostPeriod) {
        if (windows != nullptr)
            windows->Hide(view);
        return;
    }
    // -1 asks for the cursor bar. An index still outside the set becomes the last bar, so the code
    // below can rely on a valid one.
    if (index == -1)
        index = cursorBar;
    if (set == nullptr)
        set = dataSets.GetSize() > 0 ? dataSets.GetAt(0) : nullptr;
    // Without bars there is no bar to compute for.
    if (set == nullptr || set->barCount <= 0)
        return;
    if (index < 0 || index >= set->barCount)
        index = set->barCount - 1;
    CDrawTechKLine* main = GetFigure(kFigureMainKLine);
    // Without the main data or the main figure nothing can be computed, so an earlier result is
    // cleared rather than left on display.
    if (GetMainDataObject(view) == nullptr || main == nullptr) {
        if (main != nullptr && main->GetPainter() != nullptr)
            main->GetPainter()->ClearCostResult();
        return;
    }
    if (windows == nullptr)
        return;
    const bool pageWindow = windows->UsesPageWindow(view) != 0;
    auto compute = [&](CDrawTechKLine* onto) {
        FigurePainterPort* painter = onto != nullptr ? onto->GetPainter() : nullptr;
        if (painter == nullptr)
            return 0;
        // The target takes the main figure's price scale, so that the same price lies at the same
        // scale position in both.
        painter->SetScale(main->scaleMin, main->scaleMax, -1.0, -1.0, -1, -1, -1);
        const int end = std::min(GetVisibleEnd(main), set->barCount);
        // The bar is held within the visible range: with an end of 150, index 180 becomes 149. The
        // inner max keeps the index at 0 when nothing is visible.
        return painter->ComputeCost(set->GetBars(), end, std::min(index, std::max(end - 1, 0)));
    };
    if ((GetPublicData()->m_displayFlags[0] & kOptionCostInMainFigure) != 0) {
        if (compute(main) != 0)
            windows->Show(view, pageWindow);
        return;
    }
    CDrawTechKLine* cost = windows->CostFigure(view, pageWindow);
    if (cost == nullptr)
        return;
    // The figure is pointed at the set's own bars before it computes or gets its count and cursor,
    // since both steps concern this set.
    cost->dataSet = set;
    cost->bars = set->GetBars();
    // A figure with the cost style computes at once and is shown if that succeeds; another kind
    // gets the bar count and the cursor and is shown in any case.
    if ((cost->figureStyle & kFigureCost) != 0) {
        if (compute(cost) != 0)
            windows->Show(view, pageWindow);
        return;
    }
    cost->SetBarCount(set->barCount);
    cost->SetCursor(cursorBar, view, nullptr);
    windows->Show(view, pageWindow);
}

void CCutTechAnalysis::NotifyEditWindow(CCutBase* pane)
{
    NotifyDataEditWindow(pane);
}

int CCutTechAnalysis::GetVisibleEnd(const CDrawTechKLine* figure)
{
    if (figure == nullptr)
        return 0;
    // Added in 64 bits so that a large start and count cannot overflow. The end is exclusive:
    // first 100 and 50 visible of 120 bars give 120. A negative sum gives 0.
    const int64_t end = static_cast<int64_t>(figure->firstVisible) + figure->visibleCount;
    return static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(figure->barCount, end), 0, INT32_MAX));
}

void CCutTechAnalysis::SetInfoMineSelection(LPCSTR text, const void* record)
{
    // Missing text or text that does not begin with a number gives the date 0.
    g_infoMineSelection.date = text != nullptr ? std::atoi(text) : 0;
    if (record != nullptr) {
        // The record must supply six bytes, four for the word and two for the short word. Copying
        // them avoids any demand on its alignment.
        std::memcpy(&g_infoMineSelection.word, record, sizeof(int32_t));
        std::memcpy(&g_infoMineSelection.shortWord, static_cast<const uint8_t*>(record) + sizeof(int32_t),
                    sizeof(int16_t));
    } else {
        g_infoMineSelection.word = 0;
        g_infoMineSelection.shortWord = 0;
    }
}

// Writes ten packed bytes, the date at 0, the word at 4 and the short word at 8, so the caller's
// buffer must hold at least that many. A null buffer is ignored.
void CCutTechAnalysis::GetInfoMineSelection(void* out)
{
    if (out == nullptr)
        return;
    auto* bytes = static_cast<uint8_t*>(out);
    std::memcpy(bytes, &g_infoMineSelection.date, sizeof(int32_t));
    std::memcpy(bytes + 4, &g_infoMineSelection.word, sizeof(int32_t));
    std::memcpy(bytes + 8, &g_infoMineSelection.shortWord, sizeof(int16_t));
}
