// The field readers live in shared/market/PacketBytes.h.
#pragma once
#include "shared/market/PacketBytes.h"
