// A host window, a few markets and helpers that feed answers to the detail tables.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/grid/tests/CompositeParts.h"

// Markets of the detail tests: the trading date is 2024-01-06 everywhere.
constexpr int kDetailMarketDate = 20240106;
// Category types of the fixture. Each one is registered in SetUp under a market whose type is the
// same value with a zero low byte, such as 0x1101 in market 0x1100.
constexpr MarketType kShanghaiA = 0x1101;
constexpr MarketType kHongKong = 0x2101;
constexpr MarketType kFutures = 0x4101;
constexpr MarketType kForex = 0x8101;

inline std::vector<std::vector<uint8_t>>& SentStore()
{
    // A static inside an inline function is one object for the whole program, so the recorder and
    // the tests see the same list in whichever source file they are compiled. It outlives each
    // test, which is why SetUp clears it.
    static std::vector<std::vector<uint8_t>> sent;
    return sent;
}

// What was sent so far, the dispatcher's pending batch included.
inline std::vector<std::vector<uint8_t>>& SentRequests()
{
    // Flushing hands the waiting batch to the installed sender, and RecordSent then appends it to
    // the store. Reading SentStore directly would miss requests that are still waiting.
    FlushPendingRequests();
    return SentStore();
}

// Each request of a composite the dispatcher sends, the push registrations aside.
inline void RecordSent(const void* composite, int length, uint32_t, int)
{
    // The bytes are copied, so the record does not depend on the dispatcher's buffer after the
    // call returns.
    ForEachRequestOfComposite(composite, length, [](const uint8_t* request, size_t size) {
        SentStore().emplace_back(request, request + size);
    });
}

// Base of the detail table tests. SetUp registers four one-stock markets and installs the
// recording sender; a test then opens a table, builds an answer with Head or QuotePush, hands it
// over with Feed and reads the result with CellText.
class DetailTablesTest : public ::testing::Test {
protected:
    // Kept static so that the frame handler, a lambda without captures, can reach the host window
    // of the running test.
    static CWnd*& Host()
    {
        static CWnd* host = nullptr;
        return host;
    }
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        BuildColumnDictionary();
        RegisterMarketInfo(BuildMarket(0x1100, kDetailMarketDate,
                                       {{"A股", kShanghaiA, 1000, 2, {{"600000", "浦发银行", "PFYH", 10000}}}}));
        // The trailing space brings the code to six characters, the length of the other codes
        // here.
        RegisterMarketInfo(BuildMarket(0x2100, kDetailMarketDate,
                                       {{"主板", kHongKong, 1000, 3, {{"00700 ", "腾讯控股", "TXKG", 300000}}}}));
        RegisterMarketInfo(BuildMarket(0x4100, kDetailMarketDate, {{"期货", kFutures, 1, 0, {{"CU0703", "沪铜", "HT", 50000}}}}));
        RegisterMarketInfo(BuildMarket(0x8100, kDetailMarketDate,
                                       {{"外汇", kForex, 10000, 4, {{"USDJPY", "美元日元", "MYRY", 1200000}}}}));
        host.CreateEx(0, nullptr, "detail host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL);
        Host() = &host;
        // SentRequests flushes before the list is cleared, and RecordSent is installed only after
        // the second flush. Requests left from an earlier test therefore can't show up in this
        // one's record.
        SentRequests().clear();
        FlushPendingRequests();
        SetDataRequestSender(RecordSent);
        SetGridActiveFrameHandler([]() -> CWnd* { return Host(); });
    }
    void TearDown() override
    {
        // The handler goes first, while the host still exists. Pending requests are flushed before
        // the sender is taken away, so they go to the recorder and not into the next test.
        SetGridActiveFrameHandler(nullptr);
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
        host.DestroyWindow();
        Host() = nullptr;
        FreeAllMarkets();
    }

    // A table of class T on the stock, created, bound and given its columns.
    template <class T>
    std::unique_ptr<T> Open(MarketType type, const char* code, uint32_t flags = 0, int width = 780, int height = 560)
    {
        auto table = std::make_unique<T>();
        // The unique_ptr owns the table; if the window deleted itself on destruction, it would be
        // deleted twice.
        table->SetAutoDelete(false);
        // The check is not fatal because gtest's ASSERT macros need a function that returns void.
        // After a failure the steps below still run.
        EXPECT_NE(0, table->Create(CRect(0, 0, width, height), &host, 0));
        ChartOpenRequest request = {};
        request.openType = 97;
        request.flags = flags;
        request.key.type = type;
        request.key.SetCode(code);
        table->SetReportRequest(&request);
        table->SetColumns(nullptr);
        return table;
    }

    static StockKey Key(MarketType type, const char* code)
    {
        // Zeroed first because Head and QuotePush copy the key into packets as raw bytes.
        StockKey key = {};
        key.type = type;
        key.SetCode(code);
        return key;
    }

    // An answer head of a type for a requester and stock, carrying the newest sequence.
    static std::vector<uint8_t> Head(uint16_t type, uint32_t requester, const StockKey& key, size_t size)
    {
        // The vector starts zeroed, so fields not written here read as 0. The size must be at
        // least 8 + sizeof key, or the copy below runs past the end.
        std::vector<uint8_t> packet(size);
        WriteU16(packet.data(), type);
        // The sequence is read when the head is built, so build an answer after the request it
        // belongs to.
        packet[2] = AdvanceRequestSequence(0);
        WriteU32(packet.data() + 4, requester);
        std::memcpy(packet.data() + 8, &key, sizeof key);
        return packet;
    }

    // Hands a packet to the table as a completed receive.
    template <class T>
    static int Feed(T& table, const std::vector<uint8_t>& packet)
    {
        return Feed(table, packet.data(), packet.size());
    }
    template <class T>
    static int Feed(T& table, const uint8_t* data, size_t size)
    {
        CommNotify notify = {};
        notify.size = sizeof notify;
        notify.subKind = kCommComplete;
        notify.total = static_cast<int32_t>(size);
        // Done equal to total describes a receive with nothing outstanding, whatever the length. A
        // test can pass a shortened size to present a cut-off packet as complete.
        notify.done = notify.total;
        notify.data = const_cast<uint8_t*>(data);
        return table.OnCommData(&notify);
    }

    // A pushed real-time quote (0x0A01) of one stock: price, the day's volume and amount, bid 1
    // and ask 1 of a share.
    static std::vector<uint8_t> QuotePush(const StockKey& key, int32_t price, int32_t volume, int32_t bid, int32_t ask,
                                          float amount = 0)
    {
        // A 20-byte head and one record of 192 + 112 = 304 bytes. Offsets below count from the
        // record, so the price at 204 is byte 224 of the packet. Bytes not written stay 0.
        std::vector<uint8_t> packet(20 + 192 + 112);
        WriteU16(packet.data(), 0x0A01);
        PutValue<int32_t>(packet.data(), 16, 1);
        uint8_t* record = packet.data() + 20;
        std::memcpy(record, &key, sizeof key);
        PutValue<int16_t>(record, 8, 30);
        PutValue<uint32_t>(record, 12, 1);
        PutValue<int32_t>(record, 204, price);
        PutValue<int32_t>(record, 208, volume);
        PutValue<float>(record, 212, amount);
        PutValue<int32_t>(record, 216, bid);
        PutValue<int32_t>(record, 256, ask);
        return packet;
    }

    static CString CellText(CZqGridCtrl& grid, int row, int columnId)
    {
        // The cast is unchecked: the grid passed in must really be a CZqGridTable.
        auto& table = static_cast<CZqGridTable&>(grid);
        const int col = table.LookupColumnIndex(columnId);
        GridCell* cell = table.GetCell(row, col);
        // The marker keeps a missing cell apart from a cell with empty text.
        return cell != nullptr ? cell->text : CString("<none>");
    }

    // Declared before the host, so the folder is removed after the host object is gone.
    MarketTempFolder folder;
    CWnd host;
};
