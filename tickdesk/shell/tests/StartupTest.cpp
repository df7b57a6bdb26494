// The application's start-up and close, run in this process on a program folder of its own.
#include <gtest/gtest.h>
#include "ModalCloser.h"
#include "PageTestApp.h"
#include "RoadPump.h"
#include <windows.h>
#include <fstream>
#include <string>
#include <vector>
#include "platform/classlib/MDIFrameWnd.h"
#include <cstdlib>
#include "chartlib/settings/PublicData.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/skin/CatchScreenDlg.h"
#include "shared/skin/MessageBoxDontAskAgain.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pageviews/UserStockMenu.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/shell/ExRightsMode.h"
#include "tickdesk/shell/FolderRemover.h"
#include "tickdesk/shell/MenuXP.h"
#include "tickdesk/shell/TitleButton.h"
#include "tickdesk/shell/TitleButtonStrip.h"
#include "tickdesk/shell/Tickdesk.h"
#include "shared/skin/DropColorPalette.h"
#include "tickdesk/settings/DlgColorSetting.h"
#include "tickdesk/settings/SettingsServices.h"
#include "tickdesk/settings/SystemSetProSheet.h"
#include "tickdesk/shell/TipOfTheDayDlg.h"

namespace {

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

// Gives an empty string when the key does not open and also when the value is missing: the buffer
// starts zeroed and the query's result is not looked at. A caller that compares the text sees both
// cases as a mismatch.
std::string ReadMachineValue(const char* key, const char* name)
{
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return {};
    char value[MAX_PATH] = "";
    DWORD size = sizeof(value);
    ::RegQueryValueExA(hKey, name, NULL, NULL, reinterpret_cast<BYTE*>(value), &size);
    ::RegCloseKey(hKey);
    return value;
}

std::string ReadUserValue(const char* key, const char* name)
{
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return {};
    char value[MAX_PATH] = "";
    // One byte is held back, so a string stored without its terminator still ends inside the
    // zero-filled buffer.
    DWORD size = sizeof(value) - 1;
    ::RegQueryValueExA(hKey, name, NULL, NULL, reinterpret_cast<BYTE*>(value), &size);
    ::RegCloseKey(hKey);
    return value;
}

// One start of the application with [system] "除权设置" preset (or absent).
class StartedApp {
public:
    // The constructor does the whole start, so the application is running once the object is
    // declared. A null exRights leaves the profile key absent, and a null tips leaves no tips
    // file. Everything the start is to read has to be on disk before InitInstance, which is why
    // the files are written first.
    explicit StartedApp(const char* exRights, const char* tips = nullptr,
                        const std::vector<std::pair<const char*, std::string>>& settingFiles = {})
    {
        folder = MakeProgramFolder("startup");
        // Comes before the GetFolderPath calls, whose results are meant to lie in this start's own
        // folder.
        SetModuleFolder(folder.c_str());
        for (const auto& [name, bytes] : settingFiles)
            WriteBytes(std::string(GetFolderPath(kFolderSetting)) + name, bytes);
        if (tips != nullptr)
            WriteBytes(std::string(GetFolderPath(kFolderSetting)) + "tips.txt", tips);
        // The closing flag outlives a single application object, so it is cleared here before the
        // start and again in the destructor.
        SetProgramClosing(false);
        // The same path that the application takes as its profile; a preset written elsewhere
        // would not be read by the start.
        profile = std::string(GetFolderPath(kFolderSetting)) + "Peltomark.ini";
        if (exRights != nullptr)
            ::WritePrivateProfileStringA("system", "除权设置", exRights, profile.c_str());
        app = new CTickdeskApp;
        app->SetCurrentHandles(AfxGetModuleInstance());
        // The result is kept instead of asserted, because gtest's fatal assertions cannot be used
        // in a constructor. A test asserts on started before it touches the windows.
        started = app->InitInstance();
    }
    // Close needs the living application, so it runs first; a test that has already closed makes
    // it a no-op. The object is deleted only after its page templates are cleared, and the
    // process-wide folder and flag are reset last for the next start.
    ~StartedApp()
    {
        Close();
        ClearPageTemplates();
        delete app;
        SetModuleFolder("");
        SetProgramClosing(false);
    }
    // The object owns app through a raw pointer, so a copy would close and delete the same
    // application twice.
    StartedApp(const StartedApp&) = delete;
    StartedApp& operator=(const StartedApp&) = delete;

    // The program's normal close: the main window's close, then the application's exit.
    void Close()
    {
        // Lets a test close early and look at what the exit left behind; the destructor's second
        // call then neither closes nor exits again.
        if (closed)
            return;
        closed = true;
        // No question at close in the checks (the default asks).
        if (OptionItem* option = GetPublicData()->FindOptionByKey(26211))
            option->value = "0";
        // SendMessage returns only after the main window has handled the close, so ExitInstance
        // always follows it. The pointer is null when no main window exists, as after a start that
        // failed early, and then only the exit runs.
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        app->ExitInstance();
    }

    // Puts the three commands in a fresh pop-up, lets the main window update it as it would before
    // showing a menu, and reads the marks back. The answer is a command id only when exactly one
    // item is checked; no mark and several marks both give 0, so a test for one id also proves the
    // others are unchecked.
    UINT CheckedExRightsItem() const
    {
        HMENU hMenu = ::CreatePopupMenu();
        for (UINT id : {kCmdForwardAdjust, kCmdBackwardAdjust, kCmdNoAdjust})
            ::AppendMenuA(hMenu, MF_STRING, id, "x");
        app->m_pMainWnd->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
        UINT checked = 0;
        int count = 0;
        for (UINT id : {kCmdForwardAdjust, kCmdBackwardAdjust, kCmdNoAdjust}) {
            // GetMenuState answers -1 for an id that is not in the menu, which would look checked
            // here; the loop above has added all three, so that cannot happen.
            if (::GetMenuState(hMenu, id, MF_BYCOMMAND) & MF_CHECKED) {
                checked = id;
                ++count;
            }
        }
        ::DestroyMenu(hMenu);
        return count == 1 ? checked : 0;
    }

    std::string folder;
    // Kept as a member so that a test can still read the profile after Close.
    std::string profile;
    CTickdeskApp* app = nullptr;
    BOOL started = FALSE;
    bool closed = false;
};

}  // namespace

TEST(Startup, StepsRunInOrderAndLeaveTheirState)
{
    // The client key's parent exists where outside trading clients are installed.
    HKEY hParent = NULL;
    ASSERT_EQ(::RegCreateKeyA(HKEY_CURRENT_USER, "Software\\ZqInfo", &hParent), ERROR_SUCCESS);
    ::RegCloseKey(hParent);
    StartedApp s(nullptr);
    ASSERT_TRUE(s.started);
    // The list is compared whole, so a start step that is added, dropped or moved fails this test
    // until the list follows. The tip step is expected although this start was given no tips file:
    // the step is recorded whether or not there is a tip to show.
    const std::vector<CString> expected = {"gdi+",          "ole, sockets, rich edit", "other copy ended",
                                           "program folder", "profile",                 "skin",
                                           "display settings", "ex-rights",             "registry",
                                           "main frame",    "page templates",          "shell command",
                                           "shown",         "client registry",         "tip of the day",
                                           "auto screening"};
    EXPECT_EQ(s.app->GetStartSteps(), expected);

    EXPECT_EQ(CString(s.app->m_pszProfileName), GetFolderPath(kFolderSetting) + "Peltomark.ini");
    EXPECT_EQ(s.app->m_strUIStatePath, GetFolderPath(kFolderSetting) + "Pelto.UIstate");
    EXPECT_EQ(s.app->GetFileName(), GetFolderPath(kFolderSetting) + "Communication.ini");

    char self[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, self, MAX_PATH);
    // The tests run the application inside the test program, so the registered path is that of the
    // test executable, not of an installed one.
    EXPECT_EQ(ReadMachineValue("software\\Zquant\\ZqTickdesk\\FilePath", "FileFullPath"), self);

    CWnd* main = s.app->m_pMainWnd;
    ASSERT_NE(main, nullptr);
    char className[64] = "";
    ::GetClassNameA(main->m_hWnd, className, sizeof(className));
    EXPECT_STREQ(className, "CZqMainFrame");
    CString title;
    main->GetWindowText(title);
    EXPECT_EQ(title, CString("Peltomark"));
    EXPECT_TRUE(main->IsZoomed());

    // The shell command opened the report page.
    CZqChildFrame* page = GetActiveChildFrame();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nPageType, 26201);
    // The lookup by page type has to find the very frame that is active, not a second one of the
    // same type.
    EXPECT_EQ(FindPageFrame(26201, TRUE), page);

    std::string key = "Software\\ZqInfo\\NewHqClient\\";
    // The values may stand under either of two keys. An empty Name rules out the first, and
    // Handle, Name and Title are then all read from the one key that was picked.
    if (ReadUserValue(key.c_str(), "Name").empty())
        key = "Software\\ZqInfo\\HqClient";
    // The window handle is stored as decimal text. Windows keeps handles within 32 significant
    // bits, so the cast to int loses nothing in a 64-bit build.
    EXPECT_EQ(ReadUserValue(key.c_str(), "Handle"),
              std::to_string(static_cast<int>(reinterpret_cast<INT_PTR>(main->m_hWnd))));
    EXPECT_EQ(ReadUserValue(key.c_str(), "Name"), self);
    EXPECT_EQ(ReadUserValue(key.c_str(), "Title"), "Peltomark");
}

TEST(Startup, TheChosenColourTemplateIsInForceFromTheStart)
{
    // Both templates set colour item 4, to 0 in 经典 and to 8388608 in 蓝, and the style file picks
    // 蓝. A start that ignored the choice and took the first template would leave 0 and fail the
    // check below.
    StartedApp s(nullptr, nullptr,
                 {{"ColorTempl.cfg", "[经典]\r\n背景-4=1;4;-1;0;0\r\n[蓝]\r\n背景-4=1;4;-1;0;8388608\r\n"},
                  {"windowstyle.ini", "[页面风格]\r\n当前风格=Dark\r\n配色模板=蓝\r\n[Dark]\r\n风格ID=5\r\n"}});
    ASSERT_TRUE(s.started);
    EXPECT_EQ(GetPublicData()->FindColorItem(4)->color, 8388608u);
}

TEST(Startup, ExRightsSettingGivesOneOfThreeCheckMarks)
{
    // One row holds the value preset in the profile (null for an absent key), the one menu item
    // that must be checked, and the text the profile must hold after the exit. A stored 2 and an
    // absent key both mean no adjustment, and both come back as "0".
    struct Case {
        const char* stored;
        UINT checked;
        const char* written;
    } cases[] = {
        {"-1", kCmdForwardAdjust, "-1"}, {"1", kCmdBackwardAdjust, "1"}, {"2", kCmdNoAdjust, "0"},
        {nullptr, kCmdNoAdjust, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "missing");
        // Declared inside the loop, so each case's application is closed and deleted before the
        // next one starts in the same process.
        StartedApp s(c.stored);
        ASSERT_TRUE(s.started);
        EXPECT_EQ(s.CheckedExRightsItem(), c.checked);
        // An absent key counts as 0. For "-1" the expected values are the forward ones, for "1"
        // the backward ones.
        const ExRightsBits bits = ExRightsFromStored(c.stored != nullptr ? std::atoi(c.stored) : 0);
        // The mask leaves the other display flags out of the comparison, since they share the same
        // word.
        EXPECT_EQ(GetPublicData()->m_displayFlags[0] & (kOptionExRights | kOptionExRightsBackward), bits.optionBits);
        EXPECT_EQ(GetExRightsSourceFlags() & (kSourceForward | kSourceBackward), bits.sourceFlags);
        // The mode reaches the profile at the exit, so the application has to be closed before the
        // file is read.
        s.Close();
        // The default for a missing key is the empty string, which matches none of the expected
        // texts, so an exit that writes nothing fails as well.
        char value[16] = "";
        ::GetPrivateProfileStringA("system", "除权设置", "", value, sizeof(value), s.profile.c_str());
        EXPECT_STREQ(value, c.written) << "the exit writes the mode back";
    }
}

TEST(Startup, NormalCloseSavesPagesAndSparesTheDataStore)
{
    StartedApp s(nullptr);
    ASSERT_TRUE(s.started);
    const std::string data = std::string(GetModuleFolder()) + "data\\";
    ::CreateDirectoryA(data.c_str(), nullptr);
    // Made after the start, so there is a file at stake when the close does its clearing up.
    Touch(data + "day.dat");
    s.Close();
    EXPECT_TRUE(Exists(std::string(GetFolderPath(kFolderSelfDir)) + "动态显示牌.qte")) << "the open page was saved";
    EXPECT_TRUE(Exists(data + "day.dat")) << "the data store's root (the default data folder) was emptied";
    EXPECT_TRUE(Exists(std::string(GetFolderPath(kFolderSetting)) + "Pelto.UIstate")) << "the docking layout";
    // Close ends the application but does not delete the object; that is left to the destructor,
    // so its members can still be read here.
    EXPECT_EQ(s.app->m_pMainWnd, nullptr);
}

TEST(FolderRemover, EmptiesAroundASparedRoot)
{
    const std::string top = MakeTempFolder("remover");
    const std::string data = top + "data\\";
    ::CreateDirectoryA(data.c_str(), nullptr);
    ::CreateDirectoryA((data + "cache").c_str(), nullptr);
    ::CreateDirectoryA((data + "store").c_str(), nullptr);
    ::CreateDirectoryA((data + "store\\SH").c_str(), nullptr);
    Touch(data + "temp.txt");
    Touch(data + "cache\\a.bin");
    Touch(data + "store\\SH\\600000.day");

    // The spared root lies inside the folder being emptied. Its siblings temp.txt and cache go,
    // while store, what is below it, and the data folder that holds it stay. One path ends in a
    // backslash and the other does not, and they still have to be matched.
    EXPECT_TRUE(DeleteFolderTreeSparing(data.c_str(), (data + "store").c_str()));
    EXPECT_FALSE(Exists(data + "temp.txt"));
    EXPECT_FALSE(Exists(data + "cache"));
    EXPECT_TRUE(Exists(data + "store\\SH\\600000.day"));

    EXPECT_TRUE(DeleteFolderTreeSparing(data.c_str(), data.c_str()));  // the root itself
    EXPECT_TRUE(Exists(data + "store\\SH\\600000.day"));

    // Without a spared root the folder itself is removed too, not just its contents.
    EXPECT_TRUE(DeleteFolderTree(data.c_str()));
    EXPECT_FALSE(Exists(data));
    EXPECT_TRUE(DeleteFolderTree(data.c_str()));   // gone: nothing to delete
    EXPECT_FALSE(DeleteFolderTree("C:"));          // too short
    ::RemoveDirectoryA(top.c_str());
}

TEST(ExRightsMode, BitsFollowTheStoredValue)
{
    // The option bits build on each other while the source flags are alternatives: -1 gives
    // kOptionExRights with kSourceForward, 1 adds kOptionExRightsBackward but swaps the source
    // flag to kSourceBackward, and 2 sets nothing.
    EXPECT_EQ(ExRightsFromStored(-1).optionBits, kOptionExRights);
    EXPECT_EQ(ExRightsFromStored(-1).sourceFlags, kSourceForward);
    EXPECT_EQ(ExRightsFromStored(1).optionBits, kOptionExRights | kOptionExRightsBackward);
    EXPECT_EQ(ExRightsFromStored(1).sourceFlags, kSourceBackward);
    EXPECT_EQ(ExRightsFromStored(2).optionBits, 0u);
    // Should both source flags be set, forward wins and -1 is stored.
    EXPECT_EQ(StoredFromExRights(kSourceForward | kSourceBackward), -1);
}

TEST(Startup, TheTipOfTheDayFollowsTheShownMainWindow)
{
    bool ownerShown = false;
    std::string tip;
    // Has to exist before StartedApp, because the tip opens during InitInstance, inside that
    // constructor. It is declared after the variables it captures, so they outlive it.
    ModalCloser closer("每日提示", [&](HWND h) {
        HWND owner = ::GetWindow(h, GW_OWNER);
        // Looked at while the dialog is up: an owner that is already visible and maximised proves
        // that the main window was shown before the tip.
        ownerShown = owner != nullptr && ::IsWindowVisible(owner) && ::IsZoomed(owner);
        char text[64] = "";
        ::GetDlgItemTextA(h, kTipText, text, sizeof text);
        // Copied now, as the dialog and its control are gone by the time the test checks the text.
        tip = text;
        ::PostMessageA(h, WM_COMMAND, IDOK, 0);
    });
    StartedApp s(nullptr, "先看走势\t提示\r\n");
    ASSERT_TRUE(s.started);
    EXPECT_TRUE(closer.Acted());
    EXPECT_TRUE(ownerShown);
    // The line in the tips file has a tab in it, and only the part before the tab is shown.
    EXPECT_EQ(tip, "先看走势");
}

namespace {

// The capture dialog: a caption-less dialog that holds the help window.
bool IsCaptureDialog(HWND hwnd)
{
    // #32770 is the system's class for all dialogs, so the class alone would match any of them;
    // the help control is what tells this one apart.
    char name[32] = "";
    ::GetClassNameA(hwnd, name, sizeof name);
    return std::string(name) == "#32770" && ::GetDlgItem(hwnd, kCatchHelpEdit) != NULL;
}

// Goes straight to the active page frame without passing the main menu. The result is -1 when no
// page is active.
LRESULT SendToActivePage(UINT command)
{
    CZqChildFrame* page = GetActiveChildFrame();
    return page != nullptr ? page->SendMessage(WM_COMMAND, command, 0) : -1;
}

// The item of the main menu as a click sends it: to the main window, which routes it on.
bool ChooseMainMenuItem(CWnd* pMain, UINT command)
{
    // The runtime class is checked before the cast, so a null pointer or a window of another class
    // ends in false.
    auto* frame = pMain != nullptr && pMain->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(pMain) : nullptr;
    HMENU menu = frame != nullptr ? frame->GetMenuBar().GetMenu() : NULL;
    // A lookup by command also searches the sub-menus and answers -1 when the item is nowhere. A
    // true result therefore means that the menu really offers the command, not just that some
    // window handles it.
    if (menu == NULL || ::GetMenuState(menu, command, MF_BYCOMMAND) == static_cast<UINT>(-1))
        return false;
    // Does not return until the command is handled. A command that runs a modal dialog blocks
    // here, so a caller must have its ModalCloser in place first.
    pMain->SendMessage(WM_COMMAND, command, 0);
    return true;
}

}  // namespace

TEST(StartedPageFrame, TipAndCaptureCommandsOpenTheirDialogs)
{
    StartedApp s(nullptr);
    ASSERT_TRUE(s.started);
    ASSERT_NE(GetActiveChildFrame(), nullptr);
    // Written only after the start, so the text can reach the box only if the command reads the
    // file when it is chosen.
    WriteBytes(std::string(GetFolderPath(kFolderSetting)) + "tips.txt", "先看大盘\r\n");
    std::string tip;
    {
        // Each closer lives in a block of its own, so it is gone before the next dialog opens.
        ModalCloser closer("每日提示", [&](HWND h) {
            char text[64] = "";
            ::GetDlgItemTextA(h, kTipText, text, sizeof text);
            tip = text;
            ::PostMessageA(h, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(ChooseMainMenuItem(s.app->m_pMainWnd, 30230)) << "每日提示 is in the main menu";
        EXPECT_TRUE(closer.Acted()) << "30230 shows the tip of the day";
    }
    EXPECT_EQ(tip, "先看大盘");

    RECT covered = {};
    {
        ModalCloser closer(IsCaptureDialog, [&](HWND h) {
            ::GetWindowRect(h, &covered);
            ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_TRUE(ChooseMainMenuItem(s.app->m_pMainWnd, 27191)) << "截图 is in the main menu";
        EXPECT_TRUE(closer.Acted()) << "27191 opens the capture dialog";
    }
    // SM_CXSCREEN is the width of the primary monitor; the rectangle was taken while the dialog
    // was still open.
    EXPECT_EQ(covered.right - covered.left, ::GetSystemMetrics(SM_CXSCREEN)) << "it covers the screen";
    {
        ModalCloser closer("系统设置", [&](HWND h) { ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0); });
        EXPECT_TRUE(ChooseMainMenuItem(s.app->m_pMainWnd, 30210)) << "系统设置 is in the main menu";
        EXPECT_TRUE(closer.Acted()) << "30210 opens the settings sheet";
    }
}

namespace {

using demo_road::PumpUntil;

// Stops at the first visible grid by returning FALSE and stores it through lParam. With no match
// the caller's handle stays as it was, so it must start as NULL.
BOOL CALLBACK FindGrid(HWND hWnd, LPARAM lParam)
{
    char name[64] = "";
    ::GetClassNameA(hWnd, name, sizeof name);
    if (std::string(name) == "VELGridCtrl" && ::IsWindowVisible(hWnd)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Reads the desktop, not the window's own device context, so it sees what is really displayed. A
// window lying over the point changes the answer, and the test needs a visible desktop.
COLORREF ScreenPixel(POINT at)
{
    HDC screen = ::GetDC(NULL);
    const COLORREF pixel = ::GetPixel(screen, at.x, at.y);
    ::ReleaseDC(NULL, screen);
    return pixel;
}

}  // namespace

TEST(StartedPageFrame, APaletteColourForTheBackgroundRepaintsTheReportAtOnce)
{
    StartedApp s(nullptr);
    ASSERT_TRUE(s.started);
    CZqChildFrame* page = GetActiveChildFrame();
    ASSERT_NE(page, nullptr);
    HWND grid = NULL;
    ::EnumChildWindows(page->m_hWnd, &FindGrid, reinterpret_cast<LPARAM>(&grid));
    ASSERT_NE(grid, static_cast<HWND>(NULL)) << "the report's grid";
    RECT gridRect;
    ::GetClientRect(grid, &gridRect);
    // A point of the grid's empty rows area, left of where the sheet is put.
    POINT probe = {gridRect.right / 5, gridRect.bottom / 2};
    ::ClientToScreen(grid, &probe);
    const COLORREF before = GetPublicData()->FindColorItem(4)->color;
    // Waits for the first painting to finish. Without this, a later change of the pixel could not
    // be put down to the new colour.
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(probe) == before; })) << "the probe shows the background";
    bool ran = false;
    COLORREF chosen = CLR_INVALID;
    // Takes the place of the sheet's modal run: the sheet is created modeless, driven step by
    // step, and the return value serves as the dialog's result. The checks are EXPECT with an
    // explicit return, because ASSERT cannot be used in a function that returns a value.
    SetSettingsSheetRunner([&](CSystemSetProSheet& sheet) -> INT_PTR {
        if (!sheet.Create(s.app->m_pMainWnd, WS_POPUP | WS_CAPTION | WS_VISIBLE))
            return -1;
        // Moved 120 pixels to the right of the probe, since a sheet lying over that point would
        // hide the grid from ScreenPixel.
        sheet.SetWindowPos(&CWnd::wndTop, probe.x + 120, 60, 0, 0, SWP_NOSIZE);
        auto* colours = dynamic_cast<CDlgColorSetting*>(sheet.GetActivePage());
        EXPECT_NE(colours, nullptr) << "系统设置 opens on 色彩设置";
        if (colours == nullptr)
            return IDCANCEL;
        ran = true;
        CSettingListBox& list = colours->GetList();
        EXPECT_NE(list.GetRecord(0), nullptr);
        if (list.GetRecord(0) == nullptr)
            return IDCANCEL;
        EXPECT_EQ(list.GetRecord(0)->ItemId(), 4) << "背景 is the first row";
        CRect row;
        list.GetItemRect(0, &row);
        POINT swatch = {row.left + 10, row.CenterPoint().y};
        ::ClientToScreen(list.m_hWnd, &swatch);
        ::SetCursorPos(swatch.x, swatch.y);
        // Setting the selection from code sends no selection notice, so the handler is called by
        // hand. The cursor has already been put on the row's colour swatch, 10 pixels in from its
        // left edge, as a click would leave it.
        list.SetCurSel(0);
        list.OnSelChange();
        HWND palette = ::FindWindowA(nullptr, "CFODropColorPaletteWnd");
        EXPECT_NE(palette, static_cast<HWND>(NULL));
        // The key presses count from the cell of the current colour, so the old background has to
        // be cell 40. Two steps right then lead through 41 to 42, and Return takes that cell.
        const int start = CFODropColorPaletteControl::TableColour(40) == before ? 40 : -1;
        EXPECT_EQ(start, 40) << "black is the first cell of the last row";
        for (UINT key : {VK_RIGHT, VK_RIGHT, VK_RETURN})
            ::SendMessageA(palette, WM_KEYDOWN, key, 0);
        chosen = CFODropColorPaletteControl::TableColour(42);
        // Checked in two stages, setting first and screen second, so a failure tells whether the
        // choice was not stored or the report was not repainted. Both pump messages, as no modal
        // loop is running to deliver the paint.
        EXPECT_TRUE(PumpUntil([&] { return GetPublicData()->FindColorItem(4)->color == chosen; }));
        EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(probe) == chosen; }))
            << "the report repainted: " << std::hex << ScreenPixel(probe) << " at " << std::dec << probe.x << ","
            << probe.y << " grid " << (::IsWindowVisible(grid) ? "visible" : "hidden") << " top "
            << ::WindowFromPoint(probe) << " grid " << grid;
        return IDOK;
    });
    EXPECT_TRUE(ChooseMainMenuItem(s.app->m_pMainWnd, 30210));
    // The runner refers to locals of this test, so it must not stay installed after it.
    SetSettingsSheetRunner(nullptr);
    // Stays false when the runner was never called or gave up before reaching the colour page.
    EXPECT_TRUE(ran);
    // The colour belongs to data shared across the process, so the old one is put back for the
    // tests that follow.
    GetPublicData()->FindColorItem(4)->color = before;
}

TEST(StartedPageFrame, FullScreenTellsUntilTheBoxIsTicked)
{
    StartedApp s(nullptr);
    ASSERT_TRUE(s.started);
    uint32_t& flags = GetPublicData()->m_displayFlags[0];
    // Chooses the full-screen command once, answers the box if it comes, and returns whether it
    // came. With tick set, the check box is marked before OK is posted.
    const auto toggle = [&](bool tick) {
        ModalCloser closer("提示", [tick](HWND h) {
            if (tick)
                ::SendMessageA(::GetDlgItem(h, kMbCheckId), BM_SETCHECK, BST_CHECKED, 0);
            ::PostMessageA(h, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(ChooseMainMenuItem(s.app->m_pMainWnd, 30206)) << "全屏显示 is in the main menu";
        return closer.Acted();
    };
    // The five switches go on, off, on, off, on, and bit 0x100 is set while full screen is on. The
    // box comes at the first and third switch; the third is answered with the tick, so the fifth
    // is silent.
    EXPECT_TRUE(toggle(false)) << "the first switch tells";
    EXPECT_NE(flags & 0x100u, 0u);
    EXPECT_FALSE(toggle(false)) << "switching back tells nothing";
    EXPECT_EQ(flags & 0x100u, 0u);
    EXPECT_TRUE(toggle(true)) << "an unticked answer is not remembered";
    EXPECT_FALSE(toggle(false));
    EXPECT_FALSE(toggle(false)) << "once ticked, full screen comes without the box";
    EXPECT_NE(flags & 0x100u, 0u);
    // The last switch left full screen on; this one turns it off before the application closes.
    SendToActivePage(30206);
}

TEST(StartedPageFrame, ThePageFrameDrawsItsMenusFlat)
{
    StartedApp s(nullptr);
    ASSERT_TRUE(s.started);
    CZqChildFrame* page = GetActiveChildFrame();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(IsMenuXPWindow(page->m_hWnd));
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenuA(popup, MF_STRING, 30206, "全屏显示(&F)");
    ::AppendMenuA(popup, MF_STRING, 30230, "每日提示(&T)");
    // The frame is sent what Windows sends before a pop-up opens, so the menu is converted without
    // having to be shown.
    page->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_TRUE(IsOwnerDrawMenu(popup)) << "the frame's pop-ups are taken over";
    MENUITEMINFOA info = {sizeof(info)};
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    ASSERT_TRUE(::GetMenuItemInfoA(popup, 0, TRUE, &info));
    EXPECT_NE(info.fType & MFT_OWNERDRAW, 0u);
    MEASUREITEMSTRUCT measure = {};
    measure.CtlType = ODT_MENU;
    measure.itemID = 30206;
    // An owner-drawn item is measured through its own item data, so the value read back from the
    // menu is passed on as Windows would do it.
    measure.itemData = info.dwItemData;
    EXPECT_EQ(page->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)), TRUE);
    EXPECT_GT(measure.itemHeight, 0u);
    // Windows cannot match mnemonics in owner-drawn items by itself and asks the window. The
    // lower-case t has to find the &T of the second item, so the answer is position 1 with
    // MNC_EXECUTE.
    EXPECT_EQ(page->SendMessage(WM_MENUCHAR, MAKEWPARAM('t', MF_POPUP), reinterpret_cast<LPARAM>(popup)),
              MAKELRESULT(1, MNC_EXECUTE));
    ::DestroyMenu(popup);
}

TEST(StartedPageFrame, TitleButton505OpensThePagesStockItems)
{
    // Collects the addresses instead of opening them. It is declared before the application, so it
    // is still there when that one closes.
    struct Recorder : UserStockMenuHost {
        std::vector<std::string> opened;
        void OpenInfoAddress(LPCSTR lpszAddress) override { opened.emplace_back(lpszAddress); }
    } recorder;
    StartedApp s(nullptr);
    ASSERT_TRUE(s.started);
    RegisterMarketInfo(BuildMarket(0x1100, 20240102, {{"沪A", 0x1101, 100, 2, {{"600000", "浦发", "PF", 1000}}}}));
    // The two items are bound to different commands, 30129 and 30128. Button 505 must open only
    // the first, so one recorded address is expected.
    WriteBytes(std::string(GetFolderPath(kFolderSetting)) + "STockMenu.ini",
               "[新增菜单]\r\nb=新闻,30129,https://n.example/x\r\nc=资料,30128,https://f.example/y\r\n");
    UserStockMenuHost* previous = SetUserStockMenuHost(&recorder);
    CZqChildFrame* frame = GetActiveChildFrame();
    ASSERT_NE(frame, nullptr);
    CViewCutPage* page = frame->GetActiveCutPage();
    ASSERT_NE(page, nullptr);
    // The page's request is copied, given the stock and set back, so its other fields keep their
    // values. The CZqView:: qualification bypasses any override in the page's class.
    ChartOpenRequest request = *static_cast<CZqView*>(page)->CZqView::GetOpenRequest();
    request.stock.type = 0x1101;
    request.stock.SetCode("600000");
    page->CZqView::SetOpenRequest(request);
    TitleButton button;
    button.m_nId = 505;
    button.OnClick(s.app->m_pMainWnd, CPoint(1, 1), nullptr);
    EXPECT_EQ(recorder.opened, std::vector<std::string>{"https://n.example/x/600000.html?;urlnotbar"})
        << "the page's code goes to the items bound to 30129";
    // The recorder is a local object, so the former host is put back before the test ends.
    SetUserStockMenuHost(previous);
    FreeAllMarkets();
}
