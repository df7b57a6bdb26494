// For its lifetime the process's run log is one of a folder of its own: the program folder's
// Setting\runlog.dat is shared with every test program running beside this one, and any of
// them may empty it once it outgrows its limit.
#pragma once
#include <string>
#include "MarketTempFolder.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"

class OwnRunLog {
public:
    OwnRunLog() : previous_(GetModuleFolder()) { SetModuleFolder(folder_.Path().c_str()); }
    ~OwnRunLog() { SetModuleFolder(previous_); }
    OwnRunLog(const OwnRunLog&) = delete;
    OwnRunLog& operator=(const OwnRunLog&) = delete;

    // Everything logged since it was made.
    std::string Text() const { return MarketTempFolder::ReadBytes(std::string(GetRunLogPath())); }

private:
    const CString previous_;
    MarketTempFolder folder_;
};
