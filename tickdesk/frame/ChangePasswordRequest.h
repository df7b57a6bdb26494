// The password change: the dialog's 192-byte account record and the 228-byte request that
// carries it to the quote server (answered with the login replies).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct PasswordAccountRecord {
    char user[64];         // 1 to 64 characters, zero-terminated when shorter
    char oldPassword[64];  // as the password scrambling makes them, cut to 64
    char newPassword[64];
};
struct ChangePasswordRequest {
    uint16_t type;  // 0x010C
    uint8_t sequence;
    uint8_t reserved0;
    uint32_t requester;
    uint8_t reserved1[8];
    uint16_t kind;  // 25
    uint8_t reserved2[2];
    PasswordAccountRecord account;
    uint8_t tail[16];
};
#pragma pack(pop)
static_assert(sizeof(PasswordAccountRecord) == 192);
static_assert(sizeof(ChangePasswordRequest) == 228);
static_assert(offsetof(ChangePasswordRequest, kind) == 16);
static_assert(offsetof(ChangePasswordRequest, account) == 20);
static_assert(offsetof(ChangePasswordRequest, account) + offsetof(PasswordAccountRecord, oldPassword) == 84);
static_assert(offsetof(ChangePasswordRequest, account) + offsetof(PasswordAccountRecord, newPassword) == 148);

constexpr uint16_t kChangePasswordType = 0x010C;
