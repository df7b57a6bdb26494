// Linkwire.dll loaded from a copy in a temporary folder of its own (its globals are fresh), the
// sites of its Communication.ini, and a loopback port nobody listens on.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "commlib/LinkwireApi.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/tests/MarketTempFolder.h"

// Linkwire.dll copied into a folder of the test's own, with its Setting folder.
class LibraryCopy {
public:
    LibraryCopy()
    {
        char self[MAX_PATH] = "";
        ::GetModuleFileNameA(nullptr, self, MAX_PATH);
        // The cut keeps the trailing backslash, so a bare file name can be appended to the folder
        // of the running program.
        std::string from(self);
        from.resize(from.rfind('\\') + 1);
        ::CreateDirectoryA(folder_.File("Setting").c_str(), nullptr);
        copied_ = ::CopyFileA((from + "Linkwire.dll").c_str(), folder_.File("Linkwire.dll").c_str(), FALSE) != 0;
    }
    // Runs before folder_ is destroyed, so the DLL is unloaded while its file is still there;
    // Windows won't delete a DLL file that is mapped.
    ~LibraryCopy()
    {
        if (module_)
            ::FreeLibrary(module_);
    }
    // Separate from the constructor so that a test can write Communication.ini before the DLL
    // starts. A failed copy, load or lookup of VelSrvTest gives false; SetCommOptions and SrvTest
    // need a true result first.
    bool Load()
    {
        module_ = copied_ ? ::LoadLibraryA(folder_.File("Linkwire.dll").c_str()) : nullptr;
        srvTest_ = module_ ? reinterpret_cast<decltype(&VelSrvTest)>(
                                 reinterpret_cast<void*>(::GetProcAddress(module_, "VelSrvTest")))
                           : nullptr;
        return srvTest_ != nullptr;
    }
    std::string CommIni() const { return folder_.File("Setting\\Communication.ini"); }
    std::string File(const char* name) const { return folder_.File(name); }
    decltype(&VelSetCommOptions) SetCommOptions()
    {
        return reinterpret_cast<decltype(&VelSetCommOptions)>(
            reinterpret_cast<void*>(::GetProcAddress(module_, "VelSetCommOptions")));
    }
    int SrvTest(const char* file, int options, HWND list)
    {
        return srvTest_(file, options, static_cast<int>(reinterpret_cast<intptr_t>(list)));
    }

private:
    MarketTempFolder folder_;
    bool copied_ = false;
    HMODULE module_ = nullptr;
    decltype(&VelSrvTest) srvTest_ = nullptr;
};

// Port 0 in the zeroed address lets the system pick a free port, which getsockname reads back. The
// socket closes without ever listening. Winsock must already be started by the caller.
inline uint16_t DeadPort()
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    int len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    closesocket(s);
    return ntohs(addr.sin_port);
}

// The section name also becomes the record's siteName. A failed write ends only this helper, since
// ASSERT_TRUE returns from the function it stands in; the test itself runs on.
inline void AddSite(CommSiteSettings& settings, const std::string& ini, const char* section, uint16_t port)
{
    ConnectInfo site = {};
    lstrcpyA(site.siteName, section);
    lstrcpyA(site.host, "127.0.0.1");
    site.port = port;
    ASSERT_TRUE(settings.WriteSiteRecord(section, &site, ini.c_str()));
}


// The text of every section of the file but the kind's sites, in file order.
inline std::string OtherSections(const std::string& bytes)
{
    std::string out;
    size_t at = 0;
    // Holds from one header to the next: lines before the first header are kept, and a "[行情-本机]"
    // line drops itself and what follows until another line starts with '['.
    bool keep = true;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        // The line keeps its newline, so kept text stays byte for byte; a last line without one
        // runs to the end.
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line[0] == '[')
            keep = line.rfind("[行情-", 0) != 0;
        if (keep)
            out += line;
        at = end;
    }
    return out;
}

