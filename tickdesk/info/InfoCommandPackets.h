// The information command packets of the HTML command dialog: the add-account request, the
// express-command block and the download-index request, with their own 8-bit sequence, and
// the add-account form's field checks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

constexpr uint16_t kAddUserRequestType = 0x0B30;
constexpr uint16_t kExpressCommandType = 9;
constexpr uint16_t kDownIndexRequestType = 8;
constexpr int kExpressEntrySize = 260;
// Pairs taken from one express link at most.
constexpr int kMaxExpressPairs = 64;

// The counter of these packets, apart from the quote requests' sequence: adds step (wrapping
// 255 to 0) and returns the new value; a step of 0 reads it.
uint8_t AdvanceInfoCommandSequence(int step);

#pragma pack(push, 1)
struct AddUserRequest {
    uint16_t type;
    uint8_t sequence;
    uint8_t reserved1[13];
    uint16_t count;
    uint8_t department;
    uint8_t reserved2[4];
    char user[16];
    char password[16];
    uint8_t reserved3;
    uint8_t limit;
    uint8_t overtime;
    uint8_t reserved4[4];
    char comment[128];
};
struct DownIndexRequest {
    uint16_t type;
    uint8_t sequence;
    uint8_t reserved[13];
    char target[260];
};
#pragma pack(pop)
static_assert(sizeof(AddUserRequest) == 190);
static_assert(offsetof(AddUserRequest, count) == 16 && offsetof(AddUserRequest, department) == 18);
static_assert(offsetof(AddUserRequest, user) == 23 && offsetof(AddUserRequest, password) == 39);
static_assert(offsetof(AddUserRequest, limit) == 56 && offsetof(AddUserRequest, overtime) == 57);
static_assert(offsetof(AddUserRequest, comment) == 62);
static_assert(sizeof(DownIndexRequest) == 276 && offsetof(DownIndexRequest, target) == 16);

// One name=value pair of a query ("&"-separated); a pair without "=" has no value.
struct QueryPair {
    CString name;
    CString value;
    bool hasValue = false;
};
std::vector<QueryPair> SplitQueryPairs(const CString& query);
// The first pair of that name (any case), or null.
const QueryPair* FindQueryPair(const std::vector<QueryPair>& pairs, const char* name);

// The request of the add-account form's query, the sequence advanced by 1. Values are taken as
// they stand; "checkpassword" is not used.
AddUserRequest BuildAddUserRequest(const CString& query);
// The form's checks in its order: the first failing one's text, or empty when all pass.
// passwordsDiffer tells the caller to clear both password fields.
CString CheckAddUserFields(const CString& query, bool* passwordsDiffer);

// The name less a leading prefix (any case), decoded from letter pairs; an odd last letter is
// ignored and decoding stops at a zero character.
std::vector<uint8_t> DecodeLetterPrefixed(const CString& name, const char* prefix);
// The express block of a link value: 280 + 260 n bytes for its n pairs (the first 64 when it
// has more; empty for an empty value); carries the sequence before it advances by 1.
std::vector<uint8_t> BuildExpressCommandBlock(const CString& value);

// The download-index request of the target text (at most 260 bytes), the sequence advanced by 1.
DownIndexRequest BuildDownIndexRequest(const CString& target);

// Zeroes a request's bytes once sent.
void WipeBytes(void* data, size_t size);
