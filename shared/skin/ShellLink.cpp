#include "shared/skin/ShellLink.h"
#include <windows.h>
#include <shellapi.h>
#include <cstring>

namespace {
bool StartsWithNoCase(const char* text, const char* prefix)
{
    return ::_strnicmp(text, prefix, std::strlen(prefix)) == 0;
}
}  // namespace

bool IsOpenableLink(const char* text)
{
    return text != nullptr
        && (StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://")
            || StartsWithNoCase(text, "mailto:"));
}

void ShellOpenLink(const char* text)
{
    ::ShellExecuteA(NULL, "open", text, NULL, NULL, SW_SHOWNORMAL);
}
