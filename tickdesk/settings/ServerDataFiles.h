// The server edition's day files of one market ("当日数据(服务器使用)"): nine files named
// "<folder><market name>-<kind>.<market word in hex>", tested for completeness after a
// download and installed into the today-data folder. The download window calls these with a
// sink for its status line and its message boxes.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

// The kinds in file order.
constexpr int kServerFileKinds = 9;
enum ServerFileKind { kServerReal, kServerTick, kServerTrend, kServerStockInfo, kServerBourseInfo,
                      kServerInitInfo, kServerOther, kServerCdp, kServerBroker };
const char* ServerFileKindName(int kind);

// Record sizes the completeness test relies on.
constexpr uint64_t kServerRealRecord = 112;
constexpr uint64_t kServerStockInfoRecord = 712;
constexpr uint64_t kServerInitInfoRecord = 32;
constexpr uint64_t kServerOtherRecord = 24;
constexpr uint64_t kServerTickRecord = 14008;
// A tick placeholder above this is not written: the market then counts as incomplete.
constexpr uint64_t kMaxTickPlaceholder = 0x80000000ull;

// "%s%s-%s.%hx": folder (ending in a backslash), market name, kind, market word.
CString ServerFileName(const CString& folder, MarketType market, int kind);

// Where the download window shows what happens: its line 1011 and its message boxes.
struct ServerFileStatus {
    std::function<void(const CString&)> line;
    std::function<void(const CString&)> message;
};

// True when the market's set in folder is complete: real, trend, stockinfo, bourseinfo,
// initinfo and other exist (and tick with withTicks); trend is not empty and real, stockinfo,
// initinfo and other are non-zero multiples of their record sizes. Once the required files
// exist the nine names (file name and extension) are appended to names, the size of "real" is
// handed back and the full tick name is appended to tickName.
bool CheckServerFiles(const CString& folder, MarketType market, bool withTicks, std::vector<CString>* names,
                      uint64_t* realSize, CString* tickName);

// Installs the market's set from sourceFolder into targetFolder: 1 when every required file
// was copied (each through a file beside its target, moved over it), and then the sources
// copied are deleted; 0 otherwise, every source kept. Without withTicks a tick placeholder is
// written first. Only in the server edition; 0 in this program.
int InstallServerFiles(const CString& sourceFolder, const CString& targetFolder, MarketType market, bool withTicks,
                       const ServerFileStatus& status);

// One 14008-byte record per 112 bytes of "real", zero but a 32-bit -1 at offset 4, written
// aside. False when it would exceed kMaxTickPlaceholder or cannot be written.
bool WriteTickPlaceholder(uint64_t realSize, const CString& tickName);

// The size of the file in bytes, 0 when it cannot be read; capped at 0xFFFFFFFF.
uint32_t GetFileSize32(const char* path);
// The same in 64 bits.
uint64_t GetFileSize64(const char* path);
