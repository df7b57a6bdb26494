// The formula library's services of the page frame: lookups, block groups and statistics,
// progress, live screening, alerts and the block reads. Arguments and results are addresses
// where the table says so: they stay whole (LPARAM in, LRESULT out).
#include <algorithm>
#include <cstring>
#include <memory>
#include "chartlib/indicators/FormulaCalc.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/CompositeRequest.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/LocalDataSource.h"
#include "datastore/SharedQuoteArea.h"
#include "datastore/StockRealtimeRecord.h"
#include "shared/market/LocalStaticRecord.h"
#include "chartlib/indicators/AlertScan.h"
#include "formula/engine/AlertHit.h"
#include "formula/engine/AlertRecord.h"
#include "formula/engine/BlockGroup.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaObjectAlloc.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/Channels.h"
#include "shared/market/CommConnection.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/DownloadNotices.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/frame/FormulaServices.h"
#include "tickdesk/frame/FrameToolServices.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/FrameCalcServices.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/IntelligentBatch.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/MainCommandServices.h"
#include "tickdesk/frame/ScreeningResultGrid.h"
#include "tickdesk/frame/WatchRequests.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "tickdesk/reports/GridReportAnalysisBase.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/tools/DlgAddToBlock.h"
#include "tickdesk/tools/DlgHQAlarmList.h"
#include "tickdesk/tools/HQAlarmSetSheet.h"
#include "tickdesk/tools/DlgSelectRange.h"
#include "tickdesk/tools/DlgWaitProgress.h"
#include "tickdesk/tools/RangeStocks.h"

// Carries out numbered requests from the formula library on behalf of a page frame.
// OnFormulaService switches on the code, casts the parameter to what that code expects, and
// answers at once or hands over to a method such as BuildBlockGroups, RunBlockStatistics,
// RunScreening or OnAlertFired; unlisted codes go to HandleFrameCalcService. Block trees, progress
// windows and receiver handles live in one shared FormulaServiceState, so block groups have to be
// built before statistics can run on them, and results are filed under the group last started.
// Replies to other windows travel as the registered "Compile Data" message, and a window that has
// gone is skipped.
AlertSoundPlayer CurrentAlertSoundPlayer();

namespace {

// Windows returns the same message number for the same string throughout a session, so sender and
// receiver agree without a shared constant. The static keeps the number after the first call.
UINT CompileDataMessage()
{
    static const UINT message = ::RegisterWindowMessageA("Compile Data");
    return message;
}

// The kind of the block analysis's item formulas: technical indicators.
constexpr int32_t kItemFormulaKind = 1;

// Turns a stale handle into NULL. The receivers are stored as raw handles and may be destroyed at
// any time, so they are passed through here when used, not when stored.
HWND LiveWindow(HWND window) { return window != NULL && ::IsWindow(window) ? window : NULL; }
HWND SlotWindow(void* slot) { return LiveWindow(static_cast<HWND>(slot)); }

// Tests for NULL alone, so a stored handle should come through LiveWindow or SlotWindow first. A
// missing window answers 0, which a caller can't tell from a receiver that answered 0.
LRESULT SendToWindow(HWND window, WPARAM wParam, LPARAM lParam)
{
    return window != NULL ? AfxSendInProcess(window, CompileDataMessage(), wParam, lParam) : 0;
}

// The stocks are read straight into the new block's own array, so nothing has to be copied
// afterwards.
void AddFileBlock(BlockGroup& group, const CString& name)
{
    BlockGroupBlock* block = group.AddBlock(name);
    GetPublicData()->ReadBlockFile(&block->stocks, name, FALSE, nullptr, nullptr, nullptr);
}

// Service 11's items: one technical indicator per item formula name of the dialog.
void FillItemCondition(UnionCondition& condition, const BlockGroup& group)
{
    // RunBlockStatistics passes the same static condition on every run; without this the items of
    // the previous run would be calculated again.
    condition.RemoveAll();
    auto items = std::make_unique<UnionGroup>();
    // A null name list still leaves one empty group in the condition.
    if (group.itemFormulas != nullptr)
        for (const CString& name : *group.itemFormulas) {
            auto* item = new UnionItem;
            item->m_formulaName = name;
            item->m_formulaKind = kItemFormulaKind;
            items->AddItem(item);
        }
    // The condition receives a released pointer, so the group is no longer freed by this function.
    condition.AddGroup(items.release());
}

CString BlockFolder() { return GetFolderPath(kFolderBlock); }

// The names of both block files, each once: the start merges the user's file into block.def.
void ReadBlockDefinitionNames(const char* section, CStringArray& names)
{
    const CString folder = BlockFolder();
    CStringArray read;
    CPublicData::ReadIniSectionNames(section, read, folder + "UsrDefblock.def", folder + "block.def");
    names.RemoveAll();
    for (INT_PTR i = 0; i < read.GetSize(); ++i) {
        bool seen = false;
        for (INT_PTR j = 0; j < names.GetSize() && !seen; ++j)
            seen = names[j].CompareNoCase(read[i]) == 0;
        if (!seen)
            names.Add(read[i]);
    }
}

// The range of a request collected into the range array; its size.
INT_PTR CollectRange(const void* range)
{
    CollectBlockStocks(static_cast<const CPtrArray*>(range));
    return RangeStockArray().GetSize();
}

// Code 65540: the bars of the request's security as the store holds them. The block belongs to
// the main program and stays valid until the next request (the library copies it at once).
LRESULT AnswerHistoryBars(const void* request)
{
    static BarBlock bars;
    // The comma expression runs the note once, when the static is first built, and then yields the
    // empty answer as its initial value.
    static BarRecordsAnswer answer = (NoteLocalStaticBuilt("AnswerHistoryBars"), BarRecordsAnswer{});
    LocalDataSource* source = GetCalcLocalSource();
    if (request == nullptr || source == nullptr)
        return 0;
    // The bars have to be stored before the answer is made, because the answer holds a bare
    // pointer into this vector. Assigning to the vector again makes the earlier pointer invalid,
    // which is why an answer lasts until the next request.
    bars = LoadHistoryRecords(*source, request);
    answer = BarRecordsAnswer{bars.data(), static_cast<int32_t>(bars.size())};
    return reinterpret_cast<LRESULT>(&answer);
}

// Code 65543: the real-time record of a code's security.
LRESULT AnswerRealtimeRecord(LPCSTR code)
{
    if (code == nullptr)
        return 0;
    const StockEntry* stock = FindStockByCode(code, 0, 1, true);
    return stock != nullptr ? reinterpret_cast<LRESULT>(GetStockRealtimeRecord(&stock->key)) : 0;
}

// Code 70: the interval report of the report-analysis page, opened with the active page's
// request, gets the interval dialog's record (its kind at offset 8).
constexpr int kReportAnalysisPageType = 26024;
constexpr size_t kIntervalKindAt = 8;

// Works with two frames: the request is taken from the active page of the calling frame, while the
// report is opened in whichever frame holds the report-analysis page. The result is the table's
// answer, or 0 when the record, a page or the table is missing or the report can't be opened.
LRESULT OpenIntervalAnalysis(CZqChildFrame* frame, const void* record)
{
    CViewCutPage* active = frame->GetActiveCutPage();
    if (record == nullptr || active == nullptr)
        return 0;
    ChartOpenRequest request;
    // A page without an open request leaves this record in use as it is, so it must start as zeros
    // and not as stack contents.
    std::memset(&request, 0, sizeof request);
    if (const ChartOpenRequest* open = active->GetOpenRequest())
        request = *open;
    CZqChildFrame* target = GetFrameDragServices().FindPageFrame(kReportAnalysisPageType);
    auto* page = target != nullptr ? dynamic_cast<CViewReportAnalysis*>(target->GetActiveCutPage()) : nullptr;
    if (page == nullptr)
        return 0;
    // Set after the copy, which would otherwise bring back the open type of the active page.
    request.openType = kOpenTypeInterval;
    if (!page->OpenAnalysis(request))
        return 0;
    // The frame comes to the front only once the report has opened, so a failure leaves the user
    // where he was.
    target->ActivateFrame();
    CGridReportAnalysisBase* table = page->GetTable();
    const int32_t kind = ValueAt<int32_t>(record, kIntervalKindAt);
    return SendToWindow(table != nullptr ? table->GetSafeHwnd() : NULL, static_cast<WPARAM>(kind),
                        reinterpret_cast<LPARAM>(record));
}

void SendToStatusBar(CWnd* pStatus, WPARAM wParam)
{
    if (pStatus != nullptr && pStatus->IsWindow())
        SendToWindow(pStatus->m_hWnd, wParam, 0);
}

// The status bar whose alarm mark the list blinks (the main window's, as the services see it).
HWND g_alarmStatusBar = NULL;


// The quote alarm list, made when missing (owned by the frame's window, centred).
CDlgHQAlarmList* EnsureQuoteAlarmList(CZqChildFrame* frame)
{
    FormulaServiceState& state = GetFormulaServiceState();
    if (state.quoteAlarmList != nullptr && state.quoteAlarmList->IsWindow())
        return state.quoteAlarmList;
    InstallQuoteAlarmHooks();
    // Held by the smart pointer until Create succeeds, so a failed creation frees the object.
    // After the release the window's end frees it, and a second owner would delete it twice.
    auto list = std::make_unique<CDlgHQAlarmList>(frame, &state.quoteAlarmList);
    if (!list->Create(kAlarmListDialog, frame))
        return nullptr;
    state.quoteAlarmList = list.release();  // it deletes itself with its window
    state.quoteAlarmList->CenterWindow();
    SetQuoteAlarmListWindow(state.quoteAlarmList);
    // The real-time answers and pushes reach the engine through the list.
    AddNotifyWindow(state.quoteAlarmList);
    return state.quoteAlarmList;
}

// Codes 40 (alarms on or off), 41 (the list) and 42 (the alarm settings).
LRESULT RunQuoteAlarmService(CZqChildFrame* frame, CWnd* pStatus, int nCode, LPARAM lParam)
{
    // Refreshed on each call, before the list can be created, since the status query installed by
    // the hooks reads this variable. A missing status bar is stored as NULL so that no old handle
    // stays behind.
    g_alarmStatusBar = pStatus != nullptr && pStatus->IsWindow() ? pStatus->GetSafeHwnd() : NULL;
    CDlgHQAlarmList* list = EnsureQuoteAlarmList(frame);
    if (list == nullptr)
        return 0;
    if (nCode == 40) {
        SendToWindow(list->m_hWnd, lParam != 0 ? 3 : 4, 0);
        if (lParam != 0)
            SendToStatusBar(pStatus, 0);
    } else if (nCode == 41) {
        // A parameter of 1 forces the list open. Otherwise the list decides through IsPopUp, and
        // if it does not pop up the status bar is told instead.
        if (lParam == 1 || list->IsPopUp())
            list->ShowWindow(SW_SHOW);
        else
            SendToStatusBar(pStatus, 0);
    } else {
        // lParam: the window the sheet opens over (the list's "设置"), else the frame.
        const HWND owner = reinterpret_cast<HWND>(lParam);
        CWnd* pParent = lParam != 0 && ::IsWindow(owner) ? CWnd::FromHandle(owner) : frame;
        // The sheet works on the list's own engine through a pointer, so the list has to outlive
        // the modal sheet.
        CHQAlarmSetSheet sheet("预警设置", pParent, 0, &list->Engine());
        sheet.DoModal();
    }
    return 0;
}

// A scan that does not leave within this long is left to end by itself.
constexpr DWORD kAlertStopWaitMs = 30000;

// Holds a reference, so a bad value is corrected in the shared state as well. 1 to 150 pass
// unchanged, while 0 or 151 become 70. Service 100 stores its value unchecked and relies on this.
int ClampedBatchSize()
{
    int& size = GetFormulaServiceState().batchSize;
    if (size < 1 || size > 150)
        size = 70;
    return size;
}

}  // namespace

void CloseQuoteAlarmList()
{
    CDlgHQAlarmList* list = GetFormulaServiceState().quoteAlarmList;
    if (list != nullptr && list->IsWindow())
        list->DestroyWindow();  // deletes the list and its engine, which saves
}

void InstallQuoteAlarmHooks()
{
    InstallToolFrameServices();
    // The watch requests and the alarm switch ask the list while it lives.
    SetAlarmStatusQuery([]() -> HWND { return g_alarmStatusBar; });
    // Runs when a list goes away. It must leave the notify windows, or later pushes would be sent
    // to a deleted object. The global pointer is cleared only if it still names this list, so a
    // newer list keeps its registration.
    SetAlarmListGoneHook([](CDlgHQAlarmList* gone) {
        RemoveNotifyWindow(gone);
        if (GetQuoteAlarmListWindow() == gone)
            SetQuoteAlarmListWindow(nullptr);
    });
}

// Reuses the calculation's progress window or makes it, then sets caption and stop mode in both
// cases, so a window left from an earlier job takes on the new mode. This window is separate from
// the one behind GetActiveProgressWindow that ShowDataJobText writes to.
void CZqChildFrame::ShowCalcProgress(int nMode)
{
    FormulaServiceState& state = GetFormulaServiceState();
    if (state.calcProgress == nullptr || !state.calcProgress->IsWindow()) {
        // Nothing here assigns the pointer in the state: the constructor gets its address and has
        // to fill it, since the lines after this block use it.
        auto* window = new CDlgWaitProgress(&state.calcProgress, this);  // it deletes itself when destroyed
        if (!window->IsWindow()) {
            delete window;  // clears the pointer
            return;
        }
    }
    state.calcProgress->SetCaptionLine("进行中...");
    state.calcProgress->m_nStopMode = nMode;
}

void CZqChildFrame::CloseCalcProgress()
{
    FormulaServiceState& state = GetFormulaServiceState();
    if (state.calcProgress != nullptr && state.calcProgress->IsWindow())
        state.calcProgress->DestroyWindow();
}

// Does nothing when no progress window is open, so jobs may report freely after the user has
// closed it. A fraction outside 0 to 1 is pulled to the nearer end.
void CZqChildFrame::ShowDataJobText(LPCSTR lpszText, double fraction)
{
    CDlgWaitProgress* window = GetActiveProgressWindow();
    if (window == nullptr || !window->IsWindow())
        return;
    window->SetCaptionLine(lpszText);
    window->SetProgress(static_cast<float>(std::clamp(fraction, 0.0, 1.0)));
}

void CZqChildFrame::ShowAlertText(const CString& text)
{
    // The prompt notice takes its record, not the bare text.
    PromptMessage prompt;
    prompt.text = text;
    OnDownloadDataMessage(kDownloadPromptText, reinterpret_cast<LPARAM>(&prompt));
}

// Fills the tree in two stages. 0 discards it and builds group 0 with the file blocks, then one
// empty group per category; with three categories these are groups 1 to 3. A later call with such
// a number reads that category's blocks. The receiver hears 0 with the tree's address, or 2 with
// the group's number. Returns 0 for a number outside the tree.
LRESULT CZqChildFrame::BuildBlockGroups(int nGroup)
{
    FormulaServiceState& state = GetFormulaServiceState();
    CPublicData* data = GetPublicData();
    if (nGroup == 0) {
        // Frees the groups themselves, so pointers to groups taken earlier are invalid from here
        // on.
        state.tree.FreeAll();
        auto all = std::make_unique<BlockGroup>();
        all->name = "所有板块";
        CStringArray names;
        data->GetBlockNames(kBlockKindFiles, &names, nullptr, nullptr);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            AddFileBlock(*all, names[i]);
        // Has to be pushed before the categories: the request number is used directly as index
        // into this vector, and 0 stands for the whole rebuild.
        state.tree.groups.push_back(all.release());
        CStringArray sections;
        ReadBlockDefinitionNames(nullptr, sections);
        for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
            auto group = std::make_unique<BlockGroup>();
            group->name = sections[i];
            // Only the name is set here; the blocks are read when the category is asked for, which
            // spares reading every block file at the start.
            state.tree.groups.push_back(group.release());
        }
        SendToWindow(LiveWindow(state.treeReceiver), 0, reinterpret_cast<LPARAM>(&state.tree));
        return 1;
    }
    if (nGroup < 0 || static_cast<size_t>(nGroup) >= state.tree.groups.size())
        return 0;
    BlockGroup* group = state.tree.groups[static_cast<size_t>(nGroup)];
    // A category asked for again is built afresh, not doubled.
    group->Clear();
    CStringArray keys;
    // The group's name is the section to read, so Clear has to leave the name in place.
    ReadBlockDefinitionNames(group->name, keys);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        AddFileBlock(*group, keys[i]);
    SendToWindow(LiveWindow(state.treeReceiver), 2, nGroup);
    return 1;
}

// Files one stock's result in the group that RunBlockStatistics made current. After service 12 the
// current group is -1, so late results are refused here before the freed tree is touched.
LRESULT CZqChildFrame::AddBlockStatResult(const BlockStatResult* pResult)
{
    FormulaServiceState& state = GetFormulaServiceState();
    const int index = state.currentGroup;
    if (pResult == nullptr || index < 0 || static_cast<size_t>(index) >= state.tree.groups.size())
        return 0;
    BlockGroup* group = state.tree.groups[static_cast<size_t>(index)];
    const INT_PTR count = group->stocks.GetSize();
    // An index outside the universe belongs to no stock. It is reported to the receiver as 1 with
    // the group's number, and nothing is filed. Past this test the count is at least 1, so the
    // percentage below can't divide by zero.
    if (pResult->index < 0 || pResult->index >= count) {
        SendToWindow(LiveWindow(state.treeReceiver), 1, index);
        return 0;
    }
    // Filed at the stock's own place of the universe: the dialog reads them by that index.
    const size_t k = static_cast<size_t>(pResult->index);
    // The arrays normally have this size already from RunBlockStatistics, and then the resize
    // changes nothing and keeps the results filed so far.
    group->weights.resize(static_cast<size_t>(count), 0.0);
    group->values.resize(static_cast<size_t>(count));
    if (pResult->values != nullptr && pResult->count > 0) {
        // The last number is the stock's weight and those before it are the item values: with a
        // count of 5, four values are stored and the fifth becomes the weight. A count of 1 leaves
        // the values empty.
        group->values[k].assign(pResult->values, pResult->values + (pResult->count - 1));
        group->weights[k] = pResult->values[pResult->count - 1];
    }
    static const UINT message = CompileDataMessage();
    // Reports progress as 13, the code OnFormulaService treats as a percentage. Stock 49 of 200
    // gives 49 * 100 / 200 = 24. The 64-bit product can't overflow for large indexes, and the
    // value stays below 100, the range shown there as the single-stock phase.
    AfxSendInProcess(m_hWnd, message, 13, static_cast<LPARAM>(int64_t{pResult->index} * 100 / count));
    return 1;
}

// Joins the stocks of the group's blocks into one universe and starts the calculation over it; the
// results come back one by one through AddBlockStatResult. Returns 0 for a bad group number or
// while another calculation is active, otherwise what StartCalcFor answers.
LRESULT CZqChildFrame::RunBlockStatistics(int nGroup)
{
    FormulaServiceState& state = GetFormulaServiceState();
    if (nGroup < 0 || static_cast<size_t>(nGroup) >= state.tree.groups.size())
        return 0;
    // Must come before anything is changed: the static request and the shared range below may be
    // in use by the running calculation.
    if (IsCalcActive())
        return 0;
    OnFormulaService(14, reinterpret_cast<LPARAM>("准备..."));
    state.currentGroup = nGroup;
    BlockGroup* group = state.tree.groups[static_cast<size_t>(nGroup)];
    group->stocks.RemoveAll();
    group->ClearResults();
    // Blocks are appended in order and a stock in two blocks appears twice. With blocks of 30 and
    // 20 stocks, the second block starts at place 30, and results are filed by this place.
    for (int b = 0; b < group->BlockCount(); ++b)
        group->stocks.Append(group->Block(b)->stocks);
    group->weights.assign(static_cast<size_t>(group->stocks.GetSize()), 0.0);
    group->values.assign(static_cast<size_t>(group->stocks.GetSize()), {});
    // The user-defined block calculation over the universe, one item per item formula.
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // Static because the request and the condition it points to are handed over by address and
    // have to stay valid after this method returns.
    static CalcRequest request;
    static UnionCondition items;
    FillItemCondition(items, *group);
    request = CalcRequest{};
    request.flags = kCalcUserBlock;
    request.combined = &items;
    // Packs the date as year, month and day digits, so 9 July ends in 0709 and later dates compare
    // as larger numbers.
    request.endDate = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
    CalcState& calc = GetCalcState();
    calc.range.RemoveAll();
    // The range has to match the group's stocks in content and order, because a result carries
    // just its index.
    calc.range.Append(group->stocks);
    // The items are found by name in the program's maps.
    return StartCalcFor(&request, m_hWnd);
}

// Asks the quote server for the stocks of the alerts, to be written into the shared quote area.
// Returns 1 when the request was sent, and 0 when there is no list, connection, shared area or
// stock, or when building or sending fails.
LRESULT CZqChildFrame::PrepareLiveScreening(const CPtrArray* pLists)
{
    if (pLists == nullptr)
        return 0;
    // The alert manager's list: each alert carries its stock list.
    std::vector<const CPtrArray*> lists;
    for (INT_PTR i = 0; i < pLists->GetSize(); ++i)
        if (const auto* alert = static_cast<const AlertRecord*>(pLists->GetAt(i)))
            lists.push_back(&alert->stocks);
    const std::vector<std::vector<StockKey>> batches = BuildLiveScreeningBatches(lists);
    CommConnection* quotes = GetCommDataManager().GetCommConnection(kChannelQuotes);
    if (quotes == nullptr)
        return 0;
    // An area that already exists is opened first, and one is created only if that fails. Without
    // an area the counter below would have nowhere to go.
    if (!SharedQuoteArea::IsOpen() && !SharedQuoteArea::Open(kSharedQuoteAreaName) &&
        !SharedQuoteArea::Create(kSharedQuoteAreaName))
        return 0;
    // The stocks still to be written: the alert manager's caption counts them down.
    size_t total = 0;
    for (const std::vector<StockKey>& batch : batches)
        total += batch.size();
    // Set before the request is sent, so that answers arriving quickly count down from the full
    // number.
    SharedQuoteArea::SetCounter(static_cast<int32_t>(total));
    const int batchSize = ClampedBatchSize();
    std::vector<CompositeEntry> entries;
    for (const std::vector<StockKey>& batch : batches) {
        // No request may outgrow the length field of its composite entry.
        for (size_t first = 0; first < batch.size(); first += kMaxSharedRequestStocks) {
            const size_t n = std::min(kMaxSharedRequestStocks, batch.size() - first);
            const std::vector<StockKey> part(batch.begin() + static_cast<std::ptrdiff_t>(first),
                                             batch.begin() + static_cast<std::ptrdiff_t>(first + n));
            entries.push_back(BuildSharedMemoryRequest(part, m_requesterId, batchSize));
        }
    }
    if (entries.empty())
        return 0;
    std::vector<uint8_t> composite;
    if (!BuildCompositeRequest(entries, false, 0, ::GetTickCount(), composite))
        return 0;
    // The sequence number is written into the finished packet, so a failed build uses none up.
    composite[2] = AdvanceRequestSequence(1);
    return quotes->SendData(composite.data(), static_cast<int>(composite.size())) > 0 ? 1 : 0;
}

// Shows the hit to the alert manager first and lets its answer decide what follows: bit 2 plays
// the sound, bit 4 shows the text, and bit 8 is passed back to the caller. An answer of 6 gives
// sound and text and returns 0.
LRESULT CZqChildFrame::OnAlertFired(AlertHit* pHit)
{
    if (pHit == nullptr)
        return 0;
    FormulaServiceState& state = GetFormulaServiceState();
    // The window in the alert slot comes first; the handle stored by service 28 is used when that
    // one is gone.
    const HWND manager = SlotWindow(AlertWindowSlot()) != NULL ? SlotWindow(AlertWindowSlot()) : LiveWindow(state.alertManager);
    // The manager's "Compile Data" 0 with the hit; it fills in the alert's name.
    const LRESULT flags = SendToWindow(manager, 0, reinterpret_cast<LPARAM>(pHit));
    // -1 has every bit set, so it must be caught before the bit tests or a refused hit would start
    // both sound and text.
    if (flags == -1 || manager == NULL)
        return 0;
    // One sound at a time: the flag stays set until service 29 stops the sound, and hits in
    // between are silent.
    if ((flags & 2) != 0 && !state.alertSoundPlaying) {
        const CString sound = GetFolderPath(kFolderSetting) + "AlarmSound.wav";
        CurrentAlertSoundPlayer()(sound, 0x20009);
        state.alertSoundPlaying = true;
    }
    if ((flags & 4) != 0) {
        // Built after the manager has seen the hit, since the manager fills in the name. The
        // record borrows the hit's text pointers and is used up before this method returns.
        const AlertFiredRecord record{static_cast<uint32_t>(pHit->time), pHit->stock, pHit->description.GetString(),
                                      pHit->text.GetString()};
        ShowAlertText(FormatAlertText(record));
    }
    SendToStatusBar(GetMainStatusBar(), 0);
    return flags & 8;
}

// Requests the stop through frame calculation service 26, then waits until the scan is idle or the
// time limit has passed. It may therefore return with the scan still leaving.
void CZqChildFrame::StopAlertScanAndWait()
{
    LRESULT result = 0;
    HandleFrameCalcService(this, nullptr, 26, 0, &result);
    // The scan may be sending a hit to this thread: sent messages are taken while it leaves.
    const DWORD start = ::GetTickCount();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 ms.
    while (GetAlertScanState().state.load() != kCalcIdle && ::GetTickCount() - start < kAlertStopWaitMs) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_SENDMESSAGE);
        MSG msg;
        ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

// The meaning of both parameter and result depends on the code: a number, a window handle, a text
// or the address of a record. Many codes answer 0 for a null address. Some services call back into
// this method, as RunBlockStatistics does with 14, so a case must not assume that it runs alone.
LRESULT CZqChildFrame::OnFormulaService(int nCode, LPARAM lParam)
{
    FormulaServiceState& state = GetFormulaServiceState();
    CPublicData* data = GetPublicData();
    switch (nCode) {
    case 0:
        return reinterpret_cast<LRESULT>(data->m_pSharedFormulaObjects);
    case 1: {
        // The library's window picks a block; the dialog hands it the name.
        const HWND requester = LiveWindow(reinterpret_cast<HWND>(lParam));
        if (requester == NULL)
            return 0;
        CDlgAddToBlock dialog(kAddToBlockPickMode, CWnd::FromHandle(requester));
        return dialog.DoModal();
    }
    case 8: {
        if (FindScreeningResultGrid() == nullptr)
            return 0;
        CDlgAddToBlock dialog(kAddToBlockSettingsMode, this);
        return dialog.DoModal();
    }
    case 2: {
        // The range is chosen for the library's window that asked; it hears the choice itself.
        const HWND requester = LiveWindow(reinterpret_cast<HWND>(lParam));
        if (requester == NULL)
            return 0;
        CDlgSelectRange dialog(CWnd::FromHandle(requester));
        return dialog.DoModal();
    }
    case 20:
        // Two senders share the code: a screening dialog that goes sends 0, and its update
        // notices stop with it, and its table's; 联动分析 sends a company's further share after
        // the one it opened, which leaves the screening alone (the page shows the opened share only).
        if (lParam == 0) {
            RemoveNotifyHandle(static_cast<HWND>(ScreeningWindowSlot()));
            ForgetScreeningResultGrid();
        }
        return 0;
    case 3: case 35: case 38: case 39: case 45:
        return 0;
    case 48:
        return StartIntelligentBatch(reinterpret_cast<const CalcRequest*>(lParam), SlotWindow(ScreeningWindowSlot()), m_hWnd);
    case 4:
        // A running intelligent batch takes the answer for itself, and then the screening dialog
        // hears nothing. The same holds for 5, where the progress window also stays open.
        if (TakeIntelligentBatchAnswer(4))
            return 0;
        SendToWindow(SlotWindow(ScreeningWindowSlot()), 4, lParam);
        return 0;
    case 5:
        if (TakeIntelligentBatchAnswer(5))
            return 0;
        SendToWindow(SlotWindow(ScreeningWindowSlot()), 5, 0);
        CloseCalcProgress();
        return 0;
    case 6:
        // A copy of the library's value, made and later freed by the same services.
        return lParam != 0 ? reinterpret_cast<LRESULT>(FormulaAllocate(reinterpret_cast<void*>(lParam), kAllocAttachment))
                           : 0;
    case 7:
        return lParam != 0 ? FormulaRelease(reinterpret_cast<void*>(lParam), kAllocAttachment) : 0;
    case 10:
        return BuildBlockGroups(static_cast<int>(lParam));
    case 11:
        return RunBlockStatistics(static_cast<int>(lParam));
    case 12:
        // Frees the groups, then resets index and receiver, so that a late result finds no current
        // group and a late notice no window.
        state.tree.FreeAll();
        state.currentGroup = -1;
        state.treeReceiver = NULL;
        return 0;
    case 13: {
        const int p = static_cast<int>(lParam);
        CDlgWaitProgress* window = GetActiveProgressWindow();
        // A vanished progress window counts as a cancel: the calculation is told to stop and the
        // tree's receiver hears 3.
        if (window == nullptr || !window->IsWindow()) {
            RequestCalcStop();
            SendToWindow(LiveWindow(state.treeReceiver), 3, 0);
            return 0;
        }
        // One number covers two phases: 40 shows 40% of the single stocks, 130 shows 30% of the
        // block statistics, and 200 is the full bar.
        if (p < 100)
            ShowDataJobText("单股计算...", p / 100.0);
        else
            ShowDataJobText("板块统计...", (p - 100) / 100.0);
        return 0;
    }
    case 14:
        // A text opens or reuses the progress window; 0 closes it if it is still there.
        if (lParam != 0) {
            CDlgWaitProgress* window = EnsureActiveProgressWindow(CWnd::FromHandlePermanent(LiveWindow(state.treeReceiver)));
            if (window == nullptr)
                return 0;
            window->SetCaptionLine(reinterpret_cast<LPCSTR>(lParam));
            window->m_nStopMode = kWaitProgressDownloadMode;
            window->ShowAnimated();
        } else if (CDlgWaitProgress* window = GetActiveProgressWindow(); window != nullptr && window->IsWindow()) {
            window->SetCaptionLine("终止...");
            window->DestroyWindow();
        }
        return 0;
    case 15:
        return AddBlockStatResult(reinterpret_cast<const BlockStatResult*>(lParam));
    case 16: {
        // The progress window is opened only after a successful start. Otherwise the frame sends
        // itself 18, the code that closes this window, and returns that answer.
        const int started = StartCalcFor(reinterpret_cast<CalcRequest*>(lParam), m_hWnd);
        if (started == 1) {
            ShowCalcProgress(3);
            return 1;
        }
        return AfxSendInProcess(m_hWnd, CompileDataMessage(), 18, 0);
    }
    case 17: {
        if (lParam == 0 || state.calcProgress == nullptr || !state.calcProgress->IsWindow())
            return 0;
        const auto* record = reinterpret_cast<const uint8_t*>(lParam);
        const int32_t total = ValueAt<int32_t>(record, kProgressTotalAt);
        const int32_t done = ValueAt<int32_t>(record, kProgressDoneAt);
        CString text;
        text.Format("进行中: %i / %i", done, total);
        state.calcProgress->SetCaptionLine(text);
        // A total of 0 has no fraction: the bar stays at the start.
        state.calcProgress->SetProgress(total != 0 ? static_cast<float>(static_cast<double>(done) / total) : 0.0f);
        return 0;
    }
    case 18:
        CloseCalcProgress();
        return 0;
    case 19:
        return lParam != 0 ? reinterpret_cast<LRESULT>(FindStock(reinterpret_cast<const StockKey*>(lParam), true)) : 0;
    case 21:
        return ShowScreeningResultStocks(reinterpret_cast<const CPtrArray*>(lParam));
    case 22:
        // Stored without a test; LiveWindow checks the handle at each use. Codes 28 and 34 store
        // theirs in the same way.
        state.treeReceiver = reinterpret_cast<HWND>(lParam);
        return 0;
    case 23: {
        const auto* pKey = reinterpret_cast<const WizardKeyRecord*>(lParam);
        if (pKey == nullptr || !::IsWindow(pKey->window))
            return 0;
        const MSG msg{pKey->window, WM_CHAR, static_cast<WPARAM>(pKey->character), 0, 0, {}};
        // Static, so the text outlives this call and the next key finds it again.
        static CString typed;
        return reinterpret_cast<LRESULT>(PassKeyToExpressWindow(CWnd::FromHandle(pKey->window), &msg, typed));
    }
    case 24:
    case 46: {
        // Both codes share this static list, and the receiver gets its address. The next request
        // of either kind empties it, so a receiver that needs the names longer has to copy them.
        static CStringArray names;
        names.RemoveAll();
        const int count = data->GetBlockNames(nCode == 24 ? kBlockKindFiles : kBlockKindUser, &names, nullptr, nullptr);
        const HWND target = nCode == 24 ? LiveWindow(reinterpret_cast<HWND>(lParam)) : LiveWindow(state.blockNamesReceiver);
        SendToWindow(target, nCode == 24 ? 0 : 2, reinterpret_cast<LPARAM>(&names));
        return nCode == 46 ? count : 0;
    }
    case 25: {
        // The outcome is not used: the scan is started below even when no quotes could be
        // requested.
        PrepareLiveScreening(reinterpret_cast<const CPtrArray*>(lParam));
        LRESULT result = 0;
        HandleFrameCalcService(this, nullptr, 25, lParam, &result);
        return result;
    }
    case 26: {
        // Only a parameter of 0 stops the scan and waits for it; the status bar is told 1 in both
        // cases.
        if (lParam == 0)
            StopAlertScanAndWait();
        SendToStatusBar(GetMainStatusBar(), 1);
        return 1;
    }
    case 27:
        return OnAlertFired(reinterpret_cast<AlertHit*>(lParam));
    case 28:
        state.alertManager = reinterpret_cast<HWND>(lParam);
        return 0;
    case 29:
        if (state.alertSoundPlaying)
            CurrentAlertSoundPlayer()(nullptr, 0);
        state.alertSoundPlaying = false;
        return 0;
    case 30:
    case 80: {
        const auto* request = reinterpret_cast<const BlockStocksRequest*>(lParam);
        if (request == nullptr || request->name == nullptr || request->stocks == nullptr || request->capacity < 0)
            return 0;
        CPtrArray stocks;
        data->ReadBlockFile(&stocks, request->name, FALSE, nullptr, nullptr, nullptr);
        const INT_PTR count = stocks.GetSize();
        // 30 is all or nothing, while 80 fills what fits. With 120 stocks and room for 100, 30
        // returns 0 and leaves the array untouched, and 80 copies 100 and returns 100. An exact
        // fit succeeds with both.
        if (nCode == 30 && count > request->capacity)
            return 0;
        // Never more than the caller's array holds.
        const INT_PTR copied = std::min<INT_PTR>(count, request->capacity);
        for (INT_PTR i = 0; i < copied; ++i)
            request->stocks[i] = static_cast<StockEntry*>(stocks.GetAt(i));
        return nCode == 30 ? 1 : copied;
    }
    case 31: {
        // The parameter is the address of a name pointer, so both levels are tested for null
        // before the name is read.
        const auto* name = reinterpret_cast<const char* const*>(lParam);
        if (name == nullptr || *name == nullptr)
            return 0;
        CPtrArray stocks;
        data->ReadBlockFile(&stocks, *name, FALSE, nullptr, nullptr, nullptr);
        return stocks.GetSize();
    }
    case 32: {
        CViewCutPage* pPage = GetActiveCutPage();
        if (pPage == nullptr)
            return 0;
        // The stock the user looks at: a table's selected row, else the chart's own stock (the
        // paging list of a chart is not what the page shows).
        static std::vector<StockKey> keys;
        keys.clear();
        const StockEntry* pStock = pPage->GetSelectedStock();
        if (pStock == nullptr)
            pStock = GetMainCommandServices().GetPageStock(pPage);
        if (pStock != nullptr)
            keys.push_back(pStock->key);
        // -1 asks just for the count; any other value is the window that gets the key list. The
        // count is 0 or 1, as at most one stock is added.
        if (!keys.empty() && lParam != -1)
            SendToWindow(LiveWindow(reinterpret_cast<HWND>(lParam)), 0, reinterpret_cast<LPARAM>(&keys));
        return static_cast<LRESULT>(keys.size());
    }
    case 33:
        // A manager that exists but is hidden is treated like a missing one, and the main command
        // is run instead.
        if (HWND manager = SlotWindow(AlertWindowSlot()); manager != NULL && ::IsWindowVisible(manager))
            SendToWindow(manager, 5, 0);
        else
            OnMainCommand(30079);
        return 0;
    case 34:
        state.blockNamesReceiver = reinterpret_cast<HWND>(lParam);
        return 0;
    case 36: {
        const int value = std::clamp(static_cast<int>(lParam), 0, 100);
        CString text;
        text.Format("导入中: %d%%...", value);
        ShowDataJobText(text, value / 100.0);
        return 0;
    }
    case 37:
        CreateScreeningResultGrid(reinterpret_cast<HWND>(lParam), SlotWindow(ScreeningWindowSlot()));
        return 0;
    case 40:
    case 41:
    case 42:
        return RunQuoteAlarmService(this, GetMainStatusBar(), nCode, lParam);
    case 43:
    case 44:
    case 47: {
        std::vector<uint8_t*> packets;
        std::vector<uint16_t> lengths;
        BuildWatchRequests(packets, lengths);
        DispatchArgs args(AdvanceRequestSequence(1), kDispatchAtOnce);
        for (size_t i = 0; i < packets.size(); ++i)
            args.AddPacket(packets[i], i < lengths.size() ? lengths[i] : 0);
        if (!args.packets.empty())
            DispatchDataRequests(args);
        return 1;
    }
    case 67: {
        // The library reads the shared range in place.
        const auto* pRequest = reinterpret_cast<const CalcRequest*>(lParam);
        if (pRequest == nullptr)
            return 0;
        // The size is not looked at, so an empty range also gives a valid address, of an array
        // without stocks.
        CollectRange(pRequest->range);
        return reinterpret_cast<LRESULT>(&RangeStockArray());
    }
    case 68:
        return GetMarketPriceUnit(static_cast<MarketType>(lParam));
    case 69:
        return 2;
    case 70:
        return OpenIntervalAnalysis(this, reinterpret_cast<const void*>(lParam));
    case 71: {
        CViewCutPage* pPage = GetActiveCutPage();
        return reinterpret_cast<LRESULT>(pPage != nullptr ? GetMainCommandServices().GetPageStock(pPage) : nullptr);
    }
    case 81: {
        LocalDataSource source;
        return LoadCodeList(source) ? 1 : 0;
    }
    case 100:
        // Kept as it comes; ClampedBatchSize brings it into range when the next live request is
        // built.
        state.batchSize = static_cast<int>(lParam);
        return 0;
    case 30077:
        return UpdateRangeQuotes(reinterpret_cast<const CalcRequest*>(lParam));
    case 30074:
    case 30075:
    case 30076:
    case 30078:
        return RunScreening(nCode, reinterpret_cast<CalcRequest*>(lParam));
    case 65537: {
        const auto* text = reinterpret_cast<const char* const*>(lParam);
        return text != nullptr && *text != nullptr ? reinterpret_cast<LRESULT>(FindStockByCode(*text, 0, 1, true)) : 0;
    }
    case 65538:
        return lParam != 0 ? GetPriceUnit(reinterpret_cast<const StockKey*>(lParam)) : 0;
    case 65539:
        return lParam != 0 ? static_cast<int16_t>(GetPriceDecimals(reinterpret_cast<const StockKey*>(lParam))) : 0;
    case 65540:
        return AnswerHistoryBars(reinterpret_cast<const void*>(lParam));
    case 65543:
        return AnswerRealtimeRecord(reinterpret_cast<LPCSTR>(lParam));
    case 65541:
        return lParam != 0 ? reinterpret_cast<LRESULT>(FindFinanceData(reinterpret_cast<const StockKey*>(lParam))) : 0;
    case 65542:
        return lParam != 0 ? reinterpret_cast<LRESULT>(FindExRightList(reinterpret_cast<const StockKey*>(lParam))) : 0;
    case 65544:
        return lParam != 0 ? reinterpret_cast<LRESULT>(FindStock(reinterpret_cast<const StockKey*>(lParam), false)) : 0;
    default: {
        LRESULT result = 0;
        // The handler reports through its return value whether it knew the code and through the
        // last argument what it answers. An unknown code gives 0.
        if (HandleFrameCalcService(this, GetAnalysisTable(), static_cast<WPARAM>(nCode), lParam, &result))
            return result;
        return 0;
    }
    }
}

// Collects the request's stocks and starts the calculation, with answers going to the screening
// dialog or, when there is none, to this frame. Returns 1 if the calculation started, and 0 for a
// null request, an empty range or a failed start.
LRESULT CZqChildFrame::RunScreening(int nCode, CalcRequest* pRequest)
{
    if (pRequest == nullptr)
        return 0;
    const HWND target = SlotWindow(ScreeningWindowSlot());
    if (CollectRange(pRequest->range) == 0) {
        // Bit 1 of the options silences the message box; the empty range still ends the screening
        // with 0.
        if ((pRequest->options & 1) == 0)
            FrameMessageBox("股票范围里没有股票列表，不能选股！", nullptr, MB_OK | MB_ICONWARNING);
        return 0;
    }
    const int started = StartCalcFor(pRequest, target != NULL ? target : m_hWnd);
    // 综合选股 and 指标选股 show their own counts.
    if (started == 1 && nCode != 30074 && nCode != 30076)
        ShowCalcProgress(6);
    return started == 1 ? 1 : 0;
}

// Requests fresh quotes for the stocks of a range, with the screening dialog as the one that
// follows the replies. Returns 0 for a missing or empty range or when no packet could be built,
// otherwise what SendRequest answers.
LRESULT CZqChildFrame::UpdateRangeQuotes(const CalcRequest* pRange)
{
    if (pRange == nullptr)
        return 0;
    if (CollectRange(pRange->range) == 0) {
        FrameMessageBox("股票范围里没有股票列表，不能更新行情数据！", nullptr, MB_OK | MB_ICONWARNING);
        return 0;
    }
    const CPtrArray& range = RangeStockArray();
    std::vector<const StockEntry*> stocks;
    for (INT_PTR i = 0; i < range.GetSize(); ++i)
        stocks.push_back(static_cast<const StockEntry*>(range.GetAt(i)));
    const HWND screening = SlotWindow(ScreeningWindowSlot());
    // The dialog follows the replies in the notices until it goes (service 20).
    AddNotifyHandle(screening);
    int length = 0;
    // The packet has room for 32 bits of the window handle. That is enough in a 64-bit program
    // too, because Windows handles carry no more than 32 significant bits.
    std::unique_ptr<uint8_t[]> packet(BuildStockListRequest(stocks, AdvanceRequestSequence(1), &length,
                                                            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(screening)),
                                                            nullptr));
    if (!packet || length <= 0)
        return 0;
    // Channel 0: the packet's own channel byte names it.
    return SendRequest(packet.get(), length, 2, 0);
}
