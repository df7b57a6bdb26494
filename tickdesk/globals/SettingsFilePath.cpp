#include "tickdesk/globals/SettingsFilePath.h"
#include "chartlib/settings/SettingsFiles.h"
#include "shared/market/ProgramFolders.h"

CString CompleteSettingsFilePath()
{
    // The file's name is what follows the last backslash, so completing again never
    // prefixes twice and follows a program folder that was set since.
    const CString current = GetSettingsFilePath();
    const int slash = current.ReverseFind('\\');
    const CString name = slash >= 0 ? current.Mid(slash + 1) : current;
    SetSettingsFilePath(GetFolderPath(kFolderSetting) + name);
    return GetSettingsFilePath();
}
