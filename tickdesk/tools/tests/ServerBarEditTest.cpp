// The server bar edit window: the bar built from the typed texts (prices rounded to the unit,
// the amount to the thousand), the security taken from the keyboard wizard's answer, and what
// 清空数据 and a send without a security do.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/tools/UpdatePanHouData.h"

namespace {

// Copies what the window sends. operations and keys grow by one with each request, while sent
// holds the bars of the last one, as the caller's array need not outlive the call.
class RecordingOwner : public ServerBarEditOwner {
public:
    CWnd* OwnerWindow() override { return nullptr; }
    void SendModifyRequest(int operation, const StockKey& key, const BarRecord* bars, int count) override
    {
        operations.push_back(operation);
        keys.push_back(key);
        sent.assign(bars, bars + count);
    }
    std::vector<int> operations;
    std::vector<StockKey> keys;
    std::vector<BarRecord> sent;
};

std::string Text(HWND window, int id)
{
    char text[128] = {};
    ::GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

class ServerBarEdit : public ::testing::Test {
protected:
    void SetUp() override { RegisterFixtureMarkets(); }
    // A test that closes the window finds the pointer cleared, so it is not destroyed twice. A
    // window left open goes before the markets in which it looks securities up.
    void TearDown() override
    {
        if (window != nullptr)
            window->DestroyWindow();
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
    }
    CUpdatePanHouData* window = nullptr;
};

}  // namespace

// Prices are multiplied by the unit and rounded: 10.0019 by 1000 is 10001.9, so 10002. The amount
// is divided by 1000 and rounded: 98765 is 98.765, so 99.
TEST(ServerEditBarTest, PricesRoundToTheUnitAndTheAmountToTheThousand)
{
    // The order is date, open, high, low, close, volume, amount.
    const CString texts[7] = {"20060412", "10.5", "10.0019", "2.01", "abc", "5000", "98765"};
    const BarRecord bar = BuildServerEditBar(texts, 1000);
    EXPECT_EQ(bar.date, 20060412);
    EXPECT_EQ(bar.open, 10500);
    EXPECT_EQ(bar.high, 10002);
    EXPECT_EQ(bar.low, 2010);
    EXPECT_EQ(bar.close, 0) << "not a number";
    EXPECT_EQ(bar.volume, 5000u);
    EXPECT_EQ(bar.amount, 99);
    EXPECT_EQ(bar.extraPrice, 0);
    EXPECT_EQ(bar.flags, 0);
    EXPECT_EQ(bar.attachment, 0u);
}

TEST_F(ServerBarEdit, TheWizardsStockIsSentWithTheBarAndClearKeepsIt)
{
    RecordingOwner owner;
    // No delete: the object puts its address into window and clears it on closing, and the test
    // reaches it through that pointer.
    new CUpdatePanHouData(&owner, &window, 110);
    ASSERT_NE(window, nullptr);
    const HWND w = window->GetSafeHwnd();
    ASSERT_NE(w, HWND(NULL));
    ::SetDlgItemTextA(w, kServerBarFields[1], "10.5");
    // No security yet: only the focus moves.
    ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(kServerBarSend, BN_CLICKED), 0);
    EXPECT_TRUE(owner.operations.empty());
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(w, kServerBarCode));

    const UINT drag = ::RegisterWindowMessageA("Compile Drag Data");
    DragStockInfo unknown;
    // A key the fixture has no entry for. The message still counts as handled and gives 1, but the
    // code field stays empty.
    StockKey missing = FixtureKey(0x1101, "699999");
    unknown.SetCode(&missing);
    EXPECT_EQ(AfxSendInProcess(w, drag, 4096, reinterpret_cast<LPARAM>(&unknown)), 1);
    EXPECT_EQ(Text(w, kServerBarCode), "") << "a security the tables lack changes nothing";
    DragStockInfo info;
    StockKey key = FixtureKey(0x1101, "600000");
    info.SetCode(&key);
    EXPECT_EQ(AfxSendInProcess(w, drag, 4096, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(Text(w, kServerBarCode), "600000-浦发银行");
    // The same data by plain SendMessage gives 0: lParam is taken as an address when it came
    // through AfxSendInProcess.
    EXPECT_EQ(window->SendMessage(drag, 4096, reinterpret_cast<LPARAM>(&info)), 0) << "an address from any sender";

    const char* texts[7] = {"20060412", "10.5", "10.0019", "9.9", "10.2", "5000", "98765"};
    for (int i = 0; i < 7; ++i)
        ::SetDlgItemTextA(w, kServerBarFields[i], texts[i]);
    ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(kServerBarSend, BN_CLICKED), 0);
    // 110 is the operation given to the constructor. It is the one entry, so the earlier send
    // without a security did not reach the owner.
    ASSERT_EQ(owner.operations, std::vector<int>{110});
    EXPECT_EQ(owner.keys[0].GetCode(), "600000");
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent[0].open, 10500);
    EXPECT_EQ(owner.sent[0].high, 10002);
    EXPECT_EQ(owner.sent[0].amount, 99);

    ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(kServerBarClear, BN_CLICKED), 0);
    // Clearing empties the seven typed fields and leaves the security, so the next bar for it can
    // be typed at once.
    for (int id : kServerBarFields)
        EXPECT_EQ(Text(w, id), "") << id;
    EXPECT_EQ(Text(w, kServerBarCode), "600000-浦发银行");
    EXPECT_EQ(window->Stock().GetCode(), "600000");

    window->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(window, nullptr) << "closing clears the owner's pointer";
}
