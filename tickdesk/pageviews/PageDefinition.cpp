#include "tickdesk/pageviews/PageDefinition.h"
#include "shared/market/ProgramFolders.h"

CString PageDefinition::GetFilePath(LPCSTR extension) const
{
    return GetFolderPath(kFolderSelfDir) + name + (extension != nullptr ? extension : "");
}
