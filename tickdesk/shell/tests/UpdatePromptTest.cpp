// The update prompt: its list and choices, the requests it sends, and the signed-update road
// from answers in SelfTemp\ to the installer's start and the exit posted to the main window.
#include <gtest/gtest.h>
#include "PageTestApp.h"
#include <zlib.h>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "shared/market/PacketBytes.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/SignedUpdate.h"
#include "shared/market/UpdateSignature.h"
#include "shared/market/tests/UpdateSigner.h"
#include "tickdesk/shell/DlgAutoUpdatePrompt.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Stands in for the channel: SendToServer is overridden, so a request ends up in sent instead of
// on a connection, and the tests read it back from there.
class WatchedPrompt : public CDlgAutoUpdatePrompt {
public:
    using CDlgAutoUpdatePrompt::CDlgAutoUpdatePrompt;
    // One entry per SendToServer call, in call order. Tags() reads entry 0, the envelope of the
    // first login.
    std::vector<Bytes> sent;
    void PostNcDestroy() override {}  // the test owns the object

protected:
    bool SendToServer(CommConnection*, const uint8_t* data, int length) override
    {
        // The bytes are copied because the pointer is only known to be good during the call.
        // Returning true tells the prompt that the send worked.
        sent.emplace_back(data, data + length);
        return true;
    }
};

// The lowercase or uppercase form is whatever Sha256Hex gives; Manifest() writes it as the third
// field of a line.
std::string Hex(const std::string& bytes)
{
    return std::string(Sha256Hex(ByteVector(bytes.begin(), bytes.end())));
}

// The two arguments of one launcher call, copied so that they outlive it.
struct Launch {
    std::string path, argument;
};

class UpdatePrompt : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTempFolder("update");
        // The module folder is set before the two GetFolderPath calls, so that SelfTemp and the
        // settings folder are asked for with the temporary folder in place.
        SetModuleFolder(folder.c_str());
        selfTemp = GetFolderPath(kFolderSelfTemp);
        setting = GetFolderPath(kFolderSetting);
        // A real window made by the test's thread: messages posted to it wait in this thread's
        // queue, where ExitPosted looks for them without a message loop.
        main = ::CreateWindowA("STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        StoreUpdateLaunchTargets(main, ::GetModuleHandleA(nullptr));
        // The recorder reports a successful start. The former launcher is kept because the setting
        // is global and TearDown has to put it back.
        previousLauncher = SetSetupLauncher([this](const CString& path, const CString& arg) {
            launches.push_back({std::string(path), std::string(arg)});
            return true;
        });
    }
    void TearDown() override
    {
        // The prompt goes first, while the launcher, the launch targets and the main window it may
        // use still exist. One test calls TearDown and SetUp by hand, so the pair has to work
        // repeatedly.
        prompt.reset();
        SetSetupLauncher(previousLauncher);
        StoreUpdateLaunchTargets(nullptr, nullptr);
        ::DestroyWindow(main);
        SetModuleFolder("");
    }

    // The prompt receives a pointer to lists, so a test that needs versions fills the other lists
    // before calling this. A failed ASSERT here leaves only this helper, not the test.
    void Open(std::vector<CString> names)
    {
        lists.names = std::move(names);
        prompt = std::make_unique<WatchedPrompt>(&lists, nullptr);
        ASSERT_TRUE(prompt->Create(kUpdatePromptDialog, nullptr));
    }
    void Choose(int index)
    {
        ::SendDlgItemMessageA(prompt->m_hWnd, kUpdateChoiceCombo, CB_SETCURSEL, index, 0);
    }
    // Acts as the communication library sending one event. The defaults give an event with no data
    // from channel 0; the result is the prompt's own, 1 for a login it acts on and 0 for an event
    // it ignores.
    LRESULT Notify(int event, WPARAM wParam = 0, const void* data = nullptr, int subKind = 0, int length = 0)
    {
        CommNotify n = {};
        n.size = sizeof n;
        n.event = event;
        n.subKind = subKind;
        // Total and done are equal, so the notice describes a transfer that has fully arrived.
        n.total = length;
        n.done = length;
        n.data = data;
        // The notice lives on this stack frame, so its address is good only until this call
        // returns with the prompt's answer.
        return SendInProcess(prompt->m_hWnd, AfxRegisterWindowMessage("VEL Comm Data"), wParam, reinterpret_cast<LPARAM>(&n));
    }
    // Chooses to update now and answers the login: the prompt sends its requests.
    void StartDownload()
    {
        Choose(0);
        prompt->OnOK();
        ASSERT_EQ(Notify(kCommLoggedIn), 1);
    }
    // The tags of the sent file requests by name.
    std::map<std::string, uint32_t> Tags() const
    {
        // Answers are matched by tag, and the prompt chooses the tags, so a test must read them
        // from the request before it can build an answer.
        std::map<std::string, uint32_t> tags;
        // at(0) throws when nothing was sent, which fails the test instead of reading past the
        // vector.
        const Bytes& env = prompt->sent.at(0);
        int count = ReadU16(&env[16]);
        // The packets follow the table of 16-bit lengths. With four requests they start at 18 + 2
        // * 4 = 26.
        size_t at = 18 + 2 * count;
        for (int i = 0; i < count; ++i) {
            uint16_t len = ReadU16(&env[18 + 2 * i]);
            // Inside a request the tag is at offset 4 and the name, ended by a zero byte, at
            // offset 32.
            tags[reinterpret_cast<const char*>(&env[at + 32])] = ReadU32(&env[at + 4]);
            at += len;
        }
        return tags;
    }
    // Builds a file answer: a 280-byte header with the type at 0, the tag at 4 and the data length
    // at 276, then the data. Seven bytes of data make a packet of 287. The other header bytes stay
    // zero.
    static Bytes Answer(uint32_t tag, const std::string& data)
    {
        Bytes a(280 + data.size(), 0);
        WriteU16(a.data(), kFileRequestType);
        PutValue<uint32_t>(a.data(), 4, tag);
        PutValue<int32_t>(a.data(), 276, static_cast<int32_t>(data.size()));
        std::memcpy(a.data() + 280, data.data(), data.size());
        return a;
    }
    // Wraps a packet as the compressed kind: a 12-byte header with the type at 0, the deflated
    // length at 4 and the plain length at 8, then the zlib stream.
    static Bytes Compressed(const Bytes& plain)
    {
        // compressBound gives the largest size the result can take. compress then puts the real
        // size in n, and the resize below cuts off the unused end.
        uLongf n = compressBound(static_cast<uLong>(plain.size()));
        Bytes z(12 + n);
        compress(z.data() + 12, &n, plain.data(), static_cast<uLong>(plain.size()));
        z.resize(12 + n);
        WriteU16(z.data(), 0x8001);
        PutValue<int32_t>(z.data(), 4, static_cast<int32_t>(n));
        PutValue<int32_t>(z.data(), 8, static_cast<int32_t>(plain.size()));
        return z;
    }
    void Deliver(const Bytes& packet)
    {
        Notify(kCommReceived, 0, packet.data(), kCommComplete, static_cast<int>(packet.size()));
    }
    // Removes the message it finds, so one posted exit is reported once. The range lets only
    // WM_COMMAND through and leaves other messages queued.
    bool ExitPosted()
    {
        MSG msg;
        return ::PeekMessageA(&msg, main, WM_COMMAND, WM_COMMAND, PM_REMOVE) && msg.wParam == kAppExitCommand;
    }
    // Configures the signer's public key where the prompt looks for it. A test that skips this
    // runs without a key.
    void WriteKey(const UpdateSigner& signer)
    {
        WriteBytes(setting + "Bootswap.ini", "[Update]\r\nPublicKey=" + signer.PublicKeyBase64() + "\r\n");
    }
    // One line per file: the name twice, then the digest, separated by tabs and ended by a line
    // feed. The map puts the lines in name order.
    std::string Manifest(const std::map<std::string, std::string>& files)
    {
        std::string text;
        for (const auto& [name, bytes] : files)
            text += name + "\t" + name + "\t" + Hex(bytes) + "\n";
        return text;
    }
    // The signature covers the exact bytes of the text, so the very same string must be delivered
    // as the manifest.
    std::string Sign(const UpdateSigner& signer, const std::string& text)
    {
        ByteVector sig = signer.Sign(ByteVector(text.begin(), text.end()));
        return std::string(sig.begin(), sig.end());
    }

    // These end in a backslash, so file names are appended directly.
    std::string folder, selfTemp, setting;
    HWND main = nullptr;
    // Declared before prompt, which holds a pointer to it, so it is destroyed later than the
    // prompt.
    UpdateFileLists lists;
    std::unique_ptr<WatchedPrompt> prompt;
    std::vector<Launch> launches;
    SetupLauncher previousLauncher;
};

TEST_F(UpdatePrompt, ListsTheFilesWithTheirVersions)
{
    // Names match without regard to case: "A.EXE" supplies the installed version of the row
    // "a.exe". Only the installed column drops its first three characters.
    lists.installed = {MakeUpdateFileVersion("A.EXE", "ver6.1"), MakeUpdateFileVersion("b.dll", "6.1")};
    lists.offered = {MakeUpdateFileVersion("a.exe", "6.2"), MakeUpdateFileVersion("b.dll", "6.3")};
    lists.lowest = {MakeUpdateFileVersion("b.dll", "6.0")};
    Open({"a.exe", "b.dll", "c.dll"});
    CListCtrl& list = prompt->FileList();
    ASSERT_EQ(list.GetItemCount(), 3);
    struct Row { const char *number, *name, *installed, *offered, *lowest; } rows[] = {
        {"1", "a.exe", "6.1", "6.2", ""},   // "ver6.1" from its fourth character
        {"2", "b.dll", "", "6.3", "6.0"},   // three characters or fewer: empty
        {"3", "c.dll", "", "", ""},         // in no list
    };
    for (int r = 0; r < 3; ++r) {
        const char* want[] = {rows[r].number, rows[r].name, rows[r].installed, rows[r].offered, rows[r].lowest};
        for (int c = 0; c < 5; ++c)
            EXPECT_STREQ(list.GetItemText(r, c), want[c]) << r << "," << c;
    }
    EXPECT_EQ(CDlgAutoUpdatePrompt::FindVersion(lists.offered, ""), "");
}

TEST_F(UpdatePrompt, ChoicesWriteTheUpdateSettings)
{
    std::string ini = setting + "update.ini";
    // Fixes today so the week's delay can be foreseen: seven days after 25 February 2024 is 3
    // March, as that February has 29 days. The value is static, so the last line of the test
    // clears it for later tests.
    CDlgAutoUpdatePrompt::SetTodayForTests(20240225);
    Open({"a.exe"});
    // Choice 3 leaves the stored time alone, which is why the seeded 777 is expected back. Choice
    // 2 stores the date a week on, 1 stores -1 and 0 stores 0.
    struct Case { int choice; const char* remind; } cases[] = {
        {3, "777"}, {2, "20240303"}, {1, "-1"}, {0, "0"}};
    // Both keys are seeded anew for each choice; otherwise a choice that writes nothing would show
    // the value of the one before.
    for (const Case& c : cases) {
        ::WritePrivateProfileStringA("更新设置", "下次更新提示时间", "777", ini.c_str());
        ::WritePrivateProfileStringA("更新设置", "是否更新", "0", ini.c_str());
        Choose(c.choice);
        EXPECT_EQ(prompt->SaveUpdateChoice(), c.choice);
        char value[32] = "";
        ::GetPrivateProfileStringA("更新设置", "下次更新提示时间", "", value, sizeof value, ini.c_str());
        EXPECT_STREQ(value, c.remind) << c.choice;
        // The seed is 0 and the default -5, so 1 can only come from the save.
        EXPECT_EQ(::GetPrivateProfileIntA("更新设置", "是否更新", -5, ini.c_str()), 1);
    }
    // Crosses the year: 28 December plus seven days is 4 January.
    EXPECT_EQ(CDlgAutoUpdatePrompt::DateAWeekAfter(20241228), 20250104);
    EXPECT_EQ(CDlgAutoUpdatePrompt::DateAWeekAfter(20240224), 20240302);  // leap year
    CDlgAutoUpdatePrompt::SetTodayForTests(0);
}

TEST_F(UpdatePrompt, EventsCountOnlyWhileDownloadingAndFromTheLibrary)
{
    Open({"a.exe"});
    CString before = prompt->StatusText();
    // No update has been chosen yet, so even a login is answered with 0, changes no text and sends
    // no request.
    EXPECT_EQ(Notify(kCommConnecting), 0);
    EXPECT_EQ(Notify(kCommLoggedIn), 0);
    EXPECT_EQ(prompt->StatusText(), before);
    EXPECT_TRUE(prompt->sent.empty());
    Choose(0);
    prompt->OnOK();
    ASSERT_TRUE(prompt->IsDownloading());
    // A wParam other than 0 is ignored even during the download.
    EXPECT_EQ(Notify(kCommConnecting, 1), 0);
    EXPECT_EQ(prompt->StatusText(), before);
    // A plain send (any process can make one) is not read.
    CommNotify plain = {};
    plain.size = sizeof plain;
    plain.event = kCommConnecting;
    EXPECT_EQ(prompt->SendMessageA(AfxRegisterWindowMessage("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&plain)), 0);
    EXPECT_EQ(prompt->StatusText(), before);
    Notify(kCommConnecting);
    EXPECT_EQ(prompt->StatusText(), "正在尝试连接...");
    Notify(kCommConnectingNow);
    EXPECT_EQ(prompt->StatusText(), "正在连接...");
    // With a text in data the failure shows that reason; the call without data below shows the
    // general message.
    Notify(kCommFailed, 0, "禁止");
    EXPECT_EQ(prompt->StatusText(), "服务器无权访问，原因：禁止");
    Notify(kCommFailed);
    EXPECT_EQ(prompt->StatusText(), "不能够连接到服务器,请确认地址、端口是否正确！");
}

TEST_F(UpdatePrompt, TheLoginAnswerSendsOneRequestPerFileInOneEnvelope)
{
    Open({"a.exe", "b.dll"});
    StartDownload();
    ASSERT_EQ(prompt->sent.size(), 1u);
    const Bytes& env = prompt->sent[0];
    // The manifest and its signature are requested after the listed files, in the same envelope.
    const char* names[] = {"a.exe", "b.dll", "update.manifest", "update.sig"};
    EXPECT_EQ(ReadU16(&env[0]), 0x8FFE);
    EXPECT_EQ(env[3], 1);
    ASSERT_EQ(ReadU16(&env[16]), 4);
    // The header and count take 18 bytes, the four lengths 8 and the requests 4 * 288, so 1178 in
    // all.
    EXPECT_EQ(env.size(), 18u + 2 * 4 + 4 * 288);
    std::vector<uint32_t> tags;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ReadU16(&env[18 + 2 * i]), 288);
        const uint8_t* r = &env[26 + 288 * i];
        EXPECT_EQ(ReadU16(r), kFileRequestType);
        EXPECT_EQ(ReadU16(r + 16), 268);
        EXPECT_STREQ(reinterpret_cast<const char*>(r + 32), names[i]);
        for (int b : {2, 3, 8, 12, 18, 20, 28})
            EXPECT_EQ(r[b], 0) << b;
        tags.push_back(ReadU32(r + 4));
    }
    for (size_t i = 0; i < tags.size(); ++i) {
        // Tag 0 must not be given out, because an answer carrying it is refused, and two equal
        // tags would make it unclear which file an answer holds.
        EXPECT_NE(tags[i], 0u);
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(tags[i], tags[j]);
    }
    EXPECT_EQ(prompt->PendingCount(), 4u);
}

TEST_F(UpdatePrompt, AnEmptyListSendsNothing)
{
    // With no file to fetch, the manifest and signature are not requested either, so the login
    // must not lead to a start on an empty set.
    Open({});
    StartDownload();
    EXPECT_TRUE(prompt->sent.empty());
    EXPECT_TRUE(launches.empty());
    EXPECT_FALSE(ExitPosted());
}

TEST_F(UpdatePrompt, ASignedSetLandsInSelfTempAndStartsTheInstaller)
{
    UpdateSigner signer;
    WriteKey(signer);
    // The explicit length 7 keeps the zero byte inside the contents; without it the string would
    // end after "MZ".
    std::map<std::string, std::string> files = {{"a.exe", std::string("MZ\0\1new", 7)}, {"b.dll", "dll bytes"}};
    std::string manifest = Manifest(files);
    Open({"a.exe", "b.dll"});
    StartDownload();
    auto tags = Tags();
    // Plain and compressed answers are mixed to show that both are read the same way, and the
    // manifest comes before the files it lists.
    Deliver(Answer(tags["update.manifest"], manifest));
    Deliver(Compressed(Answer(tags["update.sig"], Sign(signer, manifest))));
    Deliver(Compressed(Answer(tags["a.exe"], files["a.exe"])));
    // Three of the four answers are in. The start has to wait for b.dll, while the saved a.exe has
    // already left the list.
    EXPECT_TRUE(launches.empty());
    EXPECT_FALSE(ExitPosted());
    EXPECT_EQ(prompt->FileList().GetItemCount(), 1);
    Deliver(Answer(tags["b.dll"], files["b.dll"]));
    EXPECT_EQ(ReadBytes(selfTemp + "a.exe"), files["a.exe"]);
    EXPECT_EQ(ReadBytes(selfTemp + "b.dll"), files["b.dll"]);
    EXPECT_EQ(prompt->FileList().GetItemCount(), 0);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].path, folder + "Setup.EXE");
    char self[MAX_PATH];
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    // The installer is told which program called it: a slash and the file name of the running
    // executable, without its folder.
    EXPECT_EQ(launches[0].argument, "/" + std::string(strrchr(self, '\\') + 1));
    EXPECT_TRUE(ExitPosted());
    // A second answer for a tag already answered.
    Deliver(Answer(tags["b.dll"], files["b.dll"]));
    // The first answer used up the tag, so the repeat finds no file waiting for it.
    EXPECT_EQ(prompt->LogText(), "没有找到文件名称\r\n");
}

TEST_F(UpdatePrompt, AnUnverifiedSetStartsNothing)
{
    struct Case {
        const char* what;
        std::vector<CString> list;
        // Runs after the manifest was made and signed, so whatever it changes no longer agrees
        // with the rest.
        std::function<void(std::string& manifest, std::string& sig, std::map<std::string, std::string>& sent)> spoil;
        bool key = true;
    };
    std::vector<Case> cases = {
        {"no key", {"a.exe"}, [](auto&, auto&, auto&) {}, false},
        {"no manifest", {"a.exe"}, [](auto& m, auto&, auto&) { m.clear(); }},
        {"flipped signature", {"a.exe"}, [](auto&, auto& s, auto&) { s[10] ^= 1; }},
        {"changed file", {"a.exe"}, [](auto&, auto&, auto& f) { f["a.exe"][1] ^= 1; }},
        {"unlisted file", {"a.exe", "x.dll"}, [](auto&, auto&, auto& f) { f["x.dll"] = "extra"; }},
        {"bad list name", {"a.exe", "..\\x.dll"}, [](auto&, auto&, auto&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closes what the framework or the previous case set up and starts over in a new folder.
        // The launches are not cleared, so a start in an earlier case would also fail the later
        // checks.
        TearDown();
        SetUp();
        UpdateSigner signer;
        if (c.key)
            WriteKey(signer);
        std::map<std::string, std::string> files = {{"a.exe", "program bytes"}};
        std::string manifest = Manifest(files);
        std::string sig = Sign(signer, manifest);
        c.spoil(manifest, sig, files);
        Open(c.list);
        StartDownload();
        auto tags = Tags();
        // A name that leaves the folder is never even requested.
        EXPECT_EQ(tags.count("..\\x.dll"), 0u);
        // An empty answer would be refused and leave the manifest pending. A single space is
        // accepted as data, so the case gets as far as the check of the set.
        if (!manifest.empty())
            Deliver(Answer(tags["update.manifest"], manifest));
        else
            Deliver(Answer(tags["update.manifest"], " "));
        Deliver(Answer(tags["update.sig"], sig));
        for (const auto& [name, bytes] : files)
            Deliver(Answer(tags[name], bytes));
        EXPECT_TRUE(launches.empty());
        EXPECT_FALSE(ExitPosted());
        EXPECT_FALSE(prompt->StatusText().IsEmpty());
        EXPECT_FALSE(FileExists(folder + "x.dll"));
        EXPECT_FALSE(FileExists(std::string(GetFolderPath(kFolderSetting)) + "..\\x.dll"));
    }
}

TEST_F(UpdatePrompt, ShortOrOverlongAnswersAreRefused)
{
    Open({"a.exe"});
    StartDownload();
    uint32_t tag = Tags()["a.exe"];
    Bytes good = Answer(tag, "abc");
    // One byte less than the 280-byte header.
    Bytes shortAnswer(good.begin(), good.begin() + 279);
    Deliver(shortAnswer);
    EXPECT_EQ(prompt->LogText(), "无效返回\r\n");
    EXPECT_EQ(prompt->StatusText(), "无效返回\r\n");
    Bytes overlong = good;
    // Claims four data bytes where only three follow.
    PutValue<int32_t>(overlong.data(), 276, 4);
    Deliver(overlong);
    EXPECT_EQ(prompt->LogText(), "无效返回\r\n");
    Bytes untagged = Answer(0, "abc");
    Deliver(untagged);
    EXPECT_EQ(prompt->LogText(), "无效返回\r\n");
    // A well-formed answer with no data has a message of its own and writes no file.
    Deliver(Answer(tag, ""));
    EXPECT_EQ(prompt->LogText(), "服务器传过来数据为空!\r\n");
    EXPECT_FALSE(FileExists(selfTemp + "a.exe"));
    // a.exe, the manifest and the signature are all still awaited: a refused answer does not use
    // up its tag.
    EXPECT_EQ(prompt->PendingCount(), 3u);
}

TEST_F(UpdatePrompt, MutatedAnswersNeverWriteOutsideSelfTemp)
{
    Open({"a.exe", "b.dll"});
    StartDownload();
    auto tags = Tags();
    // The fixed seed makes the same packets on each run, so a failure can be repeated.
    std::mt19937 rng(1031);
    Bytes base = Answer(tags["a.exe"], "0123456789abcdef");
    for (int i = 0; i < 2000; ++i) {
        Bytes a = base;
        // One to six bytes are overwritten at random places, header and data alike.
        int flips = 1 + static_cast<int>(rng() % 6);
        for (int f = 0; f < flips; ++f)
            a[rng() % a.size()] = static_cast<uint8_t>(rng());
        // A quarter of the packets are cut to a random length, from nothing up to the full size.
        if (rng() % 4 == 0)
            a.resize(rng() % (a.size() + 1));
        if (rng() % 8 == 0)
            a = Compressed(a);
        // Puts a small number, 0 to 5, where a plain answer has its tag. In a compressed packet
        // the same offset holds the deflated length, so that is spoilt instead. The size test
        // keeps the write inside a packet that was cut.
        if (a.size() >= 8 && rng() % 3 == 0)
            PutValue<uint32_t>(a.data(), 4, static_cast<uint32_t>(rng() % 6));
        Deliver(a);
    }
    EXPECT_TRUE(launches.empty());
    // Looks in the program folder, not in SelfTemp, where an answer that survives its changes may
    // well be saved.
    EXPECT_FALSE(FileExists(folder + "a.exe"));
    EXPECT_FALSE(FileExists(folder + "b.dll"));
}

} // namespace
