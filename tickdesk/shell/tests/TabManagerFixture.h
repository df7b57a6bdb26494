// The main frame with its page-tab manager under the virtual display, two tab groups in
// WindowTab.ini and stand-in page frames named like their pages.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/TabManagerWnd.h"
#include "tickdesk/shell/Tickdesk.h"

// Runs a real main frame over a temporary program folder, so that tab tests work with real windows
// and ini files. SetUp writes the page files and the groups first and loads the frame last,
// because the manager reads them while the frame comes up. Open adds a page as an MDI child and
// keeps it in the page list, which Close leaves unchanged and TearDown empties of windows and
// objects. Texts and DataOf read the strip that SetUp fetched; after a Detach it has to be fetched
// from the manager again.
class CStandInPage : public CZqChildFrame {
public:
    // The empty body leaves the object alive once its window is destroyed, so TearDown can still
    // read m_hWnd after a Close and then delete the page.
    void PostNcDestroy() override {}  // the test owns it
};

inline void WriteIni(const std::string& file, const char* section, const char* key, const char* value)
{
    ::WritePrivateProfileStringA(section, key, value, file.c_str());
}

class TabManagerTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Set before the folder paths below are asked for, so that they lead into the temporary
        // folder.
        SetModuleFolder(folder.Path().c_str());
        SetProgramClosing(false);
        GetPublicData()->LoadDefaults();
        GetPublicData()->FindOptionByKey(kOptionConfirmExit)->value = "0";
        // File names are appended straight to the folder paths, so these must end with a
        // separator.
        const std::string setting = std::string(GetFolderPath(kFolderSetting));
        ::CreateDirectoryA(setting.c_str(), nullptr);
        ::CreateDirectoryA(std::string(GetFolderPath(kFolderSelfDir)).c_str(), nullptr);
        windowTab = std::string(GetWindowTabIniPath());
        profile = setting + "Peltomark.ini";
        WriteIni(std::string(GetAdvanceFilePath()), "Tab设置", "页面管理是否显示", "1");
        for (const char* page : {"甲页", "乙页", "丙页", "ABC"}) {
            WriteIni(std::string(GetFolderPath(kFolderSelfDir)) + "页面设置.cfg", page, "页面ID", "26043");
            // A user page is valid only while its page file exists.
            MarketTempFolder::WriteBytes(std::string(GetFolderPath(kFolderSelfDir)) + page + ".qte", "");
        }
        // Groups in file order; an entry naming no page is skipped.
        WriteIni(windowTab, "工作一", "甲页", "甲页");
        // This name has neither a section in the page settings nor a page file, so the first group
        // yields three tabs from its four entries.
        WriteIni(windowTab, "工作一", "无此页", "无此页");
        WriteIni(windowTab, "工作一", "乙页", "乙页");
        WriteIni(windowTab, "工作一", "ABC", "ABC");
        WriteIni(windowTab, "工作二", "丙页", "丙页");
        app = new CTickdeskApp;
        app->SetCurrentHandles(AfxGetModuleInstance());
        app->SetProfileNameOnce(profile.c_str());
        app->m_strUIStatePath = GetFolderPath(kFolderSetting) + "Pelto.UIstate";
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        app->m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 800, 600);
        tabs = GetTabManagerWnd();
        ASSERT_NE(tabs, nullptr);
        strip = tabs->GetStrip();
        ASSERT_NE(strip, nullptr);
    }
    void TearDown() override
    {
        // The pages go before their parent frame. The handle test passes over those that Close has
        // already destroyed.
        for (CStandInPage* page : pages) {
            if (page->m_hWnd != NULL)
                page->DestroyWindow();
            delete page;
        }
        // TearDown also runs after a failed assertion in SetUp, when the frame may be null or have
        // no window.
        if (frame != nullptr && frame->m_hWnd != NULL)
            frame->DestroyWindow();
        app->m_pMainWnd = nullptr;
        delete app;
        SetModuleFolder("");
        SetProgramClosing(false);
    }

    // The definition is set before Create, so the page already has its name when its window
    // appears.
    CStandInPage* Open(const char* name)
    {
        auto* page = new CStandInPage;
        PageDefinition definition;
        definition.name = name;
        page->SetPageDefinition(definition);
        EXPECT_TRUE(page->Create(nullptr, name, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                 frame));
        frame->MDIActivate(page);
        pages.push_back(page);
        return page;
    }
    void Close(CStandInPage* page)
    {
        SetProgramClosing(true);  // the last named page may close too
        page->DestroyWindow();
        SetProgramClosing(false);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < strip->GetItemCount(); ++i)
            out.emplace_back(strip->GetItemPtr(i)->text);
        return out;
    }
    // Null means a tab with no window bound to it. The index must be that of an existing tab.
    HWND DataOf(int index) const { return static_cast<HWND>(strip->GetItemPtr(index)->data); }

    MarketTempFolder folder;
    std::string windowTab, profile;
    CTickdeskApp* app = nullptr;
    CMainFrame* frame = nullptr;
    CTabManagerWnd* tabs = nullptr;
    CVelCoolTab* strip = nullptr;
    std::vector<CStandInPage*> pages;
};

