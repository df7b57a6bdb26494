// End to end against the loopback quote server run as a program of its own: the active page
// frame logs in over the real Linkwire.dll, its report page (Shanghai A shares) asks for its
// quotes, and the prices the server pushes each second show in the report's 现价 cells. The
// server is then killed by its process id and started again on its port: the channel comes
// back by itself, the login's home page asks for the page's data again, and the report shows
// the new server's pushes.
#include "tickdesk/frame/tests/LoopbackLoginFixture.h"
#include <cstdio>
#include <map>
#include "commlib/PacketCompression.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "shared/market/tests/QuotePrice.h"
#include "shared/market/tests/QuoteServerProcess.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/pageviews/ViewReport.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/reports/GridTableReport.h"

namespace {

constexpr MarketType kShanghaiA = 0x1101;
constexpr DWORD kServerStart = 60000;

// The newest pushed price of each stock, and when it came.
class PushRecorder : public AnswerSink {
public:
    struct Seen {
        int32_t price = 0;
        ULONGLONG at = 0;
    };
    void Take()
    {
        for (; taken_ < answers.size(); ++taken_) {
            const std::vector<uint8_t>& bytes = answers[taken_].bytes;
            std::vector<uint8_t> packet;
            // The road hands the windows what arrived; deflated answers are opened here.
            if (InflatePacket(bytes.data(), bytes.size(), packet) != InflateResult::Inflated)
                packet = bytes;
            if (packet.size() < 20 || ReadType(packet) != 0x0A01)
                continue;
            ++pushes;
            for (auto& [code, seen] : prices) {
                const int32_t price = PriceIn(packet, KeyOf(code), true);
                if (price > 0 && price != seen.price)
                    seen = {price, GetTickCount64()};
            }
        }
    }
    static StockKey KeyOf(const std::string& code)
    {
        StockKey key{};
        key.type = kShanghaiA;
        key.SetCode(code.c_str());
        return key;
    }
    std::map<std::string, Seen> prices;  // the stocks watched, by code
    int pushes = 0;

private:
    static uint16_t ReadType(const std::vector<uint8_t>& p) { return ValueInside<uint16_t>(p.data(), p.size(), 0); }
    size_t taken_ = 0;
};

class QuoteServerReport : public loopback::LibraryFixture {
protected:
    QuoteServerReport() : loopback::LibraryFixture("行情-本机演示") {}

    void SetUp() override
    {
        ASSERT_TRUE(StartServer(0));
        loopback::LibraryFixture::SetUp();
        BuildColumnDictionary();
    }

    void TearDown() override
    {
        RemoveNotifyWindow(&pushes);
        if (page != nullptr && page->IsWindow())
            page->DestroyWindow();  // deletes the page and its table
        loopback::LibraryFixture::TearDown();
        server.reset();
    }

    uint16_t ServerPort() override { return port; }
    void PollServer() override
    {
        if (server)
            server->Output();  // keeps the server's log pipe from filling
        pushes.Take();
    }

    // quoteserver.exe over its own copy of the demo market, on the port (0: a free one).
    bool StartServer(uint16_t on)
    {
        server = std::make_unique<QuoteServerProcess>();
        std::string folder = data.Path();
        folder.pop_back();  // a backslash before the closing quote would escape it
        if (!server->Start("--accept-any --seed 11 --port " + std::to_string(on) + " --data \"" + folder + "\""))
            return false;
        const uint16_t got = server->WaitForPort(kServerStart);
        EXPECT_NE(got, 0) << server->Output();
        if (got == 0 || (on != 0 && got != on))
            return false;
        port = got;
        return true;
    }

    // The report page as the active page of the frame, as the program shows it.
    void OpenReportPage()
    {
        World().main->MDIActivate(frame);
        page = new CViewReport;
        ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame, 0xE900, nullptr));
        frame->SetActiveView(page);
        page->SendMessage(WM_INITIALUPDATE);
        AddNotifyWindow(&pushes);
        frame->ConnectToServers();
        // The page opens its market once the login brought it, and asks once it may.
        ASSERT_TRUE(Pump([&] { return Table() != nullptr && Table()->GetRowCount() > Table()->GetFixedRowCount(); },
                         20000))
            << "the report never listed the market's stocks";
        table = Table();
        priceColumn = table->LookupColumnIndex(kColPrice);
        ASSERT_GE(priceColumn, 0) << "the report shows 现价";
        const int first = table->GetFixedRowCount();
        for (int row = first; row < first + 3; ++row)
            pushes.prices[Code(row)] = {};
    }

    CGridTableReport* Table() { return page != nullptr ? page->GetReportTable() : nullptr; }

    std::string Code(int row) const
    {
        const StockEntry* stock = table->GetRowStock(row);
        return stock != nullptr ? std::string(stock->key.GetCode().GetString()) : std::string();
    }

    static std::string PriceText(const std::string& code, int32_t price)
    {
        const StockKey key = PushRecorder::KeyOf(code);
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", GetPriceDecimals(&key),
                      static_cast<double>(price) / GetPriceUnit(&key));
        return text;
    }

    // Waits for the next push to change a watched stock's price and checks that its cell
    // shows the pushed price within two seconds of the push.
    void ExpectNextPushShown(const char* when, DWORD wait = 10000)
    {
        std::map<std::string, PushRecorder::Seen> before = pushes.prices;
        auto changed = [&] {
            for (const auto& [code, seen] : pushes.prices)
                if (seen.price != before[code].price)
                    return true;
            return false;
        };
        ASSERT_TRUE(Pump(changed, wait)) << when << ": no push moved a watched stock (" << pushes.pushes
                                          << " pushes)";
        for (int row = table->GetFixedRowCount(); row < table->GetFixedRowCount() + 3; ++row) {
            const PushRecorder::Seen seen = pushes.prices[Code(row)];
            if (seen.price == before[Code(row)].price)
                continue;
            // A later push may move it again: the cell must show the newest one.
            Pump([&] { return CellShowsNewest(row) || GetTickCount64() - pushes.prices[Code(row)].at > 2000; },
                 4000);
            EXPECT_TRUE(CellShowsNewest(row)) << when << ": row " << row << " (" << Code(row) << ") shows "
                                              << table->GetItemText(row, priceColumn).GetString() << ", pushed "
                                              << PriceText(Code(row), pushes.prices[Code(row)].price);
        }
    }

    // The cell's text leads with the sign mark against the previous close.
    bool CellShowsNewest(int row)
    {
        const std::string code = Code(row);
        const std::string cell = table->GetItemText(row, priceColumn).GetString();
        const bool marked = !cell.empty() && (cell[0] == '+' || cell[0] == '-' || cell[0] == ' ');
        return marked && cell.substr(1) == PriceText(code, pushes.prices[code].price);
    }

    MarketTempFolder data;
    std::unique_ptr<QuoteServerProcess> server;
    uint16_t port = 0;
    CViewReport* page = nullptr;
    CGridTableReport* table = nullptr;
    PushRecorder pushes;
    int priceColumn = -1;
};

TEST_F(QuoteServerReport, PushedPricesShowInTheReportAlsoAfterTheServerIsKilledAndStartedAgain)
{
    OpenReportPage();
    if (HasFatalFailure())
        return;
    ExpectNextPushShown("first server");
    ExpectNextPushShown("first server, again");

    const uint16_t onPort = port;
    server->Kill();
    ASSERT_TRUE(StartServer(onPort)) << "the server starts again on its port";
    // The channel's reconnect timer, the login and its initialisation come first.
    ExpectNextPushShown("after the restart", 30000);
}

}  // namespace
