// The sheet "系统设置" as the settings services build it for the frame, and the hooks through
// which the folders below reach the settings dialogs: the key dialog of the keyboard page and
// the tab strip's manager.
#include <gtest/gtest.h>
#include <windows.h>
#include <functional>
#include <string>
#include "chartlib/settings/HotKeys.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/PropertyPage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/SettingsDialogServices.h"
#include "chartlib/settings/SettingsFiles.h"
#include "tickdesk/pages/KeyboardSet.h"
#include "tickdesk/pages/TechUnionDlg.h"
#include "tickdesk/pageviews/ReportCommandDialogs.h"
#include "tickdesk/settings/DlgColorSetting.h"
#include "tickdesk/settings/OrnTabManageSet.h"
#include "tickdesk/settings/SettingsServices.h"
#include "tickdesk/settings/SystemSetProSheet.h"
#include "SettingsTestSupport.h"

namespace {

class SettingsSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        ::CreateDirectoryA(GetFolderPath(kFolderKeyboard), nullptr);
        ResetDisplaySettings();
        previousSettings = GetSettingsFilePath();
        SetSettingsFilePath(std::string(GetFolderPath(kFolderSetting)).append("Peltomark.ini").c_str());
        InstallSettingsServices();
        // Looked at modeless: the action runs on the open sheet, then the sheet "returns" OK.
        SetSettingsSheetRunner([this](CSystemSetProSheet& sheet) -> INT_PTR {
            if (!sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE))
                return -1;
            CPropertyPage* page = sheet.GetActivePage();
            activeTitle = page != nullptr ? page->GetCaption().GetString() : "";
            if (onSheet)
                onSheet(sheet);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetSettingsSheetRunner(nullptr);
        SetSettingsFilePath(previousSettings);
        SetModuleFolder("");
    }

    CString previousSettings;
    MarketTempFolder folder;
    std::string activeTitle;
    std::function<void(CSystemSetProSheet&)> onSheet;
};

}  // namespace

TEST_F(SettingsSheetTest, TheFramesSheetStartsOnThePageAskedFor)
{
    for (auto [start, title] : {std::pair<int, const char*>{10091, "指标组合设置"}, {3, "高级参数设置"},
                                {12345, "色彩设置"}, {0, "色彩设置"}, {30851, "自定义键盘"}, {30853, "字体设置"}}) {
        activeTitle.clear();
        EXPECT_EQ(GetSettingsDialogServices().RunSystemSettingsSheet(nullptr, start), IDOK);
        EXPECT_EQ(activeTitle, title) << start;
    }
    onSheet = [](CSystemSetProSheet& sheet) {
        EXPECT_EQ(sheet.GetPageCount(), 9);
        EXPECT_EQ(sheet.GetPageKey(5), 10020);
        EXPECT_NE(dynamic_cast<CKeyboardSet*>(sheet.GetPage(8)), nullptr) << "the real keyboard page";
        EXPECT_NE(dynamic_cast<CTechUnionDlg*>(sheet.GetPage(7)), nullptr) << "the real combinations page";
        EXPECT_NE(dynamic_cast<CDlgColorSetting*>(sheet.GetPage(0)), nullptr) << "the real colour page";
        EXPECT_NE(dynamic_cast<CDlgColorSetting*>(sheet.GetPage(1)), nullptr) << "the real font page";
        EXPECT_NE(sheet.FindPage(30851), nullptr);
        EXPECT_EQ(sheet.FindPage(4711), nullptr);
        CString caption;
        sheet.GetWindowText(caption);
        EXPECT_STREQ(caption, "系统设置");
    };
    GetSettingsDialogServices().RunSystemSettingsSheet(nullptr, 0);
}

TEST_F(SettingsSheetTest, TheCombinationsPageOpensWithTheDefaultCombination)
{
    std::string shown;
    onSheet = [&](CSystemSetProSheet& sheet) {
        auto* page = dynamic_cast<CTechUnionDlg*>(sheet.GetActivePage());
        ASSERT_NE(page, nullptr);
        CString name;
        page->m_names.GetWindowText(name);
        shown = name.GetString();
    };
    EXPECT_EQ(GetSettingsDialogServices().RunSystemSettingsSheet(nullptr, 10091), IDOK);
    EXPECT_EQ(shown, "缺省");
    char value[64] = {};
    ::GetPrivateProfileStringA("我的收藏夹", "缺省", "", value, sizeof value, GetSettingsFilePath());
    EXPECT_STREQ(value, "VOL;MACD");
}

TEST_F(SettingsSheetTest, TheKeyboardPageOpensTheKeyDialog)
{
    ClearHotKeys();
    auto* item = new CHotKeyItem;
    item->commandId = 2;
    item->name = "上证指数";
    item->text = "000001";
    GetHotKeyItemList().Add(item);
    bool opened = false;
    onSheet = [&](CSystemSetProSheet& sheet) {
        auto* page = dynamic_cast<CKeyboardSet*>(sheet.GetActivePage());
        ASSERT_NE(page, nullptr);
        ASSERT_GT(page->m_keys.GetItemCount(), 0);
        page->m_keys.SetSelectionMark(0);
        ModalCloser closer("定义键盘", [&](HWND dialog) {
            opened = true;
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        ::SendMessageA(page->m_hWnd, WM_COMMAND, MAKEWPARAM(10070, BN_CLICKED), 0);
    };
    GetSettingsDialogServices().RunSystemSettingsSheet(nullptr, 30851);
    EXPECT_TRUE(opened);
    ClearHotKeys();
}

TEST_F(SettingsSheetTest, TheTabStripsManagerIsTheTabDialog)
{
    CStringArray lines;
    lines.Add("沪A=82;8100;1101;股票");
    lines.Add("银行=82;200;1101;银行");
    std::vector<std::string> rows;
    int result = 0;
    {
        ModalCloser closer("定义常用TAB页", [&](HWND dialog) {
            auto* pDialog = dynamic_cast<COrnTabManageSet*>(CWnd::FromHandlePermanent(dialog));
            ASSERT_NE(pDialog, nullptr);
            for (const auto& row : pDialog->GetRows())
                rows.emplace_back(row.first);
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog, kTabManageGroup))) << "no groups in table mode";
            pDialog->SelectRow(1);
            pDialog->OnMoveUp();
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        result = RunReportTabManagerDialog(nullptr, true, lines, "");
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(rows, (std::vector<std::string>{"沪A", "银行"}));
    ASSERT_EQ(lines.GetSize(), 2);
    EXPECT_STREQ(lines[0], "银行=82;200;1101;银行");
}
