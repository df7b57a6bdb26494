// The main command handler and the block commands against a recording page in a frame.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <commctrl.h>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>
#include "FrameFixture.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommConnection.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/frame/BlockImportText.h"
#include "tickdesk/frame/BlockMenus.h"
#include "tickdesk/frame/ChangePasswordRequest.h"
#include "tickdesk/frame/FrameBlockDialogs.h"
#include "tickdesk/pageviews/ReportCommandDialogs.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/InitFolderAside.h"
#include "tickdesk/frame/MainCommandServices.h"
#include "tickdesk/frame/RunTimeMenus.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/frame/FrameToolServices.h"
#include "tickdesk/tools/DlgBrokerList.h"
#include "tickdesk/tools/DlgInvestCalc.h"
#include "tickdesk/tools/ReplayDlg.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "tickdesk/tools/OrnDlgSrvCondition.h"
#include "tickdesk/tools/ToolFrameServices.h"
#include "tickdesk/tools/tests/ModalDriver.h"
#include "tickdesk/tools/tests/SelectStockDriver.h"
#include "platform/classlib/tests/ThreadWindow.h"

namespace {

// One message as the page received it. The equality lets whole vectors of messages be compared, so
// the order and the number of messages are checked along with their parameters.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Seen& o) const { return message == o.message && wParam == o.wParam && lParam == o.lParam; }
};

// A page that records the keys and commands the frame hands it.
class CommandPage : public CViewCutPage {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // These three messages are noted and answered with 0 without reaching the base class, so
        // the page does not act on them. Everything else, such as creation and sizing, still has
        // to go to CViewCutPage for the window to work.
        if (message == WM_KEYDOWN || message == WM_COMMAND || message == 0x465) {
            seen.push_back({message, wParam, lParam});
            return 0;
        }
        return CViewCutPage::WindowProc(message, wParam, lParam);
    }
    std::vector<Seen> seen;
};

// Overrides the frame's ways out, such as requests, drops, message boxes and initialisation, and
// notes each call instead of carrying it out. The tests can then run a command with SendMessage
// and read the result at once, with no server and no box to close.
class CommandFrame : public TestPageFrame {
public:
    int SendRequest(const void* packet, int length, uint32_t flags, int channel) override
    {
        const auto* bytes = static_cast<const uint8_t*>(packet);
        // The bytes are copied because the caller's packet may be a local that is gone once the
        // command returns. The 1 tells the caller that the request went out.
        sent.push_back({std::vector<uint8_t>(bytes, bytes + length), flags, channel});
        return 1;
    }
    int OnCompileDragData(int code, DragStockInfo* record) override
    {
        // The text is read up to 256 bytes, so a full field needs no terminator. The key goes into
        // a parallel list: drags[i] and dragKeys[i] belong to the same drop.
        drags.emplace_back(code, std::string(record->text, strnlen(record->text, 256)));
        dragKeys.push_back(record->key);
        return 0;
    }
    int FrameMessageBox(LPCSTR text, LPCSTR, UINT) override
    {
        // Answering IDOK without a window keeps the command from blocking the test.
        boxes.emplace_back(text);
        return IDOK;
    }
    bool HasServerConnection() override { return true; }
    int SendInitRequests(int mode, int kind) override
    {
        inits.emplace_back(mode, kind);
        return 1;
    }
    struct Sent {
        std::vector<uint8_t> bytes;
        uint32_t flags;
        int channel;
    };
    std::vector<Sent> sent;
    std::vector<std::pair<int, std::string>> drags;
    std::vector<StockKey> dragKeys;
    std::vector<std::string> boxes;
    std::vector<std::pair<int, int>> inits;
};

// The services the handler asks, recorded.
class RecordingServices : public MainCommandServices {
public:
    void RunMenuCommandText(CViewCutPage*, LPCSTR text) override { texts.emplace_back(text); }
    // Only the bits asked for are returned, so a test can set one flag, such as 0x2 for the period
    // commands, and leave the other questions answered with 0.
    DWORD TestViewFlags(CViewCutPage*, DWORD mask) override { return viewFlags & mask; }
    bool AskMultiPeriod(CWnd*) override
    {
        ++periodDialogs;
        return periodAnswer;
    }
    void OpenTechAnalysis(CViewCutPage* page, StockEntry* stock) override { techOpened.emplace_back(page, stock); }
    void ApplyExRightsMode(CViewCutPage*, UINT id) override { multiExRights.push_back(id); }
    void ReloadViewData(CViewCutPage*, StockEntry*, int adjust) override { reloads.push_back(adjust); }
    void PageBlockCommand(CViewCutPage* page, UINT id) override { blockCommands.emplace_back(page, id); }
    bool ChooseImportFile(CWnd*, CString& path) override
    {
        // An empty importPath plays the user cancelling the file dialog.
        path = importPath.c_str();
        return !importPath.empty();
    }
    void ReloadSelfSelectedCodes() override { ++codeMapLoads; }
    bool RunChangePasswordDialog(CWnd*, PasswordAccountRecord* record) override
    {
        // The user is noted before the answer is decided, so a cancelled dialog still shows what
        // it was handed.
        userHanded.assign(record->user, strnlen(record->user, sizeof record->user));
        if (!passwordAnswer)
            return false;
        // The whole record is wiped before it is filled, so a user, old password or new password
        // found in the request can come only from these lines and not from what the frame put in.
        std::memset(record, 0, sizeof(*record));
        std::memcpy(record->user, "trader01", 8);
        std::memset(record->oldPassword, 'o', 64);  // a full field has no terminator
        std::memcpy(record->newPassword, "scrambled-new", 13);
        return true;
    }
    CWnd* GetTickerWindow() override { return ticker; }
    bool UpdatePageCommand(CViewCutPage*, CCmdUI* ui) override
    {
        // True means that the page has settled this entry and the frame's own rule must leave it
        // alone. The text "page" makes it visible if the frame overwrites it afterwards.
        if (ui->m_nID != pageSettles)
            return false;
        ui->SetText("page");
        return true;
    }
    bool IsMainFrameBarVisible(UINT id) override { return id == shownBar; }
    UINT pageSettles = 0, shownBar = 0;
    std::string userHanded;
    bool passwordAnswer = false;
    CWnd* ticker = nullptr;
    DWORD viewFlags = 0;
    bool periodAnswer = false;
    int periodDialogs = 0, codeMapLoads = 0;
    std::string importPath;
    std::vector<std::string> texts;
    std::vector<std::pair<CViewCutPage*, StockEntry*>> techOpened;
    std::vector<UINT> multiExRights;
    std::vector<int> reloads;
    std::vector<std::pair<CViewCutPage*, UINT>> blockCommands;
};

// The technical-analysis and report pages' frames, found by page type.
class PageFrames : public FrameDragServices {
public:
    CZqChildFrame* FindPageFrame(int type) override
    {
        // The type asked for is noted even when found is null, so a test can tell a search that
        // failed from a search that was never made.
        types.push_back(type);
        return found;
    }
    int GetChartKind(CViewCutPage*) override { return chartKind; }
    CZqChildFrame* found = nullptr;
    int chartKind = 0;
    std::vector<int> types;
};

// The setting of a command test: recording services in place of the installed ones, and one active
// frame with one recording page. Both service sets are global, so the earlier ones are kept here
// and put back at the end.
struct CommandWorld {
    CommandWorld()
    {
        RegisterFixtureMarkets();
        // The services are replaced before the frame is made, so whatever the frame asks during
        // its creation already goes to the recorders.
        previousServices = ReplaceMainCommandServices(std::make_unique<RecordingServices>());
        previousFrames = ReplaceFrameDragServices(std::make_unique<PageFrames>());
        frame = MakeCommandFrame(page);
    }
    ~CommandWorld()
    {
        // The frames go first, while the recording services are still installed, so closing them
        // asks nothing of the earlier services. The ex-rights mode is static and would otherwise
        // carry over into the next test.
        for (CommandFrame* f : frames)
            f->DestroyWindow();
        ReplaceMainCommandServices(std::move(previousServices));
        ReplaceFrameDragServices(std::move(previousFrames));
        CZqChildFrame::SetExRightsMode(0);
    }
    CommandFrame* MakeCommandFrame(CommandPage*& outPage)
    {
        // Creates the frame under the main window, gives it a page and makes both active. The
        // frame goes into frames so that the destructor closes it. A second call makes its frame
        // the active MDI child, but the member frame still names the first one.
        auto* f = new CommandFrame;
        f->Create(NULL, "commands", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), World().main);
        outPage = new CommandPage;
        outPage->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), f, 0xE900, nullptr);
        f->SetMainCutPage(outPage, FALSE);
        f->SetActiveViewQuiet(outPage);
        World().main->MDIActivate(f);
        frames.push_back(f);
        return f;
    }
    void ShowStock(MarketType type, const char* code)
    {
        ChartOpenRequest request;
        request.stock.type = type;
        request.stock.SetCode(code);
        // The qualified name calls the base version directly, without virtual dispatch. Only the
        // stock is set here; tests that depend on the open type or the period build their own
        // request.
        page->CViewCutPage::SetOpenRequest(request);
    }
    // The casts hold only while the objects installed by the constructor are in place. A test that
    // replaced the services must not use these two accessors.
    RecordingServices& services() { return static_cast<RecordingServices&>(GetMainCommandServices()); }
    PageFrames& pageFrames() { return static_cast<PageFrames&>(GetFrameDragServices()); }
    std::unique_ptr<MainCommandServices> previousServices;
    std::unique_ptr<FrameDragServices> previousFrames;
    std::vector<CommandFrame*> frames;
    CommandFrame* frame = nullptr;
    CommandPage* page = nullptr;
};

}  // namespace

// Sends each command to the frame and compares what reached the page and what reached
// RunMenuCommandText. Both lists must match exactly, so an extra message fails as well as a
// missing one.
TEST(MainCommands, DispatchReachesThePageAsTheTableSays)
{
    CommandWorld world;
    const Seen kDelete{WM_KEYDOWN, VK_DELETE, 0};
    struct Case {
        UINT id;
        std::vector<Seen> page;
        std::vector<std::string> texts;
    };
    // Each row gives the command, the messages the page must get and the texts that must be run.
    // Commands such as 30097 do both: the WM_COMMAND is passed on and "130;768" is run. Others
    // turn into a key, as 30185 into VK_UP.
    const std::vector<Case> cases = {
        {30228, {}, {}},
        {30092, {kDelete}, {}},
        {30073, {kDelete}, {}},
        {30097, {{WM_COMMAND, 30097, 0}}, {"130;768"}},
        {30099, {{WM_COMMAND, 30099, 0}}, {"130;512"}},
        {30101, {{WM_COMMAND, 30101, 0}}, {"96;48"}},
        {30103, {{WM_COMMAND, 30103, 0}}, {"96;50"}},
        {30400, {{WM_COMMAND, 30400, 0}}, {}},
        {30338, {{WM_COMMAND, 30338, 0}}, {}},
        {30504, {{WM_COMMAND, 30504, 0}}, {}},
        {30016, {{WM_KEYDOWN, VK_TAB, 0}}, {}},
        {30191, {{0x465, 0x8000, 0}}, {}},
        {30224, {{WM_KEYDOWN, VK_F10, 0x1000}}, {}},
        {30225, {{WM_KEYDOWN, VK_RETURN, 0}}, {}},
        {30185, {{WM_KEYDOWN, VK_UP, 0}}, {}},
        {30186, {{WM_KEYDOWN, VK_DOWN, 0}}, {}},
        {30187, {{WM_KEYDOWN, VK_LEFT, 0}}, {}},
        {30188, {{WM_KEYDOWN, VK_RIGHT, 0}}, {}},
        {30189, {{WM_KEYDOWN, VK_PRIOR, 0}}, {}},
        {30190, {{WM_KEYDOWN, VK_NEXT, 0}}, {}},
    };
    for (const Case& c : cases) {
        // Both records are emptied before each command, since what one row leaves behind would
        // count against the next.
        world.page->seen.clear();
        world.services().texts.clear();
        world.frame->SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_EQ(world.page->seen, c.page) << c.id;
        EXPECT_EQ(world.services().texts, c.texts) << c.id;
    }
    for (UINT id : {30005u, 30010u, 30015u, 30017u, 30026u, 30027u, 30029u, 30034u, 30035u, 30087u, 30127u,
                    30322u, 30326u, 30332u}) {
        world.page->seen.clear();
        world.frame->SendMessage(WM_COMMAND, id, 0);
        EXPECT_TRUE(world.page->seen.empty()) << id << " does nothing";
    }
    // The texts are not cleared in the loop above, and the table's last row, 30190, left none. A
    // text found here would therefore come from one of the commands that must do nothing.
    EXPECT_TRUE(world.services().texts.empty());
}

// A period command ends as a VK_F8 key message, sent to the frame's own page or to the
// technical-analysis page. The view flags decide which, and for 30062 the dialog is asked first
// unless it is switched off.
TEST(MainCommands, PeriodsAskTheDialogAndFallBackToTheTechnicalPage)
{
    CommandWorld world;
    world.ShowStock(0x1101, "600000");
    RecordingServices& services = world.services();
    // With this flag set the page takes the period itself. periodAnswer is still false, so the
    // first 30062 asks the dialog, gets a cancel and stops there.
    services.viewFlags = 0x2;
    world.frame->SendMessage(WM_COMMAND, 30062, 0);
    EXPECT_EQ(services.periodDialogs, 1);
    EXPECT_TRUE(world.page->seen.empty()) << "a cancelled dialog sends nothing";
    SetMultiPeriodDialogOff(true);
    world.frame->SendMessage(WM_COMMAND, 30062, 0);
    SetMultiPeriodDialogOff(false);
    EXPECT_EQ(services.periodDialogs, 1) << "the drag code's own 30062 does not ask";
    // The key's lParam has the period in its high word and the low 16 bits of this registered
    // message in its low word. Registered messages lie between 0xC000 and 0xFFFF, so nothing is
    // lost. 30062 carries period 9 and 30057 carries 4, the id less 30053.
    const LPARAM low = ::RegisterWindowMessageA("VEL_PARENT_MSG") & 0xFFFF;
    ASSERT_EQ(world.page->seen.size(), 1u);
    EXPECT_EQ(world.page->seen[0], (Seen{WM_KEYDOWN, VK_F8, (9 << 16) | low}));

    // Without the multi-chart view flags the stock opens on the technical-analysis page.
    world.page->seen.clear();
    services.viewFlags = 0;
    CommandPage* techPage = nullptr;
    // A second frame plays the technical-analysis page. The command still goes to world.frame, so
    // the stock opening in techPage shows that the frame handed it over.
    CommandFrame* tech = world.MakeCommandFrame(techPage);
    world.pageFrames().found = tech;
    world.frame->SendMessage(WM_COMMAND, 30057, 0);
    // The frame is looked up once, with type -1. The stock is opened on its page before the key is
    // checked, and the first page must get nothing.
    EXPECT_EQ(world.pageFrames().types, std::vector<int>{-1});
    EXPECT_TRUE(world.page->seen.empty());
    ASSERT_EQ(services.techOpened.size(), 1u);
    EXPECT_EQ(services.techOpened[0].first, techPage);
    ASSERT_NE(services.techOpened[0].second, nullptr);
    EXPECT_EQ(services.techOpened[0].second->key.GetCode(), CString("600000"));
    ASSERT_EQ(techPage->seen.size(), 1u);
    EXPECT_EQ(techPage->seen[0], (Seen{WM_KEYDOWN, VK_F8, (4 << 16) | low}));
    world.pageFrames().found = nullptr;
    techPage->seen.clear();
    world.frame->SendMessage(WM_COMMAND, 30057, 0);
    EXPECT_TRUE(techPage->seen.empty() && world.page->seen.empty()) << "no page frame, nothing sent";
}

// The mode is kept in two places, the display flags and the data source's root flags, and the menu
// marks follow from it. The test checks after the commands that these places agree.
TEST(MainCommands, ExRightsModesSwitchFlagsAndChecks)
{
    CommandWorld world;
    world.ShowStock(0x1101, "600000");
    CPublicData* data = GetPublicData();
    auto state = [&] {
        // Reads both places together: bits 0x40000 and 0x80000 of the display flags, and bits
        // 0x20000 and 0x40000 of the root flags. Forward is (0x40000, 0x20000), backward is
        // (0xC0000, 0x40000) and none is (0, 0).
        return std::make_tuple(data->m_displayFlags[0] & 0xC0000u,
                               data->m_dataSource.TestRootFlags(0x20000 | 0x40000));
    };
    auto checks = [&] {
        std::vector<int> marks;
        for (UINT id : {30135u, 30136u, 30138u}) {
            CCmdUI ui;
            ui.m_nID = id;
            int mark = -1;
            // A local struct cannot use the lambda's variables, so it gets a pointer to mark. The
            // -1 stays if SetCheck is not called, which tells an entry left alone from one that
            // was unchecked.
            struct Probe : CCmdUI {
                int* out;
                void SetCheck(int c) override { *out = c; }
            } probe;
            probe.m_nID = id;
            probe.out = &mark;
            world.frame->OnUpdateMainCommand(&probe);
            marks.push_back(mark);
        }
        return marks;
    };
    using State = std::tuple<uint32_t, int32_t>;
    world.frame->SendMessage(WM_COMMAND, 30135, 0);
    EXPECT_EQ(state(), State(0x40000u, 0x20000));
    EXPECT_EQ(checks(), (std::vector<int>{1, 0, 0}));
    world.frame->SendMessage(WM_COMMAND, 30135, 0);
    EXPECT_EQ(state(), State(0u, 0)) << "forward twice is none";
    EXPECT_EQ(checks(), (std::vector<int>{0, 0, 1}));
    // 30139 steps through the modes: from none to forward, then backward, then none again. The
    // three sends below make one full round.
    world.frame->SendMessage(WM_COMMAND, 30139, 0);
    EXPECT_EQ(state(), State(0x40000u, 0x20000));
    world.frame->SendMessage(WM_COMMAND, 30139, 0);
    EXPECT_EQ(state(), State(0xC0000u, 0x40000));
    EXPECT_EQ(checks(), (std::vector<int>{0, 1, 0}));
    world.frame->SendMessage(WM_COMMAND, 30139, 0);
    EXPECT_EQ(state(), State(0u, 0));
    // One reload for each of the five commands: 1 when an adjusted mode results and 0 when none
    // does. Forward on, forward off and the round of three give 1, 0, 1, 1, 0.
    EXPECT_EQ(world.services().reloads, (std::vector<int>{1, 0, 1, 1, 0}));

    world.services().viewFlags = 0x1000000;
    world.frame->SendMessage(WM_COMMAND, 30136, 0);
    EXPECT_EQ(world.services().multiExRights, std::vector<UINT>{30136});
    EXPECT_EQ(state(), State(0u, 0)) << "a multi-chart page applies the mode itself";
}

// 30207 adds the page's stock to the self-selected block, or removes it if it is already there.
// The sequence is add 600001, add 600000, remove 600001, which leaves 600000 alone in the block.
TEST(MainCommands, SelfSelectedBlockTogglesInOneReplacement)
{
    CommandWorld world;
    world.ShowStock(0x1101, "600001");
    CPublicData* data = GetPublicData();
    // The public data is shared by the tests, so the name is kept and restored on the last line.
    const CString previousName = data->m_selfBlockName;
    data->m_selfBlockName.Empty();  // an empty name means the default block
    ASSERT_EQ(CZqChildFrame::GetSelfSelectedBlockName(), CString("自选板块"));
    // A copy, so it still names 600001 after ShowStock has put another stock on the page.
    const StockKey key = world.page->GetOpenRequest()->stock;
    // With a key and no list, ReadBlockFile answers whether the stock is in the block. With a list
    // and no key, as further down, it collects the members. The block must start without 600001,
    // or the first command would remove it.
    ASSERT_FALSE(data->ReadBlockFile(nullptr, "自选板块", TRUE, &key, nullptr, nullptr));
    world.frame->SendMessage(WM_COMMAND, 30207, 0);
    EXPECT_TRUE(data->ReadBlockFile(nullptr, "自选板块", TRUE, &key, nullptr, nullptr));
    world.ShowStock(0x1101, "600000");
    world.frame->SendMessage(WM_COMMAND, 30207, 0);
    world.ShowStock(0x1101, "600001");
    world.frame->SendMessage(WM_COMMAND, 30207, 0);
    EXPECT_FALSE(data->ReadBlockFile(nullptr, "自选板块", TRUE, &key, nullptr, nullptr));
    CPtrArray stocks;
    data->ReadBlockFile(&stocks, "自选板块", FALSE, nullptr, nullptr, nullptr);
    ASSERT_EQ(stocks.GetSize(), 1) << "only the removed stock left the block";
    EXPECT_EQ(static_cast<StockEntry*>(stocks[0])->key.GetCode(), CString("600000"));
    // The code map is reloaded after every change, by the two additions as well as the removal.
    EXPECT_EQ(world.services().codeMapLoads, 3);
    data->m_selfBlockName = previousName;
}

// 30273 copies both .bak files over the live ones, and only if both are there. The first run has
// no font copy, so even the colours, whose copy exists, must stay as they were.
TEST(MainCommands, TemplateRestoreReplacesBothOrTouchesNothing)
{
    CommandWorld world;
    const std::string folder = GetFolderPath(kFolderSetting).GetString();
    auto write = [](const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    write(folder + "ColorTempl.cfg", "live colours");
    write(folder + "FontTempl.cfg", "live fonts");
    write(folder + "ColorTempl.cfg.bak", "default colours");
    ::DeleteFileA((folder + "FontTempl.cfg.bak").c_str());
    world.frame->SendMessage(WM_COMMAND, 30273, 0);
    EXPECT_EQ(world.frame->boxes, std::vector<std::string>{"恢复默认设置失败."});
    EXPECT_EQ(read(folder + "ColorTempl.cfg"), "live colours") << "a missing copy touches nothing";
    write(folder + "FontTempl.cfg.bak", "default fonts");
    world.frame->SendMessage(WM_COMMAND, 30273, 0);
    EXPECT_EQ(world.frame->boxes.back(), "恢复默认设置成功,重新运行软件.");
    EXPECT_EQ(read(folder + "ColorTempl.cfg"), "default colours");
    EXPECT_EQ(read(folder + "FontTempl.cfg"), "default fonts");
    // The new content passes through a .new file beside the live one, and none may be left behind
    // after success.
    EXPECT_EQ(::GetFileAttributesA((folder + "FontTempl.cfg.new").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Follows the init folder through both outcomes: a connection that closes before the new data is
// filed, which brings the old files back, and a commit, after which a close must restore nothing.
TEST(MainCommands, ReinitialisationDeletesOnlyTheOwnInitFolder)
{
    CommandWorld world;
    const std::string initDat = GetFolderPath(kFolderInitDat).GetString();
    // The temporary stream is closed at the end of the statement, so no handle is open on the file
    // when the command moves it away.
    std::ofstream(initDat + "market.dat") << "old";
    const std::string spared = std::string(GetFolderPath(kFolderSetting).GetString()) + "keep.txt";
    std::ofstream(spared) << "keep";
    world.frame->SendMessage(WM_COMMAND, 30104, 0);
    EXPECT_EQ(::GetFileAttributesA((initDat + "market.dat").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(::GetFileAttributesA(spared.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_FALSE(world.frame->inits.empty());
    EXPECT_EQ(world.frame->inits[0], std::make_pair(2, 258));

    // The connection ends before the new initialisation is filed: the old files come back.
    std::ofstream(initDat + "partial.dat") << "new";
    // The close notice is handed straight to the frame, as a real connection would deliver it. The
    // restore has to bring market.dat back and also remove partial.dat, or old and half-received
    // files would be mixed in one folder.
    CommNotify closed{};
    closed.event = kCommClosed;
    world.frame->OnCommNotify(0, &closed);
    std::ifstream back(initDat + "market.dat", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), {}), "old");
    EXPECT_EQ(::GetFileAttributesA((initDat + "partial.dat").c_str()), INVALID_FILE_ATTRIBUTES);
    // The stream is closed before the next command, because an open handle on market.dat can keep
    // Windows from moving the file away again.
    back.close();

    // Filed: the old files are gone for good and a later close changes nothing.
    world.frame->SendMessage(WM_COMMAND, 30104, 0);
    std::ofstream(initDat + "fresh.dat") << "fresh";
    // Commit gives up the files set aside. The same close notice as before then finds nothing to
    // restore, so market.dat stays gone and fresh.dat stays.
    GetInitFolderAside().Commit();
    world.frame->OnCommNotify(0, &closed);
    EXPECT_EQ(::GetFileAttributesA((initDat + "market.dat").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(::GetFileAttributesA((initDat + "fresh.dat").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Checks some entries against the page's stock and open type, then takes the page away and goes
// through the whole command range.
TEST(MainCommands, UpdateRulesWithAndWithoutAPage)
{
    CommandWorld world;
    struct Probe : CCmdUI {
        // The -1 stays when a rule does not call Enable, so an entry left untouched does not pass
        // for a disabled one.
        int enabled = -1;
        std::string text;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
        void SetText(LPCSTR t) override { text = t; }
    };
    auto update = [&](UINT id) {
        Probe probe;
        probe.m_nID = id;
        world.frame->OnUpdateMainCommand(&probe);
        return probe;
    };
    auto stockShown = [&](MarketType type, int openType) {
        ChartOpenRequest request;
        request.openType = openType;
        request.stock.type = type;
        request.stock.SetCode("600000");
        world.page->CViewCutPage::SetOpenRequest(request);
    };
    // 30234 is enabled for 0x1101 but neither for 0x1100 nor for 0x2101, with the open type the
    // same each time. 30222 depends on the open type here: off for 144 and on for 96, with the
    // same stock.
    stockShown(0x1101, 105);
    EXPECT_EQ(update(30234).enabled, 1);
    stockShown(0x1100, 105);
    EXPECT_EQ(update(30234).enabled, 0);
    stockShown(0x2101, 105);
    EXPECT_EQ(update(30234).enabled, 0);
    stockShown(0x1101, 144);
    EXPECT_EQ(update(30222).enabled, 0);
    stockShown(0x1101, 96);
    EXPECT_EQ(update(30222).enabled, 1);
    EXPECT_EQ(update(30206).text, "全屏显示\tALT+ENTER");
    // Bit 0x100 of the first display flag word chooses between the two texts. It is cleared again
    // below because the flags are shared by the tests.
    GetPublicData()->m_displayFlags[0] |= 0x100;
    EXPECT_EQ(update(30206).text, "关闭全屏显示\tALT+ENTER");
    GetPublicData()->m_displayFlags[0] &= ~0x100u;
    EXPECT_EQ(update(30013).text, "自动换页");

    // The frame must let go of the page before the window is destroyed, both as main page and as
    // active view, or it would keep a pointer to a page that is gone.
    world.frame->SetMainCutPage(nullptr, TRUE);
    world.frame->SetActiveViewQuiet(nullptr);
    world.page->DestroyWindow();
    ASSERT_EQ(world.frame->GetActiveCutPage(), nullptr);
    // The commands that stay usable without a page. The others in the range must be disabled
    // explicitly: an entry that no rule touches would read -1 and fail the loop.
    const std::vector<UINT> twelve = {30007, 30104, 30135, 30136, 30138, 30208,
                                      30219, 30222, 30223, 30224, 30227, 30255};
    for (UINT id = 30004; id <= 30504; ++id) {
        if (id == 30206 || id == 30215)
            continue;
        const bool listed = std::find(twelve.begin(), twelve.end(), id) != twelve.end();
        EXPECT_EQ(update(id).enabled, listed ? 1 : 0) << id;
    }
}

// One command does two things: it asks the server for the pool and opens the block of that name at
// once, without waiting for the answer.
TEST(BlockCommands, SystemStockPoolRequestAndOpen)
{
    CommandWorld world;
    world.frame->SendMessage(WM_COMMAND, 27190, 0);
    ASSERT_EQ(world.frame->sent.size(), 1u);
    const auto& sent = world.frame->sent[0];
    EXPECT_EQ(sent.flags, 1u);
    EXPECT_EQ(sent.channel, 1);
    // The same 64 bytes as in the loopback test, taken here where the frame hands them over. The
    // command id 27190 stands at offset 4 and is also kept in m_nBlockCommand.
    std::vector<uint8_t> expected(64, 0);
    expected[0] = 0x08;
    expected[1] = 0x04;
    expected[2] = sent.bytes[2];
    const int32_t id = 27190;
    std::memcpy(&expected[4], &id, 4);
    expected[16] = 64;
    std::memcpy(&expected[24], "系统股票池", std::strlen("系统股票池"));
    EXPECT_EQ(sent.bytes, expected);
    ASSERT_EQ(world.frame->drags.size(), 1u);
    EXPECT_EQ(world.frame->drags[0], std::make_pair(4101, std::string("系统股票池")));
    EXPECT_EQ(world.frame->m_nBlockCommand, 27190);
}

TEST(BlockCommands, CommonBlocksAndPageRouting)
{
    CommandWorld world;
    const std::string folder = GetFolderPath(kFolderBlock).GetString();
    // Five names in the common section. Index 0 gives the first and 4 the fifth, while 6 lies past
    // the end and gives an empty name rather than a failure.
    std::ofstream(folder + "UsrDefblock.def") << "[常用板块]\r\n甲=1\r\n乙=1\r\n丙=1\r\n丁=1\r\n戊=1\r\n";
    world.ShowStock(0x1101, "600004");
    EXPECT_EQ(CZqChildFrame::GetCommonBlockName(0), CString("甲"));
    EXPECT_EQ(CZqChildFrame::GetCommonBlockName(4), CString("戊"));
    EXPECT_TRUE(CZqChildFrame::GetCommonBlockName(6).IsEmpty());
    world.frame->SendMessage(WM_COMMAND, 27331, 0);
    EXPECT_EQ(world.services().texts, std::vector<std::string>{"272;74"});
    // 26600 goes to the page's own block command with no search for another frame. The single
    // entry 26201 found in types after the next command shows this, since a search here would have
    // added one.
    world.frame->SendMessage(WM_COMMAND, 26600, 0);
    ASSERT_EQ(world.services().blockCommands.size(), 1u);
    EXPECT_EQ(world.services().blockCommands[0], std::make_pair(static_cast<CViewCutPage*>(world.page), 26600u));
    // 27221-27280 always go to the report page's frame.
    world.frame->SendMessage(WM_COMMAND, 27230, 0);
    EXPECT_EQ(world.pageFrames().types, std::vector<int>{26201});
    EXPECT_EQ(world.services().blockCommands.size(), 1u) << "no report page, nothing";
    world.frame->SendMessage(WM_COMMAND, 26227, 0);
    EXPECT_EQ(world.services().blockCommands.size(), 1u);
}

TEST(BlockCommands, AllMenuMessageOpensBlocksAndKeepsPoolsInTheirFolder)
{
    CommandWorld world;
    static const UINT message = ::RegisterWindowMessageA("VEL_ALL_MENU_MSG");
    // The message carries only a pointer to this record, so the record has to live until the call
    // returns. The lambda changes the text before each send.
    AllMenuMessageRecord record{0, ""};
    auto send = [&](UINT id, const char* text) {
        record.text = text;
        return AfxSendInProcess(world.frame->m_hWnd, message, id, reinterpret_cast<LPARAM>(&record));
    };
    // The answer is 1 only when something was opened. An empty name gives 0 and produces no drop.
    EXPECT_EQ(send(41300, ""), 0);
    EXPECT_TRUE(world.frame->drags.empty());
    EXPECT_EQ(send(41300, "板块A"), 1);
    ASSERT_EQ(world.frame->drags.size(), 1u);
    EXPECT_EQ(world.frame->drags[0], std::make_pair(4101, std::string("板块A")));
    // A page name must be a plain file name. The one with "..\" is refused before FindPageFrame is
    // called, while "a.page" gets as far as asking for type 28495 and fails only because found is
    // null.
    EXPECT_EQ(send(40625, "..\\a.page"), 0);
    EXPECT_TRUE(world.pageFrames().types.empty()) << "a path is refused before any page opens";
    EXPECT_EQ(send(40625, "a.page"), 0) << "no split frame";
    EXPECT_EQ(world.pageFrames().types, std::vector<int>{28495});
    // The same message not entered by a sender of this process changes nothing.
    record.text = "板块B";
    EXPECT_EQ(world.frame->SendMessage(message, 41300, reinterpret_cast<LPARAM>(&record)), 0);
    EXPECT_EQ(world.frame->drags.size(), 1u);
}

TEST(BlockImport, LinesAddOnlyKnownStocks)
{
    CommandWorld world;
    const std::string path = std::string(GetFolderPath(kFolderSetting).GetString()) + "import.txt";
    // 4353 is 0x1101. The first line is added. The second has no market, so it is skipped. In the
    // third the text after the code is ignored, and the fourth names a stock the fixture markets
    // do not have. Two stocks remain, in the order of the file.
    std::ofstream(path, std::ios::binary) << "4353 600000\r\n600001\r\n4353 600004 extra\r\n4353 999999\r\n";
    world.services().importPath = path;
    EXPECT_EQ(world.frame->ImportBlockFile(nullptr), 2);
    CPtrArray stocks;
    GetPublicData()->ReadBlockFile(&stocks, "自选股", FALSE, nullptr, nullptr, nullptr);
    ASSERT_EQ(stocks.GetSize(), 2);
    EXPECT_EQ(static_cast<StockEntry*>(stocks[0])->key.GetCode(), CString("600000"));
    EXPECT_EQ(static_cast<StockEntry*>(stocks[1])->key.GetCode(), CString("600004"));

    // Truncates the file to nothing. An empty file and a cancelled dialog both give 0 without a
    // message box; only a file that cannot be read gives -1 and the box.
    std::ofstream(path, std::ios::binary | std::ios::trunc).flush();
    EXPECT_EQ(world.frame->ImportBlockFile(nullptr), 0) << "an empty file changes nothing";
    EXPECT_TRUE(world.frame->boxes.empty());
    world.services().importPath = path + ".missing";
    EXPECT_EQ(world.frame->ImportBlockFile(nullptr), -1);
    EXPECT_EQ(world.frame->boxes, std::vector<std::string>{"导入板块失败, 请重试!"});
    world.services().importPath.clear();
    EXPECT_EQ(world.frame->ImportBlockFile(nullptr), 0) << "cancelled";
}

TEST(BlockImport, ParserBoundsFieldsAndSurvivesMutations)
{
    // The three lines are 13, 8 and 17 bytes, together the 38 passed. The second has no space and
    // yields no key. In the third 70000 - 65536 = 4464, so the type becomes 0x1170, and the
    // seven-digit code is cut to six.
    auto keys = ParseBlockImportText("4352 600000\r\n600000\r\n70000 1234567 x\r\n", 38);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].type, 0x1100);
    EXPECT_EQ(keys[0].GetCode(), CString("600000"));
    EXPECT_EQ(keys[1].type, static_cast<MarketType>(70000 & 0xFFFF)) << "taken as 16 bits";
    EXPECT_EQ(keys[1].GetCode(), CString("123456")) << "at most six characters";

    // The fixed seed makes every run try the same 4000 texts, so a failure can be repeated.
    std::mt19937 random(109);
    const std::string seed = "4352 600000\r\n4608 000001 x\r\n\r\n 1\r\n";
    for (int round = 0; round < 4000; ++round) {
        std::string text = seed;
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // The position may be one past the end, which is valid for an insertion but not for
            // changing a character; hence the tests in the other two cases. The + 1 also keeps the
            // divisor above zero.
            const size_t at = random() % (text.size() + 1);
            switch (random() % 3) {
            case 0: text.insert(at, 1, static_cast<char>(random())); break;
            case 1: if (at < text.size()) text.erase(at, 1); break;
            default: if (at < text.size()) text[at] = static_cast<char>(random()); break;
            }
        }
        std::vector<char> exact(text.begin(), text.end());  // no terminator to read past
        const auto parsed = ParseBlockImportText(exact.data(), exact.size());
        // A market and its code are separated by a space, so there can be no more keys than spaces
        // in the text, whatever the edits did. The bound needs no second parser to compare with.
        size_t spaces = 0;
        for (char c : text)
            spaces += c == ' ';
        ASSERT_LE(parsed.size(), spaces) << "each stock needs a separating space";
        for (const StockKey& key : parsed)
            ASSERT_LE(key.GetCode().GetLength(), 6);
    }
}

// Runs the password command twice, first with a cancelled dialog and then with an accepted one,
// and compares the one packet sent.
TEST(MainCommands, PasswordChangeRequestBytes)
{
    CommandWorld world;
    CommConnection* quotes = GetCommDataManager().GetCommConnection(kChannelQuotes);
    ASSERT_NE(quotes, nullptr);
    std::memset(quotes->Info().userId, 0, sizeof quotes->Info().userId);
    std::strcpy(quotes->Info().userId, "demo-user");
    world.frame->SendMessage(WM_COMMAND, 30267, 0);
    EXPECT_TRUE(world.frame->sent.empty()) << "a cancelled dialog sends nothing";
    EXPECT_EQ(world.services().userHanded, "demo-user") << "the dialog starts with channel 1's user";
    // With the channel's user wiped, "trader01" in the packet can come only from the record the
    // dialog filled in.
    std::memset(quotes->Info().userId, 0, sizeof quotes->Info().userId);
    world.services().passwordAnswer = true;
    world.frame->SendMessage(WM_COMMAND, 30267, 0);
    ASSERT_EQ(world.frame->sent.size(), 1u);
    const auto& sent = world.frame->sent[0];
    EXPECT_EQ(sent.flags, 2u);
    EXPECT_EQ(sent.channel, 1);
    // The old password fills its 64 bytes from 84 to 147, right up to the new one at 148. A copy
    // that stopped for a terminator or added one would show up here. The requester id stands at
    // offset 4.
    std::vector<uint8_t> expected(228, 0);
    expected[0] = 0x0C;
    expected[1] = 0x01;
    expected[2] = sent.bytes[2];
    const uint32_t tag = world.frame->GetRequesterId();
    std::memcpy(&expected[4], &tag, 4);
    expected[16] = 25;
    std::memcpy(&expected[20], "trader01", 8);
    std::memset(&expected[84], 'o', 64);
    std::memcpy(&expected[148], "scrambled-new", 13);
    EXPECT_EQ(sent.bytes, expected);
}

TEST(MainCommands, TickerSwitchWritesTheProfile)
{
    CommandWorld world;
    // Plain STATIC windows take the place of the two bars. The status bar is recognised by its
    // control id 4099 under the main window, while the ticker is handed over by the services.
    CWnd status, ticker;
    ASSERT_TRUE(status.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, World().main->m_hWnd,
                                reinterpret_cast<HMENU>(4099)));
    ASSERT_TRUE(ticker.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, World().main->m_hWnd, NULL));
    world.services().ticker = &ticker;
    CWinApp* app = AfxGetApp();
    world.frame->SendMessage(WM_COMMAND, 30008, 0);
    EXPECT_EQ(ticker.GetStyle() & WS_VISIBLE, 0u);
    // The profile holds 0 for a hidden ticker and 5 for a shown one. The default of -1 tells an
    // entry that was never written from both.
    EXPECT_EQ(app->GetProfileInt("system", "滚动条是否显示", -1), 0);
    world.frame->SendMessage(WM_COMMAND, 30008, 0);
    EXPECT_NE(ticker.GetStyle() & WS_VISIBLE, 0u);
    EXPECT_EQ(app->GetProfileInt("system", "滚动条是否显示", -1), 5);
    world.frame->SendMessage(WM_COMMAND, 30009, 0);
    EXPECT_EQ(status.GetStyle() & WS_VISIBLE, 0u);
    // The services live as long as world, which is destroyed after the two local windows, so the
    // pointer is cleared before the ticker goes.
    world.services().ticker = nullptr;
    ticker.DestroyWindow();
    status.DestroyWindow();
}

// 41223 is filled from block.1 and 41224 from block.2. The empty block.1 must leave the popup's
// single entry as it was.
TEST(BlockMenus, MenuFilesFillPopupsAndKeepThePlaceholderWhenEmpty)
{
    CommandWorld world;
    const std::string block = GetFolderPath(kFolderBlock).GetString();
    std::ofstream(block + "block.1", std::ios::trunc).flush();
    std::ofstream(block + "block.2") << "[地域]\r\n北京=1\r\n上海=1\r\n";
    // Builds a fresh popup with one entry, fills in the CCmdUI as the menu update would, and reads
    // the items back before the menu is destroyed. The strings are copied, so the result outlives
    // the menu.
    auto update = [&](UINT id) {
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, id, "placeholder");
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_hMenu = menu;
        ui.m_nIndex = 0;
        world.frame->OnUpdateBlockMenus(&ui);
        std::vector<std::pair<UINT, std::string>> items;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            ::GetMenuStringA(menu, i, text, sizeof(text), MF_BYPOSITION);
            items.emplace_back(::GetMenuItemID(menu, i), text);
        }
        ::DestroyMenu(menu);
        return items;
    };
    using Items = std::vector<std::pair<UINT, std::string>>;
    EXPECT_EQ(update(41223), (Items{{41223, "placeholder"}}));
    // The first name takes over the placeholder's own id and the next ones count up from it.
    EXPECT_EQ(update(41224), (Items{{41224, "北京"}, {41225, "上海"}}));

    const std::string setting = GetFolderPath(kFolderSetting).GetString();
    std::ofstream(setting + "TechList.ini") << "[摆动指标]\r\nKDJ=随机指标\r\nRSI=\r\nWR=威廉指标\r\n";
    HMENU menu = ::CreatePopupMenu();
    // The return value is the number of entries added. RSI has no text and uses up no id, so WR is
    // found under 2 and not 3. The command 28775 finds no section in this file and gives 0.
    EXPECT_EQ(BuildIndicatorListMenu(menu, 28776), 2);
    char text[64] = {};
    ::GetMenuStringA(menu, 2, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ(text, "WR\t威廉指标") << "an empty value is skipped, ids stay dense";
    EXPECT_EQ(BuildIndicatorListMenu(menu, 28775), 0);
    ::DestroyMenu(menu);
}

namespace {

// Records what an update rule sets. Both numbers start at -1, so a rule that leaves an entry alone
// can be told from one that disables or unchecks it.
struct UpdateProbe : CCmdUI {
    int enabled = -1, checked = -1;
    std::string text;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
    void SetText(LPCSTR t) override { text = t; }
};

std::vector<std::pair<UINT, std::string>> MenuItems(HMENU menu)
{
    std::vector<std::pair<UINT, std::string>> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        ::GetMenuStringA(menu, i, text, sizeof(text), MF_BYPOSITION);
        const HMENU sub = ::GetSubMenu(menu, i);
        // A submenu has no command id of its own and is listed as 0xFFFFFFFF. A separator shows up
        // as id 0 with an empty text.
        items.emplace_back(sub != NULL ? 0xFFFFFFFFu : ::GetMenuItemID(menu, i), text);
    }
    return items;
}

}  // namespace

// Goes through the rules one input at a time: the chart kind with a fixed stock, then the market
// and open type, then the period, the page's state and the bars.
TEST(MainCommands, UpdateRulesByChartKindOpenTypeAndStock)
{
    CommandWorld world;
    auto update = [&](UINT id) {
        UpdateProbe probe;
        probe.m_nID = id;
        world.frame->OnUpdateMainCommand(&probe);
        return probe;
    };
    auto show = [&](MarketType type, int openType, int period = 0) {
        ChartOpenRequest request;
        request.openType = openType;
        request.subType = static_cast<uint16_t>(period);
        request.stock.type = type;
        request.stock.SetCode("600000");
        world.page->CViewCutPage::SetOpenRequest(request);
    };
    // {id, chart kind, enabled}
    const std::vector<std::tuple<UINT, int, int>> byKind = {
        {30147, 3, 1}, {30150, 4, 1}, {30157, 15, 1}, {30150, 5, 0}, {30147, 0, 0},
        {30292, 4, 1}, {30320, 5, 1}, {30300, 3, 0}, {30280, 3, 1}, {30280, 9, 1}, {30280, 15, 0},
        {30281, 5, 1}, {30281, 3, 0}, {30073, 4, 1}, {30134, 0, 0}, {30191, 5, 1}, {30084, 15, 0},
        {30223, 6, 0}, {30223, 9, 0}, {30223, 4, 1}, {30223, 3, 0}, {30248, 4, 1}, {30248, 5, 0},
    };
    show(0x1101, 105);
    for (const auto& [id, kind, enabled] : byKind) {
        // Only the chart kind changes between the rows. The same id can go both ways: 30280 is
        // enabled for kinds 3 and 9 and disabled for 15, and 30150 is enabled for 4 but not for 5.
        world.pageFrames().chartKind = kind;
        EXPECT_EQ(update(id).enabled, enabled) << id << " kind " << kind;
    }
    // Back to 0, so that the second table depends on the stock and open type alone.
    world.pageFrames().chartKind = 0;
    // {market word, open type, id, enabled}
    const std::vector<std::tuple<MarketType, int, UINT, int>> byStock = {
        {0x1101, 105, 30224, 1}, {0x1100, 105, 30224, 0}, {0x1201, 105, 30224, 1}, {0x4100, 105, 30224, 1},
        {0x1101, 144, 30224, 0}, {0x1401, 105, 30087, 0}, {0x2805, 105, 30284, 0}, {0x1101, 105, 30285, 1},
        {0x1101, 96, 30250, 1}, {0x1101, 131, 30250, 1}, {0x1101, 40, 30250, 1}, {0x1101, 41, 30250, 0},
        {0x1101, 164, 30250, 0}, {0x1101, 144, 30066, 0}, {0x1101, 105, 30067, 1},
    };
    for (const auto& [word, openType, id, enabled] : byStock) {
        // 30224 shows that no single input decides: it is on for 0x1101 with type 105, off for the
        // same stock with 144 and off for 0x1100, yet on for 0x4100, which has the same zero low
        // byte.
        show(word, openType);
        EXPECT_EQ(update(id).enabled, enabled) << id << " word " << std::hex << word << std::dec << " type " << openType;
    }
    // The period entries carry the radio mark of the pane host's period.
    show(0x1101, 105, 4);
    for (UINT id = 30054; id <= 30063; ++id)
        EXPECT_EQ(update(id).checked, id == 30057 ? 1 : 0) << id;
    EXPECT_EQ(update(30083).enabled, 1);
    show(0x1101, 105);
    world.page->CViewCutPage::SetOpenRequest(ChartOpenRequest{});
    EXPECT_EQ(update(30083).enabled, 0) << "no stock";
    // 30013's text follows the page's switching; the page's own update goes first.
    EXPECT_EQ(update(30013).text, "自动换页");
    // The text names what the command would do next, so it offers to stop while the switching is
    // on.
    world.page->autoSwitch = 1;
    EXPECT_EQ(update(30013).text, "停止自动换页");
    world.page->autoSwitch = 0;
    world.services().pageSettles = 30013;
    EXPECT_EQ(update(30013).text, "page");
    // Bars: the favourites bar's check from the main frame's side.
    world.services().shownBar = 30094;
    EXPECT_EQ(update(30094).checked, 1);
    EXPECT_EQ(update(30006).checked, 0);
    EXPECT_EQ(update(30012).checked, 1);
    uint32_t& display = GetPublicData()->m_displayFlags[0];
    // The reference points into the shared flags, so their value is kept and put back. Bit 0x80
    // clear offers to show the right-hand bar; set, it offers to hide it.
    const uint32_t before = display;
    display &= ~0x80u;
    EXPECT_EQ(update(30184).text, "显示右边信息栏");
    display |= 0x80;
    EXPECT_EQ(update(30184).text, "隐藏右边信息栏");
    display = before;
}

// The ticker's entry depends on two windows: its check mark follows the ticker's own visibility
// and its enabling follows the status bar's.
TEST(MainCommands, TickerAndStatusBarChecks)
{
    CommandWorld world;
    auto update = [&](UINT id) {
        UpdateProbe probe;
        probe.m_nID = id;
        world.frame->OnUpdateMainCommand(&probe);
        return probe;
    };
    EXPECT_EQ(update(30008).enabled, -1) << "without a status bar or ticker nothing is set";
    CWnd status, ticker;
    ASSERT_TRUE(status.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, World().main->m_hWnd,
                                reinterpret_cast<HMENU>(4099)));
    ASSERT_TRUE(ticker.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, World().main->m_hWnd, NULL));
    world.services().ticker = &ticker;
    EXPECT_EQ(update(30008).checked, 1);
    EXPECT_EQ(update(30008).enabled, 1);
    EXPECT_EQ(update(30009).checked, 1);
    // With the ticker hidden, 30008 loses its check but can still be chosen. Hiding the status bar
    // then disables it and also takes the check from 30009.
    ticker.ShowWindow(SW_HIDE);
    EXPECT_EQ(update(30008).checked, 0);
    EXPECT_EQ(update(30008).enabled, 1);
    status.ShowWindow(SW_HIDE);
    EXPECT_EQ(update(30008).enabled, 0);
    EXPECT_EQ(update(30009).checked, 0);
    world.services().ticker = nullptr;
    ticker.DestroyWindow();
    status.DestroyWindow();
}

TEST(MainCommands, StockMenuItemsRunAndRebuildTheirPopup)
{
    CommandWorld world;
    const std::string setting = GetFolderPath(kFolderSetting).GetString();
    std::ofstream(setting + "STockMenu.ini", std::ios::trunc)
        << "[新增菜单]\r\n1=组合,2,http://127.0.0.1/a.htm\r\n2=短,1\r\n3=私募,9,http://127.0.0.1/b.htm\r\n"
           "4=内参, 5 ,http://127.0.0.1/c.htm\r\n";
    // Entry 2 has only two fields and entry 3 has kind 9, so neither is run. Entry 4 counts
    // although its kind is written with spaces around it. That leaves entries 1 and 4.
    EXPECT_EQ(world.frame->RunUserStockMenuItems(), 2) << "kinds 1 to 5 with three fields only";
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 30334, "投资组合");
    ::AppendMenuA(menu, MF_STRING, 30335, "私募动态");
    UpdateProbe probe;
    probe.m_nID = 30334;
    probe.m_hMenu = menu;
    world.frame->OnUpdateMainCommand(&probe);
    using Items = std::vector<std::pair<UINT, std::string>>;
    // The popup is more generous than the run: entry 3 is listed in spite of its kind, and only
    // the one without an address is dropped. The ids follow the numbers in the file, 28952 plus
    // the number, so the gap at 28954 belongs to entry 2.
    EXPECT_EQ(MenuItems(menu), (Items{{0, "无"}, {0, ""}, {28953, "组合"}, {28955, "私募"}, {28956, "内参"}}));
    // The menu has changed length while it was being updated, so the count in the CCmdUI must
    // follow for the walk over its items to end in the right place.
    EXPECT_EQ(probe.m_nIndexMax, 5u);
    ::DestroyMenu(menu);
    std::remove((setting + "STockMenu.ini").c_str());
}

// The single system-block entry is replaced by submenus, one for each section of block.def. The
// Hong Kong part lists the categories of the registered markets.
TEST(BlockMenus, SystemBlocksReplaceTheirPlaceholderAndHongKongCategoriesList)
{
    CommandWorld world;
    const std::string block = GetFolderPath(kFolderBlock).GetString();
    std::ofstream(block + "block.def", std::ios::trunc) << "[行业]\r\n银行=1\r\n钢铁=1\r\n[概念]\r\n军工=1\r\n";
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 26263, "系统板块");
    UpdateProbe probe;
    probe.m_nID = 26263;
    probe.m_hMenu = menu;
    probe.m_nIndex = 0;
    world.frame->OnUpdateBlockCommand(&probe);
    const auto items = MenuItems(menu);
    ASSERT_FALSE(items.empty());
    for (const auto& item : items)
        EXPECT_NE(item.first, 26263u) << "the placeholder is gone";
    HMENU industry = NULL;
    // The section's submenu is searched for by its text, because the position among the new items
    // is not part of what is checked here.
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        ::GetMenuStringA(menu, i, text, sizeof(text), MF_BYPOSITION);
        if (std::string(text) == "行业")
            industry = ::GetSubMenu(menu, i);
    }
    ASSERT_NE(industry, (HMENU)NULL);
    using Items = std::vector<std::pair<UINT, std::string>>;
    EXPECT_EQ(MenuItems(industry), (Items{{26265, "银行"}, {26266, "钢铁"}}));
    ::DestroyMenu(menu);

    // Two markets with four categories in all, of which 0x2102 has no securities. The three that
    // have some must be appended in the order of registration.
    RegisterMarketInfo(BuildMarket(0x2100, 20070305,
        {{"主板", 0x2101, 1000, 0, {{"00001 ", "长和", "CH", 0}}}, {"空类", 0x2102, 1000, 0, {}},
         {"创业板", 0x2103, 1000, 0, {{"08001 ", "甲乙", "JY", 0}}}}));
    RegisterMarketInfo(BuildMarket(0x2200, 20070305, {{"指数", 0x2200, 1000, 0, {{"HSI   ", "恒生指数", "HSZS", 0}}}}));
    HMENU hk = ::CreatePopupMenu();
    EXPECT_EQ(AppendHongKongCategoryItems(hk), 3);
    const auto hkItems = MenuItems(hk);
    ASSERT_EQ(hkItems.size(), 3u);
    EXPECT_EQ(hkItems[0].second, "主板");
    EXPECT_EQ(hkItems[1].second, "创业板");
    EXPECT_EQ(hkItems[2].second, "指数") << "indexes are categories too; the empty one is left out";
    // The second argument is the low part of the category's word: 0x2101 gives 0x2100 and 1, and
    // 0x2200 gives 0x2200 and 0. It is not the position in the menu, where the index category
    // comes third.
    EXPECT_EQ(static_cast<int>(hkItems[0].first), kCategoryCommandOffset + GetCategoryCommandId(0x2100, 1));
    EXPECT_EQ(static_cast<int>(hkItems[2].first), kCategoryCommandOffset + GetCategoryCommandId(0x2200, 0));
    ::DestroyMenu(hk);
    // Registered markets are global, so they are taken out again for the tests that follow.
    RemoveMarketInfo(0x2100);
    RemoveMarketInfo(0x2200);
}

TEST(MainCommands, SelectStockHandsTheChosenSecurityToTheFrameAsADropAndOverlaysOnThePage)
{
    CommandWorld world;
    // The dialog gets its categories and securities through these services, so they must be
    // installed before the first command. They are removed at the end.
    InstallToolFrameServices();
    // The lambda returns the driver by value, so run and overlay each keep the state of their own
    // dialog. Current() is used below where the latest one is wanted.
    const auto select = [&](const std::string& code, UINT command = 30088) {
        return SelectStockDriver::During(code, [&] { world.frame->SendMessage(WM_COMMAND, command, 0); });
    };
    world.ShowStock(0x1101, "600000");
    const SelectStockDriver& run = select("000001");
    ASSERT_TRUE(run.seen) << "the dialog opened";
    ASSERT_TRUE(run.picked) << "the category's securities came from the frame";
    EXPECT_EQ(run.mode, kSelectStockSendToFrame);
    // The filter is the top hex digit of the page's market word: 0x1101 gives 0x1000 and, further
    // down, 0x4100 gives 0x4000. The chosen stock keeps its own type, 0x1201, and is not given the
    // page's.
    EXPECT_EQ(run.filter, 0x1000) << "the page's market group";
    ASSERT_EQ(world.frame->drags.size(), 1u);
    EXPECT_EQ(world.frame->drags[0], std::make_pair(0x1000, std::string()));
    EXPECT_EQ(world.frame->dragKeys[0].type, 0x1201);
    EXPECT_EQ(std::memcmp(world.frame->dragKeys[0].code, "000001", 6), 0);

    // Cancel hands nothing over; a futures page filters to its group, no stock to none.
    world.ShowStock(0x4100, "CU0703");
    // An empty code makes the driver cancel. The dialog must still have been seen, otherwise the
    // unchanged number of drops would prove nothing.
    ASSERT_TRUE(select("").seen);
    EXPECT_EQ(SelectStockDriver::Current().filter, 0x4000);
    EXPECT_EQ(world.frame->drags.size(), 1u) << "cancel: no drop";
    world.page->CViewCutPage::SetOpenRequest(ChartOpenRequest{});
    EXPECT_EQ(select("").filter, 0);

    // 30089 overlays the picked security on the active page with the page's drop message.
    world.page->seen.clear();
    const SelectStockDriver& overlay = select("600001", 30089);
    ASSERT_TRUE(overlay.picked);
    EXPECT_EQ(overlay.mode, kSelectStockOverlay);
    EXPECT_EQ(overlay.caption, "叠加股票");
    // The count is still the one from the first choice: an overlay goes to the page as a message
    // and makes no drop on the frame.
    EXPECT_EQ(world.frame->drags.size(), 1u);
    ASSERT_EQ(world.page->seen.size(), 1u);
    EXPECT_EQ(world.page->seen[0].message, kPageStockDropMessage);
    EXPECT_EQ(world.page->seen[0].wParam, 0x20000u);
    SetToolFrameServices(nullptr);
}

namespace {

std::vector<std::string> ListRows(HWND list)
{
    std::vector<std::string> rows;
    const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Reads the first two columns of each row into its own buffers and joins them with a
        // space, so a block of two stocks comes out as its name, a space and 2.
        char name[64] = {}, number[16] = {};
        LVITEMA item{};
        item.iSubItem = 0;
        item.pszText = name;
        item.cchTextMax = sizeof name;
        ::SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 1;
        item.pszText = number;
        item.cchTextMax = sizeof number;
        ::SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
        rows.push_back(std::string(name) + " " + number);
    }
    // Sorted so that callers do not depend on the order shown, and because std::includes needs a
    // sorted range.
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace

// 30208 and 30233 run the block dialog modally over the frame, each in its own mode; 30249
// the batch add and 30020 the block arithmetic.
TEST(MainCommands, AddToBlockCommandsOpenTheBlockDialogInTheirModes)
{
    CommandWorld world;
    ::CreateDirectoryA(GetFolderPath(kFolderBlock), nullptr);
    for (const auto& [command, caption] : {std::pair<UINT, std::string>{30208, "添加到板块..."}, {30233, "自定义板块"},
                                           {30249, "批量操作"}, {30020, "板块组合计算"}}) {
        std::string seen;
        HWND owner = NULL;
        // The command does not return until the dialog is closed, so the first function looks at
        // the open dialog and has to end it. The cancel is posted, not sent, so the dialog closes
        // only after the function has returned.
        ModalDriver::During(
            [&](HWND active) {
                char text[64] = {};
                ::GetWindowTextA(active, text, sizeof text);
                seen = text;
                owner = ::GetWindow(active, GW_OWNER);
                ::PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
                return true;
            },
            [&] { world.frame->SendMessage(WM_COMMAND, command, 0); });
        EXPECT_EQ(seen, caption) << command;
        // An owner shows that the dialog was opened over another window and is not a free
        // top-level one.
        EXPECT_NE(owner, HWND(NULL)) << command;
    }
}

// 27189 makes the one 系统选股 dialog; again while it is open it brings up the same one;
// after 关闭 the slot is clear and 27189 makes a new one.
TEST(MainCommands, ServerScreeningCommandKeepsOneDialog)
{
    CommandWorld world;
    // This dialog is modeless: the command returns while it stays open, so no ModalDriver is
    // needed to look at it.
    world.frame->SendMessage(WM_COMMAND, 27189, 0);
    OrnDlgSrvCondition* first = GetServerConditionDialog();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(::IsWindow(first->GetSafeHwnd()));
    char caption[32] = {};
    ::GetWindowTextA(first->GetSafeHwnd(), caption, sizeof caption);
    EXPECT_STREQ(caption, "系统选股");
    world.frame->SendMessage(WM_COMMAND, 27189, 0);
    // Compared by address: a second dialog would have another one while the first still exists.
    // After the close, first is not used again, and the slot is asked instead.
    EXPECT_EQ(GetServerConditionDialog(), first);
    ::SendMessageA(first->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(GetServerConditionDialog(), nullptr) << "关闭 clears the frame's slot";
    world.frame->SendMessage(WM_COMMAND, 27189, 0);
    ASSERT_NE(GetServerConditionDialog(), nullptr);
    EXPECT_TRUE(::IsWindow(GetServerConditionDialog()->GetSafeHwnd()));
    // Destroying the window directly must clear the slot just as the close button does. It also
    // leaves no dialog behind for later tests.
    GetServerConditionDialog()->DestroyWindow();
    EXPECT_EQ(GetServerConditionDialog(), nullptr);
}

// 30208's OK over the frame, which does not take the block: the block gets the page's stock.
TEST(MainCommands, AddToBlockOkAppendsTheActivePageStock)
{
    CommandWorld world;
    ::CreateDirectoryA(GetFolderPath(kFolderBlock), nullptr);
    ::DeleteFileA(GetBlockFilePath("自选板块"));
    world.ShowStock(0x1101, "600000");
    ModalDriver::During(
        [&](HWND active) {
            ::PostMessageA(active, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&] { world.frame->SendMessage(WM_COMMAND, 30208, 0); });
    // The block file was deleted before the command, so the whole content must be the one key that
    // OK appended.
    std::vector<StockKey> members;
    ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath("自选板块"), members));
    EXPECT_EQ(members, std::vector<StockKey>{FixtureKey(0x1101, "600000")});
    ::DeleteFileA(GetBlockFilePath("自选板块"));
}

// The page views' block dialog, installed with the frame's: modes 4 and 8, and its answer.
TEST(MainCommands, ThePagesBlockDialogRunsInTheirModes)
{
    CommandWorld world;
    ::CreateDirectoryA(GetFolderPath(kFolderBlock), nullptr);
    InstallBlockDialogServices();
    for (const auto& [mode, caption] : {std::pair<int, std::string>{4, "查看系统板块"}, {8, "自定义板块"}}) {
        std::string seen;
        // Starts at 0, which is not IDCANCEL, so the answer checked below must have come from the
        // dialog.
        int answer = 0;
        ModalDriver::During(
            [&](HWND active) {
                char text[64] = {};
                ::GetWindowTextA(active, text, sizeof text);
                seen = text;
                ::PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
                return true;
            },
            [&] { answer = RunAddToBlockDialog(world.page, mode); });
        EXPECT_EQ(seen, caption) << mode;
        EXPECT_EQ(answer, IDCANCEL) << mode;
    }
    // Both hooks set by InstallBlockDialogServices are global and are cleared again here.
    SetAddToBlockDialog(nullptr);
    SetBlockIncludeDialogMaker(nullptr);
}

// The window listing a stock's blocks is made once and then reused. Closing hides it, and the next
// use shows the same window with another stock's content.
TEST(MainCommands, BlocksOfTheStockOpenOnceForThePageStock)
{
    CommandWorld world;
    InstallBlockDialogServices();
    const std::string block = GetFolderPath(kFolderBlock).GetString();
    // 600000 is in both blocks and 600001 in the first only. The number in a row is the size of
    // the block, so the first shows 2 and the second 1 whichever stock is asked for.
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("所属甲"), {FixtureKey(0x1101, "600000"), FixtureKey(0x1101, "600001")}));
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("所属乙"), {FixtureKey(0x1101, "600000")}));

    world.ShowStock(0x1101, "600000");
    world.frame->SendMessage(WM_COMMAND, 30255, 0);
    const HWND dialog = FindThreadWindow(nullptr, "浦发银行(600000)所属板块");
    ASSERT_NE(dialog, HWND(NULL)) << "30255 opens the blocks of the page's stock";
    EXPECT_TRUE(::IsWindowVisible(dialog));
    std::vector<std::string> both = {"所属乙 1", "所属甲 2"};
    std::sort(both.begin(), both.end());
    std::vector<std::string> rows = ListRows(::GetDlgItem(dialog, 7062));
    // Other block files in the folder may hold the same stock, so the two rows must be among those
    // listed but need not be the only ones.
    EXPECT_TRUE(std::includes(rows.begin(), rows.end(), both.begin(), both.end())) << rows.size();

    // "关闭" hides it; the next use for another stock shows the same window with its blocks.
    ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindowVisible(dialog));
    world.ShowStock(0x1101, "600001");
    world.frame->SendMessage(WM_COMMAND, 30255, 0);
    char caption[64] = {};
    ::GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "邯郸钢铁(600001)所属板块");
    EXPECT_TRUE(::IsWindowVisible(dialog));
    rows = ListRows(::GetDlgItem(dialog, 7062));
    EXPECT_NE(std::find(rows.begin(), rows.end(), "所属甲 2"), rows.end());
    EXPECT_EQ(std::find(rows.begin(), rows.end(), "所属乙 1"), rows.end());

    // The hidden window would outlive the test, so the single dialogs are released before their
    // maker is cleared and the block files are deleted.
    ReleaseSingleDialogs();
    SetBlockIncludeDialogMaker(nullptr);
    ::DeleteFileA((block + "所属甲.blk").c_str());
    ::DeleteFileA((block + "所属乙.blk").c_str());
}

// The calculators of the tools menu: 30028 and 30269 run modally over the frame, 30025 opens the
// one stock calculator and raises it when it is already open.
TEST(MainCommands, CalculatorCommandsOpenTheirWindows)
{
    CommandWorld world;
    ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
    for (const auto& [command, caption] : {std::pair<UINT, std::string>{30028, "期货计算器"}, {30269, "浮动盈亏计算器"}}) {
        std::string seen;
        HWND owner = NULL;
        // These two calculators are modal, so each is examined and cancelled from inside the
        // command. The futures one also has to write its settings when it is cancelled, which is
        // checked after the loop.
        ModalDriver::During(
            [&](HWND active) {
                char text[64] = {};
                ::GetWindowTextA(active, text, sizeof text);
                seen = text;
                owner = ::GetWindow(active, GW_OWNER);
                ::PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
                return true;
            },
            [&] { world.frame->SendMessage(WM_COMMAND, command, 0); });
        EXPECT_EQ(seen, caption) << command;
        EXPECT_NE(owner, HWND(NULL)) << command;
    }
    EXPECT_NE(::GetFileAttributesA(GetFolderPath(kFolderSetting) + "FuturesCalc.ini"), INVALID_FILE_ATTRIBUTES)
        << "the calculator's settings are written when it closes";

    world.frame->SendMessage(WM_COMMAND, 30025, 0);
    CDlgInvestCalc* calculator = GetInvestCalc();
    ASSERT_NE(calculator, nullptr);
    EXPECT_TRUE(calculator->IsWindowVisible());
    char text[64] = {};
    ::GetWindowTextA(calculator->m_hWnd, text, sizeof text);
    EXPECT_STREQ(text, "股市计算器");
    // Sent again while the window is open, the command must keep the same object. Cancel then ends
    // it, and GetInvestCalc() gives null, not a pointer to a closed window.
    world.frame->SendMessage(WM_COMMAND, 30025, 0);
    EXPECT_EQ(GetInvestCalc(), calculator) << "one window, raised";
    calculator->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(GetInvestCalc(), nullptr);
}

// The small tools of the tools menu: 30144 (Ctrl+Alt+Shift+6) runs 更改图标 modally over the
// frame, 30201 opens the one broker window and shows it again, 29003 runs 用户反馈.
TEST(MainCommands, SmallToolCommandsOpenTheirWindows)
{
    CommandWorld world;
    for (const auto& [command, caption] : {std::pair<UINT, std::string>{30144, "更改图标"}, {29003, "用户反馈"}}) {
        std::string seen;
        // The caption is copied out while the dialog is open, because the window is gone by the
        // time the command returns and the check is made.
        ModalDriver::During(
            [&](HWND active) {
                char text[64] = {};
                ::GetWindowTextA(active, text, sizeof text);
                seen = text;
                ::PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
                return true;
            },
            [&] { world.frame->SendMessage(WM_COMMAND, command, 0); });
        EXPECT_EQ(seen, caption) << command;
    }
    world.frame->SendMessage(WM_COMMAND, 30201, 0);
    CDlgBrokerList* brokers = GetBrokerList();
    ASSERT_NE(brokers, nullptr);
    EXPECT_TRUE(brokers->IsWindowVisible());
    char text[64] = {};
    ::GetWindowTextA(brokers->m_hWnd, text, sizeof text);
    EXPECT_STREQ(text, "经纪信息");
    world.frame->SendMessage(WM_COMMAND, 30201, 0);
    EXPECT_EQ(GetBrokerList(), brokers) << "one window";
    // Closed with WM_CLOSE, as from the title bar. The single-window slot has to be cleared on
    // this way out too, or the next 30201 would find a window that is gone.
    brokers->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(GetBrokerList(), nullptr);
}

namespace {

// A K-line figure of the page's pane whose replay is recorded.
class ReplayedFigure : public CDrawTechKLine {
public:
    // Writes into the test's own list by reference, so that list has to outlive the figure.
    explicit ReplayedFigure(std::vector<std::string>& ops) : m_ops(ops) {}
    int GetReplayLast() const override { return 50; }
    int GetReplayFirst() const override { return m_position; }
    void BeginReplay() override { m_ops.push_back("begin"); }
    void EndReplay() override { m_ops.push_back("end"); }
    void ReplayStep(int count) override
    {
        m_ops.push_back("step " + std::to_string(count));
        // The position stays between 0 and 50, the figure's last bar. From 0 a step of 1 gives 1,
        // which the player shows as 1/50.
        m_position = std::max(0, std::min(50, m_position + count));
    }

private:
    std::vector<std::string>& m_ops;
    int m_position = 0;
};

}  // namespace

// 历史播放器 of the tools menu: over a K-line page the player drives the active pane's K-line
// figures; Esc ends their replay. Another chart kind opens nothing.
TEST(MainCommands, ReplayCommandPlaysTheActivePanesKLineFigures)
{
    CommandWorld world;
    std::vector<std::string> ops;
    auto* pane = new CCutBase(CRect(0, 0, 100, 100));
    // The player looks for K-line figures among the active pane's children, so one recording
    // figure is enough to see each call it makes.
    pane->children.Add(new ReplayedFigure(ops));
    world.page->activePane = pane;
    world.pageFrames().chartKind = 6;
    std::string caption, counter;
    ModalDriver::During(
        [&](HWND active) {
            char text[64] = {};
            ::GetWindowTextA(active, text, sizeof text);
            caption = text;
            ::SendMessageA(active, WM_COMMAND, MAKEWPARAM(kReplayForward, BN_CLICKED), 0);
            ::GetDlgItemTextA(active, kReplayCounter, text, sizeof text);
            counter = text;
            ::PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&] { world.frame->SendMessage(WM_COMMAND, 30280, 0); });
    EXPECT_EQ(caption, "历史播放器：");
    EXPECT_EQ(counter, "1/50");
    // The order matters: begin comes before the first step, and end comes exactly once, when the
    // dialog is cancelled.
    EXPECT_EQ(ops, (std::vector<std::string>{"begin", "step 1", "end"}));

    // For this kind nothing may open. A player would stay up here, since no driver is running to
    // close it. The three calls noted before must remain the only ones.
    world.pageFrames().chartKind = 15;
    world.frame->SendMessage(WM_COMMAND, 30280, 0);  // returns at once: no player
    EXPECT_EQ(ops.size(), 3u);
    world.pageFrames().chartKind = 0;
    // The page lives on until world is destroyed, so it has to drop its pointer before the pane is
    // deleted.
    world.page->activePane = nullptr;
    delete pane;
}
