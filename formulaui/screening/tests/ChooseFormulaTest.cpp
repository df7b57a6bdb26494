// The formula chooser over the manager's trees: what it answers for each request type, and the
// condition form it shows for an item.
#include "ScreeningFixture.h"
#include <algorithm>
#include "formula/engine/OpenExpressRequest.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/manager/DlgFormulaEdit.h"
#include "formulaui/manager/DlgIndicatorNote.h"
#include "formulaui/manager/FormulaEditSource.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "formulaui/screening/DlgChooseFormula.h"

using namespace screening_test;

namespace {

// Both helpers work on real windows made modeless, so a test can send IDOK or IDCANCEL itself and
// still look at the dialog afterwards, with no modal loop holding it up.
class ChooseFormula : public ScreeningFixture {
protected:
    // The mode is set before Create, so it is in place when the window is built. The request goes
    // in by address and the 0x805 test reads the choice back from it, so the caller's request has
    // to outlive the returned dialog.
    std::unique_ptr<CDlgChooseFormula> Open(OpenExpressRequest* request, int mode = CDlgChooseFormula::ModeRequest) {
        auto dialog = std::make_unique<CDlgChooseFormula>(CWnd::FromHandle(main_), manager_, request);
        dialog->SetMode(mode);
        // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros need a function that
        // returns void.
        EXPECT_TRUE(dialog->Create(kChooseFormulaTemplate, CWnd::FromHandle(main_)));
        dialog->ShowWindow(SW_SHOW);
        return dialog;
    }
    // The choice goes through the tree, as a user's would, and the dialog learns of it from there.
    // A failed ASSERT leaves only this helper, not the test that called it.
    static void Choose(CDlgChooseFormula& dialog, CExpression* formula) {
        ASSERT_NE(dialog.GetTab().GetTree()->SelectExpression(formula), nullptr);
    }
};

}  // namespace

TEST_F(ChooseFormula, EachRequestTypeAnswersTheMainWindowItsWay) {
    // The pop-up variant (0x711) lists only formulas drawn over the main chart.
    CExpression* kdj = Formula("KDJ");
    CExpression* ma = Formula("MA");
    ASSERT_NE(kdj, nullptr);
    ASSERT_NE(ma, nullptr);
    // The flag is set before a dialog is opened, and the 0x711 row then picks MA while the other
    // rows pick KDJ.
    ma->AddFlags(0x8);
    // An accepted choice is answered with the address of the formula itself, so the comparison
    // below is one of identity and not of names.
    const LPARAM chosen = reinterpret_cast<LPARAM>(kdj);
    // Each row gives the request type, whether the dialog ends by OK or by cancel, and the
    // message, code and value the main window should get. A message of 0 means no answer at all.
    // Cancelling 0x721 or 0x731 still answers, with -12 under the same code as the accepted
    // choice.
    const struct {
        uint16_t type;
        bool ok;
        UINT message;
        WPARAM code;
        LPARAM value;
    } cases[] = {
        {0x721, true, g_msgCompileData, 30080, chosen},   {0x721, false, g_msgCompileData, 30080, -12},
        {0x731, true, g_msgCompileData, 30081, chosen},   {0x731, false, g_msgCompileData, 30081, -12},
        {0x711, true, g_msgCompileDragData, 4100, reinterpret_cast<LPARAM>(ma)},
        {0x701, true, g_msgCompileDragData, 4099, chosen},
        {0x701, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The record of sent messages is shared by all rows, so it is emptied first; otherwise the
        // size check of 1 would also count the answers of earlier rows.
        SentToMain().clear();
        OpenExpressRequest request(c.type);
        request.text = "请选择技术指标";
        auto dialog = Open(&request);
        char caption[64] = {};
        ::GetWindowTextA(dialog->m_hWnd, caption, sizeof caption);
        EXPECT_STREQ(caption, "请选择技术指标");
        // The formula is chosen in the cancelled rows too, which shows that a cancel answers -12
        // or nothing even while a formula is selected.
        Choose(*dialog, c.type == 0x711 ? ma : kdj);
        ::SendMessageA(dialog->m_hWnd, WM_COMMAND, c.ok ? IDOK : IDCANCEL, 0);
        // Ending hides this modeless dialog, and the window is then destroyed by the test itself.
        EXPECT_FALSE(::IsWindowVisible(dialog->m_hWnd)) << std::hex << c.type << " ended";
        dialog->DestroyWindow();
        // This branch has to come before the size check, which would fail for a row that expects
        // no message.
        if (c.message == 0) {
            EXPECT_TRUE(SentToMain().empty()) << "a cancelled 0x701 answers nothing";
            continue;
        }
        // An ASSERT, since the lines below read element 0 and an empty record would be read out of
        // bounds.
        ASSERT_EQ(SentToMain().size(), 1u) << std::hex << c.type << " " << c.ok;
        EXPECT_EQ(SentToMain()[0].message, c.message);
        EXPECT_EQ(SentToMain()[0].code, c.code);
        EXPECT_EQ(SentToMain()[0].value, c.value);
    }
}

TEST_F(ChooseFormula, WithoutAFormulaOkSaysSoAndStays) {
    OpenExpressRequest request(0x701);
    auto dialog = Open(&request);
    CFormulaTree* tree = dialog->GetTab().GetTree();
    // The root is a category node and not a formula, so the tree has a selection but the dialog
    // has nothing to answer with.
    tree->SelectItem(tree->GetRootItem());
    // Set up before OK is sent: the message box is answered with IDOK on its own, where a real one
    // would hold the test until somebody pressed a button.
    MessageBoxAnswer answer(IDOK);
    ::SendMessageA(dialog->m_hWnd, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(MessageBoxAnswer::Texts().size(), 1u);
    EXPECT_EQ(MessageBoxAnswer::Texts()[0], " 请选择一个公式! ");
    EXPECT_TRUE(::IsWindowVisible(dialog->m_hWnd)) << "the dialog stays";
    EXPECT_TRUE(SentToMain().empty());
    dialog->DestroyWindow();
}

TEST_F(ChooseFormula, Type0x805ShowsTwoTreesAndWritesTheChoiceIntoTheRequest) {
    OpenExpressRequest request(0x805);
    auto dialog = Open(&request);
    CFormulaTree* tree = dialog->GetTab().GetTree();
    // The whole list is compared, so an extra root or another order fails as well.
    EXPECT_EQ(Roots(tree), (std::vector<std::string>{"技术指标", "交易系统"}));
    CExpression* macd = Formula("MACD");
    Choose(*dialog, macd);
    ::SendMessageA(dialog->m_hWnd, WM_COMMAND, IDOK, 0);
    // For this type the answer is the pointer left in the request, and the main window hears
    // nothing.
    EXPECT_EQ(request.argument, macd);
    EXPECT_TRUE(SentToMain().empty());
    dialog->DestroyWindow();
}

TEST_F(ChooseFormula, TheConditionFormShowsAnIndicatorItemAndTakesItBack) {
    // No request is passed here: in this mode the form reads from and writes to the dialog's own
    // item.
    CDlgChooseFormula dialog(CWnd::FromHandle(main_), manager_);
    dialog.SetMode(CDlgChooseFormula::ModeCondition);
    // A reference into the dialog, filled before Create so that the form starts from it. The same
    // reference is read after OK to see what the form wrote back.
    UnionItem& item = dialog.GetItem();
    item.m_formulaName = "MACD";
    item.m_formulaKind = 1;
    item.m_period = 7;
    item.m_lineName = "DEA";
    // The comparison is the index in the combo box, so 3 is the fourth entry, 介于, the one that
    // needs two values.
    item.m_comparison = 3;
    item.m_firstValue = "0.500";
    item.m_secondValue = "2.000";
    ASSERT_TRUE(dialog.Create(kChooseFormulaTemplate, CWnd::FromHandle(main_)));
    const HWND window = dialog.m_hWnd;
    char caption[64] = {};
    ::GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "选择条件");
    const std::vector<std::string> roots = Roots(dialog.GetTab().GetTree());
    EXPECT_NE(std::find(roots.begin(), roots.end(), "当前<基本面/行情>选股"), roots.end());
    EXPECT_NE(std::find(roots.begin(), roots.end(), "技术指标"), roots.end());
    EXPECT_TRUE(Shown(window, CDlgChooseFormula::kPeriod));
    EXPECT_EQ(Text(window, CDlgChooseFormula::kPeriod), "周线");
    EXPECT_EQ(Text(window, CDlgChooseFormula::kLineLabel), "指标线");
    EXPECT_EQ(Text(window, CDlgChooseFormula::kLine), "DEA");
    EXPECT_EQ(::SendDlgItemMessageA(window, CDlgChooseFormula::kComparison, CB_GETCURSEL, 0, 0), 3);
    EXPECT_TRUE(Shown(window, CDlgChooseFormula::kSecondValue)) << "介于 shows the second value";
    // Trailing zeros are dropped for display: 0.500 is shown as 0.5 and 2.000 as 2.
    EXPECT_EQ(Text(window, CDlgChooseFormula::kFirstValue), "0.5");
    EXPECT_EQ(Text(window, CDlgChooseFormula::kSecondValue), "2");
    // The other lines are values to compare with.
    const std::vector<std::string> values = ComboItems(window, CDlgChooseFormula::kFirstValue);
    EXPECT_NE(std::find(values.begin(), values.end(), "DIF"), values.end());
    // DEA is the line being compared, so it is not offered as a value for itself.
    EXPECT_EQ(std::find(values.begin(), values.end(), "DEA"), values.end());

    ::SendDlgItemMessageA(window, CDlgChooseFormula::kComparison, CB_SETCURSEL, 4, 0);
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(CDlgChooseFormula::kComparison, CBN_SELCHANGE), 0);
    // CB_SETCURSEL raises no notice of its own, which is why CBN_SELCHANGE is sent by hand above.
    // The form hides the second value in answer to that notice.
    EXPECT_FALSE(Shown(window, CDlgChooseFormula::kSecondValue));
    ::SetDlgItemTextA(window, CDlgChooseFormula::kFirstValue, "DIF");
    ::SendMessageA(window, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(item.m_formulaName, "MACD");
    EXPECT_EQ(item.m_period, 7);
    EXPECT_EQ(item.m_lineName, "DEA");
    EXPECT_EQ(item.m_comparison, 4);
    // A value may be the name of another line as well as a number, and it goes back as the text
    // typed.
    EXPECT_EQ(item.m_firstValue, "DIF");
}

TEST_F(ChooseFormula, TheFinancialRootListsTheFieldsAndTheFirstFourComparisons) {
    CDlgChooseFormula dialog(CWnd::FromHandle(main_), manager_);
    dialog.SetMode(CDlgChooseFormula::ModeCondition);
    UnionItem& item = dialog.GetItem();
    item.m_formulaKind = 18;
    item.m_formulaName = "当前<基本面/行情>选股";
    // For the financial root the line name holds a field id as text. The form shows that field's
    // name, 每股收益 for 11200, and has to turn it back into the id on OK.
    item.m_lineName = "11200";
    item.m_comparison = 1;
    item.m_firstValue = "0.1000";
    ASSERT_TRUE(dialog.Create(kChooseFormulaTemplate, CWnd::FromHandle(main_)));
    const HWND window = dialog.m_hWnd;
    EXPECT_EQ(Text(window, CDlgChooseFormula::kLineLabel), "财务指标");
    EXPECT_EQ(ComboItems(window, CDlgChooseFormula::kLine), (std::vector<std::string>{"流通股本", "总股本", "每股收益"}))
        << "股本数据 then 财务数据, without the left-out ids and without 股票行情字段";
    EXPECT_EQ(Text(window, CDlgChooseFormula::kLine), "每股收益") << "the item's field";
    EXPECT_EQ(ComboItems(window, CDlgChooseFormula::kComparison).size(), 4u);
    EXPECT_FALSE(Shown(window, CDlgChooseFormula::kPeriod));
    EXPECT_EQ(Text(window, CDlgChooseFormula::kFirstValue), "0.1");
    ::SendMessageA(window, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(item.m_lineName, "11200") << "the field goes back by its id";
    EXPECT_EQ(item.m_formulaKind, 18);

    // Chosen afresh, the field 11151 is preselected.
    CDlgChooseFormula fresh(CWnd::FromHandle(main_), manager_);
    fresh.SetMode(CDlgChooseFormula::ModeCondition);
    ASSERT_TRUE(fresh.Create(kChooseFormulaTemplate, CWnd::FromHandle(main_)));
    // The choice is reported by a direct call with the root's record, so this part does not depend
    // on the tree's selection notice.
    fresh.FormulaChosen(CDlgChooseFormula::kChoiceRoot, reinterpret_cast<LPARAM>(fresh.GetTab().GetFinanceRootRecord()));
    EXPECT_EQ(Text(fresh.m_hWnd, CDlgChooseFormula::kLine), "流通股本");
    fresh.DestroyWindow();
}

TEST_F(ChooseFormula, ChoosingInTheTreeFillsTheConditionForm) {
    CDlgChooseFormula dialog(CWnd::FromHandle(main_), manager_);
    dialog.SetMode(CDlgChooseFormula::ModeCondition);
    ASSERT_TRUE(dialog.Create(kChooseFormulaTemplate, CWnd::FromHandle(main_)));
    // With no item filled in beforehand, the form starts with its kind at the marker for no
    // choice.
    EXPECT_EQ(dialog.GetItem().m_formulaKind, CDlgChooseFormula::kNothingChosen);
    // The tree's own selection notice reaches the dialog.
    ASSERT_NE(dialog.GetTab().GetTree()->SelectExpression(Formula("KDJ")), nullptr);
    EXPECT_EQ(dialog.GetItem().m_formulaKind, 1);
    EXPECT_EQ(dialog.GetItem().m_formulaName, "KDJ");
    EXPECT_TRUE(Shown(dialog.m_hWnd, CDlgChooseFormula::kLine));
    EXPECT_TRUE(Shown(dialog.m_hWnd, CDlgChooseFormula::kNotes));
    CExpression* condition = Formula("均线多头", 2);
    ASSERT_NE(condition, nullptr);
    ASSERT_NE(dialog.GetTab().GetTree()->SelectExpression(condition), nullptr);
    EXPECT_EQ(dialog.GetItem().m_formulaKind, 2);
    // A formula of kind 2 has no line to compare: choosing it sets comparison 8 and hides the line
    // box, while the period stays on show.
    EXPECT_EQ(dialog.GetItem().m_comparison, 8);
    EXPECT_FALSE(Shown(dialog.m_hWnd, CDlgChooseFormula::kLine));
    EXPECT_TRUE(Shown(dialog.m_hWnd, CDlgChooseFormula::kPeriod));
    dialog.DestroyWindow();
}

namespace {

// The chooser with the real edit and usage-notes dialogs behind the manager.
class ChooseFormulaEditing : public ChooseFormula {
protected:
    // The makers are installed before the base set-up runs and cleared after the base has torn
    // down, so they are available for as long as the fixture's windows exist.
    void SetUp() override {
        InstallFormulaEditMaker();
        InstallIndicatorNoteMaker();
        ChooseFormula::SetUp();
    }
    void TearDown() override {
        ChooseFormula::TearDown();
        ClearManagerDialogMakers();
    }
    static void TellEdit(CDlgChooseFormula& dialog, CExpression* formula) {
        // Sent as the tree sends it, through the in-process register.
        AfxSendInProcess(dialog.m_hWnd, CDlgChooseFormula::kTreeChoiceMessage, CDlgChooseFormula::kChoiceEdit,
                       reinterpret_cast<LPARAM>(formula));
    }
};

}  // namespace

TEST_F(ChooseFormulaEditing, TheTreesEditChoiceOpensTheEditorOnThatFormula) {
    OpenExpressRequest request(0x721);
    auto dialog = Open(&request);
    CExpression* kdj = Formula("KDJ");
    ASSERT_NE(kdj, nullptr);
    // A formula the shared map does not hold never reaches the editor.
    CExpression loose(GetSharedFormulaMap(), nullptr, nullptr);
    // The formula is constructed with the shared map as an argument but is not added to it, so
    // knowing the map is not enough to be edited.
    loose.SetName("LOOSE");
    TellEdit(*dialog, &loose);
    // This check has to precede the KDJ edit, after which an edit window does exist.
    EXPECT_EQ(ExistingEditWindow(), nullptr);

    Choose(*dialog, kdj);
    TellEdit(*dialog, kdj);
    FormulaEditWindow* edit = ExistingEditWindow();
    ASSERT_NE(edit, nullptr);
    const HWND editor = edit->GetDialogWindow();
    EXPECT_TRUE(::IsWindowVisible(editor));
    EXPECT_EQ(Text(editor, kEditName), "KDJ");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(manager_->m_hWnd, kManagerTab))) << "the manager waits for the edit";
    EXPECT_TRUE(SentToMain().empty()) << "editing answers nothing";
    // Unlike OK, the edit choice does not end the chooser; its window is still there beside the
    // editor.
    EXPECT_TRUE(::IsWindow(dialog->m_hWnd));
    dialog->DestroyWindow();
}

TEST_F(ChooseFormulaEditing, NotesShowTheUsageNotesOfTheChosenFormula) {
    OpenExpressRequest request(0x721);
    auto dialog = Open(&request);
    CExpression* kdj = Formula("KDJ");
    ASSERT_NE(kdj, nullptr);
    Choose(*dialog, kdj);
    Click(dialog->m_hWnd, CDlgChooseFormula::kNotes);
    // The notes window is looked up by its mode, so one opened in another mode would not satisfy
    // the test.
    FormulaNoteWindow* notes = ExistingNoteWindow(kUsageNoteMode);
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(::IsWindowVisible(notes->GetDialogWindow()));
    dialog->DestroyWindow();
}
