// The information-tree page: ShowInfoInTreePage opens the page once through a stand-in of the
// page opener, makes the page's browser and hands it what it is to show; a page that cannot
// be opened shows nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/InfoItem.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoTreeDisp.h"

namespace {

class TreePageFrame : public CZqChildFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
            return DefWindowProc(message, wParam, lParam);
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
    // Counts only and does not call the base, so a test can read how often a show call brought the
    // page forward.
    void ActivateFrame(int) override { ++activations; }
    int activations = 0;
};

// The opener is installed as a plain function pointer and can carry no state, so what it shares
// with the tests is global. g_asked counts calls, g_opened counts pages built; they part once a
// page is reused.
CMDIFrameWnd* g_main = nullptr;
TreePageFrame* g_frame = nullptr;
int g_opened = 0;
int g_asked = 0;

// Opens the page on the first call, as the page templates would.
CZqChildFrame* OpenTreePage()
{
    ++g_asked;
    if (g_frame == nullptr) {
        auto* frame = new TreePageFrame;
        if (!frame->Create(NULL, "信息树浏览", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 440), g_main))
            return nullptr;
        auto* page = new CInfoTreeDisp;
        if (!page->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), frame, AFX_IDW_PANE_FIRST))
            return nullptr;
        // No document template runs here, so its last steps are done by hand: the view is made
        // active, which is how the test finds it through GetActiveCutPage, and then gets its
        // initial update.
        frame->SetActiveView(page, FALSE);
        page->OnInitialUpdate();
        // Stored only after both windows exist: a failed Create leaves g_frame null, so the next
        // call builds anew.
        g_frame = frame;
        ++g_opened;
    }
    return g_frame;
}

// Counts the request before refusing it, so that a refused page can be told from an opener that
// was not called.
CZqChildFrame* CannotOpen()
{
    ++g_asked;
    return nullptr;
}

// The zeroed record and the copy of at most size - 1 bytes keep the title terminated, a longer one
// being cut.
InfoItemCopy Item(const char* title)
{
    InfoItem item{};
    item.date = 20261216;
    std::strncpy(item.title, title, sizeof item.title - 1);
    InfoItemCopy copy{};
    std::memcpy(copy.data(), &item, sizeof item);
    return copy;
}

class InfoTreePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("infotreepage");
        // The old name is released with free, so the new one must come from malloc too; _strdup
        // also outlives the temporary string that folder.File() returns.
        free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = _strdup(folder.File("Peltomark.ini").c_str());
        // A function static, so defaults and fixture markets are loaded once per process although
        // SetUp runs for each test. A negative LoadDefaults skips the registration and stays
        // false, failing every later SetUp as well.
        static const bool loaded = GetPublicData()->LoadDefaults() >= 0 && (RegisterFixtureMarkets(), true);
        ASSERT_TRUE(loaded);
        g_main = new CMDIFrameWnd;
        ASSERT_TRUE(g_main->Create(NULL, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
        // The globals outlive a test. A frame pointer left from the last one would make
        // OpenTreePage return a destroyed window.
        g_frame = nullptr;
        g_opened = g_asked = 0;
    }
    void TearDown() override
    {
        SetInfoTreePageOpenerForTests(nullptr);
        if (g_main->IsWindow())
            g_main->DestroyWindow();
        g_frame = nullptr;
        delete app;
        SetModuleFolder("");
    }
    MarketTempFolder folder;
    CWinApp* app = nullptr;
};

TEST_F(InfoTreePageTest, OpensThePageOnceAndHandsTheBrowserItsList)
{
    SetInfoTreePageOpenerForTests(&OpenTreePage);
    // The tree's call: empty texts and no records, so that the page is open and active.
    CDlgZqInfoDataBrowse* browser =
        ShowInfoInTreePage(nullptr, "", nullptr, nullptr, nullptr, nullptr, "", "", "", "", FavoriteList{}, 2, 0);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(g_opened, 1);
    ASSERT_NE(g_frame, nullptr);
    EXPECT_EQ(g_frame->activations, 1);
    auto* page = dynamic_cast<CInfoTreeDisp*>(g_frame->GetActiveCutPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetBrowserIfMade(), browser);
    EXPECT_EQ(browser->GetParent(), page);
    EXPECT_EQ(browser->GetTemplateId(), kInfoBrowsePageTemplate);
    EXPECT_EQ(browser->GetList().GetItemCount(), 0);
    // The browser covers the page.
    CRect pageRect, browserRect;
    // The client rectangle starts at 0,0 while the window rectangle is in screen coordinates, so
    // only sizes can be compared.
    page->GetClientRect(&pageRect);
    browser->GetWindowRect(&browserRect);
    EXPECT_EQ(browserRect.Width(), pageRect.Width());

    // The frame's title list: the same page and browser, the list shown with its texts.
    const CString fields[4] = {"%s特色资讯路径", "演示", "公司新闻", "InfoTree.ini"};
    const std::vector<InfoItemCopy> items = {Item("第一条"), Item("第二条")};
    EXPECT_EQ(ShowTitleListInTreePage(g_frame, fields, items, "演示-公司新闻"), browser);
    EXPECT_EQ(g_opened, 1) << "a second call reuses the page";
    EXPECT_EQ(page->GetBrowserIfMade(), browser) << "and its browser";
    EXPECT_EQ(g_frame->activations, 2);
    EXPECT_EQ(browser->GetList().GetItemCount(), 2);
    // The "%s" comes back as written: the first text is carried as data and not used as a format.
    EXPECT_EQ(std::string(browser->GetListName().GetString()), "%s特色资讯路径");
    EXPECT_EQ(std::string(browser->GetSecondText().GetString()), "演示");
}

TEST_F(InfoTreePageTest, APageThatCannotBeOpenedShowsNothing)
{
    SetInfoTreePageOpenerForTests(&CannotOpen);
    EXPECT_EQ(ShowInfoInTreePage(nullptr, "", nullptr, nullptr, nullptr, nullptr, "", "", "", "", FavoriteList{}, 2, 0),
              nullptr);
    // One request only: a null answer is not tried again.
    EXPECT_EQ(g_asked, 1);
    // The program's own opener with no page templates at all: null as well.
    SetInfoTreePageOpenerForTests(nullptr);
    EXPECT_EQ(ShowInfoInTreePage(nullptr, "", nullptr, nullptr, nullptr, nullptr, "", "", "", "", FavoriteList{}, 2, 0),
              nullptr);
}

}  // namespace
