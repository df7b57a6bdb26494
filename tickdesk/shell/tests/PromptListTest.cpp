// The information prompt list over a PrompList.dat the notifier wrote: what it lists, in which
// order, and what a double click opens, asks or writes.
#include <gtest/gtest.h>
#include "PageTestApp.h"
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/RegisteredMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/infoservice/OrnPrompList.h"
#include "tickdesk/shell/DlgAutoInfoPrompt.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

// The reply AnswerBox gives. SetUp does not reset it, so a test that expects a question sets it
// first.
int g_answer = IDNO;
std::vector<std::string> g_boxes;

// Stands in for the modal box, which would otherwise block the test. The hook is a plain function
// pointer, so the record goes to globals, as "caption|text|type" with the type in decimal.
int AnswerBox(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    g_boxes.push_back(std::string(caption) + "|" + text + "|" + std::to_string(type));
    return g_answer;
}

// A page frame that keeps the service message for the test to inspect and leaves the rest to its
// base class.
class ServiceFrame : public CZqChildFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Creation goes straight to the default handling, so the base class does none of its own
        // WM_CREATE work in these tests.
        if (message == WM_CREATE)
            return DefWindowProc(message, wParam, lParam);
        // Registered message ids are known only at run time, so this can't be a case label.
        if (message == GetRegisteredMessageId(kMsgGetVelMain)) {
            posted.push_back({wParam, lParam});
            return 0;
        }
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<WPARAM, LPARAM>> posted;
};

// Replaces the program's dialogue windows with a log of calls. The order of the strings is the
// order in which the list made the calls, and the suffix tells whether the window from
// OpenInfoTreePage was handed on.
class RecordedWindows : public DialogueWindows {
public:
    CWnd* OpenInfoTreePage() override
    {
        calls.push_back("tree");
        return browser;
    }
    void ShowInfoDownloadDialog(const CString& column, const CString& section, CWnd* pBrowser) override
    {
        calls.push_back("download " + std::string(column) + " " + std::string(section) +
                        (pBrowser == browser ? " browser" : " other"));
    }
    void SetPendingInfoItemId(CWnd* pBrowser, int32_t id) override
    {
        calls.push_back("pending " + std::to_string(id) + (pBrowser == browser ? " browser" : " other"));
    }
    // A made-up address that serves only for comparison; nothing may dereference it.
    CWnd* browser = reinterpret_cast<CWnd*>(0x1234);
    std::vector<std::string> calls;
};

class PromptList : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTempFolder("promptlist");
        // Points the program at a fresh temporary folder, so the ring and InfoTree.ini are the
        // test's own. This has to come before anything asks for a path.
        SetModuleFolder(folder.c_str());
        ::CreateDirectoryA((folder + "Setting").c_str(), nullptr);
        // The list and the notifier each have a name source of their own. Both must give the same
        // user, or one would write a ring that the other doesn't read, and Ring() below spells out
        // the same name.
        COrnPrompList::SetUserNameSource([] { return CString("trader01"); });
        CDlgAutoInfoPrompt::SetUserNameSource([] { return CString("trader01"); });
        GetInfoGradeRights().Clear();
        GetInfoGradeRights().SetGradeNumber(7);
        // The previous hooks are kept so that TearDown can put them back for the tests that
        // follow.
        previousBox = SetToolMessageBox(&AnswerBox);
        previousWindows = SetDialogueWindows(&windows);
        g_boxes.clear();
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(NULL, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
        frame = new ServiceFrame;
        ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 440), main));
        SetCurrentPageFrame(frame);
    }
    // The list goes first, while the frames it may talk to still exist. The current page frame is
    // cleared before main is destroyed, since destroying main takes its child frame along.
    void TearDown() override
    {
        if (list.GetSafeHwnd() != NULL)
            list.DestroyWindow();
        SetCurrentPageFrame(nullptr);
        main->DestroyWindow();
        SetDialogueWindows(previousWindows);
        SetToolMessageBox(previousBox);
        COrnPrompList::SetUserNameSource(nullptr);
        CDlgAutoInfoPrompt::SetUserNameSource(nullptr);
        // The notifier outlives a single Notify call. Ending it here keeps it from carrying state
        // into the next test.
        if (CDlgAutoInfoPrompt* n = ShowAutoInfoPrompt(nullptr, FALSE))
            n->DestroyWindow();
        GetInfoGradeRights().Clear();
        GetInfoGradeRights().SetGradeNumber(0);
        SetModuleFolder("");
    }
    std::string Ring() const { return folder + "Temp\\trader01\\2\\PrompList.dat"; }
    // Date and time are decimal digits: 20240102 is 2 January 2024, and 93005 is 09:30:05. The
    // defaults give a notice in column 0, which is opened without a grade check.
    static InfoNoticeRecord Notice(const char* title, int date, int time, int column = 0, const char* path = "\\x\\R123.txt",
                                   int id = 4242)
    {
        InfoNoticeRecord r{};
        r.type = kInfoNoticeAnswer;
        r.infoId = id;
        // One byte less than the field, so the zero from r{} always ends the path.
        std::strncpy(r.path, path, sizeof r.path - 1);
        std::strncpy(r.title, title, sizeof r.title);
        r.date = date;
        r.time = time;
        r.columnId = column;
        r.target = 7;
        return r;
    }
    // The notice through the notifier, which writes it into the ring.
    void Notify(const InfoNoticeRecord& r)
    {
        CDlgAutoInfoPrompt* n = ShowAutoInfoPrompt(nullptr, TRUE);
        ASSERT_NE(n, nullptr);
        CommNotify notify = {};
        notify.size = sizeof notify;
        notify.event = kCommReceived;
        notify.subKind = kCommComplete;
        // Equal totals mark the record as fully received in one piece.
        notify.total = notify.done = sizeof r;
        notify.data = &r;
        SendInProcess(n->m_hWnd, AfxRegisterWindowMessage("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notify));
    }
    void PutSlot(const char* key, const std::string& value)
    {
        ::WritePrivateProfileStringA("PROMP", key, value.c_str(), Ring().c_str());
    }
    // Creates the dialog and returns its rows from the top. The dialog stays open for the test to
    // work with, so a second call needs DestroyWindow first.
    std::vector<std::string> Open()
    {
        EXPECT_TRUE(list.Create(kPromptListDialog, nullptr));
        std::vector<std::string> texts;
        for (int i = 0; i < list.List().GetItemCount(); ++i)
            texts.push_back(std::string(list.List().GetItemText(i, 0)));
        return texts;
    }
    std::string Ini(const char* key) const
    {
        char v[256] = "";
        ::GetPrivateProfileStringA("_系统信息_", key, "<none>", v, sizeof v, (folder + "Setting\\InfoTree.ini").c_str());
        return v;
    }
    std::string folder;
    CMDIFrameWnd* main = nullptr;
    ServiceFrame* frame = nullptr;
    RecordedWindows windows;
    DialogueWindows* previousWindows = nullptr;
    ToolMessageBoxFn previousBox = nullptr;
    COrnPrompList list;
};

TEST_F(PromptList, ListsTheSlotsBelowListNewestFirstWithTheirDateAndTime)
{
    Notify(Notice("第一条", 20240102, 93005));
    Notify(Notice("第二条", 20240103, 101112, 0, "\\x\\R124.txt", 4243));
    // Time 5 is five seconds past midnight and must be padded to 00:00:05.
    Notify(Notice("第三条", 20240104, 5));
    // Slot 1 gone: "LIST" 3 with keys "0" and "2".
    ::WritePrivateProfileStringA("PROMP", "1", nullptr, Ring().c_str());
    const std::vector<std::string> texts = Open();
    // With slot 1 deleted the walk goes from slot 2 to slot 0: the gap is passed over and does not
    // end the list.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "2024年01月04日00:00:05  第三条");
    EXPECT_EQ(texts[1], "2024年01月02日09:30:05  第一条");
    char caption[64] = "";
    ::GetWindowTextA(list.GetSafeHwnd(), caption, sizeof caption);
    EXPECT_STREQ(caption, "信息列表");
    EXPECT_EQ(list.List().GetStyle() & (LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTDESCENDING),
              static_cast<DWORD>(LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTDESCENDING));
    CRect client;
    list.GetClientRect(&client);
    EXPECT_EQ(list.List().GetColumnWidth(0), client.Width() - 20);
}

TEST_F(PromptList, ShortValuesAreSkippedAndAWrappedRingListsItsOlderSlots)
{
    Notify(Notice("新", 20240105, 120000));
    const InfoNoticeRecord old = Notice("旧", 20231231, 235959);
    // The encoded record is 680 letters long, the length against which the cuts below are
    // measured.
    const std::string whole(EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&old), sizeof old));
    PutSlot("19", whole);                         // after the ring wrapped
    PutSlot("18", whole.substr(0, 679));          // one letter short of a record
    PutSlot("17", whole + std::string(3000, 'A'));  // longer than a record: read up to the record
    const std::vector<std::string> texts = Open();
    ASSERT_EQ(texts.size(), 3u);
    // Slot 0, written by the notifier, comes first. The walk then wraps to 19, passes over the
    // short 18 and reaches 17, so the last two rows show the same old record.
    EXPECT_EQ(texts[0], "2024年01月05日12:00:00  新");
    EXPECT_EQ(texts[1], "2023年12月31日23:59:59  旧");
    EXPECT_EQ(texts[2], texts[1]);
}

TEST_F(PromptList, WithoutAPageFrameOrUserTheListStaysEmpty)
{
    Notify(Notice("一", 20240105, 120000));
    SetCurrentPageFrame(nullptr);
    EXPECT_TRUE(Open().empty());
    list.DestroyWindow();
    // The frame is back, so the missing user name alone must explain the second empty list.
    SetCurrentPageFrame(frame);
    COrnPrompList::SetUserNameSource([] { return CString(); });
    EXPECT_TRUE(Open().empty());
}

TEST_F(PromptList, APermittedNoticeRegistersItsColumnAndStartsTheTitleList)
{
    Notify(Notice("公告", 20240105, 120000, 0, "\\x\\R123.txt", 777));
    ASSERT_EQ(Open().size(), 1u);
    list.ShowWindow(SW_SHOW);
    list.OpenRow(0);
    EXPECT_TRUE(g_boxes.empty());  // column 0: no grade check
    // The item name comes from the path: "\x\R123.txt" loses its folder and extension and gives
    // R123 as both key and column.
    EXPECT_EQ(Ini("R123"), "R123\\R123;R123\\%s");
    // The tree page has to open first, because the window it returns is the one that gets the
    // download and the pending id.
    const std::vector<std::string> expected = {"tree", "download R123 _系统信息_ browser", "pending 777 browser"};
    EXPECT_EQ(windows.calls, expected);
    EXPECT_FALSE(list.IsWindowVisible());  // closed as with OK
    EXPECT_EQ(list.List().GetItemData(0), 0u);
}

TEST_F(PromptList, APathThatIsNoPlainNameWritesNothing)
{
    // Each path yields a name holding a character with a meaning in an ini file (=, [ or ;), or
    // one that is no file name at all (..).
    for (const char* path : {"a=b.txt", "\\x\\[s].txt", "\\x\\a;b.txt", "\\x\\.."}) {
        // Every round starts without the ini file, the ring and the earlier calls; leftovers would
        // add rows or hide a wrong write.
        windows.calls.clear();
        ::DeleteFileA((folder + "Setting\\InfoTree.ini").c_str());
        ::DeleteFileA(Ring().c_str());
        Notify(Notice("公告", 20240105, 120000, 0, path));
        ASSERT_EQ(Open().size(), 1u) << path;
        list.OpenRow(0);
        EXPECT_FALSE(FileExists(folder + "Setting\\InfoTree.ini")) << path;
        // The tree page still opens, but neither a download nor a pending id follows.
        EXPECT_EQ(windows.calls, std::vector<std::string>{"tree"}) << path;
        list.DestroyWindow();
    }
}

TEST_F(PromptList, ADeniedColumnAsksAndOnYesPostsTheGradeApplication)
{
    // Rights are now checked, and column 56 is the one granted. The notice below is in column 57.
    GetInfoGradeRights().SetRightsFlag(1);
    GetInfoGradeRights().SetColumnRight(56, 1);
    Notify(Notice("先", 20240105, 120000));
    // The notifier drops a notice the user may not read: put it over the ring's slot.
    const InfoNoticeRecord denied = Notice("受限", 20240105, 120000, 57);
    PutSlot("0", std::string(EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&denied), sizeof denied)));
    // The counters are written along with the slot, so the list finds exactly one entry, in slot
    // 0.
    PutSlot("LIST", "1");
    PutSlot("LISTCOUNT", "20");
    ASSERT_EQ(Open().size(), 1u);
    list.ShowWindow(SW_SHOW);
    list.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    g_answer = IDNO;
    list.OpenRow(0);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "提示|您目前的级别已经不够看该条资讯，是否马上提升你的级别？|" +
                              std::to_string(MB_YESNO | MB_ICONQUESTION));
    // Refusing the offer changes nothing: the list stays open with its row selected, and no page
    // is opened.
    EXPECT_TRUE(list.IsWindowVisible());
    EXPECT_EQ(list.List().GetItemState(0, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    EXPECT_TRUE(windows.calls.empty());
    g_answer = IDYES;
    list.OpenRow(0);
    MSG msg;
    // The application is posted, not sent, so it reaches the frame only when the queue is pumped
    // here.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    const UINT id = GetRegisteredMessageId(kMsgGetVelMain);
    ASSERT_EQ(frame->posted.size(), 1u);
    EXPECT_EQ(frame->posted[0].first, static_cast<WPARAM>(id + 108));
    EXPECT_EQ(frame->posted[0].second, 38);
    EXPECT_TRUE(list.IsWindowVisible());
    EXPECT_TRUE(windows.calls.empty());
    // A permitted column opens.
    GetInfoGradeRights().SetColumnRight(57, 1);
    list.OpenRow(0);
    // The tree, download and pending calls. Both denied attempts left the log empty, so all three
    // come from this one.
    EXPECT_EQ(windows.calls.size(), 3u);
}

TEST_F(PromptList, RandomRingValuesNeverReachOutsideTheRecord)
{
    std::mt19937 random(195);
    ::CreateDirectoryA((folder + "Temp").c_str(), nullptr);
    const InfoNoticeRecord base = Notice("样本", 20240105, 120000);
    const std::string whole(EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&base), sizeof base));
    // Goes through the notifier first, so that the ring file and its folder exist before the slots
    // are overwritten.
    Notify(base);
    for (int round = 0; round < 200; ++round) {
        for (int slot = 0; slot < 20; ++slot) {
            std::string value = whole;
            // Sizes run from 0 to 3999; a cut below 680 letters leaves the record incomplete.
            value.resize(static_cast<size_t>(random() % 4000));
            // About one character in eight is replaced by one from 'A' to '|', so many pairs no
            // longer decode to the original bytes and some aren't letters.
            for (char& c : value)
                if (random() % 8 == 0)
                    c = static_cast<char>('A' + random() % 60);
            PutSlot(std::to_string(slot).c_str(), value);
        }
        // Gives -10 to 29, so the counters also go below zero and beyond the 20 slots.
        PutSlot("LIST", std::to_string(static_cast<int>(random() % 40) - 10));
        PutSlot("LISTCOUNT", std::to_string(static_cast<int>(random() % 40) - 10));
        for (const InfoNoticeRecord& r : COrnPrompList::ReadNotices(Ring().c_str())) {
            const CString text = COrnPrompList::ItemText(r);
            EXPECT_LE(text.GetLength(), 120);
            const CString name = ItemNameOfPath(r.path, sizeof r.path);
            // Whatever the bytes decode to, the name may not hold a path separator, an ini
            // delimiter or a line break, since it ends up as an ini key and as part of a path.
            EXPECT_EQ(name.FindOneOf("\\/=[];\r\n"), -1);
        }
    }
}

}  // namespace
