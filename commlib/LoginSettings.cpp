#include "commlib/LoginSettings.h"

#include <windows.h>

namespace {

const char kSection[] = "LoginExchange";

std::string ReadValue(const char* file, const char* key, const std::string& fallback)
{
    char buf[512];
    DWORD n = GetPrivateProfileStringA(kSection, key, "", buf, sizeof buf, file);
    return n > 0 ? std::string(buf, n) : fallback;
}

} // namespace

LoginSettings DefaultLoginSettings()
{
    LoginSettings s;
    s.proofText = "velcommlink";
    s.cookieAccount = "63058";
    s.anonymousSn = "73A0C5E29D14B86Fmoxzpelr        ";
    s.anonymousPw = "9B4E71C05FA3D86E14C7B0A53E9F6D81";
    return s;
}

LoginSettings LoadLoginSettings(const char* iniFile)
{
    LoginSettings s = DefaultLoginSettings();
    if (!iniFile || !*iniFile)
        return s;
    s.proofText = ReadValue(iniFile, "ProofText", s.proofText);
    s.cookieAccount = ReadValue(iniFile, "CookieAccount", s.cookieAccount);
    s.anonymousSn = ReadValue(iniFile, "AnonymousSN", s.anonymousSn);
    s.anonymousPw = ReadValue(iniFile, "AnonymousPW", s.anonymousPw);
    return s;
}
