// The alarm set-up sheet run modal over an engine: a refused threshold, the stocks dropped on
// the stock page, OK handing both to the engine and the file; Cancel keeping the watched list;
// and the break-price dialog's checks.
#include <gtest/gtest.h>
#include "tickdesk/tools/tests/CompileDataRecorder.h"
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/DlgHQAlarmList.h"
#include "tickdesk/tools/DlgHQAlarmParam.h"
#include "tickdesk/tools/HQAlarmSetSheet.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include "tickdesk/tools/tests/ModalDriver.h"
#include "tickdesk/tools/tests/ToolFrameStandIn.h"
#include "shared/market/PacketBytes.h"

namespace {

// The texts in the order the boxes were raised. Tests index into it, so SetUp empties it, and the
// break-price test empties it again before each case.
std::vector<std::string> g_messages;
// Takes the place of the message box, so no real box can block the driving step. Its IDYES also
// answers the question asked before the stock page is cleared, so a clear goes through.
int RecordMessage(HWND, LPCSTR text, LPCSTR, UINT)
{
    g_messages.emplace_back(text);
    return IDYES;
}

// The dialog's modal run with the step driving it until the step is done: bounded, so that a
// click that did not end the dialog fails the test instead of leaving its loop running.
template <class Dialog>
INT_PTR DriveModal(Dialog& dialog, const std::function<bool()>& step)
{
    // Neither IDOK nor IDCANCEL, so a run that never gets a result out of DoModal fails the
    // comparison in the test.
    INT_PTR result = -1;
    ModalDriver::During([&](HWND) { return step(); }, [&] { result = dialog.DoModal(); });
    return result;
}

using FrameStandIn = CompileDataRecorder;

// What the button tells its dialog when clicked. BM_CLICK would go through the button's focus
// and mouse capture, which another program on the shared display can take: the click is then
// lost and the dialog stays open.
void Click(HWND dialog, UINT id)
{
    const HWND button = ::GetDlgItem(dialog, id);
    // The low style bits hold the button's kind, and the mask drops flags such as WS_VISIBLE or
    // WS_TABSTOP that would spoil the comparison below.
    const LONG_PTR type = ::GetWindowLongPtrA(button, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_AUTOCHECKBOX)  // a click ticks it before it tells the dialog
        ::SendMessageA(button, BM_SETCHECK, ::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Hands the page a stock as a drag would. The message carries a pointer to a local, which works
// because the send returns only after the page has handled it. The result is the page's answer,
// which is 1 even for a stock it refuses as a duplicate; the refusal shows in g_messages and in
// the row count.
LRESULT Drop(CWnd& page, const char* code)
{
    DragStockInfo info;
    const StockKey key = FixtureKey(0x1101, code);
    info.SetCode(&key);
    return AfxSendInProcess(page.m_hWnd, ::RegisterWindowMessageA("Compile Drag Data"), 0, reinterpret_cast<LPARAM>(&info));
}

// Gives each test an engine over its own file, watching 600000 alone, plus a frame that records
// what it is sent. The message box, the break-price runner, the pop-up flag and the markets are
// shared by the whole process, so TearDown puts each of them back for the next test.
class AlarmSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before any stock is used: a drop carries only a key, so the names and previous
        // closes the tests expect have to come from these markets.
        RegisterFixtureMarkets();
        previousBox = SetToolMessageBox(&RecordMessage);
        g_messages.clear();
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
        // Makes the recording frame the active page frame, so the request sent after OK ends up in
        // frame.seen.
        services.frame = frame.m_hWnd;
        engine = std::make_unique<CHQAlarmManager>(CString(path.c_str()));
        auto stock = std::make_unique<HQAlarmStock>();
        // A previous close of 10.0 and a range of 0.05 put the upper break price at 10.0 * 1.05 =
        // 10.50. The high starts at 10000, which is 10.00 in price units.
        stock->Init(FixtureKey(0x1101, "600000"), 0, 10.0, 0.05);
        engine->Stocks().push_back(std::move(stock));
        // Starts ticked, so that a single click on the pop-up box followed by OK must bring the
        // flag to 0.
        SetAlarmPopupFlag(1);
    }
    void TearDown() override
    {
        // The engine goes first, while the frame, the markets and the temporary folder still
        // exist.
        engine.reset();
        // Two tests install a runner of their own; left in place, it would answer the edit button
        // in later tests.
        SetAlarmParamRunner(nullptr);
        frame.DestroyWindow();
        SetToolMessageBox(previousBox);
        FreeAllMarkets();
        SetAlarmPopupFlag(1);
    }
    // Must stay above path, whose initialiser calls it: members are built in declaration order.
    // Being first, it is also destroyed last, after the engine that uses the file.
    MarketTempFolder folder;
    std::string path = folder.File("HqAlarm.Dat");
    std::unique_ptr<CHQAlarmManager> engine;
    ToolFrameStandIn services;
    FrameStandIn frame;
    ToolMessageBoxFn previousBox = nullptr;
};

}  // namespace

TEST_F(AlarmSheetTest, OkAppliesConditionsAndStocks)
{
    // Set before the sheet is built, so the "7.00" read back shows that the page takes its text
    // from the engine, with two decimals.
    engine->m_thresholds[kThresholdRise] = 7.0;
    CHQAlarmSetSheet sheet("预警设置", nullptr, 0, engine.get());
    std::string shownRise;
    bool refusedStayedOpen = false;
    const auto step = [&] {
        // The step is tried repeatedly from the moment the modal run begins. Until the sheet is on
        // screen its controls can't be relied on, so false asks for another try; the whole
        // scenario then runs in one pass and returns true.
        if (!sheet.IsWindowVisible())
            return false;
        CWnd& con = sheet.ConditionPage();
        char text[32] = {};
        ::GetDlgItemTextA(con.m_hWnd, 10171, text, sizeof text);
        shownRise = text;
        ::SetDlgItemTextA(con.m_hWnd, 10171, "1a");
        // "1a" is a number followed by a letter and is refused as a whole, not read as 1. The next
        // text, "  8.5 ", shows that blanks on both sides are accepted.
        Click(sheet.m_hWnd, IDOK);
        refusedStayedOpen = sheet.IsWindowVisible() != FALSE;
        ::SetDlgItemTextA(con.m_hWnd, 10171, "  8.5 ");
        ::CheckDlgButton(con.m_hWnd, 10131, BST_UNCHECKED);
        ::SetDlgItemTextA(con.m_hWnd, 10172, "junk");
        ::CheckDlgButton(con.m_hWnd, 10135, BST_UNCHECKED);  // unticked: its text is not read
        // A property page gets its window when it is first activated, so the stock page has to be
        // shown before anything can be dropped on it.
        sheet.SetActivePage(1);
        CHQAlarmSetPageStock& stocks = sheet.StockPage();
        EXPECT_EQ(Drop(stocks, "600001"), 1);
        EXPECT_EQ(Drop(stocks, "600001"), 1);
        // 600000 from the engine and one 600001; the second drop added no row.
        EXPECT_EQ(ListView_GetItemCount(::GetDlgItem(stocks.m_hWnd, kAlarmStockRows)), 2);
        Click(stocks.m_hWnd, kAlarmStockPopUp);
        Click(sheet.m_hWnd, IDOK);
        return true;
    };
    EXPECT_EQ(DriveModal(sheet, step), IDOK);
    EXPECT_EQ(shownRise, "7.00");
    EXPECT_TRUE(refusedStayedOpen);
    // Stops the test here if a message is missing, since the next lines index the vector. The
    // order follows the step: the refused threshold first, then the duplicate stock.
    ASSERT_GE(g_messages.size(), 2u);
    EXPECT_EQ(g_messages[0], "请输入正确的涨幅数据");
    EXPECT_EQ(g_messages[1], "加入股票邯郸钢铁(600001)不成功:已经存在!");
    EXPECT_DOUBLE_EQ(engine->m_thresholds[kThresholdRise], 8.5);
    // The "junk" text belonged to the unticked fall condition, so the engine's threshold stays as
    // it was.
    EXPECT_DOUBLE_EQ(engine->m_thresholds[kThresholdFall], 5.0);
    EXPECT_EQ(engine->m_flags, kAlarmDefaultFlags & ~(kAlarmNewHigh | kAlarmFall));
    ASSERT_EQ(engine->Stocks().size(), 2u);
    EXPECT_DOUBLE_EQ(engine->Stocks()[1]->upper, 5.0 * 1.05) << "5 percent above the previous close";
    EXPECT_EQ(GetAlarmPopupFlag(), 0);
    // back() on an empty vector is undefined, so this has to be an ASSERT.
    ASSERT_FALSE(frame.seen.empty());
    EXPECT_EQ(frame.seen.back(), std::make_pair(WPARAM(43), LPARAM(-1))) << "the quotes are asked for again";
    // The file holds the stocks of this OK.
    CHQAlarmManager reread(CString(path.c_str()));
    // Comparing the whole serialized state covers thresholds and flags as well as stocks.
    EXPECT_EQ(reread.Serialize(), engine->Serialize());
}

TEST_F(AlarmSheetTest, CancelKeepsTheWatchedListAndDefaultsWaitForOk)
{
    // With no condition set in the engine, defaults leaking through before OK would show up as a
    // nonzero value at the end.
    engine->m_flags = 0;
    CHQAlarmSetSheet sheet("预警设置", nullptr, 1, engine.get());
    std::string defaultRise;
    // Each starts at the opposite of what is expected, so a step that never ran can't pass.
    bool haltTicked = true, riseTicked = false;
    const auto step = [&] {
        if (!sheet.IsWindowVisible())
            return false;
        Drop(sheet.StockPage(), "600001");
        Click(sheet.StockPage().m_hWnd, kAlarmStockClear);
        EXPECT_EQ(ListView_GetItemCount(::GetDlgItem(sheet.StockPage().m_hWnd, kAlarmStockRows)), 0);
        // The sheet opened on page 1; the condition page needs its window before its button can be
        // clicked.
        sheet.SetActivePage(0);
        CWnd& con = sheet.ConditionPage();
        Click(con.m_hWnd, kAlarmDefaultsButton);
        char text[32] = {};
        ::GetDlgItemTextA(con.m_hWnd, 10043, text, sizeof text);
        defaultRise = text;
        haltTicked = ::IsDlgButtonChecked(con.m_hWnd, 10133) == BST_CHECKED;
        riseTicked = ::IsDlgButtonChecked(con.m_hWnd, 10134) == BST_CHECKED;
        Click(sheet.m_hWnd, IDCANCEL);
        return true;
    };
    EXPECT_EQ(DriveModal(sheet, step), IDCANCEL);
    EXPECT_EQ(defaultRise, "50.00");
    EXPECT_FALSE(haltTicked);
    EXPECT_TRUE(riseTicked);
    EXPECT_EQ(engine->m_flags, 0u) << "the defaults reach the engine only on OK";
    ASSERT_EQ(engine->Stocks().size(), 1u) << "added and cleared on the page, then cancelled";
    EXPECT_EQ(GetStockCodeText(&engine->Stocks()[0]->key), "600000");
}

// Upper and lower are checked as text and the upper one for sign, with one message per refusal. A
// leading blank passes in the upper price (" 11.5") but gets the lower one refused (" 9"). With
// "1x" and "-2" only the upper text is reported. Two empty texts are accepted and store 0.0 for
// both prices.
TEST_F(AlarmSheetTest, BreakPriceDialogChecksBothTexts)
{
    struct Case {
        const char* upper;
        const char* lower;
        const char* message;  // null: accepted
        // Compared only for accepted cases; the zeros in refused ones are placeholders.
        double upperValue, lowerValue;
    } cases[] = {
        {" 11.5", "9", nullptr, 11.5, 9.0},
        {"11", " 9", "下破价输入不合法!", 0, 0},
        {"-1", "9", "上破价不能小于0,请重新输入!", 0, 0},
        {"1x", "-2", "上破价输入不合法!", 0, 0},
        {"", "", nullptr, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        // A new stock for each case, so the 10.5 expected after a refusal comes from Init and not
        // from an earlier case.
        HQAlarmStock stock;
        stock.Init(FixtureKey(0x1101, "600000"), 0, 10.0, 0.05);
        g_messages.clear();
        CDlgHQAlarmParam dialog(nullptr, &stock);
        std::string shown;
        const auto step = [&] {
            // The dialog has no window before DoModal creates one, so that is checked ahead of
            // visibility.
            if (!dialog.IsWindow() || !dialog.IsWindowVisible())
                return false;
            char text[64] = {};
            ::GetDlgItemTextA(dialog.m_hWnd, kAlarmParamStock, text, sizeof text);
            shown = text;
            ::SetDlgItemTextA(dialog.m_hWnd, kAlarmParamUpper, c.upper);
            ::SetDlgItemTextA(dialog.m_hWnd, kAlarmParamLower, c.lower);
            Click(dialog.m_hWnd, IDOK);
            // An accepted OK has already closed the dialog. A refused one leaves it open, and
            // Cancel is then needed to end the modal loop, which is why refused cases expect
            // IDCANCEL.
            if (dialog.IsWindow() && dialog.IsWindowVisible())
                Click(dialog.m_hWnd, IDCANCEL);
            return true;
        };
        const INT_PTR result = DriveModal(dialog, step);
        EXPECT_EQ(shown, "浦发银行 600000") << c.upper;
        if (c.message == nullptr) {
            EXPECT_EQ(result, IDOK) << c.upper;
            EXPECT_TRUE(g_messages.empty()) << c.upper;
            EXPECT_DOUBLE_EQ(stock.upper, c.upperValue) << c.upper;
            EXPECT_DOUBLE_EQ(stock.lower, c.lowerValue) << c.upper;
        } else {
            EXPECT_EQ(result, IDCANCEL) << c.upper;
            ASSERT_EQ(g_messages.size(), 1u) << c.upper;
            EXPECT_EQ(g_messages[0], c.message);
            EXPECT_DOUBLE_EQ(stock.upper, 10.5) << "nothing written: " << c.upper;
        }
    }
}

namespace {

// Screen coordinates turned into the parent's client coordinates; the 2 maps the RECT as its two
// corner points. Only rectangles taken with the same parent can be compared.
RECT ChildRect(HWND parent, UINT id)
{
    RECT r{};
    ::GetWindowRect(::GetDlgItem(parent, id), &r);
    ::MapWindowPoints(NULL, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string Text(HWND parent, UINT id)
{
    char text[64] = {};
    ::GetDlgItemTextA(parent, id, text, sizeof text);
    return text;
}

// A push of one domestic stock record at the latest price (price units).
std::vector<uint8_t> PushOf(const char* code, int32_t latest)
{
    // Twenty bytes come before the 304-byte record, so record offsets are written as 20 + offset.
    // The vector starts zeroed, and whatever isn't set below stays 0. Prices are in thousandths:
    // 10300 means 10.30.
    std::vector<uint8_t> p(20 + 304);
    PutValue<uint16_t>(p.data(), 0, 0x0A03);
    PutValue<int32_t>(p.data(), 16, 1);
    PutValue(p.data(), 20, FixtureKey(0x1101, code));
    for (size_t at : {192u, 200u, 204u})
        PutValue<int32_t>(p.data(), 20 + at, latest);
    PutValue<uint32_t>(p.data(), 20 + 208, 100000);
    PutValue<float>(p.data(), 20 + 212, 1e6f);
    PutValue<int32_t>(p.data(), 20 + 296, 100);
    return p;
}

}  // namespace

TEST_F(AlarmSheetTest, OpeningCutsTheTabStripAndSwapsTheButtons)
{
    CHQAlarmSetSheet sheet("预警设置", nullptr, 1, engine.get());
    // The 32 is in dialog units until MapDialogRect turns it into pixels in place, which needs the
    // live sheet and so happens inside the step.
    RECT tab{}, limit = {0, 0, 0, 32}, ok{}, cancel{}, page{}, add{}, popUp{}, list{}, pageClient{};
    bool applyHidden = false;
    std::string okText, cancelText;
    int columns[4] = {};
    const auto step = [&] {
        if (!sheet.IsWindowVisible())
            return false;
        tab = ChildRect(sheet.m_hWnd, AFX_IDC_TAB_CONTROL);
        ::MapDialogRect(sheet.m_hWnd, &limit);
        ok = ChildRect(sheet.m_hWnd, IDOK);
        cancel = ChildRect(sheet.m_hWnd, IDCANCEL);
        applyHidden = !::IsWindowVisible(::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW));
        okText = Text(sheet.m_hWnd, IDOK);
        cancelText = Text(sheet.m_hWnd, IDCANCEL);
        ::GetWindowRect(sheet.StockPage().m_hWnd, &page);
        ::MapWindowPoints(NULL, sheet.m_hWnd, reinterpret_cast<POINT*>(&page), 2);
        // From here the rectangles are relative to the stock page, while those above are relative
        // to the sheet. The checks below never mix the two groups.
        add = ChildRect(sheet.StockPage().m_hWnd, kAlarmStockAdd);
        popUp = ChildRect(sheet.StockPage().m_hWnd, kAlarmStockPopUp);
        list = ChildRect(sheet.StockPage().m_hWnd, kAlarmStockRows);
        ::GetClientRect(sheet.StockPage().m_hWnd, &pageClient);
        for (int i = 0; i < 4; ++i)
            columns[i] = static_cast<int>(
                ::SendMessageA(::GetDlgItem(sheet.StockPage().m_hWnd, kAlarmStockRows), LVM_GETCOLUMNWIDTH, i, 0));
        Click(sheet.m_hWnd, IDCANCEL);
        return true;
    };
    EXPECT_EQ(DriveModal(sheet, step), IDCANCEL);
    EXPECT_LE(tab.bottom - tab.top, limit.bottom) << "the tab strip is at most 32 dialog units";
    EXPECT_TRUE(applyHidden);
    EXPECT_EQ(okText, "确定");
    EXPECT_EQ(cancelText, "取消");
    EXPECT_EQ(cancel.right, tab.right) << "Cancel at Apply's place, the row's right end";
    EXPECT_LT(ok.right, cancel.left) << "OK at Cancel's place, left of it";
    EXPECT_EQ(ok.top, cancel.top);
    EXPECT_GE(ok.top, page.bottom) << "the buttons stay below the page";
    for (int width : columns)
        EXPECT_EQ(width, 80);
    // A client rectangle starts at 0, so its bottom is the page's height: on a page 200 pixels
    // high the button would end at 170.
    EXPECT_EQ(add.bottom, pageClient.bottom - 30) << "增加 30 pixels above the page's bottom";
    EXPECT_LT(popUp.bottom, add.top) << "the pop-up box moved with it, above the buttons";
    EXPECT_LT(list.bottom, popUp.top) << "and the list's bottom";
}

TEST_F(AlarmSheetTest, DuplicatesAreRefusedAndCancelWatchesNothingNew)
{
    // Empties the engine so that the first drop of 600000 is new to the page; only the second can
    // be the duplicate.
    engine->Stocks().clear();
    CHQAlarmSetSheet sheet("预警设置", nullptr, 1, engine.get());
    int rows = -1;
    const auto step = [&] {
        if (!sheet.IsWindowVisible())
            return false;
        Drop(sheet.StockPage(), "600000");
        Drop(sheet.StockPage(), "600000");
        rows = ListView_GetItemCount(::GetDlgItem(sheet.StockPage().m_hWnd, kAlarmStockRows));
        Click(sheet.m_hWnd, IDCANCEL);
        return true;
    };
    EXPECT_EQ(DriveModal(sheet, step), IDCANCEL);
    EXPECT_EQ(rows, 1);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "加入股票浦发银行(600000)不成功:已经存在!");
    EXPECT_TRUE(engine->Stocks().empty()) << "added, then cancelled: not watched";
}

TEST_F(AlarmSheetTest, ClearThenOkEmptiesTheEngineAndTheFile)
{
    CHQAlarmSetSheet sheet("预警设置", nullptr, 1, engine.get());
    const auto step = [&] {
        if (!sheet.IsWindowVisible())
            return false;
        Click(sheet.StockPage().m_hWnd, kAlarmStockClear);  // the message box answers Yes
        Click(sheet.m_hWnd, IDOK);
        return true;
    };
    EXPECT_EQ(DriveModal(sheet, step), IDOK);
    EXPECT_TRUE(engine->Stocks().empty());
    CHQAlarmManager reread(CString(path.c_str()));
    EXPECT_TRUE(reread.Stocks().empty());
    // Looks at the file's own bytes, so the check doesn't rest on the manager's reader alone. The
    // temporary returned by ReadBytes lives until the end of the full expression, long enough for
    // the pointer into it.
    EXPECT_EQ(ReadI32(reinterpret_cast<const uint8_t*>(MarketTempFolder::ReadBytes(path).data()) + 64), 0);
}

namespace {
// Takes the place of the break-price dialog behind the edit button, so no second modal loop starts
// inside the step. It writes straight into the stock it is given, and IDOK reports the edit as
// accepted.
INT_PTR WidenBreakPrices(CWnd*, HQAlarmStock* stock)
{
    stock->upper = 12.0;
    stock->lower = 8.0;
    return IDOK;
}
}  // namespace

// OK has to merge two sources: the break prices edited on the page and the high the engine
// recorded meanwhile. Copying the page's stock over the engine's would set the high back from
// 10300 to 10000.
TEST_F(AlarmSheetTest, OkKeepsTheHighTheEngineSawWhileTheSheetWasOpen)
{
    // Used only before the sheet opens. After OK the stock is fetched from the engine again, so
    // the test doesn't depend on the same object surviving.
    HQAlarmStock& watched = *engine->Stocks()[0];
    ASSERT_EQ(watched.highest, 10000);
    SetAlarmParamRunner(&WidenBreakPrices);
    CHQAlarmSetSheet sheet("预警设置", nullptr, 1, engine.get());
    int filedWhileOpen = -1;
    const auto step = [&] {
        if (!sheet.IsWindowVisible())
            return false;
        const auto push = PushOf("600000", 10300);
        // 10.30 is above the high of 10.00 but below the upper break price of 10.50, so the single
        // hit is the new high.
        filedWhileOpen = engine->EvaluatePacket(push.data(), push.size());
        const HWND rows = ::GetDlgItem(sheet.StockPage().m_hWnd, kAlarmStockRows);
        // Row 0 is 600000, the only stock; it is selected first so that the edit button has a row
        // to work on.
        ListView_SetItemState(rows, 0, LVIS_SELECTED, LVIS_SELECTED);
        Click(sheet.StockPage().m_hWnd, kAlarmStockEdit);
        Click(sheet.m_hWnd, IDOK);
        return true;
    };
    EXPECT_EQ(DriveModal(sheet, step), IDOK);
    EXPECT_EQ(filedWhileOpen, 1) << "a new high while the sheet was open";
    ASSERT_EQ(engine->Stocks().size(), 1u);
    EXPECT_EQ(engine->Stocks()[0]->highest, 10300) << "the engine's high, not the page's copy";
    EXPECT_DOUBLE_EQ(engine->Stocks()[0]->upper, 12.0) << "the edited break prices reach the engine";
    EXPECT_DOUBLE_EQ(engine->Stocks()[0]->lower, 8.0);
    // Had OK put the old high of 10000 back, this price would count as a new high again and return
    // 1.
    const auto again = PushOf("600000", 10300);
    EXPECT_EQ(engine->EvaluatePacket(again.data(), again.size()), 0) << "the same price files no new hit";
    EXPECT_EQ(engine->Hits().size(), 1u);
}

namespace {
// 10.55 is above the old limit of 10.50 but below the last pushed price of 10.70, so the new limit
// has already been passed when it is set.
INT_PTR RaiseUpperBreakPrice(CWnd*, HQAlarmStock* stock)
{
    stock->upper = 10.55;
    return IDOK;
}
}  // namespace

TEST_F(AlarmSheetTest, AnEditedBreakPriceAlreadyPassedAlarmsOnce)
{
    // Each push up to 10800 is higher than the one before, so with the new-high condition on they
    // would file hits of their own and blur the counts.
    engine->m_flags = 0;   // break prices only
    const auto above = PushOf("600000", 10600);
    ASSERT_EQ(engine->EvaluatePacket(above.data(), above.size()), 1) << "10.60 crosses 10.50";
    const auto higher = PushOf("600000", 10700);
    EXPECT_EQ(engine->EvaluatePacket(higher.data(), higher.size()), 0) << "still above: no second alarm";
    SetAlarmParamRunner(&RaiseUpperBreakPrice);
    CHQAlarmSetSheet sheet("预警设置", nullptr, 1, engine.get());
    const auto step = [&] {
        if (!sheet.IsWindowVisible())
            return false;
        const HWND rows = ::GetDlgItem(sheet.StockPage().m_hWnd, kAlarmStockRows);
        ListView_SetItemState(rows, 0, LVIS_SELECTED, LVIS_SELECTED);
        Click(sheet.StockPage().m_hWnd, kAlarmStockEdit);
        Click(sheet.m_hWnd, IDOK);
        return true;
    };
    ASSERT_EQ(DriveModal(sheet, step), IDOK);
    ASSERT_DOUBLE_EQ(engine->Stocks()[0]->upper, 10.55);
    const auto later = PushOf("600000", 10800);
    EXPECT_EQ(engine->EvaluatePacket(later.data(), later.size()), 1) << "the new upper price is judged afresh";
    EXPECT_EQ(engine->EvaluatePacket(later.data(), later.size()), 0);
    // One hit for each limit, in the order filed: index 1 is the one against 10.55.
    ASSERT_EQ(engine->Hits().size(), 2u);
    EXPECT_EQ(engine->Hits()[1]->reason, "冲破上破价预警");
}
