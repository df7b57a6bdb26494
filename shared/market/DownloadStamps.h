// The download stamps of files a server sent: DownLoadCfg.cfg in the file's folder keeps, in
// the section named by the file's full path, key "1", the 16-byte stamp as letter pairs. A
// file request sends the stamp back so that the server sends the file only when it changed.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

using DownloadStamp = std::array<uint8_t, 16>;

// Records the stamp of the file at the full path; false when the profile write failed.
bool WriteDownloadStamp(const char* path, const DownloadStamp& stamp);
// The stamp recorded for the file at the full path; none when the file is missing (its
// section is then deleted), no stamp is recorded or the path is empty.
std::optional<DownloadStamp> ReadDownloadStamp(const char* path);
