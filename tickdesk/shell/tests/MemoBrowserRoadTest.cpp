// The memo browser reached the user's way: the page frame's 备忘录(&M)... (30014) for the
// page's stock, and the F10 text view's 备忘录... with its selection as a new memo.
#include <gtest/gtest.h>
#include "PageTestApp.h"
#include <string>
#include "chartlib/settings/PublicData.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockMemoIndex.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/InfoTextCtrl.h"
#include "tickdesk/info/MemoInfoDataBrowseDlg.h"
#include "tickdesk/info/ViewInfo.h"
#include "tickdesk/pages/MemoInfoDialog.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/ShellMainCommands.h"

namespace {

class MemoBrowserRoad : public PageTestApp {};

std::string Caption(HWND window)
{
    // A caption longer than 255 bytes would be cut. A window without text gives an empty string.
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

TEST_F(MemoBrowserRoad, FrameCommandAndTextViewOpenTheBrowserForThePagesStock)
{
    // The static initialiser runs once per process, so repeating the test does not register the
    // markets a second time.
    static const bool markets = (RegisterFixtureMarkets(), true);
    ASSERT_TRUE(markets);
    InstallMainCommandServices();
    InstallMemoBrowser();
    auto* main = static_cast<CMainFrame*>(app->m_pMainWnd);
    auto* frame = new CZqChildFrame;
    ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400), main));
    auto* view = new CViewInfo;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 360), frame, 0xE900, nullptr));
    frame->SetMainCutPage(view, FALSE);

    // Sent before SetStock on purpose, so the command meets a page that has nothing to open a
    // browser for.
    frame->SendMessage(WM_COMMAND, 30014, 0);
    EXPECT_EQ(GetMemoInfoDialog(), nullptr) << "a page without a stock opens no browser";

    const StockEntry* stock = FindStockByCode("600000", 0x1101, 1, false);
    ASSERT_NE(stock, nullptr);
    view->SetStock(stock, 0, nullptr);
    frame->SendMessage(WM_COMMAND, 30014, 0);
    // The cast also proves which dialog class was opened; any other kind would give null.
    auto* browser = dynamic_cast<CMemoInfoDataBrowseDlg*>(GetMemoInfoDialog());
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->IsWindowVisible());
    EXPECT_EQ(Caption(browser->m_hWnd), "备忘录 [ 600000 浦发银行 ] ");
    EXPECT_EQ(browser->GetList().GetItemCount(), 0);

    // The F10 text's selection becomes a new memo of the same browser; 保存 lists it.
    CInfoTextCtrl* text = view->GetTextView();
    ASSERT_NE(text, nullptr);
    text->SetText("公司概况\r\n演示证券");
    // The range counts characters and not bytes, so 0 to 4 covers the whole of 公司概况 and stops
    // before the line break.
    CHARRANGE range{0, 4};
    text->SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    text->SendMessage(WM_COMMAND, kInfoTextMemo, 0);
    ASSERT_EQ(GetMemoInfoDialog(), browser) << "one browser at a time";
    // The row is already there before the save command is sent, titled with the selected text.
    ASSERT_EQ(browser->GetList().GetItemCount(), 1);
    EXPECT_EQ(browser->GetList().GetItemText(0, 0), "公司概况");
    browser->SendMessage(WM_COMMAND, MAKEWPARAM(kMemoSave, BN_CLICKED), 0);
    // Cancelling closes the browser and clears the global pointer, so browser must not be used
    // after this line.
    browser->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(GetMemoInfoDialog(), nullptr);

    // A chart's reader of the stock's memos sees it.
    StockKey key{};
    // The memo is looked up again by a key built from the stock entry, independently of the closed
    // dialog.
    key.SetFromEntry(stock);
    CPtrArray memos;
    EXPECT_EQ(ReadStockMemoIndex(&key, memos), 1);
    // The array holds blocks that the caller has to free once they are read.
    FreeStockMemoBlocks(memos);
    SetMemoWindowMaker({});
    // Destroying the frame also destroys the view, its child window.
    frame->DestroyWindow();
}

}  // namespace
