// The wizard bases over templates of the test's own resources: buttons, moves, refusals, execute, cancel.
#include <gtest/gtest.h>
#include <windows.h>
#include "formulaui/manager/WizardSheetBase.h"

namespace {

enum { kSheet = 30010, kPlaceholder = 30019 };

struct PageLog { int applied = 0; int cancelAsked = 0; int destroyed = 0; };

class TestPage : public CWizardPageBase {
public:
    TestPage(UINT id, PageLog* log) : CWizardPageBase(id, nullptr), log_(log) {}
    BOOL OnKillActive(int) override { return allowLeave; }
    BOOL OnApply() override { ++log_->applied; return TRUE; }
    BOOL OnQueryCancel() override { ++log_->cancelAsked; return allowCancel; }
    void OnPageDestroy() override { ++log_->destroyed; }
    BOOL allowLeave = TRUE;
    BOOL allowCancel = TRUE;
private:
    PageLog* log_;
};

class TestSheet : public CWizardSheetBase {
public:
    TestSheet(int pages, PageLog* log) : CWizardSheetBase(kSheet, nullptr) {
        SetPlaceholderId(kPlaceholder);
        for (int i = 0; i < pages; ++i) AddPage(new TestPage(30011 + i, log), 30011 + i);
    }
    BOOL OnInitDialog() override {
        const BOOL result = CWizardSheetBase::OnInitDialog();
        if (clickOnInit != 0) PostMessage(WM_COMMAND, MAKEWPARAM(clickOnInit, BN_CLICKED), 0);
        return result;
    }
    TestPage* Page(int i) { return static_cast<TestPage*>(GetPage(i)); }
    bool Enabled(int id) { return ::IsWindowEnabled(::GetDlgItem(m_hWnd, id)) != FALSE; }
    void Click(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    int clickOnInit = 0;
};

struct Buttons { bool back, next, execute; };

void ExpectButtons(TestSheet& sheet, Buttons b, const char* where) {
    EXPECT_EQ(sheet.Enabled(CWizardSheetBase::kBackId), b.back) << where;
    EXPECT_EQ(sheet.Enabled(CWizardSheetBase::kNextId), b.next) << where;
    EXPECT_EQ(sheet.Enabled(CWizardSheetBase::kExecuteId), b.execute) << where;
}

TEST(WizardBases, OnePageCanOnlyExecute) {
    PageLog log;
    TestSheet sheet(1, &log);
    ASSERT_TRUE(sheet.Create(kSheet, nullptr));
    ExpectButtons(sheet, {false, false, true}, "one page");
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    sheet.DestroyWindow();
    EXPECT_EQ(log.destroyed, 1);
}

TEST(WizardBases, ThreePagesMoveWithTheButtonsAndTakeThePlaceholder) {
    PageLog log;
    TestSheet sheet(3, &log);
    ASSERT_TRUE(sheet.Create(kSheet, nullptr));
    ExpectButtons(sheet, {false, true, false}, "first");
    EXPECT_EQ(sheet.Page(1)->m_hWnd, nullptr);  // made on first show
    sheet.Click(CWizardSheetBase::kNextId);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    ExpectButtons(sheet, {true, true, false}, "second");
    sheet.Click(CWizardSheetBase::kNextId);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    ExpectButtons(sheet, {true, false, true}, "last");
    EXPECT_FALSE(::IsWindowVisible(sheet.Page(1)->m_hWnd));

    CRect place, page;
    ::GetWindowRect(sheet.GetDlgItem(kPlaceholder)->m_hWnd, &place);
    ::GetWindowRect(sheet.Page(2)->m_hWnd, &page);
    EXPECT_EQ(page, place);

    sheet.Click(CWizardSheetBase::kBackId);
    sheet.Click(CWizardSheetBase::kBackId);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    ExpectButtons(sheet, {false, true, false}, "back at first");

    sheet.Page(0)->allowLeave = FALSE;
    sheet.Click(CWizardSheetBase::kNextId);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    sheet.ShowLastPage();
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    sheet.Page(0)->allowLeave = TRUE;
    sheet.ShowPageById(30013);
    EXPECT_EQ(sheet.GetActivePage(), sheet.Page(2));
    sheet.ShowPageById(30099);
    EXPECT_EQ(sheet.GetActivePage(), sheet.Page(2));
    sheet.DestroyWindow();
    EXPECT_EQ(log.destroyed, 3);
}

TEST(WizardBases, ExecuteAppliesEveryCreatedPageAndEndsWithItsId) {
    PageLog log;
    TestSheet sheet(3, &log);
    sheet.clickOnInit = CWizardSheetBase::kExecuteId;
    EXPECT_EQ(sheet.DoModal(), CWizardSheetBase::kExecuteId);
    EXPECT_EQ(log.applied, 1);  // only the first page was ever made
}

TEST(WizardBases, CancelAsksEveryCreatedPage) {
    PageLog log;
    TestSheet sheet(3, &log);
    ASSERT_TRUE(sheet.Create(kSheet, nullptr));
    sheet.Click(CWizardSheetBase::kNextId);
    sheet.Page(1)->allowCancel = FALSE;
    sheet.Click(IDCANCEL);
    EXPECT_GE(log.cancelAsked, 1);
    EXPECT_TRUE(::IsWindow(sheet.m_hWnd));
    sheet.DestroyWindow();

    PageLog modal;
    TestSheet asked(2, &modal);
    asked.clickOnInit = IDCANCEL;
    EXPECT_EQ(asked.DoModal(), IDCANCEL);
    EXPECT_EQ(modal.cancelAsked, 1);
    EXPECT_EQ(modal.applied, 0);
}

}  // namespace
