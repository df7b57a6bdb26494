// Work a session cannot do while its own code is on the stack (inside a client notice or a
// blocking wait): a close the client asked for meanwhile, or its deletion after the client
// released the handle. A thread timer of the session's thread retries until it is idle.
#pragma once

class CSession;

// Asks for CSession::RunDeferredWork once the session is idle. Repeated calls are merged.
void ScheduleSessionWork(CSession* session);
// Forgets a session that is being deleted.
void CancelSessionWork(CSession* session);
