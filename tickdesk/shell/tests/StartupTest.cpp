// The application's start-up and close, run in this process on a program folder of its own.
#include <gtest/gtest.h>
#include "ModalCloser.h"
#include "PageTestApp.h"
#include <windows.h>
#include <fstream>
#include <string>
#include <vector>
#include "platform/classlib/MDIFrameWnd.h"
#include <cstdlib>
#include "chartlib/settings/PublicData.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/shell/ExRightsMode.h"
#include "tickdesk/shell/FolderRemover.h"
#include "tickdesk/shell/Tickdesk.h"
#include "tickdesk/shell/TipOfTheDayDlg.h"

namespace {

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

std::string ReadMachineValue(const char* key, const char* name)
{
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return {};
    char value[MAX_PATH] = "";
    DWORD size = sizeof(value);
    ::RegQueryValueExA(hKey, name, NULL, NULL, reinterpret_cast<BYTE*>(value), &size);
    ::RegCloseKey(hKey);
    return value;
}

std::string ReadUserValue(const char* key, const char* name)
{
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return {};
    char value[MAX_PATH] = "";
    DWORD size = sizeof(value) - 1;
    ::RegQueryValueExA(hKey, name, NULL, NULL, reinterpret_cast<BYTE*>(value), &size);
    ::RegCloseKey(hKey);
    return value;
}

// One start of the application with [system] "除权设置" preset (or absent).
class StartedApp {
public:
    explicit StartedApp(const char* exRights, const char* tips = nullptr)
    {
        folder = MakeTempFolder("startup");
        SetModuleFolder(folder.c_str());
        if (tips != nullptr)
            WriteBytes(std::string(GetFolderPath(kFolderSetting)) + "tips.txt", tips);
        SetProgramClosing(false);
        profile = std::string(GetFolderPath(kFolderSetting)) + "Peltomark.ini";
        if (exRights != nullptr)
            ::WritePrivateProfileStringA("system", "除权设置", exRights, profile.c_str());
        app = new CTickdeskApp;
        app->SetCurrentHandles(AfxGetModuleInstance());
        started = app->InitInstance();
    }
    ~StartedApp()
    {
        Close();
        ClearPageTemplates();
        delete app;
        SetModuleFolder("");
        SetProgramClosing(false);
    }
    StartedApp(const StartedApp&) = delete;
    StartedApp& operator=(const StartedApp&) = delete;

    // The program's normal close: the main window's close, then the application's exit.
    void Close()
    {
        if (closed)
            return;
        closed = true;
        // No question at close in the checks (the default asks).
        if (OptionItem* option = GetPublicData()->FindOptionByKey(26211))
            option->value = "0";
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        app->ExitInstance();
    }

    UINT CheckedExRightsItem() const
    {
        HMENU hMenu = ::CreatePopupMenu();
        for (UINT id : {kCmdForwardAdjust, kCmdBackwardAdjust, kCmdNoAdjust})
            ::AppendMenuA(hMenu, MF_STRING, id, "x");
        app->m_pMainWnd->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
        UINT checked = 0;
        int count = 0;
        for (UINT id : {kCmdForwardAdjust, kCmdBackwardAdjust, kCmdNoAdjust}) {
            if (::GetMenuState(hMenu, id, MF_BYCOMMAND) & MF_CHECKED) {
                checked = id;
                ++count;
            }
        }
        ::DestroyMenu(hMenu);
        return count == 1 ? checked : 0;
    }

    std::string folder;
    std::string profile;
    CTickdeskApp* app = nullptr;
    BOOL started = FALSE;
    bool closed = false;
};

}  // namespace

TEST(Startup, StepsRunInOrderAndLeaveTheirState)
{
    // The client key's parent exists where outside trading clients are installed.
    HKEY hParent = NULL;
    ASSERT_EQ(::RegCreateKeyA(HKEY_CURRENT_USER, "Software\\ZqInfo", &hParent), ERROR_SUCCESS);
    ::RegCloseKey(hParent);
    StartedApp s(nullptr);
    ASSERT_TRUE(s.started);
    const std::vector<CString> expected = {"gdi+",          "ole, sockets, rich edit", "other copy ended",
                                           "program folder", "profile",                 "skin",
                                           "display settings", "ex-rights",             "registry",
                                           "main frame",    "page templates",          "shell command",
                                           "shown",         "client registry",         "tip of the day",
                                           "auto screening"};
    EXPECT_EQ(s.app->GetStartSteps(), expected);

    EXPECT_EQ(CString(s.app->m_pszProfileName), GetFolderPath(kFolderSetting) + "Peltomark.ini");
    EXPECT_EQ(s.app->m_strUIStatePath, GetFolderPath(kFolderSetting) + "Pelto.UIstate");
    EXPECT_EQ(s.app->GetFileName(), GetFolderPath(kFolderSetting) + "Communication.ini");

    char self[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, self, MAX_PATH);
    EXPECT_EQ(ReadMachineValue("software\\Zquant\\ZqTickdesk\\FilePath", "FileFullPath"), self);

    CWnd* main = s.app->m_pMainWnd;
    ASSERT_NE(main, nullptr);
    char className[64] = "";
    ::GetClassNameA(main->m_hWnd, className, sizeof(className));
    EXPECT_STREQ(className, "CZqMainFrame");
    CString title;
    main->GetWindowText(title);
    EXPECT_EQ(title, CString("Peltomark"));
    EXPECT_TRUE(main->IsZoomed());

    // The shell command opened the report page.
    CZqChildFrame* page = GetActiveChildFrame();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nPageType, 26201);
    EXPECT_EQ(FindPageFrame(26201, TRUE), page);

    std::string key = "Software\\ZqInfo\\NewHqClient\\";
    if (ReadUserValue(key.c_str(), "Name").empty())
        key = "Software\\ZqInfo\\HqClient";
    EXPECT_EQ(ReadUserValue(key.c_str(), "Handle"),
              std::to_string(static_cast<int>(reinterpret_cast<INT_PTR>(main->m_hWnd))));
    EXPECT_EQ(ReadUserValue(key.c_str(), "Name"), self);
    EXPECT_EQ(ReadUserValue(key.c_str(), "Title"), "Peltomark");
}

TEST(Startup, ExRightsSettingGivesOneOfThreeCheckMarks)
{
    struct Case {
        const char* stored;
        UINT checked;
        const char* written;
    } cases[] = {
        {"-1", kCmdForwardAdjust, "-1"}, {"1", kCmdBackwardAdjust, "1"}, {"2", kCmdNoAdjust, "0"},
        {nullptr, kCmdNoAdjust, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "missing");
        StartedApp s(c.stored);
        ASSERT_TRUE(s.started);
        EXPECT_EQ(s.CheckedExRightsItem(), c.checked);
        const ExRightsBits bits = ExRightsFromStored(c.stored != nullptr ? std::atoi(c.stored) : 0);
        EXPECT_EQ(GetPublicData()->m_displayFlags[0] & (kOptionExRights | kOptionExRightsBackward), bits.optionBits);
        EXPECT_EQ(GetExRightsSourceFlags() & (kSourceForward | kSourceBackward), bits.sourceFlags);
        s.Close();
        char value[16] = "";
        ::GetPrivateProfileStringA("system", "除权设置", "", value, sizeof(value), s.profile.c_str());
        EXPECT_STREQ(value, c.written) << "the exit writes the mode back";
    }
}

TEST(Startup, NormalCloseSavesPagesAndSparesTheDataStore)
{
    StartedApp s(nullptr);
    ASSERT_TRUE(s.started);
    const std::string data = std::string(GetModuleFolder()) + "data\\";
    ::CreateDirectoryA(data.c_str(), nullptr);
    Touch(data + "day.dat");
    s.Close();
    EXPECT_TRUE(Exists(std::string(GetFolderPath(kFolderSelfDir)) + "动态显示牌.qte")) << "the open page was saved";
    EXPECT_TRUE(Exists(data + "day.dat")) << "the data store's root (the default data folder) was emptied";
    EXPECT_TRUE(Exists(std::string(GetFolderPath(kFolderSetting)) + "Pelto.UIstate")) << "the docking layout";
    EXPECT_EQ(s.app->m_pMainWnd, nullptr);
}

TEST(FolderRemover, EmptiesAroundASparedRoot)
{
    const std::string top = MakeTempFolder("remover");
    const std::string data = top + "data\\";
    ::CreateDirectoryA(data.c_str(), nullptr);
    ::CreateDirectoryA((data + "cache").c_str(), nullptr);
    ::CreateDirectoryA((data + "store").c_str(), nullptr);
    ::CreateDirectoryA((data + "store\\SH").c_str(), nullptr);
    Touch(data + "temp.txt");
    Touch(data + "cache\\a.bin");
    Touch(data + "store\\SH\\600000.day");

    EXPECT_TRUE(DeleteFolderTreeSparing(data.c_str(), (data + "store").c_str()));
    EXPECT_FALSE(Exists(data + "temp.txt"));
    EXPECT_FALSE(Exists(data + "cache"));
    EXPECT_TRUE(Exists(data + "store\\SH\\600000.day"));

    EXPECT_TRUE(DeleteFolderTreeSparing(data.c_str(), data.c_str()));  // the root itself
    EXPECT_TRUE(Exists(data + "store\\SH\\600000.day"));

    EXPECT_TRUE(DeleteFolderTree(data.c_str()));
    EXPECT_FALSE(Exists(data));
    EXPECT_TRUE(DeleteFolderTree(data.c_str()));   // gone: nothing to delete
    EXPECT_FALSE(DeleteFolderTree("C:"));          // too short
    ::RemoveDirectoryA(top.c_str());
}

TEST(ExRightsMode, BitsFollowTheStoredValue)
{
    EXPECT_EQ(ExRightsFromStored(-1).optionBits, kOptionExRights);
    EXPECT_EQ(ExRightsFromStored(-1).sourceFlags, kSourceForward);
    EXPECT_EQ(ExRightsFromStored(1).optionBits, kOptionExRights | kOptionExRightsBackward);
    EXPECT_EQ(ExRightsFromStored(1).sourceFlags, kSourceBackward);
    EXPECT_EQ(ExRightsFromStored(2).optionBits, 0u);
    EXPECT_EQ(StoredFromExRights(kSourceForward | kSourceBackward), -1);
}

TEST(Startup, TheTipOfTheDayFollowsTheShownMainWindow)
{
    bool ownerShown = false;
    std::string tip;
    ModalCloser closer("每日提示", [&](HWND h) {
        HWND owner = ::GetWindow(h, GW_OWNER);
        ownerShown = owner != nullptr && ::IsWindowVisible(owner) && ::IsZoomed(owner);
        char text[64] = "";
        ::GetDlgItemTextA(h, kTipText, text, sizeof text);
        tip = text;
        ::PostMessageA(h, WM_COMMAND, IDOK, 0);
    });
    StartedApp s(nullptr, "先看走势\t提示\r\n");
    ASSERT_TRUE(s.started);
    EXPECT_TRUE(closer.Acted());
    EXPECT_TRUE(ownerShown);
    EXPECT_EQ(tip, "先看走势");
}
