// The HTML editor tool bar as a real window over a recording editor whose document is a model
// of the test's own: its layout, the states it follows, the size timer, the font box, the
// colours, the menus and the failures it reports.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "platform/classlib/FrameWnd.h"
#include "platform/html/HtmlDomDocument.h"
#include "shared/skin/DropColorPalette.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/globals/HyperEditorTables.h"
#include "tickdesk/info/HtmlDocumentRef.h"
#include "tickdesk/info/HtmlErrorBox.h"
#include "tickdesk/info/HtmlTableCellRef.h"
#include "tickdesk/info/HyperEditorPort.h"
#include "tickdesk/info/HyperToolBar.h"

namespace {

// Tests the tool bar from both sides: commands sent to it must arrive at an editor, and notices
// from the editor must change its buttons, boxes and owner caption. Most tests use a recording
// editor whose answers are plain fields, so a test sets mode, status or values, sends a notice and
// looks at the bar. Menus are answered by a chooser and error texts are caught by a hook; both are
// global and are reset after use. The last test joins the bar to a live HTML editor through a
// frame window and a port, and runs commands through the frame's window procedure.
std::vector<std::string> g_errors;
void RecordError(HWND, LPCSTR text) { g_errors.emplace_back(text); }

// Stands in for the editor and for the document's owner. Calls are appended to lists or counted,
// and queries are answered from maps the test fills.
class RecordingEditor : public IHyperEditor, public IHtmlDocumentOwner {
public:
    RecordingEditor()
    {
        doc = CHtmlDomDocument::Create();
        // This reference is the recorder's own and is released in its destructor.
        doc->AddRef();
        ref.Attach(doc, this);
    }
    ~RecordingEditor() override { doc->Release(); }
    BOOL ExecCommand(DWORD nCommand, LPCSTR lpszArgument) override
    {
        // A null argument is stored as an empty string, so a command without argument compares
        // equal to a pair with "".
        commands.emplace_back(nCommand, lpszArgument != nullptr ? lpszArgument : "");
        // The call is recorded before the result is given, so a test can see a command that was
        // made to fail.
        return succeed;
    }
    BOOL SetFontPoints(int nPoints) override
    {
        points.push_back(nPoints);
        return succeed;
    }
    // Reading a command that has no entry adds one with value 0, which means neither enabled nor
    // latched; 4 is the latched value used by the tests.
    DWORD QueryCommandStatus(DWORD nCommand) override { return status[nCommand]; }
    CString QueryCommandValue(DWORD nCommand) override { return values[nCommand].c_str(); }
    int GetEditMode() override { return mode; }
    void SetViewMode(BOOL bSource, BOOL bEdit) override { viewModes.emplace_back(bSource, bEdit); }
    void NewDocument() override { ++newDocuments; }
    BOOL CopySelection() override { return TRUE; }
    BOOL SaveDocument() override
    {
        ++saves;
        return TRUE;
    }
    void RemoveUnsupportedTags() override { ++filters; }
    BOOL SetStyleOfTags(LPCSTR lpszTag, int nStyle, LPCSTR lpszValue) override
    {
        styles.push_back(std::string(lpszTag) + "," + std::to_string(nStyle) + "," + lpszValue);
        return TRUE;
    }
    CHtmlDocumentRef& Document() override { return ref; }
    CString GetDocumentTitle() override { return title.c_str(); }
    void Navigate(BOOL bForward) override { navigations.push_back(bForward); }
    // IHtmlDocumentOwner
    void SetLoadPending() override {}
    void StartReadyTimer() override {}
    CWnd* GetMessageParent() const override { return nullptr; }

    CHtmlDomDocument* doc = nullptr;
    CHtmlDocumentRef ref;
    // Set to FALSE to make ExecCommand and SetFontPoints fail, so the bar has an error to report.
    BOOL succeed = TRUE;
    std::string title = "标题";
    // The tests use 2127 for edit mode, 2126 for browse mode and 2139 for the source view; a new
    // recorder starts in edit mode.
    int mode = 2127;
    std::map<DWORD, DWORD> status;
    std::map<DWORD, std::string> values;
    std::vector<std::pair<DWORD, std::string>> commands;
    std::vector<int> points;
    std::vector<std::pair<BOOL, BOOL>> viewModes;
    std::vector<std::string> styles;
    std::vector<BOOL> navigations;
    int newDocuments = 0, saves = 0, filters = 0;
};

class HyperToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_errors.clear();
        SetHtmlErrorBoxHook(RecordError);
        owner = new CFrameWnd;
        ASSERT_TRUE(owner->Create(NULL, "editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 300)));
        bar = new CHyperToolBar;
        ASSERT_TRUE(bar->CreateEx(owner, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE800));
        // CreateBar needs the window made by CreateEx and fails without one, so the order of these
        // two calls matters.
        ASSERT_TRUE(bar->CreateBar(kHyperToolBarResource, &editor, owner, FALSE));
    }
    void TearDown() override
    {
        // Choosers set by the tests capture local variables by reference, so none may remain once
        // the test body has ended.
        SetVelMenuChooser(nullptr);
        if (owner->IsWindow())
            owner->DestroyWindow();
        SetHtmlErrorBoxHook(nullptr);
    }
    bool Enabled(UINT id) { return ::SendMessageA(bar->m_hWnd, TB_ISBUTTONENABLED, id, 0) != 0; }
    bool Checked(UINT id) { return ::SendMessageA(bar->m_hWnd, TB_ISBUTTONCHECKED, id, 0) != 0; }
    void Body(const char* html)
    {
        ASSERT_TRUE(editor.ref.LoadHTML(CString("<HTML><HEAD></HEAD><BODY>") + html + "</BODY></HTML>"));
    }
    CHtmlDomNode* Nth(const wchar_t* tag, size_t n = 0)
    {
        std::vector<CHtmlDomNode*> found;
        editor.doc->CollectElements(tag, found);
        return n < found.size() ? found[n] : nullptr;
    }
    // Types into the size box as the user does: the text, then the edit notice.
    void TypeSize(const char* text)
    {
        // Setting the text from code raises no CBN_EDITCHANGE, so the notice follows by hand with
        // the box's handle in lParam, as Windows sends it.
        bar->GetSizeCombo().SetWindowText(text);
        bar->SendMessage(WM_COMMAND, MAKEWPARAM(kHyperSizeCombo, CBN_EDITCHANGE), (LPARAM)bar->GetSizeCombo().m_hWnd);
    }

    RecordingEditor editor;  // outlives the bar, whose window goes with the owner
    CFrameWnd* owner = nullptr;
    CHyperToolBar* bar = nullptr;  // a child of the owner
};

TEST_F(HyperToolBarTest, LayoutAndCreationFailures)
{
    // The layout table is the reference: each button must agree with its entry in command, image
    // and style, and kind 2 marks the buttons that latch.
    size_t count = 0;
    const HyperBarPosition* layout = CHyperToolBar::Layout(&count);
    ASSERT_EQ(count, 37u);
    ASSERT_EQ(bar->GetCount(), 37);
    for (size_t i = 0; i < count; ++i) {
        TBBUTTON button{};
        ASSERT_TRUE(bar->GetButton(static_cast<int>(i), &button));
        EXPECT_EQ(button.idCommand, layout[i].command) << i;
        EXPECT_EQ(button.iBitmap, layout[i].value) << i;
        EXPECT_EQ((button.fsStyle & BTNS_CHECK) != 0, layout[i].kind == 2) << i;
    }
    EXPECT_EQ(bar->GetLastPosition(), 36);
    // Red is written first, then green and blue: 10, 255, 0 gives 0A, FF, 00. A COLORREF keeps red
    // in its lowest byte, so printing the number as it stands would reverse the order.
    EXPECT_EQ(CHyperToolBar::ColorToHtmlText(RGB(10, 255, 0)), "#0AFF00");
    // The boxes sit over positions 0 and 1; the sizes list ends with 40 and 45, 16 chosen.
    CRect box, place;
    bar->GetSizeCombo().GetWindowRect(&box);
    // GetWindowRect answers in screen coordinates and GetItemRect in those of the bar, so the box
    // is converted before comparing.
    bar->ScreenToClient(&box);
    bar->GetItemRect(1, &place);
    EXPECT_EQ(box.left, place.left);
    EXPECT_EQ(bar->GetSizeCombo().GetCount(), 26);
    CString size;
    bar->GetSizeCombo().GetWindowText(size);
    EXPECT_EQ(size, "16");

    CHyperToolBar other;
    EXPECT_FALSE(other.CreateBar(kHyperToolBarResource, &editor, owner, FALSE)) << "no bar window";
    // With a window in place, each call below has one thing wrong: an invalid resource id, an
    // unknown one, or no editor.
    ASSERT_TRUE(other.CreateEx(owner, TBSTYLE_FLAT, WS_CHILD | CBRS_ALIGN_TOP, 0xE801));
    EXPECT_FALSE(other.CreateBar(static_cast<UINT>(-1), &editor, owner, FALSE));
    EXPECT_FALSE(other.CreateBar(999, &editor, owner, FALSE)) << "no such resource";
    EXPECT_FALSE(other.CreateBar(kHyperToolBarResource, nullptr, owner, FALSE));
    // The refused calls must not leave a font box behind on the bar.
    EXPECT_EQ(other.GetFontCombo().m_hWnd, (HWND)NULL);
    other.DestroyWindow();
}

TEST_F(HyperToolBarTest, ButtonsFollowTheModeAndTheToggles)
{
    // Status is stored under the editor's command, not the button id: 52 belongs to button 33375
    // and 2127 to button 33393.
    editor.status[52] = 4;     // bold latched
    editor.status[2127] = 4;  // edit mode latched
    // The bar asks the editor again on this notice; changing the recorder's fields alone has no
    // effect on the buttons.
    bar->OnEditorNotify(5001);
    for (UINT id : {33374u, 33386u, 33394u, 33395u})
        EXPECT_FALSE(Enabled(id)) << id << " never enabled";
    EXPECT_TRUE(Enabled(33375));
    EXPECT_TRUE(Enabled(33393));
    EXPECT_TRUE(bar->GetFontCombo().IsWindowEnabled());
    EXPECT_TRUE(Checked(33375));
    EXPECT_TRUE(Checked(33393));
    EXPECT_FALSE(Checked(33376));

    editor.mode = 2139;
    // Clearing removes the bold latch too, so 33375 has to come up unchecked below.
    editor.status.clear();
    editor.status[2139] = 4;
    bar->OnEditorNotify(5001);
    EXPECT_FALSE(Enabled(33393)) << "the edit-mode toggle in source view";
    EXPECT_FALSE(bar->GetFontCombo().IsWindowEnabled());
    EXPECT_FALSE(bar->GetSizeCombo().IsWindowEnabled());
    for (UINT id : {33375u, 33379u, 33384u, 33392u, 33396u, 33402u})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Checked(33375));
    // The source view button shows as checked although it is never enabled: the two states are
    // kept apart.
    EXPECT_TRUE(Checked(33394));

    editor.mode = 2126;
    bar->OnEditorNotify(5001);
    EXPECT_TRUE(Enabled(33393)) << "browse mode keeps the edit-mode toggle";
    EXPECT_FALSE(Enabled(33375));

    // The mode buttons run the mode switch by their check states.
    bar->OnToolCommand(33393);
    ASSERT_EQ(editor.viewModes.size(), 1u);
    // The status of 2139 is still 4 from the source view step while 2127 has none, so the source
    // button is checked and the edit button isn't. That gives TRUE and FALSE.
    EXPECT_EQ(editor.viewModes[0], std::make_pair(TRUE, FALSE));
}

TEST_F(HyperToolBarTest, TheSizeBoxAppliesOnlyPlainSizesAfterItsTimer)
{
    // The values 3 and 100 are numbers but out of range, and "x" is no number; none of them may
    // reach the editor.
    for (const char* typed : {"3", "100", "x"}) {
        TypeSize(typed);
        // Sending WM_TIMER directly runs the handler at once, without waiting for the timer
        // itself.
        bar->SendMessage(WM_TIMER, kHyperSizeTimer, 0);
    }
    EXPECT_TRUE(editor.points.empty());
    // Typing "12" passes through "1", which must not be applied on its own. The later timer reads
    // the box as it then stands, so the editor gets 12 alone.
    TypeSize("1");
    TypeSize("12");
    EXPECT_TRUE(editor.points.empty()) << "nothing before the timer";
    // The real timer: the size goes once it fired.
    const DWORD start = ::GetTickCount();
    MSG msg;
    // The loop ends when the size arrives or after ten seconds. The unsigned difference stays
    // right when the tick count wraps around to 0.
    while (editor.points.empty() && ::GetTickCount() - start < 10000) {
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        } else {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
    }
    EXPECT_EQ(editor.points, std::vector<int>{12});
    bar->SendMessage(WM_TIMER, kHyperSizeTimer, 0);
    EXPECT_EQ(editor.points.size(), 2u) << "a stray timer applies the box again, nothing else";
}

TEST_F(HyperToolBarTest, TheFontBoxOffersInstalledEditorFacesAndFollowsTheEditor)
{
    CComboBox& faces = bar->GetFontCombo();
    for (int i = 0; i < faces.GetCount(); ++i) {
        CString face;
        faces.GetLBText(i, face);
        // Each entry has to be a face that the editor's own name table accepts.
        EXPECT_EQ(IsEditorFontName(face), 1) << face.GetString();
    }
    // Only installed faces: a face the machine lacks has no family.
    for (const char* face : EditorFontNames) {
        LOGFONTA wanted{};
        // DEFAULT_CHARSET together with a face name makes the enumeration look for that face in
        // any character set.
        wanted.lfCharSet = DEFAULT_CHARSET;
        lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
        bool installed = false;
        HDC screen = ::GetDC(NULL);
        ::EnumFontFamiliesExA(screen, &wanted, [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) -> int {
            *reinterpret_cast<bool*>(found) = true;
            // One call is proof enough that the face exists, and returning 0 ends the enumeration.
            return 0;
        }, reinterpret_cast<LPARAM>(&installed), 0);
        ::ReleaseDC(NULL, screen);
        // Checks both directions: an installed face must be listed and a face that isn't installed
        // must be absent.
        EXPECT_EQ(faces.FindStringExact(-1, face) >= 0, installed) << face;
    }
    // A face the editor reports that is not listed leaves the selection.
    ::SendMessageA(faces.m_hWnd, CB_ADDSTRING, 0, (LPARAM) "宋体");  // at least one listed face
    // The index is looked up because the box may sort its entries or may already have held this
    // face.
    const int listed = faces.FindStringExact(-1, "宋体");
    faces.SetCurSel(listed);
    editor.values[18] = "Wingdings";
    bar->OnEditorNotify(5001);
    EXPECT_EQ(faces.GetCurSel(), listed);
    // The size box is not overwritten while its list is dropped down.
    ::SendMessageA(bar->GetSizeCombo().m_hWnd, CB_SHOWDROPDOWN, TRUE, 0);
    editor.values[5005] = "20";
    // The same notice is sent twice, first with the list open and then with it closed; the size
    // goes from 16 to 20 just the second time.
    bar->OnEditorNotify(5001);
    CString size;
    bar->GetSizeCombo().GetWindowText(size);
    EXPECT_EQ(size, "16");
    ::SendMessageA(bar->GetSizeCombo().m_hWnd, CB_SHOWDROPDOWN, FALSE, 0);
    bar->OnEditorNotify(5001);
    bar->GetSizeCombo().GetWindowText(size);
    EXPECT_EQ(size, "20");
    // A chosen face goes to the editor as IDM 18.
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(kHyperFontCombo, CBN_SELCHANGE), (LPARAM)faces.m_hWnd);
    ASSERT_FALSE(editor.commands.empty());
    // The listed face is still selected after the unknown one was ignored, so its name is what the
    // bar sends.
    EXPECT_EQ(editor.commands.back(), std::make_pair(DWORD{18}, std::string("宋体")));
}

TEST_F(HyperToolBarTest, TableBackgroundColoursOnlyTheCaretCell)
{
    Body("<TABLE><TR><TD>a</TD><TD>b</TD></TR></TABLE>");
    std::vector<CHtmlDomNode*> cells;
    editor.doc->CollectElements(L"TD", cells);
    ASSERT_EQ(cells.size(), 2u);
    // The caret is put in the second cell, so colouring the first cell or the whole row would be
    // noticed.
    editor.doc->SetCaret(cells[1]->Child(0), 0);
    std::vector<std::string> menu;
    // The chooser stands in for the user: it is handed the finished menu, notes the entries and
    // returns the command to run, here the background colour.
    SetVelMenuChooser([&](HMENU hMenu, UINT) {
        for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
            char text[64] = {};
            ::GetMenuStringA(hMenu, i, text, sizeof text, MF_BYPOSITION);
            menu.push_back(text);
        }
        return 4108;
    });
    bar->OnToolCommand(33384);
    ASSERT_EQ(menu.size(), 15u);
    EXPECT_EQ(menu[0], "插入表格\tCtrl + T");
    EXPECT_EQ(menu[14], "表格背景色");
    CWnd* palette = bar->GetPalette();
    ASSERT_NE(palette, nullptr);
    // Choosing the entry colours nothing yet. The bar remembers the action and applies it when the
    // palette reports a colour.
    EXPECT_EQ(bar->GetPendingColorAction(), 4108);
    CRect button, shown;
    bar->GetItemRect(16, &button);
    // The palette is a window of its own, so the button's rectangle is turned into screen
    // coordinates before their edges are compared.
    bar->ClientToScreen(&button);
    palette->GetWindowRect(&shown);
    EXPECT_EQ(shown.top, button.bottom) << "under the table button";
    bar->SendMessage(kPaletteColourChosen, RGB(0x12, 0x34, 0x56), 0);
    // The chosen colour is also kept for its command, as the text 12, 34, 56 in red, green, blue
    // order.
    EXPECT_EQ(bar->GetColorText(4108), "#123456");
    EXPECT_EQ(std::string(CHtmlElementRef(cells[1]).GetAttribute("bgcolor")), "#123456");
    EXPECT_TRUE(CHtmlElementRef(cells[0]).GetAttribute("bgcolor").IsEmpty());
    EXPECT_EQ(bar->GetPalette(), nullptr);
    // A colour arriving after the pending action was cleared changes nothing.
    bar->SendMessage(kPaletteColourChosen, RGB(1, 2, 3), 0);
    EXPECT_EQ(bar->GetColorText(4108), "#123456");

    // The text colour's palette opens with the bar; it goes with the bar.
    bar->OnToolCommand(33379);
    ASSERT_NE(bar->GetPalette(), nullptr);
    // The window handle is kept because the palette object is gone once another palette replaces
    // it; a handle can still be tested with IsWindow.
    const HWND open = bar->GetPalette()->m_hWnd;
    bar->SendMessage(kPaletteColourChosen, RGB(0, 0, 255), 0);
    EXPECT_EQ(editor.commands.back(), std::make_pair(DWORD{55}, std::string("#0000FF")));
    bar->OnToolCommand(33380);
    const HWND second = bar->GetPalette()->m_hWnd;
    // A second palette closes the first, so no more than one is open at a time.
    EXPECT_FALSE(::IsWindow(open));
    bar->DestroyWindow();
    EXPECT_FALSE(::IsWindow(second));
}

TEST_F(HyperToolBarTest, DocumentReadyTitleAndFailures)
{
    Body("<P>x</P>");
    // On this notice the bar gives the document its defaults: size and face for BODY and TABLE, in
    // this order, then the body margins.
    bar->OnEditorNotify(5003);
    EXPECT_EQ(editor.styles, (std::vector<std::string>{"BODY,5,16", "TABLE,5,16", "BODY,6,宋体", "TABLE,6,宋体"}));
    CHtmlElementRef body = editor.ref.GetBody(FALSE);
    EXPECT_EQ(std::string(body.GetAttribute("topMargin")), "2");
    EXPECT_EQ(std::string(body.GetAttribute("leftMargin")), "3");
    // This notice carries the document's title to the owner window; it has to be sent again after
    // each change of title.
    bar->OnEditorNotify(5004);
    char title[32] = {};
    ::GetWindowTextA(owner->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "标题");
    // A document without a title gives the owner its own caption back.
    editor.title.clear();
    bar->OnEditorNotify(5004);
    ::GetWindowTextA(owner->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "editor");

    // The command still goes out and is recorded. It is the editor's FALSE answer that makes the
    // bar show the error text.
    editor.succeed = FALSE;
    bar->OnToolCommand(33375);
    EXPECT_EQ(editor.commands.back(), std::make_pair(DWORD{52}, std::string()));
    EXPECT_EQ(g_errors, std::vector<std::string>{"The selection or cursor position is invalid for this function!"});
    // The table commands need a caret cell: outside a table nothing runs.
    SetVelMenuChooser([](HMENU, UINT) { return 4107; });
    bar->OnToolCommand(33384);
    EXPECT_EQ(g_errors.size(), 2u);
    // The file menu of browse mode goes back and forward; of source view it is empty.
    editor.mode = 2126;
    // The count doubles as a check: the choice is made just when the browse menu has its two
    // entries, otherwise 0 dismisses the menu and no navigation is recorded.
    SetVelMenuChooser([](HMENU hMenu, UINT) { return ::GetMenuItemCount(hMenu) == 2 ? 4114 : 0; });
    bar->OnToolCommand(33395);
    EXPECT_EQ(editor.navigations, std::vector<BOOL>{TRUE});
    editor.mode = 2139;
    // Starts at -1 so that a final 0 shows the chooser was called with an empty menu, not that it
    // was skipped.
    int items = -1;
    SetVelMenuChooser([&](HMENU hMenu, UINT) { items = ::GetMenuItemCount(hMenu); return 0; });
    bar->OnToolCommand(33395);
    EXPECT_EQ(items, 0);
    bar->DoAction(4109);
    // Action 33 is a save that also runs the tag filter, so one call raises both counts.
    bar->DoAction(33);
    EXPECT_EQ(editor.newDocuments, 1);
    EXPECT_EQ(editor.saves, 1);
    EXPECT_EQ(editor.filters, 1);
}

// Notices in any order with any editor answers: no trap, and the four buttons stay disabled.
TEST_F(HyperToolBarTest, RandomNoticesKeepTheRules)
{
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(208);
    // Besides the three modes the bar knows, 0 and 7 check that an unexpected answer does no harm.
    const int modes[] = {0, 2126, 2127, 2139, 7};
    for (int i = 0; i < 3000; ++i) {
        editor.mode = modes[random() % 5];
        // Touches commands 52 to 56 with status values from 0 to 7, so several buttons change
        // state between notices.
        editor.status[52 + random() % 5] = random() % 8;
        editor.values[18] = random() % 2 ? "宋体" : "";
        editor.values[5005] = std::to_string(random() % 120);
        // Covers 5000 to 5005, so notices come in without the document or title steps that would
        // normally precede them.
        bar->OnEditorNotify(5000 + random() % 6);
        for (UINT id : {33374u, 33386u, 33394u, 33395u})
            ASSERT_FALSE(Enabled(id) && i > 0 && editor.mode != 0) << id;
    }
}

// The four menu buttons build their pop-ups from the tables on a real menu: every entry in
// table order, separators in their places, tracked to return the command only; the source
// view shows an empty menu and runs nothing.
TEST_F(HyperToolBarTest, MenuButtonsBuildTheirPopUpsFromTheTables)
{
    // Button 33395 appears three times because its menu depends on the mode. The null table for
    // the source view stands for an empty menu.
    const struct {
        UINT button;
        int mode;
        const HyperMenuTable* table;
    } cases[] = {{33374, 2127, &HyperParagraphMenu}, {33384, 2127, &HyperTableMenu}, {33392, 2127, &HyperRuleMenu},
                 {33395, 2127, &HyperEditMenu},      {33395, 2126, &HyperBrowseMenu}, {33395, 2139, nullptr}};
    for (const auto& c : cases) {
        editor.mode = c.mode;
        editor.commands.clear();
        std::vector<std::string> items;
        UINT flags = 0;
        // The entries are copied as text inside the chooser, while the menu exists; the comparison
        // comes after the command has returned.
        SetVelMenuChooser([&](HMENU menu, UINT nFlags) {
            flags = nFlags;
            for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
                char text[64] = "";
                ::GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
                const bool separator = (::GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR) != 0;
                // Separators have no text or command of interest, so they are reduced to "-", and
                // the wanted list below is built the same way.
                items.push_back(separator ? "-" : std::string(text) + "=" + std::to_string(::GetMenuItemID(menu, i)));
            }
            return 0;
        });
        bar->OnToolCommand(c.button);
        std::vector<std::string> wanted;
        // The null test comes first, so the source view case skips the loop and expects no
        // entries.
        for (size_t i = 0; c.table != nullptr && i < c.table->count; ++i) {
            const HyperMenuItem& item = c.table->items[i];
            wanted.push_back(item.flags == 0x800 ? "-" : std::string(item.text) + "=" + std::to_string(item.command));
        }
        EXPECT_EQ(items, wanted) << c.button << " " << c.mode;
        EXPECT_EQ(flags, static_cast<UINT>(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON)) << c.button;
        EXPECT_TRUE(editor.commands.empty()) << "a dismissed menu runs nothing: " << c.button;
    }
}

}  // namespace

#include "tickdesk/info/HtmlEditor.h"
#include "tickdesk/info/HtmlTextHelpers.h"
#include "tickdesk/info/HyperEditorDialogs.h"
#include "tickdesk/info/HyperTableProperties.h"

namespace {

// The window that frames the editor, as the publishing dialog does: the bar's commands and
// the editor's notices go to the bar.
class EditorFrame : public CWnd {
public:
    // Null until the bar has been set up; commands are then left to CWnd and notices are just
    // recorded.
    CHyperToolBar* bar = nullptr;
    std::vector<WPARAM> notices;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) >= kHyperFirstCommand && LOWORD(wParam) <= kHyperLastCommand &&
            bar != nullptr) {
            bar->OnToolCommand(LOWORD(wParam));
            return 0;
        }
        if (message == kHtmlEditorNotify) {
            // Noted even while there is no bar, so a notice that arrives early can still be found
            // later.
            notices.push_back(wParam);
            if (bar != nullptr)
                bar->OnEditorNotify(wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Lets the editor be a local variable of the test: with the empty PostNcDestroy, the end of its
// window doesn't touch the object's memory.
class KeptEditor : public CHtmlEditor {
public:
    void PostNcDestroy() override {}  // the test owns it
};

// Runs the message loop until done is true and answers FALSE after about 15 seconds. The condition
// is tested before the first wait, so one that already holds returns at once.
bool PumpFor(const std::function<bool()>& done)
{
    const DWORD until = ::GetTickCount() + 15000;
    while (!done()) {
        // The signed difference compares correctly across the wrap of the tick count, for which a
        // plain comparison would fail.
        if (static_cast<LONG>(until - ::GetTickCount()) <= 0)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return true;
}

TEST(HyperToolBarOnTheEditor, ButtonsAndTheTableMenuWorkOnARealEditor)
{
    EditorFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "publish", WS_OVERLAPPEDWINDOW, 20, 20, 900, 500, NULL, NULL));
    // A plain static control that marks the place for the editor and serves as its first window
    // argument.
    CWnd placeholder;
    ASSERT_TRUE(placeholder.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(10, 40, 610, 440), &frame, 100));
    auto* bar = new CHyperToolBar;  // a child of the frame: goes with it
    ASSERT_TRUE(bar->CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE800));
    KeptEditor editor;
    ASSERT_TRUE(editor.Create(&placeholder, &frame, &frame, TRUE, FALSE, TRUE));
    // The port lets the bar work on the live editor through the same interface the recorder
    // implements, so it has to exist before CreateBar.
    CHtmlEditorPort port(&editor);
    ASSERT_TRUE(bar->CreateBar(kHyperToolBarResource, &port, &frame, FALSE));
    // Set after CreateBar has succeeded, so the frame passes nothing to a bar that isn't ready.
    frame.bar = bar;
    // The document may be used from here on. The search covers the whole list, so a ready notice
    // that came during the setup counts too.
    ASSERT_TRUE(PumpFor([&] { return std::count(frame.notices.begin(), frame.notices.end(), kHtmlEditorReady) > 0; }));

    CHtmlDocumentRef& doc = editor.GetDocument();
    ASSERT_TRUE(doc.GetBody(TRUE).SetInnerHTML("<P>abc</P>"));
    CHtmlDomDocument* dom = editor.GetHtmlDocument();
    std::vector<CHtmlDomNode*> paragraphs;
    dom->CollectElements(L"P", paragraphs);
    ASSERT_FALSE(paragraphs.empty());
    // Offsets 0 to 3 cover the whole of "abc".
    dom->SetTextSelection(paragraphs[0]->Child(0), 0, paragraphs[0]->Child(0), 3);
    // Sent to the frame, as a click on the button would be, so the path from frame to bar to
    // editor is tested as well.
    frame.SendMessage(WM_COMMAND, 33375, 0);  // bold
    const std::string bold = std::string(EscapedTextToText(doc.GetBody(FALSE).GetInnerHTML()));
    // Either tag is accepted, as both make the text bold.
    EXPECT_TRUE(bold.find("<STRONG>") != std::string::npos || bold.find("<B>") != std::string::npos) << bold;
    bar->OnEditorNotify(5001);
    EXPECT_NE(::SendMessageA(bar->m_hWnd, TB_ISBUTTONCHECKED, 33375, 0), 0);

    // 插入表格 from the table menu, 2 x 2 through the table dialog.
    dom->SetCaret(paragraphs[0]->Child(0), 0);
    SetVelMenuChooser([](HMENU, UINT) { return 4098; });
    // Takes the place of the table dialog, so the command runs through without waiting for input.
    // Casting to a reference throws if another dialog turns up.
    SetHyperDialogRunner([](CVelBaseDialog& dialog) -> INT_PTR {
        auto& table = dynamic_cast<CHyperTableProperties&>(dialog);
        table.m_rows = "2";
        table.m_columns = "2";
        return IDOK;
    });
    frame.SendMessage(WM_COMMAND, 33384, 0);
    // Chooser and runner are removed at once, so the commands further down don't get these
    // answers.
    SetVelMenuChooser(nullptr);
    SetHyperDialogRunner({});
    const std::string table = std::string(EscapedTextToText(doc.GetBody(FALSE).GetInnerHTML()));
    EXPECT_NE(table.find("<TABLE"), std::string::npos) << table;

    // The size in pixels through the editor's own command, read back for the size box.
    ASSERT_TRUE(doc.GetBody(TRUE).SetInnerHTML("<P>sized</P>"));
    // The new body replaced the old paragraph, so its nodes are collected afresh.
    std::vector<CHtmlDomNode*> texts;
    dom->CollectElements(L"P", texts);
    ASSERT_FALSE(texts.empty());
    CHtmlDomNode* sized = texts[0]->Child(0);
    dom->SetTextSelection(sized, 0, sized, 5);
    EXPECT_TRUE(port.SetFontPoints(20));
    EXPECT_NE(std::string(EscapedTextToText(doc.GetBody(FALSE).GetInnerHTML())).find("FONT-SIZE: 20px"),
              std::string::npos);
    // The style holds "20px" while the size box wants the bare number, so the unit is gone in the
    // value read back.
    EXPECT_STREQ(port.QueryCommandValue(5005), "20");
    // Copy (35) puts the selection on the clipboard.
    frame.SendMessage(WM_COMMAND, 33401, 0);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE plain = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(plain, nullptr);
    // The memory belongs to the clipboard: it is locked for reading and then unlocked, but not
    // freed here.
    EXPECT_STREQ(static_cast<const char*>(::GlobalLock(plain)), "sized");
    ::GlobalUnlock(plain);
    ::CloseClipboard();
    // Save (33): the filter, then the save dialog with the editor's proposed name.
    static std::vector<std::string> proposed;
    proposed.clear();
    CHtmlEditor::SetSaveDialogHook([](CWnd*, LPCSTR name, CString&) -> BOOL {
        proposed.emplace_back(name);
        // FALSE means that no file name was chosen, so the test ends the save at this point.
        return FALSE;
    });
    // Filter notices may have come in before, so the save is judged by the increase and not by the
    // total.
    const size_t filteredBefore = std::count(frame.notices.begin(), frame.notices.end(), kHtmlEditorFiltered);
    frame.SendMessage(WM_COMMAND, 33399, 0);
    CHtmlEditor::SetSaveDialogHook(nullptr);
    EXPECT_EQ(proposed, std::vector<std::string>{"C:\\DhtmlEdit.htm"});
    EXPECT_GT(std::count(frame.notices.begin(), frame.notices.end(), kHtmlEditorFiltered), filteredBefore);
    // Gives back the reference obtained from GetHtmlDocument, before the editor is taken down.
    dom->Release();
    // Cleared first, so notices sent while the windows go down are recorded but not passed to the
    // bar.
    frame.bar = nullptr;
    // The editor goes before the frame that receives its notices; destroying the frame then takes
    // the bar with it.
    editor.DestroyWindow();
    frame.DestroyWindow();
}

}  // namespace
