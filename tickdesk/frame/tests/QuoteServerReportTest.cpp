// End to end against the loopback quote server run as a program of its own: the active page
// frame logs in over the real Linkwire.dll, its report page (Shanghai A shares) asks for its
// quotes, and the prices the server pushes each second show in the report's 现价 cells. The
// server is then killed by its process id and started again on its port: the channel comes
// back by itself, the login's home page asks for the page's data again, and the report shows
// the new server's pushes.
#include "tickdesk/frame/tests/QuoteServerProgramFixture.h"
#include <algorithm>
#include <cstdio>
#include <map>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/objects/ZqDrawObj.h"
#include "chartlib/quotepanels/DrawRIndexInfo.h"
#include "chartlib/quotepanels/DrawRStockInfo.h"
#include "chartlib/quotepanels/DrawRTickDetail.h"
#include "chartlib/settings/MainDataObject.h"
#include "commlib/PacketCompression.h"
#include "datastore/BarRequest.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/pageviews/ZqBaseView.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "shared/market/tests/QuotePrice.h"
#include "shared/market/tests/QuoteServerProcess.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewDetail.h"
#include "tickdesk/pageviews/ViewReport.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/reports/GridMajorIndexDetail.h"
#include "tickdesk/reports/GridTableReport.h"

namespace {

constexpr MarketType kShanghaiA = 0x1101;
constexpr DWORD kServerStart = 180000;  // its first start writes a demo market; slow on a loaded machine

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
            const std::vector<uint8_t> packet = loopback::OpenedPacket(bytes.data(), bytes.size());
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

// A chart object of a page: it asks for its stock's day bars and takes the answers to its
// own request and the pushes that carry its stock.
class BarsObject : public CZqDrawObj {
public:
    int OnUpdate(void* data, CZqView*) override
    {
        const std::vector<uint8_t> packet = loopback::OpenedNotice(data);
        if (packet.empty())
            return 0;
        if (IsAnswerSequenceChecked() != 0 && IsAnswerForCurrentRequest(packet.data()) == 0) {
            ++dropped;
            return 0;
        }
        const uint16_t type = ValueInside<uint16_t>(packet.data(), packet.size(), 0);
        if (type == 0x0402 && IsTargetOf(packet.data()) != 0)
            bars.push_back(packet);
        if (type == 0x0A01 && PriceIn(packet, stock->key, true) > 0)
            pushed.push_back(PriceIn(packet, stock->key, true));
        return 0;
    }
    void RequestData() override
    {
        DispatchArgs args(AdvanceRequestSequence(1), 0);
        auto* p = new uint8_t[44]();
        WriteU16(p, 0x0402);
        p[2] = static_cast<uint8_t>(args.sequence);
        p[3] = 1 << 2;
        std::memcpy(p + 4, &id, 4);  // the requester word: the object's id
        std::memcpy(p + 8, &stock->key, 8);
        WriteU16(p + 16, 3);
        BarRequest body{};
        body.multiplier = 1;
        body.count = 30;
        body.kind = 16;
        body.key = stock->key;
        std::memcpy(p + kBarRequestOffset, &body, sizeof body);
        args.AddPacket(p, 44);
        args.stocks = {stock};
        DispatchDataRequests(args);
    }
    std::vector<std::vector<uint8_t>> bars;
    std::vector<int32_t> pushed;
    int dropped = 0;
};

// A base view that counts the repaints its objects ask for.
class CountingView : public CZqBaseView {
public:
    void InvalidateObject(CZqBase* object) override
    {
        ++repaints;
        CZqBaseView::InvalidateObject(object);
    }
    int repaints = 0;
};

// The panel's cells: "成交" and the five asks above the five bids, less the colour mark.
constexpr int kPanelLastCell = 11;
constexpr int kPanelFirstAskCell = 1;
constexpr int kPanelLastBidCell = 10;

CString CellOf(const CDrawRTable& panel, int index)
{
    CString text;
    panel.GetCellText(index, text);
    return text;
}

std::string PanelCell(const CDrawRTable& panel, int index)
{
    CString text;
    panel.GetCellText(index, text);
    const std::string cell = text.GetString();
    return cell.empty() ? cell : cell.substr(1);
}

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
    bool StartServer(uint16_t on, const std::string& more = "")
    {
        server = std::make_unique<QuoteServerProcess>();
        std::string folder = data.Path();
        folder.pop_back();  // a backslash before the closing quote would escape it
        if (!server->Start("--accept-any --seed 11 --port " + std::to_string(on) + " --data \"" + folder + "\"" + more))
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

    // A shown base view as the active frame's page, logged in with the key's market loaded;
    // null after a failure.
    CountingView* OpenPanelView(MainDataObject& dataObject, const StockKey& key)
    {
        World().main->MDIActivate(frame);
        World().main->ShowWindow(SW_SHOWNA);
        frame->ShowWindow(SW_SHOWNA);
        auto* view = new CountingView;
        if (!view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 560), frame, 0xE900, nullptr)) {
            ADD_FAILURE() << "the view was not made";
            return nullptr;
        }
        frame->SetActiveView(view);
        if (view->GetDataObject() == nullptr)
            view->SetDataObject(&dataObject);
        AddNotifyWindow(&pushes);
        frame->ConnectToServers();
        if (!Pump([&] { return FindStock(&key, false) != nullptr; }, 20000)) {
            ADD_FAILURE() << "the login never brought the market";
            return nullptr;
        }
        Pump([] { return false; }, 500);
        return view;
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

// The server comes back with its markets made anew (new check words): the login's markets
// replace the tables' and the report shows the new server's pushes in the same rows.
TEST_F(QuoteServerReport, PushedPricesShowInTheSameRowsAfterTheServerComesBackWithNewCheckWords)
{
    OpenReportPage();
    if (HasFatalFailure())
        return;
    ExpectNextPushShown("first server");
    std::vector<std::string> codes;
    for (int row = table->GetFixedRowCount(); row < table->GetFixedRowCount() + 3; ++row)
        codes.push_back(Code(row));

    const uint16_t onPort = port;
    server->Kill();
    ASSERT_TRUE(StartServer(onPort, " --check-word 23130")) << "the server starts again on its port";
    ExpectNextPushShown("after the restart", 30000);
    for (int row = table->GetFixedRowCount(); row < table->GetFixedRowCount() + 3; ++row)
        EXPECT_EQ(codes[static_cast<size_t>(row - table->GetFixedRowCount())], Code(row)) << "row " << row;
}

// A chart page's object asks through the real road: one composite holds its bar request
// and the registration of its stock; the answer of the current request reaches it, one of
// the previous request does not, and the server's pushes of its stock follow.
TEST_F(QuoteServerReport, AChartObjectsBatchIsOneCompositeAndItsAnswersAndPushesReachIt)
{
    World().main->MDIActivate(frame);
    auto* view = new CZqBaseView;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), frame, 0xE900, nullptr));
    frame->SetActiveView(view);
    auto* object = new BarsObject;
    view->m_objects.AddTail(object);  // the view deletes it
    frame->ConnectToServers();
    StockKey key{};
    key.type = kShanghaiA;
    key.SetCode("600000");
    ASSERT_TRUE(Pump([&] { return FindStock(&key, false) != nullptr; }, 20000)) << "the login never brought the market";
    object->SetStockRecord(FindStock(&key, false));
    Pump([] { return false; }, 500);

    object->RequestData();
    const uint8_t first = AdvanceRequestSequence(0);
    ASSERT_TRUE(Pump([&] { return !object->bars.empty(); }, 10000)) << server->Output();
    EXPECT_EQ(object->bars.front()[2], first);
    EXPECT_GT(ValueInside<int32_t>(object->bars.front().data(), object->bars.front().size(), 16), 0) << "bars came";
    const std::string log = server->Output();
    EXPECT_NE(log.find(" composite: 0x0402 0x0A01x5 0x0A0A"), std::string::npos) << log;

    // A newer request: the old answer, handed again, is dropped; the new one is taken.
    const std::vector<uint8_t> old = object->bars.front();
    object->RequestData();
    CommNotify record{};
    record.event = 4;
    record.data = old.data();
    record.done = record.total = static_cast<int32_t>(old.size());
    const int droppedBefore = object->dropped;
    view->SendMessage(GetCommDataMessage(), 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(object->dropped, droppedBefore + 1);
    ASSERT_TRUE(Pump([&] { return object->bars.size() >= 2; }, 10000));
    EXPECT_EQ(object->bars.back()[2], AdvanceRequestSequence(0));

    // The server pushes the registered stock after its next move.
    ASSERT_TRUE(Pump([&] { return !object->pushed.empty(); }, 10000)) << "no push carried the chart's stock";
    view->DestroyWindow();
}


// The stock quote panel of a chart page: its request goes through the dispatcher and the
// page frame to the server, the answer fills the last price and the five levels, and the
// server's next push of the share moves the last price and repaints the panel.
TEST_F(QuoteServerReport, TheStockPanelIsFilledByTheServersAnswerAndMovesWithItsPushes)
{
    World().main->MDIActivate(frame);
    // A panel of a hidden page asks no repaint: the page is shown, as the program shows it.
    World().main->ShowWindow(SW_SHOWNA);
    frame->ShowWindow(SW_SHOWNA);
    auto* view = new CountingView;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 560), frame, 0xE900, nullptr));
    frame->SetActiveView(view);
    ASSERT_TRUE(view->IsWindowVisible());
    MainDataObject data;
    if (view->GetDataObject() == nullptr)
        view->SetDataObject(&data);
    AddNotifyWindow(&pushes);
    frame->ConnectToServers();
    const StockKey key = PushRecorder::KeyOf("600000");
    ASSERT_TRUE(Pump([&] { return FindStock(&key, false) != nullptr; }, 20000)) << "the login never brought the market";
    pushes.prices["600000"] = {};
    Pump([] { return false; }, 500);

    auto* panel = new CDrawRStockInfo(nullptr, kStockInfoStock);
    view->m_objects.AddTail(panel);  // the view deletes it
    panel->SetHost(view);
    ASSERT_EQ(1, panel->BuildRows(view));
    panel->SetStocks(FindStock(&key, false), 1, view);
    CRect area(0, 0, 300, 560);
    panel->SetBounds(&area, view);

    DispatchArgs batch(AdvanceRequestSequence(1), 0);
    int16_t length = 0;
    uint8_t* request = panel->BuildRequest(0, batch.sequence, &length, 0, 0, 0, 0);
    ASSERT_NE(nullptr, request);
    ASSERT_EQ(28, length);
    batch.AddPacket(request, length);
    batch.stocks = {panel->GetStockRecord()};
    DispatchDataRequests(batch);

    ASSERT_TRUE(Pump([&] { return !PanelCell(*panel, kPanelLastCell).empty(); }, 10000))
        << "the answer never filled 成交: " << server->Output();
    std::string log;
    Pump([&] { return (log += server->Output()).find("0x0201") != std::string::npos; }, 5000);
    EXPECT_NE(log.find(" composite: 0x0201"), std::string::npos) << log;

    // The answer's last price of the share, from the server's store, is the panel's 成交.
    // The recorder hears the answer after the panel took it: wait for it there too.
    int32_t answered = 0;
    Pump([&] {
        for (const ReceivedAnswer& answer : pushes.answers) {
            const std::vector<uint8_t> packet = loopback::OpenedPacket(answer.bytes.data(), answer.bytes.size());
            if (packet.size() >= 20 && ValueInside<uint16_t>(packet.data(), packet.size(), 0) == 0x0201)
                answered = PriceIn(packet, key);
        }
        return answered > 0;
    }, 10000);
    ASSERT_GT(answered, 0) << "no 0x0201 answer carried the share";
    const std::string afterAnswer = PanelCell(*panel, kPanelLastCell);
    if (pushes.prices["600000"].price == 0)
        EXPECT_EQ(PriceText("600000", answered), afterAnswer);
    for (int cell = kPanelFirstAskCell; cell <= kPanelLastBidCell; ++cell) {
        const std::string level = PanelCell(*panel, cell);
        EXPECT_FALSE(level.empty()) << "level " << cell;
        EXPECT_NE(std::string::npos, level.find_first_of("123456789")) << "level " << cell << ": " << level;
    }

    // The next push of a new price moves 成交 and repaints the panel.
    const int32_t before = pushes.prices["600000"].price != 0 ? pushes.prices["600000"].price : answered;
    const int repaints = view->repaints;
    ASSERT_TRUE(Pump([&] { return pushes.prices["600000"].price != 0 && pushes.prices["600000"].price != before; },
                     20000))
        << "no push moved the share";
    Pump([&] { return PanelCell(*panel, kPanelLastCell) == PriceText("600000", pushes.prices["600000"].price); },
         4000);
    EXPECT_EQ(PriceText("600000", pushes.prices["600000"].price), PanelCell(*panel, kPanelLastCell));
    EXPECT_GT(view->repaints, repaints);
    view->DestroyWindow();
    World().main->ShowWindow(SW_HIDE);
}

// The index page's panels: the index panel and the list of the exchange's other indexes ask
// in one batch; the server's store answers both and its pushes move the composite's 成交.
TEST_F(QuoteServerReport, TheIndexPanelAndTheIndexListFillFromTheServerAndMoveWithItsPushes)
{
    StockKey key{};
    key.type = 0x1100;
    key.SetCode("1A0001");
    MainDataObject data;
    CountingView* view = OpenPanelView(data, key);
    ASSERT_NE(nullptr, view);

    auto* panel = new CDrawRIndexInfo(nullptr);
    view->m_objects.AddTail(panel);  // the view deletes them
    panel->SetHost(view);
    ASSERT_EQ(1, panel->BuildRows(view));
    panel->SetStocks(FindStock(&key, false), 1, view);
    CRect top(0, 0, 300, 300);
    panel->SetBounds(&top, view);
    auto* list = new CDrawRTickDetail(nullptr);
    view->m_objects.AddTail(list);
    list->SetHost(view);
    list->SetListKind(view, kTickListIndexes);
    list->SetStocks(FindStock(&key, false), 1, view);
    CRect bottom(0, 300, 300, 560);
    list->SetBounds(&bottom, view);

    DispatchArgs batch(AdvanceRequestSequence(1), 0);
    for (CDrawRTable* table : {static_cast<CDrawRTable*>(panel), static_cast<CDrawRTable*>(list)}) {
        int16_t length = 0;
        uint8_t* request = table->BuildRequest(nullptr, static_cast<uint8_t>(batch.sequence), &length);
        ASSERT_NE(nullptr, request);
        batch.AddPacket(request, length);
        batch.stocks.push_back(table->GetStockRecord());
    }
    EXPECT_EQ(20 + 8 * 4, batch.lengths[1]) << "the four other indexes of the exchange";
    DispatchDataRequests(batch);

    ASSERT_TRUE(Pump([&] { return !PanelCell(*panel, 0).empty() && list->filledRows >= 4; }, 10000))
        << "成交 and the index rows never filled: " << server->Output();
    std::string log;
    Pump([&] { return (log += server->Output()).find("0x0201") != std::string::npos; }, 5000);
    EXPECT_NE(log.find("0x0201"), std::string::npos) << log;
    EXPECT_NE(std::string::npos, PanelCell(*panel, 0).find_first_of("123456789")) << PanelCell(*panel, 0);
    const std::string rising = static_cast<const char*>(CellOf(*panel, 19));
    const std::string falling = static_cast<const char*>(CellOf(*panel, 21));
    EXPECT_FALSE(rising.empty());
    EXPECT_FALSE(falling.empty());
    EXPECT_TRUE(rising != " -- " || falling != " -- ") << "the store's index carries its counts";
    for (int row = 0; row < list->filledRows; ++row)
        EXPECT_NE(std::string::npos, PanelCell(*list, row * list->columns + 1).find_first_of("123456789")) << row;

    // The server's walk moves the composite: a push changes 成交 and repaints.
    const std::string before = PanelCell(*panel, 0);
    const int repaints = view->repaints;
    EXPECT_TRUE(Pump([&] { return PanelCell(*panel, 0) != before; }, 20000)) << "no push moved 成交";
    EXPECT_GT(view->repaints, repaints);
    view->DestroyWindow();
    World().main->ShowWindow(SW_HIDE);
}

// The trades under a share's panel: the day's ticks (0x0601) come from the server's store,
// in time order with the newest at the bottom.
TEST_F(QuoteServerReport, TheTickListShowsTheDaysTradesFromTheServersStore)
{
    const StockKey key = PushRecorder::KeyOf("600000");
    MainDataObject data;
    CountingView* view = OpenPanelView(data, key);
    ASSERT_NE(nullptr, view);

    auto* list = new CDrawRTickDetail(nullptr);
    view->m_objects.AddTail(list);  // the view deletes it
    list->SetHost(view);
    list->SetListKind(view, 0);
    list->SetStocks(FindStock(&key, false), 1, view);
    CRect area(0, 0, 300, 400);
    list->SetBounds(&area, view);

    DispatchArgs batch(AdvanceRequestSequence(1), 0);
    int16_t length = 0;
    uint8_t* ticks = list->BuildTickRequest(static_cast<uint8_t>(batch.sequence), &length);
    ASSERT_NE(nullptr, ticks);
    batch.AddPacket(ticks, length);
    batch.stocks = {list->GetStockRecord()};
    DispatchDataRequests(batch);

    ASSERT_TRUE(Pump([&] { return list->filledRows > 2; }, 10000)) << "the day's ticks never came: " << server->Output();
    const int rows = list->filledRows;
    for (int row = 0; row < rows; ++row) {
        const std::string time = static_cast<const char*>(CellOf(*list, row * list->columns));
        ASSERT_EQ(8u, time.size()) << row << ": " << time;
        EXPECT_EQ(':', time[2]);
        EXPECT_NE(std::string::npos, PanelCell(*list, row * list->columns + 1).find_first_of("123456789")) << row;
        const std::string volume = static_cast<const char*>(CellOf(*list, row * list->columns + 2));
        ASSERT_FALSE(volume.empty()) << row;
        EXPECT_NE(std::string::npos, std::string("+- ").find(volume[0])) << "bought, sold or between: " << volume;
        EXPECT_NE(std::string::npos, volume.find_first_of("123456789")) << row;
        if (row > 0) {
            EXPECT_LE(static_cast<const char*>(CellOf(*list, (row - 1) * list->columns)), time) << row;
        }
    }
    EXPECT_EQ(std::max(0, rows - list->rowsPerGroup), list->firstRow) << "the newest row is the last visible";
    // Pushes are not looked at here: the demo server walks its prices after the close too,
    // with minute 241, outside the sessions, which a tick list does not show.
    view->DestroyWindow();
    World().main->ShowWindow(SW_HIDE);
}

// The index minute table of the detail page over the server: its one 0x0605 request for
// 1A0001 brings the day's minutes from the server's store through the frame's road. The
// minutes run in time order to 15:00, shown on the last page, each interval is the difference
// of two cumulative volumes, and open type 103 keeps every fifth minute and the day's last.
TEST_F(QuoteServerReport, TheIndexMinuteTableListsTheDaysMinutesFromTheServersStore)
{
    StockKey key{};
    key.type = 0x1100;
    key.SetCode("1A0001");
    World().main->MDIActivate(frame);
    auto* page = new CViewDetail;
    ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 500), frame, 0xE900, nullptr));
    frame->SetActiveView(page);
    page->SendMessage(WM_INITIALUPDATE);
    frame->ConnectToServers();
    ASSERT_TRUE(Pump([&] { return FindStock(&key, false) != nullptr; }, 20000)) << "the login never brought the market";
    Pump([] { return false; }, 500);
    const StockEntry* index = FindStock(&key, false);
    std::map<int, std::vector<IndexMinuteRecord>> byType;
    for (int openType : {kOpenIndexMinuteDetail, kOpenIndexFiveMinuteDetail}) {
        SCOPED_TRACE(openType);
        ChartOpenRequest request;
        request.openType = openType;
        request.key = key;
        ASSERT_TRUE(page->ShowDetail(request));
        auto* table = dynamic_cast<CGridMajorIndexDetail*>(page->GetDetailTable());
        ASSERT_NE(nullptr, table) << "the detail page shows another table";
        ASSERT_TRUE(Pump([&] { return !table->GetMinutes().empty(); }, 10000))
            << "the day's minutes never came: " << server->Output();
        const std::vector<IndexMinuteRecord> minutes = table->GetMinutes();
        // The records are packed: their fields are copied out before they are compared.
        const int last = minutes.back().minute;
        EXPECT_EQ(240, last) << "the demo day's last minute";
        const int bottom = table->GetRowCount() - 1;
        EXPECT_EQ("15:00", std::string(table->GetItemText(bottom, 0))) << "the last page ends with the newest minute";
        const int32_t close = index->previousClose;
        int previousMinute = -1;
        uint32_t before = 0;
        for (size_t i = 0; i < minutes.size(); ++i) {
            const int32_t value = minutes[i].value;
            const auto volume = static_cast<uint32_t>(minutes[i].volume);
            const auto interval = static_cast<uint32_t>(minutes[i].intervalVolume);
            const int minute = minutes[i].minute;
            EXPECT_GT(value, close - close / 10) << i;
            EXPECT_LT(value, close + close / 10) << i;
            EXPECT_EQ(interval, volume - before) << i;
            EXPECT_GT(minute, previousMinute) << i;
            EXPECT_GE(volume, before) << i;
            if (openType == kOpenIndexFiveMinuteDetail && i + 1 < minutes.size()) {
                EXPECT_EQ(0, minute % 5) << i;
            }
            previousMinute = minute;
            before = volume;
        }
        byType[openType] = minutes;
    }
    const auto& all = byType[kOpenIndexMinuteDetail];
    const auto& five = byType[kOpenIndexFiveMinuteDetail];
    ASSERT_FALSE(all.empty());
    ASSERT_FALSE(five.empty());
    EXPECT_GT(all.size(), 100u) << "a whole demo day";
    const int allLast = all.back().minute;
    const int fiveLast = five.back().minute;
    const int32_t allVolume = all.back().volume;
    const int32_t fiveVolume = five.back().volume;
    EXPECT_EQ(allLast, fiveLast) << "the five-minute list keeps the day's last minute";
    EXPECT_EQ(allVolume, fiveVolume);
    page->DestroyWindow();
}

// The report's table window reads its tabs from ReportTab.ini; a click on another market's tab
// re-targets the same grid at that market while the page is logged in to the server.
TEST_F(QuoteServerReport, ATabSwitchShowsTheNewMarketsRowsInTheSameGrid)
{
    const std::string ini = std::string(GetFolderPath(kFolderSetting)) + "ReportTab.ini";
    FILE* file = std::fopen(ini.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const char tabs[] = "[1000]\r\nA股=82;100;1101\r\n深A=82;100;1201\r\n";
    std::fwrite(tabs, 1, sizeof tabs - 1, file);
    std::fclose(file);
    OpenReportPage();
    ::DeleteFileA(ini.c_str());
    if (HasFatalFailure())
        return;
    CTableBaseWnd* window = page->GetTableSlot(CViewCutPage::kSecondReportSlot);
    ASSERT_NE(window, nullptr);
    CVelCoolTab& strip = window->GetTabStrip();
    const int index = strip.FindItemByText("深A");
    ASSERT_GE(index, 0) << "the tabs of ReportTab.ini";
    strip.SetCurSel(index, TRUE);
    TabNotify notice{-1, &strip};
    SendInProcess(window->GetSafeHwnd(), GetRegisteredMessageId(kMsgTabChangeActive), static_cast<WPARAM>(index),
                  reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(window->GetGridTable(), table) << "the same grid";
    EXPECT_EQ(table->GetReportRequest().stock.type, 0x1201);
    const StockEntry* first = table->GetRowStock(table->GetFixedRowCount());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->key.type & 0xFFF0, 0x1200) << "the rows are the new market's";
}

}  // namespace
