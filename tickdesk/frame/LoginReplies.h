// Program-wide values the login replies set, and the job handed to the market-initialisation
// worker.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/CommNotify.h"

class CZqChildFrame;

// Flags of the last quotes-server login reply (0 before).
uint16_t GetQuotesServerFlags();
// Non-zero while the Hong Kong quotes are delayed (delay factor x 10, or 1).
int32_t GetHongKongDelayValue();
void ResetLoginReplyValues();

// What the frame keeps of one login reply while the worker builds its markets.
struct MarketInitJob {
    std::vector<uint8_t> packet;     // the reply, inflated
    std::vector<CString> listA;      // changed names, filled by the worker
    std::vector<CString> listB;      // market names, filled by the worker
    CZqChildFrame* frame = nullptr;
    CommNotify record = {};          // the reply's notice (its data pointer is not kept valid)
    bool quotes = false;             // the reply's server kind is 258
    bool hasData = false;            // initialisation data follows the reply
    bool returned = false;           // the worker is done with it; the frame has it back
    uint32_t tag = 0;                // names the job to the worker, unique in its frame
};

// Sub-commands of "VEL_GET_VELMAIN" (added to the message's own number).
constexpr unsigned kInitKindsSubCommand = 103;
constexpr unsigned kInitJobDoneSubCommand = 112;
// The graded information service's start-up prompt, and the notice before it.
constexpr unsigned kServiceGradePromptSubCommand = 108;
constexpr unsigned kServiceGradeNoticeSubCommand = 109;
UINT GetServiceMessage();

// The server kinds whose initialisation follows a reply: one per capability bit in the
// order 0x01, 0x02, 0x04, 0x08, 0x10, or the reply's own kind when no bit is set.
std::vector<int> InitKindsOfCapabilities(int serverKind, unsigned capabilities);
