// A program folder of its own for one grid test, with an application object whose profile
// lives there; the column dictionary is destroyed before and after, so each test builds it
// from its own ColProperty.cfg.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <string>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ZqGridCtrl.h"

class GridTestFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const bool loaded = GetPublicData()->LoadDefaults() != 0;  // the fonts, as at start-up
        (void)loaded;
        DestroyColumnDictionary();
        SetModuleFolder(folder.Path().c_str());
        app = new CWinApp("GridTest");
        app->SetCurrentHandles(AfxGetModuleInstance());
        std::free(const_cast<LPSTR>(app->m_pszProfileName));
        app->m_pszProfileName = ::_strdup(ProfilePath().c_str());
        ReloadBigFontSetting();
    }

    void TearDown() override
    {
        DestroyColumnDictionary();
        ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, ProfilePath().c_str());
        delete app;
        ReloadBigFontSetting();
        SetModuleFolder("");
    }

    std::string SettingPath() const { return std::string(GetFolderPath(kFolderSetting)); }
    std::string ColumnFile() const { return SettingPath() + "ColProperty.cfg"; }
    std::string ProfilePath() const { return folder.Path() + "Peltomark.ini"; }

    // The value of a key as the profile functions read it.
    static std::string ReadValue(const std::string& file, const char* section, const char* key)
    {
        char buffer[1024] = {};
        ::GetPrivateProfileStringA(section, key, "<none>", buffer, sizeof(buffer), file.c_str());
        return buffer;
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
};
