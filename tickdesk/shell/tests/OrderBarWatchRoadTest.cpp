// The started program's order bar (bar 4103) on the push road: a stock dropped on the shown
// bar is among the stocks the frame's watch requests register; hidden, the bar adds none.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <cstring>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "tickdesk/frame/WatchRequests.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/DlgToolBarInfoXiaDan.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/OrderKitBar.h"

namespace {

// Whether one of the watch packets carries the key's 8 bytes.
bool WatchRegisters(const StockKey& key)
{
    std::vector<uint8_t*> packets;
    std::vector<uint16_t> lengths;
    BuildWatchRequests(packets, lengths);
    bool found = false;
    for (size_t i = 0; i < packets.size(); ++i) {
        for (size_t at = 0; !found && at + sizeof key <= lengths[i]; ++at)
            found = std::memcmp(packets[i] + at, &key, sizeof key) == 0;
        delete[] packets[i];
    }
    return found;
}

using OrderBarWatchRoad = demo_road::DemoProgramRoad;

TEST_F(OrderBarWatchRoad, TheShownOrderBarsStockIsWatched)
{
    ASSERT_NE(SelectRow("600000"), nullptr);
    // A share of the report the ticker and alarms do not watch.
    const StockEntry* share = nullptr;
    for (int r = grid->GetFixedRowCount(); r < grid->GetRowCount() && share == nullptr; ++r) {
        const StockEntry* stock = grid->GetRowStock(r);
        if (stock != nullptr && stock->key.type == 0x1101 && !WatchRegisters(stock->key))
            share = stock;
    }
    ASSERT_NE(share, nullptr);
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CDlgToolBarInfoXiaDan* bar = OpenOrderBar(&frame->GetBarMap(), frame);
    ASSERT_NE(bar, nullptr);
    DragStockInfo dropped;
    dropped.SetCode(&share->key);
    SendInProcess(bar->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileDragData), 4096,
                  reinterpret_cast<LPARAM>(&dropped));
    demo_road::Pump();
    ASSERT_EQ(bar->GetListA().size(), 1u);
    EXPECT_EQ(GetOrderBarStocks(&frame->GetBarMap()), bar->GetListA());
    EXPECT_TRUE(WatchRegisters(share->key)) << "the order bar's stock is registered for pushes";

    CWnd* host = bar->GetParent();
    ASSERT_NE(host, nullptr);
    host->ShowWindow(SW_HIDE);
    EXPECT_TRUE(GetOrderBarStocks(&frame->GetBarMap()).empty());
    EXPECT_FALSE(WatchRegisters(share->key)) << "a hidden order bar watches nothing";
}

}  // namespace
