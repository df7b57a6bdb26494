// The big-order window: one window with its list, the class range it accepts, refuses and
// stores in the application profile, and the range read back from a hand-edited profile.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <string>
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/reports/GridMassData.h"
#include "tickdesk/settings/DlgMassData.h"

namespace {

// The texts of the "错误" boxes the window showed, each answered with OK.
std::vector<std::string> g_errors;

// Runs from the modal box's own message loop, since the test itself is blocked inside SendMessage
// while a box is open. OK is posted, not sent, so the callback returns before the box closes.
// Timer messages come only when nothing else is queued, so the posted OK is handled before the
// next tick and a box is recorded once.
void CALLBACK AnswerErrors(HWND, UINT, UINT_PTR, DWORD)
{
    // #32770 is the system's dialog class. A box not yet visible is left for a later tick.
    HWND box = ::FindWindowA("#32770", "错误");
    if (box == NULL || !::IsWindowVisible(box))
        return;
    char text[256] = "";
    ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    g_errors.emplace_back(text);
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
}

class DlgMassDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder comes first because the profile is placed inside it. The application's old
        // profile name is released with free, so its replacement comes from _strdup to stay on the
        // same heap.
        SetModuleFolder(folder.Path().c_str());
        app = new CWinApp("MassDataTest");
        app->SetCurrentHandles(AfxGetModuleInstance());
        std::free(const_cast<LPSTR>(app->m_pszProfileName));
        profile = folder.Path() + "Pelto.UIstate";
        app->m_pszProfileName = ::_strdup(profile.c_str());
        BuildColumnDictionary();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
        g_errors.clear();
        // A timer without a window gets its id from the system, and that id must be kept for
        // KillTimer.
        timer = ::SetTimer(NULL, 0, 20, &AnswerErrors);
    }
    void TearDown() override
    {
        ::KillTimer(NULL, timer);
        // A test may already have closed the window, and then there is nothing to find. Otherwise
        // it goes before its owner, the column dictionary and the application object.
        if (CDlgMassData* window = FindMassDataWindow())
            window->DestroyWindow();
        owner.DestroyWindow();
        DestroyColumnDictionary();
        delete app;
        SetModuleFolder("");
    }
    // A missing key or file gives -1, which no accepted range contains.
    int Stored(const char* key) { return static_cast<int>(::GetPrivateProfileIntA("UserData", key, -1, profile.c_str())); }
    void Apply(CDlgMassData* window, const char* lower, const char* upper)
    {
        ::SetDlgItemTextA(window->GetSafeHwnd(), kMassDataLower, lower);
        ::SetDlgItemTextA(window->GetSafeHwnd(), kMassDataUpper, upper);
        // SendMessage returns only after the click is handled and any error box answered, so
        // g_errors is complete when Apply returns.
        window->SendMessage(WM_COMMAND, MAKEWPARAM(kMassDataApply, BN_CLICKED), 0);
    }
    static std::string Text(CWnd* window, UINT id)
    {
        char text[32] = "";
        ::GetDlgItemTextA(window->GetSafeHwnd(), static_cast<int>(id), text, sizeof text);
        return text;
    }

    MarketTempFolder folder;
    std::string profile;
    CWinApp* app = nullptr;
    CWnd owner;
    UINT_PTR timer = 0;
};

}  // namespace

TEST(MassClassRange, TheBoundsItAccepts)
{
    // Result 0 accepts, 1 means a bound outside 4 to 30000, and 2 means an upper bound not above
    // the lower. Both limits are themselves allowed: 4-30000 gives 0, while 3-8 and 4-30001 give
    // 1.
    const struct {
        int lower, upper, result;
    } cases[] = {{4, 8, 0}, {4, 30000, 0}, {3, 8, 1}, {4, 30001, 1}, {10, 10, 2}, {20, 10, 2}, {-5, 3, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CheckMassClassRange(c.lower, c.upper), c.result) << c.lower << "-" << c.upper;
}

TEST_F(DlgMassDataTest, OneWindowWithItsListAndTheDefaultRange)
{
    CWnd* first = OpenMassDataWindow(&owner, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(OpenMassDataWindow(&owner, nullptr), first) << "shown again, not made again";
    CDlgMassData* window = FindMassDataWindow();
    ASSERT_EQ(window, first);
    char title[32] = "";
    ::GetWindowTextA(window->GetSafeHwnd(), title, sizeof title);
    EXPECT_STREQ(title, "大单");
    EXPECT_TRUE(window->IsWindowVisible());
    ASSERT_NE(window->GetGrid(), nullptr);
    HWND grid = ::GetDlgItem(window->GetSafeHwnd(), kMassDataGrid);
    ASSERT_EQ(grid, window->GetGrid()->GetSafeHwnd());
    EXPECT_TRUE(::IsWindowVisible(grid));
    EXPECT_NE(::GetWindowLongA(grid, GWL_STYLE) & WS_BORDER, 0);
    RECT gridRect{}, editRect{};
    ::GetWindowRect(grid, &gridRect);
    ::GetWindowRect(::GetDlgItem(window->GetSafeHwnd(), kMassDataLower), &editRect);
    EXPECT_EQ(gridRect.bottom, editRect.top - 24) << "the list ends 24 pixels above the range";
    EXPECT_EQ(window->GetGrid()->GetShownColumns().size(), 5u);
    EXPECT_EQ(Text(window, kMassDataLower), "4");
    EXPECT_EQ(Text(window, kMassDataUpper), "8");

    // The window ends during this call, so the pointer is not used again and the check asks
    // FindMassDataWindow instead.
    window->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(FindMassDataWindow(), nullptr) << "关闭 ends the window and clears its slot";
}

// Accepted ranges reach the list and the profile; refused ones say why and come back.
TEST_F(DlgMassDataTest, TheRangeIsAcceptedOrRefusedWithItsReason)
{
    ASSERT_NE(OpenMassDataWindow(&owner, nullptr), nullptr);
    CDlgMassData* window = FindMassDataWindow();
    CGridMassData* grid = window->GetGrid();

    // The widest range differs from the default 4-8, so it counts as a change. It is also the
    // state each refusal below has to restore.
    Apply(window, "4", "30000");
    EXPECT_TRUE(g_errors.empty());
    EXPECT_EQ(grid->GetClassBegin(), 4);
    EXPECT_EQ(grid->GetClassEnd(), 30000);
    EXPECT_EQ(Stored("MassClassBegin"), 4);
    EXPECT_EQ(Stored("MassClassEnd"), 30000);

    const struct {
        const char *lower, *upper, *reason;
    } refused[] = {
        {"3", "8", "您设置的区间不是有效区间，有效区间为：〔4 - 30000 百手〕"},
        {"10", "10", "您设置的区间不是有效区间，右区间必须大于左区间！"},
        {"5", "30001", "您设置的区间不是有效区间，有效区间为：〔4 - 30000 百手〕"},
    };
    for (const auto& r : refused) {
        // Boxes add up in g_errors, so it is emptied for each row to tie one message to one
        // refusal.
        g_errors.clear();
        Apply(window, r.lower, r.upper);
        ASSERT_EQ(g_errors.size(), 1u) << r.lower << "-" << r.upper;
        EXPECT_EQ(g_errors[0], r.reason);
        EXPECT_EQ(Text(window, kMassDataLower), "4") << "the list's range put back";
        EXPECT_EQ(Text(window, kMassDataUpper), "30000");
        EXPECT_EQ(grid->GetClassBegin(), 4);
        EXPECT_EQ(Stored("MassClassEnd"), 30000);
    }

    // The unchanged range does nothing: no message, no profile write.
    ASSERT_TRUE(::DeleteFileA(profile.c_str()));
    // The last refused row left its message behind. With the profile deleted as well, any write
    // would create the file again and show up below.
    g_errors.clear();
    Apply(window, "4", "30000");
    EXPECT_TRUE(g_errors.empty());
    EXPECT_EQ(::GetFileAttributesA(profile.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing written";
}

// The list takes the profile's range only when the window would accept it.
TEST_F(DlgMassDataTest, AHandEditedRangeGivesTheDefaults)
{
    // 70000-80000 also guards against narrowing before the check: cut to 16 bits it would become
    // 4464-14464, which looks like a valid range. One bad bound is enough to lose both, as 4-40000
    // gives 4-8 and not 4 with a default upper bound.
    const struct {
        const char *begin, *end;
        int taken[2];
    } cases[] = {
        {"6", "12", {6, 12}}, {"70000", "80000", {4, 8}}, {"9", "9", {4, 8}}, {"2", "8", {4, 8}}, {"4", "40000", {4, 8}},
    };
    for (const auto& c : cases) {
        ::WritePrivateProfileStringA("UserData", "MassClassBegin", c.begin, profile.c_str());
        ::WritePrivateProfileStringA("UserData", "MassClassEnd", c.end, profile.c_str());
        // The list has no window here; the range is already there once it is constructed, so each
        // row needs a new object.
        CGridMassData grid;
        EXPECT_EQ(grid.GetClassBegin(), c.taken[0]) << c.begin << "-" << c.end;
        EXPECT_EQ(grid.GetClassEnd(), c.taken[1]) << c.begin << "-" << c.end;
    }
}
