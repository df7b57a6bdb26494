// The manager's trees filled from the tree files at its start, on a tab change and saved again.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaTree.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

// The tree behind the window handle that a tree request answers.
CFormulaTree* EmbeddedTree(LRESULT window) {
    // FromHandlePermanent finds only window objects that are attached to a handle and makes no
    // temporary wrapper. The cast then gives null for no window as well as for a window of another
    // class.
    return dynamic_cast<CFormulaTree*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(window)));
}

// The tab must lie in 0 to kManagerTabCount - 1. The name is appended directly, so the folder path
// has to end with its separator.
std::string TreeFile(int tab) {
    return std::string(GetFolderPath(kFolderSetting).GetString()) + kManagerTabs[tab].name + ".exp";
}

// The attributes are reset first because a read-only file cannot be deleted. Files that do not
// exist are passed over, since neither result is looked at.
void RemoveTreeFiles() {
    for (int i = 0; i < kManagerTabCount; ++i) {
        ::SetFileAttributesA(TreeFile(i).c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(TreeFile(i).c_str());
    }
}

std::string Text(CFormulaTree* tree, HTREEITEM item) { return tree->GetItemText(item).GetString(); }

// Searches depth first: an item, then everything below it, then its next sibling. The first match
// wins, and a null start gives NULL, which also ends the recursion at a leaf.
HTREEITEM FindText(CFormulaTree* tree, HTREEITEM first, const std::string& text) {
    for (HTREEITEM item = first; item != NULL; item = tree->GetNextSiblingItem(item)) {
        if (Text(tree, item) == text) return item;
        if (HTREEITEM below = FindText(tree, tree->GetChildItem(item), text)) return below;
    }
    return NULL;
}

// A manager made after the default tree files were written into the Setting folder.
class ManagerTrees : public ::testing::Test {
protected:
    void SetUp() override {
        // A program folder of its own: the other test programs write the formula trees of
        // the shared one at the same time.
        savedFolder_ = GetModuleFolder();
        // Must come before the first use of GetFolderPath, or the tree files would be removed from
        // and written to the shared program folder.
        SetModuleFolder(folder_.Path().c_str());
        SetFormulaMainWindow(NULL);
        RemoveTreeFiles();
        // The files have to exist before Make, because the manager reads them while it is created.
        ASSERT_EQ(kManagerTabCount, WriteDefaultFormulaFiles(GetFolderPath(kFolderSetting)));
        Make();
    }
    // The tree files are removed while the module folder is still the temporary one, and the old
    // folder comes back last. In another order the deletion would hit the shared folder.
    void TearDown() override {
        if (cell_ != nullptr) cell_->DestroyWindow();
        ResetSharedObjects();
        RemoveTreeFiles();
        SetModuleFolder(savedFolder_);
    }
    // Overwrites both pointers, so a second call is allowed only after the manager before it was
    // destroyed.
    void Make() {
        manager_ = new CDlgFormulaMan(&cell_);
        cell_ = manager_;
        ASSERT_TRUE(manager_->Create(kFormulaManagerTemplate, NULL, WS_POPUP));
    }
    MarketTempFolder folder_;
    CString savedFolder_;
    CDlgFormulaMan* cell_ = nullptr;
    CDlgFormulaMan* manager_ = nullptr;
};

TEST_F(ManagerTrees, TheStartFillsEveryTreeFromItsFileAndTheFormulasEnterTheSharedMap) {
    // A null formula text skips the check of the caption. In the first row the item shows the name
    // MA, two spaces and the description, while the map is asked for the bare name with kind 1.
    const struct { int tab; const char* group; const char* formula; const char* name; int kind; } cases[] = {
        {0, "均线", "MA  移动平均线", "MA", 1},
        {0, "趋势", "MACD  平滑异同平均线", "MACD", 1},
        {2, "均线", nullptr, "均线多头", 2},
        {2, "K线形态", nullptr, "阳线", 2},
    };
    for (const auto& c : cases) {
        CFormulaTree* tree = manager_->GetTreeAt(c.tab);
        ASSERT_NE(nullptr, tree);
        HTREEITEM root = tree->FindRoot();
        ASSERT_NE(nullptr, root) << c.tab;
        EXPECT_NE(nullptr, tree->FindRoot("回收站"));
        HTREEITEM group = tree->FindGroup(c.group, root);
        ASSERT_NE(nullptr, group) << c.group;
        CObject* entry = nullptr;
        ASSERT_TRUE(LookupFormula(GetManagerFormulaMap(), c.name, c.kind, entry)) << c.name;
        // The map hands out plain objects; the formula is reached through the CValue that holds
        // it.
        CExpression* formula = static_cast<CValue*>(entry)->GetExpression();
        HTREEITEM item = tree->FindFormulaItem(formula);
        ASSERT_NE(nullptr, item) << c.name;
        EXPECT_EQ(group, tree->GetParentItem(item));
        if (c.formula != nullptr) {
            EXPECT_EQ(c.formula, Text(tree, item));
        }
        EXPECT_EQ(formula, FindFormulaByName(c.name)) << "what the charts look up";
    }
    CFormulaTree* indicators = manager_->GetTreeAt(0);
    CObject* ma = nullptr;
    ASSERT_TRUE(LookupFormula(GetManagerFormulaMap(), "MA", 1, ma));
    EXPECT_TRUE(indicators->GetItemState(indicators->FindFormulaItem(static_cast<CValue*>(ma)->GetExpression()), TVIS_BOLD) & TVIS_BOLD)
        << "MA carries flag 1";
}

TEST_F(ManagerTrees, ATabChangeFillsAStillEmptyTreeAndExpandsIt) {
    CFormulaTree* tree = manager_->GetTreeAt(2);
    // Puts the tree back into the state of one not yet filled, so the groups found below can only
    // come from the tab change.
    tree->Clear();
    ASSERT_EQ(0u, tree->GetCount());
    HWND tab = ::GetDlgItem(manager_->GetSafeHwnd(), kManagerTab);
    TabCtrl_SetCurSel(tab, 2);
    // TabCtrl_SetCurSel does not notify the parent, so the notice a mouse click would cause is
    // built and sent by hand.
    NMHDR header = {tab, kManagerTab, static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageA(manager_->GetSafeHwnd(), WM_NOTIFY, kManagerTab, reinterpret_cast<LPARAM>(&header));
    HTREEITEM group = tree->FindGroup("均线", tree->FindRoot());
    ASSERT_NE(nullptr, group);
    EXPECT_TRUE(tree->GetItemState(group, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(ManagerTrees, SavingEveryTreeWritesWhatTheNextStartShows) {
    CFormulaTree* tree = manager_->GetTreeAt(0);
    HTREEITEM root = tree->FindRoot();
    HTREEITEM group = tree->AddFormulaItem("", 1, "新组", nullptr);
    ASSERT_NE(nullptr, group);
    // MA moves into the new group.
    CObject* ma = nullptr;
    ASSERT_TRUE(LookupFormula(GetManagerFormulaMap(), "MA", 1, ma));
    HTREEITEM item = tree->FindFormulaItem(static_cast<CValue*>(ma)->GetExpression());
    tree->MoveItem(item, group);
    EXPECT_EQ(kManagerTabCount, manager_->SaveAllTrees());
    // The manager and the shared objects both go before the new start, so the next map and trees
    // can only come from the saved files. The formula and item pointers from before are dead from
    // here on and are looked up anew.
    cell_->DestroyWindow();
    ResetSharedObjects();
    Make();
    tree = manager_->GetTreeAt(0);
    ASSERT_TRUE(LookupFormula(GetManagerFormulaMap(), "MA", 1, ma));
    item = tree->FindFormulaItem(static_cast<CValue*>(ma)->GetExpression());
    ASSERT_NE(nullptr, item);
    EXPECT_EQ("新组", Text(tree, tree->GetParentItem(item)));
    // The formula was moved and not copied: its old group no longer shows it after the reload.
    EXPECT_EQ(nullptr, FindText(tree, tree->GetChildItem(tree->FindGroup("均线", tree->FindRoot())), "MA  移动平均线"));
    (void)root;
}


// Counts from the given item on: the item, its later siblings and everything below them. Started
// at a root it covers the whole tree, started at a group also the groups after it.
int CountText(CFormulaTree* tree, HTREEITEM first, const std::string& text) {
    int count = 0;
    for (HTREEITEM item = first; item != NULL; item = tree->GetNextSiblingItem(item))
        count += (Text(tree, item) == text ? 1 : 0) + CountText(tree, tree->GetChildItem(item), text);
    return count;
}

TEST_F(ManagerTrees, AnEmbeddedTreeGetsEveryManagerTreeButTheBinsAndIsRefilledWithoutDoubles) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 400, NULL, NULL));
    // The registry owns the trees it holds: the manager deletes this one when it goes.
    auto* made = EmbeddedTree(manager_->CreateFormulaTree(host.GetSafeHwnd(), 0x400, 0));
    ASSERT_NE(nullptr, made);
    CFormulaTree& embedded = *made;
    EXPECT_EQ(CFormulaTree::ModeEmbedded, embedded.GetMode());
    EXPECT_EQ(host.GetSafeHwnd(), ::GetParent(embedded.GetSafeHwnd()));
    RECT area, tree;
    ::GetClientRect(host.GetSafeHwnd(), &area);
    ::GetWindowRect(embedded.GetSafeHwnd(), &tree);
    EXPECT_EQ(area.right, tree.right - tree.left) << "fills the parent";
    EXPECT_EQ(area.bottom, tree.bottom - tree.top);
    // Without a parent window no tree is made and the answer is 0.
    EXPECT_EQ(0, manager_->CreateFormulaTree(NULL, 0x400, 0));
    // A root that belongs to no manager tree. It must survive a refill, which replaces only the
    // manager's own roots.
    embedded.InsertItem("我的根");
    manager_->RefreshEmbeddedTrees(0x10000);
    for (int i = 0; i < kManagerTabCount; ++i) EXPECT_NE(nullptr, embedded.FindRoot(kManagerTabs[i].name)) << i;
    EXPECT_EQ(nullptr, embedded.FindRoot("回收站"));
    EXPECT_NE(nullptr, embedded.FindRoot("我的根"));
    HTREEITEM group = embedded.FindGroup("均线", embedded.FindRoot("技术指标"));
    ASSERT_NE(nullptr, group);
    // An embedded tree joins name and description with a hyphen, where the manager's own tree
    // shows two spaces.
    EXPECT_EQ(1, CountText(&embedded, group, "MA-移动平均线"));

    CObject* ma = nullptr;
    ASSERT_TRUE(LookupFormula(GetManagerFormulaMap(), "MA", 1, ma));
    FormulaTreeItem* record = embedded.FindItemOfExpression(static_cast<CValue*>(ma)->GetExpression());
    ASSERT_NE(nullptr, record) << "the copy shows the map's formula";
    manager_->RefreshEmbeddedTrees(0x10000);
    EXPECT_EQ(1, CountText(&embedded, embedded.GetRootItem(), "MA-移动平均线")) << "a refill is no second copy";
    EXPECT_EQ(1, CountText(&embedded, embedded.GetRootItem(), "我的根"));
    EXPECT_EQ(1, CountText(&embedded, embedded.GetRootItem(), "技术指标"));
}


// The tab reached in one row is the start of the next. Right without Ctrl stays at 0; with Ctrl,
// right goes to 1, left back to 0, and left again wraps round to the last tab, 3.
TEST_F(ManagerTrees, LeftAndRightGoToTheManagerFirstWhichTakesThemWithCtrl) {
    HWND tab = ::GetDlgItem(manager_->GetSafeHwnd(), kManagerTab);
    CFormulaTree* tree = manager_->GetTreeAt(0);
    BYTE keys[256] = {};
    // Reads the present state first, so that SetKeyboardState changes nothing but the Ctrl key.
    ASSERT_TRUE(::GetKeyboardState(keys));
    const struct { bool ctrl; UINT key; int tab; } cases[] = {
        {false, VK_RIGHT, 0}, {true, VK_RIGHT, 1}, {true, VK_LEFT, 0}, {true, VK_LEFT, 3}};
    for (const auto& c : cases) {
        // The high bit of a key's byte means that it is held down.
        keys[VK_CONTROL] = c.ctrl ? 0x80 : 0;
        ASSERT_TRUE(::SetKeyboardState(keys));
        // The key goes to the tree, as it would with the focus there; the tab changes only if the
        // tree lets the manager see it first.
        tree->SendMessage(WM_KEYDOWN, c.key, 1);
        EXPECT_EQ(c.tab, TabCtrl_GetCurSel(tab)) << c.ctrl << " " << c.key;
    }
    // Releases Ctrl again, because the key state belongs to the thread and would reach the tests
    // that follow.
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
}

}  // namespace
