// Workspaces in a temporary settings folder: adding, renaming with the entries' own values,
// names refused as sections, the pages shown, page renames and the add-page menu's columns.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/PageSettingsHooks.h"
#include "tickdesk/pageviews/WorkspaceStore.h"

namespace {

// Each test gets its own folder with two profile files. In the tabs file a section is a workspace,
// a key is a title and its value the page; in the cfg file a section is a page.
class Workspaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        tabs = folder.File("WindowTab.ini");
        cfg = folder.File("pages.cfg");
        messages = 0;
        // Counts messages and answers IDOK, so a refusal does not stop the run with a message box.
        // TearDown removes it.
        SetPageMessageSink([](LPCSTR, LPCSTR, UINT) {
            ++messages;
            return IDOK;
        });
    }
    void TearDown() override { SetPageMessageSink(nullptr); }
    // Static because the sink's lambda captures nothing; SetUp therefore has to reset it for each
    // test.
    static inline int messages = 0;
    // Creates a page by writing its section directly. The visibility key is written only for a
    // hidden page, so a shown page relies on what a missing key means.
    void Page(const char* name, bool shown = true, const char* code = "")
    {
        ::WritePrivateProfileStringA(name, "页面ID", "26100", cfg.c_str());
        ::WritePrivateProfileStringA(name, "快键", code, cfg.c_str());
        if (!shown)
            ::WritePrivateProfileStringA(name, "在主菜单里显示", "0", cfg.c_str());
    }
    std::string Read(const char* section, const char* key) const
    {
        char buffer[256] = {};
        ::GetPrivateProfileStringA(section, key, "<none>", buffer, sizeof buffer, tabs.c_str());
        return buffer;
    }
    MarketTempFolder folder;
    std::string tabs, cfg;
};

TEST_F(Workspaces, ANewWorkspaceShowsItsOwnPageOnlyWhenThatPageExists)
{
    CPageSettings pages(cfg.c_str());
    WorkspaceStore store(tabs.c_str(), pages);
    ASSERT_TRUE(store.AddWorkspace("A"));
    EXPECT_EQ("A", Read("A", "A"));
    // Starts at 7 so that the -1 expected below must have been written by the call.
    int selected = 7;
    EXPECT_TRUE(store.Pages("A", &selected).empty());
    EXPECT_EQ(-1, selected);
    Page("A");
    const std::vector<WorkspacePage> shown = store.Pages("A", &selected);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(CString("A"), shown[0].page);
    EXPECT_EQ(0, selected);
}

TEST_F(Workspaces, UnreadablePagesAreLeftOutOnlyBeforeTheFirstReadable)
{
    CPageSettings pages(cfg.c_str());
    WorkspaceStore store(tabs.c_str(), pages);
    ::WritePrivateProfileStringA("W", "gone1", "gone1", tabs.c_str());
    ::WritePrivateProfileStringA("W", "T1", "P1", tabs.c_str());
    ::WritePrivateProfileStringA("W", "gone2", "gone2", tabs.c_str());
    Page("P1");
    int selected = -1;
    // Of gone1, T1 and gone2, the first is dropped because no readable page precedes it, and gone2
    // stays as it follows P1. The selection 0 is an index into this returned list, where T1 is
    // first, not into the file's entries.
    const std::vector<WorkspacePage> shown = store.Pages("W", &selected);
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(CString("T1"), shown[0].title);
    EXPECT_EQ(CString("P1"), shown[0].page);
    EXPECT_EQ(CString("gone2"), shown[1].title);
    EXPECT_EQ(0, selected);
}

TEST_F(Workspaces, RenameKeepsEachEntrysValue)
{
    CPageSettings pages(cfg.c_str());
    WorkspaceStore store(tabs.c_str(), pages);
    ASSERT_TRUE(store.AddWorkspace("A"));
    ::WritePrivateProfileStringA("A", "T1", "P1", tabs.c_str());
    ASSERT_TRUE(store.RenameWorkspace("A", "B"));
    EXPECT_EQ("P1", Read("B", "T1")) << "a title that differs from its page keeps the page";
    EXPECT_EQ("A", Read("B", "A"));
    EXPECT_EQ("<none>", Read("A", "T1"));
    EXPECT_EQ((std::vector<CString>{"B"}), store.Workspaces());
    // Profile section names ignore case, so B and b are the same section; copying it and then
    // deleting the old one would lose the entries.
    EXPECT_TRUE(store.RenameWorkspace("B", "b")) << "same but for case: nothing to do";
    EXPECT_EQ("P1", Read("B", "T1"));
    ASSERT_TRUE(store.AddWorkspace("C"));
    EXPECT_FALSE(store.RenameWorkspace("B", "C")) << "onto an existing workspace";
    EXPECT_EQ("P1", Read("B", "T1"));
}

TEST_F(Workspaces, NamesThatCannotBeSectionsAreRefused)
{
    CPageSettings pages(cfg.c_str());
    WorkspaceStore store(tabs.c_str(), pages);
    ASSERT_TRUE(store.AddWorkspace("Main"));
    // A bracket or line break would damage the section header, and since a workspace also writes
    // its own name as a key, an equals sign would cut that key short. "main" clashes with Main
    // because case is ignored.
    for (const char* name : {"", "x]y", "[x", "a=b", "a\nb", "a\rb", "main", " Main2"})
        EXPECT_FALSE(store.AddWorkspace(name)) << name;
    EXPECT_FALSE(store.RenameWorkspace("Main", "x]y"));
    EXPECT_EQ((std::vector<CString>{"Main"}), store.Workspaces());
    EXPECT_EQ("Main", Read("Main", "Main"));
    ASSERT_TRUE(store.DeleteWorkspace("Main"));
    EXPECT_TRUE(store.Workspaces().empty());
}

TEST_F(Workspaces, PagesAddedRemovedAndRenamedThroughThePageSettings)
{
    CPageSettings pages(cfg.c_str());
    WorkspaceStore store(tabs.c_str(), pages);
    ASSERT_TRUE(store.AddWorkspace("W"));
    Page("P1");
    ASSERT_TRUE(store.AddPage("W", "P1"));
    EXPECT_EQ("P1", Read("W", "P1"));
    EXPECT_FALSE(store.AddPage("W", "..\\x"));
    EXPECT_FALSE(store.RenamePage("W", "P1", "a:b")) << "a name the page settings refuse";
    // The count covers the whole test so far, so the page name refused by AddPage just before
    // brought up no message of its own.
    EXPECT_EQ(1, messages) << "the refusal's message";
    EXPECT_EQ("P1", Read("W", "P1"));
    EXPECT_EQ("<none>", Read("W", "a:b"));
    ASSERT_TRUE(store.RemovePage("W", "P1"));
    EXPECT_EQ("<none>", Read("W", "P1"));
}

TEST_F(Workspaces, AddPageMenuBreaksAtTheTwentyFirstAndFortyFirstSection)
{
    CPageSettings pages(cfg.c_str());
    WorkspaceStore store(tabs.c_str(), pages);
    for (int i = 0; i < 45; ++i) {
        const std::string name = "页" + std::to_string(i);
        // Section 3 is not shown: it counts for the columns all the same.
        Page(name.c_str(), i != 3, i == 0 ? "01" : "");
    }
    const std::vector<WorkspaceMenuItem> items = store.AddPageMenu();
    ASSERT_EQ(44u, items.size());
    EXPECT_EQ(CString("1、页0\t01"), items[0].text);
    EXPECT_EQ(1, items[0].command);
    for (const WorkspaceMenuItem& item : items) {
        // Columns count every section, so the breaks fall on indices 20 and 40, the 21st and 41st,
        // although hidden section 3 makes 页20 only the twentieth item.
        const bool expected = item.page == "页20" || item.page == "页40";
        EXPECT_EQ(expected, item.newColumn) << static_cast<LPCSTR>(item.page);
    }
    // Pages 0 to 2 take the numbers 1 to 3 and 页4 takes 4, so from there on number and name agree:
    // 页20 is number 20 at index 19. The tab stays even without a shortcut.
    EXPECT_EQ(CString("20、页20\t"), items[19].text) << "numbered over the shown pages";
}

}  // namespace
