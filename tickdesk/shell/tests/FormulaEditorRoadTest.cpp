// The real Calcforge's formula editor from the manager's 新建: a formula typed there and saved
// lands in the 技术指标 tree.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include "KLineFigures.h"
#include <commctrl.h>
#include <string>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigurePorts.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/CalcforgeApi.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/tests/ThreadWindow.h"

namespace {

// Reads the text of one tree item. The buffer starts zeroed, so a request the tree refuses gives
// an empty string.
std::string ItemText(HWND tree, HTREEITEM item)
{
    char text[256] = {};
    TVITEMA fields = {};
    fields.mask = TVIF_TEXT;
    fields.hItem = item;
    fields.pszText = text;
    fields.cchTextMax = sizeof(text);
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&fields));
    return text;
}

// The first item below parent (any depth) whose text begins with the prefix.
HTREEITEM FindBelow(HWND tree, HTREEITEM parent, const std::string& prefix)
{
    // Depth first: an item is tested, then everything below it, and only then its next sibling. A
    // leaf has no child, so the loop body does not run there and the recursion ends.
    for (HTREEITEM item = TreeView_GetChild(tree, parent); item != NULL; item = TreeView_GetNextSibling(tree, item)) {
        // rfind with start position 0 can match only at the very beginning. "ROADMA" therefore
        // finds an item that shows a description after the name, but it would find a longer name
        // such as "ROADMAX" too.
        if (ItemText(tree, item).rfind(prefix, 0) == 0)
            return item;
        if (HTREEITEM found = FindBelow(tree, item, prefix))
            return found;
    }
    return NULL;
}

class FormulaEditorRoad : public demo_road::DemoProgramRoad {
protected:
    void TearDown() override
    {
        // The manager was opened with the program's main window, so it is closed while that
        // program still exists; the base class's TearDown comes after it.
        GetFormulaEngineLibrary().VelCloseCompile(0);
        DemoProgramRoad::TearDown();
    }
};

}  // namespace

TEST_F(FormulaEditorRoad, NewInTheManagerOpensTheEditorAndItsSaveAddsTheFormulaToTheTree)
{
    FormulaEngineLibrary& library = GetFormulaEngineLibrary();
    // Closes a manager left open earlier in this process, so that the next call opens one for this
    // test's main window.
    library.VelCloseCompile(0);
    HWND manager = reinterpret_cast<HWND>(library.OpenFormulaManager(app->m_pMainWnd->GetSafeHwnd()));
    ASSERT_TRUE(::IsWindow(manager)) << "the real library";
    HWND tab = ::GetDlgItem(manager, 1080);
    // Setting the selection this way sends the manager no TCN_SELCHANGE, so only the tab's index
    // changes before the button's command is sent.
    TabCtrl_SetCurSel(tab, 0);
    ::SendMessageA(manager, WM_COMMAND, MAKEWPARAM(1069, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(manager, 1069)));
    // The command was sent, not posted, so its handler has already returned and the editor is
    // looked for at once, without pumping messages.
    HWND editor = FindThreadWindow(nullptr, "技术指标-新建");
    // Gathers the caption of each top-level window of the thread for the failure text, with "+"
    // for a visible one and "-" for a hidden one. An open editor reads "技术指标-新建+|".
    std::string seen;
    ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND w, LPARAM out) -> BOOL {
        char text[128] = {};
        ::GetWindowTextA(w, text, sizeof(text));
        *reinterpret_cast<std::string*>(out) += std::string(text) + (::IsWindowVisible(w) ? "+" : "-") + "|";
        return TRUE;
    }, reinterpret_cast<LPARAM>(&seen));
    ASSERT_TRUE(::IsWindow(editor)) << "新建 opens the editor; windows: " << seen;
    EXPECT_TRUE(::IsWindowVisible(editor));
    HWND source = ::GetDlgItem(editor, 1026);
    ASSERT_TRUE(::IsWindow(source)) << "the source view";
    ASSERT_TRUE(::IsWindow(::GetDlgItem(editor, 1025))) << "the parameter grid";
    ::SetDlgItemTextA(editor, 1074, "ROADMA");
    ::SetWindowTextA(source, "M1:MA(C,5);");
    ::SendMessageA(editor, WM_COMMAND, MAKEWPARAM(7056, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(editor, 7056)));
    // IsWindowVisible is also false for a handle that no longer exists, so this holds whether the
    // save hides the editor or destroys it.
    EXPECT_FALSE(::IsWindowVisible(editor)) << "a stored save closes the editor";
    // The tree is a child of the tab control, not of the manager, hence the lookup through tab.
    HWND tree = ::GetDlgItem(tab, 1001);
    EXPECT_NE(FindBelow(tree, NULL, "ROADMA"), nullptr) << "the formula is in the 技术指标 tree";
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(manager, 1069))) << "the manager works again";
}

// The formula made in the editor, dropped on the K-line page as a tree's drop does (4100 to the
// main window), draws its line: the last M1 is the mean of the last five closes.
TEST_F(FormulaEditorRoad, AFormulaMadeInTheEditorDrawsOnTheKLinePage)
{
    FormulaEngineLibrary& library = GetFormulaEngineLibrary();
    library.VelCloseCompile(0);
    HWND manager = reinterpret_cast<HWND>(library.OpenFormulaManager(app->m_pMainWnd->GetSafeHwnd()));
    ASSERT_TRUE(::IsWindow(manager));
    TabCtrl_SetCurSel(::GetDlgItem(manager, 1080), 0);
    ::SendMessageA(manager, WM_COMMAND, MAKEWPARAM(1069, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(manager, 1069)));
    HWND editor = FindThreadWindow(nullptr, "技术指标-新建");
    ASSERT_TRUE(::IsWindow(editor));
    ::SetDlgItemTextA(editor, 1074, "ROADMB");
    ::SetWindowTextA(::GetDlgItem(editor, 1026), "M1:MA(C,5);");
    ::SendMessageA(editor, WM_COMMAND, MAKEWPARAM(7056, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(editor, 7056)));
    // The name differs from the other test's ROADMA, so a formula stored there cannot satisfy this
    // lookup.
    auto* formula = static_cast<CExpression*>(library.ZqFindExpression("ROADMB"));
    ASSERT_NE(formula, nullptr) << "stored by the editor";

    CCutTechAnalysis* pane = OpenKLinePage("600000");
    ASSERT_NE(pane, nullptr);
    // The message carries the formula's bare address, which has a meaning only inside this
    // process; the formula has to stay alive while the message is handled.
    AfxSendInProcess(app->m_pMainWnd->GetSafeHwnd(), g_msgCompileDragData, 4100, reinterpret_cast<LPARAM>(formula));
    CDrawTechKLine* figure = nullptr;
    // The condition also assigns figure, so once the wait succeeds the pointer is ready for the
    // lines below.
    ASSERT_TRUE(demo_road::PumpUntil([&] { return (figure = demo_road::FigureOf(pane, "ROADMB")) != nullptr; })) << "the dropped formula's figure";
    FigureSeriesPort* series = figure->GetSeriesPort();
    const int m1 = demo_road::LineIndex(series, "M1");
    ASSERT_GE(m1, 0);
    const KLineDataSet* set = pane->mainDataSet;
    double sum = 0;
    // Takes the five newest bars: with a barCount of 100 these are the indexes 95 to 99. The set
    // must hold at least five bars, or the first index would be negative.
    for (int i = set->barCount - 5; i < set->barCount; ++i)
        sum += set->bars[static_cast<size_t>(i)].close;
    double last = 0;
    ASSERT_TRUE(series->GetLineValue(m1, set->barCount - 1, &last));
    // The bars hold scaled prices while the line holds real ones, so the mean is divided by the
    // figure's priceDivisor. Closes adding up to 5000 with a divisor of 100 give 5000 / 5 / 100 =
    // 10.
    EXPECT_NEAR(last, sum / 5 / pane->GetMainFigure()->priceDivisor, 1e-6);
}
