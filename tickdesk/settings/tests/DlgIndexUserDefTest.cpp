// The index bar settings: opened by the page frame's command and the status bar, it lists the
// groups' stocks still in the tables, adds, replaces and refuses stocks, and on OK stores the
// groups into the status bar's records, which rotate at the new interval.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "SettingsTestSupport.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockCompare.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/ZqStatusBarWnd.h"
#include "tickdesk/settings/DlgIndexUserDef.h"
#include "tickdesk/settings/SettingsServices.h"

namespace {

std::vector<std::string> g_prompts;

// Answers the "提示" boxes the dialog shows, keeping their texts.
void CALLBACK AnswerPrompts(HWND, UINT, UINT_PTR, DWORD)
{
    HWND box = ::FindWindowA("#32770", "提示");
    if (box == NULL || !::IsWindowVisible(box))
        return;
    char text[256] = "";
    ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    g_prompts.emplace_back(text);
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
}

// A page frame whose commands run the real dispatch. Its creation skips the frame's
// once-per-process start-up (the store, the channels, the formula engine and, without a main
// window, a modal "调入主窗口失败" box that nothing here would close).
class StandInFrame : public CZqChildFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
            return 0;
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override {}
};

CDlgIndexUserDef* DialogOf(HWND dialog) { return static_cast<CDlgIndexUserDef*>(CWnd::FromHandle(dialog)); }

std::string RowText(CDragListBox& list, int row)
{
    char text[64] = "";
    ::SendMessageA(list.GetSafeHwnd(), LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
    return text;
}

class DlgIndexUserDefTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        RegisterFixtureMarkets();
        RegisterMarketInfo(BuildMarket(0x1400, 20070305, {{"板块", 0x1401, 1000, 0, {{"880001", "板块一", "BKY", 0}}}}));
        InstallSettingsServices();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 800, 60, NULL, NULL));
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "page frame", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
        ASSERT_TRUE(bar.CreateBar(&owner, CRect(0, 0, 800, 24), 100));
        ASSERT_EQ(CZqStatusBarWnd::GetInstance(), &bar);
        IndexBarSettings& settings = bar.GetSettings();
        for (auto& page : settings.slots)
            for (IndexSlot& slot : page)
                slot.Clear();
        Put(0, 0, 0x1100, "1A0001");
        Put(1, 0, 0x1101, "600099");  // deleted from the tables
        Put(2, 0, 0x1101, "600000");
        Put(0, 1, 0x1200, "2A01  ");
        SetCurrentPageFrame(&frame);
        g_prompts.clear();
        timer = ::SetTimer(NULL, 0, 20, &AnswerPrompts);
    }
    void TearDown() override
    {
        ::KillTimer(NULL, timer);
        SetCurrentPageFrame(nullptr);
        bar.DestroyWindow();
        frame.DestroyWindow();
        owner.DestroyWindow();
        for (MarketType word : {0x1100, 0x1200, 0x1400, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
        SetModuleFolder("");
    }
    void Put(int row, int group, MarketType word, const char* code)
    {
        IndexSlot& slot = bar.GetSettings().slots[row][group];
        slot.entry.key = FixtureKey(word, code);
    }
    static LRESULT Drop(HWND dialog, MarketType word, const char* code)
    {
        DragStockInfo info;
        const StockKey key = FixtureKey(word, code);
        info.SetCode(&key);
        return AfxSendInProcess(dialog, ::RegisterWindowMessageA("Compile Drag Data"), 4096,
                                reinterpret_cast<LPARAM>(&info));
    }
    bool SlotIs(int row, int group, MarketType word, const char* code)
    {
        const StockKey key = FixtureKey(word, code);
        return IsSameStock(&bar.GetSettings().slots[row][group].entry.key, &key);
    }

    MarketTempFolder folder;
    CWnd owner;
    StandInFrame frame;
    CZqStatusBarWnd bar;
    UINT_PTR timer = 0;
};

TEST_F(DlgIndexUserDefTest, TheFramesCommandEditsTheGroupsAndOkStoresThemIntoTheBar)
{
    ModalCloser closer("指数条设置", [&](HWND dialog) {
        CDlgIndexUserDef* dlg = DialogOf(dialog);
        CDragListBox& first = dlg->GetGroupList(0);
        // The deleted stock is not shown.
        ASSERT_EQ(first.GetCount(), 2);
        EXPECT_EQ(RowText(first, 0), "上证指数");
        EXPECT_EQ(RowText(first, 1), "浦发银行");
        EXPECT_EQ(dlg->GetGroupList(1).GetCount(), 1);
        // The focus in the seconds edit leaves no current list: a stock goes nowhere.
        ::SetFocus(::GetDlgItem(dialog, kIndexSecondsEdit));
        EXPECT_EQ(dlg->GetCurrentList(), nullptr);
        EXPECT_EQ(Drop(dialog, 0x1101, "600001"), 0);
        EXPECT_EQ(first.GetCount(), 2);
        // A list taking the focus becomes the current one.
        ::SetFocus(dlg->GetGroupList(1).GetSafeHwnd());
        EXPECT_EQ(dlg->GetCurrentList(), &dlg->GetGroupList(1));
        ::SetFocus(first.GetSafeHwnd());
        ASSERT_EQ(dlg->GetCurrentList(), &first);
        EXPECT_EQ(Drop(dialog, 0x1101, "600001"), reinterpret_cast<LRESULT>(frame.GetSafeHwnd()));
        Drop(dialog, 0x1101, "600004");
        Drop(dialog, 0x1102, "900901");
        Drop(dialog, 0x1103, "010107");
        ASSERT_EQ(first.GetCount(), 6);
        // A listed stock is only selected.
        EXPECT_EQ(Drop(dialog, 0x1101, "600000"), 0);
        EXPECT_EQ(first.GetCount(), 6);
        EXPECT_EQ(first.GetCurSel(), 1);
        // A seventh replaces the selected one.
        Drop(dialog, 0x1104, "500001");
        ASSERT_EQ(first.GetCount(), 6);
        EXPECT_EQ(RowText(first, 1), "邯郸钢铁");
        EXPECT_EQ(RowText(first, 5), "基金金泰");
        // With none selected, the last one.
        first.SetCurSel(-1);
        Drop(dialog, 0x1200, "2C01  ");
        EXPECT_EQ(RowText(first, 5), "综合指数");
        // A block is refused with the message.
        EXPECT_EQ(Drop(dialog, 0x1401, "880001"), 0);
        EXPECT_EQ(first.GetCount(), 6);
        ASSERT_EQ(g_prompts.size(), 1u);
        EXPECT_EQ(g_prompts[0], "不是有效的代码，请重新选择！");
        // 删除 removes the selected row of the current list.
        first.SetCurSel(0);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kIndexDeleteStock, BN_CLICKED), 0);
        EXPECT_EQ(first.GetCount(), 5);
        ::SetDlgItemTextA(dialog, kIndexSecondsEdit, "9");
        ::CheckDlgButton(dialog, kIndexShowThird, BST_CHECKED);
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    frame.SendMessage(WM_COMMAND, 30202, 0);
    ASSERT_TRUE(closer.Acted());
    const IndexBarSettings& settings = bar.GetSettings();
    EXPECT_TRUE(SlotIs(0, 0, 0x1101, "600001"));
    EXPECT_TRUE(SlotIs(1, 0, 0x1101, "600004"));
    EXPECT_TRUE(SlotIs(2, 0, 0x1102, "900901"));
    EXPECT_TRUE(SlotIs(3, 0, 0x1103, "010107"));
    EXPECT_TRUE(SlotIs(4, 0, 0x1200, "2C01  "));
    EXPECT_FALSE(settings.slots[5][0].IsSet());
    EXPECT_TRUE(SlotIs(0, 1, 0x1200, "2A01  "));
    EXPECT_EQ(settings.rotationMs, 9000);
    EXPECT_EQ(settings.showThird, 1);
    EXPECT_EQ(settings.showFourth, 0);
    // The tickers rotate again and their first page shows the new first stocks.
    EXPECT_TRUE(bar.IsRotating());
    bar.OnRotationTick();
    StockKey shown{};
    ASSERT_TRUE(bar.GetTickerStock(0, shown));
    const StockKey first = FixtureKey(0x1101, "600001");
    EXPECT_TRUE(IsSameStock(&shown, &first));
    // The bar's file holds the new groups.
    IndexBarSettings saved;
    ASSERT_TRUE(saved.Load(GetFolderPath(kFileUserDefineIndex)));
    const StockKey expected = FixtureKey(0x1101, "600004");
    EXPECT_TRUE(IsSameStock(&saved.slots[1][0].entry.key, &expected));
    EXPECT_EQ(saved.rotationMs, 9000);
}

TEST_F(DlgIndexUserDefTest, WithoutAPageFrameOkKeepsTheRecordsAndCancelKeepsEverything)
{
    SetCurrentPageFrame(nullptr);
    ModalCloser closer("指数条设置", [&](HWND dialog) {
        EXPECT_EQ(DialogOf(dialog)->GetGroupList(0).GetCount(), 0);
        ::SetDlgItemTextA(dialog, kIndexSecondsEdit, "0");
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(bar.OpenIndexSettings());
    EXPECT_TRUE(SlotIs(0, 0, 0x1100, "1A0001"));
    EXPECT_TRUE(SlotIs(2, 0, 0x1101, "600000"));
    EXPECT_TRUE(SlotIs(0, 1, 0x1200, "2A01  "));
    EXPECT_EQ(bar.GetSettings().rotationMs, 0);
    EXPECT_FALSE(bar.IsRotating()) << "0 seconds: the bar does not scroll";

    ModalCloser cancel("指数条设置", [&](HWND dialog) {
        ::SetDlgItemTextA(dialog, kIndexSecondsEdit, "7");
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(bar.OpenIndexSettings());
    EXPECT_EQ(bar.GetSettings().rotationMs, 0);
}

}  // namespace
