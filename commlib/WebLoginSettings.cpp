#include <winsock2.h>
#include "commlib/WebLoginSettings.h"

#include <bcrypt.h>

#include <cstring>

#include "shared/market/SavedPasswords.h"

namespace {

CString ReadValue(const char* profile, const char* key)
{
    char value[512] = {};
    ::GetPrivateProfileStringA(kWebLoginSection, key, "", value, sizeof value, profile);
    CString text(value);
    SecureZeroMemory(value, sizeof value);
    return text;
}

bool EqualNoCase(const std::string& a, const char* b)
{
    return lstrcmpiA(a.c_str(), b) == 0;
}

// True when the query or fragment text holds the parameter name=value exactly.
bool HasParameter(const std::string& text, const std::string& name, const std::string& value)
{
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find_first_of("&#?", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(at, end - at);
        if (part == name + "=" + value)
            return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

WebLoginSettings::~WebLoginSettings() { WipeText(sharedPassword); }

void WebLoginSettings::Read(const char* profile)
{
    if (!profile || !*profile)
        return;
    startPage = ReadValue(profile, "StartPage");
    qqHost = ReadValue(profile, "QQHost");
    qqClientId = ReadValue(profile, "QQClientId");
    weiboHost = ReadValue(profile, "WeiboHost");
    weiboClientId = ReadValue(profile, "WeiboClientId");
    redirectHost = ReadValue(profile, "RedirectHost");
    CString stored = ReadValue(profile, "SharedPassword");
    WipeText(sharedPassword);
    sharedPassword = DecodeSavedPassword(stored);
    WipeText(stored);
}

CString WebLoginSettings::AuthorisationAddress(WebLoginProvider provider, const char* state) const
{
    if (redirectHost.IsEmpty() || !state || !*state)
        return CString();
    CString address;
    if (provider == WebLoginProvider::Qq) {
        if (qqHost.IsEmpty())
            return CString();
        address = "http://" + qqHost + "/oauth/show?which=ConfirmPage&display=pc&auth_time=" +
                  "&page_type=&client_id=" + qqClientId + "&redirect_uri=" + "http%3A%2F%2F" + redirectHost +
                  "/goback.html" + "&scope=all&response_type=" + "token";
    } else {
        if (weiboHost.IsEmpty())
            return CString();
        address = "https://" + weiboHost + "/oauth2/authorize?client_id=" + weiboClientId + "&redirect_uri=" +
                  "http://" + redirectHost + "&response_type=code&display=page";
    }
    return address + "&state=" + state;
}

bool StoreWebLoginPassword(const char* profile, const char* password)
{
    CString protectedText = EncodeSavedPassword(password);
    if (protectedText.IsEmpty())
        return false;
    return ::WritePrivateProfileStringA(kWebLoginSection, "SharedPassword", protectedText, profile) != FALSE;
}

CString NewWebLoginState()
{
    unsigned char bytes[16] = {};
    if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, bytes, sizeof bytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return CString();
    CString state;
    for (unsigned char b : bytes) {
        CString two;
        two.Format("%02x", b);
        state += two;
    }
    return state;
}

WebLoginAnswer ClassifyWebLoginAddress(const char* address, const char* redirectHost, const char* state)
{
    if (!address || !redirectHost || !*redirectHost || !state || !*state)
        return WebLoginAnswer::None;
    const std::string url(address);
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return WebLoginAnswer::None;
    const std::string schemeName = url.substr(0, scheme);
    if (!EqualNoCase(schemeName, "http") && !EqualNoCase(schemeName, "https"))
        return WebLoginAnswer::None;
    const size_t hostStart = scheme + 3;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == std::string::npos)
        hostEnd = url.size();
    // No user information: "http://redirect@elsewhere/" is another host.
    if (!EqualNoCase(url.substr(hostStart, hostEnd - hostStart), redirectHost))
        return WebLoginAnswer::None;
    const size_t rest = url.find_first_of("?#", hostEnd);
    if (rest == std::string::npos || !HasParameter(url.substr(rest + 1), "state", state))
        return WebLoginAnswer::None;
    if (url.find("?#access_token") != std::string::npos)
        return WebLoginAnswer::Qq;
    if (url.find("?code") != std::string::npos)
        return WebLoginAnswer::Weibo;
    return WebLoginAnswer::None;
}
