// The formula edit dialog from the manager's 新建 and 修改: a new formula stored into the map,
// its tree group and its tree file; compile errors that keep the dialog open; a locked formula
// whose password is not given.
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
#include "formula/engine/NumericValue.h"
#include "formulaui/manager/DlgCompileResult.h"
#include "formulaui/manager/DlgFormulaEdit.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaParamGrid.h"
#include "formulaui/manager/FormulaPrompt.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "formulaui/manager/ScriptEditViewFormula.h"
#include "shared/market/ProgramFolders.h"

namespace {

std::vector<std::string> g_prompts;
std::vector<LPARAM> g_updates;  // "Compile Update Data" lParams with wParam 0

int RecordPrompt(HWND, const char* text, const char*, UINT) {
    g_prompts.push_back(text);
    return IDOK;
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileUpdateData && wParam == 0) g_updates.push_back(lParam);
    return ::DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeMain() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &MainProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "FormulaEditorMain";
    ::RegisterClassA(&wc);
    return ::CreateWindowExA(0, wc.lpszClassName, "main", WS_POPUP, 0, 0, 100, 100, NULL, NULL, wc.hInstance, nullptr);
}

std::string TreeFile() { return std::string(GetFolderPath(kFolderSetting).GetString()) + "技术指标.exp"; }

bool FileExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A manager whose 技术指标 tree holds the groups 其它 and 自定义, with the real editor.
class FormulaEditor : public ::testing::Test {
protected:
    void SetUp() override {
        g_prompts.clear();
        g_updates.clear();
        SetFormulaPromptHandler(&RecordPrompt);
        main_ = MakeMain();
        SetFormulaMainWindow(main_);
        InstallFormulaEditMaker();
        manager_ = new CDlgFormulaMan(&cell_);
        cell_ = manager_;
        ASSERT_TRUE(manager_->Create(kFormulaManagerTemplate, NULL, WS_POPUP));
        window_ = manager_->GetSafeHwnd();
        TabCtrl_SetCurSel(::GetDlgItem(window_, kManagerTab), 0);
        tree_ = manager_->GetTreeAt(0);
        ASSERT_NE(nullptr, tree_);
        tree_->Clear();
        tree_->AddFormulaItem("技术指标", 1, "其它", nullptr);
        own_ = tree_->AddFormulaItem("技术指标", 1, "自定义", nullptr);
        ::DeleteFileA(TreeFile().c_str());
    }
    void TearDown() override {
        if (cell_ != nullptr) cell_->DestroyWindow();
        ResetSharedObjects();
        ClearManagerDialogMakers();
        SetFormulaPromptHandler(nullptr);
        SetFormulaMainWindow(NULL);
        ::DestroyWindow(main_);
    }
    CDlgFormulaEdit* Editor() { return dynamic_cast<CDlgFormulaEdit*>(ExistingEditWindow()); }
    void Click(HWND window, UINT id) {
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, id)));
    }
    void NewFormula(const char* name, const char* source) {
        Click(window_, kManagerNew);
        CDlgFormulaEdit* edit = Editor();
        ASSERT_NE(nullptr, edit);
        ::SetDlgItemTextA(edit->m_hWnd, kEditName, name);
        edit->GetView()->SetWindowText(source);
    }
    CExpression* Stored(const char* key) {
        CObject* object = nullptr;
        if (!GetManagerFormulaMap()->Lookup(key, object)) return nullptr;
        return static_cast<CValue*>(object)->GetExpression();
    }

    CDlgFormulaMan* cell_ = nullptr;
    CDlgFormulaMan* manager_ = nullptr;
    HWND window_ = NULL;
    HWND main_ = NULL;
    CFormulaTree* tree_ = nullptr;
    HTREEITEM own_ = NULL;
};

TEST_F(FormulaEditor, NewFormulaIsStoredInTheMapItsGroupAndItsTreeFile) {
    NewFormula("TESTMA", "M1:MA(C,N);");
    CDlgFormulaEdit* edit = Editor();
    ASSERT_NE(nullptr, edit);
    EXPECT_STREQ("技术指标-新建", edit->GetCaption());
    EXPECT_TRUE(::IsWindowVisible(edit->m_hWnd));
    EXPECT_EQ(edit->GetView()->m_hResultWindow, edit->GetResultDialog()->m_hWnd);
    EXPECT_EQ(edit->GetView()->m_pResultList, &edit->GetResultDialog()->GetList());
    EXPECT_EQ(edit->GetView()->m_pFormulaMap, GetManagerFormulaMap());
    CFormulaParamGrid* grid = edit->GetParamGrid();
    const char* row[] = {"N", "1", "250", "5", "1"};
    for (int column = 1; column <= 5; ++column) grid->SetItemText(1, column, row[column - 1]);

    Click(edit->m_hWnd, CDlgFormulaEdit::kSaveButton);
    EXPECT_TRUE(g_prompts.empty()) << (g_prompts.empty() ? "" : g_prompts[0]);
    CExpression* formula = Stored("1TESTMA");
    ASSERT_NE(nullptr, formula);
    EXPECT_EQ(16u | 0x20u, formula->m_flags & 0xFFu) << "sub-chart by default, the user's own";
    ASSERT_EQ(1, formula->GetParameterCount());
    HTREEITEM item = tree_->FindFormulaItem(formula);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(own_, tree_->GetParentItem(item)) << "under the group 7019 holds";
    EXPECT_TRUE(FileExists(TreeFile()));
    ASSERT_EQ(1u, g_updates.size());
    EXPECT_EQ(reinterpret_cast<LPARAM>(formula), g_updates[0]);
    EXPECT_FALSE(::IsWindowVisible(edit->m_hWnd)) << "a stored save closes the editor";
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window_, kManagerNew))) << "the manager works again";

    // A second save in the same opening replaces the formula, no duplicate message.
    edit->ShowEditor(1);
    edit->GetView()->SetWindowText("M1:MA(C,N)*2;");
    Click(edit->m_hWnd, CDlgFormulaEdit::kSaveButton);
    EXPECT_TRUE(g_prompts.empty()) << (g_prompts.empty() ? "" : g_prompts[0]);
    EXPECT_EQ(formula, Stored("1TESTMA"));
    EXPECT_NE(-1, formula->GetSource().Find("*2"));
}

TEST_F(FormulaEditor, MainChartPlaceAddsFlagEight) {
    NewFormula("TESTMB", "M1:MA(C,5);");
    CDlgFormulaEdit* edit = Editor();
    Click(edit->m_hWnd, CDlgFormulaEdit::kMainChartRadio);
    Click(edit->m_hWnd, CDlgFormulaEdit::kSaveButton);
    CExpression* formula = Stored("1TESTMB");
    ASSERT_NE(nullptr, formula);
    EXPECT_EQ(24u | 0x20u, formula->m_flags & 0xFFu) << "the new-formula flag 16 with the main chart 8";
}

TEST_F(FormulaEditor, CompileErrorsAreListedAndKeepTheDialogOpen) {
    NewFormula("BAD", "M1:MA(C,;");
    CDlgFormulaEdit* edit = Editor();
    Click(edit->m_hWnd, CDlgFormulaEdit::kCompileButton);
    CListCtrl& list = edit->GetResultDialog()->GetList();
    ASSERT_GT(list.GetItemCount(), 0);
    EXPECT_EQ(0, list.GetItemText(0, 0).Find("错误号:"));
    EXPECT_EQ(nullptr, Stored("1BAD"));
    for (UINT id : {static_cast<UINT>(CDlgFormulaEdit::kSaveButton), static_cast<UINT>(IDOK)}) {
        Click(edit->m_hWnd, id);
        EXPECT_TRUE(::IsWindowVisible(edit->m_hWnd)) << id;
        EXPECT_EQ(nullptr, Stored("1BAD")) << id;
    }
    EXPECT_TRUE(g_updates.empty());
}

TEST_F(FormulaEditor, EmptySourceAsksForAnExpression) {
    NewFormula("EMPTY", "");
    Click(Editor()->m_hWnd, CDlgFormulaEdit::kSaveButton);
    ASSERT_EQ(1u, g_prompts.size());
    EXPECT_EQ("必须至少有一个表达式，请重试！", g_prompts[0]);
    EXPECT_TRUE(::IsWindowVisible(Editor()->m_hWnd));
}

TEST_F(FormulaEditor, ModifyOpensTheSelectedFormula) {
    NewFormula("TESTMC", "M1:MA(C,7);");
    CDlgFormulaEdit* edit = Editor();
    Click(edit->m_hWnd, CDlgFormulaEdit::kSaveButton);
    CExpression* formula = Stored("1TESTMC");
    ASSERT_NE(nullptr, formula);
    tree_->SelectItem(tree_->FindFormulaItem(formula));
    edit->GetView()->SetWindowText("");
    Click(window_, kManagerModify);
    EXPECT_STREQ("技术指标-TESTMC", edit->GetCaption());
    EXPECT_NE(-1, edit->GetView()->GetText().Find("MA(C,7)"));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(edit->m_hWnd, kEditName))) << "an existing formula keeps its name";
    EXPECT_EQ(kOpenExisting, edit->GetOpenMode());
}

TEST_F(FormulaEditor, TypeTwoFormulaHasBothPlaceRadiosDisabled) {
    CExpressionMap* map = GetManagerFormulaMap();
    auto* formula = new CExpression(map, GetManagerSecondMap(), GetManagerFunctionMap());
    formula->SetName("S1");
    formula->m_kind = 2;
    formula->m_flags = 8;
    formula->SetSource("C>O;");
    auto* holder = new CExpValue();
    holder->SetFormula(formula);
    map->SetAt(formula->GetKey(), holder);
    FormulaEditWindow* window = manager_->GetEditDialog(formula);
    ASSERT_NE(nullptr, window);
    CDlgFormulaEdit* edit = Editor();
    ASSERT_EQ(1, edit->SendMessage(WM_USER + 104, 1, reinterpret_cast<LPARAM>(formula)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(edit->m_hWnd, CDlgFormulaEdit::kMainChartRadio)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(edit->m_hWnd, CDlgFormulaEdit::kSubChartRadio)));
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(edit->m_hWnd, CDlgFormulaEdit::kMainChartRadio)) << "bit 8 decides";
    EXPECT_EQ(0, edit->SendMessage(WM_USER + 104, 1, 0));
}

}  // namespace
