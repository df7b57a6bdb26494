/*
 * Fills a table of stock blocks with statistics, one row per block. A worker thread reads the
 * block and group definitions into a private result and sends kAnalysisRestart; the table then
 * swaps the result in, restarts and requests quotes. The complete answer is stored in the hot
 * block list, old results are cleared and the calculation is asked for through the active frame.
 * Its progress messages fill the cells, and its end message saves a snapshot that later restarts
 * reuse. The running flag and progress window pointer are shared by all tables of this kind.
 */
#include "tickdesk/reports/GridBlockReport.h"
#include <algorithm>
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/BlockMarket.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/BlockColumn.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/DragStockInfo.h"
#include "shared/market/CommConnection.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommNotify.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketType.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/reports/AnalysisProgressWindow.h"
#include "tickdesk/reports/BlockQuoteRequest.h"
#include "tickdesk/tools/BlockSubTypeSelect.h"
#include "tickdesk/tools/DlgWaitProgress.h"

namespace {
constexpr int kDragKindStock = 4096;
constexpr char kBlockBoxTitle[] = "板块分析提示";
constexpr char kThreadFailedText[] = "启动更新板块线程失败...";
constexpr char kNoBlocksText[] = "对不起，没有板块定义文件。\n请用数据下载功能更新板块数据后再执行本功能！";
constexpr char kOfflineText[] = "对不起，只有在线的情况下才能运行此功能！";
constexpr char kTimeoutText[] = "对不起，网络等待超时。请检查网络连接状态！";
constexpr char kDisconnectedText[] = "对不起，与服务器的连接断开。请连接成功后再使用本功能！";
// The start wait: 10000 steps of 20 ms.
constexpr DWORD kThreadStartWaitMs = 10000 * 20;
// The worker asks the table's thread to move the progress bar (wParam: per mille); the
// answer tells whether the dialog is still there.
constexpr UINT kRefreshProgressMessage = WM_APP + 0x2106;

// Both the sign that a refresh runs and the request to stop it: the worker polls it between steps
// and gives up once it reads 0. It is shared by all tables, so one refresh runs at a time.
std::atomic<int> g_refreshRunning{0};
// Counts workers that have returned from RunRefresh, stopped ones included.
std::atomic<int> g_refreshesEnded{0};

// The captions also serve as lookup keys: column kinds, formats, caption words, sorting and
// OpenLeadingStock compare them as text. A caption changed here has to change in those places too.
const struct {
    int id;
    const char* caption;
    const char* key;
} kStatisticColumns[] = {
    {11364, "涨幅(%)", "BK_ZHANGDIEFUDU"}, {11365, "权涨幅(%)", "BK_Q_ZHANGDIEFUDU"}, {11366, "成交量", "BK_Vol"},
    {11367, "成交金额", "BK_Amount"},      {11368, "成交比率(%)", "BK_Deal"},          {11369, "换手率(%)", "BK_HuanShouLv"},
    {11370, "市盈率(%)", "BK_ShiYing"},    {11371, "领涨股票", "BK_LingZhang"},        {11372, "领跌股票", "BK_LingDie"},
    {11373, "股票数", "BK_Num"},
};

bool DefaultIsOnline()
{
    // Online needs both an active frame and a live connection.
    return GetGridActiveFrame() != nullptr && GetCommDataManager().GetLiveConnection(1) != nullptr;
}

void DefaultSendRequest(const void* packet, int length)
{
    if (DataRequestSender sender = GetDataRequestSender())
        sender(packet, length, 0, 1);
}

// The block-type choice: "全部板块股" or a category of the user's definitions.
bool DefaultChooseGroup(CWnd* parent, CString& chosen)
{
    CBlockSubTypeSelect dialog(parent, nullptr);
    if (dialog.DoModal() != IDOK || dialog.GetChosenType().IsEmpty())
        return false;
    chosen = dialog.GetChosenType();
    return true;
}

int DefaultMessageBox(HWND owner, const char* text, const char* title)
{
    return ::MessageBoxA(owner, text, title, MB_OK | MB_ICONWARNING);
}

void SetRefreshProgress(double fraction)
{
    CDlgWaitProgress* dialog = AnalysisProgressPointer();
    if (dialog != nullptr && dialog->GetSafeHwnd() != NULL)
        dialog->SetProgress(static_cast<float>(fraction));
}

void SetRefreshText(const char* text)
{
    CDlgWaitProgress* dialog = AnalysisProgressPointer();
    if (dialog != nullptr && dialog->GetSafeHwnd() != NULL)
        dialog->SetCaptionLine(text);
}

bool ProgressWindowShown()
{
    CDlgWaitProgress* dialog = AnalysisProgressPointer();
    return dialog != nullptr && dialog->GetSafeHwnd() != NULL && ::IsWindow(dialog->GetSafeHwnd());
}

// The progress window goes at once for the table and the worker; its window is destroyed
// when the user-interface thread is next idle (destroying it inside the worker's sent
// message stalls the window manager).
void DismissRefreshProgress()
{
    CDlgWaitProgress*& pointer = AnalysisProgressPointer();
    CDlgWaitProgress* dialog = pointer;
    // Cleared before the window is closed, so that ProgressWindowShown answers false from here on
    // and the worker's next progress step makes it stop.
    pointer = nullptr;
    if (dialog == nullptr)
        return;
    // Closed without the stop action: the owner ends it.
    if (dialog->GetSafeHwnd() != NULL)
        dialog->CloseLater();
    else
        delete dialog;
}

LRESULT SendCompileData(HWND window, WPARAM code, LPARAM lParam)
{
    return window != NULL ? SendInProcess(window, GetRegisteredMessageId(kMsgCompileData), code, lParam) : 0;
}
}  // namespace

BlockReportServices& GetBlockReportServices()
{
    // One table of hooks for the process, handed out by reference so that entries can be replaced.
    // The callers in this class test a hook for null before using it.
    static BlockReportServices services{&DefaultIsOnline, &DefaultSendRequest, &DefaultChooseGroup, nullptr,
                                        &DefaultMessageBox};
    return services;
}

// What the worker has read so far. It stays apart from the live lists until SwapInRefresh, so a
// refresh that is stopped halfway changes nothing in the table.
struct CGridBlockReport::RefreshResult {
    std::vector<std::unique_ptr<HotBlockRecord>> blocks;
    std::vector<std::unique_ptr<BlockGroup>> groups;
};

IMPLEMENT_DYNCREATE(CGridBlockReport, CGridReportAnalysisBase)

BEGIN_MESSAGE_MAP(CGridBlockReport, CGridReportAnalysisBase)
    ON_MESSAGE(kRefreshProgressMessage, OnRefreshProgressEntry)
END_MESSAGE_MAP()

LRESULT CGridBlockReport::OnRefreshProgressEntry(WPARAM wParam, LPARAM)
{
    // The worker sends the fraction times 1000000, as a message parameter holds no fraction: 0.05
    // arrives as 50000.
    const double fraction = static_cast<double>(wParam) / 1000000.0;
    if (auto* hook = GetBlockReportServices().onRefreshProgress)
        hook(fraction);
    // The 0 makes the worker's progress call fail, which ends the refresh.
    if (!ProgressWindowShown())
        return 0;
    SetRefreshProgress(fraction);
    return 1;
}

CGridBlockReport::CGridBlockReport()
{
    m_snapshot.SetOwner(this);
}

CGridBlockReport::~CGridBlockReport()
{
    if (m_refreshThread != NULL) {
        // The worker goes on only with messages to this window: once it is gone they fail at
        // once, so the wait ends as soon as the worker has seen it.
        g_refreshRunning.store(0);
        // Has to come before the wait: a worker blocked in a message to this window is released
        // when the window goes.
        if (m_hWnd != NULL)
            DestroyWindow();
        // Waits at most 10 seconds. The signed difference in the loop stays right when the tick
        // count wraps around.
        const DWORD end = ::GetTickCount() + 10000;
        while (::WaitForSingleObject(m_refreshThread, 0) == WAIT_TIMEOUT &&
               static_cast<int>(end - ::GetTickCount()) > 0) {
            ::MsgWaitForMultipleObjects(1, &m_refreshThread, FALSE, 50, QS_SENDMESSAGE);
            // Peeking lets messages sent by other threads be delivered while this thread waits.
            // Without it a worker in the middle of a send and this thread would wait for each
            // other.
            MSG msg;
            ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        ::CloseHandle(m_refreshThread);
    }
    m_snapshot.Clear();
    m_snapshot.SetOwner(nullptr);
}

bool CGridBlockReport::IsRefreshRunning() { return g_refreshRunning.load() != 0; }
int CGridBlockReport::GetEndedRefreshCount() { return g_refreshesEnded.load(); }

bool CGridBlockReport::IsOnline() const
{
    auto* online = GetBlockReportServices().isOnline;
    return online != nullptr && online();
}

void CGridBlockReport::ShowBox(const char* text, const char* title)
{
    if (auto* box = GetBlockReportServices().messageBox)
        box(m_hWnd, text, title);
}

// --- columns ---

void CGridBlockReport::BuildDefaultColumns()
{
    Session().ClearColumns();
    for (const auto& column : kStatisticColumns)
        Session().AddColumn(column.caption, column.key)->id = column.id;
}

// Lays out only the row number and the name; the statistic columns follow in ApplyColumns once the
// session has them. The argument is not used.
void CGridBlockReport::SetColumns(LPCSTR)
{
    DeleteColumnDescriptors(-1, -1);
    AddColumnById(kColRowNumber);
    AddColumnById(kColName);
    RebuildColumnIndex();
    ReportTabSetting setting = TabSetting(kInitColumns, 1);
    CZqGridTable::InitTable(&setting);
}

void CGridBlockReport::ApplyColumns(const ColumnNamingRecord* named)
{
    if (named != nullptr) {
        CGridReportAnalysisBase::ApplyColumns(named);
    } else {
        // Without a naming record, only session columns that the grid does not have yet are added.
        // Restart calls this each time, so the check by id keeps columns from doubling.
        const CPtrArray& items = Session().GetColumns();
        for (INT_PTR i = 0; i < items.GetSize(); ++i) {
            const auto* item = static_cast<const BlockColumn*>(items[i]);
            if (item->id >= 0 && GetColumnIndexById(item->id) < 0)
                AddGridColumn(item->id, item->name);
        }
        CZqGridCtrl::InvalidateGrid();
    }
    InitColumnKinds();
}

void CGridBlockReport::InitColumnKinds()
{
    // Runs first, so that the kinds set below override it for the statistic columns.
    Session().InitColumnKinds();
    for (const auto& column : kStatisticColumns) {
        const CString caption = column.caption;
        if (caption == "涨幅(%)" || caption == "权涨幅(%)")
            Session().SetColumnKind(column.id, kKindPercent);
        else if (caption == "股票数")
            Session().SetColumnKind(column.id, kKindPlain);
        else
            Session().SetColumnKind(column.id, kKindOther);
    }
}

// Several columns borrow the format of a quote column by its id, and the remaining statistic
// captions get the plain format. Captions not listed here are left to the base class.
int32_t CGridBlockReport::GetCaptionFormat(const CString& caption)
{
    const int32_t plain = kColumnDefaultMask | 0x10100;
    if (caption == "涨幅(%)" || caption == "权涨幅(%)")
        return ReferenceFormat(10057, kColumnDefaultMask | 0x60800);
    if (caption == "成交量")
        return ReferenceFormat(10051, plain);
    if (caption == "成交金额")
        return ReferenceFormat(10067, plain);
    if (caption == "换手率(%)")
        return ReferenceFormat(10122, plain);
    if (caption == "市盈率(%)")
        return ReferenceFormat(10124, plain);
    if (caption == "成交比率(%)" || caption == "领涨股票" || caption == "领跌股票" || caption == "股票数")
        return plain;
    return CGridReportAnalysisBase::GetCaptionFormat(caption);
}

int32_t CGridBlockReport::GetCaptionWord(const CString& caption)
{
    const int32_t base = CGridReportAnalysisBase::GetCaptionWord(caption);
    if (caption == "涨幅(%)" || caption == "权涨幅(%)")
        return ReferenceWord(10057, base);
    if (caption == "成交量")
        return ReferenceWord(10051, base);
    if (caption == "成交金额")
        return ReferenceWord(10067, base);
    // Here the deal ratio shares the turnover column's reference, while GetCaptionFormat gives it
    // the plain format.
    if (caption == "成交比率(%)" || caption == "换手率(%)")
        return ReferenceWord(10122, base);
    if (caption == "市盈率(%)")
        return ReferenceWord(10124, base);
    return base;
}

CString CGridBlockReport::GetRangeText()
{
    CString text;
    // An empty group name is shown as the group of all system blocks.
    text.Format("股票:%s", m_groupName.IsEmpty() ? kAllSystemBlocksGroup : (LPCSTR)m_groupName);
    return text;
}

// --- groups and rows ---

int CGridBlockReport::FindHotBlock(const CString& name) const { return GetHotBlockList().Find(name); }

// Fills a group's members on first use. They are indexes into the hot block list, so they hold
// only for the list they were resolved against; SwapInRefresh replaces groups and list together
// for that reason. A group that resolves to no members keeps an empty vector and is not read
// again.
void CGridBlockReport::ResolveGroupMembers(size_t index)
{
    if (index >= m_groups.size() || m_groups[index]->members)
        return;
    BlockGroup& group = *m_groups[index];
    group.members = std::make_unique<std::vector<uint32_t>>();
    CStringArray names;
    CPublicData* data = GetPublicData();
    if (group.name.CompareNoCase(kAllSystemBlocksGroup) == 0) {
        if (data != nullptr)
            data->GetBlockNames(kBlockKindFiles, &names, nullptr, nullptr);
    } else if (group.name.CompareNoCase(kHotBlockGroup) == 0) {
        if (data != nullptr)
            data->GetBlockNames(kBlockKindHot, &names, nullptr, nullptr);
    } else {
        const CString folder = GetBlockFolder();
        // Other groups are sections of the definition files, with the block names as their
        // content.
        CPublicData::ReadIniSectionNames(group.name, names, folder + "UsrDefblock.def", folder + "block.def");
    }
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        // Names without a hot block are left out, so a group can have fewer members than its
        // definition names.
        const int found = FindHotBlock(names[i]);
        if (found >= 0)
            group.members->push_back(static_cast<uint32_t>(found));
    }
}

// Compares names without regard to case and resolves the members before returning. The pointer
// belongs to m_groups and is gone after the next SwapInRefresh.
BlockGroup* CGridBlockReport::FindCurrentGroup()
{
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i]->name.CompareNoCase(m_groupName) == 0) {
            ResolveGroupMembers(i);
            return m_groups[i].get();
        }
    return nullptr;
}

void CGridBlockReport::SetRowStocks(const std::vector<StockEntry*>& list)
{
    ResetRowStocks();
    for (StockEntry* stock : list)
        AddRowStock(stock);
}

// Builds the rows from the current group's blocks. When the group is not found, an online table
// asks the frame for a recalculation and returns 1 with the layout untouched; an offline one is
// laid out with no rows.
int CGridBlockReport::InitTable(ReportTabSetting* setting)
{
    std::vector<StockEntry*> list;
    if (BlockGroup* group = FindCurrentGroup()) {
        const HotBlockList& hot = GetHotBlockList();
        for (uint32_t index : *group->members)
            if (index < hot.blocks.size())
                if (StockEntry* stock = FindStockInMarket1400(hot.blocks[index]->name, 2))
                    list.push_back(stock);
    } else if (IsOnline()) {
        // No groups yet: the first refresh.
        if (CWnd* frame = GetGridActiveFrame())
            ::PostMessageA(frame->GetSafeHwnd(), WM_COMMAND, kBlockRecalculate, 0);
        return 1;
    }
    SetRowStocks(list);
    // Works on a copy, so the caller's setting stays as it was. Whatever row count and flags it
    // held are replaced by the ones for this list.
    ReportTabSetting own = setting != nullptr ? *setting : TabSetting(kInitColumns, 1);
    own.flags = 0x200000;
    own.rows = static_cast<int32_t>(list.size());
    const int laidOut = CZqGridTable::InitTable(&own);
    // Needs the new row count, so it follows the layout.
    FillAllRows();
    return laidOut;
}

int CGridBlockReport::InitEmptyTable()
{
    ReportTabSetting setting = TabSetting(kInitColumns, 1);
    return InitTable(&setting);
}

// Sorts the rows below the fixed ones, by text for name, code and the two leading-stock columns
// and by number for the rest. Sort values are read once per row up front, and both sorts are
// stable, so rows of equal value keep their present order.
void CGridBlockReport::SortByColumn(int columnId)
{
    const std::vector<StockEntry*>& rows = GetRowStocks();
    const size_t fixed = std::min(rows.size(), static_cast<size_t>(GetFixedRowCount()));
    if (rows.size() <= fixed || columnId == kColRowNumber)
        return;
    std::vector<StockEntry*> stocks(rows.begin() + static_cast<std::ptrdiff_t>(fixed), rows.end());
    AnalysisResults& results = Session().GetResults();
    // Every row keeps a map, an empty one when it had none.
    for (StockEntry* stock : stocks)
        if (stock != nullptr)
            results.GetStockCells(stock);
    const bool ascending = GetSortDirection() != 0;
    const int leader = Session().FindColumnByCaption("领涨股票");
    const int laggard = Session().FindColumnByCaption("领跌股票");
    // A caption that is not found gives -1, so a columnId of -1 must not be allowed to match
    // leader or laggard.
    if (columnId == kColName || columnId == kColCode || (columnId != -1 && (columnId == leader || columnId == laggard))) {
        struct TextRecord {
            StockEntry* stock;
            char text[64];
        };
        std::vector<TextRecord> records(stocks.size());
        for (size_t i = 0; i < stocks.size(); ++i) {
            records[i].stock = stocks[i];
            // Texts are padded with zeros to 64 bytes and compared as raw bytes over the full
            // length. A text therefore sorts before a longer one it begins, a row without a stock
            // counts as empty, and longer texts are cut at 64 bytes.
            std::memset(records[i].text, 0, sizeof records[i].text);
            if (stocks[i] == nullptr)
                continue;
            const CString text = columnId == kColName   ? stocks[i]->GetName()
                                 : columnId == kColCode ? stocks[i]->GetCode()
                                                        : Session().GetCellText(results.FindStockCells(stocks[i]), columnId);
            std::memcpy(records[i].text, (LPCSTR)text, std::min<size_t>(sizeof records[i].text, text.GetLength()));
        }
        std::stable_sort(records.begin(), records.end(), [ascending](const TextRecord& a, const TextRecord& b) {
            const int order = std::memcmp(a.text, b.text, sizeof a.text);
            return ascending ? order < 0 : order > 0;
        });
        for (size_t i = 0; i < stocks.size(); ++i)
            stocks[i] = records[i].stock;
    } else {
        std::vector<std::pair<StockEntry*, double>> records;
        records.reserve(stocks.size());
        for (StockEntry* stock : stocks)
            records.emplace_back(stock, Session().GetCellNumber(results.FindStockCells(stock), columnId));
        std::stable_sort(records.begin(), records.end(), [ascending](const auto& a, const auto& b) {
            return ascending ? a.second < b.second : a.second > b.second;
        });
        for (size_t i = 0; i < stocks.size(); ++i)
            stocks[i] = records[i].first;
    }
    // Gets the rows without the fixed ones that were left out at the top.
    SetRowOrder(stocks);
}

// --- keys, mouse, commands ---

BOOL CGridBlockReport::HandleKey(UINT key, UINT repeat, UINT flags)
{
    // These keys, and Ctrl+P below, are reported as handled without reaching the base class, so
    // they have no effect in this table.
    if (key == VK_F1 || key == VK_F2 || key == VK_F5 || key == VK_F10)
        return TRUE;
    if (key == 'P' && ::GetKeyState(VK_CONTROL) < 0)
        return TRUE;
    return CGridReportAnalysisBase::HandleKey(key, repeat, flags);
}

void CGridBlockReport::OnRButtonDown(UINT flags, CPoint point)
{
    const GridCellId cell = GetCellFromPoint(point.x, point.y, TRUE);
    if (cell.row >= 0 && cell.col >= 0 && IsFixedRow(cell.row))
        return;  // the heading menu of this table shows nothing
    if (auto* menu = GetBlockReportServices().showContextMenu) {
        CPoint screen;
        ::GetCursorPos(&screen);
        // The hook replaces the base class's handling and gets the cursor in screen coordinates,
        // not the client point of the message.
        menu(this, screen);
        return;
    }
    CGridReportAnalysisBase::OnRButtonDown(flags, point);
}

// Takes the code shown in the focused row's cell of the given column and opens that stock. A
// missing column, an empty cell, an unknown code or no active frame ends it quietly.
void CGridBlockReport::OpenLeadingStock(const char* caption)
{
    const int column = Session().FindColumnByCaption(caption);
    const int col = column != -1 ? GetColumnIndexById(column) : -1;
    const int row = GetFocusCell().row;
    GridCell* cell = col >= 0 && row >= 0 ? GetCell(row, col) : nullptr;
    if (cell == nullptr || cell->text.IsEmpty())
        return;
    StockEntry* stock = FindStockByCode(cell->text, 0, 2, true);
    CWnd* frame = GetGridActiveFrame();
    if (stock == nullptr || frame == nullptr)
        return;
    // Lives on the stack, so its address may only go out with a message that is sent, not one that
    // is posted.
    DragStockInfo info;
    info.firstWord = kDragKindStock;
    info.SetCode(&stock->key);
    SendInProcess(frame->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileDragData), kDragKindStock,
                  reinterpret_cast<LPARAM>(&info));
}

int CGridBlockReport::OnReportCommand(int command)
{
    if (command == kBlockOpenLeader || command == kBlockOpenLaggard) {
        OpenLeadingStock(command == kBlockOpenLeader ? "领涨股票" : "领跌股票");
        return 1;
    }
    // The base class is called with -1 rather than with the command; if it answers -1, the command
    // is dropped.
    if (CGridReportAnalysisBase::OnReportCommand(-1) == -1)
        return -1;
    if (command == kBlockChooseGroup)
        OnSettingsButton(0);
    return 1;
}

void CGridBlockReport::OnSettingsButton(int)
{
    auto* choose = GetBlockReportServices().chooseGroup;
    CString chosen;
    // A cancelled choice leaves the group and the table as they are.
    if (choose == nullptr || !choose(this, chosen))
        return;
    m_groupName = chosen;
    Restart();
}

// --- the analysis protocol ---

LRESULT CGridBlockReport::OnAnalysisMessage(WPARAM wParam, LPARAM lParam)
{
    // One message carries both the refresh and the calculation, told apart by the code in wParam.
    // Codes not listed go to the base class unchanged.
    switch (wParam) {
    case kBlockRecalculate:
    case kBlockReportCommand:
        // A negative lParam starts a refresh and records which command asked for it, which
        // LoadOrRefresh looks at later. Otherwise the caller wants the calculation request,
        // returned as a pointer.
        if (lParam < 0) {
            Session().SetKind(static_cast<int32_t>(wParam));
            StartRefreshThread();
            return 1;
        }
        return HandOutRequest();
    case kAnalysisProgressCode:
        return OnBlockProgress(lParam);
    case kAnalysisEnd:
        CGridReportAnalysisBase::OnAnalysisMessage(wParam, lParam);
        // The snapshot is written after the base class has dealt with the end of the analysis.
        SaveAs(nullptr);
        return 1;
    case kBlockRefreshStop:
        DismissRefreshProgress();
        // Tells a worker that is still running to stop at its next check.
        g_refreshRunning.store(0);
        return CGridReportAnalysisBase::OnAnalysisMessage(wParam, lParam);
    case kAnalysisRestart:
        // The new lists must be in place first, because Restart builds the rows and the quote
        // request from them.
        SwapInRefresh();
        Restart();
        return 1;
    default:
        break;
    }
    return CGridReportAnalysisBase::OnAnalysisMessage(wParam, lParam);
}

LRESULT CGridBlockReport::HandOutRequest()
{
    ShowInfoText(kInfoTextRange, GetRangeText());
    CalcRequest* request = Session().HandOutRequest(kAnalysisBlockReport, false);
    // No stock range is set; the request points at the shared hot block list for both the blocks
    // and their quotes. These are pointers to live data, not copies.
    request->range = nullptr;
    HotBlockList& hot = GetHotBlockList();
    request->blocks = &hot;
    request->blockQuotes = &hot;
    return reinterpret_cast<LRESULT>(request);
}

LRESULT CGridBlockReport::OnBlockProgress(LPARAM lParam)
{
    const auto* progress = reinterpret_cast<const CalcResult*>(lParam);
    // Progress without a detail record names no block, so the base class handles it alone.
    if (progress == nullptr || progress->detail == nullptr)
        return CGridReportAnalysisBase::OnAnalysisMessage(kAnalysisProgressCode, lParam);
    StockEntry* stock = progress->detail->item;
    if (stock == nullptr)
        return 1;
    bool created = false;
    StockCellMap* cells = Session().GetResults().GetStockCells(stock, &created);
    if (cells == nullptr)
        return 1;
    // The first result of a block adds its row before the base class handles the message.
    if (created)
        AppendRowStock(stock);
    // The snapshot is given the live cell map, which is why it is cleared wherever the maps are
    // freed.
    m_snapshot.AddEntry(stock, cells);
    return CGridReportAnalysisBase::OnAnalysisMessage(kAnalysisProgressCode, lParam);
}

void CGridBlockReport::ClearResultsAndSnapshot()
{
    // Comes before ClearSnapshotRows, which clears the session's results and with them the cell
    // maps the snapshot points to.
    m_snapshot.Clear();
    ClearSnapshotRows();
}

void CGridBlockReport::ClearSnapshotRows()
{
    DeleteNonFixedRows();
    ResetRowStocks();
    Session().ClearResults();
}

// Finds or creates the cells of a block by its long name, adding a row when they are new. Null
// when the block market has no such record.
StockCellMap* CGridBlockReport::CellsOfBlock(const CString& longName)
{
    StockEntry* stock = FindStockInMarket1400(longName, 2);
    if (stock == nullptr)
        return nullptr;
    bool created = false;
    StockCellMap* cells = Session().GetResults().GetStockCells(stock, &created);
    if (created)
        AppendRowStock(stock);
    return cells;
}

void CGridBlockReport::RestartTable()
{
    // The session freed every cell map: the snapshot's pointers go with them.
    m_snapshot.Clear();
    CGridReportAnalysisBase::RestartTable();
}

// --- the refresh ---

void CGridBlockReport::StartRefreshThread()
{
    // A second refresh is ignored while one is running, whichever table started it.
    if (g_refreshRunning.load() != 0)
        return;
    CloseAnalysisProgress();
    g_refreshRunning.store(0);
    CDlgWaitProgress*& pointer = AnalysisProgressPointer();
    // The dialog gets the address of the shared pointer, through which the progress helpers and
    // the worker's check find it.
    auto* dialog = new CDlgWaitProgress(&pointer, GetGridActiveFrame());
    if (!dialog->IsWindow()) {
        delete dialog;  // clears the pointer
        return;
    }
    dialog->m_nStopMode = kWaitProgressDownloadMode;
    dialog->SetCaptionLine("正在刷新板块数据...");
    HANDLE started = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    struct StartArgs {
        CGridBlockReport* table;
        HANDLE started;
    };
    // Passes to the thread, which frees it; it is deleted here only when no thread was created.
    auto* args = new StartArgs{this, started};
    DWORD id = 0;
    HANDLE thread = started != NULL ? ::CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
        std::unique_ptr<StartArgs> own(static_cast<StartArgs*>(p));
        // Set before the event is signalled, so by the time StartRefreshThread goes on, another
        // start is refused.
        g_refreshRunning.store(1);
        ::SetEvent(own->started);
        ::Sleep(40);
        const DWORD code = static_cast<DWORD>(own->table->RunRefresh());
        g_refreshesEnded.fetch_add(1);
        return code;
    }, args, 0, &id) : NULL;
    bool ok = thread != NULL;
    if (thread == NULL)
        delete args;
    else
        ok = ::WaitForSingleObject(started, kThreadStartWaitMs) == WAIT_OBJECT_0;
    if (thread != NULL) {
        // Closing the old handle does not end a thread; it only gives up the reference, and the
        // destructor waits for the newest worker.
        if (m_refreshThread != NULL)
            ::CloseHandle(m_refreshThread);
        m_refreshThread = thread;  // waited for when the table goes
    }
    if (started != NULL)
        ::CloseHandle(started);
    if (!ok) {
        CloseAnalysisProgress();
        g_refreshRunning.store(0);
        ShowBox(kThreadFailedText, kBlockBoxTitle);
    }
}

// Runs on the worker thread. It collects into its own result and reaches the table by messages to
// the window, with m_refreshed under its lock as the handover. Returns 1 when the result was
// handed over, 0 when stopped or when there are no blocks.
int CGridBlockReport::RunRefresh()
{
    g_refreshRunning.store(1);
    const HWND window = m_hWnd;
    // Blocks until the table's thread has answered. False covers a missing window, a destroyed one
    // and a closed progress dialog, and makes the caller give up.
    auto progress = [window](double fraction) {
        return window != NULL &&
               ::SendMessageA(window, kRefreshProgressMessage, static_cast<WPARAM>(fraction * 1000000.0), 0) != 0;
    };
    auto stop = [window]() {
        SendCompileData(window, kBlockRefreshStop, 0);
        return 0;
    };
    // Owned here until the handover, so every early return frees what was read.
    auto result = std::make_unique<RefreshResult>();
    CStringArray names;
    CPublicData* data = GetPublicData();
    if (data != nullptr)
        data->GetBlockNames(kBlockKindHot, &names, nullptr, nullptr);
    // Both ways of stopping are tested: the flag and the closed progress window.
    if (g_refreshRunning.load() == 0 || !progress(0.05))
        return stop();
    if (names.GetSize() == 0) {
        if (auto* box = GetBlockReportServices().messageBox)
            box(window, kNoBlocksText, kAnalysisBoxTitle);
        return stop();
    }
    const INT_PTR n = names.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        if (g_refreshRunning.load() == 0)
            return stop();
        auto record = std::make_unique<HotBlockRecord>();
        record->name = names[i];
        CPtrArray stocks;
        // A name that is not a plain file name reads nothing.
        if (data != nullptr)
            data->ReadBlockFile(&stocks, names[i], FALSE, nullptr, nullptr, nullptr);
        for (INT_PTR s = 0; s < stocks.GetSize(); ++s)
            if (const auto* stock = static_cast<const StockEntry*>(stocks[s])) {
                // The stock pointers and their codes are added in pairs, so an index means the
                // same stock in both lists.
                record->stocks.push_back(stock);
                record->codes.push_back(stock->GetCode());
            }
        result->blocks.push_back(std::move(record));
        // Reading the blocks covers 0.05 to 0.70 of the bar: block 50 of 100 stands at 0.05 + 0.65
        // * 0.5 = 0.375.
        if (!progress(0.05 + 0.65 * static_cast<double>(i) / static_cast<double>(n)))
            return stop();
    }
    CStringArray sections;
    const CString folder = GetBlockFolder();
    CPublicData::ReadIniSectionNames(nullptr, sections, folder + "UsrDefblock.def", folder + "block.def");
    // The hot block group is made by hand and comes first; the sections of the definition files
    // follow. Members are left unresolved until a group is shown.
    auto first = std::make_unique<BlockGroup>();
    first->name = kHotBlockGroup;
    result->groups.push_back(std::move(first));
    const INT_PTR m = sections.GetSize();
    for (INT_PTR j = 0; j < m; ++j) {
        if (g_refreshRunning.load() == 0)
            return stop();
        auto group = std::make_unique<BlockGroup>();
        group->name = sections[j];
        result->groups.push_back(std::move(group));
        if (!progress(0.70 + 0.15 * static_cast<double>(j) / static_cast<double>(m)))
            return stop();
    }
    progress(0.85);
    {
        // The lock covers just the handover; the table takes the result out under the same lock.
        std::lock_guard<std::mutex> lock(m_refreshLock);
        m_refreshed = std::move(result);
    }
    // Cleared before the restart message, so the table no longer counts as refreshing while it
    // handles it.
    g_refreshRunning.store(0);
    SendCompileData(window, kAnalysisRestart, 0);
    return 1;
}

void CGridBlockReport::SwapInRefresh()
{
    std::unique_ptr<RefreshResult> result;
    {
        std::lock_guard<std::mutex> lock(m_refreshLock);
        result = std::move(m_refreshed);
    }
    // Nothing was handed over, so the present lists stay.
    if (!result)
        return;
    // Replaces list and groups in one go, since the old groups' member indexes would point into
    // the wrong list. The new groups resolve theirs against the new one.
    GetHotBlockList().blocks = std::move(result->blocks);
    m_groups = std::move(result->groups);
    // The rows are the blocks' index records: the block market is made when missing.
    BuildBlockMarket(0);
    CZqGridCtrl::InvalidateGrid();
}

// Rebuilds the table from the top: rows out, base layout, columns, then the data. The progress
// steps continue from the worker's 0.85 and have no effect when no progress window is open.
void CGridBlockReport::Restart()
{
    ShowInfoText(kInfoTextRange, GetRangeText());
    SetRefreshText("正在初始化表格...");
    SetRefreshProgress(0.8666667);
    DeleteNonFixedRows();
    SetRefreshProgress(0.8833333);
    ReportTabSetting setting = TabSetting(kInitColumns, 1);
    CZqGridTable::InitTable(&setting);
    SetRefreshProgress(0.9);
    ApplyColumns(nullptr);
    LoadOrRefresh();
}

// Chooses between asking for quotes and showing what is there. A recalculation always wants new
// quotes and needs a connection; another restart uses the snapshot and asks only if it is unusable
// and the table is online. The paths that don't ask send kBlockRefreshStop, which takes the
// progress window away. Returns 1 once a request is out, 0 when there is no frame or no stock to
// ask for.
int CGridBlockReport::LoadOrRefresh()
{
    const bool offline = !IsOnline();
    bool fresh = false;
    if (Session().GetKind() == kBlockRecalculate) {
        if (offline) {
            ShowBox(kOfflineText, kAnalysisBoxTitle);
            SendCompileData(m_hWnd, kBlockRefreshStop, 0);
            return InitEmptyTable();
        }
        fresh = true;
    } else {
        bool usable = false;
        // The file is read only as long as no snapshot has been loaded or saved; after that the
        // one in memory counts.
        if (!m_snapshotLoaded)
            usable = OpenFrom(nullptr) != 0 && m_snapshot.IsUsable();
        else
            usable = m_snapshot.IsUsable();
        fresh = !usable && !offline;
    }
    if (!fresh) {
        SendCompileData(m_hWnd, kBlockRefreshStop, 0);
        return InitEmptyTable();
    }
    // Puts the kind back to the plain report, so that a later restart, such as after choosing a
    // group, may use the snapshot instead of asking again.
    Session().SetKind(kBlockReportCommand);
    std::vector<const StockEntry*> range = GetExclusiveStock();
    if (GetGridActiveFrame() == nullptr || range.empty()) {
        SendCompileData(m_hWnd, kBlockRefreshStop, 0);
        return 0;
    }
    // Set before sending, because OnCommMessage ignores a complete answer while this is 0.
    m_waitingForQuotes = 1;
    SendBlockRequest(&range);
    return 1;
}

std::vector<const StockEntry*> CGridBlockReport::GetExclusiveStock()
{
    const HotBlockList& hot = GetHotBlockList();
    const size_t n = hot.blocks.size();
    for (size_t i = 0; i < n; ++i)
        SetRefreshProgress(0.9 + 0.05 * static_cast<double>(i) / static_cast<double>(n));
    return hot.CollectExclusiveStocks();
}

std::vector<uint8_t> CGridBlockReport::GetRequestData(std::vector<const StockEntry*>* range, uint8_t sequence)
{
    // Only SendBlockRequest opens this gate, around its own call; at other times the packet comes
    // back empty.
    if (!m_requestOpen)
        return {};
    std::vector<const StockEntry*> own;
    // Without a range the stocks of the hot blocks are collected here; own keeps them alive until
    // the packet is built.
    if (range == nullptr || range->empty()) {
        own = GetExclusiveStock();
        range = &own;
    }
    return BuildBlockQuoteRequest(*range, sequence, RequesterId());
}

void CGridBlockReport::SendBlockRequest(std::vector<const StockEntry*>* range)
{
    const uint8_t sequence = AdvanceRequestSequence(1);
    m_requestOpen = 1;
    std::vector<uint8_t> packet = GetRequestData(range, sequence);
    m_requestOpen = 0;
    // Keys of an earlier request must not be matched with the new answer.
    m_askedKeys.clear();
    if (!packet.empty()) {
        // Keeps the two low bits and sets the next one, clearing the rest: 0x0B becomes 0x07.
        packet[3] = static_cast<uint8_t>((packet[3] & 3) | 4);
        // The keys are read back from the finished packet, so m_askedKeys holds what was really
        // asked, in the order asked. CopyNowData needs them to file the answer.
        const uint16_t n = ValueAt<uint16_t>(packet.data(), 30);
        for (uint16_t i = 0; i < n; ++i)
            m_askedKeys.push_back(ValueAt<StockKey>(packet.data(), kBlockQuoteHeadSize + 8u * i));
    }
    SetRefreshText("正在刷新行情数据...");
    if (!packet.empty())
        if (auto* send = GetBlockReportServices().sendRequest)
            send(packet.data(), static_cast<int>(packet.size()));
    // Set even when the packet was empty, so the progress window doesn't stay open for good: the
    // timer closes it.
    if (m_hWnd != NULL)
        SetTimer(kBlockQuoteTimer, kBlockQuoteTimeoutMs, nullptr);
}

void CGridBlockReport::OnTimer(UINT_PTR id)
{
    if (id == kBlockQuoteTimer) {
        // Makes the timer fire once per request; a window timer would otherwise repeat.
        KillTimer(kBlockQuoteTimer);
        // The message is shown only if the progress window was still open; once it has been
        // dismissed, the timeout passes without a word.
        if (AnalysisProgressPointer() != nullptr) {
            CloseAnalysisProgress();
            ShowBox(IsOnline() ? kTimeoutText : kDisconnectedText, kAnalysisBoxTitle);
        }
    }
    CGridReportAnalysisBase::OnTimer(id);
}

LRESULT CGridBlockReport::OnCommMessage(WPARAM, CommNotify* notify)
{
    // The type at offset 0 and the requester at offset 4 are read below, which 16 received bytes
    // cover.
    if (notify == nullptr || notify->done < 16 || notify->data == nullptr)
        return 0;
    const auto* packet = static_cast<const uint8_t*>(notify->data);
    const size_t length = static_cast<size_t>(notify->done);
    if (ValueAt<uint16_t>(packet, 0) != kBlockQuoteType || ValueAt<uint32_t>(packet, 4) != RequesterId())
        return 0;
    // The last stretch follows the bytes received: 500 of 1000 gives 0.975. The test also avoids a
    // division by zero.
    if (notify->total > 0)
        SetRefreshProgress(0.95 + 0.05 * static_cast<double>(notify->done) / static_cast<double>(notify->total));
    KillTimer(kBlockQuoteTimer);
    if (notify->subKind != kCommComplete) {
        // The timeout starts anew with each partial answer, so it measures the silence between
        // pieces, not the length of the whole transfer.
        SetTimer(kBlockQuoteTimer, kBlockQuoteTimeoutMs, nullptr);
        return 0;
    }
    CloseAnalysisProgress();
    // A complete answer that no restart is waiting for closes the progress window but leaves the
    // results alone.
    return m_waitingForQuotes ? OnQuotesComplete(packet, length) : 0;
}

LRESULT CGridBlockReport::OnQuotesComplete(const uint8_t* packet, size_t length)
{
    // Lowered first, so that a repeated answer doesn't clear the results again.
    m_waitingForQuotes = 0;
    // The quotes have to be stored before the calculation is asked for, as its request points at
    // the hot block list that holds them.
    CopyNowData(packet, length);
    ClearResultsAndSnapshot();
    if (CWnd* frame = GetGridActiveFrame())
        PostInProcess(frame->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData), kBlockReportCommand, 0);
    Session().SetRunning(true);
    return 1;
}

int CGridBlockReport::CopyNowData(const uint8_t* packet, size_t length)
{
    CString text;
    // Files the answer's quotes under the asked keys in the hot block list and collects a text of
    // them for the log.
    FileBlockQuotes(packet, length, m_askedKeys, GetHotBlockList().quotes, text);
    const CString path = GetFolderPath(kFolderSetting) + kBlockQuoteLogName;
    // A log that can't be written is only reported; the quotes are already stored and the result
    // is still 1.
    if (!WriteFileAside(path, (LPCSTR)text, static_cast<size_t>(text.GetLength())))
        WriteErrorLog("Tickdesk", "GridBlockReport", __LINE__, "打开热门板块行情日志文件错误");
    return 1;
}

// --- the snapshot ---

int CGridBlockReport::SaveAs(const char* path)
{
    // Set before writing, so even when the file fails LoadOrRefresh goes on with the snapshot in
    // memory.
    m_snapshotLoaded = 1;
    m_snapshot.Stamp();
    const CString target = path != nullptr ? CString(path) : BlockReportSnapshot::GetDefaultPath();
    return m_snapshot.Write(target) ? 1 : 0;
}

int CGridBlockReport::OpenFrom(const char* path)
{
    const CString source = path != nullptr ? CString(path) : BlockReportSnapshot::GetDefaultPath();
    // A missing file is normal and gives 0 without a log entry; a file that is there but can't be
    // read as a snapshot is logged.
    if (!CanReadFile(source))
        return 0;
    if (!m_snapshot.Read(source)) {
        WriteErrorLog("Tickdesk", "GridBlockReport", __LINE__, "CGridBlockReport::OpenFrom other Exception: 读取失败");
        return 0;
    }
    m_snapshotLoaded = 1;
    return 1;
}
