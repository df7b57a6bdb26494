/*
 * Takes request packets, sends each to the handler for its type and delivers answers to the owner
 * window. AnswerRequest unpacks composite packets and passes every part to HandleRequest, which
 * checks the size and picks a handler by type group; three groups have a second switch on the full
 * type. PostAnswer is the way back: it copies an answer and announces it through NotifyWindow.
 * Received data takes a separate path, through FileReceivedData.
 */
#include "datastore/LocalDataSource.h"
#include <cstring>
#include "datastore/AnswerHeader.h"
#include "datastore/DataBuffer.h"
#include "datastore/LocalCommLibrary.h"
#include "datastore/LocalDataFolders.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/RequestSequence.h"

namespace {

constexpr uint16_t kInformationGroup = 0x0500;
constexpr uint16_t kPushedInformation = 0x0A08;

}  // namespace

LocalDataSource::LocalDataSource() = default;

LocalDataSource::LocalDataSource(HWND owner, UINT messageId) : owner_(owner), messageId_(messageId)
{
    // The roots must be known before file paths can be built. Only the first call does the work;
    // later sources return from it at once.
    InitDataFolders();
}

LocalDataSource::~LocalDataSource() = default;

int LocalDataSource::AnswerRequest(const void* packet, int length, int force)
{
    if (packet == nullptr || length < static_cast<int>(sizeof(uint16_t)))
        return 1;  // nothing to answer, as for any short request
    if (PacketType(packet) != kCompositeRequestType) {
        HandleRequest(packet, length, force);
        return 1;
    }
    const auto* bytes = static_cast<const uint8_t*>(packet);
    // The part count and the length words after it can be read only when the first 18 bytes are
    // there.
    if (length < 18)
        return 0;
    const int count = PacketCount(packet);
    if (count <= 0)
        return 1;
    // The length words and every part must lie inside the packet; a negative part length
    // would let the sum pass while a part reads past the end.
    int64_t needed = 18 + 2 * static_cast<int64_t>(count);
    // Checked before the loop below, which reads the length words themselves. For two parts of 30
    // and 40 bytes, needed starts at 18 + 4 = 22 and ends at 92.
    if (needed > length)
        return 0;
    for (int i = 0; i < count; ++i) {
        const int16_t part = ValueAt<int16_t>(bytes, 18 + 2 * static_cast<size_t>(i));
        if (part < 0)
            return 0;
        needed += part;
    }
    if (needed > length)
        return 0;
    // Parts are handled only after all lengths have passed, so a malformed packet is refused whole
    // and not half answered. With the lengths 30 and 40 the parts start at 22 and 52.
    size_t offset = 18 + 2 * static_cast<size_t>(count);
    for (int i = 0; i < count; ++i) {
        const int16_t part = ValueAt<int16_t>(bytes, 18 + 2 * static_cast<size_t>(i));
        // The result is ignored: a part that is too short is skipped and the following ones are
        // still handled.
        HandleRequest(bytes + offset, part, force);
        offset += static_cast<size_t>(part);
    }
    return 1;
}

int LocalDataSource::HandleRequest(const void* packet, int length, int force)
{
    if (packet == nullptr || length < static_cast<int>(sizeof(PacketHeader)))
        return -2;
    const uint16_t type = PacketType(packet);
    // Without force only the information group and the one type 0x0A08 go on; other requests end
    // here with 0, the same result as a handled one.
    if (!force && (type & 0x1F00) != kInformationGroup && type != kPushedInformation)
        return 0;
    const int count = PacketCount(packet);
    // A packet needs 20 bytes plus 8 for each counted entry: 3 entries need 44. A negative count
    // needs 28, the size for one entry.
    const int needed = count >= 0 ? count * 8 + 20 : 28;
    if (length < needed)
        return -2;
    // Must come before the switch: its group is 0x0600, and AnswerTickGroup has no case for it, so
    // it would be dropped.
    if (type == 0x060B) {
        AnswerTrend(packet, length);
        return 0;
    }
    // The mask keeps the group and removes the low byte, so 0x0203 goes to group 0x0200, where the
    // full type is looked at again.
    switch (type & 0x1F00) {
    case 0x0100:
    case 0x0A00:
        AnswerIndexOverview(packet);
        break;
    case 0x0200:
        AnswerReportGroup(packet, length);
        break;
    case 0x0300:
        AnswerTrendGroup(packet, length);
        break;
    case 0x0400:
        AnswerHistoryBars(packet, length);
        break;
    case 0x0600:
        AnswerTickGroup(packet, length);
        break;
    case 0x0700:
        AnswerMinuteDetail(packet, length);
        break;
    case 0x0500:
        AnswerInformation(packet, length);
        break;
    case 0x0800:
        AnswerFinanceData(packet, length);
        break;
    case 0x0900:
        AnswerMassTrades(packet, length);
        break;
    default:
        break;  // a type that no handler serves is dropped unanswered
    }
    return 0;
}

void LocalDataSource::AnswerReportGroup(const void* packet, int length)
{
    switch (PacketType(packet)) {
    case 0x0201:
        AnswerQuoteList(packet, length);
        break;
    case 0x0202:
        AnswerMaskedQuotes(packet, length);
        break;
    case 0x0203:
        AnswerSortedReport(packet, length);
        break;
    case 0x0205:
        AnswerRankingFile(packet, length);
        break;
    default:
        break;
    }
}

void LocalDataSource::AnswerTrendGroup(const void* packet, int length)
{
    switch (PacketType(packet)) {
    case 0x0301:
    case 0x0302:
    case 0x0303:
        AnswerTrend(packet, length);
        break;
    case 0x0304:
        AnswerTrendHistory(packet, length);
        break;
    // Served by the same handler as 0x0601 and 0x0604 of the tick group.
    case 0x0305:
        AnswerTicks(packet, length);
        break;
    default:
        break;
    }
}

void LocalDataSource::AnswerTickGroup(const void* packet, int length)
{
    switch (PacketType(packet)) {
    case 0x0601:
    case 0x0604:
        AnswerTicks(packet, length);
        break;
    case 0x0602:
        AnswerDayHistory(packet, length);
        break;
    case 0x0603:
        AnswerTickHead(packet, length);
        break;
    case 0x0605:
        AnswerTickRecords(packet, length);
        break;
    case 0x0606:
        AnswerTickSummary(packet);
        break;
    default:
        break;
    }
}

// Sends two notices for one answer, as a transfer would: begun with 0 bytes done, then complete
// with all of them, for example 0 of 500 and 500 of 500. Both carry the same data pointer and
// total. An empty answer, or a copy that can't be allocated, sends nothing.
void LocalDataSource::PostAnswer(const void* answer, int length)
{
    if (answer == nullptr || length < 1)
        return;
    DataBuffer copy;
    uint8_t* data = copy.Allocate(length);
    if (data == nullptr)
        return;
    std::memcpy(data, answer, static_cast<size_t>(length));
    // The notice is a local variable, so its address is valid only until this method returns; the
    // receiver must not keep it.
    CommNotify notice{};
    notice.size = kCommNotifyDataSize;
    notice.session = handle_;
    notice.event = kCommReceived;
    notice.serverKind = 0;
    notice.total = length;
    notice.data = data;
    notice.subKind = kCommBegun;
    notice.done = 0;
    NotifyWindow(0, reinterpret_cast<LPARAM>(&notice));
    notice.subKind = kCommComplete;
    notice.done = length;
    NotifyWindow(0, reinterpret_cast<LPARAM>(&notice));
}

LRESULT LocalDataSource::NotifyWindow(WPARAM wParam, LPARAM lParam)
{
    // The window can be destroyed while the source still lives; the answer is then dropped and the
    // result is 0.
    if (owner_ == nullptr || !IsWindow(owner_))
        return 0;
    return AfxSendInProcess(owner_, messageId_, wParam, lParam);  // the owner acts only on its process's
}

void LocalDataSource::FileReceivedData(const LocalCommand* command)
{
    // The sender gives the length twice, in length and in flag; a command where the two differ is
    // ignored. The caller gets no sign of it, since Send returns 0 for this code either way.
    if (command == nullptr || command->code != kLocalFileData || command->packet == nullptr ||
        command->length <= 0 || command->length != command->flag)
        return;
    WriteReceivedData(command->packet, command->length, command->tradingDate);
}
