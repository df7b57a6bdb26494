/*
 * Tests the HTML editor control on a hidden parent window: it sends window messages and command
 * numbers, then reads back the page's HTML, the document tree, the caret position and the codes
 * the owner window hears. The fixture builds the parent, a placeholder whose rectangle the editor
 * takes over, and an owner whose window procedure appends the codes to one global list. A new
 * editor becomes ready through the message loop, so tests that edit the page first wait for the
 * ready code with PumpUntil. Sent messages have done their work when the call returns, so their
 * effect is checked at once. Hooks, the library loader and the keyboard state outlive a single
 * call, so they are put back after use.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <imm.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "platform/html/HtmlDomDocument.h"
#include "tickdesk/info/HtmlAddressDlg.h"
#include "tickdesk/info/HtmlEditor.h"
#include "tickdesk/info/HtmlErrorBox.h"
#include "tickdesk/info/HtmlTableCommands.h"
#include "tickdesk/info/HtmlTextHelpers.h"
#include "platform/classlib/tests/ThreadWindow.h"

namespace {

// The publishing dialog's part: the owner window that hears the editor's codes.
std::vector<std::pair<HWND, WPARAM>> g_heard;

// The editor's other boxes (the removed tags): owner, text and caption.
struct ShownBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};
// Filled through the hook that SetUp installs and TearDown takes out. The strings are copied into
// the entry, so it stays valid after the caller's buffers are gone; text and caption must not be
// null, because a std::string is built from them.
std::vector<ShownBox> g_messages;
void RecordMessage(HWND owner, LPCSTR text, LPCSTR caption, UINT type) { g_messages.push_back({owner, text, caption, type}); }

// The look the filter gives every paragraph, left out where a test is about something else.
const char kStandardParagraph[] =
    "<P style=\"MARGIN-TOP: 1; MARGIN-BOTTOM: 1; MARGIN-LEFT: 1; MARGIN-RIGHT: 1; TEXT-INDENT: 20; LINE-HEIGHT: 1; "
    "LETTER-SPACING: 0\" align=left>";
// Takes its argument by value, so the caller's string stays as it was. The replacement is an exact
// text match: a paragraph whose style differs in one number or in the attribute order keeps its
// full tag and makes the comparison fail.
CString Plain(CString html)
{
    html.Replace(kStandardParagraph, "<P>");
    return html;
}

// Records the window together with the code, because several owners of this class share the one
// list. Messages with another lParam are not counted, and the notice still goes on to
// DefWindowProc like the rest.
LRESULT CALLBACK OwnerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kHtmlEditorNotify && lParam == 0)
        g_heard.emplace_back(hWnd, wParam);
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

HWND MakeOwner()
{
    // A class name can be registered once per process, and later tests call this again, so the
    // flag remembers the success. After a failed registration the flag stays false and the next
    // call tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "HtmlEditorTestOwner";
        registered = ::RegisterClassA(&wc) != 0;
    }
    // WS_POPUP without WS_VISIBLE: the owner exists to receive messages and is not shown. The
    // caller destroys it; the fixture does so for m_owner.
    return ::CreateWindowExA(0, "HtmlEditorTestOwner", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             ::GetModuleHandleA(nullptr), nullptr);
}

// Keeps the order of arrival, which the tests on code sequences rely on.
std::vector<WPARAM> HeardBy(HWND owner)
{
    std::vector<WPARAM> codes;
    for (const auto& h : g_heard)
        if (h.first == owner)
            codes.push_back(h.second);
    return codes;
}

// Runs the message loop until the owner has heard the code (count times), within 15 s.
bool PumpUntil(HWND owner, WPARAM code, size_t count = 1)
{
    // The tick count wraps to zero after about 49.7 days, so the end is compared by signed
    // difference. With now at 0xFFFFFFF0 and until at 0x00000010 the unsigned subtraction gives
    // 32, still positive, and the wait goes on.
    const DWORD until = ::GetTickCount() + 15000;
    for (;;) {
        // Counts from the start of the list, not from the call, so a code heard earlier satisfies
        // the wait at once. A test that wants a fresh one clears g_heard first or asks for a
        // higher count.
        size_t seen = 0;
        for (WPARAM c : HeardBy(owner))
            seen += c == code;
        if (seen >= count)
            return true;
        const DWORD now = ::GetTickCount();
        if (static_cast<LONG>(until - now) <= 0)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, until - now, QS_ALLINPUT);
        // The queue is emptied before the next wait because MsgWaitForMultipleObjects does not
        // wake for messages that were already seen and left there. Timer messages are fetched here
        // too, so work the editor does on a timer gets its turn.
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

// Handles what is waiting now and returns without blocking. Use PumpUntil for something that is
// still to come, such as a timer that is not yet due.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// An editor that counts the context menu requests which reach the virtual function, so a test can
// tell a swallowed request from one passed on.
class CountingEditor : public CHtmlEditor {
public:
    BOOL OnShowContextMenu(CPoint) override
    {
        ++menus;
        return FALSE;
    }
    // The object must outlive its window: TearDown calls DestroyWindow first and deletes the
    // object after it, and a delete in here would make that a second one.
    void PostNcDestroy() override {}  // the test owns it
    int menus = 0;
};

int g_failLoads = 0;  // 1: RICHED20 fails, 2: both fail
// Compares without regard to case and hands other names to the real LoadLibrary. At level 1
// RICHED32.DLL therefore still loads, which is what lets the fallback be tested.
HMODULE FailingLoader(LPCSTR name)
{
    if (g_failLoads >= 1 && _stricmp(name, "RICHED20.DLL") == 0)
        return nullptr;
    if (g_failLoads >= 2 && _stricmp(name, "RICHED32.DLL") == 0)
        return nullptr;
    return ::LoadLibraryA(name);
}

class HtmlEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lists are global and outlive a test, and Windows may reuse a window handle, so old
        // entries could pass for codes of the new owner.
        g_heard.clear();
        g_messages.clear();
        SetHtmlMessageBoxHook(&RecordMessage);
        // Not shown: a shown top-level window costs seconds under the test display; the children's
        // own visibility is what the editor sets.
        m_parent.CreateEx(0, nullptr, "publish", WS_OVERLAPPEDWINDOW, 20, 20, 640, 480, NULL, NULL);
        // The rectangle is 400 by 300 at (10, 20) in the parent. Create hands it to the editor, so
        // expected positions and the points clicked in the tests derive from these numbers.
        m_placeholder.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(10, 20, 410, 320), &m_parent, 100);
        m_owner = MakeOwner();
    }
    void TearDown() override
    {
        // The editors go before the parent, while their windows are still there to be destroyed
        // one by one. An editor whose Create failed has no window but is in the list as well,
        // hence the check before DestroyWindow.
        for (CountingEditor* e : m_editors) {
            if (e->GetSafeHwnd() != NULL)
                e->DestroyWindow();
            delete e;
        }
        m_parent.DestroyWindow();
        ::DestroyWindow(m_owner);
        CHtmlSourceEdit::SetLibraryLoader(nullptr);
        g_failLoads = 0;
        SetHtmlMessageBoxHook(nullptr);
    }
    // Creates an editor over the placeholder and returns before it is ready. A null owner stands
    // for m_owner; the result is nullptr when Create fails.
    CountingEditor* Make(BOOL bodyOnly = TRUE, BOOL design = TRUE, HWND owner = NULL)
    {
        CountingEditor* e = new CountingEditor;
        // Listed before Create runs, so TearDown frees the object on the failure path too.
        m_editors.push_back(e);
        CWnd* ownerWnd = CWnd::FromHandle(owner != NULL ? owner : m_owner);
        if (!e->Create(&m_placeholder, ownerWnd, &m_parent, bodyOnly, FALSE, design))
            return nullptr;
        return e;
    }
    // Waits on m_owner's codes from the start of the list. For a second editor with the same owner
    // the first one's ready code would already end the wait, so such a test uses Make and a higher
    // count.
    CountingEditor* MakeReady(BOOL bodyOnly = TRUE)
    {
        CountingEditor* e = Make(bodyOnly);
        if (e == nullptr || !PumpUntil(m_owner, kHtmlEditorReady))
            return nullptr;
        return e;
    }
    // Turns the screen rectangle into the parent's client coordinates, the ones the placeholder
    // and MoveEditor are given in.
    CRect InParent(CWnd& w)
    {
        CRect r;
        w.GetWindowRect(&r);
        m_parent.ScreenToClient(&r);
        return r;
    }
    // Reads the window's own style bit. IsWindowVisible would be false here whatever the editor
    // does, because it also looks at the parent, which is not shown.
    static bool Shown(const CWnd& w) { return (::GetWindowLongA(w.GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0; }
    // Character references for Chinese text are turned back into code page bytes, so tests can
    // compare with byte strings. Markup escapes such as &amp;, &lt; and &nbsp; stay as they are in
    // the result.
    CString Body(CHtmlEditor& e) { return Plain(EscapedTextToText(e.GetDocument().GetBody(FALSE).GetInnerHTML())); }
    HWND Server(CHtmlEditor& e) { return e.GetServerWnd().GetSafeHwnd(); }
    // Sends the character straight to the window as UTF-16, without a key press before it, so the
    // outcome does not depend on a keyboard layout. The call returns after the editor has handled
    // it.
    void Char(HWND w, wchar_t c) { ::SendMessageW(w, WM_CHAR, c, 1); }

    CWnd m_parent;
    CWnd m_placeholder;
    HWND m_owner = NULL;
    // Owns the objects; TearDown deletes them.
    std::vector<CountingEditor*> m_editors;
};

TEST_F(HtmlEditorTest, TwoEditorsTakeTheirNumbersAndReportReadyOnce)
{
    // A separate owner lets the two editors' codes be told apart. TearDown does not know this
    // window, so the test destroys it itself.
    HWND secondOwner = MakeOwner();
    CountingEditor* a = Make();
    CountingEditor* b = Make(TRUE, TRUE, secondOwner);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    // The numbers are checked relative to the first editor's, so the test does not depend on how
    // many editors were made before it in this process. With n = 1 the ready timers are 5007 and
    // 5008.
    const int n = a->GetInstance();
    EXPECT_EQ(b->GetInstance(), n + 1);
    EXPECT_EQ(a->GetSourceWindow().GetDlgCtrlID(), 55553 + n);
    EXPECT_EQ(a->GetDlgCtrlID(), 55554 + n);
    EXPECT_EQ(b->GetSourceWindow().GetDlgCtrlID(), 55553 + n + 1);
    EXPECT_EQ(b->GetDlgCtrlID(), 55554 + n + 1);
    EXPECT_EQ(a->GetReadyTimerId(), static_cast<UINT_PTR>(5006 + n));
    EXPECT_EQ(b->GetReadyTimerId(), static_cast<UINT_PTR>(5006 + n + 1));
    EXPECT_FALSE(Shown(m_placeholder));
    EXPECT_EQ(InParent(*a), CRect(10, 20, 410, 320));
    EXPECT_EQ(InParent(a->GetSourceWindow()), CRect(10, 20, 410, 320));
    EXPECT_FALSE(Shown(a->GetSourceWindow()));
    char name[64] = {};
    ::GetWindowTextA(a->GetSafeHwnd(), name, sizeof name);
    EXPECT_STREQ(name, "DHtmlEditor");
    char cls[64] = {};
    ::GetClassNameA(Server(*a), cls, sizeof cls);
    EXPECT_STREQ(cls, "Internet Explorer_Server");
    ::GetClassNameA(a->GetSourceWindow().GetSafeHwnd(), cls, sizeof cls);
    EXPECT_STREQ(cls, "RichEdit20A");

    ASSERT_TRUE(PumpUntil(m_owner, kHtmlEditorReady));
    ASSERT_TRUE(PumpUntil(secondOwner, kHtmlEditorReady));
    for (HWND owner : {m_owner, secondOwner}) {
        // The ready codes in their order (UI updates come between them).
        std::vector<WPARAM> codes = HeardBy(owner);
        // The updates are dropped because their number and place vary with timing, which would
        // make the positions checked below meaningless.
        codes.erase(std::remove(codes.begin(), codes.end(), kHtmlEditorUpdateUI), codes.end());
        // Guards the index into codes[1] and the calls to front and back below.
        ASSERT_GE(codes.size(), 3u);
        EXPECT_EQ(codes.front(), kHtmlEditorFirstReady);
        EXPECT_EQ(codes[1], kHtmlEditorFiltered);
        EXPECT_EQ(codes.back(), kHtmlEditorReady);
        // The first and the last code are pinned to one occurrence. The filter's code is checked
        // in second place but not counted, so further codes between the two ends are allowed.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kHtmlEditorFirstReady), 1);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kHtmlEditorReady), 1);
    }
    EXPECT_TRUE(a->IsReady());
    EXPECT_TRUE(a->GetDocument().IsDesignMode());
    EXPECT_STREQ(Plain(a->GetDocument().GetDocumentHTML()),
                 "<HTML><HEAD><META http-equiv=MSThemeCompatible content=no></HEAD><BODY><P></P></BODY></HTML>");
    ::DestroyWindow(secondOwner);
}

TEST_F(HtmlEditorTest, RichEditFallsBackAndFailsWithoutBoth)
{
    // Set before Make, because the library is loaded while the editor is created. TearDown puts
    // the default loader and g_failLoads back for the next test.
    CHtmlSourceEdit::SetLibraryLoader(&FailingLoader);
    g_failLoads = 1;
    CountingEditor* e = Make();
    ASSERT_NE(e, nullptr);
    char cls[64] = {};
    ::GetClassNameA(e->GetSourceWindow().GetSafeHwnd(), cls, sizeof cls);
    // RICHED32.DLL registers the class RICHEDIT, RICHED20.DLL registers RichEdit20A, so the class
    // name tells which library the window came from.
    EXPECT_STREQ(cls, "RICHEDIT");
    EXPECT_EQ(e->GetSourceWindow().m_hRichEd20, nullptr);
    EXPECT_NE(e->GetSourceWindow().m_hRichEd32, nullptr);

    g_failLoads = 2;
    CountingEditor* none = new CountingEditor;
    // Make would return nullptr for a failed Create, but the checks below need the object, so it
    // is built and listed by hand.
    m_editors.push_back(none);
    const int before = static_cast<int>(::GetWindow(m_parent.GetSafeHwnd(), GW_CHILD) != NULL);
    // A new child window is placed at the bottom of its siblings' Z order. If the failed Create
    // had left a window behind, the last child would now be a different one. The count of 1 in
    // before confirms that there was a child to start from.
    HWND lastChild = ::GetWindow(::GetWindow(m_parent.GetSafeHwnd(), GW_CHILD), GW_HWNDLAST);
    EXPECT_FALSE(none->Create(&m_placeholder, CWnd::FromHandle(m_owner), &m_parent, TRUE, FALSE, TRUE));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(::GetWindow(::GetWindow(m_parent.GetSafeHwnd(), GW_CHILD), GW_HWNDLAST), lastChild);
    EXPECT_EQ(none->GetSafeHwnd(), static_cast<HWND>(NULL));
    EXPECT_EQ(none->GetSourceWindow().GetSafeHwnd(), static_cast<HWND>(NULL));
}

TEST_F(HtmlEditorTest, MoveEditorWaitsForTheFirstReadyNotice)
{
    CountingEditor* e = Make();
    ASSERT_NE(e, nullptr);
    // Ahead of the first ready notice the call leaves the rectangle alone; the same call after the
    // notice moves the editor.
    e->MoveEditor(30, 40, 200, 100, 0);
    EXPECT_EQ(InParent(*e), CRect(10, 20, 410, 320));
    ASSERT_TRUE(PumpUntil(m_owner, kHtmlEditorFirstReady));
    e->MoveEditor(30, 40, 200, 100, 0);
    // The arguments are left, top, width and height: 30 + 200 gives the right edge 230 and 40 +
    // 100 the bottom edge 140. The source window and the placeholder follow, so a change of view
    // does not jump.
    EXPECT_EQ(InParent(*e), CRect(30, 40, 230, 140));
    EXPECT_EQ(InParent(e->GetSourceWindow()), CRect(30, 40, 230, 140));
    EXPECT_EQ(InParent(m_placeholder), CRect(30, 40, 230, 140));
    CRect inner;
    ::GetWindowRect(Server(*e), &inner);
    // The inner window fills the editor's full 200 by 100, with no border or margin taken off.
    EXPECT_EQ(inner.Size(), CSize(200, 100));
}

TEST_F(HtmlEditorTest, ContextMenuSwallowedInDesignModeOnly)
{
    CountingEditor* e = MakeReady();
    ASSERT_NE(e, nullptr);
    ::SendMessageW(Server(*e), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Server(*e)), MAKELPARAM(50, 50));
    EXPECT_EQ(e->menus, 0);
    // The first argument asks for source view and the second for design mode; with both FALSE the
    // page is in browse mode, where the request reaches the virtual function.
    e->SetViewMode(FALSE, FALSE);
    EXPECT_EQ(e->GetViewMode(), kHtmlBrowseMode);
    ::SendMessageW(Server(*e), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Server(*e)), MAKELPARAM(50, 50));
    EXPECT_EQ(e->menus, 1);
}

TEST_F(HtmlEditorTest, TypingEnterBackspaceBoldUndoRedo)
{
    CountingEditor* e = MakeReady();
    ASSERT_NE(e, nullptr);
    HWND server = Server(*e);
    ::SetFocus(server);
    Char(server, L'\u7532');
    Char(server, L'\u4E59');
    Char(server, L'\r');
    Char(server, L'\u4E19');
    // Typing uses UTF-16 and the comparison uses code page bytes, so the literals hold the
    // double-byte form of the characters typed. The Return between them has split the paragraph in
    // two.
    EXPECT_STREQ(Body(*e), "<P>\xBC\xD7\xD2\xD2</P><P>\xB1\xFB</P>");
    ::SendMessageW(server, WM_KEYDOWN, VK_HOME, 1);
    // At the start of the second paragraph there is no character to delete, so Backspace joins it
    // to the paragraph before.
    Char(server, L'\b');
    EXPECT_STREQ(Body(*e), "<P>\xBC\xD7\xD2\xD2\xB1\xFB</P>");
    ::SendMessageW(server, WM_KEYDOWN, VK_END, 1);
    BYTE keys[256];
    ::GetKeyboardState(keys);
    // A sent WM_KEYDOWN says nothing about modifier keys, so Shift is put into the thread's
    // keyboard state for the one key press and taken out again. End followed by Shift+Left selects
    // the last character alone.
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageW(server, WM_KEYDOWN, VK_LEFT, 1);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    // The results show the numbers at work: 52 wraps the selection in STRONG, 43 takes that step
    // back and 29 does it again.
    EXPECT_TRUE(e->ExecCommand(52));
    EXPECT_STREQ(Body(*e), "<P>\xBC\xD7\xD2\xD2<STRONG>\xB1\xFB</STRONG></P>");
    // Masked, because the status may carry further bits beside the latched one.
    EXPECT_EQ(e->GetModeCommandStatus(52) & kHtmlCmdfLatched, kHtmlCmdfLatched);
    EXPECT_TRUE(e->ExecCommand(43));
    EXPECT_STREQ(Body(*e), "<P>\xBC\xD7\xD2\xD2\xB1\xFB</P>");
    EXPECT_TRUE(e->ExecCommand(29));
    EXPECT_STREQ(Body(*e), "<P>\xBC\xD7\xD2\xD2<STRONG>\xB1\xFB</STRONG></P>");
    // A click puts the caret where it lands: at the page's start, typing goes first.
    ::SendMessageW(server, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    ::SendMessageW(server, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    Char(server, L'x');
    EXPECT_STREQ(Body(*e), "<P>x\xBC\xD7\xD2\xD2<STRONG>\xB1\xFB</STRONG></P>");
    // Update notices may still be in the queue, so it is emptied before they are counted.
    Pump();
    EXPECT_NE(std::count(g_heard.begin(), g_heard.end(), std::make_pair(m_owner, kHtmlEditorUpdateUI)), 0);

    // Cut: the bold word goes to the clipboard in both formats and leaves the page.
    CHtmlDomDocument* doc = e->GetHtmlDocument();
    // The paragraph's first child is the text typed before the bold part, its second the STRONG
    // element. The nodes are looked up here, after undo and redo, instead of being kept from
    // before them.
    CHtmlDomNode* strong = doc->Body()->Child(0)->Child(1);
    doc->SetTextSelection(strong->Child(0), 0, strong->Child(0), 1);
    doc->Release();
    EXPECT_TRUE(e->ExecCommand(16));
    // The cut takes the text and leaves the emptied STRONG element in the paragraph.
    EXPECT_STREQ(Body(*e), "<P>x\xBC\xD7\xD2\xD2<STRONG></STRONG></P>");
    ASSERT_TRUE(::OpenClipboard(nullptr));
    const char* plain = static_cast<const char*>(::GlobalLock(::GetClipboardData(CF_TEXT)));
    EXPECT_STREQ(plain, "\xB1\xFB");
    ::GlobalUnlock(::GetClipboardData(CF_TEXT));
    const char* html = static_cast<const char*>(::GlobalLock(::GetClipboardData(HtmlClipboardFormat())));
    // The plain format holds the character as code page bytes, the HTML format as a numeric
    // reference between the fragment markers.
    EXPECT_NE(strstr(html, "<!--StartFragment -->\r\n&#x4E19;\r\n<!--EndFragment-->"), nullptr);
    ::GlobalUnlock(::GetClipboardData(HtmlClipboardFormat()));
    ::CloseClipboard();
    EXPECT_FALSE(e->ExecCommand(19, "3"));  // a caret only: the size has nothing to wrap
}

// The caret over white space the page collapses: it stands where the shown text is, a click
// lands before the character clicked, and a typed space shows.
TEST_F(HtmlEditorTest, CaretFollowsTheShownTextOverSpaces)
{
    CountingEditor* e = MakeReady();
    ASSERT_NE(e, nullptr);
    HWND server = Server(*e);
    e->GetDocument().GetBody(FALSE).SetInnerHTML("<P>ab   cd</P>\r\n<P>ef</P>");
    ::SetFocus(server);
    ASSERT_EQ(::GetFocus(), server);
    ::SendMessageW(server, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    ::SendMessageW(server, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    CHtmlDomDocument* doc = e->GetHtmlDocument();
    CHtmlDomNode* text = doc->Body()->Child(0)->Child(0);
    std::vector<POINT> at;  // the caret at each offset of "ab   cd"
    // The text has 7 characters and so 8 caret offsets. The model moves one offset per key press
    // even inside the collapsed spaces. The Right sent after offset 7 is not measured, and the
    // click further down sets the caret anew.
    for (size_t offset = 0; offset <= 7; ++offset) {
        ASSERT_EQ(doc->SelectionEnd().node.Get(), text);
        ASSERT_EQ(doc->SelectionEnd().offset, offset);
        POINT caret = {};
        ASSERT_TRUE(::GetCaretPos(&caret));
        at.push_back(caret);
        ::SendMessageW(server, WM_KEYDOWN, VK_RIGHT, 1);
    }
    // Offset 3 is behind the first space, which is shown; offsets 4 and 5 are behind the second
    // and third, which take no room, so their x equals that of offset 3. From offset 6, behind the
    // c, x grows again.
    for (size_t k = 1; k < at.size(); ++k) {
        EXPECT_EQ(at[k].y, at[0].y) << k;  // all on the first line
        if (k == 4 || k == 5)
            EXPECT_EQ(at[k].x, at[3].x) << k;  // the spaces shown as one
        else
            EXPECT_GT(at[k].x, at[k - 1].x) << k;
    }
    // A click just right of the caret before "c" types before "c".
    const LPARAM beforeC = MAKELPARAM(at[5].x + 1, at[5].y + 4);
    ::SendMessageW(server, WM_LBUTTONDOWN, MK_LBUTTON, beforeC);
    ::SendMessageW(server, WM_LBUTTONUP, 0, beforeC);
    Char(server, L'X');
    // Offsets 3, 4 and 5 share one x, so the click could mean any of them. The X landing directly
    // before the c shows that the last one is taken.
    EXPECT_EQ(text->Data(), L"ab   Xcd");
    // Spaces typed at the end show: fixed ones, the single one before a word turned ordinary.
    ::SendMessageW(server, WM_KEYDOWN, VK_END, 1);
    POINT end = {}, spaced = {};
    ::GetCaretPos(&end);
    Char(server, L' ');
    ::GetCaretPos(&spaced);
    EXPECT_GT(spaced.x, end.x);
    EXPECT_EQ(spaced.y, end.y);
    Char(server, L'y');
    Char(server, L' ');
    Char(server, L' ');
    Char(server, L'z');
    // The space typed after d went in as a fixed one so that it showed, and became ordinary once y
    // followed. The two before z both stay fixed, since ordinary ones would collapse into one.
    EXPECT_EQ(text->Data(), L"ab   Xcd y\u00A0\u00A0z");
    doc->Release();
}

// PgDn and PgUp move the caret a page of lines and scroll with it; Shift extends.
TEST_F(HtmlEditorTest, PageKeysMoveTheCaretAPage)
{
    CountingEditor* e = MakeReady();
    ASSERT_NE(e, nullptr);
    HWND server = Server(*e);
    // Sixty paragraphs are far taller than the 300 pixel window, so there is room to scroll
    // through several pages.
    std::string html;
    for (int i = 0; i < 60; ++i)
        html += "<P>line " + std::to_string(i) + "</P>";
    e->GetDocument().GetBody(FALSE).SetInnerHTML(html.c_str());
    ::SetFocus(server);
    ::SendMessageW(server, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    ::SendMessageW(server, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    CHtmlDomDocument* doc = e->GetHtmlDocument();
    CHtmlDomNode* body = doc->Body();
    // Finds the paragraph by comparing its text node with the caret's, so the result is the number
    // in "line N". It is -1 when the caret is not in a paragraph's first child.
    auto line = [&](const HtmlDomPoint& p) {
        for (size_t i = 0; i < body->ChildCount(); ++i)
            if (body->Child(i)->Child(0) == p.node.Get())
                return static_cast<int>(i);
        return -1;
    };
    auto key = [&](UINT vk, bool shift) {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        ::SendMessageW(server, WM_KEYDOWN, vk, 1);
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
    };
    CRect client;
    ::GetClientRect(server, &client);
    ASSERT_EQ(line(doc->SelectionEnd()), 0);
    key(VK_NEXT, false);
    const int first = line(doc->SelectionEnd());
    // The bounds are wide because the number of lines on a page depends on the font.
    EXPECT_GE(first, 4);  // a page of lines down, not the same line's end
    EXPECT_LT(first, 40);
    EXPECT_GT(::GetScrollPos(server, SB_VERT), 0);
    POINT caret = {};
    ASSERT_TRUE(::GetCaretPos(&caret));
    EXPECT_TRUE(client.PtInRect(caret)) << caret.x << "," << caret.y;  // in view, on the line reached
    key(VK_NEXT, false);
    const int second = line(doc->SelectionEnd());
    EXPECT_GT(second, first);
    key(VK_PRIOR, true);
    // The model keeps its two ends in reading order, not in the order they were set. After
    // Shift+PgUp the moving end is therefore SelectionStart, and the end left behind is still at
    // the second page's line.
    EXPECT_EQ(line(doc->SelectionStart()), first);
    EXPECT_EQ(line(doc->SelectionEnd()), second);
    // One PgUp too many on purpose: at the top the caret and the scroll position stay at 0.
    key(VK_PRIOR, false);
    key(VK_PRIOR, false);
    key(VK_PRIOR, false);
    EXPECT_EQ(line(doc->SelectionEnd()), 0);
    EXPECT_EQ(::GetScrollPos(server, SB_VERT), 0);
    // A page was at least 4 lines above, so 20 presses ask for 80 or more. The caret has to stop
    // at the last line, number 59.
    for (int i = 0; i < 20; ++i)
        key(VK_NEXT, false);
    EXPECT_EQ(line(doc->SelectionEnd()), 59);
    doc->Release();
}

// Up and Down move the caret a shown line at the x it had when the first of them was pressed,
// over short lines, into table cells below one another and through a wrapped paragraph;
// Shift extends; past the first or last line the caret goes to the text's start or end.
TEST_F(HtmlEditorTest, UpAndDownMoveALineAtTheKeptX)
{
    CountingEditor* e = MakeReady();
    ASSERT_NE(e, nullptr);
    HWND server = Server(*e);
    // Forty words of six characters with their space, 240 in total, so that the paragraph wraps in
    // a window 400 pixels wide.
    std::string wrapped;
    for (int i = 0; i < 40; ++i)
        wrapped += "word" + std::to_string(i % 10) + " ";
    e->GetDocument().GetBody(FALSE).SetInnerHTML(
        ("<P>abcdefgh</P><P>ab</P><P>abcdefgh</P><TABLE border=1><TR><TD>x</TD><TD>abcdefgh</TD></TR>"
         "<TR><TD>y</TD><TD>abcdefgh</TD></TR></TABLE><P>" + wrapped + "</P>").c_str());
    ::SetFocus(server);
    CHtmlDomDocument* doc = e->GetHtmlDocument();
    CHtmlDomNode* body = doc->Body();
    CHtmlDomNode* p0 = body->Child(0)->Child(0);
    CHtmlDomNode* p1 = body->Child(1)->Child(0);
    CHtmlDomNode* p2 = body->Child(2)->Child(0);
    std::vector<CHtmlDomNode*> cells;
    doc->CollectElements(L"TD", cells);
    // Document order gives x, abcdefgh, y, abcdefgh, so indices 1 and 3 are the second column, one
    // above the other.
    ASSERT_EQ(cells.size(), 4u);
    CHtmlDomNode* last = body->Child(body->ChildCount() - 1)->Child(0);
    auto key = [&](UINT vk, bool shift = false) {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        ::SendMessageW(server, WM_KEYDOWN, vk, 1);
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
    };
    auto caret = [&]() {
        POINT at = {};
        EXPECT_TRUE(::GetCaretPos(&at));
        return at;
    };
    // Looks at the later end of the selection. That is the caret itself, or the moving end when
    // Shift extends downwards; after an upward extension SelectionStart has to be read instead.
    auto at = [&](CHtmlDomNode* node, size_t offset) {
        return doc->SelectionEnd().node.Get() == node && doc->SelectionEnd().offset == offset;
    };
    auto place = [&](CHtmlDomNode* node, size_t offset) {
        // SetCaret changes the model alone. The pair of keys goes one character on and back, for
        // example 4 to 5 to 4, which leaves the offset as given and lets the next Up or Down take
        // its x from there. The offset must have a character after it.
        doc->SetCaret(node, offset);
        key(VK_RIGHT);  // the caret shown where the model has it
        key(VK_LEFT);
    };

    place(p0, 4);
    const POINT start = caret();
    key(VK_DOWN);
    EXPECT_TRUE(at(p1, 2));  // the short line's end
    const POINT shortLine = caret();
    EXPECT_GT(shortLine.y, start.y);
    EXPECT_LT(shortLine.x, start.x);
    key(VK_DOWN);
    EXPECT_TRUE(at(p2, 4));  // back at the kept x
    EXPECT_EQ(caret().x, start.x);
    key(VK_UP);
    key(VK_UP);
    EXPECT_TRUE(at(p0, 4));
    EXPECT_EQ(caret().x, start.x);
    key(VK_UP);
    EXPECT_TRUE(at(p0, 0));  // above the first line: the start
    // Shift+Down extends from where the caret was.
    place(p0, 4);
    // The first end stays at offset 4 through both presses, though the second line is too short
    // for the kept x.
    key(VK_DOWN, true);
    EXPECT_EQ(doc->SelectionStart().node.Get(), p0);
    EXPECT_EQ(doc->SelectionStart().offset, 4u);
    EXPECT_TRUE(at(p1, 2));
    key(VK_DOWN, true);
    EXPECT_EQ(doc->SelectionStart().offset, 4u);
    EXPECT_TRUE(at(p2, 4));

    // In the second column: the cell below, then the paragraph under the table at that x.
    CHtmlDomNode* b1 = cells[1]->Child(0);
    CHtmlDomNode* b2 = cells[3]->Child(0);
    place(b1, 4);
    const POINT inCell = caret();
    key(VK_DOWN);
    EXPECT_TRUE(at(b2, 4));
    EXPECT_EQ(caret().x, inCell.x);
    key(VK_UP);
    EXPECT_TRUE(at(b1, 4));
    key(VK_UP);
    EXPECT_EQ(doc->SelectionEnd().node.Get(), p2);  // the line above the table
    // Three presses lead through the upper cell and the lower cell into the wrapped paragraph.
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_DOWN);
    ASSERT_EQ(doc->SelectionEnd().node.Get(), last);
    const size_t firstLine = doc->SelectionEnd().offset;
    EXPECT_GT(firstLine, 0u);
    // This line has other letters than the cell, so the nearest character boundary lies close to
    // the kept x, not exactly on it.
    EXPECT_NEAR(caret().x, inCell.x, 12);
    // Through the wrapped paragraph one shown line at a time, then its end.
    int y = caret().y;
    size_t offset = firstLine;
    int lines = 1;
    for (; lines < 20; ++lines) {
        key(VK_DOWN);
        // On the last shown line Down goes to the text's end without changing y, which ends the
        // loop. Reaching the end offset earlier ends it as well, so both ways out leave the caret
        // where the check after the loop expects it. The limit of 20 stops a caret that keeps
        // moving.
        if (caret().y == y)
            break;
        EXPECT_GT(caret().y, y);
        EXPECT_LT(caret().y - y, 30) << lines;  // one line, not more
        EXPECT_GT(doc->SelectionEnd().offset, offset);
        y = caret().y;
        offset = doc->SelectionEnd().offset;
        if (offset == last->Data().size())
            break;
    }
    // With a value of 1 the first Down would have found no further line, and the paragraph would
    // not have wrapped.
    EXPECT_GE(lines, 2);
    EXPECT_TRUE(at(last, last->Data().size()));

    // Home and End go to the shown line's start and end, Ctrl+Home to the text's start.
    place(last, 0);
    key(VK_DOWN);
    const POINT second = caret();
    const size_t inSecond = doc->SelectionEnd().offset;
    key(VK_END);
    EXPECT_EQ(caret().y, second.y);  // on the same line, not the next one's start
    EXPECT_GT(caret().x, 300);
    // At a wrap one offset can mean this line's end or the next line's start. The y checked above
    // tells which side the caret is drawn on; the offset alone cannot.
    const size_t lineEnd = doc->SelectionEnd().offset;
    EXPECT_GT(lineEnd, inSecond);
    EXPECT_LT(lineEnd, last->Data().size());
    key(VK_HOME, true);
    EXPECT_EQ(caret().y, second.y);
    EXPECT_LT(caret().x, 20);
    EXPECT_EQ(doc->SelectionEnd().offset, lineEnd);  // the model's ends in reading order
    EXPECT_EQ(doc->SelectionStart().offset, inSecond);
    // The caret at the focus: Shift+Up goes on from the line's start, a line above.
    key(VK_UP, true);
    EXPECT_LT(caret().y, second.y);
    EXPECT_EQ(doc->SelectionEnd().offset, lineEnd);
    // The anchor set by End stays at lineEnd while the moving end goes up past the start of the
    // second line.
    EXPECT_LT(doc->SelectionStart().offset, inSecond);
    BYTE keys[256];
    ::GetKeyboardState(keys);
    // key() reads the current state back and changes the Shift entry alone, so the Ctrl set here
    // is still down when Home is sent.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    key(VK_HOME);
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(at(p0, 0));

    // The input method's window opens where the caret is.
    place(p2, 4);
    ::SendMessageW(server, WM_IME_STARTCOMPOSITION, 0, 0);
    HIMC context = ::ImmGetContext(server);
    ASSERT_NE(context, nullptr);
    COMPOSITIONFORM form = {};
    EXPECT_TRUE(::ImmGetCompositionWindow(context, &form));
    EXPECT_EQ(form.dwStyle, static_cast<DWORD>(CFS_POINT));
    // GetCaretPos and the composition form both use client coordinates, so they compare directly.
    EXPECT_EQ(form.ptCurrentPos.x, caret().x);
    EXPECT_EQ(form.ptCurrentPos.y, caret().y);
    ::ImmReleaseContext(server, context);

    // A move between two typing bursts makes them two steps to undo.
    place(p0, 1);
    Char(server, L'X');
    key(VK_DOWN);
    Char(server, L'Y');
    // X goes in at offset 1, which puts the caret behind aX. From there Down reaches the end of
    // the short line, so Y is appended to ab.
    EXPECT_EQ(p0->Data(), L"aXbcdefgh");
    EXPECT_EQ(doc->Body()->Child(1)->Child(0)->Data(), L"abY");
    EXPECT_TRUE(e->ExecCommand(43));
    // The single undo removed Y and kept X. The texts are looked up through the body again, not
    // through p0 and p1, because undo may have put other nodes in their place.
    EXPECT_EQ(doc->Body()->Child(0)->Child(0)->Data(), L"aXbcdefgh");
    EXPECT_EQ(doc->Body()->Child(1)->Child(0)->Data(), L"ab");
    doc->Release();
}

// The selection shows: selected text inverted, a clicked picture or table framed; a click on a
// table's border selects the table, one inside a cell puts the caret there.
TEST_F(HtmlEditorTest, SelectionsShowAndATableBorderSelectsTheTable)
{
    CountingEditor* e = MakeReady();
    ASSERT_NE(e, nullptr);
    HWND server = Server(*e);
    e->GetDocument().GetBody(FALSE).SetInnerHTML(
        "<P>abcdefghij</P><TABLE border=1><TR><TD>cell</TD><TD>b</TD></TR></TABLE><P>end</P>");
    ::SetFocus(server);
    CHtmlEditCtrl* view = e->GetServerWindow();
    ASSERT_NE(view, nullptr);
    CRect client;
    view->GetClientRect(&client);
    // Dark pixels of the page as painted, in a band of rows.
    auto dark = [&](int top, int bottom) {
        // The page is painted into a bitmap, as the parent is not shown. The bitmap is made from
        // the screen's context: a fresh memory context holds a monochrome one, and a bitmap
        // compatible with it would have no colours to compare.
        HDC screen = ::GetDC(server);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
        // The old bitmap is kept because ours has to be selected out before DeleteObject can free
        // it.
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        view->Sync();  // as its paint does
        view->PaintTo(dc);
        int n = 0;
        // The band is cut to the client area, so callers may pass rows a little outside the page.
        for (int y = std::max(0, top); y < std::min<int>(bottom, client.Height()); ++y)
            for (int x = 0; x < client.Width(); ++x)
                n += GetRValue(::GetPixel(dc, x, y)) < 100;
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        ::ReleaseDC(server, screen);
        return n;
    };
    CHtmlDomDocument* doc = e->GetHtmlDocument();
    CHtmlDomNode* text = doc->Body()->Child(0)->Child(0);
    doc->SetCaret(text, 2);
    // The count with a bare caret is the base: it holds the text's own dark pixels, so the
    // difference below comes from the selection.
    const int plain = dark(0, 30);
    doc->SetTextSelection(text, 2, text, 8);
    const int selected = dark(0, 30);
    EXPECT_GT(selected, plain + 200);  // six characters' boxes inverted
    doc->SetTextSelection(text, 8, text, 2);  // either way round
    EXPECT_EQ(dark(0, 30), selected);

    // Starts empty, so the width check after the loop fails if no laid out item has a frame.
    CRect frame(0, 0, 0, 0);
    view->Sync();
    for (const HtmlPlaced& p : view->GetLayout())
        if (p.frame) {
            frame = p.rect;
            break;
        }
    ASSERT_GT(frame.Width(), 0);
    // Four extra rows above and below the table take in a selection frame drawn around its edge.
    // The count is taken before the click, for comparison.
    const int tablePlain = dark(frame.top - 4, frame.bottom + 4);
    ::SendMessageW(server, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(frame.left, frame.CenterPoint().y));
    ::SendMessageW(server, WM_LBUTTONUP, 0, MAKELPARAM(frame.left, frame.CenterPoint().y));
    ASSERT_EQ(doc->GetSelectionKind(), HtmlSelectionKind::Control);
    ASSERT_EQ(doc->SelectedControls().size(), 1u);
    EXPECT_EQ(doc->SelectedControls()[0]->TagName(), L"TABLE");
    EXPECT_GT(dark(frame.top - 4, frame.bottom + 4), tablePlain + 100);  // framed
    // Inside the cell: the caret in its text.
    ::SendMessageW(server, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(frame.left + 8, frame.CenterPoint().y));
    ::SendMessageW(server, WM_LBUTTONUP, 0, MAKELPARAM(frame.left + 8, frame.CenterPoint().y));
    ASSERT_EQ(doc->GetSelectionKind(), HtmlSelectionKind::Text);
    // Eight pixels in from the left edge is past the border and inside the first cell.
    EXPECT_EQ(doc->SelectionEnd().node->Data(), L"cell");
    doc->Release();
}

TEST_F(HtmlEditorTest, PasteFiltersBeforeReadyAndRefusesABadHeader)
{
    CountingEditor* e = MakeReady();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(CopyHtmlToClipboard("<B>bold</B><SCRIPT>alert(1)</SCRIPT>", "plain"), S_OK);
    // The ready code heard while the editor was made would satisfy the wait below, so the list
    // starts afresh before the paste.
    g_heard.clear();
    ::SendMessageW(Server(*e), WM_COMMAND, 26, 0);
    // Right after the command the markup is in the page as it was copied. The filter's code comes
    // later, from the message loop, and has to arrive ahead of the ready code.
    EXPECT_STREQ(Body(*e), "<P><B>bold</B><SCRIPT>alert(1)</SCRIPT></P>");
    ASSERT_TRUE(PumpUntil(m_owner, kHtmlEditorReady));
    std::vector<WPARAM> codes = HeardBy(m_owner);
    const auto filtered = std::find(codes.begin(), codes.end(), kHtmlEditorFiltered);
    const auto ready = std::find(codes.begin(), codes.end(), kHtmlEditorReady);
    EXPECT_TRUE(filtered != codes.end() && filtered < ready);

    // A header whose EndFragment lies past the data: the plain text goes in instead.
    const char data[] =
        "Version:0.9\r\nStartHTML:00000097\r\nEndHTML:00000172\r\nStartFragment:00000111\r\nEndFragment:00099999\r\n"
        "<html><body>\r\n<!--StartFragment --><I>no</I>";
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    for (auto [format, text] : {std::pair<UINT, const char*>{HtmlClipboardFormat(), data}, {CF_TEXT, "a<b"}}) {
        // The clipboard needs moveable memory, and one more byte for the terminating zero. After a
        // successful SetClipboardData the block belongs to the system, so it is not freed here.
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
        memcpy(::GlobalLock(h), text, strlen(text) + 1);
        ::GlobalUnlock(h);
        ::SetClipboardData(format, h);
    }
    ::CloseClipboard();
    e->GetDocument().GetBody(FALSE).SetInnerHTML("<P>x</P>");
    CHtmlDomDocument* doc = e->GetHtmlDocument();
    // Offset 1 is behind the x, so pasted text is appended to it.
    doc->SetCaret(doc->Body()->Child(0)->Child(0), 1);
    doc->Release();
    ::SendMessageW(Server(*e), WM_COMMAND, 26, 0);
    // The text goes in as characters: its < is escaped in the HTML and does not open a tag.
    EXPECT_STREQ(Body(*e), "<P>xa&lt;b</P>");
}

TEST_F(HtmlEditorTest, SourceViewRoundTripAndModes)
{
    CountingEditor* e = MakeReady();
    ASSERT_NE(e, nullptr);
    e->GetDocument().GetBody(FALSE).SetInnerHTML("<P>\xD6\xD0<BR>x<BR>y</P>");
    // Taken before the source view, as the paragraphs have no standard style yet. After the way
    // back they have it, so the later comparisons run the new HTML through Plain and leave this
    // string as it is.
    const CString before = e->GetDocument().GetBody(FALSE).GetInnerHTML();
    e->SetViewMode(TRUE, TRUE);
    EXPECT_EQ(e->GetViewMode(), kHtmlViewSource);
    // In source view the edit mode is reported as latched too, because the document is still meant
    // for design.
    EXPECT_EQ(e->GetModeCommandStatus(kHtmlViewSource), kHtmlCmdfLatched);
    EXPECT_EQ(e->GetModeCommandStatus(kHtmlEditMode), kHtmlCmdfLatched);
    EXPECT_TRUE(Shown(e->GetSourceWindow()));
    EXPECT_FALSE(Shown(*e));
    CString source = Plain(e->GetSourceWindow().GetSourceText());
    // Brings the control's line ends to one form, so the comparison holds whichever of the two it
    // returns.
    source.Replace("\r\n", "\r");
    // An editor made for the body alone shows the Chinese character as a numeric reference; the
    // whole document editor further down shows it as code page bytes.
    EXPECT_STREQ(source, "<P>&#x4E2D;\r<BR>x\r<BR>y</P>");
    e->SetViewMode(FALSE, TRUE);
    EXPECT_STREQ(Plain(e->GetDocument().GetBody(FALSE).GetInnerHTML()), before);
    EXPECT_EQ(e->GetViewMode(), kHtmlEditMode);
    EXPECT_TRUE(Shown(*e));

    // The design mode the document has: nothing reloads, 5001 comes.
    CHtmlDomCollection* ps = nullptr;
    e->GetDocument().GetElementsByTagName("P", &ps);
    // The reference keeps the paragraph alive after the collection is released. A reload would
    // build a new tree and leave this paragraph without a parent, which is how the check below
    // notices one.
    CHtmlElementRef held = GetCollectionElement(ps, 0);
    ps->Release();
    // Codes from the earlier switches are handled and dropped, so the list compared below holds
    // what this one call causes.
    Pump();
    g_heard.clear();
    e->SetViewMode(FALSE, TRUE);
    Pump();
    EXPECT_TRUE(held.GetParent().IsValid());  // still in the tree: no reload
    EXPECT_EQ(HeardBy(m_owner), std::vector<WPARAM>{kHtmlEditorUpdateUI});

    e->SetViewMode(FALSE, FALSE);
    EXPECT_EQ(e->GetViewMode(), kHtmlBrowseMode);
    EXPECT_EQ(e->GetModeCommandStatus(kHtmlBrowseMode), kHtmlCmdfLatched);
    EXPECT_EQ(e->GetModeCommandStatus(52), 0u);
    EXPECT_STREQ(Plain(e->GetDocument().GetBody(FALSE).GetInnerHTML()), before);

    CountingEditor* whole = Make(FALSE);
    // The list was cleared above and a new editor sends its ready code once, so the other of the
    // two comes from the first editor's switch to browse mode.
    ASSERT_TRUE(PumpUntil(m_owner, kHtmlEditorReady, 2));
    whole->GetDocument().GetBody(FALSE).SetInnerHTML("<P>\xD6\xD0</P>");
    whole->SetViewMode(TRUE, TRUE);
    CString text = Plain(whole->GetSourceWindow().GetSourceText());
    EXPECT_NE(text.Find("<P>\xD6\xD0</P>"), -1) << static_cast<LPCSTR>(text);
    whole->SetViewMode(FALSE, TRUE);
    EXPECT_STREQ(Body(*whole), "<P>\xD6\xD0</P>");
}

}  // namespace

namespace {

TEST_F(HtmlEditorTest, SaveWritesAsideAndOpenLoadsTheFile)
{
    CountingEditor* e = MakeReady();
    ASSERT_NE(e, nullptr);
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    const CString path = CString(folder) + "html_editor_save.htm";
    e->GetDocument().GetBody(FALSE).SetInnerHTML("<P>\xD6\xD0 &amp; x</P>");
    ASSERT_TRUE(e->SaveDocumentAs(path));
    // The new content is written to a file with this suffix, which must be gone once the save has
    // succeeded.
    EXPECT_EQ(::GetFileAttributesA(path + ".saving"), INVALID_FILE_ATTRIBUTES);
    // Replaces the page, so that the text found after opening can have come from the file alone.
    e->GetDocument().GetBody(FALSE).SetInnerHTML("<P>changed</P>");
    ASSERT_TRUE(e->OpenDocument(path));
    EXPECT_STREQ(Body(*e), "<P>\xD6\xD0 &amp; x</P>");
    // A folder in the way: the write fails and the old file stays whole.
    ::CreateDirectoryA(path + ".saving", nullptr);
    e->GetDocument().GetBody(FALSE).SetInnerHTML("<P>new</P>");
    EXPECT_FALSE(e->SaveDocumentAs(path));
    ::RemoveDirectoryA(path + ".saving");
    ASSERT_TRUE(e->OpenDocument(path));
    // The text of the first save comes back, not the new one, so the failed save did not touch the
    // file.
    EXPECT_STREQ(Body(*e), "<P>\xD6\xD0 &amp; x</P>");
    EXPECT_FALSE(e->OpenDocument(CString(folder) + "no such file.htm"));
    ::DeleteFileA(path);
}

// Fills the address dialog once it shows and presses its OK button.
void CALLBACK AnswerAddress(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dialog = FindThreadWindow(nullptr, "\xB3\xAC\xC1\xB4\xBD\xD3");  // 超链接
    if (dialog == NULL)
        return;
    ::KillTimer(nullptr, id);
    ::SetDlgItemTextA(dialog, CHtmlAddressDlg::kAddressEdit, " http://127.0.0.1/a ");
    ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
}

TEST_F(HtmlEditorTest, HyperlinkWithoutAddressAsksForIt)
{
    CountingEditor* e = MakeReady();
    ASSERT_NE(e, nullptr);
    e->GetDocument().GetBody(FALSE).SetInnerHTML("<P>link</P>");
    CHtmlDomDocument* doc = e->GetHtmlDocument();
    // Offsets 0 to 4 cover the word link, so the command has text to wrap and lacks just the
    // address.
    doc->SetTextSelection(doc->Body()->Child(0)->Child(0), 0, doc->Body()->Child(0)->Child(0), 4);
    doc->Release();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &AnswerAddress);
    EXPECT_TRUE(e->ExecCommand(kHtmlCmdHyperlink));
    ::KillTimer(nullptr, timer);
    // The address was entered with a space on both sides and arrives in the link without them.
    EXPECT_STREQ(Body(*e), "<P><A href=\"http://127.0.0.1/a\">link</A></P>");
}

// Checks recursively that a child's parent pointer and its index agree with the place where it is
// found. A node without children passes.
bool TreeWhole(const CHtmlDomNode& node)
{
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (node.Child(i)->Parent() != &node || node.Child(i)->IndexInParent() != i || !TreeWhole(*node.Child(i)))
            return false;
    return true;
}

TEST_F(HtmlEditorTest, RandomKeysAndClicksKeepTheTreeAndUndoToTheStart)
{
    CountingEditor* e = MakeReady();
    ASSERT_NE(e, nullptr);
    HWND server = Server(*e);
    ::SetFocus(server);
    // A fixed seed makes the sequence repeat from run to run, so a failure can be found again by
    // the round and step it prints.
    std::mt19937 rng(1890);
    const char* kDocs[] = {"<P>one <B>two</B> three</P><P>four \xD6\xD0\xCE\xC4</P>",
                           "<TABLE border=1><TR><TD>a</TD><TD>b</TD></TR></TABLE><P>x<IMG src=a.gif>y</P><HR>",
                           "<UL><LI>a</LI><LI>b</LI></UL>text<BR>more", "<P></P>"};
    // Return and Backspace split and join paragraphs, while < and & have to be escaped in the
    // HTML.
    const wchar_t kChars[] = {L'a', L' ', L'\u4E2D', L'\u6587', L'\r', L'\b', L'<', L'&'};
    const UINT kKeys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_DELETE};
    CHtmlDomDocument* doc = e->GetHtmlDocument();
    // The four documents come round twice. The generator runs on between rounds, so the second
    // pass uses other steps.
    for (int round = 0; round < 8; ++round) {
        e->GetDocument().LoadHTML(kDocs[round % 4]);
        // The state the undo loop below has to end at. That works if the undo history begins at
        // this load and holds nothing from the round before.
        const std::wstring start = doc->DocumentElement()->OuterHTML();
        for (int step = 0; step < 300; ++step) {
            // Typing has two of the six cases and so comes up twice as often as the others.
            switch (rng() % 6) {
            case 0:
            case 1: Char(server, kChars[rng() % std::size(kChars)]); break;
            case 2: ::SendMessageW(server, WM_KEYDOWN, kKeys[rng() % std::size(kKeys)], 1); break;
            case 3: {
                // The points reach 419 by 319 while the editor is 400 by 300, so some clicks and
                // drags end outside it.
                const LPARAM at = MAKELPARAM(rng() % 420, rng() % 320);
                ::SendMessageW(server, rng() % 4 == 0 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
                ::SendMessageW(server, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(rng() % 420, rng() % 320));
                ::SendMessageW(server, WM_LBUTTONUP, 0, at);
                break;
            }
            case 4: e->ExecCommand(rng() % 2 ? 52 : 56); break;
            // Two times out of three this is undo, otherwise redo.
            default: e->ExecCommand(rng() % 3 ? 43 : 29); break;
            }
            // Checked after every step, so the failure names the step that broke the tree and not
            // a later one that ran into it.
            ASSERT_TRUE(TreeWhole(*doc)) << round << " " << step;
            // Lets queued notices and timers run in the middle of the editing too.
            if (step % 50 == 0)
                Pump();
        }
        while (e->GetEditing()->CanUndo())
            e->ExecCommand(43);
        ASSERT_EQ(doc->DocumentElement()->OuterHTML(), start) << round;
    }
    doc->Release();
}

std::vector<std::pair<HWND, std::string>> g_boxes;

// The tool bar's table commands on the editor's own document, the caret set as a click would.
TEST_F(HtmlEditorTest, TableCommandsOnTheCaretCellWithMessagesOwnedByTheParent)
{
    CountingEditor* e = MakeReady();
    ASSERT_NE(e, nullptr);
    g_boxes.clear();
    SetHtmlErrorBoxHook([](HWND owner, LPCSTR text) { g_boxes.emplace_back(owner, text); });
    CHtmlDocumentRef& ref = e->GetDocument();
    CHtmlDomDocument* doc = e->GetHtmlDocument();
    // Collects the cells anew at each call, since the commands add and remove some and an old
    // pointer or index may no longer fit. Past the last cell it gives nullptr, which caretIn
    // cannot take.
    auto cell = [&](size_t n) {
        std::vector<CHtmlDomNode*> tds;
        doc->CollectElements(L"TD", tds);
        return n < tds.size() ? tds[n] : nullptr;
    };
    auto caretIn = [&](CHtmlDomNode* n) {
        // Goes down the first children to the innermost node, since a cell holds a paragraph and
        // the caret belongs in its text.
        while (n->ChildCount() > 0)
            n = n->Child(0);
        doc->SetCaret(n, 0);
    };
    ref.GetBody(FALSE).SetInnerHTML("<P>note</P>");
    doc->SetCaret(doc->Body()->Child(0)->Child(0), 4);
    ASSERT_TRUE(ref.InsertTable(2, 2));
    EXPECT_NE(Body(*e).Find("<TABLE border=1 cellpadding=3><TBODY><TR><TD><P>&nbsp;</P></TD><TD><P>&nbsp;</P></TD></TR>"
                            "<TR><TD><P>&nbsp;</P></TD><TD><P>&nbsp;</P></TD></TR></TBODY></TABLE>"),
              -1)
        << static_cast<LPCSTR>(Body(*e));

    caretIn(cell(0));
    EXPECT_TRUE(RunHtmlTableCommand(ref, kHtmlCmdRowBelow));
    caretIn(cell(0));
    EXPECT_TRUE(RunHtmlTableCommand(ref, kHtmlCmdColumnRight));
    CHtmlTableRef table = CHtmlTableCellRef(cell(0)).GetTable();
    // The 2 by 2 table has gained one row and one column. The reference is kept and read again
    // after the later commands.
    EXPECT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetColumnCount(), 3);
    caretIn(cell(0));
    EXPECT_TRUE(RunHtmlTableCommand(ref, kHtmlCmdMergeRight));
    EXPECT_EQ(CHtmlTableCellRef(cell(0)).GetColSpan(), 2);
    // The merge left two cells in the first row, numbers 0 and 1. Number 1 is the last in its row,
    // so there is nothing to merge with, and the command reports that in a box.
    caretIn(cell(1));
    EXPECT_FALSE(RunHtmlTableCommand(ref, kHtmlCmdMergeRight));
    // Number 2 is now the first cell of the second row, so that row goes and two remain.
    caretIn(cell(2));
    EXPECT_TRUE(RunHtmlTableCommand(ref, kHtmlCmdDeleteRow));
    EXPECT_EQ(table.GetRowCount(), 2);
    // Number 1 stands in the third column, because number 0 spans the first two. Deleting its
    // column leaves two.
    caretIn(cell(1));
    EXPECT_TRUE(RunHtmlTableCommand(ref, kHtmlCmdDeleteColumn));
    EXPECT_EQ(table.GetColumnCount(), 2);
    EXPECT_TRUE(ref.ApplyStandardTableFormat(CHtmlTableCellRef(cell(0))));

    caretIn(doc->Body()->Child(0));  // the note's paragraph, outside the table
    EXPECT_FALSE(RunHtmlTableCommand(ref, kHtmlCmdDeleteRow));
    // One box from the merge without a neighbour and one from the command outside the table; the
    // commands that succeeded showed none.
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_EQ(g_boxes[0].second, "You can only combine cells which have a right neighbour.");
    EXPECT_EQ(g_boxes[1].second, "Please set the cursor into a table cell!");
    for (const auto& box : g_boxes)
        EXPECT_EQ(box.first, m_parent.GetSafeHwnd());
    // TearDown resets the message box hook but not this one, so the test takes it out itself.
    SetHtmlErrorBoxHook(nullptr);
    doc->Release();
}

}  // namespace
