// The real Calcforge's note dialogs over the demo folder: 参数修改 on MACD shows its three
// parameters in the wizard and a changed SHORT is written into the shared map's formula at once;
// 注释 on MA edits its usage notes, which the tree file keeps.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include "KLineFigures.h"
#include <commctrl.h>
#include <cmath>
#include <string>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/NumericValue.h"
#include "formula/engine/Value.h"
#include "formulaui/manager/FormulaTreeFile.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "platform/classlib/tests/ThreadWindow.h"

namespace {

std::string TextOf(HWND window)
{
    char text[512] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

HTREEITEM Child(HWND tree, HTREEITEM parent, const std::string& text)
{
    for (HTREEITEM item = parent == NULL ? TreeView_GetRoot(tree) : TreeView_GetChild(tree, parent); item != NULL;
         item = TreeView_GetNextSibling(tree, item)) {
        char buffer[256] = {};
        TVITEMA fields = {};
        fields.mask = TVIF_TEXT;
        fields.hItem = item;
        fields.pszText = buffer;
        fields.cchTextMax = sizeof buffer;
        ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&fields));
        if (text == buffer)
            return item;
    }
    return NULL;
}

// The manager's indicator tree with the formula of the group selected, then its button pressed.
void PressOnFormula(HWND manager, const char* group, const char* item, UINT button)
{
    HWND tree = ::GetDlgItem(::GetDlgItem(manager, 1080), 1001);
    HTREEITEM formula = Child(tree, Child(tree, Child(tree, NULL, "技术指标"), group), item);
    ASSERT_NE(formula, nullptr) << item;
    TreeView_SelectItem(tree, formula);
    ::SendMessageA(manager, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(manager, button)));
}

CExpression* MapFormula(const char* name, int type)
{
    CObject* entry = nullptr;
    CExpressionMap* map = GetPublicData()->m_formulaMaps[0];
    if (map == nullptr || !LookupFormula(map, name, type, entry) || entry == nullptr)
        return nullptr;
    return static_cast<CExpValue*>(entry)->GetFormula();
}

// EMA(C,n) - EMA(C,m) at the last bar of the page's closes, in the figure's price unit.
double DifAtLastBar(const KLineDataSet* set, double unit, int shortDays, int longDays)
{
    double shortEma = 0, longEma = 0;
    for (int i = 0; i < set->barCount; ++i) {
        const double close = set->bars[static_cast<size_t>(i)].close;
        shortEma = i == 0 ? close : (2 * close + (shortDays - 1) * shortEma) / (shortDays + 1);
        longEma = i == 0 ? close : (2 * close + (longDays - 1) * longEma) / (longDays + 1);
    }
    return (shortEma - longEma) / unit;
}

double LastValue(CDrawTechKLine* figure, int line)
{
    FigureSeriesPort* series = figure->GetSeriesPort();
    double value = NAN;
    if (!series->GetLineValue(line, series->GetSize() - 1, &value))
        return NAN;
    return value;
}

class FormulaParamWizardRoad : public demo_road::DemoProgramRoad {
protected:
    void TearDown() override
    {
        GetFormulaEngineLibrary().VelCloseCompile(0);
        DemoProgramRoad::TearDown();
    }
    HWND OpenManager()
    {
        FormulaEngineLibrary& library = GetFormulaEngineLibrary();
        library.VelCloseCompile(0);  // a manager an earlier program object of this process opened
        return reinterpret_cast<HWND>(library.OpenFormulaManager(app->m_pMainWnd->GetSafeHwnd()));
    }
};

}  // namespace

TEST_F(FormulaParamWizardRoad, TheWizardShowsMacdsParametersAndWritesAChangeAtOnce)
{
    CCutTechAnalysis* pane = OpenKLinePage("600000");
    ASSERT_NE(pane, nullptr);
    CDrawTechKLine* macdFigure = demo_road::FigureOf(pane, "MACD");
    ASSERT_NE(macdFigure, nullptr);
    const int dif = demo_road::LineIndex(macdFigure->GetSeriesPort(), "DIF");
    ASSERT_GE(dif, 0);
    const double unit = pane->GetMainFigure()->priceDivisor;
    const int bars = pane->mainDataSet->barCount;
    EXPECT_NEAR(LastValue(macdFigure, dif), DifAtLastBar(pane->mainDataSet, unit, 12, 26), 1e-6);

    CExpression* programsMacd = MapFormula("MACD", 1);
    ASSERT_NE(programsMacd, nullptr);
    HWND manager = OpenManager();
    ASSERT_TRUE(::IsWindow(manager)) << "the real library";
    EXPECT_EQ(MapFormula("MACD", 1), programsMacd) << "the map keeps the program's formula object";
    // With the library started, lines reset and recalculated hold the formula's values again.
    macdFigure->SetBarCount(bars);
    macdFigure->RecalculateAll(pane->host);
    EXPECT_NEAR(LastValue(macdFigure, dif), DifAtLastBar(pane->mainDataSet, unit, 12, 26), 1e-6)
        << "a reset after the manager's start";
    PressOnFormula(manager, "趋势", "MACD  平滑异同平均线", 1093);
    HWND wizardDialog = FindThreadWindow(nullptr, "MACD参数修改");
    ASSERT_NE(wizardDialog, nullptr) << "the parameter dialog";
    EXPECT_TRUE(::IsWindowVisible(wizardDialog));
    HWND wizard = ::GetDlgItem(wizardDialog, 1001);
    ASSERT_NE(wizard, nullptr);
    const char* values[] = {"12", "26", "9"};
    HWND edits[3] = {};
    for (int i = 0; i < 3; ++i) {
        HWND field = ::GetDlgItem(wizard, i);
        ASSERT_NE(field, nullptr) << i;
        EXPECT_TRUE(::IsWindowVisible(field)) << i;
        edits[i] = ::GetDlgItem(field, 1);
        EXPECT_EQ(values[i], TextOf(edits[i])) << i;
    }

    ::SetWindowTextA(edits[0], "10");
    CExpression* macd = MapFormula("MACD", 1);
    ASSERT_NE(macd, nullptr);
    auto* shortValue = dynamic_cast<CNumericValue*>(macd->GetParamMap()->GetOrderAt(0));
    ASSERT_NE(shortValue, nullptr);
    EXPECT_DOUBLE_EQ(10.0, shortValue->GetNumber(nullptr)) << "the shared map's formula takes it at once";
    // The page notice reached the pane: its DIF is the new one, and so it is after a reset.
    EXPECT_NEAR(LastValue(macdFigure, dif), DifAtLastBar(pane->mainDataSet, unit, 10, 26), 1e-6) << "DIF moved";
    macdFigure->SetBarCount(bars);
    macdFigure->RecalculateAll(pane->host);
    EXPECT_NEAR(LastValue(macdFigure, dif), DifAtLastBar(pane->mainDataSet, unit, 10, 26), 1e-6) << "after a reset";

    // 关闭 leaves the parameter as it was set; the wizard opened again starts from it.
    ::SendMessageA(wizardDialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindowVisible(wizardDialog));
    PressOnFormula(manager, "趋势", "MACD  平滑异同平均线", 1093);
    EXPECT_EQ("10", TextOf(::GetDlgItem(::GetDlgItem(wizard, 0), 1)));
}

TEST_F(FormulaParamWizardRoad, UsageNotesSavedThereAreInTheTreeFileAtTheNextStart)
{
    HWND manager = OpenManager();
    ASSERT_TRUE(::IsWindow(manager)) << "the real library";
    PressOnFormula(manager, "均线", "MA  移动平均线", 1077);
    HWND notes = FindThreadWindow(nullptr, "MA指标用法");
    ASSERT_NE(notes, nullptr) << "the usage-note dialog";
    EXPECT_TRUE(::IsWindowVisible(notes));
    HWND edit = ::GetDlgItem(notes, 1199);
    ASSERT_NE(edit, nullptr);
    ::SetWindowTextA(edit, "路测用法：MA5上穿MA10看多");
    ::SendMessageA(notes, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(::IsWindowVisible(notes));

    GetFormulaEngineLibrary().VelCloseCompile(0);
    FormulaNodeList nodes;
    ASSERT_EQ(LoadFormulaTreeFile(GetFormulaTreeFilePath("技术指标"), nodes), 1);
    std::string stored;
    for (size_t i = 0; i < nodes.Size(); ++i) {
        const FormulaTreeNode& node = nodes.At(i);
        CExpression* formula = node.holder != nullptr ? node.holder->GetExpression() : nullptr;
        if (formula != nullptr && formula->GetName() == "MA")
            stored = static_cast<const char*>(formula->GetNotes());
    }
    EXPECT_EQ("路测用法：MA5上穿MA10看多", stored);
}
