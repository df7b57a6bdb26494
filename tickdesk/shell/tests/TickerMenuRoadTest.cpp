// The news ticker of the started program, on the roads its context menu offers: the right
// button in the status bar's ticker opens menu 115 (read back by the test's tracker); 板块/自选股
// goes through the main window to the page frame's block chooser, whose OK comes back to the
// ticker as "Compile Data" 2 and fills it with the block's quotes; 浮动显示 floats it and docks it
// back into the status bar; 高级设置 runs "设置" with 外观设置.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <commctrl.h>
#include <string>
#include <vector>
#include "ModalCloser.h"
#include "tickdesk/infoservice/DynNewsMenu.h"
#include "tickdesk/infoservice/DynNewsWnd.h"
#include "tickdesk/pages/ZqStatusBarWnd.h"
#include "shared/skin/VelListCtrlBase.h"
#include "tickdesk/tools/DlgAddToBlock.h"

namespace {

UINT g_answer = 0;
std::vector<std::string> g_items;

UINT AnswerMenu(HMENU popup, POINT, CWnd*)
{
    g_items.clear();
    for (int i = 0; i < ::GetMenuItemCount(popup); ++i) {
        char text[128] = {};
        ::GetMenuStringA(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        g_items.push_back(text);
    }
    return g_answer;
}

std::string ItemText(HWND list, int row)
{
    char text[128] = {};
    LVITEMA item{};
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

void Select(HWND list, int row)
{
    LVITEMA state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}

class TickerMenuRoad : public demo_road::DemoProgramRoad {
protected:
    void SetUp() override
    {
        DemoProgramRoad::SetUp();
        before = SetDynNewsMenuTracker(&AnswerMenu);
    }
    void TearDown() override
    {
        SetDynNewsMenuTracker(before);
        DemoProgramRoad::TearDown();
    }
    CDynNewsWnd* Ticker()
    {
        return dynamic_cast<CDynNewsWnd*>(CWnd::FromHandlePermanent(CZqStatusBarWnd::GetNewsTickerWindow()));
    }
    void Choose(CDynNewsWnd* ticker, UINT command)
    {
        g_answer = command;
        ::SendMessageA(ticker->GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        demo_road::Pump();
    }
    DynNewsMenuTracker before = nullptr;
};

}  // namespace

TEST_F(TickerMenuRoad, BlockChooserFloatingAndTheSettingsSheet)
{
    CDynNewsWnd* ticker = Ticker();
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(::GetParent(ticker->GetSafeHwnd()), CZqStatusBarWnd::GetInstance()->GetSafeHwnd());
    GetDynNewsShared().settings.flags &= static_cast<uint16_t>(~kDynNewsBlockSource);
    Choose(ticker, 0);
    ASSERT_GE(g_items.size(), 6u);
    EXPECT_EQ(g_items[0], "数据追踪");
    EXPECT_EQ(g_items[1], "多行模式");  // docked: no 主窗口
    EXPECT_EQ(g_items[5], "股票行情列设置");

    std::string chosen;
    {
        // The chooser: the first block that holds stocks, then OK.
        ModalCloser closer(
            [](HWND h) {
                return ModalCloser::ClassOf(h) == "#32770" && ::GetDlgItem(h, kAddToBlockBlocks) != NULL &&
                       ::GetDlgItem(h, kAddToBlockCategories) != NULL;
            },
            [&chosen](HWND dialog) {
                // As the lists tell a click: 16 a category, 1 a block.
                const HWND categories = ::GetDlgItem(dialog, kAddToBlockCategories);
                const HWND blocks = ::GetDlgItem(dialog, kAddToBlockBlocks);
                const HWND stocks = ::GetDlgItem(dialog, kAddToBlockStocks);
                const int nc = static_cast<int>(::SendMessageA(categories, LVM_GETITEMCOUNT, 0, 0));
                for (int c = 0; c < nc && chosen.empty(); ++c) {
                    Select(categories, c);
                    ::SendMessageA(dialog, CVelListCtrlBase::kPickMessage, 16, 1);
                    const int n = static_cast<int>(::SendMessageA(blocks, LVM_GETITEMCOUNT, 0, 0));
                    for (int i = 0; i < n && chosen.empty(); ++i) {
                        Select(blocks, i);
                        ::SendMessageA(dialog, CVelListCtrlBase::kPickMessage, 1, 1);
                        if (::SendMessageA(stocks, LVM_GETITEMCOUNT, 0, 0) > 0)
                            chosen = ItemText(blocks, i);
                    }
                }
                ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            });
        Choose(ticker, 2);
        EXPECT_TRUE(closer.Acted());
    }
    ASSERT_FALSE(chosen.empty());
    EXPECT_NE(GetDynNewsShared().settings.flags & kDynNewsBlockSource, 0);
    EXPECT_EQ(std::string(GetDynNewsShared().settings.blockName), chosen);
    EXPECT_EQ(ticker->GetBlockRequest().name.GetString(), chosen);
    EXPECT_FALSE(ticker->GetBlockRequest().stocks.empty());
    size_t quotes = 0;
    for (size_t i = 0; i < ticker->GetItemCount(); ++i)
        quotes += ticker->GetItem(static_cast<int>(i))->IsQuoteItem() ? 1 : 0;
    EXPECT_EQ(quotes, ticker->GetBlockRequest().stocks.size());

    // The program makes its ticker once: the floating switch and the sheet on the same one.
    const HWND bar = CZqStatusBarWnd::GetInstance()->GetSafeHwnd();
    Choose(ticker, 5);
    EXPECT_NE(GetDynNewsShared().settings.flags & kDynNewsFloating, 0);
    EXPECT_EQ(CZqStatusBarWnd::GetNewsTickerWindow(), ticker->GetSafeHwnd());
    EXPECT_NE(::GetParent(ticker->GetSafeHwnd()), bar);
    CRect rect;
    ticker->GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 400);
    Choose(ticker, 0);
    ASSERT_GE(g_items.size(), 2u);
    EXPECT_EQ(g_items[1], "主窗口");
    {
        ModalCloser closer(ModalCloser::DialogTitled("设置"),
                           [](HWND sheet) { ::PostMessageA(sheet, WM_COMMAND, IDOK, 0); });
        Choose(ticker, 20);
        EXPECT_TRUE(closer.Acted());
    }
    ticker->GetWindowRect(&rect);
    EXPECT_EQ(rect.Height(), GetDynNewsLineHeight());
    Choose(ticker, 5);
    EXPECT_EQ(GetDynNewsShared().settings.flags & kDynNewsFloating, 0);
    EXPECT_EQ(::GetParent(ticker->GetSafeHwnd()), bar);
    ticker->GetWindowRect(&rect);
    EXPECT_GT(rect.Width(), 0) << "the status bar placed it again";
}
