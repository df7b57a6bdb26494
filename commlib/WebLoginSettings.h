// The web login's settings, section "WebLogin" of the library's profile: the providers' OAuth
// hosts, the operator's client ids there, the host of the operator's redirect page, the
// default start page and the shared account's password (stored protected). None has a value
// built in. The authorisation addresses carry a fresh random state, which the answer must
// bring back on the redirect host.
#pragma once
#include <string>
#include "platform/classlib/String.h"

constexpr char kWebLoginSection[] = "WebLogin";

enum class WebLoginProvider { Qq, Weibo };
// What an address of the browser answers: nothing, the QQ answer or the Weibo answer.
enum class WebLoginAnswer { None, Qq, Weibo };

struct WebLoginSettings {
    CString startPage, qqHost, qqClientId, weiboHost, weiboClientId, redirectHost;
    CString sharedPassword;

    ~WebLoginSettings();
    // Reads the section of the profile (values missing stay empty).
    void Read(const char* profile);
    // The provider's authorisation address with the state; empty when a setting it needs is.
    CString AuthorisationAddress(WebLoginProvider provider, const char* state) const;
};

// Stores the shared web-login password protected.
bool StoreWebLoginPassword(const char* profile, const char* password);

// 32 hex digits from the system's random source; empty when it failed.
CString NewWebLoginState();

// The answer an address carries: only on the redirect host (any port of it counts as
// another host) and only with state=<state> in its query or fragment. "?#access_token" is
// QQ's answer, else "?code" Weibo's.
WebLoginAnswer ClassifyWebLoginAddress(const char* address, const char* redirectHost, const char* state);
