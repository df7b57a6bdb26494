// A file named Calcforge.dll that is not the system's formula library: it has the eight
// exports, but its probe answers another value. Every call is recorded with its arguments
// and answers a value of its own.
#include <windows.h>
#include <cstdint>
#include <string>
#include "LibraryDoubleLog.h"

namespace {

LibraryDoubleLog g_log;

std::string Text(const char* s)
{
    return s ? s : "<null>";
}

} // namespace

extern "C" {

LibraryDoubleLog* DoubleLog()
{
    return &g_log;
}

int WINAPI VelCloseCompile(int value)
{
    AppendCall(g_log, "VelCloseCompile(" + std::to_string(value) + ")");
    return 0;
}

LRESULT WINAPI VelOpenExpress(int parentOrMode, void* request)
{
    AppendCall(g_log, "VelOpenExpress(" + std::to_string(parentOrMode) + "," + (request ? "request" : "null") + ")");
    return 11;
}

int32_t WINAPI VelcedifExpress()
{
    AppendCall(g_log, "VelcedifExpress()");
    return 0x464F4F4C;
}

LRESULT WINAPI VelOpenCompile(HWND, int**, int mode, int unused)
{
    AppendCall(g_log, "VelOpenCompile(" + std::to_string(mode) + "," + std::to_string(unused) + ")");
    return 12;
}

int WINAPI VelOnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    AppendCall(g_log, "VelOnMessage(" + std::to_string(message) + "," + std::to_string(wParam) + "," +
                          std::to_string(lParam) + ")");
    return 13;
}

void* WINAPI ZqShowExpression(const char* name)
{
    AppendCall(g_log, "ZqShowExpression(" + Text(name) + ")");
    return &g_log;
}

void* WINAPI ZqFindExpression(const char* name)
{
    AppendCall(g_log, "ZqFindExpression(" + Text(name) + ")");
    return &g_log.text[1];
}

void WINAPI SetControlColor(int kind, void* block)
{
    AppendCall(g_log, "SetControlColor(" + std::to_string(kind) + "," + (block ? "block" : "null") + ")");
}

} // extern "C"
