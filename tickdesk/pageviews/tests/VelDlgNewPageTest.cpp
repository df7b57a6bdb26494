// The page dialog as a real window over a temporary SelfDir: each mode's caption, height,
// name box and icon, the code edit's limit and the initials typed names give, every refusal
// of OK with the control that gets the focus, the open list, and the order of deleting.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "platform/classlib/WinApp.h"
#include "shared/market/PinyinTable.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/PageSettingsHooks.h"
#include "tickdesk/pageviews/VelDlgNewPage.h"

namespace {

struct Message {
    std::string text;
    std::string title;
};
std::vector<Message> g_shown;
// The message sink and the page directory both append here, so one list shows the order of
// closings and messages across the two.
std::vector<std::string> g_events;
// Handed back for every message, whether it asks a question or only informs; SetUp puts it back to
// IDYES, so a test that needs a refusal sets IDNO itself.
int g_answer = IDYES;

int RecordMessage(LPCSTR text, LPCSTR title, UINT)
{
    // A null title is stored as an empty string, because building a std::string from a null
    // pointer is undefined.
    g_shown.push_back({text, title != nullptr ? title : ""});
    g_events.push_back(std::string("message ") + text);
    return g_answer;
}

// With ZQ_SHOTS set, the window as a BMP file in that folder, for a person to look at.
void SaveWindowShot(HWND window, const char* name, const RECT* extra = nullptr)
{
    char folder[MAX_PATH] = "";
    // A zero result covers both an unset and an empty variable, so ordinary runs leave before any
    // drawing object is created.
    if (::GetEnvironmentVariableA("ZQ_SHOTS", folder, sizeof folder) == 0)
        return;
    RECT rect;
    ::GetWindowRect(window, &rect);
    // A dropped list is a window of its own and can reach below the dialog, so the shot grows to
    // hold both rectangles.
    if (extra != nullptr)
        ::UnionRect(&rect, &rect, extra);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // The pixels come from the screen and not from the window's own DC, which brings in the
    // dropped list, but also whatever else covers the area. The window must be visible and painted
    // by now.
    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A positive height makes the rows run bottom-up, the order a BMP file uses, so the bits can
    // be written out unchanged.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    // The previous bitmap is kept to be selected back before the clean-up, since a bitmap still
    // selected into a DC can't be deleted.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ::SelectObject(memory, old);
    // Each row is padded to a multiple of four bytes: a width of 101 gives 303 bytes of pixels and
    // a stride of 304.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // At 24 bits there is no colour table, so the pixels start right after the two headers.
    file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
    file.bfSize = file.bfOffBits + stride * static_cast<DWORD>(height);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(info.bmiHeader));
    bytes.append(static_cast<const char*>(bits), stride * static_cast<DWORD>(height));
    MarketTempFolder::WriteBytes(std::string(folder) + "\\" + name, bytes);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(NULL, screen);
}

// Answers the dialog's questions about the frame from three fields that a test can set, before or
// after the dialog opens.
class RecordingDirectory : public PageFrameDirectory {
public:
    // An empty name stands for no active page. Otherwise the pointer leads into this object, so it
    // is good only while the fixture lives.
    const PageDefinition* GetActivePageDefinition() override { return active.name.IsEmpty() ? nullptr : &active; }
    BOOL IsPageOpen(LPCSTR name) override { return open == name; }
    int SaveAndClosePage(LPCSTR name) override
    {
        // Logged before the answer is given, so a refused closing also appears among the events.
        g_events.push_back(std::string("close ") + name);
        return mayClose;
    }
    PageDefinition active;
    std::string open;
    int mayClose = 1;
};

class VelDlgNewPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This comes before the GetFolderPath calls, so that the settings and page files the tests
        // write land in the temporary folder.
        SetModuleFolder(folder.Path().c_str());
        selfDir = std::string(GetFolderPath(kFolderSelfDir));
        cfg = selfDir + "页面设置.cfg";
        const std::string setting = std::string(GetFolderPath(kFolderSetting));
        // A small table with just the characters the initials tests need: 我 under W, 的 under D, 页
        // under Y and 面 under M.
        MarketTempFolder::WriteBytes(setting + "pyjc.dat", "[W]\r\nW=我,为\r\n[D]\r\nD=的,大\r\n[Y]\r\nY=页\r\n[M]\r\nM=面\r\n");
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_GT(LoadPinyinTable(), 0);
        g_shown.clear();
        g_events.clear();
        g_answer = IDYES;
        SetPageMessageSink(RecordMessage);
        SetPageFrameDirectory(&directory);
    }
    void TearDown() override
    {
        // The pointer is null when a test opened no dialog or has already deleted it. The window
        // goes first, while the directory and the message sink are still in place for it.
        if (dialog != nullptr) {
            if (dialog->m_hWnd != NULL)
                dialog->DestroyWindow();
            delete dialog;
        }
        // These hooks outlive a single test, and the directory is a member of the fixture, so
        // leaving it set would keep a dangling pointer.
        SetPageFrameDirectory(nullptr);
        SetPageMessageSink(nullptr);
        SetModuleFolder("");
    }
    // Stores a page in its two halves, a section in the settings file and a .qte file beside it.
    // The open list leaves out a section that has no such file.
    void UserPage(const char* name, const char* code, int show = 1)
    {
        ::WritePrivateProfileStringA(name, "页面ID", "26043", cfg.c_str());
        ::WritePrivateProfileStringA(name, "快键", code, cfg.c_str());
        ::WritePrivateProfileStringA(name, "描述", (std::string("说明") + code).c_str(), cfg.c_str());
        ::WritePrivateProfileStringA(name, "在主菜单里显示", show ? "1" : "0", cfg.c_str());
        MarketTempFolder::WriteBytes(selfDir + name + ".qte", "page");
    }
    void Open(int mode, const char* caption, const char* name = "")
    {
        // Mode, caption and name are set before Create, because the window takes its layout and
        // contents from them while it is being created. TearDown deletes the object unless the
        // test does so first.
        dialog = new CVelDlgNewPage;
        dialog->m_nMode = mode;
        dialog->m_strCaption = caption;
        dialog->m_definition.name = name;
        ASSERT_TRUE(dialog->Create(CVelDlgNewPage::IDD, nullptr));
        // IsWindowVisible is false for a control whose parent is hidden, so the visibility checks
        // need the dialog shown.
        dialog->ShowWindow(SW_SHOW);
    }
    HWND Item(UINT id) const { return ::GetDlgItem(dialog->m_hWnd, static_cast<int>(id)); }
    std::string Text(UINT id) const
    {
        char text[256] = "";
        ::GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }
    void TypeName(const char* name)
    {
        ::SetWindowTextA(Item(CVelDlgNewPage::kNameBox), name);
        // Sends the notification that typing would cause. SendMessage returns only after the
        // dialog has handled it, so the code edit can be read straight away.
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CVelDlgNewPage::kNameBox, CBN_EDITCHANGE),
                            reinterpret_cast<LPARAM>(Item(CVelDlgNewPage::kNameBox)));
    }
    bool HasFocus(UINT id) const
    {
        const HWND focus = ::GetFocus();
        // In a simple combo box the focus sits in the inner edit window, not in the box itself, so
        // a child of the control counts too.
        return focus != NULL && (focus == Item(id) || ::IsChild(Item(id), focus));
    }
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        const HWND box = Item(CVelDlgNewPage::kNameBox);
        const int count = static_cast<int>(::SendMessageA(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // CB_GETLBTEXT takes no buffer size, so page names used in these tests must stay under
            // 128 bytes.
            char text[128] = "";
            ::SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            names.push_back(text);
        }
        return names;
    }

    MarketTempFolder folder;
    std::string selfDir;
    std::string cfg;
    RecordingDirectory directory;
    CVelDlgNewPage* dialog = nullptr;
};

TEST_F(VelDlgNewPageTest, EachModeHasItsCaptionHeightNameBoxAndIcon)
{
    struct Case {
        int mode;
        const char* caption;
        bool reduced;
        DWORD kind;
        UINT icon;
    };
    const Case cases[] = {{0, "新建页面", true, CBS_SIMPLE, 10157},
                          {1, "页面另保存为...", false, CBS_SIMPLE, 10112},
                          {2, "打开页面", true, CBS_DROPDOWNLIST, 10113},
                          {3, "页面属性", false, CBS_SIMPLE, 10157}};
    // Stays zero unless a full-height mode was really measured; the last check of the test relies
    // on that.
    int fullHeight = 0;
    for (const Case& c : cases) {
        // The same name goes to every mode, but the box shows it only in some: modes 0 and 3 keep
        // it, while mode 1 starts empty.
        Open(c.mode, c.caption, "我的页面");
        char caption[64] = "";
        ::GetWindowTextA(dialog->m_hWnd, caption, sizeof caption);
        EXPECT_STREQ(caption, c.caption);
        RECT rect;
        ::GetWindowRect(dialog->m_hWnd, &rect);
        if (c.reduced) {
            EXPECT_EQ(rect.bottom - rect.top, CVelDlgNewPage::kReducedHeight) << c.mode;
        } else {
            EXPECT_GT(rect.bottom - rect.top, CVelDlgNewPage::kReducedHeight) << c.mode;
            fullHeight = rect.bottom - rect.top;
        }
        const HWND box = Item(CVelDlgNewPage::kNameBox);
        ASSERT_NE(box, nullptr) << c.mode;
        const DWORD style = static_cast<DWORD>(::GetWindowLongA(box, GWL_STYLE));
        // The combo kind is a number in the two lowest bits, not a set of flags: CBS_DROPDOWNLIST
        // is 3 and contains the bit of CBS_SIMPLE, so the masked value is compared whole.
        EXPECT_EQ(style & 3u, c.kind) << c.mode;
        // (The combo box hands WS_VSCROLL on to its list.)
        EXPECT_EQ(style & (CBS_UPPERCASE | CBS_SORT | CBS_AUTOHSCROLL),
                  static_cast<DWORD>(CBS_UPPERCASE | CBS_SORT | CBS_AUTOHSCROLL));
        const HICON shown = reinterpret_cast<HICON>(::SendMessageA(Item(CVelDlgNewPage::kIconControl), STM_GETICON, 0, 0));
        // LoadIcon returns the same shared handle for the same resource, so comparing handles is
        // enough to tell the icons apart.
        EXPECT_EQ(shown, ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.icon))) << c.mode;
        EXPECT_EQ(::SendMessageA(Item(CVelDlgNewPage::kCodeEdit), EM_GETLIMITTEXT, 0, 0), 6);
        if (c.mode == 0 || c.mode == 3)
            EXPECT_EQ(Text(CVelDlgNewPage::kNameBox), "我的页面");
        if (c.mode == 3)
            EXPECT_STREQ(dialog->m_strFormerName, "我的页面");
        if (c.mode == 1)
            EXPECT_EQ(Text(CVelDlgNewPage::kNameBox), "");
        dialog->DestroyWindow();
        delete dialog;
        // Cleared so that neither the next round nor TearDown touches the deleted dialog.
        dialog = nullptr;
    }
    EXPECT_GT(fullHeight, 0);
}

TEST_F(VelDlgNewPageTest, ATypedNameFillsTheCodeWithItsInitials)
{
    Open(0, "新建页面");
    TypeName("我的页面");
    EXPECT_EQ(Text(CVelDlgNewPage::kCodeEdit), "WDYM");
    TypeName("");
    EXPECT_EQ(Text(CVelDlgNewPage::kCodeEdit), "");
    // Twenty characters go in and sixteen initials come out, so the result is cut at 16.
    EXPECT_STREQ(CVelDlgNewPage::InitialsOf("我的页面我的页面我的页面我的页面我的页面"), "WDYMWDYMWDYMWDYM");
    // Letters are raised to capitals, the digit is kept, and only 页 goes through the table: A, B,
    // Y, 9.
    EXPECT_STREQ(CVelDlgNewPage::InitialsOf("ab页9"), "ABY9");
}

TEST_F(VelDlgNewPageTest, OkRefusesInOrderAndFocusesTheControl)
{
    Open(0, "新建页面");
    struct Case {
        const char* name;
        const char* code;
        std::string text;
        UINT focus;
    };
    CString list;
    // Called with an empty name only to obtain the list of system names, which the refusal of 明细表
    // must quote in full.
    IsSystemPageName("", &list);
    // Some rows break two rules at once to fix the order: "A|B" also has an empty code, yet the
    // message is about the name. "A]B" and "CON" pass the character check and fail the one after
    // it.
    const Case cases[] = {
        {"", "", "页面名称不能为空，请输入。", CVelDlgNewPage::kNameBox},
        {"A|B", "", "页面名称不能包含下列任何字符之一:\r\\/:*\"<>|", CVelDlgNewPage::kNameBox},
        {"A]B", "X", "页面名称不能用作文件名，请换一个名称。", CVelDlgNewPage::kNameBox},
        {"CON", "X", "页面名称不能用作文件名，请换一个名称。", CVelDlgNewPage::kNameBox},
        {"新页", "", "键盘精灵不能为空，请输入。", CVelDlgNewPage::kCodeEdit},
        {"明细表", "MXB",
         std::string("\r\n1、抱歉！\" 明细表 \"是系统页面名称，请换一个名称。\r\n\r\n2、") + static_cast<LPCSTR>(list),
         CVelDlgNewPage::kNameBox},
        {"开着", "KZ", "该页面已经打开,无法产生", CVelDlgNewPage::kNameBox},
    };
    directory.open = "开着";
    for (const Case& c : cases) {
        // Each row starts with no messages and with the focus moved to OK, so a result left by the
        // previous row can't satisfy the checks.
        g_shown.clear();
        ::SetWindowTextA(Item(CVelDlgNewPage::kNameBox), c.name);
        ::SetWindowTextA(Item(CVelDlgNewPage::kCodeEdit), c.code);
        ::SetFocus(Item(IDOK));
        dialog->OnOK();
        // Exactly one message means that OK stops at the first rule broken.
        ASSERT_EQ(g_shown.size(), 1u) << c.name;
        EXPECT_EQ(g_shown[0].text, c.text) << c.name;
        EXPECT_EQ(g_shown[0].title, "提示");
        EXPECT_TRUE(HasFocus(c.focus)) << c.name;
        EXPECT_EQ(dialog->m_nEndResult, 0) << "the dialog stays open";
    }
    // The same dialog must still accept good input after all the refusals, and only then are its
    // controls read into the definition.
    g_shown.clear();
    ::SetWindowTextA(Item(CVelDlgNewPage::kNameBox), "新页");
    ::SetWindowTextA(Item(CVelDlgNewPage::kCodeEdit), "XY");
    ::SetWindowTextA(Item(CVelDlgNewPage::kDescriptionEdit), "描述");
    ::CheckDlgButton(dialog->m_hWnd, CVelDlgNewPage::kProtectedCheck, BST_CHECKED);
    ::SetWindowTextA(Item(CVelDlgNewPage::kTabNameEdit), "沪深");
    dialog->OnOK();
    EXPECT_TRUE(g_shown.empty());
    EXPECT_EQ(dialog->m_nEndResult, IDOK);
    EXPECT_STREQ(dialog->m_definition.name, "新页");
    EXPECT_STREQ(dialog->m_definition.wizardCode, "XY");
    EXPECT_STREQ(dialog->m_definition.description, "描述");
    EXPECT_EQ(dialog->m_definition.notOverwritable, 1);
    EXPECT_STREQ(dialog->m_definition.tabName, "沪深");
}

TEST_F(VelDlgNewPageTest, PropertiesRefuseAnotherExistingName)
{
    UserPage("旧名", "JM");
    UserPage("别的", "BD");
    // Opening in mode 3 keeps 旧名 as the former name, which is how OK can tell the page's own entry
    // from a clash with another.
    Open(3, "页面属性", "旧名");
    ::SetWindowTextA(Item(CVelDlgNewPage::kCodeEdit), "JM");
    ::SetWindowTextA(Item(CVelDlgNewPage::kNameBox), "别的");
    dialog->OnOK();
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].text, "页面 [别的] 已经存在,请换个名称。");
    EXPECT_EQ(dialog->m_nEndResult, 0);
    ::SetWindowTextA(Item(CVelDlgNewPage::kNameBox), "旧名");
    dialog->OnOK();
    EXPECT_EQ(dialog->m_nEndResult, IDOK) << "its own name is no conflict";
}

TEST_F(VelDlgNewPageTest, TheOpenListShowsStoredVisiblePagesButTheActiveOne)
{
    // Of the six sections only 甲页 and 丙页 may be listed: 乙页 is hidden by its setting, 活动页 is the
    // active page, and 主菜单 and 无文件 have no page file.
    UserPage("甲页", "JY");
    UserPage("乙页", "YY", 0);
    UserPage("丙页", "BY");
    UserPage("活动页", "HD");
    ::WritePrivateProfileStringA("主菜单", "页面ID", "30331", cfg.c_str());
    ::WritePrivateProfileStringA("无文件", "页面ID", "26043", cfg.c_str());
    // Must be set before Open, which fills the list.
    directory.active.name = "活动页";
    Open(2, "打开页面");
    const std::vector<std::string> listed = Listed();
    EXPECT_EQ(listed.size(), 2u);
    // The box sorts its entries, and their order can depend on the system locale, so the test
    // looks names up and later takes whichever came first.
    EXPECT_NE(std::find(listed.begin(), listed.end(), "甲页"), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "丙页"), listed.end());
    // The first entry is selected without any user action, and the code edit already shows that
    // page's code.
    const int selected = static_cast<int>(::SendMessageA(Item(CVelDlgNewPage::kNameBox), CB_GETCURSEL, 0, 0));
    ASSERT_EQ(selected, 0);
    EXPECT_EQ(Text(CVelDlgNewPage::kCodeEdit), listed[0] == "甲页" ? "JY" : "BY");
    EXPECT_TRUE(::IsWindowVisible(Item(CVelDlgNewPage::kDeleteButton)));
    EXPECT_TRUE(::IsWindowEnabled(Item(IDOK)));
    EXPECT_NE(::GetWindowLongA(Item(CVelDlgNewPage::kCodeEdit), GWL_STYLE) & ES_READONLY, 0);
    ::UpdateWindow(dialog->m_hWnd);
    ::SendMessageA(Item(CVelDlgNewPage::kNameBox), CB_SHOWDROPDOWN, TRUE, 0);
    RECT list{};
    ::SendMessageA(Item(CVelDlgNewPage::kNameBox), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    MSG msg;
    // Handles the waiting messages, paints among them, so that the dropped list is on the screen
    // before the shot copies it.
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    SaveWindowShot(dialog->m_hWnd, "page_dialog_open.bmp", &list);
    ::SendMessageA(Item(CVelDlgNewPage::kNameBox), CB_SHOWDROPDOWN, FALSE, 0);
    dialog->OnOK();
    EXPECT_EQ(dialog->m_nEndResult, IDOK);
    EXPECT_STREQ(dialog->m_definition.name, listed[0].c_str());
}

TEST_F(VelDlgNewPageTest, DeletingClosesFirstThenAsksAndEmptiesTheList)
{
    UserPage("唯一页", "WY");
    Open(2, "打开页面");
    ASSERT_EQ(Listed(), std::vector<std::string>{"唯一页"});
    directory.mayClose = 0;
    dialog->OnDelete();
    // When closing is refused, the user is told so and never asked, and the file stays.
    EXPECT_EQ(g_events, (std::vector<std::string>{"close 唯一页", "message 当前页面不能删除!"}));
    EXPECT_TRUE(MarketTempFolder::Exists(selfDir + "唯一页.qte"));

    directory.mayClose = 1;
    g_events.clear();
    g_answer = IDNO;
    dialog->OnDelete();
    EXPECT_EQ(g_events, (std::vector<std::string>{"close 唯一页", "message 您确定删除页面\" 唯一页 \"吗？"}));
    EXPECT_TRUE(MarketTempFolder::Exists(selfDir + "唯一页.qte"));

    ::WritePrivateProfileStringA("唯一页", "不可覆盖", "1", cfg.c_str());
    g_events.clear();
    g_answer = IDYES;
    dialog->OnDelete();
    // Protection is checked last: the page is closed, the question is answered with yes, and only
    // then comes the refusal.
    ASSERT_EQ(g_events.size(), 3u);
    EXPECT_EQ(g_events[2], "message 系统页面，不能删除!");

    ::WritePrivateProfileStringA("唯一页", "不可覆盖", "0", cfg.c_str());
    g_events.clear();
    dialog->OnDelete();
    // A successful deletion adds no message of its own, leaving just the closing and the question.
    EXPECT_EQ(g_events.size(), 2u);
    EXPECT_FALSE(MarketTempFolder::Exists(selfDir + "唯一页.qte"));
    // With the last page gone, nothing is selected, so both buttons are disabled and the old code
    // is cleared from the edit.
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(::IsWindowEnabled(Item(IDOK)));
    EXPECT_FALSE(::IsWindowEnabled(Item(CVelDlgNewPage::kDeleteButton)));
    EXPECT_EQ(Text(CVelDlgNewPage::kCodeEdit), "");
}

TEST_F(VelDlgNewPageTest, AnEmptyOpenListDisablesOk)
{
    Open(2, "打开页面");
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(::IsWindowEnabled(Item(IDOK)));
    // Opened with nothing to list, the dialog hides the delete button as well.
    EXPECT_FALSE(::IsWindowVisible(Item(CVelDlgNewPage::kDeleteButton)));
}

}  // namespace
