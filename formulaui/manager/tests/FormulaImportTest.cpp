// 输出, 引入 and 临时引入 of the manager with the import/export dialog (template 307): the export
// file's count and its formulas without passwords, the import back with the groups, the
// same-name notice and 同名公式内容, the answers to the same-name question, the temporary import,
// the older layout refused, the quick list kept on a cancel, and request 0x910's quiet import.
// The file dialogs are answered by the prompter hook, the modal dialogs by a thread timer.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaObjectAlloc.h"
#include "formula/engine/OpenExpressRequest.h"
#include "formula/engine/SharedFormulaObjects.h"
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include "formulaui/manager/DlgFormulaImport.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaFilePrompt.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaNodeList.h"
#include "formulaui/manager/FormulaPrompt.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/FormulaTreeFile.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

// Joins folder and name without adding a separator. The folder is asked for on each call, so the
// result follows whatever module folder is set at that moment.
std::string SettingPath(const std::string& name) { return std::string(GetFolderPath(kFolderSetting).GetString()) + name; }
std::string TreeFile(int tab) { return SettingPath(std::string(kManagerTabs[tab].name) + ".exp"); }
// Files that do not exist are simply passed over, as the result of DeleteFileA is not looked at.
void RemoveTreeFiles() {
    for (int i = 0; i < kManagerTabCount; ++i) ::DeleteFileA(TreeFile(i).c_str());
}
// Of the test's own program folder: worked out once that folder is set.
std::string ExportFile() { return SettingPath("导出测试.EXP"); }

// The file dialog's answer: the path, or a cancel.
struct FileAnswer {
    // A fresh FileAnswer chooses a file by default; a test sets this to false to play a cancel.
    bool chosen = true;
    std::string path;
    std::vector<bool> opens;  // what was asked
};
FileAnswer g_file;
// Notes the kind of dialog even when the answer is a cancel, and leaves name untouched in that
// case. open is false for the save dialog of an export.
int AnswerFile(bool open, CString& name) {
    g_file.opens.push_back(open);
    if (!g_file.chosen) return 0;
    name = g_file.path.c_str();
    return 1;
}

std::vector<std::string> g_prompts;
int RecordPrompt(HWND, const char* text, const char*, UINT) {
    g_prompts.push_back(text);
    return IDOK;
}

// Modal dialogs of this thread, answered in order by the caption they begin with.
struct Step {
    // Compared as a prefix, because the export caption goes on with the file path. That caption
    // begins with a space, so the steps for it do too.
    std::string caption;
    std::function<void(HWND)> act;
};
std::deque<Step> g_steps;
int g_stepsRun = 0;
// Matches the front step only and ends the enumeration at the first hit. While a question lies
// over the import dialog, a step queued for the import dialog therefore waits until the question's
// own step has been taken.
BOOL CALLBACK FindStepDialog(HWND window, LPARAM found) {
    char caption[256] = {};
    ::GetWindowTextA(window, caption, sizeof caption);
    if (::IsWindowVisible(window) && !g_steps.empty() && std::string(caption).rfind(g_steps.front().caption, 0) == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}
// Runs from the timer inside whatever message loop is active, including that of a modal dialog. A
// dialog that does not fit the front step is left open, so steps must be queued in the order in
// which the dialogs appear.
void CALLBACK RunSteps(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = NULL;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindStepDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == NULL) return;
    // Copied and removed before it acts. The action may push further steps to the front, and it
    // may open another modal dialog whose loop calls RunSteps again; by then the front must be the
    // next step, not this one.
    Step step = g_steps.front();
    g_steps.pop_front();
    ++g_stepsRun;
    step.act(dialog);
}

// Asks only for a permanently attached object, so a window without one gives null and no temporary
// CWnd is made.
CDlgFormulaImport* ImportDialog(HWND window) { return dynamic_cast<CDlgFormulaImport*>(CWnd::FromHandlePermanent(window)); }
std::string ItemText(HWND dialog, UINT id) {
    char text[512] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}
// Walks depth first: an item, then everything below it, then its next sibling. Groups have no
// formula and are skipped by the null test, so from the root 技术指标 the search passes 导入组 and then
// reaches IMPA. The first match wins.
HTREEITEM FindByName(CFormulaTree& tree, HTREEITEM first, const std::string& name) {
    for (HTREEITEM item = first; item != NULL; item = tree.GetNextSiblingItem(item)) {
        const FormulaTreeItem* record = tree.GetItemRecord(item);
        if (record != nullptr && record->GetFormula() != nullptr && name == record->GetFormula()->GetName().GetString())
            return item;
        if (HTREEITEM below = FindByName(tree, tree.GetChildItem(item), name)) return below;
    }
    return NULL;
}
// Sets the tick instead of toggling it, so the result does not depend on the state before. A
// failed ASSERT leaves only this function; the step that called it goes on and can still close its
// dialog.
void Tick(HWND dialog, std::initializer_list<const char*> names) {
    CFormulaTree& tree = ImportDialog(dialog)->Tree();
    for (const char* name : names) {
        HTREEITEM item = FindByName(tree, tree.GetRootItem(), name);
        ASSERT_NE(item, nullptr) << name;
        tree.SetCheck(item, CFormulaTree::CheckOn);
    }
}
// Posted, not sent: the step returns to the timer first, and the dialog's own loop handles the
// button afterwards. Sent, the click and any dialog it opens would run inside the step.
void Press(HWND dialog, UINT id) { ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id))); }

std::vector<char> g_quickList;
// Records the command letters in order. Tests look for 'd', which must come with a confirmed
// import and be absent after a cancelled one.
int QuickList(CObject*, int, void*, char command) {
    g_quickList.push_back(command);
    return 1;
}
// These two pass the shared allocation services on to the engine's own functions, so objects made
// through them are also freed by the matching side.
void* HostAllocate(void* argument, int kind) { return AllocFormulaObject(argument, kind); }
int HostRelease(void* object, int kind) { return FreeFormulaObject(object, kind); }
SharedFormulaObjects* g_shared = nullptr;
// Answers the compile data message with the fixture's shared objects, but only for wParam 0; other
// values get the default handling. g_shared is set anew by each SetUp, as every test has its own
// fixture object.
LRESULT CALLBACK MainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == g_msgCompileData && wp == 0) return reinterpret_cast<LRESULT>(g_shared);
    return ::DefWindowProcA(w, m, wp, lp);
}

class FormulaImport : public ::testing::Test {
protected:
    void SetUp() override {
        // A program folder of its own: the other test programs write the formula trees of
        // the shared one at the same time.
        savedFolder_ = GetModuleFolder();
        // Must come before any path is built: ExportFile on the lines below already lies in the
        // new folder.
        SetModuleFolder(folder_.Path().c_str());
        g_file = FileAnswer{};
        g_file.path = ExportFile();
        g_prompts.clear();
        g_steps.clear();
        g_stepsRun = 0;
        g_quickList.clear();
        SetFormulaPromptHandler(&RecordPrompt);
        SetFormulaFilePrompter(&AnswerFile);
        // The maps are members declared before shared_, so they are destroyed after it and the
        // pointers kept here do not outlast them.
        shared_.SetAt(kSharedFormulaMap, &formulas_);
        shared_.SetAt(kSharedSecondMap, &second_);
        shared_.SetAt(kSharedFunctionMap, &functions_);
        shared_.SetAt(kSharedServiceCallback, reinterpret_cast<void*>(&QuickList));
        shared_.SetAllocServices(&HostAllocate, &HostRelease);
        g_shared = &shared_;
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &MainProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "FormulaImportMain";
        ::RegisterClassA(&wc);
        main_ = ::CreateWindowExA(0, wc.lpszClassName, "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL, wc.hInstance, nullptr);
        // The window and the shared objects it hands out are ready before the manager is created
        // further down.
        SetFormulaMainWindow(main_);
        RemoveTreeFiles();
        ::DeleteFileA(ExportFile().c_str());
        // Old tree files are removed first and the default ones written afterwards, one for each
        // tab, so every test starts from the same trees.
        ASSERT_EQ(kManagerTabCount, WriteDefaultFormulaFiles(GetFolderPath(kFolderSetting)));
        Make();
        // Three formulas of one group with different notes; only IMPB has a password. The notes
        // tell later which copy, the file's or the manager's, is being shown.
        Add("IMPA", "导出说明A", "");
        Add("IMPB", "导出说明B", "pw");
        Add("IMPC", "导出说明C", "");
        // Without a window the id passed in is ignored, so the returned one has to be kept for
        // KillTimer. Started last, so no step can run while the fixture is still being built.
        timer_ = ::SetTimer(NULL, 0, 20, &RunSteps);
    }
    void TearDown() override {
        ::KillTimer(NULL, timer_);
        // Null if SetUp ended before the manager was made. The manager is destroyed before its
        // owner window and before the shared objects are reset.
        if (cell_ != nullptr) cell_->DestroyWindow();
        ::DestroyWindow(main_);
        SetFormulaMainWindow(NULL);
        ResetSharedObjects();
        SetFormulaPromptHandler(nullptr);
        SetFormulaFilePrompter(nullptr);
        // The files are deleted while the module folder is still the test's own; after
        // SetModuleFolder the same calls would name files in the saved folder.
        RemoveTreeFiles();
        ::DeleteFileA(ExportFile().c_str());
        SetModuleFolder(savedFolder_);
    }
    // The manager receives the address of cell_ as well as being stored in it. Tree 0 is the tab
    // the formulas of kind 1 go to.
    void Make() {
        manager_ = new CDlgFormulaMan(&cell_);
        cell_ = manager_;
        ASSERT_TRUE(manager_->Create(kFormulaManagerTemplate, main_, WS_POPUP));
        tree_ = manager_->GetTreeAt(0);
        ASSERT_NE(nullptr, tree_);
    }
    // Map and tree get the same holder, so both refer to one formula. An empty password string
    // means that none is set.
    void Add(const char* name, const char* notes, const char* password) {
        auto* formula = new CExpression(&formulas_, &second_, &functions_);
        formula->SetName(name);
        formula->m_kind = 1;
        formula->SetSource("X:MA(C,5);");
        formula->SetNotes(notes);
        if (*password) formula->SetPassword(password);
        auto* holder = new CExpValue();
        holder->SetFormula(formula);
        formulas_.SetAt(formula->GetKey(), holder);
        ASSERT_NE(nullptr, tree_->AddFormulaItem("技术指标", 1, "导入组", holder));
    }
    // Finds formulas of kind 1 only and returns null for an unknown name, so it also serves to
    // check that a formula is gone.
    CExpression* Formula(const char* name) {
        CObject* entry = nullptr;
        if (!LookupFormula(&formulas_, name, 1, entry) || entry == nullptr) return nullptr;
        return static_cast<CValue*>(entry)->GetExpression();
    }
    // Removes a formula through the tree and checks that it has left the map too. Without this a
    // following import would meet the same name instead of bringing the formula back.
    void Forget(const char* name) {
        HTREEITEM item = tree_->FindFormulaItem(Formula(name));
        ASSERT_NE(item, nullptr);
        tree_->DeleteItem(item, false);
        ASSERT_EQ(Formula(name), nullptr);
    }
    // The export of the named formulas into the export file.
    void Export(std::initializer_list<const char*> names) {
        // Copying an initializer_list does not copy its elements, so the names go into a vector
        // that the stored step owns.
        std::vector<const char*> ticked(names);
        g_steps.push_back({" 输出公式", [ticked](HWND dialog) {
                               for (const char* name : ticked) Tick(dialog, {name});
                               Press(dialog, IDOK);
                           }});
        // The step has to be queued before the click, because the click does not return until the
        // dialog has been answered.
        Click(kManagerExport);
        ASSERT_TRUE(g_steps.empty()) << "the export dialog ran";
    }
    // Sent, so a modal dialog opened by the button has already closed when Click returns, and the
    // results can be checked on the next line.
    void Click(UINT id) {
        ::SendMessageA(manager_->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(manager_->GetSafeHwnd(), id)));
    }
    // Gives the text of the item directly above the formula, or an empty string if the tree does
    // not hold it.
    std::string GroupOf(const char* name) {
        HTREEITEM item = tree_->FindFormulaItem(Formula(name));
        return item != NULL ? tree_->GetItemText(tree_->GetParentItem(item)).GetString() : "";
    }

    MarketTempFolder folder_;
    CString savedFolder_;
    CExpressionMap formulas_, second_, functions_;
    SharedFormulaObjects shared_;
    HWND main_ = NULL;
    CDlgFormulaMan* cell_ = nullptr;
    CDlgFormulaMan* manager_ = nullptr;
    CFormulaTree* tree_ = nullptr;
    UINT_PTR timer_ = 0;
};

TEST_F(FormulaImport, TheExportCountsTheTickedFormulasAndCarriesNoPassword) {
    std::string caption, prompt;
    // Capturing by reference is sound here: the step runs inside Click, while the locals are still
    // in scope.
    g_steps.push_back({" 输出公式", [&](HWND dialog) {
                           char text[512] = {};
                           ::GetWindowTextA(dialog, text, sizeof text);
                           caption = text;
                           prompt = ItemText(dialog, CDlgFormulaImport::kPrompt);
                           Press(dialog, IDOK);
                       }});
    Click(kManagerExport);
    EXPECT_EQ(g_file.opens, (std::vector<bool>{false})) << "the save dialog";
    EXPECT_EQ(caption, " 输出公式 - \" " + ExportFile() + " \"");
    EXPECT_EQ(prompt, "请在要输出的公式名前或公式组前打钩。");
    FormulaNodeList nodes;
    ASSERT_EQ(LoadFormulaTreeFile(ExportFile().c_str(), nodes), 1) << "nothing ticked still writes the file";
    EXPECT_EQ(nodes.Size(), 0u) << "its header counts 0";

    // Written to the same path as the empty export. The two ticked formulas bring their parents
    // along, so the file holds 4 nodes: 技术指标 at 0, 导入组 at 1, IMPA at 2 and IMPB at 3. IMPC is not
    // among them.
    Export({"IMPA", "IMPB"});
    FormulaNodeList written;
    ASSERT_EQ(LoadFormulaTreeFile(ExportFile().c_str(), written), 1);
    ASSERT_EQ(written.Size(), 4u) << "技术指标, 导入组, IMPA and IMPB";
    EXPECT_EQ(std::string(written.At(1).text), "导入组");
    // Group nodes have no holder, hence the null test before the formula is taken.
    const CExpression* locked = written.At(3).holder != nullptr ? written.At(3).holder->GetExpression() : nullptr;
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(std::string(locked->GetName()), "IMPB");
    EXPECT_FALSE(locked->IsPasswordProtected()) << "exports carry no password";
    EXPECT_TRUE(Formula("IMPB")->IsPasswordProtected()) << "the manager's own keeps it";
}

TEST_F(FormulaImport, AnImportBringsTheFormulasBackAndShowsTheSameNamesContent) {
    Export({"IMPA", "IMPC"});
    Forget("IMPA");
    // From here the file's IMPC says 导出说明C and the manager's says 现有说明, so the notes box shows
    // which of the two is displayed.
    Formula("IMPC")->SetNotes("现有说明");
    std::string notice, ownNotes, existingNotes, releasedNotes;
    // All start as false, so a step that never ran fails the checks below.
    bool shown = false, lockedWhileShown = false, boxed = false;
    g_steps.push_back({"引入公式", [&](HWND dialog) {
                           CDlgFormulaImport* import = ImportDialog(dialog);
                           CFormulaTree& tree = import->Tree();
                           // The state image index sits in bits 12 to 15. A state of 0x1000 gives
                           // 1, the empty box; 0 would mean no box at all and 2 a ticked one.
                           boxed = (tree.GetItemState(FindByName(tree, tree.GetRootItem(), "IMPA"), TVIS_STATEIMAGEMASK) >> 12) == 1;
                           // The notice, the check box and the notes all follow the selection, and
                           // they are read as soon as SelectItem returns.
                           tree.SelectItem(FindByName(tree, tree.GetRootItem(), "IMPC"));
                           notice = ItemText(dialog, CDlgFormulaImport::kPrompt);
                           shown = ::IsWindowVisible(::GetDlgItem(dialog, CDlgFormulaImport::kSameNameContent)) != FALSE;
                           ownNotes = ItemText(dialog, CDlgFormulaImport::kNotes);
                           ::CheckDlgButton(dialog, CDlgFormulaImport::kSameNameContent, BST_CHECKED);
                           import->OnSameNameContent();
                           existingNotes = ItemText(dialog, CDlgFormulaImport::kNotes);
                           // While the existing formula is shown the tree is disabled, so the
                           // selection cannot move away from the name being compared.
                           lockedWhileShown = !::IsWindowEnabled(tree.m_hWnd);
                           ::CheckDlgButton(dialog, CDlgFormulaImport::kSameNameContent, BST_UNCHECKED);
                           import->OnSameNameContent();
                           releasedNotes = ItemText(dialog, CDlgFormulaImport::kNotes);
                           Tick(dialog, {"IMPA"});
                           Press(dialog, IDOK);
                       }});
    // The export before this has run a step of its own, and the quick list may have been called;
    // both records start again so that they cover the import alone.
    g_stepsRun = 0;
    g_quickList.clear();
    Click(kManagerImport);
    EXPECT_EQ(g_stepsRun, 1);
    EXPECT_TRUE(boxed) << "every item with an empty tick box";
    EXPECT_EQ(notice, "系统存在同名公式,再次点击名称可以更名。");
    EXPECT_TRUE(shown) << "同名公式内容";
    EXPECT_EQ(ownNotes, "导出说明C");
    EXPECT_EQ(existingNotes, "现有说明");
    EXPECT_TRUE(lockedWhileShown);
    EXPECT_EQ(releasedNotes, "导出说明C");
    ASSERT_NE(Formula("IMPA"), nullptr) << "IMPA is back";
    EXPECT_EQ(std::string(Formula("IMPA")->GetNotes()), "导出说明A");
    EXPECT_EQ(GroupOf("IMPA"), "导入组") << "with its group";
    EXPECT_EQ(std::string(Formula("IMPC")->GetNotes()), "现有说明") << "not ticked, not touched";
    ASSERT_FALSE(g_quickList.empty());
    EXPECT_EQ(g_quickList.front(), 'd') << "the quick list emptied once the import was confirmed";
}

TEST_F(FormulaImport, ALockedFormulaOfTheSameNameShowsNothingWithoutItsPassword) {
    Export({"IMPB"});
    std::string notes;
    // Starts as true, so the final check passes only if the step ran and found the box cleared
    // again.
    bool checked = true;
    g_steps.push_back({"引入公式", [&](HWND dialog) {
                           CDlgFormulaImport* import = ImportDialog(dialog);
                           CFormulaTree& tree = import->Tree();
                           tree.SelectItem(FindByName(tree, tree.GetRootItem(), "IMPB"));
                           // Queued before the box is handled, because the handler waits in the
                           // password dialog until this step has cancelled it. CheckDlgButton
                           // alone sends no click, which is why the handler is called by hand.
                           g_steps.push_front({"请输入公式密码", [](HWND password) { Press(password, IDCANCEL); }});
                           ::CheckDlgButton(dialog, CDlgFormulaImport::kSameNameContent, BST_CHECKED);
                           import->OnSameNameContent();
                           notes = ItemText(dialog, CDlgFormulaImport::kNotes);
                           checked = ::IsDlgButtonChecked(dialog, CDlgFormulaImport::kSameNameContent) == BST_CHECKED;
                           Press(dialog, IDCANCEL);
                       }});
    g_stepsRun = 0;
    g_quickList.clear();
    Click(kManagerImport);
    EXPECT_EQ(g_stepsRun, 2) << "the password was asked";
    EXPECT_EQ(notes, "导出说明B") << "the imported one's own notes, nothing of the locked one";
    EXPECT_FALSE(checked);
    EXPECT_EQ(std::count(g_quickList.begin(), g_quickList.end(), 'd'), 0) << "a cancelled import leaves the quick list";
}

// The order of the cases matters, as all three use the same maps. 返回 imports nothing, so IMPA is
// added again by hand for the next round; the other two answers bring it back themselves.
TEST_F(FormulaImport, TheSameNameAnswersOverwriteRenameOrGoBack) {
    Export({"IMPA", "IMPC"});
    const struct {
        int choice;  // radio 7008 + choice
        // What the manager's own IMPC must say afterwards: only overwriting gives it the notes
        // from the file.
        const char* imcpNotes;
        bool stays;
    } cases[] = {{2, "现有说明", true}, {1, "现有说明", false}, {0, "导出说明C", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        Forget("IMPA");
        Formula("IMPC")->SetNotes("现有说明");
        // Counted after IMPA is removed and afresh in each round, so the renamed IMPC left by the
        // second round is already part of the third round's start.
        const int before = static_cast<int>(formulas_.GetCount());
        const int choice = c.choice;
        g_steps.push_back({"引入公式", [choice](HWND dialog) {
                               CFormulaTree& tree = ImportDialog(dialog)->Tree();
                               // One toggle on the root takes the place of ticking by name. IMPA
                               // and IMPC both have to be ticked: the first shows what is added,
                               // the second raises the question.
                               tree.ToggleCheck(tree.GetRootItem());
                               g_steps.push_front({"操作提示：", [choice](HWND same) {
                                                       // All three radio buttons are set explicitly, since
                                                       // CheckDlgButton does not clear the others of a
                                                       // group.
                                                       for (int i = 0; i < 3; ++i)
                                                           ::CheckDlgButton(same, 7008 + i, i == choice ? BST_CHECKED : BST_UNCHECKED);
                                                       Press(same, IDOK);
                                                   }});
                               // Only 返回 leaves the import dialog open, so only then is a third
                               // step queued to cancel it; in the other rounds it would stay in
                               // the queue and fail the emptiness check.
                               if (choice == 2)
                                   g_steps.push_back({"引入公式", [](HWND again) { Press(again, IDCANCEL); }});
                               Press(dialog, IDOK);
                           }});
        g_stepsRun = 0;
        Click(kManagerImport);
        EXPECT_TRUE(g_steps.empty());
        g_steps.clear();
        EXPECT_EQ(std::string(Formula("IMPC")->GetNotes()), c.imcpNotes);
        if (c.stays) {
            EXPECT_EQ(g_stepsRun, 3) << "返回 left the dialog open until it was cancelled";
            EXPECT_EQ(Formula("IMPA"), nullptr);
            Add("IMPA", "导出说明A", "");
            continue;
        }
        ASSERT_NE(Formula("IMPA"), nullptr);
        // Overwriting replaces IMPC in place, so only IMPA adds to the count. Automatic naming
        // keeps the existing IMPC and adds a second one beside IMPA, which makes 2.
        const int added = static_cast<int>(formulas_.GetCount()) - before;
        EXPECT_EQ(added, c.choice == 1 ? 2 : 1) << "自动命名 adds IMPC under a new name";
    }
}

// The restart is played by saving the trees and reading the file of the first tab: what is not in
// it would not be loaded again.
TEST_F(FormulaImport, ATemporaryImportIsGoneAfterARestart) {
    Export({"IMPA"});
    Forget("IMPA");
    g_steps.push_back({"引入公式", [](HWND dialog) {
                           Tick(dialog, {"IMPA"});
                           Press(dialog, IDOK);
                       }});
    Click(kManagerTempImport);
    ASSERT_NE(Formula("IMPA"), nullptr) << "there for this run";
    EXPECT_EQ(manager_->GetImportFlags() & 0x8000, 0) << "the next 引入 is permanent";
    // Saving leaves out the temporary formula but must not disturb the map, which is why IMPC is
    // looked up once more at the end.
    manager_->SaveAllTrees();
    FormulaNodeList nodes;
    ASSERT_EQ(LoadFormulaTreeFile(TreeFile(0).c_str(), nodes), 1);
    for (size_t i = 0; i < nodes.Size(); ++i) {
        // Group nodes carry no formula, so they pass through here as null and count as no match.
        const CExpression* formula = nodes.At(i).holder != nullptr ? nodes.At(i).holder->GetExpression() : nullptr;
        EXPECT_FALSE(formula != nullptr && formula->GetName() == "IMPA") << "not written into the tree file";
    }
    EXPECT_NE(Formula("IMPC"), nullptr);
}

TEST_F(FormulaImport, UnknownFilesAndCancelledDialogsChangeNothing) {
    // An older layout whose entry count is 0.
    const std::string old = SettingPath("旧格式.DTA");
    // The stream is a temporary and is closed at the end of the statement, so the 24 bytes are on
    // disk before the import opens the file.
    std::ofstream(old, std::ios::binary).write(std::string(24, '\0').data(), 24);
    g_file.path = old;
    Click(kManagerImport);
    EXPECT_EQ(g_prompts, (std::vector<std::string>{"不可识别的文件格式"}));
    ::DeleteFileA(old.c_str());
    // The cancel comes after the refused file on purpose: the prompt count has to stay at the 1 it
    // already had.
    g_file.chosen = false;
    Click(kManagerImport);
    EXPECT_EQ(g_prompts.size(), 1u) << "a cancelled file dialog says nothing";
    EXPECT_EQ(std::count(g_quickList.begin(), g_quickList.end(), 'd'), 0) << "and leaves the quick list";
    EXPECT_EQ(g_stepsRun, 0);
}

TEST_F(FormulaImport, RequestImportsANamedFileWithoutADialog) {
    Export({"IMPA", "IMPC"});
    Forget("IMPA");
    Formula("IMPC")->SetNotes("现有说明");
    // Installed before the request is made, so that the manager has the tool for 0x910 when
    // OpenFormulaTool asks for it.
    InstallFormulaImportTool();
    OpenExpressRequest request(0x910);
    // Kept in a named string, because the pointer from c_str() has to stay valid for as long as
    // the request is used.
    const std::string file = ExportFile();
    request.text = file.c_str();
    request.first = 0x11;  // overwrite, every item
    // No step is queued for this import, so a dialog would find no answer; the counter confirms
    // that only the export before it used one.
    g_stepsRun = 0;
    EXPECT_EQ(manager_->OpenFormulaTool(0, 0x910, &request), 1);
    EXPECT_EQ(g_stepsRun, 0) << "no dialog";
    ASSERT_NE(Formula("IMPA"), nullptr);
    EXPECT_EQ(std::string(Formula("IMPC")->GetNotes()), "导出说明C") << "overwritten";
    // The same request with an empty file name must be turned down with 0, in contrast to the 1
    // for a finished import.
    request.text = "";
    EXPECT_EQ(manager_->OpenFormulaTool(0, 0x910, &request), 0);
}

}  // namespace
