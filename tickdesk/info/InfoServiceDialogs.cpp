/*
 * Supplies the default dialogs and the pointer through which callers reach the current ones. The
 * defaults keep the packet, go through the active page frame or open the column dialog. Installing
 * another object redirects later GetInfoServiceDialogs calls.
 */
#include "tickdesk/info/InfoServiceDialogs.h"
#include "shared/market/RunLog.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/InfoColumnDialogHook.h"
#include "tickdesk/frame/ZqChildFrame.h"

namespace {

InfoServiceDialogs g_standIns;
InfoServiceDialogs* g_dialogs = &g_standIns;

// The flag belongs to the caller, so each place that reports has its own single log line.
void LogMissingOnce(bool& logged, LPCSTR name)
{
    if (logged)
        return;
    logged = true;
    WriteRunLog(CString("InfoServiceDialogs: ") + name + " is not in this build");
}

}  // namespace

bool InfoServiceDialogs::ShowAttachmentDownload(const CString&, const CString&, const CString&,
                                                std::vector<uint8_t> packet)
{
    static bool logged = false;
    LogMissingOnce(logged, "CDlgDownloadAttachFile (the start-up installs it)");
    // Replaces the packet of an earlier call; only the latest one can be read back.
    m_kept = std::move(packet);
    return true;
}

void InfoServiceDialogs::RunUserGrade()
{
    // The page frame's road, as 连接到资讯... takes it: the wizard the start-up installed.
    if (CZqChildFrame* frame = GetActiveChildFrame()) {
        frame->ShowServiceGradePrompt(FALSE);
        return;
    }
    static bool logged = false;
    if (!logged) {
        logged = true;
        WriteRunLog("InfoServiceDialogs: no page frame for CZiXunUserGrade");
    }
}

void InfoServiceDialogs::RunReservation(CWnd* pParent, int32_t number) { OpenInfoColumnDialog(pParent, 2, number); }

InfoServiceDialogs& GetInfoServiceDialogs() { return *g_dialogs; }

InfoServiceDialogs* SetInfoServiceDialogs(InfoServiceDialogs* dialogs)
{
    InfoServiceDialogs* previous = g_dialogs;
    g_dialogs = dialogs != nullptr ? dialogs : &g_standIns;
    return previous;
}
