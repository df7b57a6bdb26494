// End to end: a report table inside a page frame asks for the quotes of the rows it shows;
// the request goes through the dispatcher, the frame's request road and the real
// Linkwire.dll to a loopback server playing the quote server, which must receive exactly the
// bytes the table built.
#include "shared/market/tests/LoopbackServer.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "shared/market/Channels.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommLibrary.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/DataInitWorker.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/CommTestSupport.h"
#include "shared/market/tests/InitAnswerBuilder.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/ConnectProgress.h"
#include "tickdesk/frame/LoginReplies.h"
#include "tickdesk/frame/tests/FrameFixture.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/QuoteValueFormat.h"
#include "tickdesk/grid/ZqGridTable.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr DWORD kWait = 10000;
const char kSite[] = "行情-报表回环";

uint16_t U16(const uint8_t* p)
{
    uint16_t v = 0;
    std::memcpy(&v, p, 2);
    return v;
}

// Answers the login with one market and keeps every later request whole (inflated when
// the library deflated it).
class RecordingQuoteServer {
public:
    uint16_t Port() const { return server_.Port(); }
    // Sends an answer to the first client.
    void Answer(const Bytes& packet) { Send(0, packet); }
    int Logins() const { return logins_; }
    const std::vector<Bytes>& Requests() const { return requests_; }

    void Poll()
    {
        server_.Poll();
        for (size_t i = 0; i < server_.Peers().size(); ++i) {
            Bytes& stream = server_.Peers()[i].received;
            for (;;) {
                if (stream.size() >= 4 && std::memcmp(stream.data(), "\0\0\0\0", 4) == 0) {
                    stream.erase(stream.begin(), stream.begin() + 4);
                    continue;
                }
                if (stream.size() < 8 || std::memcmp(stream.data(), "2010", 4) != 0)
                    break;
                uint32_t n = 0;
                std::memcpy(&n, &stream[4], 4);
                if (stream.size() < 8 + n)
                    break;
                Bytes packet(stream.begin() + 8, stream.begin() + 8 + n);
                stream.erase(stream.begin(), stream.begin() + 8 + n);
                Take(i, packet);
            }
        }
    }

private:
    void Take(size_t peer, const Bytes& packet)
    {
        if (packet.size() < 4)
            return;
        if (logins_ == 0) {
            ++logins_;
            Send(peer, Reply());
            return;
        }
        if (U16(packet.data()) != 0x8001) {
            requests_.push_back(packet);
            return;
        }
        uint32_t deflated = 0;
        uint32_t whole = 0;
        ASSERT_GE(packet.size(), 12u);
        std::memcpy(&deflated, &packet[4], 4);
        std::memcpy(&whole, &packet[8], 4);
        ASSERT_LE(deflated, packet.size() - 12);
        ASSERT_GE(whole, 4u);
        ASSERT_LE(whole, 1u << 20);
        Bytes inflated(whole);
        uLongf size = whole;
        ASSERT_EQ(uncompress(inflated.data(), &size, packet.data() + 12, deflated), Z_OK);
        ASSERT_EQ(size, whole);
        requests_.push_back(inflated);
    }

    Bytes Reply() const
    {
        Bytes market = ShanghaiRecord(20261217, {{"600000", "浦发银行", 10000, 500}}).Bytes();
        Bytes reply(sizeof(PacketHeader), 0);
        WriteU16(reply, 0, 0x0102);
        WriteI32(reply, 4, 0x00012345);
        WriteU16(reply, 8, kServerQuotes);
        WriteU16(reply, 16, 1);
        reply.insert(reply.end(), market.begin(), market.end());
        return reply;
    }

    void Send(size_t peer, const Bytes& packet)
    {
        Bytes framed = {'2', '0', '1', '0', 0, 0, 0, 0};
        const uint32_t n = static_cast<uint32_t>(packet.size());
        std::memcpy(&framed[4], &n, 4);
        framed.insert(framed.end(), packet.begin(), packet.end());
        EXPECT_TRUE(server_.SendTo(peer, framed.data(), static_cast<int>(framed.size())));
    }

    LoopbackServer server_;
    int logins_ = 0;
    std::vector<Bytes> requests_;
};

class LoopbackFrame : public CZqChildFrame {
public:
    int AskCommSettings(CommConnection*) override { return 1; }
    void ReportLoginFailure(const CString&) override {}
};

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

class EndToEndReportTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        commIni = CommDataManager::CommIniPath();
        hadCommIni = ::GetFileAttributesA(commIni) != INVALID_FILE_ATTRIBUTES;
        if (hadCommIni) {
            savedCommIni = commIni + ".report-test";
            ::CopyFileA(commIni, savedCommIni, FALSE);
        }
        savedRecord = GetCommSettingsRecord();
        ResetLoginReplyValues();
        ForEachMarket([this](MarketType word, MarketInfo*) {
            marketsBefore.push_back(word);
            return true;
        });
        SetDataInitPollInterval(10);
        CommDataManager& manager = GetCommDataManager();
        manager.CloseAllChannels();
        ASSERT_EQ(CommLibrary::Module(), nullptr);
        const std::string real = ProgramFolderOfTest() + "Linkwire.dll";
        ASSERT_TRUE(::CopyFileA(real.c_str(), library.File("Linkwire.dll").c_str(), FALSE)) << real;
        CommLibrary::SetLibraryFolder(library.Path().c_str());

        CommSiteSettings settings;
        ConnectInfo site = MakeSite(kSite, "127.0.0.1", server.Port());
        settings.WriteSiteRecord(site.siteName, &site, commIni);
        SiteCommonInfo common = {};
        lstrcpyA(common.currentSite[0], kSite);
        common.autoLogin = 1;
        settings.WriteSiteCommonInfo(&common, commIni);
        GetCommSettingsRecord() = common;

        frame = new LoopbackFrame;
        ASSERT_TRUE(frame->Create(NULL, "report loopback", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  CRect(0, 0, 600, 500), World().main));
        ASSERT_EQ(manager.CreateMarketChannels(frame->GetSafeHwnd(), GetCommDataMessage(), 1, 0, 0, 0, 0, 0, 0,
                                               nullptr),
                  1);
        BuildColumnDictionary();
    }

    void TearDown() override
    {
        RemoveNotifyWindow(table);
        if (table != nullptr && table->IsWindow())
            table->DestroyWindow();  // deletes the table
        CommDataManager& manager = GetCommDataManager();
        manager.CloseAllChannels();
        PumpWhile([] { return false; }, 50);
        if (frame != nullptr && frame->IsWindow())
            frame->DestroyWindow();
        CloseConnectProgressWindow();
        SetDataInitPollInterval(1000);
        std::vector<MarketType> added;
        ForEachMarket([&](MarketType word, MarketInfo*) {
            if (std::find(marketsBefore.begin(), marketsBefore.end(), word) == marketsBefore.end())
                added.push_back(word);
            return true;
        });
        for (MarketType word : added)
            RemoveMarketInfo(word);
        CommLibrary::SetLibraryFolder(World().folder->Path().c_str());
        if (hadCommIni) {
            ::CopyFileA(savedCommIni, commIni, FALSE);
            ::DeleteFileA(savedCommIni);
        } else {
            ::DeleteFileA(commIni);
        }
        GetCommSettingsRecord() = savedRecord;
        SetServedKinds(-1, 0);
        ResetLoginReplyValues();
        manager.CreateMarketChannels(World().main->GetSafeHwnd(), GetCommDataMessage(), 1, 1, 1, 1, 1, 1, 0, nullptr);
        CommConnection* quotes = manager.GetCommConnection(kChannelQuotes);
        CommConnection* futures = manager.GetCommConnection(kChannelFutures);
        ASSERT_NE(quotes, nullptr);
        ASSERT_NE(futures, nullptr);
        quotes->SetSessionHandle(kQuotesSession);
        futures->SetSessionHandle(kFuturesSession);
    }

    bool Pump(const std::function<bool()>& done, DWORD timeout = kWait)
    {
        return PumpWhile(
            [&] {
                server.Poll();
                return done();
            },
            timeout);
    }

    RecordingQuoteServer server;
    MarketTempFolder library;
    CString commIni;
    CString savedCommIni;
    bool hadCommIni = false;
    SiteCommonInfo savedRecord = {};
    LoopbackFrame* frame = nullptr;
    CodeNameTable* table = nullptr;
    std::vector<MarketType> marketsBefore;
    std::vector<std::unique_ptr<StockEntry>> stocks;
};

TEST_F(EndToEndReportTable, TheServerReceivesTheTablesRequestWhole)
{
    frame->ConnectToServers();
    ASSERT_TRUE(Pump([&] { return server.Logins() == 1; })) << "no login request reached the server";
    // The initialisation batch goes first; the table's request comes after it.
    Pump([] { return false; }, 300);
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
    expected[3] = 1 << 2;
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
    Pump([] { return false; }, 300);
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
