// The sheet "系统设置" under the virtual display over a temporary program folder: its nine
// pages, opening on a page by index or key, the pages it owns, the caption's help strip, and
// the two parameter pages with the values they store.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/TemplateSettings.h"
#include "platform/classlib/PropertyPage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/ZqDataTip.h"
#include "tickdesk/frame/PageFrameShell.h"
#include "tickdesk/frame/SettingsDialogServices.h"
#include "tickdesk/pages/SettingListBox.h"
#include "tickdesk/settings/SettingsServices.h"
#include "tickdesk/settings/SystemBaseSetPage.h"
#include "tickdesk/settings/SystemSetProSheet.h"
#include "tickdesk/tools/PublicInputDialog.h"
#include "SettingsTestSupport.h"

namespace {

// The main frame's side: counts the re-application of the system options.
class RecordingShell : public PageFrameShell {
public:
    WORD GetLayoutFlags() override { return 0; }
    CWnd* MakeFrameBar(CZqChildFrame*, UINT) override { return nullptr; }
    BOOL SetMainMenu(UINT) override { return FALSE; }
    void UpdateMainTitle() override {}
    bool HasPageTabs() override { return false; }
    void SetPageTabsBusy(bool) override {}
    void RestartPageTabTimer() override {}
    void AddPageTab(LPCSTR, LPCSTR, CWnd*, int) override {}
    void AddToPageGroupList(LPCSTR) override {}
    void WriteClientCaption(LPCSTR) override {}
    void ApplySystemOptions() override { ++applied; }
    int applied = 0;
};

class SystemSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("SystemSettings");
        app->SetProfileNameOnce(AppProfile().c_str());
        ResetDisplaySettings();
        InstallSettingsServices();
        // The keyboard page asks for a name on OK: the answer is Cancel.
        SetPublicInputHooks({[](CWnd*, const char*, const char*, CString&) { return false; }, [](CWnd*, const char*) {}});
        previousShell = SetPageFrameShell(&shell);
    }
    void TearDown() override
    {
        SetSettingsSheetRunner(nullptr);
        SetPublicInputHooks({});
        SetPageFrameShell(previousShell);
        ResetDisplaySettings();
        delete app;
        SetModuleFolder("");
    }
    std::string AppProfile() const { return folder.Path() + "App.ini"; }
    static std::string Setting(const char* name) { return std::string(GetFolderPath(kFolderSetting)) + name; }
    static std::string Value(int32_t key)
    {
        OptionItem* option = GetPublicData()->FindOptionByKey(key);
        return option != nullptr ? option->value.GetString() : "(none)";
    }
    // The frame's sheet, run modally; the action runs on it once it shows and then presses
    // the button it answers (IDOK or IDCANCEL).
    INT_PTR RunSheet(int start, std::function<int(CSystemSetProSheet&)> action)
    {
        ModalCloser closer("系统设置", [&](HWND hWnd) {
            auto* sheet = dynamic_cast<CSystemSetProSheet*>(CWnd::FromHandlePermanent(hWnd));
            ASSERT_NE(sheet, nullptr);
            const int button = action(*sheet);
            ::PostMessageA(hWnd, WM_COMMAND, button, 0);
        });
        return GetSettingsDialogServices().RunSystemSettingsSheet(nullptr, start);
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    RecordingShell shell;
    PageFrameShell* previousShell = nullptr;
};

std::string Text(HWND hWnd)
{
    char text[256] = "";
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

std::string ItemText(CWnd* page, int id) { return Text(::GetDlgItem(page->m_hWnd, id)); }

void SetItemText(CWnd* page, int id, const char* text) { ::SetWindowTextA(::GetDlgItem(page->m_hWnd, id), text); }

// A page that counts the live ones.
class CountedPage : public CPropertyPage {
public:
    CountedPage() : CPropertyPage(10020) { ++live; }
    ~CountedPage() override { --live; }
    static int live;
};
int CountedPage::live = 0;

}  // namespace

TEST_F(SystemSettingsTest, NinePagesInOrderAndTheStartPageByIndexOrKey)
{
    const std::vector<std::string> captions = {"色彩设置",     "字体设置", "基本参数设置", "高级参数设置", "实时解盘设置",
                                               "外部程序",     "定义常用指标", "指标组合设置", "自定义键盘"};
    struct Case {
        int start;
        const char* active;
    };
    for (const Case& c : {Case{3, "高级参数设置"}, Case{10020, "外部程序"}, Case{5000, "色彩设置"}, Case{30849, "定义常用指标"}}) {
        std::string active;
        std::vector<std::string> shown;
        EXPECT_EQ(RunSheet(c.start,
                           [&](CSystemSetProSheet& sheet) {
                               for (int i = 0; i < sheet.GetPageCount(); ++i)
                                   shown.emplace_back(sheet.GetPage(i)->GetCaption().GetString());
                               active = sheet.GetActivePage()->GetCaption().GetString();
                               EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW))) << "no Apply";
                               EXPECT_NE(sheet.GetExStyle() & WS_EX_CONTEXTHELP, 0u);
                               return IDCANCEL;
                           }),
                  IDCANCEL);
        EXPECT_EQ(shown, captions);
        EXPECT_EQ(active, c.active) << c.start;
    }

    // On a sheet without its window: a key no page has answers 0 and keeps the first page.
    CSystemSetProSheet sheet("系统设置");
    sheet.AddKeyedPage(nullptr, 1, 0);
    auto* first = new CountedPage;
    auto* second = new CountedPage;
    sheet.AddKeyedPage(first, 294, 0);
    sheet.AddKeyedPage(second, 10102, 0);
    EXPECT_EQ(sheet.GetPageCount(), 2) << "a null page is ignored";
    EXPECT_EQ(sheet.SetActivePageByKey(5000), 0);
    EXPECT_EQ(sheet.SetActivePageByKey(10102), 1);
    EXPECT_EQ(sheet.FindPage(10102), second);
    EXPECT_EQ(sheet.FindPage(4711), nullptr);
}

TEST_F(SystemSettingsTest, TheSheetDeletesThePagesItOwnsOnly)
{
    CountedPage kept;  // flag bit 0: the caller keeps it
    const int before = CountedPage::live;
    for (int run = 0; run < 200; ++run) {
        CSystemSetProSheet sheet("系统设置");
        sheet.AddKeyedPage(new CountedPage, 294, 0);
        sheet.AddKeyedPage(new CountedPage, 10102, 2);
        sheet.AddKeyedPage(&kept, 130, CSystemSetProSheet::kKeepPage);
        if (run % 50 == 0) {
            ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION));
        }
    }
    EXPECT_EQ(CountedPage::live, before);
}

TEST_F(SystemSettingsTest, TheCaptionStripShowsThePagesHelp)
{
    MarketTempFolder::WriteBytes(Setting("HelpID.cfg"), "[系统设置-基本参数设置]\r\n基本参数的帮助\r\n");
    SetSettingsSheetRunner([&](CSystemSetProSheet& sheet) -> INT_PTR {
        if (!sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE))
            return -1;
        CRect rc;
        sheet.GetWindowRect(&rc);
        ShowDataTip(0, 0, "", "", 0, nullptr, TRUE);
        sheet.SendMessage(WM_NCLBUTTONDOWN, HTCLIENT, MAKELPARAM(rc.right - 100, rc.top + 10));
        EXPECT_EQ(GetShownDataTip(), nullptr) << "outside the strip: the base handling";
        sheet.SendMessage(WM_NCLBUTTONDOWN, HTCLIENT, MAKELPARAM(rc.right - 60, rc.top + 10));
        CZqDataTip* tip = GetShownDataTip();
        EXPECT_NE(tip, nullptr);
        if (tip != nullptr) {
            EXPECT_STREQ(tip->GetTitle(), "[系统设置-基本参数设置]");
            EXPECT_EQ(tip->GetText().Find("基本参数的帮助"), 0);
        }
        ShowDataTip(0, 0, "", "", 0, nullptr, TRUE);
        sheet.SetActivePageByKey(10102);  // a page the file lacks: its key is appended
        sheet.SendMessage(WM_NCLBUTTONDOWN, HTCLIENT, MAKELPARAM(rc.right - 70, rc.bottom - 2));
        ShowDataTip(0, 0, "", "", 0, nullptr, TRUE);
        sheet.SetWindowText("");
        sheet.SendMessage(WM_NCLBUTTONDOWN, HTCLIENT, MAKELPARAM(rc.right - 60, rc.top + 10));
        EXPECT_EQ(GetShownDataTip(), nullptr) << "an untitled sheet shows nothing";
        return IDOK;
    });
    GetSettingsDialogServices().RunSystemSettingsSheet(nullptr, 294);
    EXPECT_EQ(MarketTempFolder::ReadBytes(Setting("HelpID.cfg")),
              "[系统设置-基本参数设置]\r\n基本参数的帮助\r\n\r\n[系统设置-高级参数设置]\r\n");
}

TEST_F(SystemSettingsTest, TheParameterPagesStoreBoundedValues)
{
    MarketTempFolder::WriteBytes(AppProfile(), "[system]\r\nColorTempl.cfg=Blue\r\n");
    MarketTempFolder::WriteBytes(Setting("ColorTempl.cfg"), "[Blue]\r\n背景-4=1;4;-1;0;0\r\n");
    ASSERT_STREQ(GetCurrentTemplateName(kTemplateColour), "Blue");
    struct Field {
        int id;
        const char* typed;
        const char* stored;
    };
    // Each run types its fields on both parameter pages and presses OK.
    // Each run types its fields on both parameter pages and presses OK. The sheet opens on the
    // template's values, so the earlier runs' changed options are what a later run starts from.
    const std::vector<std::vector<Field>> runs = {
        {{26176, "0", "800"}, {26172, "x5", "120"}, {26175, "0", "10"}, {26165, "7", "7"}, {26170, "20", "20"},
         {26178, "3", "3"}},
        {{26176, "70000", "800"}, {26172, "120", "120"}, {26175, "65536", "10"}},
        {{26176, "50", "800"}, {26172, "2", "5"}, {26165, "-1", "1"}},
        {{26176, "abc", "800"}, {26170, "0", "10"}, {26172, "123", "125"}},
        {{26176, "300", "300"}, {26177, "900", "900"}},
    };
    for (const std::vector<Field>& run : runs) {
        ResetDisplaySettings();
        std::vector<std::string> before;
        for (const Field& f : run)
            before.push_back(Value(f.id));
        shell.applied = 0;
        EXPECT_EQ(RunSheet(294,
                           [&](CSystemSetProSheet& sheet) {
                               for (const Field& f : run)
                                   SetItemText(sheet.FindPage(CSystemBaseSetPage::TemplateOfKey(f.id)), f.id, f.typed);
                               return IDOK;
                           }),
                  IDOK);
        EXPECT_GE(shell.applied, 1) << "OK re-applies the system options (the boss key)";
        for (size_t i = 0; i < run.size(); ++i) {
            const Field& f = run[i];
            EXPECT_EQ(Value(f.id), f.stored) << f.id << " " << f.typed;
            // A changed option's line is in the current colour template.
            OptionItem* option = GetPublicData()->FindOptionByKey(f.id);
            const bool changed = before[i] != f.stored;
            CString key;
            key.Format("%s-%d", option->name.GetString(), option->id);
            char line[128] = "";
            ::GetPrivateProfileStringA("Blue", key, "(none)", line, sizeof line, Setting("ColorTempl.cfg").c_str());
            if (changed) {
                EXPECT_EQ(std::string(line), "8;" + std::to_string(option->id) + ";2;" + f.stored) << key.GetString();
            }
        }
        if (&run == &runs.front()) {
            char text[64] = "";
            ::GetPrivateProfileStringA("多日线天数", "多日线天数", "", text, sizeof text, AppProfile().c_str());
            EXPECT_STREQ(text, "20");
            ::GetPrivateProfileStringA("通讯测试时间", "自动连接测试最长等待时间", "", text, sizeof text,
                                       Setting("Peltomark.ini").c_str());
            EXPECT_STREQ(text, "3");
        }
    }
}

TEST_F(SystemSettingsTest, ListsCheckBoxesAndTheHotKey)
{
    ResetDisplaySettings();
    std::string multi, grid, window;
    WORD shownKey = 0;
    RunSheet(294, [&](CSystemSetProSheet& sheet) {
        CWnd* page = sheet.GetActivePage();
        multi = ItemText(page, 26187);
        grid = ItemText(page, 26188);
        window = ItemText(page, 26194);
        shownKey = static_cast<WORD>(::SendMessageA(::GetDlgItem(page->m_hWnd, 26228), HKM_GETHOTKEY, 0, 0));
        EXPECT_EQ(::IsWindowVisible(::GetDlgItem(page->m_hWnd, 26194)), FALSE);
        ::SendMessageA(::GetDlgItem(page->m_hWnd, 26213), BM_SETCHECK, BST_UNCHECKED, 0);
        ::SendMessageA(::GetDlgItem(page->m_hWnd, 26187), CB_SETCURSEL, 7, 0);
        return IDOK;
    });
    EXPECT_EQ(multi, "2*2");
    EXPECT_EQ(grid, "4,无表格线");
    EXPECT_EQ(window, "") << "\"1, 单窗口风格\" matches no item";
    EXPECT_EQ(shownKey, MAKEWORD(VK_F11, HOTKEYF_CONTROL)) << "131194 is Ctrl+F11";
    EXPECT_EQ(Value(26228), "131194");
    EXPECT_EQ(Value(26213), "0");
    EXPECT_EQ(Value(26187), "3*3");

    // A modifier byte with more than Shift, Ctrl and Alt keeps only those.
    GetPublicData()->FindOptionByKey(26228)->value.Format("%d", (0x0D << 16) | 'A');
    RunSheet(294, [&](CSystemSetProSheet& sheet) {
        shownKey = static_cast<WORD>(::SendMessageA(::GetDlgItem(sheet.GetActivePage()->m_hWnd, 26228), HKM_GETHOTKEY, 0, 0));
        return IDOK;
    });
    EXPECT_EQ(shownKey, MAKEWORD('A', HOTKEYF_SHIFT | HOTKEYF_ALT));
    EXPECT_EQ(Value(26228), std::to_string((5 << 16) | 'A'));
}

TEST_F(SystemSettingsTest, OpenParameterPagesShowTheRestoredDefaults)
{
    ResetDisplaySettings();
    std::string basic, advanced;
    RunSheet(130, [&](CSystemSetProSheet& sheet) {
        GetPublicData()->FindOptionByKey(26176)->value = "1234";
        GetPublicData()->FindOptionByKey(26170)->value = "33";
        sheet.FindPage(294)->SendMessage(WM_COMMAND, CSystemBaseSetPage::kReload, 0);
        sheet.FindPage(10102)->SendMessage(WM_COMMAND, CSystemBaseSetPage::kReload, 0);
        EXPECT_EQ(ItemText(sheet.FindPage(294), 26176), "1234");
        // The colour page's 恢复缺省(&R).
        sheet.GetActivePage()->SendMessage(WM_COMMAND, 1221, 0);
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        basic = ItemText(sheet.FindPage(294), 26176);
        advanced = ItemText(sheet.FindPage(10102), 26170);
        return IDCANCEL;
    });
    EXPECT_EQ(basic, "800");
    EXPECT_EQ(advanced, "10");
}

TEST_F(SystemSettingsTest, TheSettingsListEditsOneOptionOnItsPage)
{
    ResetDisplaySettings();
    SettingListDialogs dialogs = SetSettingListDialogs({});
    SetSettingListDialogs(dialogs);
    ASSERT_TRUE(dialogs.editValuedOption);
    OptionItem* option = GetPublicData()->FindOptionByKey(26177);
    ASSERT_NE(option, nullptr);
    int focused = 0;
    bool ok = false;
    {
        ModalCloser closer("系统设置", [&](HWND hWnd) {
            // Another program may have taken the activation meanwhile: the dialog gives the
            // control its focus back when the user returns to it.
            ::SetActiveWindow(hWnd);
            focused = ::GetDlgCtrlID(::GetFocus());
            ::SetWindowTextA(::GetFocus(), "900");
            ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
        });
        ok = dialogs.editValuedOption(nullptr, option);
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(focused, 26177) << "the option's control has the focus";
    EXPECT_EQ(Value(26177), "900");
}
