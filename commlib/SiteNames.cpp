#include <winsock2.h>
#include "commlib/SiteNames.h"

#include <cstring>
#include <string>

#include "commlib/CommOptionsSheet.h"
#include "commlib/LinkwireGlobals.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/FixedText.h"

CString JoinWithDash(const char* a, const char* b)
{
    CString text(a ? a : "");
    text += "-";
    text += b ? b : "";
    return text;
}

CString MakeSiteSectionName(int kind, const char* name)
{
    const char* word = GetSiteKindWord(kind);
    return JoinWithDash(word ? word : "", name);
}

CString SiteDisplayName(const char* sectionName)
{
    if (!sectionName)
        return CString();
    const char* dash = std::strchr(sectionName, '-');
    return CString(dash ? dash + 1 : sectionName);
}

CString SetCurrentSiteName(SiteCommonInfo& record, CommSiteSettings& settings, const char* file,
                           int kind, bool queryOnly, const char* name)
{
    if (kind >= 1 && kind <= 6) {
        char* field = record.currentSite[kind - 1];
        if (queryOnly)
            return FixedFieldText(field, sizeof record.currentSite[0]);
        SetFixedField(field, sizeof record.currentSite[0], MakeSiteSectionName(kind, name));
    }
    settings.WriteSiteCommonInfo(&record, file);
    return CString();
}

CString SetCurrentSiteName(int kind, bool queryOnly, const char* name)
{
    const std::string file = GetLibraryProfile();
    return SetCurrentSiteName(GetLibrarySettingsRecord(), LibrarySiteSettings(),
                              file.empty() ? nullptr : file.c_str(), kind, queryOnly, name);
}

void SetMainLoginKind(SiteCommonInfo& record, uint8_t* field, uint8_t value)
{
    for (uint8_t& marker : record.mainLogin)
        if (&marker != field)
            marker = 0;
    if (&record.mainLoginTrading != field)
        record.mainLoginTrading = 0;
    if (field)
        *field = value;
}
