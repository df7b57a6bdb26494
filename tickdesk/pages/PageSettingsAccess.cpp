#include "tickdesk/pages/PageSettingsAccess.h"

CPageSettings& GetPageSettings()
{
    static CPageSettings settings("");
    return settings;
}
