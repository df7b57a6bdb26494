/*
 * Queues requester numbers and gives the oldest to the first caller for a broadcast; later calls
 * with that same broadcast number get 0.
 */
#include "tickdesk/info/InfoSendQueue.h"
#include <algorithm>
#include <deque>

namespace {

std::deque<uint32_t>& Waiting()
{
    static std::deque<uint32_t> waiting;
    return waiting;
}
uint32_t g_lastBroadcast = 0;
bool g_taken = false;

}  // namespace

void RecordPublish(uint32_t requester) { Waiting().push_back(requester); }

void ForgetPublishes(uint32_t requester)
{
    auto& waiting = Waiting();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), requester), waiting.end());
}

size_t WaitingPublishCount() { return Waiting().size(); }

uint32_t TakePublishAnswer(uint32_t broadcast)
{
    // Without g_taken, a first broadcast numbered 0 would match the initial g_lastBroadcast and be
    // refused.
    if (g_taken && broadcast == g_lastBroadcast)
        return 0;
    // Marked before the empty check, so a broadcast that finds nothing waiting is used up too.
    g_taken = true;
    g_lastBroadcast = broadcast;
    auto& waiting = Waiting();
    if (waiting.empty())
        return 0;
    const uint32_t requester = waiting.front();
    waiting.pop_front();
    return requester;
}
