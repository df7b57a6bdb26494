// A stand-in for the download library Pullbay.dll: OperatorA answers the request's first
// int plus one.
#include <windows.h>
#include <string>
#include "LibraryDoubleLog.h"

namespace {
LibraryDoubleLog g_log;
}

extern "C" {

LibraryDoubleLog* DoubleLog()
{
    return &g_log;
}

int WINAPI VelStart()
{
    AppendCall(g_log, "VelStart()");
    return 1;
}

int WINAPI VelEnd()
{
    AppendCall(g_log, "VelEnd()");
    return 1;
}

int WINAPI OperatorA(void* request)
{
    const int first = request ? *static_cast<const int*>(request) : 0;
    AppendCall(g_log, "OperatorA(" + std::to_string(first) + ")");
    return first + 1;
}

int WINAPI VelSetOption()
{
    AppendCall(g_log, "VelSetOption()");
    return 1;
}

} // extern "C"
