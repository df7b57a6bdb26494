/*
 * Sends the target window one registered message per receiver; the notices differ only in the
 * receiver word. The overload for an entry fills in the fixed words and passes the entry's
 * address, so the entry must outlive the call.
 */
#include "tickdesk/info/InfoOperateNotice.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/Wnd.h"
#include "tickdesk/globals/RegisteredMessages.h"

int SendInfoOperateNotices(CWnd* pTarget, HWND sender, int32_t operation, int32_t argument, int32_t dataKind,
                           const void* data)
{
    const UINT message = GetRegisteredMessageId(kMsgInfoModuleOperate);
    if (pTarget == nullptr || pTarget->GetSafeHwnd() == NULL || message == 0)
        return 0;
    int sent = 0;
    for (int32_t receiver : kInfoOperateReceivers) {
        // The notice lives for one pass of the loop, so a receiver must not keep the address it
        // gets in lParam.
        InfoOperateNotice notice;
        notice.sender = sender;
        notice.operation = operation;
        notice.receiver = receiver;
        notice.argument = argument;
        notice.message = static_cast<int32_t>(message);
        notice.dataKind = dataKind;
        notice.data = data;
        // What each receiver does is its own: the result is not awaited.
        AfxSendInProcess(pTarget->GetSafeHwnd(), message, 0, reinterpret_cast<LPARAM>(&notice));
        ++sent;
    }
    return sent;
}

int SendInfoOperateNotices(CWnd* pTarget, HWND sender, const MyInfoEntry& entry)
{
    return SendInfoOperateNotices(pTarget, sender, kInfoOperateDeliver, 1, kInfoDataEntry, &entry);
}
