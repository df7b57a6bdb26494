// The password change and the system stock pool request over the real library to the loopback
// quote server: the bytes that reach the server on channel 1.
#include "tickdesk/frame/tests/LoopbackLoginFixture.h"
#include <cstring>
#include <memory>
#include <algorithm>
#include "platform/classlib/MDIFrameWnd.h"
#include "tickdesk/frame/ChangePasswordRequest.h"
#include "tickdesk/frame/MainCommandServices.h"

namespace {

// The password dialog stand-in: fills the record as the dialog would.
class PasswordServices : public MainCommandServices {
public:
    bool RunChangePasswordDialog(CWnd*, PasswordAccountRecord* record) override
    {
        user.assign(record->user, strnlen(record->user, sizeof record->user));
        std::memset(record->oldPassword, 0, sizeof record->oldPassword);
        std::memset(record->newPassword, 0, sizeof record->newPassword);
        std::memcpy(record->oldPassword, "OLDSCRAMBLED", 12);
        std::memset(record->newPassword, 'N', 64);
        return true;
    }
    std::string user;
};

class MainCommandsLoopback : public loopback::Fixture {
protected:
    MainCommandsLoopback() : loopback::Fixture("行情-回环", 0x0001) {}

    // The server's requests of a type.
    std::vector<loopback::Bytes> RequestsOfType(uint16_t type) const
    {
        std::vector<loopback::Bytes> found;
        for (const loopback::Bytes& packet : server.Requests())
            if (packet.size() >= 2 && loopback::U16(packet.data()) == type)
                found.push_back(packet);
        return found;
    }
};

}  // namespace

TEST_F(MainCommandsLoopback, PasswordChangeReachesTheServerByteForByte)
{
    frame->ConnectToServers();
    ASSERT_TRUE(Pump([&] { return server.Logins() == 1; })) << "no login request reached the server";
    ASSERT_TRUE(WaitForQuotesBatch());
    CommConnection* quotes = GetCommDataManager().GetCommConnection(kChannelQuotes);
    ASSERT_NE(quotes, nullptr);
    const std::string user = quotes->Info().userId;

    auto services = std::make_unique<PasswordServices>();
    PasswordServices* seen = services.get();
    auto previous = ReplaceMainCommandServices(std::move(services));
    frame->SendMessage(WM_COMMAND, 30267, 0);
    ASSERT_TRUE(Pump([&] { return !RequestsOfType(kChangePasswordType).empty(); })) << "no 0x010C reached the server";
    const loopback::Bytes request = RequestsOfType(kChangePasswordType).front();

    loopback::Bytes expected(228, 0);
    expected[0] = 0x0C;
    expected[1] = 0x01;
    ASSERT_EQ(request.size(), 228u);
    expected[2] = request[2];
    EXPECT_NE(request[2], 0) << "the request sequence";
    const uint32_t tag = frame->GetRequesterId();
    std::memcpy(&expected[4], &tag, 4);
    expected[16] = 25;
    std::memcpy(&expected[20], user.data(), std::min<size_t>(user.size(), 64));
    std::memcpy(&expected[84], "OLDSCRAMBLED", 12);
    std::memset(&expected[148], 'N', 64);
    EXPECT_EQ(request, expected);
    EXPECT_EQ(seen->user, user) << "the dialog starts with channel 1's user";
    ReplaceMainCommandServices(std::move(previous));
}

TEST_F(MainCommandsLoopback, SystemStockPoolRequestGoesOutOnChannelOne)
{
    frame->ConnectToServers();
    ASSERT_TRUE(Pump([&] { return server.Logins() == 1; }));
    ASSERT_TRUE(WaitForQuotesBatch());
    World().main->MDIActivate(frame);
    frame->SendMessage(WM_COMMAND, 27190, 0);
    ASSERT_TRUE(Pump([&] { return !RequestsOfType(0x0408).empty(); })) << "no 0x0408 reached the server";
    const loopback::Bytes request = RequestsOfType(0x0408).front();
    ASSERT_EQ(request.size(), 64u);
    loopback::Bytes expected(64, 0);
    expected[0] = 0x08;
    expected[1] = 0x04;
    expected[2] = request[2];
    const int32_t owner = 27190;
    std::memcpy(&expected[4], &owner, 4);
    expected[16] = 64;
    std::memcpy(&expected[24], "系统股票池", std::strlen("系统股票池"));
    EXPECT_EQ(request, expected);
}
