// What the start-up installs for the pages' own dialogs and embedded HTML views, as real
// windows: the history report's date, "另存模板..."'s name, the report windows' HTML tab
// and the chart page's small HTML view (request 40007).
#include <gtest/gtest.h>
#include "ModalCloser.h"
#include "PageTestApp.h"
#include <commctrl.h>
#include <string>
#include "platform/classlib/FrameWnd.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/info/EmbeddedHtmlView.h"
#include "tickdesk/info/ZqHtmlView.h"
#include "tickdesk/pageviews/IndicatorTabStrip.h"
#include "tickdesk/pageviews/PageChartRequests.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/reports/DetailHostHooks.h"
#include "tickdesk/shell/ProgramComposition.h"
#include "tickdesk/shell/ShellStyleDefaultPage.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/tools/DlgHisBuySellSetDate.h"
#include "tickdesk/tools/DlgInputName.h"

namespace {

// The tests keep this frame on the stack or as a fixture member, while CFrameWnd deletes itself
// once its window is gone. The empty PostNcDestroy stops that, as deleting a frame that was never
// on the heap would corrupt memory.
class HostFrame : public CFrameWnd {
public:
    HostFrame() { Create(NULL, "composed dialogs", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)); }
    void PostNcDestroy() override {}
};

class ComposedDialogsTest : public ::testing::Test {
protected:
    // The frame member is already built here, so its window exists before a test body asks a
    // dialog to use it as parent.
    void SetUp() override { InstallNamingDialogs(); }
    void TearDown() override
    {
        // Both hooks outlive the fixture object, so they are cleared here and a later test starts
        // without these dialogs.
        SetTemplateNameAsker(nullptr);
        SetDetailDateDialog(nullptr);
        frame.DestroyWindow();
    }
    HostFrame frame;
};

// The picker shows the report's day and the day picked comes back as yyyymmdd; Cancel keeps it.
TEST_F(ComposedDialogsTest, TheHistoryReportsDatePickerShowsAndReturnsYyyymmdd)
{
    // Declared outside the block because the lambda fills it while the dialog is up, and the
    // checks read it after the dialog has closed.
    SYSTEMTIME shown{};
    {
        // The closer has to exist before the dialog runs: RunDetailDateDialog does not return
        // until the dialog ends, so nothing after that call could press a button.
        ModalCloser closer(ModalCloser::DialogTitled("选择日期"), [&](HWND dialog) {
            const HWND picker = ::GetDlgItem(dialog, kHisSetDatePicker);
            ::SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
            SYSTEMTIME day{};
            day.wYear = 2023;
            day.wMonth = 12;
            day.wDay = 29;
            ::SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        // The same integer goes in and comes out. 20240315 must show as year 2024, month 3, day
        // 15, and the picked 2023, 12 and 29 must come back as 20231229.
        int date = 20240315;
        EXPECT_TRUE(RunDetailDateDialog(&frame, &date));
        EXPECT_EQ(date, 20231229);
    }
    EXPECT_EQ(shown.wYear, 2024);
    EXPECT_EQ(shown.wMonth, 3);
    EXPECT_EQ(shown.wDay, 15);
    {
        ModalCloser closer(ModalCloser::DialogTitled("选择日期"),
                           [](HWND dialog) { ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
        // A fresh value, so the last check can tell an untouched date from one written in spite of
        // Cancel.
        int date = 20240315;
        EXPECT_FALSE(RunDetailDateDialog(&frame, &date));
        EXPECT_EQ(date, 20240315);
    }
}

// "另存模板..." asks its name in "请输入": OK gives the text, Cancel saves nothing.
TEST_F(ComposedDialogsTest, TheTemplateNameIsAskedInTheNameDialog)
{
    // The asker is fetched through its getter, so the test also fails when the installation
    // registered none.
    TemplateNameAsker ask = GetTemplateNameAsker();
    ASSERT_NE(ask, nullptr);
    CString name;
    {
        ModalCloser closer(ModalCloser::DialogTitled("请输入"), [](HWND dialog) {
            ::SetDlgItemTextA(dialog, kInputNameEdit, "我的模板");
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(ask(&frame, name));
    }
    EXPECT_STREQ(name, "我的模板");
    {
        ModalCloser closer(ModalCloser::DialogTitled("请输入"),
                           [](HWND dialog) { ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
        EXPECT_FALSE(ask(&frame, name));
    }
}

// The report window's HTML tab opens its page in a browser view of its own; the chart page's
// request 40007 makes the small view, a browser view too.
TEST(ComposedHtmlViews, TheReportTabAndTheChartPagesSmallViewAreBrowserViews)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    const std::string page = folder.Path() + "tab.htm";
    {
        FILE* file = std::fopen(page.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("<title>报价页</title><p>x</p>", file);
        std::fclose(file);
    }
    InstallEmbeddedHtmlViews();
    // HomeAddress gives access to a value shared by the browser views. It is emptied first, so
    // that the later check notices an embedded view that stored its own page there.
    CZqHtmlView::HomeAddress().Empty();
    HostFrame frame;
    CTableBaseWnd table;
    ChartOpenRequest request{};
    request.openType = 130;
    request.subType = 0x100;
    request.stock.type = 0x1101;
    ASSERT_TRUE(table.Create(&request, CRect(0, 0, 300, 200), &frame, 101));
    CWnd* made = table.CreateHtmlView(page.c_str());
    // CreateHtmlView returns a plain CWnd pointer. The cast shows that the installed maker built
    // the browser view and not some other window.
    auto* view = dynamic_cast<CZqHtmlView*>(made);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParent(), static_cast<CWnd*>(&table));
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(kTableHtmlViewId));
    EXPECT_STREQ(view->GetPageTitle(), "报价页");
    EXPECT_TRUE(CZqHtmlView::HomeAddress().IsEmpty()) << "an embedded view leaves the browser pages' home alone";
    EXPECT_EQ(table.CreateHtmlView(page.c_str()), made) << "made once";
    // The table is a local object whose window is a child of the frame. Destroying that window
    // takes the HTML view inside it along.
    table.DestroyWindow();

    // On the heap and not deleted here: its window is a child of the frame and goes when the frame
    // is destroyed below.
    auto* chart = new CViewCutPage;
    ASSERT_TRUE(chart->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &frame, 0xE900, nullptr));
    SmallViewRequest small40007{};
    // Kind 2 asks for the view to be made. The request travels as an LPARAM, and the new window
    // comes back in its window field.
    small40007.kind = 2;
    EXPECT_EQ(chart->ChartCommand(kRequestSmallView, reinterpret_cast<LPARAM>(&small40007)), 1);
    auto* small = dynamic_cast<CZqHtmlView*>(small40007.window);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetParent(), static_cast<CWnd*>(chart));
    EXPECT_EQ(small->GetDlgCtrlID(), static_cast<int>(kSmallHtmlViewId));
    // The same structure is used again, so its window field still names the view to close. After
    // this command the pointer in small is dead and must not be used.
    small40007.kind = 1;
    chart->ChartCommand(kRequestSmallView, reinterpret_cast<LPARAM>(&small40007));  // the view deletes itself
    frame.DestroyWindow();
    SetTableHtmlViewMaker(nullptr);
    SetSmallHtmlViewMaker(nullptr);
    SetModuleFolder("");
}

}  // namespace

namespace {

using StyleSwitchTest = PageTestApp;

// A page style's switch from a detail page: the style's default page opens, the detail page
// closes, and without a readable style only the other frames close.
TEST_F(StyleSwitchTest, TheStylesDefaultPageOpensAndTheOtherFramesClose)
{
    InstallStyleDefaultPage();
    // Folder and file name are joined without a separator, so the folder path has to end with its
    // own.
    const std::string styles = std::string(GetFolderPath(kFolderSetting)) + "windowstyle.ini";
    ::WritePrivateProfileStringA("页面风格", "当前风格", "演示风格", styles.c_str());
    ::WritePrivateProfileStringA("演示风格", "默认页面", "动态显示牌", styles.c_str());
    CZqChildFrame* detail = FindPageFrame(26023, TRUE);
    ASSERT_NE(detail, nullptr);
    // The handle is saved now because the switch closes this frame. Afterwards only the handle may
    // be tested, not the object behind detail.
    const HWND detailWindow = detail->GetSafeHwnd();
    // The style is found in two steps: 当前风格 names the section 演示风格, and 默认页面 in that section names
    // the page 动态显示牌.
    CZqChildFrame* shown = detail->OpenStyleDefaultPage();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->GetSafeHwnd(), detailWindow);
    EXPECT_EQ(shown->GetPageDefinition().name, CString("动态显示牌"));
    EXPECT_FALSE(::IsWindow(detailWindow)) << "the other frames close";
    EXPECT_EQ(GetPageFrameCount(), 1);

    ::WritePrivateProfileStringA("页面风格", "当前风格", "", styles.c_str());
    CZqChildFrame* second = FindPageFrame(26023, TRUE);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->OpenStyleDefaultPage(), nullptr);
    // The one frame left is the default page opened in the first half. The second detail page has
    // closed although nothing was opened in its place.
    EXPECT_EQ(GetPageFrameCount(), 1) << "no style: the report closed all the same";
    ReplaceStyleDefaultPageServices(nullptr);
}

}  // namespace
