// A page-framework fixture: a program folder of its own, the application object with its
// page templates and a main frame, torn down with the program's own close.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <iterator>
#include <string>
#include "platform/classlib/String.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/Tickdesk.h"
#include "tickdesk/shell/ProgramComposition.h"

inline std::string MakeTempFolder(const char* tag)
{
    char base[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, base);
    std::string folder = std::string(base) + tag + std::to_string(::GetCurrentProcessId()) + "_" +
                         std::to_string(::GetTickCount()) + "\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// The pages a user's program folder holds beside the program, as the build puts them beside the
// tests: the skin's Face\ (the main window's top strip shows Face\1\top.htm) and SelfMenu\.
inline void InstallProgramPages(const std::string& folder)
{
    char exe[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, exe, MAX_PATH);
    std::string bin(exe);
    bin = bin.substr(0, bin.find_last_of('\\') + 1);
    for (const char* pages : {"Face\\", "SelfMenu\\"})
        MarketTempFolder::CopyTree(bin + pages, folder + pages);
}

// A program folder of its own for a test that starts the program.
inline std::string MakeProgramFolder(const char* tag)
{
    std::string folder = MakeTempFolder(tag);
    InstallProgramPages(folder);
    return folder;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool FileExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class PageTestApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTempFolder("pages");
        SetModuleFolder(folder.c_str());
        SetProgramClosing(false);
        app = new CTickdeskApp;
        app->SetCurrentHandles(AfxGetModuleInstance());
        const CString profile = GetFolderPath(kFolderSetting) + "Peltomark.ini";
        std::free(const_cast<LPSTR>(app->m_pszProfileName));
        app->m_pszProfileName = ::_strdup(profile);
        auto* frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(kMainFrameResource));
        app->m_pMainWnd = frame;
        app->RegisterPageTemplates();
        InstallPageServices();
        InstallDetailPage();
    }

    void TearDown() override
    {
        SetProgramClosing(true);
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        SetProgramClosing(false);
        ClearPageTemplates();
        delete app;
        SetModuleFolder("");
    }

    std::string SelfDir() const { return std::string(GetFolderPath(kFolderSelfDir)); }

    std::string folder;
    CTickdeskApp* app = nullptr;
};
