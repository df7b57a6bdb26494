// A stand-in for the chat library ruvar.dll. Besides its calls it records whether the
// passwords it was handed still hold their text when it is asked into the room (the caller
// is expected to have wiped them by then). A user named "throw" makes HwAutoLoggin throw.
#include <windows.h>
#include <stdexcept>
#include <string>
#include "LibraryDoubleLog.h"

namespace {

LibraryDoubleLog g_log;
const char* g_password = nullptr;
const char* g_proxyPassword = nullptr;

std::string Text(const char* s)
{
    return s ? s : "<null>";
}

// "wiped" when the first byte of what it was handed is zero now.
std::string State(const char* s)
{
    return !s ? "none" : (*s ? "kept" : "wiped");
}

} // namespace

extern "C" {

LibraryDoubleLog* DoubleLog()
{
    return &g_log;
}

int WINAPI HwRegisterDialog()
{
    AppendCall(g_log, "HwRegisterDialog()");
    g_password = g_proxyPassword = nullptr;
    return 1;
}

int WINAPI HwAutoLoggin(const char* user, const char* password, int mode, const char* host, const char* port,
                        const char* proxyUser, const char* proxyPassword)
{
    AppendCall(g_log, "HwAutoLoggin(" + Text(user) + "," + Text(password) + "," + std::to_string(mode) + "," +
                          Text(host) + "," + Text(port) + "," + Text(proxyUser) + "," + Text(proxyPassword) + ")");
    // Only non-empty texts can show a wipe.
    g_password = password && *password ? password : nullptr;
    g_proxyPassword = proxyPassword && *proxyPassword ? proxyPassword : nullptr;
    if (user && std::string(user) == "throw")
        throw std::runtime_error("chat library failure");
    return 1;
}

int WINAPI HwUnRegister()
{
    AppendCall(g_log, "HwUnRegister()");
    return 1;
}

int WINAPI HwChannalRoom(int room)
{
    AppendCall(g_log, "HwChannalRoom(" + std::to_string(room) + ") password " + State(g_password) + ", proxy password " +
                          State(g_proxyPassword));
    g_password = g_proxyPassword = nullptr;
    return 1;
}

} // extern "C"
