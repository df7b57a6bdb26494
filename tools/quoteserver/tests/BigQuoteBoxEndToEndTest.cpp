// The big-font quote box against the loopback quote server: its request goes out through the
// dispatcher, the server answers from the demo market and the answer fills the box.
#include "QuoteServerFixture.h"
#include <gtest/gtest.h>
#include <algorithm>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/quotepanels/DrawBigQuoteBox.h"
#include "chartlib/objects/ZqView.h"
#include "shared/market/CommNotify.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"

namespace {

// The least host a box can be registered with: the coordinate hooks leave points and rectangles as
// they are, and a request to redraw only raises the counter the test reads.
class BoxHost : public CZqView {
public:
    void PointToLogical(CPoint&) override {}
    void RectToLogical(CRect&) override {}
    void PointToDevice(CPoint&) override {}
    void RectToDevice(CRect&) override {}
    void GetDrawRect(CRect& rect) override { rect = CRect(0, 0, 400, 300); }
    void InvalidateObject(CZqBase*) override { ++repaints; }
    void BlitLastFrame(CDC*) override {}
    void SetTotalSize(int, int, int) override {}
    void RedrawHost() override {}
    CDocument* GetPageDocument() override { return nullptr; }
    int repaints = 0;
};

// The sender hook is a plain function with no argument for context, so the client it writes to is
// held here; while it is null, a dispatched request goes nowhere.
TestClient* g_client = nullptr;

void SendThroughClient(const void* composite, int length, uint32_t, int)
{
    if (g_client != nullptr) {
        const auto* bytes = static_cast<const uint8_t*>(composite);
        g_client->Send(Bytes(bytes, bytes + length));
    }
}

}  // namespace

TEST(BigQuoteBoxEndToEnd, TheServersAnswerFillsTheBox)
{
    InProcessServer server;
    ASSERT_TRUE(server.Started());
    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    ASSERT_TRUE(client.LogIn("alice", "pw-alice"));
    g_client = &client;
    SetDataRequestSender(SendThroughClient);

    StockEntry stock;
    stock.key = ShareA();
    BoxHost host;
    CDrawBigQuoteBox box(CRect(0, 0, 400, 300));
    box.SetStocks(&stock, 1, &host);
    host.Register(&box);

    DispatchArgs batch(AdvanceRequestSequence(1), kDispatchAtOnce);
    int16_t length = 0;
    uint8_t* request = box.BuildRequest(0, 0, &length, 0, 0, 0, 0);
    ASSERT_NE(nullptr, request);
    ASSERT_TRUE(batch.AddPacket(request, length));
    DispatchDataRequests(batch);
    ASSERT_TRUE(client.WaitFor([&] { return !client.OfType(0x0201).empty(); }));
    // The client is a local of this test, so the global hook and pointer let go of it once the
    // answer is in.
    SetDataRequestSender(nullptr);
    g_client = nullptr;
    EXPECT_GE(server.LogCount("0x0201"), 1u);

    const Bytes answer = client.OfType(0x0201)[0];
    EXPECT_EQ(static_cast<uint32_t>(box.id), ReadU32(&answer[4]));
    // The notification is filled by hand from the packet the client kept; its data points into
    // answer, which has to outlive the dispatch.
    CommNotify notify{};
    notify.size = sizeof(notify);
    notify.event = kCommReceived;
    notify.subKind = kCommComplete;
    notify.total = static_cast<int32_t>(answer.size());
    notify.data = answer.data();
    const int before = host.repaints;
    EXPECT_EQ(1, host.DispatchUpdate(&notify));
    EXPECT_GT(host.repaints, before);

    // The demo market's last day: the quote's open, high and low; the latest as answered.
    const DemoMarket market(SmallDemo());
    const auto& all = market.Securities();
    const auto found = std::find_if(all.begin(), all.end(), [](const DemoSecurity& s) { return s.key == ShareA(); });
    ASSERT_NE(all.end(), found);
    const BarRecord& day = found->days.back();
    EXPECT_EQ(day.open, box.BufferValue(kQuoteOpenAt));
    // High and low are only bounds: the quoted high may pass the bar's and the quoted low may fall
    // under it, while the open has to match exactly.
    EXPECT_GE(box.BufferValue(kQuoteHighAt), day.high);
    EXPECT_LE(box.BufferValue(kQuoteLowAt), day.low);
    EXPECT_EQ(PriceIn(answer, ShareA()), box.BufferValue(kQuoteLatestAt));
    // Two zeros would satisfy the equality above, so the price must also be positive.
    EXPECT_GT(box.BufferValue(kQuoteLatestAt), 0);
    // The box was declared after the host and is destroyed before it, so it leaves the host first.
    host.Unregister(&box);
}
