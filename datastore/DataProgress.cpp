#include "datastore/DataProgress.h"
#include <atomic>
#include <cstring>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/RegisteredMessage.h"

namespace {

std::atomic<HWND> g_jobWindow{nullptr};

}  // namespace

UINT GetDownloadDataMessage()
{
    return AfxRegisterWindowMessage("VEL_DOWNLOADDATA_MSG");
}

HWND GetDataJobWindow()
{
    return g_jobWindow;
}

void SetDataJobWindow(HWND window)
{
    g_jobWindow = window;
}

LRESULT SendDataProgress(HWND window, UINT message, int32_t code, int32_t value, int32_t done, const char* text)
{
    if (window == nullptr || message == 0)
        return 0;
    DataProgress progress{};
    progress.code = code;
    progress.value = value;
    progress.done = done;
    if (text != nullptr)
        std::strncpy(progress.text, text, sizeof(progress.text) - 1);
    return AfxSendInProcess(window, message, kDataProgressNotice, reinterpret_cast<LPARAM>(&progress));
}

int32_t* GoOnFlagOfAnswer(HWND window, LRESULT answer)
{
    if (window == nullptr || answer == 0)
        return nullptr;
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != ::GetCurrentProcessId())
        return nullptr;
    return reinterpret_cast<int32_t*>(answer);
}
