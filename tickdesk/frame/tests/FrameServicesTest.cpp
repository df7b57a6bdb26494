// The page frame's keys, typing and focus, its side column, its chart command and requests,
// the watch requests and the connection indicators, on real windows.
#include "FrameFixture.h"
#include <memory>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/frame/ConnectionState.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/LastDragRecord.h"
#include "tickdesk/frame/PageOperations.h"
#include "tickdesk/frame/WatchRequests.h"
#include "tickdesk/grid/ZqGridTable.h"
#include <algorithm>
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// Stands in for the formula library: records every open request.
struct OpenCall {
    int kind;
    uint16_t type;
    // The text is copied into a string, so the record does not depend on the request's pointer
    // after the call returns.
    std::string text;
    KeyboardWizardPlacement placement;
    void* requester;
};

class RecordingLibrary : public ExpressLibrary {
public:
    bool IsBound() override { return bound; }
    LRESULT OpenExpress(int kind, OpenExpressRequest* request) override
    {
        OpenCall call{kind, request->type, request->text != nullptr ? request->text : "", {}, nullptr};
        // Only a keyboard wizard request is the longer record with placement and requester. For
        // other types the cast below would read past what the caller passed, so those two fields
        // stay empty.
        if (request->type == kRequestKeyboardWizard && request->argument != nullptr) {
            auto* wizard = reinterpret_cast<KeyboardWizardRequest*>(request);
            call.placement = wizard->placement;
            call.requester = wizard->requester;
        }
        calls.push_back(call);
        // A recognisable answer. The tests expect it back as the window handle, which shows that
        // the result came through from here.
        return 0x4321;
    }
    bool bound = true;
    std::vector<OpenCall> calls;
};

// Puts the stand-in library in place for a test and takes it away after.
class LibraryScope {
public:
    LibraryScope() : m_previous(ReplaceExpressLibrary(std::make_unique<RecordingLibrary>())) {}
    ~LibraryScope() { ReplaceExpressLibrary(std::move(m_previous)); }
    RecordingLibrary& library() { return static_cast<RecordingLibrary&>(GetExpressLibrary()); }

private:
    std::unique_ptr<ExpressLibrary> m_previous;
};

// Holds keys down for the thread while it lives.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<int> keys)
    {
        ::GetKeyboardState(m_saved);
        BYTE state[256];
        std::memcpy(state, m_saved, sizeof state);
        // The high bit of a key's byte means that it is down. SetKeyboardState changes the table
        // of the calling thread, the one GetKeyState reads, so code run on this thread sees the
        // keys held.
        for (int key : keys)
            state[key] = 0x80;
        ::SetKeyboardState(state);
    }
    ~HeldKeys() { ::SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256];
};

// Records what the frame asks of its pages.
class RecordingPageOperations : public PageOperations {
public:
    // Appends packetsPerPage packets for each call. The first byte counts on from the packets
    // already in the list, the length tells the packets of one page apart, and the owner is the
    // page's address plus the index. Together they show which page and which turn a packet came
    // from. The packets are allocated with new[] and are the caller's to delete.
    void CollectRequests(CViewCutPage* page, uint8_t sequence, std::vector<void*>& owners,
                         std::vector<uint8_t*>& packets, std::vector<int>& lengths) override
    {
        for (int i = 0; i < packetsPerPage; ++i) {
            auto* packet = new uint8_t[24]();
            packet[0] = static_cast<uint8_t>(0x10 + packets.size());
            packet[2] = sequence;
            packets.push_back(packet);
            lengths.push_back(20 + i);
            owners.push_back(reinterpret_cast<uint8_t*>(page) + i);
        }
        collected.push_back(page);
    }
    bool GetOpenRequest(CViewCutPage*, ChartOpenRequest* out) override
    {
        *out = openRequest;
        return true;
    }
    void SetOpenRequest(CViewCutPage*, const ChartOpenRequest& request) override
    {
        openRequest = request;
        ++openRequestsSet;
    }
    void FocusNotice(CViewCutPage* page, int code) override { notices.emplace_back(page, code); }
    void ShowFundamentals(CViewCutPage*, int mode) override { fundamentals.push_back(mode); }
    void ChangeSecurity(CViewCutPage*, StockEntry* stock) override { changed.push_back(stock); }
    void RefreshPaneHost(CViewCutPage*) override { ++paneRefreshes; }
    void MultiChartCommand(CViewCutPage* page, int argument, int command) override
    {
        multiCharts.push_back({page, argument, command});
    }

    struct MultiChart {
        CViewCutPage* page;
        int argument, command;
    };
    std::vector<MultiChart> multiCharts;
    int packetsPerPage = 2;
    std::vector<CViewCutPage*> collected;
    ChartOpenRequest openRequest{};
    int openRequestsSet = 0;
    std::vector<std::pair<CViewCutPage*, int>> notices;
    std::vector<int> fundamentals;
    std::vector<StockEntry*> changed;
    int paneRefreshes = 0;
};

class OperationsScope {
public:
    // Works as LibraryScope does, but for the page operations: the previous ones are kept here and
    // go back when the scope ends.
    OperationsScope() : m_previous(ReplacePageOperations(std::make_unique<RecordingPageOperations>())) {}
    ~OperationsScope() { ReplacePageOperations(std::move(m_previous)); }
    RecordingPageOperations& ops() { return static_cast<RecordingPageOperations&>(GetPageOperations()); }

private:
    std::unique_ptr<PageOperations> m_previous;
};

// A page that records the commands and button releases it receives.
class RecordingPage : public CViewCutPage {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Noted before the base class handles it, so the record is complete even if handling the
        // message changes the page. The message then goes on as usual.
        if (message == WM_COMMAND)
            commands.push_back(static_cast<int>(LOWORD(wParam)));
        if (message == WM_LBUTTONUP)
            releases.push_back(lParam);
        return CViewCutPage::WindowProc(message, wParam, lParam);
    }
    std::vector<int> commands;
    std::vector<LPARAM> releases;
};

// Null when the window could not be created, so callers can assert on the result.
RecordingPage* MakePage(CWnd* parent, UINT id)
{
    auto* page = new RecordingPage;
    return page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), parent, id, nullptr) ? page : nullptr;
}

// A frame that records the commands it is sent.
class CommandFrame : public TestPageFrame {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam is the command's id. It is kept before the base class runs, which
        // may send further commands from within.
        commands.push_back(static_cast<int>(LOWORD(wParam)));
        return TestPageFrame::OnCommand(wParam, lParam);
    }
    std::vector<int> commands;
};

CommandFrame* MakeCommandFrame()
{
    auto* frame = new CommandFrame;
    if (!frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                       World().main))
        return nullptr;
    return frame;
}

// A two-column splitter that records its layouts.
class RecordingSplitter : public SideColumnSplitter {
public:
    // Answers with the widths last set, so the frame reads back its own layout. RecalcLayout only
    // counts, and the tests use that count to see whether a call changed anything.
    int GetColumnWidth(int column) override { return widths[column]; }
    void SetColumnInfo(int column, int ideal, int minimum) override
    {
        widths[column] = ideal;
        minimums[column] = minimum;
    }
    int RecalcLayout() override { return ++layouts; }
    CWnd* GetPane(int, int) override { return nullptr; }
    int widths[2] = {};
    int minimums[2] = {};
    int layouts = 0;
};

// Markets for the test, each only when its word is not registered yet, removed after: one
// with "000001" and one with the dragged security.
class TestMarkets {
public:
    TestMarkets()
    {
        Add(BuildMarket(0x1200, 20070305, {{"A股", 0x1201, 1000, 0, {{"000001", "深发展A", "SFZA", 0}}}}));
        Add(BuildMarket(0x1300, 20070305,
                        {{"A股", 0x1301, 1000, 0,
                          {{"700001", "拖动股", "TDG", 0}, {"700002", "二号股", "EHG", 0}, {"700003", "三号股", "SHG", 0}}}}));
    }
    ~TestMarkets()
    {
        // Only markets added here are removed. One that was registered before the test stays.
        for (MarketType word : m_added)
            RemoveMarketInfo(word);
    }

private:
    void Add(MarketInfo* market)
    {
        bool present = false;
        // The assignment stores the comparison's result, and its negation is returned: true goes
        // on, false stops. Stopping at the match matters, since the next market would set present
        // back to false.
        ForEachMarket([&](MarketType word, MarketInfo*) { return !(present = word == market->marketWord); });
        if (present) {
            delete market;
            return;
        }
        // The word is noted before the market is handed over, and the destructor goes by these
        // words alone.
        m_added.push_back(market->marketWord);
        RegisterMarketInfo(market);
    }
    std::vector<MarketType> m_added;
};

MSG KeyMessage(HWND window, UINT message, WPARAM key) { return MSG{window, message, key, 0, 0, {}}; }

}  // namespace

TEST(FrameKeys, OnlyPlainKeysOpenTheKeyboardWizardAtTheWindow)
{
    LibraryScope scope;
    TestPageFrame* frame = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    // An unusual position makes the rectangle checked further down differ from a default one.
    frame->MoveWindow(30, 40, 300, 200);
    CString text;
    // Calls the function directly with a made-up message, so nothing depends on the message queue
    // or on which window has the focus.
    auto pass = [&](UINT message, WPARAM key) {
        const MSG msg = KeyMessage(frame->m_hWnd, message, key);
        return PassKeyToExpressWindow(frame, &msg, text);
    };
    {
        // Control is held only inside these braces; the keys pressed later count as plain ones
        // again.
        HeldKeys ctrl{VK_CONTROL};
        EXPECT_EQ(pass(WM_KEYDOWN, 'A'), HWND(NULL));
    }
    for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_F5), WPARAM(VK_F24), WPARAM(VK_PRIOR), WPARAM(VK_ESCAPE)})
        EXPECT_EQ(pass(WM_KEYDOWN, key), HWND(NULL))
            << key;
    EXPECT_EQ(pass(WM_KEYUP, 'A'), HWND(NULL));
    EXPECT_TRUE(scope.library().calls.empty());

    EXPECT_EQ(pass(WM_KEYDOWN, 'A'), HWND(0x4321));
    EXPECT_EQ(pass(WM_KEYDOWN, VK_NUMPAD7), HWND(0x4321));
    // The character 'a' is 0x61, the same number as VK_NUMPAD1. The digit mapping must therefore
    // look at the message too, or this would open the wizard with "1".
    EXPECT_EQ(pass(WM_CHAR, 'a'), HWND(0x4321));
    // A reference to the library's own list, so the later checks see calls made after this line as
    // well.
    const auto& calls = scope.library().calls;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, 5);
    EXPECT_EQ(calls[0].type, 0x600);
    EXPECT_EQ(calls[0].text, "A");
    EXPECT_EQ(calls[1].text, "7") << "the keypad's keys are its digits";
    EXPECT_EQ(calls[2].text, "a") << "a typed 'a' is no keypad key";
    CRect rect;
    frame->GetWindowRect(&rect);
    EXPECT_EQ(calls[0].placement.rect[0], rect.left);
    EXPECT_EQ(calls[0].placement.rect[1], rect.top);
    EXPECT_EQ(calls[0].placement.rect[2], rect.right);
    EXPECT_EQ(calls[0].placement.rect[3], rect.bottom);
    EXPECT_EQ(calls[0].placement.placementBits, 0xCu);
    // The handle is compared in 32 bits. Window handles have no more significant bits than that,
    // even in a 64-bit process.
    EXPECT_EQ(calls[0].placement.target, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(frame->m_hWnd)));

    // Only the address of this variable matters: it must come back as the requester.
    int object = 0;
    const MSG three = KeyMessage(NULL, WM_KEYDOWN, '3');
    EXPECT_EQ(PassKeyToExpressWindowFor(&object, &three, text), HWND(0x4321));
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].requester, &object);
    EXPECT_EQ(calls[3].placement.rect[2], 0) << "no window, no rectangle";
    // An unbound library must not be asked at all, so the answer is null and the count of calls
    // stays at four.
    scope.library().bound = false;
    EXPECT_EQ(pass(WM_KEYDOWN, 'B'), HWND(NULL));
    EXPECT_EQ(calls.size(), 4u);
    frame->DestroyWindow();
}

TEST(FrameKeys, TypingOnAPageFrameOpensTheWizardForAllButTheIgnoredCharacters)
{
    LibraryScope scope;
    TestPageFrame* frame = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    // Sent straight to the frame, so the wizard must be opened by the frame's own character
    // handling. The calls that follow send signs and control characters such as Enter, Backspace,
    // Escape and Tab, which must open nothing.
    frame->SendMessage(WM_CHAR, '5', 0);
    for (WPARAM ch : {WPARAM('+'), WPARAM('.'), WPARAM('*'), WPARAM('/'), WPARAM('-'), WPARAM(13), WPARAM(8),
                      WPARAM(27), WPARAM(9), WPARAM(16)})
        frame->SendMessage(WM_CHAR, ch, 0);
    auto& calls = scope.library().calls;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "5");
    EXPECT_EQ(calls[0].kind, 5);
    EXPECT_EQ(calls[0].placement.placementBits, 0xCu);
    EXPECT_EQ(calls[0].requester, frame);
    // The flag works once: the frame drops the next character and clears the flag itself, so the
    // second '6' opens the wizard again.
    g_bSwallowNextChar = TRUE;
    frame->SendMessage(WM_CHAR, '6', 0);
    EXPECT_EQ(calls.size(), 1u) << "the swallowed character";
    EXPECT_FALSE(g_bSwallowNextChar);
    frame->SendMessage(WM_CHAR, '6', 0);
    EXPECT_EQ(calls.size(), 2u);
    frame->DestroyWindow();
}

TEST(FrameKeys, FocusNoticesReachThePagesOfTheMultiPageKind)
{
    OperationsScope scope;
    TestPageFrame* frame = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    RecordingPage* first = MakePage(frame, 0xE900);
    RecordingPage* second = MakePage(frame, 0xE901);
    ASSERT_TRUE(first && second);
    // This page is a child of the first page and not of the frame, so the notice has to find its
    // way from the view to the page around it.
    RecordingPage* inner = MakePage(first, 1);
    ASSERT_NE(inner, nullptr);
    frame->m_nPageType = kMultiPageKind;

    // The page list is still empty here. The notice goes to the page that holds the view and
    // carries code 1; with a filled list, below, the code is 2.
    frame->SetFocusView(inner);
    ASSERT_EQ(scope.ops().notices.size(), 1u) << "an empty list: the view's own page";
    EXPECT_EQ(scope.ops().notices[0], std::make_pair(static_cast<CViewCutPage*>(first), 1));
    EXPECT_EQ(frame->GetFocusView(), inner);
    EXPECT_EQ(frame->GetActiveView(), inner);
    frame->SetFocusView(inner);
    EXPECT_EQ(scope.ops().notices.size(), 1u) << "the focused view again sends nothing";

    frame->AddPageToList(first);
    frame->AddPageToList(second);
    scope.ops().notices.clear();
    // Two pages are listed and two notices come, both with code 2, and the second one goes to the
    // second page.
    frame->SetFocusView(second);
    ASSERT_EQ(scope.ops().notices.size(), 2u);
    EXPECT_EQ(scope.ops().notices[0].second, 2);
    EXPECT_EQ(scope.ops().notices[1].first, second);
    EXPECT_EQ(scope.ops().notices[1].second, 2);

    frame->m_nPageType = 26201;
    scope.ops().notices.clear();
    frame->SetFocusView(first);
    EXPECT_TRUE(scope.ops().notices.empty()) << "other kinds send no notices";
    frame->SetFocusView(nullptr);
    EXPECT_EQ(frame->GetFocusView(), nullptr);
    frame->SetFocusView(second);
    // The frame still had this view as its focus view. After the window is gone it must answer
    // null, or a caller would be given a pointer to a destroyed page.
    second->DestroyWindow();
    EXPECT_EQ(frame->GetFocusView(), nullptr) << "a destroyed view is not handed out";
    frame->DestroyWindow();
}

TEST(FrameKeys, TitleEnterAndQuickHelp)
{
    TestPageFrame* frame = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    frame->SetWindowText("标题");
    char title[64] = "";
    ::GetWindowTextA(frame->m_hWnd, title, sizeof title);
    // The title is read back and not assumed to be the text just set. The test claims only that a
    // WM_SETTEXT message is answered with 0 and leaves the title as it was.
    const std::string before = title;
    EXPECT_EQ(frame->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("changed")), 0);
    ::GetWindowTextA(frame->m_hWnd, title, sizeof title);
    EXPECT_EQ(std::string(title), before);

    // The one record shared by the program. Text, key and extra bytes are all filled, so that the
    // Enter below shows which are cleared and that firstWord is not.
    DragStockInfo& last = GetLastDragRecord();
    last.firstWord = 0x1000;
    last.SetText("600000");
    last.key.type = 0x1101;
    last.key.SetCode("600000");
    last.extra[71] = 9;
    frame->SendMessage(WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(last.HasText()) << "only Enter clears it";
    frame->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(last.HasText());
    EXPECT_EQ(last.key.type, 0);
    EXPECT_EQ(last.extra[71], 0);
    EXPECT_EQ(last.firstWord, 0x1000) << "the kind stays";

    RecordingPage* page = MakePage(frame, 0xE900);
    ASSERT_NE(page, nullptr);
    frame->SetActiveView(page);
    uint32_t& options = GetPublicData()->m_displayFlags[0];
    // The help switch is one bit of the shared display flags. The test starts with it off and
    // restores the whole word at the end.
    const uint32_t saved = options;
    options &= ~0x10000000u;
    frame->SendMessage(WM_COMMAND, kQuickHelpCommand, 0);
    EXPECT_NE(options & 0x10000000u, 0u);
    frame->SendMessage(WM_COMMAND, kQuickHelpCommand, 0);
    EXPECT_EQ(options & 0x10000000u, 0u) << "twice: off again";
    EXPECT_TRUE(page->releases.empty()) << "no Shift, no click";
    // The desktop's one cursor is shared with the test programs running beside this one: when
    // another one moved it during the presses, they are made again.
    POINT cursor{};
    // An attempt presses twice, so the switch is off again at the end of it, and the next attempt
    // starts from the same state with an empty list of releases.
    for (int attempt = 0; attempt < 5; ++attempt) {
        page->releases.clear();
        ::SetCursorPos(123, 45);
        ::GetCursorPos(&cursor);
        {
            // Shift is down only for the two presses. The first turns help on and sends the click;
            // the second turns it off and sends none.
            HeldKeys shift{VK_SHIFT};
            frame->SendMessage(WM_COMMAND, kQuickHelpCommand, 0);
            frame->SendMessage(WM_COMMAND, kQuickHelpCommand, 0);
        }
        POINT after{};
        ::GetCursorPos(&after);
        if (after.x == cursor.x && after.y == cursor.y)
            break;
    }
    ASSERT_EQ(page->releases.size(), 1u) << "only the press that turned it on";
    // The position is packed with y in the high word and x in the low word; 123, 45 gives 45 *
    // 65536 + 123 = 2949243. It is compared with the position read back, since the cursor need not
    // land where it was asked to.
    EXPECT_EQ(page->releases[0], static_cast<LPARAM>((cursor.y << 16) | cursor.x));
    EXPECT_EQ(options & 0x10000000u, 0u);
    options = saved;
    frame->DestroyWindow();
}

TEST(FrameKeys, TheSideColumnIsLaidOutOnlyWhenItChanges)
{
    TestPageFrame* frame = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 500, 300);
    EXPECT_EQ(frame->SetSideColumn(1, 0), 0) << "no splitter";
    RecordingSplitter splitter;
    frame->SetSplitter(&splitter);
    CRect client;
    frame->GetClientRect(&client);
    // A side column of 200 and the main column's minimum of 100 must both fit, or the widths below
    // would be limited.
    ASSERT_GT(client.Width(), 300);
    // No mode has been applied yet, so the first request for mode 1 counts as a change.
    EXPECT_EQ(frame->m_nSplitterMode, -1);
    frame->SetSideColumn(1, 0);
    frame->SetSideColumn(1, 0);
    EXPECT_EQ(splitter.layouts, 1) << "mode 1 twice lays out once";
    EXPECT_EQ(splitter.widths[1], 200);
    EXPECT_EQ(splitter.widths[0], client.Width() - 200);
    // Mode 0 hides the side column: its width becomes 0 and the main column takes the whole client
    // area.
    frame->SetSideColumn(0, 0);
    EXPECT_EQ(splitter.layouts, 2);
    EXPECT_EQ(splitter.widths[1], 0);
    EXPECT_EQ(splitter.widths[0], client.Width());
    EXPECT_EQ(splitter.minimums[0], 100);
    frame->SetSideColumn(2, 0);
    EXPECT_EQ(splitter.layouts, 2) << "mode 2 with the column hidden already";
    frame->SetSideColumn(1, 0);
    // Mode 1 made the third layout by showing the column, and mode 2 makes the fourth. The same
    // mode did nothing above while the column was hidden.
    frame->SetSideColumn(2, 0);
    EXPECT_EQ(splitter.layouts, 4) << "mode 2 re-applies a shown column";

    CRect window;
    frame->GetWindowRect(&window);
    // MoveWindow takes the outer size, so the border is added to arrive at a client width of
    // exactly 250.
    const int border = window.Width() - client.Width();
    frame->MoveWindow(0, 0, 250 + border, 200);
    frame->GetClientRect(&client);
    ASSERT_EQ(client.Width(), 250);
    // Hiding the column first makes the next call a real change, so the widths are worked out anew
    // for the smaller window.
    frame->SetSideColumn(0, 0);
    frame->SetSideColumn(1, 0);
    EXPECT_EQ(splitter.widths[1], 200);
    // 250 - 200 would leave 50, which is raised to 100. The two widths then add up to more than
    // the client area.
    EXPECT_EQ(splitter.widths[0], 100) << "the main column keeps its minimum";
    // The splitter is a local object, so the frame lets go of it before either is destroyed.
    frame->SetSplitter(nullptr);
    frame->DestroyWindow();
}

TEST(FrameKeys, TheChartCommandSendsCommandsOrShowsADefaultSecurity)
{
    OperationsScope scope;
    TestMarkets markets;
    CommandFrame* frame = MakeCommandFrame();
    ASSERT_NE(frame, nullptr);
    RecordingPage* page = MakePage(frame, 0xE900);
    ASSERT_NE(page, nullptr);
    frame->SetActiveView(page);
    // The shared record may still hold a security from an earlier test. It is emptied so that the
    // commands without a drag record find nothing there.
    GetLastDragRecord().Reset();

    // Passed by address because the call may write to it: a command that is carried out leaves 0
    // here, so the variable is set again before each use.
    int command = 27000;
    frame->RunChartCommand(&command, 0, 0, nullptr);
    EXPECT_EQ(frame->commands, std::vector<int>{27000});
    EXPECT_EQ(scope.ops().openRequestsSet, 0) << "the open request is left alone";

    // A mark in the page's own request. Finding it again below shows that the new request was made
    // from this one and not from an empty one.
    scope.ops().openRequest.openType = 96;
    command = 30222;
    frame->RunChartCommand(&command, 0, 0, nullptr);
    EXPECT_EQ(command, 0) << "the command record's id becomes 0";
    EXPECT_EQ(page->commands, std::vector<int>{30222});
    ASSERT_EQ(scope.ops().openRequestsSet, 1);
    EXPECT_EQ(scope.ops().openRequest.openType, 96) << "a copy of the page's own request";
    // No security was dragged, so a default one is shown. It is the stock that TestMarkets
    // provides under type 0x1201.
    EXPECT_EQ(scope.ops().openRequest.key.GetCode(), "000001");
    EXPECT_EQ(scope.ops().openRequest.key.type, 0x1201);
    EXPECT_EQ(scope.ops().fundamentals, std::vector<int>{0});

    DragStockInfo drag;
    drag.firstWord = 0x1000;
    drag.SetText("700001");
    drag.key.type = 0x1301;
    drag.key.SetCode("700001");
    // Copied first, because the call clears the drag record and the key could not be compared
    // afterwards.
    const StockKey dragged = drag.key;
    command = 26201;
    frame->RunChartCommand(&command, 0, 0, &drag);
    EXPECT_EQ(scope.ops().openRequest.key, dragged);
    ASSERT_EQ(scope.ops().changed.size(), 1u);
    ASSERT_NE(scope.ops().changed[0], nullptr);
    EXPECT_EQ(scope.ops().changed[0]->key, dragged) << "the page changes to the dragged security";
    EXPECT_FALSE(drag.HasText()) << "the drag record is cleared";
    EXPECT_EQ(drag.firstWord, 0x1000);
    frame->DestroyWindow();
}

TEST(FrameKeys, MultiChartCommandsReachTheActivePagesMultiChartOperation)
{
    OperationsScope scope;
    CommandFrame* frame = MakeCommandFrame();
    ASSERT_NE(frame, nullptr);
    RecordingPage* page = MakePage(frame, 0xE900);
    ASSERT_NE(page, nullptr);
    frame->SetActiveView(page);
    int command = 30067;
    // The third argument, 5, must arrive as the operation's argument. The command given is 30067,
    // yet 30066 is what must be asked for.
    frame->RunChartCommand(&command, 0, 5, nullptr);
    frame->OnMainCommand(30066);
    frame->OnMainCommand(30067);
    const auto& asked = scope.ops().multiCharts;
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].page, page);
    EXPECT_EQ(asked[0].argument, 5);
    EXPECT_EQ(asked[0].command, 30066) << "the chart command always asks for the multi-stock page";
    EXPECT_EQ(asked[1].command, 30066);
    EXPECT_EQ(asked[2].command, 30067) << "the menu names the layout";
    EXPECT_TRUE(page->commands.empty()) << "not passed on to the page";
    frame->DestroyWindow();
}

TEST(FrameKeys, PageRequestsAreCollectedWithTheirOwnersAndNotRefreshedWhileAFileOpens)
{
    OperationsScope scope;
    TestPageFrame* frame = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    RecordingPage* first = MakePage(frame, 0xE900);
    RecordingPage* second = MakePage(frame, 0xE901);
    frame->m_nPageType = kMultiPageKind;
    frame->AddPageToList(first);
    frame->AddPageToList(second);
    std::vector<void*> owners;
    std::vector<uint8_t*> packets;
    std::vector<int> lengths;
    EXPECT_EQ(frame->CollectPageRequests(owners, 9, packets, lengths), 0);
    ASSERT_EQ(packets.size(), 4u);
    EXPECT_EQ(lengths, (std::vector<int>{20, 21, 20, 21}));
    // The third packet is the first one of the second page, and its number goes on from the two
    // before: 0x10 + 2.
    EXPECT_EQ(packets[2][0], 0x12);
    EXPECT_EQ(packets[3][2], 9);
    EXPECT_EQ(owners[0], static_cast<void*>(static_cast<CViewCutPage*>(first)));
    // With no requester given, the owner is what the page itself reported, here the second page's
    // address plus one for its second packet.
    EXPECT_EQ(owners[3], static_cast<void*>(reinterpret_cast<uint8_t*>(static_cast<CViewCutPage*>(second)) + 1));
    int requester = 0;
    // The same lists are passed again and are added to, not emptied: four and four make eight.
    // With a requester given, it replaces the owners named by the pages.
    frame->CollectPageRequests(owners, 9, packets, lengths, &requester);
    ASSERT_EQ(owners.size(), 8u);
    EXPECT_EQ(owners[4], &requester);
    EXPECT_EQ(owners[7], &requester);
    // The packets belong to the caller, so those of both rounds are freed here.
    for (uint8_t* packet : packets)
        delete[] packet;

    const int openMode = PageOpenMode;
    // Mode 0 stands for a page file being read. The variable is global, so the value saved above
    // goes back at the end.
    PageOpenMode = 0;
    scope.ops().collected.clear();
    EXPECT_EQ(frame->RefreshPageData(), 0);
    EXPECT_TRUE(scope.ops().collected.empty()) << "nothing while a page file is read";
    PageOpenMode = 1;
    // A kind other than the multi-page one refreshes through the active view, hence the view set
    // next. One refresh of the pane host is expected.
    frame->m_nPageType = 26201;
    frame->SetActiveView(first);
    EXPECT_EQ(frame->RefreshPageData(), 1);
    EXPECT_EQ(scope.ops().paneRefreshes, 1);
    PageOpenMode = openMode;
    frame->DestroyWindow();
}

namespace {

// Stands in for the alarm list or the ticker: answers "Compile Data" 7 from this process by
// filling the list with its keys.
class WatchWindow : public CWnd {
public:
    explicit WatchWindow(std::vector<StockKey> watched) : keys(std::move(watched))
    {
        CreateEx(0, NULL, "watch", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
    }
    ~WatchWindow() override
    {
        // The window is destroyed while this class's own part still exists, so that messages sent
        // during destruction still find keys and alarmOn.
        if (IsWindow())
            DestroyWindow();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Registering the same name gives the same number for the whole session, so it is looked
        // up once and kept.
        static const UINT compileData = AfxRegisterWindowMessage("Compile Data");
        if (message != compileData)
            return CWnd::WindowProc(message, wParam, lParam);
        // lParam is used as a pointer below, and such an address means something only inside the
        // process that made it. A message from elsewhere is answered with 0 before the pointer is
        // touched.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            return 0;
        // The assignment replaces whatever the caller's list held.
        if (wParam == kCompileWatchedKeys && lParam != 0)
            *reinterpret_cast<std::vector<StockKey>*>(lParam) = keys;
        return wParam == kCompileAlarmState ? alarmOn : 0;
    }
    std::vector<StockKey> keys;
    LRESULT alarmOn = 0;
};

StockKey Key(MarketType type, const char* code)
{
    // Zeroed first, because PushPacket copies all eight bytes of a key and any byte the code does
    // not fill must be the same each time.
    StockKey key{};
    key.type = type;
    key.SetCode(code);
    return key;
}

// Frees the packets of a test.
struct Packets {
    ~Packets()
    {
        for (uint8_t* packet : packets)
            delete[] packet;
    }
    // A copy of one packet, cut to its reported length, so that a wrong length shows as a
    // difference just as a wrong byte does.
    std::vector<uint8_t> Bytes(size_t i) const { return {packets[i], packets[i] + lengths[i]}; }
    std::vector<uint8_t*> packets;
    std::vector<uint16_t> lengths;
};

std::vector<uint8_t> PushPacket(uint16_t type, int kind, const std::vector<StockKey>& keys)
{
    // The packet to expect: a 20-byte head, eight bytes for each key and eight zero bytes at the
    // end. Three keys give 28 + 24 = 52. The type is at 0, the server kind in the upper six bits
    // of byte 3 and the number of keys at 16.
    std::vector<uint8_t> bytes(28 + 8 * keys.size(), 0);
    bytes[0] = static_cast<uint8_t>(type);
    bytes[1] = static_cast<uint8_t>(type >> 8);
    bytes[3] = static_cast<uint8_t>(kind << 2);
    bytes[16] = static_cast<uint8_t>(keys.size());
    bytes[17] = static_cast<uint8_t>(keys.size() >> 8);
    for (size_t i = 0; i < keys.size(); ++i)
        std::memcpy(&bytes[20 + 8 * i], &keys[i], 8);
    return bytes;
}

}  // namespace

TEST(FrameWatch, TheWatchedSecuritiesArePushedPerServerKind)
{
    TestMarkets markets;
    Packets none;
    EXPECT_EQ(BuildWatchRequests(none.packets, none.lengths), 0);
    EXPECT_TRUE(none.packets.empty()) << "no alarm list, no ticker, no order bar";

    const StockKey sh = Key(0x1101, "600000");
    const StockKey sz = Key(0x1201, "000001");
    ASSERT_NE(FindStock(&sz, false), nullptr);
    WatchWindow alarms({sh, sz});
    WatchWindow ticker({sh});
    SetQuoteAlarmListWindow(&alarms);
    SetTickerWindow(&ticker);
    Packets built;
    EXPECT_EQ(BuildWatchRequests(built.packets, built.lengths), 0);
    // The windows are withdrawn before the checks. A failed ASSERT leaves the function at once,
    // and the program would keep pointers to windows that no longer exist.
    SetQuoteAlarmListWindow(nullptr);
    SetTickerWindow(nullptr);
    const StockKey shFound = FindStock(&sh, true)->key;  // the default security stands in
    ASSERT_EQ(built.packets.size(), 7u) << "kind 1 and its quote copy, then kinds 2 to 6 empty";
    // The alarm list's keys come first and the ticker's after them. The security named by both
    // appears twice, as duplicates are not removed.
    const std::vector<StockKey> quotes = {shFound, sz, shFound};
    EXPECT_EQ(built.Bytes(0), PushPacket(0x0A03, 1, quotes));
    EXPECT_EQ(built.Bytes(1), PushPacket(0x0201, 1, quotes));
    EXPECT_EQ(built.lengths[0], 28 + 24);
    // Kind 1 takes the places 0 and 1 with its two packets, so from kind 2 on the index equals the
    // kind.
    for (int kind = 2; kind <= 6; ++kind)
        EXPECT_EQ(built.Bytes(static_cast<size_t>(kind)), PushPacket(0x0A03, kind, {})) << kind;
}

TEST(FrameWatch, AWatcherLeftWithNothingEndsTheWatchOfEveryKind)
{
    TestMarkets markets;
    WatchWindow alarms({});  // alarms switched off: the list names no stock
    SetQuoteAlarmListWindow(&alarms);
    Packets built;
    // A watcher that names nothing differs from having no watcher. Without one no packet is built;
    // here the empty registrations are sent, which take back what was watched before.
    BuildWatchRequests(built.packets, built.lengths);
    SetQuoteAlarmListWindow(nullptr);
    ASSERT_EQ(built.packets.size(), 6u) << "one empty registration per kind, no quote request";
    for (int kind = 1; kind <= 6; ++kind)
        EXPECT_EQ(built.Bytes(static_cast<size_t>(kind - 1)), PushPacket(0x0A03, kind, {})) << kind;
}

TEST(FrameWatch, ManySecuritiesAreSplitSoThatNoLengthWraps)
{
    TestMarkets markets;
    // One packet holds at most 8188 keys: 28 + 8 * 8188 = 65532 still fits a 16-bit length, while
    // one key more would make 65540. Of the 9000 keys, 812 are left for a second part.
    WatchWindow alarms(std::vector<StockKey>(9000, Key(0x1201, "000001")));
    SetQuoteAlarmListWindow(&alarms);
    Packets built;
    BuildWatchRequests(built.packets, built.lengths);
    SetQuoteAlarmListWindow(nullptr);
    // Two parts, with a registration and a quote request for each, and the five empty
    // registrations of kinds 2 to 6.
    ASSERT_EQ(built.packets.size(), 4u + 5u);
    const int counts[] = {8188, 8188, 812, 812};
    const uint16_t types[] = {0x0A03, 0x0201, 0x0A03, 0x0201};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(built.lengths[i], 28 + 8 * counts[i]) << i;
        EXPECT_EQ(ValueInside<uint16_t>(built.packets[i], built.lengths[i], 0), types[i]) << i;
        EXPECT_EQ(ValueInside<int16_t>(built.packets[i], built.lengths[i], 16), counts[i]) << i;
        EXPECT_EQ(built.packets[i][3] >> 2, 1);
    }
}

TEST(FrameWatch, TheAlarmListSaysWhetherAlarmsAreOn)
{
    TestPageFrame* frame = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsAlarmOn()) << "no alarm list";
    WatchWindow alarms({});
    SetQuoteAlarmListWindow(&alarms);
    EXPECT_FALSE(frame->IsAlarmOn());
    // The frame is not told of the change. It must ask the list anew on each call, so the next
    // answer is already the new one.
    alarms.alarmOn = 1;
    EXPECT_TRUE(frame->IsAlarmOn());
    SetQuoteAlarmListWindow(nullptr);
    frame->DestroyWindow();
}

namespace {

// Keeps the two outputs apart: the status bar is told each state, while the tray icon is set only
// when something changes.
class RecordingIndicators : public ConnectionIndicators {
public:
    void ShowStatusBarState(float state) override { states.push_back(state); }
    void ShowTrayIcon(int icon) override { icons.push_back(icon); }
    std::vector<float> states;
    std::vector<int> icons;
};

}  // namespace

TEST(FrameConnection, TheTrayIconFollowsTheConnectionState)
{
    auto previous = ReplaceConnectionIndicators(std::make_unique<RecordingIndicators>());
    auto& indicators = static_cast<RecordingIndicators&>(GetConnectionIndicators());
    ResetConnectionState();
    // The link's present state is kept and restored. The test switches it off first, to see the
    // icon for a connected state without an active channel, which is 6.
    const int wasLive = GetLinkIndicator(kChannelQuotes);
    SetLinkIndicator(kChannelQuotes, 0);
    ASSERT_EQ(GetCommDataManager().GetActiveChannels(), 0);
    SetConnectionState(1.0f);
    SetLinkIndicator(kChannelQuotes, 1);
    // Filled with the number of channels still waiting. It depends on what ran before, so the
    // expected list takes icon 5 or 4 for the state -1 from it.
    uint16_t waiting = 0;
    ASSERT_GT(GetCommDataManager().GetActiveChannels(&waiting), 0);
    for (float state : {0.0f, 1.0f, 2.0f, 2.0f, 2.0f, 0.5f, -1.0f, 0.0f, 0.0f})
        SetConnectionState(state);
    SetLinkIndicator(kChannelQuotes, wasLive);
    // After the 6: state 0 gives 1 and state 1 gives 3. The three times 2 step through 1, 2 and 3,
    // then 0.5 gives 1, -1 gives 5 or 4, and 0 gives 1. Ten states make nine icons.
    const std::vector<int> expected = {6, 1, 3, 1, 2, 3, 1, waiting == 0 ? 5 : 4, 1};
    EXPECT_EQ(indicators.icons, expected) << "0 after 0 changes nothing";
    EXPECT_EQ(indicators.states.size(), 10u) << "the status bar hears every state";
    ResetConnectionState();
    ReplaceConnectionIndicators(std::move(previous));
}

TEST(FrameStartOnce, TheFirstPageShownRunsOnceAndAsksToConnect)
{
    CommandFrame* frame = MakeCommandFrame();
    ASSERT_NE(frame, nullptr);
    ::DeleteFileA(CommDataManager::CommIniPath());  // no site record: no automatic connection
    frame->OnFirstPageShown();
    frame->OnFirstPageShown();
    MSG msg;
    // The command to connect may be posted and not sent, so the queue of this window is emptied
    // before the commands are counted.
    while (::PeekMessageA(&msg, frame->m_hWnd, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_EQ(std::count(frame->commands.begin(), frame->commands.end(), static_cast<int>(kReconnectCommand)), 1);
    frame->DestroyWindow();
}

TEST(FrameKeys, ACharacterTypedOnAReportReachesTheFramesWizard)
{
    LibraryScope scope;
    TestPageFrame* frame = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    // The frame is made the active child first, so that a character typed on the table can be
    // passed to it.
    World().main->MDIActivate(frame);
    auto* table = new CZqGridTable;
    ASSERT_NE(table->Create(CRect(0, 0, 200, 200), frame, 0), 0);
    table->SendMessage(WM_CHAR, '6', 0);
    ASSERT_EQ(scope.library().calls.size(), 1u);
    EXPECT_EQ(scope.library().calls[0].text, "6");
    // The wizard is opened in the frame's name, although the character was sent to the table.
    EXPECT_EQ(scope.library().calls[0].requester, frame);
    frame->DestroyWindow();
}

TEST(FrameKeys, NeighbouringSecuritiesWrapAroundTheirCategory)
{
    TestMarkets markets;
    TestPageFrame* frame = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    const StockKey first = Key(0x1301, "700001");
    const StockKey last = Key(0x1301, "700003");
    // Checked for null once, because the lines that follow use the result directly. The category
    // has three securities, 700001 to 700003, so one step beyond either end has to wrap.
    ASSERT_NE(frame->GetNextSecurity(&first, 0x1301, 0), nullptr);
    EXPECT_EQ(frame->GetNextSecurity(&first, 0x1301, 0)->key.GetCode(), "700002");
    EXPECT_EQ(frame->GetNextSecurity(&last, 0x1301, 0)->key.GetCode(), "700001") << "wraps to the first";
    EXPECT_EQ(frame->GetPrevSecurity(&first, 0x1301, 0)->key.GetCode(), "700003") << "wraps to the last";
    EXPECT_EQ(frame->GetNextSecurity(nullptr, 0x1301, 0), nullptr);
    frame->DestroyWindow();
}

TEST(FrameKeys, MarketGroupsAndControlColours)
{
    const StockKey sh = Key(0x1101, "600000");
    const StockKey sz = Key(0x1201, "000001");
    const StockKey hk = Key(0x2101, "00001");
    // Types 0x1101 and 0x1201 fall into one group and 0x2101 into another. A missing first key
    // gives 0, a missing second key gives 1.
    EXPECT_EQ(IsSameMarketGroup(&sh, 4096, &sz), 1);
    EXPECT_EQ(IsSameMarketGroup(&sh, 4096, &hk), 0);
    EXPECT_EQ(IsSameMarketGroup(nullptr, 4096, &hk), 0) << "the host shows no stock";
    EXPECT_EQ(IsSameMarketGroup(&sh, 4095, &hk), 1) << "only code 4096 compares";
    EXPECT_EQ(IsSameMarketGroup(&sh, 4096, nullptr), 1);

}

// The block the program hands the formula library, byte by byte: the size, each pair's
// background and foreground at the offsets the library reads (the trees' background at 164),
// and a live brush of each background, the earlier ones deleted.
TEST(FrameKeys, ControlColoursGoOutAtTheLibrarysOffsets)
{
    class ColourLibrary : public ExpressLibrary {
    public:
        bool IsBound() override { return true; }
        void SetControlColor(int kind, void* block) override
        {
            kinds.push_back(kind);
            const auto* bytes = static_cast<const uint8_t*>(block);
            // The block is copied whole, so the test does not depend on how long the sender keeps
            // it.
            sent.assign(bytes, bytes + 224);
        }
        std::vector<int> kinds;
        std::vector<uint8_t> sent;
    };
    CPublicData* data = GetPublicData();
    // The colours may not have been set up yet in this process. Without them the lookups below
    // would return null.
    if (data->GetColorMember(57) == nullptr)
        data->LoadDefaults();
    std::vector<COLORREF> kept;
    for (int id = 57; id <= 72; ++id) {
        ColorItem* item = data->GetColorMember(static_cast<int16_t>(id));
        ASSERT_NE(item, nullptr) << id;
        kept.push_back(item->color);
        // Each id gets a colour of its own, so a value at the wrong offset shows which item it
        // came from. The largest, for id 72, is 72, 144, 216, so no part goes over 255.
        item->color = RGB(id, 2 * id, 3 * id);
    }
    auto previous = ReplaceExpressLibrary(std::make_unique<ColourLibrary>());
    auto& library = static_cast<ColourLibrary&>(GetExpressLibrary());
    SendControlColours(3);
    // Copied before the second call, which overwrites the library's record. The two blocks are
    // needed to see that the first one's brushes were replaced.
    const std::vector<uint8_t> first = library.sent;
    SendControlColours(4);
    EXPECT_EQ(library.kinds, (std::vector<int>{3, 4}));
    const std::vector<uint8_t>& sent = library.sent;
    ASSERT_EQ(sent.size(), 224u);
    auto at = [&](size_t offset) { uint32_t v; std::memcpy(&v, sent.data() + offset, 4); return v; };
    EXPECT_EQ(at(0), 224u) << "the size the library bounds its reads by";
    // Offset in the block, id of the colour and offset of the brush made from it. A brush of 0
    // marks a foreground colour, which has none.
    struct Field { size_t offset; int id; size_t brush; };
    const Field fields[] = {
        {48, 57, 56},   {52, 58, 0},                    // dialog
        {64, 59, 76},   {68, 60, 0},   {84, 61, 96},  {88, 62, 0},    // static text, edit
        {104, 63, 116}, {108, 64, 0},  {124, 65, 136}, {128, 66, 0},  // list box, scroll bar
        {144, 67, 156}, {148, 68, 0},  {164, 69, 176}, {168, 70, 0},  // button, tree
        {184, 71, 196}, {188, 72, 0},                                 // list control
    };
    for (const Field& f : fields) {
        EXPECT_EQ(at(f.offset), RGB(f.id, 2 * f.id, 3 * f.id)) << "offset " << f.offset;
        if (f.brush == 0)
            continue;
        // The block holds handles in four bytes. They are widened with their sign, the way Windows
        // extends a 32-bit handle to 64 bits.
        const HBRUSH brush = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(static_cast<int32_t>(at(f.brush))));
        LOGBRUSH described{};
        // GetObject fills the description only for a handle that is still valid, so this also
        // proves that the brush is alive.
        ASSERT_EQ(::GetObjectA(brush, sizeof described, &described), static_cast<int>(sizeof described)) << f.brush;
        EXPECT_EQ(described.lbColor, at(f.offset)) << "each brush is of its background";
        uint32_t earlier;
        std::memcpy(&earlier, first.data() + f.brush, 4);
        EXPECT_NE(earlier, at(f.brush));
        // GetObjectType answers 0 for a handle that no longer names an object.
        EXPECT_EQ(::GetObjectType(reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(static_cast<int32_t>(earlier)))), 0u)
            << "the earlier brush was deleted";
    }
    for (size_t offset : {72u, 92u, 112u, 204u, 208u, 212u})
        EXPECT_EQ(at(offset), 0u) << "offset " << offset << ": no value, and group 9 stays empty";
    ReplaceExpressLibrary(std::move(previous));
    // The colours are shared with the rest of the program; id 57 was kept at index 0 and id 72 at
    // index 15.
    for (int id = 57; id <= 72; ++id)
        data->GetColorMember(static_cast<int16_t>(id))->color = kept[id - 57];
}
