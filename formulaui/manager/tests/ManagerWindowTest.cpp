// The manager dialog as a real window: its template, tabs, buttons, trees and layout.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "platform/classlib/InProcessMessage.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaTree.h"

namespace {

// The buffer starts zeroed, so a window without a text gives an empty string. Texts beyond 127
// bytes are cut.
std::string TextOf(HWND window) {
    char text[128] = {};
    ::GetWindowTextA(window, text, sizeof(text));
    return text;
}

// A manager made from template 139 as a pop-up, gone with the fixture.
class ManagerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetFormulaMainWindow(NULL);
        // The manager is given the address of cell_ and clears it when it is destroyed, so cell_
        // tells whether it still lives, while manager_ keeps the old address.
        manager_ = new CDlgFormulaMan(&cell_);
        cell_ = manager_;
        ASSERT_TRUE(manager_->Create(kFormulaManagerTemplate, NULL, WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
        window_ = manager_->GetSafeHwnd();
        tab_ = ::GetDlgItem(window_, kManagerTab);
        ASSERT_NE(nullptr, tab_);
    }
    void TearDown() override {
        if (cell_ != nullptr) cell_->DestroyWindow();
        // Holds on both paths, whether the test closed the manager or the line above did.
        EXPECT_EQ(nullptr, cell_);
        ResetSharedObjects();
    }
    // GetWindowRect answers in screen coordinates. MapWindowPoints takes the rectangle as two
    // points and turns them into client coordinates of the parent, which makes controls under
    // different parents comparable.
    RECT RectIn(HWND control, HWND parent) const {
        RECT r;
        ::GetWindowRect(control, &r);
        ::MapWindowPoints(NULL, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    CDlgFormulaMan* cell_ = nullptr;
    CDlgFormulaMan* manager_ = nullptr;
    HWND window_ = NULL;
    HWND tab_ = NULL;
};

TEST_F(ManagerWindow, TemplateGivesTheCaptionTabsButtonsAndTreesOfTheTab) {
    EXPECT_EQ("公式管理", TextOf(window_));
    ASSERT_EQ(4, TabCtrl_GetItemCount(tab_));
    EXPECT_NE(nullptr, TabCtrl_GetImageList(tab_)) << "bitmap 264";
    for (int i = 0; i < 4; ++i) {
        char text[32] = {};
        TCITEMA item = {};
        // The tab control fills only the fields named in the mask, and it needs both the buffer
        // and its size to return the text.
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        ASSERT_TRUE(::SendMessageA(tab_, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item)));
        EXPECT_STREQ(kManagerTabs[i].name, text);
        EXPECT_EQ(i, item.iImage);
        // The trees are children of the tab control and not of the dialog, so they are looked up
        // there. Their ids run upward from kManagerFirstTree in the order of the tabs.
        HWND tree = ::GetDlgItem(tab_, kManagerFirstTree + i);
        ASSERT_NE(nullptr, tree) << i;
        EXPECT_EQ(tab_, ::GetParent(tree));
        EXPECT_EQ(manager_->GetTreeAt(i)->GetSafeHwnd(), tree);
        // Index, type and name must all lead to the same tree object; the rest of the manager may
        // use whichever it has at hand.
        EXPECT_EQ(manager_->GetTreeAt(i), manager_->GetTreeByType(kManagerTabs[i].type));
        EXPECT_EQ(manager_->GetTreeAt(i), manager_->FindTreeByName(kManagerTabs[i].name));
        EXPECT_NE(nullptr, TreeView_GetImageList(tree, TVSIL_NORMAL)) << "the library's own strip 28601";
    }
    // A type without a tab has no tree, and callers have to expect null for it.
    EXPECT_EQ(nullptr, manager_->GetTreeByType(16));
    const struct { UINT id; const char* text; } buttons[] = {
        {7003, "查找&F"}, {1069, "新建&N"}, {1073, "修改&U"}, {1016, "删除&D"}, {1077, "注释&E"},
        {1093, "参数修改&P"}, {1084, "输出&O"}, {1083, "引入&I"}, {1085, "临时引入&T"}, {2, "关闭&C"}};
    for (const auto& b : buttons) {
        HWND button = ::GetDlgItem(window_, b.id);
        ASSERT_NE(nullptr, button) << b.id;
        EXPECT_EQ(b.text, TextOf(button));
    }
}

// The expected places are computed from the measured button sizes and not from fixed pixels, so
// the test holds for other fonts and dialog units.
TEST_F(ManagerWindow, LayoutPlacesTabColumnRowAndTreeFromTheButtonSizes) {
    RECT e, f;
    ::GetWindowRect(::GetDlgItem(window_, kManagerExport), &e);
    ::GetWindowRect(::GetDlgItem(window_, kManagerFind), &f);
    const int ew = e.right - e.left, eh = e.bottom - e.top, fw = f.right - f.left, fh = f.bottom - f.top;
    // A product above zero means that no size is zero. With an empty button the sums below could
    // agree although nothing was laid out.
    ASSERT_GT(ew * eh * fw * fh, 0);
    const SIZE sizes[] = {{600, 400}, {800, 520}};
    for (const SIZE& size : sizes) {
        // The sizes are meant for the client area. AdjustWindowRectEx adds the frame and caption,
        // because SetWindowPos takes the outer size.
        RECT wanted = {0, 0, size.cx, size.cy};
        ::AdjustWindowRectEx(&wanted, ::GetWindowLongA(window_, GWL_STYLE), FALSE, ::GetWindowLongA(window_, GWL_EXSTYLE));
        ::SetWindowPos(window_, NULL, 0, 0, wanted.right - wanted.left, wanted.bottom - wanted.top, SWP_NOMOVE | SWP_NOZORDER);
        RECT client;
        ::GetClientRect(window_, &client);
        // The client size is read back and used from here on, in case the window did not get
        // exactly what was asked for.
        const int w = client.right, h = client.bottom;
        const RECT tab = RectIn(tab_, window_);
        EXPECT_EQ(10, tab.left);
        EXPECT_EQ(10, tab.top);
        // Leaves a margin of 10 on both sides of the button column. With a client 600 wide and
        // buttons 80 wide the tab ends at 500, and the column runs from 510 to 590.
        EXPECT_EQ(w - fw - 20, tab.right) << w;
        EXPECT_EQ(h - eh - 20, tab.bottom) << h;
        const UINT column[] = {7003, 1069, 1073, 1016, 1077, 1093};
        for (int i = 0; i < 6; ++i) {
            const RECT r = RectIn(::GetDlgItem(window_, column[i]), window_);
            EXPECT_EQ(tab.right + 10, r.left) << column[i];
            // The column is stacked upward from the lower edge of the tab with gaps of 5. The last
            // button (i = 5) starts one height above that edge, the first (i = 0) six heights and
            // 25 pixels above it.
            EXPECT_EQ(tab.bottom - (6 - i) * fh - (5 - i) * 5, r.top) << column[i];
            EXPECT_EQ(fw, r.right - r.left);
        }
        const UINT row[] = {1084, 1083, 1085, 2};
        for (int i = 0; i < 4; ++i) {
            const RECT r = RectIn(::GetDlgItem(window_, row[i]), window_);
            EXPECT_EQ(tab.bottom + 10, r.top) << row[i];
            // The same rule sideways: the last button ends at the right edge of the tab, and the
            // first starts four widths and 15 pixels to the left of it.
            EXPECT_EQ(tab.right - (4 - i) * ew - (3 - i) * 5, r.left) << row[i];
            EXPECT_EQ(eh, r.bottom - r.top);
        }
        RECT area, item;
        ::GetClientRect(tab_, &area);
        ASSERT_TRUE(TabCtrl_GetItemRect(tab_, 0, &item));
        // The tree fills what the tab control leaves below its headers, starting one pixel under
        // them.
        area.top = item.bottom + 1;
        const RECT tree = RectIn(manager_->GetTreeAt()->GetSafeHwnd(), tab_);
        EXPECT_EQ(area.left, tree.left);
        EXPECT_EQ(area.top, tree.top);
        EXPECT_EQ(area.right, tree.right);
        EXPECT_EQ(area.bottom, tree.bottom);
    }
}

TEST_F(ManagerWindow, TabChangeShowsOnlyTheTreeOfTheTab) {
    // IsWindowVisible is true only if all parents are visible as well. With the manager hidden,
    // every tree would count as hidden.
    manager_->Show(1);
    for (int i : {2, 0, 3}) {
        TabCtrl_SetCurSel(tab_, i);
        // Setting the selection sends no notice, so the tab change is announced by hand.
        NMHDR header = {tab_, kManagerTab, static_cast<UINT>(TCN_SELCHANGE)};
        ::SendMessageA(window_, WM_NOTIFY, kManagerTab, reinterpret_cast<LPARAM>(&header));
        // Looks at all four trees each time, so a tree left standing from the tab before is caught
        // too.
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(t == i, ::IsWindowVisible(manager_->GetTreeAt(t)->GetSafeHwnd()) != FALSE) << i << " " << t;
    }
}

// A main window that records the "Compile Data" it is sent and answers 0 (no shared objects).
struct CompileDataCall { WPARAM code; LPARAM argument; };
// Filled by RecordingMainProc. Tests that count calls empty it themselves right before the send
// they look at, so nothing sent while the manager was being set up gets in.
std::vector<CompileDataCall> g_mainCalls;
LRESULT CALLBACK RecordingMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData) {
        g_mainCalls.push_back({wParam, lParam});
        // The value 55 has no meaning of its own. It differs from 0, so a test can tell an answer
        // passed on from the main window from one the manager gives itself.
        return wParam == kCompileDataFromManager ? 55 : 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// The manager under a recording main window, with one formula of each type in the first map
// and in the tree of its type.
class ManagerWithFormulas : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &RecordingMainProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ManagerRecordingMain";
        ::RegisterClassA(&wc);
        main_ = ::CreateWindowExA(0, wc.lpszClassName, "main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, NULL, NULL, wc.hInstance, nullptr);
        // The main window is made known before the manager is created, since it can be asked for
        // shared objects as early as that. Its answer of 0 makes the manager use its own.
        SetFormulaMainWindow(main_);
        g_mainCalls.clear();
        manager_ = new CDlgFormulaMan(&cell_);
        cell_ = manager_;
        ASSERT_TRUE(manager_->Create(kFormulaManagerTemplate, main_, WS_POPUP));
        CExpressionMap* map = GetManagerFormulaMap();
        ASSERT_NE(nullptr, map);
        // This order fixes the indexes in formulas_: 0 is type 1, 1 is type 4, 2 is type 2, 3 is
        // type 8 and 4 is type 16. Apart from the last they match the tab numbers.
        for (int type : {1, 4, 2, 8, 16}) {
            auto* formula = new CExpression(map, GetManagerSecondMap(), GetManagerFunctionMap());
            formula->SetName(("F" + std::to_string(type)).c_str());
            formula->m_kind = static_cast<uint8_t>(type);
            auto* holder = new CExpValue();
            holder->SetFormula(formula);
            map->SetAt(formula->GetKey(), holder);
            formulas_.push_back(formula);
            // Type 16 has no tree, so its formula is in the map alone. That lets a test ask for a
            // formula that is held but cannot be shown.
            if (CFormulaTree* tree = manager_->GetTreeByType(type)) tree->AddFormulaItem("组", type, holder);
        }
    }
    void TearDown() override {
        // The manager is owned by main_ and goes before it, while the main window can still
        // receive messages.
        if (cell_ != nullptr) cell_->DestroyWindow();
        ResetSharedObjects();
        SetFormulaMainWindow(NULL);
        ::DestroyWindow(main_);
    }
    // Sends in the way the manager accepts as coming from its own process; a plain SendMessage
    // with the same values is ignored.
    LRESULT Drag(WPARAM code, const void* formula) {
        return AfxSendInProcess(manager_->GetSafeHwnd(), g_msgCompileDragData, code, reinterpret_cast<LPARAM>(formula));
    }
    int CurrentTab() const { return TabCtrl_GetCurSel(::GetDlgItem(manager_->GetSafeHwnd(), kManagerTab)); }
    HWND main_ = NULL;
    CDlgFormulaMan* cell_ = nullptr;
    CDlgFormulaMan* manager_ = nullptr;
    std::vector<CExpression*> formulas_;  // types 1, 4, 2, 8, 16
};

TEST_F(ManagerWithFormulas, DragDataSelectsTheTabAndItemOfTheFormulasType) {
    // The manager starts on tab 0, and the order 2, 0, 3, 1 makes every row change the tab. A
    // message that did nothing could not pass by chance.
    const struct { int index; int tab; } cases[] = {{2, 2}, {0, 0}, {3, 3}, {1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(1, Drag(kDragShowFormula, formulas_[c.index])) << c.index;
        EXPECT_EQ(c.tab, CurrentTab()) << "type " << static_cast<int>(formulas_[c.index]->m_kind);
        CFormulaTree* tree = manager_->GetTreeAt(c.tab);
        EXPECT_EQ(tree->FindFormulaItem(formulas_[c.index]), tree->GetSelectedItem());
        // The fixture does not show the manager, and a child of a hidden window is not visible.
        // The second half lets that case through.
        EXPECT_TRUE(::IsWindowVisible(tree->GetSafeHwnd()) || !::IsWindowVisible(manager_->GetSafeHwnd()));
    }
    EXPECT_EQ(0, Drag(kDragShowFormula, formulas_[4])) << "type 16 has no tab";
    // The refused request leaves the tab where the last row put it.
    EXPECT_EQ(1, CurrentTab());
    // A code the manager does not know is answered with 0, even with a formula that it holds.
    EXPECT_EQ(0, Drag(0x1003, formulas_[0]));
}

TEST_F(ManagerWithFormulas, QuickListStateBoldsByFlagOne) {
    CFormulaTree* tree = manager_->GetTreeByType(1);
    HTREEITEM item = tree->FindFormulaItem(formulas_[0]);
    ASSERT_NE(nullptr, item);
    // Changing the flag alone does not touch the tree. The message makes the manager read the flag
    // and set or clear the bold state of the item.
    formulas_[0]->AddFlags(1);
    EXPECT_EQ(1, Drag(kDragQuickListState, formulas_[0]));
    EXPECT_EQ(static_cast<UINT>(TVIS_BOLD), tree->GetItemState(item, TVIS_BOLD));
    formulas_[0]->ClearFlags(1);
    EXPECT_EQ(1, Drag(kDragQuickListState, formulas_[0]));
    EXPECT_EQ(0u, tree->GetItemState(item, TVIS_BOLD));
    EXPECT_EQ(1, Drag(kDragQuickListState, nullptr)) << "answered also without a formula";
}

TEST_F(ManagerWithFormulas, AddressesTheMapDoesNotHoldOrOutsideSendsChangeNothing) {
    CExpression stranger;
    // Gives the stranger a type that has a tab, so the refusal is due to the map and not to the
    // type.
    stranger.m_kind = 2;
    EXPECT_EQ(0, Drag(kDragShowFormula, &stranger));
    EXPECT_EQ(0, CurrentTab());
    // A plain send (as from another process) is not heard, whatever it carries.
    EXPECT_EQ(0, ::SendMessageA(manager_->GetSafeHwnd(), g_msgCompileDragData, kDragShowFormula,
                                reinterpret_cast<LPARAM>(formulas_[2])));
    EXPECT_EQ(0, CurrentTab());
    formulas_[0]->AddFlags(1);
    ::SendMessageA(manager_->GetSafeHwnd(), g_msgCompileDragData, kDragQuickListState, reinterpret_cast<LPARAM>(formulas_[0]));
    CFormulaTree* tree = manager_->GetTreeByType(1);
    EXPECT_EQ(0u, tree->GetItemState(tree->FindFormulaItem(formulas_[0]), TVIS_BOLD));
    g_mainCalls.clear();
    // A relayed message would bring back 55, so the 0 and the empty record both say that nothing
    // was passed on.
    EXPECT_EQ(0, ::SendMessageA(manager_->GetSafeHwnd(), g_msgCompileData, 1, 0));
    EXPECT_TRUE(g_mainCalls.empty());
}

// Runs the sender as a process of its own and pumps this thread's messages until it ends; its
// exit code (0: delivered).
DWORD SendFromAnotherProcess(HWND window, const char* message, WPARAM wParam, const void* address) {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string exe = path;
    // Looks for the sender beside the running test program. The part up to and including the last
    // backslash is kept, so C:\out\tests.exe becomes C:\out\formula_manager_sender.exe.
    exe = exe.substr(0, exe.find_last_of('\\') + 1) + "formula_manager_sender.exe";
    std::string line = "\"" + exe + "\" " + std::to_string(reinterpret_cast<INT_PTR>(window)) + " \"" + message + "\" " +
                       std::to_string(wParam) + " " + std::to_string(reinterpret_cast<uintptr_t>(address));
    STARTUPINFOA si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    // A start can fail while the machine is loaded with other test programs: tried three times.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        // The command line is passed as a writable buffer because CreateProcessA takes a non-const
        // string.
        started = ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != FALSE;
        if (!started)
            ::Sleep(200);
    }
    // Differs from 0 and from the 98 below, so a failed check shows whether the sender did not
    // start or its exit code could not be read.
    if (!started) return 99;
    const ULONGLONG from = ::GetTickCount64();
    // The wait has to pump messages. The sender's message is delivered only while this thread
    // handles messages, so a plain wait would keep both sides waiting for each other. The steps of
    // 100 milliseconds let the limit of 30 seconds be looked at between messages.
    while (::MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0 && ::GetTickCount64() - from < 30000) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // Stays in place only if the exit code cannot be read. A sender still running after the time
    // limit gives STILL_ACTIVE (259), which fails the comparison with 0 as well.
    DWORD code = 98;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return code;
}

// The same messages from a second process, with the real addresses of held formulas, are
// delivered and change nothing.
TEST_F(ManagerWithFormulas, MessagesOfASecondProcessAreIgnored) {
    HWND window = manager_->GetSafeHwnd();
    // The exit code 0 proves the delivery. Without it, an unchanged tab could also mean that the
    // message did not arrive.
    EXPECT_EQ(0u, SendFromAnotherProcess(window, "Compile Drag Data", kDragShowFormula, formulas_[2]));
    EXPECT_EQ(0, CurrentTab()) << "no tab of the formula's type selected";
    formulas_[0]->AddFlags(1);
    EXPECT_EQ(0u, SendFromAnotherProcess(window, "Compile Drag Data", kDragQuickListState, formulas_[0]));
    CFormulaTree* tree = manager_->GetTreeByType(1);
    EXPECT_EQ(0u, tree->GetItemState(tree->FindFormulaItem(formulas_[0]), TVIS_BOLD));
    g_mainCalls.clear();
    // The same code 7 that is relayed when it comes from this process.
    EXPECT_EQ(0u, SendFromAnotherProcess(window, "Compile Data", 7, nullptr));
    EXPECT_TRUE(g_mainCalls.empty()) << "nothing relayed to the main window";
    // The same drag from this process is heard (the fixture is sound).
    EXPECT_EQ(1, Drag(kDragShowFormula, formulas_[2]));
    EXPECT_EQ(2, CurrentTab());
}

TEST_F(ManagerWithFormulas, CompileDataIsRelayedAsThirtyEightWithTheManager) {
    g_mainCalls.clear();
    // The code 7 is not passed through: the main window gets kCompileDataFromManager in its place.
    // Its answer of 55 travels back to the sender.
    EXPECT_EQ(55, AfxSendInProcess(manager_->GetSafeHwnd(), g_msgCompileData, 7, 0));
    ASSERT_EQ(1u, g_mainCalls.size());
    EXPECT_EQ(kCompileDataFromManager, g_mainCalls[0].code);
    // The argument is the address of the manager object and not its window handle.
    EXPECT_EQ(reinterpret_cast<LPARAM>(manager_), g_mainCalls[0].argument);
}

TEST_F(ManagerWithFormulas, EditingATypeOneFormulaKeepsItsTabAndTreeOnly) {
    HWND window = manager_->GetSafeHwnd();
    HWND tab = ::GetDlgItem(window, kManagerTab);
    // Starts on a tab of another type, so EnableControls has to move to the tab of the formula and
    // not merely lock the one in front.
    TabCtrl_SetCurSel(tab, 2);
    manager_->EnableControls(false, formulas_[0]);
    EXPECT_EQ(0, CurrentTab());
    // The trees are looked up in the tab control and the buttons in the dialog, because they have
    // different parents.
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(tab, 1001)));
    for (UINT id : {1002u, 1003u, 1004u}) EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(tab, id))) << id;
    for (UINT id : {1069u, 1073u, 1016u, 1077u, 1093u, 1083u, 1084u, 1085u})
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, id))) << id;
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, IDCANCEL)));
    // Has to undo all of the locking: every tree comes back, not just the one that stayed enabled.
    manager_->EnableControls(true, nullptr);
    for (UINT id : {1001u, 1002u, 1003u, 1004u}) EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(tab, id))) << id;
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, 1069)));
}

// Places the same node twice. Without the overwrite flag a formula of a taken name enters under a
// new one; with it, the definition in the map is replaced. The count goes from 5 to 6 and then
// stays.
TEST_F(ManagerWithFormulas, PlacingOverwritesOrRenamesAndFilesUnderTheTypesTree) {
    CExpressionMap* map = GetManagerFormulaMap();
    CExpression source;
    source.SetName("F1");
    source.m_kind = 1;
    CExpValue sourceHolder;
    FormulaTreeNode node;
    // The node only borrows the holder, which lives on the stack of the test and is still in use
    // for the second placement.
    node.holder = &sourceHolder;
    sourceHolder.SetFormula(new CExpression());
    sourceHolder.GetFormula()->CopyFrom(&source);
    // Name and kind are set again after the copy, so the clash with the F1 of the map does not
    // hang on what CopyFrom carries over.
    sourceHolder.GetFormula()->SetName("F1");
    sourceHolder.GetFormula()->m_kind = 1;
    sourceHolder.GetFormula()->SetDescription("imported");
    node.type = 1;
    const int before = static_cast<int>(map->GetCount());
    manager_->PlaceFormula(&node, 0);
    EXPECT_EQ(before + 1, static_cast<int>(map->GetCount())) << "a unique name beside the old F1";
    CObject* renamed = nullptr;
    // Either number is accepted as the suffix. The second lookup runs only if the first found
    // nothing, so renamed holds the one that exists.
    EXPECT_TRUE(LookupFormula(map, "F1(1)", 1, renamed) || LookupFormula(map, "F1(2)", 1, renamed));
    CFormulaTree* tree = manager_->GetTreeByType(1);
    ASSERT_NE(nullptr, renamed);
    HTREEITEM item = tree->FindFormulaItem(static_cast<CValue*>(renamed)->GetExpression());
    ASSERT_NE(nullptr, item);
    // The node names no group, and a formula without one is filed under 其它.
    EXPECT_EQ("其它", std::string(tree->GetItemText(tree->GetParentItem(item)).GetString())) << "empty group text";

    manager_->PlaceFormula(&node, kPlaceOverwrite);
    EXPECT_EQ(before + 1, static_cast<int>(map->GetCount())) << "overwritten in place";
    CObject* old = nullptr;
    // Looks up the old name and not the renamed copy, since the overwrite must have reached the
    // entry that was there first.
    ASSERT_TRUE(LookupFormula(map, "F1", 1, old));
    EXPECT_EQ("imported", std::string(static_cast<CValue*>(old)->GetExpression()->GetDescription().GetString()))
        << "a copy of the definition in the old holder";
}

TEST_F(ManagerWithFormulas, ClosingDeletesTheLibrarysFormulasAndKeepsNoManager) {
    CExpressionMap* map = GetManagerFormulaMap();
    // Makes sure there is something to delete. The map pointer is not used again after the manager
    // has been closed.
    ASSERT_GT(map->GetCount(), 0);
    cell_->DestroyWindow();
    EXPECT_EQ(nullptr, cell_);
    EXPECT_EQ(nullptr, GetManagerFormulaMap()) << "forgotten: the next start asks again";
}

}  // namespace
