// The workspace manager as a real dialog over a temporary page-tab file and page settings.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "platform/classlib/StringArray.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/pageviews/PageSettingsHooks.h"
#include "tickdesk/shell/WorkMan.h"

namespace {

// Runs the dialog on two temporary files: tabs has a section per workspace, cfg a section per
// page. Its questions, name prompt and menu go through replaceable functions, so no test waits for
// a user.
class WorkManDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        tabs = folder.File("WindowTab.ini");
        cfg = folder.File("pages.cfg");
        // Answers each page message with OK, so no message box can block the run.
        SetPageMessageSink([](LPCSTR, LPCSTR, UINT) { return IDOK; });
        Page("P1");
        // In a workspace section the key is the label shown in the list and the value the name of
        // the page. T1 is thus a label for page P1. The files are written before Create so the
        // dialog finds them when it opens.
        Write("工作一", "T1", "P1");
        Write("工作二", "P1", "P1");
        dialog = std::make_unique<CWorkMan>(nullptr, tabs.c_str(), cfg.c_str());
        // Keeps the question and gives back the current answer, so a test can refuse first and
        // agree later.
        dialog->confirm = [this](const CString& question) {
            questions.push_back(std::string(question));
            return answer;
        };
        ASSERT_TRUE(dialog->Create(kWorkManDialogId, nullptr));
    }
    void TearDown() override
    {
        // A test may already have closed the dialog, so the window is destroyed only if it still
        // exists. The message sink is removed after that.
        if (dialog->m_hWnd != NULL)
            dialog->DestroyWindow();
        SetPageMessageSink(nullptr);
    }
    void Page(const char* name)
    {
        ::WritePrivateProfileStringA(name, "页面ID", "26100", cfg.c_str());
    }
    void Write(const char* section, const char* key, const char* value)
    {
        ::WritePrivateProfileStringA(section, key, value, tabs.c_str());
    }
    std::string Read(const char* section, const char* key) const
    {
        char buffer[256] = {};
        ::GetPrivateProfileStringA(section, key, "<none>", buffer, sizeof buffer, tabs.c_str());
        return buffer;
    }
    int Find(CListCtrl& list, const char* text)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == text)
                return i;
        return -1;
    }
    void SelectWorkspace(const char* name)
    {
        const int item = Find(dialog->Workspaces(), name);
        ASSERT_GE(item, 0) << name;
        // Changing the state makes the list control notify its dialog, as a click would. The
        // notice is handled before the call returns, so the page list can be checked straight
        // away.
        dialog->Workspaces().SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    MarketTempFolder folder;
    std::string tabs, cfg;
    std::unique_ptr<CWorkMan> dialog;
    std::vector<std::string> questions;
    bool answer = true;
};

TEST_F(WorkManDialog, ListsTheWorkspacesAndShowsTheSelectedOnesPages)
{
    CListCtrl& workspaces = dialog->Workspaces();
    ASSERT_EQ(workspaces.GetItemCount(), 2);
    EXPECT_EQ(workspaces.GetItemText(0, 0), CString("工作一"));
    EXPECT_EQ(workspaces.GetItemImage(1), 0);
    EXPECT_TRUE(dialog->SelectedWorkspace().IsEmpty()) << "no current workspace: none selected";
    ASSERT_EQ(dialog->PageList().GetItemCount(), 1) << "the first workspace's pages are shown";
    EXPECT_EQ(dialog->PageList().GetItemText(0, 0), CString("T1"));
    // Pages carry image 1, workspaces image 0.
    EXPECT_EQ(dialog->PageList().GetItemImage(0), 1);
    SelectWorkspace("工作二");
    EXPECT_EQ(dialog->SelectedWorkspace(), CString("工作二"));
    ASSERT_EQ(dialog->PageList().GetItemCount(), 1);
    EXPECT_EQ(dialog->PageList().GetItemText(0, 0), CString("P1"));
    EXPECT_NE(dialog->PageList().GetItemState(0, LVIS_SELECTED), 0u) << "the first readable entry";
}

TEST_F(WorkManDialog, AddsRenamesAndDeletesWorkspaces)
{
    const char* reply = "x]y";
    // The reply is captured by reference, so assigning it changes the name given next. Both calls
    // see two used names because the first name was refused: a ']' would end the section header
    // early.
    dialog->askWorkspaceName = [&reply](const CStringArray& used) {
        EXPECT_EQ(used.GetSize(), 2);
        return CString(reply);
    };
    dialog->OnAddWorkspace();
    EXPECT_EQ(dialog->Workspaces().GetItemCount(), 2) << "a name that cannot be a section is refused";
    reply = "A";
    dialog->OnAddWorkspace();
    ASSERT_EQ(dialog->Workspaces().GetItemCount(), 3);
    EXPECT_EQ(dialog->SelectedWorkspace(), CString("A"));
    // A new workspace starts with an entry of its own name. There is no page section A, so the
    // entry is stored but not listed.
    EXPECT_EQ(Read("A", "A"), "A");
    EXPECT_EQ(dialog->PageList().GetItemCount(), 0) << "no page named A";

    // Adds a second entry behind the dialog's back, so the rename must carry over the whole
    // section as the file has it now.
    Write("A", "T1", "P1");
    ASSERT_TRUE(dialog->RenameWorkspace(Find(dialog->Workspaces(), "A"), "B"));
    EXPECT_EQ(Read("B", "T1"), "P1");
    EXPECT_EQ(Read("B", "A"), "A");
    EXPECT_EQ(Read("A", "A"), "<none>");
    EXPECT_FALSE(dialog->RenameWorkspace(Find(dialog->Workspaces(), "B"), "工作一")) << "a name in use";

    SelectWorkspace("B");
    answer = false;
    dialog->OnDeleteWorkspace();
    // One question so far: adding and renaming did not ask. After the refusal the section must
    // still be there.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "确定删除工作区 [B] 吗？");
    EXPECT_EQ(Read("B", "T1"), "P1");
    answer = true;
    dialog->OnDeleteWorkspace();
    EXPECT_EQ(Read("B", "T1"), "<none>");
    EXPECT_EQ(Find(dialog->Workspaces(), "B"), -1);
}

TEST_F(WorkManDialog, AddPageMenuBreaksColumnsAndRemovingAPageAsks)
{
    // Together with P1 from SetUp this makes 45 pages.
    for (int i = 2; i <= 45; ++i)
        Page(("P" + std::to_string(i)).c_str());
    SelectWorkspace("工作一");
    std::vector<int> breaks;
    int count = 0;
    dialog->trackMenu = [&](HMENU menu) {
        count = ::GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i)
            if (::GetMenuState(menu, i, MF_BYPOSITION) & MF_MENUBARBREAK)
                breaks.push_back(i);
        // Stands for the user's pick. The result 3 adds P3, the third page, so the commands count
        // from 1 while the menu positions above count from 0.
        return 3;
    };
    dialog->OnAddPage();
    EXPECT_EQ(count, 45);
    EXPECT_EQ(breaks, (std::vector<int>{20, 40})) << "the 21st and 41st sections start columns";
    // A page added from the menu uses its own name as its label.
    EXPECT_EQ(Read("工作一", "P3"), "P3");
    ASSERT_GE(Find(dialog->PageList(), "P3"), 0);

    dialog->PageList().SetItemState(Find(dialog->PageList(), "T1"), LVIS_SELECTED, LVIS_SELECTED);
    // The last argument is the mask, so this clears the selection of P3 and leaves T1 as the one
    // to remove.
    dialog->PageList().SetItemState(Find(dialog->PageList(), "P3"), 0, LVIS_SELECTED);
    dialog->OnRemovePage();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "确定从工作区里删除页面 [T1] 吗？");
    EXPECT_EQ(Read("工作一", "T1"), "<none>");
    EXPECT_EQ(Find(dialog->PageList(), "T1"), -1);
}

TEST_F(WorkManDialog, RenamingAPageToANameWithAColonChangesNothing)
{
    SelectWorkspace("工作二");
    // Both the row and the stored entry have to stay as they were, not just the return value
    // false.
    EXPECT_FALSE(dialog->RenamePageItem(0, "a:b"));
    EXPECT_EQ(dialog->PageList().GetItemText(0, 0), CString("P1"));
    EXPECT_EQ(Read("工作二", "P1"), "P1");
}

TEST_F(WorkManDialog, OpenWithoutATabManagerOnlyCloses)
{
    SelectWorkspace("工作一");
    dialog->OnOpen();
    // This holds whether the window was hidden or destroyed, since a handle that is no window
    // counts as not visible.
    EXPECT_FALSE(::IsWindowVisible(dialog->m_hWnd));
    EXPECT_EQ(Read("工作一", "T1"), "P1");
}

}  // namespace
