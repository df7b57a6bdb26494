// Site names of the settings pages: a site is stored in Communication.ini under the section
// kind word + "-" + display name, and the current site of a kind is that section name.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/market/SiteCommonInfo.h"

class CommSiteSettings;

CString JoinWithDash(const char* a, const char* b);
CString MakeSiteSectionName(int kind, const char* name);
// The text after the first "-"; a text without one is its own display name.
CString SiteDisplayName(const char* sectionName);

// Kinds 1 to 6: with queryOnly the stored current site; else stores section name kind word +
// "-" + name (at most 128 characters) and writes the record. Other kinds only write the
// record. Returns the stored name when querying, else an empty text.
CString SetCurrentSiteName(SiteCommonInfo& record, CommSiteSettings& settings, const char* file,
                           int kind, bool queryOnly, const char* name);
// The same on the library's own record, profile and settings object.
CString SetCurrentSiteName(int kind, bool queryOnly, const char* name);

// Clears the six main-login markers and the trading one except field, then stores value in it.
void SetMainLoginKind(SiteCommonInfo& record, uint8_t* field, uint8_t value);
