// Sends and posts registered messages to a window from another process, with a wParam and
// an lParam that no window of the receiver gave out. Exit code: how many sends failed.
//   tickdesk_shell_sender.exe HWND NAME...   (a NAME of "#N" is the plain message number N)
#include <windows.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 100;
    HWND hWnd = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::strtoll(argv[1], nullptr, 10)));
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        const UINT message = argv[i][0] == '#' ? static_cast<UINT>(std::strtoul(argv[i] + 1, nullptr, 10))
                                               : ::RegisterWindowMessageA(argv[i]);
        DWORD_PTR result = 0;
        // An address in no page of the receiver: acting on it would crash the receiver.
        const LPARAM bogus = static_cast<LPARAM>(0x13570000 + i * 16);
        if (!::SendMessageTimeoutA(hWnd, message, 0x4321, bogus, SMTO_NORMAL, 3000, &result))
            ++failed;
        ::PostMessageA(hWnd, message, 0x4321, bogus);
    }
    return failed;
}
