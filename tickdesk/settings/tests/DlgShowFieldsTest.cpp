/*
 * Drives the field-chooser dialog through its real window controls and checks what it shows and
 * what it writes to TableColGroup.cfg. Tests send the messages that clicks and list selections
 * would cause, then read the list boxes, combos and settings file back. The application object,
 * column dictionary and module folder are shared by the process, so the fixture builds them before
 * a dialog opens and takes them down afterwards. A second fixture adds scripted answers to the
 * name prompt for the save-as and delete tests. OrderLeadingColumns is also tested directly,
 * without a window.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnGroup.h"
#include "tickdesk/settings/DlgShowFields.h"
#include "tickdesk/settings/LeadingFieldColumns.h"
#include "tickdesk/tools/PublicInputDialog.h"
#include "tickdesk/settings/tests/SettingsTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

// Gives each test its own temporary folder, application object, column dictionary and owner
// window. Its static helpers take a plain window handle and work by message alone, so they check
// what the controls hold, not the dialog's members.
class ShowFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDisplaySettings();
        DestroyColumnDictionary();
        // This comes before the settings folder is created, because GetFolderPath is asked for
        // that folder on the next line.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("ShowFieldsTest");
        app->SetCurrentHandles(AfxGetModuleInstance());
        // The profile name is replaced by a _strdup copy, which comes from malloc, so it can be
        // released with free just as the old one is here.
        std::free(const_cast<LPSTR>(app->m_pszProfileName));
        app->m_pszProfileName = ::_strdup((folder.Path() + "Peltomark.ini").c_str());
        BuildColumnDictionary();
        // The owner has no WS_VISIBLE style and so stays hidden. A fatal failure in SetUp makes
        // gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    }
    // The owner window goes first, while the dictionary and application object still exist.
    void TearDown() override
    {
        owner.DestroyWindow();
        DestroyColumnDictionary();
        delete app;
        SetModuleFolder("");
    }
    // This must return void, since ASSERT_TRUE leaves a function with a bare return. SW_SHOWNA
    // shows the dialog without activating it; a later test relies on the window being visible.
    void Open(CDlgShowFields& dialog)
    {
        ASSERT_TRUE(dialog.Create(CDlgShowFields::kFieldsTemplate, &owner));
        ::ShowWindow(dialog.m_hWnd, SW_SHOWNA);
    }
    // Copies a list box's entries in display order. If the control is missing or reports LB_ERR,
    // the count is not positive and the result is empty. LB_GETTEXT takes no buffer length, so
    // entries must be shorter than 256 bytes.
    static Texts Items(HWND dialog, UINT id)
    {
        Texts texts;
        const int count = static_cast<int>(::SendDlgItemMessageA(dialog, static_cast<int>(id), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[256] = "";
            ::SendDlgItemMessageA(dialog, static_cast<int>(id), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }
    // Gives the zero-based selection, or -1 (LB_ERR) when nothing is selected.
    static int Selection(HWND dialog, UINT id)
    {
        return static_cast<int>(::SendDlgItemMessageA(dialog, static_cast<int>(id), LB_GETCURSEL, 0, 0));
    }
    // LB_FINDSTRING matches the start of an entry, so "名称" still finds it once it reads "名称*".
    // Starting at -1 searches from the top. LB_SETCURSEL sends no selection notice to the dialog,
    // so the choice takes effect only when a button handler reads it.
    static void SelectAvailable(HWND dialog, const char* text)
    {
        const LRESULT at = ::SendDlgItemMessageA(dialog, CDlgShowFields::kAvailable, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(text));
        ASSERT_GE(at, 0) << text;
        ::SendDlgItemMessageA(dialog, CDlgShowFields::kAvailable, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    // SendMessageA returns only after the handler has run, so the lists can be read straight away.
    // The command goes to the dialog itself, so a disabled button would not stop it.
    static void Click(HWND dialog, UINT id) { ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    static std::string ComboText(HWND dialog, UINT id)
    {
        char text[256] = "";
        ::GetDlgItemTextA(dialog, static_cast<int>(id), text, sizeof text);
        return text;
    }

    // Members are destroyed in reverse order, so the folder outlives the owner window declared
    // after it.
    MarketTempFolder folder;
    CWinApp* app = nullptr;
    CWnd owner;
};

}  // namespace

TEST_F(ShowFieldsTest, AddingRemovingAndOrderingTheChosenFields)
{
    CDlgShowFields dialog(&owner, CDlgShowFields::kFieldsTemplate);
    Open(dialog);
    HWND wnd = dialog.m_hWnd;
    EXPECT_EQ(ComboText(wnd, CDlgShowFields::kSourceCombo), "股票行情字段");
    // Taken before anything is chosen; later checks compare the list's length and, at the end, its
    // whole contents with this.
    const Texts available = Items(wnd, CDlgShowFields::kAvailable);
    ASSERT_GT(available.size(), 10u);
    EXPECT_TRUE(Items(wnd, CDlgShowFields::kChosen).empty());

    for (const char* name : {"代码", "名称", "涨幅%", "振幅"}) {
        SelectAvailable(wnd, name);
        Click(wnd, CDlgShowFields::kAdd);
    }
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"代码", "名称", "涨幅%", "振幅"}));
    const Texts marked = Items(wnd, CDlgShowFields::kAvailable);
    // Choosing a field puts an asterisk after its name in the available list. The equal sizes show
    // that the entry is changed in place, neither added nor taken out.
    EXPECT_NE(std::find(marked.begin(), marked.end(), "振幅*"), marked.end());
    EXPECT_EQ(marked.size(), available.size());

    // "涨幅" begins the chosen "涨幅%": nothing is added and that entry is selected.
    ::SendDlgItemMessageA(wnd, CDlgShowFields::kChosen, LB_SETCURSEL, 0, 0);
    SelectAvailable(wnd, "涨幅");
    Click(wnd, CDlgShowFields::kAdd);
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen).size(), 4u);
    // Entry 0 was selected before the click, so index 2, the place of "涨幅%", shows that the
    // refused add moved the selection.
    EXPECT_EQ(Selection(wnd, CDlgShowFields::kChosen), 2);

    // Removing entry 1 selects the entry after its old successor; the mark goes.
    ::SendDlgItemMessageA(wnd, CDlgShowFields::kChosen, LB_SETCURSEL, 1, 0);
    Click(wnd, CDlgShowFields::kRemove);
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"代码", "涨幅%", "振幅"}));
    // Once entry 1 is gone, its successor "涨幅%" sits at 1, so index 2 is "振幅", now the last entry.
    EXPECT_EQ(Selection(wnd, CDlgShowFields::kChosen), 2);
    const Texts unmarked = Items(wnd, CDlgShowFields::kAvailable);
    // The available list moves its selection to the field just removed, and the name stands there
    // without its asterisk.
    EXPECT_EQ(unmarked[static_cast<size_t>(Selection(wnd, CDlgShowFields::kAvailable))], "名称");

    // Up at the top does nothing; up from the bottom swaps.
    Click(wnd, CDlgShowFields::kUp);
    // The removal left index 2 selected, so "振幅" trades places with "涨幅%" and the selection
    // follows it to 1.
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"代码", "振幅", "涨幅%"}));
    EXPECT_EQ(Selection(wnd, CDlgShowFields::kChosen), 1);
    ::SendDlgItemMessageA(wnd, CDlgShowFields::kChosen, LB_SETCURSEL, 0, 0);
    Click(wnd, CDlgShowFields::kUp);
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"代码", "振幅", "涨幅%"}));
    Click(wnd, CDlgShowFields::kRemoveAll);
    EXPECT_TRUE(Items(wnd, CDlgShowFields::kChosen).empty());
    // Equality with the first snapshot covers texts and order, so no mark is left after removing
    // all.
    EXPECT_EQ(Items(wnd, CDlgShowFields::kAvailable), available);
    dialog.DestroyWindow();
}

// Saves a group in one dialog and reads it back in another. The inner block ends the first dialog,
// so the second cannot show controls left over from it.
TEST_F(ShowFieldsTest, AGroupSavedUnderItsNameOpensWithItsFields)
{
    {
        CDlgShowFields dialog(&owner, CDlgShowFields::kFieldsTemplate);
        Open(dialog);
        HWND wnd = dialog.m_hWnd;
        for (const char* name : {"名称", "振幅"}) {
            SelectAvailable(wnd, name);
            Click(wnd, CDlgShowFields::kAdd);
        }
        ::SetDlgItemTextA(wnd, CDlgShowFields::kGroupCombo, "我的分组");
        Click(wnd, CDlgShowFields::kSave);
        ::SetDlgItemTextA(wnd, CDlgShowFields::kGroupCombo, "坏[名]");
        Click(wnd, CDlgShowFields::kSave);  // refused: not a section name
        dialog.DestroyWindow();
    }
    const std::string file = std::string(GetFolderPath(kFolderSetting)) + "TableColGroup.cfg";
    // The API fills this with names that each end in a null, and one more null ends the list. The
    // string compare therefore sees the first name only, and the character after its null must be
    // the closing one.
    char sections[1024] = {};
    ::GetPrivateProfileSectionNamesA(sections, sizeof sections, file.c_str());
    EXPECT_STREQ(sections, "我的分组");
    EXPECT_EQ(sections[std::strlen(sections) + 1], '\0') << "one section only";

    CDlgShowFields dialog(&owner, CDlgShowFields::kFieldsTemplate);
    // Set before Open, because the checks right after it expect the group to be loaded already.
    dialog.m_strCurrentGroup = "我的分组";
    Open(dialog);
    HWND wnd = dialog.m_hWnd;
    EXPECT_EQ(ComboText(wnd, CDlgShowFields::kGroupCombo), "我的分组");
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"名称", "振幅"}));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(wnd, CDlgShowFields::kDelete)));
    const Texts available = Items(wnd, CDlgShowFields::kAvailable);
    EXPECT_NE(std::find(available.begin(), available.end(), "名称*"), available.end());
    dialog.DestroyWindow();
}

// No field is added, so the chosen list is empty when OK is sent. "股票" is put into the combo by
// hand and selected, and the dialog's message then treats it as a system group.
TEST_F(ShowFieldsTest, OkOnAnEmptySystemGroupStaysOpen)
{
    CDlgShowFields dialog(&owner, CDlgShowFields::kFieldsTemplate);
    Open(dialog);
    HWND wnd = dialog.m_hWnd;
    ::SendDlgItemMessageA(wnd, CDlgShowFields::kGroupCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("股票"));
    ::SendDlgItemMessageA(wnd, CDlgShowFields::kGroupCombo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("股票"));
    std::string message;
    // The closer has to be waiting before IDOK is sent, since that call does not return while the
    // message box is up.
    ModalCloser close("错误", [&](HWND box) {
        // 0xFFFF is the control id of the text in a standard message box. The closing command is
        // posted, so this callback finishes before the box handles it.
        char text[256] = "";
        ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        message = text;
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    ::SendMessageA(wnd, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(close.Acted());
    EXPECT_EQ(message, "系统字段分组不允许为空！");
    EXPECT_TRUE(::IsWindowVisible(wnd));
    dialog.DestroyWindow();
}

namespace {

// Reduces entries to their ids, so that one comparison checks both content and order.
std::vector<int> Ids(const std::vector<FieldEntry>& entries)
{
    std::vector<int> ids;
    for (const FieldEntry& entry : entries)
        ids.push_back(entry.id);
    return ids;
}

// Texts come from the column dictionary, so this works only after SetUp has built it.
std::vector<FieldEntry> Entries(const std::vector<int>& ids)
{
    std::vector<FieldEntry> entries;
    for (int id : ids)
        entries.push_back({GetColumnName(id), id});
    return entries;
}

TEST_F(ShowFieldsTest, LeadingColumnsComeFirstBeforeASaveAs)
{
    const ColumnGroup* quote = FindColumnGroup("股票行情字段");
    ASSERT_NE(quote, nullptr);
    ASSERT_NE(quote->Lookup(10058), nullptr);
    ASSERT_NE(quote->Lookup(10047), nullptr);
    // The expected lists start with 10073, then 10058 and 10047 (code and name), and the rest keep
    // their order. If either code or name is present, the other is not added; if both are absent,
    // both are put in, so {10057, 10070} becomes {10058, 10047, 10057, 10070}. An empty list stays
    // empty.
    struct Case {
        std::vector<int> chosen, ordered;
    };
    for (const Case& c : {Case{{10057, 10047, 10073}, {10073, 10047, 10057}}, Case{{10075, 10073, 10058}, {10073, 10058, 10075}},
                          Case{{10057, 10070}, {10058, 10047, 10057, 10070}}, Case{{10073, 10057}, {10073, 10058, 10047, 10057}},
                          Case{{}, {}}}) {
        std::vector<FieldEntry> entries = Entries(c.chosen);
        EXPECT_TRUE(OrderLeadingColumns(entries, quote));
        EXPECT_EQ(Ids(entries), c.ordered);
        // Inserted entries must carry their dictionary name too, not just the id.
        for (const FieldEntry& entry : entries)
            EXPECT_EQ(entry.text, GetColumnName(entry.id)) << entry.id;
    }
    // Without a code or a name to be had the step fails and leaves the list as it was.
    const ColumnGroup neither(17, kColumnGroupOrdinary, 0);
    // The cast gives both list elements one pointer type, without which the loop's list could not
    // be deduced.
    for (const ColumnGroup* group : {&neither, static_cast<const ColumnGroup*>(nullptr)}) {
        std::vector<FieldEntry> entries = Entries({10057, 10073});
        EXPECT_FALSE(OrderLeadingColumns(entries, group));
        // A successful call would have moved 10073 to the front, so the unchanged order shows that
        // nothing was touched.
        EXPECT_EQ(Ids(entries), (std::vector<int>{10057, 10073}));
    }
}

// Adds to the dialog fixture readers for the group file and a scripted name prompt.
class FieldGroupsTest : public ShowFieldsTest {
protected:
    void TearDown() override
    {
        // The hooks hold a pointer to this fixture and outlive a single call, so they are cleared
        // before the fixture goes away.
        SetPublicInputHooks({});
        ShowFieldsTest::TearDown();
    }
    std::string File() const { return std::string(GetFolderPath(kFolderSetting)) + "TableColGroup.cfg"; }
    // Joins the section names with a bar in place of each name's closing null. The returned length
    // leaves out only the final null, so two groups read "Aa|Bb|".
    std::string Sections() const
    {
        char names[1024] = {};
        const DWORD length = ::GetPrivateProfileSectionNamesA(names, sizeof names, File().c_str());
        std::string joined;
        for (DWORD i = 0; i < length; ++i)
            joined += names[i] != '\0' ? names[i] : '|';
        return joined;
    }
    // Does the same for the key lines of one section, giving text such as "0=10058|1=10047|".
    std::string Section(const char* name) const
    {
        char lines[1024] = {};
        const DWORD length = ::GetPrivateProfileSectionA(name, lines, sizeof lines, File().c_str());
        std::string joined;
        for (DWORD i = 0; i < length; ++i)
            joined += lines[i] != '\0' ? lines[i] : '|';
        return joined;
    }
    // Adds to whatever is already chosen and does not clear the list first.
    void Choose(HWND wnd, std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            SelectAvailable(wnd, name);
            Click(wnd, CDlgShowFields::kAdd);
        }
    }
    static Texts Groups(HWND wnd)
    {
        Texts texts;
        const int count = static_cast<int>(::SendDlgItemMessageA(wnd, CDlgShowFields::kGroupCombo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[256] = "";
            ::SendDlgItemMessageA(wnd, CDlgShowFields::kGroupCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }
    // The hooks take the place of the prompt and of the refusal message. The counter is a local
    // captured by reference, which works because Click does not return until the handler, prompt
    // included, has finished.
    void SaveAs(HWND wnd, const char* answer)
    {
        // The first ask answers; one asked again after a refusal is cancelled.
        int asks = 0;
        SetPublicInputHooks({[this, answer, &asks](CWnd*, const char* title, const char* prompt, CString& text) {
                                 asked = std::string(title) + "/" + prompt;
                                 text = answer;
                                 return ++asks == 1;
                             },
                             [this](CWnd*, const char* message) { refused = message; }});
        Click(wnd, CDlgShowFields::kSaveAs);
    }
    // The last prompt as "title/prompt", and the last refusal message. SaveAs does not clear them
    // between calls.
    std::string asked, refused;
};

TEST_F(FieldGroupsTest, SaveAsOrdersTheLeadingColumnsAndReusesAGroupOfTheNameInOtherCase)
{
    CDlgShowFields dialog(&owner, CDlgShowFields::kFieldsTemplate);
    Open(dialog);
    HWND wnd = dialog.m_hWnd;
    Choose(wnd, {"振幅", "名称"});
    SaveAs(wnd, "Mine");
    EXPECT_EQ(asked, "字段分组另存为.../输入字段分组名称:");
    // "振幅" was added first, yet the name column leads after the save. No code column is put in,
    // because a name is present.
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"名称", "振幅"}));
    EXPECT_EQ(Groups(wnd), (Texts{"Mine"}));
    EXPECT_EQ(ComboText(wnd, CDlgShowFields::kGroupCombo), "Mine");
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(wnd, CDlgShowFields::kDelete)));
    const std::string first = Section("Mine");

    Choose(wnd, {"代码"});
    SaveAs(wnd, "MINE");  // no question: the group is overwritten under its own name
    // "MINE" matches the existing group without regard to case, so the combo and the file both
    // keep the first spelling.
    EXPECT_EQ(Groups(wnd), (Texts{"Mine"}));
    EXPECT_EQ(Sections(), "Mine|");
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"代码", "名称", "振幅"}));
    EXPECT_NE(Section("Mine"), first);
    // The item data of a chosen entry is its column id, which saves writing the id of "振幅" into
    // the test.
    const auto amplitude = ::SendDlgItemMessageA(wnd, CDlgShowFields::kChosen, LB_GETITEMDATA, 2, 0);
    // Keys are positions from zero and values are column ids. The code was added last but is saved
    // as entry 0.
    EXPECT_EQ(Section("Mine"), "0=10058|1=10047|2=" + std::to_string(amplitude) + "|");

    // A name that cannot be a section is refused at the prompt; nothing is written.
    const std::string before = MarketTempFolder::ReadBytes(File());
    SaveAs(wnd, "坏[名]");
    EXPECT_FALSE(refused.empty());
    // Comparing the whole file byte for byte shows that a refused name changes no other group
    // either.
    EXPECT_EQ(MarketTempFolder::ReadBytes(File()), before);
    EXPECT_EQ(Groups(wnd), (Texts{"Mine"}));
    dialog.DestroyWindow();
}

TEST_F(FieldGroupsTest, DeleteAsksAndRemovesOnlyThatGroup)
{
    CDlgShowFields dialog(&owner, CDlgShowFields::kFieldsTemplate);
    Open(dialog);
    HWND wnd = dialog.m_hWnd;
    Choose(wnd, {"名称"});
    SaveAs(wnd, "Aa");
    // "名称" is still chosen here, so group Bb holds both fields while Aa holds one.
    Choose(wnd, {"振幅"});
    SaveAs(wnd, "Bb");
    ASSERT_EQ(Sections(), "Aa|Bb|");
    const std::string kept = Section("Aa");
    std::string question;
    {
        // Each closer has its own block, so the first is gone before the second starts waiting for
        // a box with the same title.
        ModalCloser closer("提示", [&](HWND box) {
            char text[256] = "";
            ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            question = text;
            ::PostMessageA(box, WM_COMMAND, IDNO, 0);
        });
        Click(wnd, CDlgShowFields::kDelete);
    }
    // SaveAs left Bb as the current group, so that is the one the question names.
    EXPECT_EQ(question, "您确定删除命名为:\"Bb\"的字段分组吗？");
    EXPECT_EQ(Sections(), "Aa|Bb|") << "No deletes nothing";
    {
        ModalCloser closer("提示", [](HWND box) { ::PostMessageA(box, WM_COMMAND, IDYES, 0); });
        Click(wnd, CDlgShowFields::kDelete);
    }
    EXPECT_EQ(Sections(), "Aa|");
    EXPECT_EQ(Section("Aa"), kept);
    EXPECT_NE(MarketTempFolder::ReadBytes(std::string(GetRunLogPath())).find("色彩出错喽"), std::string::npos)
        << "the emptied group writes its run-log line";
    EXPECT_EQ(Groups(wnd), (Texts{"Aa"}));
    EXPECT_EQ(ComboText(wnd, CDlgShowFields::kGroupCombo), "Aa");
    // Two fields were shown before the delete. The single one now proves that Aa was loaded again,
    // not just named in the combo.
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"名称"})) << "the group before it is shown";
    dialog.DestroyWindow();
}

}  // namespace
