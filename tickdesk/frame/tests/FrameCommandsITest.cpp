// The frame's information items, outside programs, item lookups, run-time menus, help and
// settings sheet, against a recording page frame, launcher and drag target.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "FrameFixture.h"
#include "ScreenCapture.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/PropertyPage.h"
#include "shared/market/CommConnection.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ExternalProgram.h"
#include "tickdesk/frame/FrameHelp.h"
#include "tickdesk/frame/InfoItemLookups.h"
#include "tickdesk/frame/LastDragRecord.h"
#include "tickdesk/frame/PageNameMap.h"
#include "tickdesk/frame/RunTimeMenus.h"
#include "tickdesk/frame/StyleDefaultPage.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/frame/SettingsDialogServices.h"
#include "tickdesk/tools/DlgWaitProgress.h"
#include <algorithm>
#include <functional>
#include <tuple>

namespace {

// Nothing is put between the folder and "Setting", so Path() has to end in a backslash.
std::string SettingFile(const char* name) { return World().folder->Path() + "Setting\\" + name; }

// CreateDirectoryA fails when the folder is already there, and its result is ignored for that
// reason. The file is written whole, so what an earlier test stored under the same name is gone.
void WriteSetting(const char* name, const std::string& bytes)
{
    ::CreateDirectoryA((World().folder->Path() + "Setting").c_str(), nullptr);
    MarketTempFolder::WriteBytes(SettingFile(name), bytes);
}

// One call of the launcher, held as copies because the pointers it was given need not outlive the
// call. A null argument is kept as "", so the tests can't tell null from empty.
struct Launch {
    std::string file, parameters, folder;
};
// Global because the launcher is a plain function pointer and has no object to keep state in.
// Tests clear it before they count.
std::vector<Launch> g_launches;

INT_PTR RecordLaunch(HWND, LPCSTR file, LPCSTR parameters, LPCSTR folder)
{
    g_launches.push_back({file != nullptr ? file : "", parameters != nullptr ? parameters : "",
                          folder != nullptr ? folder : ""});
    // Above 32, as ShellExecute reports success. It also differs from the 33 that
    // RunExternalProgram gives for a program already running, so a caller's result shows whether
    // the launcher was reached.
    return 42;
}

// The code is what came with the record (0x1009 or 0x1013 in these tests), the kind is the
// record's first word, and the text is its link or words.
struct DragSeen {
    int code;
    int kind;
    std::string text;
};

// A page frame that records its requests, the drag records sent to it, its message boxes and
// the files it opens; the settings sheet is looked at modeless.
class ItemFrame : public TestPageFrame {
public:
    // Copies the packet before returning, so the caller may free it at once. The result 1 tells
    // the caller that the request went out.
    int SendRequest(const void* packet, int length, uint32_t, int) override
    {
        const auto* bytes = static_cast<const uint8_t*>(packet);
        sent.emplace_back(bytes, bytes + length);
        return 1;
    }
    int OnCompileDragData(int code, DragStockInfo* record) override
    {
        // The copy stops at 256 bytes even without a terminator. A text of exactly 256 bytes here
        // therefore means that none was found, which the random test below checks with its "less
        // than 256".
        drags.push_back({code, record->firstWord, std::string(record->text, strnlen(record->text, 256))});
        GetLastDragRecord().CopyFrom(record);  // as the frame's handler remembers a record
        return 0;
    }
    // Stands in for a modal box, which would hold up the test run. It keeps the text and gives the
    // answer the test has set, IDNO unless changed.
    int FrameMessageBox(LPCSTR text, LPCSTR, UINT) override
    {
        boxes.emplace_back(text);
        return answer;
    }
    void OpenFileInShell(LPCSTR path) override { opened.emplace_back(path); }
    bool HasServerConnection() override { return connected; }
    std::vector<std::vector<uint8_t>> sent;
    std::vector<DragSeen> drags;
    std::vector<std::string> boxes, opened;
    int answer = IDNO;
    bool connected = false;
};

// A visible page frame with one page view in the main window, with the recording launcher in place
// for as long as the object lives. Several may be nested: each restores the launcher it found, and
// since locals are destroyed in reverse order the first one's is put back last.
struct ItemWorld {
    explicit ItemWorld(const char* title = "items")
    {
        previousLauncher = SetProgramLauncher(&RecordLaunch);
        g_launches.clear();
        frame = new ItemFrame;
        frame->Create(NULL, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), World().main);
        page = new CViewCutPage;
        page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 0xE900, nullptr);
        frame->SetMainCutPage(page, FALSE);
        // Activated last, so the newest ItemWorld holds the active frame. The previous-window test
        // starts from that state.
        World().main->MDIActivate(frame);
    }
    ~ItemWorld()
    {
        // The window goes while the recording launcher is still set, so nothing started during its
        // destruction could reach the real one. There is no delete, since MFC frame windows delete
        // themselves once their window is destroyed.
        frame->DestroyWindow();
        SetProgramLauncher(previousLauncher);
    }
    ProgramLauncher previousLauncher;
    ItemFrame* frame = nullptr;
    CViewCutPage* page = nullptr;
};

std::string Folder() { return GetModuleFolder().GetString(); }

// Changes the login of the shared quotes connection, so a test that calls it has to empty the
// login again. Both strings must fit their fields with the terminator. A failed ASSERT leaves just
// this helper, and the calling test goes on.
void SetQuotesLogin(const char* user, const char* password)
{
    CommConnection* connection = GetCommDataManager().GetCommConnection(kChannelQuotes);
    ASSERT_NE(connection, nullptr);
    // The whole field is cleared first, so no tail of a longer earlier login stays behind the new
    // terminator.
    std::memset(connection->Info().userId, 0, sizeof connection->Info().userId);
    std::memset(connection->Info().password, 0, sizeof connection->Info().password);
    std::strcpy(connection->Info().userId, user);
    std::strcpy(connection->Info().password, password);
}

// The local page of an item resolves in InfoTree.ini: [section] key names its address.
void WriteItemPage(const char* section, const char* key)
{
    ::WritePrivateProfileStringA(section, key, "http://127.0.0.1/page.htm;;html",
                                 GetFolderPath(kFolderSetting) + "InfoTree.ini");
}

// Builds the wanted packet with the same builder the frame's requests are compared to, so the
// tests don't repeat its layout. The item's page must already be in InfoTree.ini, see
// WriteItemPage.
std::vector<uint8_t> ExpectedLocalPageRequest(uint32_t requester, const char* section, const char* key)
{
    int16_t length = 0;
    uint8_t* packet =
        BuildInfoRequest(nullptr, 0, &length, 0x0502, "%s特色资讯路径", requester, nullptr, section, key, "InfoTree.ini");
    // EXPECT and a plain return are used because gtest's ASSERT macros only work in functions
    // returning void. The empty vector then fails the size check of ExpectSameRequest.
    EXPECT_NE(packet, nullptr);
    if (packet == nullptr)
        return {};
    // Makes sure the address was really found in the ini file and cut at its first semicolon.
    // Without this check, a lookup failing on both sides would give two equal packets and go
    // unnoticed.
    EXPECT_STREQ(reinterpret_cast<const char*>(packet + 228), "http://127.0.0.1/page.htm");
    // The packet comes from new[] and belongs to the caller, so it is copied and then freed here.
    std::vector<uint8_t> bytes(packet, packet + length);
    delete[] packet;
    return bytes;
}

// The bytes but the sequence byte.
void ExpectSameRequest(std::vector<uint8_t> got, std::vector<uint8_t> want)
{
    // Checked before the bytes at index 2 are touched. The two packets are built by separate
    // calls, so their sequence bytes may differ. Both vectors are passed by value, and zeroing
    // that byte leaves the caller's copies alone.
    ASSERT_EQ(got.size(), want.size());
    got[2] = want[2] = 0;
    EXPECT_EQ(got, want);
}

}  // namespace

TEST(ItemLookups, NumberedItemsCountOnlyValuesAndNamedItemsIgnoreCase)
{
    // Counted over the whole file the items are b=0, c=1, d=2, e=3 and g=4: A has no value and ;F
    // is a comment. Counted within [one] they end at d=2. The spaces around "B = b" are not part
    // of key or value.
    WriteSetting("items.ini", "[one]\r\nA=\r\nB = b\r\nC=c\r\nD=d\r\n[two]\r\nE=e\r\n;F=f\r\nG=g\r\n");
    CString key, section;
    EXPECT_STREQ(ReadSectionItem("items.ini", 2, &key, "one", nullptr), "d");
    EXPECT_STREQ(key, "D");
    EXPECT_STREQ(ReadSectionItem("items.ini", 0, &key, "ONE", nullptr), "b") << "the empty A is not counted";
    // The same number 3 gives "" here and "e" in the next lookup: ReadSectionItem stops at the end
    // of its section, while ReadInfoItem counts on through the file and reports the section it
    // ended in.
    EXPECT_STREQ(ReadSectionItem("items.ini", 3, &key, "one", nullptr), "") << "E is in another section";
    EXPECT_STREQ(ReadInfoItem("items.ini", 3, &key, &section, nullptr), "e");
    EXPECT_STREQ(section, "two");
    EXPECT_STREQ(ReadInfoItem("items.ini", 4, &key, &section, nullptr), "g") << "a comment line is no item";
    // Number 0 alone would give "b". With a name given, the name decides, and it matches the key C
    // in either case.
    EXPECT_STREQ(ReadInfoItem("items.ini", 0, &key, &section, "c"), "c");
    EXPECT_STREQ(section, "one");
    EXPECT_STREQ(ReadInfoItem("items.ini", 0, &key, &section, "a"), "") << "a key without a value never matches";
    EXPECT_STREQ(ReadInfoItem("missing.ini", 0, &key, &section, nullptr), "");
    EXPECT_STREQ(ReadSectionItem("missing.ini", 0, &key, "one", nullptr), "");
}

// Feeds the lookups files of random bytes and accepts any result that is either empty or a piece
// of the file. The seed is fixed, so a failing round comes back on the next run.
TEST(ItemLookups, RandomFilesNeverReadPastAValue)
{
    std::mt19937 random(105);
    // Holds a written zero byte at its end; sizeof - 1 below drops just the compiler's own
    // terminator, so zero bytes do occur in the files. The bytes above 0x7F can form or cut short
    // a two-byte character.
    const char alphabet[] = "[]=;\r\n abAB\xB0\xA1\x81\x00";
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 600, '\0');
        for (char& c : bytes)
            c = random() % 3 == 0 ? static_cast<char>(random()) : alphabet[random() % (sizeof(alphabet) - 1)];
        // Every hundredth file gets a value of 5000 bytes, far longer than the rest of the file,
        // which has at most 599. It would overrun or be cut by a small line buffer.
        if (round % 100 == 0)
            bytes += "[s]\nk=" + std::string(5000, 'v') + "\n";
        WriteSetting("random.ini", bytes);
        CString key, section;
        const CString value = ReadInfoItem("random.ini", static_cast<int>(random() % 4), &key, &section,
                                           random() % 2 ? "k" : nullptr);
        const CString inSection = ReadSectionItem("random.ini", 0, &key, "s", nullptr);
        // An empty CString would be found in any text, so only results with content say anything.
        for (const CString* found : {&value, &inSection})
            if (!found->IsEmpty())
                ASSERT_NE(bytes.find(found->GetString()), std::string::npos) << "a value is text of the file";
    }
}

// Runs one item of each kind and compares both effects: the programs started, and whether the
// item's local page was requested. A refused program path starts nothing, yet its page request
// still goes out.
TEST(InfoItems, EachKindStartsSendsOrOpensWhatItNames)
{
    ItemWorld world;
    WriteItemPage("资讯", "键");
    const std::string folder = Folder();
    const uint32_t requester = world.frame->GetRequesterId();
    // What one value should lead to: the launches in order, and whether exactly one page request
    // is sent.
    struct Case {
        const char* value;
        std::vector<Launch> launches;
        bool request;
    } cases[] = {
        {"本地页面", {}, true},
        {"x.exe;EXE", {{folder + "x.exe", "", ""}}, true},
        {"C:\\d\\x.exe;Extern", {{folder + "\\d\\x.exe", "", ""}}, true},
        {"..\\..\\x.exe;EXE", {}, true},
        {"sub\\..\\..\\x.exe;exe", {}, true},
        {"D:\\x.exe;EXE", {}, true},
        {"C:\\..\\x.exe;Extern", {}, true},
        {"名;xiadan;sub\\t.exe;-a;;;7", {{folder + "sub\\t.exe", "-a", folder + "sub\\"}}, false},
        {"名;xiadan", {}, false},
        {"无;xiadan;t.exe", {}, false},
        {"页面;other", {}, true},
    };
    // For Extern a leading "C:" is dropped and the rest is put under the program folder, so
    // C:\d\x.exe becomes the folder plus \d\x.exe. EXE with a drive, and either kind with "..",
    // starts nothing. For xiadan the third field is the program, the fourth its parameters, and
    // the program's own folder is passed along. No page is requested for that kind, even when a
    // missing program or the name "无" keeps it from starting.
    for (const Case& c : cases) {
        // The counts below are per case, so what the case before recorded has to go.
        g_launches.clear();
        world.frame->sent.clear();
        world.frame->ExecuteInfoItem(c.value, "资讯", "键");
        // ASSERT, not EXPECT: with a wrong count the loop below would index past the end of
        // g_launches.
        ASSERT_EQ(g_launches.size(), c.launches.size()) << c.value;
        for (size_t i = 0; i < c.launches.size(); ++i) {
            EXPECT_EQ(g_launches[i].file, c.launches[i].file) << c.value;
            EXPECT_EQ(g_launches[i].parameters, c.launches[i].parameters) << c.value;
            EXPECT_EQ(g_launches[i].folder, c.launches[i].folder) << c.value;
        }
        ASSERT_EQ(world.frame->sent.size(), c.request ? 1u : 0u) << c.value;
        if (c.request)
            ExpectSameRequest(world.frame->sent[0], ExpectedLocalPageRequest(requester, "资讯", "键"));
    }
    EXPECT_TRUE(world.frame->drags.empty());
}

// A TXT item has two effects: its words go to the page as a drag record of kind 3, without the
// ";TXT", and its local page is requested as well.
TEST(InfoItems, TextItemsGoToThePageAndMarkTheirRequest)
{
    ItemWorld world;
    WriteItemPage("节", "键");
    world.frame->ExecuteInfoItem("一段文字;TXT", "节", "键");
    ASSERT_EQ(world.frame->drags.size(), 1u);
    EXPECT_EQ(world.frame->drags[0].code, 0x1009);
    EXPECT_EQ(world.frame->drags[0].kind, 3);
    EXPECT_EQ(world.frame->drags[0].text, "一段文字");
    ASSERT_EQ(world.frame->sent.size(), 1u);
    std::vector<uint8_t> want = ExpectedLocalPageRequest(world.frame->GetRequesterId(), "节", "键");
    const uint32_t marker = 0x0502;
    // The request of a text item is the plain local page request except for the four bytes at
    // offset 4, so just these are patched in the expected packet.
    std::memcpy(&want[4], &marker, 4);
    ExpectSameRequest(world.frame->sent[0], want);
}

// Covers the three link kinds: url gives code 0x1009 with kind 1, urlie the same code with kind 2,
// and urlnotBar code 0x1013 with kind 5. The user placeholder is filled once, while the password
// placeholder is cut out wherever it stands. Both are found in any case of letters.
TEST(InfoItems, ThePasswordPlaceholderIsLeftEmptyInEveryLink)
{
    ItemWorld world;
    SetQuotesLogin("zhang", "s3cretPw");
    struct Case {
        const char* value;
        int code;
        int kind;
        std::string text;
    } cases[] = {
        {"http://h/%%user?p=%%password&q=%%USER;url", 0x1009, 1, "http://h/zhang?p=&q=%%USER"},
        {"https://h/%%User?p=%%PassWord;url", 0x1009, 1, "https://h/zhang?p="},
        {"https://h/%%password%%password;urlie", 0x1009, 2, "https://h/"},
        {"ftp://h/%%password;urlnotBar", 0x1013, 5, "ftp://h/"},
    };
    for (const Case& c : cases) {
        world.frame->drags.clear();
        world.frame->ExecuteInfoItem(c.value, "网页", "键");
        ASSERT_EQ(world.frame->drags.size(), 1u) << c.value;
        EXPECT_EQ(world.frame->drags[0].code, c.code) << c.value;
        EXPECT_EQ(world.frame->drags[0].kind, c.kind) << c.value;
        EXPECT_EQ(world.frame->drags[0].text, c.text) << c.value;
        EXPECT_EQ(world.frame->drags[0].text.find("s3cretPw"), std::string::npos) << c.value;
    }
    EXPECT_TRUE(world.frame->sent.empty()) << "web links send no request";
    // Read after all the cases, so a password written to the log by any of them would be found.
    const std::string log = MarketTempFolder::ReadBytes(GetRunLogPath().GetString());
    EXPECT_EQ(log.find("s3cretPw"), std::string::npos);
    // The connection is shared by the whole test program; later tests should not meet this login.
    SetQuotesLogin("", "");
}

// Joins random pieces into item values and checks, for the kinds EXE and Extern, that whatever is
// started lies under the program folder. It also checks that every text sent to the page ends
// within its 256 bytes.
TEST(InfoItems, RandomValuesStartNothingOutsideTheProgramFolder)
{
    ItemWorld world;
    std::mt19937 random(1050);
    const char* pieces[] = {";", "EXE", "exe", "Extern", "xiadan", "url", "urlnotBar", "txt", "..", "\\", "/", "C:",
                            "%%USER", "%%password", "%s", "名", "a.exe", ".", "\xB0", "无"};
    const std::string folder = Folder();
    for (int round = 0; round < 1500; ++round) {
        std::string value;
        // From 0 to 11 pieces, so the empty value is tried too.
        const int n = static_cast<int>(random() % 12);
        for (int i = 0; i < n; ++i)
            value += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
        // A link text of 400 characters or more doesn't fit the 256 bytes a drag record's text is
        // read up to, so it has to be cut with room for the terminator.
        if (round % 50 == 0)
            value += std::string(400, 'x') + ";url";
        g_launches.clear();
        world.frame->ExecuteInfoItem(value.c_str(), "节", "键");
        const std::vector<CString> dummy;
        CString kind;
        // The kind is the field between the first and second semicolon. In "a.exe;EXE;x" these are
        // at 5 and 9, and 9 - 5 - 1 = 3 characters give "EXE". Without a second semicolon the kind
        // runs to the end.
        const size_t semi = value.find(';');
        if (semi != std::string::npos) {
            const size_t end = value.find(';', semi + 1);
            kind = value.substr(semi + 1, end == std::string::npos ? std::string::npos : end - semi - 1).c_str();
        }
        if (kind.CompareNoCase("EXE") == 0 || kind.CompareNoCase("Extern") == 0)
            for (const Launch& launch : g_launches) {
                ASSERT_EQ(launch.file.compare(0, folder.size(), folder), 0) << value;
                // Beginning with the folder is not enough: a ".." further on could climb out of it
                // again, and a colon would name a drive.
                const std::string rest = launch.file.substr(folder.size());
                ASSERT_EQ(rest.find(".."), std::string::npos) << value;
                ASSERT_EQ(rest.find(':'), std::string::npos) << value;
            }
        for (const DragSeen& drag : world.frame->drags)
            ASSERT_LT(drag.text.size(), 256u);
        world.frame->drags.clear();
        world.frame->sent.clear();
    }
}

// Follows RunExternalProgram through its outcomes: 33 for a program that already runs, the
// launcher's 42 for one that doesn't, 0 for no name, and the plug-in's own answer for a data DLL.
TEST(OutsidePrograms, ARunningProgramComesToTheFrontAndPluginsAnswer)
{
    const ProgramLauncher previous = SetProgramLauncher(&RecordLaunch);
    g_launches.clear();
    char self[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, self, MAX_PATH);
    // The test program itself plays the running program, so its main window is given a title and
    // shown to have something to bring to the front.
    World().main->SetWindowText("frame tests");
    World().main->ShowWindow(SW_SHOW);
    EXPECT_EQ(RunExternalProgram(self, nullptr, nullptr, nullptr), 33) << "this test program runs";
    EXPECT_TRUE(g_launches.empty());
    // A process whose file name merely occurs in the target is another program.
    const char* name = std::strrchr(self, '\\') + 1;
    // "my" plus this program's name contains the running name as its tail. A mere substring search
    // would take it for running and return 33 without a launch.
    const std::string other = std::string("C:\\nowhere\\my") + name;
    EXPECT_EQ(RunExternalProgram(other.c_str(), "-x", "C:\\nowhere\\", nullptr), 42);
    ASSERT_EQ(g_launches.size(), 1u);
    EXPECT_EQ(g_launches[0].file, other);
    // No path and a path of blanks are treated alike: 0, and the launcher isn't called. The count
    // of 1 at the end of the test confirms it.
    EXPECT_EQ(RunExternalProgram(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(RunExternalProgram("   ", nullptr, nullptr, nullptr), 0);
    // The data plug-in of the program folder answers for the parameters and the number.
    std::string source(self);
    source = source.substr(0, source.find_last_of('\\') + 1) + "FrameOutDataDouble.dll";
    const std::string plugin = Folder() + "OutDataStandIn.dll";
    ASSERT_TRUE(::CopyFileA(source.c_str(), plugin.c_str(), FALSE));
    EXPECT_EQ(RunExternalProgram(plugin.c_str(), "abcd", nullptr, "7"), 4007);
    EXPECT_EQ(RunExternalProgram(plugin.c_str(), "abcd", nullptr, nullptr), 0) << "no number, no call";
    // The file name is that of the plug-in just used, and only its folder differs. So it is the
    // folder that decides.
    EXPECT_EQ(RunExternalProgram("C:\\elsewhere\\OutDataStandIn.dll", "abcd", nullptr, "7"), 0)
        << "a plug-in outside the program folder is not loaded";
    // The one launch is still that of the other program above; none of the three plug-in calls
    // added to it.
    EXPECT_EQ(g_launches.size(), 1u) << "a plug-in is never started";
    SetProgramLauncher(previous);
}

// --- run-time menus

namespace {

// The target of the command-update walk: the placeholders' builders, and a counter for a
// following item so that the walk is seen to go on after the inserted ones.
class MenuTarget : public CZqChildFrame {
public:
    // Enables the item, as an update handler in MFC does, and counts how often the walk reached
    // it. One update of a menu that has item 55555 adds exactly one.
    void OnFollowing(CCmdUI* pCmdUI)
    {
        ++following;
        pCmdUI->Enable(TRUE);
    }
    int following = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MenuTarget, CZqChildFrame)
    ON_UPDATE_COMMAND_UI(55555, OnFollowing)
END_MESSAGE_MAP()

std::vector<std::pair<UINT, std::string>> Items(HMENU menu)
{
    // Read by position, since several items may share the id 0. A separator comes out as id 0 with
    // an empty text, because the buffer starts empty and nothing is copied into it.
    std::vector<std::pair<UINT, std::string>> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[256] = "";
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        items.emplace_back(::GetMenuItemID(menu, i), text);
    }
    return items;
}

// A market registered for one test, its categories (word, stocks, name).
struct TestMarket {
    // An earlier market under the same word is removed first, so the test sees just its own
    // categories. The new object is handed to the market table and not deleted here; the
    // destructor takes it out by its word.
    TestMarket(MarketType word, std::vector<std::tuple<MarketType, int, const char*>> categories) : word(word)
    {
        RemoveMarketInfo(word);
        auto* market = new MarketInfo(word);
        market->block.type = word;
        market->block.categoryCount = static_cast<int16_t>(categories.size());
        for (size_t k = 0; k < categories.size(); ++k) {
            market->block.categories[k].type = std::get<0>(categories[k]);
            market->block.categories[k].stockCount = static_cast<int16_t>(std::get<1>(categories[k]));
            // Copies at most one byte less than the field holds, so a long name can't run into the
            // next one.
            std::strncpy(market->block.categoryNames[k], std::get<2>(categories[k]), kCategoryNameSize - 1);
        }
        RegisterMarketInfo(market);
        // Has to follow the registration: it is given only the word and finds the market through
        // the table.
        NumberMarketCategories(word);
    }
    ~TestMarket() { RemoveMarketInfo(word); }
    MarketType word;
};

// Splits a category word into its market and the low four bits: 0x2201 gives 0x2200 and 1. The id
// found for that pair is counted from command 471.
UINT CommandOf(MarketType word) { return static_cast<UINT>(471 + GetCategoryCommandId(word & 0xFFF0, word & 0xF)); }

}  // namespace

// Each block replaces one placeholder with the categories of its markets: first none that
// qualifies, then one from two markets, then a futures market without categories. The blocks are
// scopes so that their markets are removed before the next one registers its own.
TEST(RunTimeMenus, MarketCategoryMenusListWhatQualifies)
{
    auto* target = new MenuTarget;
    target->Create(NULL, "menus", WS_CHILD | WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), World().main);
    {
        // None of these gets an item. 0x1101 and 0x1201 hold no stocks and 0x1102 has no name,
        // while 0x1100, 0x1141 and 0x120E stay out although they have both.
        TestMarket sh(0x1100, {{0x1100, 5, "上证指数"}, {0x1101, 0, "上证A股"}, {0x1102, 3, ""}, {0x1141, 9, "上证特别"}});
        TestMarket sz(0x1200, {{0x120E, 4, "深证指数"}, {0x1201, 0, "深证A股"}});
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, kShanghaiShenzhenRankingPlaceholder, "无");
        UpdateMenuItems(target, menu, FALSE);
        const auto items = Items(menu);
        ASSERT_EQ(items.size(), 1u);
        // The placeholder's id is gone and 0 stands in its place, so the "无" that is left has no
        // command behind it.
        EXPECT_EQ(items[0].first, 0u);
        EXPECT_EQ(items[0].second, "无");
        ::DestroyMenu(menu);
    }
    {
        // 0x2101 holds no stocks, 0x2102 has a name of blanks only and 0x2202 again no stocks,
        // which leaves 0x2201. The separator between the two markets is kept although nothing
        // stands before it.
        TestMarket hk(0x2100, {{0x2101, 0, "主板"}, {0x2102, 4, "  "}});
        TestMarket gem(0x2200, {{0x2201, 3, "创业板"}, {0x2202, 0, "空"}});
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, kHongKongRankingPlaceholder, "无");
        UpdateMenuItems(target, menu, FALSE);
        const auto items = Items(menu);
        ASSERT_EQ(items.size(), 2u) << "no 0x2100 item, the separator, one 0x2200 item";
        EXPECT_EQ(items[0].first, 0u);
        EXPECT_EQ(items[1].first, CommandOf(0x2201));
        EXPECT_EQ(items[1].second, "创业板");
        ::DestroyMenu(menu);
    }
    {
        TestMarket futures(0x4000, {});
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, kFuturesCategoryPlaceholder, "无");
        ::AppendMenuA(menu, MF_STRING, 55555, "其后");
        UpdateMenuItems(target, menu, FALSE);
        const auto items = Items(menu);
        // The placeholder turns into a single line of text with id 0, and the item after it stays
        // in its place.
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].first, 0u);
        EXPECT_EQ(items[0].second, "服务端不支持期货数据源");
        EXPECT_EQ(items[1].first, 55555u);
        EXPECT_EQ(target->following, 1) << "the walk goes on after the inserted items";
        ::DestroyMenu(menu);
    }
    target->DestroyWindow();
}

// Checks two lists filled when a menu opens: the registered page frames with the active one
// checked, and the page files of the pool folder.
TEST(RunTimeMenus, WindowListAndPageFilesNameWhatIsOpenAndStored)
{
    ItemWorld one("A-B");
    RegisterPageName("页一", one.frame);
    auto* two = new ItemFrame;
    two->Create(NULL, "两", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), World().main);
    RegisterPageName("页二", two);
    // The second frame was created after the first had been activated, so the first is made active
    // again for the check mark below.
    World().main->MDIActivate(one.frame);
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 57000, "排列");
    ::AppendMenuA(menu, MF_STRING, kWindowListPlaceholder, "无");
    ::AppendMenuA(menu, MF_STRING, 55555, "其后");
    auto* target = new MenuTarget;
    target->Create(NULL, "menus", WS_CHILD | WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), World().main);
    UpdateMenuItems(target, menu, FALSE);
    UpdateMenuItems(target, menu, FALSE);  // opened again: the old list goes
    const auto items = Items(menu);
    // 57000, two windows and 55555. Had the second opening added to the first list, there would be
    // six.
    ASSERT_EQ(items.size(), 4u);
    // Numbered in the map's order, so either may come first.
    const bool oneFirst = items[1].second.find("[A]B") != std::string::npos;
    // A title "A-B" is listed as "[A]B", the part before the dash in brackets. The number in front
    // follows the position in the menu, so both orders of the map are accepted.
    EXPECT_EQ(items[oneFirst ? 1 : 2].second, oneFirst ? "1、[A]B" : "2、[A]B");
    EXPECT_EQ(items[oneFirst ? 2 : 1].second, oneFirst ? "2、页二" : "1、页二");
    // The ids count up from the one after the placeholder by position, whichever frame comes
    // first.
    EXPECT_EQ(items[1].first, kWindowListPlaceholder + 1);
    EXPECT_EQ(items[2].first, kWindowListPlaceholder + 2);
    ASSERT_EQ(World().main->MDIGetActive(), one.frame);
    EXPECT_TRUE(::GetMenuState(menu, oneFirst ? 1 : 2, MF_BYPOSITION) & MF_CHECKED) << "the active frame";
    EXPECT_FALSE(::GetMenuState(menu, oneFirst ? 2 : 1, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_EQ(items[3].first, 55555u);
    // Two openings, one call each.
    EXPECT_EQ(target->following, 2);
    ::DestroyMenu(menu);

    const std::string pool = GetFolderPath(kFolderSplitStockPoolDir).GetString();
    MarketTempFolder::WriteBytes(pool + "x.page", "1");
    MarketTempFolder::WriteBytes(pool + "y.page", "2");
    HMENU files = ::CreatePopupMenu();
    ::AppendMenuA(files, MF_STRING, kPageFilePlaceholder, "无");
    UpdateMenuItems(target, files, FALSE);
    const auto fileItems = Items(files);
    // The list takes every page file it finds, so the pool folder must hold no others when this
    // test runs; that is also why both files are deleted afterwards.
    ASSERT_EQ(fileItems.size(), 2u);
    EXPECT_EQ(fileItems[0].first, 40625u);
    EXPECT_EQ(fileItems[1].first, 40626u);
    ::DestroyMenu(files);
    ::DeleteFileA((pool + "x.page").c_str());
    ::DeleteFileA((pool + "y.page").c_str());
    // The page names are registered with the frames' pointers, so they are taken out before the
    // windows are destroyed. The first frame's window follows when its ItemWorld ends.
    UnregisterPageFrame(two);
    UnregisterPageFrame(one.frame);
    two->DestroyWindow();
    target->DestroyWindow();
}

// --- help, settings sheet and small commands

TEST(FrameHelp, HelpTopicsOpenTheFileOrAskToDownloadIt)
{
    ItemWorld world;
    const std::string help = GetFolderPath(kFolderSetting).GetString() + std::string("help.chm");
    ::DeleteFileA(help.c_str());
    world.frame->answer = IDNO;
    world.frame->SendMessage(WM_COMMAND, 30658, 0);
    ASSERT_EQ(world.frame->boxes.size(), 1u);
    EXPECT_EQ(world.frame->boxes[0], "帮助文件不存在，是否下载？");
    EXPECT_TRUE(world.frame->sent.empty()) << "No sends nothing";
    world.frame->answer = IDYES;
    world.frame->SendMessage(WM_COMMAND, 30658, 0);
    // One question from the first command, then the question again and the message about the
    // missing connection from the second.
    ASSERT_EQ(world.frame->boxes.size(), 3u);
    EXPECT_EQ(world.frame->boxes[2], "由于没有连接服务器，无法完成此功能。\n请在保持连接的情况下使用此功能！");
    EXPECT_TRUE(world.frame->sent.empty());
    world.frame->connected = true;
    world.frame->SendMessage(WM_COMMAND, 30658, 0);
    ASSERT_EQ(world.frame->sent.size(), 1u);
    // The first two bytes of the packet are its request code.
    EXPECT_EQ(ValueInside<uint16_t>(world.frame->sent[0].data(), world.frame->sent[0].size(), 0), 0x0505);
    ASSERT_NE(GetHelpDownloadProgress(), nullptr);
    EXPECT_STREQ(GetHelpDownloadProgress()->GetCaptionLine(), "正在下载帮助，正常情况下请别退出...");
    EXPECT_EQ(GetHelpDownloadProgress()->m_nStopMode, 4);
    // The progress window stays open after the command. Destroying it must also reset the pointer
    // GetHelpDownloadProgress returns, or the next caller would get a window that is gone.
    GetHelpDownloadProgress()->DestroyWindow();
    EXPECT_EQ(GetHelpDownloadProgress(), nullptr);
    // With the file there, the same command opens it and asks nothing.
    MarketTempFolder::WriteBytes(help, "chm");
    world.frame->SendMessage(WM_COMMAND, 30658, 0);
    ASSERT_EQ(world.frame->opened.size(), 1u);
    EXPECT_EQ(world.frame->opened[0], help);
    ::DeleteFileA(help.c_str());
}

TEST(FrameHelp, OnlineHelpCaptionAndItem)
{
    ItemWorld world;
    CWinApp* app = AfxGetApp();
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 30659, "网上帮助");
    // The caption is made from the name stored in the profile, padded in front with two spaces for
    // the Chinese name and three for the short one. The same menu is updated twice, so the second
    // pass also shows that the caption is set anew each time.
    for (auto [name, caption] : {std::pair<const char*, const char*>{"在线帮助", "  在线帮助"}, {"Help", "   Help"}}) {
        app->WriteProfileString("system", "网上帮助", name);
        UpdateMenuItems(world.frame, menu, FALSE);
        char text[64] = "";
        ::GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, caption);
    }
    ::DestroyMenu(menu);
    // Without an item of either name the built-in address runs as a browser-page link.
    WriteSetting("InfoTree.ini", "[x]\r\n别的=1\r\n");
    world.frame->SendMessage(WM_COMMAND, 30659, 0);
    ASSERT_EQ(world.frame->drags.size(), 1u);
    EXPECT_EQ(world.frame->drags[0].kind, 1);
    // Just the scheme is compared, so the built-in address may change without touching this test.
    EXPECT_EQ(world.frame->drags[0].text.compare(0, 8, "https://"), 0);
    // Replaces the file with one that has a matching item. The item's own kind, urlnotBar, now
    // decides the code: 0x1013.
    WriteSetting("InfoTree.ini", "[帮助]\r\nHelp=https://h/help;urlnotBar\r\n");
    world.frame->SendMessage(WM_COMMAND, 30659, 0);
    ASSERT_EQ(world.frame->drags.size(), 2u);
    EXPECT_EQ(world.frame->drags[1].code, 0x1013);
    EXPECT_EQ(world.frame->drags[1].text, "https://h/help");
    // The profile entry and the ini file outlast the test, so both are put back.
    app->WriteProfileString("system", "网上帮助", "");
    ::DeleteFileA(SettingFile("InfoTree.ini").c_str());
}

// The sheet is built above the frame: the frame hands the start page to the settings services.
class RecordingSettingsDialogs : public SettingsDialogServices {
public:
    INT_PTR RunSystemSettingsSheet(CZqChildFrame* pFrame, int nStartPage) override
    {
        // IDOK differs from the IDCANCEL the frame gives when no settings services are set. The
        // test can so tell that the result comes from here.
        calls.emplace_back(pFrame, nStartPage);
        return IDOK;
    }
    std::vector<std::pair<CZqChildFrame*, int>> calls;
};

TEST(FrameHelp, SettingsSheetIsAskedOfTheSettingsServices)
{
    ItemWorld world;
    EXPECT_EQ(world.frame->ShowSystemSettingsSheet(10091), IDCANCEL) << "no settings dialogs: a cancel";
    auto services = std::make_unique<RecordingSettingsDialogs>();
    auto* recording = services.get();
    auto previous = ReplaceSettingsDialogServices(std::move(services));
    EXPECT_EQ(world.frame->ShowSystemSettingsSheet(10091), IDOK);
    // Copied before the previous services are put back: that call returns the recording object
    // and, as nobody keeps it, destroys it, which leaves the raw pointer dangling.
    const auto calls = recording->calls;
    ReplaceSettingsDialogServices(std::move(previous));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, world.frame);
    EXPECT_EQ(calls[0].second, 10091);
}

namespace {
// Global for the same reason as g_launches: the loader is a plain function.
int g_templateLoads = 0;
void CountTemplateLoad(LPCSTR, LPCSTR, int kind)
{
    EXPECT_EQ(kind, 3);
    ++g_templateLoads;
}
}  // namespace

// Template names are compared without regard to case, so only a really different name loads
// anything and gives 1.
TEST(FrameHelp, StyleTemplateReloadsOnlyForAnotherChoice)
{
    CString color, font, hotKey;
    GetPublicData()->LoadTemplateChoice(color, font, hotKey);
    const StyleTemplateLoader previous = SetStyleTemplateLoader(&CountTemplateLoad);
    g_templateLoads = 0;
    CString other = color;
    other.MakeLower();
    // A name already in lower case is turned to upper case instead. If it has no letters that
    // change, it is simply the same name, and the expectation below still holds.
    if (other == color)
        other.MakeUpper();
    EXPECT_EQ(CZqChildFrame::ApplyStyleTemplate(other, FALSE, FALSE), 0) << "the same name in other case";
    EXPECT_EQ(g_templateLoads, 0);
    EXPECT_EQ(CZqChildFrame::ApplyStyleTemplate(color + "旧", TRUE, FALSE), 1);
    EXPECT_EQ(g_templateLoads, 1);
    SetStyleTemplateLoader(previous);
}

// The second frame is active because each ItemWorld activates its own. Which frame follows it is
// left open; it must only be another one, and not none.
TEST(FrameHelp, PreviousWindowBecomesActive)
{
    ItemWorld first;
    ItemWorld second;
    ASSERT_EQ(World().main->MDIGetActive(), second.frame);
    second.frame->ActivatePreviousWindow();
    EXPECT_NE(World().main->MDIGetActive(), second.frame);
    EXPECT_NE(World().main->MDIGetActive(), nullptr);
}

namespace {

// The stock-information page's frame, found by its page type.
class StockInfoServices : public FrameDragServices {
public:
    // Keeps the page type asked for and hands out the frame the test has set. Null plays the case
    // that no such page is open.
    CZqChildFrame* FindPageFrame(int type) override
    {
        types.push_back(type);
        return found;
    }
    CZqChildFrame* found = nullptr;
    std::vector<int> types;
};

// A page view that records the drag records it receives.
class RecordingPage : public CViewCutPage {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A registered message has the same number for everyone who registers the same text, so
        // this is the number the sender uses. It doesn't change while the program runs, so it is
        // asked for once.
        static const UINT drag = ::RegisterWindowMessageA("Compile Drag Data");
        if (message == drag && lParam != 0) {
            const auto* record = reinterpret_cast<const DragStockInfo*>(lParam);
            drags.push_back({static_cast<int>(wParam), record->firstWord, record->text});
            // The record ends here and isn't passed to the base class, so the page under test
            // opens nothing of its own.
            return 0;
        }
        return CViewCutPage::WindowProc(message, wParam, lParam);
    }
    // The request is kept first and then carried out by the base class, so the page really shows
    // the security. Requests that follow from that land behind it in the list.
    void SetOpenRequest(const ChartOpenRequest& request) override
    {
        requests.push_back(request);
        CViewCutPage::SetOpenRequest(request);
    }
    std::vector<DragSeen> drags;
    std::vector<ChartOpenRequest> requests;
};

}  // namespace

TEST(InfoItems, TheShownSecurityFillsTheLinkAndTheStockPageOpensOnIt)
{
    // The test registers this market and removes it at the end, so a market already there would be
    // lost to the tests that follow.
    ASSERT_EQ(GetMarketInfo(0x1500), nullptr);
    RegisterMarketInfo(BuildMarket(0x1500, 20070305, {{"A股", 0x1501, 1000, 0, {{"600000", "浦发银行", "PFYH", 0}}}}));
    ItemWorld world;
    ChartOpenRequest shown;
    shown.stock.type = 0x1501;
    shown.stock.SetCode("600000");
    // The frame takes the code for %s from what its page shows, so the page has to be on 600000
    // before the item runs.
    world.page->SetOpenRequest(shown);
    world.frame->ExecuteInfoItem("https://h/q?c=%s&d=%s;urlnotBar", "资讯", "键");
    ASSERT_EQ(world.frame->drags.size(), 1u);
    EXPECT_EQ(world.frame->drags[0].code, 0x1013);
    EXPECT_EQ(world.frame->drags[0].text, "https://h/q?c=600000&d=%s") << "only the first %s";

    // The stock-information section's links go to that page, opened on the caller's security.
    auto previous = ReplaceFrameDragServices(std::make_unique<StockInfoServices>());
    // The cast holds because a StockInfoServices was installed just above. The reference is good
    // until the previous services are put back.
    auto& services = static_cast<StockInfoServices&>(GetFrameDragServices());
    ItemWorld info("个股资料");
    auto* infoPage = new RecordingPage;
    infoPage->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), info.frame, 0xE901, nullptr);
    // Takes the place of the page ItemWorld made, so that the records sent to this frame's page
    // can be seen.
    info.frame->SetMainCutPage(infoPage, TRUE);
    info.frame->SetActiveViewQuiet(infoPage);
    services.found = info.frame;
    // The section "网上个股资料" is what sends the link elsewhere. The calling frame is still the source
    // of the security: its 600000 travels to the other page as an open request beside the link.
    world.frame->ExecuteInfoItem("http://h/f10?c=%s;url", "网上个股资料", "键");
    ASSERT_EQ(services.types, std::vector<int>{28491});
    ASSERT_EQ(infoPage->drags.size(), 1u);
    EXPECT_EQ(infoPage->drags[0].code, 0x1009);
    ASSERT_GE(infoPage->requests.size(), 1u) << "ours first, then the page's own as it shows the security";
    const ChartOpenRequest* request = &infoPage->requests[0];
    EXPECT_EQ(request->openType, 80);
    EXPECT_EQ(request->subType, 96u);
    EXPECT_EQ(request->stock.GetCode(), CString("600000"));
    services.found = nullptr;
    // The caller's first link is still recorded, and only an empty list can show that the second
    // one was dropped and did not fall back to the caller.
    world.frame->drags.clear();
    world.frame->ExecuteInfoItem("http://h/f10;url", "网上个股资料", "键");
    EXPECT_TRUE(world.frame->drags.empty()) << "without the page the link is dropped";
    ReplaceFrameDragServices(std::move(previous));
    RemoveMarketInfo(0x1500);
}

namespace {
class CommSettingsFrame : public ItemFrame {
public:
    int ShowConnectionOptions(CommConnection* connection) override
    {
        shown.push_back(connection);
        // Read during the call, because afterwards the timers are as they were. The field starts
        // as true, so the test can't pass unless this ran and found them off.
        timersDuring = GetCommDataManager().TimersEnabled();
        return 1;
    }
    std::vector<CommConnection*> shown;
    bool timersDuring = true;
};
}  // namespace

TEST(FrameHelp, CommSettingsShowTheMainChannelsOptionsWithTheTimersOff)
{
    auto* frame = new CommSettingsFrame;
    frame->Create(NULL, "comm", WS_CHILD | WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), World().main);
    const bool timers = GetCommDataManager().TimersEnabled();
    frame->SendMessage(WM_COMMAND, 30232, 0);
    ASSERT_EQ(frame->shown.size(), 1u);
    EXPECT_EQ(frame->shown[0], GetCommDataManager().GetCommConnection(static_cast<uint16_t>(GetMainServerChannel())));
    EXPECT_FALSE(frame->timersDuring);
    // Compared to the state before the command and not to true, so timers that were off already
    // stay off.
    EXPECT_EQ(GetCommDataManager().TimersEnabled(), timers);
    frame->DestroyWindow();
}

// --- for a person: the window list over two page frames and the settings sheet

namespace {

void PumpFor(int milliseconds) { PumpMessagesFor(milliseconds); }

bool g_menuShot = false;
// Runs from inside the message loop of TrackPopupMenu, while the test itself waits there. The
// timer is stopped first so it fires once, and EndMenu lets TrackPopupMenu return; otherwise the
// menu would stay open until someone closed it.
void CALLBACK ShootMenu(HWND hWnd, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(hWnd, id);
    g_menuShot = SaveScreen("window_list_menu.bmp");
    ::EndMenu();
}

}  // namespace

// Makes a screen picture of the window list with two frames open. Apart from the item count it
// checks only that the picture was saved; how it looks is for a person to judge.
TEST(FrameCommandsScreens, WindowList)
{
    World().main->ShowWindow(SW_SHOWNORMAL);
    World().main->MoveWindow(0, 0, 800, 600);
    ItemWorld one("行情-综合排名");
    RegisterPageName("综合排名", one.frame);
    ItemWorld two("分时走势");
    RegisterPageName("分时走势", two.frame);
    World().main->MDIActivate(one.frame);
    one.frame->MoveWindow(10, 10, 420, 300);
    two.frame->MoveWindow(200, 120, 420, 300);
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 57650, "层叠窗口");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, kWindowListPlaceholder, "无");
    UpdateMenuItems(one.frame, menu, FALSE);
    // The cascade command, the separator and one item for each of the two frames.
    ASSERT_EQ(::GetMenuItemCount(menu), 4);
    // Lets the frames paint before the menu is opened over them, as the picture shows both.
    PumpFor(200);
    g_menuShot = false;
    ::SetTimer(one.frame->GetSafeHwnd(), 7105, 400, &ShootMenu);
    ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RETURNCMD, 460, 80, 0, one.frame->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(g_menuShot);
    ::DestroyMenu(menu);

    UnregisterPageFrame(one.frame);
    UnregisterPageFrame(two.frame);
    World().main->ShowWindow(SW_HIDE);
}

namespace {

// Records what the default-page opening asks, in order.
class RecordingStyleServices : public StyleDefaultPageServices {
public:
    void SetFrameDrawingState(int state) override { steps.push_back("state " + std::to_string(state)); }
    // There are two closings, one before the default page is opened and one after. Comparing with
    // the opened frame tells which one was asked to stay.
    void CloseOtherFrames(CZqChildFrame* keep) override { steps.push_back(keep == opened ? "close but opened" : "close but caller"); }
    bool ReadPageStyle(PageStyleRecord& record) override
    {
        // Noted before the style is looked at, so a failed reading shows up in the steps too.
        steps.emplace_back("read");
        if (!hasStyle)
            return false;
        record.defaultPage = "默认页";
        record.defaultStock.type = 0x1501;
        record.defaultStock.SetCode("600001");
        return true;
    }
    CZqChildFrame* OpenPageByName(const CString& name, const StockKey* stock) override
    {
        steps.push_back(std::string("open ") + name.GetString() + " " + (stock ? stock->GetCode().GetString() : "-"));
        return opened;
    }
    void ApplyHotKeyTemplate(const CString& name) override { steps.push_back("hot keys '" + std::string(name) + "'"); }
    std::vector<std::string> steps;
    CZqChildFrame* opened = nullptr;
    bool hasStyle = true;
};

}  // namespace

// Compares the recorded steps in their exact order, for a page that shows a stock, for a frame
// without a page and for a style that can't be read.
TEST(FrameHelp, StyleDefaultPageOpensOnTheShownOrTheStyleStockAndClosesTheOthers)
{
    ASSERT_EQ(GetMarketInfo(0x1500), nullptr);
    RegisterMarketInfo(BuildMarket(0x1500, 20070305, {{"A股", 0x1501, 1000, 0, {{"600000", "一", "Y", 0}, {"600002", "二", "E", 0}}}}));
    ItemWorld world;
    ChartOpenRequest shown;
    shown.stock.type = 0x1501;
    shown.stock.SetCode("600002");
    // The page shows 600002 while the style names 600001, so the code in the "open" step tells
    // which of the two was used.
    world.page->SetOpenRequest(shown);
    ItemWorld other("其他");
    auto previous = ReplaceStyleDefaultPageServices(std::make_unique<RecordingStyleServices>());
    auto& services = static_cast<RecordingStyleServices&>(GetStyleDefaultPageServices());
    services.opened = other.frame;
    EXPECT_EQ(world.frame->OpenStyleDefaultPage(), other.frame);
    const std::vector<std::string> opened{"state 5", "close but caller", "read", "open 默认页 600002",
                                          "close but opened", "hot keys ''"};
    EXPECT_EQ(services.steps, opened) << "the shown security";
    // A frame without a page view opens the style's own stock.
    auto* bare = new ItemFrame;
    bare->Create(NULL, "bare", WS_CHILD | WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), World().main);
    services.steps.clear();
    bare->OpenStyleDefaultPage();
    // The fourth step, index 3, is the opening, after the state, the first closing and the
    // reading; hence at least four.
    ASSERT_GE(services.steps.size(), 4u);
    EXPECT_EQ(services.steps[3], "open 默认页 600001");
    services.steps.clear();
    services.hasStyle = false;
    // With no style nothing is opened, so there is no second closing and the result is null. The
    // hot key template is applied all the same.
    EXPECT_EQ(world.frame->OpenStyleDefaultPage(), nullptr);
    const std::vector<std::string> unread{"state 5", "close but caller", "read", "hot keys ''"};
    EXPECT_EQ(services.steps, unread) << "the others are closed in any case";
    bare->DestroyWindow();
    ReplaceStyleDefaultPageServices(std::move(previous));
    RemoveMarketInfo(0x1500);
}

// The data maintenance commands go to the settings services: 30236 the sheet "数据管理",
// 30140 the transfer windows shown.
class RecordingDataDialogs : public SettingsDialogServices {
public:
    INT_PTR RunDataManageSheet(CZqChildFrame* pFrame) override
    {
        sheets.push_back(pFrame);
        return IDCANCEL;
    }
    void ShowTransferRelays(int nShow) override { relays.push_back(nShow); }
    // Reached by command 30235, which carries no value to record, so the calls are only counted.
    bool OpenDataDownload() override
    {
        ++downloads;
        return true;
    }
    std::vector<CZqChildFrame*> sheets;
    std::vector<int> relays;
    int downloads = 0;
};

// Sends each of the three commands once and expects one call each, the sheet with the frame itself
// as its owner and the transfer windows with 1, which is SW_SHOWNORMAL.
TEST(FrameDataMaintenance, CommandsAreAskedOfTheSettingsServices)
{
    ItemWorld world;
    auto services = std::make_unique<RecordingDataDialogs>();
    auto* recording = services.get();
    auto previous = ReplaceSettingsDialogServices(std::move(services));
    world.frame->SendMessage(WM_COMMAND, 30236, 0);
    world.frame->SendMessage(WM_COMMAND, 30140, 0);
    world.frame->SendMessage(WM_COMMAND, 30235, 0);
    // Taken as copies, since putting back the previous services destroys the recording object.
    const auto sheets = recording->sheets;
    const auto relays = recording->relays;
    const int downloads = recording->downloads;
    ReplaceSettingsDialogServices(std::move(previous));
    EXPECT_EQ(sheets, std::vector<CZqChildFrame*>{world.frame});
    EXPECT_EQ(relays, std::vector<int>{1});
    EXPECT_EQ(downloads, 1);
}
