// The nineteen exports of Linkwire.dll, as a host binds them by name with GetProcAddress.
// All return int: 1 success, 0 failure (the text in VelGetLastError), -1 where no state can
// be given. Session handles are 32-bit identifiers.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <cstdint>

struct ConnectInfo;

extern "C" {
int WINAPI VelIsdllConnect();
int WINAPI VelCommInit(const char* profile, int unused);
int WINAPI VelConnect(ConnectInfo* info);
int WINAPI VelDisconnect(uint32_t handle);
int WINAPI VelSendData(uint32_t handle, const void* data, int length);
int WINAPI VelSendFile(uint32_t handle, int unused);
int WINAPI VelSetCommOptions(const char* text, HWND window, void* pointer, int code, int value);
int WINAPI VelGetConnectStatus(uint32_t handle, int unused);
int WINAPI VelGetLastError(char* buffer, int size);
int WINAPI VelIsConnect(uint32_t handle);
int WINAPI VelDelphiConnect(void* request);
int WINAPI VelSrvTest(const char* text, int a, int b);
int WINAPI Vel_Tavo(int a, int b, int c);
int WINAPI TavoConnect(const char* host, int port, int flags, HWND window, int useBrowser,
                       const char* proxyUser, const char* proxyPassword, const char* proxyHost,
                       int proxyPort, int proxyKind, const void* extra, int extraLength);
// a, b and c are pointer-sized: a command may carry an address of the host process.
int WINAPI TavoInterFace(int code, INT_PTR a, INT_PTR b, INT_PTR c);
int WINAPI TavoReadRecvData(uint32_t handle, char* buffer, int size);
int WINAPI TavoSetCommOptions(const char* text, HWND window, void* pointer, int code, int unused1,
                              int unused2);
int WINAPI CheckKpdExpress(const char* formula, const char* text, int value, int* result);
int WINAPI SetControlColor(int kind, void* block);
}

// The names, in the order of the table above.
constexpr const char* kLinkwireExportNames[] = {
    "VelIsdllConnect", "VelCommInit",     "VelConnect",         "VelDisconnect",
    "VelSendData",     "VelSendFile",     "VelSetCommOptions",  "VelGetConnectStatus",
    "VelGetLastError", "VelIsConnect",    "VelDelphiConnect",   "VelSrvTest",
    "Vel_Tavo",        "TavoConnect",     "TavoInterFace",      "TavoReadRecvData",
    "TavoSetCommOptions", "CheckKpdExpress", "SetControlColor",
};
