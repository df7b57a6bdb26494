/*
 * Holds one process-wide account, reads the user number afresh from the settings file on each
 * call, and keeps the last notified id in an atomic.
 */
#include "tickdesk/info/InfoServiceAccount.h"
#include <windows.h>
#include <atomic>
#include <cstring>
#include "chartlib/settings/SettingsFiles.h"
#include "shared/market/InfoServiceUserSettings.h"

InfoServiceAccount& GetInfoServiceAccount()
{
    static InfoServiceAccount account;
    return account;
}

CString GetInfoServiceUser()
{
    const InfoServiceAccount& a = GetInfoServiceAccount();
    // The bound of 63 keeps the read inside the array even when no terminating zero is stored.
    return CString(a.user, static_cast<int>(strnlen(a.user, sizeof a.user - 1)));
}

CString ReadInfoServiceUserNumber()
{
    // One byte more than limit plus terminator makes an overlong value visible: with a limit of
    // 64, a cut value returns 65 and is rejected.
    char value[kInfoServiceUserNumberMax + 2] = {};
    const DWORD length = ::GetPrivateProfileStringA(kInfoServiceUserSection, kInfoServiceUserNumberKey, "", value,
                                                    sizeof value, GetSettingsFilePath());
    if (length > static_cast<DWORD>(kInfoServiceUserNumberMax))
        return CString();
    for (DWORD i = 0; i < length; ++i) {
        // Unsigned, so that bytes from 0x80 up are not negative and taken for control characters.
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c < 0x20 || c == 0x7F || c == ',')
            return CString();
    }
    return CString(value, static_cast<int>(length));
}

namespace {
std::atomic<int32_t> g_lastNotified{0};
}

int32_t GetLastNotifiedInfoId() { return g_lastNotified; }
void SetLastNotifiedInfoId(int32_t id) { g_lastNotified = id; }
