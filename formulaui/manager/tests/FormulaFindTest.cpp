// The formula find dialog over a fixture map: hits of the scope and type mask numbered from 1,
// the keyword history, stopping and closing while the worker runs, and activation.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <set>
#include <string>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/manager/DlgFormulaFind.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaMapReaders.h"
#include "formulaui/manager/FormulaPrompt.h"

namespace {

// Filled by RecordPrompt in the order the dialog prompts. SetUp empties it, so a test can compare
// the whole list with what it expects.
std::vector<std::string> g_prompts;
// Stands in for the message box and returns IDOK at once; a real box would wait for a click that
// nobody gives.
int RecordPrompt(HWND, const char* text, const char*, UINT) {
    g_prompts.push_back(text);
    return IDOK;
}

std::vector<LPARAM> g_chosen;  // "Compile Drag Data" 4098 to the target
// Keeps the lParam of the one command the tests look at, then passes every message on to the
// default handling, so the target otherwise behaves like an ordinary window that can be shown,
// maximised and destroyed.
LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileDragData && wParam == CDlgFormulaFind::kDragChosenFormula) g_chosen.push_back(lParam);
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// Pumps until the condition holds or the bound passes; each wait is for a message.
template <typename Condition>
bool PumpUntil(Condition done, DWORD boundMs = 20000) {
    // The difference is unsigned, so it stays right when the tick count wraps: a start of
    // 0xFFFFFFF0 and a reading of 0x10 give 32 ms.
    const DWORD start = ::GetTickCount();
    // The condition is tested before the time, so one that became true during the last pass still
    // counts as success. With no messages at all it is looked at again about every 100 ms.
    while (!done()) {
        if (::GetTickCount() - start > boundMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG msg;
        // The queue is emptied completely before the next wait. MsgWaitForMultipleObjects wakes
        // for newly arrived input, so a message already seen but left behind would cost up to
        // another 100 ms.
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return true;
}

// The CString is a temporary; its characters are copied into the returned string before it goes
// away.
std::string Text(CListCtrl& list, int row, int column) { return list.GetItemText(row, column).GetString(); }

class FormulaFind : public ::testing::Test {
protected:
    // The prompt recorder and the shared maps have to be in place before a test adds formulas or
    // opens the dialog. The window is created here but the dialog is not, because each test
    // chooses its own mask and fills the map first.
    void SetUp() override {
        g_prompts.clear();
        g_chosen.clear();
        SetFormulaPromptHandler(&RecordPrompt);
        InitSharedObjects();
        // The class stays registered for the whole process. From the second test on RegisterClassA
        // fails because the name exists, and the window is then made from the first registration,
        // which has the same procedure.
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &TargetProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "FormulaFindTarget";
        ::RegisterClassA(&wc);
        // At x 50 and 300 wide the target ends at x 350; the activation test measures the dialog's
        // place from that edge.
        target_ = ::CreateWindowExA(0, wc.lpszClassName, "target", WS_OVERLAPPEDWINDOW, 50, 60, 300, 200, NULL, NULL,
                                    wc.hInstance, nullptr);
        ::ShowWindow(target_, SW_SHOWNORMAL);
    }
    // The dialog goes first, since its search walks the map that ResetSharedObjects clears.
    // IsWindow is needed because a test may have closed the dialog itself while dialog_ still
    // holds the old handle.
    void TearDown() override {
        if (dialog_ != nullptr && ::IsWindow(dialog_)) ::DestroyWindow(dialog_);
        ::DestroyWindow(target_);
        ResetSharedObjects();
        SetFormulaPromptHandler(nullptr);
    }
    // Puts one formula into the manager's map, wrapped in a CExpValue. Name and kind are set
    // before GetKey is asked for the key. Nothing here deletes the formula or its holder; the
    // returned pointer serves to compare identities.
    CExpression* Add(const std::string& name, int kind, const char* description = "") {
        CExpressionMap* map = GetManagerFormulaMap();
        auto* formula = new CExpression(map, GetManagerSecondMap(), GetManagerFunctionMap());
        formula->SetName(name.c_str());
        formula->m_kind = static_cast<uint8_t>(kind);
        formula->SetDescription(description);
        formula->SetSource("X:C;");
        auto* holder = new CExpValue();
        holder->SetFormula(formula);
        map->SetAt(formula->GetKey(), holder);
        return formula;
    }
    // The cast relies on FromHandle returning the object attached to this handle in the current
    // thread's map. For a handle without one it would make a plain temporary CWnd, so the dialog
    // must be opened on the test's own thread.
    CDlgFormulaFind* Open(int mask) {
        dialog_ = CDlgFormulaFind::Open(nullptr, mask, target_);
        return dialog_ != NULL ? static_cast<CDlgFormulaFind*>(CWnd::FromHandle(dialog_)) : nullptr;
    }
    void NameOnly() {
        ::CheckDlgButton(dialog_, CDlgFormulaFind::kScopeAll, BST_UNCHECKED);
        ::CheckDlgButton(dialog_, CDlgFormulaFind::kScopeName, BST_CHECKED);
    }
    // Presses the search button as a user would. SendMessageA returns after the click is handled,
    // so the wait begins with the search already started or refused. True says only that no search
    // is running any more; a refused start gives it too, so callers check the rows themselves.
    bool Search(CDlgFormulaFind* find, const char* keyword) {
        find->GetKeywords().SetWindowText(keyword);
        ::SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(CDlgFormulaFind::kSearch, BN_CLICKED), 0);
        return PumpUntil([&] { return !find->IsSearching(); });
    }
    // Reads at most 63 bytes, enough for the count texts compared here.
    std::string Status() {
        char text[64] = {};
        ::GetDlgItemTextA(dialog_, CDlgFormulaFind::kStatus, text, sizeof(text));
        return text;
    }
    // A map so long that a search is still walking when the test acts.
    void AddMany(int count) {
        // Names run from F0 to F(count - 1), all of kind 1, so the keyword "F" hits every one of
        // them.
        for (int i = 0; i < count; ++i) Add("F" + std::to_string(i), 1);
    }

    HWND target_ = NULL;
    HWND dialog_ = NULL;
};

// Separates the three reasons for a row to be missing. With mask 1 | 4 and keyword "ma", MAC2
// (kind 2) and MAK (kind 8) match by name but fall outside the mask, BIAS has MA only in its
// description, and KDJ matches nowhere. Seven names remain, and the lower-case keyword has to find
// them in upper case.
TEST_F(FormulaFind, NameScopeListsTheFormulasOfTheMaskNumberedFromOne) {
    struct Fixture { const char* name; int kind; const char* description; bool listed; };
    const Fixture fixtures[] = {
        {"MA", 1, "均线", true},       {"MACD", 1, "指数平滑异同", true}, {"EMA", 1, "", true},
        {"KDJ", 1, "随机指标", false}, {"RSI", 1, "", false},           {"SMA", 4, "系统均线", true},
        {"MAXS", 4, "", true},         {"BOLL", 4, "", false},          {"MAC2", 2, "", false},
        {"XMA", 2, "", false},         {"MAK", 8, "", false},           {"WR", 8, "", false},
        {"DMA", 1, "平行线差", true},   {"CCI", 1, "", false},           {"OBV", 1, "", false},
        {"VMA", 4, "", true},          {"TRIX", 1, "", false},          {"BIAS", 1, "MA乖离", false},
        {"CR", 2, "", false},          {"ASI", 8, "", false},
    };
    // A set, because the order in which the map is walked is no part of the rule; only the row
    // numbers have to run in order.
    std::set<std::string> expected;
    for (const Fixture& f : fixtures) {
        Add(f.name, f.kind, f.description);
        if (f.listed) expected.insert(f.name);
    }
    CDlgFormulaFind* find = Open(1 | 4);
    ASSERT_NE(nullptr, find);
    EXPECT_TRUE(::IsWindowVisible(dialog_));
    EXPECT_EQ("０个对象", Status());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog_, CDlgFormulaFind::kSearch)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog_, CDlgFormulaFind::kStop)));
    NameOnly();
    ASSERT_TRUE(Search(find, "ma"));
    EXPECT_EQ(CDlgFormulaFind::kFindName, find->GetScope());
    CListCtrl& list = find->GetList();
    std::set<std::string> names;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        EXPECT_EQ(std::to_string(row + 1), Text(list, row, 0));
        const std::string name = Text(list, row, 1);
        names.insert(name);
        // Looks the row up by its name, so a row that belongs to no fixture fails here instead of
        // being compared with the wrong one.
        const Fixture* f = nullptr;
        for (const Fixture& each : fixtures)
            if (name == each.name) f = &each;
        ASSERT_NE(nullptr, f) << name;
        EXPECT_EQ(f->description, Text(list, row, 2)) << name;
        EXPECT_EQ(f->kind == 1 ? "技术指标" : "交易系统", Text(list, row, 3)) << name;
        // Each row carries its formula as item data; the name must agree with the text shown in
        // the same row.
        auto* formula = reinterpret_cast<CExpression*>(list.GetItemData(row));
        ASSERT_NE(nullptr, formula);
        EXPECT_STREQ(f->name, formula->GetName());
    }
    EXPECT_EQ(expected, names);
    // The status has to give the same count as the rows, here 找到 7 个对象.
    char end[64];
    wsprintfA(end, "找到 %d 个对象", static_cast<int>(expected.size()));
    EXPECT_EQ(end, Status());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog_, CDlgFormulaFind::kSearch)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog_, CDlgFormulaFind::kStop)));
    EXPECT_EQ(0, CDlgFormulaFind::LiveWorkers());
    EXPECT_EQ(0, GetFormulaMapReaderCount());
}

// An entry that already begins with the keyword keeps it out of the history, while a new one goes
// to the top. MACD2 is longer than the entry MACD, so it is added at index 0 and the list grows to
// 2.
TEST_F(FormulaFind, KeywordHistoryAndTheStartRules) {
    Add("MA", 1);
    Add("MACD2", 1);
    CDlgFormulaFind* find = Open(0xFFFF);
    ASSERT_NE(nullptr, find);
    CComboBox& keywords = find->GetKeywords();
    keywords.AddString("MACD");
    ASSERT_TRUE(Search(find, "MA"));
    EXPECT_EQ(1, keywords.GetCount()) << "MA begins the entry MACD: not added";
    ASSERT_TRUE(Search(find, "MACD2"));
    ASSERT_EQ(2, keywords.GetCount());
    CString top;
    keywords.GetLBText(0, top);
    EXPECT_STREQ("MACD2", top);

    // Each refused start must leave exactly one prompt: first the empty keyword, then a keyword
    // with no scope ticked. Comparing the whole list also proves that the two earlier searches
    // prompted nothing.
    find->GetKeywords().SetWindowText("");
    EXPECT_FALSE(find->StartSearch());
    find->GetKeywords().SetWindowText("MA");
    ::CheckDlgButton(dialog_, CDlgFormulaFind::kScopeAll, BST_UNCHECKED);
    EXPECT_FALSE(find->StartSearch());
    EXPECT_EQ((std::vector<std::string>{"请输入要查找的关键字，谢谢！", "请选择搜索范围，谢谢！"}), g_prompts);
    EXPECT_FALSE(find->IsSearching());
}

TEST_F(FormulaFind, StopEndsWithTheRowsSoFar) {
    AddMany(20000);
    CDlgFormulaFind* find = Open(0xFFFF);
    ASSERT_NE(nullptr, find);
    NameOnly();
    find->GetKeywords().SetWindowText("F");
    ASSERT_TRUE(find->StartSearch());
    EXPECT_FALSE(find->StartSearch()) << "one search at a time";
    ::SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(CDlgFormulaFind::kStop, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return !find->IsSearching(); }));
    // How far the worker came depends on timing, and it may even have finished, so the bound
    // includes 20000. What must hold is the agreement: 37 rows need the status 找到 37 个对象.
    const int rows = find->GetList().GetItemCount();
    EXPECT_LE(rows, 20000);
    char end[64];
    wsprintfA(end, "找到 %d 个对象", rows);
    EXPECT_EQ(end, Status());
    EXPECT_EQ(0, CDlgFormulaFind::LiveWorkers());
}

TEST_F(FormulaFind, ClosingOrChangingTheMapDuringASearchLeavesNoWorker) {
    AddMany(20000);
    // Taken as a baseline, so the test checks the change made by its own dialog and not an
    // absolute number.
    const int before = CDlgFormulaFind::LiveDialogs();
    CDlgFormulaFind* find = Open(0xFFFF);
    ASSERT_NE(nullptr, find);
    EXPECT_EQ(before + 1, CDlgFormulaFind::LiveDialogs());
    find->GetKeywords().SetWindowText("F1");
    ASSERT_TRUE(find->StartSearch());
    // A change of the map stops it first; the dialog then shows the end.
    StopFormulaMapReaders();
    // No messages are pumped in between: when StopFormulaMapReaders returns, the search must
    // already be over, because its caller may change the map straight away.
    EXPECT_FALSE(find->IsSearching());
    EXPECT_EQ(0, CDlgFormulaFind::LiveWorkers());
    // Only the beginning of the text is compared, as the number of hits before the stop is not
    // known.
    EXPECT_EQ(0u, Status().find("找到 "));

    // The same dialog must be able to search again after being stopped from outside; the keyword
    // is still in the box.
    ASSERT_TRUE(find->StartSearch());
    ::SendMessageA(dialog_, WM_COMMAND, IDCANCEL, 0);  // 关闭 while it runs
    // From here on find points to a deleted object, so only the window handle and the static
    // counters are used.
    EXPECT_FALSE(::IsWindow(dialog_));
    EXPECT_EQ(before, CDlgFormulaFind::LiveDialogs()) << "the dialog object is gone";
    EXPECT_EQ(0, CDlgFormulaFind::LiveWorkers()) << "and no worker remains";
    EXPECT_EQ(0, GetFormulaMapReaderCount());
    // Notices the worker left in the queue find no window.
    PumpUntil([] { return false; }, 200);
}

TEST_F(FormulaFind, ActivatingARowHandsTheFormulaToTheTargetBesideIt) {
    CExpression* formula = Add("MA", 1);
    CDlgFormulaFind* find = Open(0xFFFF);
    ASSERT_NE(nullptr, find);
    ASSERT_TRUE(Search(find, "MA"));
    ASSERT_EQ(1, find->GetList().GetItemCount());
    // Builds the notification the list would send on a double click and sends it directly, so the
    // test needs neither mouse nor focus. It is handled before SendMessageA returns, and g_chosen
    // can be read at once.
    NMITEMACTIVATE activate = {};
    activate.hdr.hwndFrom = find->GetList().m_hWnd;
    activate.hdr.idFrom = CDlgFormulaFind::kResults;
    activate.hdr.code = LVN_ITEMACTIVATE;
    activate.iItem = 0;
    ::SendMessageA(dialog_, WM_NOTIFY, CDlgFormulaFind::kResults, reinterpret_cast<LPARAM>(&activate));
    ASSERT_EQ(1u, g_chosen.size());
    EXPECT_EQ(reinterpret_cast<LPARAM>(formula), g_chosen[0]);
    RECT target, mine, desktop;
    ::GetWindowRect(target_, &target);
    ::GetWindowRect(dialog_, &mine);
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    // The dialog's left edge goes to the target's right edge unless it would then run off the
    // desktop. With a desktop 1920 wide and a dialog 400 wide, min(350, 1520) gives 350.
    const LONG width = mine.right - mine.left;
    EXPECT_EQ(std::min(target.right, desktop.right - width), mine.left) << "beside the unmaximised target";

    // A maximised target gets the formula and the dialog stays where it is.
    ::ShowWindow(target_, SW_MAXIMIZE);
    ::SetWindowPos(dialog_, NULL, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Called directly this time. The position 10, 20 was set just before, so any move by the
    // activation would show in the two coordinates below.
    find->ActivateRow(0);
    EXPECT_EQ(2u, g_chosen.size());
    ::GetWindowRect(dialog_, &mine);
    EXPECT_EQ(10, mine.left);
    EXPECT_EQ(20, mine.top);
}

}  // namespace
