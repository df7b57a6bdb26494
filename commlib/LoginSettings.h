// Values of the login exchange that the servers share with every client: the proof text of the
// password proof, the cookie login's account and the anonymous query's client identifier and
// password field. They are settings (section "LoginExchange" of Communication.ini); a missing
// key falls back to the protocol's usual value.
#pragma once
#include <string>

struct LoginSettings
{
    std::string proofText;      // lower-case letters; the first seven key the proof
    std::string cookieAccount;  // "account=" value of the cookie login
    std::string anonymousSn;    // "SN=" value of the anonymous query (32 characters)
    std::string anonymousPw;    // "PW=" value of the anonymous query (32 characters)
};

LoginSettings DefaultLoginSettings();
// Reads the settings from `iniFile` (null or missing keys keep the defaults).
LoginSettings LoadLoginSettings(const char* iniFile);
