// The stand-in download library in the program folder as Pullbay.dll for the length of a
// test; it records the jobs it is handed.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "FrameFixture.h"
#include "shared/market/tests/doubles/LibraryDoubleLog.h"
#include "tickdesk/frame/InfoDownloads.h"

class PullbayInFolder {
public:
    PullbayInFolder()
    {
        char self[MAX_PATH] = "";
        ::GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string source = self;
        source = source.substr(0, source.find_last_of('\\') + 1) + "FramePullbayDouble.dll";
        path_ = World().folder->File("Pullbay.dll");
        copied_ = ::CopyFileA(source.c_str(), path_.c_str(), FALSE) != 0;
        ResetDownloadLibraryForTests();
    }
    ~PullbayInFolder()
    {
        ResetDownloadLibraryForTests();  // unloads it
        ::DeleteFileA(path_.c_str());
    }
    bool Copied() const { return copied_; }
    std::vector<std::string> Jobs() const { return TakeDoubleCalls(::GetModuleHandleA(path_.c_str())); }

private:
    std::string path_;
    bool copied_ = false;
};
