// Formula columns of the quote report on the road a user walks, with the real Calcforge.dll:
// a right click on the report's heading opens its column menu, "添加指标列..." opens
// "请选择技术指标", and MA chosen there puts MA5, MA10 and MA20 after the report's own columns
// with each row's moving averages of its day bars. The choice comes back at the next start,
// and "删除指标列" takes the columns away again.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/classlib/WinApp.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/ViewReport.h"

namespace {

using demo_road::PumpUntil;

constexpr char kChooserCaption[] = "请选择技术指标";
constexpr char kAddItem[] = "添加指标列...";
constexpr char kRemoveItem[] = "删除指标列";

HWND FindThreadMenuWindow()
{
    HWND found = NULL;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM out) -> BOOL {
            char name[16] = {};
            ::GetClassNameA(window, name, sizeof name);
            if (std::string(name) != "#32768" || !::IsWindowVisible(window))
                return TRUE;
            *reinterpret_cast<HWND*>(out) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The user inside the open column menu: the item with the wanted text is chosen with the keys.
struct MenuUser {
    static inline std::string wanted;
    static inline std::vector<std::string> texts;
    static inline bool chose = false;
    static void CALLBACK Pick(HWND, UINT, UINT_PTR timer, DWORD)
    {
        HWND menuWindow = FindThreadMenuWindow();
        if (menuWindow == NULL)
            return;
        ::KillTimer(NULL, timer);
        HMENU menu = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
        texts.clear();
        int downs = 0;
        int at = -1;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[96] = {};
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            texts.push_back(text);
            if ((::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0)
                continue;
            ++downs;
            if (at < 0 && wanted == text)
                at = downs;
        }
        if (at < 0) {
            ::PostMessageA(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
            return;
        }
        for (int i = 0; i < at; ++i)
            ::PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageA(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
        chose = true;
    }
};

struct ChooserUser {
    HHOOK hook = NULL;
    HWND dialog = NULL;
    std::string roots;
    bool chose = false;
};
ChooserUser g_chooser;

std::string ItemText(HWND tree, HTREEITEM item)
{
    char text[256] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_HANDLE;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    return text;
}

HTREEITEM FindFormula(HWND tree, HTREEITEM first, const std::string& name)
{
    for (HTREEITEM item = first; item != NULL;
         item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        const std::string text = ItemText(tree, item);
        if (text == name || text.rfind(name + " ", 0) == 0 || text.rfind(name + "-", 0) == 0)
            return item;
        const auto child =
            reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        if (HTREEITEM found = FindFormula(tree, child, name))
            return found;
    }
    return NULL;
}

// Inside the chooser's own loop: MA chosen in its tree, then 确定.
void CALLBACK ChooseMa(HWND dialog, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(dialog, timer);
    const HWND tree = ::GetDlgItem(::GetDlgItem(dialog, 1080), 1001);
    const auto root = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    for (HTREEITEM item = root; item != NULL;
         item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item))))
        g_chooser.roots += ItemText(tree, item) + ";";
    if (HTREEITEM ma = FindFormula(tree, root, "MA")) {
        ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(ma));
        g_chooser.chose = true;
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    } else {
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
}

LRESULT CALLBACK WatchChooser(int code, WPARAM wParam, LPARAM lParam)
{
    const auto window = reinterpret_cast<HWND>(wParam);
    char caption[64] = {};
    if (code == HCBT_ACTIVATE && g_chooser.dialog == NULL && ::GetWindowTextA(window, caption, sizeof caption) > 0 &&
        std::string(caption) == kChooserCaption) {
        g_chooser.dialog = window;
        ::SetTimer(window, 1, 10, &ChooseMa);
    }
    return ::CallNextHookEx(g_chooser.hook, code, wParam, lParam);
}

// The demo market's own day bars of a security: what the report's rows are calculated over.
const DemoSecurity* FindDemoSecurity(const DemoMarket& market, uint16_t type, const std::string& code)
{
    for (const DemoSecurity& security : market.Securities())
        if (security.key.type == type && std::string(security.key.GetCode()) == code)
            return &security;
    return nullptr;
}

double MeanOfLastCloses(const std::vector<BarRecord>& days, size_t n)
{
    double sum = 0;
    for (size_t i = days.size() - n; i < days.size(); ++i)
        sum += days[i].close;
    return sum / static_cast<double>(n) / kDemoPriceUnit;
}

class FormulaColumnsRoad : public demo_road::DemoProgramRoad {
protected:
    void SetUp() override
    {
        DemoProgramRoad::SetUp();
        BindLibrary();
    }

    // A library an earlier program object of this process opened knows that object's main
    // window: its manager goes first, so that the frame's start-up opens it for this one.
    void BindLibrary()
    {
        GetFormulaEngineLibrary().VelCloseCompile(0);
        CZqChildFrame* frame = GetActiveChildFrame();
        ASSERT_NE(frame, nullptr);
        const UINT service = ::RegisterWindowMessageA("VEL_GET_VELMAIN");
        ASSERT_EQ(frame->SendMessage(service, service, 0), 1);
    }

    // The program closed and started again in the same folder, as a user does.
    void Restart()
    {
        FlushPendingRequests();
        if (OptionItem* option = GetPublicData()->FindOptionByKey(26211))
            option->value = "0";  // no question at close
        app->m_pMainWnd->SendMessage(WM_CLOSE);
        app->ExitInstance();
        ClearPageTemplates();
        delete app;
        app = nullptr;
        grid = nullptr;
        FreeAllMarkets();
        GetFormulaEngineLibrary().Release();
        MSG quit;
        while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        SetProgramClosing(false);
        app = new CTickdeskApp;
        app->SetCurrentHandles(AfxGetModuleInstance());
        ASSERT_TRUE(app->InitInstance());
        ReadStockFiles("");
        BuildAllMarketIndexes();
        GetPublicData()->m_displayFlags[0] &= ~0x2u;
        BindLibrary();
    }

    // The user's right click on a heading cell with the menu item chosen; false when the menu
    // did not show it.
    bool ChooseInColumnMenu(CZqGridTable* table, const char* item)
    {
        RECT cell = {};
        const int col = table->GetColumnIndexById(kColPrice);
        if (col < 0 || !table->GetCellRect(0, col, &cell))
            return false;
        MenuUser::wanted = item;
        MenuUser::chose = false;
        const UINT_PTR timer = ::SetTimer(NULL, 0, 50, &MenuUser::Pick);
        const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        table->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
        table->SendMessage(WM_RBUTTONUP, 0, at);
        ::KillTimer(NULL, timer);
        return MenuUser::chose;
    }

    static std::string Menu()
    {
        std::string joined;
        for (const std::string& text : MenuUser::texts)
            joined += text + "|";
        return joined;
    }

    // The row of the security, -1 when the report does not show it.
    static int RowOf(CZqGridTable* table, const char* code)
    {
        for (int r = table->GetFixedRowCount(); r < table->GetRowCount(); ++r) {
            const StockEntry* stock = table->GetRowStock(r);
            if (stock != nullptr && stock->key.type == 0x1101 && stock->GetCode() == code)
                return r;
        }
        return -1;
    }

    static std::string Heading(CZqGridTable* table, int id)
    {
        const int col = table->GetColumnIndexById(id);
        ColumnDescriptor* column = col >= 0 ? table->GetColumnObject(col) : nullptr;
        return column != nullptr ? std::string(column->GetHeadingText()) : std::string();
    }

    static double CellValue(CZqGridTable* table, int row, int id)
    {
        const int col = table->GetColumnIndexById(id);
        if (row < 0 || col < 0)
            return -1;
        const CString text = table->GetItemText(row, col);
        return text.IsEmpty() ? -1 : std::atof(text);
    }

    // The cell holds the value as a chart's title of the security writes it: with the
    // security's price decimals.
    static void ExpectCell(CZqGridTable* table, int row, int id, double expected)
    {
        const int col = table->GetColumnIndexById(id);
        const StockEntry* stock = row >= 0 ? table->GetRowStock(row) : nullptr;
        ASSERT_TRUE(col >= 0 && stock != nullptr) << "row " << row << ", column " << id;
        const std::string text(table->GetItemText(row, col));
        const int decimals = GetPriceDecimals(&stock->key);
        const size_t point = text.find('.');
        const int digits = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
        EXPECT_EQ(digits, decimals) << "\"" << text << "\" of " << stock->GetCode();
        EXPECT_NEAR(std::atof(text.c_str()), expected, 0.5 * std::pow(10.0, -decimals) + 1e-9)
            << "\"" << text << "\" of " << stock->GetCode();
    }

    // The user's click on a heading cell: the press waits in the heading's drag loop for the
    // release, which is queued first.
    static void ClickHeading(CZqGridTable* table, int id)
    {
        RECT cell = {};
        RECT client = {};
        const int col = table->GetColumnIndexById(id);
        ASSERT_GE(col, 0);
        // Scrolled to, as a user would; the click lands on the part of the heading shown.
        table->EnsureVisible(table->GetFixedRowCount(), col, -1, -1);
        table->GetClientRect(&client);
        for (int i = 0; i < 60; ++i) {
            ASSERT_TRUE(table->GetCellRect(0, col, &cell));
            if (cell.left >= client.left && cell.left + 4 < client.right)
                break;
            table->SendMessage(WM_HSCROLL, cell.left < client.left ? SB_LINELEFT : SB_LINERIGHT, 0);
        }
        const POINT middle = {(std::max(cell.left, client.left) + std::min(cell.right, client.right)) / 2,
                              (cell.top + cell.bottom) / 2};
        ASSERT_TRUE(::PtInRect(&client, middle)) << "the heading is on the screen";
        const LPARAM at = MAKELPARAM(middle.x, middle.y);
        table->PostMessage(WM_LBUTTONUP, 0, at);
        table->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    }

    // The formula column's values down the report's whole list, in its order (NaN: none).
    static std::vector<double> ListValues(CZqGridTable* table, int id)
    {
        std::vector<double> values;
        const auto& stocks = table->GetRowStocks();
        for (size_t i = static_cast<size_t>(table->GetFixedRowCount()); i < stocks.size(); ++i) {
            const CString text = table->GetFormulaCellText(stocks[i], id);
            values.push_back(text.IsEmpty() ? std::nan("") : std::atof(text));
        }
        return values;
    }

    // Ordered in the direction, the rows without a value after all the others.
    static bool IsOrdered(const std::vector<double>& values, bool ascending)
    {
        bool without = false;
        for (size_t i = 0; i < values.size(); ++i) {
            if (std::isnan(values[i])) {
                without = true;
                continue;
            }
            if (without)
                return false;
            if (i > 0 && (ascending ? values[i - 1] > values[i] : values[i - 1] < values[i]))
                return false;
        }
        return true;
    }
};

}  // namespace

TEST_F(FormulaColumnsRoad, TheColumnMenuPutsTheChosenFormulasLinesIntoTheReportAndKeepsThem)
{
    ASSERT_NE(SelectRow("600000"), nullptr);
    CGridTableReport* report = grid;
    const int ownColumns = report->GetColumnCount();
    ASSERT_LT(report->GetColumnIndexById(kColFirstFormula), 0) << "the report starts without formula columns";

    g_chooser = ChooserUser{};
    g_chooser.hook = ::SetWindowsHookExA(WH_CBT, &WatchChooser, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(g_chooser.hook, nullptr);
    const bool chose = ChooseInColumnMenu(report, kAddItem);
    const bool added = PumpUntil([&] { return report->GetColumnIndexById(kColFirstFormula) >= 0; });
    ::UnhookWindowsHookEx(g_chooser.hook);
    ASSERT_TRUE(chose) << "the column menu offers " << kAddItem << ": " << Menu();
    ASSERT_NE(g_chooser.dialog, HWND(NULL)) << "the chooser opened";
    ASSERT_TRUE(g_chooser.chose) << "MA is in the chooser's tree, whose roots are " << g_chooser.roots;
    ASSERT_TRUE(added) << "the formula's columns reached the report";

    // One column per drawn line, after the report's own ones, which all stay.
    EXPECT_EQ(report->GetColumnCount(), ownColumns + 3);
    EXPECT_EQ(report->GetColumnIndexById(kColFirstFormula), ownColumns);
    EXPECT_EQ(Heading(report, kColFirstFormula), "MA5");
    EXPECT_EQ(Heading(report, kColFirstFormula + 1), "MA10");
    EXPECT_EQ(Heading(report, kColFirstFormula + 2), "MA20");
    EXPECT_GE(report->GetColumnIndexById(kColCode), 0);
    EXPECT_GE(report->GetColumnIndexById(kColPrice), 0);

    // Each row shows its own security's averages of the closes of its day bars.
    const DemoMarket market(DemoWindowMarketOptions());
    const int firstRow = RowOf(report, "600000");
    ASSERT_GE(firstRow, 0);
    int secondRow = -1;
    for (int r = report->GetFixedRowCount(); r < report->GetRowCount() && secondRow < 0; ++r)
        if (const StockEntry* stock = report->GetRowStock(r); stock != nullptr && r != firstRow && stock->key.type == 0x1101)
            secondRow = r;
    ASSERT_GE(secondRow, 0) << "a second Shanghai share is shown";
    const DemoSecurity* first = FindDemoSecurity(market, 0x1101, "600000");
    const DemoSecurity* second = FindDemoSecurity(market, 0x1101, std::string(report->GetRowStock(secondRow)->GetCode()));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    ASSERT_GE(first->days.size(), 20u);
    ASSERT_GE(second->days.size(), 20u);
    ExpectCell(report, firstRow, kColFirstFormula, MeanOfLastCloses(first->days, 5));
    ExpectCell(report, firstRow, kColFirstFormula + 2, MeanOfLastCloses(first->days, 20));
    ExpectCell(report, secondRow, kColFirstFormula + 1, MeanOfLastCloses(second->days, 10));
    EXPECT_GT(std::fabs(MeanOfLastCloses(first->days, 5) - MeanOfLastCloses(second->days, 5)), 0.01)
        << "the two rows' values tell the securities apart";

    // A click on MA5's heading orders the whole list by it (the report calculates every row's
    // value itself), highest first; a second click lowest first. The rows show the list's order.
    const size_t listed = report->GetRowStocks().size();
    for (const bool ascending : {false, true}) {
        ClickHeading(report, kColFirstFormula);
        const int sortedCol = report->GetColumnIndexById(kColFirstFormula);
        ASSERT_TRUE(PumpUntil([&] { return report->GetSortColumn() == sortedCol; })) << "ascending " << ascending;
        EXPECT_EQ(report->GetSortAscending() != 0, ascending);
        const std::vector<double> values = ListValues(report, kColFirstFormula);
        EXPECT_EQ(report->GetRowStocks().size(), listed) << "no row lost or added";
        ASSERT_GE(values.size(), 2u);
        EXPECT_FALSE(std::isnan(values.front()));
        EXPECT_TRUE(IsOrdered(values, ascending)) << "ascending " << ascending;
        const int top = report->GetFixedRowCount();
        ASSERT_TRUE(PumpUntil([&] { return report->GetRowStock(top) == report->GetRowStocks()[static_cast<size_t>(top)]; }))
            << "the first row shows the list's first stock";
        EXPECT_NEAR(CellValue(report, top, kColFirstFormula), values.front(), 1e-9);
    }

    // The next start shows the columns again, calculated anew.
    EXPECT_EQ(std::string(AfxGetApp()->GetProfileString(kFormulaColumnsSection, "缺省", "")), "MA");
    Restart();
    ASSERT_NE(SelectRow("600000"), nullptr);
    report = grid;
    ASSERT_TRUE(PumpUntil([&] { return report->GetColumnIndexById(kColFirstFormula) >= 0; }))
        << "the kept formula columns came back";
    EXPECT_EQ(report->GetColumnCount(), ownColumns + 3);
    EXPECT_EQ(Heading(report, kColFirstFormula + 1), "MA10");
    ASSERT_TRUE(PumpUntil([&] { return CellValue(report, RowOf(report, "600000"), kColFirstFormula) >= 0; }))
        << "the rows' values were calculated again";
    ExpectCell(report, RowOf(report, "600000"), kColFirstFormula, MeanOfLastCloses(first->days, 5));

    // 删除指标列 takes them away and forgets them.
    ASSERT_TRUE(ChooseInColumnMenu(report, kRemoveItem)) << Menu();
    ASSERT_TRUE(PumpUntil([&] { return report->GetColumnIndexById(kColFirstFormula) < 0; }));
    EXPECT_EQ(report->GetColumnCount(), ownColumns);
    EXPECT_EQ(std::string(AfxGetApp()->GetProfileString(kFormulaColumnsSection, "缺省", "")), "");
    ChooseInColumnMenu(report, "没有这一项");  // the menu closes with nothing chosen
    EXPECT_EQ(Menu().find(kRemoveItem), std::string::npos) << "nothing left to remove: " << Menu();
}
