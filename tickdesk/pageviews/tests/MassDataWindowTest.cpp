// "大单..." of a page view opens the one big-order window holding the list.
#include <gtest/gtest.h>
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/pageviews/MassDataWindow.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "tickdesk/reports/GridMassData.h"

namespace {

TEST(MassDataWindowTest, TheCommandOpensOneWindowAndKeepsIt)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    BuildColumnDictionary();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "page frame", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL));
    auto* view = new CViewReportAnalysis;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &host, 0xE900, nullptr));
    // No window may exist yet, or the one found below would not prove that the command made it.
    // The test sets no runner of its own and relies on the one already in place.
    ASSERT_EQ(nullptr, CMassDataWindow::Find());
    view->SendMessage(WM_COMMAND, kMassDataCommand, 0);
    CMassDataWindow* window = CMassDataWindow::Find();
    ASSERT_NE(nullptr, window);
    char title[32] = {};
    ::GetWindowTextA(window->GetSafeHwnd(), title, sizeof title);
    EXPECT_STREQ("大单", title);
    ASSERT_NE(nullptr, window->GetTable());
    // The table must be a direct child of the big-order window, not of the page that sent the
    // command.
    EXPECT_EQ(window->GetSafeHwnd(), ::GetParent(window->GetTable()->GetSafeHwnd()));
    EXPECT_EQ(5, window->GetTable()->GetShownColumns().size());
    EXPECT_TRUE(window->IsWindowVisible());

    // Closed it hides; the next command shows the same window again.
    window->SendMessage(WM_CLOSE, 0, 0);
    // WM_CLOSE only hides the window. It has to stay alive, because the next command is expected
    // to find the same object.
    EXPECT_FALSE(window->IsWindowVisible());
    view->SendMessage(WM_COMMAND, kMassDataCommand, 0);
    EXPECT_EQ(window, CMassDataWindow::Find());
    EXPECT_TRUE(window->IsWindowVisible());
    // As closing doesn't end the window, it is destroyed explicitly, after which Find gives null
    // again and nothing is left for other tests.
    window->DestroyWindow();
    EXPECT_EQ(nullptr, CMassDataWindow::Find());
    host.DestroyWindow();
}

}  // namespace
