#include "tickdesk/globals/ProgramClosing.h"

namespace {
bool g_closing = false;
}

bool IsProgramClosing() { return g_closing; }

void SetProgramClosing(bool closing) { g_closing = closing; }
