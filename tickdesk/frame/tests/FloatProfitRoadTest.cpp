// The floating profit-and-loss calculator against quoteserver.exe: opened by the frame's
// command 30269, a buy of SH 600000 at 10.00 takes its floating profit from the server's answer
// to the 0x67 request; after the server's price moves, 计算>> asks again and shows the new one.
#include "tickdesk/frame/tests/QuoteServerProgramFixture.h"
#include <commctrl.h>
#include <cstdio>
#include <string>
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/frame/FrameToolServices.h"
#include "tickdesk/tools/FloatProfitDlg.h"
#include "tickdesk/tools/tests/ModalDriver.h"

namespace {

constexpr DWORD kAnswerWait = 20000;

// The buffer starts zeroed, so a cell that has no text yet reads as empty and the polling below
// simply goes on.
std::string Cell(HWND window, int row, int column)
{
    char text[128] = {};
    ListView_GetItemText(::GetDlgItem(window, kFloatRows), row, column, text, sizeof text);
    return text;
}

// Sends the notification a real button click would carry. Because it is sent and not posted, the
// dialog's handler has finished when this returns.
void Click(HWND window, int id)
{
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, id)));
}

class FloatProfitRoad : public loopback::ServerProgramFixture {};

}  // namespace

TEST_F(FloatProfitRoad, ABuyTakesTheServersPriceAndCalculateAsksAgain)
{
    InstallToolFrameServices();
    World().main->MDIActivate(frame);
    RemoveMarketInfo(0x1100);
    RemoveMarketInfo(0x1101);
    frame->ConnectToServers();
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    ASSERT_TRUE(Pump([&] { return FindStock(&key, false) != nullptr; }, 20000)) << "the login never brought the market";
    // The price must be in place before the dialog asks for it. The command counts in thousandths,
    // so 11000 is 11.00.
    ASSERT_EQ(Control("price 1101 600000 11000"), "ok");

    // The sink lives on this stack frame, so it is listed just before the dialog runs and taken
    // off the list right after it.
    AnswerSink answers;
    AddNotifyWindow(&answers);
    int state = 0;
    DWORD deadline = 0;
    std::string caption, first, second;
    // The callback is a small state machine: 0 fills in the buy, 1 waits for the first profit, 2
    // for the second. It returns false between looks instead of blocking, so that the dialog's
    // loop can deliver the server's answers.
    ModalDriver::During(
        [&](HWND window) {
            char text[128] = {};
            ::GetWindowTextA(window, text, sizeof text);
            if (std::string(text).rfind("浮动盈亏计算器", 0) != 0)
                return false;
            if (state == 0) {
                DragStockInfo info;
                info.SetCode(&key);
                AfxSendInProcess(window, ::RegisterWindowMessageA("Compile Drag Data"), 4096, reinterpret_cast<LPARAM>(&info));
                ::GetWindowTextA(window, text, sizeof text);
                caption = text;
                ::SetDlgItemTextA(window, kFloatPrice, "10");
                ::SetDlgItemTextA(window, kFloatQuantity, "100");
                Click(window, kFloatAdd);
                deadline = ::GetTickCount() + kAnswerWait;
                state = 1;
            } else if (state == 1) {
                first = Cell(window, 0, 8);
                // A timeout moves on just as the right value does; the expectations after the
                // dialog then report the wrong text, and the test does not hang.
                if (first == "100.00" || ::GetTickCount() > deadline) {
                    second = Control("price 1101 600000 12000");
                    Click(window, kFloatCalculate);
                    deadline = ::GetTickCount() + kAnswerWait;
                    state = 2;
                }
            } else {
                second = Cell(window, 0, 8);
                if (second == "200.00" || ::GetTickCount() > deadline) {
                    ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
                    return true;
                }
            }
            return false;
        },
        [&] { frame->SendMessage(WM_COMMAND, 30269, 0); });
    RemoveNotifyWindow(&answers);
    std::string seen;
    for (const ReceivedAnswer& answer : answers.answers) {
        const loopback::Bytes packet = loopback::OpenedPacket(answer.bytes.data(), answer.bytes.size());
        char line[64];
        // The trace shows the leading 16-bit word, the third byte and the size of each packet, so
        // an answer to the request appears as 0201/67. Packets under three bytes print zeros and
        // are not read.
        std::snprintf(line, sizeof line, "%04X/%02X/%zu ", packet.size() >= 3 ? ReadU16(packet.data()) : 0,
                      packet.size() >= 3 ? packet[2] : 0, packet.size());
        seen += line;
    }
    EXPECT_NE(seen.find("0201/67"), std::string::npos) << seen;
    // The stock's bracket must follow the title after exactly one separating character, hence the
    // title's length plus 1.
    EXPECT_EQ(caption.find("[ 600000"), std::string("浮动盈亏计算器").size() + 1) << caption;
    EXPECT_EQ(first, "100.00") << "(11.00 - 10.00) x 100 from the answer to the 0x67 request\n" << server->Output();
    EXPECT_EQ(second, "200.00") << "(12.00 - 10.00) x 100 after 计算>>\n" << server->Output();
}
