// The selection settings: the pickers and options shown for a request, the days back taken
// from them, and the profile written at OK.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include "formula/engine/CalcRequest.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/RangeItem.h"
#include "formulaui/manager/LibraryFiles.h"
#include "formulaui/screening/DlgSelStockSetting.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "ScreeningFixture.h"

using screening_test::MessageBoxAnswer;

namespace {

std::string Profile(const char* key) {
    char value[512] = {};
    ::GetPrivateProfileStringA(kSelectionProfileSection, key, "<none>", value, sizeof value, GetLibraryProfilePath());
    return value;
}

SYSTEMTIME Day(int y, int m, int d) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(m);
    t.wDay = static_cast<WORD>(d);
    return t;
}

// Holds what the dialog works on. The dialog gets the addresses of range_ and request_, so both
// live here and survive from one opening to the next: what one OK writes into request_ is what the
// next Open shows. dialog_ is declared last and therefore destroyed first, before the two objects
// it points to.
class SelStockSetting : public ::testing::Test {
protected:
    void SetUp() override {
        ::DeleteFileA(GetLibraryProfilePath());
        // The first-opening state belongs to the class, not to a dialog object, so it would carry
        // over from test to test and make the results depend on their order.
        CDlgSelStockSetting::ResetFirstOpening();
    }
    void TearDown() override {
        // The window goes before the range items are freed, because the dialog still points to
        // range_. Not every test leaves a window open, hence the check.
        if (dialog_ != nullptr && dialog_->GetSafeHwnd() != NULL) dialog_->DestroyWindow();
        CDlgSelStockSetting::FreeRange(&range_);
        ::DeleteFileA(GetLibraryProfilePath());
    }
    // Creates the dialog without a modal loop, so a test can go on sending messages to it. A
    // second call replaces the previous dialog object; the handle returned earlier must not be
    // used after that.
    HWND Open() {
        dialog_ = std::make_unique<CDlgSelStockSetting>(nullptr, &range_, &request_);
        EXPECT_TRUE(dialog_->Create(kSelStockSettingTemplate, nullptr));
        dialog_->ShowWindow(SW_SHOW);
        return dialog_->m_hWnd;
    }
    void SetPicker(UINT id, const SYSTEMTIME& day) {
        ::SendDlgItemMessageA(dialog_->m_hWnd, id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
    }
    std::string Text(UINT id) const {
        char text[256] = {};
        ::GetDlgItemTextA(dialog_->m_hWnd, id, text, sizeof text);
        return text;
    }
    // The array keeps bare pointers. The items are made on the heap because FreeRange in TearDown
    // releases them.
    void AddRange(int32_t code, const char* name) {
        auto* item = new RangeItem;
        item->code = code;
        item->name = name;
        range_.Add(item);
    }
    // Sent, not posted: the handler has finished when this returns, so a test can check the
    // profile and request_ on the next line.
    void Confirm() { ::SendMessageA(dialog_->m_hWnd, WM_COMMAND, CDlgSelStockSetting::kConfirm, 0); }

    CPtrArray range_;
    CalcRequest request_;
    std::unique_ptr<CDlgSelStockSetting> dialog_;
};

}  // namespace

TEST_F(SelStockSetting, TheFirstOpeningClearsTheHistoryBitAndSavesWithoutIt) {
    // Both bits go in and only one comes out. The saved options value is "64", which is kMarkBit
    // alone.
    request_.flags = CDlgSelStockSetting::kHistoryBit | CDlgSelStockSetting::kMarkBit;
    request_.endDate = 20240105;
    request_.daySpan = 30;
    const HWND window = Open();
    EXPECT_EQ(::IsDlgButtonChecked(window, CDlgSelStockSetting::kHistory), BST_UNCHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(window, CDlgSelStockSetting::kMarkResults), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(window, CDlgSelStockSetting::kExactRights), BST_CHECKED) << "always shown ticked";
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, CDlgSelStockSetting::kBegin)));
    // With an empty range the dialog shows its own default text. Its wording differs from the
    // names LoadProfile gives the two default markets below, so the two texts are not
    // interchangeable.
    EXPECT_EQ(Text(CDlgSelStockSetting::kRangeText), "上海Ａ股,深圳Ａ股");
    SYSTEMTIME begin{};
    ::SendDlgItemMessageA(window, CDlgSelStockSetting::kBegin, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&begin));
    // From 5 January, 5 days back is 31 December and the other 25 lead to 6 December. The picker
    // shows the date from daySpan although it is disabled.
    EXPECT_EQ(begin.wYear * 10000 + begin.wMonth * 100 + begin.wDay, 20231206) << "30 days before the end";
    Confirm();
    EXPECT_EQ(Profile("选项"), "64");
    // The value is the days back, a semicolon and the end date. The span of 30 in the request is
    // dropped because the history box is not ticked.
    EXPECT_EQ(Profile("时间"), "0;20240105") << "no history period: no days back";
    EXPECT_EQ(Profile("股票范围"), "") << "an empty range saves an empty value";

    // The next start of a screening dialog: the two default markets, the saved options.
    CPtrArray next;
    CalcRequest again;
    // Both targets start blank, so all values checked below come from the profile. The saved range
    // is empty, and in that case LoadProfile fills in the two markets.
    CDlgSelStockSetting::LoadProfile(&next, &again);
    EXPECT_EQ(CDlgSelStockSetting::RangeText(&next), "上证Ａ股,深证Ａ股");
    ASSERT_EQ(next.GetSize(), 2);
    EXPECT_EQ(static_cast<RangeItem*>(next.GetAt(0))->code, 0x1101);
    EXPECT_EQ(static_cast<RangeItem*>(next.GetAt(1))->code, 0x1201);
    EXPECT_EQ(again.flags, 64);
    EXPECT_EQ(again.endDate, 20240105);
    CDlgSelStockSetting::FreeRange(&next);
}

TEST_F(SelStockSetting, TheDaysBackComeFromThePickersAndALaterBeginIsRefused) {
    Open();
    // Uses up the first opening, which would clear the history bit. It also leaves a save behind,
    // which the refused OK below must not change.
    Confirm();  // the first opening is over
    AddRange(0x1101, "上证Ａ股");
    AddRange(0x1201, "深证Ａ股");
    request_.flags = CDlgSelStockSetting::kMarkBit;
    HWND window = Open();
    EXPECT_EQ(Text(CDlgSelStockSetting::kRangeText), "上证Ａ股,深证Ａ股");
    ::CheckDlgButton(window, CDlgSelStockSetting::kHistory, BST_CHECKED);
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(CDlgSelStockSetting::kHistory, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(window, CDlgSelStockSetting::kHistory)));
    // CheckDlgButton only changes the box and sends no notification. The BN_CLICKED sent by hand
    // is what makes the dialog enable the begin picker.
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, CDlgSelStockSetting::kBegin)));

    // Begin after end: refused, the dialog stays and nothing is saved.
    SetPicker(CDlgSelStockSetting::kBegin, Day(2024, 1, 6));
    SetPicker(CDlgSelStockSetting::kEnd, Day(2024, 1, 5));
    // Taken after the pickers are set and before OK, so a write caused by the refused OK would
    // show up as a difference.
    const std::string before = Profile("时间");
    {
        MessageBoxAnswer boxes(IDOK);
        Confirm();
        EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"起始时间设置错误。"}));
    }
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(Profile("时间"), before) << "the earlier save stays";

    // Equal dates: 0 days back with the history bit set.
    SetPicker(CDlgSelStockSetting::kBegin, Day(2024, 1, 5));
    Confirm();
    // A span of 0 is also what is saved without a history period. Only the history bit tells "the
    // same day" from "no history", so both are checked.
    EXPECT_EQ(request_.daySpan, 0);
    EXPECT_NE(request_.flags & CDlgSelStockSetting::kHistoryBit, 0);

    window = Open();
    EXPECT_EQ(::IsDlgButtonChecked(window, CDlgSelStockSetting::kHistory), BST_CHECKED) << "only the first opening clears it";
    SetPicker(CDlgSelStockSetting::kBegin, Day(2023, 12, 6));
    SetPicker(CDlgSelStockSetting::kEnd, Day(2024, 1, 5));
    Confirm();
    EXPECT_EQ(Profile("时间"), "30;20240105");
    // Each entry is the code in decimal, a comma, the name and a closing semicolon: 0x1101 is 4353
    // and 0x1201 is 4609.
    EXPECT_EQ(Profile("股票范围"), "4353,上证Ａ股;4609,深证Ａ股;");
    EXPECT_EQ(Profile("选项"), std::to_string(CDlgSelStockSetting::kHistoryBit | CDlgSelStockSetting::kMarkBit));

    // Read back at the next start; a piece without its name is skipped.
    ::WritePrivateProfileStringA(kSelectionProfileSection, "股票范围", "4353,上证Ａ股;77;", GetLibraryProfilePath());
    CPtrArray next;
    CalcRequest again;
    // The piece "77;" has no comma and no name and is dropped. One valid piece remains, so the
    // default markets are not put in its place.
    CDlgSelStockSetting::LoadProfile(&next, &again);
    EXPECT_EQ(CDlgSelStockSetting::RangeText(&next), "上证Ａ股");
    EXPECT_EQ(again.daySpan, 30);
    EXPECT_EQ(again.endDate, 20240105);
    CDlgSelStockSetting::FreeRange(&next);
}

TEST_F(SelStockSetting, TheRangeChooserAsksForTheRangeAndDeliversANewOne) {
    AddRange(0x1101, "上证Ａ股");
    const HWND window = Open();
    EXPECT_EQ(AfxSendInProcess(window, g_msgCompileData, CDlgSelStockSetting::kRangeAsked, 0), reinterpret_cast<LRESULT>(&range_));
    CPtrArray delivered;
    // These two live on the stack. If the dialog kept their addresses, FreeRange in TearDown would
    // release objects that were never on the heap; the check for copies below guards this.
    RangeItem block{"我的板块", kRangeItemBlock};
    RangeItem market{"深证Ａ股", 0x1201};
    delivered.Add(&block);
    delivered.Add(&market);
    AfxSendInProcess(window, g_msgCompileData, CDlgSelStockSetting::kRangeDelivered, reinterpret_cast<LPARAM>(&delivered));
    // The range held one item before. Two now, not three, shows that a delivery replaces the old
    // range and does not add to it.
    ASSERT_EQ(range_.GetSize(), 2);
    EXPECT_NE(range_.GetAt(0), &block) << "copies";
    EXPECT_EQ(Text(CDlgSelStockSetting::kRangeText), "我的板块,深证Ａ股");
    // From another sender the addresses are not read.
    EXPECT_EQ(::SendMessageA(window, g_msgCompileData, CDlgSelStockSetting::kRangeAsked, 0), 0);
}
