// The publishing windows' submissions waiting for their answer, oldest first. The server
// answers one connection's submissions in order and its 0x0C06 answer names no window, so
// an answer belongs to the oldest submission still waiting; a window that closes takes its
// own out.
#pragma once
#include <cstddef>
#include <cstdint>

void RecordPublish(uint32_t requester);
void ForgetPublishes(uint32_t requester);
size_t WaitingPublishCount();
// The requester of the oldest waiting submission, taken out once per broadcast: every
// further receiver of the same broadcast gets 0.
uint32_t TakePublishAnswer(uint32_t broadcast);
