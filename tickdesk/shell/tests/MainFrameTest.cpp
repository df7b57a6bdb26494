// The main frame made under the virtual display with a stub page frame as its active page.
#include <gtest/gtest.h>
#include <windows.h>
#include "OutsideSenderRun.h"
#include "RoadPump.h"
#include <cstring>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/bars/DockToolBar.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/File.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/TimedMessageBox.h"
#include "shared/skin/ZqDataTip.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/MarketCommands.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/settings/DataDownloadTempl.h"
#include "tickdesk/shell/BossKey.h"
#include "tickdesk/shell/DlgToolBarStatus.h"
#include "tickdesk/shell/DockBars.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/ToolBarEx.h"
#include "tickdesk/shell/MainFrmTopTitle.h"
#include "tickdesk/shell/Tickdesk.h"
#include "chartlib/quotepanels/OrderRequest.h"
#include "shared/market/DealcaseLibrary.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "tickdesk/shell/OrderKitBar.h"
#include "tickdesk/shell/ShellDialogueWindows.h"
#include "platform/classlib/tests/ThreadWindow.h"

namespace {

// A message box of this process: test programs run side by side on one desktop.
HWND FindOwnBox(const char* caption)
{
    // Passing the last box back in as the starting point continues the search behind it. A box
    // with the same caption from another process is therefore skipped rather than ending the
    // search with the wrong window.
    for (HWND box = ::FindWindowExA(NULL, NULL, "#32770", caption); box != NULL;
         box = ::FindWindowExA(NULL, box, "#32770", caption)) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(box, &pid);
        if (pid == ::GetCurrentProcessId())
            return box;
    }
    return NULL;
}

// Every message the frame relays to the page, and whether the relay answers with the
// page's result (else always 0).
struct RelayCase {
    const char* name;
    bool passesResult;
};
// Three tests walk this table. "VEL_DOWNLOADDATA_MSG" also depends on an entry in update.ini: the
// relay test passes with no entry there, and UpdateIniDateGatesTheDownloadMessage covers the
// dates.
const RelayCase kRelays[] = {
    {"VEL Comm Data", true},           {"VEL WINDOW DATA EXCHANGE", false}, {"Compile Data", true},
    {"Compile Drag Data", true},       {"DOWNLOAD_ZQ_MESSAGE", true},       {"VEL_GET_VELMAIN", true},
    {"ZQ_MENU_SELECT_MSG", true},      {"VEL_ALL_MENU_MSG", true},          {"VEL_DOWNLOADDATA_Other_MSG", false},
    {"VEL_ZiXun_Data_Request", false}, {"VEL_DOWNLOADDATA_MSG", true},
};

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DragStockInfo drag;  // the record of "Compile Drag Data", copied while it lives
};

// The page frame of the checks: records every registered message and command it gets.
class CStubPageFrame : public CZqChildFrame {
public:
    std::vector<Received> received;
    std::vector<UINT> commands;
    // The base of the stub's answers. The running count of received messages is added to it, so
    // the first answer is 0x5151 and the fifth 0x5155, and a result can be tied to one particular
    // delivery.
    static constexpr LRESULT kAnswer = 0x5150;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // RegisterWindowMessage hands out ids in this range, so the test catches registered
        // messages without knowing their names. They end here and do not reach the base class.
        if (message >= 0xC000 && message <= 0xFFFF) {
            Received r{message, wParam, lParam, {}};
            // Only this kind is read as a stock record. Other values of wParam may come with an
            // lParam that points to something smaller, such as the int of the relay test, and
            // copying a whole DragStockInfo from that would read past its end.
            if (message == ::RegisterWindowMessageA("Compile Drag Data") && wParam == static_cast<WPARAM>(kDragKindStock))
                std::memcpy(&r.drag, reinterpret_cast<const void*>(lParam), sizeof(DragStockInfo));
            // The record goes in before the answer is computed, so the count in the answer
            // includes this message.
            received.push_back(r);
            return kAnswer + static_cast<LRESULT>(received.size());
        }
        // Commands are only noted on the way; the base class still carries them out.
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override {}  // the test owns it

    // The forwarders' and the lock's ends, recorded.
    std::vector<std::string> calls;
    void Relogin() override { calls.push_back("relogin"); }
    void ReconnectAll() override { calls.push_back("reconnect"); }
    // The six values are summed, so 1 to 6 give "query 21". That shows they arrived but not in
    // which order. PassToPageSink writes its values side by side, so there 1, 2, 3, 4 give "1234"
    // and a swap would show.
    void QueryActivePage(WPARAM a, LPARAM b, LRESULT* pOut, WPARAM c, LPARAM d, WPARAM e, LPARAM f) override
    {
        calls.push_back("query " + std::to_string(a + b + c + d + e + f));
        *pOut = 77;
    }
    void PassToPageSink(WPARAM a, LPARAM b, WPARAM c, LPARAM d) override
    {
        calls.push_back("sink " + std::to_string(a) + std::to_string(b) + std::to_string(c) + std::to_string(d));
    }
    void ShowFrameMessage(LPCSTR text) override { calls.push_back(text); }
};

// A page view whose keys are recorded.
class CRecordingPage : public CViewCutPage {
public:
    std::vector<UINT> keys;
    UINT lastFlags = 0;
    // The 1 differs from the 0 that SendKeyToActiveView gives when it finds no view, so the test
    // can tell that the key got this far.
    int KeyDownDefault(UINT nChar, UINT, UINT nFlags) override
    {
        keys.push_back(nChar);
        lastFlags = nFlags;
        return 1;
    }
    // The view is a local variable of its test, so the end of its window must not delete the
    // object.
    void PostNcDestroy() override {}
};

UINT Msg(const char* name) { return ::RegisterWindowMessageA(name); }

using demo_road::Pump;

// Gives a child's window rectangle in the parent's client coordinates, so that the edges of
// neighbouring bars can be compared with each other and with the client area.
CRect ChildRect(CWnd* parent, HWND child)
{
    RECT rc = {};
    ::GetWindowRect(child, &rc);
    CRect r(rc);
    parent->ScreenToClient(&r);
    return r;
}

// Changes only the stored text of an option. Settings already taken over by the frame follow when
// ApplySystemOptions runs. A missing key fails the test, but the ASSERT leaves only this helper
// and the caller goes on.
void SetOption(int key, const char* value)
{
    OptionItem* option = GetPublicData()->FindOptionByKey(key);
    ASSERT_NE(option, nullptr) << key;
    option->value = value;
}

// An application object and its main frame on a program folder of their own.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder comes first because the paths built below with GetFolderPath depend on it.
        // The options follow before the frame, since the frame applies them while it is being
        // made.
        SetModuleFolder(folder.Path().c_str());
        SetProgramClosing(false);
        GetPublicData()->LoadDefaults();
        // With the question on, WM_CLOSE would open a modal box and the test would wait for an
        // answer. The test of that question switches it on for itself.
        SetOption(kOptionConfirmExit, "0");
        SetOption(kOptionBossKeyPrompt, "0");
        app = new CTickdeskApp;
        app->SetCurrentHandles(AfxGetModuleInstance());
        app->m_strUIStatePath = GetFolderPath(kFolderSetting) + "Pelto.UIstate";
        app->m_strProfileName = "Peltomark";
        frame = new CMainFrame;
        // If this fails, the test body is skipped but TearDown still runs, which is why TearDown
        // checks the frame and its window before destroying them.
        ASSERT_TRUE(frame->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        app->m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 800, 600);  // left hidden: showing a window costs seconds here
    }
    void TearDown() override
    {
        // The page goes before its parent frame. Destroying the frame first would take the page's
        // window along and leave only the object to be deleted.
        ClosePage();
        // A test that closed the frame itself has set the pointer to null. There is no delete here
        // because the frame object frees itself when its window ends.
        if (frame != nullptr && frame->m_hWnd != NULL)
            frame->DestroyWindow();
        app->m_pMainWnd = nullptr;
        delete app;
        SetModuleFolder("");
        SetProgramClosing(false);
        DropQuit();
    }
    // The main window's end posts the quit a program's loop ends on; left in the queue it
    // would end the next case's first message box at once.
    static void DropQuit()
    {
        MSG msg;
        // The filter takes out WM_QUIT alone, and the loop goes on until none is left.
        while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    // Makes a page, activates it and keeps it in the page member. A second call overwrites that
    // member, so a test wanting two pages must hold the first one itself, as the tab test does.
    CStubPageFrame* OpenPage(const char* name = nullptr)
    {
        page = new CStubPageFrame;
        if (name != nullptr) {
            // The name is set before the window is created. Without a name the page keeps its
            // default definition.
            PageDefinition definition;
            definition.name = name;
            page->SetPageDefinition(definition);
        }
        EXPECT_TRUE(page->Create(nullptr, "stub", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                 frame));
        // Activation is what makes GetActiveChildFrame return the stub. The relays and forwarders
        // look for their target there, so without it they would behave as if no page were open.
        frame->MDIActivate(page);
        EXPECT_EQ(GetActiveChildFrame(), page);
        return page;
    }
    // Copes with no page, with a page whose window is already gone, and with an open one. Clearing
    // the pointer lets TearDown call it again after a test has done so.
    void ClosePage()
    {
        if (page == nullptr)
            return;
        if (page->m_hWnd != NULL)
            page->DestroyWindow();
        delete page;
        page = nullptr;
    }
    // Sends a registered message by name through SendInProcess. The frame does not relay the
    // pointer-carrying ones when they come from another process, so the tests send them this way.
    LRESULT SendIn(const char* name, WPARAM wParam, LPARAM lParam)
    {
        return SendInProcess(frame->m_hWnd, Msg(name), wParam, lParam);
    }

    // Declared first and so destroyed last, after TearDown has destroyed the windows and taken the
    // module folder setting back.
    MarketTempFolder folder;
    CTickdeskApp* app = nullptr;
    CMainFrame* frame = nullptr;
    CStubPageFrame* page = nullptr;
};

}  // namespace

TEST_F(MainFrameTest, BarsComeInTheirOrderAroundThePages)
{
    char cls[32] = "";
    ::GetClassNameA(frame->m_hWnd, cls, sizeof(cls));
    EXPECT_STREQ(cls, "CZqMainFrame");
    EXPECT_EQ(::GetMenu(frame->m_hWnd), nullptr) << "the menu lives in the menu bar";
    EXPECT_EQ(frame->GetShellFlags(), kShellFlagsAtCreation);

    CMenuBar& menu = frame->GetMenuBar();
    ASSERT_NE(menu.m_hWnd, nullptr);
    ASSERT_EQ(menu.GetButtonCount(), 8);
    EXPECT_EQ(menu.GetButtonText(0), CString("行情(&Q)")) << "the quotes menu comes first";
    EXPECT_EQ(menu.GetButtonText(7), CString("帮助(&H)"));

    CToolBarEx* tools = GetMainToolBar();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetDlgCtrlID(), static_cast<int>(kMainToolBarId));
    ASSERT_EQ(tools->GetCount(), 7);
    EXPECT_EQ(tools->GetItemID(0), 30088u);
    // An id of 0 marks a separator, so the seven items are not all buttons.
    EXPECT_EQ(tools->GetItemID(3), 0u);
    EXPECT_EQ(tools->GetItemID(6), 30658u);
    EXPECT_EQ(tools->GetRecords().size(), 7u);  // customisable, with its default buttons

    CMainFrmTopTitle* title = frame->GetTopTitleBar();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetButtonFile(), CString("TopTitleButton.cfg"));
    EXPECT_EQ(title->GetDlgCtrlID(), static_cast<int>(kTopTitleBarId));
    CMaindialogbar& html = frame->GetHtmlBar();
    EXPECT_EQ(html.GetDlgCtrlID(), static_cast<int>(kHtmlTopBarId));

    CDlgToolBarBase* status = LookupControlBar(&frame->GetBarMap(), kBarStatus);
    ASSERT_NE(status, nullptr);
    ASSERT_NE(GetMainStatusWindow(), nullptr);
    // The status window is a child of the status bar, not of the frame, so its position follows
    // from the bar's.
    EXPECT_EQ(::GetParent(GetMainStatusWindow()->m_hWnd), status->m_hWnd);
    EXPECT_EQ(GetMainStatusWindow()->GetDlgCtrlID(), static_cast<int>(kStatusWindowId));

    // Top to bottom: menu bar, tool bar, title bar, HTML bar, the pages, the status bar.
    RECT client = {};
    frame->GetClientRect(&client);
    const CRect rMenu = ChildRect(frame, menu.m_hWnd);
    const CRect rTools = ChildRect(frame, tools->m_hWnd);
    const CRect rTitle = ChildRect(frame, title->m_hWnd);
    const CRect rHtml = ChildRect(frame, html.m_hWnd);
    const CRect rPages = ChildRect(frame, frame->m_hWndMDIClient);
    const CRect rStatus = ChildRect(frame, status->m_hWnd);
    // From here each top edge must equal the bottom edge above it, so a gap or an overlap fails as
    // well as a wrong order. The height checks keep an empty menu bar or tool bar from passing
    // unnoticed.
    EXPECT_EQ(rMenu.top, 0);
    EXPECT_GT(rMenu.Height(), 0);
    EXPECT_EQ(rTools.top, rMenu.bottom);
    EXPECT_GT(rTools.Height(), 0);
    EXPECT_EQ(rTitle.top, rTools.bottom);
    EXPECT_EQ(rHtml.top, rTitle.bottom);
    EXPECT_EQ(rPages.top, rHtml.bottom);
    EXPECT_EQ(rPages.bottom, rStatus.top);
    EXPECT_EQ(rStatus.bottom, client.bottom);
    // The status window keeps its bar at the height of its font's characters + 14.
    CClientDC dc(frame);
    // The text must be measured with the status window's own font. The previous font goes back
    // before the device context is released.
    CFont* old = dc.SelectObject(GetPublicData()->FindFontItem(2001)->font);
    // The character takes two bytes in the program's code page, hence the length of 2. Only the
    // height is used, so a text height of 16 would mean a bar of 30.
    const int charHeight = dc.GetTextExtent("播", 2).cy;
    dc.SelectObject(old);
    EXPECT_EQ(rStatus.Height(), charHeight + 14);
    EXPECT_EQ(rMenu.Width(), client.right);
}

// The frame from SetUp is destroyed and a second one made, because the setting has to be in the
// file before the menu bar is created.
TEST_F(MainFrameTest, MenuBarHiddenWhenFilterMenuSaysSo)
{
    frame->DestroyWindow();
    ::WritePrivateProfileStringA("选项", "是否显示菜单条", "1",
                                 GetFolderPath(kFolderSetting) + "FilterMenu.cfg");
    // The old object freed itself with its window, so the pointer is simply replaced. The
    // application's main window pointer must follow, or it would still name the old frame.
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    app->m_pMainWnd = frame;
    // This looks at the bar's own style bit. IsWindowVisible would prove nothing here, as it is
    // false for any child of a frame that is itself hidden.
    EXPECT_FALSE(frame->GetMenuBar().GetStyle() & WS_VISIBLE);
}

TEST_F(MainFrameTest, OnlyTheResourceTitleChangesTheCaption)
{
    char text[64] = "";
    // SetWindowText sends WM_SETTEXT with a wParam of 0, which the frame ignores. The same message
    // with 12 in wParam, sent below, does change the caption.
    frame->SetWindowText("other");
    ::GetWindowTextA(frame->m_hWnd, text, sizeof(text));
    EXPECT_STREQ(text, "Peltomark");
    frame->SendMessage(WM_SETTEXT, 12, reinterpret_cast<LPARAM>("twelve"));
    ::GetWindowTextA(frame->m_hWnd, text, sizeof(text));
    EXPECT_STREQ(text, "twelve");
}

TEST_F(MainFrameTest, CompileDataZeroAnswersTheSharedObjectsWithoutAPage)
{
    SharedFormulaObjects* saved = GetPublicData()->m_pSharedFormulaObjects;
    // Only the address matters: it is compared with the answer, and the test never reads it as the
    // shared objects. The real pointer is put back at the end because the public data outlives
    // this test.
    alignas(8) static char marker[8];
    GetPublicData()->m_pSharedFormulaObjects = reinterpret_cast<SharedFormulaObjects*>(marker);
    EXPECT_EQ(GetActiveChildFrame(), nullptr);
    EXPECT_EQ(SendIn("Compile Data", 0, 0), reinterpret_cast<LRESULT>(marker));
    OpenPage();
    page->received.clear();  // the first page frame of the process asks for its start-up
    // The lParam of 77 shows that only wParam decides whether the frame answers by itself.
    EXPECT_EQ(SendIn("Compile Data", 0, 77), reinterpret_cast<LRESULT>(marker));
    EXPECT_TRUE(page->received.empty()) << "wParam 0 is answered by the frame itself";
    GetPublicData()->m_pSharedFormulaObjects = saved;
}

TEST_F(MainFrameTest, RelaysReachThePageUnchangedAndReturnItsAnswer)
{
    // Without a page every name answers 0, even those that would pass a page's result on.
    for (const RelayCase& c : kRelays)
        EXPECT_EQ(SendIn(c.name, 3, 4), 0) << c.name << ": no page, nothing relayed";
    OpenPage();
    int value = 0;
    for (const RelayCase& c : kRelays) {
        SCOPED_TRACE(c.name);
        const size_t before = page->received.size();
        const LPARAM lParam = reinterpret_cast<LPARAM>(&value);
        // The wParam avoids the values the frame handles itself: 0 for "Compile Data" and 3344 for
        // "Compile Drag Data". The lParam is a real address, which must come through as the same
        // pointer.
        const LRESULT result = SendIn(c.name, 0x77, lParam);
        ASSERT_EQ(page->received.size(), before + 1);
        const Received& r = page->received.back();
        EXPECT_EQ(r.message, Msg(c.name));
        EXPECT_EQ(r.wParam, 0x77u);
        EXPECT_EQ(r.lParam, lParam);
        // The count is read after the delivery, so it matches the one the stub used in its answer.
        // Names that do not pass a result on must give 0 although the stub answered.
        EXPECT_EQ(result, c.passesResult ? CStubPageFrame::kAnswer + static_cast<LRESULT>(page->received.size()) : 0);
    }
}

TEST_F(MainFrameTest, CompileUpdateDataGoesToEveryOtherFrame)
{
    // The message goes to the frames other than the main one, so without a page there is no
    // receiver and the result stays 0.
    EXPECT_EQ(SendIn("Compile Update Data", 1, 2), 0) << "only the main frame: nothing sent";
    OpenPage();
    const LRESULT result = SendIn("Compile Update Data", 5, 6);
    ASSERT_EQ(page->received.size(), 1u);
    EXPECT_EQ(page->received[0].message, Msg("Compile Update Data"));
    EXPECT_EQ(page->received[0].wParam, 5u);
    EXPECT_EQ(result, CStubPageFrame::kAnswer + 1);
}

TEST_F(MainFrameTest, PointerMessagesFromAnotherProcessAreNotActedOn)
{
    OpenPage();
    page->received.clear();  // the first page frame of the process asks for its start-up
    std::string names;
    for (const RelayCase& c : kRelays)
        names += std::string(" \"") + c.name + "\"";
    names += " \"Compile Update Data\" \"BCGM_ONCHANGE_ACTIVE_TAB\"";
    // The outside program's sends are handled on this thread, so Pump is passed along to keep
    // messages moving while the program runs. Otherwise both sides would wait for each other.
    const DWORD exitCode = RunOutsideSender(frame->m_hWnd, names, Pump);
    EXPECT_EQ(exitCode, 0u) << "every send was answered";
    // Only names whose handlers read nothing through lParam may pass (the table's marks).
    size_t marked = 0;
    for (const RelayCase& c : kRelays)
        marked += NeedsThisProcess(Msg(c.name)) ? 1 : 0;
    // At least 8 of the 11 names must be marked. If the marks were lost, NeedsThisProcess would be
    // false throughout and the loop below would pass without checking anything.
    EXPECT_GE(marked, 8u);
    // Only what the sender sent (its wParam 0x4321) counts: the program's own notices may reach
    // the page meanwhile (the first page's start-up, a channel's timer).
    for (const Received& r : page->received) {
        if (r.wParam != 0x4321)
            continue;
        // Registered messages and clipboard formats share one name table in Windows, so this call
        // turns the id back into a readable name for the failure text.
        char name[128] = "";
        ::GetClipboardFormatNameA(r.message, name, sizeof name);
        EXPECT_FALSE(NeedsThisProcess(r.message))
            << std::hex << r.message << " \"" << name << "\" wParam " << r.wParam << " reached the page from outside";
    }
}

TEST_F(MainFrameTest, UpdateIniDateGatesTheDownloadMessage)
{
    OpenPage();
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    // Year, month and day become one number that sorts like the calendar: year 2007, month 3, day
    // 5 give 20070000 + 300 + 5 = 20070305.
    const int today = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
    const CString file = GetFolderPath(kFolderSetting) + "update.ini";
    struct Case {
        const char* stored;  // null: no entry
        int offset;          // days from today (only for dates)
        bool relayed;
    } cases[] = {
        {nullptr, 0, true}, {"0", 0, true}, {"-1", 0, true}, {"date", 0, true}, {"date", -1, true},
        {"date", 10000, false},  // a year ahead
        {"date", 1, false},
    };
    for (const Case& c : cases) {
        // A null entry becomes an empty text only for the trace. The write below still passes
        // null, which removes the key from the file.
        std::string value = c.stored != nullptr ? c.stored : "";
        if (value == "date")
            value = std::to_string(today + c.offset);  // numbers compare as yyyymmdd
        SCOPED_TRACE(value);
        ::WritePrivateProfileStringA("更新设置", "下次更新提示时间", c.stored != nullptr ? value.c_str() : nullptr, file);
        const size_t before = page->received.size();
        const LRESULT result = SendIn("VEL_DOWNLOADDATA_MSG", 8, 9);
        EXPECT_EQ(page->received.size(), before + (c.relayed ? 1 : 0));
        // A message held back must answer 0. For a relayed one only the delivery is checked here.
        if (!c.relayed) {
            EXPECT_EQ(result, 0);
        }
    }
}

TEST_F(MainFrameTest, ShowStockMessageLooksUpTheHexDigits)
{
    // The wParam 0x1 is written as hex digits and filled up to six places, "000001", which is the
    // code of the only stock in this market. The lookup then gives its type 0x1201 as well.
    RegisterMarketInfo(BuildMarket(0x1200, 20070305, {{"A股", 0x1201, 1000, 0, {{"000001", "平安银行", "PAYH", 0}}}}));
    OpenPage();
    EXPECT_EQ(frame->SendMessage(kShowStockMessage, 0x1, 0), 0);
    // The registered name must lead to the same lookup as the plain message sent before it, so the
    // page gets two equal records.
    EXPECT_EQ(SendIn("WM_USER+6", 0x1, 0), 0);
    ASSERT_EQ(page->received.size(), 2u);
    for (const Received& r : page->received) {
        EXPECT_EQ(r.message, Msg("Compile Drag Data"));
        EXPECT_EQ(r.wParam, static_cast<WPARAM>(kDragKindStock));
        EXPECT_EQ(r.drag.firstWord, kDragKindStock);
        // Exactly six characters are compared, so the check does not depend on a terminator in the
        // code field.
        EXPECT_EQ(std::string(r.drag.key.code, 6), "000001");
        EXPECT_EQ(r.drag.key.type, 0x1201);
    }
    // The market is registered for the whole process, and a later test would otherwise still find
    // it.
    RemoveMarketInfo(0x1200);
}

TEST(BossKey, ComesFromTheHotKeyOption)
{
    // The low word of the option is the key, the word above it the modifiers: 1 for Shift, 2 for
    // Ctrl, 4 for Alt. Thus 131194 = 2 * 65536 + 122 is Ctrl+F11. Windows numbers these
    // differently (MOD_ALT is 1, MOD_SHIFT is 4), so the bits cannot be passed on as they are.
    // Ctrl is added to a bare F11, while a bare 'Z' stays without modifiers.
    struct Case {
        int value;
        UINT modifiers;
        UINT key;
    } cases[] = {
        {122, MOD_CONTROL, VK_F11},                      // F11 alone becomes Ctrl+F11
        {(1 << 16) | 122, MOD_SHIFT, VK_F11},            // Shift+F11
        {131194, MOD_CONTROL, VK_F11},                   // the default option value
        {(4 << 16) | 'Q', MOD_ALT, 'Q'},
        {(7 << 16) | 'B', MOD_ALT | MOD_CONTROL | MOD_SHIFT, 'B'},
        {'Z', 0, 'Z'},
    };
    for (const Case& c : cases) {
        const BossKey key = BossKeyFromOption(c.value);
        EXPECT_EQ(key.modifiers, c.modifiers) << c.value;
        EXPECT_EQ(key.virtualKey, c.key) << c.value;
    }
    EXPECT_EQ(DefaultBossKey().modifiers, static_cast<UINT>(MOD_CONTROL));
    EXPECT_EQ(DefaultBossKey().virtualKey, static_cast<UINT>(VK_F11));
}

TEST_F(MainFrameTest, HotKeyOptionsGiveTheDataTipItsLinesAndDelay)
{
    // The frame applied the default options when it was made.
    EXPECT_EQ(GetDataTipMaxLines(), 10);
    EXPECT_EQ(GetDataTipDelay(), 800);
    SetOption(kOptionTipMaxLines, "5");
    SetOption(kOptionTipDelay, "0");
    // Changing the option values is not enough; the data tip gets its lines and delay in this
    // call.
    frame->ApplySystemOptions();
    EXPECT_EQ(GetDataTipMaxLines(), 5);
    EXPECT_EQ(GetDataTipDelay(), 800);  // a zero delay keeps the one in use
    SetOption(kOptionTipDelay, "300");
    frame->ApplySystemOptions();
    EXPECT_EQ(GetDataTipDelay(), 300);
}

TEST_F(MainFrameTest, BossKeyHidesAndRestoresNotTopMost)
{
    // The frame must be on screen first, or hiding it could not be told from its state after
    // SetUp.
    frame->ShowWindow(SW_SHOWNORMAL);
    ASSERT_TRUE(frame->IsWindowVisible());
    frame->SendMessage(WM_HOTKEY, 12345, 0);
    EXPECT_TRUE(frame->IsWindowVisible()) << "another hot key does nothing";
    frame->SendMessage(WM_HOTKEY, kBossHotKeyId, 0);
    EXPECT_FALSE(frame->IsWindowVisible());
    frame->SendMessage(WM_HOTKEY, kBossHotKeyId, 0);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_FALSE(frame->GetExStyle() & WS_EX_TOPMOST);
}

TEST_F(MainFrameTest, KeysBeforeTheAccelerators)
{
    // PreTranslateMessage is called directly with a message that was never posted, so the modifier
    // keys have to come from the thread's keyboard state. It starts all zero so that nothing
    // counts as held.
    BYTE keys[256] = {};
    ::SetKeyboardState(keys);
    MSG msg = {frame->m_hWnd, WM_KEYDOWN, VK_F10, 0};
    EXPECT_TRUE(frame->PreTranslateMessage(&msg)) << "F10 without a page is swallowed";
    msg.wParam = 'A';
    EXPECT_FALSE(frame->PreTranslateMessage(&msg));

    OpenPage();
    // The high bit, 0x80, marks a key as down.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    msg.wParam = VK_F10;
    // A reference to the live flags, so the change made by the page can be seen here. The XOR
    // below leaves only the bits that turned, whichever way the switch stood before.
    uint32_t& options = GetPublicData()->m_displayFlags[0];
    const uint32_t before = options;
    EXPECT_TRUE(frame->PreTranslateMessage(&msg)) << "Ctrl+F10 goes to the accelerators";
    // The flag is looked at only after the waiting messages have been handled.
    Pump();
    // Context help reaches the page frame, whose quick-help switch turns.
    EXPECT_EQ((options ^ before) & 0x10000000u, 0x10000000u) << "context help is passed to the page";
    options = before;

    // Ctrl is still down from above, so this completes the three modifiers.
    keys[VK_MENU] = 0x80;
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    msg.wParam = VK_BACK;
    EXPECT_TRUE(frame->PreTranslateMessage(&msg)) << "Ctrl+Alt+Shift+Backspace is swallowed";
    // The keyboard state belongs to the thread, not to the test, so held keys would carry over
    // into later tests.
    std::memset(keys, 0, sizeof(keys));
    ::SetKeyboardState(keys);
}

TEST_F(MainFrameTest, DrawingToolsFloatAtTheTopRightAndToggle)
{
    // The bar does not exist until the first toggle. The second one only hides it, so the pointer
    // can still be used afterwards.
    EXPECT_EQ(frame->GetDrawingToolBar(), nullptr);
    frame->ToggleDrawingToolBar();
    CDockToolBar* bar = frame->GetDrawingToolBar();
    ASSERT_NE(bar, nullptr);
    // True although the main frame is hidden, which a bar placed inside the frame could not be.
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_TRUE(bar->IsFloating());
    EXPECT_EQ(bar->GetButtonCount(), 22);
    RECT frameRect = {};
    RECT barRect = {};
    frame->GetWindowRect(&frameRect);
    bar->GetWindowRect(&barRect);
    // The frame is 800 wide and starts at 0, so the bar is expected from 600 to 655 across and
    // from 50 to 275 down.
    EXPECT_EQ(barRect.left, frameRect.right - 200);
    EXPECT_EQ(barRect.top, frameRect.top + 50);
    EXPECT_EQ(barRect.right - barRect.left, 55);
    EXPECT_EQ(barRect.bottom - barRect.top, 225);
    EXPECT_FALSE(frame->GetDockLayout().IsDocked(bar));
    frame->ToggleDrawingToolBar();
    EXPECT_FALSE(bar->IsWindowVisible());
}

TEST_F(MainFrameTest, CloseAsksWhenTheOptionSaysSoAndNoKeepsTheProgram)
{
    SetOption(kOptionConfirmExit, "1");
    // Answers the question with No from a second thread, within a bounded wait.
    HANDLE hAnswer = ::CreateThread(
        NULL, 0,
        [](LPVOID) -> DWORD {
            // One hundred tries of 50 ms make about five seconds, less than the six seconds the
            // test waits for this thread.
            for (int i = 0; i < 100; ++i) {
                ::Sleep(50);
                HWND box = FindOwnBox("提示");
                if (box != NULL) {
                    ::PostMessageA(box, WM_COMMAND, IDNO, 0);
                    return 1;
                }
            }
            return 0;
        },
        NULL, 0, NULL);
    // This call does not return until the question is answered, as the box runs its own message
    // loop on this thread. The answer therefore has to come from the other thread, started
    // beforehand.
    frame->SendMessage(WM_CLOSE);
    ::WaitForSingleObject(hAnswer, 6000);
    // The thread ends with 1 only after finding and answering a box. With no box it ends with 0,
    // and a thread still running would report another value, so both cases fail the check below.
    DWORD answered = 0;
    ::GetExitCodeThread(hAnswer, &answered);
    ::CloseHandle(hAnswer);
    EXPECT_EQ(answered, 1u) << "the question was asked";
    EXPECT_TRUE(::IsWindow(frame->m_hWnd)) << "No keeps the program";
    EXPECT_FALSE(IsProgramClosing());
    SetOption(kOptionConfirmExit, "0");
}

TEST_F(MainFrameTest, CloseWritesTheDockingLayoutBeforeTheWindowGoes)
{
    const CString path = app->m_strUIStatePath;
    ::DeleteFileA(path);
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(frame->m_hWnd));
    // The null pointer also tells TearDown that there is no frame left to destroy.
    frame = nullptr;  // it freed itself
    app->m_pMainWnd = nullptr;
    ASSERT_NE(::GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(::GetFileAttributesA(path + ".tmp"), INVALID_FILE_ATTRIBUTES) << "no temporary file left";
    // The layout record: version, bar count, then per bar id, side, visibility, size.
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    DWORD version = 0, count = 0;
    ar >> version >> count;
    EXPECT_EQ(version, 1u);
    // The count leaves out the status bar. Only the first record is read on, up to its side.
    ASSERT_EQ(count, 4u) << "menu bar, tool bar, title bar, HTML bar";
    DWORD id = 0;
    // Starting at -1 keeps a value that was never read from looking like a side taken from the
    // file.
    LONG side = -1;
    ar >> id >> side;
    EXPECT_EQ(id, kMenuBarId);
    EXPECT_EQ(side, static_cast<LONG>(kBarSideTop));
}

TEST(TimedMessageBox, ClosesItselfAfterTheTimeout)
{
    MSG quit;  // an earlier case's main window left its quit, which would end the box at once
    while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    // A watchdog ends the box with Cancel should it never close itself.
    HANDLE hDone = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    HANDLE hWatch = ::CreateThread(
        NULL, 0,
        [](LPVOID done) -> DWORD {
            // The event ends the watch as soon as the box has closed. Only after six seconds
            // without it does the thread look for the box.
            if (::WaitForSingleObject(static_cast<HANDLE>(done), 6000) == WAIT_OBJECT_0)
                return 0;
            HWND box = FindOwnBox("计时");
            if (box != NULL)
                ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
            return 0;
        },
        hDone, 0, NULL);
    // The timeout is 1000 ms. The lower limit of 900 leaves room for the coarse tick count, and
    // the upper one of 5500 lies below the watchdog's 6000, so a box ended by the watchdog fails
    // the test.
    const DWORD start = ::GetTickCount();
    const int result = TimedMessageBox(MB_ICONQUESTION, "text", "计时", 1000, IDYES, "\n等待时间: %i 秒", NULL, nullptr);
    const DWORD elapsed = ::GetTickCount() - start;
    ::SetEvent(hDone);
    ::WaitForSingleObject(hWatch, 10000);
    ::CloseHandle(hWatch);
    ::CloseHandle(hDone);
    EXPECT_NE(result, 0);
    EXPECT_GE(elapsed, 900u) << "it stays up for the timeout";
    EXPECT_LT(elapsed, 5500u) << "it closed itself, not the watchdog";
}

TEST_F(MainFrameTest, CloseOtherWindowsSparesTheOneToKeep)
{
    OpenPage();
    auto* other = new CStubPageFrame;
    ASSERT_TRUE(other->Create(nullptr, "other", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                              frame));
    EXPECT_TRUE(frame->CloseOtherWindows(page));
    EXPECT_TRUE(::IsWindow(page->m_hWnd));
    EXPECT_FALSE(::IsWindow(other->m_hWnd)) << "the other page got WM_CLOSE";
    EXPECT_TRUE(::IsWindow(frame->m_hWnd));
    // The window is gone but the object is not, because the stub does not delete itself. The page
    // member covers only the first page, so this one is deleted here.
    delete other;
}

TEST_F(MainFrameTest, FramePaintLeavesTheBarsTheirOwnPainting)
{
    frame->ShowWindow(SW_SHOWNORMAL);
    // The paints due from showing the window are handled first. The invalidation below then marks
    // frame and children again without painting them at once.
    Pump();
    HWND menu = frame->GetMenuBar().m_hWnd;
    ::RedrawWindow(frame->m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ALLCHILDREN);
    ASSERT_TRUE(::GetUpdateRect(menu, NULL, FALSE));
    // Sent directly, the message reaches the frame's own handler alone. If that handler validated
    // the children too, their areas would never be drawn.
    frame->SendMessage(WM_PAINT);  // the frame's own paint only validates itself
    EXPECT_TRUE(::GetUpdateRect(menu, NULL, FALSE)) << "the menu bar still has its painting to do";
    EXPECT_TRUE(::GetUpdateRect(frame->m_hWndMDIClient, NULL, FALSE));
    Pump();
}

TEST_F(MainFrameTest, ForwardersReachTheActivePageWithTheirValues)
{
    // The start value of -1 makes the clearing to 0 visible.
    LRESULT out = -1;
    frame->ForwardToPageQuery(1, 2, &out, 3, 4, 5, 6);
    EXPECT_EQ(out, 0) << "no page: the answer is cleared";
    frame->ForwardToPageRelogin();  // nothing to reach, nothing breaks

    OpenPage();
    frame->ForwardToPageRelogin();
    frame->ForwardToPageReconnect();
    frame->ForwardToPageQuery(1, 2, &out, 3, 4, 5, 6);
    frame->ForwardToPageSink(1, 2, 3, 4);
    EXPECT_EQ(out, 77);
    EXPECT_EQ(page->calls, (std::vector<std::string>{"relogin", "reconnect", "query 21", "sink 1234"}));
}

TEST_F(MainFrameTest, TheLockKeyTurnsThePageSettingsOverAndBack)
{
    OpenPage();
    BYTE keys[256] = {};
    // Ctrl, Alt and Shift are all held, and with Enter they form the lock key. They stay down for
    // both calls, so the second one turns the settings back.
    keys[VK_CONTROL] = keys[VK_MENU] = keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    MSG msg = {frame->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(frame->PreTranslateMessage(&msg));
    EXPECT_EQ(page->GetPageDefinition().settingsOpen, 1);
    EXPECT_EQ(page->GetPageDefinition().settingsEditable, 1);
    EXPECT_TRUE(frame->PreTranslateMessage(&msg));
    EXPECT_EQ(page->GetPageDefinition().settingsOpen, 0);
    // Each turn shows its own text through ShowFrameMessage: first that the page settings were
    // opened, then that they were closed.
    EXPECT_EQ(page->calls, (std::vector<std::string>{"打开页面设置！", "关闭页面设置！"}));
    std::memset(keys, 0, sizeof(keys));
    ::SetKeyboardState(keys);
}

TEST_F(MainFrameTest, PageCaptionJoinsThePageNameAndTheText)
{
    UpdateMainFrameTitle("ignored", FALSE);  // no page: nothing happens, nothing breaks
    OpenPage("自选股");
    struct Case {
        const char* text;
        BOOL keep;
        const char* caption;
    };
    // Name and text are joined by a hyphen. An empty text gives an empty caption for either value
    // of keep, so the page name never stands there with a trailing hyphen.
    const Case cases[] = {{"浦发银行", TRUE, "自选股-浦发银行"}, {"", TRUE, ""}, {"", FALSE, ""}};
    for (const Case& c : cases) {
        UpdateMainFrameTitle(c.text, c.keep);
        EXPECT_EQ(std::string(page->GetCaptionText()), c.caption) << c.text << " keep " << c.keep;
    }
    page->m_strPageName.Empty();
    UpdateMainFrameTitle("分时", TRUE);
    EXPECT_EQ(std::string(page->GetCaptionText()), "分时") << "without a page name the text alone";
}

TEST_F(MainFrameTest, KeysReachTheActivePageViewMadeActiveFirst)
{
    EXPECT_EQ(SendKeyToActiveView('A', 1), 0) << "no page frame";
    OpenPage();
    EXPECT_EQ(SendKeyToActiveView('A', 1), 0) << "a page frame without a page view";
    CRecordingPage view;
    ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), page, AFX_IDW_PANE_FIRST,
                            nullptr));
    // Creating the view as a child is not enough: the page must be told that this is its page view
    // before keys can find it.
    page->SetMainCutPage(&view, FALSE);
    EXPECT_EQ(SendKeyToActiveView(VK_DOWN, 2), 1);
    EXPECT_EQ(page->GetActiveView(), &view);
    EXPECT_EQ(view.keys, std::vector<UINT>{VK_DOWN});
    EXPECT_EQ(view.lastFlags, 0xFFFF0000u);

    // The page view's last shown stock picks the market variant of a command.
    StockKey hongKong = {};
    // The type 0x2100 falls into market class 0x2000, for which command 24300 becomes 24302. The
    // -1 passed below asks for the class of the active page instead of a given one.
    hongKong.type = 0x2100;
    hongKong.SetCode("00700");
    view.SetLastShownStock(hongKong);
    EXPECT_EQ(GetMarketCommandId(24300, -1), 24302);
    EXPECT_EQ(GetActiveMarketClass(-1), 0x2000);
    // The page must let go of the view before it ends, since the view is a local variable and the
    // page lives on until TearDown.
    page->SetActiveView(nullptr, FALSE);
    page->SetMainCutPage(nullptr, TRUE);
    view.DestroyWindow();
}

TEST_F(MainFrameTest, MarketVariantsOfCommands)
{
    struct Case {
        int command, marketClass, expected;
    };
    // A general command such as 24300 is replaced by the variant of the class, or by -1 if it has
    // none, as with 0x6000. A command that is already a variant (24301) or has no variants (30000)
    // comes back unchanged. In the last case -1 asks for the active page, and without one there is
    // no class to choose by.
    const Case cases[] = {
        {24300, 0x2000, 24302}, {24300, 0x6000, -1},    {24301, 0x2000, 24301}, {24100, 0x1000, 24101},
        {24410, 0x5000, 24413}, {24610, 0x8000, 24615}, {24500, 0x7000, 24503}, {24200, 0x4000, 24203},
        {30000, 0x1000, 30000}, {24300, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMarketCommandId(c.command, c.marketClass), c.expected) << c.command << " " << c.marketClass;
    EXPECT_EQ(GetActiveMarketClass(-1), 0) << "no page frame";
    EXPECT_EQ(GetActiveMarketClass(0x4000), 0x4000);
    OpenPage();
    EXPECT_EQ(GetMarketCommandId(24300, -1), 24301) << "a page that is no page view counts as stocks";
}

TEST_F(MainFrameTest, TabActivationAndRemovalOfAPage)
{
    CStubPageFrame* first = OpenPage("甲");
    // Only the member is cleared; the first page lives on in the local pointer while OpenPage puts
    // the second into the member.
    page = nullptr;
    CStubPageFrame* second = OpenPage("乙");
    EXPECT_EQ(frame->ActivatePageFromTab(frame->m_hWnd, 0, -3), 0) << "the main frame is no page frame";
    EXPECT_EQ(frame->ActivatePageFromTab(NULL, 0, -3), 0);
    // In these calls -3 brings a page forward and -8 takes it away.
    EXPECT_EQ(frame->ActivatePageFromTab(first->m_hWnd, 0, -3), 1);
    EXPECT_EQ(GetActiveChildFrame(), first);

    EXPECT_EQ(frame->ActivatePageFromTab(second->m_hWnd, 1, -8), 1) << "two named pages: one may go";
    // Removal only hides the page here, so its window and object are still there and the test ends
    // them itself.
    EXPECT_EQ(second->GetStyle() & WS_VISIBLE, 0u) << "the removed page is hidden";
    EXPECT_EQ(GetActiveChildFrame(), first) << "the next page comes forward";
    second->DestroyWindow();
    delete second;
    // The member still named the deleted second page. Pointing it at the first lets TearDown close
    // the page that is left.
    page = first;
    EXPECT_EQ(frame->ActivatePageFromTab(first->m_hWnd, 0, -8), 0) << "the last named page stays";
    EXPECT_NE(first->GetStyle() & WS_VISIBLE, 0u);
}

TEST_F(MainFrameTest, TheStartUpTimersFirstTickMakesTheDownloadWindowsHidden)
{
    // The relays belong to the process, not to the frame, so any left from before are dropped
    // first. Otherwise the test could find old ones and not notice that none were made.
    ReleaseTransferRelays();
    // The timer's id is the frame's address plus 101. Sending the tick by hand with that id spares
    // the wait for the real timer.
    const UINT_PTR startup = reinterpret_cast<UINT_PTR>(frame) + 101;
    frame->SendMessage(WM_TIMER, startup, 0);
    std::vector<CDataDownloadTempl*> made;
    for (int kind : {1, 2, 4, 5, 6}) {
        CDataDownloadTempl* dialog = FindTransferRelay(kind);
        ASSERT_NE(dialog, nullptr) << kind;
        EXPECT_EQ(dialog->GetKind(), kind);
        EXPECT_EQ(dialog->GetStyle() & WS_VISIBLE, 0u) << "made, not shown";
        HWND edit = ::GetDlgItem(dialog->m_hWnd, kDataDownloadStatusEdit);
        ASSERT_NE(edit, nullptr);
        EXPECT_NE(::GetWindowLongA(edit, GWL_STYLE) & ES_READONLY, 0);
        // The thread must differ from this one and from those of the relays found so far.
        const DWORD thread = ::GetWindowThreadProcessId(dialog->m_hWnd, nullptr);
        EXPECT_NE(thread, ::GetCurrentThreadId()) << "each relay runs on a thread of its own";
        for (CDataDownloadTempl* other : made)
            EXPECT_NE(::GetWindowThreadProcessId(other->m_hWnd, nullptr), thread);
        made.push_back(dialog);
    }
    EXPECT_EQ(FindTransferRelay(3), nullptr) << "no window of the information kind";
    // A second tick must not make new windows. The pointers are compared afterwards to show that
    // the first ones were kept.
    frame->SendMessage(WM_TIMER, startup, 0);
    ShowTransferRelays(0);
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(FindTransferRelay(made[i]->GetKind()), made[i]) << "each kind is made once";
    // Command 30140 (Ctrl+Alt+Shift+H) shows them, the same windows.
    ShowTransferRelays(1);
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(GetTransferRelay(made[i]->GetKind()), made[i]);
        EXPECT_NE(made[i]->GetStyle() & WS_VISIBLE, 0u) << made[i]->GetKind();
    }
    // The window handles are copied out first, because the dialog objects must not be read after
    // the release.
    std::vector<HWND> windows;
    for (CDataDownloadTempl* dialog : made)
        windows.push_back(dialog->m_hWnd);
    ReleaseTransferRelays();
    EXPECT_EQ(FindTransferRelay(1), nullptr);
    for (HWND window : windows)
        EXPECT_FALSE(::IsWindow(window)) << "stopped on its thread, which was joined";
}

namespace {
HWND g_aboutSeen = NULL;
CString g_aboutCaption;
// Runs on the test's own thread, called from the message loop of the modal box. Without a matching
// dialog it returns and leaves the timer running, so it tries again at the next tick.
void CALLBACK CloseAbout(HWND, UINT, UINT_PTR id, DWORD)
{
    // This thread's shown dialog, not the active window, which another program on the shared
    // display may hold. Under load the timer may fire before the box shows: it fires again.
    HWND active = FindThreadWindowIf([](HWND w) { return ::IsWindowVisible(w) && ::GetDlgItem(w, IDOK) != NULL; });
    char className[16] = {};
    ::GetClassNameA(active, className, sizeof className);
    if (active == NULL || std::string(className) != "#32770")
        return;
    char caption[64] = {};
    ::GetWindowTextA(active, caption, sizeof caption);
    // Window and caption are noted before the button press is posted, as the window is gone by the
    // time the test looks at them.
    g_aboutSeen = active;
    g_aboutCaption = caption;
    ::KillTimer(NULL, id);
    ::PostMessageA(active, WM_COMMAND, IDOK, 0);
}
} // namespace

TEST_F(MainFrameTest, AboutCommandShowsTheAboutBoxModally)
{
    frame->ShowWindow(SW_SHOWNORMAL);
    // A quit left in the queue would end the box's loop before the timer had a chance to see the
    // box.
    MSG quit;
    while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    g_aboutSeen = NULL;
    // The timer has to be set before the command, because the command returns only when the box
    // has closed. As it has no window, Windows picks the id, and that id is needed to stop the
    // timer if the callback never did.
    const UINT_PTR timer = ::SetTimer(NULL, 0, 200, CloseAbout);
    frame->SendMessage(WM_COMMAND, kCmdAppAbout, 0);
    ::KillTimer(NULL, timer);
    ASSERT_NE(g_aboutSeen, nullptr);
    EXPECT_NE(g_aboutSeen, frame->m_hWnd);
    EXPECT_STREQ(g_aboutCaption, "关于...");
    EXPECT_FALSE(::IsWindow(g_aboutSeen)) << "closed by its button";
}

TEST_F(MainFrameTest, TopTitleBarShowsItsCommandButtonsWithTips)
{
    CMainFrmTopTitle* title = frame->GetTopTitleBar();
    ASSERT_NE(title, nullptr);
    CTopTitleButtons& strip = title->GetButtons();
    ASSERT_TRUE(strip.GetSafeHwnd());
    EXPECT_EQ(::GetParent(strip.GetSafeHwnd()), title->GetSafeHwnd());
    ASSERT_EQ(strip.GetButtonCount(), 6);
    TBBUTTON first = {};
    strip.GetButton(0, &first);
    // The same command id as the first item of the main tool bar.
    EXPECT_EQ(first.idCommand, 30088);
    NMTTDISPINFOA tip = {};
    strip.GetTipText(30088, &tip);
    EXPECT_STREQ(tip.lpszText, "选择股票");
    EXPECT_NE(strip.GetToolTips(), nullptr);
}

// A quote table's order (3344) opens the order bar 4103, whose container of Dealcase.dll
// gets the order; the server dialogue then finds the container's window.
TEST_F(MainFrameTest, AnOrderOpensTheOrderBarAndReachesItsContainer)
{
    char self[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, self, MAX_PATH);
    std::string bin(self);
    // Cuts the program's path after its last backslash, which stays, so a file name can be added
    // directly.
    bin = bin.substr(0, bin.find_last_of('\\') + 1);
    // A library still loaded from before would be used in place of the copy made next, so it is
    // let go first.
    GetDealcaseLibrary().Release();
    ASSERT_TRUE(::CopyFileA((bin + "DealcaseDouble.dll").c_str(), folder.File("Dealcase.dll").c_str(), FALSE));
    InstallOrderBarServices();
    ConnectDialogueWindows(true);
    EXPECT_EQ(GetDialogueWindows().GetOrderContainerWindow(), nullptr) << "no order bar yet";

    OrderRequest order{};
    order.kind = 1;
    order.price = 9.5f;
    // No page is open, so the 1 comes from the frame's own handling of 3344 and not from a relay.
    EXPECT_EQ(SendIn("Compile Drag Data", 3344, reinterpret_cast<LPARAM>(&order)), 1);
    CDlgToolBarBase* bar = LookupControlBar(&frame->GetBarMap(), kBarOrderKit);
    ASSERT_NE(bar, nullptr);
    // The style bit is tested because the frame is hidden here, which would make IsWindowVisible
    // false for a bar inside it.
    EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE);
    const HWND container = GetDialogueWindows().GetOrderContainerWindow();
    ASSERT_NE(container, nullptr);
    // GetModuleHandle finds only a module that is already loaded, so this shows that the order bar
    // brought in the copy from the test's folder.
    HMODULE library = ::GetModuleHandleA(folder.File("Dealcase.dll").c_str());
    ASSERT_NE(library, nullptr);
    auto blockAt = reinterpret_cast<int(WINAPI*)(int, void*, int)>(::GetProcAddress(library, "DealcaseBlock"));
    ASSERT_NE(blockAt, nullptr);
    uint8_t block[69] = {};
    // The test library gives back the block it received. The order must lie in it unchanged from
    // byte 8 on.
    EXPECT_EQ(blockAt(0, block, sizeof block), 69);
    EXPECT_EQ(block[0], 16);
    EXPECT_EQ(std::memcmp(block + 8, &order, sizeof order), 0);
    // The bar lays the container over its client area.
    RECT area{};
    ::GetWindowRect(container, &area);
    EXPECT_GT(area.bottom - area.top, 100);

    RemoveDockBar(&frame->GetBarMap(), kBarOrderKit, TRUE);
    EXPECT_EQ(GetDialogueWindows().GetOrderContainerWindow(), nullptr) << "the container went with the bar";
    ConnectDialogueWindows(false);
    // Released only after the bar and its container are gone, as their code lies in this library.
    // Windows does not delete the file of a loaded DLL, so this also comes before the test's
    // folder ends.
    GetDealcaseLibrary().Release();
}
