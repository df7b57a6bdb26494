/*
 * Ties information items to the minutes of a chart. Marking writes a flag and a 1-based group
 * number into the minute records; the slot search and the group lookup read them back, and the
 * hint text lists the items of one minute for the host to show. The same list and the same
 * earlyAsFirst choice must be used throughout, or the group numbers and minutes no longer agree.
 * New lists come from service notices, which the information library turns into bytes for the list
 * reader.
 */
#include "chartlib/panes/InfoMineMarks.h"
#include <algorithm>
#include <cstring>
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/MinuteMath.h"
#include "shared/market/MarketTables.h"
#include "shared/market/OutDataPlugin.h"
#include "shared/market/PacketBytes.h"

namespace {
constexpr int kSearchWidth = 3;
constexpr int kOutDataListCode = 0x101;
}  // namespace

int InfoMineMinute(const InfoMineItem& item, MarketType market, bool earlyAsFirst)
{
    // Drops the seconds: 93015 becomes the clock value 930.
    const int m = ClockToMinuteOffset(market, item.time / 100);
    return m < 0 ? (earlyAsFirst ? 0 : -1) : m;
}

void MarkInfoMinesOn(MinutePricePoint* points, int count, const InfoMineList& list, MarketType market,
                     bool earlyAsFirst)
{
    if (points == nullptr || count <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        // Writes the price back with flags 0, so marks of an earlier list go while the price
        // stays.
        SetPointPrice(points, i, PointPrice(points, i), 0);
        SetPointValue(points, i, 0);
    }
    for (size_t g = 0; g < list.groups.size(); ++g)
        for (const InfoMineItem& item : list.groups[g]) {
            const int m = InfoMineMinute(item, market, earlyAsFirst);
            // Items with no minute, or one beyond the count records, are left out, which also
            // keeps the writes inside points.
            if (m < 0 || m >= count)
                continue;
            SetPointPrice(points, m, PointPrice(points, m), kPricePointMark);
            // The value word names the group from 1, so that 0 stays "no group".
            SetPointValue(points, m, static_cast<int32_t>(g) + 1);
        }
}

int InfoMineSlotNear(const MinutePricePoint* points, int capacity, int filled, int slot)
{
    if (points == nullptr)
        return slot;
    const int from = std::max(slot - kSearchWidth, 0);
    const int to = std::min(slot + kSearchWidth, filled);
    // The scan runs from the left, so the earliest group wins even over one at slot itself: with
    // groups at 3 and 5, slot 5 gives 3.
    for (int i = from; i < to; ++i)
        if (i < capacity && PointValue(points, i) != 0)
            return i;
    return slot;
}

const std::vector<InfoMineItem>* InfoMineGroupAt(const MinutePricePoint* points, int capacity, int filled,
                                                 const InfoMineList& list, int slot)
{
    if (points == nullptr || slot < 0 || slot >= filled || slot >= capacity)
        return nullptr;
    const int32_t group = PointValue(points, slot);
    // The number was stored by an earlier marking, so it is checked against the present list; a
    // shorter list would otherwise be indexed past its end.
    if (group <= 0 || static_cast<size_t>(group) > list.groups.size() || (PointFlags(points, slot) & kPricePointMark) == 0)
        return nullptr;
    return &list.groups[static_cast<size_t>(group - 1)];
}

CString InfoMineHintText(const std::vector<InfoMineItem>& group, MarketType market, int minute, bool earlyAsFirst)
{
    CString text;
    int number = 0;
    for (const InfoMineItem& item : group) {
        // A group can hold items of several minutes; only those of the asked minute are listed,
        // and the numbering counts just these.
        if (InfoMineMinute(item, market, earlyAsFirst) != minute)
            continue;
        CString title = item.title;
        title.Trim();
        CString line;
        line.Format("%i、%s", ++number, (LPCSTR)title);
        if (!text.IsEmpty())
            text += "\r\n";
        text += line;
    }
    return text;
}

int ShowInfoMineHint(CZqView* host, LPCSTR caption, const CString& text)
{
    if (text.IsEmpty() || host == nullptr)
        return 0;
    // The hint only borrows the caption and text pointers and lives on this stack frame, so it is
    // valid only until ChartCommand returns.
    InfoMineHint hint;
    hint.title = caption;
    hint.text = text;
    return host->ChartCommand(kInfoMineHintCommand, reinterpret_cast<LPARAM>(&hint));
}

bool ReadInfoMineNotice(const uint8_t* packet, int length, InfoMineList* out)
{
    // Four bytes cover the type and the sequence at +2. A negative sequence means no request was
    // sent, so no notice can belong to it.
    if (packet == nullptr || length < 4 || GetInfoServiceSequence() < 0 ||
        packet[2] != static_cast<uint8_t>(GetInfoServiceSequence()))
        return false;
    // The mask keeps the low half of each type byte, so 0x5123 passes as well as 0x0103.
    if ((ValueAt<uint16_t>(packet, 0) & 0x0F0F) != 0x0103)
        return false;
    OutDataPlugin* plugin = GetInfoMinePlugin();
    if (plugin == nullptr)
        return false;
    // The library gets its own copy of the notice's bytes, no more than were received.
    OutDataBuffer input;
    input.Resize(length);
    if (!input.IsValid())
        return false;
    std::memcpy(input.data, packet, static_cast<size_t>(length));
    OutDataBuffer output;
    if (plugin->GetOutData(&output, &input, kOutDataListCode) == 0 || !output.IsValid())
        return false;
    // Read into a local list first, so a failed parse leaves out as it was.
    InfoMineList list;
    if (!list.Read(output.data, static_cast<size_t>(output.size)))
        return false;
    *out = std::move(list);
    return true;
}
