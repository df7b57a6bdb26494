#include "shared/market/CommLibrary.h"

#include <cstring>
#include <mutex>
#include "shared/market/RunLog.h"

IMPLEMENT_DYNAMIC(CommLibrary, CObject)

const char kCommLibraryFileName[] = "Linkwire.dll";

namespace {

// The export signatures, as the library defines them (standard calling convention).
using CommInitFn = int(WINAPI*)(const char*, int);
using ConnectFn = int(WINAPI*)(ConnectInfo*);
using HandleFn = int(WINAPI*)(uint32_t);
using IsdllConnectFn = int(WINAPI*)();
using SendDataFn = int(WINAPI*)(uint32_t, const void*, int);
using HandleIntFn = int(WINAPI*)(uint32_t, int);
using GetLastErrorFn = int(WINAPI*)(char*, int);
using SetCommOptionsFn = int(WINAPI*)(const char*, HWND, void*, int, int);
using SetControlColorFn = int(WINAPI*)(int, void*);

// One table for every binder: the library stays loaded while any binder lives.
struct SharedBinding
{
    std::mutex lock;
    int holders = 0;
    HMODULE module = nullptr;
    CString folder;
    CommInitFn commInit = nullptr;
    ConnectFn connect = nullptr;
    HandleFn isConnect = nullptr;
    IsdllConnectFn isdllConnect = nullptr;
    HandleFn disconnect = nullptr;
    SendDataFn sendData = nullptr;
    HandleIntFn sendFile = nullptr;
    GetLastErrorFn getLastError = nullptr;
    SetCommOptionsFn setCommOptions = nullptr;
    SetControlColorFn setControlColor = nullptr;
    HandleIntFn getConnectStatus = nullptr;
    CommLibraryFaultHooks faultHooks;
};

SharedBinding& Shared()
{
    static SharedBinding binding;
    return binding;
}

template <typename F>
void Bind(HMODULE module, const char* name, F& slot)
{
    slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

void BindAll(SharedBinding& b)
{
    Bind(b.module, "VelCommInit", b.commInit);
    Bind(b.module, "VelConnect", b.connect);
    Bind(b.module, "VelIsConnect", b.isConnect);
    Bind(b.module, "VelIsdllConnect", b.isdllConnect);
    Bind(b.module, "VelDisconnect", b.disconnect);
    Bind(b.module, "VelSendData", b.sendData);
    Bind(b.module, "VelSendFile", b.sendFile);
    Bind(b.module, "VelGetLastError", b.getLastError);
    Bind(b.module, "VelSetCommOptions", b.setCommOptions);
    Bind(b.module, "SetControlColor", b.setControlColor);
    Bind(b.module, "VelGetConnectStatus", b.getConnectStatus);
}

void ClearAll(SharedBinding& b)
{
    b.module = nullptr;
    b.commInit = nullptr;
    b.connect = nullptr;
    b.isConnect = nullptr;
    b.isdllConnect = nullptr;
    b.disconnect = nullptr;
    b.sendData = nullptr;
    b.sendFile = nullptr;
    b.getLastError = nullptr;
    b.setCommOptions = nullptr;
    b.setControlColor = nullptr;
    b.getConnectStatus = nullptr;
}

CString ProgramFolder()
{
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return CString();
    char* slash = strrchr(path, '\\');
    if (slash)
        slash[1] = '\0';
    return CString(path);
}

void ShowFaultMessage(CommLibraryFault, const char* message)
{
    MessageBoxA(nullptr, message, "Peltomark", MB_OK | MB_ICONSTOP | MB_SETFOREGROUND | MB_TASKMODAL);
}

void EndProcess(UINT exitCode)
{
    // At once, as before: nothing of the program can work without its library.
    TerminateProcess(GetCurrentProcess(), exitCode);
}

} // namespace

CommLibrary::CommLibrary()
{
    SharedBinding& b = Shared();
    std::lock_guard<std::mutex> guard(b.lock);
    ++b.holders;
    if (b.module)
        return;
    // A full path: the library is never taken from the system's search path.
    b.module = LoadLibraryExA(LibraryPath(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (b.module)
        BindAll(b);
}

CommLibrary::~CommLibrary()
{
    SharedBinding& b = Shared();
    std::lock_guard<std::mutex> guard(b.lock);
    if (--b.holders > 0)
        return;
    b.holders = 0;
    if (b.module)
        FreeLibrary(b.module);
    ClearAll(b);
}

int CommLibrary::CommInit(const char* text, int value)
{
    auto f = Shared().commInit;
    return f ? f(text, value) : 0;
}

int CommLibrary::Connect(ConnectInfo* info)
{
    if (!CheckIdentity())
        return 0;
    auto f = Shared().connect;
    return f ? f(info) : 0;
}

int CommLibrary::IsConnect(uint32_t handle)
{
    auto f = Shared().isConnect;
    return f ? f(handle) : 0;
}

int CommLibrary::IsdllConnect()
{
    auto f = Shared().isdllConnect;
    return f ? f() : 0;
}

int CommLibrary::Disconnect(uint32_t handle)
{
    auto f = Shared().disconnect;
    return f ? f(handle) : 0;
}

int CommLibrary::SendData(uint32_t handle, const void* data, int length)
{
    auto f = Shared().sendData;
    return f ? f(handle, data, length) : 0;
}

int CommLibrary::SendFile(uint32_t handle, int value)
{
    auto f = Shared().sendFile;
    return f ? f(handle, value) : 0;
}

int CommLibrary::GetLastError(char* buffer, int size)
{
    auto f = Shared().getLastError;
    return f ? f(buffer, size) : 0;
}

int CommLibrary::SetCommOptions(const char* text, HWND window, void* pointer, int code, int value)
{
    auto f = Shared().setCommOptions;
    return f ? f(text, window, pointer, code, value) : 0;
}

int CommLibrary::SetControlColor(int kind, void* block)
{
    auto f = Shared().setControlColor;
    return f ? f(kind, block) : 0;
}

int CommLibrary::GetConnectStatus(uint32_t handle, int value)
{
    auto f = Shared().getConnectStatus;
    return f ? f(handle, value) : -1;
}

int CommLibrary::CheckIdentity()
{
    SharedBinding& b = Shared();
    CString path = LibraryPath();
    CommLibraryFault fault;
    CString log, message;
    if (!b.module) {
        fault = CommLibraryFault::Missing;
        log.Format("通讯库未能加载：%s", (LPCSTR)path);
        message.Format("找不到通讯库文件 %s，或该文件无法加载。\r\n程序无法连接服务器，即将退出。", (LPCSTR)path);
    } else if (!b.isdllConnect) {
        fault = CommLibraryFault::Foreign;
        log.Format("通讯库缺少 VelIsdllConnect：%s", (LPCSTR)path);
        message.Format("%s 不是本程序的通讯库（缺少 VelIsdllConnect）。\r\n程序无法连接服务器，即将退出。",
                       (LPCSTR)path);
    } else if (b.isdllConnect() == 0) {
        fault = CommLibraryFault::Foreign;
        log.Format("通讯库的 VelIsdllConnect 应答 0：%s", (LPCSTR)path);
        message.Format("%s 不是本程序的通讯库（VelIsdllConnect 应答 0）。\r\n程序无法连接服务器，即将退出。",
                       (LPCSTR)path);
    } else {
        return 1;
    }
    WriteErrorLog("ReDadov", ".\\CommLibrary", __LINE__, log);
    CommLibraryFaultHooks hooks = b.faultHooks;
    (hooks.showMessage ? hooks.showMessage : ShowFaultMessage)(fault, message);
    (hooks.endProcess ? hooks.endProcess : EndProcess)(kCommLibraryExitCode);
    return 0;
}

HMODULE CommLibrary::Module()
{
    return Shared().module;
}

CString CommLibrary::LibraryPath()
{
    CString folder = Shared().folder;
    if (folder.IsEmpty())
        folder = ProgramFolder();
    return folder + kCommLibraryFileName;
}

void CommLibrary::SetLibraryFolder(const char* folder)
{
    SharedBinding& b = Shared();
    std::lock_guard<std::mutex> guard(b.lock);
    b.folder = folder ? folder : "";
    if (!b.folder.IsEmpty() && b.folder[b.folder.GetLength() - 1] != '\\' && b.folder[b.folder.GetLength() - 1] != '/')
        b.folder += "\\";
}

CommLibraryFaultHooks CommLibrary::SetFaultHooks(CommLibraryFaultHooks hooks)
{
    CommLibraryFaultHooks old = Shared().faultHooks;
    Shared().faultHooks = hooks;
    return old;
}
