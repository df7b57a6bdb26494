/*
 * Carries out the actions of command links on the program's page frames. The three chart openers
 * differ only in the page number they pass to OpenOnPageOf, which finds the frame, takes its
 * active cut page, opens the chart there and redraws it. The other actions look up or pick a
 * stock, open a page file, or send the link's text to the active frame as a drag record. The class
 * keeps no state, so each call looks up its frame anew.
 */
#include "tickdesk/info/FrameLinkCommandHost.h"
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/StockPickRequest.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/tools/DlgSelectStock.h"

namespace {
constexpr int kDefaultPageFrame = -1;
constexpr int kReportPage = 26201;
constexpr int kMultiChartPage = 30066;
constexpr WPARAM kDragOpenAddress = 4115;
// The dialog fills the chart request as its pick record: the two share their layout.
static_assert(sizeof(StockPickRequest) == sizeof(ChartOpenRequest));
// Equal sizes alone would not notice two fields changing places. PickStock copies the bytes both
// ways, so the stock and the name must also sit at the same offsets.
static_assert(offsetof(StockPickRequest, key) == offsetof(ChartOpenRequest, stock));
static_assert(offsetof(StockPickRequest, name) == offsetof(ChartOpenRequest, name));
}  // namespace

bool FrameLinkCommandHost::HasActiveFrame() { return GetActiveChildFrame() != nullptr; }

BOOL FrameLinkCommandHost::OpenOnPageOf(int nPageType, const ChartOpenRequest& request)
{
    CZqChildFrame* frame = FindPageFrame(nPageType, TRUE);
    CViewCutPage* page = frame != nullptr ? frame->GetActiveCutPage() : nullptr;
    // Covers both a missing frame and a frame without an active cut page; nothing has been changed
    // when FALSE comes back.
    if (page == nullptr)
        return FALSE;
    // The chart goes in before the layout and the redraw, so that both already work with the new
    // content.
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
    // The frame object can outlive its window, so the handle is tested as well as the pointer.
    if (frame == nullptr || frame->GetSafeHwnd() == NULL)
        return;
    // Registered once per process; the system gives the same number to every caller that registers
    // the same string.
    static const UINT dragMessage = ::RegisterWindowMessageA("Compile Drag Data");
    // The record is a local whose address travels in the message, so it is valid only until this
    // method returns.
    DragStockInfo record;
    record.firstWord = nKind;
    ::lstrcpynA(record.text, lpszAddress, static_cast<int>(sizeof(record.text)));
    // The record's address is heard only from a sender of this process.
    AfxSendInProcess(frame->GetSafeHwnd(), dragMessage, kDragOpenAddress, reinterpret_cast<LPARAM>(&record));
}

CString FrameLinkCommandHost::GetProgramFolder() { return GetModuleFolder(); }

bool FrameLinkCommandHost::PickStock(WORD nMode, ChartOpenRequest& request)
{
    // The dialog works on a copy, and the request is overwritten only after IDOK. A cancelled
    // dialog leaves the caller's data as it was.
    StockPickRequest pick;
    std::memcpy(&pick, &request, sizeof(pick));
    CDlgSelectStock dialog(AfxGetMainWnd());
    dialog.m_nMode = nMode;
    dialog.m_pRequest = &pick;
    if (dialog.DoModal() != IDOK)
        return false;
    std::memcpy(&request, &pick, sizeof(request));
    return true;
}

BOOL FrameLinkCommandHost::OpenOnMultiChartPage(const ChartOpenRequest& request)
{
    return OpenOnPageOf(kMultiChartPage, request);
}

bool FrameLinkCommandHost::FindStockByText(LPCSTR lpszText, StockKey& key)
{
    // A null text counts as not found, and key is written only on success.
    const StockEntry* stock = lpszText != nullptr ? FindStockByCode(lpszText, 0, 1, false) : nullptr;
    if (stock == nullptr)
        return false;
    key = stock->key;
    return true;
}
