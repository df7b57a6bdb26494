#include "shared/market/CommSiteSettings.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/SavedPasswords.h"
#include "shared/market/tests/GuardedBuffer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

class CommSiteSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        folder_ = std::string(dir) + "comm2_sites_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder_.c_str(), nullptr);
        file_ = folder_ + "Communication.ini";
        DeleteFileA(file_.c_str());
    }
    void TearDown() override
    {
        DeleteFileA(file_.c_str());
        RemoveDirectoryA(folder_.c_str());
    }

    std::string Contents()
    {
        std::ifstream in(file_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static ConnectInfo Site(const char* name, const char* host, uint16_t port)
    {
        ConnectInfo s;
        memset(&s, 0, sizeof s);
        strcpy(s.siteName, name);
        strcpy(s.host, host);
        s.port = port;
        strcpy(s.userId, "siteuser");
        strcpy(s.password, "SitePass9");
        s.savePassword = 1;
        s.trailing = 0xBEEF;
        return s;
    }

    // A value of the older form: plain letter pairs of the record.
    void WritePlain(const char* section, const void* record, int size)
    {
        WriteLetterEncodedProfileString(section, section, static_cast<const uint8_t*>(record), size, file_.c_str());
    }

    const char* file() const { return file_.c_str(); }

    std::string folder_;
    std::string file_;
    CommSiteSettings settings_;
};

SiteCommonInfo SampleCommon()
{
    SiteCommonInfo c;
    memset(&c, 0, sizeof c);
    strcpy(c.currentSite[0], "行情-上海一");
    strcpy(c.currentSite[1], "期货-大连");
    c.autoLogin = 1;
    c.mainLogin[1] = 2;
    strcpy(c.savedUser, "trader");
    strcpy(c.savedPassword, "CommonPw77");
    c.savePassword = 1;
    c.proxyMoved = 1;
    strcpy(c.defaultProxy.host, "proxy.local");
    strcpy(c.defaultProxy.password, "ProxyPw55");
    c.defaultProxy.port = 1080;
    strcpy(c.currentTradingSite, "交易-券商");
    return c;
}

TEST_F(CommSiteSettingsTest, CommonInfoSitesAndProxiesRoundTripWithoutPlainPasswords)
{
    SiteCommonInfo common = SampleCommon();
    ASSERT_TRUE(settings_.WriteSiteCommonInfo(&common, file()));
    ConnectInfo site = Site("行情-上海一", "127.0.0.1", 7709);
    ASSERT_TRUE(settings_.WriteSiteRecord(site.siteName, &site, file()));
    ProxyEntry proxy = {};
    strcpy(proxy.userId, "puser");
    strcpy(proxy.password, "EntryPw33");
    strcpy(proxy.host, "10.0.0.9");
    proxy.port = 8080;
    proxy.type = 2;
    ASSERT_TRUE(settings_.WriteProxyEntry("代理1-office", &proxy, file()));

    SiteCommonInfo readCommon;
    memset(&readCommon, 0xCC, sizeof readCommon);
    EXPECT_GT(settings_.ReadSiteCommonInfo(&readCommon, file()), 0);
    EXPECT_EQ(0, memcmp(&common, &readCommon, sizeof common));

    ConnectInfo readSite;
    EXPECT_EQ(1, settings_.ReadSiteRecord("行情-上海一", &readSite, 1, file()));
    EXPECT_EQ(0, memcmp(&site, &readSite, kConnectInfoStoredSize));

    ProxyEntry readProxy;
    EXPECT_GT(settings_.ReadProxyEntry("代理1-office", &readProxy, file()), 0);
    EXPECT_EQ(0, memcmp(&proxy, &readProxy, sizeof proxy));
    EXPECT_EQ(0, settings_.ReadProxyEntry("行情-上海一", &readProxy, file()));

    std::string text = Contents();
    for (const char* secret : {"CommonPw77", "SitePass9", "ProxyPw55", "EntryPw33"}) {
        EXPECT_EQ(std::string::npos, text.find(secret)) << secret;
        CString pairs = EncodeLetterPairs(reinterpret_cast<const uint8_t*>(secret), static_cast<int>(strlen(secret)));
        EXPECT_EQ(std::string::npos, text.find(std::string(pairs))) << secret;
    }
}

TEST_F(CommSiteSettingsTest, ReadsRecordsOfTheOlderPlainForm)
{
    SiteCommonInfo common = SampleCommon();
    WritePlain("站点公共信息", &common, sizeof common);
    ConnectInfo site = Site("期货-大连", "127.0.0.2", 7000);
    WritePlain("期货-大连", &site, static_cast<int>(kConnectInfoStoredSize));

    SiteCommonInfo readCommon;
    EXPECT_EQ(3212, settings_.ReadSiteCommonInfo(&readCommon, file()));
    EXPECT_EQ(0, memcmp(&common, &readCommon, sizeof common));
    ConnectInfo readSite;
    EXPECT_EQ(1, settings_.ReadSiteRecord("期货-大连", &readSite, 2, file()));
    EXPECT_STREQ("127.0.0.2", readSite.host);
    EXPECT_STREQ("SitePass9", readSite.password);
}

TEST_F(CommSiteSettingsTest, CommonInfoMigratesTheOlderProxyOnceAndMarksAMainLogin)
{
    SiteCommonInfo older;
    memset(&older, 0, sizeof older);
    strcpy(older.oldProxyUser, "olduser");
    strcpy(older.oldProxyPassword, "oldpw");
    memcpy(older.oldProxyHost, "host-with-17-char", 17);  // fills its field without a terminator
    older.oldProxyPort = 3128;
    older.oldProxyType = 1;
    WritePlain("站点公共信息", &older, sizeof older);

    SiteCommonInfo read;
    ASSERT_GT(settings_.ReadSiteCommonInfo(&read, file()), 0);
    EXPECT_EQ(1, int(read.proxyMoved));
    EXPECT_STREQ("olduser", read.defaultProxy.userId);
    EXPECT_STREQ("oldpw", read.defaultProxy.password);
    EXPECT_STREQ("host-with-17-char", read.defaultProxy.host);
    EXPECT_EQ(3128, int(read.defaultProxy.port));
    EXPECT_EQ(1, int(read.defaultProxy.type));
    EXPECT_EQ(1, int(read.mainLogin[0]));

    // Once moved, a changed default proxy stays as it is.
    strcpy(read.defaultProxy.host, "new.proxy");
    ASSERT_TRUE(settings_.WriteSiteCommonInfo(&read, file()));
    SiteCommonInfo again;
    settings_.ReadSiteCommonInfo(&again, file());
    EXPECT_STREQ("new.proxy", again.defaultProxy.host);
}

TEST_F(CommSiteSettingsTest, MissingFileAndEmptyValues)
{
    SiteCommonInfo common;
    memset(&common, 0x5A, sizeof common);
    EXPECT_EQ(1, settings_.ReadSiteCommonInfo(&common, file()));
    EXPECT_EQ(0x5A, reinterpret_cast<uint8_t*>(&common)[100]);
    std::vector<CString> names;
    EXPECT_EQ(0, settings_.ListSites(names, 1, file()));

    ConnectInfo target;
    memset(&target, 0, sizeof target);
    EXPECT_EQ(0, settings_.LoadCurrentSite(&target, 1, nullptr, file()));
    strcpy(target.host, "h");
    target.port = 1;
    EXPECT_EQ(1, settings_.LoadCurrentSite(&target, 1, nullptr, file()));

    WritePrivateProfileStringA("站点公共信息", "站点公共信息", "", file());
    EXPECT_EQ(0, settings_.ReadSiteCommonInfo(&common, file()));
}

TEST_F(CommSiteSettingsTest, SitesAreListedByKindAndWalked)
{
    SiteCommonInfo common = SampleCommon();
    settings_.WriteSiteCommonInfo(&common, file());
    for (const char* name : {"行情-A", "期货-F", "行情-B", "行情-C"}) {
        ConnectInfo s = Site(name, "127.0.0.1", 7709);
        settings_.WriteSiteRecord(name, &s, file());
    }
    // A proxy section naming a quotes site is never a site.
    ConnectInfo disguised = Site("行情-X", "127.0.0.1", 1);
    WritePlain("代理1-x", &disguised, static_cast<int>(kConnectInfoStoredSize));

    std::vector<CString> names;
    ASSERT_EQ(3, settings_.ListSites(names, 1, file()));
    EXPECT_STREQ("行情-A", names[0]);
    EXPECT_STREQ("行情-B", names[1]);
    EXPECT_STREQ("行情-C", names[2]);
    EXPECT_EQ(1, settings_.ListSites(names, 2, file()));
    EXPECT_EQ(4, settings_.ListSites(names, kSiteKindAny, file()));

    ConnectInfo out;
    EXPECT_EQ(0, settings_.ReadSiteRecord("期货-F", &out, 1, file()));
    EXPECT_STREQ("期货-F", out.siteName);  // filled even when the kind does not match
    EXPECT_EQ(1, settings_.ReadSiteRecord("期货-F", &out, kSiteKindAny, file()));
    EXPECT_EQ(0, settings_.ReadSiteRecord("站点公共信息", &out, kSiteKindAny, file()));

    EXPECT_EQ(1, settings_.NextSite("行情-a", &out, 1, file()));
    EXPECT_STREQ("行情-B", out.siteName);
    EXPECT_EQ(1, settings_.NextSite("行情-C", &out, 1, file()));
    EXPECT_STREQ("行情-A", out.siteName);
    strcpy(out.siteName, "untouched");
    EXPECT_EQ(0, settings_.NextSite("行情-X", &out, 1, file()));
    EXPECT_STREQ("untouched", out.siteName);

    EXPECT_EQ(1, settings_.PickRandomSite(&out, 1, file()));
    EXPECT_EQ(0, std::string(out.siteName).find("行情-"));
    EXPECT_EQ(0, settings_.PickRandomSite(&out, 4, file()));
}

TEST_F(CommSiteSettingsTest, CurrentSiteIsSavedLoadedAndApplied)
{
    SiteCommonInfo common = SampleCommon();
    settings_.WriteSiteCommonInfo(&common, file());
    ConnectInfo b = Site("行情-B", "127.0.0.3", 7711);
    settings_.WriteSiteRecord("行情-B", &b, file());

    ASSERT_TRUE(settings_.SaveCurrentSite("行情-B", 1, file()));
    ASSERT_TRUE(settings_.SaveCurrentSite("ignored", kSiteKindTrading, file()));
    SiteCommonInfo read;
    settings_.ReadSiteCommonInfo(&read, file());
    EXPECT_STREQ("行情-B", CommSiteSettings::GetCurrentSiteName(&read, 1));
    EXPECT_STREQ("期货-大连", CommSiteSettings::GetCurrentSiteName(&read, 2));
    EXPECT_STREQ("交易-券商", CommSiteSettings::GetCurrentSiteName(&read, 7));
    EXPECT_STREQ("", CommSiteSettings::GetCurrentSiteName(&read, 8));

    ConnectInfo target;
    memset(&target, 0, sizeof target);
    target.serverKind = 258;
    target.flags = 0x4000;
    EXPECT_EQ(1, settings_.LoadCurrentSite(&target, 1, nullptr, file()));
    EXPECT_STREQ("行情-B", target.siteName);
    EXPECT_STREQ("127.0.0.3", target.host);
    EXPECT_EQ(7711, int(target.port));
    EXPECT_STREQ("siteuser", target.userId);
    EXPECT_EQ(258, int(target.serverKind));
    EXPECT_EQ(0x4000, int(target.flags));

    // With unified login the login comes from the common record.
    read.unifiedLogin = 1;
    settings_.WriteSiteCommonInfo(&read, file());
    SiteCommonInfo given;
    EXPECT_EQ(1, settings_.LoadCurrentSite(&target, 1, &given, file()));
    EXPECT_STREQ("trader", target.userId);
    EXPECT_STREQ("CommonPw77", target.password);
    EXPECT_EQ(1, int(given.unifiedLogin));
}

TEST_F(CommSiteSettingsTest, OlderPerKeyEntries)
{
    const char* f = file();
    WritePrivateProfileStringA("行情站点信息", "Socket/Http/Https_Cur_Server", "srv", f);
    WritePrivateProfileStringA("srv", "Socket/Http/Https_Name0", "Main", f);
    WritePrivateProfileStringA("srv", "Socket/Http/Https_Address0", "127.0.0.1", f);
    WritePrivateProfileStringA("srv", "Socket/Http/Https_UserID0", "olduser", f);
    WritePrivateProfileStringA("srv", "Socket/Http/Https_SavePwd0", "1", f);
    CString older = ScramblePassword(ScramblePassword("oldpw"));
    WritePrivateProfileStringA("srv", "Socket/Http/Https_Pwd0", older, f);
    WritePrivateProfileStringA("px", "Socket/Http/Https_UseProxy", "1", f);
    WritePrivateProfileStringA("px", "Socket/Http/Https_ProxyUser", "pu", f);
    WritePrivateProfileStringA("px", "Socket/Http/Https_ProxyPwd", EncodeSavedPassword("newpw"), f);

    struct FileSettings : CommSiteSettings
    {
        std::string name;
        CString GetFileName() override { return CString(name.c_str()); }
    } s;
    s.name = file_;

    SiteEntry entry;
    EXPECT_EQ(0, s.ReadSiteEntry("行情站点信息", &entry, -1));
    EXPECT_STREQ("Main", entry.name);
    EXPECT_EQ(8001, entry.port);
    EXPECT_EQ(-1, s.ReadSiteEntry("srv", &entry, 1));

    SavedUser user;
    EXPECT_EQ(1, s.ReadSavedUser("行情站点信息", &user, -1));
    EXPECT_STREQ("olduser", user.user);
    EXPECT_STREQ("oldpw", user.password);

    ProxySettings proxy;
    EXPECT_EQ(1, s.ReadProxySettings("px", &proxy));
    EXPECT_STREQ("newpw", proxy.password);
    EXPECT_EQ(1080, proxy.port);
}

TEST_F(CommSiteSettingsTest, UnsignedByteValuesOfTheIniBase)
{
    struct FileSettings : CommSiteSettings
    {
        std::string name;
        CString GetFileName() override { return CString(name.c_str()); }
    } s;
    s.name = file_;
    const uint8_t stamp[] = {0x8F, 0x00, 0x61};
    ASSERT_TRUE(s.WriteBytes("sec", "key", stamp, 3));
    EXPECT_STREQ("PIAABG", s.ReadString("sec", "key", nullptr));
    uint8_t* bytes = nullptr;
    int length = 0;
    ASSERT_EQ(1, s.ReadBytes("sec", "key", &bytes, &length));
    ASSERT_EQ(3, length);
    EXPECT_EQ(0, memcmp(stamp, bytes, 3));
    delete[] bytes;
    EXPECT_EQ(0, s.ReadBytes("sec", "missing", &bytes, &length));
    EXPECT_EQ(nullptr, bytes);
}

TEST_F(CommSiteSettingsTest, FuzzedRecordValuesNeverOverrunTheRecords)
{
    std::mt19937 rng(1113);
    SiteCommonInfo common = SampleCommon();
    CString plain = EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&common), sizeof common);
    CString protectedValue = ProtectBytes(reinterpret_cast<const uint8_t*>(&common), sizeof common);
    GuardedBuffer guard;
    for (int round = 0; round < 150; ++round) {
        std::string v(round % 2 ? protectedValue : plain);
        if (round % 5 == 0) {
            v.assign(rng() % 5000, 'A');
            for (char& c : v)
                c = static_cast<char>(33 + rng() % 90);
        } else {
            int edits = 1 + rng() % 10;
            for (int e = 0; e < edits; ++e)
                v[rng() % v.size()] = static_cast<char>(33 + rng() % 90);
            v.resize(rng() % (v.size() + 1));
        }
        if (!v.empty() && (v[0] == '"' || v[0] == ';'))
            v[0] = 'A';
        WritePrivateProfileStringA("站点公共信息", "站点公共信息", v.c_str(), file());
        WritePrivateProfileStringA("行情-Z", "行情-Z", v.c_str(), file());
        WritePrivateProfileStringA("代理Z", "代理Z", v.c_str(), file());

        // Records sit right before an inaccessible page: a write past them stops the test.
        SiteCommonInfo* c = reinterpret_cast<SiteCommonInfo*>(
            const_cast<uint8_t*>(guard.Place(&common, sizeof common)));
        settings_.ReadSiteCommonInfo(c, file());
        ConnectInfo site;
        settings_.ReadSiteRecord("行情-Z", &site, 1, file());
        ProxyEntry* p = reinterpret_cast<ProxyEntry*>(const_cast<uint8_t*>(guard.Place(&common, sizeof(ProxyEntry))));
        settings_.ReadProxyEntry("代理Z", p, file());
        uint8_t small[16];
        ReadLetterEncodedProfileString("行情-Z", "行情-Z", small, sizeof small, file());
        DecodeLetterText(v.c_str(), small, sizeof small);
        std::vector<uint8_t> bytes;
        UnprotectValue(v.c_str(), bytes);
        DecodeSavedPassword(v.c_str());
    }
}

} // namespace

namespace {

std::vector<CString> SiteOrder(CommSiteSettings& settings, const char* file)
{
    std::vector<CString> names;
    settings.ListSites(names, 1, file);
    return names;
}

TEST_F(CommSiteSettingsTest, ReorderedSitesKeepEveryOtherByte)
{
    for (const char* name : {"行情-甲", "期货-乙", "行情-丙", "行情-丁"}) {
        ConnectInfo s = Site(name, "127.0.0.1", 7000);
        ASSERT_TRUE(settings_.WriteSiteRecord(name, &s, file()));
    }
    SiteCommonInfo c = SampleCommon();
    ASSERT_TRUE(settings_.WriteSiteCommonInfo(&c, file()));
    WritePrivateProfileStringA("其他", "key", "value", file());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file());
    const std::string before = Contents();

    ASSERT_TRUE(settings_.ReorderSites(1, {"行情-丁", "行情-甲"}, file()));
    const std::string after = Contents();
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(SiteOrder(settings_, file()), (std::vector<CString>{"行情-丁", "行情-甲", "行情-丙"}));
    // The bytes outside the three quote sites are the same, at the same places.
    auto stripped = [](std::string text) {
        for (const char* name : {"[行情-甲]", "[行情-丙]", "[行情-丁]"}) {
            const size_t at = text.find(name);
            const size_t end = text.find("\n[", at + 1);
            text.erase(at, (end == std::string::npos ? text.size() : end + 1) - at);
        }
        return text;
    };
    EXPECT_EQ(stripped(after), stripped(before));
    ConnectInfo read = {};
    ASSERT_GT(settings_.ReadSiteRecord("行情-丁", &read, 1, file()), 0);
    EXPECT_STREQ(read.password, "SitePass9");

    // A failed move leaves the old file whole.
    const std::string reordered = Contents();
    for (int failAt = 0; failAt < 6; ++failAt) {
        FileWriteAside::SetFailureHook([failAt](int step) { return step == failAt; });
        const BOOL ok = settings_.ReorderSites(1, {"行情-丙"}, file());
        FileWriteAside::SetFailureHook(nullptr);
        if (!ok)
            EXPECT_EQ(Contents(), reordered) << failAt;
        else
            EXPECT_EQ(SiteOrder(settings_, file()).front(), CString("行情-丙")) << failAt;
    }
}

}  // namespace
