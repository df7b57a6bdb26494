// The information notifier: titles, the rights test, the ring file and the clicks.
#include <gtest/gtest.h>
#include "PageTestApp.h"
#include <cstring>
#include <cstdlib>
#include <random>
#include <string>
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/classlib/RegisteredMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/PageFrameShell.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/info/InfoServiceAccount.h"
#include "tickdesk/shell/DlgAutoInfoPrompt.h"

namespace {

// Drives the notifier window through in-process messages and checks what it leaves behind: its
// ring file, its InfoTree.ini entry, its place on the screen and whether it is still open. Notice
// builds a record, Send delivers it in a CommNotify, and the tests look the window up again with
// ShowAutoInfoPrompt(nullptr, FALSE), since a notice or a click can close it. The module folder,
// user name source and grade rights are global, so SetUp sets them first and TearDown resets them.
// The last test goes through the page frame shell over a real main frame.
void PutTarget(std::vector<uint8_t>& bytes, int32_t target)
{
    // A notice cut off before the end of its target is left alone, because the copy would write
    // past the vector.
    if (bytes.size() >= offsetof(InfoNoticeRecord, target) + 4)
        std::memcpy(bytes.data() + offsetof(InfoNoticeRecord, target), &target, 4);
}

class InfoNotifier : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTempFolder("notifier");
        SetModuleFolder(folder.c_str());
        owner = ::CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        SetUser("trader01");
        GetInfoGradeRights().Clear();
        // Targets 7 and 9 now pass the rights test, and 7 is also Notice's default target.
        GetInfoGradeRights().SetGradeNumber(7);
        GetInfoGradeRights().SetSecondNumber(9);
    }
    void TearDown() override
    {
        // With FALSE the call only looks up the open notifier and makes none, so a test that
        // already closed it gets null here.
        if (CDlgAutoInfoPrompt* n = ShowAutoInfoPrompt(nullptr, FALSE))
            n->DestroyWindow();
        CDlgAutoInfoPrompt::SetUserNameSource(nullptr);
        GetInfoGradeRights().Clear();
        GetInfoGradeRights().SetGradeNumber(0);
        GetInfoGradeRights().SetSecondNumber(0);
        ::DestroyWindow(owner);
        SetModuleFolder("");
    }
    // The name lives in static storage because the lambda in SetUser captures nothing and reads it
    // whenever the notifier asks.
    static std::string& User()
    {
        static std::string user;
        return user;
    }
    static void SetUser(const char* user)
    {
        User() = user;
        CDlgAutoInfoPrompt::SetUserNameSource([] { return CString(User().c_str()); });
    }
    // The record starts zeroed and strncpy pads with zeros, so two notices with the same arguments
    // are equal byte for byte. A text as long as its field would have no terminator.
    static InfoNoticeRecord Notice(const char* title, int target = 7, int column = 0, const char* path = "info\\n1.txt")
    {
        InfoNoticeRecord r{};
        r.type = kInfoNoticeAnswer;
        r.infoId = 4242;
        std::strncpy(r.path, path, sizeof r.path);
        std::strncpy(r.title, title, sizeof r.title);
        r.columnId = column;
        r.target = target;
        return r;
    }
    static LRESULT Send(CDlgAutoInfoPrompt* n, const void* data, int length)
    {
        CommNotify notify = {};
        notify.size = sizeof notify;
        notify.event = kCommReceived;
        notify.subKind = kCommComplete;
        // Equal total and done mark the answer as complete. The length may be shorter than a
        // record, which the mutation test uses.
        notify.total = notify.done = length;
        notify.data = data;
        return SendInProcess(n->m_hWnd, AfxRegisterWindowMessage("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notify));
    }
    // The user folder is fixed to the name from SetUp and does not follow a later SetUser. The
    // temp folder must end in a separator, as none is added.
    std::string Ring() const { return folder + "Temp\\trader01\\2\\PrompList.dat"; }
    std::string RingValue(const char* key) const
    {
        char v[1024] = "";
        ::GetPrivateProfileStringA("PROMP", key, "<none>", v, sizeof v, Ring().c_str());
        return v;
    }
    std::string folder;
    HWND owner = nullptr;
};

TEST(InfoNotifierTitles, CaptionAndBody)
{
    // The caption lies between the first brackets and text before them is dropped: "x[a]b]c" gives
    // "a" and "b]c". Without a closing bracket the whole title is the body.
    struct Case { const char *title, *caption, *body; } cases[] = {
        {"[甲]乙", "甲", "乙"}, {"乙]丙", "", "丙"}, {"无括号", "", "无括号"}, {"[开头", "", "[开头"},
        {"x[a]b]c", "a", "b]c"},
    };
    for (const Case& c : cases) {
        CString caption, body;
        CDlgAutoInfoPrompt::SplitTitle(c.title, caption, body);
        EXPECT_EQ(caption, c.caption) << c.title;
        EXPECT_EQ(body, c.body) << c.title;
    }
    // The name is the last path part without its extension. It becomes a key in InfoTree.ini,
    // where '=', ';' and '[' have a meaning of their own, so names holding them come back empty,
    // as ".." does.
    struct Path { const char *path, *name; } paths[] = {
        {"info\\news\\A01.txt", "A01"}, {"B02", "B02"}, {"..\\..\\x", "x"}, {"a\\..", ""}, {"a\\x=1.txt", ""},
        {"a\\[s].txt", ""}, {"a\\b;c.txt", ""}, {"", ""},
    };
    for (const Path& p : paths)
        EXPECT_EQ(CDlgAutoInfoPrompt::ItemNameOfPath(p.path, std::strlen(p.path) + 1), p.name) << p.path;
}

TEST_F(InfoNotifier, SitsAtTheAnchorsBottomRight)
{
    ::MoveWindow(owner, 100, 50, 800, 600, FALSE);
    CDlgAutoInfoPrompt* n = ShowAutoInfoPrompt(nullptr, TRUE);
    ASSERT_NE(n, nullptr);
    n->ShowSystemMessage("已收到 3 条信息速递", "http://127.0.0.1/news", CWnd::FromHandle(owner));
    CRect r, client;
    n->GetWindowRect(&r);
    n->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 300);  // the background picture's size
    // The owner's right edge is 100 + 800 = 900, so a width of 300 puts the left edge at 596. The
    // bottom edge is 50 + 600 = 650.
    EXPECT_EQ(r.left, 900 - client.Width() - 4);
    EXPECT_EQ(r.top, 650 - client.Height() - 26);
    EXPECT_TRUE(n->IsWindowVisible());
    EXPECT_FALSE(n->TextArea().IsRectEmpty());
    // Only one notifier: a new one replaces it.
    CDlgAutoInfoPrompt* second = ShowAutoInfoPrompt(nullptr, TRUE);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(ShowAutoInfoPrompt(nullptr, FALSE), second);
}

TEST_F(InfoNotifier, TheRingKeepsEachNewNoticeOnce)
{
    CDlgAutoInfoPrompt* n = ShowAutoInfoPrompt(nullptr, TRUE);
    InfoNoticeRecord r = Notice("[公告]系统升级");
    Send(n, &r, sizeof r);
    EXPECT_TRUE(n->HasRecord());
    EXPECT_EQ(GetLastNotifiedInfoId(), 4242);
    // The same record again moves nothing: LIST stays at 1 and slot 1 stays missing.
    Send(n, &r, sizeof r);
    EXPECT_EQ(RingValue("LISTCOUNT"), "20");
    EXPECT_EQ(RingValue("LIST"), "1");
    EXPECT_EQ(RingValue("0"), std::string(EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&r), sizeof r)));
    // Each byte becomes two letters, so 680 letters stand for a record of 340 bytes.
    EXPECT_EQ(RingValue("0").size(), 680u);
    EXPECT_EQ(RingValue("1"), "<none>");
    // The last slot wraps round.
    ::WritePrivateProfileStringA("PROMP", "LIST", "19", Ring().c_str());
    // The position was changed in the file while the notifier is open, so this passes only if it
    // is read again for a new notice. The record goes to slot 19 and the next position is 0.
    InfoNoticeRecord other = Notice("另一条");
    other.unused3[0] = 0xFF;
    Send(n, &other, sizeof other);
    EXPECT_EQ(RingValue("LIST"), "0");
    std::string slot = RingValue("19");
    ASSERT_EQ(slot.size(), 680u);
    // Byte k of the record sits at letters 2k and 2k + 1 of the slot.
    size_t at = 2 * offsetof(InfoNoticeRecord, unused3);
    EXPECT_EQ(slot.substr(at, 2), "@A");  // 0xFF in the signed form
}

TEST_F(InfoNotifier, RingBoundsAndUserNames)
{
    CDlgAutoInfoPrompt* n = ShowAutoInfoPrompt(nullptr, TRUE);
    InfoNoticeRecord r = Notice("一");
    Send(n, &r, sizeof r);
    ::WritePrivateProfileStringA("PROMP", "LISTCOUNT", "100000", Ring().c_str());
    ::WritePrivateProfileStringA("PROMP", "LIST", "-3", Ring().c_str());
    n->UpdateWindow();
    // The title differs from the last one because a repeated notice would not move the position.
    InfoNoticeRecord r2 = Notice("二");
    Send(n, &r2, sizeof r2);
    // The new notice took slot 0, over the first one, and the position moved on to 1.
    EXPECT_EQ(RingValue("LIST"), "1");  // read as slot 0 of a ring of 20
    // A user name that is no plain folder name writes no ring file.
    SetUser("..\\evil");
    n->UpdateWindow();
    InfoNoticeRecord r3 = Notice("三");
    Send(n, &r3, sizeof r3);
    EXPECT_FALSE(FileExists(folder + "Temp\\evil\\2\\PrompList.dat"));
    EXPECT_FALSE(FileExists(folder + "evil"));
}

TEST_F(InfoNotifier, ANoticeTheUserMayNotReadClosesIt)
{
    // 7 and 9 are the two grade numbers from SetUp and 8 is neither. Column 0 needs no right of
    // its own, while 55 fails once column rights are switched on and only 56 is granted.
    struct Case { int target, column; bool closes; } cases[] = {
        {7, 0, false}, {9, 0, false}, {8, 0, true}, {7, 55, true},
    };
    for (const Case& c : cases) {
        // The rights are set just before the last case, so the earlier cases run with none set.
        if (c.column == 55) {
            GetInfoGradeRights().SetRightsFlag(1);
            GetInfoGradeRights().SetColumnRight(56, 1);
        }
        CDlgAutoInfoPrompt* n = ShowAutoInfoPrompt(nullptr, TRUE);
        InfoNoticeRecord r = Notice("x", c.target, c.column);
        Send(n, &r, sizeof r);
        // The window is looked up instead of used through n, which may point to a closed notifier.
        EXPECT_EQ(ShowAutoInfoPrompt(nullptr, FALSE) == nullptr, c.closes) << c.target << " " << c.column;
    }
    // An open column passes.
    CDlgAutoInfoPrompt* n = ShowAutoInfoPrompt(nullptr, TRUE);
    // This relies on the flag and the right for column 56 that the last case of the loop left set.
    InfoNoticeRecord r = Notice("x", 7, 56);
    Send(n, &r, sizeof r);
    EXPECT_NE(ShowAutoInfoPrompt(nullptr, FALSE), nullptr);
}

TEST_F(InfoNotifier, ClicksOnItsBoxesAndText)
{
    CDlgAutoInfoPrompt* n = ShowAutoInfoPrompt(nullptr, TRUE);
    InfoNoticeRecord r = Notice("[甲]乙", 7, 0, "..\\..\\x");
    Send(n, &r, sizeof r);
    CPoint small = n->SmallBox().CenterPoint();
    n->SendMessageA(WM_LBUTTONDOWN, 0, MAKELPARAM(small.x, small.y));
    // An assertion, because the next steps go on using n.
    ASSERT_EQ(ShowAutoInfoPrompt(nullptr, FALSE), n);  // only repainted
    CPoint text = n->TextArea().CenterPoint();
    n->SendMessageA(WM_LBUTTONDOWN, 0, MAKELPARAM(text.x, text.y));
    EXPECT_EQ(ShowAutoInfoPrompt(nullptr, FALSE), nullptr);
    std::string infoTree = std::string(GetFolderPath(kFolderSetting)) + "InfoTree.ini";
    char v[256] = "";
    ::GetPrivateProfileStringA("_系统信息_", "x", "<none>", v, sizeof v, infoTree.c_str());
    EXPECT_STREQ(v, "x\\x;x\\%s");  // the plain last name only
    ::GetPrivateProfileStringA("_系统信息_", "..\\..\\x", "<none>", v, sizeof v, infoTree.c_str());
    EXPECT_STREQ(v, "<none>");

    n = ShowAutoInfoPrompt(nullptr, TRUE);
    // The path gives an empty item name, so the click must add no entry.
    InfoNoticeRecord bad = Notice("y", 7, 0, "a\\x=1.txt");
    Send(n, &bad, sizeof bad);
    text = n->TextArea().CenterPoint();
    n->SendMessageA(WM_LBUTTONDOWN, 0, MAKELPARAM(text.x, text.y));
    // The call returns the characters copied without the final null: 10 for the one entry plus its
    // own terminator, 11 in all. A second entry would make it larger.
    EXPECT_EQ(::GetPrivateProfileSectionA("_系统信息_", v, sizeof v, infoTree.c_str()), std::strlen("x=x\\x;x\\%s") + 1);

    n = ShowAutoInfoPrompt(nullptr, TRUE);
    // No notice was sent to this notifier, so the close box is tested without a record.
    CPoint close = n->CloseBox().CenterPoint();
    n->SendMessageA(WM_LBUTTONDOWN, 0, MAKELPARAM(close.x, close.y));
    EXPECT_EQ(ShowAutoInfoPrompt(nullptr, FALSE), nullptr);
}

TEST_F(InfoNotifier, MutatedNoticesAndRingFilesNeverReadPast)
{
    // The fixed seed gives the same notices on each run, so a failure can be repeated.
    std::mt19937 rng(141);
    CDlgAutoInfoPrompt* n = ShowAutoInfoPrompt(nullptr, TRUE);
    InfoNoticeRecord base = Notice("[标题]正文内容");
    for (int i = 0; i < 1000; ++i) {
        std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(&base), reinterpret_cast<uint8_t*>(&base) + sizeof base);
        // One to eight bytes are overwritten, and the first two bytes of the record are never
        // among them.
        int flips = 1 + static_cast<int>(rng() % 8);
        for (int f = 0; f < flips; ++f)
            bytes[2 + rng() % (bytes.size() - 2)] = static_cast<uint8_t>(rng());
        if (rng() % 5 == 0)
            bytes.resize(rng() % bytes.size());
        // Only the received bytes: a guard copy of exactly that length.
        std::vector<uint8_t> exact(bytes);
        // Putting the target back to 7 gets more of the changed notices past the target check and
        // into the code behind it.
        if (rng() % 3 == 0)
            PutTarget(exact, 7);
        if (rng() % 7 == 0) {
            std::string text(static_cast<size_t>(rng() % 900), 'A');
            // The characters run from '0' (0x30) to 'k' (0x6B), so the ring numbers can be huge,
            // mixed with letters or no numbers at all.
            for (char& c : text)
                c = static_cast<char>(0x30 + rng() % 60);
            ::WritePrivateProfileStringA("PROMP", rng() % 2 ? "LIST" : "LISTCOUNT", text.c_str(), Ring().c_str());
        }
        // A notice that fails the rights test closes the window, so n is renewed before the next
        // send.
        if (!ShowAutoInfoPrompt(nullptr, FALSE))
            n = ShowAutoInfoPrompt(nullptr, TRUE);
        Send(n, exact.data(), static_cast<int>(exact.size()));
        // n is only compared until it proves to be the open window; then the changed text is
        // painted at once.
        if (n == ShowAutoInfoPrompt(nullptr, FALSE))
            n->UpdateWindow();
    }
    SUCCEED();
}

} // namespace

namespace {

// Pumps messages for the milliseconds in ZQ_SCREENSHOT_PAUSE, so that a person can take a
// picture of the screen; nothing without it.
void PauseForScreenshot()
{
    const char* pause = std::getenv("ZQ_SCREENSHOT_PAUSE");
    DWORD until = ::GetTickCount() + static_cast<DWORD>(pause ? std::atoi(pause) : 0);
    // The signed difference keeps the wait right when the tick count wraps: an end of 5 seen from
    // 0xFFFFFFFB is still 10 ms away.
    while (pause && static_cast<int>(until - ::GetTickCount()) > 0) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(20);
    }
}

using NotifierOnTheMainFrame = PageTestApp;

TEST_F(NotifierOnTheMainFrame, ANoticeSitsAtTheMainWindowsBottomRight)
{
    app->m_pMainWnd->ShowWindow(SW_SHOWNORMAL);
    app->m_pMainWnd->MoveWindow(20, 10, 900, 640);
    // This fixture does not share InfoNotifier's SetUp, so the grade number that lets target 3
    // pass is set here.
    GetInfoGradeRights().SetGradeNumber(3);
    CDlgAutoInfoPrompt* n = ShowAutoInfoPrompt(nullptr, TRUE);
    ASSERT_NE(n, nullptr);
    InfoNoticeRecord r{};
    r.type = kInfoNoticeAnswer;
    r.target = 3;
    std::strncpy(r.title, "[重要公告]今晚二十二点起系统维护，请提前保存页面", sizeof r.title);
    CommNotify notify = {};
    notify.size = sizeof notify;
    notify.event = kCommReceived;
    notify.subKind = kCommComplete;
    notify.total = notify.done = sizeof r;
    notify.data = &r;
    // The page frame hands the notice to the shell, which makes the notifier.
    ASSERT_NE(GetPageFrameShell(), nullptr);
    GetPageFrameShell()->ShowInfoNotice(&notify);
    // The shell may have replaced the notifier opened above, so it is looked up again.
    n = ShowAutoInfoPrompt(nullptr, FALSE);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->HasRecord());
    EXPECT_TRUE(n->IsWindowVisible());
    CRect main, client, w;
    app->m_pMainWnd->GetWindowRect(&main);
    n->GetClientRect(&client);
    n->GetWindowRect(&w);
    EXPECT_EQ(w.left, main.right - client.Width() - 4);
    EXPECT_EQ(w.top, main.bottom - client.Height() - 26);
    // Painting is forced now, because the pixels are read straight from the window below.
    n->UpdateWindow();
    // The caption line is painted in black on the caption strip.
    HDC dc = ::GetDC(n->m_hWnd);
    // One pure black pixel in x 10 to 119, y 8 to 27 is enough, and the search stops there.
    bool ink = false;
    for (int x = 10; x < 120 && !ink; ++x)
        for (int y = 8; y < 28 && !ink; ++y)
            ink = ::GetPixel(dc, x, y) == RGB(0, 0, 0);
    // The background picture's pale body below the caption strip.
    COLORREF body = ::GetPixel(dc, client.Width() / 2, client.Height() - 6);
    ::ReleaseDC(n->m_hWnd, dc);
    EXPECT_TRUE(ink);
    EXPECT_GT(GetBValue(body), 200) << std::hex << body;
    EXPECT_GT(GetRValue(body), 200) << std::hex << body;
    PauseForScreenshot();
    n->DestroyWindow();
    GetInfoGradeRights().SetGradeNumber(0);
}

} // namespace
