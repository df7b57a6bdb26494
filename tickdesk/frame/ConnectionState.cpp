#include "tickdesk/frame/ConnectionState.h"
#include "shared/market/SeamRegistry.h"
#include <cstdint>
#include "shared/market/CommDataManager.h"

namespace {

constexpr int kIconNoChannel = 6;
constexpr int kIconIdle = 1;
constexpr int kIconReceiving = 3;
constexpr int kIconBroken = 5;
constexpr int kIconReconnecting = 4;

float g_lastState = 0.0f;
int g_cycle = 0;

std::unique_ptr<ConnectionIndicators>& Current()
{
    static std::unique_ptr<ConnectionIndicators> indicators = std::make_unique<ConnectionIndicators>();
    return indicators;
}

int ChooseTrayIcon(float state)
{
    uint16_t waiting = 0;
    if (GetCommDataManager().GetActiveChannels(&waiting) <= 0)
        return kIconNoChannel;
    if (state == 0.0f)
        return kIconIdle;
    if (state == 1.0f)
        return kIconReceiving;
    if (state > 0.0f) {
        g_cycle = g_cycle % 3 + 1;
        return g_cycle;
    }
    return waiting == 0 ? kIconBroken : kIconReconnecting;
}

}  // namespace

ConnectionIndicators& GetConnectionIndicators() { return *Current(); }

ZQ_SEAM(ConnectionIndicators);
std::unique_ptr<ConnectionIndicators> ReplaceConnectionIndicators(std::unique_ptr<ConnectionIndicators> indicators)
{
    ZQ_SEAM_SET(ConnectionIndicators, indicators);
    if (!indicators)
        indicators = std::make_unique<ConnectionIndicators>();
    Current().swap(indicators);
    return indicators;
}

void SetConnectionState(float state)
{
    ConnectionIndicators& indicators = GetConnectionIndicators();
    indicators.ShowStatusBarState(state);
    if (state == 0.0f && g_lastState == 0.0f)
        return;
    g_lastState = state;
    indicators.ShowTrayIcon(ChooseTrayIcon(state));
}

void ResetConnectionState()
{
    g_lastState = 0.0f;
    g_cycle = 0;
}
