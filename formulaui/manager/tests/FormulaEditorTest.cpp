// The formula edit dialog from the manager's 新建 and 修改: a new formula stored into the map,
// its tree group and its tree file; compile errors that keep the dialog open; a locked formula
// whose password is not given.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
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
#include "formulaui/manager/DlgFunctionManage.h"
#include "formulaui/manager/FormulaDefaultEntry.h"
#include "shared/market/ProgramFolders.h"
#include "shared/skin/VelMenuTracking.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

// The callbacks below carry no pointer to the fixture, so what they record is kept at file scope;
// SetUp() clears the prompts and the updates for each test.
std::vector<std::string> g_prompts;
std::vector<LPARAM> g_updates;  // "Compile Update Data" lParams with wParam 0

// Replaces the message box: the text is kept and OK is answered at once, so no test waits for a
// user and an unexpected prompt can be seen in g_prompts.
int RecordPrompt(HWND, const char* text, const char*, UINT) {
    g_prompts.push_back(text);
    return IDOK;
}

// Plays the program's main window. Notices with another wParam are not recorded, and each message
// still gets its default handling.
LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileUpdateData && wParam == 0) g_updates.push_back(lParam);
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// Called once per test. From the second call on the class is already registered, the failed
// registration is ignored, and the window is made from the class that exists. It is created
// without WS_VISIBLE, since it only has to receive messages.
HWND MakeMain() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &MainProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "FormulaEditorMain";
    ::RegisterClassA(&wc);
    return ::CreateWindowExA(0, wc.lpszClassName, "main", WS_POPUP, 0, 0, 100, 100, NULL, NULL, wc.hInstance, nullptr);
}

// A file that cannot be opened gives an empty string, so a comparison of the content before and
// after a step also works while no file exists yet.
std::string ReadBytes(const std::string& path) {
    std::string bytes;
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) bytes.append(buffer, got);
    ::CloseHandle(file);
    return bytes;
}

// Answers each password dialog of the caption in turn: the entry and OK, or Cancel (null).
std::vector<const char*> g_passwordAnswers;
std::string g_passwordCaption;
// Counts the dialogs met, answered or cancelled, so tests can show that none was opened or exactly
// one. Tests that look at it set it to 0 themselves.
int g_passwordAsked = 0;
// A timer callback, because the call that opens the dialog does not return to the test until the
// dialog closes; the dialog's own message loop delivers the timer. A test sets the caption and the
// answers, starts the timer, makes the call and then stops the timer.
void CALLBACK AnswerPassword(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = ::FindWindowA(nullptr, g_passwordCaption.c_str());
    // Until the dialog is up this does nothing, and the next tick looks again.
    if (dialog == NULL || !::IsWindowVisible(dialog)) return;
    ++g_passwordAsked;
    // An empty list counts as Cancel, just like a null entry, so a dialog more than expected is
    // closed and does not block the run.
    const char* answer = g_passwordAnswers.empty() ? nullptr : g_passwordAnswers.front();
    if (!g_passwordAnswers.empty()) g_passwordAnswers.erase(g_passwordAnswers.begin());
    if (answer == nullptr) {
        ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    ::SetDlgItemTextA(dialog, 1000, answer);
    ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
}

std::string TreeFile() { return std::string(GetFolderPath(kFolderSetting).GetString()) + "技术指标.exp"; }

bool FileExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
std::string DefaultFile() { return FormulaDefaultEntry::FilePath().GetString(); }

// A manager whose 技术指标 tree holds the groups 其它 and 自定义, with the real editor.
class FormulaEditor : public ::testing::Test {
protected:
    // The order matters: the prompt handler, the main window and the maker of the editor have to
    // be in place before the manager is created and a test clicks in it.
    void SetUp() override {
        g_prompts.clear();
        g_updates.clear();
        SetFormulaPromptHandler(&RecordPrompt);
        main_ = MakeMain();
        SetFormulaMainWindow(main_);
        InstallFormulaEditMaker();
        // The manager gets the address of cell_, while manager_ is a plain copy for the tests.
        // TearDown() goes by cell_, so a manager that has cleared its cell is not destroyed a
        // second time.
        manager_ = new CDlgFormulaMan(&cell_);
        cell_ = manager_;
        ASSERT_TRUE(manager_->Create(kFormulaManagerTemplate, NULL, WS_POPUP));
        window_ = manager_->GetSafeHwnd();
        // 新建 works for the tree of the current tab, so the first tab is chosen here and its tree
        // is filled with known groups.
        TabCtrl_SetCurSel(::GetDlgItem(window_, kManagerTab), 0);
        tree_ = manager_->GetTreeAt(0);
        ASSERT_NE(nullptr, tree_);
        tree_->Clear();
        tree_->AddFormulaItem("技术指标", 1, "其它", nullptr);
        // The handle is kept so that a test can check which group a new formula lands in. The tree
        // file and the default file are deleted next, so that nothing stored by an earlier test is
        // read.
        own_ = tree_->AddFormulaItem("技术指标", 1, "自定义", nullptr);
        ::DeleteFileA(TreeFile().c_str());
        ::DeleteFileA(DefaultFile().c_str());
    }
    void TearDown() override {
        // The manager's window goes first, while the shared objects and the makers it may use
        // still exist; the main window is unregistered before it is destroyed.
        if (cell_ != nullptr) cell_->DestroyWindow();
        ResetSharedObjects();
        ClearManagerDialogMakers();
        SetFormulaPromptHandler(nullptr);
        SetFormulaMainWindow(NULL);
        ::DestroyWindow(main_);
    }
    // Null when no edit window exists and also when the existing one is of another class. It asks
    // anew on each call, so it can be used before and after the editor is made.
    CDlgFormulaEdit* Editor() { return dynamic_cast<CDlgFormulaEdit*>(ExistingEditWindow()); }
    // Sends the notice a button gives its parent. The call returns after the handler has run, and
    // it works on the command alone, without checking that the button is enabled.
    void Click(HWND window, UINT id) {
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, id)));
    }
    // Leaves the editor open with the name and the source entered but nothing saved. A failed
    // assertion here ends only this helper, so a test that relies on the editor checks for it
    // itself.
    void NewFormula(const char* name, const char* source) {
        Click(window_, kManagerNew);
        CDlgFormulaEdit* edit = Editor();
        ASSERT_NE(nullptr, edit);
        ::SetDlgItemTextA(edit->m_hWnd, kEditName, name);
        edit->GetView()->SetWindowText(source);
    }
    // The key is the type digit followed by the name: formula TESTMA of type 1 is found as
    // "1TESTMA". Null means that nothing is stored under the key.
    CExpression* Stored(const char* key) {
        CObject* object = nullptr;
        if (!GetManagerFormulaMap()->Lookup(key, object)) return nullptr;
        return static_cast<CValue*>(object)->GetExpression();
    }

    // A stored formula of the manager's tree, reopened in the editor.
    CExpression* SaveAndReopen(const char* name, const char* source) {
        // A save hides the editor, so after it the formula is loaded again with WM_USER + 104 (1
        // when loaded, 0 when refused) and the editor is shown once more. Null tells the caller
        // that the save or the loading failed.
        NewFormula(name, source);
        Click(Editor()->m_hWnd, CDlgFormulaEdit::kSaveButton);
        CExpression* formula = Stored((std::string("1") + name).c_str());
        if (formula == nullptr) return nullptr;
        manager_->GetEditDialog(formula);
        if (Editor()->SendMessage(WM_USER + 104, 1, reinterpret_cast<LPARAM>(formula)) != 1) return nullptr;
        Editor()->ShowEditor(1);
        return formula;
    }
    // The view's text with its line breaks as "\r\n".
    std::string Source() {
        // Both kinds of break are first brought to "\r", so an existing "\r\n" does not grow an
        // extra "\n" in the second step: "A\rB\r\nC" becomes "A\rB\rC" and then has "\r\n" twice.
        CString text = Editor()->GetView()->GetText();
        text.Replace("\r\n", "\r");
        text.Replace("\r", "\r\n");
        return text.GetString();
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
    // The view reports into the result dialog and looks names up in the manager's map; these
    // pointers have to lead to the live objects before anything is compiled.
    EXPECT_EQ(edit->GetView()->m_hResultWindow, edit->GetResultDialog()->m_hWnd);
    EXPECT_EQ(edit->GetView()->m_pResultList, &edit->GetResultDialog()->GetList());
    EXPECT_EQ(edit->GetView()->m_pFormulaMap, GetManagerFormulaMap());
    CFormulaParamGrid* grid = edit->GetParamGrid();
    // The source uses N, which nothing but this grid row declares. Column 0 is left alone; the
    // five texts go into columns 1 to 5.
    const char* row[] = {"N", "1", "250", "5", "1"};
    for (int column = 1; column <= 5; ++column) grid->SetItemText(1, column, row[column - 1]);

    Click(edit->m_hWnd, CDlgFormulaEdit::kSaveButton);
    EXPECT_TRUE(g_prompts.empty()) << (g_prompts.empty() ? "" : g_prompts[0]);
    CExpression* formula = Stored("1TESTMA");
    ASSERT_NE(nullptr, formula);
    // 16 | 0x20 is 0x30. Only the low byte is compared, because the top byte holds the flags of
    // the options menu.
    EXPECT_EQ(16u | 0x20u, formula->m_flags & 0xFFu) << "sub-chart by default, the user's own";
    ASSERT_EQ(1, formula->GetParameterCount());
    HTREEITEM item = tree_->FindFormulaItem(formula);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(own_, tree_->GetParentItem(item)) << "under the group 7019 holds";
    EXPECT_TRUE(FileExists(TreeFile()));
    // One save sends one notice, and its lParam is the stored formula itself.
    ASSERT_EQ(1u, g_updates.size());
    EXPECT_EQ(reinterpret_cast<LPARAM>(formula), g_updates[0]);
    EXPECT_FALSE(::IsWindowVisible(edit->m_hWnd)) << "a stored save closes the editor";
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window_, kManagerNew))) << "the manager works again";

    // A second save in the same opening replaces the formula, no duplicate message.
    edit->ShowEditor(1);
    // The name is in the map by now, so this save has to recognise its own formula and not report
    // a duplicate.
    edit->GetView()->SetWindowText("M1:MA(C,N)*2;");
    Click(edit->m_hWnd, CDlgFormulaEdit::kSaveButton);
    EXPECT_TRUE(g_prompts.empty()) << (g_prompts.empty() ? "" : g_prompts[0]);
    // The same object is changed in place, so pointers to the formula held elsewhere stay valid.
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
    // 16 + 8 = 24, and with 0x20 the low byte is 0x38: the place is added to the new-formula flag
    // and does not replace it.
    EXPECT_EQ(24u | 0x20u, formula->m_flags & 0xFFu) << "the new-formula flag 16 with the main chart 8";
}

TEST_F(FormulaEditor, CompileErrorsAreListedAndKeepTheDialogOpen) {
    NewFormula("BAD", "M1:MA(C,;");
    CDlgFormulaEdit* edit = Editor();
    Click(edit->m_hWnd, CDlgFormulaEdit::kCompileButton);
    CListCtrl& list = edit->GetResultDialog()->GetList();
    ASSERT_GT(list.GetItemCount(), 0);
    // Find() returning 0 means that the row begins with this text, not merely that it contains it.
    EXPECT_EQ(0, list.GetItemText(0, 0).Find("错误号:"));
    EXPECT_EQ(nullptr, Stored("1BAD"));
    // The save button and IDOK are two ways to store; both must stop at the error, with the window
    // open and the map untouched.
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
    // 修改 takes its formula from the tree's selection, so the item is selected first.
    tree_->SelectItem(tree_->FindFormulaItem(formula));
    // The editor still holds the source from the save; emptying it makes sure that the text found
    // below was loaded by 修改.
    edit->GetView()->SetWindowText("");
    Click(window_, kManagerModify);
    EXPECT_STREQ("技术指标-TESTMC", edit->GetCaption());
    EXPECT_NE(-1, edit->GetView()->GetText().Find("MA(C,7)"));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(edit->m_hWnd, kEditName))) << "an existing formula keeps its name";
    EXPECT_EQ(kOpenExisting, edit->GetOpenMode());
}

TEST_F(FormulaEditor, TypeTwoFormulaHasBothPlaceRadiosDisabled) {
    CExpressionMap* map = GetManagerFormulaMap();
    // Built by hand, since 新建 on the first tab would give type 1. The holder takes the formula and
    // the map takes the holder, the same shape that Stored() reads.
    auto* formula = new CExpression(map, GetManagerSecondMap(), GetManagerFunctionMap());
    formula->SetName("S1");
    formula->m_kind = 2;
    formula->m_flags = 8;
    formula->SetSource("C>O;");
    auto* holder = new CExpValue();
    holder->SetFormula(formula);
    // Name and kind are set before this, because the key is formed from them.
    map->SetAt(formula->GetKey(), holder);
    FormulaEditWindow* window = manager_->GetEditDialog(formula);
    ASSERT_NE(nullptr, window);
    CDlgFormulaEdit* edit = Editor();
    ASSERT_EQ(1, edit->SendMessage(WM_USER + 104, 1, reinterpret_cast<LPARAM>(formula)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(edit->m_hWnd, CDlgFormulaEdit::kMainChartRadio)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(edit->m_hWnd, CDlgFormulaEdit::kSubChartRadio)));
    // Disabled radios still show the stored place: flag 8 ticks the main chart.
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(edit->m_hWnd, CDlgFormulaEdit::kMainChartRadio)) << "bit 8 decides";
    // A null formula is refused with 0, the same answer as for a refused password.
    EXPECT_EQ(0, edit->SendMessage(WM_USER + 104, 1, 0));
}

// FomulaDefault.cfg: one line per formula key under 公式管理, each line break stored as "?????".
TEST(FormulaDefaultFile, StoresLineBreaksAsOneLineAndReadsThemBack) {
    ::DeleteFileA(DefaultFile().c_str());
    // Exchange(true) writes the entry and Exchange(false) reads it back into source. This test has
    // no fixture, so it removes the file itself first.
    FormulaDefaultEntry entry{"1TESTMA", "M1:MA(C,5);\r\nM2:MA(C,10);"};
    ASSERT_TRUE(entry.Exchange(true));
    // The whole file is compared byte by byte: the section line, then key=value on a single line,
    // each ended by "\r\n". A raw break inside the source would cut the value off there.
    EXPECT_EQ("[公式管理]\r\n1TESTMA=M1:MA(C,5);?????M2:MA(C,10);\r\n", ReadBytes(DefaultFile()));
    FormulaDefaultEntry back{"1TESTMA", ""};
    ASSERT_TRUE(back.Exchange(false));
    EXPECT_STREQ("M1:MA(C,5);\r\nM2:MA(C,10);", back.source);

    // Longer than any fixed buffer: the whole value comes back.
    std::string longSource;
    while (longSource.size() < 5000) longSource += "X:=C+O;\r\n";
    // The loop adds 9 characters at a time and stops at 556 * 9 = 5004; these 6 make 5010. In the
    // file each of the 556 breaks takes five characters and not two, so the stored value is 6678
    // long.
    longSource += "END:X;";
    FormulaDefaultEntry big{"1BIG", longSource.c_str()};
    ASSERT_TRUE(big.Exchange(true));
    FormulaDefaultEntry bigBack{"1BIG", ""};
    bigBack.Exchange(false);
    EXPECT_EQ(longSource, bigBack.source.GetString());

    // A text that holds the break marker itself could not come back unchanged: nothing written.
    const std::string before = ReadBytes(DefaultFile());
    FormulaDefaultEntry marker{"1ODD", "A:=1;?????B:=2;"};
    EXPECT_FALSE(marker.Exchange(true));
    FormulaDefaultEntry nobody{"", "A:=1;"};
    EXPECT_FALSE(nobody.Exchange(true));
    EXPECT_EQ(before, ReadBytes(DefaultFile()));
    // The source view's bare carriage returns are line breaks too.
    FormulaDefaultEntry view{"1VIEW", "A:=1;\rB:=2;"};
    ASSERT_TRUE(view.Exchange(true));
    EXPECT_NE(std::string::npos, ReadBytes(DefaultFile()).find("1VIEW=A:=1;?????B:=2;\r\n"));
    // The given text must be gone afterwards: reading an unknown key empties the source and does
    // not leave the caller's old value.
    FormulaDefaultEntry missing{"1NONE", "kept"};
    missing.Exchange(false);
    EXPECT_TRUE(missing.source.IsEmpty());
}

TEST_F(FormulaEditor, SavesTheFormerSourceAsDefaultAndRestoresIt) {
    struct Case {
        const char* name;
        const char* opened;
        const char* saved;  // the source at the second save
        const char* password;
        bool writes;
    };
    const Case cases[] = {
        {"DEFA", "M1:MA(C,5);\r\nM2:MA(C,10);", "M1:MA(C,6);", nullptr, true},
        {"DEFB", "M1:MA(C,5);", "  M1:MA(C,5);\r\n ", nullptr, false},  // blanks aside unchanged
        {"DEFC", "M1:MA(C,5);", "M1:MA(C,7);", "pw", false},              // locked: no plain copy
    };
    for (const Case& c : cases) {
        // The first save has no former source to keep, so the default file can change only at the
        // second save, further down.
        CExpression* formula = SaveAndReopen(c.name, c.opened);
        ASSERT_NE(nullptr, formula) << c.name;
        if (c.password != nullptr) {
            // The password is set on the stored formula directly, so the formula has to be loaded
            // again for the editor to learn that it is locked; the timer answers the question this
            // brings up.
            formula->SetPassword(c.password);
            g_passwordCaption = "请输入公式密码";
            g_passwordAnswers = {c.password};
            const UINT_PTR timer = ::SetTimer(NULL, 0, 20, &AnswerPassword);
            ASSERT_EQ(1, Editor()->SendMessage(WM_USER + 104, 1, reinterpret_cast<LPARAM>(formula)));
            ::KillTimer(NULL, timer);
            Editor()->ShowEditor(1);
        }
        EXPECT_EQ(std::string("1") + c.name, Editor()->GetDefaultEntry().key.GetString());
        Editor()->GetView()->SetWindowText(c.saved);
        // Compared per case and not with an empty file, because the entry written for DEFA is
        // still there when DEFB and DEFC run.
        const std::string before = ReadBytes(DefaultFile());
        Click(Editor()->m_hWnd, CDlgFormulaEdit::kSaveButton);
        ASSERT_TRUE(g_prompts.empty()) << c.name << ": " << g_prompts[0];
        const std::string after = ReadBytes(DefaultFile());
        if (!c.writes) {
            EXPECT_EQ(before, after) << c.name;
            continue;
        }
        // The entry holds the source that was replaced, not the one just saved. The text is
        // spelled out for DEFA, the one case that writes; another writing case would need its own
        // expectation.
        EXPECT_NE(std::string::npos, after.find("1DEFA=M1:MA(C,5);?????M2:MA(C,10);\r\n")) << after;
        // Reopened, 恢复缺省 brings back the source the save replaced, with its line breaks.
        ASSERT_EQ(1, Editor()->SendMessage(WM_USER + 104, 1, reinterpret_cast<LPARAM>(formula)));
        EXPECT_EQ("M1:MA(C,6);", Source());
        // Before the click the view shows the saved M1:MA(C,6);, so the text that follows can only
        // come from the stored default.
        Click(Editor()->m_hWnd, CDlgFormulaEdit::kRestoreDefaultButton);
        EXPECT_EQ(c.opened, Source());
    }
}

TEST_F(FormulaEditor, RestoreWithoutStoredDefaultPutsBackTheOpenedSource) {
    ASSERT_NE(nullptr, SaveAndReopen("NODEF", "M1:MA(C,9);"));
    Editor()->GetView()->SetWindowText("M1:C;");
    // The menu command is sent without a button behind it and must do the same as the button,
    // which the second half of the test uses.
    Editor()->SendMessage(WM_COMMAND, CDlgFormulaEdit::kMenuRestoreDefault, 0);
    EXPECT_EQ("M1:MA(C,9);", Source());
    // A formula prepared as new has no default: 恢复缺省 empties the source.
    NewFormula("FRESH", "M1:C;");
    Click(Editor()->m_hWnd, CDlgFormulaEdit::kRestoreDefaultButton);
    EXPECT_EQ("", Source());
}

TEST_F(FormulaEditor, LockedFormulaWhosePasswordIsCancelledIsNotOpened) {
    CExpression* formula = SaveAndReopen("LOCKED", "M1:MA(C,3);");
    ASSERT_NE(nullptr, formula);
    formula->SetPassword("secret");
    // Fills the editor with another formula, so that there is a name and a source which the
    // refused opening must leave as they were.
    NewFormula("TYPED", "M1:C;");
    g_passwordCaption = "请输入公式密码";
    g_passwordAnswers = {nullptr};
    const UINT_PTR timer = ::SetTimer(NULL, 0, 20, &AnswerPassword);
    // The call returns after the timer has cancelled the password dialog; 0 says that the formula
    // was not loaded.
    EXPECT_EQ(0, Editor()->SendMessage(WM_USER + 104, 1, reinterpret_cast<LPARAM>(formula)));
    ::KillTimer(NULL, timer);
    char name[32] = {};
    ::GetDlgItemTextA(Editor()->m_hWnd, kEditName, name, sizeof(name));
    EXPECT_STREQ("TYPED", name) << "the name edit's former text";
    EXPECT_EQ("M1:C;", Source());

    // Given, the box is ticked and 1003 empty; a save with the field untouched keeps the hash.
    g_passwordAnswers = {"secret"};
    const UINT_PTR again = ::SetTimer(NULL, 0, 20, &AnswerPassword);
    ASSERT_EQ(1, Editor()->SendMessage(WM_USER + 104, 1, reinterpret_cast<LPARAM>(formula)));
    ::KillTimer(NULL, again);
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(Editor()->m_hWnd, CDlgFormulaEdit::kPasswordBox));
    char shown[32] = {};
    ::GetDlgItemTextA(Editor()->m_hWnd, kEditPassword, shown, sizeof(shown));
    EXPECT_STREQ("", shown) << "a stored password is never shown";
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(Editor()->m_hWnd, kEditPassword)));
    Editor()->ShowEditor(1);
    // The empty field must not be taken for a new, empty password: the box is ticked and the old
    // password has to work after the save.
    Click(Editor()->m_hWnd, CDlgFormulaEdit::kSaveButton);
    EXPECT_TRUE(formula->CheckPassword("secret"));
}

TEST_F(FormulaEditor, PasswordConfirmation) {
    NewFormula("PWD", "M1:C;");
    CDlgFormulaEdit* edit = Editor();
    HWND box = ::GetDlgItem(edit->m_hWnd, CDlgFormulaEdit::kPasswordBox);
    HWND field = ::GetDlgItem(edit->m_hWnd, kEditPassword);
    ::CheckDlgButton(edit->m_hWnd, CDlgFormulaEdit::kPasswordBox, BST_CHECKED);
    // CheckDlgButton() only sets the mark and sends no notice; the click lets the dialog's handler
    // run and enable the field.
    Click(edit->m_hWnd, CDlgFormulaEdit::kPasswordBox);
    ASSERT_TRUE(::IsWindowEnabled(field));
    ::SetWindowTextA(field, "abc");
    g_passwordCaption = "确认密码";
    g_passwordAsked = 0;

    // The argument is the window that receives the focus. Going to the password box itself asks
    // nothing, so that the user can still untick it.
    edit->ConfirmPassword(box);
    EXPECT_EQ(0, g_passwordAsked) << "the focus went to 密码保护: nothing asked";

    // A wrong repetition is refused by the dialog; its cancel returns the focus to 1003.
    g_passwordAnswers = {nullptr};
    UINT_PTR timer = ::SetTimer(NULL, 0, 20, &AnswerPassword);
    // The focus moves to another control, so the repetition is asked. The null answer cancels it:
    // the focus is back in the field and no password counts as confirmed.
    edit->ConfirmPassword(::GetDlgItem(edit->m_hWnd, CDlgFormulaEdit::kSaveButton));
    ::KillTimer(NULL, timer);
    EXPECT_EQ(1, g_passwordAsked);
    EXPECT_EQ(field, ::GetFocus());
    EXPECT_STREQ("", edit->GetConfirmedPassword());

    g_passwordAnswers = {"abc"};
    timer = ::SetTimer(NULL, 0, 20, &AnswerPassword);
    edit->ConfirmPassword(::GetDlgItem(edit->m_hWnd, CDlgFormulaEdit::kSaveButton));
    ::KillTimer(NULL, timer);
    EXPECT_STREQ("abc", edit->GetConfirmedPassword());
    g_passwordAsked = 0;
    // A null window stands for no particular target; even then a password that is already
    // confirmed raises no second question.
    edit->ConfirmPassword(NULL);
    EXPECT_EQ(0, g_passwordAsked) << "the confirmed password is not asked again";
    Click(edit->m_hWnd, CDlgFormulaEdit::kSaveButton);
    CExpression* formula = Stored("1PWD");
    ASSERT_NE(nullptr, formula);
    EXPECT_TRUE(formula->CheckPassword("abc"));
    EXPECT_NE("abc", std::string(formula->GetStoredPassword().GetString())) << "stored as a hash";

    // The road: the field loses the focus and the confirmation follows, once.
    NewFormula("PWD2", "M1:C;");
    ::CheckDlgButton(edit->m_hWnd, CDlgFormulaEdit::kPasswordBox, BST_CHECKED);
    Click(edit->m_hWnd, CDlgFormulaEdit::kPasswordBox);
    ::SetWindowTextA(field, "xyz");
    ::SetFocus(field);
    // From here on ConfirmPassword() is not called directly; the test only moves the focus and
    // watches what the dialog does.
    g_passwordAsked = 0;
    g_passwordAnswers = {"xyz"};
    timer = ::SetTimer(NULL, 0, 20, &AnswerPassword);
    ::SetFocus(::GetDlgItem(edit->m_hWnd, CDlgFormulaEdit::kCompileButton));
    // The confirmation may need the message loop, which the test has to run itself. The wait wakes
    // at least each 100 ms and gives up after 10 seconds; the unsigned difference of the tick
    // counts stays right when the counter wraps.
    const DWORD start = ::GetTickCount();
    while (edit->GetConfirmedPassword() != "xyz" && ::GetTickCount() - start < 10000) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    }
    ::KillTimer(NULL, timer);
    EXPECT_STREQ("xyz", edit->GetConfirmedPassword());
    // Exactly one, because the password dialog takes the focus as well and must not set off a
    // second question.
    EXPECT_EQ(1, g_passwordAsked);
}

TEST_F(FormulaEditor, OptionsMenuHoldsTheThreeSubmenusWithTheFlagChecks) {
    NewFormula("OPT", "M1:C;");
    CDlgFormulaEdit* edit = Editor();
    std::vector<std::string> titles;
    std::vector<UINT> ids;
    UINT financeState = 0, protectState = 0;
    int answer = CDlgFormulaEdit::kMenuFinanceOutput;
    // Takes the place of the menu's tracking: it notes the titles, the commands and the two marks,
    // and returns answer as the chosen command. The marks are read before the choice acts, so the
    // effect of one click is seen only at the next.
    SetVelMenuChooser([&](HMENU menu, UINT) {
        titles.clear();
        ids.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            ::GetMenuStringA(menu, i, text, sizeof(text), MF_BYPOSITION);
            titles.push_back(text);
            HMENU sub = ::GetSubMenu(menu, i);
            // An entry without a submenu gives NULL and adds no commands.
            for (int j = 0; sub != NULL && j < ::GetMenuItemCount(sub); ++j) ids.push_back(::GetMenuItemID(sub, j));
        }
        financeState = ::GetMenuState(menu, CDlgFormulaEdit::kMenuFinanceOutput, MF_BYCOMMAND);
        protectState = ::GetMenuState(menu, CDlgFormulaEdit::kMenuProtected, MF_BYCOMMAND);
        return answer;
    });
    Click(edit->m_hWnd, CDlgFormulaEdit::kOptionsButton);
    EXPECT_EQ((std::vector<std::string>{"文件", "编辑", "属性"}), titles);
    EXPECT_EQ((std::vector<UINT>{10000, 10001, 10024, 10026, 10050, 10051, 10052, 10070, 10071}), ids);
    EXPECT_FALSE(financeState & MF_CHECKED);
    // 3 << 28 covers bits 28 and 29, the two flags of this menu; after the first choice bit 28
    // alone is set.
    EXPECT_EQ(1u << 28, edit->GetFlagWord() & (3u << 28)) << "the chosen 10070 toggled bit 28";
    answer = CDlgFormulaEdit::kMenuProtected;
    Click(edit->m_hWnd, CDlgFormulaEdit::kOptionsButton);
    EXPECT_TRUE(financeState & MF_CHECKED);
    EXPECT_FALSE(protectState & MF_CHECKED);
    // 0 means that nothing was chosen, so this click only shows the marks left by the two before
    // it.
    answer = 0;
    Click(edit->m_hWnd, CDlgFormulaEdit::kOptionsButton);
    // The chooser refers to local variables of this test and must be removed before they go out of
    // scope.
    SetVelMenuChooser(nullptr);
    EXPECT_TRUE(financeState & MF_CHECKED);
    EXPECT_TRUE(protectState & MF_CHECKED);
    // The popup of a real tracking gets its marks at WM_INITMENUPOPUP too.
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenuA(popup, MF_STRING, CDlgFormulaEdit::kMenuProtected, "p");
    edit->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_TRUE(::GetMenuState(popup, CDlgFormulaEdit::kMenuProtected, MF_BYCOMMAND) & MF_CHECKED);
    ::DestroyMenu(popup);
    Click(edit->m_hWnd, CDlgFormulaEdit::kSaveButton);
    CExpression* formula = Stored("1OPT");
    ASSERT_NE(nullptr, formula);
    // Both choices survive the save: bits 28 and 29 together are 0x30000000.
    EXPECT_EQ(3u << 28, formula->m_flags & (3u << 28)) << "the top byte of the flag word is stored";
}

TEST_F(FormulaEditor, InsertTreeAndFunctionManagement) {
    // Stored first, so that the insert tree has a formula with a known body to offer further down.
    ASSERT_NE(nullptr, SaveAndReopen("BODYF", "B1:MA(C,4);"));
    NewFormula("INS", "");
    CDlgFormulaEdit* edit = Editor();
    Click(edit->m_hWnd, CDlgFormulaEdit::kInsertFunctionButton);
    CFormulaTree* tree = edit->GetInsertTree();
    ASSERT_NE(nullptr, tree);
    EXPECT_TRUE(tree->IsWindowVisible());
    EXPECT_EQ(CDlgFormulaEdit::kInsertFunctions, tree->GetMode());
    // Walks the top level only. The drawing group must not be a root of its own, which is why the
    // whole level is collected and searched.
    std::vector<std::string> roots;
    for (HTREEITEM root = tree->GetRootItem(); root != NULL; root = tree->GetNextSiblingItem(root))
        roots.push_back(tree->GetItemText(root).GetString());
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ("所有函数", roots.front());
    EXPECT_EQ(roots.end(), std::find(roots.begin(), roots.end(), "绘图函数")) << "no root of the drawing group";
    CRect view, placed;
    edit->GetView()->GetWindowRect(&view);
    tree->GetWindowRect(&placed);
    // A view from 100 to 500 puts the tree's left edge at 300.
    EXPECT_EQ(view.left + view.Width() / 2, placed.left) << "over the source's right half";

    // Enter on a function's item puts its call text into the source (the name taken up to "-").
    HTREEITEM function = NULL;
    // The functions lie two levels below the root, under its first group. The search takes "MA"
    // itself or a text beginning with "MA-", so names that merely start with MA are passed over.
    HTREEITEM all = tree->GetChildItem(tree->GetRootItem());
    for (HTREEITEM each = tree->GetChildItem(all); each != NULL && function == NULL; each = tree->GetNextSiblingItem(each))
        if (tree->GetItemText(each) == "MA" || tree->GetItemText(each).Find("MA-") == 0) function = each;
    ASSERT_NE(nullptr, function);
    tree->SelectItem(function);
    tree->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    // The source was empty, so the inserted call has to begin at position 0.
    EXPECT_EQ(0u, Source().find("MA(")) << Source();
    const std::string withCall = Source();
    // The name is the part before "-", here NOSUCHFN, which no function has. The text travels as a
    // pointer in lParam, which is valid only inside this process.
    AfxSendInProcess(edit->m_hWnd, WM_USER + 103, CDlgFormulaEdit::kInsertFunctions, reinterpret_cast<LPARAM>("NOSUCHFN-x"));
    EXPECT_EQ(withCall, Source()) << "an unknown name inserts nothing";

    tree->ShowWindow(SW_HIDE);
    Click(edit->m_hWnd, CDlgFormulaEdit::kInsertFormulaButton);
    // The same tree object serves both buttons; its mode tells whether Enter inserts a function's
    // call or a formula's body.
    EXPECT_EQ(CDlgFormulaEdit::kInsertFormulas, tree->GetMode());
    HTREEITEM item = tree->FindFormulaItem(Stored("1BODYF"));
    ASSERT_NE(nullptr, item) << "the manager's trees are copied in";
    tree->SelectItem(item);
    tree->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_NE(std::string::npos, Source().find("B1:MA(C,4);")) << "the formula's body inserted";

    EXPECT_EQ(nullptr, edit->GetFunctionDialog());
    Click(edit->m_hWnd, CDlgFormulaEdit::kFunctionManageButton);
    CDlgFunctionManage* functions = edit->GetFunctionDialog();
    ASSERT_NE(nullptr, functions);
    EXPECT_TRUE(functions->IsWindowVisible());
    // The menu command follows the button and must find the dialog that exists, since the pointer
    // is null only until the first use.
    edit->SendMessage(WM_COMMAND, CDlgFormulaEdit::kMenuFunctionManage, 0);
    EXPECT_EQ(functions, edit->GetFunctionDialog()) << "made once";
}

TEST_F(FormulaEditor, TheKeysOfTable10111) {
    NewFormula("KEYS", "");
    CDlgFormulaEdit* edit = Editor();
    HWND view = edit->GetView()->m_hWnd;
    MSG enter = {view, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    // FALSE leaves the key to the edit; if the dialog used it up, no new line could be typed in
    // the source.
    EXPECT_FALSE(edit->PreTranslateMessage(&enter)) << "Enter reaches the source as a new line";
    MSG f7 = {view, WM_KEYDOWN, VK_F7, 0, 0, {0, 0}};
    EXPECT_TRUE(edit->PreTranslateMessage(&f7));
    // The prompt is the proof that F7 ran the compile: for an empty source it asks for an
    // expression, the same text as a save gives.
    ASSERT_EQ(1u, g_prompts.size()) << "F7 compiles: the empty source is refused";
    EXPECT_EQ("必须至少有一个表达式，请重试！", g_prompts[0]);
    MSG f6 = {view, WM_KEYDOWN, VK_F6, 0, 0, {0, 0}};
    EXPECT_TRUE(edit->PreTranslateMessage(&f6));
    const HWND grid = edit->GetParamGrid()->m_hWnd;
    // The grid may pass the focus on to a child window of its own, so either one counts.
    EXPECT_TRUE(::GetFocus() == grid || ::IsChild(grid, ::GetFocus())) << "F6 focuses the parameter grid";
}

}  // namespace
