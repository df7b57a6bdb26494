// A copy of the program folder's Linkwire.dll in a folder of the test's own. The library keeps
// its settings and its run log in the Setting folder beside itself; loaded from the shared
// program folder it would read what other test programs write there and log into their log.
#pragma once
#include <windows.h>
#include <string>
#include "shared/market/tests/MarketTempFolder.h"

class PrivateLinkwire {
public:
    PrivateLinkwire()
    {
        char self[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string from(self);
        from.resize(from.rfind('\\') + 1);
        copied_ = CopyFileA((from + "Linkwire.dll").c_str(), Library().c_str(), FALSE) != 0;
        CreateDirectoryA(folder_.File("Setting").c_str(), nullptr);
    }

    bool Copied() const { return copied_; }
    std::string Library() const { return folder_.File("Linkwire.dll"); }
    // A file of the library's own Setting folder.
    std::string Setting(const char* name) const { return folder_.File(std::string("Setting\\") + name); }
    std::string RunLog() const { return MarketTempFolder::ReadBytes(Setting("runlog.dat")); }

private:
    MarketTempFolder folder_;
    bool copied_ = false;
};
