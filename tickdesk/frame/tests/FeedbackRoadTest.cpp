// 帮助 → 发送反馈意见 against quoteserver.exe: command 29003 opens 用户反馈 with the version line,
// 提交 sends the 0x0C14 request on the quotes channel and the server logs a packet of its length.
#include "tickdesk/frame/tests/QuoteServerProgramFixture.h"
#include <ctime>
#include <string>
#include "shared/market/MarketTables.h"
#include "tickdesk/frame/FrameTextFiles.h"
#include "tickdesk/frame/FrameToolServices.h"
#include "tickdesk/tools/Advance.h"
#include "tickdesk/tools/FeedbackRequest.h"
#include "tickdesk/tools/tests/ModalDriver.h"

namespace {

class FeedbackRoad : public loopback::ServerProgramFixture {};

}  // namespace

TEST_F(FeedbackRoad, SubmitSendsTheTextAndTheServerLogsItsLength)
{
    InstallToolFrameServices();
    World().main->MDIActivate(frame);
    // A market stored by an earlier test would end the wait below before this login had brought
    // its own, so both are removed before connecting.
    RemoveMarketInfo(0x1100);
    RemoveMarketInfo(0x1101);
    frame->ConnectToServers();
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    ASSERT_TRUE(Pump([&] { return FindStock(&key, false) != nullptr; }, 20000)) << "the login never brought the market";
    std::string caption, emptied;
    // The command runs a modal dialog, so SendMessage returns only after it closes. The first
    // callback works on the dialog from inside that loop and answers false for a window without
    // the feedback edit.
    ModalDriver::During(
        [&](HWND window) {
            if (::GetDlgItem(window, kFeedbackEdit) == NULL)
                return false;
            char text[64] = {};
            ::GetWindowTextA(window, text, sizeof text);
            caption = text;
            ::SetDlgItemTextA(window, kFeedbackEdit, "行情很快");
            ::SendMessageA(window, WM_COMMAND, IDOK, 0);
            ::GetDlgItemTextA(window, kFeedbackEdit, text, sizeof text);
            // Submitting leaves the dialog open, which lets its edit be read back here; IDCANCEL
            // is still needed to end the modal loop.
            emptied = text;
            ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&] { frame->SendMessage(WM_COMMAND, 29003, 0); });
    EXPECT_EQ(caption, "用户反馈");
    EXPECT_EQ(emptied, "");
    // The text's length does not depend on the moment it names.
    std::tm any{};
    any.tm_year = 126;
    any.tm_mday = 1;
    const std::string built = BuildFeedbackText(FeedbackTextOf(ReadProgramVersionText()).GetString(), 0, any, "行情很快");
    // The length grows to the next multiple of 8, by a whole 8 when it already is one, and 20
    // bytes come on top: 96 and 100 both give 13 * 8 + 20 = 124.
    const size_t expected = (built.size() / 8 + 1) * 8 + 20;
    const std::string line = " feedback: length " + std::to_string(expected);
    EXPECT_TRUE(Pump([&] { return server->Output().find(line) != std::string::npos; }, 20000)) << line;
    EXPECT_EQ(server->Output().find("行情很快"), std::string::npos) << "the text is never logged";
}
