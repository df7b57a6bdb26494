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

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

CString CleanSiteName(const char* typed)
{
    std::string kept;
    if (typed) {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(typed); *p; ++p) {
            if (IsLeadByte(*p) && p[1] && !IsControl(p[1])) {
                kept += static_cast<char>(p[0]);
                kept += static_cast<char>(p[1]);
                ++p;
                continue;
            }
            // A lead byte without its second byte would swallow what follows it.
            if (IsLeadByte(*p) || IsControl(*p) || *p == '[' || *p == ']')
                continue;
            kept += static_cast<char>(*p);
        }
    }
    return CString(kept.c_str());
}

bool IsValidSiteHost(const char* host)
{
    if (!host || !*host)
        return false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(host); *p; ++p)
        if (IsControl(*p))
            return false;
    return true;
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
