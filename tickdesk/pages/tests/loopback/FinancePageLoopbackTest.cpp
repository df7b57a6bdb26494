// End to end: the finance chart page in a page frame logged in over the real Linkwire.dll to
// quoteserver.exe, run as a program of its own over its demo market. The page's one 0x0802
// request goes out through the frame, the server's answer comes back over the socket and the
// frame's road, and the three figures draw the server's reports as bars.
#include "tickdesk/frame/tests/QuoteServerProgramFixture.h"
#include <cstring>
#include <string>
#include <memory>
#include <vector>
#include "chartlib/objects/ZqGraphicFinanceFigure.h"
#include "platform/classlib/tests/MemoryPixels.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pages/FinanceReport.h"
#include "tickdesk/pages/ZqGraphicFinanceView.h"
#include "tools/demodata/DemoFinanceReports.h"

namespace {

constexpr MarketType kShanghaiA = 0x1101;
constexpr DWORD kLoginWait = 20000;

// The share the page shows, of the market the server's login brings.
StockKey ShareKey()
{
    StockKey key{};
    key.type = kShanghaiA;
    key.SetCode("600000");
    return key;
}

class FinancePageLoopback : public loopback::ServerProgramFixture {
protected:
    // The end of the server's log, for a failure's message.
    std::string LogTail() const { return log.size() > 2000 ? log.substr(log.size() - 2000) : log; }

    void TearDown() override
    {
        if (view != nullptr && view->IsWindow())
            view->DestroyWindow();  // deletes the view
        loopback::ServerProgramFixture::TearDown();
    }

    // The finance page as the active page of the logged-in frame, showing the share.
    void OpenFinancePage(StockEntry* share)
    {
        view = new CZqGraphicFinanceView;
        ASSERT_TRUE(view->Create(NULL, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 560, 460), frame, 0xE900, nullptr));
        frame->SetActiveView(view);
        view->SetStock(share, 1);
    }

    CZqGraphicFinanceView* view = nullptr;
};

TEST_F(FinancePageLoopback, TheServersAnswerToThePagesRequestShowsAsBarsInEveryFigure)
{
    World().main->MDIActivate(frame);
    World().main->ShowWindow(SW_SHOWNA);
    frame->ShowWindow(SW_SHOWNA);
    frame->ConnectToServers();
    const StockKey key = ShareKey();
    ASSERT_TRUE(Pump([&] { return FindStock(&key, false) != nullptr; }, kLoginWait))
        << "the login never brought the market\n"
        << LogTail();
    StockEntry* share = FindStock(&key, false);
    OpenFinancePage(share);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(view->GetRecords().empty()) << "nothing before the server answers";
    ASSERT_TRUE(Pump([&] { return !view->GetRecords().empty(); }, kLoginWait))
        << "no 0x0802 answer reached the page\n"
        << LogTail();

    // The server's reports for the share, the last of each year kept, oldest first.
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    FinanceRecords expected;
    for (const FinanceReportRecord& record : DemoFinanceReports(share->key, now.wYear - 1))
        expected.push_back(std::make_unique<FinanceReportRecord>(record));
    KeepLastRecordPerYear(expected);
    ASSERT_GE(expected.size(), 2u);
    ASSERT_EQ(view->GetRecords().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(view->GetRecords()[i]->date, expected[i]->date) << i;
        EXPECT_EQ(std::memcmp(view->GetRecords()[i]->fields, expected[i]->fields, sizeof(expected[i]->fields)), 0)
            << "record " << i << " came over intact";
    }

    // Each of the three figures has one bar a report year, and its side faces show in its colour.
    CRect client;
    view->GetClientRect(&client);
    MemoryPixels pixels(client.Width(), client.Height());
    view->DrawAll(&pixels.dc);
    int figuresWithBars = 0;
    for (CZqGraphicFinanceFigure* figure : view->GetFigures()) {
        ASSERT_NE(figure, nullptr);
        if (figure->IsVisible() == 0)
            continue;
        ASSERT_EQ(static_cast<size_t>(figure->GetItemCount()), expected.size()) << figure->title.GetString();
        int positive = 0;
        int faces = 0;
        for (int i = 0; i < figure->GetItemCount(); ++i) {
            if (figure->GetItem(i)->value <= 0)
                continue;
            ++positive;
            faces += pixels.Count(figure->GetColumnRect(i), figure->GetItem(i)->barColour & 0xFFFFFF) > 0 ? 1 : 0;
        }
        EXPECT_EQ(faces, positive) << figure->title.GetString() << ": a bar of a report is missing";
        figuresWithBars += faces > 0 ? 1 : 0;
    }
    EXPECT_EQ(figuresWithBars, 3);
}

}  // namespace
