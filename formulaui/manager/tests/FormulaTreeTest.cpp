// The formula tree as a real window: filling, searching, the reports it sends per mode, the
// check boxes with the password dialog, the own drag loop driven by posted messages and drops.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <memory>
#include <functional>
#include <string>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/Wnd.h"
#include "platform/classlib/WinApp.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/FormulaTreeFile.h"
#include "shared/market/ProgramFolders.h"
#include "platform/classlib/tests/ThreadWindow.h"

namespace {

struct Received {
    HWND to;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string text;  // what lParam pointed at, for the text-carrying codes
};
std::vector<Received> g_received;

// A window that records the tree's reports (only those sent from this process).
class Recorder : public CWnd {
public:
    BOOL Make(CWnd* parent, const RECT& rect, DWORD style = WS_CHILD | WS_VISIBLE) {
        return CreateEx(0, nullptr, "recorder", style, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, parent != nullptr ? parent->GetSafeHwnd() : NULL, NULL);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const bool report = message == WM_USER + 103 || message == WM_USER + 104 || message == g_msgCompileDragData;
        if (report && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            Received r{m_hWnd, message, wParam, lParam, {}};
            if ((message == g_msgCompileDragData && wParam == 4102) || (message == WM_USER + 103 && wParam == 4))
                r.text = reinterpret_cast<const char*>(lParam);
            g_received.push_back(r);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

int g_beeps = 0;
void CountBeep() { ++g_beeps; }

std::string Text(CFormulaTree& tree, HTREEITEM item) { return tree.GetItemText(item).GetString(); }
int Image(CFormulaTree& tree, HTREEITEM item) {
    int image = -1, selected = -1;
    tree.GetItemImage(item, image, selected);
    return image;
}
bool Bold(CFormulaTree& tree, HTREEITEM item) { return tree.GetItemState(item, TVIS_BOLD) & TVIS_BOLD; }
std::vector<std::string> Children(CFormulaTree& tree, HTREEITEM parent) {
    std::vector<std::string> texts;
    for (HTREEITEM c = parent == NULL ? tree.GetRootItem() : tree.GetChildItem(parent); c != NULL; c = tree.GetNextSiblingItem(c))
        texts.push_back(Text(tree, c));
    return texts;
}

// The library's own maps, a top-level host with a recording owner, and helpers to add formulas.
class FormulaTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetFormulaMainWindow(NULL);
        InitSharedObjects();
        map_ = GetManagerFormulaMap();
        ASSERT_NE(nullptr, map_);
        ASSERT_TRUE(host_.Make(nullptr, RECT{0, 0, 400, 500}, WS_POPUP));  // hidden: a shown top-level window costs seconds to go
        ASSERT_TRUE(owner_.Make(&host_, RECT{0, 0, 10, 10}));
        g_received.clear();
        g_beeps = 0;
        CFormulaTree::SetBeepHook(&CountBeep);
    }
    void TearDown() override {
        CFormulaTree::SetBeepHook(nullptr);
        FormulaTreeDropTarget::SetSourceTree(nullptr);
        trees_.clear();
        owner_.DestroyWindow();
        host_.DestroyWindow();
        SetFormulaMainWindow(NULL);
        EmptySharedMaps();
    }
    CExpValue* AddFormula(const char* name, int type, const char* description = "", uint32_t flags = 0) {
        auto* formula = new CExpression(map_, GetManagerSecondMap(), GetManagerFunctionMap());
        formula->SetName(name);
        formula->SetDescription(description);
        formula->m_kind = static_cast<uint8_t>(type);
        formula->AddFlags(flags);
        auto* holder = new CExpValue();
        holder->SetFormula(formula);
        map_->SetAt(formula->GetKey(), holder);
        return holder;
    }
    CFormulaTree& MakeTree(const char* name, int mode, CWnd* parent = nullptr) {
        trees_.push_back(std::make_unique<CFormulaTree>(name, mode, &owner_));
        CFormulaTree& tree = *trees_.back();
        EXPECT_TRUE(tree.CreateTree(parent != nullptr ? parent : &host_, 1001));
        tree.MoveWindow(0, 0, 380, 460);
        tree.ShowWindow(SW_SHOW);
        return tree;
    }
    std::vector<Received> ReceivedBy(HWND window) const {
        std::vector<Received> r;
        for (const Received& each : g_received)
            if (each.to == window) r.push_back(each);
        return r;
    }
    CExpressionMap* map_ = nullptr;
    Recorder host_;
    Recorder owner_;
    std::vector<std::unique_ptr<CFormulaTree>> trees_;
};

TEST_F(FormulaTreeTest, LoadOrBuildWithoutAFileBuildsTheRootOfEveryFormulaOfTheTypeAndAnEmptyBin) {
    AddFormula("MA", 1, "均线", 1);
    AddFormula("VOL", 1);
    AddFormula("KDJ", 2, "别的类型");
    CFormulaTree& tree = MakeTree("", CFormulaTree::ModeManager);
    const char* name = "测试树无文件";
    ::DeleteFileA((std::string(GetFolderPath(kFolderSetting).GetString()) + name + ".exp").c_str());
    tree.LoadOrBuild(map_, name, 1, 0);
    ASSERT_EQ((std::vector<std::string>{name, "回收站"}), Children(tree, NULL));
    HTREEITEM root = tree.GetRootItem();
    EXPECT_EQ(0, Image(tree, root));
    EXPECT_EQ(root, tree.GetSelectedItem());
    EXPECT_EQ((std::vector<std::string>{"1MA-均线", "1VOL"}), Children(tree, root)) << "key and description, sorted";
    HTREEITEM ma = tree.GetChildItem(root);
    EXPECT_EQ(3, Image(tree, ma)) << "flag 1";
    EXPECT_EQ(4, Image(tree, tree.GetNextSiblingItem(ma)));
    EXPECT_TRUE(Children(tree, tree.GetNextSiblingItem(root)).empty());
    EXPECT_EQ(2, tree.GetRecordCount());
    EXPECT_EQ(ma, tree.FindItemOfExpression(static_cast<CValue*>(tree.GetItemRecord(ma)->holder)->GetExpression())->item);
}

TEST_F(FormulaTreeTest, RootKindsAndFindRootTrimAndIgnoreCaseButKindsDoNot) {
    const struct { const char* text; int kind; } kinds[] = {
        {"技术指标", 1}, {"条件选股", 2}, {"交易系统", 4}, {"五彩Ｋ线", 8}, {"五彩K线", 0}, {"回收站", 16},
        {"组合条件", 17}, {" 技术指标", 0}, {"当前<基本面/行情>选股", 0}, {"", 0}};
    for (const auto& k : kinds) EXPECT_EQ(k.kind, CFormulaTree::GetKindOfName(k.text)) << k.text;
    CFormulaTree& tree = MakeTree("My Tree", CFormulaTree::ModeManager);
    HTREEITEM padded = tree.InsertItem("  my tree ");
    HTREEITEM other = tree.InsertItem("当前<基本面/行情>选股");
    tree.InsertItem("组合条件");
    tree.InsertItem("五彩Ｋ线");
    EXPECT_EQ(padded, tree.FindRoot());
    EXPECT_EQ(padded, tree.FindRoot("MY TREE"));
    EXPECT_EQ(other, tree.FindRoot("当前<基本面/行情>选股"));
    EXPECT_EQ(nullptr, tree.FindRoot("五彩K线"));
    int finance = 0, conditions = 0;
    EXPECT_EQ(8, tree.ListRootKinds(&finance, &conditions));
    EXPECT_EQ(18, finance);
    EXPECT_EQ(17, conditions);
}

TEST_F(FormulaTreeTest, AddFormulaItemMakesBoldRootGroupAndFormulaWithItsRecord) {
    CExpValue* ma = AddFormula("MA", 1, "均线", 1);
    CExpValue* bare = AddFormula("BARE", 1);
    CFormulaTree& tree = MakeTree("技术指标", CFormulaTree::ModeManager);
    HTREEITEM item = tree.AddFormulaItem("", 1, "均线", ma);
    HTREEITEM group = tree.GetParentItem(item);
    HTREEITEM root = tree.GetParentItem(group);
    EXPECT_EQ("技术指标", Text(tree, root));
    EXPECT_EQ(27, Image(tree, root));
    EXPECT_TRUE(Bold(tree, root));
    EXPECT_EQ("均线", Text(tree, group));
    EXPECT_EQ(28, Image(tree, group));
    EXPECT_EQ(FormulaTreeItem::KindGroup, tree.GetItemRecord(group)->kind);
    EXPECT_EQ("MA  均线", Text(tree, item));
    EXPECT_EQ(GetFormulaTypeImage(1), Image(tree, item));
    EXPECT_TRUE(Bold(tree, item)) << "flag 1";
    const FormulaTreeItem* record = tree.GetItemRecord(item);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(FormulaTreeItem::KindFormula, record->kind);
    EXPECT_EQ(item, record->item);
    EXPECT_EQ(ma, record->holder);
    HTREEITEM second = tree.AddFormulaItem("技术指标", 1, "均线", bare);
    EXPECT_EQ(group, tree.GetParentItem(second)) << "the group is found again";
    EXPECT_EQ("BARE", Text(tree, second));
    EXPECT_FALSE(Bold(tree, second));
    EXPECT_EQ(group, tree.FindGroup("均线"));
    EXPECT_EQ(group, tree.FindGroup("均线", root));
    EXPECT_EQ(nullptr, tree.FindGroup("均线", tree.InsertItem("回收站")));
    EXPECT_EQ(group, tree.AddFormulaItem("", 1, "均线", nullptr)) << "without holder the group is the answer";
    EXPECT_EQ(1, IsSameFormulaItem(record, tree.GetItemRecord(item)));
    EXPECT_EQ(0, IsSameFormulaItem(record, tree.GetItemRecord(second)));
    EXPECT_EQ(0, IsSameFormulaItem(record, tree.GetItemRecord(group)));
    EXPECT_EQ(0, IsSameFormulaItem(nullptr, record));
}

TEST_F(FormulaTreeTest, InsertNodeTakesTheMapsFormulaThroughBothFilters) {
    AddFormula("MA", 1, "均线", 0x1 | 0x20);
    AddFormula("OWN", 1, "", 0x20);
    CFormulaTree& tree = MakeTree("技术指标", CFormulaTree::ModeFormulaTab);
    HTREEITEM root = tree.InsertItem("技术指标");
    const struct { const char* text; uint8_t kind; int flags; int second; const char* shown; } cases[] = {
        {"MA", 4, 0, 0, "MA-均线"},
        {"MA", 4, 0x1, 0, "MA-均线"},
        {"OWN", 4, 0x1, 0, nullptr},      // the low filter wants flag 1
        {"OWN", 4, 0, 0x20, "OWN"},
        {"OWN", 4, 0x10000 | 0x20, 0x8, nullptr},  // the second filter fails
        {"NONE", 4, 0, 0, nullptr},       // a formula the map lacks
        {"一组", 2, 0, 0, "一组"},         // groups go in without a formula
    };
    for (const auto& c : cases) {
        FormulaTreeNode node;
        node.text = c.text;
        node.kind = c.kind;
        node.type = 1;
        node.image = node.selectedImage = 2;
        HTREEITEM item = tree.InsertNode(root, &node, c.flags, c.second);
        if (c.shown == nullptr) {
            EXPECT_EQ(nullptr, item) << c.text << " " << c.flags;
            continue;
        }
        ASSERT_NE(nullptr, item) << c.text;
        EXPECT_EQ(c.shown, Text(tree, item));
        EXPECT_EQ(c.kind == 4 ? GetFormulaTypeImage(1) : 2, Image(tree, item));
        EXPECT_EQ(c.kind, tree.GetItemRecord(item)->kind);
    }
}

TEST_F(FormulaTreeTest, MergeNodeOfAKnownKeyKeepsTheStoredHolderWithTheNewDefinition) {
    CExpValue* stored = AddFormula("MA", 1, "旧");
    CExpression* bound = stored->GetExpression();
    CFormulaTree& tree = MakeTree("技术指标", CFormulaTree::ModeManager);
    FormulaTreeNode node;
    node.kind = FormulaTreeNode::KindFormula;
    node.type = 1;
    node.holder = new CExpValue();
    auto* formula = new CExpression();
    formula->SetName("MA");
    formula->SetDescription("新");
    formula->m_kind = 1;
    static_cast<CExpValue*>(node.holder)->SetFormula(formula);
    HTREEITEM item = tree.MergeNode(NULL, &node, 0x10000);
    ASSERT_NE(nullptr, item);
    CObject* found = nullptr;
    ASSERT_TRUE(map_->Lookup("1MA", found));
    EXPECT_EQ(stored, found) << "charts keep pointing at the same holder";
    EXPECT_EQ(bound, stored->GetExpression()) << "a chart's formula object stays valid";
    EXPECT_EQ("新", std::string(stored->GetExpression()->GetDescription().GetString()));
    EXPECT_EQ(stored, tree.GetItemRecord(item)->holder);
    EXPECT_EQ(stored, node.holder);

    FormulaTreeNode fresh;
    fresh.kind = FormulaTreeNode::KindFormula;
    fresh.holder = AddFormula("TMP", 1);  // stands for a holder a file gave
    map_->RemoveKey("1TMP");
    tree.MergeNode(NULL, &fresh, 0);
    EXPECT_TRUE(map_->Lookup("1TMP", found));
    EXPECT_EQ(fresh.holder, found) << "a new key stores the node's holder";
    FormulaTreeNode leaf;
    leaf.kind = FormulaTreeNode::KindFormula;
    EXPECT_EQ(nullptr, tree.MergeNode(NULL, &leaf, 0)) << "a formula node without holder";
}

// --- reports per mode ---

TEST_F(FormulaTreeTest, SelectionReportsGoWhereTheModeSays) {
    CExpValue* ma = AddFormula("MA", 1);
    Recorder dialog, middle;
    ASSERT_TRUE(dialog.Make(&host_, RECT{0, 0, 390, 490}));
    ASSERT_TRUE(middle.Make(&dialog, RECT{0, 0, 390, 490}));
    struct Case { int mode; CWnd* parent; };
    for (const Case& c : {Case{CFormulaTree::ModeManager, &host_}, Case{CFormulaTree::ModeFormulaTab, &middle}}) {
        g_received.clear();
        CFormulaTree& tree = MakeTree("技术指标", c.mode, c.parent);
        HTREEITEM item = tree.AddFormulaItem("", 1, "均线", ma);
        HTREEITEM group = tree.GetParentItem(item);
        HTREEITEM root = tree.GetParentItem(group);
        HTREEITEM unionRoot = tree.InsertItem("组合条件");
        HTREEITEM condition = tree.InsertItem("条件一", unionRoot);
        tree.SetItemData(condition, 0x5150);  // a condition's address stands here in a formula tab
        HTREEITEM outside = tree.AddFormulaItem("别的根", 1, "", ma);
        g_received.clear();
        for (HTREEITEM each : {item, group, root, condition, outside}) tree.SelectItem(each);
        const HWND receiver = c.mode == CFormulaTree::ModeManager ? owner_.GetSafeHwnd() : dialog.GetSafeHwnd();
        const std::vector<Received> got = ReceivedBy(receiver);
        ASSERT_EQ(5u, got.size()) << c.mode;
        const LPARAM formula = reinterpret_cast<LPARAM>(ma->GetExpression());
        const LPARAM groupRecord = reinterpret_cast<LPARAM>(tree.GetItemRecord(group));
        std::vector<std::pair<WPARAM, LPARAM>> wanted;
        if (c.mode == CFormulaTree::ModeManager)
            wanted = {{0, formula}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};  // outside the standard roots: 0
        else
            wanted = {{0x800000, formula}, {7, groupRecord}, {7, 0}, {0x8000000, 0x5150}, {0x800000, formula}};
        for (size_t i = 0; i < wanted.size(); ++i) {
            EXPECT_EQ(WM_USER + 104u, got[i].message);
            EXPECT_EQ(wanted[i].first, got[i].wParam) << c.mode << " " << i;
            EXPECT_EQ(wanted[i].second, got[i].lParam) << c.mode << " " << i;
        }
        EXPECT_EQ(item, tree.SelectExpression(ma->GetExpression())->item);
        EXPECT_EQ(item, tree.GetSelectedItem());
    }
}

TEST_F(FormulaTreeTest, ActivationAndTheDragCodeFourThousandNinetyEight) {
    CExpValue* ma = AddFormula("MA", 1);
    Recorder main;
    ASSERT_TRUE(main.Make(nullptr, RECT{500, 0, 600, 100}, WS_POPUP | WS_VISIBLE));
    SetFormulaMainWindow(main.GetSafeHwnd());
    CFormulaTree& manager = MakeTree("技术指标", CFormulaTree::ModeManager);
    HTREEITEM item = manager.AddFormulaItem("", 1, "均线", ma);
    manager.SelectItem(item);
    g_received.clear();
    manager.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(1u, ReceivedBy(owner_.GetSafeHwnd()).size());
    EXPECT_EQ(2u, ReceivedBy(owner_.GetSafeHwnd())[0].wParam) << "modify request";

    CFormulaTree& embedded = MakeTree("", CFormulaTree::ModeEmbedded);
    HTREEITEM copy = embedded.AddFormulaItem("技术指标", 1, "均线", ma);
    HTREEITEM group = embedded.GetParentItem(copy);
    embedded.SelectItem(copy);
    g_received.clear();
    embedded.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    std::vector<Received> got = ReceivedBy(main.GetSafeHwnd());
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(4107u, got[0].wParam);
    EXPECT_EQ(4098u, got[1].wParam);
    EXPECT_EQ(reinterpret_cast<LPARAM>(ma->GetExpression()), got[1].lParam);
    EXPECT_EQ(main.GetSafeHwnd(), ::GetFocus());

    // 4098 to the tree selects the formula's item, from this process only.
    embedded.SelectItem(group);
    ::SendMessageA(embedded.GetSafeHwnd(), g_msgCompileDragData, 4098, reinterpret_cast<LPARAM>(ma->GetExpression()));
    EXPECT_EQ(group, embedded.GetSelectedItem()) << "a plain send is not heard";
    CExpression stranger;
    AfxSendInProcess(embedded.GetSafeHwnd(), g_msgCompileDragData, 4098, reinterpret_cast<LPARAM>(&stranger));
    EXPECT_EQ(group, embedded.GetSelectedItem()) << "a formula no record holds";
    AfxSendInProcess(embedded.GetSafeHwnd(), g_msgCompileDragData, 4098, reinterpret_cast<LPARAM>(ma->GetExpression()));
    EXPECT_EQ(copy, embedded.GetSelectedItem());
    main.DestroyWindow();
}

TEST_F(FormulaTreeTest, OtherKeysGoToTheParentAndTheDropDownHidesOnFocusLoss) {
    CFormulaTree& tree = MakeTree("技术指标", CFormulaTree::ModeManager, &owner_);
    g_received.clear();
    std::vector<UINT> keys;
    struct KeyParent : Recorder {
        std::vector<UINT>* keys = nullptr;
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
            if (m == WM_KEYDOWN) keys->push_back(static_cast<UINT>(w));
            return Recorder::WindowProc(m, w, l);
        }
    } parent;
    parent.keys = &keys;
    ASSERT_TRUE(parent.Make(&host_, RECT{0, 0, 380, 460}));
    tree.SetParent(&parent);
    for (UINT key : {UINT('A'), UINT(VK_DOWN), UINT(VK_F5), UINT(VK_DELETE)}) tree.SendMessage(WM_KEYDOWN, key, 1);
    EXPECT_EQ((std::vector<UINT>{'A', VK_F5}), keys);

    CFormulaTree& dropDown = MakeTree("", CFormulaTree::ModeDropDown, &host_);
    dropDown.ShowWindow(SW_SHOW);
    dropDown.SetFocus();
    ASSERT_TRUE(dropDown.IsWindowVisible());
    host_.SetFocus();
    EXPECT_FALSE(dropDown.IsWindowVisible());
}

// --- check boxes ---

// Answers each password dialog in turn: the entry and OK, or Cancel (null).
std::vector<const char*> g_answers;
std::vector<std::string> g_promptsSeen;
void CALLBACK AnswerPassword(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = FindThreadWindow(nullptr, "请输入公式密码");
    if (dialog == NULL || !::IsWindowVisible(dialog) || g_answers.empty()) return;
    char prompt[64] = {};
    ::GetDlgItemTextA(dialog, 1002, prompt, sizeof(prompt));
    g_promptsSeen.push_back(prompt);
    const char* answer = g_answers.front();
    g_answers.erase(g_answers.begin());
    if (answer == nullptr) {
        ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    ::SetDlgItemTextA(dialog, 1000, answer);
    ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
}

TEST_F(FormulaTreeTest, ToggleCheckAsksOncePerLockedFormulaAndRecomputesTheAncestors) {
    CExpValue* open = AddFormula("OPEN", 1);
    CExpValue* lockedA = AddFormula("LOCKA", 1);
    CExpValue* lockedB = AddFormula("LOCKB", 1);
    lockedA->GetExpression()->SetPassword("aaa");
    lockedB->GetExpression()->SetPassword("bbb");
    // A tree attached to a dialog's control with the check-box style is a check-box tree.
    HWND control = ::CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES | TVS_HASBUTTONS,
                                     0, 0, 380, 460, host_.GetSafeHwnd(), reinterpret_cast<HMENU>(1557), nullptr, nullptr);
    ASSERT_NE(nullptr, control);
    trees_.push_back(std::make_unique<CFormulaTree>("", CFormulaTree::ModePlain));
    CFormulaTree& tree = *trees_.back();
    ASSERT_TRUE(tree.AttachToControl(1557, &host_));
    EXPECT_EQ(CFormulaTree::ModeCheckBox, tree.GetMode());
    HTREEITEM a = tree.AddFormulaItem("技术指标", 1, "组", lockedA);
    HTREEITEM b = tree.AddFormulaItem("技术指标", 1, "组", lockedB);
    HTREEITEM o = tree.AddFormulaItem("技术指标", 1, "组", open);
    HTREEITEM group = tree.GetParentItem(a);
    HTREEITEM root = tree.GetParentItem(group);
    tree.AddFormulaItem("技术指标", 1, "另一组", nullptr);

    g_answers = {"aaa", nullptr};
    g_promptsSeen.clear();
    const UINT_PTR timer = ::SetTimer(NULL, 0, 20, &AnswerPassword);
    tree.ToggleCheck(group);
    ::KillTimer(NULL, timer);
    EXPECT_EQ((std::vector<std::string>{"LOCKA", "LOCKB"}), g_promptsSeen) << "once per locked formula, its name as prompt";
    EXPECT_EQ(CFormulaTree::CheckOn, tree.GetCheck(a));
    EXPECT_EQ(CFormulaTree::CheckNone, tree.GetCheck(b)) << "refused";
    EXPECT_EQ(CFormulaTree::CheckOn, tree.GetCheck(o));
    EXPECT_EQ(CFormulaTree::CheckOn, tree.GetCheck(group)) << "the toggled item is not recomputed";
    EXPECT_EQ(CFormulaTree::CheckPartly, tree.GetCheck(root)) << "one of two groups";

    // What a check-box tree writes: the checked, the partly checked and what holds a checked item.
    std::vector<FormulaTreeNode> nodes;
    tree.CollectItems(nodes);
    std::vector<std::string> texts;
    for (const FormulaTreeNode& n : nodes) texts.push_back(n.text.GetString());
    EXPECT_EQ((std::vector<std::string>{"技术指标", "组", "LOCKA", "OPEN"}), texts);

    g_answers.clear();
    if (tree.GetCheck(group) != CFormulaTree::CheckOn) return;
    tree.ToggleCheck(group);  // unchecking never asks
    EXPECT_TRUE(g_promptsSeen.size() == 2);
    EXPECT_EQ(CFormulaTree::CheckNone, tree.GetCheck(a));
    EXPECT_EQ(CFormulaTree::CheckNone, tree.GetCheck(root));
}

TEST_F(FormulaTreeTest, ACheckBoxTreeRestoresTheSelectionWhenThePasswordIsRefused) {
    CExpValue* open = AddFormula("OPEN", 1);
    CExpValue* locked = AddFormula("LOCK", 1);
    locked->GetExpression()->SetPassword("pw");
    HWND control = ::CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES, 0, 0, 380, 460,
                                     owner_.GetSafeHwnd(), reinterpret_cast<HMENU>(1557), nullptr, nullptr);
    ASSERT_NE(nullptr, control);
    owner_.MoveWindow(0, 0, 390, 490);
    trees_.push_back(std::make_unique<CFormulaTree>(""));
    CFormulaTree& tree = *trees_.back();
    ASSERT_TRUE(tree.AttachToControl(1557, &owner_));
    HTREEITEM o = tree.AddFormulaItem("技术指标", 1, "", open);
    HTREEITEM l = tree.AddFormulaItem("技术指标", 1, "", locked);
    tree.SelectItem(o);
    g_received.clear();
    g_answers = {nullptr, "pw"};
    const UINT_PTR timer = ::SetTimer(NULL, 0, 20, &AnswerPassword);
    tree.SelectItem(l);
    EXPECT_EQ(o, tree.GetSelectedItem());
    EXPECT_TRUE(ReceivedBy(owner_.GetSafeHwnd()).empty());
    tree.SelectItem(l);
    ::KillTimer(NULL, timer);
    EXPECT_EQ(l, tree.GetSelectedItem());
    const std::vector<Received> got = ReceivedBy(owner_.GetSafeHwnd());
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(WM_USER + 103u, got[0].message);
    EXPECT_EQ(reinterpret_cast<LPARAM>(tree.GetItemRecord(l)), got[0].lParam);
}

// --- the own drag ---

// Posts the moves and the release, then runs the loop from the press.
int PostedDrag(CFormulaTree& tree, POINT press, const std::vector<POINT>& moves, POINT release) {
    for (const POINT& at : moves) ::PostMessageA(tree.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ::PostMessageA(tree.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
    POINT screen = press;
    ::ClientToScreen(tree.GetSafeHwnd(), &screen);
    ::SetCursorPos(screen.x, screen.y);
    return tree.TrackDrag(CPoint(screen.x, screen.y));
}

POINT LabelCentre(CFormulaTree& tree, HTREEITEM item) {
    RECT r = {};
    std::memcpy(&r, &item, sizeof(item));
    ::SendMessageA(tree.GetSafeHwnd(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(FormulaTreeTest, TheDragLoopMovesOntoAnotherGroupAndBeepsOtherwise) {
    CExpValue* a = AddFormula("AAA", 1);
    CExpValue* b = AddFormula("BBB", 1);
    CFormulaTree& tree = MakeTree("技术指标", CFormulaTree::ModeManager);
    HTREEITEM itemA = tree.AddFormulaItem("", 1, "G1", a);
    HTREEITEM itemB = tree.AddFormulaItem("", 1, "G1", b);
    HTREEITEM g1 = tree.GetParentItem(itemA);
    HTREEITEM g2 = tree.AddFormulaItem("", 1, "G2", nullptr);
    tree.ExpandBranch(NULL, TVE_EXPAND);
    const POINT away = {LabelCentre(tree, g2).x + 100, LabelCentre(tree, g2).y};

    EXPECT_EQ(CFormulaTree::DragNotStarted, PostedDrag(tree, LabelCentre(tree, g1), {}, LabelCentre(tree, g2)))
        << "a group of a manager tree";
    MSG leftover;
    while (::PeekMessageA(&leftover, tree.GetSafeHwnd(), WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {}

    const struct { const char* what; HTREEITEM onto; } refused[] = {{"its own group", g1}, {"itself", itemA}, {"a formula", itemB}};
    for (const auto& r : refused) {
        g_beeps = 0;
        const POINT target = LabelCentre(tree, r.onto);
        EXPECT_EQ(CFormulaTree::DragRefused, PostedDrag(tree, LabelCentre(tree, itemA), {away, target}, target)) << r.what;
        EXPECT_EQ(1, g_beeps) << r.what;
        EXPECT_EQ(g1, tree.GetParentItem(itemA)) << r.what;
    }
    g_beeps = 0;
    const POINT target = LabelCentre(tree, g2);
    EXPECT_EQ(CFormulaTree::DragMoved, PostedDrag(tree, LabelCentre(tree, itemA), {away, target}, target));
    EXPECT_EQ(0, g_beeps);
    FormulaTreeItem* record = tree.FindItemOfExpression(a->GetExpression());
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(g2, tree.GetParentItem(record->item)) << "moved with its record";
    EXPECT_EQ(record, tree.GetItemRecord(record->item));
    EXPECT_EQ(record->item, tree.GetSelectedItem());
    EXPECT_EQ((std::vector<std::string>{"BBB"}), Children(tree, g1));

    const POINT still = LabelCentre(tree, itemB);
    EXPECT_EQ(CFormulaTree::DragNothing, PostedDrag(tree, still, {}, still)) << "never moved";
}

TEST_F(FormulaTreeTest, ADragReleasedOverAnotherWindowHandsTheFormulaOrItsTextToTheMainWindow) {
    CExpValue* plain = AddFormula("PLAIN", 1);
    CExpValue* guarded = AddFormula("GUARD", 1, "受保护", 0x20000000);
    Recorder main;
    ASSERT_TRUE(main.Make(nullptr, RECT{600, 100, 800, 300}, WS_POPUP | WS_VISIBLE));
    SetFormulaMainWindow(main.GetSafeHwnd());
    CFormulaTree& tree = MakeTree("技术指标", CFormulaTree::ModeManager);
    HTREEITEM p = tree.AddFormulaItem("", 1, "组", plain);
    HTREEITEM g = tree.AddFormulaItem("", 1, "组", guarded);
    tree.ExpandBranch(NULL, TVE_EXPAND);
    EXPECT_NE(nullptr, ::LoadCursorA(AfxGetModuleInstance(), MAKEINTRESOURCEA(28548))) << "the library's drag cursor";
    POINT over = {700, 200};
    ::ScreenToClient(tree.GetSafeHwnd(), &over);
    const struct { HTREEITEM item; WPARAM code; LPARAM formula; const char* text; } cases[] = {
        {p, 4100, reinterpret_cast<LPARAM>(plain->GetExpression()), ""},
        {g, 4102, 0, "GUARD  受保护"},
    };
    for (const auto& c : cases) {
        g_received.clear();
        tree.SetFocus();
        EXPECT_EQ(CFormulaTree::DragOutside, PostedDrag(tree, LabelCentre(tree, c.item), {over}, over));
        const std::vector<Received> got = ReceivedBy(main.GetSafeHwnd());
        ASSERT_EQ(1u, got.size()) << c.code;
        EXPECT_EQ(g_msgCompileDragData, got[0].message);
        EXPECT_EQ(c.code, got[0].wParam);
        if (c.formula != 0) {
            EXPECT_EQ(c.formula, got[0].lParam);
        }
        EXPECT_EQ(c.text, got[0].text);
        EXPECT_EQ(main.GetSafeHwnd(), ::GetFocus());
    }
    main.DestroyWindow();
}

// --- the OLE drop target ---

TEST_F(FormulaTreeTest, AnOleDropMovesOnlyFromATreeOfThisProcessAndByTheRules) {
    CExpValue* a = AddFormula("AAA", 1);
    CFormulaTree& source = MakeTree("技术指标", CFormulaTree::ModeManager);
    HTREEITEM item = source.AddFormulaItem("", 1, "组", a);
    Recorder second;
    ASSERT_TRUE(second.Make(nullptr, RECT{420, 0, 800, 460}, WS_POPUP | WS_VISIBLE));
    CFormulaTree& target = MakeTree("技术指标", CFormulaTree::ModeManager, &second);
    HTREEITEM group = target.AddFormulaItem("", 1, "目标", nullptr);
    target.ExpandBranch(NULL, TVE_EXPAND);
    source.SelectItem(item);
    POINT at = LabelCentre(target, group);
    ::ClientToScreen(target.GetSafeHwnd(), &at);
    IDropTarget& drop = target.GetDropTarget();
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    FormulaTreeDropTarget::SetSourceTree(nullptr);
    ASSERT_EQ(S_OK, drop.Drop(nullptr, 0, POINTL{at.x, at.y}, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect) << "no source known";
    EXPECT_EQ(item, source.FindFormulaItem(a->GetExpression()));

    FormulaTreeDropTarget::SetSourceTree(&source);
    EXPECT_FALSE(target.CanDrop(&source, source.GetParentItem(item), group)) << "a group is no formula";
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(S_OK, drop.Drop(nullptr, MK_SHIFT, POINTL{at.x, at.y}, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_MOVE), effect);
    EXPECT_EQ(nullptr, source.FindFormulaItem(a->GetExpression()));
    HTREEITEM moved = target.FindFormulaItem(a->GetExpression());
    ASSERT_NE(nullptr, moved);
    EXPECT_EQ(group, target.GetParentItem(moved));
    EXPECT_EQ(moved, target.GetDropTarget().GetLastDropItem());
    EXPECT_EQ(0, source.GetRecordCount() - 1) << "only the group's record stays behind";
    EXPECT_FALSE(target.CanDrop(&target, moved, group)) << "already its parent";
    second.DestroyWindow();
}


// --- the tree file ---

std::string SettingFile(const char* tree) { return std::string(GetFolderPath(kFolderSetting).GetString()) + tree + ".exp"; }

std::string ReadAll(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), f)) > 0;) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

TEST_F(FormulaTreeTest, ASavedTreeLoadsBackWithItsGroupsBinAndTheMapsHolders) {
    // A standard root name: a save gives each formula the kind of its root.
    const char* name = "技术指标";
    const std::string path = SettingFile(name);
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(path.c_str());
    CExpValue* ma = AddFormula("MA", 1, "均线", 1);
    CExpValue* old = AddFormula("OLD", 1);
    CExpValue* temporary = AddFormula("TEMP", 1, "", 0x8000);
    CFormulaTree& tree = MakeTree(name, CFormulaTree::ModeManager);
    tree.AddFormulaItem("", 1, "均线", ma);
    tree.AddFormulaItem("", 1, "均线", temporary);
    tree.AddFormulaItem("回收站", 1, "", old);
    EXPECT_EQ(1, tree.SaveToDefaultFile());
    const std::string saved = ReadAll(path);
    ASSERT_GT(saved.size(), 272u);
    EXPECT_EQ(16, old->GetExpression()->m_kind) << "a formula in the bin is stored as type 16";

    CFormulaTree& again = MakeTree("", CFormulaTree::ModeManager);
    again.LoadOrBuild(map_, name, 1, 0);
    ASSERT_EQ((std::vector<std::string>{name, "回收站"}), Children(again, NULL));
    HTREEITEM root = again.GetRootItem();
    ASSERT_EQ((std::vector<std::string>{"均线"}), Children(again, root));
    EXPECT_EQ((std::vector<std::string>{"MA  均线"}), Children(again, again.GetChildItem(root)))
        << "the temporary formula is stored without its formula";
    EXPECT_TRUE(Bold(again, again.GetChildItem(again.GetChildItem(root))));
    EXPECT_EQ((std::vector<std::string>{"OLD"}), Children(again, again.GetNextSiblingItem(root)));
    FormulaTreeItem* record = again.FindItemOfExpression(ma->GetExpression());
    ASSERT_NE(nullptr, record) << "the map's holder keeps its place and takes the definition";
    EXPECT_EQ(ma, record->holder);

    // A read-only file still loads (its groups are not lost to a rebuild from the map).
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    again.LoadOrBuild(map_, name, 1, 0);
    EXPECT_EQ((std::vector<std::string>{"均线"}), Children(again, again.GetRootItem()));
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Loading marked temporary: what was read gets the flag 0x8000.
    map_->RemoveKey("1MA");
    CFormulaTree& third = MakeTree(name, CFormulaTree::ModeManager);
    EXPECT_EQ(1, third.SaveOrLoad(1, path.c_str(), nullptr, CFormulaTree::kLoadTemporary));
    CObject* loaded = nullptr;
    ASSERT_TRUE(map_->Lookup("1MA", loaded));
    EXPECT_NE(ma, loaded);
    EXPECT_NE(0u, static_cast<CValue*>(loaded)->GetExpression()->TestFlags(0x8000));
    map_->SetAt("1MA", ma);  // the first holder back into the map, which frees the loaded one
    ::DeleteFileA(path.c_str());
}

TEST_F(FormulaTreeTest, AnEmptyOrEmbeddedTreeIsNotSavedAndLeavesTheFileAsItWas) {
    const char* name = "测试空树";
    const std::string path = SettingFile(name);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fputs("old bytes", f);
        std::fclose(f);
    }
    CFormulaTree& empty = MakeTree(name, CFormulaTree::ModeManager);
    EXPECT_EQ(0, empty.SaveToDefaultFile());
    CFormulaTree& embedded = MakeTree(name, CFormulaTree::ModeEmbedded);
    embedded.AddFormulaItem("", 1, "组", AddFormula("MA", 1));
    EXPECT_EQ(0, embedded.SaveToDefaultFile());
    EXPECT_EQ("old bytes", ReadAll(path));
    empty.LoadOrBuild(map_, name, 1, 0);
    EXPECT_EQ((std::vector<std::string>{name, "回收站"}), Children(empty, NULL)) << "a damaged file: built from the map";
    ::DeleteFileA(path.c_str());
}


TEST_F(FormulaTreeTest, CopyFromFollowsItsFlags) {
    CExpValue* ma = AddFormula("MA", 1, "均线", 1);
    CExpValue* own = AddFormula("OWN", 1, "", 0x20);
    CFormulaTree& source = MakeTree("技术指标", CFormulaTree::ModeManager);
    source.AddFormulaItem("", 1, "组", ma);
    source.AddFormulaItem("", 1, "组", own);
    source.AddFormulaItem("回收站", 1, "", AddFormula("BIN", 1));
    CFormulaTree& plain = MakeTree("", CFormulaTree::ModePlain);
    const struct { int flags; std::vector<std::string> top; std::vector<std::string> first; } cases[] = {
        {0x10000, {"技术指标"}, {"组"}},
        {0x10000 | 0x80000, {"技术指标"}, {"MA-均线", "OWN"}},          // flat
        {0x10000 | 0x100000, {"组"}, {"MA-均线", "OWN"}},               // no standard roots
        {0x10000 | 0x80000 | 0x20, {"技术指标"}, {"OWN"}},              // the flag filter
        {0x10000 | 0x40000, {"技术指标"}, {"组"}},                      // shared holders, merged
    };
    for (const auto& c : cases) {
        plain.Clear();
        plain.CopyFrom(&source, c.flags, 0);
        EXPECT_EQ(c.top, Children(plain, NULL)) << std::hex << c.flags;
        EXPECT_EQ(c.first, Children(plain, plain.GetRootItem())) << std::hex << c.flags;
    }
    plain.Clear();
    plain.CopyFrom(&plain, 0, 0);
    CFormulaTree& notManager = MakeTree("技术指标", CFormulaTree::ModeFormulaTab);
    notManager.AddFormulaItem("", 1, "组", ma);
    plain.CopyFrom(&notManager, 0x10000, 0);
    EXPECT_EQ(0u, plain.GetCount()) << "only from a manager tree";
    plain.CopyFrom(&source, 0x20000, 0x20);
    EXPECT_EQ((std::vector<std::string>{"OWN"}), Children(plain, plain.GetChildItem(plain.GetRootItem()))) << "second filter";
}


bool Teal(COLORREF* colour) {
    *colour = RGB(0, 128, 128);
    return true;
}

TEST_F(FormulaTreeTest, ATreeMakingItsWindowTakesTheBackgroundOfItsSource) {
    CFormulaTree::SetBackgroundSource(&Teal);
    CFormulaTree& coloured = MakeTree("技术指标", CFormulaTree::ModeManager);
    CFormulaTree::SetBackgroundSource(nullptr);
    CFormulaTree& plain = MakeTree("技术指标", CFormulaTree::ModeManager);
    EXPECT_EQ(RGB(0, 128, 128), static_cast<COLORREF>(::SendMessageA(coloured.GetSafeHwnd(), TVM_GETBKCOLOR, 0, 0)));
    EXPECT_NE(RGB(0, 128, 128), static_cast<COLORREF>(::SendMessageA(plain.GetSafeHwnd(), TVM_GETBKCOLOR, 0, 0)));
}


// Damaged tree files through the tree's load: nothing read past, and the tree holds exactly the
// formulas its nodes gave before the damage.
TEST_F(FormulaTreeTest, DamagedFilesLoadIntoTheTreeWhatWasReadBeforeTheDamage) {
    FormulaNodeList defaults;
    ASSERT_TRUE(BuildDefaultFormulaTree("技术指标", defaults));
    const std::vector<uint8_t> archive = WriteFormulaArchive("技术指标", defaults.Nodes());
    const std::string path = SettingFile("测试损坏树");
    CFormulaTree& tree = MakeTree("测试损坏树", CFormulaTree::ModeManager);
    std::mt19937 random(1390);
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> bytes = archive;
        switch (round % 3) {
        case 0: bytes.resize(random() % (archive.size() + 1)); break;  // cut short
        case 1:                                                        // bytes changed
            for (int n = 1 + static_cast<int>(random() % 8); n > 0 && !bytes.empty(); --n)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            break;
        default:  // a run of random bytes after the header and the first nodes
            for (size_t i = 20 + random() % (bytes.size() - 20), end = std::min(bytes.size(), i + 64); i < end; ++i)
                bytes[i] = static_cast<uint8_t>(random());
            break;
        }
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        FormulaNodeList read;
        const int whole = LoadFormulaTreeFile(path.c_str(), read);
        size_t formulas = 0;
        for (size_t i = 0; i < read.Size(); ++i)
            formulas += read.At(i).holder != nullptr && read.At(i).kind != FormulaTreeNode::KindRoot &&
                        read.At(i).kind != FormulaTreeNode::KindGroup;
        tree.Clear();
        ASSERT_EQ(whole, tree.SaveOrLoad(1, path.c_str())) << round;
        int records = 0;
        std::vector<HTREEITEM> stack;
        for (HTREEITEM r = tree.GetRootItem(); r != NULL; r = tree.GetNextSiblingItem(r)) stack.push_back(r);
        while (!stack.empty()) {
            HTREEITEM item = stack.back();
            stack.pop_back();
            const FormulaTreeItem* record = tree.GetItemRecord(item);
            records += record != nullptr && record->kind == FormulaTreeItem::KindFormula;
            for (HTREEITEM c = tree.GetChildItem(item); c != NULL; c = tree.GetNextSiblingItem(c)) stack.push_back(c);
        }
        ASSERT_EQ(formulas, static_cast<size_t>(records)) << "round " << round;
    }
    ::DeleteFileA(path.c_str());
}

}  // namespace
