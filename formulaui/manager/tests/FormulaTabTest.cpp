// The formula tab over the manager's trees: what each tab shows, the roots its owner set up
// kept through every refill, and the two special roots with their records.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaTab.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

std::string TreeFile(int tab) {
    return std::string(GetFolderPath(kFolderSetting).GetString()) + kManagerTabs[tab].name + ".exp";
}

class FormulaTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A program folder of its own: the other test programs write the formula trees of
        // the shared one at the same time.
        savedFolder_ = GetModuleFolder();
        SetModuleFolder(folder_.Path().c_str());
        SetFormulaMainWindow(NULL);
        for (int i = 0; i < kManagerTabCount; ++i) ::DeleteFileA(TreeFile(i).c_str());
        ASSERT_EQ(kManagerTabCount, WriteDefaultFormulaFiles(GetFolderPath(kFolderSetting)));
        manager_ = new CDlgFormulaMan(&cell_);
        cell_ = manager_;
        ASSERT_TRUE(manager_->Create(kFormulaManagerTemplate, NULL, WS_POPUP));
        ASSERT_TRUE(host_.CreateEx(0, nullptr, "dialog", WS_POPUP | WS_VISIBLE, 0, 0, 400, 500, nullptr, nullptr));
        // A tab control as a dialog template makes it, then attached.
        const HWND control = ::CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, 5, 5, 300, 400, host_.m_hWnd,
                                               reinterpret_cast<HMENU>(1080), nullptr, nullptr);
        ASSERT_TRUE(tab_.SubclassWindow(control));
        tab_.SetManager(manager_);
        tree_ = tab_.GetTree();
        ASSERT_NE(tree_, nullptr);
    }
    void TearDown() override {
        tab_.DestroyWindow();
        host_.DestroyWindow();
        if (cell_ != nullptr) cell_->DestroyWindow();
        ResetSharedObjects();
        for (int i = 0; i < kManagerTabCount; ++i) ::DeleteFileA(TreeFile(i).c_str());
        SetModuleFolder(savedFolder_);
    }
    // The user clicks a tab: the tab control tells its parent, which reflects it.
    void ChooseTab(int index) {
        tab_.SetCurSel(index);
        NMHDR header{tab_.m_hWnd, 1080, static_cast<UINT>(TCN_SELCHANGE)};
        ::SendMessageA(host_.m_hWnd, WM_NOTIFY, 1080, reinterpret_cast<LPARAM>(&header));
    }
    std::vector<std::string> Roots() const {
        std::vector<std::string> roots;
        for (HTREEITEM root = tree_->GetRootItem(); root != NULL; root = tree_->GetNextSiblingItem(root))
            roots.push_back(tree_->GetItemText(root).GetString());
        return roots;
    }
    HTREEITEM Root(const char* text) const {
        for (HTREEITEM root = tree_->GetRootItem(); root != NULL; root = tree_->GetNextSiblingItem(root))
            if (tree_->GetItemText(root) == text) return root;
        return NULL;
    }
    static CExpression* Formula(const char* name, int kind) {
        CObject* entry = nullptr;
        if (!LookupFormula(GetSharedFormulaMap(), name, kind, entry)) return nullptr;
        return static_cast<CValue*>(entry)->GetExpression();
    }

    MarketTempFolder folder_;
    CString savedFolder_;
    CDlgFormulaMan* cell_ = nullptr;
    CDlgFormulaMan* manager_ = nullptr;
    CWnd host_;
    CFormulaTab tab_;
    CFormulaTree* tree_ = nullptr;
};

}  // namespace

TEST_F(FormulaTabTest, TheFourTabsAndTheTreeBelowTheFirst) {
    ASSERT_EQ(tab_.GetItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        char text[32] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        tab_.GetItem(i, &item);
        EXPECT_STREQ(text, CFormulaTab::kTabTexts[i]);
    }
    EXPECT_EQ(tree_->GetDlgCtrlID(), 1001);
    EXPECT_EQ(tree_->GetMode(), CFormulaTree::ModeFormulaTab);
    RECT first{}, placed{};
    tab_.GetItemRect(0, &first);
    ::GetWindowRect(tree_->m_hWnd, &placed);
    ::MapWindowPoints(NULL, tab_.m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.top, first.bottom - 1);
}

TEST_F(FormulaTabTest, FrequentShowsOnlyFlaggedFormulasFlatAndGroupsComeBack) {
    manager_->CopyTreesInto(tree_, CFormulaTree::kCopyFromManager);
    tab_.InsertFinanceRoot();
    const HTREEITEM unionRoot = tab_.InsertUnionRoot();
    int conditionHeld = 0;
    const HTREEITEM held = tree_->InsertItem("我的组合", unionRoot);
    tree_->SetItemData(held, reinterpret_cast<DWORD_PTR>(&conditionHeld));
    CExpression* macd = Formula("MACD", 1);
    ASSERT_NE(macd, nullptr);
    macd->AddFlags(0x1);

    ChooseTab(2);
    EXPECT_EQ(Root("回收站"), nullptr);
    int formulas = 0;
    for (const char* rootText : {"技术指标", "交易系统", "条件选股", "五彩Ｋ线"}) {
        const HTREEITEM root = Root(rootText);
        for (HTREEITEM child = root != NULL ? tree_->GetChildItem(root) : NULL; child != NULL; child = tree_->GetNextSiblingItem(child)) {
            const FormulaTreeItem* record = tree_->GetItemRecord(child);
            ASSERT_NE(record, nullptr) << "flat: only formulas under " << rootText;
            ASSERT_NE(record->GetFormula(), nullptr);
            EXPECT_NE(record->GetFormula()->TestFlags(0x1), 0u) << tree_->GetItemText(child).GetString();
            ++formulas;
        }
    }
    EXPECT_GE(formulas, 1);
    // The special roots come back with their records and the owner's condition.
    const HTREEITEM finance = Root("当前<基本面/行情>选股");
    ASSERT_NE(finance, nullptr);
    const auto* financeRecord = reinterpret_cast<const FormulaTreeItem*>(tree_->GetItemData(finance));
    EXPECT_EQ(financeRecord->kind, 0x10);
    EXPECT_EQ(reinterpret_cast<intptr_t>(financeRecord->holder), 18);
    const HTREEITEM union2 = Root("组合条件");
    ASSERT_NE(union2, nullptr);
    const auto* unionRecord = reinterpret_cast<const FormulaTreeItem*>(tree_->GetItemData(union2));
    EXPECT_EQ(unionRecord->kind, 0x10);
    EXPECT_EQ(reinterpret_cast<intptr_t>(unionRecord->holder), 17);
    const HTREEITEM kept = tree_->GetChildItem(union2);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(tree_->GetItemText(kept), "我的组合");
    EXPECT_EQ(tree_->GetItemData(kept), reinterpret_cast<DWORD_PTR>(&conditionHeld));

    ChooseTab(0);
    const HTREEITEM indicators = Root("技术指标");
    ASSERT_NE(indicators, nullptr);
    EXPECT_NE(tree_->FindGroup("趋势", indicators), nullptr) << "by group again";
    EXPECT_EQ(tree_->GetSelectedItem(), tree_->GetRootItem());
}

TEST_F(FormulaTabTest, AnOwnerThatShowsOnlyScreeningConditionsKeepsThatRoot) {
    tree_->CopyFrom(manager_->GetTreeByType(2), CFormulaTree::kCopyClearFirst, 0);
    ASSERT_EQ(Roots(), (std::vector<std::string>{"条件选股"}));
    for (int tab : {1, 2, 3, 0, 1}) {
        ChooseTab(tab);
        EXPECT_EQ(Roots(), (std::vector<std::string>{"条件选股"})) << "tab " << tab;
    }
}
