// The page frame's input function lives with its dialog in the tools.
#pragma once
#include "tickdesk/tools/PublicInputDialog.h"
