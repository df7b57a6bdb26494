// The information-service user number that start-up lends the frame: read from the login
// settings, refused when it would split the service's text table.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "chartlib/settings/SettingsFiles.h"
#include "shared/market/InfoServiceUserSettings.h"
#include "tickdesk/frame/GradedService.h"
#include "tickdesk/info/InfoServices.h"

namespace {

class InfoServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char base[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, base);
        file = std::string(base) + "info_services_" + std::to_string(::GetCurrentProcessId()) + ".ini";
        previous = GetSettingsFilePath();
        SetSettingsFilePath(file.c_str());
        InstallInfoServices();
    }
    void TearDown() override
    {
        SetInfoServiceUserSource(nullptr);
        SetSettingsFilePath(previous);
        ::DeleteFileA(file.c_str());
    }
    void Write(const char* value)
    {
        ::WritePrivateProfileStringA(kInfoServiceUserSection, kInfoServiceUserNumberKey, value, file.c_str());
    }
    std::string file;
    CString previous;
};

TEST_F(InfoServicesTest, TheCheckRequestsUserNumberIsTheLoginSettingsOne)
{
    EXPECT_STREQ(GetInfoServiceUserNumber(), "") << "no file: no user number";
    const std::string longest(64, '7');
    const struct {
        std::string stored;
        std::string expected;
    } cases[] = {
        {"10001", "10001"},
        {longest, longest},
        {longest + "8", ""},  // longer than the table's field
        {"100,01", ""},                 // would add a column to the check's table
        {"10\t01", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        Write(c.stored.c_str());
        EXPECT_EQ(std::string(GetInfoServiceUserNumber()), c.expected) << c.stored;
    }
    // A later login that changed the settings sends the new number.
    Write("20002");
    EXPECT_STREQ(GetInfoServiceUserNumber(), "20002");
}

}  // namespace
