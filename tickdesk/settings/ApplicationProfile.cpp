/*
 * Uses the app's profile name only if it contains a backslash; a bare "app.ini" falls back to
 * GetApplicationProfilePath.
 */
#include "tickdesk/settings/ApplicationProfile.h"
#include <cstring>
#include "platform/classlib/WinApp.h"
#include "shared/market/ExRightFile.h"

CString ApplicationProfileFile()
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pszProfileName != nullptr && std::strchr(app->m_pszProfileName, '\\') != nullptr)
        return app->m_pszProfileName;
    return GetApplicationProfilePath();
}
