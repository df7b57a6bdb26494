// A data plug-in for the outside-program tests: answers the length of the parameters text
// times 1000 plus the number, when the arguments name a ".dll".
#include <windows.h>
#include <cstring>
#include "shared/market/OutDataBuffer.h"

extern "C" int WINAPI GetOutData(OutDataBuffer* buffer, void* arguments, int value)
{
    if (buffer == nullptr || buffer->data == nullptr || arguments == nullptr)
        return -1;
    const char* file = static_cast<const char*>(arguments);
    const size_t n = std::strlen(file);
    if (n < 4 || _stricmp(file + n - 4, ".dll") != 0)
        return -2;
    return static_cast<int>(std::strlen(reinterpret_cast<const char*>(buffer->data))) * 1000 + value;
}
