#include "tickdesk/info/FrameLinkCommandHost.h"
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "formula/engine/DragStockInfo.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {
constexpr int kDefaultPageFrame = -1;
constexpr int kReportPage = 26201;
constexpr WPARAM kDragOpenAddress = 4115;
}  // namespace

bool FrameLinkCommandHost::HasActiveFrame() { return GetActiveChildFrame() != nullptr; }

BOOL FrameLinkCommandHost::OpenOnPageOf(int nPageType, const ChartOpenRequest& request)
{
    CZqChildFrame* frame = FindPageFrame(nPageType, TRUE);
    CViewCutPage* page = frame != nullptr ? frame->GetActiveCutPage() : nullptr;
    if (page == nullptr)
        return FALSE;
    page->OpenChart(request, 1, 1, 0, 0);
    page->Relayout(0, 0, 0, 0, -1);
    page->Refresh();
    return TRUE;
}

BOOL FrameLinkCommandHost::OpenOnDefaultPage(const ChartOpenRequest& request)
{
    return OpenOnPageOf(kDefaultPageFrame, request);
}

BOOL FrameLinkCommandHost::OpenOnReportPage(const ChartOpenRequest& request)
{
    return OpenOnPageOf(kReportPage, request);
}

void FrameLinkCommandHost::OpenPageFile(LPCSTR lpszName) { ::OpenPageFile(lpszName, TRUE); }

void FrameLinkCommandHost::SendLinkToFrame(int nKind, LPCSTR lpszAddress)
{
    CZqChildFrame* frame = GetActiveChildFrame();
    if (frame == nullptr || frame->GetSafeHwnd() == NULL)
        return;
    static const UINT dragMessage = ::RegisterWindowMessageA("Compile Drag Data");
    DragStockInfo record;
    record.firstWord = nKind;
    ::lstrcpynA(record.text, lpszAddress, static_cast<int>(sizeof(record.text)));
    ::SendMessageA(frame->GetSafeHwnd(), dragMessage, kDragOpenAddress, reinterpret_cast<LPARAM>(&record));
}

CString FrameLinkCommandHost::GetProgramFolder() { return GetModuleFolder(); }
