// What a test double of an outside library records: one line per call, "Name(arg,arg,...)".
// The test reaches it through the double's export "DoubleLog".
#pragma once
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>

struct LibraryDoubleLog
{
    char text[8192];  // lines ending in '\n'
};

using LibraryDoubleLogFn = LibraryDoubleLog* (*)();

inline void AppendCall(LibraryDoubleLog& log, const std::string& line)
{
    const size_t used = std::strlen(log.text);
    if (used + line.size() + 2 < sizeof log.text) {
        std::memcpy(log.text + used, line.data(), line.size());
        log.text[used + line.size()] = '\n';
        log.text[used + line.size() + 1] = '\0';
    }
}

// The calls recorded by the double loaded as module, emptying the record; empty when the
// module is not loaded or is no double.
inline std::vector<std::string> TakeDoubleCalls(HMODULE module)
{
    std::vector<std::string> calls;
    auto f = module ? reinterpret_cast<LibraryDoubleLogFn>(reinterpret_cast<void*>(GetProcAddress(module, "DoubleLog")))
                    : nullptr;
    if (!f)
        return calls;
    LibraryDoubleLog* log = f();
    std::string all = log->text;
    log->text[0] = '\0';
    size_t start = 0;
    for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        calls.push_back(all.substr(start, end - start));
    return calls;
}
