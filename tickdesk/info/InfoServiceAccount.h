// The account the information pages keep for the information server. The password is kept
// for the information server's own login only: it never goes into an address.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

struct InfoServiceAccount {
    char user[64] = {};
    char password[64] = {};
};

InfoServiceAccount& GetInfoServiceAccount();
// The user name, at most 63 characters.
CString GetInfoServiceUser();

// The information service's user number as the login settings hold it (the main settings
// file). Empty when unset, longer than 64 characters or holding a character that would split
// the service's text table (a comma or a control character).
CString ReadInfoServiceUserNumber();

// The information id of the last notice the notifier showed (the information browser reads it).
int32_t GetLastNotifiedInfoId();
void SetLastNotifiedInfoId(int32_t id);
