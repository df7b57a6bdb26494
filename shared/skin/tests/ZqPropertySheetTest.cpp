// The skinned property sheet as a real window: its pages and tabs, leaving a page that does
// not validate, OK moving every page's values, the caption strip and its pictures, the close
// zone, the help key and a modeless sheet without its button row.
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/WindowDC.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/VelPropertyPage.h"
#include "shared/skin/VelShadeButton.h"
#include "shared/skin/ZqDataTip.h"
#include "shared/skin/ZqPropertySheetBase.h"
#include "../../../platform/classlib/tests/PumpUntil.h"

namespace {

constexpr UINT IDD_GENERAL = 29611;
constexpr UINT IDD_COLOURS = 29612;
constexpr int IDC_GRID = 1011;
constexpr int IDC_DEFAULTS = 1012;
constexpr int IDC_COLOURED = 1021;

constexpr COLORREF kStrip = RGB(36, 62, 104);
constexpr COLORREF kClose = RGB(150, 52, 46);
constexpr COLORREF kCloseHot = RGB(214, 72, 60);
constexpr COLORREF kMinimise = RGB(58, 86, 128);

class CCheckPage : public CVelPropertyPage {
public:
    CCheckPage(UINT nID, int nIDCheck) : CVelPropertyPage(nID, 0), m_nIDCheck(nIDCheck) {}
    int value = 0;
    bool refuse = false;
    int okCount = 0;
    int cancelCount = 0;
    void OnOK() override
    {
        ++okCount;
        CVelPropertyPage::OnOK();
    }
    void OnCancel() override { ++cancelCount; }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Check(pDX, m_nIDCheck, value);
        if (pDX->m_bSaveAndValidate && refuse)
            pDX->Fail();
    }

private:
    int m_nIDCheck;
};

// A sheet of two pages with a minimise but no maximise box, shown modeless.
struct SheetFixture {
    CCheckPage general{IDD_GENERAL, IDC_GRID};
    CCheckPage colours{IDD_COLOURS, IDC_COLOURED};
    CZqPropertySheetBase sheet{"设置"};

    bool Show()
    {
        sheet.AddPage(&general);
        sheet.AddPage(&colours);
        if (!sheet.Create(NULL, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE))
            return false;
        sheet.SetWindowPos(&CWnd::wndTopMost, 400, 300, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        sheet.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        sheet.PaintCaption(1);
        return true;
    }
    // Clicks a tab as a person would.
    void ClickTab(int nTab)
    {
        HWND hTab = sheet.GetTabControl();
        RECT rc = {};
        ::SendMessageA(hTab, TCM_GETITEMRECT, nTab, reinterpret_cast<LPARAM>(&rc));
        const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        ::SendMessageA(hTab, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(hTab, WM_LBUTTONUP, 0, at);
        PumpPending();
    }
    ~SheetFixture()
    {
        if (sheet.m_hWnd != NULL)
            sheet.DestroyWindow();
    }
};

// A copy of the whole window in a memory DC.
COLORREF WindowPixel(CWnd& wnd, int x, int y)
{
    CRect rc;
    wnd.GetWindowRect(&rc);
    CWindowDC dc(&wnd);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
    CBitmap* pOld = mem.SelectObject(&bitmap);
    mem.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
    const COLORREF c = mem.GetPixel(x, y);
    mem.SelectObject(pOld);
    return c;
}

TEST(ZqPropertySheetTest, ShowsItsPagesAndSwitchesThemByTab)
{
    SheetFixture f;
    ASSERT_TRUE(f.Show());
    HWND hTab = f.sheet.GetTabControl();
    ASSERT_NE(hTab, nullptr);
    EXPECT_EQ(::SendMessageA(hTab, TCM_GETITEMCOUNT, 0, 0), 2);
    char text[64] = {};
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(hTab, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "颜色");
    // Pages are children of the sheet whatever their template says, the first one shown.
    EXPECT_EQ(::GetParent(f.colours.m_hWnd), f.sheet.m_hWnd);
    EXPECT_NE(f.colours.GetStyle() & WS_CHILD, 0u);
    EXPECT_TRUE(f.general.IsWindowVisible());
    EXPECT_FALSE(f.colours.IsWindowVisible());
    f.ClickTab(1);
    EXPECT_EQ(f.sheet.GetActiveIndex(), 1);
    EXPECT_EQ(f.sheet.GetActivePage(), &f.colours);
    EXPECT_FALSE(f.general.IsWindowVisible());
    EXPECT_TRUE(f.colours.IsWindowVisible());
    // A page whose values do not validate keeps its tab.
    f.colours.refuse = true;
    f.ClickTab(0);
    EXPECT_EQ(f.sheet.GetActiveIndex(), 1);
    EXPECT_EQ(::SendMessageA(hTab, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(f.colours.IsWindowVisible());
    f.colours.refuse = false;
    f.ClickTab(0);
    EXPECT_EQ(f.sheet.GetActiveIndex(), 0);
    EXPECT_TRUE(f.general.IsWindowVisible());
}

TEST(ZqPropertySheetTest, OkMovesEveryPagesValues)
{
    SheetFixture f;
    ASSERT_TRUE(f.Show());
    f.general.CheckDlgButton(IDC_GRID, BST_CHECKED);
    f.colours.CheckDlgButton(IDC_COLOURED, BST_CHECKED);
    // A page that refuses keeps the sheet open and becomes the shown one.
    f.colours.refuse = true;
    f.sheet.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(f.sheet.GetActiveIndex(), 1);
    EXPECT_EQ(f.general.okCount, 0);
    EXPECT_TRUE(f.sheet.IsWindowVisible());
    f.colours.refuse = false;
    f.sheet.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(f.general.value, 1);
    EXPECT_EQ(f.colours.value, 1);
    EXPECT_EQ(f.general.okCount, 1);
    EXPECT_EQ(f.colours.okCount, 1);
}

// What a timer does once a modal loop runs.
// Answers false while what it looks for is not there yet; the timer then fires again.
std::function<bool()> s_step;

void CALLBACK RunStep(HWND, UINT, UINT_PTR id, DWORD)
{
    if (!s_step || s_step())
        ::KillTimer(NULL, id);
}

TEST(ZqPropertySheetTest, ModalSheetRunsAndOkEndsIt)
{
    CCheckPage general{IDD_GENERAL, IDC_GRID};
    CCheckPage colours{IDD_COLOURS, IDC_COLOURED};
    CZqPropertySheetBase sheet("设置");
    sheet.AddPage(&general);
    sheet.AddPage(&colours);
    sheet.SetActivePage(1);
    bool shownPage = false, okVisible = false;
    // Once the loop runs: look at the sheet, tick a box and press OK.
    s_step = [&] {
        // Under load the timer may fire before the modal loop has shown the sheet.
        if (!sheet.IsWindowVisible())
            return false;
        shownPage = sheet.GetActiveIndex() == 1 && colours.IsWindowVisible();
        okVisible = ::IsWindowVisible(::GetDlgItem(sheet.m_hWnd, IDOK)) != FALSE;
        colours.CheckDlgButton(IDC_COLOURED, BST_CHECKED);
        ::SendMessageA(::GetDlgItem(sheet.m_hWnd, IDOK), BM_CLICK, 0, 0);
        return true;
    };
    ::SetTimer(NULL, 0, 300, RunStep);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(shownPage);
    EXPECT_TRUE(okVisible);
    EXPECT_EQ(colours.value, 1);
    EXPECT_EQ(general.okCount, 1);
    s_step = nullptr;
}

TEST(ZqPropertySheetTest, StripShowsCloseAndMinimiseButNoMaximise)
{
    SheetFixture f;
    ASSERT_TRUE(f.Show());
    EXPECT_TRUE(f.sheet.HasMinBox());
    EXPECT_FALSE(f.sheet.HasMaxBox());
    // Only the caption bit goes; the box bits stay.
    EXPECT_EQ(f.sheet.GetStyle() & WS_CAPTION, 0u);
    EXPECT_NE(f.sheet.GetStyle() & WS_MINIMIZEBOX, 0u);
    EXPECT_NE(f.sheet.GetExStyle() & WS_EX_CONTEXTHELP, 0u);
    CRect rc;
    f.sheet.GetWindowRect(&rc);
    const int w = rc.Width();
    EXPECT_EQ(WindowPixel(f.sheet, w - 32 + 4, 15), kClose);
    EXPECT_EQ(WindowPixel(f.sheet, w - 96 + 4, 15), kMinimise);
    EXPECT_EQ(WindowPixel(f.sheet, w - 64 + 4, 15), kStrip);
    // The strip is 60 high above the client area.
    CRect rcClient;
    f.sheet.GetClientRect(&rcClient);
    f.sheet.ClientToScreen(&rcClient);
    EXPECT_EQ(rcClient.top - rc.top, 60 - ::GetSystemMetrics(SM_CYCAPTION));
    // The maximise zone never lights up.
    EXPECT_NE(f.sheet.HitTestCaption(CPoint(rc.right - 40 + ::GetSystemMetrics(SM_CYDLGFRAME), rc.top + 12)), 0);
    EXPECT_EQ(WindowPixel(f.sheet, w - 64 + 4, 15), kStrip);
    // Its push buttons and those of its pages are shaded.
    EXPECT_NE(dynamic_cast<CVelShadeButton*>(f.general.GetSkinner().Lookup(::GetDlgItem(f.general.m_hWnd, IDC_DEFAULTS))),
              nullptr);
}

TEST(ZqPropertySheetTest, CloseZoneAnswersCaptionAndAClickCloses)
{
    SheetFixture f;
    ASSERT_TRUE(f.Show());
    CRect rc;
    f.sheet.GetWindowRect(&rc);
    const int frame = ::GetSystemMetrics(SM_CYDLGFRAME);
    const CPoint close(rc.right - 24 + frame, rc.top + frame + 10);
    EXPECT_EQ(f.sheet.HitTestCaption(close), HTCAPTION);
    EXPECT_EQ(WindowPixel(f.sheet, rc.Width() - 32 + 4, 15), kCloseHot);
    // A client hit code here: a caption one would start the system's move loop.
    f.sheet.SendMessage(WM_NCLBUTTONDOWN, HTCLIENT, MAKELPARAM(close.x, close.y));
    EXPECT_TRUE(PumpUntil([&] { return f.general.cancelCount == 1; }, 3000));
    EXPECT_FALSE(f.sheet.IsWindowVisible());
}

TEST(ZqPropertySheetTest, HelpShowsTheTextOfTheSheetAndItsPage)
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    char folder[MAX_PATH];
    std::snprintf(folder, sizeof(folder), "%ssheethelp%lu\\", temp, ::GetCurrentProcessId());
    ::CreateDirectoryA(folder, NULL);
    const CString oldFolder = GetModuleFolder();
    SetModuleFolder(folder);
    ::CreateDirectoryA(GetFolderPath(kFolderSetting), NULL);
    const CString helpFile = GetFolderPath(kFolderSetting) + "HelpID.cfg";
    {
        FILE* file = std::fopen(helpFile, "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("[设置-颜色]\r\n颜色页的帮助\r\n", file);
        std::fclose(file);
    }
    {
        SheetFixture f;
        ASSERT_TRUE(f.Show());
        f.ClickTab(1);
        EXPECT_STREQ(f.sheet.GetHelpKey(), "[设置-颜色]");
        CRect rc;
        f.sheet.GetWindowRect(&rc);
        f.sheet.SendMessage(WM_NCLBUTTONDOWN, HTCLIENT, MAKELPARAM(rc.right - 66, rc.top + 100));
        CZqDataTip* pTip = GetDataTip();
        ASSERT_NE(pTip, nullptr);
        EXPECT_TRUE(pTip->IsWindowVisible());
        EXPECT_TRUE(pTip->IsPinned());
        EXPECT_STREQ(pTip->GetTitle(), "[设置-颜色]");
        EXPECT_EQ(pTip->GetText().Find("颜色页的帮助"), 0);
        EXPECT_STREQ(pTip->GetText(), LoadContextHelpText(helpFile, "[设置-颜色]"));
        ShowDataTip(0, 0, "", "", 0, nullptr, TRUE);
    }
    SetModuleFolder(oldFolder);
    ::DeleteFileA(helpFile);
    ::RemoveDirectoryA(GetFolderPath(kFolderSetting));
}

TEST(ZqPropertySheetTest, ModelessSheetHasNoButtonRow)
{
    SheetFixture f;
    ASSERT_TRUE(f.Show());
    for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) {
        HWND hButton = ::GetDlgItem(f.sheet.m_hWnd, id);
        ASSERT_NE(hButton, nullptr) << id;
        EXPECT_FALSE(::IsWindowVisible(hButton)) << id;
        EXPECT_FALSE(::IsWindowEnabled(hButton)) << id;
    }
    // The client area ends just below the tab control.
    CRect rcTab, rcClient;
    ::GetWindowRect(f.sheet.GetTabControl(), &rcTab);
    f.sheet.ScreenToClient(&rcTab);
    f.sheet.GetClientRect(&rcClient);
    EXPECT_LT(rcClient.bottom - rcTab.bottom, 20);
}

}  // namespace
