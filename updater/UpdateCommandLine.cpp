#include "updater/UpdateCommandLine.h"
#include "shared/market/UpdatePaths.h"

const char kDefaultProgram[] = "Peltomark.exe";

namespace {

// The first argument, with the quoting of the Windows command line (quotes group, and are
// not part of the text).
CString FirstArgument(const char* p)
{
    CString arg;
    if (!p)
        return arg;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool quoted = false;
    for (; *p; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (*p == ' ' || *p == '\t'))
            break;
        arg.AppendChar(*p);
    }
    return arg;
}

} // namespace

CString ProgramToStart(const char* cmdLine)
{
    CString arg = FirstArgument(cmdLine);
    if (arg.GetLength() < 2 || (arg[0] != '-' && arg[0] != '/'))
        return kDefaultProgram;
    CString name = arg.Mid(1);
    return IsPlainProgramName(name) ? name : CString(kDefaultProgram);
}
