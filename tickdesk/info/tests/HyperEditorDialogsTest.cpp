// The HTML editor's property dialogs on a document model of the test's own: what each dialog
// shows of an element and writes back, the HTML of a new table, the colour normaliser, and
// one real run of each dialog window.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "platform/classlib/FrameWnd.h"
#include "platform/html/HtmlDomDocument.h"
#include "tickdesk/info/HtmlDocumentRef.h"
#include "tickdesk/info/HtmlErrorBox.h"
#include "tickdesk/info/HtmlHorzRuleRef.h"
#include "tickdesk/info/HtmlTableRef.h"
#include "tickdesk/info/HtmlTextHelpers.h"
#include "tickdesk/info/HyperEditorDialogs.h"
#include "tickdesk/info/HyperHrProperties.h"
#include "tickdesk/info/HyperParagraphProp.h"
#include "tickdesk/info/HyperTableProperties.h"

namespace {

// Runs the property dialogs without showing them: a runner set by the fixture receives the dialog
// object, checks the fields filled from the element, changes some and returns OK or cancel. The
// edit function then writes the fields back to the document model, which the test reads again.
// Error texts land in g_errors through a hook instead of a message box. Runner and hook are set
// globally, so the fixture clears both after each test. The last test creates the dialogs as
// windows and talks to their controls directly.
std::vector<std::string> g_errors;
void RecordError(HWND, LPCSTR text) { g_errors.emplace_back(text); }

// The document reference needs an owner to attach to; here the load callbacks have nothing to do
// and there is no parent window for messages.
class Owner : public IHtmlDocumentOwner {
public:
    void SetLoadPending() override {}
    void StartReadyTimer() override {}
    CWnd* GetMessageParent() const override { return nullptr; }
};

class HyperEditorDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_errors.clear();
        SetHtmlErrorBoxHook(RecordError);
        m_doc = CHtmlDomDocument::Create();
        // The fixture holds a reference of its own, given back by the Release in TearDown.
        m_doc->AddRef();
        m_ref.Attach(m_doc, &m_owner);
    }
    void TearDown() override
    {
        // The runner holds the fixture's this pointer, so it must not outlive the test.
        SetHyperDialogRunner({});
        SetHtmlErrorBoxHook(nullptr);
        m_doc->Release();
    }
    void Body(const char* html)
    {
        ASSERT_TRUE(m_ref.LoadHTML(CString("<HTML><HEAD></HEAD><BODY>") + html + "</BODY></HTML>"));
    }
    std::string Html() { return std::string(EscapedTextToText(m_ref.GetBody(FALSE).GetInnerHTML())); }
    // Counts from 0 in the order CollectElements delivers, and gives null when there are too few
    // elements. Callers fetch nodes again after loading a new body.
    CHtmlDomNode* Nth(const wchar_t* tag, size_t n = 0)
    {
        std::vector<CHtmlDomNode*> found;
        m_doc->CollectElements(tag, found);
        return n < found.size() ? found[n] : nullptr;
    }
    // Follows first children down to a text node and puts the caret before its first character.
    // For a TD holding "a" that is the text "a"; an element without children gets the caret
    // itself.
    void CaretIn(CHtmlDomNode* e)
    {
        CHtmlDomNode* n = e;
        while (n != nullptr && n->Type() != HtmlNodeType::Text && n->ChildCount() > 0)
            n = n->Child(0);
        m_doc->SetCaret(n != nullptr ? n : e, 0);
    }
    // The dialog answers as the user would: what it showed is kept, the change is made, OK.
    template <class Dialog>
    void Answer(std::function<void(Dialog&)> change, INT_PTR result = IDOK)
    {
        // Takes the place of the modal run, so no window opens and no user input is awaited. The
        // result given to Answer stands for the button pressed.
        SetHyperDialogRunner([this, change, result](CVelBaseDialog& base) -> INT_PTR {
            auto* dialog = dynamic_cast<Dialog*>(&base);
            // EXPECT is used because ASSERT returns without a value, which a lambda returning
            // INT_PTR can't do; the null check below then guards the call.
            EXPECT_NE(dialog, nullptr);
            if (dialog != nullptr)
                change(*dialog);
            // Lets a test prove that no dialog was opened, by finding the count still at 0.
            ++m_runs;
            return result;
        });
    }

    CHtmlDomDocument* m_doc = nullptr;
    Owner m_owner;
    CHtmlDocumentRef m_ref;
    int m_runs = 0;
};

TEST_F(HyperEditorDialogsTest, NormalizeHtmlColorTable)
{
    // Input is cut or filled to six digits: "#89abcdxyz" keeps the first six, "ABC" gets three
    // zeros. In "red" the r turns into 0, e and d stay and zeros follow, giving "#0ed000". Text
    // without a hex digit, such as "xyz", gives an empty string, and the case of letters is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"###", ""},           {"xyz", ""},        {"#89abcdxyz", "#89abcd"},
        {"ABCDEF", "#ABCDEF"}, {"ABC", "#ABC000"}, {"red", "#0ed000"}, {"#f#f", "#ff0000"},
        {"\"><x", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(NormalizeHtmlColor(c.first)), c.second) << c.first;
}

TEST_F(HyperEditorDialogsTest, NewTableHtml)
{
    // The dialog is never shown; BuildTableHtml reads its fields, so it serves as a plain set of
    // parameters.
    CHyperTableProperties dialog(nullptr);
    dialog.m_rows = "2";
    dialog.m_columns = "3";
    dialog.m_width = "80%";
    dialog.m_border = "1";
    dialog.m_background = "#ffcc00";
    const std::string row = "<TR><TD><P>&nbsp;</P></TD><TD><P>&nbsp;</P></TD><TD><P>&nbsp;</P></TD></TR>";
    EXPECT_EQ(std::string(BuildTableHtml(dialog)),
              "<TABLE style=\"WIDTH: 80%;\" border=1 bgColor=#ffcc00>" + row + row + "</TABLE>");
    dialog.m_nRules = 1;  // 水平线和边框
    EXPECT_EQ(std::string(BuildTableHtml(dialog)).substr(0, 47), "<TABLE style=\"WIDTH: 80%;\" rules=rows border=1 ");
    // With -1 no rules attribute is written, so the prefixes below go straight from the style to
    // the border.
    dialog.m_nRules = -1;
    // A percentage is capped at 100, a bare 300 gets px and blanks around " 300px " are dropped.
    // The width "5" produces no style at all.
    const std::pair<const char*, const char*> widths[] = {
        {"150%", "<TABLE style=\"WIDTH: 100%;\" "}, {"5", "<TABLE border=1 "}, {"300", "<TABLE style=\"WIDTH: 300px;\" "},
        {" 300px ", "<TABLE style=\"WIDTH: 300px;\" "},
    };
    for (const auto& w : widths) {
        dialog.m_width = w.first;
        EXPECT_EQ(std::string(BuildTableHtml(dialog)).substr(0, std::strlen(w.second)), w.second) << w.first;
    }
    dialog.m_width = "";
    dialog.m_height = "40";
    dialog.m_spacing = "3";
    // Padding that is no number is written as 0, as the expected tag below shows.
    dialog.m_padding = "x";
    dialog.m_borderColor = "\"onclick=";  // no quote reaches the tag
    EXPECT_EQ(std::string(BuildTableHtml(dialog)).substr(0, 73),
              "<TABLE style=\"HEIGHT: 40px;\" cellSpacing=3 cellPadding=0 border=1 borderC");
    // The style's closing quote is at index 27, so the search from 28 covers the rest of the tag.
    EXPECT_EQ(std::string(BuildTableHtml(dialog)).find('"', 28), std::string::npos);
    // A row count of 0, 101, nothing or -1 yields an empty string and not a smaller or clipped
    // table.
    for (const char* rows : {"0", "101", "", "-1"}) {
        dialog.m_rows = rows;
        EXPECT_TRUE(BuildTableHtml(dialog).IsEmpty()) << rows;
    }
}

TEST_F(HyperEditorDialogsTest, InsertTablePutsTheTableAtTheCaret)
{
    Body("<P>ab</P>");
    CaretIn(Nth(L"P"));
    Answer<CHyperTableProperties>([](CHyperTableProperties& d) {
        // Rows and columns can be edited for a new table; the test on an existing table expects
        // this flag to be false.
        EXPECT_TRUE(d.m_bSizeEdit);
        EXPECT_EQ(d.m_nRules, -1) << "a new table starts without rules";
        d.m_rows = "1";
        d.m_columns = "2";
    });
    EXPECT_TRUE(InsertTable(nullptr, m_ref));
    EXPECT_NE(Html().find("<TD><P>&nbsp;</P></TD><TD><P>&nbsp;</P></TD>"), std::string::npos) << Html();
    EXPECT_EQ(Html().find("rules"), std::string::npos);
    // Taken after the successful insert: neither the refused row count nor the cancelled dialog
    // may alter the document.
    const std::string before = Html();
    Answer<CHyperTableProperties>([](CHyperTableProperties& d) { d.m_rows = "0"; });
    EXPECT_FALSE(InsertTable(nullptr, m_ref));
    Answer<CHyperTableProperties>([](CHyperTableProperties& d) {}, IDCANCEL);
    EXPECT_FALSE(InsertTable(nullptr, m_ref));
    EXPECT_EQ(Html(), before);
}

TEST_F(HyperEditorDialogsTest, RuleShowsDefaultsAndWritesThemBack)
{
    Body("<P>a</P><HR><P>b</P>");
    // A caret beside the rule isn't enough. The command wants the HR itself selected, so it
    // reports an error and opens no dialog.
    CaretIn(Nth(L"P"));
    EditRuleProperties(nullptr, m_ref);
    EXPECT_EQ(g_errors, std::vector<std::string>{"Please select a <HR> element. (horizontal line)"});
    EXPECT_EQ(m_runs, 0);
    m_doc->SetControlSelection({Nth(L"HR")});
    Answer<CHyperHrProperties>([](CHyperHrProperties& d) {
        // The HR carries no attributes, so these are the values shown for missing ones. Pressing
        // OK writes them out, which is why width and size can be read back below.
        EXPECT_EQ(std::string(d.m_length), "100%");
        EXPECT_EQ(std::string(d.m_height), "2");
        EXPECT_EQ(d.m_nFormat, 0);
        d.m_color = "#FF0000";
        // Format 1 turns the shading off, as GetShade shows after the edit.
        d.m_nFormat = 1;
    });
    EditRuleProperties(nullptr, m_ref);
    CHtmlHorzRuleRef rule(Nth(L"HR"));
    EXPECT_EQ(std::string(rule.GetAttribute("width")), "100%");
    EXPECT_EQ(std::string(rule.GetAttribute("size")), "2");
    EXPECT_EQ(std::string(rule.GetProperty(0)), "#FF0000");
    EXPECT_FALSE(rule.GetShade());
    // A value with a quote is refused; the others still go.
    Answer<CHyperHrProperties>([](CHyperHrProperties& d) { d.m_length = "50%\" onclick=\"x"; d.m_height = "4"; });
    EditRuleProperties(nullptr, m_ref);
    EXPECT_EQ(std::string(rule.GetAttribute("width")), "100%");
    EXPECT_EQ(std::string(rule.GetAttribute("size")), "4");
}

TEST_F(HyperEditorDialogsTest, TableWidthsAndRules)
{
    // The column count adds up spans: the first row has 1 + 2 = 3 columns although it holds two
    // cells, and the shorter second row doesn't lower that.
    Body("<TABLE rules=cols style=\"WIDTH: 50%\"><TR><TD>a</TD><TD colSpan=2>b</TD></TR><TR><TD>c</TD></TR></TABLE>");
    CaretIn(Nth(L"TD"));
    Answer<CHyperTableProperties>([](CHyperTableProperties& d) {
        EXPECT_EQ(std::string(d.m_rows), "2");
        EXPECT_EQ(std::string(d.m_columns), "3");
        EXPECT_EQ(d.m_nRules, 2);
        // Border, padding and spacing are missing in the markup, so 0, 1 and 2 are the values
        // shown for absent attributes.
        EXPECT_EQ(std::string(d.m_border), "0");
        EXPECT_EQ(std::string(d.m_padding), "1");
        EXPECT_EQ(std::string(d.m_spacing), "2");
        EXPECT_EQ(std::string(d.m_width), "50%");
        EXPECT_FALSE(d.m_bSizeEdit);
        d.m_height = "300";
    });
    EditTableProperties(nullptr, m_ref);
    CHtmlTableRef table(Nth(L"TABLE"));
    CHtmlStyleRef style = table.GetStyle();
    EXPECT_EQ(std::string(style.GetProperty(HtmlStyleWidth)), "50%");
    EXPECT_EQ(std::string(style.GetProperty(HtmlStyleHeight)), "300px");
    EXPECT_EQ(table.GetRules(), 2);
    Answer<CHyperTableProperties>([](CHyperTableProperties& d) {
        EXPECT_EQ(std::string(d.m_height), "300") << "px is taken off for the edit";
        // An emptied field removes the style; it doesn't leave the old 50% in place.
        d.m_width = "";
    });
    EditTableProperties(nullptr, m_ref);
    EXPECT_EQ(std::string(table.GetStyle().GetProperty(HtmlStyleWidth)), "");

    Body("<P>no table</P>");
    CaretIn(Nth(L"P"));
    // Earlier dialogs in this test raised the count, so it starts again before the case that must
    // open none.
    m_runs = 0;
    EditTableProperties(nullptr, m_ref);
    EXPECT_EQ(m_runs, 0);
    EXPECT_EQ(g_errors.back(), "Please set the cursor into a table!");
}

TEST_F(HyperEditorDialogsTest, ParagraphAlignmentAndStyles)
{
    Body("<P align=center style=\"MARGIN-TOP: 4px\">a</P><P align=middle>b</P><DIV>c</DIV>");
    CaretIn(Nth(L"P"));
    Answer<CHyperParagraphProp>([](CHyperParagraphProp& d) {
        // The list index stands for the alignment: center is 3 and right is 2. The value "middle"
        // in the second paragraph has no entry and shows as -1.
        EXPECT_EQ(d.m_nAlign, 3);
        EXPECT_EQ(std::string(d.m_before), "4px");
        d.m_indent = "2em";
        d.m_lineHeight = "1.5";
        d.m_nAlign = 2;
    });
    EditParagraphProperties(nullptr, m_ref);
    CHtmlElementRef first(Nth(L"P"));
    EXPECT_EQ(std::string(first.GetAttribute("align")), "right");
    EXPECT_EQ(std::string(first.GetStyle().GetProperty(HtmlStyleTextIndent)), "2em");
    EXPECT_EQ(std::string(first.GetStyle().GetProperty(HtmlStyleLineHeight)), "1.5");

    CaretIn(Nth(L"P", 1));
    Answer<CHyperParagraphProp>([](CHyperParagraphProp& d) { EXPECT_EQ(d.m_nAlign, -1); }, IDCANCEL);
    EditParagraphProperties(nullptr, m_ref);
    EXPECT_EQ(std::string(CHtmlElementRef(Nth(L"P", 1)).GetAttribute("align")), "middle") << "cancel writes nothing";

    // A DIV doesn't count as a paragraph, even with the caret inside it.
    CaretIn(Nth(L"DIV"));
    m_runs = 0;
    EditParagraphProperties(nullptr, m_ref);
    EXPECT_EQ(m_runs, 0);
    EXPECT_EQ(g_errors.back(), "Please set the cursor into a paragraph!");
    // Preset 4 stands for "2" and preset 1 for no line height, while 0 hands back the text passed
    // in.
    EXPECT_EQ(std::string(CHyperParagraphProp::PresetLineHeight(4, "x")), "2");
    EXPECT_EQ(std::string(CHyperParagraphProp::PresetLineHeight(1, "x")), "");
    EXPECT_EQ(std::string(CHyperParagraphProp::PresetLineHeight(0, "x")), "x");
}

// The three windows from their templates: lists filled, fields shown, the presets and OK.
TEST_F(HyperEditorDialogsTest, TheDialogWindows)
{
    CFrameWnd* owner = new CFrameWnd;
    ASSERT_TRUE(owner->Create(NULL, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    {
        CHyperParagraphProp dialog(owner);
        dialog.m_lineHeight = "3";
        dialog.m_nAlign = 4;
        // Create opens the dialog without a modal loop, so the test can go on and question its
        // controls.
        ASSERT_TRUE(dialog.Create(kHyperParagraphDialog, owner));
        char text[32] = {};
        ::GetDlgItemTextA(dialog.m_hWnd, kParagraphLineHeightEdit, text, sizeof text);
        EXPECT_STREQ(text, "3");
        EXPECT_EQ(::SendDlgItemMessageA(dialog.m_hWnd, kParagraphLinePresets, CB_GETCOUNT, 0, 0), 5);
        EXPECT_EQ(::SendDlgItemMessageA(dialog.m_hWnd, kParagraphAlign, CB_GETCURSEL, 0, 0), 4);
        ::SendDlgItemMessageA(dialog.m_hWnd, kParagraphLinePresets, CB_SETCURSEL, 4, 0);
        // CB_SETCURSEL raises no CBN_SELCHANGE, so the notice a user's choice would cause is sent
        // by hand.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(kParagraphLinePresets, CBN_SELCHANGE), 0);
        ::GetDlgItemTextA(dialog.m_hWnd, kParagraphLineHeightEdit, text, sizeof text);
        EXPECT_STREQ(text, "2") << "preset 4";
        // The preset list drops its selection once the value has been copied to the edit field.
        EXPECT_EQ(::SendDlgItemMessageA(dialog.m_hWnd, kParagraphLinePresets, CB_GETCURSEL, 0, 0), -1);
        dialog.DestroyWindow();
    }
    {
        CHyperTableProperties dialog(owner);
        ASSERT_TRUE(dialog.Create(kHyperTableDialog, owner));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, 1008)));
        EXPECT_EQ(::SendDlgItemMessageA(dialog.m_hWnd, 1389, CB_GETCOUNT, 0, 0), 4);
        // The list is filled but nothing is chosen, unlike the other two dialogs, whose preset
        // fields select an entry.
        EXPECT_EQ(::SendDlgItemMessageA(dialog.m_hWnd, 1389, CB_GETCURSEL, 0, 0), -1);
        char text[8] = {};
        ::GetDlgItemTextA(dialog.m_hWnd, 1009, text, sizeof text);
        EXPECT_STREQ(text, "4");
        dialog.DestroyWindow();
    }
    {
        CHyperHrProperties dialog(owner);
        // Fields are set before Create, because they are carried to the controls while the window
        // is being made.
        dialog.m_nFormat = 1;
        ASSERT_TRUE(dialog.Create(kHyperHrDialog, owner));
        EXPECT_EQ(::SendDlgItemMessageA(dialog.m_hWnd, 1010, CB_GETCURSEL, 0, 0), 1);
        dialog.DestroyWindow();
    }
    owner->DestroyWindow();
}

}  // namespace
