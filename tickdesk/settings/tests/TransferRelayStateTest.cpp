// The relay's queue, login copy and watchdog.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "tickdesk/settings/TransferRelayState.h"

namespace {

using Packets = std::vector<std::vector<uint8_t>>;

Packets Flush(TransferRelayState& state)
{
    Packets sent;
    state.FlushOnLogin([&](const uint8_t* data, int length) { sent.emplace_back(data, data + length); });
    return sent;
}

}  // namespace

TEST(TransferRelayState, LoginSendsQueueInOrderThenOneMarkAndEmptiesIt)
{
    TransferRelayState state;
    const uint8_t first[] = {1, 2, 3};
    const uint8_t second[] = {9, 8};
    EXPECT_TRUE(state.Queue(first, 3, 4096));
    EXPECT_FALSE(state.Queue(first, 0, 7)) << "an empty packet is not queued";
    EXPECT_TRUE(state.Queue(second, 2, 4096));
    EXPECT_EQ(state.Option(), 4096);
    const Packets sent = Flush(state);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], std::vector<uint8_t>(first, first + 3));
    EXPECT_EQ(sent[1], std::vector<uint8_t>(second, second + 2));
    EXPECT_EQ(sent[2], (std::vector<uint8_t>{0x05, 0x19, 0, 0}));
    EXPECT_EQ(state.QueuedCount(), 0u);
    EXPECT_EQ(Flush(state).size(), 1u) << "a second login sends only the mark";
}

TEST(TransferRelayState, WatchdogCutsOnlyAfterTheMarkAndTwoSilentMinutes)
{
    const uint8_t mark[] = {0x05, 0x19, 0, 0};
    const uint8_t other[] = {0x05, 0x19, 0, 0, 0};
    TransferRelayState state;
    state.OnData(1000, other, 5, true);
    EXPECT_FALSE(state.WatchdogArmed()) << "a longer packet of the type is not the mark";
    state.OnData(1000, mark, 4, false);
    EXPECT_FALSE(state.WatchdogArmed()) << "an incomplete mark does not arm";
    EXPECT_FALSE(state.WatchdogCuts(5000)) << "never cut without the echo";
    state.OnData(1000, mark, 4, true);
    EXPECT_TRUE(state.WatchdogArmed());
    EXPECT_FALSE(state.WatchdogCuts(1119));
    state.OnData(1100, other, 5, true);
    EXPECT_FALSE(state.WatchdogCuts(1219)) << "data re-arms the silence count";
    EXPECT_TRUE(state.WatchdogCuts(1220));
    EXPECT_FALSE(state.WatchdogArmed());
    EXPECT_FALSE(state.LoggedIn());
    EXPECT_FALSE(state.WatchdogCuts(9999)) << "cut once";
    state.OnData(2000, mark, 4, true);
    Flush(state);
    EXPECT_FALSE(state.WatchdogArmed()) << "a fresh login disarms until the next echo";
}

TEST(TransferRelayState, LoginCopyCaptionConnectabilityAndWipe)
{
    struct Case {
        const char* host;
        uint16_t port;
        const char* caption;
        bool connects;
    } cases[] = {
        {"  127.0.0.1 ", 7709, "127.0.0.1:7709", true},
        {"127.0.0.1", 0, "127.0.0.1:0", false},
        {"", 7709, ":7709", false},
        {"   ", 7709, ":7709", false},
    };
    for (const Case& c : cases) {
        TransferRelayState state;
        state.SetLogin(c.host, c.port, "user", "secret");
        EXPECT_EQ(state.Caption(), c.caption) << c.host;
        EXPECT_EQ(state.CanConnect(), c.connects) << c.host;
        EXPECT_STREQ(state.Login().password, "secret");
        state.WipeLogin();
        const LoginRecord& login = state.Login();
        EXPECT_TRUE(std::all_of(reinterpret_cast<const char*>(&login), reinterpret_cast<const char*>(&login + 1),
                                [](char b) { return b == 0; }));
    }
    TransferRelayState state;
    std::string longHost(300, 'h');
    state.SetLogin(longHost.c_str(), 1, "u", "p");
    EXPECT_EQ(std::strlen(state.Login().host), sizeof(LoginRecord::host) - 1) << "cut and terminated";
}
