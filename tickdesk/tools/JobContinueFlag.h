// Whether the running long data job may go on: 1 while it may, 0 once the user asked it to
// stop. The application thread writes it (the stop question, the progress window's cancel),
// the job's thread reads it between steps, so it is an atomic word; jobs keep its address.
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> JobContinueFlag;
static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t) && std::atomic<int32_t>::is_always_lock_free,
              "jobs read the flag through its address as a plain 32-bit word");
