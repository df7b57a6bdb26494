// The page frame's small services around the server dialogue: the window data exchange
// record, the stock update answer, and the hook to the chart commands' default chart page.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

class CViewCutPage;
class StockEntry;

// "VEL WINDOW DATA EXCHANGE" from the formula library's windows: a code, then two values
// whose meaning the code gives (a window and a key message, or a packet and its length).
// The record stays in the process, so the values are whole pointers.
struct WindowDataExchangeRecord {
    int32_t code;
    uintptr_t first;
    uintptr_t second;
};
constexpr int32_t kExchangeKeyToWizard = 0x10001;
constexpr int32_t kExchangeRequest = 0x10002;

// The stock update answer (0x0105): a signed count at 16, entries of 32 bytes from 20, each
// with its StockKey at 16, the previous close at 24 and the average volume at 28.
constexpr size_t kStockUpdateFirstEntry = 20;
constexpr size_t kStockUpdateEntrySize = 32;
// The entries whose bytes the packet holds, at most the count (none for a negative count).
int CountStockUpdateEntries(const uint8_t* packet, size_t length);

// Both markets' date when 0x1100 and 0x1200 agree, else 0.
int32_t GetCommonMarketDate();
// The channels with a live connection, as a signed 16-bit number.
int GetConnectedChannelCount();

// The default chart page shows the security on its technical-analysis chart. The chart
// commands set their OpenTechAnalysis here; until then the security's analysis page opens.
using TechAnalysisOpener = int (*)(CViewCutPage* pPage, const StockEntry* pStock);
void SetTechAnalysisOpener(TechAnalysisOpener opener);

// The channel a packet handed to the frame for the information server is sent on: 0 (taken
// from the packet) when it names a channel or a security, else the information road's.
int InfoRequestChannel(const void* pPacket, int nLength);
