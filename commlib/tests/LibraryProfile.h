// The library's profile file in the tests that run without its application object. The
// library keeps the first profile it is given, so every test of this program shares one.
#pragma once
#include <string>

#include "commlib/LinkwireGlobals.h"
#include "shared/market/tests/MarketTempFolder.h"

inline const std::string& LibraryCommIni()
{
    static MarketTempFolder folder;
    static const std::string path = [] {
        std::string p = folder.File("Communication.ini");
        SetLibraryProfile(p.c_str());
        return p;
    }();
    return path;
}
