// The editor's command entry, keys, copying, browser settings, new document, saving and the
// tag filter's notices, on real editor windows.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "platform/html/HtmlDomDocument.h"
#include "tickdesk/info/HtmlEditor.h"
#include "tickdesk/info/HtmlErrorBox.h"
#include "tickdesk/info/HtmlTextHelpers.h"

namespace {

std::vector<std::pair<HWND, WPARAM>> g_heard;
struct Box {
    HWND owner;
    std::string text;
    std::string caption;
};
std::vector<Box> g_boxes;   // the removed-tags box
std::vector<Box> g_errors;  // "Error" boxes
std::vector<std::string> g_proposed;
CString g_chosen;  // empty: the save dialog is cancelled

LRESULT CALLBACK OwnerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kHtmlEditorNotify && lParam == 0)
        g_heard.emplace_back(hWnd, wParam);
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

int Heard(HWND owner, WPARAM code)
{
    int n = 0;
    for (const auto& h : g_heard)
        n += h.first == owner && h.second == code;
    return n;
}

bool PumpUntil(const std::function<bool()>& done)
{
    const DWORD until = ::GetTickCount() + 15000;
    while (!done()) {
        if (static_cast<LONG>(until - ::GetTickCount()) <= 0)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The program's loop: the windows' filters see the message first.
            if (CWnd::WalkPreTranslateTree(NULL, &msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return true;
}

void SetKeys(bool ctrl, bool shift, bool alt)
{
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_MENU] = alt ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

class KeptEditor : public CHtmlEditor {
public:
    void PostNcDestroy() override {}
};

class HtmlEditorCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_heard.clear();
        g_boxes.clear();
        g_errors.clear();
        g_proposed.clear();
        g_chosen.Empty();
        SetHtmlMessageBoxHook([](HWND owner, LPCSTR text, LPCSTR caption, UINT) {
            g_boxes.push_back({owner, text, caption});
        });
        SetHtmlErrorBoxHook([](HWND owner, LPCSTR text) { g_errors.push_back({owner, text, "Error"}); });
        CHtmlEditor::SetSaveDialogHook([](CWnd*, LPCSTR proposed, CString& chosen) -> BOOL {
            g_proposed.emplace_back(proposed);
            chosen = g_chosen;
            return !g_chosen.IsEmpty();
        });
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = OwnerProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.lpszClassName = "HtmlEditorCommandsOwner";
            registered = ::RegisterClassA(&wc) != 0;
        }
        m_owner = ::CreateWindowExA(0, "HtmlEditorCommandsOwner", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
        m_parent.CreateEx(0, nullptr, "publish", WS_OVERLAPPEDWINDOW, 20, 20, 640, 480, NULL, NULL);
        m_placeholder.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(10, 20, 410, 320), &m_parent, 100);
        ASSERT_TRUE(m_editor.Create(&m_placeholder, CWnd::FromHandle(m_owner), &m_parent, TRUE, FALSE, TRUE));
        ASSERT_TRUE(PumpUntil([&] { return Heard(m_owner, kHtmlEditorReady) > 0; }));
        m_dom = m_editor.GetHtmlDocument();
    }
    void TearDown() override
    {
        if (m_dom != nullptr)
            m_dom->Release();
        if (m_editor.GetSafeHwnd() != NULL)
            m_editor.DestroyWindow();
        m_parent.DestroyWindow();
        ::DestroyWindow(m_owner);
        SetKeys(false, false, false);
        SetHtmlMessageBoxHook(nullptr);
        SetHtmlErrorBoxHook(nullptr);
        CHtmlEditor::SetSaveDialogHook(nullptr);
    }

    void SetBody(const char* html) { ASSERT_TRUE(m_editor.GetDocument().GetBody(TRUE).SetInnerHTML(html)); }
    CString Body() { return EscapedTextToText(m_editor.GetDocument().GetBody(FALSE).GetInnerHTML()); }
    CHtmlDomNode* Text(const wchar_t* data)
    {
        std::vector<CHtmlDomNode*> pending{m_dom};
        while (!pending.empty()) {
            CHtmlDomNode* n = pending.back();
            pending.pop_back();
            if (n->Type() == HtmlNodeType::Text && n->Data() == data)
                return n;
            for (size_t i = n->ChildCount(); i > 0; --i)
                pending.push_back(n->Child(i - 1));
        }
        return nullptr;
    }
    size_t Count(const wchar_t* tag)
    {
        std::vector<CHtmlDomNode*> found;
        m_dom->CollectElements(tag, found);
        return found.size();
    }
    HWND Server() { return m_editor.GetServerWnd().GetSafeHwnd(); }
    // A key-down as the loop hands it on: TRUE when a window's filter took it.
    BOOL KeyDown(UINT vk, bool ctrl = false, bool shift = false, bool alt = false)
    {
        SetKeys(ctrl, shift, alt);
        MSG msg = {Server(), WM_KEYDOWN, vk, 1, 0, {}};
        const BOOL taken = CWnd::WalkPreTranslateTree(NULL, &msg);
        SetKeys(false, false, false);
        return taken;
    }

    HWND m_owner = NULL;
    CWnd m_parent;
    CWnd m_placeholder;
    KeptEditor m_editor;
    CHtmlDomDocument* m_dom = nullptr;
};

TEST_F(HtmlEditorCommandsTest, PixelFontSizesAndTheEmptyFontCleanup)
{
    SetBody("<P><FONT color=red></FONT><FONT size=3>abc</FONT></P>");
    m_dom->SetCaret(Text(L"abc"), 1);
    CString value;
    ASSERT_TRUE(m_editor.QueryCommandText(FontPixelSizeCommand, value));
    EXPECT_STREQ(value, "16");

    // A key release before any size command leaves the blank FONT alone.
    ::SendMessageW(Server(), WM_KEYUP, 'A', 1);
    EXPECT_EQ(Count(L"FONT"), 2u);

    // Anything but a 4-byte integer changes nothing.
    VARIANT text;
    ::VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = ::SysAllocString(L"12");
    m_dom->SetTextSelection(Text(L"abc"), 0, Text(L"abc"), 3);
    const CString before = Body();
    EXPECT_FALSE(m_editor.ExecCommand(FontPixelSizeCommand, &text, TRUE));
    EXPECT_EQ(text.vt, VT_EMPTY);  // the caller's argument is cleared
    EXPECT_STREQ(Body(), before);

    VARIANT size;
    ::VariantInit(&size);
    size.vt = VT_I4;
    size.lVal = 12;
    ASSERT_TRUE(m_editor.ExecCommand(FontPixelSizeCommand, &size, TRUE));
    EXPECT_EQ(size.vt, VT_EMPTY);
    // The engine's size 7 is gone again: the text below has the pixel size instead.
    EXPECT_LT(Body().Find("size=7"), 0) << static_cast<LPCSTR>(Body());
    EXPECT_GE(Body().Find("FONT-SIZE: 12px\">abc"), 0) << static_cast<LPCSTR>(Body());
    m_dom->SetCaret(Text(L"abc"), 1);
    ASSERT_TRUE(m_editor.QueryCommandText(FontPixelSizeCommand, value));
    EXPECT_STREQ(value, "12");
    // The next key release takes the blank FONT away, the sized text stays.
    const size_t fonts = Count(L"FONT");
    ::SendMessageW(Server(), WM_KEYUP, 'A', 1);
    EXPECT_EQ(Count(L"FONT"), fonts - 1);
    EXPECT_LT(Body().Find("color=red"), 0);
    EXPECT_NE(Text(L"abc"), nullptr);

    // Plain text: no size number is left anywhere.
    SetBody("<P>plain</P>");
    m_dom->SetTextSelection(Text(L"plain"), 0, Text(L"plain"), 5);
    size.vt = VT_I4;
    size.lVal = 20;
    ASSERT_TRUE(m_editor.ExecCommand(FontPixelSizeCommand, &size, TRUE));
    EXPECT_STREQ(Body(), "<P><FONT style=\"FONT-SIZE: 20px\">plain</FONT></P>");

    // Sizes are bounded before they are written.
    m_dom->SetTextSelection(Text(L"plain"), 0, Text(L"plain"), 5);
    size.vt = VT_I4;
    size.lVal = 100000;
    ASSERT_TRUE(m_editor.ExecCommand(FontPixelSizeCommand, &size, TRUE));
    EXPECT_GE(Body().Find("400px"), 0) << static_cast<LPCSTR>(Body());
}

TEST_F(HtmlEditorCommandsTest, KeysOfTheEditingSurface)
{
    SetBody("<P>ab</P>");
    m_dom->SetCaret(Text(L"ab"), 1);
    const struct {
        UINT vk;
        bool ctrl, shift, alt;
        BOOL taken;
    } cases[] = {
        {'Z', true, true, false, FALSE},   // Shift is down
        {'Z', false, false, false, FALSE},  // a plain letter goes to the surface
        {'H', true, false, true, FALSE},   // Alt is down
        {'Q', true, false, false, FALSE},  // no command
        {'N', true, false, false, TRUE},   // taken, nothing done
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyDown(c.vk, c.ctrl, c.shift, c.alt), c.taken) << c.vk;
        EXPECT_STREQ(Body(), "<P>ab</P>") << c.vk;
    }
    // Every space typed, Ctrl or not, is a non-breaking one.
    EXPECT_TRUE(KeyDown(VK_SPACE, true));
    EXPECT_TRUE(KeyDown(VK_SPACE));
    EXPECT_STREQ(Body(), "<P>a&nbsp;&nbsp;b</P>");

    // Ctrl+H a rule; Ctrl+Z takes it back, Ctrl+Y brings it again.
    EXPECT_TRUE(KeyDown('H', true));
    EXPECT_EQ(Count(L"HR"), 1u);
    EXPECT_TRUE(KeyDown('Z', true));
    EXPECT_EQ(Count(L"HR"), 0u);
    EXPECT_TRUE(KeyDown('Y', true));
    EXPECT_EQ(Count(L"HR"), 1u);

    // Ctrl+T by way of the message loop: the 2 x 2 table.
    SetBody("<P>ab</P>");
    m_dom->SetCaret(Text(L"ab"), 2);
    SetKeys(true, false, false);
    ::PostMessageW(Server(), WM_KEYDOWN, 'T', 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(L"TD") == 4; }));
    SetKeys(false, false, false);
    EXPECT_EQ(Count(L"TR"), 2u);
    // Ctrl+R a row below the caret's, Ctrl+O a column to its right.
    std::vector<CHtmlDomNode*> cells;
    m_dom->CollectElements(L"TD", cells);
    m_dom->SetCaret(cells[0], 0);
    EXPECT_TRUE(KeyDown('R', true));
    EXPECT_EQ(Count(L"TR"), 3u);
    EXPECT_EQ(Count(L"TD"), 6u);
    EXPECT_TRUE(KeyDown('O', true));
    EXPECT_EQ(Count(L"TD"), 9u);

    // Ctrl+X cuts the selection.
    SetBody("<P>cut</P>");
    m_dom->SetTextSelection(Text(L"cut"), 0, Text(L"cut"), 3);
    EXPECT_TRUE(KeyDown('X', true));
    EXPECT_EQ(Text(L"cut"), nullptr);

    // Ctrl+S: the save dialog with the proposed name (cancelled here: nothing to report).
    EXPECT_TRUE(KeyDown('S', true));
    ASSERT_EQ(g_proposed.size(), 1u);
    EXPECT_EQ(g_proposed[0], "C:\\DhtmlEdit.htm");
    EXPECT_TRUE(g_errors.empty());

    // In the source view and in browse mode no key is taken, not even the space bar.
    SetBody("<P>ab</P>");
    m_editor.SetViewMode(TRUE, TRUE);
    EXPECT_FALSE(KeyDown(VK_SPACE));
    EXPECT_FALSE(KeyDown('T', true));
    m_editor.SetViewMode(FALSE, TRUE);
    m_editor.SetViewMode(FALSE, FALSE);
    ASSERT_EQ(m_editor.GetViewMode(), kHtmlBrowseMode);
    EXPECT_FALSE(KeyDown(VK_SPACE));
    EXPECT_FALSE(KeyDown('H', true));
    EXPECT_EQ(Count(L"HR"), 0u);
    EXPECT_EQ(Count(L"TABLE"), 0u);
}

TEST_F(HtmlEditorCommandsTest, CopyPutsTheSelectionOnTheClipboard)
{
    ASSERT_EQ(CopyHtmlToClipboard("<I>before</I>", "before"), S_OK);
    SetBody("<P>xaby</P>");
    m_dom->SetCaret(Text(L"xaby"), 1);
    EXPECT_FALSE(m_editor.Copy());
    auto clipboardText = [](UINT format) {
        std::string out;
        if (!::OpenClipboard(nullptr))
            return out;
        if (HANDLE h = ::GetClipboardData(format)) {
            out = static_cast<const char*>(::GlobalLock(h));
            ::GlobalUnlock(h);
        }
        ::CloseClipboard();
        return out;
    };
    EXPECT_EQ(clipboardText(CF_TEXT), "before");

    m_dom->SetTextSelection(Text(L"xaby"), 1, Text(L"xaby"), 3);
    EXPECT_TRUE(m_editor.Copy());
    EXPECT_EQ(clipboardText(CF_TEXT), "ab");
    const std::string html = clipboardText(HtmlClipboardFormat());
    EXPECT_NE(html.find("<!--StartFragment -->\r\nab\r\n<!--EndFragment-->"), std::string::npos) << html;
    EXPECT_STREQ(Body(), "<P>xaby</P>");  // copying changes nothing
}

TEST_F(HtmlEditorCommandsTest, SaveWritesTheChosenFileAndReportsAFailure)
{
    char folder[MAX_PATH] = {};
    ::GetTempPathA(sizeof folder, folder);
    char name[64];
    std::snprintf(name, sizeof name, "w191save%lu.htm", ::GetCurrentProcessId());
    const CString path = CString(folder) + name;
    ::DeleteFileA(path);
    SetBody("<P>saved</P>");
    g_chosen = path;
    m_editor.Save();
    ASSERT_EQ(g_proposed.size(), 1u);
    EXPECT_EQ(g_proposed[0], "C:\\DhtmlEdit.htm");
    EXPECT_TRUE(g_errors.empty());
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char bytes[4096] = {};
    DWORD read = 0;
    ::ReadFile(file, bytes, sizeof bytes - 1, &read, nullptr);
    ::CloseHandle(file);
    EXPECT_STREQ(bytes, m_editor.GetDocument().GetDocumentHTML());
    EXPECT_EQ(::GetFileAttributesA(path + ".saving"), INVALID_FILE_ATTRIBUTES);
    ::DeleteFileA(path);

    // A folder that is not there: the user hears it, owned by the editor's parent.
    g_chosen = CString(folder) + "no such folder\\x.htm";
    m_editor.Save();
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0].text, "Error saving the file");
    EXPECT_EQ(g_errors[0].owner, m_parent.GetSafeHwnd());

    // Without prompting an existing file is never replaced.
    file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ::WriteFile(file, "old", 3, &read, nullptr);
    ::CloseHandle(file);
    VARIANT target;
    ::VariantInit(&target);
    target.vt = VT_BSTR;
    target.bstrVal = ::SysAllocString(std::wstring(HtmlTextToWide(path)).c_str());
    EXPECT_FALSE(m_editor.ExecCommand(71, &target, FALSE));
    file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    std::memset(bytes, 0, sizeof bytes);
    ::ReadFile(file, bytes, sizeof bytes - 1, &read, nullptr);
    ::CloseHandle(file);
    EXPECT_STREQ(bytes, "old");
    ::DeleteFileA(path);
}

TEST_F(HtmlEditorCommandsTest, BrowserSettingsAreWrittenOnceAndTheNewDocumentIsEmpty)
{
    char keyName[96];
    std::snprintf(keyName, sizeof keyName, "Software\\ZqTests\\w191-%lu", ::GetCurrentProcessId());
    HKEY root = NULL;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root, nullptr),
              ERROR_SUCCESS);
    CHtmlEditor::SetBrowserSettingsRoot(root);
    m_editor.ApplyBrowserSettings();
    auto dword = [&](LPCSTR sub, LPCSTR value) {
        DWORD data = 7, size = sizeof data;
        return ::RegGetValueA(root, sub, value, RRF_RT_REG_DWORD, nullptr, &data, &size) == ERROR_SUCCESS ? data : 99u;
    };
    EXPECT_EQ(dword("Software\\Microsoft\\Internet Explorer\\Styles", "Use My Stylesheet"), 0u);
    for (LPCSTR value : {"Always Use My Colors", "Always Use My Font Face", "Always Use My Font Size"})
        EXPECT_EQ(dword("Software\\Microsoft\\Internet Explorer\\Settings", value), 0u) << value;
    char text[16] = {};
    DWORD size = sizeof text;
    ASSERT_EQ(::RegGetValueA(root, "Software\\Microsoft\\Internet Explorer\\Main", "Display Inline Images",
                             RRF_RT_REG_SZ, nullptr, text, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(text, "yes");

    // A second call writes nothing: no change is signalled under the key.
    HANDLE changed = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_EQ(::RegNotifyChangeKeyValue(root, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET, changed, TRUE),
              ERROR_SUCCESS);
    m_editor.ApplyBrowserSettings();
    EXPECT_EQ(::WaitForSingleObject(changed, 300), static_cast<DWORD>(WAIT_TIMEOUT));
    // A value the user changed is put back (and that is a change).
    DWORD one = 1;
    ::RegSetKeyValueA(root, "Software\\Microsoft\\Internet Explorer\\Styles", "Use My Stylesheet", REG_DWORD, &one,
                      sizeof one);
    ::ResetEvent(changed);
    ASSERT_EQ(::RegNotifyChangeKeyValue(root, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET, changed, TRUE),
              ERROR_SUCCESS);
    m_editor.ApplyBrowserSettings();
    EXPECT_EQ(::WaitForSingleObject(changed, 2000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(dword("Software\\Microsoft\\Internet Explorer\\Styles", "Use My Stylesheet"), 0u);
    ::CloseHandle(changed);
    CHtmlEditor::SetBrowserSettingsRoot(NULL);
    ::RegCloseKey(root);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, keyName);

    // The new document: theme compatibility off and one empty paragraph.
    SetBody("<P>old</P><P>text</P>");
    m_editor.NewDocument();
    const CString html = m_editor.GetDocument().GetDocumentHTML();
    EXPECT_GE(html.Find("<META http-equiv=MSThemeCompatible content=no>"), 0) << static_cast<LPCSTR>(html);
    EXPECT_EQ(Count(L"P"), 1u);
    EXPECT_EQ(Text(L"old"), nullptr);
}

TEST_F(HtmlEditorCommandsTest, TheFilterTellsTheOwnerAndTheUser)
{
    // A load: the ready timer runs the filter, the box is owned by the editor's parent.
    const int before = Heard(m_owner, kHtmlEditorFiltered);
    ASSERT_TRUE(m_editor.GetDocument().LoadHTML("<HTML><BODY><P>t<SCRIPT>x()</SCRIPT><H2>h</H2></P></BODY></HTML>"));
    ASSERT_TRUE(PumpUntil([&] { return Heard(m_owner, kHtmlEditorFiltered) > before; }));
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, "The following tags have been removed as the Editor does not support them:\n <SCRIPT>");
    EXPECT_EQ(g_boxes[0].caption, "Unsupported Tags");
    EXPECT_EQ(g_boxes[0].owner, m_parent.GetSafeHwnd());
    EXPECT_EQ(Count(L"SCRIPT"), 0u);
    EXPECT_EQ(Count(L"H2"), 0u);
    // Again: nothing to take out, no box, but the owner hears it ran.
    const int once = Heard(m_owner, kHtmlEditorFiltered);
    m_editor.FilterUnsupportedTags();
    EXPECT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(Heard(m_owner, kHtmlEditorFiltered), once + 1);
}

}  // namespace
