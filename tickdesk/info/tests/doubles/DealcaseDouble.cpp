// A stand-in for the outside order-entry library: DLLDealcase makes a child window that keeps
// every "VELMSZQ" block it is sent; DealcaseSend sends a command to the bar as the container
// does. The order-bar tests copy it into their program folder as Dealcase.dll.
#include <windows.h>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

std::vector<std::vector<unsigned char>> g_blocks;
std::vector<WPARAM> g_lengths;
std::vector<HWND> g_receivers;
HWND g_container = NULL;
bool g_throwNext = false;

UINT ContainerMessage()
{
    static const UINT id = ::RegisterWindowMessageA("VELMSZQ");
    return id;
}

LRESULT CALLBACK ContainerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ContainerMessage() && lParam != 0) {
        const unsigned char* block = reinterpret_cast<const unsigned char*>(lParam);
        g_blocks.emplace_back(block, block + wParam);
        g_lengths.push_back(wParam);
        g_receivers.push_back(hWnd);
        return 1;
    }
    if (message == WM_NCDESTROY && hWnd == g_container)
        g_container = NULL;
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

}  // namespace

// The class goes with the library: a later load may sit elsewhere.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_DETACH)
        ::UnregisterClassA("DealcaseDoubleContainer", instance);
    return TRUE;
}

extern "C" {

__declspec(dllexport) HWND WINAPI DLLDealcase(HWND parent)
{
    if (g_throwNext) {
        g_throwNext = false;
        throw std::runtime_error("container failed");
    }
    static ATOM atom = 0;
    if (atom == 0) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ContainerProc;
        wc.hInstance = ::GetModuleHandleA("Dealcase.dll");
        wc.lpszClassName = "DealcaseDoubleContainer";
        atom = ::RegisterClassA(&wc);
    }
    // Without a parent (the service-grade dialog's container) a hidden window of its own.
    const DWORD style = parent != NULL ? WS_CHILD | WS_VISIBLE | WS_TABSTOP : WS_POPUP;
    g_container = ::CreateWindowExA(0, "DealcaseDoubleContainer", "", style, 0, 0, 10, 10, parent, NULL,
                                    ::GetModuleHandleA("Dealcase.dll"), nullptr);
    return g_container;
}

__declspec(dllexport) int WINAPI Login() { return 1; }
__declspec(dllexport) int WINAPI LoginEx() { return 1; }
__declspec(dllexport) int WINAPI KillDealcase() { return 1; }

__declspec(dllexport) int WINAPI DealcaseBlockCount() { return static_cast<int>(g_blocks.size()); }

// The block's length as sent (wParam); its bytes, up to the capacity, into out.
__declspec(dllexport) int WINAPI DealcaseBlock(int index, void* out, int capacity)
{
    if (index < 0 || index >= static_cast<int>(g_blocks.size()))
        return -1;
    const std::vector<unsigned char>& block = g_blocks[index];
    if (out != nullptr)
        std::memcpy(out, block.data(), block.size() < static_cast<size_t>(capacity) ? block.size() : capacity);
    return static_cast<int>(g_lengths[index]);
}

__declspec(dllexport) void WINAPI DealcaseClear()
{
    g_blocks.clear();
    g_lengths.clear();
    g_receivers.clear();
}

// A command to the bar, sent by the container window to its parent.
__declspec(dllexport) LRESULT WINAPI DealcaseSend(const void* block, int length)
{
    if (g_container == NULL)
        return -1;
    return ::SendMessageA(::GetParent(g_container), ContainerMessage(), static_cast<WPARAM>(length),
                          reinterpret_cast<LPARAM>(block));
}

__declspec(dllexport) void WINAPI DealcaseThrowNext() { g_throwNext = true; }

// The container window that received the block.
__declspec(dllexport) HWND WINAPI DealcaseBlockWindow(int index)
{
    return index >= 0 && index < static_cast<int>(g_receivers.size()) ? g_receivers[index] : NULL;
}
}
