// Sends and posts "Compile Drag Data" to a window from another process, with an lParam that
// is no address of the receiver. Exit code: 0 when the send was delivered.
//   skin_drag_sender.exe HWND
#include <windows.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 100;
    HWND hWnd = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::strtoll(argv[1], nullptr, 10)));
    const UINT message = ::RegisterWindowMessageA("Compile Drag Data");
    const LPARAM bogus = static_cast<LPARAM>(0x24680000);
    DWORD_PTR result = 0;
    const bool sent = ::SendMessageTimeoutA(hWnd, message, 515, bogus, SMTO_NORMAL, 5000, &result) != 0;
    ::PostMessageA(hWnd, message, 515, bogus);
    return sent ? 0 : 1;
}
