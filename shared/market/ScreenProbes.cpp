#include "shared/market/ScreenProbes.h"
#include <windows.h>

namespace {

constexpr int kLowResolutionWidth = 800;

OSVERSIONINFOA AskVersion()
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExA(&version);
#pragma GCC diagnostic pop
    return version;
}

}  // namespace

int IsLowResolutionWidth(int screenWidth) { return screenWidth <= kLowResolutionWidth ? 1 : 0; }

int IsLowResolutionScreen() { return IsLowResolutionWidth(::GetSystemMetrics(SM_CXSCREEN)); }

int MatchesWindowsFamily(int family, unsigned long platformId, unsigned long majorVersion)
{
    if (platformId == VER_PLATFORM_WIN32_NT)
        return family == kWindowsNt ? 1 : 0;
    return family == (majorVersion > 3 ? kWindows95 : kWindowsWin32s) ? 1 : 0;
}

int CheckWindowsFamily(int family)
{
    const OSVERSIONINFOA version = AskVersion();
    return MatchesWindowsFamily(family, version.dwPlatformId, version.dwMajorVersion);
}

int IsOldWindowsNt()
{
    const OSVERSIONINFOA version = AskVersion();
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion < 5 ? 1 : 0;
}
