// The hot-block report as a real table window: its refresh reads the demo-like block files on
// its worker, a stand-in calculation reports the blocks, the quote request goes to a recording
// sender and its answer comes back as the comm notices would bring it.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formula/engine/ColumnTable.h"
#include "shared/market/CommNotify.h"
#include "shared/market/Dates.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/reports/AnalysisProgressWindow.h"
#include "tickdesk/reports/BlockQuoteRequest.h"
#include "tickdesk/reports/GridBlockReport.h"
#include "tickdesk/tools/DlgWaitProgress.h"
#include "tickdesk/tools/tests/ModalDriver.h"

namespace {

// Drives the hot-block report in a real window and records what it sends out. Service callbacks
// write into one static record, block files go into a temporary folder, and a refresh runs while
// the test pumps messages. Results then reach the table as calculation messages or as quote
// packets, and the tests read its rows, snapshot and shared quote list. SetUp replaces global
// services, so TearDown has to put them back.
struct Recorded {
    bool online = false;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<std::string> boxes;
    void (*hook)(double) = nullptr;
};
Recorded& Rec()
{
    // The service callbacks are lambdas without captures, so they reach the record through this
    // static. SetUp assigns a fresh one for each test.
    static Recorded recorded;
    return recorded;
}
CWnd*& Frame()
{
    static CWnd* frame = nullptr;
    return frame;
}

void WriteFile(const CString& path, const std::string& bytes)
{
    // Binary mode keeps the line ends and key bytes exactly as given, and an existing file is
    // replaced. A failed open ends this helper only; the calling test goes on.
    FILE* f = std::fopen(path, "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string KeyBytes(MarketType type, const char* code)
{
    // Zeroed first because the whole key is used as raw bytes, both in block files and in
    // comparisons with packets.
    StockKey key = {};
    key.type = type;
    key.SetCode(code);
    return std::string(reinterpret_cast<const char*>(&key), sizeof key);
}

std::string Magic()
{
    const int32_t magic = kBlockFileMagic;
    return std::string(reinterpret_cast<const char*>(&magic), 4);
}

void Pump(int ms = 20)
{
    // The loop runs at least once, so Pump(0) still empties the queue a single time. The signed
    // difference survives a wrap of the tick count: an end of 5 seen from 0xFFFFFFFB gives 10 ms
    // left.
    const DWORD end = ::GetTickCount() + static_cast<DWORD>(ms);
    do {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(1);
    } while (static_cast<int>(end - ::GetTickCount()) > 0);
}

// Sets up two stock markets, a block-index market and the block files, then swaps the report's
// services for recorders. Tests call Open, then Refresh, and only then look at rows or send
// results.
class GridBlockReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        BuildColumnDictionary();
        RegisterMarketInfo(BuildMarket(0x1100, 20240105,
                                       {{"A股", 0x1101, 1000, 2,
                                         {{"600000", "浦发银行", "PFYH", 10000}, {"600001", "邯郸钢铁", "HDGT", 5000}}}}));
        RegisterMarketInfo(BuildMarket(0x1200, 20240105, {{"A股", 0x1201, 1000, 2, {{"000001", "平安银行", "PAYH", 9000}}}}));
        // The block-index market: long names indexed from the start.
        auto* blocks = new MarketInfo(0x1400);
        blocks->block.type = 0x1400;
        blocks->block.tradingDate = 20240105;
        // The slots must exist before GetStock hands them out below, and the count matches the
        // category's stockCount.
        blocks->ResizeStocks(3);
        MarketCategory& category = blocks->block.categories[0];
        category.type = 0x1400;
        category.priceUnit = 1000;
        category.stockCount = 3;
        SetStandardSessions(category);
        blocks->block.categoryCount = 1;
        const char* codes[] = {"880001", "880002", "880003"};
        const char* longNames[] = {"钢铁", "银行", "地产"};
        for (int i = 0; i < 3; ++i) {
            // The cast relies on this market keeping its entries as LongStockEntry; the long name
            // is written through it.
            auto* entry = static_cast<LongStockEntry*>(blocks->GetStock(i));
            entry->key.type = 0x1400;
            entry->key.SetCode(codes[i]);
            // Clearing the field first supplies the terminator, since the copy below takes only
            // the name's own bytes.
            std::memset(entry->longName, 0, sizeof entry->longName);
            std::memcpy(entry->longName, longNames[i], std::strlen(longNames[i]));
            // The blocks are later looked up by name through FindStockInMarket1400, so the name is
            // indexed along with the code.
            blocks->IndexStock(codes[i], entry->GetName(), "", static_cast<int16_t>(i));
        }
        RegisterMarketInfo(blocks);
        const CString blockFolder = GetBlockFolder();
        // 无指数 has no index record; 地产 is no hot block.
        WriteFile(blockFolder + "UsrDefHot.def", "[热门板块定义]\n银行=\n钢铁=\n无指数=\n");
        WriteFile(blockFolder + "UsrDefblock.def", "[行业]\n钢铁=\n地产=\n");
        WriteFile(blockFolder + "钢铁.blk", Magic() + KeyBytes(0x1101, "600000") + KeyBytes(0x1101, "600001"));
        // 600001 is also listed in 钢铁, which lets the request test check that a shared member is
        // asked for once.
        WriteFile(blockFolder + "银行.blk", Magic() + KeyBytes(0x1101, "600001") + KeyBytes(0x1201, "000001"));
        WriteFile(blockFolder + "无指数.blk", Magic() + KeyBytes(0x1101, "600000"));
        host.CreateEx(0, nullptr, "analysis page", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL);
        Frame() = &host;
        SetGridActiveFrameHandler([]() -> CWnd* { return Frame(); });
        Rec() = Recorded();
        // The services are one global object. This copy has to be taken before the lines below
        // overwrite it, and TearDown restores from it.
        saved = GetBlockReportServices();
        BlockReportServices& services = GetBlockReportServices();
        services.isOnline = []() { return Rec().online; };
        services.sendRequest = [](const void* packet, int length) {
            const auto* bytes = static_cast<const uint8_t*>(packet);
            Rec().sent.emplace_back(bytes, bytes + length);
        };
        // Answers at once and keeps the text, so no modal box can stop a test. Analysis warnings
        // go into the same list.
        services.messageBox = [](HWND, const char* text, const char*) {
            Rec().boxes.push_back(text);
            return IDOK;
        };
        services.onRefreshProgress = [](double fraction) {
            if (Rec().hook)
                Rec().hook(fraction);
        };
        SetAnalysisWarningHandler([](CWnd*, LPCSTR text) { Rec().boxes.push_back(text); });
        // With no menu and no group choice installed, nothing waits for a user. The last test puts
        // the saved group choice back for itself.
        services.showContextMenu = nullptr;
        services.chooseGroup = nullptr;
    }
    void TearDown() override
    {
        // A run left going would be kept past its table.
        if (table)
            table->Session().EndCalculation();
        // The table is destroyed while its parent window and the recording services still exist.
        table.reset();
        CloseAnalysisProgress();
        GetBlockReportServices() = saved;
        SetAnalysisWarningHandler(nullptr);
        SetGridActiveFrameHandler(nullptr);
        host.DestroyWindow();
        Frame() = nullptr;
        // The hot block list is shared and outlives the table, so its blocks and quotes would
        // otherwise carry over to the next test.
        ReleaseHotBlockList();
        FreeAllMarkets();
    }

    void Open()
    {
        table = std::make_unique<CGridBlockReport>();
        // The unique_ptr deletes the table, so the window must not delete itself too.
        table->SetAutoDelete(false);
        ASSERT_NE(0, table->Create(CRect(0, 0, 780, 560), &host, 0));
        table->SetColumns(nullptr);
    }

    LRESULT Send(WPARAM code, LPARAM lParam)
    {
        // Delivered as a call: the result is the table's own answer, and data passed by pointer
        // needs to live only until this returns.
        return SendInProcess(table->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData), code, lParam);
    }

    // A refresh started as the page frame's command does, run to its end.
    void Refresh(int kind = kBlockReportCommand)
    {
        // Read before the refresh starts; read afterwards, a quick refresh might already be
        // counted and the loop would wait for one that never comes.
        const int ended = CGridBlockReport::GetEndedRefreshCount();
        // With -1 the code starts a refresh. The same code with 0 makes the table return its
        // calculation request, as the tests below use it.
        ASSERT_EQ(1, Send(kind, -1));
        // Gives up after 500 rounds of at least 10 ms, about five seconds. Messages are dispatched
        // while waiting because the refresh works together with windows of this thread.
        for (int i = 0; i < 500 && CGridBlockReport::GetEndedRefreshCount() == ended; ++i)
            Pump(10);
        // One more round handles messages posted as the refresh ended.
        Pump(10);
        ASSERT_FALSE(CGridBlockReport::IsRefreshRunning());
    }

    std::vector<std::string> RowNames()
    {
        std::vector<std::string> names;
        const auto& rows = table->GetRowStocks();
        // The first rows are headings and have no block behind them. An empty row is reported as
        // text, so a comparison shows it and does not crash on it.
        for (size_t i = static_cast<size_t>(table->GetFixedRowCount()); i < rows.size(); ++i)
            names.push_back(rows[i] ? std::string(rows[i]->GetName()) : "<null>");
        return names;
    }

    // One block's results as the calculation reports them.
    void Report(const char* blockName, double gain, const char* leader)
    {
        ColumnTable values;
        values.SetValue(11364, gain);
        values.SetText(11371, leader);
        CPtrArray tables;
        tables.Add(&values);
        CalcResultDetail detail;
        detail.columnTables = &tables;
        // The block is identified by its entry in the index market, so the name must be one
        // registered in SetUp.
        detail.item = FindStockInMarket1400(blockName, 2);
        ASSERT_NE(nullptr, detail.item) << blockName;
        CalcResult progress;
        // The position stays the same for each report, because these tests check the stored values
        // and not the progress.
        progress.count = 2;
        progress.index = 1;
        progress.detail = &detail;
        EXPECT_EQ(1, Send(kAnalysisProgressCode, reinterpret_cast<LPARAM>(&progress)));
    }

    int Feed(const std::vector<uint8_t>& packet, int subKind, int total)
    {
        CommNotify notify = {};
        notify.size = sizeof notify;
        notify.event = kCommReceived;
        notify.subKind = subKind;
        // The total is given apart from the packet: twice the packet's size makes it look like the
        // first half of a longer answer.
        notify.total = total;
        notify.done = static_cast<int32_t>(packet.size());
        notify.data = packet.data();
        return static_cast<int>(table->OnCommMessage(0, &notify));
    }

    std::vector<uint8_t> Answer(const std::vector<std::pair<std::string, int32_t>>& records)
    {
        // A 28-byte head followed by 24 bytes per record. Three records give 28 + 72 = 100 bytes,
        // with 72 written at offset 24. In a record the key comes first and the price sits at
        // offset 12; the rest stays 0.
        std::vector<uint8_t> packet(28 + 24 * records.size(), 0);
        PutValue<uint16_t>(packet.data(), 0, kBlockQuoteType);
        PutValue<uint32_t>(packet.data(), 4, table->RequesterId());
        PutValue<int32_t>(packet.data(), 24, static_cast<int32_t>(24 * records.size()));
        for (size_t i = 0; i < records.size(); ++i) {
            std::memcpy(packet.data() + 28 + 24 * i, records[i].first.data(), 8);
            PutValue<int32_t>(packet.data(), 28 + 24 * i + 12, records[i].second);
        }
        return packet;
    }

    // A saved snapshot of 钢铁 with a gain cell, stamped minutes ago today.
    void SaveSnapshotMinutesAgo(int minutes)
    {
        LongStockEntry block;
        block.CopyFrom(FindStockInMarket1400("钢铁", 2));
        StockCellMap cells;
        AnalysisCell cell;
        cell.value = "+2.00";
        cells[11364] = cell;
        BlockReportSnapshot snapshot;
        snapshot.AddEntry(&block, &cells);
        const int now = GetCurrentTimeHms();
        // Clock time is turned into seconds to subtract across hours, then back into HHMMSS. The
        // extra 5 seconds put the age just past the full minute. At 10:30:00 with 59 minutes:
        // 37800 - 3540 - 5 = 34255, stamped as 93055.
        const int seconds = now / 10000 * 3600 + now / 100 % 100 * 60 + now % 100 - minutes * 60 - 5;
        snapshot.Stamp(GetTodayDate(), seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60);
        ASSERT_TRUE(snapshot.Write(BlockReportSnapshot::GetDefaultPath()));
    }

    // Whether a snapshot stamped that many minutes ago would reach into yesterday (or the
    // test into tomorrow): the program's clock is the market's local time, not the machine's.
    static bool EarlyInTheDay(int minutes)
    {
        const int now = GetCurrentTimeHms();
        const int seconds = now / 10000 * 3600 + now / 100 % 100 * 60 + now % 100;
        // The margin of 120 seconds covers those 5 seconds and the test's own running time. For 59
        // minutes the limit is 3660 seconds, so tests are skipped before 01:01:00, and also after
        // 23:58:00.
        return seconds < minutes * 60 + 120 || now > 235800;
    }

    MarketTempFolder folder;
    CWnd host;
    std::unique_ptr<CGridBlockReport> table;
    BlockReportServices saved;
};

TEST_F(GridBlockReportTest, AStandInRunListsTheHotBlocksAndSortsThem)
{
    Open();
    EXPECT_EQ(10, table->Session().GetColumns().GetSize());
    EXPECT_EQ(kColName, table->GetColumnObject(1)->ColumnId());
    Refresh();
    EXPECT_EQ("股票:热门板块", std::string(table->GetRangeText()));
    // Offline without a snapshot: the hot blocks in definition order, less 无指数.
    EXPECT_EQ((std::vector<std::string>{"银行", "钢铁"}), RowNames());
    ASSERT_EQ(2u, table->GetGroups().size());
    EXPECT_EQ("行业", std::string(table->GetGroups()[1]->name));
    EXPECT_TRUE(Rec().sent.empty());

    // Fetching the request also puts the table into its calculating state, which the refusal below
    // depends on and which lasts until kAnalysisEnd.
    auto* request = reinterpret_cast<CalcRequest*>(Send(kBlockReportCommand, 0));
    ASSERT_NE(nullptr, request);
    EXPECT_EQ(kCalcBlockReport, request->flags & kCalcBlockReport);
    // One shared object serves as both the block list and the member map, seen through two base
    // classes; hence the casts before comparing.
    EXPECT_EQ(static_cast<CalcBlockList*>(&GetHotBlockList()), request->blocks);
    EXPECT_EQ(static_cast<CalcMemberMap*>(&GetHotBlockList()), request->blockQuotes);
    EXPECT_EQ(-1, table->OnReportCommand(kBlockChooseGroup)) << "refused while calculating";
    Rec().boxes.clear();

    Report("钢铁", -3.5, "邯郸钢铁");
    Report("银行", 1.25, "平安银行");
    Report("银行", 2.5, "浦发银行");  // a second result for a block updates its entry
    ASSERT_EQ(2u, table->Snapshot().Entries().size());
    // Results are filed under the block's index code, so 880002 is 银行. The second report replaced
    // the leader and added no third entry.
    EXPECT_EQ("浦发银行", std::string(table->Snapshot().Entries().at("880002")->cells->at(11371).GetText()));
    ASSERT_EQ(1, Send(kAnalysisEnd, 0));
    // Ending the run is what writes the snapshot to disk.
    EXPECT_TRUE(CanReadFile(BlockReportSnapshot::GetDefaultPath()));

    // 领涨股票 sorts by the name's bytes; 涨幅 by its signed value.
    table->SetSortDirection(1);
    // Direction 1 sorts upwards and 0 downwards. It is set before each sort because SortByColumn
    // takes only the column.
    table->SortByColumn(11371);
    EXPECT_EQ((std::vector<std::string>{"钢铁", "银行"}), RowNames()) << "邯郸 (0xBA) before 浦发 (0xC6)";
    table->SetSortDirection(0);
    table->SortByColumn(11371);
    EXPECT_EQ((std::vector<std::string>{"银行", "钢铁"}), RowNames());
    table->SetSortDirection(1);
    table->SortByColumn(11364);
    // The two results are -3.5 for 钢铁 and 2.5 for 银行; compared by size without the sign, the order
    // would be reversed.
    EXPECT_EQ((std::vector<std::string>{"钢铁", "银行"}), RowNames()) << "-3.5 is below 2.5";
    table->SetSortDirection(0);
    table->SortByColumn(11364);
    EXPECT_EQ((std::vector<std::string>{"银行", "钢铁"}), RowNames());

    // F5 and Ctrl+P do nothing here.
    const auto before = table->GetRowStocks();
    // The key is reported as handled, yet the rows checked below stay the same and no message
    // reaches the host.
    EXPECT_TRUE(table->HandleKey(VK_F5, 1, 0));
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit marks a key as down. It is cleared again after the call, or later input on this
    // thread would still see Ctrl held.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(table->HandleKey('P', 1, 0));
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(before, table->GetRowStocks());
    MSG msg;
    EXPECT_FALSE(::PeekMessageA(&msg, host.GetSafeHwnd(), 0, 0, PM_NOREMOVE));
}

// The request the table hands out, started as the page frame's service starts it, runs the real
// block calculation: every hot block gets its statistic columns from its members' quotes.
TEST_F(GridBlockReportTest, TheBlockCalculationFillsTheStatisticColumns)
{
    // The map is a local that the engine reaches through the shared name maps, so it must outlive
    // the calculation and be unhooked before it is destroyed.
    CExpressionMap functions;
    RegisterBuiltinFunctions(&functions);
    SetSharedNameMaps(nullptr, &functions);
    Open();
    Refresh();
    ASSERT_EQ((std::vector<std::string>{"银行", "钢铁"}), RowNames());
    // Against the previous closes in SetUp, 600000 rises from 10000 to 11000 and 600001 falls from
    // 5000 to 4000. That gives 钢铁 one member each way.
    const std::pair<const char*, int32_t> latest[] = {{"600000", 11000}, {"600001", 4000}};
    for (const auto& [code, price] : latest) {
        auto quote = std::make_unique<BlockNowQuote>();
        std::memset(quote.get(), 0, sizeof(BlockNowQuote));
        std::memcpy(&quote->key, KeyBytes(0x1101, code).data(), 8);
        quote->latestPrice = price;
        quote->volume = 100;
        quote->amount = 1000.0f;
        const StockKey key = quote->key;
        // The shared list takes ownership of the quote, filed under the quote's own key.
        GetHotBlockList().quotes[key] = std::move(quote);
    }
    // 000001 of 银行 has no quote: 银行 counts one member.
    auto* request = reinterpret_cast<CalcRequest*>(Send(kBlockReportCommand, 0));
    ASSERT_NE(nullptr, request);
    // The calculation takes its request and the window to report to from this shared state, so
    // both are set before it starts.
    GetCalcState().request = request;
    GetCalcState().window = table->GetSafeHwnd();
    ASSERT_EQ(1, StartFormulaCalc());
    // Pumping is needed while waiting because results arrive as messages to the table's window.
    // The limit is 3000 rounds of at least 5 ms, about 15 seconds.
    for (int i = 0; i < 3000 && GetCalcState().state.load() != kCalcIdle; ++i)
        Pump(5);
    Pump(10);
    ASSERT_EQ(kCalcIdle, GetCalcState().state.load());
    // Clears the shared pointers so that they don't outlast the table and its window.
    GetCalcState().request = nullptr;
    GetCalcState().window = nullptr;
    EXPECT_FALSE(table->Session().IsRunning()) << "message 5 ended the run";

    const auto& entries = table->Snapshot().Entries();
    ASSERT_EQ(2u, entries.size());
    const StockCellMap& steel = *entries.at("880001")->cells;
    const StockCellMap& banks = *entries.at("880002")->cells;
    EXPECT_EQ(2.0, std::atof(steel.at(11373).GetText()));
    // 银行 holds 600001 and 000001, and a member without a quote is left out of the count, not taken
    // as unchanged.
    EXPECT_EQ(1.0, std::atof(banks.at(11373).GetText()));
    EXPECT_EQ("浦发银行", std::string(steel.at(11371).GetText())) << "the member that rose";
    EXPECT_EQ("邯郸钢铁", std::string(steel.at(11372).GetText())) << "the member that fell";
    EXPECT_EQ("邯郸钢铁", std::string(banks.at(11372).GetText()));
    // Both a missing cell and an empty one are accepted. The count is tested first because at()
    // throws when the column is not there.
    EXPECT_TRUE(banks.count(11371) == 0 || std::string(banks.at(11371).GetText()).empty()) << "no member rose";
    EXPECT_FALSE(std::string(steel.at(11366).GetText()).empty()) << "the volume";

    // The grid's own cells show each block's name and results.
    const int nameCol = table->GetColumnIndexById(kColName), countCol = table->GetColumnIndexById(11373);
    ASSERT_GE(nameCol, 0);
    ASSERT_GE(countCol, 0);
    std::map<std::string, std::string> shown;
    // Cells are read by row and gathered under the block's name, so the check does not depend on
    // row order.
    for (int row = table->GetFixedRowCount(); row < table->GetRowCount(); ++row)
        if (GridCell* name = table->GetCell(row, nameCol))
            if (GridCell* count = table->GetCell(row, countCol))
                shown[std::string(name->text)] = std::string(count->text);
    // Checked before the values are read, since operator[] would quietly add an empty entry for a
    // missing name.
    ASSERT_EQ(1u, shown.count("钢铁"));
    ASSERT_EQ(1u, shown.count("银行"));
    EXPECT_EQ(2.0, std::atof(shown["钢铁"].c_str()));
    EXPECT_EQ(1.0, std::atof(shown["银行"].c_str()));

    table->Session().EndCalculation();
    // The table goes first, then the shared pointer to the function map, and the map itself last,
    // so nothing is left pointing at destroyed functions.
    table.reset();
    SetSharedNameMaps(nullptr, nullptr);
    DestroyMap(&functions, false);
}

TEST_F(GridBlockReportTest, OnlineTheRefreshRequestsEachMemberOnceAndFilesTheCompleteAnswer)
{
    Rec().online = true;
    Open();
    Refresh();
    ASSERT_EQ(1u, Rec().sent.size());
    const std::vector<uint8_t>& packet = Rec().sent[0];
    // 银行 then 钢铁: 600001, 000001, 600000; 600001 once.
    ASSERT_EQ(8u * 3 + 36, packet.size());
    // The packet is 60 bytes for three keys: the count is at offset 30 and the keys start at 32, 8
    // bytes apart, in the order in which the hot blocks first name them.
    EXPECT_EQ(kBlockQuoteType, ValueAt<uint16_t>(packet.data(), 0));
    EXPECT_EQ(4, packet[3]);
    EXPECT_EQ(table->RequesterId(), ValueAt<uint32_t>(packet.data(), 4));
    EXPECT_EQ(3, ValueAt<uint16_t>(packet.data(), 30));
    EXPECT_EQ(KeyBytes(0x1101, "600001"), std::string(reinterpret_cast<const char*>(packet.data()) + 32, 8));
    EXPECT_EQ(KeyBytes(0x1201, "000001"), std::string(reinterpret_cast<const char*>(packet.data()) + 40, 8));
    EXPECT_EQ(KeyBytes(0x1101, "600000"), std::string(reinterpret_cast<const char*>(packet.data()) + 48, 8));
    EXPECT_TRUE(table->IsWaitingForQuotes());
    ASSERT_NE(nullptr, AnalysisProgressPointer());

    // The records come in a different order from the request, so the quotes must be filed by key
    // and not by position.
    const std::vector<uint8_t> answer =
        Answer({{KeyBytes(0x1101, "600000"), 1010}, {KeyBytes(0x1101, "600001"), 520}, {KeyBytes(0x1201, "000001"), 900}});
    // Another table's answer and a short one are ignored.
    std::vector<uint8_t> foreign = answer;
    PutValue<uint32_t>(foreign.data(), 4, table->RequesterId() + 1);
    EXPECT_EQ(0, Feed(foreign, kCommComplete, static_cast<int>(foreign.size())));
    // Fifteen bytes are less than the 28-byte head, so the packet can't be read even though it is
    // marked complete.
    EXPECT_EQ(0, Feed(std::vector<uint8_t>(answer.begin(), answer.begin() + 15), kCommComplete, 15));
    // A part of a split answer moves the progress; only the whole one fills the map.
    const int before = AnalysisProgressPointer()->GetProgressPermille();
    // Total is twice what has arrived, so the answer counts as half received. The records in it
    // are complete, but none may be filed yet.
    EXPECT_EQ(0, Feed(answer, kCommProgressing, static_cast<int>(answer.size()) * 2));
    EXPECT_GT(AnalysisProgressPointer()->GetProgressPermille(), before);
    EXPECT_TRUE(GetHotBlockList().quotes.empty());
    EXPECT_EQ(1, Feed(answer, kCommComplete, static_cast<int>(answer.size())));
    EXPECT_FALSE(table->IsWaitingForQuotes());
    // Taking the whole answer closes the progress window and clears its shared pointer.
    EXPECT_EQ(nullptr, AnalysisProgressPointer());
    ASSERT_EQ(3u, GetHotBlockList().quotes.size());
    StockKey asked;
    std::memcpy(&asked, KeyBytes(0x1101, "600001").data(), sizeof asked);
    EXPECT_EQ(520, GetHotBlockList().quotes.at(asked)->latestPrice);
    std::vector<uint8_t> log;
    ASSERT_TRUE(ReadWholeFile(GetFolderPath(kFolderSetting) + kBlockQuoteLogName, log));
    // Only the start of the log is compared: the record for 600000 comes first, as in the answer.
    EXPECT_EQ(0, std::memcmp(log.data(), "代码:600000 \t最新价: 1010", std::strlen("代码:600000 \t最新价: 1010")));
    // The page frame is asked to run the calculation.
    MSG msg;
    // The message was posted to the host, so it is still in the queue here. Removing it keeps it
    // from being dispatched later.
    ASSERT_TRUE(::PeekMessageA(&msg, host.GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData),
                               GetRegisteredMessageId(kMsgCompileData), PM_REMOVE));
    EXPECT_EQ(static_cast<WPARAM>(kBlockReportCommand), msg.wParam);
    EXPECT_TRUE(table->Session().IsRunning());
}

TEST_F(GridBlockReportTest, TheQuoteTimeoutHasAFixedIdAndWarns)
{
    Rec().online = true;
    Open();
    Refresh();
    ASSERT_EQ(1u, Rec().sent.size());
    // A timer id made from the object's address must be ignored; the table reacts to the fixed id
    // alone.
    table->OnTimer(reinterpret_cast<UINT_PTR>(table.get()));
    EXPECT_TRUE(Rec().boxes.empty()) << "the table's address is no timer of the table";
    table->OnTimer(kBlockQuoteTimer);
    ASSERT_EQ(1u, Rec().boxes.size());
    EXPECT_EQ("对不起，网络等待超时。请检查网络连接状态！", Rec().boxes[0]);
    EXPECT_EQ(nullptr, AnalysisProgressPointer());
    // The timeout closes the progress window but leaves the request open, so the waiting state and
    // the window's presence are separate things.
    EXPECT_TRUE(table->IsWaitingForQuotes()) << "a late answer is still taken";
}

TEST_F(GridBlockReportTest, ASnapshotOfFiftyNineMinutesIsShownWithoutARequest)
{
    if (EarlyInTheDay(59))
        GTEST_SKIP() << "the snapshot's hour would reach into yesterday";
    Rec().online = true;
    // Must be saved before the refresh, which reads the file. With the extra seconds its age is
    // about 59:05, still under the hour.
    SaveSnapshotMinutesAgo(59);
    Open();
    Refresh();
    EXPECT_TRUE(Rec().sent.empty());
    EXPECT_TRUE(table->IsSnapshotLoaded());
    ASSERT_EQ(1u, table->Snapshot().Entries().size());
    StockEntry* steel = FindStockInMarket1400("钢铁", 2);
    // The stored cells are found through the block's live entry in the index market, not through
    // the copy that was saved.
    const StockCellMap* cells = table->Session().GetResults().FindStockCells(steel);
    ASSERT_NE(nullptr, cells);
    EXPECT_EQ("+2.00", std::string(cells->at(11364).GetText()));
    // The snapshot's rows: the hot group's blocks with their cells.
    EXPECT_EQ((std::vector<std::string>{"银行", "钢铁"}), RowNames());
}

TEST_F(GridBlockReportTest, ASnapshotOfSixtyMinutesAsksForFreshQuotes)
{
    if (EarlyInTheDay(60))
        GTEST_SKIP() << "the snapshot's hour would reach into yesterday";
    Rec().online = true;
    // One minute older than in the test before, about 60:05, and the refresh sends a request. The
    // limit lies between these two ages.
    SaveSnapshotMinutesAgo(60);
    Open();
    Refresh();
    EXPECT_EQ(1u, Rec().sent.size());
}

TEST_F(GridBlockReportTest, OfflineAStaleSnapshotIsStillShownAndRecalculationIsRefused)
{
    if (EarlyInTheDay(120))
        GTEST_SKIP() << "the snapshot's hour would reach into yesterday";
    SaveSnapshotMinutesAgo(120);
    Open();
    Refresh();
    EXPECT_TRUE(Rec().sent.empty());
    // Not usable means too old to take the place of fresh quotes. The entries are still loaded,
    // and offline they are shown for lack of anything newer.
    EXPECT_FALSE(table->Snapshot().IsUsable());
    EXPECT_EQ(1u, table->Snapshot().Entries().size());
    EXPECT_NE(nullptr, table->Session().GetResults().FindStockCells(FindStockInMarket1400("钢铁", 2)));

    // Recalculation needs new quotes, so offline it ends with a message and no request. The
    // refresh itself still finishes, which Refresh checks.
    Refresh(kBlockRecalculate);
    ASSERT_EQ(1u, Rec().boxes.size());
    EXPECT_EQ("对不起，只有在线的情况下才能运行此功能！", Rec().boxes[0]);
    EXPECT_TRUE(Rec().sent.empty());
}

TEST_F(GridBlockReportTest, AStoppedRefreshKeepsTheOldListsAndTheNextRebuildsThem)
{
    Open();
    Refresh();
    ASSERT_EQ(2u, table->GetGroups().size());
    // The address is kept because equal names would not show whether the list was rebuilt; the
    // same object later proves it was left alone.
    const BlockGroup* firstGroup = table->GetGroups()[0].get();
    WriteFile(GetBlockFolder() + "UsrDefblock.def", "[行业]\n钢铁=\n[概念]\n银行=\n");
    WriteFile(GetBlockFolder() + "UsrDefHot.def", "[热门板块定义]\n钢铁=\n");
    // Closed while the groups are read: the thread stops, the old lists stay.
    Rec().hook = [](double fraction) {
        // Closing the progress window is how a refresh is stopped. By 0.70 it has begun its work
        // but has not yet replaced the lists.
        if (fraction >= 0.70)
            CloseAnalysisProgress();
    };
    Refresh();
    ASSERT_EQ(2u, table->GetGroups().size());
    EXPECT_EQ(firstGroup, table->GetGroups()[0].get());
    // Three blocks are listed although two rows are shown: 无指数 is kept as a hot block but has no
    // index entry to show.
    EXPECT_EQ(3u, GetHotBlockList().blocks.size());
    EXPECT_EQ(nullptr, AnalysisProgressPointer());
    Rec().hook = nullptr;
    Refresh();
    // The hot group comes first and the two categories of the new file follow it.
    ASSERT_EQ(3u, table->GetGroups().size());
    EXPECT_EQ("概念", std::string(table->GetGroups()[2]->name));
    EXPECT_EQ(1u, GetHotBlockList().blocks.size());
    EXPECT_EQ((std::vector<std::string>{"钢铁"}), RowNames());

    // Another group: its blocks that are hot.
    table->SetGroupName("行业");
    // The new group shows once the table is restarted; no refresh is needed, because the groups
    // were already read.
    table->Restart();
    EXPECT_EQ((std::vector<std::string>{"钢铁"}), RowNames());
    EXPECT_EQ("股票:行业", std::string(table->GetRangeText()));
}

TEST_F(GridBlockReportTest, RandomDefinitionAndBlockFilesNeitherCrashNorTrap)
{
    Open();
    // The fixed seed makes each run produce the same files, so a failing round can be repeated.
    std::mt19937 random(117);
    const CString blockFolder = GetBlockFolder();
    const char* pieces[] = {"[", "]", "=", "\n", "热门板块定义", "钢铁", "银行", "..\\x", "c:", "*", "行业", "\r\n", "a", ";"};
    for (int round = 0; round < 400; ++round) {
        auto text = [&]() {
            // Every third text starts with a valid hot-block heading, so that the lines after it
            // are read as definitions and not all dropped at the start.
            std::string s = round % 3 == 0 ? "[热门板块定义]\n" : "";
            const int n = static_cast<int>(random() % 30);
            for (int i = 0; i < n; ++i)
                s += pieces[random() % (sizeof pieces / sizeof pieces[0])];
            return s;
        };
        WriteFile(blockFolder + "UsrDefHot.def", text());
        WriteFile(blockFolder + "UsrDefblock.def", text());
        WriteFile(blockFolder + "block.def", text());
        // Odd rounds begin with the right magic and test the reading of keys; even rounds begin
        // with random bytes or an empty file. Up to 39 bytes follow, so the last key is often cut
        // short.
        std::string blk = round % 2 ? Magic() : std::string();
        const int extra = static_cast<int>(random() % 40);
        for (int i = 0; i < extra; ++i)
            blk += static_cast<char>(random());
        WriteFile(blockFolder + "钢铁.blk", blk);
        // The worker's body on this thread, with a plain child window as the progress window
        // (a shown pop-up takes long to go under the virtual display).
        auto* dialog = new CDlgWaitProgress(&AnalysisProgressPointer());
        // The dialog is given the address of the shared pointer and is then stored in it, so the
        // refresh finds a progress window already in place and a close can clear it.
        AnalysisProgressPointer() = dialog;
        ASSERT_TRUE(dialog->CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, host.GetSafeHwnd(), NULL));
        table->RunRefresh();
        // One pass over the queue handles what the refresh posted, without adding a wait to each
        // of the 400 rounds.
        Pump(0);
        // Even when the definitions are nonsense, the hot group exists and stands first.
        ASSERT_FALSE(table->GetGroups().empty());
        EXPECT_EQ(kHotBlockGroup, std::string(table->GetGroups()[0]->name));
        for (const std::string& name : RowNames())
            EXPECT_TRUE(name == "钢铁" || name == "银行") << name;
        Rec().boxes.clear();
    }
}

}  // namespace

// 选择板块类型 runs the block-type choice over the table: its categories come from the user's
// definitions, and the chosen one becomes the table's group; Cancel keeps the group.
TEST_F(GridBlockReportTest, TheGroupChoiceOffersTheUserCategoriesAndTakesTheChosenOne)
{
    // No refresh is run, so the table has no groups yet; the choice has to read the categories
    // from the definition file itself.
    Open();
    // SetUp removed the group choice, so the real one is put back from the saved services for this
    // test.
    GetBlockReportServices().chooseGroup = saved.chooseGroup;
    ASSERT_NE(nullptr, saved.chooseGroup);
    std::vector<std::string> rows;
    ModalDriver::During(
        [&](HWND active) {
            // Control 10158 is the list of the dialog. Until a window with that control is active,
            // the callback returns false and does nothing.
            const HWND list = ::GetDlgItem(active, 10158);
            if (list == NULL)
                return false;
            char caption[64] = {};
            ::GetWindowTextA(active, caption, sizeof caption);
            // The caption goes in first, so one comparison at the end checks the title and the
            // list together.
            rows.push_back(caption);
            const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                char text[64] = {};
                LVITEMA item = {};
                item.iSubItem = 0;
                item.pszText = text;
                item.cchTextMax = sizeof text;
                ::SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
                rows.push_back(text);
            }
            // The mask names the bits to change; without it the list would ignore the new state.
            // Index 1 is the second item, 行业.
            LVITEMA state = {};
            state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            state.state = LVIS_SELECTED | LVIS_FOCUSED;
            ::SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
            ::SendMessageA(list, LVM_SETSELECTIONMARK, 0, 1);
            ::PostMessageA(active, WM_COMMAND, IDOK, 0);
            // IDOK was posted and not sent, so this callback returns before the dialog handles it
            // and closes.
            return true;
        },
        [&] { EXPECT_EQ(1, table->OnReportCommand(kBlockChooseGroup)); });
    EXPECT_EQ((std::vector<std::string>{"板块类型选择", "全部板块股", "行业"}), rows);
    EXPECT_EQ("行业", std::string(table->GetGroupName()));

    // The second round starts with 行业 chosen, so a group that was lost or reset on Cancel would
    // show.
    ModalDriver::During(
        [&](HWND active) {
            if (::GetDlgItem(active, 10158) == NULL)
                return false;
            ::PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&] { table->OnReportCommand(kBlockChooseGroup); });
    EXPECT_EQ("行业", std::string(table->GetGroupName()));
}
