// A report table window taking "VEL Comm Data" answers: only from senders of this process,
// rows filled through the answer reader, and the repaint timer of pushed updates.
#include "GridTableFixtures.h"
#include <random>
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/tests/GuardedBuffer.h"
#include "shared/market/CommNotify.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/grid/QuoteValueFormat.h"
#include "tickdesk/grid/tests/QuoteRecordBuilder.h"

namespace {

class TableAnswersTest : public GridTableTest {
protected:
    LRESULT Send(const std::vector<uint8_t>& packet, bool inProcess = true, const uint8_t* placed = nullptr)
    {
        CommNotify notify{};
        notify.size = sizeof notify;
        notify.event = kCommLoggedIn;
        notify.subKind = kCommComplete;
        notify.total = static_cast<int32_t>(packet.size());
        notify.data = placed != nullptr ? placed : packet.data();
        const UINT message = ::RegisterWindowMessageA("VEL Comm Data");
        const LPARAM lParam = reinterpret_cast<LPARAM>(&notify);
        return inProcess ? AfxSendInProcess(table.m_hWnd, message, 0, lParam)
                         : ::SendMessageA(table.m_hWnd, message, 0, lParam);
    }
    std::vector<uint8_t> Answer(uint16_t type, const StockEntry* stock, int32_t last)
    {
        auto packet = AnswerHead(type, AdvanceRequestSequence(0), table.RequesterId(), stock->key, 1);
        Append(packet, QuoteRecordBuilder(stock->key).Market(12, last).Bytes());
        return packet;
    }
    std::string Price(const StockEntry* stock, int32_t last)
    {
        char text[64];
        FormatQuoteValueInt(last, stock->previousClose, GetPriceUnit(&stock->key), GetPriceDecimals(&stock->key),
                            text, sizeof text, 0);
        return text;
    }
    std::string CellText(int row, int id)
    {
        return std::string(static_cast<LPCSTR>(table.GetItemText(row, table.LookupColumnIndex(id))));
    }
};

TEST_F(TableAnswersTest, StockListAnswerFillsTheRowOfItsStock)
{
    const std::vector<StockEntry*> list = MakeStocks(3);
    Open("10047,10058,10049", list);
    ShowRows(3);
    Send(Answer(0x0201, list[1], 12340));
    EXPECT_EQ(CellText(2, 10049), Price(list[1], 12340));
    EXPECT_EQ(CellText(1, 10049), "");

    // The same record from a sender the process does not know: the address is not read.
    Send(Answer(0x0201, list[0], 5000), false);
    EXPECT_EQ(CellText(1, 10049), "");
    // Another requester's answer is not this table's.
    auto other = Answer(0x0201, list[0], 5000);
    other[4] ^= 0xFF;
    Send(other);
    EXPECT_EQ(CellText(1, 10049), "");
}

TEST_F(TableAnswersTest, SecondPushKillsTheRepaintTimer)
{
    const std::vector<StockEntry*> list = MakeStocks(2);
    Open("10047,10058,10049", list);
    ShowRows(2);
    auto push = AnswerHead(0x0A01, 0, 0, list[0]->key, 1);
    Append(push, QuoteRecordBuilder(list[0]->key).Market(12, 1000).Bytes());
    Send(push);
    EXPECT_EQ(CellText(1, 10049), Price(list[0], 1000));
    EXPECT_NE(table.GetRepaintTimer(), 0u);
    Send(push);
    EXPECT_EQ(table.GetRepaintTimer(), 0u);
    EXPECT_FALSE(::KillTimer(table.m_hWnd, kReportRepaintTimer));  // not left running
}

TEST_F(TableAnswersTest, ColumnWidthsByIdAndIndex)
{
    Open("10047,10058,10049", MakeStocks(2));
    const int col = table.LookupColumnIndex(10049);
    EXPECT_EQ(table.SetColumnWidths(10049, 10, 3, FALSE), 1);
    const int ten = table.GetColumnWidth(col);
    EXPECT_EQ(table.SetColumnWidths(col, 20, 3, TRUE), 1);
    const int twenty = table.GetColumnWidth(col);
    EXPECT_GT(twenty, ten);
    EXPECT_EQ(table.SetColumnWidths(10050, 10, 0, FALSE), -2);  // no column shows the id
    EXPECT_EQ(table.SetColumnWidths(99, 10, 0, TRUE), 0);       // past the columns

    // A long text asks for its room; the answer's end settles it into the column.
    table.RequestColumnWidth(col, 30);
    table.CalcAllColumnWidths();
    EXPECT_GT(table.GetColumnWidth(col), twenty);
}

// Random answers of every type through the table's own handlers, each ending before an
// inaccessible page: nothing is read past the bytes received.
TEST_F(TableAnswersTest, RandomAnswersStayInsideTheirBytes)
{
    const std::vector<StockEntry*> list = MakeStocks(4);
    Open("10047,10058,10049,10057,10060,10071,10104,10191,10216,10250,10248,10138,10128,10204,10228", list);
    ShowRows(4);
    const uint16_t types[] = {0x0201, 0x0203, 0x0A01, 0x0AAA, 0x0B07, 0x0B0C, 0x0509, 0x0901, 0x0606, 0x0207};
    GuardedBuffer guarded;
    std::mt19937 random(1217);
    for (int round = 0; round < 600; ++round) {
        const uint16_t type = types[random() % (sizeof types / sizeof types[0])];
        auto packet = AnswerHead(type, AdvanceRequestSequence(0), table.RequesterId(), list[random() % 4]->key,
                                 static_cast<int16_t>(random() % 8), static_cast<uint16_t>(random()));
        if (type == 0x0509)
            packet[16] = static_cast<uint8_t>(100 + random() % 9);
        const int records = static_cast<int>(random() % 5);
        for (int i = 0; i < records; ++i) {
            QuoteRecordBuilder record(list[random() % 4]->key);
            for (int offset = 8; offset < 192 + record.MarketSize(); offset += 4)
                record.Common(offset, static_cast<int32_t>(random()));
            Append(packet, record.Bytes());
        }
        packet.resize(random() % (packet.size() + 1 + 200), static_cast<uint8_t>(random()));
        if (packet.size() > 20 && random() % 3 == 0)
            packet[16 + random() % 4] = static_cast<uint8_t>(random());
        Send(packet, true, guarded.Place(packet.data(), packet.size()));
    }
    EXPECT_EQ(table.GetRowCount(), 5);  // the rows stay bound as they were
}

}  // namespace
