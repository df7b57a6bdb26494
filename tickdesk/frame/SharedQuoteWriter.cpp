#include "tickdesk/frame/SharedQuoteWriter.h"
#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include "datastore/SharedQuoteArea.h"
#include "shared/market/PacketBytes.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/ZqChildFrame.h"

namespace {

constexpr int kRecordTail = 40;  // the block after the items, not copied
constexpr UINT kNoticeTimeoutMs = 5000;

std::string RecordCode(const uint8_t* record)
{
    const char* text = reinterpret_cast<const char*>(record + 6);
    size_t n = 0;
    while (n < 6 && text[n] != '\0')
        ++n;
    return std::string(text, n);
}

// One record into its slot; false when the area failed under the write.
bool WriteRecord(const uint8_t* record, int32_t count)
{
    int slot = 0;
    if (!FindCodeSlot(RecordCode(record), slot))
        return true;
    // A slot holds its count and 101 items: more would run into the next slot.
    const int32_t items = std::min<int32_t>(count, kSharedMaxBars);
    SharedQuoteArea::SetPosition(slot * kSharedSlotSize, 0);
    if (!SharedQuoteArea::Write(&items, sizeof(items)) ||
        !SharedQuoteArea::Write(record + kSharedQuoteRecordHead, items * kSharedQuoteItemSize))
        return false;
    SharedQuoteArea::SetCounter(SharedQuoteArea::GetCounter() - 1);
    const HWND receiver = SharedQuoteArea::GetNotifyWindow();
    if (receiver == NULL)
        return true;
    SharedQuoteArea::SetLastStock(record + 6);
    // The area is named and shared: its window field may name any window; only one of this
    // process hears the notice.
    DWORD process = 0;
    if (::IsWindow(receiver) && ::GetWindowThreadProcessId(receiver, &process) != 0 && process == ::GetCurrentProcessId()) {
        static const UINT message = ::RegisterWindowMessageA("Compile Data");
        DWORD_PTR answer = 0;
        // A hung receiver does not stop the answers.
        ::SendMessageTimeoutA(receiver, message, kSharedQuoteNotice, 0, SMTO_ABORTIFHUNG, kNoticeTimeoutMs, &answer);
    }
    return true;
}

}  // namespace

bool WriteSharedQuoteAnswer(uint8_t* pPacket, int nLength)
{
    if (pPacket == nullptr || nLength < kSharedQuoteRecordsAt)
        return false;
    // Without the other program's area the answer goes no further.
    if (!SharedQuoteArea::IsOpen() && !SharedQuoteArea::Open(kSharedQuoteAreaName))
        return false;
    const int32_t records = ReadI32(pPacket + 20);
    int64_t at = kSharedQuoteRecordsAt;
    for (int32_t i = 0; i < records; ++i) {
        if (at + kSharedQuoteRecordHead + kRecordTail > nLength)
            break;
        uint8_t* record = pPacket + at;
        const int32_t n = ReadI32(record);
        // The step is the record's own length, n as it came; a record past the answer ends it.
        const int64_t step = kSharedQuoteRecordHead + kRecordTail + int64_t{kSharedQuoteItemSize} * std::max(n, 0);
        if (at + step > nLength)
            break;
        at += step;
        if (n <= 0)
            continue;
        const int32_t count = std::min(n, kSharedQuoteMaxItems);
        if (count != n)
            PutValue(record, 0, count);
        if (!SharedQuoteArea::IsOpen() && !SharedQuoteArea::Open(kSharedQuoteAreaName))
            return false;
        bool written = false;
        try {
            written = WriteRecord(record, count);
        } catch (const std::exception&) {
            written = false;
        }
        if (!written) {
            WriteFrameErrorLog(__LINE__, "共享行情区写入失败，已关闭");
            SharedQuoteArea::Close();  // the next record opens it again
        }
    }
    return true;
}

BOOL CZqChildFrame::WriteSharedQuoteRecords(const uint8_t* pPacket, int nLength)
{
    // The answer buffer is the frame's own (the notice's or the inflated copy): the clamped
    // count goes back into it for the pages that take the answer after.
    return WriteSharedQuoteAnswer(const_cast<uint8_t*>(pPacket), nLength) ? TRUE : FALSE;
}
