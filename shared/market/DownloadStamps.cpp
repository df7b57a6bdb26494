#include "shared/market/DownloadStamps.h"
#include <windows.h>
#include "platform/classlib/String.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/PathParts.h"

namespace {

const char kStampFile[] = "DownLoadCfg.cfg";
const char kStampKey[] = "1";

// The stamp file beside the file at path.
CString StampFileOf(const CString& path)
{
    return path.Left(PathFolderLength(path)) + kStampFile;
}

}  // namespace

bool WriteDownloadStamp(const char* path, const DownloadStamp& stamp)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    const CString file(path);
    return WriteLetterEncodedProfileString(file, kStampKey, stamp.data(), static_cast<int>(stamp.size()),
                                           StampFileOf(file)) != FALSE;
}

std::optional<DownloadStamp> ReadDownloadStamp(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return std::nullopt;
    const CString file(path);
    const CString stamps = StampFileOf(file);
    if (::GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES) {
        if (::GetFileAttributesA(stamps) != INVALID_FILE_ATTRIBUTES)
            ::WritePrivateProfileStringA(file, nullptr, nullptr, stamps);
        return std::nullopt;
    }
    DownloadStamp stamp{};
    if (ReadLetterEncodedProfileString(file, kStampKey, stamp.data(), static_cast<int>(stamp.size()), stamps) == 0)
        return std::nullopt;
    return stamp;
}
