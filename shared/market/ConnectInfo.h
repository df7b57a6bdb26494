// The connection parameter block a channel fills for VelConnect; server sites are stored in
// the same layout (830 bytes in Communication.ini). Shared by the main program and Linkwire.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct ConnectInfo
{
    char siteName[128];          // +0   kind word, "-", display name (the site's section)
    uint8_t unused128[64];       // +128
    uint8_t savePassword;        // +192
    char userId[64];             // +193
    char password[64];           // +257
    uint8_t unused321[17];       // +321
    uint16_t port;               // +338 0 refuses the connection
    uint16_t flags;              // +340 session flags
    uint32_t notifyWindow;       // +342 window handle of the notices
    uint32_t handleAddress;      // +346 stored as 0; the real pointer is handleVariable below
    uint8_t carrier;             // +350 broadband carrier index
    uint8_t unused351;           // +351
    uint16_t saveSiteMarker;     // +352 100 while a typed-in login is not stored yet
    int32_t serverKind;          // +354 258, 263 to 267
    char host[128];              // +358
    int16_t answerValue;         // +486 value from the server's login answer
    uint16_t tradingSite;        // +488
    int16_t extraLength;         // +490 length of the extra data
    uint32_t extraAddress;       // +492 stored as 0; the real pointer is extraData below
    uint16_t unused496;          // +496
    uint16_t loginMarkA;         // +498 127 after a login connect
    uint16_t loginMarkB;         // +500 146 after a login connect
    uint8_t unused502[326];      // +502
    uint16_t trailing;           // +828 stored, not interpreted

    // In memory only, after the stored bytes: the real addresses of +346 and +492.
    uint32_t* handleVariable;
    const void* extraData;
};
#pragma pack(pop)

constexpr size_t kConnectInfoStoredSize = 830;
static_assert(offsetof(ConnectInfo, userId) == 193);
static_assert(offsetof(ConnectInfo, password) == 257);
static_assert(offsetof(ConnectInfo, port) == 338);
static_assert(offsetof(ConnectInfo, serverKind) == 354);
static_assert(offsetof(ConnectInfo, host) == 358);
static_assert(offsetof(ConnectInfo, extraLength) == 490);
static_assert(offsetof(ConnectInfo, extraAddress) == 492);
static_assert(offsetof(ConnectInfo, trailing) == 828);
static_assert(offsetof(ConnectInfo, handleVariable) == kConnectInfoStoredSize);
