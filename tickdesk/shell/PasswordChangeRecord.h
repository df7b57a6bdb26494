// What a change of the quotes account's password sends to the server, unchanged.
#pragma once
#include <cstddef>

// A field of exactly 64 bytes carries no terminating zero: read them by length.
struct PasswordChangeRecord {
    char userName[64];     // as typed (multibyte), zero-padded
    char oldPassword[64];  // EncodePasswordText of the old password, zero-padded
    char newPassword[64];  // EncodePasswordText of the new password, zero-padded
};
static_assert(sizeof(PasswordChangeRecord) == 192);
static_assert(offsetof(PasswordChangeRecord, oldPassword) == 64);
static_assert(offsetof(PasswordChangeRecord, newPassword) == 128);
