// The run log as the chart tests read it. Every test program of the build shares the one
// log of the Setting folder and may delete it, or the emptied folder, at any moment.
#pragma once
#include <string>
#include "platform/classlib/File.h"
#include "shared/market/RunLog.h"

inline std::string ReadRunLog()
{
    CFile log;
    if (!log.Open(GetRunLogPath(), CFile::modeRead))
        return {};
    std::string text(static_cast<size_t>(log.GetLength()), '\0');
    log.Read(text.data(), static_cast<UINT>(text.size()));
    return text;
}

// Makes the folders of the log path again (another program may have removed them).
inline void MakeRunLogFolder()
{
    const std::string path(GetRunLogPath());
    for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        ::CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
}

// What the log gained since it held `before` bytes (all of it if it was cut or deleted since).
inline std::string RunLogSince(size_t before)
{
    const std::string text = ReadRunLog();
    return before <= text.size() ? text.substr(before) : text;
}
