// 指标选股 and 智能选股 on the road a user walks, with the real Calcforge.dll over the demo market.
// 指标选股 (command 30076, request 0x920): MACD, DIF 上穿 DEA, 执行; the background calculation
// reports to the dialog, which counts, writes Block\条件选股.blk at the end and closes.
// 智能选股 (command 30077, request 0x930): the catalogue of the demo's IntelligentGroup.ini run
// as a history scan; the dialog appears at its end and lists a formula's stocks in the table.
// Both are items of the main menu's 分析(&A). 加入到公式预警... of a chart page's menu (command
// 30114, request 0x1000) opens the add-stock dialog on that page's stock.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include "formula/engine/CalcRequest.h"
#include "formula/engine/UnionItem.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/FormulaServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/tools/RangeStocks.h"

namespace {

// The full-width space at the end is part of the caption. The hook compares the whole string, so
// without it the dialog would not be recognised.
constexpr char kIndicatorCaption[] = "指标选股　";
constexpr char kIntelligentCaption[] = "智能选股";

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

// For TVGN_ROOT the item is ignored, so NULL is passed; with TVGN_NEXT and TVGN_CHILD a NULL
// result ends the walk.
HTREEITEM Next(HWND tree, HTREEITEM item, UINT how) {
    return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

// Walks depth first: an item, then its whole subtree, then its next sibling. The name must be the
// entire text or be followed by a space or a hyphen, so "MACD" finds "MACD  平滑异同平均线" but not a
// longer name that merely begins with the same letters.
HTREEITEM FindItem(HWND tree, HTREEITEM first, const std::string& name) {
    for (HTREEITEM item = first; item != NULL; item = Next(tree, item, TVGN_NEXT)) {
        const std::string text = ItemText(tree, item);
        if (text == name || text.rfind(name + " ", 0) == 0 || text.rfind(name + "-", 0) == 0) return item;
        if (HTREEITEM found = FindItem(tree, Next(tree, item, TVGN_CHILD), name)) return found;
    }
    return NULL;
}

// CB_SELECTSTRING with -1 searches from the top for the first entry that begins with the text,
// ignoring case. Selecting by message raises no CBN_SELCHANGE, so the notice is sent by hand;
// otherwise the dialog would not learn of the choice. False means no entry matched and nothing was
// sent.
bool Pick(HWND dialog, UINT id, const char* text) {
    const HWND box = ::GetDlgItem(dialog, id);
    if (::SendMessageA(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) < 0) return false;
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
    return true;
}

// Binary mode keeps line-end bytes untranslated, which the comparison of a block needs. A file
// that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The explicit length keeps zero bytes inside the key. The result serves both as a map key and as
// the exact bytes expected in a block file, so two keys are equal only when their whole memory is.
std::string KeyBytes(const StockKey& key) { return std::string(reinterpret_cast<const char*>(&key), sizeof key); }

// A run that never ends does not hold the test: the dialog goes after a generous bound.
void CloseLater(HWND dialog) {
    ::SetTimer(dialog, 0x5E1, 180000, [](HWND window, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(window, id);
        ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    });
}

// --- the menus ---

std::string MenuItemText(HMENU menu, int position) {
    char text[128] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// The command of the item with that text, searched through the pop-ups; 0 when none.
UINT FindMenuCommand(HMENU menu, const std::string& text) {
    // Pop-ups are searched depth first and their own captions are not compared, only those of
    // plain items. A 0 from one pop-up lets the search go on to the next item.
    for (int i = 0; menu != NULL && i < ::GetMenuItemCount(menu); ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            if (const UINT found = FindMenuCommand(sub, text)) return found;
        } else if (MenuItemText(menu, i) == text) {
            return ::GetMenuItemID(menu, i);
        }
    }
    return 0;
}

// The item of the main menu's 分析(&A) as a click sends it: its command to the main window.
bool ChooseAnalysisItem(CWnd* main, const char* text) {
    // The command is sent, not posted, so the call returns only when the handler has finished;
    // callers can remove their hooks and check results right after it. True tells that the item
    // was found and sent, not that the command succeeded.
    auto* frame = main != nullptr && main->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(main) : nullptr;
    const HMENU bar = frame != nullptr ? frame->GetMenuBar().GetMenu() : NULL;
    for (int i = 0; bar != NULL && i < ::GetMenuItemCount(bar); ++i) {
        // The text includes the accelerator part, exactly as the menu stores it.
        if (MenuItemText(bar, i) != "分析(&A)") continue;
        const UINT command = FindMenuCommand(::GetSubMenu(bar, i), text);
        if (command == 0) return false;
        main->SendMessage(WM_COMMAND, command, 0);
        return true;
    }
    return false;
}

// --- 指标选股 ---

struct IndicatorUser {
    HHOOK cbt = NULL;
    HHOOK calls = NULL;
    HWND dialog = NULL;
    // Read by the timer while the dialog is up; the test then wants it equal to the dialog, and
    // the live slot to be null after the close.
    HWND slotWhileOpen = NULL;
    bool chose = false;
    // Set at the first matching request, so a later one cannot overwrite the recorded fields.
    bool requested = false;
    uint16_t flags = 0;
    std::string name, line, first;
    // -1 stays when no request with a condition arrived.
    int comparison = -1;
    std::vector<std::string> counts;  // the texts of 选中数
};
// Hook and timer procedures have no parameter for a context, so they share this global with the
// test. The test resets it before it sets the hooks, since a dialog handle left from an earlier
// run would stop the new dialog from being noticed.
IndicatorUser g_indicator;

// Plays the user once the dialog is active: selects MACD, fills the three boxes, then presses 执行.
// The closing commands are posted, so this procedure returns before the dialog handles them. On a
// miss it cancels, which lets the menu command return and the test fail on its own checks instead
// of waiting.
void CALLBACK ChooseMacdAndRun(HWND dialog, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(dialog, timer);
    g_indicator.slotWhileOpen = static_cast<HWND>(ScreeningWindowSlot());
    const HWND tree = ::GetDlgItem(::GetDlgItem(dialog, 1080), 1001);
    const HTREEITEM macd = FindItem(tree, Next(tree, NULL, TVGN_ROOT), "MACD");
    if (macd == NULL) {
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(macd));
    // The picks run from left to right and stop at the first one that fails, so chose is true only
    // when all three boxes took their text.
    g_indicator.chose = Pick(dialog, 1351, "DIF") && Pick(dialog, 1465, "上穿") && Pick(dialog, 1258, "DEA");
    if (!g_indicator.chose) {
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    CloseLater(dialog);
}

// HCBT_ACTIVATE comes before the activation is complete, so the hook only records the window and
// starts a 10 ms timer; the choices are made later from the message loop. The check for an empty
// dialog field keeps a second activation from starting the run again.
LRESULT CALLBACK WatchIndicatorWindows(int code, WPARAM wParam, LPARAM lParam) {
    char caption[64] = {};
    const auto window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && g_indicator.dialog == NULL && ::GetWindowTextA(window, caption, sizeof caption) > 0 &&
        std::string(caption) == kIndicatorCaption) {
        g_indicator.dialog = window;
        ::SetTimer(window, 1, 10, &ChooseMacdAndRun);
    }
    // The next hook's result is passed on, because a nonzero value of this hook's own would forbid
    // the activation.
    return ::CallNextHookEx(g_indicator.cbt, code, wParam, lParam);
}

// The request as the main window receives it, and every text 选中数 takes.
LRESULT CALLBACK WatchIndicatorCalls(int code, WPARAM wParam, LPARAM lParam) {
    // Registering the same string again yields the same message number, so this matches the
    // sender's without a shared constant. A WH_CALLWNDPROC hook sees sent messages before the
    // window procedure does, and no posted ones.
    static const UINT compileData = ::RegisterWindowMessageA("Compile Data");
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == compileData && call->wParam == 30076 && call->lParam != 0 &&
        !g_indicator.requested) {
        const auto* request = reinterpret_cast<const CalcRequest*>(call->lParam);
        g_indicator.requested = true;
        // The values are copied out here, so the later checks do not depend on how long the
        // request and its condition live.
        g_indicator.flags = request->flags;
        if (request->condition != nullptr) {
            g_indicator.name = request->condition->m_formulaName.GetString();
            g_indicator.line = request->condition->m_lineName.GetString();
            g_indicator.first = request->condition->m_firstValue.GetString();
            g_indicator.comparison = request->condition->m_comparison;
        }
    }
    // The caption texts of control 7069 are gathered in order, but only when it is a direct child
    // of the recorded dialog. The last one is the final count; earlier ones are intermediate
    // states.
    if (code == HC_ACTION && call->message == WM_SETTEXT && g_indicator.dialog != NULL &&
        ::GetParent(call->hwnd) == g_indicator.dialog && ::GetDlgCtrlID(call->hwnd) == 7069 && call->lParam != 0)
        g_indicator.counts.push_back(reinterpret_cast<const char*>(call->lParam));
    return ::CallNextHookEx(g_indicator.calls, code, wParam, lParam);
}

// The average starts from x[from], but that seed is not stored: y[from] and everything before it
// stay 0. With n = 12, from = 0 and x = {10, 23}, the second value is (11 * 10 + 2 * 23) / 13 =
// 12, so the result is {0, 12}.
std::vector<double> Ema(const std::vector<double>& x, int n, size_t from) {
    std::vector<double> y(x.size(), 0.0);
    // Covers an empty series as well, and must come before x[from] is read.
    if (from >= x.size()) return y;
    double value = x[from];
    for (size_t i = from + 1; i < x.size(); ++i) {
        value = ((n - 1) * value + 2 * x[i]) / (n + 1);
        y[i] = value;
    }
    return y;
}

// DIF 上穿 DEA on the last day bar: DIF below DEA on the bar before and above it on the last.
bool DifCrossesDeaOnLastBar(const std::vector<BarRecord>& days) {
    // Also guarantees that the bar before the last one, read below, exists.
    if (days.size() < 40) return false;
    std::vector<double> close;
    for (const BarRecord& bar : days) close.push_back(bar.close);
    const std::vector<double> shortLine = Ema(close, 12, 0), longLine = Ema(close, 26, 0);
    std::vector<double> dif(close.size());
    for (size_t i = 0; i < close.size(); ++i) dif[i] = shortLine[i] - longLine[i];
    // Both price averages leave 0 at index 0, so DIF there is 0 and no real difference. Starting
    // at 1 seeds DEA with the first real DIF.
    const std::vector<double> dea = Ema(dif, 9, 1);
    const size_t last = close.size() - 1;
    // Both comparisons are strict. DIF 0.10 under DEA 0.12, then 0.15 over 0.13, is a cross; DIF
    // equal to DEA on either bar is not.
    return dif[last - 1] < dea[last - 1] && dif[last] > dea[last];
}

// --- 智能选股 ---

struct IntelligentUser {
    HHOOK cbt = NULL;
    HWND dialog = NULL;
    bool hiddenAtStart = false;
    // -1 until the result has been read. The hook uses it as the sign that the reading is still to
    // be done, and the test as the sign that the dialog was ever shown.
    int tabs = -1;
    std::vector<std::string> lines;
    std::string status;
    // The key bytes of each row's stock, in table order, to be compared with the section the batch
    // wrote.
    std::vector<std::string> rows;
    bool gridFound = false;
    // 开盘, 现价 and 涨跌 of each row once the quotes came, or as they were at the bound.
    std::vector<std::vector<std::string>> quotes;
    // Counts the unsuccessful looks: at one every 25 ms, the limit of 1200 is about 30 seconds.
    int quoteChecks = 0;
};
IntelligentUser g_intelligent;

// The order matters: LookAtTheQuotes takes entry 1 of a row as the price.
constexpr int kQuoteColumns[] = {kColOpen, kColPrice, 10050};

// FromHandlePermanent finds only a window that already has its own MFC object and makes no
// temporary wrapper. A missing control, or one of another class, gives null.
CZqGridTable* ResultTable(HWND dialog) {
    const HWND grid = ::GetDlgItem(::GetDlgItem(dialog, 10078), 1001);
    return dynamic_cast<CZqGridTable*>(CWnd::FromHandlePermanent(grid));
}

// Reads the rows below the fixed ones. A column the table lacks adds an empty text rather than
// nothing, so a row has one entry per id and row[1] can be read without a check.
std::vector<std::vector<std::string>> QuoteTexts(CZqGridTable* table) {
    std::vector<std::vector<std::string>> texts;
    for (int r = table->GetFixedRowCount(); r < table->GetRowCount(); ++r) {
        std::vector<std::string> row;
        for (int id : kQuoteColumns) {
            const int col = table->LookupColumnIndex(id);
            row.push_back(col >= 0 ? table->GetItemText(r, col).GetString() : "");
        }
        texts.push_back(row);
    }
    return texts;
}

// The rows' quotes come as an answer some time after the rows: looked at until every row
// shows 现价, within a generous bound.
void CALLBACK LookAtTheQuotes(HWND dialog, UINT, UINT_PTR timer, DWORD) {
    CZqGridTable* table = ResultTable(dialog);
    // Each look replaces the whole snapshot, so what remains at the end is the last state seen,
    // whether complete or cut off by the bound.
    g_intelligent.quotes = table != nullptr ? QuoteTexts(table) : decltype(g_intelligent.quotes){};
    // An empty list counts as shown, so a table without rows, or one no longer there, ends the
    // wait at the first look.
    const bool shown = std::all_of(g_intelligent.quotes.begin(), g_intelligent.quotes.end(),
                                   [](const std::vector<std::string>& row) { return !row[1].empty(); });
    // Until the bound the timer stays on and looks again. Afterwards the dialog is cancelled even
    // if prices are missing, and the test reports the empty cells.
    if (!shown && ++g_intelligent.quoteChecks < 1200) return;
    ::KillTimer(dialog, timer);
    ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Runs once, from the timer the hook starts when the visible dialog is activated. Tabs, lines,
// status and row keys are taken at once; the quotes arrive later and are left to a second timer.
void CALLBACK LookAtTheResult(HWND dialog, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(dialog, timer);
    g_intelligent.tabs = static_cast<int>(::SendDlgItemMessageA(dialog, 1080, TCM_GETITEMCOUNT, 0, 0));
    const HWND list = ::GetDlgItem(dialog, 7040);
    const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        LVITEMA item{};
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
        g_intelligent.lines.push_back(text);
    }
    char status[128] = {};
    ::GetDlgItemTextA(dialog, 7074, status, sizeof status);
    g_intelligent.status = status;
    if (CZqGridTable* table = ResultTable(dialog)) {
        g_intelligent.gridFound = true;
        for (int r = table->GetFixedRowCount(); r < table->GetRowCount(); ++r)
            if (const StockEntry* stock = table->GetRowStock(r)) g_intelligent.rows.push_back(KeyBytes(stock->key));
        ::SetTimer(dialog, 2, 25, &LookAtTheQuotes);
        // The dialog must stay open while the quotes are awaited, so LookAtTheQuotes does the
        // cancelling. Without a table the cancel below ends the run directly.
        return;
    }
    ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Works in two steps. The window is recognised by its caption at creation, as it is not yet shown
// while the batch runs; the reading starts only at an activation at which it is visible.
LRESULT CALLBACK WatchIntelligentWindows(int code, WPARAM wParam, LPARAM lParam) {
    char caption[64] = {};
    const auto window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_CREATEWND && g_intelligent.dialog == NULL) {
        const auto* create = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
        // The name may be a resource ordinal instead of a pointer, and building a string from that
        // would read an invalid address.
        if (create->lpcs->lpszName != nullptr && !IS_INTRESOURCE(create->lpcs->lpszName) &&
            std::string(create->lpcs->lpszName) == kIntelligentCaption) {
            g_intelligent.dialog = window;
            // The time limit starts at creation, so it covers the batch itself and not just the
            // time the dialog is on screen.
            CloseLater(window);
        }
    }
    // Once LookAtTheResult has stored the tab count, further activations start nothing.
    if (code == HCBT_ACTIVATE && window == g_intelligent.dialog && g_intelligent.tabs < 0 &&
        ::GetWindowTextA(window, caption, sizeof caption) > 0 && ::IsWindowVisible(window))
        ::SetTimer(window, 1, 10, &LookAtTheResult);
    return ::CallNextHookEx(g_intelligent.cbt, code, wParam, lParam);
}

class FormulaScreeningRoad : public demo_road::DemoProgramRoad {
protected:
    void SetUp() override {
        DemoProgramRoad::SetUp();
        // The library outlives a single program object, so what an earlier test opened in it is
        // closed before this one begins.
        GetFormulaEngineLibrary().VelCloseCompile(0);
        CZqChildFrame* frame = GetActiveChildFrame();
        ASSERT_NE(frame, nullptr);
        const UINT service = ::RegisterWindowMessageA("VEL_GET_VELMAIN");
        ASSERT_EQ(frame->SendMessage(service, service, 0), 1);
        MSG quit;
        // A WM_QUIT left in the thread's queue would end the next message loop at once, and with
        // it the dialog under test.
        while (::PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
};

}  // namespace

TEST_F(FormulaScreeningRoad, IndicatorSelectionRunsDifCrossingDeaAndWritesTheBlock) {
    // The old file goes first: otherwise a block from an earlier run could pass for this one's,
    // and the check that no file is written for an empty selection would mean nothing.
    const std::string block = folder + "Block\\条件选股.blk";
    ::DeleteFileA(block.c_str());
    g_indicator = IndicatorUser{};
    // Both hooks cover only the current thread, which is why no module handle is needed.
    g_indicator.cbt = ::SetWindowsHookExA(WH_CBT, &WatchIndicatorWindows, nullptr, ::GetCurrentThreadId());
    g_indicator.calls = ::SetWindowsHookExA(WH_CALLWNDPROC, &WatchIndicatorCalls, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(g_indicator.cbt, nullptr);
    const bool inMenu = ChooseAnalysisItem(app->m_pMainWnd, "指标选股");
    ::UnhookWindowsHookEx(g_indicator.cbt);
    ::UnhookWindowsHookEx(g_indicator.calls);
    ASSERT_TRUE(inMenu) << "分析(&A) holds 指标选股";
    ASSERT_NE(g_indicator.dialog, HWND(NULL)) << "指标选股 opened";
    EXPECT_EQ(g_indicator.slotWhileOpen, g_indicator.dialog);
    EXPECT_EQ(ScreeningWindowSlot(), nullptr);
    ASSERT_TRUE(g_indicator.chose) << "MACD, DIF, 上穿, DEA";
    ASSERT_TRUE(g_indicator.requested);
    // Only the bits under the mask are compared; the other flags may have any value.
    EXPECT_EQ(g_indicator.flags & 0x0700, kCalcSingle | kCalcCombined) << "kind 0x03";
    EXPECT_EQ(g_indicator.name, "MACD");
    EXPECT_EQ(g_indicator.line, "DIF");
    EXPECT_EQ(g_indicator.comparison, 4);
    EXPECT_EQ(g_indicator.first, "DEA");
    EXPECT_FALSE(::IsWindow(g_indicator.dialog)) << "closed after the end";

    // The expected selection is worked out here from the demo market's own day bars, independently
    // of the library.
    const DemoMarket demo(DemoWindowMarketOptions());
    std::map<std::string, const DemoSecurity*> byKey;
    for (const DemoSecurity& security : demo.Securities()) byKey[KeyBytes(security.key)] = &security;
    const CPtrArray& range = RangeStockArray();
    ASSERT_GT(range.GetSize(), 0);
    // The expected file begins with the number 888 as four bytes in the machine's order, followed
    // by one key per selected stock; two stocks make 4 + 2 * sizeof(StockKey) bytes.
    std::string expected(4, '\0');
    const int32_t mark = 888;
    std::memcpy(expected.data(), &mark, 4);
    int selected = 0;
    // Keys are added in the order of the range, because the file is compared byte for byte and not
    // as a set.
    for (INT_PTR i = 0; i < range.GetSize(); ++i) {
        const auto* stock = static_cast<const StockEntry*>(range.GetAt(i));
        const auto found = byKey.find(KeyBytes(stock->key));
        ASSERT_NE(found, byKey.end()) << stock->GetCode().GetString();
        if (DifCrossesDeaOnLastBar(found->second->days)) {
            expected += KeyBytes(stock->key);
            ++selected;
        }
    }
    ASSERT_FALSE(g_indicator.counts.empty());
    EXPECT_EQ(g_indicator.counts.back(), std::to_string(selected)) << "选中数";
    if (selected == 0)
        EXPECT_EQ(::GetFileAttributesA(block.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing selected, no block";
    else
        EXPECT_EQ(FileBytes(block), expected) << "888 and the selected keys in range order";
}

TEST_F(FormulaScreeningRoad, IntelligentSelectionShowsEachFormulasStocksAfterTheBatch) {
    // Removed beforehand so that the sections read below can only come from this batch.
    const std::string results = folder + "Setting\\IntelligentSelect.ini";
    ::DeleteFileA(results.c_str());
    g_intelligent = IntelligentUser{};
    g_intelligent.cbt = ::SetWindowsHookExA(WH_CBT, &WatchIntelligentWindows, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(g_intelligent.cbt, nullptr);
    const bool inMenu = ChooseAnalysisItem(app->m_pMainWnd, "智能选股");
    ::UnhookWindowsHookEx(g_intelligent.cbt);
    ASSERT_TRUE(inMenu) << "分析(&A) holds 智能选股";
    ASSERT_NE(g_intelligent.dialog, HWND(NULL)) << "智能选股 made";
    ASSERT_GE(g_intelligent.tabs, 0) << "shown at the batch's end";
    EXPECT_EQ(g_intelligent.tabs, 1) << "技术选股";
    EXPECT_EQ(g_intelligent.lines, (std::vector<std::string>{"均线多头", "阳线", "放量上涨"}));
    EXPECT_FALSE(::IsWindow(g_intelligent.dialog));

    // The first line's stocks are the section the batch wrote, in its order.
    char keys[65536] = {};
    // With a null key name the call returns all key names of the section, each ended by a zero
    // byte.
    const DWORD length = ::GetPrivateProfileStringA("均线多头", nullptr, "", keys, sizeof keys, results.c_str());
    std::vector<std::string> expected;
    for (DWORD at = 0; at < length;) {
        const std::string code(keys + at);
        // Steps over the name and its zero byte: with two six-digit codes, at goes 0, 7, 14.
        at += static_cast<DWORD>(code.size()) + 1;
        // Keys of another length are not taken as stock codes.
        if (code.size() != 6) continue;
        const StockEntry* stock = FindStockByCode(code.c_str(), 0, 1, false);
        ASSERT_NE(stock, nullptr) << code;
        EXPECT_TRUE(stock->key.type == 0x1101 || stock->key.type == 0x1201) << "Shanghai and Shenzhen A shares only";
        expected.push_back(KeyBytes(stock->key));
    }
    EXPECT_FALSE(expected.empty()) << "the demo market has stocks over their averages";
    ASSERT_TRUE(g_intelligent.gridFound) << "the result table in the result area";
    EXPECT_EQ(g_intelligent.rows, expected);
    char status[64];
    std::snprintf(status, sizeof status, "共选中%d支股票！", static_cast<int>(expected.size()));
    EXPECT_EQ(g_intelligent.status, status);

    // 开盘, 现价 and 涨跌 of each row: what the report shows for the same stock.
    ASSERT_EQ(g_intelligent.quotes.size(), g_intelligent.rows.size());
    ASSERT_NE(SelectRow("600000"), nullptr);
    const int priceColumn = grid->LookupColumnIndex(kColPrice);
    ASSERT_GE(priceColumn, 0);
    int compared = 0;
    for (size_t i = 0; i < g_intelligent.rows.size(); ++i) {
        const std::vector<std::string>& shown = g_intelligent.quotes[i];
        for (size_t c = 0; c < shown.size(); ++c)
            EXPECT_FALSE(shown[c].empty()) << "row " << i << " column " << kQuoteColumns[c];
        // The same stock is looked up in the report by its key, as the two tables need not share
        // an order. Stocks the report does not list are passed over, which is why the matches are
        // counted and at least one is demanded.
        for (int r = grid->GetFixedRowCount(); r < grid->GetRowCount(); ++r) {
            const StockEntry* stock = grid->GetRowStock(r);
            if (stock == nullptr || KeyBytes(stock->key) != g_intelligent.rows[i]) continue;
            // The report's quotes may also come late, so its price is awaited before the row is
            // read.
            ASSERT_TRUE(demo_road::PumpUntil([&] { return !grid->GetItemText(r, priceColumn).IsEmpty(); }));
            std::vector<std::string> report;
            for (int id : kQuoteColumns) report.push_back(grid->GetItemText(r, grid->LookupColumnIndex(id)).GetString());
            EXPECT_EQ(shown, report) << stock->GetCode().GetString();
            ++compared;
        }
    }
    EXPECT_GT(compared, 0) << "the report lists some of the selected stocks";
}

// --- 加入到公式预警 ---

struct AlertUser {
    HHOOK cbt = NULL;
    std::string caption;  // of the add-stock dialog
    // Texts of the 提示 boxes that appeared; any entry means the program raised a message, which the
    // test does not accept.
    std::vector<std::string> prompts;
};
AlertUser g_alert;

// Answers windows as they are activated: the add-stock dialog is noted and cancelled, a 提示 box is
// noted and confirmed. The answers are posted because the window is still being activated while
// the hook runs.
LRESULT CALLBACK WatchAlertWindows(int code, WPARAM wParam, LPARAM lParam) {
    char caption[128] = {};
    const auto window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && ::GetWindowTextA(window, caption, sizeof caption) > 0) {
        const std::string text(caption);
        // Only the first activation counts, so the dialog gets a single cancel even if it is
        // activated again.
        if (text.rfind("将股票", 0) == 0 && g_alert.caption.empty()) {
            g_alert.caption = text;
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        } else if (text == "提示") {
            char body[128] = {};
            ::GetDlgItemTextA(window, 0xFFFF, body, sizeof body);
            g_alert.prompts.push_back(body);
            ::PostMessageA(window, WM_COMMAND, IDOK, 0);
        }
    }
    return ::CallNextHookEx(g_alert.cbt, code, wParam, lParam);
}

TEST_F(FormulaScreeningRoad, TheChartMenusAddToAlertOpensTheDialogOnThePagesStock) {
    ASSERT_NE(SelectRow("600000"), nullptr);
    // Not the report's first share: the page's own stock, not the head of its paging list.
    std::vector<std::string> codes;
    // Stops at three codes; the third is the one whose page is opened.
    for (int r = grid->GetFixedRowCount(); r < grid->GetRowCount() && codes.size() < 3; ++r)
        if (const StockEntry* stock = grid->GetRowStock(r); stock != nullptr && stock->key.type == 0x1101)
            codes.push_back(stock->GetCode().GetString());
    ASSERT_EQ(codes.size(), 3u);
    CViewCutPage* page = OpenMinutePage(codes[2].c_str());
    ASSERT_NE(page, nullptr);
    const StockEntry* shown = FindStockByCode(codes[2].c_str(), 0x1101, 1, false);
    ASSERT_NE(shown, nullptr);

    std::vector<std::string> items;
    // Stands in for the user's choice in the menu: it notes the item texts for the later check and
    // returns the command of the wanted item, or 0 if the menu lacks it.
    SetVelMenuChooser([&](HMENU menu, UINT) {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) items.push_back(MenuItemText(menu, i));
        return static_cast<int>(FindMenuCommand(menu, "加入到公式预警..."));
    });
    g_alert = AlertUser{};
    g_alert.cbt = ::SetWindowsHookExA(WH_CBT, &WatchAlertWindows, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(g_alert.cbt, nullptr);
    CRect rect;
    page->GetWindowRect(&rect);
    // WM_CONTEXTMENU carries screen coordinates, which is what GetWindowRect delivers, so the
    // centre needs no conversion.
    page->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page->m_hWnd), MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
    // Either window ends the wait, so an unexpected message shows up at once instead of after the
    // full waiting time.
    demo_road::PumpUntil([] { return !g_alert.caption.empty() || !g_alert.prompts.empty(); });
    ::UnhookWindowsHookEx(g_alert.cbt);
    // The chooser refers to the local list of items and must be removed before that list goes out
    // of scope.
    SetVelMenuChooser(nullptr);

    ASSERT_NE(std::find(items.begin(), items.end(), "加入到公式预警..."), items.end()) << "the minute page's menu";
    // The streamed text is evaluated only when the expectation fails, and then the list has a
    // first element.
    EXPECT_TRUE(g_alert.prompts.empty()) << g_alert.prompts.front();
    EXPECT_EQ(g_alert.caption, "将股票" + std::string(shown->GetName().GetString()) + "(" + codes[2] + ")加入预警");
}
