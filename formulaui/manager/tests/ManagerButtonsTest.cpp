// The manager's buttons that open the auxiliary windows: 新建, 修改, 注释, 参数修改 and 查找,
// the group combo of the edit dialog, and what the buttons say while no dialog is installed.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/NumericValue.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaPrompt.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "formulaui/manager/WndKeyboard.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

// What the doubles of the dialogs were told, in order.
std::vector<std::string> g_calls;
// Texts handed to RecordPrompt, which answers IDOK at once, so a test can count the messages that
// one click caused.
std::vector<std::string> g_prompts;
// Destructor runs of both kinds of double. SetUp sets it back to zero, because the doubles still
// alive at the end of a test are counted while its TearDown runs.
int g_deleted = 0;
// What EditWindowProc answers to kManagerUpdateFormula: 0 plays an editor that refuses the
// formula, 1 an editor that takes it.
int g_editAnswer = 1;
struct Sent { WPARAM wParam; LPARAM lParam; };
std::vector<Sent> g_editSent;

// Serves the edit, note and main windows alike, since MakeWindow gives them one window class. An
// update message is recorded whichever of them receives it; everything else goes to the default
// procedure.
LRESULT CALLBACK EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kManagerUpdateFormula) {
        g_editSent.push_back({wParam, lParam});
        return g_editAnswer;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// Registers the class on every call. From the second call on the registration fails because the
// class exists, which is harmless: the result is ignored and CreateWindowExA finds the first
// registration. The window is a pop-up without WS_VISIBLE, so it starts hidden, and the name is
// just its title.
HWND MakeWindow(const char* name) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &EditWindowProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ManagerButtonsDialogDouble";
    ::RegisterClassA(&wc);
    return ::CreateWindowExA(0, wc.lpszClassName, name, WS_POPUP, 0, 0, 200, 200, NULL, NULL, wc.hInstance, nullptr);
}

// An editor with a real window and a real combo box, so the entries, item data and selection that
// FillGroupCombo leaves behind can be read back. The other calls are written to g_calls as text.
class EditDouble : public FormulaEditWindow {
public:
    // The combo box is created in the body because it needs window_ as its parent. CBS_SORT orders
    // the entries by text and not by insertion, so the tests find an entry through the current
    // selection and not through a fixed index.
    EditDouble() : window_(MakeWindow("edit")) {
        combo_.Create(WS_CHILD | CBS_DROPDOWN | CBS_SORT, CRect(0, 0, 100, 200), CWnd::FromHandle(window_), 7019);
    }
    ~EditDouble() override {
        ++g_deleted;
        // The window may already be gone when the object is deleted, so the handle is tested
        // first.
        if (::IsWindow(window_)) ::DestroyWindow(window_);
    }
    HWND GetDialogWindow() const override { return window_; }
    void SetNewFormulaWord(int word) override { g_calls.push_back("word " + std::to_string(word)); }
    void SetCaptionType(int type, const char* text) override { g_calls.push_back("caption " + std::to_string(type) + " " + text); }
    void SetFormulaType(int type) override { g_calls.push_back("type " + std::to_string(type)); }
    void ShowEditor(int show) override { g_calls.push_back("show " + std::to_string(show)); }
    CComboBox* GetGroupCombo() override { return &combo_; }
    void UpdateControls() override { g_calls.push_back("update"); }
    void Clean() override { g_calls.push_back("clean"); }
    CComboBox combo_;
    HWND window_;
};

// Stands for both note windows, the usage one and the parameter one; the mode given to the maker
// tells them apart.
class NoteDouble : public FormulaNoteWindow {
public:
    explicit NoteDouble(int mode) : window_(MakeWindow("note")) { made = mode; }
    ~NoteDouble() override {
        ++g_deleted;
        if (::IsWindow(window_)) ::DestroyWindow(window_);
    }
    HWND GetDialogWindow() const override { return window_; }
    void SetMode(int mode) override { g_calls.push_back("mode " + std::to_string(mode)); }
    void AttachFormula(CExpression* formula) override { g_calls.push_back("attach " + std::string(formula->GetName())); }
    void ShowUsage(const char* notes, const char* title) override {
        g_calls.push_back(std::string("usage ") + notes + " " + title);
    }
    void ShowParamWizard(CExpression* formula, const char* title, const char* text) override {
        g_calls.push_back(std::string("wizard ") + formula->GetName().GetString() + " " + title + " " + text);
    }
    void ShowParamPrompts(CExpressionMap* table, const char* title, CExpression* formula) override {
        // Writes "table" only when the manager passes the formula's own parameter map and that map
        // exists. A null table and the map of some other formula both give "none".
        g_calls.push_back(std::string("prompts ") + (table == formula->GetParamMap() && table != nullptr ? "table" : "none") + " " + title);
    }
    void Show(int show) override {
        ::ShowWindow(window_, show ? SW_SHOWNOACTIVATE : SW_HIDE);
        g_calls.push_back("note show " + std::to_string(show));
    }
    // Mode of the note window built last. SetUp does not reset it, so it says something only after
    // a click that built a note window in the same test.
    static int made;
    HWND window_;
};
int NoteDouble::made = -1;

// The editor made last, borrowed and not owned: the manager deletes it at its end, and the pointer
// must not be followed after that.
EditDouble* g_edit = nullptr;
FormulaEditWindow* MakeEdit(CDlgFormulaMan*) { return g_edit = new EditDouble(); }
FormulaNoteWindow* MakeNote(CDlgFormulaMan*, int mode) { return new NoteDouble(mode); }
struct FindCall { int mask; HWND target; };
std::vector<FindCall> g_finds;
// Hands the target back as if it were the new dialog. No window is created here, so there is none
// to clean up.
HWND MakeFind(CDlgFormulaMan*, int mask, HWND target) {
    g_finds.push_back({mask, target});
    return target;
}
int RecordPrompt(HWND, const char* text, const char*, UINT) {
    g_prompts.push_back(text);
    return IDOK;
}

// A manager whose 条件选股 tree holds its own root with the groups 其它 and 自定义 and two
// formulas under 其它; the dialog makers are the doubles unless a test clears them.
class ManagerButtons : public ::testing::Test {
protected:
    // The recordings are emptied and the prompt handler and dialog makers installed before the
    // manager is created, so whatever it does from its first message on already meets the doubles.
    void SetUp() override {
        g_calls.clear();
        g_prompts.clear();
        g_editSent.clear();
        g_finds.clear();
        g_deleted = 0;
        g_editAnswer = 1;
        g_edit = nullptr;
        SetFormulaPromptHandler(&RecordPrompt);
        SetFormulaMainWindow(NULL);
        SetManagerDialogMakers({&MakeEdit, &MakeNote, &MakeFind});
        // The manager gets the address of cell_ and sets it to null when it goes. TearDown relies
        // on that to tell whether a test has already closed the manager.
        manager_ = new CDlgFormulaMan(&cell_);
        cell_ = manager_;
        ASSERT_TRUE(manager_->Create(kFormulaManagerTemplate, NULL, WS_POPUP));
        window_ = manager_->GetSafeHwnd();
        tab_ = ::GetDlgItem(window_, kManagerTab);
        // Setting the selection by message sends no TCN_SELCHANGE, so this changes the current
        // index without running the manager's tab change.
        TabCtrl_SetCurSel(tab_, 2);
        tree_ = manager_->GetTreeAt(2);
        ASSERT_NE(nullptr, tree_);
        // Drops whatever the start put into the tree, so the groups and formulas below are its
        // whole content and the combo test can expect exactly two entries.
        tree_->Clear();
        // Without a holder the call yields the item of the group; with a holder, as in the loop
        // below, it yields the item of the formula inside that group.
        other_ = tree_->AddFormulaItem("条件选股", 2, "其它", nullptr);
        own_ = tree_->AddFormulaItem("条件选股", 2, "自定义", nullptr);
        CExpressionMap* map = GetManagerFormulaMap();
        for (const char* name : {"C1", "C2"}) {
            auto* formula = new CExpression(map, GetManagerSecondMap(), GetManagerFunctionMap());
            formula->SetName(name);
            // Name and kind are set before GetKey is asked, so the map files the finished formula.
            // LookupFormula later searches by the same two values.
            formula->m_kind = 2;
            auto* holder = new CExpValue();
            holder->SetFormula(formula);
            map->SetAt(formula->GetKey(), holder);
            HTREEITEM item = tree_->AddFormulaItem("条件选股", 2, "其它", holder);
            formulas_.push_back(formula);
            items_.push_back(item);
        }
    }
    // The manager goes first, while the shared objects and the doubles it may still call are in
    // place. A test that closed the manager itself has left cell_ null, and the step is skipped.
    void TearDown() override {
        if (cell_ != nullptr) cell_->DestroyWindow();
        ResetSharedObjects();
        ClearManagerDialogMakers();
        SetFormulaPromptHandler(nullptr);
    }
    // Sends the notification straight to the manager, so a disabled button does not stop it. The
    // send returns after the handler has finished, and the recordings can be read at once.
    void Click(UINT id) { ::SendMessageA(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window_, id))); }
    // Index 0 is C1 and 1 is C2, in the order SetUp added them.
    void Select(int index) { tree_->SelectItem(items_[static_cast<size_t>(index)]); }
    // Looks for one recorded call anywhere in the list; neither its position nor a repetition
    // matters.
    bool Called(const std::string& call) const {
        for (const std::string& c : g_calls)
            if (c == call) return true;
        return false;
    }
    CDlgFormulaMan* cell_ = nullptr;
    CDlgFormulaMan* manager_ = nullptr;
    HWND window_ = NULL;
    HWND tab_ = NULL;
    CFormulaTree* tree_ = nullptr;
    HTREEITEM other_ = NULL;
    HTREEITEM own_ = NULL;
    // Runs parallel to items_: the same index gives a formula and its tree item. Both are borrowed
    // from the map and the tree.
    std::vector<CExpression*> formulas_;
    std::vector<HTREEITEM> items_;
};

// Pins the first four calls in their order and the last one. Calls in between are left open, so
// the manager may do more there without breaking the test.
TEST_F(ManagerButtons, NewOpensTheEditorForTheCurrentTabWithTheGroupsOfItsTree) {
    Click(kManagerNew);
    ASSERT_NE(nullptr, g_edit);
    const std::vector<std::string> wanted = {"word 1", "caption 2 新建", "type 2", "show 1"};
    // Guards the range below: begin() + 4 is valid only if at least four calls were recorded.
    ASSERT_GE(g_calls.size(), wanted.size());
    EXPECT_EQ(wanted, std::vector<std::string>(g_calls.begin(), g_calls.begin() + 4));
    EXPECT_EQ("update", g_calls.back());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window_, kManagerNew))) << "disabled while the editor works";
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window_, kManagerClose)));
    CComboBox& combo = g_edit->combo_;
    ASSERT_EQ(2, combo.GetCount()) << "the groups under the tree's own root, no formula";
    CString text;
    combo.GetLBText(combo.GetCurSel(), text);
    EXPECT_STREQ("自定义", text);
    // An entry carries its tree item as item data, so the group chosen in the combo leads straight
    // back to its place in the tree.
    EXPECT_EQ(reinterpret_cast<DWORD_PTR>(own_), combo.GetItemData(combo.GetCurSel()));
    // A second 新建 reuses the one editor.
    EditDouble* first = g_edit;
    manager_->EnableControls(true, nullptr);
    Click(kManagerNew);
    EXPECT_EQ(first, g_edit);
}

// The counterpart to the new formula, where 自定义 is preselected: for an existing formula the combo
// must show the group that holds it, here 其它.
TEST_F(ManagerButtons, GroupComboOfAFormulaSelectsItsGroup) {
    FormulaEditWindow* edit = manager_->GetEditDialog(formulas_[1]);
    ASSERT_NE(nullptr, edit);
    TabCtrl_SetCurSel(tab_, 0);  // the formula's tree, not the current one
    manager_->FillGroupCombo(edit, formulas_[1]);
    CString text;
    g_edit->combo_.GetLBText(g_edit->combo_.GetCurSel(), text);
    EXPECT_STREQ("其它", text);
    EXPECT_EQ(reinterpret_cast<DWORD_PTR>(other_), g_edit->combo_.GetItemData(g_edit->combo_.GetCurSel()));
}

TEST_F(ManagerButtons, ModifyHandsTheSelectedFormulaToTheEditor) {
    Click(kManagerModify);
    EXPECT_TRUE(g_editSent.empty()) << "nothing selected";
    Select(1);
    // With the answer 0 the formula is sent but the buttons stay enabled; with 1 the same click
    // disables them. The state of the buttons thus follows the editor's answer and not the click.
    g_editAnswer = 0;
    Click(kManagerModify);
    ASSERT_EQ(1u, g_editSent.size());
    EXPECT_EQ(1u, g_editSent[0].wParam);
    EXPECT_EQ(reinterpret_cast<LPARAM>(formulas_[1]), g_editSent[0].lParam);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window_, kManagerNew))) << "the editor did not take it";
    g_editAnswer = 1;
    Click(kManagerModify);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window_, kManagerNew)));
    // A temporary formula is not opened for changes.
    manager_->EnableControls(true, nullptr);
    g_editSent.clear();
    formulas_[1]->AddFlags(0x8000);
    // The refusal is silent: no editor is returned, no message is sent and no prompt appears.
    EXPECT_EQ(nullptr, manager_->GetEditDialog(formulas_[1]));
    Click(kManagerModify);
    EXPECT_TRUE(g_editSent.empty());
    EXPECT_TRUE(g_prompts.empty());
}

TEST_F(ManagerButtons, NotesAndParamsShowTheSelectedFormulasTexts) {
    Select(0);
    formulas_[0]->SetNotes("用法一");
    Click(kManagerNotes);
    EXPECT_EQ(kUsageNoteMode, NoteDouble::made);
    EXPECT_TRUE(Called("attach C1"));
    EXPECT_TRUE(Called("usage 用法一 C1"));
    EXPECT_EQ("note show 1", g_calls.back());

    // The order of the rows matters, because parameters are added and never removed: the count
    // goes 0, 1, 2, 2. The last row shows that a wizard text wins although the formula has
    // parameters.
    const struct { const char* wizard; int params; const char* shown; } cases[] = {
        {"", 0, "prompts none C1"},
        // A single parameter is a table to set as well.
        {"", 1, "prompts table C1"},
        {"", 2, "prompts table C1"},
        {"参数 N", 2, "wizard C1 C1 参数 N"},
    };
    for (const auto& c : cases) {
        CExpression* formula = formulas_[0];
        formula->SetWizardText(c.wizard);
        // Tops the formula up to the count of the row: P0 comes in with the second row, P1 with
        // the third, and the fourth adds nothing.
        while (formula->GetParameterCount() < c.params) {
            auto* value = new CNumericValue();
            value->SetValue(5);
            formula->AddParameter(("P" + std::to_string(formula->GetParameterCount())).c_str(), value);
        }
        // The second and third rows expect the same text, so a call left over from the row before
        // would let the next one pass unearned.
        g_calls.clear();
        Click(kManagerParams);
        EXPECT_EQ(kParamNoteMode, NoteDouble::made);
        EXPECT_TRUE(Called(c.shown)) << c.shown;
        EXPECT_EQ("note show 1", g_calls.back());
    }
    // The editor opening hides the visible note dialogs.
    g_calls.clear();
    manager_->EnableControls(false, nullptr);
    EXPECT_TRUE(Called("note show 0"));
}

// Two clicks give two calls of the maker: unlike the editor, the find dialog is not kept and
// reused.
TEST_F(ManagerButtons, FindMakesANewDialogOverAllTypesForTheManager) {
    Click(kManagerFind);
    Click(kManagerFind);
    ASSERT_EQ(2u, g_finds.size());
    EXPECT_EQ(0xFFFF, g_finds[0].mask);
    EXPECT_EQ(window_, g_finds[0].target);
}

TEST_F(ManagerButtons, TheKeyboardWizardIsMadeOnceUnderTheMainWindow) {
    EXPECT_EQ(nullptr, manager_->CreateKeyboardWizard()) << "no main window to own it";
    HWND main = MakeWindow("main");
    SetFormulaMainWindow(main);
    CWndKeyboard* wizard = manager_->CreateKeyboardWizard();
    ASSERT_NE(nullptr, wizard);
    // A second request must give the same object, and GetKeyboardWizard must know it too.
    EXPECT_EQ(wizard, manager_->CreateKeyboardWizard());
    EXPECT_EQ(wizard, GetKeyboardWizard());
    EXPECT_EQ(main, ::GetWindow(wizard->GetSafeHwnd(), GW_OWNER));
    // The manager goes before the main window. The wizard is owned by that window, and its end is
    // to be seen as the manager's doing.
    cell_->DestroyWindow();
    EXPECT_EQ(nullptr, GetKeyboardWizard()) << "gone with the manager";
    SetFormulaMainWindow(NULL);
    ::DestroyWindow(main);
}

TEST_F(ManagerButtons, WithoutTheDialogsTheButtonsSaySo) {
    ClearManagerDialogMakers();
    // Modify, notes and parameters work on the selected formula. With one selected they get as far
    // as the dialog that is not installed.
    Select(0);
    for (UINT id : {kManagerNew, kManagerModify, kManagerNotes, kManagerParams, kManagerFind}) {
        // Emptied per button, so the count of one below holds for this click alone.
        g_prompts.clear();
        Click(id);
        ASSERT_EQ(1u, g_prompts.size()) << id;
        EXPECT_EQ(kFunctionNotThere, g_prompts[0]);
    }
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window_, kManagerNew))) << "nothing opened, nothing disabled";
    EXPECT_EQ(nullptr, manager_->GetEditDialog());
}

TEST_F(ManagerButtons, AnUpdateReachesTheEditorOnlyFromThisProcessForAHeldFormula) {
    // Opens the editor first, so there is a window that could receive the update. The buttons are
    // then enabled again and the record emptied, which leaves the later checks to the updates
    // alone.
    Click(kManagerNew);
    manager_->EnableControls(true, nullptr);
    g_editSent.clear();
    ::SendMessageA(window_, kManagerUpdateFormula, kUpdateFormulaInTree, reinterpret_cast<LPARAM>(formulas_[0]));
    EXPECT_TRUE(g_editSent.empty()) << "a plain send is any process's";
    // A real formula at a readable address that is not in the map, so the refusal can come only
    // from the lookup.
    CExpression stranger;
    AfxSendInProcess(window_, kManagerUpdateFormula, kUpdateFormulaInTree, reinterpret_cast<LPARAM>(&stranger));
    EXPECT_TRUE(g_editSent.empty()) << "not a formula of the map";
    // The one send that meets both conditions. It shows that the two refusals before it were not
    // caused by an editor that hears nothing.
    AfxSendInProcess(window_, kManagerUpdateFormula, kUpdateFormulaInTree, reinterpret_cast<LPARAM>(formulas_[0]));
    ASSERT_EQ(1u, g_editSent.size());
    EXPECT_EQ(kUpdateFormulaInTree, g_editSent[0].wParam);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window_, kManagerNew)));
}

TEST_F(ManagerButtons, TheManagersEndCleansAndDeletesTheAuxiliaryWindows) {
    Click(kManagerNew);
    Select(0);
    Click(kManagerNotes);
    Click(kManagerParams);
    // Read now, because g_edit points to a deleted object once the manager is gone.
    HWND edit = g_edit->GetDialogWindow();
    g_calls.clear();
    cell_->DestroyWindow();
    EXPECT_EQ(nullptr, cell_);
    EXPECT_TRUE(Called("clean"));
    // One editor, one usage note window and one parameter note window.
    EXPECT_EQ(3, g_deleted);
    EXPECT_FALSE(::IsWindow(edit));
    EXPECT_EQ(nullptr, ExistingEditWindow());
    EXPECT_EQ(nullptr, ExistingNoteWindow(kUsageNoteMode));
    EXPECT_EQ(nullptr, ExistingNoteWindow(kParamNoteMode));
}

}  // namespace
