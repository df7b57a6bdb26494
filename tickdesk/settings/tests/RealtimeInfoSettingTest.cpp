// The sheet's commentary page 实时解盘设置: the categories of serversetting.ini by server
// kind, their ticks from the profile, and what OK writes back.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/SettingsDialogServices.h"
#include "tickdesk/info/DlgRealTimeInfoSetting.h"
#include "tickdesk/info/RealtimeCategories.h"
#include "tickdesk/settings/SettingsServices.h"
#include "tickdesk/settings/SystemSetProSheet.h"

namespace {

class RealtimeInfoSettingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("realtimeinfo");
        free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = _strdup(folder.File("Peltomark.ini").c_str());
        InstallSettingsServices();
        SetSettingsSheetRunner([this](CSystemSetProSheet& sheet) -> INT_PTR {
            if (!sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE))
                return -1;
            auto* page = dynamic_cast<CDlgRealTimeInfoSetting*>(sheet.GetActivePage());
            EXPECT_NE(page, nullptr);
            if (page != nullptr && onPage)
                onPage(*page);
            return IDOK;
        });
        MarketTempFolder::WriteBytes(std::string(GetFolderPath(kFolderSetting)) + "serversetting.ini",
                                     "[实时解盘-266]\r\n1=a;x\r\n2=b\r\n3=c;y\r\n4=;z\r\n"
                                     "[实时解盘-263]\r\n7=d\r\n8=e\r\n");
    }
    void TearDown() override
    {
        SetSettingsSheetRunner(nullptr);
        delete app;
        SetModuleFolder("");
    }
    void Run() { GetSettingsDialogServices().RunSystemSettingsSheet(nullptr, CDlgRealTimeInfoSetting::IDD); }
    static std::string Names(CDlgRealTimeInfoSetting& page)
    {
        std::string names;
        for (int row = 0; row < page.RowCount(); ++row)
            names += std::string(page.RowName(row).GetString()) + (page.IsRowShown(row) ? "+" : "-");
        return names;
    }
    std::string Profile(const char* key) { return app->GetProfileString("UserData", key, "(none)").GetString(); }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    std::function<void(CDlgRealTimeInfoSetting&)> onPage;
};

}  // namespace

TEST_F(RealtimeInfoSettingTest, RowsOfAKindGoInFrontAtTheKindsPlace)
{
    app->WriteProfileString("UserData", "实时解盘", "2;7");
    app->WriteProfileInt("UserData", "RealtimeInfoOpen", 0);
    bool ran = false;
    onPage = [&](CDlgRealTimeInfoSetting& page) {
        ran = true;
        // Hidden ones show cleared even with the commentary switched off; the empty name is skipped.
        EXPECT_EQ(Names(page), "c+e+d-b-a+");
        EXPECT_EQ(page.RowId(0), 3);
        EXPECT_EQ(::IsDlgButtonChecked(page.m_hWnd, CDlgRealTimeInfoSetting::kSwitchOff), BST_CHECKED);
        EXPECT_FALSE(page.List().IsWindowEnabled());
        ::CheckDlgButton(page.m_hWnd, CDlgRealTimeInfoSetting::kSwitchOff, BST_UNCHECKED);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgRealTimeInfoSetting::kSwitchOff, BN_CLICKED),
                         reinterpret_cast<LPARAM>(::GetDlgItem(page.m_hWnd, CDlgRealTimeInfoSetting::kSwitchOff)));
        EXPECT_TRUE(page.List().IsWindowEnabled());
        page.OnOK();
    };
    Run();
    ASSERT_TRUE(ran);
    EXPECT_EQ(Profile("实时解盘"), "7;2");
    EXPECT_EQ(Profile("RealtimeInfoOpen"), "1");
    EXPECT_EQ(IsCategoryShown(7, false), 0);
    EXPECT_EQ(IsCategoryShown(3, false), 1);
}

TEST_F(RealtimeInfoSettingTest, EveryRowClearedSwitchesTheCommentaryOff)
{
    onPage = [&](CDlgRealTimeInfoSetting& page) {
        EXPECT_EQ(::IsDlgButtonChecked(page.m_hWnd, CDlgRealTimeInfoSetting::kSwitchOff), BST_UNCHECKED);
        for (int row = 0; row < page.RowCount(); ++row)
            page.SetRowShown(row, false);
        page.OnOK();
    };
    Run();
    EXPECT_EQ(Profile("RealtimeInfoOpen"), "0");
    EXPECT_EQ(Profile("实时解盘"), "3;8;7;2;1");
    EXPECT_EQ(IsCategoryShown(99, false), 0) << "the switch is off";
    EXPECT_EQ(IsCategoryShown(99, true), 1);
}

TEST_F(RealtimeInfoSettingTest, NoFileGivesNoRowsAndTheBoxDecides)
{
    ::DeleteFileA((std::string(GetFolderPath(kFolderSetting)) + "serversetting.ini").c_str());
    onPage = [&](CDlgRealTimeInfoSetting& page) {
        EXPECT_EQ(page.RowCount(), 0);
        ::CheckDlgButton(page.m_hWnd, CDlgRealTimeInfoSetting::kSwitchOff, BST_CHECKED);
        page.OnOK();
    };
    Run();
    EXPECT_EQ(Profile("RealtimeInfoOpen"), "0");
    EXPECT_EQ(Profile("实时解盘"), "");
}
