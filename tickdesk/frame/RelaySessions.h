// The sessions of the transfer relays: each relay logs in to the server of one kind for
// itself and enters its session here, so that the page frame takes the answers it passes on
// as answers of that kind's channel. Relays register from their own threads.
#pragma once
#include <cstdint>

// Enters a relay's session with its channel kind (1 to 6); a session of 0 is not entered.
void RegisterRelaySession(uint32_t session, int kind);
// Takes a session out (the relay disconnected or went).
void ForgetRelaySession(uint32_t session);
// The kind of a relay's session, 0 for any other session.
int FindRelaySessionKind(uint32_t session);
