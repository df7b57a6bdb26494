/*
 * Connects the information service to the program and loads its user. One function hands dialog
 * and window openers to the frame as callbacks, opening nothing itself; the other copies settings
 * into the shared grade rights object. Neither calls the other.
 */
#include "tickdesk/infoservice/InfoServiceInstall.h"
#include <windows.h>
#include <cstdlib>
#include "chartlib/settings/InfoGradeRights.h"
#include "chartlib/settings/SettingsFiles.h"
#include "shared/market/InfoServiceUserSettings.h"
#include "tickdesk/frame/InfoColumnDialogHook.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/frame/ZqChildFrameServices.h"
#include "tickdesk/infoservice/DlgWQZiXunInfo.h"
#include "tickdesk/infoservice/OrnStockYjbg.h"
#include "tickdesk/infoservice/ZiXunUserGrade.h"

namespace {

// A missing key reads as an empty string, and a value longer than 255 bytes is cut to fit the
// buffer.
CString ReadUserValue(const char* key)
{
    char value[256] = {};
    ::GetPrivateProfileStringA(kInfoServiceUserSection, key, "", value, sizeof value, GetSettingsFilePath());
    return value;
}

}  // namespace

void InstallInfoServiceServices()
{
    SetInfoColumnDialogRunner(&RunInfoColumnDialog);
    SetServiceGradeDialogRunner(&RunServiceGradeDialog);  // 30244, "VEL_GET_VELMAIN" + 108, the start-up prompt
    SetResearchReportOpener(&OpenResearchReportSearch);   // "VEL_GET_VELMAIN" + 111: the report search window
}

void LoadInfoServiceUser()
{
    CInfoGradeRights& rights = GetInfoGradeRights();
    rights.SetDepartmentNumber(std::atoi(ReadUserValue(kInfoServiceDepartmentKey)));
    // Cut before it is converted, so number and text come from the same characters. The text is
    // passed as well because the number loses leading zeros: "0042" gives 42.
    const CString number = ReadUserValue(kInfoServiceUserNumberKey).Left(kInfoServiceUserNumberMax);
    rights.SetUserNumber(std::atoi(number), number);
    rights.SetUserName(ReadUserValue(kInfoServiceUserNameKey));
    rights.SetDisplayName(ReadUserValue(kInfoServiceDisplayNameKey));
    rights.SetRankNumberText(ReadUserValue(kInfoServiceRankNoKey));
    rights.SetGradeName(ReadUserValue(kInfoServiceGradeNameKey));
    CString server = ReadUserValue(kInfoServiceReportServerKey);
    // Takes off every slash at the end, so "srv//" is stored as "srv".
    server.TrimRight("/");
    rights.SetReportServer(server);
    // The order matters, as all four are plain numbers: report count, search count, report limit,
    // search limit. A missing or non-numeric value gives 0.
    rights.SetReportCounts(std::atoi(ReadUserValue(kInfoServiceReportCountKey)),
                           std::atoi(ReadUserValue(kInfoServiceSearchCountKey)),
                           std::atoi(ReadUserValue(kInfoServiceReportLimitKey)),
                           std::atoi(ReadUserValue(kInfoServiceSearchLimitKey)));
}
