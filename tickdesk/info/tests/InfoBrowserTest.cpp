// The information browser under the display: its pop-up, layout, title list fills, sorting,
// icons and read marks over a temporary program folder.
#include <gtest/gtest.h>
#include "chartlib/objects/ChartInfoBrowser.h"
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/InfoGradeRights.h"
#include "chartlib/settings/PublicData.h"
#include "platform/bars/ToolBar.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "chartlib/panes/ChartInputPorts.h"
#include "chartlib/panes/InfoMineList.h"
#include "chartlib/panes/KLineInfoMines.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoBrowserHooks.h"
#include "tickdesk/info/InfoReadMarks.h"
#include "tickdesk/info/InfoRecordTexts.h"
#include "tickdesk/info/InfoShellServices.h"
#include "tickdesk/info/ViewInfo.h"
#include "tickdesk/info/InfoTextCtrl.h"
#include "tickdesk/info/ZqHtmlManView.h"
#include "tickdesk/info/ZqIEView.h"
#include "tickdesk/info/ZqHtmlView.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/globals/tests/ForeignProcess.h"

namespace {

// The shell's bar: a plain flat bar loaded from 10125.
class TestShellServices : public InfoShellServices {
public:
    // The caller owns the returned bar. A failure of either step deletes the half-made bar and
    // answers null, and || keeps LoadToolBar from running on a bar whose window was not created.
    // The bar gets the control id kInfoBrowseToolBarId, by which the tests find it again with
    // GetDlgItem.
    CToolBar* MakeBrowserToolBar(CWnd* pParent) override
    {
        auto* bar = new CToolBar;
        if (!bar->CreateEx(pParent, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kInfoBrowseToolBarId) ||
            !bar->LoadToolBar(10125)) {
            delete bar;
            return nullptr;
        }
        return bar;
    }
    // Answers false for any window, so no window in these tests counts as the main frame.
    bool IsMainFrame(CWnd*) override { return false; }
};

// The time goes into the record's number field as HHMMSS, so 134500 is listed as 13:45:00. The
// record starts zeroed, so a date or time left out stays 0, which the list texts treat in their
// own way.
InfoIndexRecord MakeRecord(const char* title, int date = 0, int time = 0)
{
    InfoIndexRecord record{};
    std::strncpy(record.title, title, sizeof(record.title));
    record.date = date;
    record.number = time;
    return record;
}

// Builds on MakeRecord with a fixed time of 93000 and puts kGradedRecordMarker in head[0], the
// byte that makes a list fill as graded. The default level -1 with release 0 is listed whatever
// the user's grade, so tests that are not about grades can leave both out.
InfoIndexRecord MakeGraded(const char* title, int date, const char* author, int service = 7, int level = -1,
                           int release = 0)
{
    InfoIndexRecord record = MakeRecord(title, date, 93000);
    record.head[0] = kGradedRecordMarker;
    // The copy is cut to the field's size. A shorter author is followed by the zeros of the fresh
    // record, while one that fills the field has no terminator, so a reader must bound its length,
    // as the sorting test does with std::string(r.author, 8).
    std::memcpy(record.author, author, std::min(std::strlen(author), sizeof(record.author)));
    record.service = service;
    record.gradeLevel = level;
    record.gradeRelease = release;
    reinterpret_cast<uint8_t*>(&record)[255] = 0;
    return record;
}

// Lays the records out as a favourites buffer: record i starts at i * sizeof(FavoriteRecord), the
// index record fills the head of its slot and the rest of the slot stays zero. No records give an
// empty buffer. The FavoriteList made from the result holds a bare pointer, so the vector has to
// be kept in a variable of the test.
std::vector<uint8_t> MakeFavorites(const std::vector<InfoIndexRecord>& records)
{
    std::vector<uint8_t> buffer(records.size() * sizeof(FavoriteRecord));
    for (size_t i = 0; i < records.size(); ++i)
        std::memcpy(&buffer[i * sizeof(FavoriteRecord)], &records[i], sizeof(InfoIndexRecord));
    return buffer;
}

// Gives a local date as year * 10000 + month * 100 + day, for example 20240102. The days are taken
// off in FILETIME units rather than from the number itself, so one day before 20240301 comes out
// as 20240229 and not as 20240300.
int TodayNumber(int daysBack = 0)
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    FILETIME file{};
    ::SystemTimeToFileTime(&now, &file);
    ULARGE_INTEGER value{{file.dwLowDateTime, file.dwHighDateTime}};
    // A FILETIME counts steps of 100 nanoseconds, so one day is 24 * 3600 * 10,000,000 =
    // 864,000,000,000 of them. The cast widens daysBack before the multiplication, which would
    // overflow an int from the first day on.
    value.QuadPart -= static_cast<ULONGLONG>(daysBack) * 864000000000ULL;
    file.dwLowDateTime = value.LowPart;
    file.dwHighDateTime = value.HighPart;
    ::FileTimeToSystemTime(&file, &now);
    return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

// Runs each test over its own temporary program folder, profile file and shell services. The
// browser works through process-wide state (module folder, shell services, preselected index,
// grade rights and the one pop-up), so SetUp puts this state at known values and TearDown removes
// what would point into the fixture.
class InfoBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        app = new CWinApp("infobrowser");
        // The profile name is a C heap string: the old one is released with free and the new one
        // made with _strdup, so whoever releases the member later can go on using free. The new
        // name sends profile reads and writes to the temporary folder.
        free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = _strdup(folder.File("Peltomark.ini").c_str());
        // The setter hands back the services installed before. They are kept so that TearDown can
        // put them back before the services member is destroyed with the fixture.
        previous = SetInfoShellServices(&services);
        // The index and the grade rights outlive a single test. Without these resets a
        // preselection or a rights flag left by one test would change the selection and the filter
        // of the next.
        InfoPreselectIndex = -1;
        GetInfoGradeRights().SetRightsFlag(0);
        GetInfoGradeRights().SetUserText("");
    }
    // The order matters: the pop-up goes first, while its application object, profile and shell
    // services still exist, because closing it writes its size to the profile. The services, the
    // application and the module folder follow. A test that has already closed the pop-up leaves
    // GetInfoBrowsePopup null, and the first step is skipped.
    void TearDown() override
    {
        if (CDlgZqInfoDataBrowse* popup = GetInfoBrowsePopup())
            popup->DestroyWindow();
        SetInfoShellServices(previous);
        delete app;
        SetModuleFolder("");
    }
    // The common way into the browser. A test fills one source, either favorites, graded or
    // groups, and leaves the others empty; mode 0 is the normal form and 4 the content-only one.
    // As there is one pop-up, a second call in the same test normally returns the same dialog with
    // new contents.
    CDlgZqInfoDataBrowse* Show(const FavoriteList& favorites, const CString& title = "实时解盘",
                               CPtrArray* graded = nullptr, CPtrArray* groups = nullptr, uint8_t mode = 0,
                               const CString& text2 = "x.fav", const void* preselect = nullptr)
    {
        CWnd* shown = ShowInfoDataBrowse(nullptr, "", preselect, nullptr, groups, graded, title, text2, "", "",
                                         favorites, 45, mode);
        // The cast is unchecked, but a null result stays null, which is what the callers'
        // ASSERT_NE looks for.
        return static_cast<CDlgZqInfoDataBrowse*>(shown);
    }
    // Reads the texts of one column from top to bottom, so comparing the result with a vector
    // checks the order and the number of rows as well as the texts.
    static std::vector<std::string> Rows(CDlgZqInfoDataBrowse* dialog, int column = 0)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < dialog->GetList().GetItemCount(); ++i)
            rows.push_back(std::string(dialog->GetList().GetItemText(i, column)));
        return rows;
    }
    static std::string WindowText(HWND hWnd)
    {
        char text[256] = "";
        ::GetWindowTextA(hWnd, text, sizeof(text));
        return text;
    }
    static bool ButtonEnabled(CDlgZqInfoDataBrowse* dialog, UINT id)
    {
        // TB_ISBUTTONENABLED takes the button's command id, not its position in the bar.
        return ::SendMessageA(dialog->GetToolBar()->GetSafeHwnd(), TB_ISBUTTONENABLED, id, 0) != 0;
    }
    // Starting from -1 makes the search begin at the first row. The answer is the topmost selected
    // row, or -1 when nothing is selected, and it tells nothing of further selected rows.
    static int Selected(CDlgZqInfoDataBrowse* dialog)
    {
        return static_cast<int>(
            ::SendMessageA(dialog->GetList().GetSafeHwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    // Gives a child's rectangle in the dialog's client coordinates. A RECT has the layout of two
    // POINTs, so a count of 2 maps both corners from the screen in one call.
    static CRect ChildRect(CDlgZqInfoDataBrowse* dialog, HWND child)
    {
        CRect rc;
        ::GetWindowRect(child, &rc);
        ::MapWindowPoints(NULL, dialog->GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    TestShellServices services;
    InfoShellServices* previous = nullptr;
};

TEST_F(InfoBrowserTest, PopupIsMadeOnceFromItsTemplateWithItsControls)
{
    const std::vector<InfoIndexRecord> records = {MakeRecord("甲", 20240102, 134500)};
    const std::vector<uint8_t> buffer = MakeFavorites(records);
    CDlgZqInfoDataBrowse* dialog = Show({buffer.data(), buffer.size(), 1});
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(::IsWindow(dialog->GetSafeHwnd()));
    EXPECT_EQ(WindowText(dialog->GetSafeHwnd()), "实时解盘");
    HWND list = ::GetDlgItem(dialog->GetSafeHwnd(), kInfoBrowseListId);
    char cls[64] = "";
    ::GetClassNameA(list, cls, sizeof(cls));
    EXPECT_STREQ(cls, "SysListView32");
    // The view type is a value held in several bits, not a set of flags, so the style is masked
    // with LVS_TYPEMASK and compared whole.
    EXPECT_EQ(::GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_NE(::GetDlgItem(dialog->GetSafeHwnd(), kInfoBrowseTitleId), nullptr);
    EXPECT_NE(::GetDlgItem(dialog->GetSafeHwnd(), kInfoBrowseContentId), nullptr);
    HWND bar = ::GetDlgItem(dialog->GetSafeHwnd(), kInfoBrowseToolBarId);
    ASSERT_NE(bar, nullptr);
    // The ids are gathered by position and compared as one vector, so an extra, missing or moved
    // button fails the test, and so does a separator.
    std::vector<UINT> ids;
    for (int i = 0; i < static_cast<int>(::SendMessageA(bar, TB_BUTTONCOUNT, 0, 0)); ++i) {
        TBBUTTON button{};
        ::SendMessageA(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        ids.push_back(static_cast<UINT>(button.idCommand));
    }
    EXPECT_EQ(ids, (std::vector<UINT>{kInfoAddFavorite, kInfoSaveAs, kInfoClearData, kInfoFind}));
    // Each button's tip is its string before the line break.
    const char* const tips[] = {"加入收藏夹", "另存为...", "清空数据", "查找"};
    for (int i = 0; i < 4; ++i) {
        RECT rc;
        ::SendMessageA(bar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc));
        // The button's rectangle is in the bar's coordinates, while ToolTipTextAt takes a point of
        // the dialog, so the centre is mapped from one window to the other before the question.
        POINT centre = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::MapWindowPoints(bar, dialog->GetSafeHwnd(), &centre, 1);
        EXPECT_EQ(std::string(dialog->ToolTipTextAt(CPoint(centre.x, centre.y))), tips[i]);
    }
    // The point (1, 1) lies outside the bar, over the list at the top, where there is no tip to
    // give.
    EXPECT_TRUE(dialog->ToolTipTextAt(CPoint(1, 1)).IsEmpty());
    // The query names the page template, yet the answer is the template the dialog was made from,
    // here the pop-up's. The page form is asked the same question further down and answers its
    // own.
    EXPECT_EQ(::SendMessageA(dialog->GetSafeHwnd(), kInfoBrowseQuery, kInfoBrowsePageTemplate, 0),
              static_cast<LRESULT>(kInfoBrowsePopupTemplate));
    const DWORD style = static_cast<DWORD>(::GetWindowLongA(dialog->GetSafeHwnd(), GWL_STYLE));
    EXPECT_EQ(style & (WS_POPUP | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
              static_cast<DWORD>(WS_POPUP | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

    dialog->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(dialog->IsIconic());
    // A second call while the pop-up is minimised must give the same dialog, restored and with the
    // new caption, rather than a second window.
    EXPECT_EQ(Show({buffer.data(), buffer.size(), 1}, "第二次"), dialog);
    EXPECT_FALSE(dialog->IsIconic());
    EXPECT_EQ(WindowText(dialog->GetSafeHwnd()), "第二次");
}

// Mode 4 hides the list and the bar without destroying them, so GetList and GetToolBar can still
// be used. With no list above it the title row starts at 0, and the content therefore begins at
// exactly the title row's height.
TEST_F(InfoBrowserTest, ContentOnlyFormHasNoListNorToolBar)
{
    InfoIndexRecord record = MakeRecord("甲");
    CPtrArray groups;
    InfoDayGroup group;
    // Groups and group items are raw pointers to the test's locals, so the record and the group
    // have to live for as long as the browser may look at them.
    group.items.Add(&record);
    groups.Add(&group);
    CDlgZqInfoDataBrowse* dialog = Show({}, "内容", nullptr, &groups, 4);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->GetList().IsWindowVisible());
    EXPECT_FALSE(::IsWindowVisible(dialog->GetToolBar()->GetSafeHwnd()));
    const CRect content = ChildRect(dialog, dialog->GetContentView()->GetSafeHwnd());
    EXPECT_EQ(content.top, dialog->GetTitleRowHeight());
}

TEST_F(InfoBrowserTest, LayoutTakesTheSavedHeightThenTheDraggedOne)
{
    const std::vector<uint8_t> buffer = MakeFavorites({MakeRecord("甲")});
    CDlgZqInfoDataBrowse* dialog = Show({buffer.data(), buffer.size(), 1});
    ASSERT_NE(dialog, nullptr);
    CRect client;
    dialog->GetClientRect(&client);
    const int h = dialog->GetTitleRowHeight();
    struct Expect {
        int listHeight;
    };
    // The same geometry is checked twice. The first pass finds the list 100 high, with no
    // sizeTopCtrlCY in the profile; it ends with a splitter drop of 30, so the second pass must
    // find 100 + 30 = 130, the title row from 130 to 130 + h and the content from there to the
    // bottom.
    for (const int a : {100, 130}) {
        SCOPED_TRACE(a);
        const CRect list = ChildRect(dialog, dialog->GetList().GetSafeHwnd());
        const CRect title = ChildRect(dialog, ::GetDlgItem(dialog->GetSafeHwnd(), kInfoBrowseTitleId));
        const CRect bar = ChildRect(dialog, dialog->GetToolBar()->GetSafeHwnd());
        const CRect content = ChildRect(dialog, dialog->GetContentView()->GetSafeHwnd());
        EXPECT_EQ(list.Height(), a);
        // The title and the bar share one row of height h: the bar takes kInfoToolBarWidth pixels
        // at the right and the title the rest. A change to one width has to be matched in the
        // other, or they overlap or leave a gap.
        EXPECT_EQ(title, CRect(0, a, client.Width() - kInfoToolBarWidth, a + h));
        EXPECT_EQ(bar.left, client.Width() - kInfoToolBarWidth);
        EXPECT_EQ(bar.top, a);
        EXPECT_EQ(content, CRect(0, a + h, client.Width(), client.bottom));
        // The splitter's drop of 30 pixels, then a later layout keeps it.
        if (a == 100) {
            dialog->SendMessage(kInfoSplitterDropped, 0, 30);
            dialog->RecalcLayout();
        }
    }
    // Closed with the content hidden: the window keys are written, the list height is not.
    dialog->m_bContentShown = 0;
    // The window keys are written as the pop-up is destroyed, so the profile can be read only
    // after this call. The dialog pointer is not used again.
    dialog->DestroyWindow();
    const std::string profile = folder.File("Peltomark.ini");
    // The default of -1 stands for a missing key, which tells a key that was never written from
    // one written as 0.
    EXPECT_NE(::GetPrivateProfileIntA("信息地雷", "sizeInfoMineCX", -1, profile.c_str()), -1);
    EXPECT_EQ(::GetPrivateProfileIntA("信息地雷", "sizeTopCtrlCY", -1, profile.c_str()), -1);
}

// Favourites take the date from the record and show the time even when it is 0, while a date of 0
// is left out: the third record is listed as 00:00:00 and its title. Day groups do it the other
// way round and leave out a time of 0.
TEST_F(InfoBrowserTest, FavouritesFillWithTheirDateTimeAndButtons)
{
    const std::vector<uint8_t> buffer =
        MakeFavorites({MakeRecord("甲", 20240102, 134500), MakeRecord("乙", 20240103, 90000), MakeRecord("丙")});
    struct Case {
        const char* file;
        bool addEnabled;
    };
    // Both cases run on the same pop-up, with the disabling file first, so the second also shows
    // that a later fill enables the add button again. The list named 最近收藏.fav is the one that
    // cannot be added to the favourites.
    for (const Case& c : {Case{"C:\\x\\最近收藏.fav", false}, Case{"x.fav", true}}) {
        SCOPED_TRACE(c.file);
        CDlgZqInfoDataBrowse* dialog = Show({buffer.data(), buffer.size(), 3}, "收藏", nullptr, nullptr, 0, c.file);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"2024年01月02日13:45:00   甲",
                                                          "2024年01月03日09:00:00   乙", "00:00:00   丙"}));
        EXPECT_EQ(dialog->GetList().GetItemImage(0), 1);
        EXPECT_EQ(ButtonEnabled(dialog, kInfoAddFavorite), c.addEnabled);
        EXPECT_TRUE(ButtonEnabled(dialog, kInfoClearData));
        EXPECT_EQ(Selected(dialog), 0);
        // A row's item data is the address of the record it shows. HoldsRecord must know that
        // address, since the dialog reads the record through it when the row is used.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(dialog->HoldsRecord(reinterpret_cast<void*>(dialog->GetList().GetItemData(i))));
    }
}

// Three parts on one pop-up: the plain fill, the grade filter over five cases, and the preselected
// index. The rights flag is set for the whole test, as the filter is to be seen at work.
TEST_F(InfoBrowserTest, GradedListsFilterSortAndPreselect)
{
    CInfoGradeRights& rights = GetInfoGradeRights();
    rights.SetRightsFlag(1);
    rights.SetGradeNumber(3);
    rights.SetCurrentGrade(0);
    // A first marker other than 127 fills a plain list.
    {
        InfoIndexRecord plain = MakeRecord("普通", 20240101, 1);
        CPtrArray graded;
        graded.Add(&plain);
        CDlgZqInfoDataBrowse* dialog = Show({}, "t", &graded);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(::SendMessageA(dialog->GetList().GetHeaderHandle(), HDM_GETITEMCOUNT, 0, 0), 1);
        EXPECT_EQ(dialog->GetList().GetItemImage(0), 0);
    }
    struct Case {
        int level, release, userGrade, currentGrade;
        bool listed;
    };
    // A record of level 5 with release 1 is listed when the user's grade is 5, or when it is 3 but
    // the current grade is 5; with 3 and 0 it is not. With release 0 it stays out even when both
    // grades are 5. Level -1 is listed without regard to grade or release.
    for (const Case& c : {Case{5, 1, 5, 0, true}, Case{5, 1, 3, 5, true}, Case{5, 0, 5, 5, false},
                          Case{5, 1, 3, 0, false}, Case{-1, 0, 3, 0, true}}) {
        SCOPED_TRACE(c.level * 100 + c.release * 10 + c.userGrade);
        rights.SetGradeNumber(c.userGrade);
        rights.SetCurrentGrade(c.currentGrade);
        // The first record decides whether the list fills as graded, so it carries the marker and
        // the ungraded level -1. It is listed in each case, and the count of 2 or 1 depends on the
        // probe alone.
        InfoIndexRecord first = MakeGraded("首条", 20240101, "甲", 7, -1);
        InfoIndexRecord probe = MakeGraded("分级", 20240102, "乙", 7, c.level, c.release);
        CPtrArray graded;
        graded.Add(&first);
        graded.Add(&probe);
        CDlgZqInfoDataBrowse* dialog = Show({}, "t", &graded);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetList().GetItemCount(), c.listed ? 2 : 1);
    }
    // The preselected index picks the caller's fourth record whatever the order.
    std::vector<InfoIndexRecord> records;
    // Titles run down from F to A while the dates run up, so an order by title and an order by
    // date are opposite, and a preselection that used the row number by mistake could not pass
    // unnoticed so easily.
    for (int i = 0; i < 6; ++i)
        records.push_back(MakeGraded((std::string("标题") + char('F' - i)).c_str(), 20240101 + i, "甲"));
    CPtrArray graded;
    for (auto& r : records)
        graded.Add(&r);
    // With the null at index 2 the array reads records 0, 1, null, 2, 3, 4, 5. The preselected
    // index counts the null slot too, so 4 means records[3], although the null gets no row and the
    // list holds six.
    graded.InsertAt(2, static_cast<void*>(nullptr));  // skipped
    InfoPreselectIndex = 4;                           // records[3]
    CDlgZqInfoDataBrowse* dialog = Show({}, "t", &graded);
    ASSERT_NE(dialog, nullptr);
    // The index is used up by the fill; left standing, it would select an item in the next list as
    // well.
    EXPECT_EQ(InfoPreselectIndex, -1);
    const int row = Selected(dialog);
    ASSERT_GE(row, 0);
    const auto* shown = reinterpret_cast<const InfoIndexRecord*>(dialog->GetList().GetItemData(row));
    EXPECT_STREQ(shown->title, records[3].title);
    EXPECT_EQ(dialog->GetList().GetItemCount(), 6);
    EXPECT_EQ(dialog->GetList().GetItemText(0, 1), CString("甲"));
}

// The date shown comes from the group, as the items' own dates are 0 here. A time of 0 is left
// out, while 101010 becomes 10:10:10. The group whose date was not set has no date text and sorts
// after the dated ones.
TEST_F(InfoBrowserTest, DayGroupsShowNewestFirstAndRewriteTheCallersArray)
{
    InfoIndexRecord a = MakeRecord("二日", 0, 101010), b = MakeRecord("五日", 0, 0), c = MakeRecord("三日", 0, 0),
                    d = MakeRecord("无时间", 0, 0);
    InfoDayGroup g2, g5, g3, g0;
    g2.date = 20240102;
    g5.date = 20240105;
    g3.date = 20240103;
    g2.items.Add(&a);
    g5.items.Add(&b);
    g3.items.Add(&c);
    g0.items.Add(&d);
    CPtrArray groups;
    for (void* g : {static_cast<void*>(&g2), static_cast<void*>(&g5), static_cast<void*>(nullptr),
                    static_cast<void*>(&g3), static_cast<void*>(&g0)})
        groups.Add(g);
    CDlgZqInfoDataBrowse* dialog = Show({}, "", nullptr, &groups);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"2024年01月05日   五日", "2024年01月03日   三日",
                                                      "2024年01月02日10:10:10   二日", "无时间"}));
    // The caller's array is changed in place: five entries in the order 2nd, 5th, null, 3rd,
    // undated become four in the order 5th, 3rd, 2nd, undated. Code that keeps indexes into the
    // array must take them again after the call.
    ASSERT_EQ(groups.GetSize(), 4);
    EXPECT_EQ(groups[0], &g5);
    EXPECT_EQ(groups[1], &g3);
    EXPECT_EQ(groups[2], &g2);
    EXPECT_EQ(groups[3], &g0);
    EXPECT_EQ(dialog->GetList().GetItemImage(0), 0);
}

// Today's items use images 2 (unread) and 3 (read), those of earlier days 4 and 5. The dates come
// from TodayNumber because the choice depends on the day the test runs.
TEST_F(InfoBrowserTest, IconsFollowReadMarksAndDays)
{
    GetInfoGradeRights().SetUserText("tester");
    InfoIndexRecord today = MakeGraded("今日", TodayNumber(), "甲", 9);
    InfoIndexRecord yesterday = MakeGraded("昨日", TodayNumber(1), "乙", 9);
    CPtrArray graded;
    graded.Add(&today);
    graded.Add(&yesterday);
    // Each call fills the list again, because the images are worked out from the read marks at
    // fill time; a mark added afterwards shows in the next fill.
    auto icons = [&] {
        CDlgZqInfoDataBrowse* dialog = Show({}, "t", &graded);
        std::vector<int> images;
        for (int i = 0; i < dialog->GetList().GetItemCount(); ++i)
            images.push_back(dialog->GetList().GetItemImage(i));
        return images;  // titles descending: 昨日 < 今日 by date
    };
    // The fill selects the first row, which shows it: today's item is read at once (2 → 3).
    EXPECT_EQ(icons(), (std::vector<int>{3, 4}));
    // Today's item was already marked by the selection in the first fill, and a repeated key
    // answers 1 as well. The marks are added with an empty user while the rights hold "tester",
    // and the next fill finds them.
    EXPECT_EQ(AddReadMark(FormatInfoTitle(today), 9, ""), 1);
    EXPECT_EQ(AddReadMark(FormatInfoTitle(yesterday), 9, ""), 1);
    EXPECT_EQ(icons(), (std::vector<int>{3, 5}));
}

// AddReadMark answers 1 when the key is in the file, whether new or already there, 0 for an empty
// key or a file past the bound, and -1 for a user or service it does not accept. LoadReadMarks
// answers the number of keys, or -1.
TEST_F(InfoBrowserTest, ReadMarkFilesHoldEachKeyOnceOnOneLine)
{
    EXPECT_EQ(AddReadMark("键", 5, "user"), 1);
    EXPECT_EQ(AddReadMark("键", 5, "user"), 1);
    EXPECT_EQ(AddReadMark("标题\r\n第二行", 5, "user"), 1);
    std::ifstream file(folder.File("Temp\\user\\5\\5.dat"), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    // One line is one key, so a line break inside a key would split it in two. Each of the
    // characters \r and \n becomes a space, which is why the third key has two spaces in the
    // middle. The repeated key left one line.
    EXPECT_EQ(content.str(), "键\r\n标题  第二行\r\n");
    ReadMarkMap marks;
    EXPECT_EQ(LoadReadMarks(marks, 5, "user"), 2);
    EXPECT_EQ(AddReadMark("", 5, "user"), 0);
    // The user text becomes a folder name under Temp, so texts with a separator, a parent step or
    // a drive colon are refused with -1, both on adding and on loading.
    for (const char* bad : {"..\\x", "..", "a\\b", "C:"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(AddReadMark("键", 5, bad), -1);
        EXPECT_EQ(LoadReadMarks(marks, 5, bad), -1);
    }
    EXPECT_EQ(AddReadMark("键", 0, "user"), -1);
    // A file past the bound is neither loaded nor appended to.
    const std::string big = folder.File("Temp\\user\\6\\6.dat");
    // This first mark creates the folders and the file in the normal way, so that the next line
    // can replace its content with one byte more than kReadMarkFileLimit.
    ASSERT_EQ(AddReadMark("first", 6, "user"), 1);
    MarketTempFolder::WriteBytes(big, std::string(static_cast<size_t>(kReadMarkFileLimit) + 1, 'x'));
    EXPECT_EQ(LoadReadMarks(marks, 6, "user"), -1);
    EXPECT_EQ(AddReadMark("second", 6, "user"), 0);
    EXPECT_EQ(MarketTempFolder::ReadBytes(big).size(), static_cast<size_t>(kReadMarkFileLimit) + 1);
    // Under Temp the user text "..\x" would lead to x in the program folder. Neither that path nor
    // Temp\x may exist, which shows that the refused calls made no folder before they answered.
    EXPECT_EQ(::GetFileAttributesA(folder.File("x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(::GetFileAttributesA(folder.File("Temp\\x").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The three records have different orders by title and by author, so the author column alone tells
// which column was sorted and in which direction. Titles a, b, c belong to authors B, C, A.
TEST_F(InfoBrowserTest, ColumnClicksSortAscendingThenDescending)
{
    GetInfoGradeRights().SetRightsFlag(1);
    std::vector<InfoIndexRecord> records = {MakeGraded("b", 20240101, "C"), MakeGraded("c", 20240101, "A"),
                                            MakeGraded("a", 20240101, "B")};
    CPtrArray graded;
    for (auto& r : records)
        graded.Add(&r);
    CDlgZqInfoDataBrowse* dialog = Show({}, "t", &graded);
    ASSERT_NE(dialog, nullptr);
    // Sends the notification that the list control would send for a click on a column header, then
    // returns the authors in their new order. The dialog is captured by reference, so the lambda
    // goes on working after the variable is assigned again for the big list.
    auto click = [&](int column) {
        NMLISTVIEW info{};
        info.hdr.hwndFrom = dialog->GetList().GetSafeHwnd();
        info.hdr.idFrom = kInfoBrowseListId;
        info.hdr.code = LVN_COLUMNCLICK;
        info.iSubItem = column;
        dialog->SendMessage(WM_NOTIFY, kInfoBrowseListId, reinterpret_cast<LPARAM>(&info));
        return Rows(dialog, 1);
    };
    EXPECT_EQ(click(1), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(click(1), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(click(0), (std::vector<std::string>{"B", "C", "A"}));  // titles a, b, c
    // A column below 0 is taken as column 0. The click before was on column 0 too, so this one
    // counts as a repeat and turns the order round: titles c, b, a, that is authors A, C, B.
    EXPECT_EQ(click(-5), (std::vector<std::string>{"A", "C", "B"}));  // column 0 again, now descending

    // A big list sorts as std::sort over the same cut keys.
    std::mt19937 random(7);
    // The fixed seed gives the same 5000 authors on each run. Two equal authors would do no harm,
    // since the comparison is by author text and the order among equals cannot be seen in it.
    std::vector<InfoIndexRecord> many;
    for (int i = 0; i < 5000; ++i) {
        std::string author;
        for (int k = 0; k < 8; ++k)
            author += static_cast<char>('A' + random() % 26);
        many.push_back(MakeGraded(("t" + std::to_string(i)).c_str(), 20240101, author.c_str()));
    }
    CPtrArray big;
    for (auto& r : many)
        big.Add(&r);
    dialog = Show({}, "t", &big);
    std::vector<std::string> expected;
    for (const auto& r : many)
        expected.push_back(std::string(r.author, 8));
    std::sort(expected.begin(), expected.end());
    // The click before this fill was on column 0, so the first click on column 1 has to sort
    // ascending, as the expected list does.
    EXPECT_EQ(click(1), expected);
}

// The dialog trusts neither a count nor an address from its caller: rows are limited by the
// buffer's size in bytes, and a record address that it does not hold is answered with 0 and leaves
// the list as it was.
TEST_F(InfoBrowserTest, ForeignAddressesAndCountsChangeNothing)
{
    const std::vector<uint8_t> buffer = MakeFavorites({MakeRecord("甲"), MakeRecord("乙")});
    // The count says five; the buffer holds two.
    CDlgZqInfoDataBrowse* dialog = Show({buffer.data(), buffer.size(), 5});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetList().GetItemCount(), 2);
    InfoIndexRecord foreign = MakeRecord("外来");
    const LRESULT answer =
        ::SendMessageA(dialog->GetSafeHwnd(), kInfoBrowseQuery, 24, reinterpret_cast<LPARAM>(&foreign));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"00:00:00   甲", "00:00:00   乙"}));
}

// Feeds 300 rounds of random bytes through the three kinds of list on one pop-up. Texts may lack a
// terminator and dates and times may be nonsense; the rule checked is that a row always points at
// a record the dialog holds. The fixed seed and the traced round number let a failure be repeated.
TEST_F(InfoBrowserTest, RandomListsKeepEveryRowOnAHeldRecord)
{
    GetInfoGradeRights().SetRightsFlag(1);
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int count = static_cast<int>(random() % 6);
        std::vector<uint8_t> buffer(count * sizeof(FavoriteRecord));
        for (auto& b : buffer)
            b = static_cast<uint8_t>(random());
        std::vector<InfoIndexRecord> records(random() % 6);
        for (auto& r : records) {
            auto* bytes = reinterpret_cast<uint8_t*>(&r);
            for (size_t i = 0; i < sizeof(r); ++i)
                bytes[i] = static_cast<uint8_t>(random());
            // A random byte seldom equals the marker, so about half of the records get it on
            // purpose and both the graded and the plain fill come up.
            if (random() % 2)
                r.head[0] = kGradedRecordMarker;
        }
        CPtrArray graded;
        // About one slot in five is null, which the graded fill has to pass over without losing
        // its place.
        for (auto& r : records)
            graded.Add(random() % 5 ? &r : nullptr);
        const int kind = static_cast<int>(random() % 3);
        InfoDayGroup group;
        for (auto& r : records)
            group.items.Add(&r);
        CPtrArray groups;
        groups.Add(&group);
        // For favourites the stated count is up to three more than the buffer holds, so the limit
        // by size is used here too, including the case of an empty buffer with a count above 0.
        CDlgZqInfoDataBrowse* dialog =
            kind == 0 ? Show({buffer.data(), buffer.size(), static_cast<int>(count + random() % 4)}, "r")
                      : kind == 1 ? Show({}, "r", &graded) : Show({}, "r", nullptr, &groups);
        ASSERT_NE(dialog, nullptr);
        // Sorts by columns 0 to 3 in both directions. The list may have fewer columns than that,
        // and the rows must still carry held records afterwards.
        dialog->SortAndFillList(static_cast<int>(random() % 4), static_cast<int>(random() % 2), 0);
        for (int i = 0; i < dialog->GetList().GetItemCount(); ++i)
            ASSERT_TRUE(dialog->HoldsRecord(reinterpret_cast<void*>(dialog->GetList().GetItemData(i))));
    }
}

// The panes' information mines open the browser on their lists, the clicked item selected.
TEST_F(InfoBrowserTest, ChartInformationMinesOpenTheBrowser)
{
    // Installs the functions by which the chart panes reach the browser. The panes know them only
    // through the getters used below, so the calls here take the same way as a click in a chart.
    InstallInfoBrowserHooks();
    std::vector<InfoMineRecord> bars(3);
    bars[0].date = 20240102;
    bars[0].title = "二日";
    bars[1].date = 20240105;
    bars[1].title = "五日甲";
    bars[2].date = 20240105;
    bars[2].title = "五日乙";
    ASSERT_NE(GetBarInfoBrowser(), nullptr);
    // The clicked item is passed as its address inside the list, here the third bar. The bars are
    // grouped by date with the newest first, and items of one date keep their order, so 五日乙 lands
    // in row 1, which is the row that must be selected.
    EXPECT_EQ(GetBarInfoBrowser()(NULL, &bars[2], nullptr, &bars, "infopath.ini", "%s盘后资讯路径", 2), 1);
    // The hook answers a number, not a window, so the pop-up is fetched separately. The pointer is
    // used for the later calls as well, because they refill the same pop-up.
    CDlgZqInfoDataBrowse* dialog = GetInfoBrowsePopup();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"2024年01月05日   五日甲", "2024年01月05日   五日乙",
                                                      "2024年01月02日   二日"}));
    EXPECT_EQ(Selected(dialog), 1);
    EXPECT_EQ(std::string(dialog->GetListName()), "%s盘后资讯路径");

    // A minute list keeps each item's record bytes beside its time and title.
    InfoIndexRecord first = MakeRecord("十点", 20240103, 100000), second = MakeRecord("十一点", 20240103, 110000);
    first.path[0] = 'p';
    std::vector<uint8_t> flat;
    // Appends raw bytes, so the buffer gets no padding between the fields. The layout is the
    // number of groups, then the number of items in the group, then for each item a 16-bit size
    // and as many bytes of record.
    auto put = [&flat](const void* p, size_t n) {
        flat.insert(flat.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    const int32_t groups = 1, items = 2;
    const uint16_t size = sizeof(InfoIndexRecord);
    put(&groups, 4);
    put(&items, 4);
    put(&size, 2);
    put(&first, sizeof(first));
    put(&size, 2);
    put(&second, sizeof(second));
    InfoMineList list;
    ASSERT_TRUE(list.Read(flat.data(), flat.size()));
    EXPECT_EQ(list.Write(), flat) << "the records travel unchanged";
    ASSERT_NE(GetInfoMineBrowser(), nullptr);
    EXPECT_EQ(GetInfoMineBrowser()(NULL, &list.groups[0][1], nullptr, &list, "infopath.ini", "%s分时资讯路径", 2), 1);
    // Minute lists show the time without the date, although both records carry 20240103. The
    // clicked item is the second one, and row 1 is selected.
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"10:00:00   十点", "11:00:00   十一点"}));
    EXPECT_EQ(Selected(dialog), 1);
    const auto* held = reinterpret_cast<const InfoIndexRecord*>(dialog->GetList().GetItemData(0));
    EXPECT_EQ(held->path[0], 'p') << "the content request needs the item's own record";

    // A K-line bar's information mark opens the browser on its title, of the pane's stock.
    ASSERT_NE(GetChartInfoOpener(), nullptr);
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    // An empty title is answered with 0 before the list is touched; with a title the opener fills
    // the list with that single item and selects it.
    EXPECT_EQ(GetChartInfoOpener()(key, NULL, "", "infopath.ini", "%s盘后资讯路径"), 0) << "no title, no browser";
    EXPECT_EQ(GetChartInfoOpener()(key, NULL, "年报公告", "infopath.ini", "%s盘后资讯路径"), 1);
    ASSERT_EQ(dialog->GetList().GetItemCount(), 1);
    EXPECT_NE(Rows(dialog)[0].find("年报公告"), std::string::npos) << Rows(dialog)[0];
    EXPECT_EQ(Selected(dialog), 0);
    EXPECT_EQ(std::string(dialog->GetListName()), "%s盘后资讯路径");
    // The hooks are process-wide and would outlive this test's pop-up and folder, so the bar and
    // minute hooks are taken out again.
    SetBarInfoBrowser(nullptr);
    SetInfoMineBrowser(nullptr);
}

// The content pane shows a plain text in its text view and a paragraph as content.htm in
// its browser, filtered and in the information colours.
TEST_F(InfoBrowserTest, ContentPaneShowsTextsAndPages)
{
    const std::vector<uint8_t> buffer = MakeFavorites({MakeRecord("甲")});
    CDlgZqInfoDataBrowse* dialog = Show({buffer.data(), buffer.size(), 1});
    ASSERT_NE(dialog, nullptr);
    // GetContentView is typed more generally, so the cast is needed to reach the text view and the
    // browser. It holds as long as the dialog makes its content pane as a CViewInfo.
    auto* content = static_cast<CViewInfo*>(dialog->GetContentView());
    EXPECT_EQ(content->GetBrowserIfMade(), nullptr) << "no browser until there is a page";
    // With 0 as the second argument the content is plain text: the characters < and & reach the
    // text view as they are, neither escaped nor read as markup, and GetContentText reports html
    // as 0.
    content->ShowContent("a<b & c>", 0, "t");
    ASSERT_NE(content->GetTextView(), nullptr);
    EXPECT_STREQ(content->GetTextView()->GetText(), "a<b & c>");
    CString shown;
    int html = 1;
    content->GetContentText(shown, html);
    EXPECT_STREQ(shown, "a<b & c>");
    EXPECT_EQ(html, 0);

    content->ShowContent("<p>正文<script>x()</script></p>", -1, "标题页");
    ASSERT_NE(content->GetBrowserIfMade(), nullptr);
    // The folder path is joined to the file name directly, so GetFolderPath has to end with a
    // separator. The page is read from disk because that file is what the browser is sent to.
    const std::string page = MarketTempFolder::ReadBytes(std::string(GetFolderPath(kFolderHtml)) + "content.htm");
    EXPECT_NE(page.find("<title>标题页</title>"), std::string::npos);
    // The script element is dropped together with its text, while the paragraph around it
    // survives: <p>正文<script>x()</script></p> is written as <p>正文</p>.
    EXPECT_NE(page.find("<p>正文</p>"), std::string::npos);
    EXPECT_EQ(page.find("script"), std::string::npos);
    EXPECT_TRUE(content->IsBrowserShown());
    CRect pane, view;
    content->GetClientRect(&pane);
    content->GetBrowserIfMade()->GetClientRect(&view);
    EXPECT_EQ(view.Size(), pane.Size()) << "no address bar in the pane: its option is 0";
}

// The grade-upgrade tip: the page written from Send_UpdateGrade.ini is what the content pane
// shows, its red link the grade word that the dialog's link handling answers.
TEST_F(InfoBrowserTest, TheUpgradeTipShowsItsPageInTheContentPane)
{
    const std::vector<uint8_t> buffer = MakeFavorites({MakeRecord("甲")});
    CDlgZqInfoDataBrowse* dialog = Show({buffer.data(), buffer.size(), 1});
    ASSERT_NE(dialog, nullptr);
    // An answer of 1 means that the page was written and shown; the checks below need both, so the
    // test stops here otherwise.
    ASSERT_EQ(dialog->ShowUpgradeTip(), 1);
    const std::string file = std::string(GetFolderPath(kFolderHtml)) + "UpdateGradeTip.htm";
    const std::string page = MarketTempFolder::ReadBytes(file);
    EXPECT_NE(page.find("<a href=\"&ZQINFOQUICKUPDATE&,-1\"><font color=\"red\">马上升级</font></a>"), std::string::npos)
        << page;
    auto* content = static_cast<CViewInfo*>(dialog->GetContentView());
    ASSERT_NE(content->GetBrowserIfMade(), nullptr);
    EXPECT_TRUE(content->IsBrowserShown());
    CZqIEView* tab = content->GetBrowserIfMade()->GetCurrentTab();
    ASSERT_NE(tab, nullptr);
    // The tab's address is compared instead of the pane's content, as it proves which file was
    // opened. The address of a local file may come with forward slashes, so they are turned into
    // backslashes before the search.
    CString shown = tab->GetLocationURL();
    shown.Replace('/', '\\');
    EXPECT_NE(std::string(shown.GetString()).find("html\\UpdateGradeTip.htm"), std::string::npos) << shown.GetString();
}

// The list takes the information colours and fonts of the display settings; the title line
// the list's font.
TEST_F(InfoBrowserTest, ListTakesTheDisplaySettingsColoursAndFonts)
{
    // A static local is set once, so the defaults are loaded on the first run and a repeat in the
    // same process reuses that result. A negative answer is a failure, which then fails each later
    // run too.
    static const bool loaded = GetPublicData()->LoadDefaults() >= 0;  // once per process
    ASSERT_TRUE(loaded);
    ColorItem* back = GetPublicData()->FindColorItem(83);
    ColorItem* text = GetPublicData()->FindColorItem(84);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(text, nullptr);
    // The colour items are shared by the whole process. They are put back straight after Show,
    // before the first assertion that could leave the test, so a failure here cannot colour the
    // other tests.
    const COLORREF savedBack = back->color, savedText = text->color;
    back->color = RGB(1, 2, 3);
    text->color = RGB(4, 5, 6);
    const std::vector<uint8_t> buffer = MakeFavorites({MakeRecord("甲")});
    CDlgZqInfoDataBrowse* dialog = Show({buffer.data(), buffer.size(), 1});
    back->color = savedBack;
    text->color = savedText;
    ASSERT_NE(dialog, nullptr);
    CVelListCtrlBase& list = dialog->GetList();
    // The colours in the settings are already back at their old values, so finding the test's
    // colours shows that the list took them over during Show.
    EXPECT_EQ(list.GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(list.GetTextBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(list.GetTextColor(), RGB(4, 5, 6));
    const FontItem* rows = GetPublicData()->FindFontItem(2009);
    const FontItem* header = GetPublicData()->FindFontItem(2014);
    ASSERT_TRUE(rows != nullptr && rows->font != nullptr && header != nullptr && header->font != nullptr);
    // Compares font handles, not looks: the windows must use the very font objects of the
    // settings, items 2009 for the rows and the title line and 2014 for the header.
    const auto font = [](HWND hWnd) { return reinterpret_cast<HFONT>(::SendMessageA(hWnd, WM_GETFONT, 0, 0)); };
    EXPECT_EQ(font(list.GetSafeHwnd()), static_cast<HFONT>(*rows->font));
    EXPECT_EQ(font(list.GetHeaderHandle()), static_cast<HFONT>(*header->font));
    EXPECT_EQ(font(::GetDlgItem(dialog->GetSafeHwnd(), kInfoBrowseTitleId)), static_cast<HFONT>(*rows->font));
}

// The pop-up's client area lies below the skin's 55-pixel caption strip, inside the sizing
// frame, at every size; its edges still size it.
TEST_F(InfoBrowserTest, PopupFrameIsTheSkinsCaptionAndBorders)
{
    const std::vector<uint8_t> buffer = MakeFavorites({MakeRecord("甲")});
    CDlgZqInfoDataBrowse* dialog = Show({buffer.data(), buffer.size(), 1});
    ASSERT_NE(dialog, nullptr);
    const int frameX = ::GetSystemMetrics(SM_CXFRAME), frameY = ::GetSystemMetrics(SM_CYFRAME);
    // Two sizes show that the insets do not depend on the window's size. For 500 by 528 the client
    // area is 500 - 2 * frameX wide and 528 - 55 - frameY high.
    for (const CSize size : {CSize(500, 528), CSize(640, 300)}) {
        SCOPED_TRACE(size.cx);
        dialog->SetWindowPos(nullptr, 40, 30, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        CRect window, client;
        dialog->GetWindowRect(&window);
        dialog->GetClientRect(&client);
        // Brings the client rectangle into screen coordinates, the same as the window rectangle,
        // so that the differences below are the frame's insets.
        dialog->ClientToScreen(&client);
        EXPECT_EQ(client.top - window.top, 55);
        EXPECT_EQ(client.left - window.left, frameX);
        EXPECT_EQ(window.right - client.right, frameX);
        EXPECT_EQ(window.bottom - client.bottom, frameY);
        EXPECT_EQ(dialog->GetFrameInsets(), CRect(frameX, 55, frameX, frameY));
        // WM_NCHITTEST takes a screen point. This one is halfway into the left border and halfway
        // down, clear of the corners, which would answer a diagonal sizing code.
        const LPARAM leftEdge = MAKELPARAM(window.left + frameX / 2, (window.top + window.bottom) / 2);
        EXPECT_EQ(::SendMessageA(dialog->GetSafeHwnd(), WM_NCHITTEST, 0, leftEdge), HTLEFT);
    }
}

// A completed receipt that carries this dialog's requester value and the current request
// sequence.
CommNotify OwnAnswer(const PacketHeader& head)
{
    CommNotify notify{};
    notify.size = kCommNotifyDataSize;
    notify.event = kCommReceived;
    notify.subKind = kCommComplete;
    notify.total = static_cast<int32_t>(sizeof(head));
    notify.data = &head;
    return notify;
}

// "VEL Comm Data" is taken only for the dialog's own completed answers, from this process.
TEST_F(InfoBrowserTest, CommDataIsTakenOnlyForTheDialogsOwnAnswers)
{
    const std::vector<uint8_t> buffer = MakeFavorites({MakeRecord("甲")});
    CDlgZqInfoDataBrowse* dialog = Show({buffer.data(), buffer.size(), 1});
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetRequesterId(), 0u);
    // The sequence returned here is the current one, so a head that carries it belongs to the
    // latest request.
    const uint8_t sequence = AdvanceRequestSequence(1);
    struct Case {
        const char* name;
        int sequenceStep, tagStep, subKind, total;
        bool data;
        LRESULT expected;
    };
    // Each refused case differs from the first in a single value, so a wrong answer names the
    // check that failed. A total of 20 bytes is accepted and 19 is too short for a packet head.
    const Case cases[] = {
        {"own", 0, 0, kCommComplete, 20, true, 1},           {"older sequence", -1, 0, kCommComplete, 20, true, 0},
        {"another requester", 0, 1, kCommComplete, 20, true, 0}, {"still arriving", 0, 0, kCommProgressing, 20, true, 0},
        {"short packet", 0, 0, kCommComplete, 19, true, 0},  {"no packet", 0, 0, kCommComplete, 20, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PacketHeader head{};
        head.type = 0x0503;
        // The cast keeps the sequence within one byte: a step of -1 from 0 gives 255, which is
        // still different from the current value.
        head.sequence = static_cast<uint8_t>(sequence + c.sequenceStep);
        head.tag = dialog->GetRequesterId() + static_cast<uint32_t>(c.tagStep);
        CommNotify notify = OwnAnswer(head);
        notify.subKind = c.subKind;
        notify.total = c.total;
        if (!c.data)
            notify.data = nullptr;
        EXPECT_EQ(AfxSendInProcess(dialog->GetSafeHwnd(), GetCommDataMessage(), 0, reinterpret_cast<LPARAM>(&notify)),
                  c.expected);
    }
    // The frame's broadcast reaches the pop-up once.
    PacketHeader head{};
    head.sequence = sequence;
    head.tag = dialog->GetRequesterId();
    const CommNotify notify = OwnAnswer(head);
    // The broadcast answers how many windows took the notice. The value 1 shows that the pop-up is
    // on the list exactly once.
    EXPECT_EQ(BroadcastCommData(0, &notify), 1);
    // The same answer from a second process: the address it sends holds a valid own answer
    // here, so only the gate on the sender stops it.
    auto* page = static_cast<uint8_t*>(::VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(page, nullptr);
    std::memcpy(page + sizeof(CommNotify), &head, sizeof(head));
    CommNotify placed = OwnAnswer(*reinterpret_cast<const PacketHeader*>(page + sizeof(CommNotify)));
    std::memcpy(page, &placed, sizeof(placed));
    // The control case: sent from this process, the same address is accepted with 1. Only then
    // does a 0 for the second process say something about the sender and not about the data.
    ASSERT_EQ(AfxSendInProcess(dialog->GetSafeHwnd(), GetCommDataMessage(), 0, reinterpret_cast<LPARAM>(page)), 1);
    ::SetEnvironmentVariableA("ZQ_INFO_NOTICE", std::to_string(reinterpret_cast<uintptr_t>(page)).c_str());
    // The second process inherits the environment variable, so it must be set before this call and
    // cleared after it, and the page must not be released until the call returns. An answer of 0
    // means that the other test passed.
    EXPECT_EQ(foreign::Run("InfoBrowserForeignSender.SendsAnOwnAnswer", dialog->GetSafeHwnd(), 1), 0);
    ::SetEnvironmentVariableA("ZQ_INFO_NOTICE", nullptr);
    ::VirtualFree(page, 0, MEM_RELEASE);
    dialog->DestroyWindow();
    EXPECT_EQ(BroadcastCommData(0, &notify), 0) << "a closed pop-up left the broadcast list";
}

// Run by the test above as a second process: it sends the parent's address of an answer.
TEST(InfoBrowserForeignSender, SendsAnOwnAnswer)
{
    const HWND target = foreign::Target();
    char text[32] = {};
    if (target == nullptr || ::GetEnvironmentVariableA("ZQ_INFO_NOTICE", text, sizeof text) == 0)
        GTEST_SKIP() << "runs as the second process only";
    const LPARAM address = static_cast<LPARAM>(std::strtoull(text, nullptr, 10));
    // Registering the same name gives the same message number in both processes, so the message is
    // the right one. It goes out by a plain SendMessageA instead of AfxSendInProcess, and the
    // dialog must answer 0.
    const LRESULT result = ::SendMessageA(target, ::RegisterWindowMessageA("VEL Comm Data"), 0, address);
    EXPECT_EQ(result, 0);
}

// The page form is a child without caption that answers its own template.
TEST_F(InfoBrowserTest, PageFormAnswersItsTemplate)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, NULL, NULL));
    CDlgZqInfoDataBrowse* page = nullptr;
    // The result of new is not kept: the constructor creates the window and stores the dialog in
    // the holder passed to it. The test must not delete it, as the dialog goes away with its
    // window.
    new CDlgZqInfoDataBrowse(&host, &page, nullptr, kInfoBrowsePageTemplate, TRUE);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(::IsWindow(page->GetSafeHwnd()));
    EXPECT_EQ(::SendMessageA(page->GetSafeHwnd(), kInfoBrowseQuery, kInfoBrowsePageTemplate, 0),
              static_cast<LRESULT>(kInfoBrowsePageTemplate));
    const DWORD style = static_cast<DWORD>(::GetWindowLongA(page->GetSafeHwnd(), GWL_STYLE));
    EXPECT_NE(style & WS_CHILD, 0u);
    // WS_CAPTION consists of WS_BORDER and WS_DLGFRAME, so a masked value of 0 rules out a plain
    // border as well as a caption.
    EXPECT_EQ(style & WS_CAPTION, 0u);
    const DWORD listStyle = static_cast<DWORD>(::GetWindowLongA(page->GetList().GetSafeHwnd(), GWL_STYLE));
    EXPECT_NE(listStyle & LVS_SINGLESEL, 0u);
    // Destroying the host destroys its child page, and the page then sets the holder to null.
    // Without that the variable would be left pointing at a deleted dialog.
    host.DestroyWindow();
    EXPECT_EQ(page, nullptr) << "the dialog went with its host and cleared its holder";
}

}  // namespace

namespace {

// The prompt list's pending item: the next list with items selects the item of that number,
// once; a number no item has leaves the list's own selection.
TEST_F(InfoBrowserTest, APendingItemIsSelectedWhenTheNextListIsShown)
{
    std::vector<InfoIndexRecord> records = {MakeRecord("甲", 20240102, 1), MakeRecord("乙", 20240103, 2),
                                            MakeRecord("丙", 20240104, 3)};
    for (size_t i = 0; i < records.size(); ++i)
        records[i].indexNumber = static_cast<int32_t>(700 + i);
    const std::vector<uint8_t> buffer = MakeFavorites(records);
    CDlgZqInfoDataBrowse* dialog = Show({buffer.data(), buffer.size(), 3});
    ASSERT_NE(dialog, nullptr);
    // The pending number is kept in the dialog, so it needs the pop-up to exist already and to be
    // reused by the next Show.
    dialog->PendingInfoItemId = 702;
    dialog = Show({buffer.data(), buffer.size(), 3});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->PendingInfoItemId, -1);
    const int row = Selected(dialog);
    ASSERT_GE(row, 0);
    EXPECT_STREQ(reinterpret_cast<const InfoIndexRecord*>(dialog->GetList().GetItemData(row))->title, "丙");
    // A count of 1 shows that the pending item replaced the list's own first-row selection instead
    // of being added to it; Selected alone would not reveal a second selected row below.
    EXPECT_EQ(::SendMessageA(dialog->GetList().GetSafeHwnd(), LVM_GETSELECTEDCOUNT, 0, 0), 1);
    // No record has number 9. The number is still reset to -1, so it cannot take effect in some
    // later list, and the first row stays selected.
    dialog->PendingInfoItemId = 9;
    dialog = Show({buffer.data(), buffer.size(), 3});
    EXPECT_EQ(dialog->PendingInfoItemId, -1);
    EXPECT_EQ(Selected(dialog), 0);
}

}  // namespace
