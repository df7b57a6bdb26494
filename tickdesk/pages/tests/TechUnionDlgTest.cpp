// The indicator combinations page as a real window over a program folder of its own: the
// default combination written and shown, moving lines, adding with the formula library's
// chooser answered by the test, saving into the favourites section and the formula tree,
// deleting, and the names that cannot become keys.
#include <gtest/gtest.h>
#include <windows.h>
#include <deque>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SettingsFiles.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formulaui/CalcforgeApi.h"
#include "platform/classlib/TreeCtrl.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/pages/TechUnionDlg.h"
#include "tickdesk/tools/PublicInputDialog.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include "SettingsTestSupport.h"

namespace {

// Message boxes are kept as "caption|text". The record and the answer are globals because the hook
// is a plain function and cannot reach the fixture.
std::vector<std::string> g_boxes;
int g_boxAnswer = IDYES;

int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return g_boxAnswer;
}

// The function bar of the test: its formula tree only.
CTreeCtrl* g_tree = nullptr;
// Both the window and the formula panel are the test's tree; other panels and the menus are null.
// g_tree is read at the time of the call, so it must point to the tree while the bar is in use.
class TreeBar : public FunctionBar {
public:
    CWnd* GetWindow() override { return g_tree; }
    CMenu* FindMenuOf(UINT) override { return nullptr; }
    CMenu* GetSubMenu(int) override { return nullptr; }
    void BuildMenus() override {}
    void Show(BOOL) override {}
    CWnd* GetPanel(int nId) override { return nId == kFormulaTreePanel ? g_tree : nullptr; }
};
FunctionBar* MakeTreeBar(CWnd*, UINT, DWORD, UINT) { return new TreeBar; }

// Puts a formula into the first shared map as the page expects to find it. The key is made with
// kind 1, the same as m_kind, and the maps must have been built before the call.
CExpression* StoreFormula(const char* name, const char* full)
{
    auto* formula = new CExpression;
    formula->SetName(name);
    formula->SetDescription(full);
    formula->m_kind = 1;
    formula->m_scanPosition = -1;  // counts as compiled
    formula->m_pVariables = new CExpressionMap;
    auto* value = new CExpValue;
    value->SetFormula(formula);
    GetPublicData()->m_formulaMaps[0]->SetAt(MakeFormulaKey(name, 1), value);
    return formula;
}

// Runs the real page with its outside contacts replaced: message boxes, name prompts, the
// indicator chooser and the function bar. The hooks are global, so SetUp installs them and
// TearDown takes them out again.
class TechUnionDlgTest : public ::testing::Test, public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        previousSettings = GetSettingsFilePath();
        SetSettingsFilePath(profile.c_str());
        // Must come before the formulas are stored, because they go into the maps that this
        // builds.
        BuildSharedFormulaObjects(GetPublicData());
        vol = StoreFormula("VOL", "成交量");
        // The empty full name is deliberate test data: its line shows "MACD" alone, while VOL
        // shows "VOL-成交量".
        macd = StoreFormula("MACD", "");
        kdj = StoreFormula("KDJ", "随机指标");
        g_boxes.clear();
        g_boxAnswer = IDYES;
        previousBox = SetToolMessageBox(RecordBox);
        // Answers are taken from the front of the queue, one per prompt. An empty queue counts as
        // cancelling, so a prompt that is repeated after a refusal always comes to an end.
        SetPublicInputHooks({[this](CWnd*, const char* title, const char*, CString& text) {
                                 asked.push_back(title);
                                 if (answers.empty())
                                     return false;
                                 text = answers.front().c_str();
                                 answers.pop_front();
                                 return true;
                             },
                             [this](CWnd*, const char* message) { refusals.push_back(message); }});
        // Stands in for the formula library: it records the request and hands back the formula in
        // chosen.
        CTechUnionDlg::SetIndicatorChooser([this](OpenExpressRequest& request) {
            requests.push_back(request.type);
            titles.push_back(request.text != nullptr ? request.text : "");
            request.argument = chosen;
            return LRESULT{0};
        });
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "sheet", WS_POPUP, 0, 0, 640, 480, NULL, NULL));
        app->m_pMainWnd = &parent;
        ASSERT_TRUE(tree.Create(WS_CHILD, CRect(0, 0, 100, 100), &parent, 77));
        // Set before the maker is installed, so a bar made from then on finds the tree.
        g_tree = &tree;
        SetFunctionBarMaker(&MakeTreeBar);
    }
    void TearDown() override
    {
        // The page goes first, while its parent, the tree and the hooks are still there. The
        // function bar is released before the tree it returns is destroyed.
        if (page.GetSafeHwnd() != NULL)
            page.DestroyWindow();
        ReleaseFunctionBar();
        SetFunctionBarMaker(nullptr);
        g_tree = nullptr;
        tree.DestroyWindow();
        app->m_pMainWnd = nullptr;
        parent.DestroyWindow();
        // The chooser and the prompt hooks capture this fixture, so they must be gone before it
        // is.
        CTechUnionDlg::SetIndicatorChooser(nullptr);
        SetPublicInputHooks({});
        SetToolMessageBox(previousBox);
        // The maps are shared by the process; without this the formulas would still be found by
        // later tests.
        GetPublicData()->m_formulaMaps[0]->RemoveAll();
        SetSettingsFilePath(previousSettings);
    }
    void Open() { ASSERT_TRUE(page.Create(CTechUnionDlg::IDD, &parent)); }
    // Sends the command straight to the page, so it arrives even when the button is disabled. Some
    // tests rely on this to check that the handler itself refuses.
    void Click(int id) { page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page.m_hWnd, id))); }
    void SelectName(const char* name)
    {
        // SetCurSel does not notify the parent, so the selection message a user would cause is
        // sent by hand. A name that is not found gives -1, which clears the selection.
        page.m_names.SetCurSel(page.m_names.FindStringExact(-1, name));
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CTechUnionDlg::kNameCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(page.m_names.m_hWnd));
    }
    void SelectLine(int line)
    {
        // As with the names, the list sends no notification for a selection made by code.
        page.m_list.SetCurSel(line);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CTechUnionDlg::kIndicatorList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(page.m_list.m_hWnd));
    }
    std::string Lines() const
    {
        std::string text;
        for (int i = 0; i < page.m_list.GetCount(); ++i) {
            // LB_GETTEXT takes no buffer size, so a line must fit in 128 bytes with its closing
            // zero.
            char line[128] = {};
            ::SendMessageA(page.m_list.m_hWnd, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
            // A line without its item or formula is marked "(no item)", so comparing the text also
            // checks the data behind each line.
            const auto* pItem = static_cast<const IndicatorComboItem*>(page.m_list.GetItemDataPtr(i));
            text += std::string(line) + (pItem != nullptr && pItem->expression != nullptr ? "" : "(no item)") + ";";
        }
        return text;
    }
    std::string Names() const
    {
        std::string text;
        for (int i = 0; i < page.m_names.GetCount(); ++i) {
            CString name;
            page.m_names.GetLBText(i, name);
            text += std::string(name) + ";";
        }
        return text;
    }
    std::string Current() const
    {
        CString text;
        page.m_names.GetWindowText(text);
        return std::string(text);
    }
    bool Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(page.m_hWnd, id)) != FALSE; }
    std::string Stored(const char* key) const { return Profile("我的收藏夹", key); }
    // The children of "我的收藏夹" in the formula tree, or "(no root)".
    std::string TreeFavourites()
    {
        for (HTREEITEM root = tree.GetRootItem(); root != nullptr; root = tree.GetNextSiblingItem(root)) {
            if (tree.GetItemText(root) != "我的收藏夹")
                continue;
            // A root without children gives an empty text, which differs from the "(no root)"
            // returned when the root is missing.
            std::string text;
            for (HTREEITEM child = tree.GetChildItem(root); child != nullptr; child = tree.GetNextSiblingItem(child)) {
                int image = -1, selected = -1;
                tree.GetItemImage(child, image, selected);
                text += std::string(tree.GetItemText(child)) + "/" + std::to_string(image) + ";";
            }
            return text;
        }
        return "(no root)";
    }

    CString previousSettings;
    ToolMessageBoxFn previousBox = nullptr;
    CExpression* vol = nullptr;
    CExpression* macd = nullptr;
    CExpression* kdj = nullptr;
    // What the chooser hands back; null until a test sets it.
    CExpression* chosen = nullptr;
    std::deque<std::string> answers;
    std::vector<std::string> asked, refusals, titles;
    std::vector<int> requests;
    CWnd parent;
    CTreeCtrl tree;
    // Declared after parent and tree, so it is destructed before them.
    CTechUnionDlg page;
};

TEST_F(TechUnionDlgTest, AnEmptySectionGetsTheDefaultCombinationShownAndLocked)
{
    Open();
    // Opening the page is enough to write the default combination; no save is needed.
    EXPECT_EQ("VOL;MACD", Stored("缺省"));
    EXPECT_EQ("缺省;", Names());
    EXPECT_EQ("缺省", Current());
    EXPECT_EQ("VOL-成交量;MACD;", Lines()) << "name, or name-full name";
    for (int id : {CTechUnionDlg::kSave, CTechUnionDlg::kDelete, CTechUnionDlg::kAdd, CTechUnionDlg::kMoveUp,
                   CTechUnionDlg::kMoveDown, CTechUnionDlg::kRemove, CTechUnionDlg::kRemoveAll})
        EXPECT_FALSE(Enabled(id)) << id;
    // The button is disabled, but the command still reaches the handler, which must refuse by
    // itself and without asking a question.
    Click(CTechUnionDlg::kDelete);
    EXPECT_EQ((std::vector<std::string>{"提示|“缺省”组合图不能删除!"}), g_boxes);
    EXPECT_EQ("VOL;MACD", Stored("缺省"));
}

TEST_F(TechUnionDlgTest, LinesMoveWithinTheListAndMissingFormulasAreDropped)
{
    ::WritePrivateProfileStringA("我的收藏夹", "缺省", "VOL;MACD", profile.c_str());
    ::WritePrivateProfileStringA("我的收藏夹", "三线", "VOL;GONE;MACD;KDJ", profile.c_str());
    Open();
    SelectName("三线");
    EXPECT_EQ("VOL-成交量;MACD;KDJ-随机指标;", Lines()) << "GONE has no formula";
    EXPECT_TRUE(Enabled(CTechUnionDlg::kAdd));
    // Choosing a name selects no line, so there is nothing to move yet.
    EXPECT_FALSE(Enabled(CTechUnionDlg::kMoveUp));
    SelectLine(0);
    EXPECT_FALSE(Enabled(CTechUnionDlg::kMoveUp));
    EXPECT_TRUE(Enabled(CTechUnionDlg::kMoveDown));
    Click(CTechUnionDlg::kMoveUp);
    EXPECT_EQ("VOL-成交量;MACD;KDJ-随机指标;", Lines()) << "up from the first line";
    SelectLine(2);
    EXPECT_FALSE(Enabled(CTechUnionDlg::kMoveDown));
    Click(CTechUnionDlg::kMoveDown);
    EXPECT_EQ("VOL-成交量;MACD;KDJ-随机指标;", Lines()) << "down from the last line";
    Click(CTechUnionDlg::kMoveUp);
    EXPECT_EQ("VOL-成交量;KDJ-随机指标;MACD;", Lines());
    EXPECT_EQ(1, page.m_list.GetCurSel()) << "the moved line stays selected";
    Click(CTechUnionDlg::kRemove);
    EXPECT_EQ("VOL-成交量;MACD;", Lines());
    EXPECT_EQ(0, page.m_list.GetCurSel()) << "the line before it";
    EXPECT_EQ("VOL;GONE;MACD;KDJ", Stored("三线")) << "nothing stored before a save";
    Click(CTechUnionDlg::kSave);
    // The save writes the lines shown, so GONE, which had no formula and no line, now disappears
    // from the file too.
    EXPECT_EQ("VOL;MACD", Stored("三线"));
}

TEST_F(TechUnionDlgTest, AddingWithoutANameAsksForOneAndRefusesTheDefaultName)
{
    Open();
    page.m_names.SetCurSel(-1);
    // A name of blanks counts as no name, so the add command has to ask for one.
    page.m_names.SetWindowText("  ");
    SelectLine(-1);
    // The list of 缺省 is not editable; a fresh name's page is.
    Click(CTechUnionDlg::kRemoveAll);
    answers = {"缺省"};
    chosen = kdj;
    Click(CTechUnionDlg::kAdd);
    EXPECT_EQ((std::vector<std::string>{"请输入指标组名称..."}), asked);
    // The default name is refused after the prompt, and the command stops before the chooser is
    // opened.
    EXPECT_EQ((std::vector<std::string>{"提示|不能使用:缺省 作为指标组合名！"}), g_boxes);
    EXPECT_TRUE(requests.empty()) << "no indicator chosen";
    EXPECT_EQ("缺省;", Names());
    EXPECT_EQ("VOL;MACD", Stored("缺省"));

    answers.clear();
    // With no answers left the prompt reports a cancel.
    Click(CTechUnionDlg::kAdd);
    EXPECT_TRUE(requests.empty()) << "a cancelled name ends the command";
}

TEST_F(TechUnionDlgTest, SavingACombinationWritesItsIndicatorsAndFilesTheNameOnceInTheTree)
{
    Open();
    answers = {"趋势组合"};
    page.m_names.SetCurSel(-1);
    page.m_names.SetWindowText("");
    Click(CTechUnionDlg::kRemoveAll);
    chosen = macd;
    Click(CTechUnionDlg::kAdd);  // asks the name, saves it empty, then adds MACD and saves
    ASSERT_EQ("趋势组合", Current());
    // One request only: the new name was saved first and the chooser opened once after it.
    EXPECT_EQ((std::vector<int>{0x801}), requests);
    EXPECT_EQ((std::vector<std::string>{"请选择显示指标..."}), titles);
    chosen = kdj;
    Click(CTechUnionDlg::kAdd);
    EXPECT_EQ("MACD;KDJ-随机指标;", Lines());
    EXPECT_EQ(1, page.m_list.GetCurSel()) << "the new line";
    EXPECT_EQ("MACD;KDJ", Stored("趋势组合"));
    EXPECT_EQ("趋势组合/5;", TreeFavourites());
    Click(CTechUnionDlg::kSave);
    EXPECT_EQ("趋势组合/5;", TreeFavourites()) << "saved again: no second item";
    // The second spelling differs in case alone. Profile keys ignore case, so both saves go to one
    // key, and the tree must treat the names as one as well.
    for (const char* typed : {"Trend", "TREND"}) {
        page.m_names.SetWindowText(typed);
        Click(CTechUnionDlg::kSave);
    }
    EXPECT_EQ("MACD;KDJ", Stored("trend"));
    EXPECT_EQ("趋势组合/5;Trend/5;", TreeFavourites()) << "letter case aside, a name once";

    // A chosen formula that is not in the tables is not kept.
    CExpression stranger;
    // This formula exists as an object but was never put into the map, so looking it up by name
    // fails and neither a line nor a message results.
    stranger.SetName("NOTHERE");
    chosen = &stranger;
    SelectName("趋势组合");
    Click(CTechUnionDlg::kAdd);
    EXPECT_EQ("MACD;KDJ-随机指标;", Lines());
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(TechUnionDlgTest, DeletingAskAndSelectsThePreviousName)
{
    ::WritePrivateProfileStringA("我的收藏夹", "缺省", "VOL;MACD", profile.c_str());
    ::WritePrivateProfileStringA("我的收藏夹", "短线", "KDJ", profile.c_str());
    ::WritePrivateProfileStringA("我的收藏夹", "趋势组合", "MACD;KDJ", profile.c_str());
    Open();
    SelectName("趋势组合");
    // Answering no must leave the stored combination as it is; the same click is then repeated
    // with yes.
    g_boxAnswer = IDNO;
    Click(CTechUnionDlg::kDelete);
    EXPECT_EQ((std::vector<std::string>{"提示：|你确定要删除命名为：“趋势组合”的指标组合图？"}), g_boxes);
    EXPECT_EQ("MACD;KDJ", Stored("趋势组合"));
    g_boxAnswer = IDYES;
    Click(CTechUnionDlg::kDelete);
    EXPECT_EQ("(none)", Stored("趋势组合"));
    EXPECT_EQ("缺省;短线;", Names());
    // With the last of three names deleted, the one before it becomes current and its own lines
    // are loaded.
    EXPECT_EQ("短线", Current());
    EXPECT_EQ("KDJ-随机指标;", Lines());
}

TEST_F(TechUnionDlgTest, NamesThatWouldSplitTheSectionAreRefused)
{
    Open();
    // 64 characters is the longest name taken, and 65 is the first length refused.
    const std::string tooLong(65, 'n'), longest(64, 'n');
    // In a profile file "=" ends the key, brackets mark a section and a line break starts a new
    // entry, so names with them could not be read back. A semicolon is allowed because it
    // separates indicators only in the value.
    const struct {
        const char* name;
        bool refused;
    } cases[] = {{"a=b", true},          {"[x]", true},  {"a]", true}, {"行\r\n二", true}, {tooLong.c_str(), true},
                 {longest.c_str(), false}, {"趋势组合", false}, {"a;b", false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.refused, !CTechUnionDlg::RefusalOfName(c.name).IsEmpty()) << c.name;
    // Through the save-as prompt: refused, asked again, then taken.
    answers = {"a=b", "[x]", "好名"};
    Click(CTechUnionDlg::kSaveAs);
    // One refusal each for "a=b" and "[x]"; the third answer ends the loop.
    EXPECT_EQ(2u, refusals.size());
    EXPECT_EQ("好名", Current());
    EXPECT_EQ("VOL;MACD", Stored("好名")) << "the lines shown go under the new name";
    // Writing "a=b" as a key would have created a key "a" in the file.
    EXPECT_EQ("(none)", Stored("a"));
    // A typed name that cannot be a key is not written.
    page.m_names.SetWindowText("k=v");
    Click(CTechUnionDlg::kSave);
    EXPECT_EQ("(none)", Stored("k"));
    ASSERT_EQ(1u, g_boxes.size());
}

TEST_F(TechUnionDlgTest, SaveAsTheDefaultNameIsRefusedAndAskedAgainOnYes)
{
    Open();
    answers = {"缺省"};
    Click(CTechUnionDlg::kSaveAs);
    // The check against listed names comes before the one for the default name, so here the
    // prompt's own refusal appears and no message box.
    EXPECT_EQ((std::vector<std::string>{"该命名已经存在，请重新输入"}), refusals) << "a listed name";
    EXPECT_TRUE(g_boxes.empty());
    // Without "缺省" listed the question comes: yes asks again, no ends the command.
    page.m_names.DeleteString(0);
    asked.clear();
    // The third answer must stay unused: the no to the second question ends the command before
    // another prompt.
    answers = {"缺省", "缺省", "不会用到"};
    // Without captures the lambda converts to the plain function pointer the hook needs. It says
    // yes to the first box and no after that, counting by g_boxes, which is still empty here.
    const auto previous = SetToolMessageBox([](HWND, LPCSTR text, LPCSTR caption, UINT) {
        g_boxes.push_back(std::string(caption) + "|" + text);
        return g_boxes.size() == 1 ? IDYES : IDNO;
    });
    Click(CTechUnionDlg::kSaveAs);
    // Puts RecordBox back; TearDown then restores the function that was there before the fixture.
    SetToolMessageBox(previous);
    EXPECT_EQ(2u, asked.size());
    ASSERT_EQ(2u, g_boxes.size());
    EXPECT_EQ("提示|不能使用:缺省 作为指标组合名!\n要重新输入吗？", g_boxes[0]);
    EXPECT_EQ("", Names());
    EXPECT_EQ("(none)", Stored("不会用到"));
    // Taking the name out of the combo did not touch the file, so the stored default is still
    // there.
    EXPECT_EQ("VOL;MACD", Stored("缺省"));
}

TEST_F(TechUnionDlgTest, TheSheetsOkSavesANamedCombination)
{
    ::WritePrivateProfileStringA("我的收藏夹", "缺省", "VOL;MACD", profile.c_str());
    ::WritePrivateProfileStringA("我的收藏夹", "短线", "KDJ;MACD", profile.c_str());
    Open();
    SelectName("短线");
    SelectLine(1);
    Click(CTechUnionDlg::kMoveUp);
    // Called directly in place of the sheet's OK; the moved line is saved without a click on the
    // save button.
    page.OnOK();
    EXPECT_EQ("MACD;KDJ", Stored("短线"));
    SelectName("缺省");
    // With the default combination shown, OK must pass silently: its entry is unchanged and no
    // refusal box appears.
    page.OnOK();
    EXPECT_EQ("VOL;MACD", Stored("缺省"));
    EXPECT_TRUE(g_boxes.empty());
}

}  // namespace
