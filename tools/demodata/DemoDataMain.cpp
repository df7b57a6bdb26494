// Writes the demo market into a program folder:
//   demodata [--folder PATH] [--seed N] [--end yyyymmdd] [--if-absent]
// The folder defaults to this program's own; --if-absent leaves a folder that already has
// its Shanghai market file alone.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "shared/market/ProgramFolders.h"
#include "tools/demodata/DemoCommSettings.h"
#include "tools/demodata/DemoIntelligentGroups.h"
#include "tools/demodata/DemoMarket.h"

// Reads the options, settles the target folder and either generates the whole market there or,
// with --if-absent and a market file present, only sees to the two settings files. The folder gets
// its trailing separator before any use, because file names are appended to it directly. The
// market is written before the settings, and a failed step ends the program at once. The exit code
// is 0 for success, 1 for a failed write and 2 for a wrong command line; the benchmark that starts
// this program relies on 0 alone meaning success.
int main(int argc, char** argv)
{
    DemoMarketOptions options;
    std::string folder;
    bool ifAbsent = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last matches no branch below and so ends in the
        // usage text, as an unknown option does.
        const bool hasValue = i + 1 < argc;
        if (arg == "--folder" && hasValue)
            folder = argv[++i];
        else if (arg == "--seed" && hasValue)
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--end" && hasValue)
            options.endDate = std::atoi(argv[++i]);
        else if (arg == "--if-absent")
            ifAbsent = true;
        else {
            std::fprintf(stderr, "usage: demodata [--folder PATH] [--seed N] [--end yyyymmdd] [--if-absent]\n");
            return 2;
        }
    }
    if (folder.empty())
        folder = std::string(GetModuleFolder());
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    if (ifAbsent && GetFileAttributesA((folder + "InitDat\\4352.int").c_str()) != INVALID_FILE_ATTRIBUTES) {
        // On this path a settings file that cannot be written is only reported and the exit code
        // stays 0, since the market data is already there; after a fresh write below, the same
        // failure gives 1.
        if (!WriteDemoCommSettings(folder))
            std::fprintf(stderr, "demodata: could not write the communication settings into %s\n", folder.c_str());
        if (!WriteDemoIntelligentGroups(folder))
            std::fprintf(stderr, "demodata: could not write IntelligentGroup.ini into %s\n", folder.c_str());
        std::printf("demodata: %s already has market data\n", folder.c_str());
        return 0;
    }
    const DemoMarket market(options);
    const int written = market.Write(folder);
    if (written < 0) {
        std::fprintf(stderr, "demodata: could not write the demo market into %s\n", folder.c_str());
        return 1;
    }
    if (!WriteDemoCommSettings(folder)) {
        std::fprintf(stderr, "demodata: could not write the communication settings into %s\n", folder.c_str());
        return 1;
    }
    if (!WriteDemoIntelligentGroups(folder)) {
        std::fprintf(stderr, "demodata: could not write IntelligentGroup.ini into %s\n", folder.c_str());
        return 1;
    }
    std::printf("demodata: %d securities, %d files, last trading day %d\n",
                static_cast<int>(market.Securities().size()), written, market.EndDate());
    return 0;
}
