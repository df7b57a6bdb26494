// The comparison of the server's version list (clientversion.ini) with what is installed:
// which program files the update prompt fetches, with the versions it shows.
#pragma once
#include <vector>
#include "shared/market/UpdateFileLists.h"

enum class ClientVersionOutcome {
    NoList,    // the version list is missing or empty
    UpToDate,  // nothing listed is older here (the lists are left as they were)
    Updates,   // the lists were filled
};

// Whether the installed version text is older than the offered one: a different count of
// dot-separated parts counts as older; else the parts are joined and compared as numbers.
bool IsInstalledVersionOlder(const char* installed, const char* offered);

// versionList: the full path of clientversion.ini; settingFolder: the folder of the data files
// that carry their version in [站点公共信息] 当前版本号 (ending in a backslash); modules: the
// program folder's modules with their stamped versions (a kind letter and two characters
// before the version). With updates, lists gets the modules, the offered and the lowest
// versions and the names to fetch (the out-of-date files, then every key of [EXTRA]).
ClientVersionOutcome CompareClientVersions(const char* versionList, const char* settingFolder,
                                           const std::vector<UpdateFileVersion>& modules, UpdateFileLists& lists);
