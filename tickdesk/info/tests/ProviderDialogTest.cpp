// The provider dialog 资讯配置: the sections of infopath.ini from the last, their ticks and the
// current provider, stored back under the current quote server.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <string>
#include "platform/classlib/WinApp.h"
#include "shared/market/InfoProvider.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/info/ZqDlgZiXunSetting.h"

namespace {

// The fixture points the module folder at a temporary folder, makes the setting folder there and
// gives a fresh application object a profile file in the same place. The dialog therefore reads
// its sections and stores its ticks in throwaway files, and one test leaves nothing on disk for
// the next.
class ProviderDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("providers");
        // The old name is released with free, so its replacement has to come from _strdup, which
        // allocates from the same heap.
        free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = _strdup(folder.File("Peltomark.ini").c_str());
    }
    void TearDown() override
    {
        // The current provider outlives a test, so it is emptied here before the application
        // object goes.
        SetInfoProvider("", false);
        delete app;
        SetModuleFolder("");
    }
    MarketTempFolder folder;
    CWinApp* app = nullptr;
};

}  // namespace

TEST_F(ProviderDialogTest, ProvidersInReverseSectionOrderAndOkStoresTicksAndTheChoice)
{
    MarketTempFolder::WriteBytes(std::string(GetFolderPath(kFolderSetting)) + "infopath.ini",
                                 "[甲]\r\na=1\r\n[乙]\r\na=1\r\n[丙]\r\na=1\r\n");
    // 乙 alone gets a stored tick, 0. 丙 has no entry and is still expected ticked below, so a
    // missing entry counts as 1.
    app->WriteProfileInt("资讯商配置", "乙", 0);
    SetInfoProvider("乙", false);
    CZqDlgZiXunSetting dialog;
    ASSERT_TRUE(dialog.Create(CZqDlgZiXunSetting::IDD, nullptr));
    ASSERT_EQ(dialog.EntryCount(), 3);
    EXPECT_STREQ(dialog.EntryName(0), "丙");
    EXPECT_STREQ(dialog.EntryName(1), "乙");
    EXPECT_STREQ(dialog.EntryName(2), "甲");
    EXPECT_TRUE(dialog.IsEntryChecked(0));
    EXPECT_FALSE(dialog.IsEntryChecked(1));
    const HWND combo = ::GetDlgItem(dialog.m_hWnd, CZqDlgZiXunSetting::kCurrentProvider);
    // Index 1 is 乙 in the reversed order 丙, 乙, 甲.
    EXPECT_EQ(::SendMessageA(combo, CB_GETCURSEL, 0, 0), 1) << "the current provider";

    dialog.SetEntryChecked(0, false);
    dialog.SetEntryChecked(1, true);
    ::SendMessageA(combo, CB_SETCURSEL, 2, 0);
    // CB_SETCURSEL sends the parent no selection notice, so OnOK has to read the choice from the
    // combo box itself.
    dialog.OnOK();
    // The default 9 is neither 0 nor 1, so an entry that was not written would fail the check.
    EXPECT_EQ(app->GetProfileInt("资讯商配置", "丙", 9), 0u);
    EXPECT_EQ(app->GetProfileInt("资讯商配置", "乙", 9), 1u);
    // 甲 had no entry and its tick was not touched, yet OK stores it as 1.
    EXPECT_EQ(app->GetProfileInt("资讯商配置", "甲", 9), 1u);
    EXPECT_STREQ(GetInfoProvider(), "甲");
    dialog.DestroyWindow();
}

TEST_F(ProviderDialogTest, WithoutTheFileTheDialogIsEmpty)
{
    CZqDlgZiXunSetting dialog;
    ASSERT_TRUE(dialog.Create(CZqDlgZiXunSetting::IDD, nullptr));
    // With no infopath.ini written, creation still succeeds and both the entries and the combo box
    // stay empty.
    EXPECT_EQ(dialog.EntryCount(), 0);
    EXPECT_EQ(::SendMessageA(::GetDlgItem(dialog.m_hWnd, CZqDlgZiXunSetting::kCurrentProvider), CB_GETCOUNT, 0, 0), 0);
    dialog.DestroyWindow();
}
