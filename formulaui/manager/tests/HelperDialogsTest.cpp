// The formula editor's helper dialogs over real windows: the compile result band against a
// rich edit, the disabled periods, and the function dialog inserting into a recording view.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#include <string>
#include <vector>
#include "formula/engine/CompileError.h"
#include "formula/engine/CompileErrors.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formulaui/manager/DlgCompileResult.h"
#include "formulaui/manager/DlgDisabledPeriods.h"
#include "formulaui/manager/DlgFunctionManage.h"
#include "formulaui/manager/FormulaPrompt.h"
#include "formulaui/manager/FunctionInsertRecord.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

// Drives the helper dialogs with the window messages a user's clicks would cause and reads back
// list rows, icons, selections and visibility. Host gives a case its parent window; the fixtures
// derived from it create their dialog after Host::SetUp and destroy it before Host::TearDown. What
// a dialog would show or send elsewhere is recorded: prompts in g_prompts through a replaced
// handler, inserted texts in a vector inside a child window. The test bodies send a command and
// compare the recordings at once, without pumping messages.
std::string ItemText(CListCtrl& list, int row) {
    char text[512] = {};
    // LVM_GETITEMTEXTA takes the row in wParam, so the item needs just the column, the buffer and
    // its size. A text that does not fit comes back cut to 511 bytes and its terminator.
    LVITEMA item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(list.m_hWnd, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

// Here the row goes into the item itself. A query that fails leaves the zeroed iImage, which reads
// like icon 0, so the callers check the number of rows first.
int ItemImage(CListCtrl& list, int row) {
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    ::SendMessageA(list.m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
}

class Host : public ::testing::Test {
protected:
    void SetUp() override {
        // Visible from the start, because IsWindowVisible answers false for a child whose parent
        // is hidden.
        ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "editor", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, NULL, NULL));
    }
    // Must run after the derived fixtures have destroyed their windows, since destroying a parent
    // takes its child windows along.
    void TearDown() override { host_.DestroyWindow(); }
    CWnd host_;
};

class CompileResult : public Host {
protected:
    void SetUp() override {
        Host::SetUp();
        ::LoadLibraryA("riched20.dll");
        // The rich edit class is registered by riched20.dll while it loads, so the library has to
        // be in before this call, which would otherwise fail. The first line of the text has 17
        // characters, so the positions 2-5 and 10-14 used below both lie before the line break.
        ASSERT_TRUE(view_.CreateEx(0, RICHEDIT_CLASSA, "MA1:=MA(CLOSE,5);\r\nXX+YY;", WS_CHILD | WS_VISIBLE | ES_MULTILINE,
                                   CRect(0, 0, 300, 100), &host_, 1000));
        // The constructor already creates the window, which is why the handle can be checked right
        // after it.
        result_ = new CDlgCompileResult(&host_, &view_);
        ASSERT_NE(nullptr, result_->GetSafeHwnd());
    }
    void TearDown() override {
        // The band was given the view and the host, so it goes first and the host last.
        // DestroyWindow leaves the C++ object alive here, so it is deleted by hand.
        result_->DestroyWindow();
        delete result_;
        view_.DestroyWindow();
        Host::TearDown();
    }
    // cpMin is the first selected character and cpMax the one after the last; with nothing
    // selected both are the caret position.
    CHARRANGE Selection() {
        CHARRANGE range{};
        ::SendMessageA(view_.m_hWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        return range;
    }
    CWnd view_;
    CDlgCompileResult* result_ = nullptr;
};

TEST_F(CompileResult, LinesOfRecordsAndOfAPassAndOnlyTheFirstSelects) {
    EXPECT_EQ(result_->m_hWnd, GetCompileErrorWindow()) << "the engine's error window";
    // The text holds a line break that FormatResultLine must drop: "MA(\r\nC" appears as MA(C in
    // the expected line, and the positions 2 and 5 close it as 2-5.
    CompileError first(-1005, 2, 5, "MA(\r\nC", nullptr);
    CompileError second(-1006, 10, 14, nullptr, nullptr);
    CompileError nowhere(-1007, -1, -1, "X", nullptr);
    // Looked up instead of written out, so the case checks how the line is put together and not
    // the wording of the message.
    const std::string message5 = static_cast<const char*>(GetCompileErrorText(-1005));
    EXPECT_EQ("错误号:-1005;错误信息:MA(C (" + message5 + ")错误行列:2-5",
              std::string(CDlgCompileResult::FormatResultLine(&first)));
    // A null record stands for a compile without errors.
    EXPECT_EQ("公式编译（测试）通过!", std::string(CDlgCompileResult::FormatResultLine(nullptr)));

    ::SendMessageA(view_.m_hWnd, EM_SETSEL, 0, 0);
    result_->AddResultLine(&first);
    EXPECT_EQ(2, Selection().cpMin);
    EXPECT_EQ(5, Selection().cpMax);
    result_->AddResultLine(&second);
    EXPECT_EQ(2, Selection().cpMin) << "later lines leave the selection";
    ASSERT_EQ(2, result_->GetList().GetItemCount());
    // Icon 0 marks an error row; the row of a pass further down has icon 1.
    EXPECT_EQ(0, ItemImage(result_->GetList(), 1));

    // Emptying the list makes the next record the first one again. Without it, nowhere would be a
    // later line, which leaves the selection alone anyway, and the check of its -1 positions would
    // prove nothing.
    result_->Clear();
    ::SendMessageA(view_.m_hWnd, EM_SETSEL, 0, 0);
    result_->AddResultLine(&nowhere);
    EXPECT_EQ(0, Selection().cpMax) << "no position, nothing selected";
    result_->Clear();
    result_->AddResultLine(nullptr);
    ASSERT_EQ(1, result_->GetList().GetItemCount());
    EXPECT_EQ("公式编译（测试）通过!", ItemText(result_->GetList(), 0));
    EXPECT_EQ(1, ItemImage(result_->GetList(), 0));
}

TEST_F(CompileResult, TheEnginesErrorsArriveButAForeignMessageIsNotRead) {
    // The engine's errors are kept outside the fixture, so they are cleared before and after the
    // case.
    ClearCompileErrors();
    ReportCompileError(-1005, 0, 3, "MA(");
    // No message is pumped between the report and this check, so the error has to reach the window
    // within the call.
    ASSERT_EQ(1, result_->GetList().GetItemCount());
    EXPECT_EQ(3, Selection().cpMax);
    // The record is complete and readable, so nothing in its content gives a reason to refuse it.
    // A row count that stays at 1 shows that the sender check turned the message away.
    CompileError record(-1006, 4, 6, "X", nullptr);
    ::SendMessageA(result_->m_hWnd, kCompileErrorMessage, 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(1, result_->GetList().GetItemCount()) << "a plain send names no sender of this process";
    ClearCompileErrors();
}

// Global because the handler is a plain function pointer without a context argument. It outlives a
// case, so SetUp empties it.
std::vector<std::pair<std::string, std::string>> g_prompts;
// Copies both texts and answers at once, where a real message box would stop the test until
// someone closed it.
int RecordPrompt(HWND, const char* text, const char* caption, UINT) {
    g_prompts.push_back({text, caption});
    return IDOK;
}

class DisabledPeriods : public Host {
protected:
    void SetUp() override {
        Host::SetUp();
        g_prompts.clear();
        // Installed before the dialog is constructed, so that a prompt from its very first step
        // would be recorded too.
        SetFormulaPromptHandler(&RecordPrompt);
        periods_ = new CDlgDisabledPeriods(&host_);
        ASSERT_NE(nullptr, periods_->GetSafeHwnd());
    }
    void TearDown() override {
        // The handler belongs to the process and not to the fixture, so it has to be taken out
        // again.
        SetFormulaPromptHandler(nullptr);
        periods_->DestroyWindow();
        delete periods_;
        Host::TearDown();
    }
    // Flips a box as a click would. CheckDlgButton changes the mark without notifying the dialog,
    // so BN_CLICKED is sent by hand, and after the change, so that a handler reading the box finds
    // its new state.
    void Tick(UINT box) {
        ::CheckDlgButton(periods_->m_hWnd, box, ::IsDlgButtonChecked(periods_->m_hWnd, box) ? BST_UNCHECKED : BST_CHECKED);
        ::SendMessageA(periods_->m_hWnd, WM_COMMAND, MAKEWPARAM(box, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(periods_->m_hWnd, box)));
    }
    std::vector<std::string> ComboItems() {
        std::vector<std::string> items;
        CComboBox& combo = periods_->GetCombo();
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            items.push_back(static_cast<const char*>(text));
        }
        return items;
    }
    CDlgDisabledPeriods* periods_ = nullptr;
};

TEST_F(DisabledPeriods, TickingTheDefaultRemovesItAndConfirmAsks) {
    EXPECT_EQ(64, periods_->GetDefaultPeriod()) << "日线 at the start";
    EXPECT_EQ(10u, ComboItems().size());
    // Box 1458 belongs to 日线, the default at the start. Its tick must take the item out of the ten
    // and also drop the choice, so the default goes from 64 to 0 and not to a neighbouring period.
    Tick(1458);
    const std::vector<std::string> items = ComboItems();
    EXPECT_EQ(9u, items.size());
    for (const std::string& item : items) EXPECT_NE("日线", item);
    EXPECT_EQ(0, periods_->GetDefaultPeriod()) << "no period stays chosen";
    // Shown explicitly, so that the visibility checks below tell a refused OK, which leaves the
    // dialog open, from an accepted one, which hides it.
    periods_->ShowWindow(SW_SHOW);
    ::SendMessageA(periods_->m_hWnd, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(1u, g_prompts.size());
    EXPECT_EQ("请选择默认周期，谢谢！", g_prompts[0].first);
    EXPECT_EQ("禁用周期", g_prompts[0].second);
    EXPECT_TRUE(::IsWindowVisible(periods_->m_hWnd)) << "the dialog stays";
    // The search starts at -1, which means from the first item. With a period chosen, the second
    // OK asks nothing and the prompt count stays at 1.
    periods_->GetCombo().SetCurSel(periods_->GetCombo().FindStringExact(-1, "周线"));
    ::SendMessageA(periods_->m_hWnd, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(1u, g_prompts.size());
    EXPECT_FALSE(::IsWindowVisible(periods_->m_hWnd));
}

TEST_F(DisabledPeriods, MaskAndDefaultOfTicks) {
    // The mask adds one bit for a ticked box: 1452 gives 1, 1453 gives 2 and so on, so ticking
    // 1452 and 1461 gives 1 | 512 = 513. The period is the value of the chosen item and is
    // independent of the mask.
    const struct { std::vector<UINT> ticks; const char* chosen; uint16_t mask; uint16_t period; } cases[] = {
        {{}, "日线", 0, 64},
        {{1452, 1461}, "月线", 1 | 512, 256},
        {{1453, 1454, 1455, 1456, 1457}, "分笔成交", 2 | 4 | 8 | 16 | 32, 1},
        {{1459}, "多日线", 128, 512},
    };
    for (const auto& c : cases) {
        // Tick flips the present state, so the boxes must be cleared between cases; a box left
        // ticked would be unticked by the next case or add its bit to the mask.
        periods_->Reset();
        for (UINT box : c.ticks) Tick(box);
        // Chosen after the ticks, because a tick rebuilds the list.
        periods_->GetCombo().SetCurSel(periods_->GetCombo().FindStringExact(-1, c.chosen));
        EXPECT_EQ(c.mask, periods_->GetDisabledMask()) << c.chosen;
        EXPECT_EQ(c.period, periods_->GetDefaultPeriod()) << c.chosen;
    }
    // The kept choice survives a rebuild.
    periods_->Reset();
    // The reverse of the loop: the choice is made first and the tick then removes a different
    // period, so 周线 has to be found again in the rebuilt list and gives 128.
    periods_->GetCombo().SetCurSel(periods_->GetCombo().FindStringExact(-1, "周线"));
    Tick(1452);
    EXPECT_EQ(128, periods_->GetDefaultPeriod());
}

class InsertRecorder : public CWnd {
public:
    std::vector<std::pair<int, std::string>> inserted;
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // lParam is a pointer, so the sender is checked before it is turned into a record.
        if (message == kInsertTextMessage && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            const auto* record = reinterpret_cast<const FunctionInsertRecord*>(lParam);
            // The text is copied because the record belongs to the sender of the message.
            inserted.push_back({record->caret, static_cast<const char*>(*record->text)});
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class FunctionManage : public Host {
protected:
    void SetUp() override {
        Host::SetUp();
        RegisterBuiltinFunctions(&functions_);
        CObject* ma = nullptr;
        ASSERT_TRUE(functions_.Lookup("MA", ma));
        ma_ = static_cast<CFunExpresion*>(ma);
        // The function holds its description through an owning pointer, so the old string is freed
        // before a new one takes its place.
        delete ma_->m_pDescription;
        ma_->m_pDescription = new CString("简单移动平均");
        // An entry with id 65535 counts as not implemented. The dialog must leave it out, and the
        // count in the group test skips that id too.
        functions_.SetAt("NOTHERE", new CFunExpresion(65535, "NOTHERE", 1, nullptr));
        ASSERT_TRUE(view_.CreateEx(0, AfxRegisterWndClass(0), "view", WS_CHILD, CRect(0, 0, 10, 10), &host_, 1));
        // The dialog gets the address of dialog_ as its holder and sets it to null when it is
        // closed.
        dialog_ = new CDlgFunctionManage(&host_, &functions_, nullptr, &dialog_, &view_);
        ASSERT_NE(nullptr, dialog_->GetSafeHwnd());
    }
    void TearDown() override {
        // The case that closes the dialog finds dialog_ already null here and has nothing left to
        // destroy.
        if (dialog_ != nullptr) dialog_->DestroyWindow();
        view_.DestroyWindow();
        // After the dialog, whose rows keep pointers to these functions as item data.
        DestroyMap(&functions_, false);
        Host::TearDown();
    }
    // Finds a function by the pointer stored as the row's item data, not by its text; -1 means it
    // is not listed.
    int RowOf(CFunExpresion* function) {
        CReportListCtrl& list = dialog_->GetFunctions();
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemData(row) == reinterpret_cast<DWORD_PTR>(function)) return row;
        return -1;
    }
    CExpressionMap functions_;
    CFunExpresion* ma_ = nullptr;
    InsertRecorder view_;
    CDlgFunctionManage* dialog_ = nullptr;
};

TEST_F(FunctionManage, GroupsAndTheListOfAllImplementedFunctions) {
    CReportListCtrl& groups = dialog_->GetGroups();
    ASSERT_EQ(12, groups.GetItemCount());
    EXPECT_EQ("所有函数", ItemText(groups, 0));
    EXPECT_EQ("绘图函数", ItemText(groups, 11));
    // Counted from the map, so the case holds when built-in functions are added or removed.
    int implemented = 0;
    for (int i = 0; i < functions_.GetOrderCount(); ++i)
        implemented += static_cast<CFunExpresion*>(functions_.GetOrderAt(i))->m_id != 65535;
    CReportListCtrl& list = dialog_->GetFunctions();
    EXPECT_EQ(implemented, list.GetItemCount());
    const int row = RowOf(ma_);
    ASSERT_GE(row, 0);
    EXPECT_EQ("MA-简单移动平均", ItemText(list, row));
    for (int r = 0; r < list.GetItemCount(); ++r) EXPECT_NE("NOTHERE", ItemText(list, r));

    // Choosing a group lists its functions only.
    ListView_SetItemState(groups.m_hWnd, ma_->m_category, LVIS_SELECTED, LVIS_SELECTED);
    // m_category serves as the row number in the group list, where row 0 stands for all functions.
    // Selecting the row notifies the dialog during the call, so the function list is already the
    // new one.
    ASSERT_GT(list.GetItemCount(), 0);
    // Strictly fewer rows, since a dialog that ignored the choice would still show them all.
    EXPECT_LT(list.GetItemCount(), implemented);
    for (int r = 0; r < list.GetItemCount(); ++r)
        EXPECT_EQ(ma_->m_category, reinterpret_cast<CFunExpresion*>(list.GetItemData(r))->m_category);
    EXPECT_GE(RowOf(ma_), 0);
}

TEST_F(FunctionManage, InsertAndDoubleClickSendTheCallTextToTheView) {
    CReportListCtrl& list = dialog_->GetFunctions();
    const int row = RowOf(ma_);
    ASSERT_GE(row, 0);
    ListView_SetItemState(list.m_hWnd, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    CString expected;
    // GetInsertText yields both the text and the caret position, and the view must receive the
    // same pair.
    const int caret = ma_->GetInsertText(expected);
    ::SendMessageA(dialog_->m_hWnd, WM_COMMAND, CDlgFunctionManage::kInsert, 0);
    ASSERT_EQ(1u, view_.inserted.size());
    EXPECT_EQ(std::string(expected), view_.inserted[0].second);
    EXPECT_EQ(caret, view_.inserted[0].first);
    EXPECT_EQ(0, std::string(expected).rfind("MA(", 0));

    // A double click hands the row's node; a value that is no row of the list is not read.
    ::SendMessageA(dialog_->m_hWnd, WM_USER + 101, 0, static_cast<LPARAM>(list.GetItemData(row)));
    EXPECT_EQ(2u, view_.inserted.size());
    // The address points to a real object, so reading it would not crash. The count staying at 2
    // is what shows that the value was compared with the rows.
    CString bogus("not a node");
    ::SendMessageA(dialog_->m_hWnd, WM_USER + 101, 0, reinterpret_cast<LPARAM>(&bogus));
    EXPECT_EQ(2u, view_.inserted.size());

    // The help text shows the selected function's help.
    delete ma_->m_pHelpText;
    // The row is already selected, and selecting it again would change nothing. It is deselected
    // and selected once more so that the dialog is notified and fetches the new help text.
    ma_->m_pHelpText = new CString("MA(X,N) 求X的N日移动平均");
    ListView_SetItemState(list.m_hWnd, row, 0, LVIS_SELECTED);
    ListView_SetItemState(list.m_hWnd, row, LVIS_SELECTED, LVIS_SELECTED);
    char help[128] = {};
    ::GetDlgItemTextA(dialog_->m_hWnd, CDlgFunctionManage::kHelpEdit, help, sizeof help);
    EXPECT_STREQ("MA(X,N) 求X的N日移动平均", help);

    // 关闭 destroys the dialog and clears the holder.
    ::SendMessageA(dialog_->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(nullptr, dialog_);
}

}  // namespace
