/*
 * Writes the frame's error lines to the run log and describes dropped answers there.
 */
#include "tickdesk/frame/FrameLog.h"
#include <cstdint>
#include <cstring>
#include "platform/classlib/String.h"
#include "shared/market/RunLog.h"

void WriteFrameErrorLog(int line, const char* text) { WriteErrorLog("Tickdesk", "ZqChildFrame", line, text); }

void LogDroppedAnswer(int line, const char* why, const CommNotify& record)
{
    // With no data or under two bytes received, the type stays -1 and prints as 0xFFFFFFFF; bytes
    // 34 12 print as 0x1234.
    int type = -1;
    if (record.data != nullptr && record.done >= 2) {
        uint16_t word = 0;
        std::memcpy(&word, record.data, sizeof word);
        type = word;
    }
    CString text;
    text.Format("%s（类型 0x%04X，会话 %u，收到 %d 字节，总长 %d）", why, type, record.session, record.done,
                record.total);
    WriteFrameErrorLog(line, text);
}
