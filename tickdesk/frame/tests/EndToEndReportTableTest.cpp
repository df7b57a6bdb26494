// End to end: a report table inside a page frame asks for the quotes of the rows it shows;
// the request goes through the dispatcher, the frame's request road and the real
// Linkwire.dll to a loopback server playing the quote server, which must receive exactly the
// bytes the table built.
#include "tickdesk/frame/tests/LoopbackLoginFixture.h"
#include <memory>
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/QuoteValueFormat.h"
#include "tickdesk/grid/ZqGridTable.h"

namespace {

using loopback::Bytes;

// The columns of a report class: name and code.
class CodeNameTable : public CZqGridTable {
public:
    void SetColumnList(LPCSTR text) override
    {
        CZqGridTable::SetColumnList(text);
        DeleteColumnDescriptors(-1, -1);
        AddColumnById(kColCode);
        AddColumnById(kColName);
        AddColumnById(kColChangePercent);
    }
};

class EndToEndReportTable : public loopback::Fixture {
protected:
    EndToEndReportTable() : loopback::Fixture("行情-报表回环", 0) {}

    void SetUp() override
    {
        loopback::Fixture::SetUp();
        BuildColumnDictionary();
    }

    void TearDown() override
    {
        RemoveNotifyWindow(table);
        if (table != nullptr && table->IsWindow())
            table->DestroyWindow();  // deletes the table
        loopback::Fixture::TearDown();
    }

    CodeNameTable* table = nullptr;
    std::vector<std::unique_ptr<StockEntry>> stocks;
};

TEST_F(EndToEndReportTable, TheServerReceivesTheTablesRequestWhole)
{
    frame->ConnectToServers();
    ASSERT_TRUE(Pump([&] { return server.Logins() == 1; })) << "no login request reached the server";
    // The initialisation batch goes first; the table's request comes after it.
    ASSERT_TRUE(WaitForQuotesBatch()) << "the initialisation batch never arrived";
    const size_t before = server.Requests().size();

    std::vector<StockEntry*> list;
    for (int i = 0; i < 20; ++i) {
        auto stock = std::make_unique<StockEntry>();
        stock->key.type = 0x1101;
        stock->key.SetCode(std::to_string(600100 + i).c_str());
        list.push_back(stock.get());
        stocks.push_back(std::move(stock));
    }
    table = new CodeNameTable;
    ASSERT_NE(table->Create(CRect(0, 0, 500, 900), frame, 0), 0);
    ReportTabSetting setting;
    setting.flags = kInitColumns;
    setting.rows = 1;
    setting.fixedRows = 1;
    ASSERT_EQ(table->InitTable(&setting), 0);
    table->SetRowStocksFromList(list, 20);
    setting.flags = kInitRows;
    ASSERT_EQ(table->InitTable(&setting), 0);
    ASSERT_EQ(table->GetVisibleRowCount(), 20) << "every row on screen";

    table->RequestData(-1);
    const uint8_t sequence = AdvanceRequestSequence(0);
    ASSERT_TRUE(Pump([&] { return server.Requests().size() > before; })) << "the request never arrived";
    Pump([] { return false; }, 200);

    Bytes expected(196, 0);
    expected[0] = 0x01;
    expected[1] = 0x02;
    expected[2] = sequence;
    // byte 3: the flag field only; the composite goes to the quotes kind
    const uint32_t requester = table->RequesterId();
    std::memcpy(&expected[4], &requester, 4);
    std::memcpy(&expected[8], &list[0]->key, 8);
    expected[16] = 21;
    expected[18] = 0x08;
    for (int j = 0; j < 20; ++j)
        std::memcpy(&expected[28 + 8 * j], &list[static_cast<size_t>(j)]->key, 8);
    ASSERT_EQ(server.Requests().size(), before + 1);
    EXPECT_EQ(server.Requests().back(), expected);
}

// The server's quotes come back the same road: through Linkwire, the frame's answer road and
// the list of answer windows to the table, whose rows then show them.
TEST_F(EndToEndReportTable, TheTableShowsTheServersQuotes)
{
    frame->ConnectToServers();
    ASSERT_TRUE(Pump([&] { return server.Logins() == 1; })) << "no login request reached the server";
    ASSERT_TRUE(WaitForQuotesBatch()) << "the initialisation batch never arrived";
    const size_t before = server.Requests().size();

    std::vector<StockEntry*> list;
    for (int i = 0; i < 20; ++i) {
        auto stock = std::make_unique<StockEntry>();
        stock->key.type = 0x1101;
        stock->key.SetCode(std::to_string(600100 + i).c_str());
        stock->previousClose = 10000;
        list.push_back(stock.get());
        stocks.push_back(std::move(stock));
    }
    table = new CodeNameTable;
    ASSERT_NE(table->Create(CRect(0, 0, 500, 900), frame, 0), 0);
    AddNotifyWindow(table);
    ReportTabSetting setting;
    setting.flags = kInitColumns;
    setting.rows = 1;
    setting.fixedRows = 1;
    ASSERT_EQ(table->InitTable(&setting), 0);
    table->SetRowStocksFromList(list, 20);
    setting.flags = kInitRows;
    ASSERT_EQ(table->InitTable(&setting), 0);
    table->RequestData(-1);
    const uint8_t sequence = AdvanceRequestSequence(0);
    ASSERT_TRUE(Pump([&] { return server.Requests().size() > before; })) << "the request never arrived";

    // The local store's shape: 21 keys asked (the heading's zero key first), 20 records
    // packed from +20, the rest of (21 + 1) x 456 + 20 bytes zero.
    Bytes answer((21 + 1) * 456 + 20, 0);
    WriteU16(answer, 0, 0x0201);
    answer[2] = sequence;
    const uint32_t requester = table->RequesterId();
    std::memcpy(&answer[4], &requester, 4);
    std::memcpy(&answer[8], &list[0]->key, 8);
    WriteU16(answer, 16, 21);
    for (int i = 0; i < 20; ++i) {
        uint8_t* record = &answer[20 + 304 * static_cast<size_t>(i)];
        std::memcpy(record, &list[static_cast<size_t>(i)]->key, 8);
        const int32_t last = 10000 + 100 * (i + 1);
        std::memcpy(record + 192 + 12, &last, 4);
    }
    server.Answer(answer);
    const int col = table->LookupColumnIndex(kColChangePercent);
    ASSERT_GE(col, 0);
    ASSERT_TRUE(Pump([&] { return !table->GetItemText(20, col).IsEmpty(); })) << "the answer never filled the rows";
    for (int i = 0; i < 20; ++i) {
        char expected[64];
        const StockEntry* stock = list[static_cast<size_t>(i)];
        FormatQuoteValueWide(100 * (i + 1) * 100, 0, stock->previousClose, GetPriceDecimals(&stock->key), expected,
                             sizeof expected, 0);
        EXPECT_STREQ(table->GetItemText(i + 1, col), expected) << i;
    }
}

}  // namespace
