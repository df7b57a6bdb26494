// What the page frame's version check found for the update prompt: the installed, offered
// and lowest usable versions of the program files and the names to fetch. Filled before the
// prompt's thread starts and only read while it runs.
#pragma once
#include <vector>
#include "platform/classlib/String.h"

struct UpdateFileVersion {
    CString name;
    char version[17] = {};  // at most 16 bytes, terminated
};

struct UpdateFileLists {
    std::vector<UpdateFileVersion> installed;
    std::vector<UpdateFileVersion> offered;
    std::vector<UpdateFileVersion> lowest;
    std::vector<CString> names;
};

UpdateFileLists& GetUpdateFileLists();
// A record of a name and a version text (cut to 16 bytes).
UpdateFileVersion MakeUpdateFileVersion(const char* name, const char* version);
