#include "tickdesk/tools/JobContinueFlag.h"

std::atomic<int32_t> JobContinueFlag{0};
