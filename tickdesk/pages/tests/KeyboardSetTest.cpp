// The keyboard settings page over a temporary Keyboard folder: the templates it lists,
// choosing, saving, saving under a name, deleting, names that are refused, and editing an
// item. The name prompt and the key dialog answer from the test.
#include <gtest/gtest.h>
#include <windows.h>
#include <deque>
#include <random>
#include <string>
#include "chartlib/settings/HotKeys.h"
#include "chartlib/settings/PageStyles.h"
#include "shared/market/PlainFileName.h"
#include "tickdesk/frame/PublicInputDialog.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/KeyboardSet.h"
#include "SettingsTestSupport.h"

namespace {

// Holds a real page inside a plain parent window, over a folder with two templates, "A" and
// "B.tpl", and a sub-folder. Tests act through the combo box and the buttons, whose messages are
// sent and so handled before the call returns. They then compare the list, the files of the folder
// and the style file. Prompts take their replies from answers, and asked and refusals record what
// the page said. The hot-key list is global, so it is cleared around each test.
class KeyboardSetTest : public ::testing::Test, public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ClearHotKeys();
        styles = std::string(GetWindowStyleFilePath());
        WriteStyles("A");
        WriteTemplate("A", "甲");
        WriteTemplate("B.tpl", "乙");
        ::CreateDirectoryA(Keyboard("Sub").c_str(), nullptr);
        // Writing the templates leaves the last item in the global list. Without this clear the
        // page would start with that item and not with its defaults.
        ClearHotKeys();
        // Replaces the name prompt. Each time it is asked it takes the next answer, and an empty
        // queue counts as Cancel. Because a refused name makes the page ask again, one click can
        // use up several answers.
        SetPublicInputHooks({[this](CWnd*, const char* title, const char* prompt, CString& text) {
                                 asked.push_back(std::string(title) + "|" + prompt);
                                 if (answers.empty())
                                     return false;
                                 text = answers.front().c_str();
                                 answers.pop_front();
                                 return true;
                             },
                             [this](CWnd*, const char* message) { refusals.push_back(message); }});
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "sheet", WS_POPUP, 0, 0, 640, 480, NULL, NULL));
        ASSERT_TRUE(page.Create(CKeyboardSet::IDD, &parent));
    }
    void TearDown() override
    {
        // The page is a child of the parent window, so it goes first.
        page.DestroyWindow();
        parent.DestroyWindow();
        // The hooks hold a pointer to this fixture and must not outlive it.
        SetPublicInputHooks({});
        // The editor is static and shared by all pages, and a test's editor refers to that test's
        // local variables.
        CKeyboardSet::SetItemEditor(nullptr);
        ClearHotKeys();
    }
    // Writes the whole style file anew, with Dark as the current style and the given name as its
    // hot-key template. Colour and font templates are there so that a test can see whether they
    // are left alone.
    void WriteStyles(const char* hotKeys)
    {
        MarketTempFolder::WriteBytes(styles, std::string("[页面风格]\r\n当前风格=Dark\r\n配色模板=Blue\r\n字体模板=Big\r\n"
                                                         "[Dark]\r\n风格ID=5\r\n快键模板=") +
                                                 hotKeys + "\r\n");
        // The program's own copy of the current style is loaded again, so that it agrees with the
        // file just written.
        GetPublicData()->LoadCurrentPageStyle();
    }
    // Builds a template of one item by way of the global list, since a template file is written
    // from that list. Whatever the list held before is lost.
    void WriteTemplate(const char* file, const char* itemName)
    {
        ClearHotKeys();
        auto* item = new CHotKeyItem;
        item->commandId = 2;
        item->name = itemName;
        item->text = "000001";
        GetHotKeyItemList().Add(item);
        ASSERT_TRUE(LoadHotKeyTemplate(Keyboard(file).c_str(), kHotKeyWrite));
    }
    std::string Style(const char* section, const char* key) const
    {
        // "(none)" tells a missing key from one that is present but empty.
        char text[256];
        ::GetPrivateProfileStringA(section, key, "(none)", text, sizeof text, styles.c_str());
        return text;
    }
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < page.m_templates.GetCount(); ++i) {
            CString name;
            page.m_templates.GetLBText(i, name);
            names.push_back(static_cast<LPCSTR>(name));
        }
        return names;
    }
    std::string Current() const
    {
        CString text;
        page.m_templates.GetWindowText(text);
        return static_cast<LPCSTR>(text);
    }
    void Select(const char* name)
    {
        // SetCurSel sends no notification to the parent, so the selection change is sent by hand
        // below. A name that is not listed clears the selection.
        page.m_templates.SetCurSel(page.m_templates.FindStringExact(-1, name));
        ::SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(CKeyboardSet::kTemplateCombo, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(page.m_templates.m_hWnd));
    }
    void Click(int id)
    {
        ::SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(page.m_hWnd, id)));
    }
    std::string Row(int row, int column) const { return static_cast<LPCSTR>(page.m_keys.GetItemText(row, column)); }
    std::string KeyboardFiles() const { return FilesOf(Keyboard("*")); }
    std::string ProgramFolderFiles() const { return FilesOf(folder.Path() + "*") + FilesOf(Setting("*")); }
    // Joins the names into one string with a semicolon after each, folders included, so that a
    // single comparison shows any file added or lost. The order is the one the file system
    // reports, and the expected strings rely on it being alphabetical.
    static std::string FilesOf(const std::string& pattern)
    {
        std::string names;
        WIN32_FIND_DATAA found;
        HANDLE find = ::FindFirstFileA(pattern.c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do {
            // Leaves out the "." and ".." entries, and with them any other name that starts with a
            // dot.
            if (found.cFileName[0] != '.')
                names += std::string(found.cFileName) + ";";
        } while (::FindNextFileA(find, &found));
        ::FindClose(find);
        return names;
    }

    std::string styles;
    std::deque<std::string> answers;
    std::vector<std::string> asked, refusals;
    CWnd parent;
    CKeyboardSet page;
};

TEST_F(KeyboardSetTest, ListsTemplateTitlesWithTheCurrentOneSelected)
{
    // The extension of B.tpl is dropped from the title, and the folder Sub is not listed.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Current(), "A");
    // Nothing loaded yet: the nine default items, each with the icon.
    ASSERT_EQ(page.m_keys.GetItemCount(), 9);
    EXPECT_EQ(Row(0, 0), "成交明细");
    EXPECT_EQ(Row(8, 0), "个股资料");
    EXPECT_EQ(::ImageList_GetImageCount(page.m_keys.GetImageList(LVSIL_SMALL)), 1);
    // Both list-view sizes share one image list.
    EXPECT_EQ(page.m_keys.GetImageList(LVSIL_NORMAL), page.m_keys.GetImageList(LVSIL_SMALL));
    EXPECT_NE(page.m_keys.GetExtendedStyle() & LVS_EX_FULLROWSELECT, 0u);
    CRect client;
    page.m_keys.GetClientRect(&client);
    // The columns share what is left after 20 pixels are set aside, and each width is cut to whole
    // pixels. A client width of 321 leaves 301, which gives 120, 90 and 90.
    const double width = client.Width() - 20;
    EXPECT_EQ(page.m_keys.GetColumnWidth(0), static_cast<int>(width * 0.4));
    EXPECT_EQ(page.m_keys.GetColumnWidth(1), static_cast<int>(width * 0.3));
    EXPECT_EQ(page.m_keys.GetColumnWidth(2), static_cast<int>(width * 0.3));
}

TEST_F(KeyboardSetTest, PageKnowsTheFrameItWasOpenedFor)
{
    EXPECT_EQ(page.GetPageFrame(), nullptr);
    CZqChildFrame* frame = reinterpret_cast<CZqChildFrame*>(&parent);  // only its address is kept
    CKeyboardSet opened(frame);
    EXPECT_EQ(opened.GetPageFrame(), frame);
    EXPECT_STREQ(page.GetCaption(), "自定义键盘");  // the template's caption
}

TEST_F(KeyboardSetTest, SelectingATemplateChangesOnlyItsChoiceAndFillsTheList)
{
    Select("A");
    EXPECT_EQ(Style("Dark", "快键模板"), "A");
    // Only the hot-key entry of the current style may change; the other template choices keep
    // their values.
    EXPECT_EQ(Style("页面风格", "配色模板"), "Blue");
    EXPECT_EQ(Style("页面风格", "字体模板"), "Big");
    ASSERT_EQ(page.m_keys.GetItemCount(), 1);
    EXPECT_EQ(Row(0, 0), "甲");
    EXPECT_EQ(Row(0, 2), "000001");

    // "B" is the title of B.tpl: there is no file "B" to load.
    Select("B");
    // The choice is stored even though no template could be loaded for it.
    EXPECT_EQ(Style("Dark", "快键模板"), "B");
    ASSERT_GE(page.m_keys.GetItemCount(), 1);
    for (int i = 0; i < page.m_keys.GetItemCount(); ++i)
        EXPECT_NE(Row(i, 0), "乙");
    // Choosing a name without a file does not create that file.
    EXPECT_EQ(KeyboardFiles(), "A;B.tpl;Sub;");
}

TEST_F(KeyboardSetTest, SaveWithoutCurrentNameAndCancelWritesNothing)
{
    // Takes the name out of the style file, and the next line takes it out of the combo box, so
    // that the page has no current name to save under.
    WriteStyles("");
    page.m_templates.SetCurSel(-1);
    // Read after the rewrite above, so a later difference can come only from the click.
    const std::string before = MarketTempFolder::ReadBytes(styles);
    Click(10060);
    // The prompt opened once, and the empty queue cancelled it.
    EXPECT_EQ(asked, (std::vector<std::string>{"请输入名称...|键盘名称："}));
    EXPECT_EQ(KeyboardFiles(), "A;B.tpl;Sub;");
    EXPECT_EQ(MarketTempFolder::ReadBytes(styles), before);
    EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(KeyboardSetTest, SaveWritesTheCurrentTemplateFromTheList)
{
    Select("A");
    page.m_keys.SetItemText(0, 2, "ignored");  // the list's texts are not what is saved
    Click(10060);
    EXPECT_TRUE(asked.empty());
    // Empties memory first, so that the item checked below must have come from the saved file.
    ClearHotKeys();
    ASSERT_TRUE(LoadHotKeyTemplate(Keyboard("A").c_str(), kHotKeyReplace));
    ASSERT_EQ(GetHotKeyItemList().GetSize(), 1);
    EXPECT_STREQ(GetHotKeyItemList().GetAt(0)->name, "甲");
}

TEST_F(KeyboardSetTest, SaveAsRefusesListedAndUnsafeNames)
{
    // "a" and "A." would name the file of "A"; "\xB0 " is no text of the code page.
    answers = {"A", "..\\x", "a/b", "CON", "a", "A.", "b ", "\xB0 ", "C"};
    Click(10213);
    ASSERT_EQ(refusals.size(), 8u);
    EXPECT_EQ(refusals[0], kInputExistingRefusal);
    EXPECT_EQ(refusals[1], refusals[2]);
    EXPECT_EQ(refusals[1], refusals[3]);
    EXPECT_NE(refusals[1], kInputExistingRefusal);
    EXPECT_EQ(refusals[4], kInputExistingRefusal);
    EXPECT_EQ(refusals[5], refusals[1]);
    EXPECT_EQ(refusals[6], refusals[1]);
    EXPECT_EQ(refusals[7], refusals[1]);
    EXPECT_EQ(KeyboardFiles(), "A;B.tpl;C;Sub;");
    EXPECT_EQ(Current(), "C");
    EXPECT_EQ(Style("Dark", "快键模板"), "C");
    // This is where "..\x" would have landed, one folder above the templates.
    EXPECT_EQ(::GetFileAttributesA((Keyboard("..") + "\\x").c_str()), INVALID_FILE_ATTRIBUTES);
    // Kept before refusals is cleared, to compare with the second round.
    const std::string unsafe = refusals[1];

    // An empty answer is refused too; Cancel then leaves everything.
    refusals.clear();
    // Both answers are refused, and the third prompt finds the queue empty and is cancelled.
    answers = {"", "..\\y"};
    Click(10213);
    EXPECT_EQ(refusals, (std::vector<std::string>{kInputEmptyRefusal, unsafe}));
    EXPECT_EQ(KeyboardFiles(), "A;B.tpl;C;Sub;");
    EXPECT_EQ(Style("Dark", "快键模板"), "C");
}

TEST_F(KeyboardSetTest, DeleteRemovesTheFileAndTheEntryOnly)
{
    const std::string before = MarketTempFolder::ReadBytes(styles);
    const int rows = page.m_keys.GetItemCount();
    Click(10057);  // A is selected
    EXPECT_EQ(Listed(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(KeyboardFiles(), "B.tpl;Sub;");
    // The style file goes on naming A although its template is gone.
    EXPECT_EQ(MarketTempFolder::ReadBytes(styles), before);
    // The items on screen stay as well; deleting a template does not empty the key list.
    EXPECT_EQ(page.m_keys.GetItemCount(), rows);
    EXPECT_TRUE(asked.empty());
}

TEST_F(KeyboardSetTest, NamesFromTheStyleFileThatAreNoPlainNamesAreIgnored)
{
    // A real template is placed outside the Keyboard folder, where the first name below leads. A
    // refusal therefore comes from the name itself and not from a file that is not there.
    const std::string outside = std::string(GetFolderPath(kFolderSetting)) + "outside";
    ClearHotKeys();
    auto* item = new CHotKeyItem;
    item->commandId = 1;
    item->name = "外";
    GetHotKeyItemList().Add(item);
    ASSERT_TRUE(LoadHotKeyTemplate(outside.c_str(), kHotKeyWrite));
    ClearHotKeys();
    for (const char* name : {"..\\Setting\\outside", "a/b", "CON"}) {
        WriteStyles(name);
        EXPECT_FALSE(ApplyHotKeyTemplate()) << name;
        EXPECT_EQ(GetHotKeyItemList().GetSize(), 0) << name;
    }
    WriteStyles("A");
    // The same call succeeds with a plain name, which shows that the refusals above are not a
    // general failure.
    EXPECT_TRUE(ApplyHotKeyTemplate());
    ASSERT_EQ(GetHotKeyItemList().GetSize(), 1);
    EXPECT_STREQ(GetHotKeyItemList().GetAt(0)->name, "甲");
}

TEST_F(KeyboardSetTest, EditingAnItemShowsItsNewKeyAndCode)
{
    CHotKeyItem* edited = nullptr;
    // Stands in for the key dialog: it changes the item it is given and returns true, as if the
    // user had confirmed.
    CKeyboardSet::SetItemEditor([&](CWnd* owner, CHotKeyItem* item) {
        EXPECT_EQ(owner, &page);
        edited = item;
        item->chord = ParseKeyText("Ctrl+F5");
        item->text = "600000";
        return true;
    });
    // With no row marked the editor is not even called, so edited stays null.
    Click(10070);  // no row chosen yet
    EXPECT_EQ(edited, nullptr);
    page.m_keys.SetSelectionMark(3);
    Click(10070);
    ASSERT_NE(edited, nullptr);
    // Each row carries the address of its item, which is how the page gets from the marked row to
    // the item it edits.
    EXPECT_EQ(edited, reinterpret_cast<CHotKeyItem*>(page.m_keys.GetItemData(3)));
    EXPECT_EQ(Row(3, 1), "Ctrl+F5");
    EXPECT_EQ(Row(3, 2), "600000");
    // Registered only by a save.
    int32_t command = -1;
    // The new code shows in the list at once but does not act as a command yet.
    EXPECT_FALSE(FindTextCommand("600000", &command));
    Click(10060);
    EXPECT_TRUE(FindTextCommand("600000", &command));
    EXPECT_EQ(command, edited->commandId);
}

TEST_F(KeyboardSetTest, WithoutAnEditorAnEditChangesNothing)
{
    page.m_keys.SetSelectionMark(3);
    // Notes the texts on screen here and the item's own text below, so that a change to either
    // would be noticed.
    const std::string key = Row(3, 1), code = Row(3, 2);
    const auto* item = reinterpret_cast<CHotKeyItem*>(page.m_keys.GetItemData(3));
    ASSERT_NE(item, nullptr);
    const CString text = item->text;
    Click(10070);  // no dialog opens, so this returns at once
    EXPECT_EQ(Row(3, 1), key);
    EXPECT_EQ(Row(3, 2), code);
    EXPECT_STREQ(item->text, text);
}

// Prints a name byte by byte, because the random names may hold bytes that are no readable text.
std::string Hex(const std::string& text)
{
    std::string out;
    char part[4];
    // Reading the bytes as unsigned matters: a signed 0xB0 would print as FFFFFFB0 and overrun the
    // four bytes of part.
    for (unsigned char c : text) {
        wsprintfA(part, "%02X ", c);
        out += part;
    }
    return out;
}

TEST_F(KeyboardSetTest, RandomNamesAreSavedOnlyAsPlainFilesOfTheFolder)
{
    std::mt19937 random(120);
    // Mixes path separators, dots, wildcards and the letters of CON with lead bytes of two-byte
    // characters. After such a lead byte, 0x5C can be the second half of a character and not a
    // backslash.
    const char pieces[] = {'a', 'Z', '0', '.', '.', '\\', '/', ':', '*', '?', ' ', '\xB0', '\x5C', '\x81', 'C', 'O', 'N'};
    const std::string settingBefore = KeyboardFiles();
    const std::string programBefore = ProgramFolderFiles();
    for (int round = 0; round < 300; ++round) {
        std::string name;
        // Lengths run from 1 to 8, so the refusal of an empty name plays no part here.
        const int length = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < length; ++i)
            name += pieces[random() % sizeof pieces];
        const std::string before = KeyboardFiles();
        // Read anew in each round, because a name that was accepted changes the style file.
        const std::string stylesBefore = MarketTempFolder::ReadBytes(styles);
        refusals.clear();
        answers = {name};
        Click(10213);
        // With one answer queued there are two outcomes: the name is accepted, or it is refused
        // and the next prompt cancels.
        if (refusals.empty()) {
            EXPECT_TRUE(IsPlainFileName(name.c_str())) << name;
            EXPECT_NE(::GetFileAttributesA(Keyboard(name.c_str()).c_str()), INVALID_FILE_ATTRIBUTES) << Hex(name);
            ::DeleteFileA(Keyboard(name.c_str()).c_str());
            // The saved name is the selected one. Its file and its entry are both removed, so that
            // a later round can use the same name again.
            page.m_templates.DeleteString(static_cast<UINT>(page.m_templates.GetCurSel()));
        } else {
            // A refused name must leave both the folder and the style file as they were.
            EXPECT_EQ(KeyboardFiles(), before) << name;
            EXPECT_EQ(MarketTempFolder::ReadBytes(styles), stylesBefore) << name;
        }
    }
    EXPECT_EQ(KeyboardFiles(), settingBefore);
    EXPECT_EQ(ProgramFolderFiles(), programBefore);  // nothing written beside the folder
}

}  // namespace

// The sheet makes all its pages at once: its OK on a page never shown saves nothing and asks
// for no template name; once shown, OK saves as 保存 does.
TEST_F(KeyboardSetTest, OkSavesOnlyAPageThatWasShown)
{
    WriteStyles("");
    page.m_templates.SetCurSel(-1);
    const std::string before = MarketTempFolder::ReadBytes(styles);
    // Called directly, as the sheet does for its pages. No name is available, so a save would have
    // had to open the prompt.
    page.OnOK();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(KeyboardFiles(), "A;B.tpl;Sub;");
    EXPECT_EQ(MarketTempFolder::ReadBytes(styles), before);

    // Activating the page is what makes it count as shown; from here on the same OnOK call saves.
    ASSERT_TRUE(page.OnSetActive());
    answers.push_back("C");
    page.OnOK();
    EXPECT_EQ(asked, (std::vector<std::string>{"请输入名称...|键盘名称："}));
    EXPECT_EQ(KeyboardFiles(), "A;B.tpl;C;Sub;");
}
