// 资讯检索 under the display over a temporary Setting and information-data folder: keyword and
// date searches through the dialog and its worker into Search\, the result under 我的检索, in
// the browser and announced to a recording page frame; refused requests; stop, cancel, a
// thread that cannot start and a dialog destroyed mid-search; seeded random news files.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/InfoFavorites.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/DlgInfoSearch.h"
#include "tickdesk/info/DlgToolBarInfoTree.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoOperateNotice.h"
#include "tickdesk/info/InfoShellServices.h"
#include "tickdesk/info/NewsTreeCtrl.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

// The stub shell hands out no toolbar and accepts any window as the main frame, so the browser can
// open without the real program shell around it.
class PlainShell : public InfoShellServices {
public:
    CToolBar* MakeBrowserToolBar(CWnd*) override { return nullptr; }
    bool IsMainFrame(CWnd*) override { return true; }
};

// This page frame stands in for the current page and writes down the operate notices it receives,
// in arrival order, so a test can compare them as plain strings.
class NoticeFrame : public CZqChildFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_CREATE goes past CZqChildFrame::WindowProc, so the base's own creation handling does
        // not run for this bare frame.
        if (message == WM_CREATE)
            return DefWindowProc(message, wParam, lParam);
        if (message == GetRegisteredMessageId(kMsgInfoModuleOperate)) {
            // lParam carries a raw pointer that means something only inside this process, so the
            // origin is checked before the cast.
            if (AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
                const auto* notice = reinterpret_cast<const InfoOperateNotice*>(lParam);
                // The fields are copied into a string during the call because the notice belongs
                // to its sender. The order is receiver|node|item|kind|flag, for instance
                // "30966|我的检索|甲+乙|5|1".
                heard.push_back(std::to_string(notice->receiver) + "|" + std::string(static_cast<const MyInfoEntry*>(notice->data)->node) + "|" +
                                std::string(static_cast<const MyInfoEntry*>(notice->data)->item) + "|" + std::to_string(static_cast<const MyInfoEntry*>(notice->data)->kind) + "|" +
                                std::to_string(static_cast<const MyInfoEntry*>(notice->data)->flag));
                senders.push_back(notice->sender);
            }
            // The message ends here whether or not the check passed; the base class does not see
            // it.
            return 0;
        }
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
    std::vector<std::string> heard;
    std::vector<HWND> senders;
};

// Box texts and the canned answer are globals because the message box hook is a plain function
// pointer and cannot carry a fixture. SetUp resets both.
std::vector<std::string> g_boxes;
int g_answer = IDOK;
int AnswerBox(HWND, LPCSTR text, LPCSTR, UINT) { return g_boxes.push_back(text), g_answer; }

// The finder hook is a plain function too, so the fixture's bar is reached through this pointer.
// TearDown sets it to null before the bar is destroyed.
CDlgToolBarInfoTree* g_bar = nullptr;
CDlgToolBarInfoTree* FindTestBar() { return g_bar; }

// Returning NULL is how CreateThread reports failure, so the dialog takes its path for a worker
// that never started.
HANDLE NoThread(LPTHREAD_START_ROUTINE, void*) { return NULL; }

InfoItem Item(const std::string& title, int date, int number = 0)
{
    // The zeroed struct, together with the copy limit of one byte less than the field, keeps the
    // title terminated however long it is. Dates are decimal yyyymmdd, such as 20240102.
    InfoItem item{};
    std::strncpy(item.title, title.c_str(), sizeof item.title - 1);
    item.date = date;
    item.number = number;
    return item;
}

// A news file of the items, with or without the 16-byte "zqinfo" tag.
void WriteNews(const std::string& path, const std::vector<InfoItem>& items, bool tagged)
{
    std::string bytes;
    if (tagged) {
        bytes.assign(16, '\0');
        std::memcpy(&bytes[0], "zqinfo", 6);
    }
    // Items are appended as raw struct bytes with nothing between them, so the file length is the
    // optional 16 bytes plus a whole number of records.
    for (const InfoItem& item : items)
        bytes.append(reinterpret_cast<const char*>(&item), sizeof item);
    // The folder part keeps its trailing backslash, and missing levels are made first so that
    // nested paths such as 演示\演示公司新闻\日 can be written.
    CreateFolderPath(path.substr(0, path.rfind('\\') + 1).c_str(), true);
    MarketTempFolder::WriteBytes(path, bytes);
}

std::vector<std::string> ResultTitles(const CString& path)
{
    // The count starts at 0, so the loop below is skipped when the loader finds no entries.
    int count = 0;
    const std::vector<uint8_t> entries = LoadFavoriteFile(&count, path);
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i)
        titles.push_back(reinterpret_cast<const char*>(entries.data() + i * kFavoriteEntrySize + 11));
    // Sorting makes the comparison independent of the order in which the worker walks folders and
    // files; callers sort their expected titles the same way.
    std::sort(titles.begin(), titles.end());
    return titles;
}

class InfoSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module folder must be redirected before the GetFolderPath calls below, since the
        // Setting and information-data paths are derived from it.
        SetModuleFolder(folder.Path().c_str());
        setting = GetFolderPath(kFolderSetting).GetString();
        data = GetFolderPath(kFolderInfoData).GetString();
        ::CreateDirectoryA(setting.c_str(), nullptr);
        app = new CWinApp("infosearch");
        // The profile name is a heap string, so the old one is freed and the new one comes from
        // _strdup. It points the settings file into the temporary folder.
        free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = _strdup(folder.File("Peltomark.ini").c_str());
        // The hooks that were installed before are kept so that TearDown can put them back for
        // other tests in the same process.
        previousShell = SetInfoShellServices(&shell);
        previousBox = SetToolMessageBox(&AnswerBox);
        g_boxes.clear();
        g_answer = IDOK;
        // The search state is a process-wide global shared by dialog and worker. Starting from 0
        // keeps a failed test from making the next one look busy.
        g_nSearchState = 0;
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(NULL, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
        frame = new NoticeFrame;
        ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 440), main));
        // The notices go to the current page frame, so the recorder has to be registered before a
        // search runs.
        SetCurrentPageFrame(frame);
        ASSERT_TRUE(barFrame.Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 500)));
        bar = std::make_unique<CDlgToolBarInfoTree>();
        ASSERT_TRUE(bar->Create("资讯树", &barFrame, 4101, CBRS_ALIGN_LEFT));
        g_bar = bar.get();
        SetInfoTreeBarFinder(&FindTestBar);
        // One column of infopath.ini (tagged news files) and one of InfoTree.ini (untagged, in
        // a sub-folder); a column whose key leads out of the folder, and a text file beside.
        MarketTempFolder::WriteBytes(setting + "infopath.ini",
                                     "[巨潮资讯]\r\n上证特色资讯路径=http://x/$code.nws;http://x/%s;html\r\n"
                                     "单段=http://x/a.nws\r\n");
        // The key ".." would turn 外\.. into the data folder itself. A walk from there would reach
        // 外\o.nws, so its title appearing in a result would reveal the escape.
        MarketTempFolder::WriteBytes(setting + "InfoTree.ini",
                                     "[演示]\r\n演示公司新闻=http://x/demonews.NWS;;html\r\n"
                                     "[外]\r\n..=http://x/o.nws;;html\r\n");
        // The three titles and dates tell the cases apart: one has both 甲 and 乙, one has only 甲,
        // one has only 乙, and the last date lies outside the range searched later.
        WriteNews(data + "巨潮资讯\\上证特色资讯路径\\600000.nws",
                  {Item("甲公司乙项目", 20240102, 1), Item("甲公司", 20240103, 2), Item("乙方", 20240110, 3)}, true);
        WriteNews(data + "演示\\演示公司新闻\\日\\demonews.nws", {Item("乙甲合作", 20240105, 4)}, false);
        // The title holds both keywords and the date is in range, so only the .txt extension keeps
        // this record out of the results.
        WriteNews(data + "演示\\演示公司新闻\\notes.txt", {Item("甲乙笔记", 20240105, 5)}, false);
        WriteNews(data + "外\\o.nws", {Item("甲乙外面", 20240105, 6)}, false);
    }
    void TearDown() override
    {
        // The thread starter is static and would outlive the test; nullptr brings back the normal
        // one.
        CDlgInfoSearch::SetThreadStarter(nullptr);
        // An open dialog goes first, while the page frame, the tree bar and the app that its
        // search uses still exist.
        if (slot != nullptr)
            slot->DestroyWindow();
        if (CDlgZqInfoDataBrowse* popup = GetInfoBrowsePopup())
            popup->DestroyWindow();
        // The finder is detached before the bar is destroyed, so no later lookup can return a dead
        // bar.
        SetInfoTreeBarFinder(nullptr);
        g_bar = nullptr;
        bar->DestroyWindow();
        bar.reset();
        barFrame.DestroyWindow();
        SetCurrentPageFrame(nullptr);
        main->DestroyWindow();
        SetToolMessageBox(previousBox);
        SetInfoShellServices(previousShell);
        delete app;
        SetModuleFolder("");
    }
    CDlgInfoSearch* Open()
    {
        // The result of new is dropped on purpose: the dialog enters itself in slot and clears it
        // when it goes. Tests must therefore read slot again after anything that may close the
        // dialog.
        new CDlgInfoSearch(nullptr, &slot);
        return slot;
    }
    void Type(const char* text) { ::SetDlgItemTextA(slot->GetSafeHwnd(), kSearchKeywordCombo, text); }
    // SendMessage returns after the handler has run, so a test can check labels and state on the
    // next line.
    void Click(UINT id) { ::SendMessageA(slot->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    std::string Text(UINT id) const
    {
        // The buffer starts empty, so a control that gives no text yields an empty string.
        char text[512] = "";
        ::GetDlgItemTextA(slot->GetSafeHwnd(), static_cast<int>(id), text, sizeof text);
        return text;
    }
    // Handles messages until the search is over and, when asked, the dialog has gone.
    bool WaitForEnd(bool closed)
    {
        const ULONGLONG deadline = ::GetTickCount64() + 60000;
        while (::GetTickCount64() < deadline) {
            // The state alone is not enough: the dialog must also have finished with its worker.
            // With closed set, slot must be null as well, which suits searches that found
            // something, because those close the dialog.
            if (g_nSearchState == 0 && (slot == nullptr || !slot->IsSearching()) && (!closed || slot == nullptr))
                return true;
            MSG msg;
            // The worker's notices are handled on this thread, so without this pump the search
            // would never count as ended. The wait below it lasts at most 20 ms, so the conditions
            // and the deadline are looked at again even when no message comes.
            while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        // On a timeout the state, the slot and the status text are printed, which shows whether
        // the worker or the dialog was stuck.
        std::printf("state %d slot %p searching %d status %s\n", static_cast<int>(g_nSearchState.load()),
                    static_cast<void*>(slot), slot != nullptr && slot->IsSearching() ? 1 : 0,
                    slot != nullptr ? Text(kSearchStatus).c_str() : "");
        return false;
    }
    // Many news files in one column, each with one hit.
    void WriteManyFiles(int n)
    {
        for (int i = 0; i < n; ++i) {
            std::vector<InfoItem> items;
            // Every title contains 多文件, so a full search over 200 files would give 200 * 40 = 8000
            // hits. The stop tests compare against that number.
            for (int k = 0; k < 40; ++k)
                items.push_back(Item("多文件" + std::to_string(i) + "-" + std::to_string(k), 20240101 + k % 20, k));
            WriteNews(data + "巨潮资讯\\上证特色资讯路径\\" + std::to_string(i) + ".nws", items, true);
        }
    }

    // Declared first, the folder is destroyed last, after the other members.
    MarketTempFolder folder;
    std::string setting, data;
    CWinApp* app = nullptr;
    PlainShell shell;
    InfoShellServices* previousShell = nullptr;
    ToolMessageBoxFn previousBox = nullptr;
    CMDIFrameWnd* main = nullptr;
    NoticeFrame* frame = nullptr;
    CFrameWnd barFrame;
    std::unique_ptr<CDlgToolBarInfoTree> bar;
    // The dialog writes this pointer itself; null means that no dialog is open.
    CDlgInfoSearch* slot = nullptr;
};

// The dialog as it opens: keyword mode, the pickers' three days, the hidden publisher mode.
TEST_F(InfoSearchTest, TheDialogOpensInKeywordModeWithEarlierKeywordSearches)
{
    const CString search = GetInfoSearchFolder();
    // Both files must exist before Open, because the list is expected to be filled when the dialog
    // appears. 520 zero bytes make one whole favourites entry.
    MarketTempFolder::WriteBytes(std::string(search) + "旧词.fav", std::string(520, '\0'));
    MarketTempFolder::WriteBytes(std::string(search) + "时间查找：从20240101到20240102.fav", std::string(520, '\0'));
    ASSERT_NE(Open(), nullptr);
    HWND dialog = slot->GetSafeHwnd();
    EXPECT_EQ(Text(IDOK), "开始检索");
    char caption[64] = "";
    ::GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "资讯检索");
    EXPECT_EQ(slot->GetMode(), kSearchByKeyword);
    EXPECT_EQ(::IsDlgButtonChecked(dialog, kSearchByKeyword), 1u);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, kSearchFromDate)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, kSearchKeywordCombo)));
    for (UINT hidden : {kSearchByPublisher, kSearchPublisherCombo, kSearchProviderButton})
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog, hidden))) << hidden;
    HWND combo = ::GetDlgItem(dialog, kSearchKeywordCombo);
    ASSERT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 1);
    char first[64] = "";
    ::SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first, "旧词") << "date searches stay out of the keyword list";
    SYSTEMTIME from{}, to{};
    ::SendMessageA(::GetDlgItem(dialog, kSearchFromDate), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&from));
    ::SendMessageA(::GetDlgItem(dialog, kSearchToDate), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&to));
    FILETIME a{}, b{};
    ::SystemTimeToFileTime(&from, &a);
    ::SystemTimeToFileTime(&to, &b);
    // FILETIME counts 100 ns units, so a day is 864000000000 of them. Adding half a day before
    // dividing rounds to the nearest day, and a few milliseconds between the two pickers cannot
    // turn 3 into 2.
    const ULONGLONG days = ((ULARGE_INTEGER{{b.dwLowDateTime, b.dwHighDateTime}}.QuadPart -
                             ULARGE_INTEGER{{a.dwLowDateTime, a.dwHighDateTime}}.QuadPart) +
                            864000000000ULL / 2) / 864000000000ULL;
    EXPECT_EQ(days, 3u);
    Click(kSearchByDate);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, kSearchFromDate)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, kSearchKeywordCombo)));
    Click(IDCANCEL);
    EXPECT_EQ(slot, nullptr) << "an idle dialog closes and clears its slot";
}

void CALLBACK CancelSearchDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    // The timer can fire before the dialog exists, so it keeps running until the window is found.
    // The command is posted, not sent, so that the modal loop takes it as it would a user's click.
    if (HWND dialog = ::FindWindowA("#32770", "资讯检索")) {
        ::KillTimer(NULL, timer);
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
}

// The form without an owner slot runs modally and ends with 取消; its object stays the caller's.
TEST_F(InfoSearchTest, TheModalFormEndsWithCancel)
{
    CDlgInfoSearch dialog(nullptr, nullptr);
    EXPECT_EQ(dialog.GetSafeHwnd(), HWND(NULL)) << "nothing is made before DoModal";
    // A timer without a window is dispatched by whatever loop runs on this thread, here the one
    // inside DoModal, which would otherwise block the test for good.
    const UINT_PTR timer = ::SetTimer(NULL, 0, 50, &CancelSearchDialog);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ::KillTimer(NULL, timer);
    EXPECT_EQ(dialog.GetSafeHwnd(), HWND(NULL));
}

// Keyword and date searches: what each finds (both files, the tag or not, sub-folders, only
// the columns' extension, no folder outside), the result file's name, the browser, the tree
// and the notices; a repeated search adds nothing.
TEST_F(InfoSearchTest, SearchesCollectTheirHitsIntoANamedResultList)
{
    struct Case {
        const char* text;
        bool byDate;
        // SYSTEMTIME starts with year, month, weekday and day, so {2024, 1, 0, 3} is 3 January
        // 2024 with the weekday left at 0.
        SYSTEMTIME from, to;
        const char* file;
        // "甲 + 乙" needs both words in either order, so 甲公司 and 乙方 drop out. "++" leaves only empty
        // words, which match all four records. The dates include both ends: 0103 and 0105 are in,
        // 0102 and 0110 are out.
        std::vector<std::string> titles;
    } cases[] = {
        {"甲 + 乙", false, {}, {}, "甲+乙.fav", {"乙甲合作", "甲公司乙项目"}},
        {"++", false, {}, {}, "++.fav", {"乙方", "乙甲合作", "甲公司", "甲公司乙项目"}},
        {"", true, {2024, 1, 0, 3}, {2024, 1, 0, 5}, "时间查找：从20240103到20240105.fav", {"乙甲合作", "甲公司"}},
    };
    for (const Case& c : cases) {
        // The result file of the first run is left in place, so the second run would show doubled
        // titles if hits were appended without a check.
        for (int run = 0; run < 2; ++run) {
            ASSERT_NE(Open(), nullptr);
            frame->heard.clear();
            if (c.byDate) {
                Click(kSearchByDate);
                ::SendMessageA(::GetDlgItem(slot->GetSafeHwnd(), kSearchFromDate), DTM_SETSYSTEMTIME, GDT_VALID,
                               reinterpret_cast<LPARAM>(&c.from));
                ::SendMessageA(::GetDlgItem(slot->GetSafeHwnd(), kSearchToDate), DTM_SETSYSTEMTIME, GDT_VALID,
                               reinterpret_cast<LPARAM>(&c.to));
            } else {
                Type(c.text);
            }
            // The handle is taken now because slot is null once the search has closed the dialog,
            // and the senders are compared with it afterwards.
            HWND dialog = slot->GetSafeHwnd();
            Click(IDOK);
            ASSERT_TRUE(WaitForEnd(true)) << c.file;
            EXPECT_TRUE(g_boxes.empty());
            const CString result = GetInfoSearchFolder() + c.file;
            std::vector<std::string> expected = c.titles;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(ResultTitles(result), expected) << c.file << " run " << run;
            // Cutting the four bytes of ".fav" gives the name used in the caption, the tree item
            // and the notices.
            const std::string title = std::string(c.file).substr(0, std::strlen(c.file) - 4);
            CDlgZqInfoDataBrowse* browser = GetInfoBrowsePopup();
            ASSERT_NE(browser, nullptr);
            char caption[128] = "";
            ::GetWindowTextA(browser->GetSafeHwnd(), caption, sizeof caption);
            EXPECT_EQ(std::string(caption), "资讯检索结果 - " + title);
            EXPECT_EQ(browser->GetList().GetItemCount(), static_cast<int>(c.titles.size()));
            EXPECT_EQ(std::string(browser->GetSecondText()), std::string(result)) << "the list is its file";
            HTREEITEM item = bar->GetInfoTree()->FindItem(title.c_str());
            ASSERT_NE(item, nullptr);
            EXPECT_STREQ(bar->GetInfoTree()->GetItemText(bar->GetInfoTree()->GetParentItem(item)), "我的检索");
            // One finished search sends three notices with the same entry to three receivers, and
            // their order is part of the check.
            const std::vector<std::string> heard = {"30966|我的检索|" + title + "|5|1", "30967|我的检索|" + title + "|5|1",
                                                    "30968|我的检索|" + title + "|5|1"};
            EXPECT_EQ(frame->heard, heard);
            EXPECT_EQ(frame->senders, std::vector<HWND>(3, dialog));
            // The senders are cleared here and heard at the start of a run, so each run is checked
            // against its own three notices.
            frame->senders.clear();
        }
    }
}

// Refused requests say why and start nothing; a search that finds nothing says so and stays.
TEST_F(InfoSearchTest, RefusedRequestsAndEmptyResults)
{
    ASSERT_NE(Open(), nullptr);
    Click(IDOK);
    EXPECT_EQ(g_boxes, std::vector<std::string>{"请输入关键字!"});
    Click(kSearchByDate);
    // The start lies one day after the end, the smallest range that must be refused.
    const SYSTEMTIME from{2024, 1, 0, 5}, to{2024, 1, 0, 4};
    ::SendMessageA(::GetDlgItem(slot->GetSafeHwnd(), kSearchFromDate), DTM_SETSYSTEMTIME, GDT_VALID,
                   reinterpret_cast<LPARAM>(&from));
    ::SendMessageA(::GetDlgItem(slot->GetSafeHwnd(), kSearchToDate), DTM_SETSYSTEMTIME, GDT_VALID,
                   reinterpret_cast<LPARAM>(&to));
    Click(IDOK);
    // Boxes pile up within a test, so the last one belongs to this click.
    EXPECT_EQ(g_boxes.back(), "日期输入不合法!");
    EXPECT_EQ(g_nSearchState, 0);
    EXPECT_EQ(Text(IDOK), "开始检索");
    Click(kSearchByKeyword);
    Type("没有的词");
    Click(IDOK);
    // A search without hits leaves the dialog open, so waiting for it to close would run into the
    // deadline.
    ASSERT_TRUE(WaitForEnd(false));
    EXPECT_EQ(Text(kSearchStatus), "没有找到任何数据!");
    EXPECT_EQ(Text(IDOK), "开始检索");
    EXPECT_NE(slot, nullptr) << "the dialog stays open";
    EXPECT_EQ(GetInfoBrowsePopup(), nullptr);
    // An empty result leaves no file behind, so it cannot turn up later as an earlier search.
    EXPECT_EQ(::GetFileAttributesA(GetInfoSearchFolder() + "没有的词.fav"), INVALID_FILE_ATTRIBUTES);
}

// Result names: separators replaced, the path kept below MAX_PATH on a character boundary,
// never a name that leaves Search\ or a device.
TEST_F(InfoSearchTest, ResultNamesStayPlainFilesOfTheSearchFolder)
{
    const std::string search = GetInfoSearchFolder().GetString();
    struct Case {
        std::vector<CString> words;
        std::string file;  // empty: none
    } cases[] = {
        {{"甲", "乙"}, "甲+乙.fav"},
        {{"a/b", "..\\c"}, "a-b+..-c.fav"},
        {{"", ""}, "+.fav"},
        {{".."}, "...fav"},
        {{"CON"}, ""},
        {{""}, ""},
        {{}, "时间查找：从20240101到20240102.fav"},
    };
    // Words are joined with "+", and slashes become "-": "a/b" and "..\c" give "a-b+..-c.fav". Two
    // empty words still give "+", but a single one leaves no name and returns an empty path. With
    // no words at all the dates form the name.
    for (const Case& c : cases) {
        const CString path = CDlgInfoSearch::ResultFileFor(c.words, 20240101, 20240102);
        EXPECT_EQ(std::string(path), c.file.empty() ? std::string() : search + c.file) << c.file;
    }
    // 400 letters are far beyond MAX_PATH. The name has to be cut and still end in ".fav", or the
    // file would not be taken for a result list.
    const CString longPath = CDlgInfoSearch::ResultFileFor({CString(std::string(400, 'a').c_str()) + "甲甲甲甲甲甲甲甲甲甲"}, 0, 0);
    ASSERT_FALSE(longPath.IsEmpty());
    EXPECT_LT(longPath.GetLength(), MAX_PATH);
    EXPECT_EQ(std::string(longPath).substr(longPath.GetLength() - 4), ".fav");
    // Folder and letters make 254 bytes, and ".fav" brings them to 258. The two bytes of 甲 would
    // reach 260, which is not below MAX_PATH, while half of it would fit at 259; the whole
    // character must go.
    const CString cut = CDlgInfoSearch::ResultFileFor({CString(std::string(MAX_PATH - 5 - search.size() - 1, 'a').c_str()) + "甲"}, 0, 0);
    EXPECT_EQ(std::string(cut), search + std::string(MAX_PATH - 5 - search.size() - 1, 'a') + ".fav")
        << "a double-byte character that does not fit whole is left out";
}

// Stop (是否停止检索? answered Yes) and Cancel during a search over many files end it between
// files; both show what was found and close the dialog.
TEST_F(InfoSearchTest, StopAndCancelEndASearchBetweenFiles)
{
    WriteManyFiles(200);
    for (bool stop : {true, false}) {
        ::DeleteFileA(GetInfoSearchFolder() + "多文件.fav");
        ASSERT_NE(Open(), nullptr);
        Type("多文件");
        g_boxes.clear();
        Click(IDOK);
        ASSERT_EQ(Text(IDOK), "停止检索");
        ASSERT_NE(g_nSearchState, 0) << "the worker has not ended: this thread has not handled its notice";
        if (stop) {
            // Hits of the first files are in before the stop.
            const CString result = GetInfoSearchFolder() + "多文件.fav";
            const ULONGLONG deadline = ::GetTickCount64() + 60000;
            // The result file appearing is the sign that hits have been stored. Messages are
            // pumped meanwhile so that the dialog keeps working during the search.
            while (::GetFileAttributesA(result) == INVALID_FILE_ATTRIBUTES && ::GetTickCount64() < deadline) {
                MSG msg;
                while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
                    ::DispatchMessageA(&msg);
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            }
            ASSERT_NE(slot, nullptr);
            // This guards the rest of the branch: if the search had already run to its end, the
            // next click would start a new one instead of asking to stop.
            ASSERT_TRUE(slot->IsSearching());
            g_answer = IDNO;
            Click(IDOK);
            EXPECT_EQ(Text(IDOK), "停止检索") << "No goes on";
            EXPECT_EQ(g_nSearchState, 2);
            g_answer = IDYES;
            Click(IDOK);
            EXPECT_EQ(g_boxes, (std::vector<std::string>{"是否停止检索?", "是否停止检索?"}));
            EXPECT_EQ(g_nSearchState, kSearchStopAll);
            // The label changes back as soon as Yes is given, though the worker may still be
            // running; WaitForEnd below covers the rest.
            EXPECT_EQ(Text(IDOK), "开始检索");
        } else {
            // Cancel only sets the state and returns. The dialog has to stay alive until the
            // worker has ended, because the worker still reports to it.
            Click(IDCANCEL);
            EXPECT_EQ(g_nSearchState, kSearchStopWalk);
            EXPECT_NE(slot, nullptr) << "the worker closes it";
        }
        ASSERT_TRUE(WaitForEnd(false)) << stop;
        const std::vector<std::string> found = ResultTitles(GetInfoSearchFolder() + "多文件.fav");
        if (!stop) {
            // Every file holds 40 hits, so a remainder would mean that a file was left halfway.
            EXPECT_EQ(found.size() % 40, 0u) << "Cancel lets the current file finish";
        } else {
            EXPECT_FALSE(found.empty()) << "what was found before the stop is shown";
        }
        EXPECT_LT(found.size(), 200u * 40u);
        // Cancel can take effect before the first file is done. The dialog then stays open with
        // its status text, so the test closes it itself.
        if (found.empty()) {
            EXPECT_EQ(Text(kSearchStatus), "没有找到任何数据!");
            if (slot != nullptr)
                slot->DestroyWindow();
        }
        ASSERT_TRUE(WaitForEnd(true)) << "the dialog closes";
        if (!found.empty()) {
            ASSERT_NE(GetInfoBrowsePopup(), nullptr);
            EXPECT_EQ(GetInfoBrowsePopup()->GetList().GetItemCount(), static_cast<int>(found.size()));
            // The browser is closed so that the next pass cannot mistake the old window for its
            // own.
            GetInfoBrowsePopup()->DestroyWindow();
        }
    }
}

// A thread that cannot start leaves nothing refused; a dialog destroyed during a search (the
// program closing) stops and waits for its worker.
TEST_F(InfoSearchTest, AFailedStartAndADestroyedDialogLeaveNoSearchRunning)
{
    ASSERT_NE(Open(), nullptr);
    Type("甲");
    CDlgInfoSearch::SetThreadStarter(&NoThread);
    Click(IDOK);
    EXPECT_EQ(g_nSearchState, 0);
    EXPECT_EQ(Text(IDOK), "开始检索");
    EXPECT_FALSE(slot->IsSearching());
    // With the normal starter back, the same dialog searches again, which shows that the failed
    // start left neither the state nor the dialog marked as busy.
    CDlgInfoSearch::SetThreadStarter(nullptr);
    Click(IDOK);
    ASSERT_TRUE(WaitForEnd(true));
    std::vector<std::string> expected = {"乙甲合作", "甲公司", "甲公司乙项目"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ResultTitles(GetInfoSearchFolder() + "甲.fav"), expected);

    WriteManyFiles(200);
    ASSERT_NE(Open(), nullptr);
    Type("多文件");
    Click(IDOK);
    // No messages have been handled since the click, so the search still counts as running even if
    // the worker is already through.
    ASSERT_NE(g_nSearchState, 0);
    // No messages are pumped here, so the state must already be 0 when this call returns, without
    // help from the test's loop.
    slot->DestroyWindow();
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(g_nSearchState, 0) << "the worker ended before the dialog went";
    const std::vector<std::string> found = ResultTitles(GetInfoSearchFolder() + "多文件.fav");
    EXPECT_LT(found.size(), 200u * 40u) << "it stopped between files";
}

// Seeded random news files of lengths around multiples of 256 (some tagged) through the
// search, and random favourites files through the loader: every hit is a record of a valid
// file, each once, and the loader takes only whole files of 520-byte entries.
TEST_F(InfoSearchTest, RandomNewsAndFavouritesFilesAreReadWithinTheirBytes)
{
    // The fixed seed gives the same files on every run, so a failure can be repeated.
    std::mt19937 random(186);
    ::DeleteFileA((data + "巨潮资讯\\上证特色资讯路径\\600000.nws").c_str());
    ::DeleteFileA((data + "演示\\演示公司新闻\\日\\demonews.nws").c_str());
    const std::string column = data + "巨潮资讯\\上证特色资讯路径\\";
    std::set<std::string> valid;
    for (int i = 0; i < 1000; ++i) {
        const int records = static_cast<int>(random() % 6);
        // The offsets put lengths just beside whole records and beside the 16-byte head. 0 is
        // listed twice so that more files are valid.
        const int delta = std::vector<int>{-17, -1, 0, 0, 1, 15, 16, 17}[random() % 8];
        const bool tagged = random() % 2 == 0;
        // With no records and a negative offset the sum is below zero, for example 0 * 256 - 17,
        // and would become a huge size_t without the max.
        std::string bytes(static_cast<size_t>(std::max(0, records * 256 + delta)), '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        if (tagged && bytes.size() >= 6)
            std::memcpy(&bytes[0], "zqinfo", 6);
        for (size_t at = 0; at + 75 <= bytes.size(); at += 256)
            bytes[at + 11] = '+';  // every title matches a "+" keyword
        CreateFolderPath(column.c_str(), true);
        MarketTempFolder::WriteBytes(column + "r" + std::to_string(i) + ".nws", bytes);
        // An untagged file may also carry a 16-byte head, recognised by its length: 272 bytes are
        // a head and one record from 16 to 271. A tagged file of 256 bytes leaves 240 after its
        // head and is refused whole.
        const size_t head = tagged ? 16 : (bytes.size() % 256 == 16 ? 16 : 0);
        const bool whole = tagged ? bytes.size() >= 16 && (bytes.size() - 16) % 256 == 0
                                  : bytes.size() % 256 == 0 || bytes.size() % 256 == 16;
        if (whole)
            for (size_t at = head; at + 256 <= bytes.size(); at += 256)
                valid.insert(bytes.substr(at, 256));
    }
    ASSERT_NE(Open(), nullptr);
    Type("+");
    Click(IDOK);
    ASSERT_TRUE(WaitForEnd(false));
    int count = 0;
    const std::vector<uint8_t> entries = LoadFavoriteFile(&count, GetInfoSearchFolder() + "+.fav");
    // Without this check the loop below would pass on an empty result and prove nothing.
    ASSERT_GT(count, 0);
    std::set<std::string> seen;
    for (int i = 0; i < count; ++i) {
        // A favourites entry begins with the 256 bytes of the news record, so these can be looked
        // up directly among the records written above.
        const std::string record(reinterpret_cast<const char*>(entries.data()) + i * kFavoriteEntrySize, 256);
        EXPECT_EQ(valid.count(record), 1u) << "entry " << i << " is a record of a valid file";
        seen.insert(record);
    }

    for (int i = 0; i < 1000; ++i) {
        // The lengths are multiples of 520, some of them off by -1, 1 or 256. The max is taken as
        // int because 0 * 520 - 1 must become 0 before it turns into a size_t.
        const size_t size = std::max<int>(0, static_cast<int>(random() % 6) * 520 + std::vector<int>{-1, 0, 1, 256}[random() % 4]);
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        const std::string path = std::string(GetFavoritesFolder("")) + "f" + std::to_string(i) + ".fav";
        MarketTempFolder::WriteBytes(path, bytes);
        // Starting from -1 shows that the loader sets the count itself, also when it refuses the
        // file.
        int n = -1;
        const std::vector<uint8_t> loaded = LoadFavoriteFile(&n, path.c_str());
        // An empty file is a multiple of 520 too, but it has no entries, so it belongs with the
        // refused sizes: count 0 and no bytes.
        if (size != 0 && size % 520 == 0) {
            EXPECT_EQ(static_cast<size_t>(n) * 520, size);
            EXPECT_EQ(std::string(loaded.begin(), loaded.end()), bytes);
        } else {
            EXPECT_EQ(n, 0) << size;
            EXPECT_TRUE(loaded.empty());
        }
    }
}

}  // namespace
