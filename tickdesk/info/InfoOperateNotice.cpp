#include "tickdesk/info/InfoOperateNotice.h"
#include <initializer_list>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/Wnd.h"
#include "tickdesk/globals/RegisteredMessages.h"

void SendInfoOperateNotices(CWnd* pTarget, HWND sender, MyInfoEntry& entry)
{
    if (pTarget == nullptr || pTarget->GetSafeHwnd() == NULL)
        return;
    const UINT message = GetRegisteredMessageId(kMsgInfoModuleOperate);
    for (int32_t target : {kInfoTargetTree, kInfoTargetViews, kInfoTargetPages}) {
        InfoOperateNotice notice{sender, 1, target, 1, message, 2, &entry};
        AfxSendInProcess(pTarget->GetSafeHwnd(), message, 0, reinterpret_cast<LPARAM>(&notice));
    }
}
