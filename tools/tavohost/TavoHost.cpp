// tavohost: uses Linkwire.dll as a quote source through its data-forwarding centre.
//   tavohost.exe PORT              points Setting\DataInterface.ini at 127.0.0.1:PORT, registers
//                                  its window, asks for three demo shares' quotes and the Shanghai
//                                  A-share code list and shows every init.dat text it is handed
//   tavohost.exe --send-bogus HWND sends "VEL Comm Data" with the centre's command id and an
//                                  address of no page of the receiver (exit 0 when delivered)
#include <windows.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using TavoInterFaceFn = int(WINAPI*)(int, INT_PTR, INT_PTR, INT_PTR);

constexpr int kRealtimeData = 0x100001;
constexpr int kCodeList = 0x100002;
constexpr int kRegisterWindow = 0x100003;
constexpr UINT_PTR kAskTimer = 1;
constexpr int kTextId = 100;

#pragma pack(push, 1)
struct Key {
    uint16_t market;
    char code[6];
};
#pragma pack(pop)
static_assert(sizeof(Key) == 8);

const Key kKeys[] = {{0x1101, {'6', '0', '0', '0', '0', '0'}},
                     {0x1101, {'6', '0', '0', '0', '0', '3'}},
                     {0x1201, {'0', '0', '0', '0', '0', '1'}}};

TavoInterFaceFn g_tavo = nullptr;
UINT g_message = 0;
bool g_gotQuotes = false;
bool g_askedCodes = false;
std::string g_folder;

std::string OwnFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.rfind('\\') + 1);
}

std::string ReadInitFile()
{
    HANDLE file = CreateFileA((g_folder + "init.dat").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "(init.dat cannot be read)";
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read);
    CloseHandle(file);
    return text;
}

void Show(HWND window, const char* what, const std::string& text)
{
    HWND edit = GetDlgItem(window, kTextId);
    const std::string line = std::string(what) + ": " + text + "\r\n";
    const int end = GetWindowTextLengthA(edit);
    SendMessageA(edit, EM_SETSEL, end, end);
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
}

void AskForQuotes()
{
    g_tavo(kRealtimeData, reinterpret_cast<INT_PTR>(kKeys), 3, 0);
}

void AskForCodes(HWND window)
{
    uint8_t selection[74] = {};
    const int32_t selector = 0x100;
    const uint16_t word = 0x1101;
    std::memcpy(selection + 4, &selector, sizeof selector);
    std::memcpy(selection + 8, &word, sizeof word);
    g_tavo(kCodeList, reinterpret_cast<INT_PTR>(selection), 1, reinterpret_cast<INT_PTR>(window));
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_message && g_message != 0) {
        if (wParam == kRealtimeData) {
            Show(window, "行情", ReadInitFile());
            g_gotQuotes = true;
        } else if (wParam == kCodeList) {
            Show(window, "代码表", ReadInitFile());
        }
        return 0;
    }
    switch (message) {
    case WM_CREATE:
        CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 0, 0, 0, 0,
                        window, reinterpret_cast<HMENU>(kTextId), nullptr, nullptr);
        return 0;
    case WM_SIZE:
        MoveWindow(GetDlgItem(window, kTextId), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_TIMER:
        // The centre connects on its own a moment after it opens: ask until quotes come.
        if (!g_gotQuotes) {
            AskForQuotes();
        } else if (!g_askedCodes) {
            g_askedCodes = true;
            AskForCodes(window);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

int SendBogus(const char* handle)
{
    HWND target = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::strtoll(handle, nullptr, 10)));
    const UINT message = RegisterWindowMessageA("VEL Comm Data");
    const LPARAM bogus = static_cast<LPARAM>(0x13570000);
    DWORD_PTR result = 0;
    const bool sent = SendMessageTimeoutA(target, message, message, bogus, SMTO_NORMAL, 5000, &result) != 0;
    PostMessageA(target, message, message, bogus);
    return sent ? 0 : 1;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    if (__argc >= 3 && std::strcmp(__argv[1], "--send-bogus") == 0)
        return SendBogus(__argv[2]);
    if (__argc < 2) {
        MessageBoxA(nullptr, "用法：tavohost.exe 端口", "tavohost", MB_OK);
        return 2;
    }
    g_folder = OwnFolder();
    const std::string setting = g_folder + "Setting\\";
    CreateDirectoryA(setting.c_str(), nullptr);
    const std::string ini = setting + "DataInterface.ini";
    WritePrivateProfileStringA("通讯设置", "地址", "127.0.0.1", ini.c_str());
    WritePrivateProfileStringA("通讯设置", "端口", __argv[1], ini.c_str());
    HMODULE library = LoadLibraryA((g_folder + "Linkwire.dll").c_str());
    g_tavo = library != nullptr ? reinterpret_cast<TavoInterFaceFn>(GetProcAddress(library, "TavoInterFace")) : nullptr;
    if (g_tavo == nullptr) {
        MessageBoxA(nullptr, "Linkwire.dll 不能加载", "tavohost", MB_OK);
        return 1;
    }
    g_message = RegisterWindowMessageA("VEL Comm Data");
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "TavoHost";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "TavoHost", "tavohost", WS_OVERLAPPEDWINDOW, 40, 40, 720, 360, nullptr, nullptr,
                                  instance, nullptr);
    ShowWindow(window, show);
    g_tavo(kRegisterWindow, 0, 0, reinterpret_cast<INT_PTR>(window));
    SetTimer(window, kAskTimer, 3000, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    FreeLibrary(library);
    return 0;
}
