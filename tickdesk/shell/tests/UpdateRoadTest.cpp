// The update prompt over a real channel: the real Linkwire.dll to the loopback quote server
// run as a program of its own, which serves a signed update from a folder of the test's. The
// files land in SelfTemp\ and the installer's start is asked; a served file unlike its
// listed digest stops the road before the start, with a status line that says so, as does
// every other refused update (no key, a bad signature, an unlisted or badly named file, a
// changed compressed answer, answers changed on the way).
#include <gtest/gtest.h>
#include "PageTestApp.h"
#include <map>
#include <memory>
#include <string>
#include "shared/market/CommDataManager.h"
#include "shared/market/FolderTree.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/SignedUpdate.h"
#include "shared/market/UpdateSignature.h"
#include "shared/market/tests/QuoteServerProcess.h"
#include "shared/market/tests/UpdateSigner.h"
#include "tickdesk/shell/DlgAutoUpdatePrompt.h"

namespace {

constexpr DWORD kServerStart = 180000;  // its first start writes a demo market; slow on a loaded machine
constexpr DWORD kRoadWait = 15000;

class KeptPrompt : public CDlgAutoUpdatePrompt {
public:
    using CDlgAutoUpdatePrompt::CDlgAutoUpdatePrompt;
    void PostNcDestroy() override { Channels().CloseAllChannels(); }  // the test owns the object
};

// The main window stand-in counts the exit commands posted to it (a pump dispatches them).
int g_exitCommands = 0;

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && wp == kAppExitCommand)
        ++g_exitCommands;
    return ::DefWindowProcA(hwnd, msg, wp, lp);
}

std::string WithoutBackslash(std::string folder)
{
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();  // a backslash before the closing quote would escape it
    return folder;
}

class UpdateRoad : public ::testing::Test {
protected:
    // One server for the suite: its update folder is rewritten by each case, and it points
    // the quotes site of the suite's program folder at itself.
    static void SetUpTestSuite() { StartSuite(""); }
    static void StartSuite(const std::string& extra)
    {
        data = new std::string(MakeTempFolder("updserverdata"));
        served = new std::string(MakeTempFolder("updserved"));
        program = new std::string(MakeTempFolder("updroad"));
        server = new QuoteServerProcess;
        ASSERT_TRUE(server->Start("--accept-any --seed 5 --data \"" + WithoutBackslash(*data) + "\" --updates \"" +
                                  WithoutBackslash(*served) + "\" --client-folder \"" + WithoutBackslash(*program) +
                                  "\"" + extra));
        port = server->WaitForPort(kServerStart);
        ASSERT_NE(port, 0) << server->Output();
        ASSERT_TRUE(PumpWhile([] { return server->Output().find("points at") != std::string::npos; }, kRoadWait))
            << server->Output();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
        for (std::string** folder : {&data, &served, &program}) {
            DeleteFolderTree((*folder)->c_str());
            delete *folder;
            *folder = nullptr;
        }
    }

    void SetUp() override
    {
        ASSERT_NE(port, 0);
        folder = *program;
        SetModuleFolder(folder.c_str());
        selfTemp = GetFolderPath(kFolderSelfTemp);
        DeleteFolderTree(selfTemp.c_str());  // what an earlier case received
        ::CreateDirectoryA(selfTemp.c_str(), nullptr);
        const std::string setting(GetFolderPath(kFolderSetting));
        CommDataManager::SetSettingsPaths((setting + "Communication.ini").c_str(), (setting + "Peltomark.ini").c_str());
        WriteBytes(setting + "Bootswap.ini", "[Update]\r\nPublicKey=" + signer.PublicKeyBase64() + "\r\n");

        WNDCLASSA wc = {};
        wc.lpfnWndProc = MainProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "UpdateRoadMain";
        ::RegisterClassA(&wc);
        g_exitCommands = 0;
        main = ::CreateWindowA("UpdateRoadMain", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        StoreUpdateLaunchTargets(main, ::GetModuleHandleA(nullptr));
        previousLauncher = SetSetupLauncher([this](const CString& path, const CString& argument) {
            launches.push_back(std::string(path) + " " + std::string(argument));
            return true;
        });
    }
    void TearDown() override
    {
        if (prompt && prompt->m_hWnd)
            prompt->DestroyWindow();
        prompt.reset();
        SetSetupLauncher(previousLauncher);
        StoreUpdateLaunchTargets(nullptr, nullptr);
        ::DestroyWindow(main);
        CommDataManager::SetSettingsPaths(nullptr, nullptr);
        SetModuleFolder("");
    }

    // The update the server serves: the files, their manifest and its signature.
    void Serve(const std::map<std::string, std::string>& files)
    {
        std::string manifest;
        for (const auto& [name, bytes] : files) {
            WriteBytes(*served + name, bytes);
            manifest += name + "\t" + name + "\t" + std::string(Sha256Hex(ByteVector(bytes.begin(), bytes.end()))) + "\n";
        }
        WriteBytes(*served + kManifestFileName, manifest);
        ByteVector sig = signer.Sign(ByteVector(manifest.begin(), manifest.end()));
        WriteBytes(*served + kSignatureFileName, std::string(sig.begin(), sig.end()));
    }

    // Opens the prompt on the list and chooses "立刻升级程序": its own channel logs in and
    // asks for every file.
    void Update(std::vector<CString> names)
    {
        lists.names = std::move(names);
        prompt = std::make_unique<KeptPrompt>(&lists, nullptr);
        ASSERT_TRUE(prompt->Create(kUpdatePromptDialog, nullptr));
        ::SendDlgItemMessageA(prompt->m_hWnd, kUpdateChoiceCombo, CB_SETCURSEL, CDlgAutoUpdatePrompt::kUpdateNow, 0);
        prompt->OnOK();
        ASSERT_TRUE(prompt->IsDownloading());
    }

    // Pumps messages until done or the bound (the server's pipe read on the way).
    bool Pump(const std::function<bool()>& done)
    {
        return PumpWhile(
            [&] {
                server->Output();
                return done();
            },
            kRoadWait);
    }

    // Every file of the list and the signed manifest saved (or the road stopped by now).
    bool AllReceived()
    {
        return prompt->PendingCount() == 0 && prompt->FileList().GetItemCount() == 0;
    }
    // The files outside the staging folder with their bytes (less the settings files that the
    // prompt and its channel keep): what an update must never write before it is installed.
    std::map<std::string, std::string> OutsideSelfTemp()
    {
        std::map<std::string, std::string> files;
        Collect(folder, files);
        return files;
    }
    void Collect(const std::string& at, std::map<std::string, std::string>& files)
    {
        WIN32_FIND_DATAA found = {};
        HANDLE search = ::FindFirstFileA((at + "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            const std::string path = at + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (path + "\\" != selfTemp)
                    Collect(path + "\\", files);
            } else if (name.size() < 4 || _stricmp(name.c_str() + name.size() - 4, ".ini") != 0) {
                files[path] = ReadBytes(path);
            }
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    // Another case in the same test: nothing served, nothing received, the key configured.
    void Reset()
    {
        if (prompt && prompt->m_hWnd)
            prompt->DestroyWindow();
        prompt.reset();
        launches.clear();
        g_exitCommands = 0;
        DeleteFolderTree(served->c_str());
        ::CreateDirectoryA(served->c_str(), nullptr);
        DeleteFolderTree(selfTemp.c_str());
        ::CreateDirectoryA(selfTemp.c_str(), nullptr);
        WriteBytes(std::string(GetFolderPath(kFolderSetting)) + "Bootswap.ini",
                   "[Update]\r\nPublicKey=" + signer.PublicKeyBase64() + "\r\n");
    }
    // Fetches the names and expects the installer not to start, nothing outside the staging
    // folder to change and the status to name the cause (one of causes).
    void ExpectRefused(const char* label, std::vector<CString> names, const std::vector<std::string>& causes)
    {
        const std::map<std::string, std::string> before = OutsideSelfTemp();
        Update(std::move(names));
        ASSERT_TRUE(Pump([&] { return AllReceived(); })) << label << ": " << prompt->StatusText() << "\n"
                                                          << server->Output();
        EXPECT_TRUE(launches.empty()) << label;
        EXPECT_EQ(ExitsPosted(), 0) << label;
        EXPECT_TRUE(OutsideSelfTemp() == before) << label << ": a file outside SelfTemp changed";
        const std::string status(prompt->StatusText());
        bool named = false;
        for (const std::string& cause : causes)
            named = named || status.find(cause) != std::string::npos;
        EXPECT_TRUE(named) << label << ": " << status;
    }

    int ExitsPosted()
    {
        PumpWhile([] { return true; }, 0);
        return g_exitCommands;
    }

    static std::string* data;
    static std::string* served;
    static std::string* program;
    static QuoteServerProcess* server;
    static uint16_t port;

    UpdateSigner signer;
    std::string folder, selfTemp;
    HWND main = nullptr;
    UpdateFileLists lists;
    std::unique_ptr<KeptPrompt> prompt;
    std::vector<std::string> launches;
    SetupLauncher previousLauncher;
};

std::string* UpdateRoad::data = nullptr;
std::string* UpdateRoad::served = nullptr;
std::string* UpdateRoad::program = nullptr;
QuoteServerProcess* UpdateRoad::server = nullptr;
uint16_t UpdateRoad::port = 0;

TEST_F(UpdateRoad, ASignedUpdateIsFetchedOverTheChannelAndStartsTheInstaller)
{
    // A long file among short ones (the server deflates what gets shorter for it).
    std::string program = "MZ program ";
    for (int i = 0; i < 4000; ++i)
        program += "block " + std::to_string(i % 7) + ";";
    const std::map<std::string, std::string> files = {{"a.exe", program}, {"b.dll", std::string("dll\0bytes", 9)}};
    Serve(files);
    Update({"a.exe", "b.dll"});
    // The start is asked as the last file is saved.
    ASSERT_TRUE(Pump([&] { return !launches.empty(); })) << prompt->StatusText() << "\n" << server->Output();
    EXPECT_TRUE(AllReceived());
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(ReadBytes(selfTemp + name), bytes) << name;
    EXPECT_EQ(prompt->PendingCount(), 0u);
    char self[MAX_PATH];
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0], folder + "Setup.EXE /" + std::string(strrchr(self, '\\') + 1));
    EXPECT_EQ(ExitsPosted(), 1);
    EXPECT_NE(server->Output().find("update file \"update.sig\" answered"), std::string::npos) << server->Output();
}

TEST_F(UpdateRoad, AServedFileUnlikeItsDigestStopsBeforeTheStart)
{
    Serve({{"a.exe", "the program the manifest vouches for"}});
    WriteBytes(*served + "a.exe", "another program");  // after the manifest was signed
    Update({"a.exe"});
    // The check runs as the last file is saved.
    ASSERT_TRUE(Pump([&] { return AllReceived(); })) << prompt->StatusText() << "\n" << server->Output();
    EXPECT_EQ(ReadBytes(selfTemp + "a.exe"), "another program");
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(ExitsPosted(), 0);
    const std::string status(prompt->StatusText());
    EXPECT_NE(status.find("文件a.exe与更新清单不符"), std::string::npos) << status;
}

TEST_F(UpdateRoad, RefusedUpdatesStartNothingAndSayWhy)
{
    std::string big = "MZ program ";
    for (int i = 0; i < 4000; ++i)
        big += "block " + std::to_string(i % 5) + ";";
    {
        SCOPED_TRACE("no key configured");
        Reset();
        Serve({{"a.exe", "program"}});
        ::DeleteFileA((std::string(GetFolderPath(kFolderSetting)) + "Bootswap.ini").c_str());
        ExpectRefused("no key", {"a.exe"}, {"没有设置更新公钥"});
    }
    {
        SCOPED_TRACE("a flipped signature");
        Reset();
        Serve({{"a.exe", "program"}});
        std::string signature = ReadBytes(*served + kSignatureFileName);
        signature[signature.size() / 2] ^= 0x01;
        WriteBytes(*served + kSignatureFileName, signature);
        ExpectRefused("flipped signature", {"a.exe"}, {"更新清单的签名不正确"});
    }
    {
        SCOPED_TRACE("a file the manifest does not list");
        Reset();
        Serve({{"a.exe", "program"}});
        WriteBytes(*served + "b.dll", "not listed");
        ExpectRefused("unlisted", {"a.exe", "b.dll"}, {"文件b.dll不在更新清单中"});
    }
    {
        SCOPED_TRACE("a name with a folder");
        Reset();
        Serve({{"a.exe", "program"}});
        ExpectRefused("..\\x.dll", {"a.exe", "..\\x.dll"}, {"升级列表中的文件名称不正确"});
        EXPECT_FALSE(FileExists(folder + "x.dll"));
    }
    {
        SCOPED_TRACE("a compressed answer changed after signing");
        Reset();
        Serve({{"a.exe", big}});
        std::string changed = big;
        changed[changed.size() / 2] = '#';
        WriteBytes(*served + "a.exe", changed);  // still long and repetitive: sent deflated
        ExpectRefused("compressed", {"a.exe"}, {"文件a.exe与更新清单不符"});
        EXPECT_EQ(ReadBytes(selfTemp + "a.exe"), changed);
    }
}

// The server changes bytes of every file it serves (seeded, a few bytes each time).
class MutatedUpdateRoad : public UpdateRoad {
protected:
    static void SetUpTestSuite() { StartSuite(" --mutate-updates 11"); }
};

TEST_F(MutatedUpdateRoad, ChangedAnswersNeverStartTheInstaller)
{
    std::string big = "MZ program ";
    for (int i = 0; i < 2000; ++i)
        big += "step " + std::to_string(i % 9) + ";";
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Reset();
        Serve({{"a.exe", big}, {"b.dll", std::string("dll\0bytes", 9)}});
        ExpectRefused("mutated", {"a.exe", "b.dll"}, {"与更新清单不符", "更新清单的签名不正确"});
    }
    EXPECT_NE(server->Output().find("changed on purpose"), std::string::npos) << server->Output();
}

}  // namespace
