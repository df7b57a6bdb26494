// A stand-in for the outside news library: each GetOutData call appends a line to
// VelNewsLog.txt beside the library (the request's size and 16-bit value, whether the second
// argument points at the request, the third argument).
#include <windows.h>
#include <cstdio>
#include <cstring>
#include "shared/market/OutDataBuffer.h"

extern "C" int WINAPI GetOutData(OutDataBuffer* buffer, void* arguments, int value)
{
    HMODULE self = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&GetOutData), &self);
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(self, path, MAX_PATH);
    if (char* slash = std::strrchr(path, '\\'))
        std::strcpy(slash + 1, "VelNewsLog.txt");
    int16_t request = -1;
    if (buffer != nullptr && buffer->data != nullptr)
        std::memcpy(&request, buffer->data, 2);
    const bool same = arguments != nullptr && *static_cast<OutDataBuffer**>(arguments) == buffer;
    if (FILE* log = std::fopen(path, "ab")) {
        std::fprintf(log, "size=%d value=%d same=%d third=%d\n", buffer != nullptr ? buffer->size : -1, request,
                     same ? 1 : 0, value);
        std::fclose(log);
    }
    return 0;
}
