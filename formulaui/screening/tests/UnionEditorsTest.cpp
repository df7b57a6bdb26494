// The two combination editors: groups and their names, the day-group checks, the item checks
// and the saved list with its names.
#include "ScreeningFixture.h"
#include <functional>
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/screening/DlgUnionEdit.h"
#include "formulaui/screening/DlgUnionList.h"
#include "formulaui/screening/UnionFile.h"
#include "shared/market/tests/MarketTempFolder.h"

using namespace screening_test;

namespace {

// Runs the action inside the loop of the next dialog of that caption.
class DialogDriver {
public:
    // A hook procedure receives no context pointer, so the caption and the action are kept in
    // statics. Only one driver can therefore be active at a time. It must exist before the call
    // that opens the dialog, because a modal call does not return until the dialog closes. The
    // hook covers this thread only.
    DialogDriver(const char* caption, std::function<void(HWND)> action) {
        s_caption = caption;
        s_action = std::move(action);
        s_ran = false;
        m_hook = ::SetWindowsHookExA(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~DialogDriver() { ::UnhookWindowsHookEx(m_hook); }
    static bool Ran() { return s_ran; }

private:
    // Called from the dialog's own message loop. The timer is stopped first because it would
    // otherwise fire again, and s_ran is set before the action so that an activation during the
    // action does not start another timer.
    static void CALLBACK Run(HWND window, UINT, UINT_PTR timer, DWORD) {
        ::KillTimer(window, timer);
        s_ran = true;
        s_action(window);
    }
    // Watches for the activation of a window with exactly the wanted caption. The activation is
    // only about to happen at this point, so the action is not run here but left to a 1 ms timer,
    // which fires once the loop is running. A second activation before that only restarts the same
    // timer, as window and id are equal.
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        char caption[64] = {};
        const auto window = reinterpret_cast<HWND>(wParam);
        if (code == HCBT_ACTIVATE && !s_ran && ::GetWindowTextA(window, caption, sizeof caption) > 0 && s_caption == caption)
            ::SetTimer(window, 7, 1, &Run);
        // The result must be passed on: a non-zero value for HCBT_ACTIVATE would prevent the
        // activation.
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK m_hook;
    static inline std::string s_caption;
    static inline std::function<void(HWND)> s_action;
    static inline bool s_ran = false;
};

std::string NodeText(CTreeCtrl& tree, HTREEITEM item) { return tree.GetItemText(item).GetString(); }

// Returns the normal image only; the selected one is ignored. The -1 stays if the tree does not
// fill it in.
int NodeImage(CTreeCtrl& tree, HTREEITEM item) {
    int image = -1, selected = -1;
    tree.GetItemImage(item, image, selected);
    return image;
}

class UnionEditors : public ScreeningFixture {
protected:
    void TearDown() override {
        // The editor is built on main_ and manager_ of the base fixture, so it is released before
        // the base TearDown runs.
        edit_.reset();
        ScreeningFixture::TearDown();
    }
    HWND OpenEdit() {
        // The mode is set before Create, so it is already known when the window is built. The
        // condition made for a new editor outlives it: the tests that call this delete
        // GetCondition() themselves.
        edit_ = std::make_unique<CDlgUnionEdit>(CWnd::FromHandle(main_), manager_);
        edit_->SetMode(CDlgUnionEdit::ModeNew);
        EXPECT_TRUE(edit_->Create(kUnionEditTemplate, CWnd::FromHandle(main_)));
        edit_->ShowWindow(SW_SHOW);
        return edit_->m_hWnd;
    }
    // Takes texts, not numbers, so that a test can leave a field empty.
    void SetDays(const char* from, const char* to) {
        ::SetDlgItemTextA(edit_->m_hWnd, CDlgUnionEdit::kFromDays, from);
        ::SetDlgItemTextA(edit_->m_hWnd, CDlgUnionEdit::kToDays, to);
    }
    std::unique_ptr<CDlgUnionEdit> edit_;
    MarketTempFolder folder_;
};

// Fills in everything an indicator item needs except the second value, which stays as it was. The
// comparison is a parameter because the duplicate check is tested with differing ones.
void Indicator(UnionItem& item, const char* name, const char* line, uint8_t comparison) {
    item.m_formulaName = name;
    item.m_formulaKind = 1;
    item.m_period = 6;
    item.m_lineName = line;
    item.m_comparison = comparison;
    item.m_firstValue = "0";
}

}  // namespace

TEST_F(UnionEditors, ANewConditionStartsWithOneGroupWhoseItemsMustAllHold) {
    const HWND window = OpenEdit();
    CTreeCtrl& tree = edit_->GetTree();
    const HTREEITEM group = tree.GetRootItem();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(tree.GetNextSiblingItem(group), nullptr);
    EXPECT_EQ(NodeText(tree, group), "下列条件同时成立");
    EXPECT_EQ(NodeImage(tree, group), 44);
    EXPECT_EQ(tree.GetSelectedItem(), group);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, CDlgUnionEdit::kDeleteItem))) << "a group cannot be removed";
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, CDlgUnionEdit::kModifyItem)));
    EXPECT_FALSE(edit_->IsDayAreaShown());
    EXPECT_EQ(Text(window, CDlgUnionEdit::kAdvanced), "高级设定&G>>");
    ASSERT_NE(edit_->GetCondition(), nullptr);
    EXPECT_EQ(edit_->GetCondition()->GetGroup(0)->m_allFlag, 1);
    // One click has to change three things together: the node text, its image and the flag in the
    // condition itself.
    Click(window, CDlgUnionEdit::kJoinAny);
    EXPECT_EQ(NodeText(tree, group), "下列条件之一成立");
    EXPECT_EQ(NodeImage(tree, group), 45);
    EXPECT_EQ(edit_->GetCondition()->GetGroup(0)->m_allFlag, 0);
    delete edit_->GetCondition();
}

TEST_F(UnionEditors, DayGroupsAreCheckedNamedByTheirFlagAndTheBaseGroupKeepsNoDays) {
    const HWND window = OpenEdit();
    CTreeCtrl& tree = edit_->GetTree();
    Click(window, CDlgUnionEdit::kAdvanced);
    EXPECT_TRUE(edit_->IsDayAreaShown());
    // A missing first day, a missing last day and a range that runs backwards, 10 to 5. An empty
    // field and a wrong order have different messages.
    const struct {
        const char* from;
        const char* to;
        const char* said;
    } refused[] = {{"", "5", "请输入天数."}, {"5", "", "请输入天数."}, {"10", "5", "请输入天数不合法."}};
    for (const auto& r : refused) {
        // The texts add up from box to box. Clearing them in each round lets the check demand
        // exactly one message for each row.
        MessageBoxAnswer::Clear();
        SetDays(r.from, r.to);
        Click(window, CDlgUnionEdit::kAddDayGroup);
        EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{r.said})) << r.from << "-" << r.to;
    }
    // None of the three refused ranges added a group; only the base group is there.
    EXPECT_EQ(edit_->GetCondition()->GetGroupCount(), 1);

    SetDays("5", "10");
    Click(window, CDlgUnionEdit::kAddDayGroup);
    ASSERT_EQ(edit_->GetCondition()->GetGroupCount(), 2);
    // A new day group becomes the selected node. The join and reset clicks that follow act on the
    // selection, so they change this group and not the base group.
    const HTREEITEM day = tree.GetSelectedItem();
    EXPECT_EQ(NodeText(tree, day), "向前5-10天之间,下列条件之一成立") << "a new day group: one item suffices";
    // Here 44 appears together with the "one item suffices" text, while the base group showed 45
    // for that text. The image alone does not tell the flag.
    EXPECT_EQ(NodeImage(tree, day), 44);
    Click(window, CDlgUnionEdit::kJoinAll);
    EXPECT_EQ(NodeText(tree, day), "向前5-10天之间,下列条件同时成立");
    SetDays("3", "20");
    Click(window, CDlgUnionEdit::kResetDayGroup);
    // The title is rebuilt from the days and the flag: the new range appears, and the "all" chosen
    // by the click before is kept.
    EXPECT_EQ(NodeText(tree, day), "向前3-20天之间,下列条件同时成立");
    EXPECT_EQ(edit_->GetCondition()->GetGroup(1)->m_firstDay, 3);

    MessageBoxAnswer::Clear();
    tree.SelectItem(tree.GetRootItem());
    SetDays("1", "2");
    Click(window, CDlgUnionEdit::kResetDayGroup);
    EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"基础条件不能设置."}));
    // The refused reset also empties the field, and the base group keeps its 0.
    EXPECT_EQ(Text(window, CDlgUnionEdit::kFromDays), "");
    EXPECT_EQ(edit_->GetCondition()->GetGroup(0)->m_firstDay, 0);
    delete edit_->GetCondition();
}

TEST_F(UnionEditors, OkWantsANameAndAsksBeforeKeepingAnEmptyCondition) {
    const HWND window = OpenEdit();
    UnionCondition* condition = edit_->GetCondition();
    ::SendMessageA(window, WM_COMMAND, IDOK, 0);
    // The name is checked before the emptiness of the condition, so only this one message appears
    // although the condition has no items either.
    EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"名称不能为空！"}));
    EXPECT_TRUE(::IsWindowVisible(window));
    ::SetDlgItemTextA(window, CDlgUnionEdit::kName, "空的");
    MessageBoxAnswer::Clear();
    MessageBoxAnswer::SetButton(IDNO);
    ::SendMessageA(window, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"组合条件为空，确认是否删除？"}));
    EXPECT_TRUE(::IsWindowVisible(window)) << "No keeps the dialog";
    // The typed name reaches the condition only when the dialog accepts; after No it is still
    // blank.
    EXPECT_EQ(condition->m_name, "");
    MessageBoxAnswer::SetButton(IDYES);
    ::SendMessageA(window, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(::IsWindowVisible(window));
    // Yes closes the dialog, yet the condition object remains and has taken the name. It is still
    // deleted by this test.
    EXPECT_EQ(condition->m_name, "空的");
    // The answer is kept in a static, so it is put back for the tests that run later.
    MessageBoxAnswer::SetButton(IDOK);
    delete condition;
}

TEST_F(UnionEditors, AnItemMadeInTheChooserJoinsTheSelectedGroup) {
    const HWND window = OpenEdit();
    // The chooser is modal: the click on kAddItem returns only after this action has closed it.
    DialogDriver driver("选择条件", [this](HWND chooser) {
        const HWND tree = ::GetDlgItem(::GetDlgItem(chooser, 1080), 1001);
        // The permanent map yields the CFormulaTree object that the chooser created. FromHandle
        // could return a temporary CWnd, for which this cast would be wrong. IDOK is then posted,
        // so the action returns before the chooser closes.
        CFormulaTree* formulaTree = static_cast<CFormulaTree*>(CWnd::FromHandlePermanent(tree));
        formulaTree->SelectExpression(Formula("MACD"));
        ::PostMessageA(chooser, WM_COMMAND, IDOK, 0);
    });
    Click(window, CDlgUnionEdit::kAddItem);
    EXPECT_TRUE(DialogDriver::Ran());
    UnionGroup* group = edit_->GetCondition()->GetGroup(0);
    ASSERT_EQ(group->GetItemCount(), 1);
    EXPECT_EQ(group->GetItem(0)->m_formulaName, "MACD");
    CTreeCtrl& tree = edit_->GetTree();
    const HTREEITEM item = tree.GetChildItem(tree.GetRootItem());
    ASSERT_NE(item, nullptr);
    // Only a part is compared, as the node text may hold more than the kind and the name.
    EXPECT_NE(NodeText(tree, item).find("技术指标:MACD"), std::string::npos) << NodeText(tree, item);
    tree.SelectItem(item);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, CDlgUnionEdit::kDeleteItem)));
    // Removal must reach both the group in the condition and the node in the tree; the two checks
    // below look at each.
    Click(window, CDlgUnionEdit::kDeleteItem);
    EXPECT_EQ(group->GetItemCount(), 0);
    EXPECT_EQ(tree.GetChildItem(tree.GetRootItem()), nullptr);
    delete edit_->GetCondition();
}

TEST_F(UnionEditors, TheEmbeddedEditorRefusesARepeatedLineAndNamesSavedConditions) {
    const std::string file = folder_.File("Union.exp");
    UnionItem source;
    Indicator(source, "MACD", "DIF", 0);
    auto list = std::make_unique<CDlgUnionList>(CWnd::FromHandle(main_), manager_);
    list->SetFileName(file.c_str());
    // The list gets the address of source and reads it at each AddItem. The test therefore changes
    // this one object between calls, and items already added must not follow those changes.
    list->SetItemSource(&source);
    ASSERT_TRUE(list->Create(kUnionListTemplate, CWnd::FromHandle(main_)));
    list->AddItem();
    source.m_comparison = 4;  // another comparison, the same line
    // Besides the comparison, the letter case of the line differs too. The item is still taken as
    // a repeat, so neither of the two makes it a new one.
    source.m_lineName = "dif";
    list->AddItem();
    EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"条件重复，请重新选择！"}));
    Indicator(source, "KDJ", "K", 1);
    list->AddItem();
    // MACD and KDJ; the refused repeat was not added.
    EXPECT_EQ(list->GetCondition()->GetGroup(0)->GetItemCount(), 2);
    EXPECT_EQ(SentToMain().size(), 0u);

    std::string offered;
    {
        DialogDriver driver("保存组合条件", [&offered](HWND ask) {
            char text[128] = {};
            ::GetDlgItemTextA(ask, 1177, text, sizeof text);
            offered = text;
            ::PostMessageA(ask, WM_COMMAND, IDOK, 0);
        });
        list->SaveCondition();
    }
    // The suggested name joins the formula names of the items with an underscore. MACD in it also
    // shows that the first item kept its own data after source became KDJ.
    EXPECT_EQ(offered, "MACD_KDJ");
    ASSERT_EQ(list->GetSaved().GetSize(), 1);

    // A name in other letter case is the same name: overwritten after the question.
    static_cast<UnionCondition*>(list->GetSaved().GetAt(0))->m_name = "macd_kdj";
    MessageBoxAnswer::Clear();
    MessageBoxAnswer::SetButton(IDYES);
    {
        // The suggested name is accepted as it stands. It is "MACD_KDJ" again and meets the stored
        // "macd_kdj".
        DialogDriver driver("保存组合条件", [](HWND ask) { ::PostMessageA(ask, WM_COMMAND, IDOK, 0); });
        list->SaveCondition();
    }
    MessageBoxAnswer::SetButton(IDOK);
    EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"有重名,请确认是否覆盖?"}));
    // Still one entry: the old condition was replaced, not joined by a second, and the stored name
    // now has the letter case of the new one.
    ASSERT_EQ(list->GetSaved().GetSize(), 1);
    EXPECT_EQ(static_cast<UnionCondition*>(list->GetSaved().GetAt(0))->m_name, "MACD_KDJ");

    // Its end writes the saved list to Union.exp.
    list->DestroyWindow();
    CPtrArray read;
    ASSERT_EQ(LoadUnionFile(read, file.c_str()), 1);
    EXPECT_EQ(static_cast<UnionCondition*>(read.GetAt(0))->m_name, "MACD_KDJ");
    EXPECT_EQ(static_cast<UnionCondition*>(read.GetAt(0))->GetGroup(0)->GetItemCount(), 2);
    // The array does not delete what it points to; conditions that were loaded belong to the
    // caller.
    delete static_cast<UnionCondition*>(read.GetAt(0));
}
