// The notice record of "VEL Comm Data"; defined with the market data core, which the local
// data store shares it with.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include "shared/market/CommNotify.h"
