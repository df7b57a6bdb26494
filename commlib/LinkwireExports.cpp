// The library's exports: each one a thin call into the session manager. No exception leaves
// an export.
#include "commlib/LinkwireApi.h"

#include <cstring>
#include "commlib/CommManager.h"
#include "commlib/Session.h"
#include "shared/market/ConnectInfo.h"

namespace {

constexpr uint32_t kDelphiDataCentreConnect = 0x100000;
constexpr uint16_t kDelphiRawData = 0x0101;
constexpr uint16_t kDelphiStockList = 0x0201;
constexpr uint16_t kDelphiStockListOnly = 0x0A03;
constexpr uint32_t kTavoCloseCentre = 0x100005;

// The argument of VelDelphiConnect as the caller lays it out (16 bytes).
struct DelphiRequest
{
    uint32_t type;
    uint32_t dataAddress;
    int32_t length;
    uint32_t handle;
};
static_assert(sizeof(DelphiRequest) == 16);

const void* g_controlColorBlock = nullptr;

template <typename F>
int Guarded(F f, int onError = 0)
{
    try {
        return f();
    } catch (...) {
        return onError;
    }
}

CommManager& Manager()
{
    return GetCommManager();
}

} // namespace

extern "C" {

int WINAPI VelIsdllConnect()
{
    return Manager().IsdllConnect();
}

int WINAPI VelCommInit(const char* profile, int unused)
{
    return Guarded([&] { return Manager().CommInit(profile, unused); });
}

int WINAPI VelConnect(ConnectInfo* info)
{
    return Guarded([&] { return Manager().Connect(info, 0, nullptr, nullptr, 0); });
}

int WINAPI VelDisconnect(uint32_t handle)
{
    return Guarded([&] { return Manager().Disconnect(handle); });
}

int WINAPI VelSendData(uint32_t handle, const void* data, int length)
{
    return Guarded([&] { return Manager().SendData(handle, data, length); });
}

int WINAPI VelSendFile(uint32_t handle, int unused)
{
    return Guarded([&] { return Manager().SendFile(handle, unused); });
}

int WINAPI VelSetCommOptions(const char* text, HWND window, void* pointer, int code, int value)
{
    return Guarded([&] { return Manager().SetCommOptions(text, window, pointer, code, value); });
}

int WINAPI VelGetConnectStatus(uint32_t handle, int unused)
{
    return Guarded([&] { return Manager().GetConnectStatus(handle, unused); }, -1);
}

int WINAPI VelGetLastError(char* buffer, int size)
{
    return Guarded([&] { return Manager().GetLastError(buffer, size); });
}

int WINAPI VelIsConnect(uint32_t handle)
{
    return Guarded([&] { return Manager().IsConnect(handle); });
}

int WINAPI VelDelphiConnect(void* request)
{
    return Guarded([&] {
        auto* r = static_cast<const DelphiRequest*>(request);
        if (!r)
            return 0;
        // The record's data address is a 32-bit field, which cannot name data in this
        // 64-bit process; these requests come with the pull-mode interface.
        if (r->type == kDelphiDataCentreConnect)
            return Manager().NotAvailable();
        uint16_t type = static_cast<uint16_t>(r->type);
        if (type == kDelphiRawData)
            return r->dataAddress && r->length > 0 ? Manager().NotAvailable() : 0;
        if (type == kDelphiStockList || type == kDelphiStockListOnly) {
            if (r->length <= 0 || static_cast<int32_t>(r->handle) <= 0)
                return -1;
            return Manager().NotAvailable();
        }
        return -1;
    });
}

int WINAPI VelSrvTest(const char*, int, int)
{
    return Guarded([&] { return Manager().NotAvailable(); });
}

int WINAPI Vel_Tavo(int, int, int)
{
    return 0;
}

int WINAPI TavoConnect(const char*, int, int, HWND, int, const char*, const char*, const char*, int,
                       int, const void*, int)
{
    return Guarded([&] { return Manager().NotAvailable(); });
}

int WINAPI TavoInterFace(int code, int, int, int)
{
    return Guarded([&] {
        if (static_cast<uint32_t>(code) == kTavoCloseCentre)
            return 0;  // no forwarding centre is open
        return Manager().NotAvailable();
    });
}

int WINAPI TavoReadRecvData(uint32_t handle, char* buffer, int size)
{
    return Guarded([&] {
        CSession* session = Manager().FindSession(handle);
        return session ? session->ReadRecvData(buffer, size) : 0;
    });
}

int WINAPI TavoSetCommOptions(const char* text, HWND window, void* pointer, int code, int, int)
{
    return Guarded([&] { return Manager().SetCommOptions(text, window, pointer, code, 0) ? 1 : 0; });
}

int WINAPI CheckKpdExpress(const char* formula, const char* text, int, int*)
{
    return Guarded([&] {
        if (!formula || !text)
            return 0;
        return Manager().NotAvailable();  // the formula check dialog
    });
}

int WINAPI SetControlColor(int kind, void* block)
{
    return Guarded([&] {
        if (kind == 1) {
            g_controlColorBlock = block;
            return 1;
        }
        if (!block)
            return 0;
        return Manager().NotAvailable();  // the skinned controls' colour set
    });
}

} // extern "C"
