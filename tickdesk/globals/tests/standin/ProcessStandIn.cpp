// A small program that stays running for the process lookup's tests: it sets the event named
// by its first argument once started, then waits for the second one (at most a minute).
#include <windows.h>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    char ready[128] = {}, quit[128] = {};
    const char* space = std::strchr(commandLine, ' ');
    if (space == nullptr || static_cast<size_t>(space - commandLine) >= sizeof ready)
        return 2;
    std::memcpy(ready, commandLine, static_cast<size_t>(space - commandLine));
    lstrcpynA(quit, space + 1, sizeof quit);
    HANDLE started = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, ready);
    HANDLE stop = ::OpenEventA(SYNCHRONIZE, FALSE, quit);
    if (started == NULL || stop == NULL)
        return 3;
    ::SetEvent(started);
    ::WaitForSingleObject(stop, 60000);
    ::CloseHandle(started);
    ::CloseHandle(stop);
    return 0;
}
