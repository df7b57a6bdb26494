// The page frame's version check hands what is out of date to the update prompt, and leaves
// the lists alone while a prompt still reads them.
#include <gtest/gtest.h>
#include "FrameFixture.h"
#include "PromptShell.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/UpdateFileLists.h"
#include "tickdesk/frame/ClientVersionCommand.h"
#include "tickdesk/frame/PageFrameShell.h"

namespace {

TEST(ClientVersionCommand, OutOfDateFilesStartThePromptUnlessOneRuns)
{
    PromptShell shell;
    PageFrameShell* previous = SetPageFrameShell(&shell);
    const std::string list = std::string(GetFolderPath(kFolderSetting)) + "clientversion.ini";
    ::DeleteFileA(list.c_str());
    GetUpdateFileLists() = UpdateFileLists();
    EXPECT_EQ(-1, CheckClientVersion(nullptr, false)) << "no list: silent";
    // The program folder's Linkwire.dll carries no version stamp: it counts as missing.
    MarketTempFolder::WriteBytes(list, "[version]\r\nLinkwire.dll=1.00.00.01\r\n[EXTRA]\r\nskin.dat=Face\r\n");
    shell.running = true;
    EXPECT_EQ(0, CheckClientVersion(nullptr, false));
    EXPECT_TRUE(GetUpdateFileLists().names.empty()) << "a running prompt keeps its lists";
    EXPECT_TRUE(shell.started.empty());
    shell.running = false;
    EXPECT_EQ(1, CheckClientVersion(nullptr, false));
    EXPECT_EQ(1u, shell.started.size());
    ASSERT_EQ(2u, GetUpdateFileLists().names.size());
    EXPECT_STREQ("Linkwire.dll", GetUpdateFileLists().names[0]);
    EXPECT_STREQ("skin.dat", GetUpdateFileLists().names[1]);
    ASSERT_EQ(1u, GetUpdateFileLists().offered.size());
    EXPECT_STREQ("1.00.00.01", GetUpdateFileLists().offered[0].version);
    ::DeleteFileA(list.c_str());
    GetUpdateFileLists() = UpdateFileLists();
    SetPageFrameShell(previous);
}

}  // namespace
