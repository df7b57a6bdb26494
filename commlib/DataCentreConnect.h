// The data-centre connect of VelDelphiConnect: an outside program hands a block with its
// server, login and notice window; the library tells the user what it connects to and opens
// the session directly (no dial-up, no proxy of the caller, no extra data).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class CommManager;

#pragma pack(push, 1)
struct DataCentreConnectBlock
{
    char host[17];           // +0   zero-terminated, at most 16 characters
    int32_t port;            // +17
    char user[64];           // +21
    char password[64];       // +85
    uint32_t notifyWindow;   // +149 window handle of the notices
    uint32_t sessionHandle;  // +153 receives the session handle
    uint16_t flags;          // +157 session flags
    int32_t serverKind;      // +159
};
#pragma pack(pop)
static_assert(sizeof(DataCentreConnectBlock) == 163);
static_assert(offsetof(DataCentreConnectBlock, port) == 17);
static_assert(offsetof(DataCentreConnectBlock, user) == 21);
static_assert(offsetof(DataCentreConnectBlock, password) == 85);
static_assert(offsetof(DataCentreConnectBlock, notifyWindow) == 149);
static_assert(offsetof(DataCentreConnectBlock, sessionHandle) == 153);
static_assert(offsetof(DataCentreConnectBlock, flags) == 157);
static_assert(offsetof(DataCentreConnectBlock, serverKind) == 159);

// "user,host,window,flags,kind,port": what the box shows (never the password).
std::string DescribeDataCentreConnect(const DataCentreConnectBlock& block);

// Shows the description (OK only), then creates the session; 1 with the handle at +153,
// else 0. A port outside 1..65535 connects nothing.
int DataCentreConnect(CommManager& manager, DataCentreConnectBlock* block);
