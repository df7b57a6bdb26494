// "大单..." of a page view runs the big-order window's runner for the view's top window.
#include <gtest/gtest.h>
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/pageviews/ReportCommandDialogs.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"

namespace {

// The runner below captures nothing, so it reports its calls through these two variables.
int g_runs = 0;
CWnd* g_parent = nullptr;

TEST(MassDataCommandTest, TheCommandRunsTheWindowsRunner)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    BuildColumnDictionary();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "page frame", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL));
    auto* view = new CViewReportAnalysis;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &host, 0xE900, nullptr));

    // The runner is shared by the whole process, so it is cleared first to make the next command
    // meet none, whatever was set before.
    SetMassDataDialog(nullptr);
    view->SendMessage(WM_COMMAND, kMassDataCommand, 0);  // without a runner: nothing, no crash

    g_runs = 0;
    SetMassDataDialog([](CWnd* parent, const StockKey*) -> CWnd* {
        ++g_runs;
        g_parent = parent;
        return nullptr;
    });
    // Sent twice to show that the runner is called for each command, even though it returned null
    // the first time.
    view->SendMessage(WM_COMMAND, kMassDataCommand, 0);
    view->SendMessage(WM_COMMAND, kMassDataCommand, 0);
    // Removed before the test ends, so that later commands don't reach this test's runner.
    SetMassDataDialog(nullptr);
    EXPECT_EQ(g_runs, 2);
    EXPECT_EQ(g_parent, &host) << "the view's top window owns the window";
    // Destroying the host takes the child view's window with it.
    host.DestroyWindow();
    SetModuleFolder("");
}

}  // namespace
