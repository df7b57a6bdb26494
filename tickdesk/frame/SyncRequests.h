// The synchronisation requests of the login batch: whether a server kind is the site's main
// server, the user-archive requests (0x0808) and the extension-library requests (0x0708).
// Packets are new[] arrays the caller owns.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

constexpr uint16_t kArchiveSyncType = 0x0808;
constexpr uint16_t kExternLibraryType = 0x0708;
constexpr int kArchiveSyncLength = 284;
constexpr int kExternLibraryLength = 292;
constexpr int16_t kAnyPosition = -1;

// Position -1: whether the kind is the chosen main server's; else whether the position is the
// chosen one. Without readable site settings every kind is the main server.
bool IsMainServer(int serverKind, int16_t position);

// One archive request; the time is 0 when the archive is missing from the folder.
uint8_t* BuildArchiveSyncRequest(uint16_t type, uint8_t sequence, const char* archiveName, const CString& folder,
                                 int32_t folderId, int* length);
// The nine user archives in their fixed order, each marked with the server kind.
void BuildArchiveSyncRequests(uint8_t sequence, std::vector<uint8_t*>& requests, std::vector<uint16_t>& lengths,
                              int serverKind);

// The u32 at byte 20 of the library's information block; 0 for anything unreadable.
uint32_t ReadExternLibraryStamp(const char* libraryName);
// Null for an empty name.
uint8_t* BuildExternLibraryRequest(const char* libraryName, uint16_t code, uint32_t requester, int* length);
// One request per entry ("name" or "name:more"), in list order.
void BuildExternLibraryRequests(const std::vector<CString>& libraries, std::vector<uint8_t*>& requests,
                                std::vector<uint16_t>& lengths, int serverKind, uint16_t code, uint32_t requester);
// The extension libraries the formulas use (filled by the formula side; empty by default).
std::vector<CString>& ExternLibraryList();
