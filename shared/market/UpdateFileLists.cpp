/*
 * Keeps one set of version lists for the whole process and builds the records that go into it.
 */
#include "shared/market/UpdateFileLists.h"
#include <cstring>

UpdateFileLists& GetUpdateFileLists()
{
    static UpdateFileLists lists;
    return lists;
}

UpdateFileVersion MakeUpdateFileVersion(const char* name, const char* version)
{
    UpdateFileVersion v;
    v.name = name ? name : "";
    // The copy stops one byte short, so the zeroed last byte of the field ends a longer text.
    if (version)
        std::strncpy(v.version, version, sizeof v.version - 1);
    return v;
}
