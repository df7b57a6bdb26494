// The sheet messages of our own property sheet: choosing a page by index, handle and template
// id, a page refusing to be left, pages added and removed on a live sheet with the tab items
// kept in page order, and page pointers taken only from senders of this process.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PropertyPage.h"
#include "platform/classlib/PropertySheet.h"

namespace {

// Opens a modeless sheet with three pages for each test, drives it by window messages and direct
// calls, and compares the active index, the visible page window and the tab control. CTestPage
// counts how often it is asked to be left and can refuse. The fixture owns the pages and the
// sheet, so each test starts from a new sheet with page a at index 0.
class CTestPage : public CPropertyPage {
public:
    explicit CTestPage(UINT id) : CPropertyPage(id) {}
    // Counts before answering, so a refused attempt is counted too; FALSE keeps the sheet on this
    // page.
    BOOL OnKillActive() override
    {
        ++kills;
        return !refuse;
    }
    bool refuse = false;
    int kills = 0;
};

class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (CTestPage* page : {&a, &b, &c})
            sheet.AddPage(page);
        // A fatal failure here keeps the test body from running against a sheet without a window.
        ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE));
    }

    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> texts;
        HWND tab = sheet.GetTabControl();
        for (int i = 0; i < TabCtrl_GetItemCount(tab); ++i) {
            char text[64] = {};
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendMessageA(tab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
            texts.push_back(text);
        }
        return texts;
    }
    // A page without a window, such as one just removed, counts as not shown. IsWindowVisible also
    // looks at the parents, so the sheet itself has to be visible.
    bool Shown(CTestPage& page) const { return page.m_hWnd && ::IsWindowVisible(page.m_hWnd); }

    // Declared before the sheet, so the sheet is destroyed first, while its pages still exist.
    CTestPage a{29520}, b{29521}, c{29522};
    CPropertySheet sheet{"页"};
};

TEST_F(PropertySheetTest, ChoosesByIndexHandleAndTemplateId)
{
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_TRUE(::SendMessageA(sheet.m_hWnd, PSM_SETCURSEL, 2, 0));
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_TRUE(Shown(c));
    EXPECT_FALSE(Shown(a));
    EXPECT_EQ(a.kills, 1) << "the page left was asked";
    // The page in lParam wins over the index in wParam: index 0 is passed, yet b at index 1 is
    // chosen.
    EXPECT_TRUE(::SendMessageA(sheet.m_hWnd, PSM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&b)));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(::SendMessageA(sheet.m_hWnd, PSM_SETCURSELID, 0, 29520));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(TabCtrl_GetCurSel(sheet.GetTabControl()), 0);
    // Neither an unknown handle nor an unknown id changes the page.
    CTestPage stranger(29521);
    // The stranger shares b's template id and index 1 is valid, but a page is matched by its
    // object and there is no fallback to the index.
    EXPECT_FALSE(::SendMessageA(sheet.m_hWnd, PSM_SETCURSEL, 1, reinterpret_cast<LPARAM>(&stranger)));
    EXPECT_FALSE(::SendMessageA(sheet.m_hWnd, PSM_SETCURSELID, 0, 29599));
    // Three pages have the indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_FALSE(::SendMessageA(sheet.m_hWnd, PSM_SETCURSEL, 3, 0));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
}

TEST_F(PropertySheetTest, APageThatRefusesStaysShown)
{
    a.refuse = true;
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_TRUE(Shown(a));
    EXPECT_FALSE(Shown(b));
    a.refuse = false;
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_TRUE(Shown(b));
    EXPECT_FALSE(Shown(a));
}

TEST_F(PropertySheetTest, AddedAndRemovedPagesKeepTheTabsInPageOrder)
{
    EXPECT_TRUE(sheet.SetActivePage(1));
    sheet.RemovePage(&b);  // the shown one: the next is shown first
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"甲页", "丙页"}));
    EXPECT_EQ(sheet.GetActivePage(), &c);
    EXPECT_TRUE(Shown(c));
    EXPECT_EQ(b.m_hWnd, nullptr);
    // Added at the end, not at its old place: the order becomes a, c, b.
    sheet.AddPage(&b);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"甲页", "丙页", "乙页"}));
    EXPECT_EQ(sheet.GetPageIndex(&b), 2);
    EXPECT_FALSE(Shown(b));
    RECT rb = {}, rc = {};
    ::GetWindowRect(b.m_hWnd, &rb);
    ::GetWindowRect(c.m_hWnd, &rc);
    EXPECT_TRUE(::EqualRect(&rb, &rc)) << "an added page takes the place of the others";
    EXPECT_TRUE(sheet.SetActivePage(2));
    EXPECT_EQ(TabCtrl_GetCurSel(sheet.GetTabControl()), 2);
    // Removing a page before the active one moves the index from 2 to 1 while b stays the active
    // page.
    sheet.RemovePage(0);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"丙页", "乙页"}));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(TabCtrl_GetCurSel(sheet.GetTabControl()), 1);
}

TEST_F(PropertySheetTest, PagePointersComeOnlyFromThisProcess)
{
    CTestPage extra(29521);
    // A plain send is what another process could do: the pointer is not taken.
    EXPECT_FALSE(::SendMessageA(sheet.m_hWnd, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(&extra)));
    EXPECT_EQ(sheet.GetPageCount(), 3);
    EXPECT_EQ(extra.m_hWnd, nullptr);
    MSG msg = {sheet.m_hWnd, WM_KEYDOWN, VK_TAB, 0};
    EXPECT_FALSE(::SendMessageA(sheet.m_hWnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&msg)));
    // The same message and pointer as the refused send, now accepted because of the way it is
    // sent.
    EXPECT_TRUE(AfxSendInProcess(sheet.m_hWnd, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(&extra)));
    EXPECT_EQ(sheet.GetPageCount(), 4);
    EXPECT_NE(extra.m_hWnd, nullptr);
    // The page is a local and dies before the fixture's sheet, so the sheet has to let go of it
    // here.
    sheet.RemovePage(&extra);
}

}  // namespace
