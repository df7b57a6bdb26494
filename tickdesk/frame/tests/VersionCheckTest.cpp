// The page frame's version check over a program folder of stand-in modules with version
// stamps, the commands that run it, the installer's start through the signed check, the
// version-information file and the service-grade prompt.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "NoticeFrame.h"
#include "PromptShell.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/SignedUpdate.h"
#include "shared/market/UpdateFileLists.h"
#include "shared/market/UpdateSignature.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/market/tests/UpdateSigner.h"
#include "shared/skin/ModuleStamp.h"
#include "tickdesk/frame/DownloadNotices.h"
#include "tickdesk/frame/FrameSmallTools.h"
#include "tickdesk/tools/DlgClosePrompt.h"
#include "tickdesk/tools/tests/ModalDriver.h"
#include "tickdesk/frame/LoginReplies.h"
#include "tickdesk/frame/ModuleVersionFile.h"
#include "tickdesk/frame/PageFrameShell.h"

namespace {

std::vector<std::string> Names(const UpdateFileLists& lists)
{
    std::vector<std::string> names;
    for (const CString& name : lists.names)
        names.emplace_back(name);
    return names;
}

std::vector<std::string> Versions(const std::vector<UpdateFileVersion>& list)
{
    std::vector<std::string> versions;
    for (const UpdateFileVersion& entry : list)
        versions.push_back(std::string(entry.name) + "=" + entry.version);
    return versions;
}

// A module file carrying the version stamp as the program's modules do.
std::string StampedModule(const char* description, const char* version)
{
    ModuleStampRecord record;
    InitModuleStampRecord(&record);
    return std::string("MZ\x90\0junk", 8) + record.marker + std::string(1, '\0') + description + std::string(1, '\0') +
           version + std::string(1, '\0') + "tail";
}

constexpr char kUpToDate[] = "您的程序已经是最新版本，无需升级！|自动升级提示";
constexpr char kNoList[] = "所连接的服务器目前不支持自动升级或网络传输失败！|自动升级失败";

// A program folder of its own, with Peltomark.exe stamped 1.14.05.10 and Calcforge.dll
// stamped 1.14.05.10; the world's folder comes back afterwards.
class VersionCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(folder.File("Setting").c_str(), nullptr);
        MarketTempFolder::WriteBytes(folder.File("Peltomark.exe"), StampedModule("行情", "E011.14.05.10"));
        MarketTempFolder::WriteBytes(folder.File("Calcforge.dll"), StampedModule("公式", "D011.14.05.10"));
        previous = SetPageFrameShell(&shell);
        GetUpdateFileLists() = UpdateFileLists();
        SetVersionCheckDone(0);
        frame = NoticeFrame::Make();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        if (frame != nullptr)
            frame->DestroyWindow();
        SetPageFrameShell(previous);
        GetUpdateFileLists() = UpdateFileLists();
        SetModuleFolder(World().folder->Path().c_str());
    }
    void WriteList(const std::string& text) { MarketTempFolder::WriteBytes(List(), text); }
    std::string List() { return folder.File("Setting\\clientversion.ini"); }

    MarketTempFolder folder;
    PromptShell shell;
    PageFrameShell* previous = nullptr;
    NoticeFrame* frame = nullptr;
};

TEST_F(VersionCheck, WhatIsOutOfDateGoesToThePrompt)
{
    const struct {
        const char* list;  // null: no file
        std::vector<std::string> names;  // empty: no prompt
        const char* message;             // what the user is told, null: nothing
    } cases[] = {
        {"[version]\r\nPeltomark.exe=1.14.05.11\r\n", {"Peltomark.exe"}, nullptr},
        {"[version]\r\nPeltomark.exe=1.14.05\r\n", {"Peltomark.exe"}, nullptr},  // part counts differ
        {"[version]\r\nPeltomark.exe=1.14.05.10\r\ncalcforge.DLL=1.14.05.09\r\n", {}, kUpToDate},
        {"[version]\r\nCommunication.ini=9.99.99.99\r\n", {}, kUpToDate},
        {"[version]\r\nskin.dat=4.00.00.01\r\n", {"skin.dat"}, nullptr},  // no [站点公共信息]: 4.00.00.00
        {"[version]\r\nskin.dat=4.00.00.00\r\n", {}, kUpToDate},
        {"[version]\r\nAbsent.dll=1.00\r\n", {"Absent.dll"}, nullptr},
        {"[version]\r\nPeltomark.exe=1.14.05.10\r\n[EXTRA]\r\nFace.dat=Face\r\n", {}, kUpToDate},
        {"[EXTRA]\r\nFace.dat=Face\r\n", {}, kUpToDate},
        {"[version]\r\n..\\evil.dll=9.0\r\nC:evil.dll=9.0\r\nevil.dll:s=9.0\r\n", {}, kUpToDate},
        {nullptr, {}, kNoList},
    };
    MarketTempFolder::WriteBytes(folder.File("Setting\\skin.dat"), "[其他]\r\nx=1\r\n");
    for (const auto& c : cases) {
        shell.started.clear();
        frame->messages.clear();
        ::DeleteFileA(List().c_str());
        if (c.list != nullptr)
            WriteList(c.list);
        frame->CheckClientVersion(kVersionCheckAsked);
        const std::string label = c.list != nullptr ? c.list : "no file";
        if (c.names.empty()) {
            EXPECT_TRUE(shell.started.empty()) << label;
        } else {
            ASSERT_EQ(1u, shell.started.size()) << label;
            EXPECT_EQ(c.names, Names(shell.started[0])) << label;
        }
        EXPECT_EQ(c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{},
                  frame->messages)
            << label;
    }
    EXPECT_EQ(1, GetVersionCheckDone());
}

TEST_F(VersionCheck, ThePromptGetsTheFourListsInOrder)
{
    MarketTempFolder::WriteBytes(folder.File("Setting\\skin.dat"), "[站点公共信息]\r\n当前版本号=4.00.00.00\r\n");
    WriteList("[version]\r\nPeltomark.exe=1.14.05.11\r\nCalcforge.dll=1.14.05.10\r\nskin.dat=4.00.00.01\r\n"
              "Linkwire.dll=1.00\r\n..\\evil.dll=9.0\r\n"
              "[最低版本]\r\nPeltomark.exe=1.10.00.00\r\n"
              "[EXTRA]\r\nFace.dat=Face\r\nBig.dat=Face\\Big\r\nUp.dat=..\\Up\r\n..\\x.dat=Face\r\n");
    frame->CheckClientVersion(0);
    ASSERT_EQ(1u, shell.started.size());
    const UpdateFileLists& lists = shell.started[0];
    EXPECT_EQ((std::vector<std::string>{"Peltomark.exe", "skin.dat", "Linkwire.dll", "Face.dat", "Big.dat"}),
              Names(lists))
        << "the out-of-date names, then [EXTRA] inside the program folder";
    EXPECT_EQ((std::vector<std::string>{"Peltomark.exe=E011.14.05.10", "Calcforge.dll=D011.14.05.10"}),
              Versions(lists.installed));
    EXPECT_EQ((std::vector<std::string>{"Peltomark.exe=1.14.05.11", "Calcforge.dll=1.14.05.10", "skin.dat=4.00.00.01",
                                        "Linkwire.dll=1.00"}),
              Versions(lists.offered));
    EXPECT_EQ((std::vector<std::string>{"Peltomark.exe=1.10.00.00"}), Versions(lists.lowest));
    EXPECT_TRUE(frame->messages.empty()) << "a silent check tells nothing";
    // A failed check afterwards leaves the lists as they were.
    ::DeleteFileA(List().c_str());
    frame->CheckClientVersion(kVersionCheckAsked);
    EXPECT_EQ(Names(lists), Names(GetUpdateFileLists()));
    EXPECT_EQ((std::vector<std::string>{kNoList}), frame->messages);
}

TEST_F(VersionCheck, TheAutomaticCheckRunsOnceTheAskedOneAlways)
{
    WriteList("[version]\r\nPeltomark.exe=1.14.05.11\r\n");
    frame->RunVersionCheckCommand(kAutoVersionCheckCommand);
    frame->RunVersionCheckCommand(kAutoVersionCheckCommand);
    EXPECT_EQ(1u, shell.started.size()) << "30226 twice: one check";
    EXPECT_TRUE(frame->messages.empty());
    WriteList("[version]\r\nPeltomark.exe=1.14.05.10\r\n");
    frame->RunVersionCheckCommand(kVersionCheckCommand);
    frame->RunVersionCheckCommand(kVersionCheckCommand);
    EXPECT_EQ((std::vector<std::string>{kUpToDate, kUpToDate}), frame->messages) << "30231 runs every time";
    EXPECT_EQ(1u, shell.started.size());
}

TEST_F(VersionCheck, TheVersionFileListsEveryModule)
{
    // The folder search order of two files is not fixed: one module of each pattern.
    const std::string path = folder.File("Setting\\HqVersion.dat");
    CPtrArray list;
    EXPECT_EQ(0, BuildModuleVersionFile(list, false));
    EXPECT_EQ(0, list.GetSize());
    const std::string expected =
        ";说明\r\n;按Ctrl+Shift+Alt+F11快键产生此版本信息文件\r\n;如使用HTTP升级方式，那么请正确设置其URL路径\r\n"
        ";如果全用TCP方式下载，那么可直接将此文件内容使用到升级配置中\r\n"
        "[version]\r\nPeltomark.exe=1.14.05.10\r\nCalcforge.dll=1.14.05.10\r\n"
        "[HTTP]\r\nPeltomark.exe=http://127.0.0.1/update/exe/Peltomark.exe\r\n"
        "Calcforge.dll=http://127.0.0.1/update/exe/Calcforge.dll\r\n"
        "[TCP]\r\nPeltomark.exe=Peltomark.exe\r\nCalcforge.dll=Calcforge.dll\r\n";
    EXPECT_EQ(expected, MarketTempFolder::ReadBytes(path));
    // The command tells where; a write that fails keeps the old file and says so.
    frame->OnWriteVersionFile();
    EXPECT_EQ((std::vector<std::string>{"文件产生成功: " + path}), frame->messages);
    FileWriteAside::SetFailureHook([](int step) { return step == 2; });
    frame->OnWriteVersionFile();
    FileWriteAside::SetFailureHook(nullptr);
    ASSERT_EQ(2u, frame->messages.size());
    EXPECT_EQ("文件产生失败: " + path, frame->messages[1]);
    EXPECT_EQ(expected, MarketTempFolder::ReadBytes(path));

    const struct {
        const char* address;
        const char* base;
    } bases[] = {{"http://h/up/exe/HqVersion.DAT", "http://h/up/exe/"}, {"HqVersion.DAT", ""}, {"http://h/", "http://h/"}};
    for (const auto& b : bases)
        EXPECT_STREQ(b.base, DownloadBaseOf(b.address)) << b.address;
}

// The staged update in SelfTemp\ with its manifest signed by the configured key.
class SetupStart : public VersionCheck {
protected:
    void SetUp() override
    {
        VersionCheck::SetUp();
        ::CreateDirectoryA(folder.File("SelfTemp").c_str(), nullptr);
        previousLauncher = SetSetupLauncher([this](const CString& path, const CString& argument) {
            launches.push_back(std::string(path) + " " + std::string(argument));
            return true;
        });
    }
    void TearDown() override
    {
        SetSetupLauncher(previousLauncher);
        VersionCheck::TearDown();
    }
    void Stage(const std::string& name, const std::string& bytes, bool listed = true)
    {
        MarketTempFolder::WriteBytes(folder.File("SelfTemp\\" + name), bytes);
        if (listed)
            manifest += name + "\t" + name + "\t" + std::string(Sha256Hex(ByteVector(bytes.begin(), bytes.end()))) + "\n";
    }
    void Sign(bool flip = false)
    {
        MarketTempFolder::WriteBytes(folder.File("SelfTemp\\") + kManifestFileName, manifest);
        ByteVector signature = signer.Sign(ByteVector(manifest.begin(), manifest.end()));
        if (flip)
            signature[signature.size() / 2] ^= 0x01;
        MarketTempFolder::WriteBytes(folder.File("SelfTemp\\") + kSignatureFileName,
                                     std::string(signature.begin(), signature.end()));
    }
    void ConfigureKey()
    {
        MarketTempFolder::WriteBytes(folder.File("Setting\\Bootswap.ini"),
                                     "[Update]\r\nPublicKey=" + signer.PublicKeyBase64() + "\r\n");
    }
    void Launch()
    {
        ProgressNotice notice{kNoticeStartSetup, 0, 0};
        AfxSendInProcess(frame->GetSafeHwnd(), AfxRegisterWindowMessage("VEL_DOWNLOADDATA_MSG"),
                         kDownloadProgressNotice, reinterpret_cast<LPARAM>(&notice));
        PumpMessages();
    }

    UpdateSigner signer;
    std::string manifest;
    std::vector<std::string> launches;
    SetupLauncher previousLauncher;
};

TEST_F(SetupStart, OnlyAVerifiedUpdateStartsTheInstallerAndClosesTheProgram)
{
    Stage("Peltomark.exe", "new program");
    Stage("Face.dat", "face");
    // No key configured, a flipped signature, a file the manifest does not list.
    Sign();
    Launch();
    ConfigureKey();
    Sign(true);
    Launch();
    Sign();
    Stage("Extra.dll", "unlisted", false);
    Launch();
    EXPECT_TRUE(launches.empty());
    EXPECT_TRUE(frame->commands.empty()) << "without a verified update the program stays open";
    ::DeleteFileA(folder.File("SelfTemp\\Extra.dll").c_str());
    Launch();
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string program = self;
    program = program.substr(program.find_last_of('\\') + 1);
    EXPECT_EQ((std::vector<std::string>{folder.File("Setup.EXE") + " /" + program}), launches);
    EXPECT_EQ((std::vector<UINT>{kProgramExitCommand}), frame->commands);
}

TEST_F(VersionCheck, TheServiceGradePromptAtStartUpKeepsToTheProfile)
{
    static int shown = 0;
    static int timedShown = 0;
    static int timedAnswer = IDCANCEL;
    shown = timedShown = 0;
    ServiceGradeDialogRunner previousDialog = SetServiceGradeDialogRunner([] { ++shown; });
    TimedPromptRunner previousTimed = SetTimedPromptRunner([](const CString& text, int time, int* dontShow) {
        ++timedShown;
        EXPECT_STREQ("服务说明", text);
        EXPECT_EQ(1000000, time);
        *dontShow = 1;
        return timedAnswer;
    });
    const std::string profile = folder.File("Setting\\Peltomark.ini");
    const UINT service = GetServiceMessage();
    frame->SendMessage(service, service + kServiceGradePromptSubCommand, 0);
    EXPECT_EQ(1, shown) << "no key: the prompt shows";
    WriteProfileInt("GradeAutoUpdatePrompt", "AutoUpdatePrompt", 1, profile.c_str());
    frame->SendMessage(service, service + kServiceGradePromptSubCommand, 0);
    frame->SendMessage(service, service + kServiceGradeNoticeSubCommand, 0);
    AfxSendInProcess(frame->GetSafeHwnd(), service, service + kServiceGradeNoticeSubCommand,
                     reinterpret_cast<LPARAM>(new ServiceNoticeRecord{"服务说明"}));
    EXPECT_EQ(1, shown) << "the key set: neither the notice nor the prompt";
    EXPECT_EQ(0, timedShown);
    frame->ShowServiceGradePrompt(FALSE);
    EXPECT_EQ(2, shown) << "asked for: always";
    // The notice's box state goes to the key; OK goes on to the prompt.
    WriteProfileInt("GradeAutoUpdatePrompt", "AutoUpdatePrompt", 0, profile.c_str());
    timedAnswer = IDOK;
    AfxSendInProcess(frame->GetSafeHwnd(), service, service + kServiceGradeNoticeSubCommand,
                     reinterpret_cast<LPARAM>(new ServiceNoticeRecord{"服务说明"}));
    EXPECT_EQ(1, timedShown);
    EXPECT_EQ(1, ReadProfileInt("GradeAutoUpdatePrompt", "AutoUpdatePrompt", -1, profile.c_str()));
    EXPECT_EQ(2, shown) << "the prompt reads the key the notice just set";
    SetServiceGradeDialogRunner(previousDialog);
    SetTimedPromptRunner(previousTimed);
}

// The installed countdown prompt itself: its box reaches the profile key, OK goes on.
TEST_F(VersionCheck, TheTimedNoticeRunsTheCountdownPrompt)
{
    static int shown = 0;
    shown = 0;
    ServiceGradeDialogRunner previousDialog = SetServiceGradeDialogRunner([] { ++shown; });
    TimedPromptRunner previousTimed = SetTimedPromptRunner(nullptr);
    InstallSmallToolServices();
    const std::string profile = folder.File("Setting\\Peltomark.ini");
    WriteProfileInt("GradeAutoUpdatePrompt", "AutoUpdatePrompt", 0, profile.c_str());
    std::string text;
    const UINT service = GetServiceMessage();
    ModalDriver::During(
        [&](HWND window) {
            if (::GetDlgItem(window, kClosePromptDontShow) == NULL)
                return false;
            char shownText[256] = {};
            ::GetDlgItemTextA(window, kClosePromptText, shownText, sizeof shownText);
            text = shownText;
            ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(kClosePromptDontShow, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(window, kClosePromptDontShow)));
            ::SendMessageA(window, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&] {
            AfxSendInProcess(frame->GetSafeHwnd(), service, service + kServiceGradeNoticeSubCommand,
                             reinterpret_cast<LPARAM>(new ServiceNoticeRecord{"服务说明"}));
        });
    EXPECT_EQ(text, "服务说明等待时间: 1000 秒");
    EXPECT_EQ(1, ReadProfileInt("GradeAutoUpdatePrompt", "AutoUpdatePrompt", -1, profile.c_str()));
    EXPECT_EQ(0, shown) << "OK goes on to the prompt, which reads the key just set";
    SetServiceGradeDialogRunner(previousDialog);
    SetTimedPromptRunner(previousTimed);
}

}  // namespace
