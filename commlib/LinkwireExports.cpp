// The library's exports: each one a thin call into the session manager. No exception leaves
// an export.
#include "commlib/LinkwireApi.h"
#include "commlib/ProxyInfo.h"
#include "commlib/StockListComposite.h"
#include <vector>

#include <cstring>
#include "commlib/CommManager.h"
#include "commlib/SrvTest.h"
#include "commlib/DataCentreConnect.h"
#include "commlib/ForwardCenterAccess.h"
#include "commlib/KpdExpressCheck.h"
#include "commlib/Session.h"
#include "shared/market/ConnectInfo.h"
#include "shared/skin/ControlColourSet.h"

namespace {

constexpr uint32_t kDelphiDataCentreConnect = 0x100000;
constexpr uint16_t kDelphiRawData = 0x0101;
constexpr uint16_t kDelphiStockList = 0x0201;
constexpr uint16_t kDelphiStockListOnly = 0x0A03;

// The argument of VelDelphiConnect. It never crosses a file or the wire, and its data field
// must name data in this process: it holds a real pointer.
struct DelphiRequest
{
    uint32_t type;
    const void* data;
    int32_t length;
    uint32_t handle;
};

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
        if (!r || !r->data)
            return 0;
        if (r->type == kDelphiDataCentreConnect)
            return DataCentreConnect(Manager(), static_cast<DataCentreConnectBlock*>(const_cast<void*>(r->data)));
        uint16_t type = static_cast<uint16_t>(r->type);
        if (type == kDelphiRawData)
            return r->length > 0 ? Manager().SendData(r->handle, r->data, r->length) : 0;
        if (type == kDelphiStockList || type == kDelphiStockListOnly) {
            if (r->length <= 0 || static_cast<int32_t>(r->handle) <= 0)
                return -1;
            std::vector<uint8_t> composite;
            if (!BuildStockListComposite(type, static_cast<const StockKey*>(r->data), static_cast<size_t>(r->length),
                                         composite))
                return -2;
            return Manager().SendData(r->handle, composite.data(), static_cast<int>(composite.size()));
        }
        return -1;
    });
}

int WINAPI VelSrvTest(const char* file, int options, int resultList)
{
    // The result list crosses as the combo box's 32-bit handle value; 0 means none.
    return Guarded([&] {
        const HWND list = reinterpret_cast<HWND>(static_cast<intptr_t>(resultList));
        return RunServerTest(nullptr, file, options, resultList ? &list : nullptr);
    });
}

int WINAPI Vel_Tavo(int, int, int)
{
    return 0;
}

int WINAPI TavoConnect(const char* host, int port, int flags, HWND window, int useBrowser, const char* proxyUser,
                       const char* proxyPassword, const char* proxyHost, int proxyPort, int proxyKind,
                       const void* extra, int extraLength)
{
    return Guarded([&] {
        uint32_t handle = 0;
        ConnectInfo info = {};
        if (host)
            strncpy(info.host, host, sizeof info.host - 1);
        info.port = static_cast<uint16_t>(port);
        info.flags = static_cast<uint16_t>(flags);
        info.notifyWindow = static_cast<uint32_t>(HandleToLong(window));
        info.handleVariable = &handle;
        ProxyInfo proxy;
        bool withProxy = proxyHost && proxyPort != 0;
        if (withProxy) {
            proxy.user = proxyUser ? proxyUser : "";
            proxy.password = proxyPassword ? proxyPassword : "";
            proxy.host = proxyHost;
            proxy.port = proxyPort;
            proxy.kind = proxyKind;
        }
        if (!Manager().Connect(&info, useBrowser, withProxy ? &proxy : nullptr, extra, extraLength))
            return 0;
        return static_cast<int>(handle);
    });
}

int WINAPI TavoInterFace(int code, INT_PTR a, INT_PTR b, INT_PTR c)
{
    return Guarded([&] { return RunTavoCommand(static_cast<uint32_t>(code), a, b, c); });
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

int WINAPI CheckKpdExpress(const char* formula, const char* text, int value, int* result)
{
    return Guarded([&] {
        if (!formula || !text)
            return 0;
        CKpdExpressCheck dialog(formula, text, value);
        dialog.DoModal();  // -1 at once: the library has no template for it
        if (result)
            *result = dialog.SecondResult();
        return dialog.Result();
    });
}

int WINAPI SetControlColor(int kind, void* block)
{
    return Guarded([&] {
        // Kind 1 keeps the block; any other kind copies its groups into the skinned dialogs'
        // colour set of this library and remakes their brushes.
        if (kind != 1 && !block)
            return 0;
        ApplyControlColors(kind, block);
        return 1;
    });
}

} // extern "C"
