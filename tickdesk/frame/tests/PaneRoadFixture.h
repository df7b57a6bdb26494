// A base view in the page frame logged in to the loopback quote server, with one chart pane
// kind installed, for the panes' request roads to the server.
#pragma once
#include "tickdesk/frame/tests/QuoteServerProgramFixture.h"
#include <string>
#include "chartlib/objects/PaneFactory.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace loopback {

class PaneRoadFixture : public ServerProgramFixture {
protected:
    PaneRoadFixture(int paneSlot, void (*installPane)()) : slot(paneSlot), install(installPane)
    {
        key.type = 0x1101;
        key.SetCode("600000");
    }
    void SetUp() override
    {
        ServerProgramFixture::SetUp();
        if (!HasFatalFailure())
            install();
    }
    void TearDown() override
    {
        SetPaneMaker(slot, nullptr);
        ServerProgramFixture::TearDown();
    }

    // Puts a view in the frame, connects and waits for the market to hold the stock.
    void OpenConnectedView()
    {
        World().main->MDIActivate(frame);
        view = new CZqBaseView;
        ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), frame, 0xE900, nullptr));
        frame->SetActiveView(view);
        // Markets an earlier test left behind would satisfy the wait below before the login
        // brought the server's own: the pane must see the server's market.
        RemoveMarketInfo(0x1100);
        RemoveMarketInfo(0x1101);
        frame->ConnectToServers();
        ASSERT_TRUE(Pump([&] { return FindStock(&key, false) != nullptr; }, 20000))
            << "the login never brought the market";
        Pump([] { return false; }, 500);
    }
    StockEntry* Stock() { return FindStock(&key, false); }
    // Waits for the server to log the text after what was logged so far.
    bool Logged(const std::string& text, size_t from)
    {
        return Pump([&] { return log.find(text, from) != std::string::npos; }, 10000);
    }

    int slot;
    void (*install)();
    StockKey key{};
    CZqBaseView* view = nullptr;
};

}  // namespace loopback
