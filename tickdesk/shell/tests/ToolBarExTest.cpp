// The extended tool bar on a test frame under the virtual display: records and the reset,
// the shared options and their saved state (the prefix's registry and the profile), the
// restore path under mutated states, the overflow menu, controls on separators, the title
// row's placement, the gripper and the shared chevrons, and the common customise dialog.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "MemorySurface.h"
#include "platform/bars/DockLayout.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/tests/PrivateUserKey.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/shell/ToolBarEx.h"
#include "tickdesk/shell/FrameToolBar.h"

namespace {

// Resource loaded by MakeBar. The tests rely on it giving five entries in this order: 9301, 9302,
// a separator with id 0, 9303, 9304.
constexpr UINT kBarResource = 9300;

// The process id in the name keeps two runs at the same time from sharing one file. GetTempPathA
// ends its path with a backslash, so none is added here.
std::string TempIni()
{
    char base[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, base);
    return std::string(base) + "toolbarex" + std::to_string(::GetCurrentProcessId()) + ".ini";
}

// Gives a test its own user key, profile file, frame and layout. Members are destroyed in reverse
// order, so the private key, declared first, is still there when everything declared after it
// ends.
class ToolBarExTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The bars' state key is the one every program of the run writes at its end.
        ASSERT_TRUE(user.Active());
        ini = TempIni();
        ::DeleteFileA(ini.c_str());
        app = std::make_unique<CWinApp>("ToolBarExTests");
        // The name is freed and replaced by a _strdup copy, which comes from the same heap, so it
        // can later be freed in the same way. From here on the app's profile is the temporary
        // file.
        std::free(const_cast<LPSTR>(app->m_pszProfileName));
        app->m_pszProfileName = ::_strdup(ini.c_str());
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "bars", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL));
        layout.SetFrame(&frame);
        layout.EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override
    {
        // The bars go first: a bar's end writes its options to the profile, which needs the app's
        // profile name. The file is deleted last, or that write would leave a new one behind.
        bars.clear();
        frame.DestroyWindow();
        app.reset();
        ::DeleteFileA(ini.c_str());
    }
    // Creates a bar, loads its buttons and docks it. The returned pointer belongs to the bars
    // vector; it stays valid when the vector grows, because only the unique_ptrs move, and ends
    // when its entry is erased. The checks are EXPECT because the ASSERT macros cannot be used in
    // a function that returns a value.
    CToolBarEx* MakeBar(UINT id = 59500, DWORD style = CBRS_ALIGN_TOP, BarSide side = kBarSideTop)
    {
        auto bar = std::make_unique<CToolBarEx>();
        EXPECT_TRUE(bar->CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | style, id));
        EXPECT_TRUE(bar->LoadToolBar(kBarResource));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        EXPECT_TRUE(layout.DockBar(bar.get(), side));
        bars.push_back(std::move(bar));
        return bars.back().get();
    }
    // Asks the control itself, not the bar's records, so it shows what is on the bar now. Plain
    // separators appear as 0.
    static std::vector<int> Ids(CToolBarEx* bar)
    {
        std::vector<int> ids;
        for (int i = 0; i < bar->GetCount(); ++i) {
            TBBUTTON b;
            bar->GetButton(i, &b);
            ids.push_back(b.idCommand);
        }
        return ids;
    }
    // The message returns -1 for an unknown id and 0 for an empty label. Both become an empty
    // string here, so an empty result alone does not prove that the button exists. The message
    // takes no buffer size; labels must fit in 64 bytes.
    static std::string Text(CToolBarEx* bar, int id)
    {
        char text[64] = "";
        const LRESULT n = ::SendMessageA(bar->m_hWnd, TB_GETBUTTONTEXTA, id, reinterpret_cast<LPARAM>(text));
        return n > 0 ? std::string(text) : std::string();
    }
    PrivateUserKey user;
    std::string ini;
    std::unique_ptr<CWinApp> app;
    CWnd frame;
    CDockLayout layout;
    std::vector<std::unique_ptr<CToolBarEx>> bars;
};

TEST_F(ToolBarExTest, ResetBringsBackTheDefaultButtons)
{
    CToolBarEx* bar = MakeBar();
    ToolBarButtonRecord extra = {};
    extra.button.idCommand = 9305;
    extra.button.iBitmap = 4;
    extra.button.fsState = TBSTATE_ENABLED;
    extra.label = "Extra";
    // An extra is a record the user can add, not one of the default buttons: the records grow from
    // 5 to 6 while the initial count stays 5.
    std::vector<ToolBarButtonRecord> extras = {extra};
    bar->InitButtons(&extras);
    ASSERT_EQ(bar->GetRecords().size(), 6u);
    EXPECT_EQ(bar->GetInitialCount(), 5);
    EXPECT_EQ(bar->GetRecords()[0].label, CString("Open"));
    EXPECT_EQ(bar->GetRecords()[3].label, CString("Print"));  // no "\n": the whole string

    bar->SetTextOptions(kTextBelow);
    EXPECT_EQ(Text(bar, 9301), "Open");
    bar->SetIconOptions(kIconLarge);
    EXPECT_EQ(bar->GetImageSize(), CSize(24, 24));
    // The user rearranges: the first button goes, the extra one comes.
    ::SendMessageA(bar->m_hWnd, TB_DELETEBUTTON, 0, 0);
    TBBUTTON b = extra.button;
    // With -1 the button has no string of its own; a zero left here would mean the first string in
    // the control's pool.
    b.iString = -1;
    ::SendMessageA(bar->m_hWnd, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));

    // At this point the control holds 9302, 0, 9303, 9304, 9305. The reset has to bring 9301 back
    // and drop 9305, and also return the text and icon options to their defaults.
    bar->OnReset();
    EXPECT_EQ(Ids(bar), (std::vector<int>{9301, 9302, 0, 9303, 9304}));
    for (int id : {9301, 9302, 9303, 9304})
        EXPECT_EQ(Text(bar, id), "") << id;
    EXPECT_EQ(CToolBarEx::GetTextOption(), kTextNone);
    EXPECT_EQ(CToolBarEx::GetIconOption(), kIconSmall);
    EXPECT_EQ(bar->GetImageSize(), CSize(16, 15));

    NMTOOLBARA info = {};
    char label[3] = "";
    info.pszText = label;
    // Room for three characters including the terminator, so "Extra" must come back as "Ex".
    info.cchText = sizeof label;
    // Indices run over the records, not over the buttons on the bar: 5 is the extra one, the last
    // of six. Index 6 is past the end and must give FALSE, which is how the control learns that
    // there are no more buttons to offer.
    info.iItem = 5;
    EXPECT_TRUE(bar->OnGetButtonInfo(&info));
    EXPECT_EQ(info.tbButton.idCommand, 9305);
    EXPECT_STREQ(label, "Ex");  // held to the caller's buffer
    info.iItem = 6;
    EXPECT_FALSE(bar->OnGetButtonInfo(&info));
    info.tbButton.idCommand = 9301;
    // The same button is refused for deletion while hidden and allowed once enabled, so the answer
    // hangs on the state passed in, not on the id.
    info.tbButton.fsState = TBSTATE_HIDDEN;
    EXPECT_FALSE(bar->OnQueryDelete(&info));
    info.tbButton.fsState = TBSTATE_ENABLED;
    EXPECT_TRUE(bar->OnQueryDelete(&info));
}

TEST_F(ToolBarExTest, StoredTextOptionAndItsWriteBack)
{
    struct Case {
        const char* stored;
        // Just 0 and 1 are kept as stored. A negative value, one past the range and a missing
        // entry all fall back to kTextNone.
        int option;
    } cases[] = {{"-1", kTextNone}, {"0", kTextBelow}, {"1", kTextRight}, {"7", kTextNone}, {nullptr, kTextNone}};
    // Passing a null string to WritePrivateProfileStringA deletes the entry, which is how the last
    // case makes it missing.
    for (const Case& c : cases) {
        ::WritePrivateProfileStringA("工具条", "工具条-DispText", c.stored, ini.c_str());
        {
            // The bar needs no window for this: constructing it reads the option and leaving the
            // inner block writes it back. The default of 99 in the check after the block matches
            // no case, so a write that did not happen shows up.
            CToolBarEx bar;
            EXPECT_EQ(CToolBarEx::GetTextOption(), c.option) << (c.stored ? c.stored : "missing");
        }
        // The bar's end writes the option back.
        EXPECT_EQ(static_cast<int>(::GetPrivateProfileIntA("工具条", "工具条-DispText", 99, ini.c_str())), c.option);
    }
}

// Asks for the size first and then for the bytes. A missing key, a missing value and an empty
// value all give an empty vector, so callers check the size before indexing. An empty name reads
// the key's default value.
std::vector<BYTE> RegistryValue(const char* name)
{
    std::vector<BYTE> bytes;
    HKEY key = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kToolBarRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return bytes;
    DWORD size = 0;
    if (::RegQueryValueExA(key, name, NULL, NULL, NULL, &size) == ERROR_SUCCESS) {
        bytes.resize(size);
        ::RegQueryValueExA(key, name, NULL, NULL, bytes.data(), &size);
    }
    ::RegCloseKey(key);
    return bytes;
}

TEST_F(ToolBarExTest, SavedStateInTheRegistryAndTheProfile)
{
    CToolBarEx* bar = MakeBar();
    bar->SetTextOptions(kTextRight);
    bar->SetIconOptions(kIconLarge);
    bar->SaveState();  // id -1: the empty value name
    std::vector<BYTE> bytes = RegistryValue("");
    // The state starts with two DWORDs, the icon option and then the text option. Bytes 0 and 4
    // are their low bytes, enough for such small values.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes[0], kIconLarge);
    EXPECT_EQ(bytes[4], kTextRight);

    bar->SetBarId(7);
    bar->SetTextOptions(kTextBelow);
    bar->SaveState();
    bytes = RegistryValue("ToolBars-7");
    ASSERT_GE(bytes.size(), 8u);
    // After the 8-byte head comes one DWORD for each button, so the remainder must divide by 4.
    EXPECT_EQ((bytes.size() - 8) % 4, 0u);
    EXPECT_EQ(bytes[4], kTextBelow);
    uint8_t profile[300] = {};
    ReadLetterEncodedProfileString("Toolbar Setting", "ToolBars-7", profile, sizeof profile, ini.c_str());
    // The profile holds the same bytes in letter encoding; decoded, they must match the registry
    // value over its whole length.
    EXPECT_EQ(std::vector<BYTE>(profile, profile + bytes.size()), bytes);
    // The options are also stored as plain numbers. The default of 9 tells a missing entry from a
    // stored 0.
    EXPECT_EQ(::GetPrivateProfileIntA("Toolbar Setting", "TextOptions", 9, ini.c_str()), 0u);
    EXPECT_EQ(::GetPrivateProfileIntA("Toolbar Setting", "IconOptions", 9, ini.c_str()), 1u);

    // Restoring those bytes gives the options back.
    bar->SetTextOptions(kTextNone);
    // Both options are moved away from the saved ones first, so the restore cannot pass by leaving
    // things as they were.
    bar->SetIconOptions(kIconSmall);
    TBSAVEPARAMSA params = {HKEY_CURRENT_USER, kToolBarRegistryKey, "ToolBars-7"};
    ::SendMessageA(bar->m_hWnd, TB_SAVERESTOREA, FALSE, reinterpret_cast<LPARAM>(&params));
    EXPECT_EQ(CToolBarEx::GetTextOption(), kTextBelow);
    EXPECT_EQ(CToolBarEx::GetIconOption(), kIconLarge);
    EXPECT_EQ(Ids(bar), (std::vector<int>{9301, 9302, 0, 9303, 9304}));
}

TEST_F(ToolBarExTest, LargeStatesAreNotCopiedCutShort)
{
    CToolBarEx* bar = MakeBar();
    bar->SetBarId(8);
    // 70 buttons: 8 + 280 bytes, more than the profile copy takes.
    std::vector<UINT> many(70, 9301);
    bar->SetButtons(many.data(), static_cast<int>(many.size()));
    bar->SaveState();
    EXPECT_EQ(RegistryValue("ToolBars-8").size(), 8u + 280u);
    char text[16] = "";
    ::GetPrivateProfileStringA("Toolbar Setting", "ToolBars-8", "none", text, sizeof text, ini.c_str());
    // The default text coming back proves that the entry is absent, not shortened. The plain
    // option numbers are still written, as the next check shows.
    EXPECT_STREQ(text, "none");
    EXPECT_EQ(::GetPrivateProfileIntA("Toolbar Setting", "TextOptions", 9, ini.c_str()),
              static_cast<UINT>(CToolBarEx::GetTextOption()));
}

// Feeds random bytes and record sizes straight to OnRestore and checks that it either accepts a
// state whose sizes add up or takes nothing from it.
TEST_F(ToolBarExTest, MutatedRestoreStates)
{
    CToolBarEx* bar = MakeBar();
    // The fixed seed makes a failing round come up again in the next run.
    std::mt19937 rng(1022);
    for (int round = 0; round < 4000; ++round) {
        // Sizes from 0 to 47 cover no data, a cut head, a bare 8-byte head and heads followed by
        // whole or broken records.
        const int size = static_cast<int>(rng() % 48);
        std::vector<BYTE> data(static_cast<size_t>(size));
        for (BYTE& byte : data)
            byte = static_cast<BYTE>(rng());
        // Each round starts from known options, given as a valid head with no buttons. A refused
        // state can then be recognised by the text option still being kTextBelow.
        DWORD known[2] = {kIconSmall, kTextBelow};
        NMTBRESTORE reset = {};
        // An index of -1 marks the call that opens a restore, before any button is handled.
        reset.iItem = -1;
        reset.pData = known;
        reset.cbData = sizeof known;
        reset.cbBytesPerRecord = 4;
        bar->OnRestore(&reset);
        NMTBRESTORE restore = {};
        restore.iItem = -1;
        restore.pData = data.empty() ? nullptr : reinterpret_cast<DWORD*>(data.data());
        restore.pCurrent = restore.pData;
        restore.cbData = static_cast<UINT>(size);
        // A size of 4 matches the saved states; zero and negative sizes must not be divided by or
        // counted with. Sizes 3 and 20 pass when they fit exactly: 28 bytes with 20 per record is
        // one button, 8 + 1 * 20.
        const int perRecord[] = {4, 0, -4, 3, 20};
        restore.cbBytesPerRecord = perRecord[rng() % 5];
        bar->OnRestore(&restore);
        // Buttons announced means the state was accepted: the head and the records must fill the
        // data exactly, and reading must go on just behind the head. For 28 bytes with 4 per
        // record that is five buttons.
        if (restore.cButtons > 0) {
            ASSERT_GE(size, 8);
            ASSERT_EQ(8 + restore.cButtons * restore.cbBytesPerRecord, size);
            ASSERT_EQ(reinterpret_cast<BYTE*>(restore.pCurrent), data.data() + 8);
            ASSERT_LE(CToolBarEx::GetTextOption(), kTextNone);
            ASSERT_GE(CToolBarEx::GetTextOption(), kTextBelow);
        } else {
            ASSERT_EQ(restore.cButtons, 0);
            // A bare head with a positive record size is complete but has no buttons. Its options
            // may have been taken, so the text option is not checked for it.
            const bool whole = size == 8 && restore.cbBytesPerRecord > 0;
            if (!whole)
                ASSERT_EQ(CToolBarEx::GetTextOption(), kTextBelow) << size;  // refused: nothing taken
        }
    }
}

TEST_F(ToolBarExTest, OverflowMenuOnlyForVerticalBars)
{
    CToolBarEx* top = MakeBar(59500);
    layout.Layout(CRect(0, 0, 800, 600));
    EXPECT_FALSE(top->HasChevronArea());
    CVelMenu none;
    EXPECT_FALSE(top->BuildOverflowMenu(none));

    CToolBarEx* left = MakeBar(59501, CBRS_ALIGN_LEFT, kBarSideLeft);
    left->CalcFixedLayout(FALSE);
    left->MoveWindow(CRect(0, 30, 30, 130), TRUE);  // too short for its buttons
    ASSERT_TRUE(left->HasChevronArea());
    CVelMenu menu;
    ASSERT_TRUE(left->BuildOverflowMenu(menu));
    // The expected: buttons ending inside the last 50 pixels of the window.
    CRect window;
    left->GetWindowRect(&window);
    // Item rectangles are in client coordinates. Adding origin.y and subtracting window.top turns
    // them into distances from the top of the window, borders included.
    POINT origin = {0, 0};
    ::ClientToScreen(left->m_hWnd, &origin);
    std::vector<UINT> expected;
    // Walks back from the last button and stops at the first one that ends above the strip. In
    // this window, 100 pixels high, a bottom edge at 51 is listed and one at 50 is not. Inserting
    // at the front keeps the bar's order.
    for (int i = left->GetCount() - 1; i >= 0; --i) {
        RECT rc;
        left->GetItemRect(i, &rc);
        if (rc.bottom + origin.y - window.top <= window.Height() - 50)
            break;
        expected.insert(expected.begin(), left->GetItemID(i));
    }
    // Some buttons but not all five must overflow; otherwise the comparison below would not show
    // where the bar draws the line.
    ASSERT_FALSE(expected.empty());
    ASSERT_LT(expected.size(), 5u);
    std::vector<UINT> listed;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        listed.push_back(::GetMenuItemID(menu.m_hMenu, i));
    // GetMenuItemID can answer -1 for an item without an id of its own; it is counted as 0 to
    // match the bar's separator.
    for (UINT& id : listed)
        if (id == 0xFFFFFFFF)
            id = 0;
    EXPECT_EQ(listed, expected);
    char text[64] = "";
    ::GetMenuStringA(menu.m_hMenu, 9304, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Find a stock");
}

TEST_F(ToolBarExTest, ControlsOnSeparatorsHideWhenDockedLeft)
{
    CToolBarEx* bar = MakeBar();
    TBBUTTON sep = {};
    // The separator and the edit control below share this id, which is what ties the two together.
    sep.idCommand = 9320;
    sep.fsStyle = BTNS_SEP;
    // For a separator iBitmap is a width in pixels, not an image. It starts at 6, and the layout
    // has to widen it to the 80 of the edit control.
    sep.iBitmap = 6;
    ::SendMessageA(bar->m_hWnd, TB_INSERTBUTTONA, 2, reinterpret_cast<LPARAM>(&sep));
    CWnd edit;
    ASSERT_TRUE(edit.Create("EDIT", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 18), bar, 9320));
    layout.Layout(CRect(0, 0, 800, 600));
    RECT item;
    bar->GetItemRect(2, &item);
    EXPECT_EQ(item.right - item.left, 80);
    CRect rc;
    edit.GetWindowRect(&rc);
    bar->ScreenToClient(&rc);
    EXPECT_EQ(rc.left, item.left);
    EXPECT_TRUE(edit.GetStyle() & WS_VISIBLE);

    // On a vertical bar both halves must go: the separator gets the hidden state and the edit
    // control loses WS_VISIBLE.
    layout.DockBar(bar, kBarSideLeft);
    layout.Layout(CRect(0, 0, 800, 600));
    TBBUTTON b;
    bar->GetButton(2, &b);
    EXPECT_TRUE(b.fsState & TBSTATE_HIDDEN);
    EXPECT_FALSE(edit.GetStyle() & WS_VISIBLE);
    edit.DestroyWindow();
}

TEST_F(ToolBarExTest, TitleRowPlacement)
{
    CToolBarEx* title = MakeBar(kTitleRowBarId);
    CToolBarEx* next = MakeBar(kTitleRowFirstBarId);
    const CSize size = title->CalcFixedLayout(TRUE);
    const CRect rest = layout.Layout(CRect(0, 0, 800, 600));
    CRect a;
    title->GetWindowRect(&a);
    frame.ScreenToClient(&a);
    // The row starts 6 pixels left of the frame's client area and ends at 774, so it is 780 wide,
    // 20 less than the frame.
    EXPECT_EQ(a, CRect(-6, 0, 800 - 6 - 20, size.cy));
    CRect b;
    next->GetWindowRect(&b);
    frame.ScreenToClient(&b);
    EXPECT_EQ(b.top, a.top);
    EXPECT_EQ(b.bottom, a.bottom);
    // The second bar shares the row's top and bottom and begins 40 pixels before the title row's
    // computed width ends.
    EXPECT_EQ(b.left, CToolBarEx::s_nTitleRowWidth - 40);
    EXPECT_EQ(rest.top, a.bottom);  // the rest starts below the row
    RECT first;
    title->GetItemRect(0, &first);
    // The width counts every item, the separator too, as wide as the first button, plus 32. With a
    // first button of 23 pixels, five items give 5 * 23 + 32 = 147, and the second bar would start
    // at 107.
    EXPECT_EQ(CToolBarEx::s_nTitleRowWidth, (first.right - first.left) * title->GetCount() + 32);
}

using Pixels = MemorySurface;

TEST_F(ToolBarExTest, GripperOnEverySecondRow)
{
    CToolBarEx* bar = MakeBar(59500, CBRS_ALIGN_TOP | CBRS_GRIPPER);
    Pixels p(100, 30);
    bar->DrawGripper(p.dc, CRect(0, 0, 100, 30));
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 10; ++x) {
            // Dots fill columns 3 to 6 on rows 4, 6 and so on up to 24, leaving 4 pixels free at
            // the top and bottom of the 30. The comparison also fails for a shadow-coloured pixel
            // anywhere else in the first ten columns.
            const bool dot = x >= 3 && x <= 6 && y >= 4 && y < 26 && (y - 4) % 2 == 0;
            ASSERT_EQ(::GetPixel(p.dc, x, y) == shadow, dot) << x << "," << y;
        }
}

TEST_F(ToolBarExTest, ChevronsOutliveAnyOneBar)
{
    // Counts are compared with this starting value, so the test does not depend on there being no
    // bar alive before it.
    const int before = CToolBarEx::GetBarCount();
    CToolBarEx* first = MakeBar(59500, CBRS_ALIGN_LEFT, kBarSideLeft);
    CToolBarEx* second = MakeBar(59501, CBRS_ALIGN_LEFT, kBarSideLeft);
    ASSERT_NE(CToolBarEx::GetChevronImages(), nullptr);
    EXPECT_GE(ImageList_GetImageCount(CToolBarEx::GetChevronImages()), 20);
    // The bar leaves the layout before it is destroyed, so that the layout keeps no pointer to a
    // dead bar.
    layout.RemoveBar(first);
    bars.erase(bars.begin());
    EXPECT_EQ(CToolBarEx::GetBarCount(), before + 1);
    ASSERT_NE(CToolBarEx::GetChevronImages(), nullptr);
    second->MoveWindow(CRect(0, 0, 30, 200), TRUE);
    Pixels p(30, 200);
    second->PaintNonClient(p.dc);
    // With a height of 200 the overflow strip is the last 50 pixels, so the chevron starts at y =
    // 150. Counting ink there shows that the shared images can still be drawn after the first bar
    // has gone.
    int ink = 0;  // the vertical chevron at (0, 150): black strokes
    for (int y = 150; y < 159; ++y)
        for (int x = 0; x < 9; ++x)
            ink += ::GetPixel(p.dc, x, y) == RGB(0, 0, 0);
    EXPECT_GT(ink, 6);
    layout.RemoveBar(second);
    bars.clear();
    // The images must be released with the last bar. If other bars were alive at the start, they
    // still hold them, so nothing is checked.
    if (before == 0)
        EXPECT_EQ(CToolBarEx::GetChevronImages(), nullptr);
}

// Closes the customise dialog of this thread once it is up.
HWND g_foundDialog = NULL;
int g_ticks = 0;
// "#32770" is the window class of system dialogs. Returning FALSE ends the enumeration at the
// first visible one; g_foundDialog is left untouched if there is none, so callers clear it first.
BOOL CALLBACK FindDialog(HWND hWnd, LPARAM)
{
    char cls[16] = "";
    ::GetClassNameA(hWnd, cls, sizeof cls);
    if (std::string(cls) == "#32770" && ::IsWindowVisible(hWnd)) {
        g_foundDialog = hWnd;
        return FALSE;
    }
    return TRUE;
}
// Runs from the dialog's own message loop while TB_CUSTOMIZE has not yet returned. The first tick
// answers with Cancel, the second with OK, and so on in turn, in case one of them does not close
// the dialog.
void CALLBACK CloseCustomize(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_ticks;
    HWND found = NULL;
    // Empties the global before the search, so that a dialog found earlier is not messaged again.
    // If this tick finds none, the earlier handle is put back, because the test checks afterwards
    // that a dialog did come up.
    std::swap(found, g_foundDialog);
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, 0);
    if (g_foundDialog != NULL)
        ::PostMessageA(g_foundDialog, WM_COMMAND, g_ticks % 2 ? IDCANCEL : IDOK, 0);
    if (g_foundDialog == NULL)
        g_foundDialog = found;
}

TEST_F(ToolBarExTest, CustomiseDialogThenSavedState)
{
    CToolBarEx* bar = MakeBar();
    bar->SetBarId(5);
    bar->SetTextOptions(kTextBelow);
    g_foundDialog = NULL;
    g_ticks = 0;
    // Without a window the system picks the timer's id and ignores the one passed, so the returned
    // value is needed to stop it.
    const UINT_PTR timer = ::SetTimer(NULL, 0, 200, CloseCustomize);
    // Does not return until the dialog is closed, so the timer must be running before this call.
    bar->SendMessage(TB_CUSTOMIZE);
    ::KillTimer(NULL, timer);
    EXPECT_NE(g_foundDialog, nullptr);
    // The test never calls SaveState: the state must have been stored as part of customising.
    const std::vector<BYTE> bytes = RegistryValue("ToolBars-5");
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes[4], kTextBelow);
    char text[8] = "";
    ::GetPrivateProfileStringA("Toolbar Setting", "ToolBars-5", "", text, sizeof text, ini.c_str());
    EXPECT_STRNE(text, "");
}

}  // namespace

// The frame tool bar loads its buttons by resource and stays a tool bar of the program's kind.
TEST_F(ToolBarExTest, FrameToolBarLoadsItsButtons)
{
    CFrameToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 59510));
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CToolBarEx)));
    EXPECT_TRUE(bar.LoadButtons(kBarResource));
    EXPECT_EQ(kBarResource, bar.GetButtonsResource());
    // Loading by resource adds no extra records, so all of them belong to the default set.
    EXPECT_EQ(static_cast<size_t>(bar.GetRecords().size()), static_cast<size_t>(bar.GetInitialCount()));
    EXPECT_GT(bar.GetCount(), 0);
    EXPECT_FALSE(bar.LoadButtons(59999)) << "a missing resource";
    // The resource id is remembered even when loading it fails.
    EXPECT_EQ(59999u, bar.GetButtonsResource());
    bar.DestroyWindow();
}

namespace {

// Filled by DriveCustomize while the dialog is up and checked by the test once it has closed. The
// defaults are values that a successful reading would replace, so a step that was skipped fails
// its check.
struct CustomizeSeen {
    bool found = false;
    std::string title;
    std::string label;
    std::vector<std::string> options;
    int selected = -1;
    bool belowSystemControls = false;
    int grewBy = 0;
    std::vector<int> lists;  // the owner-drawn lists' ids the dialog has
    int textOptionAfter = -1;
};
CustomizeSeen g_seen;
CToolBarEx* g_customized = nullptr;
// Set by MeasurePlain and used by DriveCustomize to work out the growth, so the plain dialog has
// to be shown first. Zero means not measured yet.
int g_originalHeight = 0;

BOOL CALLBACK CollectLists(HWND child, LPARAM)
{
    char cls[32] = "";
    ::GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "ListBox") == 0)
        g_seen.lists.push_back(::GetDlgCtrlID(child));
    return TRUE;
}

// Reads the extended dialog, chooses 无文字标签 and closes it.
int g_driveTicks = 0;
void CALLBACK DriveCustomize(HWND, UINT, UINT_PTR, DWORD)
{
    // The timer keeps firing until the test stops it; once the dialog has been read, later ticks
    // must not overwrite the results.
    if (g_seen.found)
        return;
    g_foundDialog = NULL;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, 0);
    HWND dialog = g_foundDialog;
    if (dialog == NULL)
        return;
    HWND combo = ::GetDlgItem(dialog, kCustomizeTextOptions);
    // The text option combo exists just in the extended dialog. At 50 ms a tick, the wait of 200
    // ticks is about ten seconds.
    if (combo == NULL) {
        // Not extended: closed after a while, so that the check fails rather than waits.
        if (++g_driveTicks > 200)
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // Set before any message goes to the dialog, so a tick arriving during the steps below returns
    // at once.
    g_seen.found = true;
    char text[128] = "";
    ::GetWindowTextA(dialog, text, sizeof text);
    g_seen.title = text;
    for (int i = 0; i < static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0)); ++i) {
        char item[64] = "";
        ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        g_seen.options.emplace_back(item);
    }
    g_seen.selected = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    HWND label = ::FindWindowExA(dialog, NULL, "Static", "文字选项:");
    if (label != NULL) {
        ::GetWindowTextA(label, text, sizeof text);
        g_seen.label = text;
    }
    // Below every control the system put there.
    RECT comboRect{};
    ::GetWindowRect(combo, &comboRect);
    bool below = true;
    // Compares screen rectangles of the visible direct children. A control reaching even one pixel
    // below the combo's top edge fails the check; the drop-down list is left out, since it belongs
    // to a combo.
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == combo || child == label || !::IsWindowVisible(child))
            continue;
        RECT r{};
        ::GetWindowRect(child, &r);
        char cls[32] = "";
        ::GetClassNameA(child, cls, sizeof cls);
        if (lstrcmpiA(cls, "ComboLBox") != 0 && r.bottom > comboRect.top)
            below = false;
    }
    g_seen.belowSystemControls = below;
    RECT window{};
    ::GetWindowRect(dialog, &window);
    g_seen.grewBy = (window.bottom - window.top) - g_originalHeight;
    ::EnumChildWindows(dialog, CollectLists, 0);
    ::SendMessageA(combo, CB_SETCURSEL, kTextNone, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kCustomizeTextOptions, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
    // CB_SETCURSEL does not notify the parent, so CBN_SELENDOK was sent by hand. It was sent and
    // not posted, so the dialog has already handled it when the option is read here, before the
    // dialog closes.
    g_seen.textOptionAfter = CToolBarEx::GetTextOption();
    ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// The height the plain dialog has, for the comparison.
void CALLBACK MeasurePlain(HWND, UINT, UINT_PTR, DWORD)
{
    g_foundDialog = NULL;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, 0);
    // The height is taken once; later ticks leave it alone.
    if (g_foundDialog == NULL || g_originalHeight != 0)
        return;
    RECT window{};
    ::GetWindowRect(g_foundDialog, &window);
    g_originalHeight = window.bottom - window.top;
    ::PostMessageA(g_foundDialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

// The program's extension on the common customise dialog: the text options below the
// system's controls, the taller dialog titled with the bar's title, and a choice that the
// bar applies at once.
TEST_F(ToolBarExTest, TheCustomiseDialogOffersTheTextOptions)
{
    CToolBarEx* bar = MakeBar();
    bar->SetWindowText("标准工具栏");
    bar->SetTextOptions(kTextBelow);
    g_originalHeight = 0;
    // With no factory the bar shows the system's plain dialog, whose height is the base for the
    // growth measured in the second run.
    SetToolBarCustomizeFactory(nullptr);
    UINT_PTR timer = ::SetTimer(NULL, 0, 50, MeasurePlain);
    bar->SendMessage(TB_CUSTOMIZE);
    ::KillTimer(NULL, timer);
    ASSERT_GT(g_originalHeight, 0) << "the plain dialog";

    g_seen = CustomizeSeen{};
    g_driveTicks = 0;
    SetToolBarCustomizeFactory(MakeToolBarCustomizeDialog);
    timer = ::SetTimer(NULL, 0, 50, DriveCustomize);
    bar->SendMessage(TB_CUSTOMIZE);
    ::KillTimer(NULL, timer);
    // The factory is set for the whole program, so it is cleared before the assertions, one of
    // which could end the test early.
    SetToolBarCustomizeFactory(nullptr);
    ASSERT_TRUE(g_seen.found) << "the extended dialog";
    EXPECT_NE(g_seen.title.find(" - 标准工具栏"), std::string::npos) << g_seen.title;
    EXPECT_EQ(g_seen.label, "文字选项:");
    EXPECT_EQ(g_seen.options, (std::vector<std::string>{"显示文字标签", "选择性地将文字置于右侧", "无文字标签"}));
    EXPECT_EQ(g_seen.selected, kTextBelow);
    EXPECT_TRUE(g_seen.belowSystemControls);
    EXPECT_GT(g_seen.grewBy, 3) << "24 dialog units and 3 pixels taller";
    EXPECT_EQ(g_seen.textOptionAfter, kTextNone) << "the bar took 无文字标签 at once";
    EXPECT_EQ(Text(bar, bar->GetItemID(0)), "") << "the labels dropped";
    // The list ids go into the test report as a property; nothing is checked about them.
    std::string ids;
    for (int id : g_seen.lists)
        ids += std::to_string(id) + " ";
    RecordProperty("customise_lists", ids);
    bar->SetTextOptions(kTextBelow);
}

// The two button lists' items: the icon height + 6, and an item drawn into a memory DC shows
// the white icon cell with the button face and the button's text; words the dialog does not
// know are left to it, and indices beyond the records draw no icon.
TEST_F(ToolBarExTest, TheButtonListItemsAreDrawnWithTheBarsIcons)
{
    CToolBarEx* bar = MakeBar();
    bar->InitButtons();
    ASSERT_GT(bar->GetButtonCount(), 0);
    // The dialog object is used without a window: its measure and draw handlers are called
    // directly with structures filled in here.
    CCustomizeDialog dialog(bar, kTextBelow, kIconSmall);
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = kCustomizeBarList;
    ASSERT_TRUE(dialog.OnMeasureItem(&measure));
    EXPECT_EQ(static_cast<int>(measure.itemHeight), bar->GetIconSize().cy + 6);
    // A refused list must also leave itemHeight alone, since the value from the first call is used
    // as the drawing height further down.
    measure.CtlID = 202;
    EXPECT_FALSE(dialog.OnMeasureItem(&measure)) << "other lists measured by the dialog";

    int first = -1;
    // Looks for a button with both a label and an image, since the drawing checks need the two; an
    // entry lacking either is passed over.
    for (int i = 0; i < bar->GetButtonCount() && first < 0; ++i)
        if (!bar->GetButtonText(i).IsEmpty() && bar->GetButtonImage(i) >= 0)
            first = i;
    ASSERT_GE(first, 0);
    const int height = static_cast<int>(measure.itemHeight);
    // The surface is filled with black first, so white pixels prove that the handler painted the
    // cell.
    MemorySurface surface(240, height);
    ::PatBlt(surface.dc, 0, 0, 240, height, BLACKNESS);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = kCustomizeAvailableList;
    item.itemID = 0;
    item.hDC = surface.dc;
    item.rcItem = RECT{0, 0, 240, height};
    // The item data carries the index of the button's record; itemID is merely the row in the
    // list.
    item.itemData = static_cast<ULONG_PTR>(first);
    ASSERT_TRUE(dialog.OnDrawItem(&item));
    const int iconCell = bar->GetIconSize().cx + 6;
    EXPECT_EQ(surface.At(0, height / 2), RGB(255, 255, 255)) << "the white icon cell";
    EXPECT_EQ(surface.At(1, 1), ::GetSysColor(COLOR_BTNHIGHLIGHT)) << "the raised square's light edge";
    int textPixels = 0;
    // The scan starts 5 pixels right of the icon cell, so neither the cell nor the icon can count
    // as text. For a 16-pixel icon the cell is 22 wide and the scan starts at 27.
    for (int x = iconCell + 5; x < 238; ++x)
        for (int y = 1; y < height - 1; ++y)
            textPixels += surface.At(x, y) != RGB(255, 255, 255) ? 1 : 0;
    EXPECT_GT(textPixels, 10) << "the button's text";

    // These words match no button record, yet the item must be accepted and its cell painted. The
    // black fill is repeated for each word, so a white cell cannot be left over from the word
    // before.
    for (const ULONG_PTR word : {ULONG_PTR{0x2000 | 0xFF}, ULONG_PTR{0x4000 | 0xFE}, ULONG_PTR{0xFFFF}}) {
        ::PatBlt(surface.dc, 0, 0, 240, height, BLACKNESS);
        item.itemData = word;
        EXPECT_TRUE(dialog.OnDrawItem(&item)) << word;
        EXPECT_EQ(surface.At(0, height / 2), RGB(255, 255, 255)) << word;
    }
    item.itemData = 0x12345678;
    EXPECT_FALSE(dialog.OnDrawItem(&item)) << "a record of the dialog's own is its to draw";
    // Index 0 would be acceptable item data, so the refusal here comes from the control id alone.
    item.CtlID = 1500;
    item.itemData = 0;
    EXPECT_FALSE(dialog.OnDrawItem(&item));
}
