// Sends a registered message to a window from another process, as any program on the desktop
// could: the receiver must not act on the addresses it carries.
//   formula_manager_sender.exe HWND "Compile Drag Data" WPARAM LPARAM
// Exit code: 0 when the message was delivered (whatever the answer), 1 when not, 100 on usage.
#include <windows.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 5)
        return 100;
    HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::strtoll(argv[1], nullptr, 0)));
    const UINT message = ::RegisterWindowMessageA(argv[2]);
    const WPARAM wParam = static_cast<WPARAM>(std::strtoull(argv[3], nullptr, 0));
    const LPARAM lParam = static_cast<LPARAM>(std::strtoull(argv[4], nullptr, 0));
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, 10000, &answer) != 0 ? 0 : 1;
}
