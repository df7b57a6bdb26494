// Communication.ini: the communication settings record, the server sites (830-byte records, one
// section each, named kind word + "-" + display name), the proxies ("代理" sections) and the
// older per-key site, proxy and login entries. One short-lived object per use; the file is read
// anew every time.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/classlib/String.h"
#include "shared/market/ConnectInfo.h"
#include "shared/market/ProxyEntry.h"
#include "shared/market/SiteCommonInfo.h"

constexpr int kSiteKindTrading = 7;
constexpr int kSiteKindAny = 20;

// "行情", "期货", "资讯", "外汇", "港股", "外盘", "交易" for kinds 1 to 7; null for others.
const char* GetSiteKindWord(int kind);

// The section names of an ini file, in file order.
std::vector<CString> ListProfileSections(const char* file);

// The entry points of the dial-up library, bound together or not at all.
struct DialUpFunctions
{
    FARPROC enumEntries;
    FARPROC getEntryDialParams;
    FARPROC setEntryDialParams;
    FARPROC dial;
    FARPROC hangUp;
    FARPROC getErrorString;
    FARPROC enumConnections;
    FARPROC getConnectStatus;
};
extern DialUpFunctions g_dialUp;

// The older per-key entries.
struct SiteEntry
{
    CString name;
    CString host;
    CString virtualPath;
    int port = 0;
};

struct ProxySettings
{
    CString user;
    CString password;
    CString host;
    int port = 0;
    int type = 0;
};

struct SavedUser
{
    CString user;
    CString password;
    int savePassword = 0;
};

class CommSiteSettings
{
public:
    CommSiteSettings();
    virtual ~CommSiteSettings();

    virtual int ReadInt(const char* section, const char* key, int defaultValue);
    virtual BOOL WriteInt(const char* section, const char* key, int value);
    virtual CString ReadString(const char* section, const char* key, const char* defaultValue);
    virtual BOOL WriteString(const char* section, const char* key, const char* text);
    // A new[] buffer of the decoded bytes (the caller deletes it); 0 and null for an empty value.
    virtual int ReadBytes(const char* section, const char* key, uint8_t** bytes, int* length);
    virtual BOOL WriteBytes(const char* section, const char* key, const uint8_t* bytes, int length);
    virtual CString GetFileName();

    // A null file means the file of GetFileName.
    int ReadSiteCommonInfo(SiteCommonInfo* info, const char* file = nullptr);
    BOOL WriteSiteCommonInfo(const SiteCommonInfo* info, const char* file = nullptr);
    int ReadSiteRecord(const char* section, ConnectInfo* record, int kind, const char* file = nullptr);
    BOOL WriteSiteRecord(const char* siteName, const ConnectInfo* record, const char* file = nullptr);
    int ListSites(std::vector<CString>& names, int kind, const char* file = nullptr);
    // Puts the sites of the kind in the order of the section names (sites not named keep their
    // order after the named ones) into the places those sites held, every other byte of the file
    // kept; the file is written aside and moved in place, so a failure leaves it whole.
    BOOL ReorderSites(int kind, const std::vector<CString>& order, const char* file = nullptr);
    static CString GetCurrentSiteName(const SiteCommonInfo* info, int kind);
    BOOL SaveCurrentSite(const char* siteName, int kind, const char* file = nullptr);
    int LoadCurrentSite(ConnectInfo* target, int kind, SiteCommonInfo* common, const char* file = nullptr);
    int PickRandomSite(ConnectInfo* record, int kind, const char* file = nullptr);
    int NextSite(const char* currentName, ConnectInfo* record, int kind, const char* file = nullptr);
    static int ApplySite(ConnectInfo* target, const ConnectInfo* site, const SiteCommonInfo* common);

    // Removes the section (a site or a proxy); FALSE when the file could not be written.
    BOOL DeleteSection(const char* section, const char* file = nullptr);

    int ReadProxyEntry(const char* section, ProxyEntry* entry, const char* file = nullptr);
    BOOL WriteProxyEntry(const char* section, const ProxyEntry* entry, const char* file = nullptr);

    // Older per-key entries of a caller's section, in the file of GetFileName.
    int ReadSiteEntry(const char* section, SiteEntry* entry, int index);
    int ReadProxySettings(const char* section, ProxySettings* proxy);
    int ReadSavedUser(const char* section, SavedUser* user, int index);

    int BindDialUp();
    void ReleaseDialUp();
    HMODULE DialUpLibrary() const { return dialUpLibrary_; }

protected:
    CString FileOrDefault(const char* file);
    // Every write of a record value or section into a named file goes through here (a null
    // key removes the section); FALSE when the file could not be written.
    virtual BOOL WriteProfileText(const char* section, const char* key, const char* text, const char* file);

private:
    // A record value: protected, or of the older plain letter-pair form. Returns the
    // characters read, 0 for a missing, empty or undecodable value.
    int ReadRecordValue(const char* section, const char* key, void* record, int size, const char* file);
    BOOL WriteRecordValue(const char* section, const char* key, const void* record, int size, const char* file);
    CString ResolveCurrentServer(const char* section, int& index);

    HMODULE dialUpLibrary_ = nullptr;
    CString fileName_;
};

// The prefix of the older per-key entries' keys.
extern const char kSiteKeyPrefix[];
