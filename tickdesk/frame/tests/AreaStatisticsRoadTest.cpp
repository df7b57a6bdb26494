// The interval statistics' tick variant against quoteserver.exe: the dialog's 36-byte 0x0601
// request goes out through the frame, the server answers from its demo store, the frame's
// broadcast brings the answer to the dialog, and 分笔数目 counts the answered ticks of the
// window.
#include "tickdesk/frame/tests/QuoteServerProgramFixture.h"
#include <cstring>
#include <string>
#include <vector>
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/FrameToolServices.h"
#include "tickdesk/tools/AreaStatisticsDlg.h"
#include "tickdesk/tools/AreaTickExchange.h"
#include "tickdesk/tools/ToolFrameServices.h"
#include "tickdesk/tools/tests/ModalDriver.h"

namespace {

// Runs the dialog against a live server while two observers watch: a recorder wrapped around the
// installed services keeps the outgoing request, and an answer sink on the frame's notify list
// keeps what comes back. The services must be installed before they are wrapped, and the market
// must have arrived before the dialog is given its stock entry. The modal driver closes the dialog
// once ticks are in or the wait is over. Afterwards the recorded request is compared byte for
// byte, and the tick count is worked out again from the sink's copy of the answer.
constexpr DWORD kAnswerWait = 20000;

// The frame's own services, with the requests a dialog hands them kept on the way.
class RecordingServices : public ToolFrameServices {
public:
    explicit RecordingServices(ToolFrameServices& inner) : inner(inner) {}
    void SendRequestToServer(const void* packet, int length, uint32_t flags, int serverKind) override
    {
        const auto* bytes = static_cast<const uint8_t*>(packet);
        // A copy is kept, because the request is checked long after this call, when the caller's
        // buffer need not exist any more.
        requests.emplace_back(bytes, bytes + length);
        kinds.push_back(serverKind);
        inner.SendRequestToServer(packet, length, flags, serverKind);
    }
    CWnd* GetActiveFrame() override { return inner.GetActiveFrame(); }
    void AddNotifyWindow(CWnd* pWnd) override { inner.AddNotifyWindow(pWnd); }
    void RemoveNotifyWindow(CWnd* pWnd) override { inner.RemoveNotifyWindow(pWnd); }
    ToolFrameServices& inner;
    std::vector<loopback::Bytes> requests;
    std::vector<int> kinds;
};

class AreaStatisticsRoad : public loopback::ServerProgramFixture {};

}  // namespace

TEST_F(AreaStatisticsRoad, TheTickVariantTakesTheServersTicksOfTheWindow)
{
    InstallToolFrameServices();
    RecordingServices services(GetToolFrameServices());
    ToolFrameServices* previous = SetToolFrameServices(&services);
    World().main->MDIActivate(frame);
    // The market rows are dropped before connecting, so finding the stock below shows that the
    // login brought them and not an earlier test.
    RemoveMarketInfo(0x1100);
    RemoveMarketInfo(0x1101);
    frame->ConnectToServers();
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    ASSERT_TRUE(Pump([&] { return FindStock(&key, false) != nullptr; }, 20000)) << "the login never brought the market";
    const StockEntry* stock = FindStock(&key, false);

    AnswerSink answers;
    AddNotifyWindow(&answers);
    CAreaStatisticsDlg dialog(stock, frame);
    dialog.m_nShowMode = 2;
    dialog.SetInterval({0, 0, 1000, 1400});
    DWORD deadline = 0;
    std::string ticksText;
    size_t taken = 0;
    ModalDriver::During(
        [&](HWND window) {
            if (window != dialog.m_hWnd)
                return false;
            // Zero means the clock has not started; it starts when the dialog's own window is
            // first seen, so the login time does not count against the wait.
            if (deadline == 0)
                deadline = ::GetTickCount() + kAnswerWait;
            // Returning false keeps the driver waiting. Past the deadline it goes on even without
            // ticks, so the dialog still closes and the checks below fail instead of the test
            // hanging.
            if (dialog.Ticks().empty() && ::GetTickCount() < deadline)
                return false;
            ::UpdateWindow(window);
            taken = dialog.Ticks().size();
            ticksText = dialog.TickPass().texts[13];
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&] { dialog.DoModal(); });
    RemoveNotifyWindow(&answers);
    SetToolFrameServices(previous);

    ASSERT_EQ(services.requests.size(), 1u);
    const loopback::Bytes& request = services.requests[0];
    ASSERT_EQ(request.size(), 36u);
    // Bytes not set below must be zero in the request as well: 3, 18, 19 and 30 to 35.
    loopback::Bytes expected(36, 0);
    expected[0] = 0x01;
    expected[1] = 0x06;
    // Taken over from the request itself, so this byte is the one left unchecked.
    expected[2] = request[2];
    const uint32_t owner = dialog.OwnerId();
    std::memcpy(&expected[4], &owner, 4);
    std::memcpy(&expected[8], &key, 8);
    expected[16] = 0xF0;
    expected[17] = 0xFF;
    std::memcpy(&expected[20], &key, 8);
    expected[28] = expected[29] = 0xFF;
    EXPECT_EQ(request, expected);
    EXPECT_EQ(services.kinds[0], 1);

    // The server's answer as the frame broadcast it: its ticks in the window 10:00 to 14:00.
    std::vector<TickRecord> served;
    // The sink may hold other packets too; the search ends at the first one accepted for this
    // owner that brings ticks.
    for (const ReceivedAnswer& answer : answers.answers) {
        const loopback::Bytes packet = loopback::OpenedPacket(answer.bytes.data(), answer.bytes.size());
        if (AcceptAreaTickAnswer(packet.data(), packet.size(), owner, &served) == 1 && !served.empty())
            break;
    }
    ASSERT_FALSE(served.empty()) << "no 0x0601 answer of the dialog's\n" << server->Output();
    // The dialog keeps every served tick; the window narrows only the count shown.
    EXPECT_EQ(taken, served.size());
    TickAreaInput input = TickAreaInputOf(stock);
    input.windowStart = 1000;
    input.windowEnd = 1400;
    int inWindow = 0;
    for (const TickRecord& tick : served) {
        const int minute = TickOffsetToClockMinute(input.sessions.data(), static_cast<int>(input.sessions.size()), tick.minute);
        // The window is given as hour and minute digits but compared in minutes of the day, both
        // ends included: 1000 is 10 * 60 = 600 and 1400 is 14 * 60 = 840.
        inWindow += minute >= 600 && minute <= 840 ? 1 : 0;
    }
    ASSERT_GT(inWindow, 0) << "the demo day trades between 10:00 and 14:00";
    EXPECT_EQ(ticksText, std::to_string(inWindow));
}
