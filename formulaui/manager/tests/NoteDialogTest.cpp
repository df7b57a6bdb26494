// The note dialog reached through the manager's 注释 and 参数修改: its captions, what 保存 stores
// and saves, and the parameter wizard's change reaching the main window.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/NumericValue.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/DlgIndicatorNote.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "formulaui/manager/ParamSpinEdit.h"

namespace {

class CountingManager : public CDlgFormulaMan {
public:
    using CDlgFormulaMan::CDlgFormulaMan;
    int saves = 0;
    int SaveAllTrees() override { return ++saves; }
};

class MainRecorder : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> updates;
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == g_msgCompileUpdateData) updates.push_back({wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

std::string TextOf(HWND window) {
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

class NoteDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main_.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
        SetFormulaMainWindow(main_.m_hWnd);
        InstallIndicatorNoteMaker();
        manager_ = new CountingManager(&cell_);
        cell_ = manager_;
        ASSERT_TRUE(manager_->Create(kFormulaManagerTemplate, NULL, WS_POPUP));
        CFormulaTree* tree = manager_->GetTreeAt(0);
        ASSERT_NE(nullptr, tree);
        tree->Clear();
        CExpressionMap* map = GetManagerFormulaMap();
        formula_ = new CExpression(map, GetManagerSecondMap(), GetManagerFunctionMap());
        formula_->SetName("MACD");
        formula_->m_kind = 1;
        formula_->SetNotes("旧用法");
        const char* names[] = {"SHORT", "LONG", "MID"};
        const double values[] = {12, 26, 9};
        for (int i = 0; i < 3; ++i) {
            auto* value = new CNumericValue;
            value->SetMinimum(2);
            value->SetMaximum(200);
            value->SetValue(values[i]);
            formula_->AddParameter(names[i], value);
        }
        auto* holder = new CExpValue();
        holder->SetFormula(formula_);
        map->SetAt(formula_->GetKey(), holder);
        tree->SelectItem(tree->AddFormulaItem("技术指标", 1, "其它", holder));
    }
    void TearDown() override {
        if (cell_ != nullptr) cell_->DestroyWindow();
        ResetSharedObjects();
        ClearManagerDialogMakers();
        SetFormulaMainWindow(NULL);
        main_.DestroyWindow();
    }
    void Click(HWND window, UINT id) {
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, id)));
    }
    CDlgIndicatorNote* Note(int mode) { return dynamic_cast<CDlgIndicatorNote*>(ExistingNoteWindow(mode)); }

    MainRecorder main_;
    CDlgFormulaMan* cell_ = nullptr;
    CountingManager* manager_ = nullptr;
    CExpression* formula_ = nullptr;
};

TEST_F(NoteDialog, NotesShowsTheUsageAndSaveStoresItAndSavesTheTrees) {
    Click(manager_->m_hWnd, kManagerNotes);
    CDlgIndicatorNote* note = Note(kUsageNoteMode);
    ASSERT_NE(nullptr, note);
    HWND window = note->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ("MACD指标用法", TextOf(window));
    HWND edit = ::GetDlgItem(window, CDlgIndicatorNote::kNotesEdit);
    EXPECT_TRUE(::IsWindowVisible(edit));
    EXPECT_EQ("旧用法", TextOf(edit));
    ::SetWindowTextA(edit, "新用法：看金叉");
    Click(window, IDOK);
    EXPECT_EQ("新用法：看金叉", std::string(formula_->GetNotes()));
    EXPECT_EQ(1, manager_->saves);
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_EQ(nullptr, note->GetAttachedFormula());

    // 关闭 keeps the formula's notes.
    Click(manager_->m_hWnd, kManagerNotes);
    ::SetWindowTextA(edit, "不要");
    Click(window, IDCANCEL);
    EXPECT_EQ("新用法：看金叉", std::string(formula_->GetNotes()));
    EXPECT_EQ(1, manager_->saves);
}

TEST_F(NoteDialog, WizardTextModeStoresNothing) {
    CDlgIndicatorNote note;
    note.SetMode(CDlgIndicatorNote::kWizardText);
    ASSERT_TRUE(note.Create(manager_, manager_));
    note.AttachFormula(formula_);
    note.ShowParamText("短期Param#1", "MACD");
    EXPECT_EQ("MACD参数精灵", TextOf(note.m_hWnd));
    EXPECT_EQ("短期Param#1", std::string(note.GetText()));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(note.m_hWnd, CDlgIndicatorNote::kNotesEdit)));
    Click(note.m_hWnd, IDOK);
    EXPECT_EQ("旧用法", std::string(formula_->GetNotes()));
    EXPECT_EQ(1, manager_->saves) << "the trees are saved all the same";
    note.DestroyWindow();
}

TEST_F(NoteDialog, ParamsShowsAFieldPerParameterAndAChangeReachesTheMainWindow) {
    Click(manager_->m_hWnd, kManagerParams);
    CDlgIndicatorNote* note = Note(kParamNoteMode);
    ASSERT_NE(nullptr, note);
    EXPECT_EQ("MACD参数修改", TextOf(note->m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(note->m_hWnd));
    CEditEidolon& wizard = note->GetWizard();
    ASSERT_EQ(3, wizard.GetFieldCount());
    const char* expected[] = {"12", "26", "9"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(::IsWindowVisible(wizard.GetField(i)->m_hWnd)) << i;
        EXPECT_EQ(expected[i], TextOf(wizard.GetField(i)->GetEdit()->m_hWnd)) << i;
    }
    main_.updates.clear();
    ::SetWindowTextA(wizard.GetField(0)->GetEdit()->m_hWnd, "10");
    auto* shortValue = static_cast<CNumericValue*>(formula_->GetParamMap()->GetOrderAt(0));
    EXPECT_DOUBLE_EQ(10.0, shortValue->GetNumber(nullptr));
    ASSERT_FALSE(main_.updates.empty());
    EXPECT_EQ(0u, main_.updates.back().first);
    EXPECT_EQ(reinterpret_cast<LPARAM>(formula_), main_.updates.back().second);

    // Out of the map the formula is no longer announced.
    Click(note->m_hWnd, IDCANCEL);
    note->AttachFormula(reinterpret_cast<CExpression*>(0x1234));
    main_.updates.clear();
    ::SendMessageA(note->m_hWnd, g_msgCompileUpdateData, 0, 0);
    EXPECT_TRUE(main_.updates.empty());
}

}  // namespace
