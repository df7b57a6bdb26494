// The ticker's context menu as the right button opens it (read back by a tracker of the
// test), each command over the record and the saved profile, and the settings sheet "设置"
// with its page "外观设置" in real windows.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "DynNewsFixture.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/InfoItem.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnGroup.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/infoservice/DynNewsInstall.h"
#include "tickdesk/infoservice/DynNewsLinks.h"
#include "tickdesk/infoservice/DynNewsMenu.h"
#include "tickdesk/infoservice/ScollSetSheet.h"

namespace {

// One menu item copied out of its HMENU, so the tests can look at it after the menu is destroyed.
// isPopup is kept apart from popup, so a submenu with no entries is still known as a submenu.
struct MenuEntry {
    UINT id = 0;
    std::string text;
    bool checked = false;
    bool separator = false;
    std::vector<MenuEntry> popup;
    bool isPopup = false;
};

// Walks the menu by position and calls itself for a submenu, so the whole tree comes back as
// values with no handle left in it.
std::vector<MenuEntry> ReadMenu(HMENU menu)
{
    std::vector<MenuEntry> entries;
    const int n = ::GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        MenuEntry e;
        // Zeroed for each item, and cch below is one less than the buffer, so the text is
        // terminated; an item without text, such as a separator, reads as an empty string.
        char text[256] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text - 1;
        ::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        e.id = info.wID;
        e.text = text;
        e.checked = (info.fState & MFS_CHECKED) != 0;
        e.separator = (info.fType & MFT_SEPARATOR) != 0;
        if (info.hSubMenu != NULL) {
            e.isPopup = true;
            e.popup = ReadMenu(info.hSubMenu);
        }
        entries.push_back(e);
    }
    return entries;
}

// What the tracker saw at the last right click, plus the command it is to answer with.
struct TrackLog {
    std::vector<MenuEntry> menu;
    HWND owner = NULL;
    int tracked = 0;
    UINT answer = 0;
};

// The tracker is installed as a plain function pointer and cannot reach the fixture, so the log is
// a function static. It outlives a test, which is why SetUp replaces it.
TrackLog& Tracked()
{
    static TrackLog log;
    return log;
}

// Takes the place of the real pop-up tracking. The menu is read here, while its handle is still
// valid, and the prepared answer is returned as if the user had picked it; 0 means nothing was
// picked.
UINT TestTracker(HMENU popup, POINT, CWnd* owner)
{
    TrackLog& log = Tracked();
    log.menu = ReadMenu(popup);
    log.owner = owner != nullptr ? owner->GetSafeHwnd() : NULL;
    ++log.tracked;
    return log.answer;
}

// The result points into the vector passed in. With the log's menu it holds until the next right
// click, which replaces that vector.
const MenuEntry* FindPopup(const std::vector<MenuEntry>& menu, const std::string& text)
{
    for (const MenuEntry& e : menu)
        if (e.isPopup && e.text == text)
            return &e;
    return nullptr;
}

// Looks at the direct children of the pop-up and drops their texts, so order, ids and checks can
// be compared in one expectation.
std::vector<std::pair<UINT, bool>> IdsAndChecks(const MenuEntry& popup)
{
    std::vector<std::pair<UINT, bool>> out;
    for (const MenuEntry& e : popup.popup)
        out.emplace_back(e.id, e.checked);
    return out;
}

// The callers name T themselves, because it sets how many bytes land in the packet; memcpy lets
// the offset be unaligned.
template <class T>
void Put(uint8_t* p, int at, T value)
{
    std::memcpy(p + at, &value, sizeof value);
}

// A 0x0502 answer of the minute-information kind with the titled items, owned by 0x0502.
std::vector<uint8_t> AnnouncementAnswer(const std::vector<std::string>& titles)
{
    // A 420-byte head followed by 256 bytes per record: two titles make 932 bytes, and the length
    // field at 416 then holds 512.
    std::vector<uint8_t> packet(420 + titles.size() * 256, 0);
    Put<uint16_t>(packet.data(), 0, 0x0502);
    Put<uint32_t>(packet.data(), 4, 0x0502);
    // The "%s" is part of the path as the packet carries it. strcpy copies it literally; nothing
    // is formatted here.
    std::strcpy(reinterpret_cast<char*>(packet.data() + 32), "%s分时资讯路径");
    Put<int32_t>(packet.data(), 416, static_cast<int32_t>(titles.size() * 256));
    for (size_t i = 0; i < titles.size(); ++i) {
        InfoItem item = {};
        item.date = 20261230;
        // With one date shared by the items, the falling number alone decides the order: 100000,
        // 99999 and so on.
        item.number = 100000 - static_cast<int32_t>(i);  // newest first stays first
        std::snprintf(item.title, sizeof item.title, "%s", titles[i].c_str());
        std::memcpy(packet.data() + 420 + i * 256, &item, 256);
    }
    return packet;
}

}  // namespace

// Drives the ticker through its real right-button message, with the pop-up replaced by
// TestTracker. A command can then be checked in the live record, in the saved profile and in the
// window.
class DynNewsMenuTest : public DynNewsFixture {
protected:
    void SetUp() override
    {
        DynNewsFixture::SetUp();
        BuildColumnDictionary();
        Tracked() = TrackLog();
        // The tracker is shared by the whole program, so the previous one is kept for TearDown to
        // put back.
        before = SetDynNewsMenuTracker(&TestTracker);
        for (int i = 0; i < 2; ++i) {
            auto stock = std::make_unique<StockEntry>();
            stock->key.type = 0x1101;
            std::memcpy(stock->key.code, i == 0 ? "600000" : "600001", 6);
            std::snprintf(stock->name, sizeof stock->name, "股票%d", i);
            stocks.push_back(std::move(stock));
        }
    }
    void TearDown() override
    {
        SetDynNewsMenuTracker(before);
        DynNewsFixture::TearDown();
    }
    // The menu through the window's own right button, answered with the command.
    void RightClick(CDynNewsWnd* wnd, UINT answer)
    {
        // The answer has to be in place first: SendMessageA returns only when the window has
        // handled the click, so by then the tracker has run and a test can check the outcome at
        // once.
        Tracked().answer = answer;
        ::SendMessageA(wnd->GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 10));
    }
    // The record as the profile holds it now (the defaults when nothing was saved).
    static DynNewsSettings Saved()
    {
        DynNewsSettings s = MakeDefaultDynNewsSettings();
        // A marker for "nothing saved": a load that fails leaves the record as it was, so 0xFFFF
        // survives unless a stored block overwrites it.
        s.flags = 0xFFFF;
        LoadDynNewsRecord(s);
        return s;
    }
    // The live record in memory. Compare it with Saved() to tell a change that was merely made
    // from one that was also written.
    static uint16_t Flags() { return GetDynNewsShared().settings.flags; }
    // Delivers the packet as one complete transmission, with done equal to total. The notice
    // points into the packet, so the packet must live through the call.
    void Answer(CDynNewsWnd* wnd, const std::vector<uint8_t>& packet)
    {
        CommNotify notify{};
        notify.size = sizeof notify;
        notify.event = kCommReceived;
        notify.subKind = kCommComplete;
        notify.data = packet.data();
        notify.total = notify.done = static_cast<int32_t>(packet.size());
        AfxSendInProcess(wnd->GetSafeHwnd(), ::RegisterWindowMessageA("VEL Comm Data"), 0,
                         reinterpret_cast<LPARAM>(&notify));
    }
    // Sends one "Compile Data" service request; code selects the service and data is whatever that
    // service takes.
    static LRESULT Compile(HWND wnd, WPARAM code, const void* data)
    {
        return AfxSendInProcess(wnd, ::RegisterWindowMessageA("Compile Data"), code,
                                reinterpret_cast<LPARAM>(const_cast<void*>(data)));
    }
    // The item list can hold lines of several sources, so the quote lines are counted by asking
    // each item.
    static size_t QuoteItems(CDynNewsWnd* wnd)
    {
        size_t n = 0;
        for (size_t i = 0; i < wnd->GetItemCount(); ++i)
            n += wnd->GetItem(static_cast<int>(i))->IsQuoteItem() ? 1 : 0;
        return n;
    }

    DynNewsMenuTracker before = nullptr;
    // Owns the stocks. The owner log's block gets raw pointers to them, which stay good through
    // TearDown because the fixture's members go later.
    std::vector<std::unique_ptr<StockEntry>> stocks;
};

TEST_F(DynNewsMenuTest, DockedAndFloatingMenusWithTheirChecks)
{
    // News and announcements on, the block off: this is what the checks of commands 1, 30 and 2
    // must show below.
    GetDynNewsShared().settings.flags = kDynNewsSingleLine | kDynNewsNewsSource | kDynNewsAnnounceSource;
    CDynNewsWnd* wnd = Docked();
    // An id the group does not know stays out of the pop-up.
    GetDynNewsShared().fieldIds = {10047, 10049, 10099, 10057, 10052};
    RightClick(wnd, 0);
    ASSERT_EQ(Tracked().tracked, 1);
    EXPECT_EQ(Tracked().owner, wnd->GetSafeHwnd());
    const std::vector<MenuEntry>& menu = Tracked().menu;
    // The six are the source pop-up, commands 4 and 5, a separator, command 20 and the field
    // pop-up.
    ASSERT_EQ(menu.size(), 6u);  // no "主窗口" while docked, no announcement pop-up without records
    EXPECT_EQ(menu[0].text, "数据追踪");
    ASSERT_EQ(menu[0].popup.size(), 3u);
    EXPECT_EQ(IdsAndChecks(menu[0]), (std::vector<std::pair<UINT, bool>>{{1, true}, {2, false}, {30, true}}));
    EXPECT_EQ(menu[1].id, 4u);
    EXPECT_EQ(menu[1].text, "多行模式");
    EXPECT_FALSE(menu[1].checked);
    EXPECT_EQ(menu[2].id, 5u);
    EXPECT_FALSE(menu[2].checked);
    EXPECT_TRUE(menu[3].separator);
    EXPECT_EQ(menu[4].id, 20u);
    EXPECT_EQ(menu[4].text, "高级设置");
    const MenuEntry* fields = FindPopup(menu, "股票行情列设置");
    ASSERT_NE(fields, nullptr);
    const ColumnGroup* group = FindColumnGroup("股票行情字段");
    ASSERT_NE(group, nullptr);
    // The chosen columns lead in their own order, 10049, 10057, 10052, and not in the group's
    // order. The group's remaining columns follow unchecked.
    std::vector<std::pair<UINT, bool>> expected = {{10049, true}, {10057, true}, {10052, true}};
    // Five ids of this condition, 10047, 10058, 10068, 10073 and 10074, are not offered as
    // choices; the other three are already in the checked part.
    for (uint16_t id : group->Order())
        if (id != 10047 && id != 10058 && id != 10068 && id != 10073 && id != 10074 && id != 10049 && id != 10057 &&
            id != 10052)
            expected.emplace_back(id, false);
    EXPECT_EQ(IdsAndChecks(*fields), expected);
    EXPECT_EQ(fields->popup[0].text, GetColumnName(10049).GetString());
    // Nothing chosen: nothing saved.
    EXPECT_EQ(Saved().flags, 0xFFFF);

    // The opposite state: multi-line, floating, and the block as the one source.
    GetDynNewsShared().settings.flags = kDynNewsMultiLine | kDynNewsBlockSource | kDynNewsFloating;
    RightClick(wnd, 0);
    // This is the same vector that menu refers to, now refilled, and fields points to an entry of
    // the old content. Neither can be used for the docked menu from here on.
    const std::vector<MenuEntry>& floating = Tracked().menu;
    ASSERT_GE(floating.size(), 2u);
    EXPECT_EQ(floating[1].text, "主窗口");
    ASSERT_EQ(floating[1].popup.size(), 4u);
    EXPECT_EQ(floating[1].popup[0].id, 6u);
    EXPECT_EQ(floating[1].popup[1].id, 7u);
    EXPECT_TRUE(floating[1].popup[2].separator);
    EXPECT_EQ(floating[1].popup[3].id, 8u);
    EXPECT_EQ(IdsAndChecks(floating[0]), (std::vector<std::pair<UINT, bool>>{{1, false}, {2, true}, {30, false}}));
    // "主窗口" was put in at index 1, so the multi-line and floating commands moved from 1 and 2 to 2
    // and 3.
    EXPECT_TRUE(floating[2].checked);
    EXPECT_TRUE(floating[3].checked);
}

TEST_F(DynNewsMenuTest, AnnouncementPopupListsTheHeldRecords)
{
    GetDynNewsShared().settings.flags = kDynNewsSingleLine | kDynNewsAnnounceSource;
    CDynNewsWnd* wnd = Docked();
    // The records arrive as a packet from the server would, so the pop-up is tested on what the
    // window parsed and kept.
    Answer(wnd, AnnouncementAnswer({"第一条公告", "第二条公告"}));
    ASSERT_EQ(wnd->GetAnnouncements().size(), 2u);
    RightClick(wnd, 0);
    const MenuEntry* list = FindPopup(Tracked().menu, "查看当前实时公告");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->popup.size(), 2u);
    // The command id is 1080 plus the record's index, so the second record gets 1081.
    EXPECT_EQ(list->popup[0].id, 1080u);
    EXPECT_EQ(list->popup[0].text, "第一条公告");
    EXPECT_EQ(list->popup[1].id, 1081u);
    EXPECT_EQ(list->popup[1].text, "第二条公告");
    EXPECT_EQ(Tracked().menu.back().text, "查看当前实时公告");  // after the field pop-up
}

// Each click changes one bit of the live flags, and the profile must hold the same value straight
// after.
TEST_F(DynNewsMenuTest, SourceAndReservedCommandsSaveTheRecord)
{
    GetDynNewsShared().settings.flags = kDynNewsSingleLine | kDynNewsNewsSource;
    CDynNewsWnd* wnd = Docked();
    struct Case {
        UINT command;
        uint16_t flags;  // after the command
    };
    // The rows build on each other, so their order matters: news goes off and on again,
    // announcements come on, the reserved bit is set, announcements go off. 99 is no command and
    // leaves the flags alone.
    const Case cases[] = {
        {1, kDynNewsSingleLine},
        {1, kDynNewsSingleLine | kDynNewsNewsSource},
        {30, kDynNewsSingleLine | kDynNewsNewsSource | kDynNewsAnnounceSource},
        {3, kDynNewsSingleLine | kDynNewsNewsSource | kDynNewsAnnounceSource | kDynNewsReservedToggle},
        {30, kDynNewsSingleLine | kDynNewsNewsSource | kDynNewsReservedToggle},
        {99, kDynNewsSingleLine | kDynNewsNewsSource | kDynNewsReservedToggle},
    };
    for (const Case& c : cases) {
        // The owner's log keeps growing through the test, so the requests for service 43 are
        // counted before and after the click and the difference is compared.
        const size_t notices = std::count(TheOwnerLog().services.begin(), TheOwnerLog().services.end(), 43u);
        RightClick(wnd, c.command);
        EXPECT_EQ(Flags(), c.flags) << c.command;
        EXPECT_EQ(Saved().flags, c.flags) << c.command;
        const size_t after = std::count(TheOwnerLog().services.begin(), TheOwnerLog().services.end(), 43u);
        // Switching a source with 1 or 30 tells the owner exactly once; 3 and 99 do not tell it.
        EXPECT_EQ(after - notices, c.command == 1 || c.command == 30 ? 1u : 0u) << c.command;
    }
}

// Covers the whole path of the block source: the click asks the owner for a choice, the choice
// comes back as a message, and only then do quote items appear.
TEST_F(DynNewsMenuTest, BlockSourceAsksTheOwnerAndTakesTheChoice)
{
    GetDynNewsShared().settings.flags = kDynNewsSingleLine;
    CDynNewsWnd* wnd = Docked();
    // The stocks the owner will give when the ticker asks for a block.
    TheOwnerLog().block = {stocks[0].get(), stocks[1].get()};
    RightClick(wnd, 2);
    ASSERT_FALSE(TheOwnerLog().services.empty());
    // services and serviceArgs run in parallel, so the position of the first request for service 1
    // also finds its argument, the ticker's window to which the choice is sent.
    auto at = std::find(TheOwnerLog().services.begin(), TheOwnerLog().services.end(), 1u);
    ASSERT_NE(at, TheOwnerLog().services.end());
    EXPECT_EQ(TheOwnerLog().serviceArgs[static_cast<size_t>(at - TheOwnerLog().services.begin())],
              reinterpret_cast<LPARAM>(wnd->GetSafeHwnd()));
    // The chooser was cancelled: the flag stays, no quote items until a choice.
    EXPECT_EQ(Saved().flags, kDynNewsSingleLine | kDynNewsBlockSource);
    EXPECT_EQ(QuoteItems(wnd), 0u);
    const CString chosen = "自选板块";
    // Service 2 gets the address of the string object, not of its characters.
    Compile(wnd->GetSafeHwnd(), 2, &chosen);
    EXPECT_EQ(TheOwnerLog().blockAsked, "自选板块");
    // One item for each of the two stocks in the block.
    EXPECT_EQ(QuoteItems(wnd), 2u);
    // Off again: the items go.
    RightClick(wnd, 2);
    EXPECT_EQ(Flags(), kDynNewsSingleLine);
    EXPECT_EQ(QuoteItems(wnd), 0u);
    EXPECT_EQ(Saved().flags, kDynNewsSingleLine);
}

// A field command's id is the column id itself: a column in the list is taken out, one not in it
// is added at the end, and the new list is saved.
TEST_F(DynNewsMenuTest, FieldCommandsRemoveAndAppendColumns)
{
    GetDynNewsShared().settings.flags = kDynNewsSingleLine | kDynNewsBlockSource;
    TheOwnerLog().block = {stocks[0].get()};
    CDynNewsWnd* wnd = Docked(400, 26);
    GetDynNewsShared().fieldIds = {10047, 10049, 10050};
    // The id list was replaced behind the window's back, so the items are rebuilt and laid out by
    // hand before the first width is measured.
    wnd->RebuildItems();
    wnd->Relayout(nullptr);
    ASSERT_EQ(QuoteItems(wnd), 1u);
    // Kept as a number, since the command lays the items out again and may replace them.
    const int wide = wnd->GetItem(0)->rect.right - wnd->GetItem(0)->rect.left;
    RightClick(wnd, 10050);
    EXPECT_EQ(GetDynNewsShared().fieldIds, (std::vector<int32_t>{10047, 10049}));
    EXPECT_EQ(ReadDynNewsFieldIds(Saved()), (std::vector<int32_t>{10047, 10049}));
    const int narrow = wnd->GetItem(0)->rect.right - wnd->GetItem(0)->rect.left;
    EXPECT_LT(narrow, wide);  // the column left every quote item at this layout
    // 10052 is not in the list, so this click appends it after 10049 and the item grows again.
    RightClick(wnd, 10052);
    EXPECT_EQ(ReadDynNewsFieldIds(Saved()), (std::vector<int32_t>{10047, 10049, 10052}));
    EXPECT_GT(wnd->GetItem(0)->rect.right - wnd->GetItem(0)->rect.left, narrow);
    // The list holds at most 26 ids.
    std::vector<int32_t> full;
    // The ids 10000 to 10025 fill the list, and 10090 is not among them, so the click would have
    // to add a 27th; the list must come back unchanged.
    for (int i = 0; i < 26; ++i)
        full.push_back(10000 + i);
    GetDynNewsShared().fieldIds = full;
    RightClick(wnd, 10090);
    EXPECT_EQ(GetDynNewsShared().fieldIds, full);
}

// Takes one ticker through docked, floating, multi-line and docked again, checking flags, window
// styles and size after each switch.
TEST_F(DynNewsMenuTest, FormAndFloatingSwitches)
{
    GetDynNewsShared().settings.flags = kDynNewsSingleLine | kDynNewsNewsSource;
    ::ShowWindow(host, SW_SHOWNA);
    CDynNewsWnd* wnd = Docked();
    // Switching to floating gives the same CDynNewsWnd object a new window, so the old handle has
    // to be noted before the click.
    const HWND docked = wnd->GetSafeHwnd();
    const int line = GetDynNewsLineHeight();
    RightClick(wnd, 5);
    EXPECT_TRUE(Flags() & kDynNewsFloating);
    EXPECT_NE(wnd->GetSafeHwnd(), nullptr);
    // Windows may give a destroyed handle to a new window, so IsWindow alone proves nothing; the
    // parent is checked too.
    EXPECT_FALSE(::IsWindow(docked) && ::GetParent(docked) == host);  // the docked window went
    EXPECT_EQ(wnd->GetStyle() & WS_CHILD, 0u);
    EXPECT_NE(::GetWindowLongA(wnd->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    CRect rect;
    wnd->GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 400);
    EXPECT_EQ(rect.Height(), line);
    EXPECT_TRUE(Saved().flags & kDynNewsFloating);
    // The timer belongs to a window, so the new one must have started its own or the text would
    // stand still.
    EXPECT_NE(wnd->GetTimerId(), 0u);
    // One line → four lines → one line, at once.
    RightClick(wnd, 4);
    EXPECT_EQ(Flags() & kDynNewsFormBits, kDynNewsMultiLine);
    wnd->GetWindowRect(&rect);
    // Multi-line shows four lines, so the height is four times the line height while the width
    // stays 400.
    EXPECT_EQ(rect.Height(), 4 * line);
    EXPECT_EQ(rect.Width(), 400);
    RightClick(wnd, 4);
    EXPECT_EQ(Flags() & kDynNewsFormBits, kDynNewsSingleLine);
    wnd->GetWindowRect(&rect);
    EXPECT_EQ(rect.Height(), line);
    // Back into the host.
    RightClick(wnd, 5);
    EXPECT_FALSE(Flags() & kDynNewsFloating);
    EXPECT_EQ(::GetParent(wnd->GetSafeHwnd()), host);
    EXPECT_NE(wnd->GetStyle() & WS_CHILD, 0u);
    EXPECT_FALSE(Saved().flags & kDynNewsFloating);
    // Floating again takes the stored rectangle.
    CRect stored = GetDynNewsFloatingRect(GetDynNewsShared().settings);
    // The stored rectangle was copied before this click, so the expectation does not depend on
    // what the switch writes into the record.
    RightClick(wnd, 5);
    wnd->GetWindowRect(&rect);
    EXPECT_EQ(rect.TopLeft(), stored.TopLeft());
}

// The three commands act on the owner, not on the ticker: 7 hides it, 6 shows it and 8 asks it to
// close.
TEST_F(DynNewsMenuTest, MainWindowCommands)
{
    GetDynNewsShared().settings.flags = kDynNewsSingleLine;
    CDynNewsWnd* wnd = Docked();
    ::ShowWindow(owner, SW_SHOWNA);
    RightClick(wnd, 7);
    EXPECT_FALSE(::IsWindowVisible(owner));
    RightClick(wnd, 6);
    EXPECT_TRUE(::IsWindowVisible(owner));
    RightClick(wnd, 8);
    MSG msg;
    // The close is posted, not sent, so it waits in the queue. Taking it out here both proves it
    // came and keeps the owner from being closed.
    EXPECT_TRUE(::PeekMessageA(&msg, owner, WM_CLOSE, WM_CLOSE, PM_REMOVE));
}

// The sheet and its page in real windows: the sheet built as the menu builds it, shown
// modeless so that the test can press its controls.
class DynNewsSheetTest : public DynNewsFixture {
protected:
    void SetUp() override
    {
        DynNewsFixture::SetUp();
        // The colour and font dialogs would block waiting for a user, so two static functions
        // answer at once; the previous pair is kept for TearDown.
        saved = SetDynNewsSheetDialogs({&AnswerColour, &AnswerFont});
        chosenColour = RGB(12, 200, 34);
        // The answers are static members and carry over from one test to the next unless reset
        // here.
        colourAsked = 0;
        colourOk = true;
    }
    void TearDown() override
    {
        // A test may have destroyed the window already, hence the handle check. Window and sheet
        // go before the base fixture is taken down.
        if (sheet && sheet->GetSafeHwnd() != NULL)
            sheet->DestroyWindow();
        sheet.reset();
        SetDynNewsSheetDialogs(saved);
        DynNewsFixture::TearDown();
    }
    // Replaces the sheet of an earlier call, so a test that opens it twice destroys the first
    // window beforehand.
    CSetProperty& Open()
    {
        sheet = std::make_unique<CScollSetSheet>("设置", nullptr);
        EXPECT_TRUE(sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE));
        Pump();
        return sheet->Page();
    }
    // Notes the colour the dialog was opened with before replacing it. When refused, the colour is
    // left alone, as with a cancelled dialog.
    static bool AnswerColour(HWND, COLORREF* colour)
    {
        ++colourAsked;
        askedWith = *colour;
        if (colourOk)
            *colour = chosenColour;
        return colourOk;
    }
    static bool AnswerFont(HWND, LOGFONTA* font)
    {
        font->lfHeight = -20;
        std::strcpy(font->lfFaceName, "Arial");
        return true;
    }
    // The redraw is done at once, so the pixel read next shows the current colour and not what an
    // earlier paint left.
    static COLORREF Pixel(HWND wnd, int x, int y)
    {
        ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        HDC dc = ::GetDC(wnd);
        const COLORREF c = ::GetPixel(dc, x, y);
        ::ReleaseDC(wnd, dc);
        return c;
    }
    // Setting the slider's position from code sends no notification, so the release of the mouse
    // is reported to the page by hand.
    void Release(CSetProperty& page)
    {
        NMHDR head = {};
        head.hwndFrom = page.Slider().GetSafeHwnd();
        head.idFrom = kSpeedSlider;
        head.code = NM_RELEASEDCAPTURE;
        ::SendMessageA(page.GetSafeHwnd(), WM_NOTIFY, kSpeedSlider, reinterpret_cast<LPARAM>(&head));
    }
    // The press goes to the page, not to the control, in the page's client coordinates: the page
    // itself has to find out which swatch lies under the point.
    void PressCentre(CSetProperty& page, int id)
    {
        RECT r = {};
        ::GetWindowRect(::GetDlgItem(page.GetSafeHwnd(), id), &r);
        POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ::ScreenToClient(page.GetSafeHwnd(), &centre);
        ::SendMessageA(page.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    }
    std::string Text(HWND page, int id)
    {
        char text[128] = {};
        ::GetDlgItemTextA(page, id, text, sizeof text);
        return text;
    }

    std::unique_ptr<CScollSetSheet> sheet;
    DynNewsSheetDialogs saved;
    static inline COLORREF chosenColour = 0;
    static inline COLORREF askedWith = 0;
    static inline int colourAsked = 0;
    static inline bool colourOk = true;
};

TEST_F(DynNewsSheetTest, OpeningShowsTheRecord)
{
    CDynNewsWnd* wnd = Docked();
    (void)wnd;
    CSetProperty& page = Open();
    ASSERT_NE(page.GetSafeHwnd(), nullptr);
    EXPECT_EQ(page.Slider().GetRangeMin(), 0);
    EXPECT_EQ(page.Slider().GetRangeMax(), 100);
    EXPECT_EQ(page.Slider().GetPos(), 21);  // the default period of 80
    EXPECT_EQ(Text(page.GetSafeHwnd(), kFontButton), "宋体,14");
    EXPECT_EQ(::IsDlgButtonChecked(page.GetSafeHwnd(), kSingleClickRadio), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(page.GetSafeHwnd(), kDoubleClickRadio), BST_UNCHECKED);
    ::SendMessageA(::GetDlgItem(page.GetSafeHwnd(), kDoubleClickRadio), BM_CLICK, 0, 0);
    // The radio buttons write into the live record at once: 0 for double click, 1 for single
    // click.
    EXPECT_EQ(GetDynNewsShared().settings.openRule, 0);
    ::SendMessageA(::GetDlgItem(page.GetSafeHwnd(), kSingleClickRadio), BM_CLICK, 0, 0);
    EXPECT_EQ(GetDynNewsShared().settings.openRule, 1);
    sheet->DestroyWindow();

    // A ticker that stood still reopens at 51, kept without OK; a double-click rule shows.
    GetDynNewsShared().settings.period = 0;
    GetDynNewsShared().settings.openRule = 0;
    CSetProperty& again = Open();
    EXPECT_EQ(GetDynNewsShared().settings.period, 51);
    // Slider position and period add up to 101, so 51 stands at 50, just as 80 stood at 21.
    EXPECT_EQ(again.Slider().GetPos(), 50);
    EXPECT_EQ(::IsDlgButtonChecked(again.GetSafeHwnd(), kDoubleClickRadio), BST_CHECKED);
}

// The speed is shared, so one release of the slider must reach both tickers.
TEST_F(DynNewsSheetTest, SliderReleaseStopsAndRestartsEveryTicker)
{
    CDynNewsWnd* first = Docked();
    CDynNewsWnd* second = CreateDynNewsWnd(host, owner, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->GetTimerId(), 0u);
    CSetProperty& page = Open();
    page.Slider().SetPos(0);
    Release(page);
    // Position 0 is the exception to the sum of 101: it stores 0, which stops the timers.
    EXPECT_EQ(GetDynNewsShared().settings.period, 0);
    EXPECT_EQ(first->GetTimerId(), 0u);
    EXPECT_EQ(second->GetTimerId(), 0u);
    page.Slider().SetPos(70);
    Release(page);
    // 101 less 70; both timers must be running again.
    EXPECT_EQ(GetDynNewsShared().settings.period, 31);
    EXPECT_NE(first->GetTimerId(), 0u);
    EXPECT_NE(second->GetTimerId(), 0u);
    page.Slider().SetPos(100);
    Release(page);
    // The fastest position gives 1 and not 0, as 0 means standing still.
    EXPECT_EQ(GetDynNewsShared().settings.period, 1);
}

TEST_F(DynNewsSheetTest, SwatchColoursReachTheRecordAndThePixels)
{
    Docked();
    GetDynNewsShared().settings.scrollBack = RGB(0, 0, 0);
    CSetProperty& page = Open();
    const HWND swatch = ::GetDlgItem(page.GetSafeHwnd(), kSwatchScrollBack);
    RECT client = {};
    ::GetClientRect(swatch, &client);
    EXPECT_EQ(Pixel(swatch, client.right / 2, client.bottom / 2), RGB(0, 0, 0));
    PressCentre(page, kSwatchScrollBack);
    EXPECT_EQ(colourAsked, 1);
    // The dialog starts from the swatch's present colour.
    EXPECT_EQ(askedWith, RGB(0, 0, 0));
    EXPECT_EQ(GetDynNewsShared().settings.scrollBack, chosenColour);
    // The whole swatch in the colour, the placeholder text not seen.
    for (POINT p : {POINT{1, 1}, POINT{client.right / 2, client.bottom / 2}, POINT{client.right - 2, client.bottom - 2}})
        EXPECT_EQ(Pixel(swatch, p.x, p.y), chosenColour);
    // Each swatch its own colour; a cancelled dialog changes nothing.
    colourOk = false;
    const COLORREF text = GetDynNewsShared().settings.scrollText;
    PressCentre(page, kSwatchScrollText);
    EXPECT_EQ(colourAsked, 2);
    EXPECT_EQ(askedWith, text);
    EXPECT_EQ(GetDynNewsShared().settings.scrollText, text);
    colourOk = true;
    chosenColour = RGB(90, 80, 70);
    PressCentre(page, kSwatchWindowBack);
    EXPECT_EQ(GetDynNewsShared().settings.windowBack, RGB(90, 80, 70));
    // Elsewhere no dialog.
    ::SendMessageA(page.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    // Three so far: scroll background, the cancelled scroll text and window background. The press
    // in the corner added none.
    EXPECT_EQ(colourAsked, 3);
    // Cancelling the sheet keeps the colour.
    sheet->DestroyWindow();
    EXPECT_EQ(GetDynNewsShared().settings.scrollBack, RGB(12, 200, 34));
}

TEST_F(DynNewsSheetTest, FontButtonStoresTheChosenFont)
{
    Docked();
    CSetProperty& page = Open();
    ::SendMessageA(::GetDlgItem(page.GetSafeHwnd(), kFontButton), BM_CLICK, 0, 0);
    // The label shows the height without its sign, so -20 reads as 20.
    EXPECT_EQ(Text(page.GetSafeHwnd(), kFontButton), "Arial,20");
    LOGFONTA stored;
    // The record is packed, so the font is copied out bytewise into an aligned LOGFONTA.
    std::memcpy(&stored, reinterpret_cast<const char*>(&GetDynNewsShared().settings) + offsetof(DynNewsSettings, font),
                sizeof stored);
    EXPECT_EQ(stored.lfHeight, -20);
    EXPECT_STREQ(stored.lfFaceName, "Arial");
    LOGFONTA made = {};
    // The record alone is not enough: the shared GDI font the tickers draw with must have been
    // made anew from it.
    ASSERT_NE(GetDynNewsShared().font, nullptr);
    ::GetObjectA(GetDynNewsShared().font, sizeof made, &made);
    EXPECT_EQ(made.lfHeight, -20);
}

// "高级设置" runs the sheet modally: OK saves and fits a floating ticker like a sizing drag.
TEST_F(DynNewsMenuTest, SettingsSheetOkResizesAFloatingTicker)
{
    GetDynNewsShared().settings.flags = kDynNewsSingleLine | kDynNewsFloating;
    const int line = GetDynNewsLineHeight();
    SetDynNewsFloatingRect(GetDynNewsShared().settings, CRect(100, 100, 250, 100 + 3 * line));
    CDynNewsWnd* wnd = CreateDynNewsWnd(host, owner, nullptr);
    ASSERT_NE(wnd, nullptr);
    // Deliberately off size, 250 wide and three lines high, so that the fitting after OK, to 300
    // by one line, can be seen.
    wnd->SetWindowPos(nullptr, 100, 100, 250, 3 * line, SWP_NOZORDER | SWP_NOACTIVATE);
    // Static because the timer callback is a lambda without captures. They are set again before
    // each run of the sheet.
    static int closed = 0;
    static UINT button = IDOK;
    closed = 0;
    // Closes the sheet from inside its modal loop.
    const UINT_PTR timer = ::SetTimer(NULL, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        const HWND sheet = ::FindWindowA(nullptr, "设置");
        // The timer keeps firing every 50 ms until it is killed, so the counter lets a single
        // button press through.
        if (sheet != NULL && closed == 0) {
            ++closed;
            ::PostMessageA(sheet, WM_COMMAND, button, 0);
        }
    });
    // Returns only when the sheet has closed, so the timer had to be started first.
    RightClick(wnd, 20);
    ::KillTimer(NULL, timer);
    EXPECT_EQ(closed, 1);
    CRect rect;
    wnd->GetWindowRect(&rect);
    EXPECT_EQ(rect.Height(), line);
    EXPECT_EQ(rect.Width(), 300);
    EXPECT_EQ(Saved().flags, kDynNewsSingleLine | kDynNewsFloating);

    // Cancel saves and leaves the window as it was.
    wnd->SetWindowPos(nullptr, 0, 0, 250, 3 * line, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Changed in memory alone, so finding the bit in the profile below proves that Cancel saved
    // it.
    GetDynNewsShared().settings.flags |= kDynNewsReservedToggle;
    closed = 0;
    button = IDCANCEL;
    const UINT_PTR timer2 = ::SetTimer(NULL, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        const HWND sheet = ::FindWindowA(nullptr, "设置");
        if (sheet != NULL && closed == 0) {
            ++closed;
            ::PostMessageA(sheet, WM_COMMAND, button, 0);
        }
    });
    RightClick(wnd, 20);
    ::KillTimer(NULL, timer2);
    EXPECT_EQ(closed, 1);
    wnd->GetWindowRect(&rect);
    EXPECT_EQ(rect.Height(), 3 * line);
    EXPECT_TRUE(Saved().flags & kDynNewsReservedToggle);
}

// The news lines' action links reach the program's own table: a stock by its code, the sheet.
TEST_F(DynNewsMenuTest, ActionLinksShowAStockAndOpenTheSettingsSheet)
{
    // The links run through the table of registered actions, so the standard ones have to be
    // entered before the first link.
    RegisterDynNewsStandardActions();
    RegisterMarketInfo(BuildMarket(0x1100, 20090305, {{"A股", 0x1101, 1000, 2, {{"600000", "浦发银行", "PFYH", 10000}}}}));
    CDynNewsWnd* wnd = Docked();
    ASSERT_NE(wnd, nullptr);
    // A link reads "#argument#number": action 1 with the code 600000 as its argument.
    EXPECT_TRUE(RunDynNewsActionLink("#600000#1"));
    ASSERT_EQ(TheOwnerLog().dragKeys.size(), 1u);
    EXPECT_EQ(TheOwnerLog().drags[0].first, 4096u);
    const StockKey expected = FixtureKey(0x1101, "600000");
    EXPECT_EQ(std::memcmp(&TheOwnerLog().dragKeys[0], &expected, sizeof expected), 0);
    EXPECT_FALSE(RunDynNewsActionLink("#699999#1"));  // no such stock
    // Ten digits do not fit the six-character code and must be refused, not cut to 600000, which
    // exists.
    EXPECT_FALSE(RunDynNewsActionLink("#6000000000#1"));
    EXPECT_EQ(TheOwnerLog().dragKeys.size(), 1u);
    // The market table is shared by the program; left in place it would be seen by later tests.
    RemoveMarketInfo(0x1100);

    static int closed = 0;
    closed = 0;
    const UINT_PTR timer = ::SetTimer(NULL, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        const HWND sheet = ::FindWindowA(nullptr, "设置");
        if (sheet != NULL && closed == 0) {
            ++closed;
            ::PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
        }
    });
    // Action 20 with an empty argument opens the same sheet as menu command 20 and also blocks
    // until the timer closes it.
    EXPECT_TRUE(RunDynNewsActionLink("##20"));
    ::KillTimer(NULL, timer);
    EXPECT_EQ(closed, 1);
}
