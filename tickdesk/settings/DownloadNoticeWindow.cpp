#include "tickdesk/settings/DownloadNoticeWindow.h"
#include <atomic>
#include "shared/market/RunLog.h"
#include "shared/market/SeamRegistry.h"

ZQ_SEAM(NoticeWindowMaker);

namespace {

std::atomic<NoticeWindowMaker> g_maker{nullptr};

}  // namespace

NoticeWindowMaker SetNoticeWindowMaker(NoticeWindowMaker maker)
{
    ZQ_SEAM_SET(NoticeWindowMaker, maker);
    return g_maker.exchange(maker);
}

bool ShowDownloadNotice(CWnd* pOwner, const CString& text)
{
    const NoticeWindowMaker maker = g_maker.load();
    if (maker == nullptr) {
        WriteRunLog(CString("server notice without a notice window: ") + text);
        return false;
    }
    maker(pOwner, text);
    return true;
}
