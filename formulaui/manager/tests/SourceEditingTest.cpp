// The source view's completion list, its check-compile-store through a stand-in edit dialog,
// and the insertion and deletion messages of the library's windows.
#include <algorithm>
#include "SourceEditorFixture.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/Value.h"
#include "formulaui/manager/FormulaTree.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/skin/VelMenuTracking.h"
#include "shared/skin/ZqDataTip.h"

namespace {

using Completion = SourceEditorTest;

// A row is a name, a dash and a label, so "DEA-绘图" gives "DEA"; a row without a dash comes back
// whole, since substr takes npos as the rest of the string.
std::string NameOf(const std::string& row) { return row.substr(0, row.find('-')); }

// The letters may stand anywhere in a function's name, so MA has to bring EMA and SMA as well as
// MA itself.
TEST_F(Completion, TypedLettersListTheFunctionsHoldingThemSorted) {
    SetText("");
    Type("MA");
    ASSERT_TRUE(CompletionShown());
    const std::vector<std::string> rows = CompletionRows();
    std::vector<std::string> names;
    for (const std::string& row : rows) {
        names.push_back(NameOf(row));
        EXPECT_NE(std::string::npos, names.back().find("MA")) << row;
    }
    for (const char* expected : {"MA", "EMA", "SMA", "WMA"})
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), expected)) << expected;
    // Whole rows are compared, not the cut names; the dash sorts below letters and digits, so
    // "MA-" comes ahead of a row starting with "MACD".
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    // No function holds the letters: the list goes.
    Type("QQZ");
    EXPECT_FALSE(CompletionShown());
}

// Lower-case "macd." has to find the formula stored as MACD. The rows are compared as one exact
// list, so a missing line, an extra one or another order fails.
TEST_F(Completion, AnIndicatorNameAndAFullStopListItsLines) {
    SetText("");
    Type("macd.");
    ASSERT_TRUE(CompletionShown());
    EXPECT_EQ((std::vector<std::string>{"DEA-绘图", "DIF-绘图", "MACD-绘图"}), CompletionRows());
}

TEST_F(Completion, ChoosingARowPutsItsNameOverTheTypedWordAndEscapeLeavesTheText) {
    SetText("X:");
    // The caret goes behind the colon, so the typed word starts at position 2 and the "X:" ahead
    // of it must survive the replacement.
    view_->GetRichEditCtrl().SetSel(2, 2);
    Type("em");
    ASSERT_TRUE(CompletionShown());
    CFormulaNameListCtrl* list = view_->GetCompletionList();
    const std::vector<std::string> rows = CompletionRows();
    // Several functions may hold EM, so the row is found by its whole name and not by a fixed
    // index.
    const auto ema = std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return NameOf(r) == "EMA"; });
    ASSERT_NE(rows.end(), ema);
    const int row = static_cast<int>(ema - rows.begin());
    list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list->SetSelectionMark(row);
    list->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ("X:EMA", Text());
    EXPECT_FALSE(CompletionShown());
    // Two characters of "X:" and three of EMA put the caret at 5, right behind the inserted name.
    EXPECT_EQ(5, view_->GetCaret());

    Type("(c");
    Type("m");
    ASSERT_TRUE(CompletionShown());
    // Taken while the list is still open, so the comparison below shows that Escape neither
    // completes nor removes the typed "cm".
    const std::string before = Text();
    list->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(CompletionShown());
    EXPECT_EQ(before, Text());
}

TEST_F(Completion, TheCompletionCommandOnNoWordListsEveryFunction) {
    SetText("X:1+");
    const long end = view_->GetRichEditCtrl().GetTextLength();
    view_->GetRichEditCtrl().SetSel(end, end);
    view_->SendMessage(WM_COMMAND, kCmdCompletion, 0);
    ASSERT_TRUE(CompletionShown());
    // The expected count comes from the function map itself, leaving out entries without
    // kValueFunction, so registering another function needs no change here.
    int functions = 0;
    for (int i = 0; i < functions_.GetOrderCount(); ++i)
        if (static_cast<CValue*>(functions_.GetOrderAt(i))->TestFlags(kValueFunction)) ++functions;
    EXPECT_EQ(functions, static_cast<int>(CompletionRows().size()));
}

using Store = SourceEditorTest;

// The first four cases are refused for the name and say so in a box; the last two have a free name
// and are refused for the source, without a box.
TEST_F(Store, RefusalsLeaveTheMapAsItWas) {
    TestEditDialog dialog(host_.GetSafeHwnd());
    ASSERT_NE(static_cast<HWND>(NULL), dialog.window);
    // "macd" clashes with the stored MACD, so case does not matter and the prompt shows the
    // upper-case form. MACD with KDJ opened is a rename onto another formula's name, refused in
    // the same way.
    struct Case {
        const char* name;
        int mode;
        const char* opened;
        const char* source;
        const char* prompt;  // null: no message box
    } cases[] = {
        {"", kOpenNew, "", "X:MA(C,5);", "请输入名称！"},
        {"   ", kOpenNew, "", "X:MA(C,5);", "请输入名称！"},
        {"macd", kOpenNew, "", "X:MA(C,5);", "公式 \"MACD\" 已经存在，请改名保存"},
        {"MACD", kOpenExisting, "KDJ", "X:MA(C,5);", "公式 \"MACD\" 已经存在，请改名保存"},
        {"NEWF", kOpenNew, "", "X:NOSUCHFUNC(C,5);", nullptr},
        {"NEWF", kOpenNew, "", "", nullptr},
    };
    CExpression* kdj = Formula("KDJ");
    ASSERT_NE(nullptr, kdj);
    // The pointer shows that the entry was not replaced, the source that the object was not
    // changed in place.
    const CString kdjSource = kdj->GetSource();
    for (const Case& c : cases) {
        g_editorPrompts.clear();
        g_resultMessages.clear();
        dialog.mode = c.mode;
        dialog.opened = c.opened;
        dialog.resultsShown = 0;
        dialog.SetName(c.name);
        view_->m_colouring = 1;
        view_->SetWindowText(c.source);
        view_->m_colouring = 0;
        EXPECT_EQ(nullptr, view_->CompileAndStore(&dialog, nullptr)) << c.name << c.source;
        if (c.prompt != nullptr) {
            ASSERT_EQ(1u, g_editorPrompts.size()) << c.name;
            EXPECT_EQ(c.prompt, g_editorPrompts[0].text);
            EXPECT_EQ("提示", g_editorPrompts[0].caption);
        } else {
            EXPECT_TRUE(g_editorPrompts.empty()) << c.source;
        }
        EXPECT_EQ(nullptr, Formula("NEWF"));
        EXPECT_EQ(kdj, Formula("KDJ"));
        EXPECT_EQ(kdjSource, kdj->GetSource());
        // This list is not cleared inside the loop, so the check covers all the cases run so far.
        EXPECT_TRUE(g_mainMessages.empty());
    }
    // The taken name is selected for the user to change it.
    dialog.mode = kOpenNew;
    dialog.SetName("MACD");
    view_->SetWindowText("X:1;");
    view_->CompileAndStore(&dialog, nullptr);
    DWORD from = 0, to = 0;
    ::SendDlgItemMessageA(dialog.window, kEditName, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    // All four characters of MACD are selected, from 0 up to 4.
    EXPECT_EQ(0u, from);
    EXPECT_EQ(4u, to);
    // A source with errors lists them and shows the results.
    g_resultMessages.clear();
    dialog.SetName("NEWF");
    // Back to zero, so that the 1 expected below belongs to this store alone.
    dialog.resultsShown = 0;
    view_->SetWindowText("X:NOSUCHFUNC(C,5);");
    EXPECT_EQ(nullptr, view_->CompileAndStore(&dialog, nullptr));
    ASSERT_FALSE(g_resultMessages.empty());
    EXPECT_NE(0, g_resultMessages[0].lParam) << "an error record";
    EXPECT_EQ(1, dialog.resultsShown);
}

TEST_F(Store, ANewFormulaIsStoredWithItsFlagsAndAnnounced) {
    TestEditDialog dialog(host_.GetSafeHwnd());
    // Place 0 gives 16 + 8 + 0x20 = 0x38, and place 1 goes without the 8. Of the flag word
    // 0x01000077 just the top byte stays: 0x01000000 + 0x38 = 0x01000038, with the low 0x77
    // dropped.
    struct Case {
        const char* name;
        int place;
        uint32_t flagWord;
        uint32_t flags;
    } cases[] = {{"newmain", 0, 0, 16 + 8 + 0x20}, {"NEWSUB", 1, 0, 16 + 0x20}, {"NEWTOP", 0, 0x01000077, 0x01000038}};
    for (const Case& c : cases) {
        g_mainMessages.clear();
        g_resultMessages.clear();
        // A successful store turns the mode to kOpenExisting, so each case sets it back to be
        // stored as new.
        dialog.mode = kOpenNew;
        dialog.place = c.place;
        dialog.flagWord = c.flagWord;
        dialog.SetName(c.name);
        ::SetDlgItemTextA(dialog.window, kEditDescription, "描述");
        dialog.notes = "用法";
        view_->SetWindowText("X:MA(C,5);\rY:X+1;");
        CExpression* stored = view_->CompileAndStore(&dialog, nullptr);
        ASSERT_NE(nullptr, stored) << c.name;
        // The name may be typed in lower case: "newmain" has to be found, and reported as opened,
        // as NEWMAIN.
        CString upper = c.name;
        upper.MakeUpper();
        EXPECT_EQ(stored, Formula(upper));
        EXPECT_EQ(c.flags, stored->GetFlags()) << c.name;
        EXPECT_EQ(1, stored->m_kind);
        EXPECT_EQ(CString("描述"), stored->GetDescription());
        EXPECT_EQ(CString("用法"), stored->GetNotes());
        EXPECT_FALSE(stored->IsPasswordProtected()) << "the password field is disabled";
        ASSERT_EQ(1u, g_mainMessages.size());
        EXPECT_EQ(0u, g_mainMessages[0].wParam);
        EXPECT_EQ(reinterpret_cast<LPARAM>(stored), g_mainMessages[0].lParam);
        ASSERT_FALSE(g_resultMessages.empty());
        // A pass ends the result records with lParam 0, where an error record carries a non-zero
        // one.
        EXPECT_EQ(0, g_resultMessages.back().lParam) << "the pass line";
        EXPECT_EQ(kOpenExisting, dialog.mode);
        EXPECT_EQ(upper, dialog.opened);
    }
    // With the password field enabled the formula is locked.
    dialog.mode = kOpenNew;
    dialog.SetName("LOCKED");
    ::EnableWindow(::GetDlgItem(dialog.window, kEditPassword), TRUE);
    ::SetDlgItemTextA(dialog.window, kEditPassword, "pw");
    CExpression* locked = view_->CompileAndStore(&dialog, nullptr);
    ASSERT_NE(nullptr, locked);
    EXPECT_TRUE(locked->CheckPassword("pw"));
}

// Storing over an opened formula changes the object in place. The pointer taken before the store
// must still be the map's entry afterwards, with the new source, flags, parameters and compiled
// body; a replacement object would leave its holders with the old formula.
TEST_F(Store, AnEditedFormulaKeepsItsObjectSoAChartHoldingItSeesTheNewBody) {
    TestEditDialog dialog(host_.GetSafeHwnd());
    CFormulaParamGrid grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 100), &host_, kParamGridId));
    grid.SetupParamGrid(kParamGridRows);
    dialog.grid = &grid;
    CExpression* held = Formula("MACD");  // what a chart of the main program holds
    // Bit 0 is set on the object here and in the dialog's flag word below, to show that neither
    // survives the store.
    held->AddFlags(0x1);
    grid.FillParams(held->GetParamMap(), FALSE);
    // Row 3 is M's and column 4 its value: the 7 written here is read back from the parameter map
    // after the store.
    grid.SetItemText(3, 4, "7");
    dialog.mode = kOpenExisting;
    dialog.opened = "MACD";
    dialog.flagWord = 0x02000001;
    dialog.SetName("MACD");
    view_->SetWindowText("DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\rDEA:EMA(DIF,M);");
    CExpression* stored = view_->CompileAndStore(&dialog, nullptr);
    ASSERT_EQ(held, stored);
    EXPECT_EQ(held, Formula("MACD"));
    EXPECT_NE(-1, held->GetSource().Find("DEA:EMA(DIF,M);"));
    // The typed source has no COLORSTICK, so finding it would mean that other text was still in
    // the body.
    EXPECT_EQ(-1, held->GetSource().Find("COLORSTICK"));
    // 0x02000001 gives its top byte, 0x02000000, and 16 + 8 = 0x18 joins it. The 0x20 that the new
    // formulas above get is absent here.
    EXPECT_EQ(0x02000018u, held->GetFlags()) << "only the top byte of the old word survives";
    EXPECT_TRUE(held->HasCompiledBody());
    CObject* m = nullptr;
    ASSERT_TRUE(held->GetParamMap()->Lookup("M", m));
    EXPECT_EQ(7.0, static_cast<CValue*>(m)->GetNumber(nullptr));
    ASSERT_EQ(1u, g_mainMessages.size());
    EXPECT_EQ(reinterpret_cast<LPARAM>(held), g_mainMessages[0].lParam);
    // Renamed: the same object under the new name only.
    dialog.SetName("MACD2");
    CExpression* renamed = view_->CompileAndStore(&dialog, nullptr);
    EXPECT_EQ(held, renamed);
    EXPECT_EQ(nullptr, Formula("MACD"));
    EXPECT_EQ(held, Formula("MACD2"));
}

TEST_F(Store, AStoreDuringABackgroundCalculationIsRefused) {
    TestEditDialog dialog(host_.GetSafeHwnd());
    // True from the gate stands for a calculation in progress. TearDown unsets the gate, so later
    // tests are not held back by it.
    SetSharedCompileGate([] { return true; });
    dialog.SetName("NEWG");
    view_->SetWindowText("X:MA(C,5);");
    CExpression* macd = Formula("MACD");
    EXPECT_EQ(nullptr, view_->CompileAndStore(&dialog, nullptr));
    ASSERT_EQ(1u, g_editorPrompts.size());
    EXPECT_EQ("提示", g_editorPrompts[0].caption);
    EXPECT_EQ(nullptr, Formula("NEWG"));
    // Overwriting an opened formula is refused like storing a new one, and MACD must not take over
    // the typed text.
    dialog.mode = kOpenExisting;
    dialog.opened = "MACD";
    dialog.SetName("MACD");
    EXPECT_EQ(nullptr, view_->CompileAndStore(&dialog, nullptr));
    EXPECT_EQ(-1, macd->GetSource().Find("X:MA(C,5);"));
    EXPECT_TRUE(g_mainMessages.empty());
}

using Insertion = SourceEditorTest;

// The view acts on this message when it comes through AfxSendInProcess; a plain SendMessage is
// ignored, as a test below shows. The record must be writable, because the view writes to it.
LRESULT SendInsert(CWnd* view, WPARAM kind, void* record) {
    return AfxSendInProcess(view->GetSafeHwnd(), kInsertTextMessage, kind, reinterpret_cast<LPARAM>(record));
}

TEST_F(Insertion, AFormulaBodyLandsAtTheEndAndItsParametersJoinTheGrid) {
    TestEditDialog dialog(host_.GetSafeHwnd());
    CFormulaParamGrid grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 100), &host_, kParamGridId));
    grid.SetupParamGrid(kParamGridRows);
    // Row 1 is taken by N, so the inserted parameters have to go into rows 2 to 4 without
    // overwriting it.
    grid.SetItemText(1, 1, "N");
    dialog.grid = &grid;
    // The message carries no dialog, so the view reaches the grid through the remembered one.
    SetRememberedEditDialog(&dialog);
    SetText("X:1;\rY:2;");
    // The caret stands at the start, to show that the body goes to the end regardless of it.
    view_->GetRichEditCtrl().SetSel(0, 0);
    InsertFormulaRecord record = {0, Formula("MACD")};
    SendInsert(view_, kInsertFormulaBody, &record);
    // The view clears the formula in the record, so a record that is sent again needs it set
    // again.
    EXPECT_EQ(nullptr, record.formula);
    const std::string text = Text();
    EXPECT_EQ(0u, text.find("X:1;\rY:2;\r\r{ 插入MACD公式体开始 }\r\r DIF:"));
    const std::string tail = "\r\r{ 插入MACD公式体结束 }\r";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(tail, text.substr(text.size() - tail.size()));
    EXPECT_EQ(CString("N"), grid.GetItemText(1, 1));
    EXPECT_EQ(CString("SHORT"), grid.GetItemText(2, 1));
    EXPECT_EQ(CString("M"), grid.GetItemText(4, 1));
    // A text goes over the selection with the caret at its offset.
    view_->GetRichEditCtrl().SetSel(0, 1);
    CString call = "MA( , )";
    // The selected "X" is replaced and the caret goes to 0 + 3, right behind the opening bracket.
    InsertTextRecord insert = {3, &call};
    SendInsert(view_, 0, &insert);
    EXPECT_EQ(0u, Text().find("MA( , ):1;"));
    EXPECT_EQ(3, view_->GetCaret());
}

TEST_F(Insertion, LockedProtectedAndUnknownFormulasAreNotInserted) {
    SetText("X:1;");
    const std::string before = Text();
    CExpression* macd = Formula("MACD");
    macd->SetPassword("pw");
    {
        // The password dialog holds SendInsert until it closes, so the answer is armed beforehand.
        // The block ends its life before the next one is armed, since they share their state.
        EditorDialogAnswer answer("请输入公式密码", [](HWND d) { ::SendMessageA(d, WM_COMMAND, IDCANCEL, 0); });
        InsertFormulaRecord record = {0, macd};
        SendInsert(view_, kInsertFormulaBody, &record);
        // The dialog did come up, so the unchanged text below is the result of the cancel.
        EXPECT_EQ(1, EditorDialogAnswer::Seen());
    }
    EXPECT_EQ(before, Text());
    {
        EditorDialogAnswer answer("请输入公式密码", [](HWND d) {
            ::SetDlgItemTextA(d, 1000, "pw");
            ::SendMessageA(d, WM_COMMAND, IDOK, 0);
        });
        InsertFormulaRecord record = {0, macd};
        SendInsert(view_, kInsertFormulaBody, &record);
    }
    EXPECT_NE(std::string::npos, Text().find("插入MACD公式体开始"));
    // The same text as in before, so the checks below can go on comparing with it after the
    // insertion above.
    SetText("X:1;");
    CExpression* kdj = Formula("KDJ");
    kdj->AddFlags(0x20000000);
    InsertFormulaRecord record = {0, kdj};
    SendInsert(view_, kInsertFormulaBody, &record);
    // A formula object that the formula map does not hold: having a pointer to it is not enough
    // for an insertion.
    CExpression stranger;
    stranger.SetName("STRANGER");
    record.formula = &stranger;
    SendInsert(view_, kInsertFormulaBody, &record);
    EXPECT_EQ(before, Text());
    // Not sent by the library's windows: not heard.
    record.formula = Formula("VOL");
    view_->SendMessage(kInsertTextMessage, kInsertFormulaBody, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(before, Text());
}

// Filled by the retire hook with holders taken out of the map. TearDown no longer reaches them
// there, so the test deletes what lands here.
std::vector<CValue*> g_retired;

TEST_F(Insertion, TheDeletionRequestAsksForALockedFormulasPassword) {
    SetRetireHolder([](CValue* holder) { g_retired.push_back(holder); });
    g_retired.clear();
    CExpression* kdj = Formula("KDJ");
    kdj->SetPassword("pw");
    CObject* holder = nullptr;
    ASSERT_TRUE(LookupFormula(&formulas_, "KDJ", 1, holder));
    // The request names the map's holder and not the expression inside it, hence the direct lookup
    // above instead of Formula.
    FormulaTreeItem item;
    item.kind = FormulaTreeItem::KindFormula;
    item.holder = static_cast<CValue*>(holder);
    CFormulaTree::DeletionRequest request{&item, NULL};
    auto send = [&](WPARAM mode) {
        return AfxSendInProcess(view_->GetSafeHwnd(), kDeleteRequestMessage, mode, reinterpret_cast<LPARAM>(&request));
    };
    {
        EditorDialogAnswer answer("请输入公式密码", [](HWND d) { ::SendMessageA(d, WM_COMMAND, IDCANCEL, 0); });
        // Cancelling answers 2 and leaves KDJ in the map; the right password answers 0 and takes
        // it out.
        EXPECT_EQ(2, send(1));
    }
    EXPECT_EQ(kdj, Formula("KDJ"));
    {
        EditorDialogAnswer answer("请输入公式密码", [](HWND d) {
            ::SetDlgItemTextA(d, 1000, "pw");
            ::SendMessageA(d, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(0, send(1));
    }
    EXPECT_EQ(nullptr, Formula("KDJ"));
    ASSERT_EQ(1u, g_retired.size());
    EXPECT_EQ(holder, g_retired[0]) << "kept for the charts that may draw it";
    delete g_retired[0];
    // A record without a formula, or a holder the map does not hold, is passed.
    item.kind = FormulaTreeItem::KindFormula | FormulaTreeItem::kNoFormula;
    EXPECT_EQ(0, send(1));
    // TearDown does not reset this hook, so the test does it itself.
    SetRetireHolder(nullptr);
}

}  // namespace

namespace {

using ViewMessages = SourceEditorTest;

struct MenuSeen {
    UINT cut = 0, copy = 0;
    int shown = 0;
    std::vector<UINT> ids;
};

TEST_F(ViewMessages, TheContextMenuGreysCutAndCopyWithoutASelection) {
    MenuSeen seen;
    UINT choose = 0;
    // Runs in place of the menu's tracking and returns the chosen command, 0 for none. It holds
    // seen and choose by reference, so setting choose later changes the next answer, and it has to
    // be unset before the two go out of scope.
    SetVelMenuChooser([&](HMENU menu, UINT) {
        ++seen.shown;
        seen.cut = ::GetMenuState(menu, kEditCut, MF_BYCOMMAND);
        seen.copy = ::GetMenuState(menu, kEditCopy, MF_BYCOMMAND);
        seen.ids.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) seen.ids.push_back(::GetMenuItemID(menu, i));
        return static_cast<int>(choose);
    });
    SetText("X:MA(C,5);");
    view_->GetRichEditCtrl().SetSel(1, 1);
    view_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    ASSERT_EQ(1, seen.shown);
    EXPECT_EQ((std::vector<UINT>{kEditCut, kEditCopy, kEditPaste, kEditSelectAll}), seen.ids);
    EXPECT_TRUE(seen.cut & MF_GRAYED);
    EXPECT_TRUE(seen.copy & MF_GRAYED);
    EXPECT_EQ(1, view_->m_menuShown);
    view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(0, view_->m_menuShown);
    // With a selection both are there; the chosen select-all selects the text.
    view_->GetRichEditCtrl().SetSel(0, 2);
    choose = kEditSelectAll;
    view_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(seen.cut & MF_GRAYED);
    EXPECT_FALSE(seen.copy & MF_GRAYED);
    CHARRANGE range = {};
    view_->GetRichEditCtrl().GetSel(range);
    EXPECT_EQ(0, range.cpMin);
    // A rich edit's selection can take in the closing paragraph mark, which the text length does
    // not count, so the end may lie past that length.
    EXPECT_GE(range.cpMax, view_->GetRichEditCtrl().GetTextLength()) << "to the end mark";
    SetVelMenuChooser(nullptr);
}

// Gives fixed answers, mask 0x0006 and default period 7, which the store has to copy into the
// formula once used is set.
class FakePeriods : public DisabledPeriodsWindow {
public:
    void ResetAndShow() override { ++resets; }
    bool WasUsed() const override { return used; }
    uint16_t GetDisabledMask() const override { return 0x0006; }
    uint16_t GetDefaultPeriod() const override { return 7; }
    int resets = 0;
    bool used = false;
};
FakePeriods* g_periods = nullptr;
int g_periodsMade = 0;

TEST_F(ViewMessages, F7StoresForTheRememberedDialogAnd1007OpensThePeriodsOnce) {
    // The maker captures nothing, so it leaves the object in a global where the test can reach it.
    SetDisabledPeriodsMaker([](HWND) -> DisabledPeriodsWindow* {
        ++g_periodsMade;
        return g_periods = new FakePeriods();
    });
    g_periodsMade = 0;
    view_->SendMessage(WM_COMMAND, kCmdPeriods, 0);
    view_->SendMessage(WM_COMMAND, kCmdPeriods, 0);
    EXPECT_EQ(1, g_periodsMade);
    ASSERT_NE(nullptr, g_periods);
    // The second command takes the same window but resets and shows it again: one made, two
    // resets.
    EXPECT_EQ(2, g_periods->resets);
    g_periods->used = true;
    TestEditDialog dialog(host_.GetSafeHwnd());
    SetRememberedEditDialog(&dialog);
    dialog.SetName("BYKEY");
    SetText("X:MA(C,5);");
    // The key carries no dialog either: the store takes the name BYKEY from the remembered one and
    // the source from the view.
    Key(VK_F7);
    CExpression* stored = Formula("BYKEY");
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(0x0006, stored->m_disabledPeriods);
    EXPECT_EQ(7, stored->m_defaultPeriod);
    // F2, F3 and F5 do nothing to the text.
    for (UINT key : {VK_F2, VK_F3, VK_F5}) Key(key);
    EXPECT_EQ("X:MA(C,5);", Text());
    EXPECT_EQ(0, view_->SendMessage(kSelectionMessage, 1, 0));
    SetDisabledPeriodsMaker(nullptr);
}

TEST_F(ViewMessages, TheWordUnderAPointAndItsFunctionHelp) {
    SetText("X:EMA(C,5);");
    // Character 3 is the M of EMA; the small offsets below move the point inside its cell.
    POINTL at = {};
    view_->SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 3);
    CHARRANGE range = {};
    EXPECT_EQ(CString("EMA"), view_->HelpTextAt(CPoint(at.x + 1, at.y + 2), 2, &range));
    EXPECT_EQ(2, range.cpMin);
    EXPECT_EQ(5, range.cpMax);
    // Words: letters, digits and two-byte characters; '.' only after the position.
    struct Case {
        const char* line;
        int position;
        const char* word;
        int start;
    } cases[] = {{"X:ma(c,5);", 3, "ma", 2}, {"macd.dif", 4, "macd.dif", 0}, {"a_b", 2, "b", 2},
                 {"中文ab+1", 4, "中文ab", 0}, {"x　y", 1, "x", 0}, {"", 0, "", 0}, {"ab", 9, "ab", 0}};
    for (const Case& c : cases) {
        // WordAt writes the word's start back through this argument, so the table's constant is
        // copied first.
        int position = c.position;
        EXPECT_EQ(CString(c.word), view_->WordAt(c.line, position)) << c.line;
        EXPECT_EQ(c.start, position) << c.line;
    }
}

}  // namespace

namespace {

using MouseHelp = SourceEditorTest;

TEST_F(MouseHelp, TheFunctionUnderTheMouseShowsItsHelpInTheDataTip) {
    const std::string path = std::string(GetFunctionHelpPath().GetString());
    // A function's help is kept in the section of its name, under the name followed by 0.
    ASSERT_TRUE(::WritePrivateProfileStringA("EMA", "EMA0", "指数平滑移动平均", path.c_str()));
    SetText("X:EMA(C,5);");
    POINTL at = {};
    view_->SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 3);
    view_->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 1, at.y + 2));
    CZqDataTip* tip = GetDataTip();
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(CString("指数平滑移动平均"), tip->GetText());
    // With a button down nothing is asked.
    ::WritePrivateProfileStringA("MA", "MA0", "简单移动平均", path.c_str());
    // The old point still falls on MA in the new text, and MA now has help of its own, so an
    // unchanged tip shows that the held button is what stops the lookup.
    SetText("X:MA(C,5);");
    view_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x + 1, at.y + 2));
    EXPECT_EQ(CString("指数平滑移动平均"), tip->GetText());
    // The help file is removed at the end so that its entries do not reach other tests. The call
    // with all nulls makes Windows flush its cached copy before the file is deleted.
    tip->Hide();
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    ::DeleteFileA(path.c_str());
}

}  // namespace
