#include "tickdesk/pages/PageSettingsAccess.h"
#include "shared/market/LocalStaticRecord.h"

CPageSettings& GetPageSettings()
{
    static CPageSettings settings((NoteLocalStaticBuilt("GetPageSettings"), ""));
    return settings;
}
