// The requests for the securities that the quote alarm list, the ticker and the docked order
// bar watch, and the information-text request. The alarm list and the ticker answer
// "Compile Data" (7) by filling the list they are given; they register their windows here.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

class CWnd;
class StockEntry;

constexpr uint16_t kWatchPushType = 0x0A03;
constexpr uint16_t kWatchQuoteType = 0x0201;
constexpr uint16_t kInfoTextRequestType = 0x0506;
// "Compile Data" wParams: the alarm list's on/off query and its list of watched keys.
constexpr WPARAM kCompileAlarmState = 5;
constexpr WPARAM kCompileWatchedKeys = 7;
// Keys in one push packet: its 16-bit length holds 28 + 8 x 8188 at most.
constexpr int kMaxKeysPerPacket = 8188;
// The longest request the road sends (its lengths are 16-bit).
constexpr int kMaxRequestLength = 0xFFFF;

void SetQuoteAlarmListWindow(CWnd* pWnd);
CWnd* GetQuoteAlarmListWindow();
void SetTickerWindow(CWnd* pWnd);
CWnd* GetTickerWindow();
// The securities of the order bar while it is shown (empty otherwise).
using OrderBarStockSource = std::vector<StockEntry*> (*)();
void SetOrderBarStockSource(OrderBarStockSource source);

// "Compile Data" sent in-process (lParam is an address); the receiver's answer, 0 without one.
LRESULT SendCompileData(CWnd* pWnd, WPARAM wParam, void* pData);

// Per server kind 1 to 6 the push packets (0x0A03, the kind in bits 2-7 of byte 3) of the
// watched securities, each non-empty one followed by a 0x0201 copy; the caller frees them. 0.
int BuildWatchRequests(std::vector<uint8_t*>& packets, std::vector<uint16_t>& lengths);

struct InfoTextRequest {
    CString text;
    uint8_t sequence;
    uint32_t value;
};
// A new 0x0506 packet (delete[] by the caller) and its length; null when the text would make
// it longer than a request may be.
uint8_t* BuildInfoTextRequest(const InfoTextRequest& request, int* pLength);

// Zeroes a 28-byte request record but its sequence byte.
void ClearRequestRecord(void* pRecord);
