// Editing the manager's formula trees: the context menu over mode and item, deleting into the
// recycle bin and for good, groups, renames, copies into other trees and the frequently-used mark.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "formula/engine/ConditionServices.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaObjectAlloc.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/SharedFormulaObjects.h"
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaPrompt.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "platform/classlib/Menu.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/VelMenuTracking.h"

namespace {

// The tree behind the window handle that a tree request answers.
CFormulaTree* EmbeddedTree(LRESULT window) {
    // Gives null for a handle without a permanent window object and for a window of another class,
    // so callers check the result before use.
    return dynamic_cast<CFormulaTree*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(window)));
}

// The path follows the current program folder, so it must be asked for after SetUp has switched
// that folder.
std::string TreeFile(int tab) {
    return std::string(GetFolderPath(kFolderSetting).GetString()) + kManagerTabs[tab].name + ".exp";
}

// The attributes are reset first because DeleteFileA fails on a read-only file. Files that do not
// exist are passed over silently.
void RemoveTreeFiles() {
    for (int i = 0; i < kManagerTabCount; ++i) {
        ::SetFileAttributesA(TreeFile(i).c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(TreeFile(i).c_str());
    }
}

std::string Text(CFormulaTree* tree, HTREEITEM item) { return tree->GetItemText(item).GetString(); }

// Searches depth first: an item, then everything below it, then its next sibling. With equal
// labels the first in that order wins, and a NULL start gives NULL.
HTREEITEM FindText(CFormulaTree* tree, HTREEITEM first, const std::string& text) {
    for (HTREEITEM item = first; item != NULL; item = tree->GetNextSiblingItem(item)) {
        if (Text(tree, item) == text) return item;
        if (HTREEITEM below = FindText(tree, tree->GetChildItem(item), text)) return below;
    }
    return NULL;
}

// A NULL parent means the top level. Grandchildren are left out, and the order is the tree's own,
// so callers that compare contents regardless of order sort the result.
std::vector<std::string> Children(CFormulaTree* tree, HTREEITEM parent) {
    std::vector<std::string> texts;
    for (HTREEITEM item = parent != NULL ? tree->GetChildItem(parent) : tree->GetRootItem(); item != NULL;
         item = tree->GetNextSiblingItem(item))
        texts.push_back(Text(tree, item));
    return texts;
}

// Deleting into the bin appends, so the last child of the bin is the item deleted most recently.
HTREEITEM LastChild(CFormulaTree* tree, HTREEITEM parent) {
    HTREEITEM last = NULL;
    for (HTREEITEM item = tree->GetChildItem(parent); item != NULL; item = tree->GetNextSiblingItem(item)) last = item;
    return last;
}

// The message boxes the trees show, answered in turn.
struct Prompt {
    std::string text, caption;
    UINT type;
};
std::vector<Prompt> g_prompts;
int g_promptAnswer = IDYES;
// Returns at once with the preset answer, so a deletion runs through without a real box. SetUp
// resets the answer to IDYES, and a test that wants a refusal changes it before the command.
int RecordPrompt(HWND, const char* text, const char* caption, UINT type) {
    g_prompts.push_back({text, caption, type});
    return g_promptAnswer;
}

// A modal dialog of this thread with the caption gets the step once it is shown.
std::string g_dialogCaption;
std::function<void(HWND)> g_dialogStep;
int g_dialogsSeen = 0;
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    char caption[128] = {};
    ::GetWindowTextA(window, caption, sizeof(caption));
    // Invisible windows are skipped, so a dialog still being built is left for a later timer tick.
    if (::IsWindowVisible(window) && g_dialogCaption == caption) {
        *reinterpret_cast<HWND*>(found) = window;
        // Ends the enumeration, which keeps the first match in the caller's variable.
        return FALSE;
    }
    return TRUE;
}
// Runs from the message loop of the modal dialog itself, which dispatches the timer while the
// test's own call is still blocked inside it.
void CALLBACK StepDialog(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = NULL;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&dialog));
    // No dialog yet is no error: the timer keeps firing and the next tick looks again.
    if (dialog == NULL || !g_dialogStep) return;
    ++g_dialogsSeen;
    auto step = g_dialogStep;
    // The step is taken out before it runs, since it can pump messages and let another tick in.
    // The local copy keeps the function alive meanwhile, and each DialogAnswer thus acts at most
    // once.
    g_dialogStep = nullptr;
    step(dialog);
}
// Has to be constructed before the command that opens the dialog, because that command does not
// return until the dialog is closed. It serves one dialog at a time, as the caption and the step
// are globals.
class DialogAnswer {
public:
    DialogAnswer(const char* caption, std::function<void(HWND)> step) {
        g_dialogCaption = caption;
        g_dialogStep = std::move(step);
        g_dialogsSeen = 0;
        // Without a window the system picks the timer's id, so the returned value is the one to
        // kill.
        timer_ = ::SetTimer(NULL, 0, 20, &StepDialog);
    }
    ~DialogAnswer() {
        ::KillTimer(NULL, timer_);
        // Drops a step that never ran, so that it cannot act on a dialog opened later, with
        // references to locals that are gone.
        g_dialogStep = nullptr;
    }

private:
    UINT_PTR timer_;
};

// The service callback of the shared objects: what the quick list was told.
struct QuickListCall {
    // The holder object stored in the formula map, not the CExpression inside it.
    CObject* entry;
    char command;
};
std::vector<QuickListCall> g_quickList;
int QuickList(CObject* entry, int, void*, char command) {
    g_quickList.push_back({entry, command});
    return 1;
}

// Together with HostRelease this gives the shared objects the allocation services of the host,
// backed by the same pair of functions so that what one allocates the other can free.
void* HostAllocate(void* argument, int kind) { return AllocFormulaObject(argument, kind); }
int HostRelease(void* object, int kind) { return FreeFormulaObject(object, kind); }

// The main window answers "Compile Data" 0 with the shared objects, the quick-list callback among them.
LRESULT CALLBACK MainProc(HWND w, UINT m, WPARAM wp, LPARAM lp);
SharedFormulaObjects* g_shared = nullptr;
LRESULT CALLBACK MainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // The address of the fixture's own object is returned, so g_shared must be set before anything
    // asks the main window. Other requests fall through to the default procedure.
    if (m == g_msgCompileData && wp == 0) return reinterpret_cast<LRESULT>(g_shared);
    return ::DefWindowProcA(w, m, wp, lp);
}

class TreeEditing : public ::testing::Test {
protected:
    void SetUp() override {
        // A program folder of its own: the other test programs write the formula trees of
        // the shared one at the same time.
        savedFolder_ = GetModuleFolder();
        // Has to come before the tree files are removed and written below, since their paths are
        // formed from the program folder.
        SetModuleFolder(folder_.Path().c_str());
        SetFormulaPromptHandler(&RecordPrompt);
        g_prompts.clear();
        g_quickList.clear();
        g_promptAnswer = IDYES;
        // The fixture's maps serve as the shared ones, so Formula() looks into the same entries
        // that the manager loads, renames and deletes.
        shared_.SetAt(kSharedFormulaMap, &formulas_);
        shared_.SetAt(kSharedSecondMap, &second_);
        shared_.SetAt(kSharedFunctionMap, &functions_);
        shared_.SetAt(kSharedServiceCallback, reinterpret_cast<void*>(&QuickList));
        shared_.SetAllocServices(&HostAllocate, &HostRelease);
        g_shared = &shared_;
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &MainProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TreeEditingMain";
        ::RegisterClassA(&wc);
        main_ = ::CreateWindowExA(0, wc.lpszClassName, "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL,
                                  wc.hInstance, nullptr);
        SetFormulaMainWindow(main_);
        RemoveTreeFiles();
        // The default files must be on disk before Make, because the manager fills its trees and
        // the maps from them. The expected return value is one file for each tab.
        ASSERT_EQ(kManagerTabCount, WriteDefaultFormulaFiles(GetFolderPath(kFolderSetting)));
        Make();
    }
    void TearDown() override {
        SetVelMenuChooser(nullptr);
        // The cell is null when no manager is alive, for instance after a Restart that stopped
        // halfway.
        if (cell_ != nullptr) cell_->DestroyWindow();
        ::DestroyWindow(main_);
        SetFormulaMainWindow(NULL);
        ResetSharedObjects();
        SetFormulaPromptHandler(nullptr);
        RemoveTreeFiles();
        SetModuleFolder(savedFolder_);
    }
    // The manager is never deleted here. Destroying its window ends it and sets the cell it was
    // given back to null, which Restart checks before it builds the next one.
    void Make() {
        manager_ = new CDlgFormulaMan(&cell_);
        cell_ = manager_;
        ASSERT_TRUE(manager_->Create(kFormulaManagerTemplate, main_, WS_POPUP));
        manager_->SetWindowPos(nullptr, 0, 0, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE);
        manager_->Show(1);
        tree_ = manager_->GetTreeAt(0);
        ASSERT_NE(nullptr, tree_);
        tree_->ExpandBranch(NULL, TVE_EXPAND);
    }
    // Saves, closes and loads again from disk, so that what a test sees afterwards has survived
    // the files. Items, records and formulas fetched earlier belong to the old manager and must be
    // looked up again.
    void Restart() {
        manager_->SaveAllTrees();
        manager_->DestroyWindow();
        ASSERT_EQ(nullptr, cell_);
        Make();
    }
    // Name and kind together form the key, so a formula reloaded from the bin, of kind 16, is not
    // found with the default kind 1. Gives null for a missing entry. The cast relies on the map
    // holding CValue objects.
    CExpression* Formula(const char* name, int kind = 1) {
        CObject* entry = nullptr;
        if (!LookupFormula(&formulas_, name, kind, entry) || entry == nullptr) return nullptr;
        return static_cast<CValue*>(entry)->GetExpression();
    }
    // Searches by the formula's identity rather than by label, so it also finds a formula that has
    // moved to another group or into the bin.
    HTREEITEM Item(const char* name) { return tree_->FindFormulaItem(Formula(name)); }
    // The tree's commands act on the selection, so the item is selected first. SendMessage returns
    // only after the command, with any prompt or dialog it opens, has finished.
    void Command(CFormulaTree* tree, HTREEITEM item, UINT id) {
        tree->SelectItem(item);
        tree->SendMessage(WM_COMMAND, id, 0);
    }
    // The menu as the tree builds it for the item: "id text", "-" for a separator, "*" for a check.
    static std::vector<std::string> MenuOf(CFormulaTree* tree, HTREEITEM item) {
        CMenu menu;
        EXPECT_TRUE(menu.LoadMenu(MAKEINTRESOURCEA(CFormulaTree::kEditMenuResource)));
        HMENU popup = ::GetSubMenu(menu.GetSafeHmenu(), 0);
        std::vector<std::string> lines;
        if (!tree->BuildContextMenu(item, popup)) return lines;
        for (int i = 0; i < ::GetMenuItemCount(popup); ++i) {
            MENUITEMINFOA info = {};
            char text[64] = {};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING;
            info.dwTypeData = text;
            info.cch = sizeof(text);
            ::GetMenuItemInfoA(popup, i, TRUE, &info);
            if (info.fType & MFT_SEPARATOR) {
                lines.push_back("-");
                continue;
            }
            std::string line = std::to_string(info.wID) + " " + text;
            // Radio marks and check marks share the same state bit and differ in the item's type,
            // so both are looked at.
            if (info.fState & MFS_CHECKED) line += (info.fType & MFT_RADIOCHECK) ? " (radio)" : " (check)";
            lines.push_back(line);
        }
        return lines;
    }

    MarketTempFolder folder_;
    CString savedFolder_;
    CExpressionMap formulas_, second_, functions_;
    SharedFormulaObjects shared_;
    HWND main_ = NULL;
    CDlgFormulaMan* cell_ = nullptr;
    CDlgFormulaMan* manager_ = nullptr;
    CFormulaTree* tree_ = nullptr;
};

// A tree of another mode in a window of its own, inside a window that has a parent.
struct HostedTree {
    HostedTree(int mode) : tree("", mode) {
        top = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 300, NULL, NULL, NULL, nullptr);
        host = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 300, top, NULL, NULL, nullptr);
        EXPECT_TRUE(tree.CreateTree(CWnd::FromHandle(host), 100));
    }
    // The tree's window is destroyed while its object is still whole. Destroying the top window
    // afterwards takes the host child with it.
    ~HostedTree() {
        tree.DestroyWindow();
        ::DestroyWindow(top);
    }
    HWND top, host;
    CFormulaTree tree;
};

TEST_F(TreeEditing, TheMenuOverModeAndItemIsTrimmedAsTheTableSays) {
    // A group and a formula in the bin, KDJ marked frequently used.
    HTREEITEM emptyGroup = tree_->FindOrCreateGroup("空组");
    ASSERT_NE(nullptr, emptyGroup);
    // With true the item goes into the bin. Formula and group are both put there because their
    // menus in the bin differ.
    tree_->DeleteItem(emptyGroup, true);
    tree_->DeleteItem(Item("OBV"), true);
    // Marks the formula directly, without the command. The manager tree and the plain copy made
    // below must both show the radio mark for it.
    Formula("KDJ")->AddFlags(1);
    HTREEITEM bin = tree_->FindRoot("回收站");
    HTREEITEM binGroup = FindText(tree_, tree_->GetChildItem(bin), "空组");
    HTREEITEM binFormula = tree_->FindFormulaItem(Formula("OBV"));
    ASSERT_NE(nullptr, binGroup);
    ASSERT_EQ(bin, tree_->GetParentItem(binFormula));

    HostedTree tab(CFormulaTree::ModeFormulaTab);
    tab.tree.CopyFrom(tree_, CFormulaTree::kCopyFromManager, 0);
    // The manager's tree has no combination root, so the copy brings none and the test inserts it
    // by hand.
    HTREEITEM unionRoot = tab.tree.InsertItem("组合条件");
    HTREEITEM condition = tab.tree.InsertItem("条件A", unionRoot);
    HostedTree plain(CFormulaTree::ModePlain);
    plain.tree.CopyFrom(tree_, CFormulaTree::kCopyFromManager, 0);
    HostedTree checks(CFormulaTree::ModeCheckBox);
    checks.tree.CopyFrom(tree_, CFormulaTree::kCopyFromManager, 0);

    using Lines = std::vector<std::string>;
    const Lines open = {"32777 展开", "32778 折叠"};
    // Each case pairs an item with its complete expected menu, so a surplus entry, a missing one
    // and a wrongly placed separator all fail. An empty list means that no menu is shown for the
    // item.
    const struct {
        const char* what;
        CFormulaTree* tree;
        HTREEITEM item;
        Lines menu;
    } cases[] = {
        {"manager root", tree_, tree_->FindRoot(), {"32776 新建公式组", "32777 展开", "32778 折叠"}},
        {"回收站", tree_, bin, open},
        {"standard group", tree_, tree_->FindGroup("均线", tree_->FindRoot()), {"32777 展开", "32778 折叠", "-", "32779 新建公式", "32782 删除公式组"}},
        {"group in the bin", tree_, binGroup, {"32777 展开", "32778 折叠", "-", "32782 删除公式组"}},
        {"standard formula", tree_, Item("KDJ"),
         {"32777 展开", "32778 折叠", "-", "32779 新建公式", "32781 修改公式", "-", "32780 删除公式", "-", "32771 常用指标 (radio)"}},
        {"unmarked formula", tree_, Item("DMI"),
         {"32777 展开", "32778 折叠", "-", "32779 新建公式", "32781 修改公式", "-", "32780 删除公式", "-", "32771 常用指标"}},
        {"formula in the bin", tree_, binFormula, {"32780 删除公式"}},
        {"combination condition", &tab.tree, condition, {"32777 展开", "32778 折叠", "32783 删除组合"}},
        {"formula-tab root", &tab.tree, tab.tree.FindRoot("技术指标"), open},
        {"formula-tab formula", &tab.tree, tab.tree.FindFormulaItem(Formula("KDJ")), {}},
        {"plain", &plain.tree, plain.tree.FindFormulaItem(Formula("KDJ")),
         {"32776 新建公式组", "32777 展开", "32778 折叠", "-", "32779 新建公式", "32781 修改公式", "-", "32780 删除公式",
          "32782 删除公式组", "-", "32771 常用指标 (radio)"}},
        {"check boxes", &checks.tree, checks.tree.FindRoot("技术指标"), {}},
    };
    for (const auto& c : cases) {
        // Stops at an item the setup failed to produce, since a NULL item would be compared
        // against a menu that is not its own.
        ASSERT_NE(nullptr, c.item) << c.what;
        EXPECT_EQ(c.menu, MenuOf(c.tree, c.item)) << c.what;
    }
}

TEST_F(TreeEditing, ARightClickTracksTheMenuAtTheItemAndItsCommandReachesTheTree) {
    HTREEITEM group = tree_->FindGroup("均线", tree_->FindRoot());
    tree_->Expand(group, TVE_EXPAND);
    // TVM_GETITEMRECT expects the item's handle in the first bytes of the rectangle it fills,
    // hence the write through the cast before the message.
    RECT rect = {};
    *reinterpret_cast<HTREEITEM*>(&rect) = group;
    ASSERT_TRUE(::SendMessageA(tree_->GetSafeHwnd(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
    POINT at = {rect.left + 2, rect.top + 2};
    ::ClientToScreen(tree_->GetSafeHwnd(), &at);
    // Moves the selection away from the group, so that finding the group selected later proves the
    // right click did it.
    tree_->SelectItem(tree_->FindRoot());
    int shown = 0;
    // Stands in for the user's choice: the menu is not tracked on screen, and the returned id is
    // run as the chosen command.
    SetVelMenuChooser([&](HMENU menu, UINT flags) -> int {
        ++shown;
        EXPECT_NE(0u, flags & TPM_RIGHTBUTTON);
        // The five are 展开, 折叠, a separator, 新建公式 and 删除公式组, the same menu the table test expects
        // for a standard group.
        EXPECT_EQ(5, ::GetMenuItemCount(menu));
        return CFormulaTree::kCmdCollapse;
    });
    tree_->ShowContextMenu(CPoint(at.x, at.y));
    EXPECT_EQ(1, shown);
    EXPECT_EQ(group, tree_->GetSelectedItem()) << "the item under the pointer is selected";
    EXPECT_EQ(0u, tree_->GetItemState(group, TVIS_EXPANDED) & TVIS_EXPANDED) << "折叠 ran";
    // Below the last item nothing is shown.
    RECT client;
    tree_->GetClientRect(&client);
    POINT empty = {2, client.bottom - 2};
    // Collapsing the root leaves two lines at the top of the tree, so a point two pixels above the
    // bottom edge lies over no item.
    tree_->Expand(tree_->FindRoot(), TVE_COLLAPSE);
    ::ClientToScreen(tree_->GetSafeHwnd(), &empty);
    tree_->ShowContextMenu(CPoint(empty.x, empty.y));
    EXPECT_EQ(1, shown);
}

TEST_F(TreeEditing, AFormulaGoesIntoTheBinWithItsRecordAndFromThereForGood) {
    CExpression* ma = Formula("MA");
    ASSERT_NE(nullptr, ma);
    HTREEITEM item = Item("MA");
    // Kept to show later that the move into the bin carries the record along instead of making a
    // new one.
    const FormulaTreeItem* record = tree_->GetItemRecord(item);
    const std::string label = Text(tree_, item);
    // An embedded tree is refilled after each change.
    HWND host = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, NULL, NULL, NULL, nullptr);
    auto* embedded = EmbeddedTree(manager_->CreateFormulaTree(host, 0, 0));
    ASSERT_NE(nullptr, embedded);
    ASSERT_NE(nullptr, embedded->FindFormulaItem(ma));

    Command(tree_, item, CFormulaTree::kCmdDeleteFormula);
    ASSERT_EQ(1u, g_prompts.size());
    EXPECT_EQ("您真的确定删除公式\"" + label + "\"？(将删除到公式回收站里)", g_prompts[0].text);
    EXPECT_EQ("提示：", g_prompts[0].caption);
    // MB_DEFBUTTON2 puts the default on No, so pressing Enter by reflex deletes nothing.
    EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), g_prompts[0].type);
    HTREEITEM bin = tree_->FindRoot("回收站");
    HTREEITEM inBin = LastChild(tree_, bin);
    EXPECT_EQ(label, Text(tree_, inBin));
    EXPECT_EQ(record, tree_->GetItemRecord(inBin)) << "the same record";
    // The move re-creates the tree item, so the record's link back to it must be renewed. A stale
    // handle here would break every search that goes from a formula to its item.
    EXPECT_EQ(inBin, record->item);
    EXPECT_EQ(ma, Formula("MA")) << "the bin keeps the formula in the map";
    EXPECT_EQ(nullptr, embedded->FindFormulaItem(ma)) << "the embedded tree was refilled";

    // After a restart it still lies in the bin, with its record (the bin's formulas are of type 16).
    Restart();
    bin = tree_->FindRoot("回收站");
    inBin = FindText(tree_, tree_->GetChildItem(bin), label);
    ASSERT_NE(nullptr, inBin);
    record = tree_->GetItemRecord(inBin);
    ASSERT_TRUE(record != nullptr && record->GetFormula() != nullptr);
    ma = record->GetFormula();
    EXPECT_STREQ("MA", ma->GetName());
    // The kind is read from the formula because it changed on the way through the file: looking
    // for MA with kind 1 would miss it.
    EXPECT_EQ(ma, Formula("MA", ma->m_kind));

    g_prompts.clear();
    Command(tree_, inBin, CFormulaTree::kCmdDeleteFormula);
    ASSERT_EQ(1u, g_prompts.size());
    EXPECT_EQ("您真的确定删除公式\"" + label + "\"？(公式回收站里的删除将是永久删除)", g_prompts[0].text);
    // The formula is still readable after its final deletion because the manager keeps the object
    // as retired, which the count of 1 below confirms.
    const int kind = ma->m_kind;
    EXPECT_EQ(nullptr, tree_->FindFormulaItem(ma));
    EXPECT_EQ(nullptr, Formula("MA", kind)) << "deleted for good: out of the map at once";
    EXPECT_EQ(1, manager_->GetRetiredCount()) << "its object stays until the library's end";
    Restart();
    // Both kinds are tried, since the formula was of kind 1 in its group and of kind 16 once it
    // was reloaded from the bin.
    for (int k : {1, 16}) EXPECT_EQ(nullptr, Formula("MA", k)) << "and out of 技术指标.exp";
    EXPECT_TRUE(Children(tree_, tree_->FindRoot("回收站")).empty());
    EXPECT_NE(nullptr, Formula("KDJ"));
    ::DestroyWindow(host);
}

TEST_F(TreeEditing, NoToTheQuestionAndRootsChangeNothing) {
    HTREEITEM item = Item("KDJ");
    // Answering No must leave the very same item in place, which the comparison of handles below
    // shows. A removal followed by a new insertion would give another item.
    g_promptAnswer = IDNO;
    Command(tree_, item, CFormulaTree::kCmdDeleteFormula);
    EXPECT_EQ(1u, g_prompts.size());
    EXPECT_EQ(item, Item("KDJ"));

    g_prompts.clear();
    g_promptAnswer = IDYES;
    for (const char* root : {"技术指标", "回收站"}) {
        for (UINT id : {CFormulaTree::kCmdDeleteFormula, CFormulaTree::kCmdDeleteGroup}) Command(tree_, tree_->FindRoot(root), id);
        // Roots are protected inside DeleteItem too, not just in the commands, so both ways of
        // deleting are called directly here.
        tree_->DeleteItem(tree_->FindRoot(root), false);
        tree_->DeleteItem(tree_->FindRoot(root), true);
        // Shift+Ctrl+Delete.
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        // The high bit 0x80 marks a key as held down in this thread's key table. The message below
        // carries just the Delete key, so the modifiers have to be found there.
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0x80;
        ::SetKeyboardState(keys);
        tree_->SelectItem(tree_->FindRoot(root));
        tree_->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
        // Releases both keys again, or later input in this thread would still look like a
        // Shift+Ctrl combination.
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
        EXPECT_NE(nullptr, tree_->FindRoot(root)) << root;
    }
    EXPECT_TRUE(g_prompts.empty()) << "nothing is even asked";
    EXPECT_EQ(std::vector<std::string>({"技术指标", "回收站"}), Children(tree_, NULL));
}

TEST_F(TreeEditing, ShiftCtrlDeleteRemovesTheSelectionForGoodWithoutTheBin) {
    HTREEITEM item = Item("DMI");
    const std::string label = Text(tree_, item);
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // Sets up the held modifiers as in the roots test. With them, Delete skips the bin and goes
    // straight to the final removal.
    keys[VK_SHIFT] = keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    tree_->SelectItem(item);
    tree_->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    ASSERT_EQ(1u, g_prompts.size());
    // The question has its own wording, without the hint about the bin that the menu command
    // shows.
    EXPECT_EQ("您真的确定删除\"" + label + "\"？(y/n)", g_prompts[0].text);
    EXPECT_EQ("提示：", g_prompts[0].caption);
    EXPECT_EQ(nullptr, Formula("DMI"));
    // The label must not turn up in the bin either: gone from the map alone would also fit a
    // formula that was moved and then lost.
    EXPECT_TRUE(Children(tree_, tree_->FindRoot("回收站")).empty());
}

TEST_F(TreeEditing, ALockedFormulasDeletionCancelledAtItsPasswordChangesNothing) {
    CExpression* kdj = Formula("KDJ");
    // From here on the formula is locked, and both stages of its deletion ask for the password.
    kdj->SetPassword("pw");
    HTREEITEM item = Item("KDJ");
    HTREEITEM parent = tree_->GetParentItem(item);
    {
        DialogAnswer answer("请输入公式密码", [](HWND d) { ::SendMessageA(d, WM_COMMAND, IDCANCEL, 0); });
        Command(tree_, item, CFormulaTree::kCmdDeleteFormula);
        // Proves that the password dialog really opened. Without this count, a command that did
        // nothing at all would pass the checks below.
        EXPECT_EQ(1, g_dialogsSeen);
    }
    EXPECT_EQ(item, Item("KDJ"));
    EXPECT_EQ(parent, tree_->GetParentItem(item));
    // With the password it goes into the bin; from there for good only with it again.
    {
        // Control 1000 is the dialog's input field, filled before OK is sent.
        DialogAnswer answer("请输入公式密码", [](HWND d) {
            ::SetDlgItemTextA(d, 1000, "pw");
            ::SendMessageA(d, WM_COMMAND, IDOK, 0);
        });
        Command(tree_, item, CFormulaTree::kCmdDeleteFormula);
    }
    // Looked up again because the move into the bin re-created the item and the old handle is
    // gone.
    item = Item("KDJ");
    ASSERT_EQ(tree_->FindRoot("回收站"), tree_->GetParentItem(item));
    {
        DialogAnswer answer("请输入公式密码", [](HWND d) { ::SendMessageA(d, WM_COMMAND, IDCANCEL, 0); });
        Command(tree_, item, CFormulaTree::kCmdDeleteFormula);
    }
    EXPECT_EQ(kdj, Formula("KDJ")) << "still in the map";
    EXPECT_EQ(item, Item("KDJ")) << "and in the bin";
}

TEST_F(TreeEditing, AGroupGoesIntoTheBinWithItsFormulasAndForGoodWithThem) {
    HTREEITEM group = tree_->FindGroup("趋势", tree_->FindRoot());
    // Taken before the deletion, to compare names and order with the group that arrives in the
    // bin.
    const std::vector<std::string> members = Children(tree_, group);
    ASSERT_FALSE(members.empty());
    Command(tree_, group, CFormulaTree::kCmdDeleteGroup);
    ASSERT_EQ(1u, g_prompts.size());
    EXPECT_EQ("您真的确定删除公式组\"趋势\"？(将删除到公式回收站里)", g_prompts[0].text);
    HTREEITEM inBin = LastChild(tree_, tree_->FindRoot("回收站"));
    EXPECT_EQ("趋势", Text(tree_, inBin));
    EXPECT_EQ(members, Children(tree_, inBin));
    // The formula's record must point at the new item below the moved group, since Item() finds
    // formulas by way of it.
    EXPECT_EQ(inBin, tree_->GetParentItem(Item("MACD"))) << "records follow their items";
    // The same command on a group that already lies in the bin is final: its formulas leave the
    // map as well.
    Command(tree_, inBin, CFormulaTree::kCmdDeleteGroup);
    EXPECT_EQ(nullptr, Formula("MACD"));
    EXPECT_TRUE(Children(tree_, tree_->FindRoot("回收站")).empty());
}

TEST_F(TreeEditing, ANewGroupIsRefusedWhenAnotherRootHasItButNotWhenOnlyTheBinHasIt) {
    HostedTree plain(CFormulaTree::ModePlain);
    CFormulaTree& tree = plain.tree;
    tree.SetTreeName("技术指标");
    tree.InsertItem("技术指标");
    HTREEITEM second = tree.InsertItem("条件选股");
    tree.InsertItem("回收站");
    tree.SetTreeName("技术指标");
    HTREEITEM first = tree.FindOrCreateGroup("新组");
    ASSERT_NE(nullptr, first);
    std::string preset;
    // Accepts the name the dialog proposes, after noting it. Both attempts below therefore ask for
    // the same 新组, and the difference in outcome comes from where the existing group lies.
    auto pressOk = [&preset](HWND d) {
        char text[64] = {};
        ::GetDlgItemTextA(d, 1000, text, sizeof(text));
        preset = text;
        ::SendMessageA(d, WM_COMMAND, IDOK, 0);
    };
    tree.SelectItem(second);
    {
        DialogAnswer answer("新建公式组", pressOk);
        tree.SendMessage(WM_COMMAND, CFormulaTree::kCmdNewGroup, 0);
    }
    // The proposed name is taken already, so accepting it unchanged leads to the refusal checked
    // next.
    EXPECT_EQ("新组", preset);
    ASSERT_EQ(1u, g_prompts.size());
    EXPECT_EQ("\"新组\"组名已经存在...", g_prompts[0].text);
    EXPECT_TRUE(Children(&tree, second).empty());

    // Puts the existing group into the bin, after which its name no longer blocks a new one.
    tree.DeleteItem(first, true);
    ASSERT_EQ(std::vector<std::string>({"新组"}), Children(&tree, tree.FindRoot("回收站")));
    g_prompts.clear();
    tree.SelectItem(second);
    {
        DialogAnswer answer("新建公式组", pressOk);
        tree.SendMessage(WM_COMMAND, CFormulaTree::kCmdNewGroup, 0);
    }
    EXPECT_TRUE(g_prompts.empty());
    EXPECT_EQ(std::vector<std::string>({"新组"}), Children(&tree, second));
    int image = 0, selected = 0;
    // Checks that the dialog's way of making a group gives it the group picture and a record of
    // the group kind, and not just a bare label.
    tree.GetItemImage(tree.GetChildItem(second), image, selected);
    EXPECT_EQ(2, image);
    const FormulaTreeItem* record = tree.GetItemRecord(tree.GetChildItem(second));
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(FormulaTreeItem::KindGroup, record->kind);
}

TEST_F(TreeEditing, ALabelEditRenamesThroughTheMapOrBringsTheOldLabelBack) {
    HTREEITEM item = Item("MA");
    CExpression* ma = Formula("MA");
    const std::string old = Text(tree_, item);
    // A tree view starts a label edit only while it has the focus.
    tree_->SetFocus();
    // Starts an edit, notes what the box offers, types the text and ends with FALSE, which means
    // keep the text rather than cancel. The tree then decides whether the name is accepted, so the
    // label has to be read again afterwards.
    auto edit = [&](const char* text) {
        HWND box = reinterpret_cast<HWND>(::SendMessageA(tree_->GetSafeHwnd(), TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(item)));
        EXPECT_NE(nullptr, box);
        if (box == NULL) return std::string();
        char preset[64] = {};
        ::GetWindowTextA(box, preset, sizeof(preset));
        ::SetWindowTextA(box, text);
        ::SendMessageA(tree_->GetSafeHwnd(), TVM_ENDEDITLABELNOW, FALSE, 0);
        return std::string(preset);
    };
    EXPECT_EQ("MA", edit("MACD")) << "the box holds the bare name";
    EXPECT_EQ(old, Text(tree_, item)) << "MACD is taken";
    EXPECT_EQ(ma, Formula("MA"));
    edit("  MA2 ");
    // The spaces around the name are trimmed, and the label is rebuilt from the new name, two
    // spaces and the unchanged description.
    EXPECT_EQ("MA2  " + std::string(ma->GetDescription().GetString()), Text(tree_, item));
    // The same object has moved to a new key. A copy under the new name would leave other holders
    // of the pointer with the old formula.
    EXPECT_EQ(ma, Formula("MA2"));
    EXPECT_EQ(nullptr, Formula("MA"));
    // Roots are not edited; groups take the trimmed text.
    EXPECT_EQ(0, ::SendMessageA(tree_->GetSafeHwnd(), TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(tree_->FindRoot())));
    HTREEITEM group = tree_->FindGroup("均线", tree_->FindRoot());
    // Called directly with the typed text, without opening an edit box. Groups have no map entry
    // to rename, so the label is what changes.
    EXPECT_TRUE(tree_->OnEndLabelEdit(group, " 平均 "));
    EXPECT_EQ("平均", Text(tree_, group));
}

TEST_F(TreeEditing, CopyFromFollowsItsFlags) {
    HostedTree target(CFormulaTree::ModePlain);
    CFormulaTree& tree = target.tree;
    // The frequently used indicators, directly under the root, no groups, no bin.
    std::set<std::string> frequent;
    // Builds the expected names from the map itself, so the test does not depend on which
    // indicators the default files mark.
    for (POSITION pos = formulas_.GetStartPosition(); pos != nullptr;) {
        CString key;
        CObject* object = nullptr;
        formulas_.GetNextAssoc(pos, key, object);
        CExpression* formula = static_cast<CValue*>(object)->GetExpression();
        if (formula != nullptr && formula->m_kind == 1 && formula->TestFlags(1)) frequent.insert(formula->GetName().GetString());
    }
    ASSERT_FALSE(frequent.empty());
    tree.CopyFrom(tree_, 0x80001, 0);
    ASSERT_EQ(std::vector<std::string>({"技术指标"}), Children(&tree, NULL));
    std::set<std::string> names;
    for (HTREEITEM item = tree.GetChildItem(tree.GetRootItem()); item != NULL; item = tree.GetNextSiblingItem(item)) {
        const FormulaTreeItem* record = tree.GetItemRecord(item);
        // A group has no formula in its record, so this also shows that the items lie directly
        // under the root.
        ASSERT_TRUE(record != nullptr && record->GetFormula() != nullptr) << Text(&tree, item);
        names.insert(record->GetFormula()->GetName().GetString());
    }
    EXPECT_EQ(frequent, names);

    // 0x20000 clears first; 0x100000 puts the groups at the top level.
    tree.CopyFrom(tree_, CFormulaTree::kCopyClearFirst | CFormulaTree::kCopyNoStandardRoots, 0);
    std::vector<std::string> groups;
    for (HTREEITEM group = tree_->GetChildItem(tree_->FindRoot()); group != NULL; group = tree_->GetNextSiblingItem(group))
        groups.push_back(Text(tree_, group));
    std::vector<std::string> top = Children(&tree, NULL);
    // Both lists are sorted because the order of the groups is not what is being tested.
    std::sort(groups.begin(), groups.end());
    std::sort(top.begin(), top.end());
    EXPECT_EQ(groups, top);

    // A source that is not a manager tree gives nothing with 0x10000.
    HostedTree other(CFormulaTree::ModePlain);
    // Shows that the plain tree has contents of its own. The empty result further down then comes
    // from the refusal and not from an empty source.
    other.tree.CopyFrom(tree_, 0, 0);
    ASSERT_FALSE(Children(&other.tree, NULL).empty());
    HostedTree empty(CFormulaTree::ModePlain);
    empty.tree.CopyFrom(&other.tree, CFormulaTree::kCopyFromManager, 0);
    empty.tree.CopyFrom(&other.tree, CFormulaTree::kCopyClearFirst, 0);
    EXPECT_TRUE(Children(&empty.tree, NULL).empty());
}

TEST_F(TreeEditing, TheFrequentMarkTogglesBoldAndTellsTheQuickListWithTheMapsEntry) {
    HTREEITEM item = Item("KDJ");
    CExpression* kdj = Formula("KDJ");
    CObject* entry = nullptr;
    ASSERT_TRUE(LookupFormula(&formulas_, "KDJ", 1, entry));
    ASSERT_EQ(0u, kdj->TestFlags(1));
    g_quickList.clear();  // the start listed the marked ones
    Command(tree_, item, CFormulaTree::kCmdFrequent);
    EXPECT_NE(0u, kdj->TestFlags(1));
    EXPECT_NE(0u, tree_->GetItemState(item, TVIS_BOLD) & TVIS_BOLD);
    ASSERT_EQ(1u, g_quickList.size());
    // The quick list gets the map's holder, found through the formula's key. Passing the
    // CExpression itself would hand over a different object.
    EXPECT_EQ(entry, g_quickList[0].entry);
    EXPECT_EQ('+', g_quickList[0].command);
    Command(tree_, item, CFormulaTree::kCmdFrequent);
    EXPECT_EQ(0u, kdj->TestFlags(1));
    EXPECT_EQ(0u, tree_->GetItemState(item, TVIS_BOLD) & TVIS_BOLD);
    ASSERT_EQ(2u, g_quickList.size());
    EXPECT_EQ('-', g_quickList[1].command);
    // A formula the map does not hold under its key is not handed over.
    RemoveFormula(&formulas_, "KDJ", 1);
    // The flag toggles once more, but without a map entry there is nothing to pass on, so the
    // count of calls stays at 2.
    Command(tree_, item, CFormulaTree::kCmdFrequent);
    EXPECT_EQ(2u, g_quickList.size());
    // Puts the entry back under its key, as the manager's tree still shows the formula and the map
    // is needed for the cleanup.
    formulas_.SetAt(kdj->GetKey(), entry);
}

struct FakeCondition {
    static int destroyed;
};
int FakeCondition::destroyed = 0;

TEST_F(TreeEditing, DeletingACombinationTakesItOutOfTheMapBeforeTheObjectGoes) {
    // Static because the services are installed by address and have to outlive each call made
    // through them.
    static const ConditionServices services = {
        []() -> void* { return new FakeCondition; },
        [](void* c) {
            ++FakeCondition::destroyed;
            delete static_cast<FakeCondition*>(c);
        },
        nullptr,
        [](const void*) { return CString("条件A"); },
    };
    // Remembered so that the last line can restore them, or later tests would run with the fake
    // ones.
    const ConditionServices* installed = GetConditionServices();
    InstallConditionServices(&services);
    FakeCondition::destroyed = 0;
    // The holder in the map and the tree item below refer to the same condition. Deleting the
    // combination must therefore destroy it once, not once for each reference.
    auto* holder = new CExpValue();
    holder->m_flags = kValueCondition;
    holder->m_pValue = new FakeCondition;
    formulas_.SetAt(MakeFormulaKey("条件A", 17), holder);

    HostedTree tab(CFormulaTree::ModeFormulaTab);
    HTREEITEM unionRoot = tab.tree.InsertItem("组合条件");
    HTREEITEM condition = tab.tree.InsertItem("条件A", unionRoot);
    tab.tree.SetItemData(condition, reinterpret_cast<DWORD_PTR>(holder->m_pValue));
    Command(&tab.tree, condition, CFormulaTree::kCmdDeleteCombination);
    CObject* left = nullptr;
    EXPECT_FALSE(LookupFormula(&formulas_, "条件A", 17, left));
    // Exactly one: 0 would mean that the object leaked, 2 that the map's holder and the item both
    // destroyed it.
    EXPECT_EQ(1, FakeCondition::destroyed);
    EXPECT_TRUE(Children(&tab.tree, unionRoot).empty());

    // One only the item carries goes by itself.
    HTREEITEM other = tab.tree.InsertItem("条件B", unionRoot);
    // No map entry knows this condition, so the item's data is the last reference and the command
    // has to destroy the object itself, raising the count from 1 to 2.
    tab.tree.SetItemData(other, reinterpret_cast<DWORD_PTR>(new FakeCondition));
    Command(&tab.tree, other, CFormulaTree::kCmdDeleteCombination);
    EXPECT_EQ(2, FakeCondition::destroyed);
    InstallConditionServices(installed);
}

}  // namespace

namespace {

// An embedded tree filtered by a flag above 0xFFFFFF keeps only the groups that hold a formula
// that passed, refill after refill.
TEST_F(TreeEditing, AnEmbeddedTreeFilteredByFlagLosesItsEmptyGroups) {
    HWND host = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, NULL, NULL, NULL, nullptr);
    auto* embedded = EmbeddedTree(manager_->CreateFormulaTree(host, 1, 0x1000001));
    ASSERT_NE(nullptr, embedded);
    // Computes the expected groups from the manager's tree at each call, so the same check holds
    // before and after a mark changes. A group counts as soon as one of its formulas has flag 1.
    auto groupsWithFrequent = [this]() {
        std::vector<std::string> groups;
        for (HTREEITEM g = tree_->GetChildItem(tree_->FindRoot()); g != NULL; g = tree_->GetNextSiblingItem(g)) {
            bool any = false;
            for (HTREEITEM f = tree_->GetChildItem(g); f != NULL; f = tree_->GetNextSiblingItem(f)) {
                const FormulaTreeItem* record = tree_->GetItemRecord(f);
                any = any || (record != nullptr && record->GetFormula() != nullptr && record->GetFormula()->TestFlags(1));
            }
            if (any) groups.push_back(Text(tree_, g));
        }
        std::sort(groups.begin(), groups.end());
        return groups;
    };
    auto shown = [embedded]() {
        std::vector<std::string> groups = Children(embedded, embedded->FindRoot("技术指标"));
        std::sort(groups.begin(), groups.end());
        return groups;
    };
    // Without a marked formula both lists would be empty and the comparison below would prove
    // nothing.
    ASSERT_FALSE(groupsWithFrequent().empty());
    EXPECT_EQ(groupsWithFrequent(), shown());
    // 常用指标 on KDJ refills it: its group comes in.
    Command(tree_, Item("KDJ"), CFormulaTree::kCmdFrequent);
    EXPECT_EQ(groupsWithFrequent(), shown());
    EXPECT_NE(nullptr, embedded->FindFormulaItem(Formula("KDJ")));
    ::DestroyWindow(host);
}

}  // namespace

namespace {

// Name and kind must be set before SetAt, as the key is built from them. The holder stays in the
// map and the returned pointer is borrowed.
CValue* NewHolder(CExpressionMap* map, const char* name, const char* description) {
    auto* formula = new CExpression();
    formula->SetName(name);
    formula->SetDescription(description);
    formula->m_kind = 1;
    auto* holder = new CExpValue();
    holder->SetFormula(formula);
    map->SetAt(formula->GetKey(), holder);
    return holder;
}

// What the edit and import dialogs do to the trees.
TEST_F(TreeEditing, TheEditAndImportDialogsOperationsPutFormulasWhereTheySay) {
    // Into a group by name: made under the tree's root, the item re-made there and selected.
    HTREEITEM kdj = Item("KDJ");
    const FormulaTreeItem* record = tree_->GetItemRecord(kdj);
    EXPECT_EQ(1, tree_->MoveFormulaToGroup(kdj, NULL, "我的组", 2));
    HTREEITEM mine = tree_->FindGroup("我的组", tree_->FindRoot());
    ASSERT_NE(nullptr, mine);
    // The move made a new item, so the old handle is dead, while the record checked below is the
    // same one as before.
    kdj = Item("KDJ");
    EXPECT_EQ(mine, tree_->GetParentItem(kdj));
    EXPECT_EQ(kdj, tree_->GetSelectedItem());
    EXPECT_EQ(record, tree_->GetItemRecord(kdj));
    // A move to the group the formula is already in still reports success but leaves the item
    // alone, so its handle stays good.
    EXPECT_EQ(1, tree_->MoveFormulaToGroup(kdj, mine, nullptr, 0)) << "already there";
    EXPECT_EQ(kdj, Item("KDJ"));
    // The formula item keeps its place after this refusal, and the lookups below still find it in
    // 我的组.
    EXPECT_EQ(0, tree_->MoveFormulaToGroup(kdj, Item("MACD"), nullptr, 0)) << "a formula is no group";
    EXPECT_EQ(0, tree_->MoveFormulaToGroup(mine, NULL, "x", 0)) << "a group is no formula";
    // The search ignores case, and for a group it looks among the children.
    EXPECT_EQ(kdj, tree_->FindFormulaItemByName("kdj", mine));
    EXPECT_EQ(kdj, tree_->FindFormulaItemByName("KDJ", kdj)) << "among the formula's siblings";
    EXPECT_EQ(nullptr, tree_->FindFormulaItemByName("MA", mine));

    // A new formula into the selection's group, then its changed description.
    CValue* holder = NewHolder(&formulas_, "NEW1", "新的");
    // The selection is a formula, so the new one goes beside it, into the group of MA.
    tree_->SelectItem(Item("MA"));
    EXPECT_EQ(1, tree_->AddEditedFormula("NEW1", holder));
    HTREEITEM added = tree_->GetSelectedItem();
    EXPECT_EQ("NEW1-新的", Text(tree_, added));
    EXPECT_EQ(tree_->GetParentItem(Item("MA")), tree_->GetParentItem(added));
    holder->GetExpression()->SetDescription("改过");
    // The first search point is a formula and the name is found among its siblings, so that item
    // is relabelled and returned. No second one is made.
    EXPECT_EQ(added, tree_->UpdateEditedFormula("NEW1", 1, added, &formulas_));
    EXPECT_EQ("NEW1-改过", Text(tree_, added));
    EXPECT_EQ(nullptr, tree_->UpdateEditedFormula("NOPE", 1, added, &formulas_));
    // Not yet in the group: inserted there.
    NewHolder(&formulas_, "NEW2", "");
    HTREEITEM second = tree_->UpdateEditedFormula("NEW2", 1, mine, &formulas_);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(mine, tree_->GetParentItem(second));
    // An empty description leaves the bare name, without the hyphen that joins name and
    // description in NEW1-新的.
    EXPECT_EQ("NEW2", Text(tree_, second));

    // Childless groups go, the rest stays.
    tree_->FindOrCreateGroup("空");
    const size_t before = Children(tree_, tree_->FindRoot()).size();
    tree_->PruneEmpty(NULL);
    const std::vector<std::string> after = Children(tree_, tree_->FindRoot());
    // One group fewer: 空 is the single group without children, so a larger drop would mean that
    // groups with formulas were pruned.
    EXPECT_EQ(before - 1, after.size());
    EXPECT_EQ(after.end(), std::find(after.begin(), after.end(), "空"));

    // A built-in function in the edit dialog's tree.
    CObject* function = nullptr;
    ASSERT_TRUE(functions_.Lookup("MA", function));
    HostedTree functions(CFormulaTree::ModePlain);
    HTREEITEM item = functions.tree.AddFunctionItem("函数", "均线类", static_cast<CFunExpresion*>(function));
    ASSERT_NE(nullptr, item);
    // A result of 0 from rfind with start 0 means that the label begins with MA, whatever text
    // follows the name.
    EXPECT_EQ(0u, Text(&functions.tree, item).rfind("MA", 0));
    HTREEITEM group = functions.tree.GetParentItem(item);
    EXPECT_EQ("均线类", Text(&functions.tree, group));
    EXPECT_NE(0u, functions.tree.GetItemState(group, TVIS_BOLD) & TVIS_BOLD);
    EXPECT_EQ("函数", Text(&functions.tree, functions.tree.GetParentItem(group)));
    EXPECT_EQ(item, functions.tree.GetChildItem(group)) << "a second call finds root and group";
    EXPECT_NE(nullptr, functions.tree.AddFunctionItem("函数", "均线类", static_cast<CFunExpresion*>(function)));
    EXPECT_EQ(std::vector<std::string>({"函数"}), Children(&functions.tree, NULL));
}

TEST_F(TreeEditing, AnImportHandsTheCheckedFormulasToTheManagerAndFindsTheSameNames) {
    HostedTree import(CFormulaTree::ModeCheckBox);
    // The import tree works on a map of its own, so a formula can carry a name that also exists in
    // the shared map until the import decides about it.
    CExpressionMap own;
    import.tree.SetOwnMap(&own);
    HTREEITEM kdj = import.tree.AddFormulaItem("技术指标", 1, "导入组", NewHolder(&own, "KDJ", "同名"));
    HTREEITEM fresh = import.tree.AddFormulaItem("技术指标", 1, "导入组", NewHolder(&own, "IMP1", "新公式"));
    ASSERT_NE(nullptr, kdj);
    ASSERT_NE(nullptr, fresh);
    // KDJ does clash, but with 0x8 alone unchecked formulas are left out. The next call, with
    // 0x18, counts them too and finds it.
    EXPECT_EQ(0, import.tree.FindSameName(0x8)) << "nothing checked";
    EXPECT_EQ(8, import.tree.FindSameName(0x18)) << "KDJ exists in the shared map";
    // The search also selects the clashing item, so the user sees which formula is meant.
    EXPECT_EQ(kdj, import.tree.GetSelectedItem());
    import.tree.SetCheck(fresh, CFormulaTree::CheckOn);
    // IMP1 has no namesake in the shared map, and KDJ is still unchecked.
    EXPECT_EQ(0, import.tree.FindSameName(0x8)) << "only IMP1 is checked";

    import.tree.ImportInto(manager_, 0, false);
    CExpression* imported = Formula("IMP1");
    ASSERT_NE(nullptr, imported) << "the checked formula reached the map";
    HTREEITEM item = tree_->FindFormulaItem(imported);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ("导入组", Text(tree_, tree_->GetParentItem(item)));
    EXPECT_EQ(nullptr, tree_->FindGroup("技术指标", tree_->FindRoot())) << "the root's node makes no group";
    // The import leaves entries behind in this map, so the test has to empty it before the map
    // goes out of scope.
    EXPECT_NE(own.GetCount(), 0);
    DestroyMap(&own, false);
}

}  // namespace

namespace {

// An edit dialog whose source view refuses every deletion: the trees' requests reach it.
int g_viewRequests = 0;
LRESULT CALLBACK RefusingView(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == CFormulaTree::kDeletionRequestMessage) {
        ++g_viewRequests;
        // For the deletion request 2 means refusal: the tree keeps the formula, as the test at the
        // end checks.
        return 2;
    }
    return ::DefWindowProcA(w, m, wp, lp);
}
// One window plays both the dialog and its source view. The other members do nothing or return
// null, as the deletion request needs none of them.
class EditWithView : public FormulaEditWindow {
public:
    EditWithView() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &RefusingView;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "RefusingSourceView";
        ::RegisterClassA(&wc);
        view_ = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, wc.hInstance, nullptr);
    }
    ~EditWithView() override { ::DestroyWindow(view_); }
    HWND GetDialogWindow() const override { return view_; }
    void SetNewFormulaWord(int) override {}
    void SetCaptionType(int, const char*) override {}
    void SetFormulaType(int) override {}
    void ShowEditor(int) override {}
    CComboBox* GetGroupCombo() override { return nullptr; }
    void UpdateControls() override {}
    void Clean() override {}
    HWND GetSourceView() const override { return view_; }

private:
    HWND view_;
};
FormulaEditWindow* MakeEditWithView(CDlgFormulaMan*) { return new EditWithView(); }

}  // namespace

TEST_F(TreeEditing, TheEditDialogsSourceViewAnswersTheDeletionRequestOnceItExists) {
    // The maker must be installed before the edit dialog is first asked for, since GetEditDialog
    // on the next line creates it through this function.
    SetManagerDialogMakers({&MakeEditWithView, nullptr, nullptr});
    ASSERT_NE(nullptr, manager_->GetEditDialog());
    // Reset after the dialog exists, so the count below covers the one deletion alone.
    g_viewRequests = 0;
    HTREEITEM item = Item("MA");
    Command(tree_, item, CFormulaTree::kCmdDeleteFormula);
    EXPECT_EQ(1, g_viewRequests);
    EXPECT_EQ(item, Item("MA")) << "the view refused";
    // Takes the maker out again, so that managers in later tests do not get this refusing dialog.
    ClearManagerDialogMakers();
}
