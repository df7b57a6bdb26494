// 综合选股 on the road a user walks, with the real Calcforge.dll over the demo market: the tool
// bar's 选股系统 (command 30074) opens the dialog through request 0x900; 均线多头 and 执行选股 run
// the selection in the background calculation; the dialog counts the matches, writes
// Block\条件选股.blk, hands the frame the block and closes; the report page lists the block.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/FormulaServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/ReportTabItem.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/tools/RangeStocks.h"

namespace {

constexpr char kDialogCaption[] = "综合选股";
constexpr char kSettingsCaption[] = "设置";
constexpr UINT kStatusId = 7117;

// What the test shares with its hooks and timer callback. Windows passes those no pointer of the
// caller's, so the state has to be global. The hooks are set for the test's own thread.
struct ScreeningUser {
    HHOOK cbt = NULL;
    HHOOK calls = NULL;
    HWND dialog = NULL;
    HWND slotWhileOpen = NULL;
    std::vector<std::string> roots;
    std::vector<std::string> statuses;
    // Stays false when the formula was not found. The test then reports that, rather than a
    // missing result file.
    bool chose = false;
    bool settingsShown = false;
};
ScreeningUser g_user;

// The text is cut at 255 characters. The buffer starts zeroed, so an item that cannot be read
// gives an empty string.
std::string ItemText(HWND tree, HTREEITEM item) {
    char text[256] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_HANDLE;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    return text;
}

// With TVGN_ROOT the item is NULL; TVGN_NEXT and TVGN_CHILD start from the item given. NULL comes
// back at the end of a level.
HTREEITEM Next(HWND tree, HTREEITEM item, UINT how) {
    return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

// Searches depth first: an item, then its children, then its next sibling. A NULL start, such as
// the child of a leaf, ends the recursion.
HTREEITEM FindItem(HWND tree, HTREEITEM first, const std::string& name) {
    for (HTREEITEM item = first; item != NULL; item = Next(tree, item, TVGN_NEXT)) {
        const std::string text = ItemText(tree, item);
        // The tree may show more after the name, set off by a space or a dash. "均线多头 x" and
        // "均线多头-x" match, while "均线多头x" does not, so a longer name with the same beginning is not
        // taken.
        if (text == name || text.rfind(name + " ", 0) == 0 || text.rfind(name + "-", 0) == 0) return item;
        if (HTREEITEM found = FindItem(tree, Next(tree, item, TVGN_CHILD), name)) return found;
    }
    return NULL;
}

// Inside the dialog's own loop: 均线多头 under 条件选股, then 执行选股.
void CALLBACK ChooseAndRun(HWND dialog, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(dialog, timer);
    // The timer was killed first, so this runs once. The slot has to be read here, while the
    // dialog is open, because the test later expects it to be empty.
    g_user.slotWhileOpen = static_cast<HWND>(ScreeningWindowSlot());
    const HWND tree = ::GetDlgItem(::GetDlgItem(dialog, 1080), 1001);
    const HTREEITEM root = Next(tree, NULL, TVGN_ROOT);
    HTREEITEM conditions = NULL;
    // The loop goes on after it has found 条件选股, because the test checks the names of the other
    // roots too.
    for (HTREEITEM item = root; item != NULL; item = Next(tree, item, TVGN_NEXT)) {
        g_user.roots.push_back(ItemText(tree, item));
        if (g_user.roots.back() == "条件选股") conditions = item;
    }
    // The search starts below 条件选股, so a formula of the same name under another root is not picked
    // by mistake.
    HTREEITEM formula = conditions != NULL ? FindItem(tree, Next(tree, conditions, TVGN_CHILD), "均线多头") : NULL;
    if (formula == NULL) {
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        // The posted cancel lets the dialog end, so the command that opened it returns and the
        // test can report the missing formula.
        return;
    }
    ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(formula));
    g_user.chose = true;
    // The click is posted with the button's handle, as a real one would arrive. This callback can
    // then return before the dialog's loop starts the run.
    const HWND run = ::GetDlgItem(dialog, IDOK);
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(run));
    // A run that never ends does not hold the test: the dialog goes after a generous bound.
    ::SetTimer(dialog, 0x5E1, 120000, [](HWND window, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(window, id);
        ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    });
}

// Sees a window of this thread at the moment it is activated, which is how the test reaches a
// dialog whose own loop holds the call that opened it. It starts a timer instead of acting here:
// the timer message is dispatched by the dialog's loop, after the activation is over.
LRESULT CALLBACK WatchWindows(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    char caption[64] = {};
    if (code == HCBT_ACTIVATE && ::GetWindowTextA(window, caption, sizeof caption) > 0) {
        // The dialog is activated again when the settings close. The NULL check keeps that from
        // starting a second run.
        if (g_user.dialog == NULL && std::string(caption) == kDialogCaption) {
            g_user.dialog = window;
            ::SetTimer(window, 1, 10, &ChooseAndRun);
        } else if (std::string(caption) == kSettingsCaption && !g_user.settingsShown) {
            // The first run's settings, confirmed as they are.
            g_user.settingsShown = true;
            ::PostMessageA(window, WM_COMMAND, 2, 0);
        }
    }
    // The result is passed on unchanged, since a nonzero answer to HCBT_ACTIVATE would stop the
    // window from being activated.
    return ::CallNextHookEx(g_user.cbt, code, wParam, lParam);
}

// Every text the status line of the dialog takes.
LRESULT CALLBACK WatchStatus(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // Setting a window's text sends WM_SETTEXT, so this hook sees each new status before the
    // control takes it. Parent and control id together pick out the status line. The text is
    // copied because the pointer need not outlive the call.
    if (code == HC_ACTION && call->message == WM_SETTEXT && g_user.dialog != NULL &&
        ::GetParent(call->hwnd) == g_user.dialog && ::GetDlgCtrlID(call->hwnd) == static_cast<int>(kStatusId) &&
        call->lParam != 0)
        g_user.statuses.push_back(reinterpret_cast<const char*>(call->lParam));
    return ::CallNextHookEx(g_user.calls, code, wParam, lParam);
}

// Binary mode keeps the bytes as they are on disk. A missing file gives an empty string, which
// cannot equal the expected content.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// 均线多头 on the last day bar: C>MA(C,5) AND MA(C,5)>MA(C,10).
bool HoldsOnLastBar(const std::vector<BarRecord>& days) {
    // Ten bars are needed for the longer average. The check also keeps days.size() - n below from
    // wrapping around, as both are unsigned.
    if (days.size() < 10) return false;
    // The mean of the last n closes: with 12 bars and n = 5 it sums indexes 7 to 11.
    const auto average = [&](size_t n) {
        double sum = 0;
        for (size_t i = days.size() - n; i < days.size(); ++i) sum += days[i].close;
        return sum / static_cast<double>(n);
    };
    const double close = days.back().close;
    const double ma5 = average(5);
    // For closes 1 to 10 the last close is 10, the 5-bar mean 8 and the 10-bar mean 5.5, so the
    // stock is selected. With equal closes it is not, as both comparisons are strict.
    return close > ma5 && ma5 > average(10);
}

class ScreeningRoad : public demo_road::DemoProgramRoad {
protected:
    void SetUp() override {
        DemoProgramRoad::SetUp();
        GetFormulaEngineLibrary().VelCloseCompile(0);
        CZqChildFrame* frame = GetActiveChildFrame();
        ASSERT_NE(frame, nullptr);
        const UINT service = ::RegisterWindowMessageA("VEL_GET_VELMAIN");
        // A fatal failure in SetUp skips the test body, so a frame that does not answer 1 here
        // stops the test before any dialog opens.
        ASSERT_EQ(frame->SendMessage(service, service, 0), 1);
        // An earlier program of this process left its quit in the queue: a modal loop that met
        // it would end at once.
        MSG quit;
        while (::PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
};

}  // namespace

TEST_F(ScreeningRoad, TheToolBarsSelectionRunsMaBullOverTheDemoMarketAndShowsTheBlock) {
    // A file from an earlier run is deleted first, so the bytes compared below can come from this
    // run alone.
    const std::string block = folder + "Block\\条件选股.blk";
    ::DeleteFileA(block.c_str());
    // Cleared before the hooks are set: a dialog handle left from an earlier run would make
    // WatchWindows ignore the new dialog.
    g_user = ScreeningUser{};
    // The hooks are bound to this thread and their procedures lie in this process, so no module
    // handle is needed.
    g_user.cbt = ::SetWindowsHookExA(WH_CBT, &WatchWindows, nullptr, ::GetCurrentThreadId());
    g_user.calls = ::SetWindowsHookExA(WH_CALLWNDPROC, &WatchStatus, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(g_user.cbt, nullptr);
    // 选股系统 of the tool bar: the main frame hands the command to the active page frame.
    app->m_pMainWnd->SendMessage(WM_COMMAND, 30074, 0);
    ::UnhookWindowsHookEx(g_user.cbt);
    ::UnhookWindowsHookEx(g_user.calls);
    // The command returned after the modal dialog ended, so everything the callbacks recorded is
    // complete from here on.
    ASSERT_NE(g_user.dialog, HWND(NULL)) << "综合选股 opened";
    EXPECT_EQ(g_user.slotWhileOpen, g_user.dialog) << "the frame's one slot held the dialog while it ran";
    EXPECT_EQ(ScreeningWindowSlot(), nullptr) << "and nothing after";
    for (const char* root : {"技术指标", "条件选股", "交易系统", "五彩Ｋ线", "组合条件", "当前<基本面/行情>选股"})
        EXPECT_NE(std::find(g_user.roots.begin(), g_user.roots.end(), root), g_user.roots.end()) << root;
    ASSERT_TRUE(g_user.chose) << "均线多头 is under 条件选股";
    EXPECT_TRUE(g_user.settingsShown) << "the first run shows the settings";
    EXPECT_FALSE(::IsWindow(g_user.dialog)) << "the dialog closed";

    // What the test finds itself on each stock of the range, in the range's order.
    const DemoMarket demo(DemoWindowMarketOptions());
    // Indexed by the raw bytes of the stock key, the same form in which the range's stocks are
    // looked up below.
    std::map<std::string, const DemoSecurity*> byKey;
    for (const DemoSecurity& security : demo.Securities())
        byKey[std::string(reinterpret_cast<const char*>(&security.key), sizeof(StockKey))] = &security;
    // The walk follows the range's order, and that order carries over into the bytes expected in
    // the block file.
    const CPtrArray& range = RangeStockArray();
    ASSERT_GT(range.GetSize(), 0);
    std::vector<StockKey> expected;
    for (INT_PTR i = 0; i < range.GetSize(); ++i) {
        const auto* stock = static_cast<const StockEntry*>(range.GetAt(i));
        const auto found = byKey.find(std::string(reinterpret_cast<const char*>(&stock->key), sizeof(StockKey)));
        // A stock of the range without demo data would leave the expectation incomplete, so the
        // test stops there.
        ASSERT_NE(found, byKey.end()) << stock->GetCode().GetString();
        if (HoldsOnLastBar(found->second->days)) expected.push_back(stock->key);
    }
    // Guards against an empty selection, with which the comparisons below would prove little.
    ASSERT_FALSE(expected.empty()) << "the demo market has stocks over their averages";
    char status[128];
    // The share is taken of the whole range, including stocks with too few bars to be judged: 3
    // matches of 40 read 7.50%.
    std::snprintf(status, sizeof status, "选股完成!选中数: %i,选中比例: %.2f%%", static_cast<int>(expected.size()),
                  static_cast<double>(expected.size()) / static_cast<double>(range.GetSize()) * 100.0);
    ASSERT_FALSE(g_user.statuses.empty());
    EXPECT_EQ(g_user.statuses.back(), status);

    // The file is a 4-byte integer followed directly by the keys, with no count or separator. 888
    // is 0x378, stored as 78 03 00 00, and n stocks give 4 + n * sizeof(StockKey) bytes.
    std::string bytes(4, '\0');
    const int32_t mark = 888;
    std::memcpy(bytes.data(), &mark, 4);
    for (const StockKey& key : expected) bytes.append(reinterpret_cast<const char*>(&key), sizeof key);
    EXPECT_EQ(FileBytes(block), bytes) << "888 and the selected keys in report order";

    // The frame took 4101: the report page of block 条件选股 lists the stocks.
    std::vector<std::string> shown;
    // Frame, page and table are fetched anew on each attempt, because the report may open while
    // messages are pumped. A missing one means "not yet" and not a failure.
    const bool listed = demo_road::PumpUntil([&] {
        CZqChildFrame* frame = GetActiveChildFrame();
        auto* page = frame != nullptr ? dynamic_cast<CViewReport*>(frame->GetActiveCutPage()) : nullptr;
        CGridTableReport* table = page != nullptr ? page->GetReportTable() : nullptr;
        if (table == nullptr) return false;
        // Each attempt collects the rows from scratch; otherwise rows seen earlier would be
        // counted again.
        shown.clear();
        // Starts below the fixed header rows and skips rows that hold no stock.
        for (int r = table->GetFixedRowCount(); r < table->GetRowCount(); ++r)
            if (const StockEntry* stock = table->GetRowStock(r))
                shown.push_back(std::string(reinterpret_cast<const char*>(&stock->key), sizeof(StockKey)));
        // Waits just for the right number of rows. Whether they are the right stocks is checked
        // after the wait.
        return shown.size() == expected.size();
    });
    std::vector<std::string> wanted;
    for (const StockKey& key : expected) wanted.push_back(std::string(reinterpret_cast<const char*>(&key), sizeof key));
    // Both lists are sorted, so the page may show the stocks in an order of its own. The order was
    // already checked in the file.
    std::sort(shown.begin(), shown.end());
    std::sort(wanted.begin(), wanted.end());
    std::string request;
    // Gathered for the failure message alone; it stays empty if no page or request is there.
    if (CZqChildFrame* frame = GetActiveChildFrame(); frame != nullptr && frame->GetActiveCutPage() != nullptr)
        if (const ChartOpenRequest* open = frame->GetActiveCutPage()->GetOpenRequest())
            request = std::to_string(open->openType) + "/" + std::to_string(open->subType) + "/" + open->name;
    EXPECT_TRUE(listed) << "the report of 条件选股 shows " << shown.size() << " rows; request " << request;
    EXPECT_EQ(shown, wanted);
    // The report's tab strip shows the block's tab, not the one shown before.
    std::string tab;
    // A missing frame, window or tab leaves the name empty, and the comparison then fails without
    // a crash.
    if (CZqChildFrame* frame = GetActiveChildFrame(); frame != nullptr && frame->GetActiveCutPage() != nullptr)
        if (CTableBaseWnd* window = frame->GetActiveCutPage()->GetTableSlot(CViewCutPage::kSecondReportSlot))
            if (const ReportTabItem* item = window->GetCurrentTabItem()) tab = item->name;
    EXPECT_EQ(tab, "条件选股") << "the highlighted report tab";
}

// 插件选股 (command 30078) opens the automatic variant through request 0x980: the first tab's
// tree with 组合条件 only, and the 自动执行 box.
TEST_F(ScreeningRoad, PluginScreeningOpensTheAutomaticVariant) {
    struct Seen {
        HHOOK cbt = NULL;
        HWND dialog = NULL;
        HWND slot = NULL;
        int tabs = 0;
        std::string automatic;
        std::vector<std::string> roots;
    };
    // Static, because the functions of a local struct cannot use the automatic variables of the
    // test around them. It is reset on the next line for a repeated run.
    static Seen seen;
    seen = Seen{};
    // Static member functions convert to the plain function pointers that SetTimer and
    // SetWindowsHookEx take.
    struct Watcher {
        static void CALLBACK Look(HWND dialog, UINT, UINT_PTR timer, DWORD) {
            ::KillTimer(dialog, timer);
            seen.slot = static_cast<HWND>(ScreeningWindowSlot());
            seen.tabs = static_cast<int>(::SendMessageA(::GetDlgItem(dialog, 1080), TCM_GETITEMCOUNT, 0, 0));
            // Without the box the text stays empty, and the check for 自动执行 reports it.
            if (const HWND box = ::GetDlgItem(dialog, 3)) {
                char text[32] = {};
                ::GetWindowTextA(box, text, sizeof text);
                seen.automatic = text;
            }
            const HWND tree = ::GetDlgItem(::GetDlgItem(dialog, 1080), 1001);
            for (HTREEITEM item = Next(tree, NULL, TVGN_ROOT); item != NULL; item = Next(tree, item, TVGN_NEXT))
                seen.roots.push_back(ItemText(tree, item));
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
        static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
            const auto window = reinterpret_cast<HWND>(wParam);
            char caption[64] = {};
            // Takes the first activation alone, so the timer is set once.
            if (code == HCBT_ACTIVATE && seen.dialog == NULL && ::GetWindowTextA(window, caption, sizeof caption) > 0 &&
                std::string(caption) == kDialogCaption) {
                seen.dialog = window;
                ::SetTimer(window, 1, 10, &Look);
            }
            return ::CallNextHookEx(seen.cbt, code, wParam, lParam);
        }
    };
    seen.cbt = ::SetWindowsHookExA(WH_CBT, &Watcher::Hook, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(seen.cbt, nullptr);
    // Returns once Look has read the dialog and its posted cancel has closed it.
    app->m_pMainWnd->SendMessage(WM_COMMAND, 30078, 0);
    ::UnhookWindowsHookEx(seen.cbt);
    ASSERT_NE(seen.dialog, HWND(NULL)) << "综合选股 opened";
    EXPECT_EQ(seen.slot, seen.dialog) << "the frame's slot held the dialog while it ran";
    EXPECT_EQ(seen.automatic, "自动执行");
    EXPECT_EQ(seen.tabs, 1) << "the first tab only";
    // Compares the whole list, so an extra root fails as well. The test above asks just that its
    // roots are present.
    EXPECT_EQ(seen.roots, (std::vector<std::string>{"组合条件"}));
    EXPECT_FALSE(::IsWindow(seen.dialog));
}
