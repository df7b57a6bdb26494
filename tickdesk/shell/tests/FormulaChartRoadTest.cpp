// The program's shared formula objects on the road a user walks: the start-up builds them and
// points this program's engine at them, writes the default formula trees at the first start and
// loads their formulas into the shared map, which is what the K-line page of 600000 draws, and
// the real Calcforge.dll takes the same maps from the main frame's answer to "Compile Data" 0
// without replacing the function nodes the program's formulas are bound to.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include "KLineFigures.h"
#include <cmath>
#include <initializer_list>
#include <vector>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/FieldNameMap.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/NumericValue.h"
#include "formula/engine/SharedFormulaObjects.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/InProcessMessage.h"
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include "formulaui/manager/FormulaTreeFile.h"
#include "shared/market/ProgramFolders.h"

namespace {

using demo_road::FigureOf;
using demo_road::LineIndex;

// The bars of the series' lines that hold a value.
int ValuedBars(const FigureSeriesPort* series, int bars)
{
    int valued = 0;
    for (int bar = 0; bar < bars; ++bar) {
        bool any = false;
        for (int line = 0; line < series->GetLineCount() && !any; ++line) {
            double v = 0;
            any = series->GetLineValue(line, bar, &v) && std::isfinite(v);
        }
        valued += any ? 1 : 0;
    }
    return valued;
}

// The nodes of the map whose code (their virtual table) lies in another module than the
// program's: nodes the library made, which die with it and bind the program's formulas to it.
int ForeignNodes(const CExpressionMap* map)
{
    const HMODULE program = ::GetModuleHandleA(nullptr);
    int foreign = 0;
    for (const auto* p = map->PGetFirstAssoc(); p != nullptr; p = map->PGetNextAssoc(p)) {
        if (p->value == nullptr)
            continue;
        MEMORY_BASIC_INFORMATION where{};
        const void* table = *reinterpret_cast<void* const*>(p->value);
        if (::VirtualQuery(table, &where, sizeof where) == 0 || where.AllocationBase != program)
            ++foreign;
    }
    return foreign;
}

// The pixels of the page's last painted picture (its back buffer) inside a figure's plot, under
// its title row, that have the colour.
int PaintedInPlot(CViewCutPage* page, const CDrawTechKLine* figure, COLORREF colour)
{
    const CRect device = page->GetBackBufferRect();
    HBITMAP bitmap = static_cast<HBITMAP>(page->GetBackBuffer().m_hObject);
    if (bitmap == NULL || device.IsRectEmpty())
        return -1;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = device.Width();
    info.bmiHeader.biHeight = -device.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<size_t>(device.Width()) * device.Height(), 0);
    HDC screen = ::GetDC(NULL);
    const int rows = ::GetDIBits(screen, bitmap, 0, device.Height(), pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(NULL, screen);
    if (rows != device.Height())
        return -1;
    CClientDC dc(page);
    page->OnPrepareDC(&dc);
    CRect plot(figure->plotRect);
    plot.top += 20;  // under the title and its values
    dc.LPtoDP(&plot);
    plot.NormalizeRect();
    plot.OffsetRect(-device.left, -device.top);
    plot.IntersectRect(plot, CRect(0, 0, device.Width(), device.Height()));
    const uint32_t ink = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    int count = 0;
    for (int y = plot.top; y < plot.bottom; ++y)
        for (int x = plot.left; x < plot.right; ++x)
            count += (pixels[static_cast<size_t>(y) * device.Width() + x] & 0xFFFFFFu) == ink ? 1 : 0;
    return count;
}

// The formula of the shared map under that name and type.
CExpression* MapFormula(const char* name, int type)
{
    CObject* entry = nullptr;
    CExpressionMap* map = GetPublicData()->m_formulaMaps[0];
    if (map == nullptr || !LookupFormula(map, name, type, entry) || entry == nullptr)
        return nullptr;
    return static_cast<CExpValue*>(entry)->GetFormula();
}

class FormulaChartRoad : public demo_road::DemoProgramRoad {
protected:
    // A first start: no tree files (the demo market brought them) and no formulas in the map
    // that an earlier program object of this process loaded.
    void BeforeStart() override
    {
        for (const char* tree : kFormulaTreeNames)
            ::DeleteFileA(GetFormulaTreeFilePath(tree));
        if (CExpressionMap* map = GetPublicData()->m_formulaMaps[0])
            DestroyMap(map, false);
    }
    void TearDown() override
    {
        DemoProgramRoad::TearDown();
        // The formulas this test wrote, once no page is bound to them.
        if (CExpressionMap* map = GetPublicData()->m_formulaMaps[0])
            DestroyMap(map, false);
    }
};

}  // namespace

// The array the main frame answers: 11 entries, the three maps of the display settings, entry 7
// the page frame's field names, and the allocation services; the program's engine
// resolves in those maps, with the built-in functions registered into the shared function map.
TEST_F(FormulaChartRoad, TheStartUpBuildsTheSharedObjectsTheMainFrameAnswers)
{
    CPublicData* data = GetPublicData();
    const SharedFormulaObjects* shared = data->m_pSharedFormulaObjects;
    ASSERT_NE(shared, nullptr) << "built at start-up";
    ASSERT_EQ(shared->GetSize(), kSharedEntryCount);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(data->m_formulaMaps[i], nullptr);
        EXPECT_EQ(shared->GetAt(i), data->m_formulaMaps[i]) << "map " << i;
    }
    EXPECT_EQ(shared->GetDefaultSource(), &data->m_dataSource);
    // Entry 7: the page frame's start-up filled it before the library asked.
    const auto* names = static_cast<const FieldNameMap*>(shared->Entry(kSharedFieldNameMap));
    ASSERT_NE(names, nullptr);
    for (const char* group : {"联动分析", "股本数据", "财务数据", "股票行情字段"}) {
        ASSERT_NE(names->FindGroup(group), nullptr) << group;
        EXPECT_GT(names->FindGroup(group)->GetCount(), 0) << group;
    }
    EXPECT_NE(shared->GetAllocService(), nullptr);
    EXPECT_NE(shared->GetFreeService(), nullptr);
    EXPECT_NE(shared->Entry(kSharedStockCodeMap), nullptr);
    const LRESULT answer = AfxSendInProcess(app->m_pMainWnd->GetSafeHwnd(), g_msgCompileData, 0, 0);
    EXPECT_EQ(answer, reinterpret_cast<LRESULT>(shared));

    EXPECT_EQ(GetSharedFormulaMap(), data->m_formulaMaps[0]);
    EXPECT_EQ(GetSharedFunctionMap(), data->m_formulaMaps[2]);
    CObject* ma = nullptr;
    EXPECT_TRUE(data->m_formulaMaps[2]->Lookup("MA", ma)) << "the built-in functions are in the shared map";
}

// The first start wrote the four default tree files and loaded them into the shared map: the
// K-line page of 600000 draws their MA, VOL and MACD, MA5's last value is the mean of the last
// five closes, the VOL and MACD panes have values; the library opened afterwards finds the same
// formulas and leaves the function nodes in place.
TEST_F(FormulaChartRoad, TheKLinePageDrawsTheFormulasOfTheTreeFiles)
{
    for (const char* tree : kFormulaTreeNames) {
        FormulaNodeList written;
        ASSERT_EQ(LoadFormulaTreeFile(GetFormulaTreeFilePath(tree), written), 1) << tree << " written at the first start";
    }
    CExpression* ma = MapFormula("MA", 1);
    ASSERT_NE(ma, nullptr) << "the tree file's MA in the shared map";
    FormulaNodeList defaults;
    ASSERT_TRUE(BuildDefaultFormulaTree("技术指标", defaults));
    EXPECT_EQ(ma->GetSource(), defaults.At(2).holder->GetExpression()->GetSource()) << "the library's MA";
    EXPECT_EQ(CompileAndCountErrors(*ma), 0) << "compiles against the start-up's function map";
    ASSERT_NE(MapFormula("VOL", 1), nullptr);
    ASSERT_NE(MapFormula("MACD", 1), nullptr);

    CViewCutPage* page = nullptr;
    CCutTechAnalysis* pane = OpenKLinePage("600000", &page);
    ASSERT_NE(pane, nullptr);
    const KLineDataSet* set = pane->mainDataSet;
    const int bars = set->barCount;

    CDrawTechKLine* averages = FigureOf(pane, "MA");
    ASSERT_NE(averages, nullptr) << "the averages of the map's MA";
    FigureSeriesPort* maSeries = averages->GetSeriesPort();
    EXPECT_EQ(maSeries->GetFormula(), ma) << "bound to the formula of the shared map";
    const int ma5 = LineIndex(maSeries, "MA5");
    ASSERT_GE(ma5, 0);
    EXPECT_GE(LineIndex(maSeries, "MA10"), 0);
    ASSERT_EQ(maSeries->GetSize(), bars);
    double last = 0;
    ASSERT_TRUE(maSeries->GetLineValue(ma5, bars - 1, &last)) << "MA5 has a last value";
    double sum = 0;
    for (int i = bars - 5; i < bars; ++i)
        sum += set->bars[static_cast<size_t>(i)].close;
    const double unit = pane->GetMainFigure()->priceDivisor;
    EXPECT_NEAR(last, sum / 5 / unit, 1e-6) << "the mean of the last five closes";

    for (const char* name : {"VOL", "MACD"}) {
        CDrawTechKLine* figure = FigureOf(pane, name);
        ASSERT_NE(figure, nullptr) << name << " pane";
        EXPECT_NE(figure->IsVisible(), 0) << name;
        FigureSeriesPort* series = figure->GetSeriesPort();
        EXPECT_GE(series->GetLineCount(), 3) << name;
        EXPECT_GT(ValuedBars(series, series->GetSize()), bars / 2) << name << " draws a series";
        EXPECT_TRUE(series->HasSomethingToDraw()) << name;
    }
    // The page paints each formula's first line in the first indicator-line colour.
    page->Invalidate(FALSE);
    page->UpdateWindow();
    const ColorItem* first = GetPublicData()->GetIndicatorLineColor(0);
    ASSERT_NE(first, nullptr);
    for (const char* name : {"MA", "MACD"})
        EXPECT_GT(PaintedInPlot(page, FigureOf(pane, name), first->color), 50) << name << "'s first line painted";
    // VOL's first line is volume sticks, drawn in the bars' rise and fall colours (41, 42).
    const ColorItem* rise = GetPublicData()->GetColorMember(41);
    const ColorItem* fall = GetPublicData()->GetColorMember(42);
    ASSERT_TRUE(rise != nullptr && fall != nullptr);
    EXPECT_GT(PaintedInPlot(page, FigureOf(pane, "VOL"), rise->color) + PaintedInPlot(page, FigureOf(pane, "VOL"), fall->color),
              50)
        << "VOL's sticks painted";

    // The library takes the main frame's answer: it finds the map's formula itself, and the
    // function node the program's formulas use stays the one registered at start-up.
    CObject* before = nullptr;
    ASSERT_TRUE(GetPublicData()->m_formulaMaps[2]->Lookup("EMA", before));
    FormulaEngineLibrary& library = GetFormulaEngineLibrary();
    library.VelCloseCompile(0);  // a manager an earlier program object of this process opened
    ASSERT_NE(library.OpenFormulaManager(app->m_pMainWnd->GetSafeHwnd()), 0) << "the real library";
    // The first formula whose name holds the text: an object of the program's map.
    auto* found = static_cast<CExpression*>(library.ZqFindExpression("MA"));
    ASSERT_NE(found, nullptr);
    EXPECT_NE(std::string(found->GetName().GetString()).find("MA"), std::string::npos);
    EXPECT_EQ(MapFormula(found->GetName(), found->m_kind), found) << "the library uses the program's map";
    CObject* after = nullptr;
    ASSERT_TRUE(GetPublicData()->m_formulaMaps[2]->Lookup("EMA", after));
    EXPECT_EQ(after, before) << "the library left the program's function node in place";
    EXPECT_EQ(ForeignNodes(GetPublicData()->m_formulaMaps[2]), 0) << "every function node is the program's own";
    // The program's formulas still evaluate after the library's start.
    averages->RecalculateAll(pane->host);
    ASSERT_TRUE(maSeries->GetLineValue(ma5, bars - 1, &last));
    EXPECT_NEAR(last, sum / 5 / unit, 1e-6);

    // Closing the manager leaves the program's objects in its maps: the page's lines, reset,
    // recalculate from the same formula and function nodes.
    library.VelCloseCompile(0);
    EXPECT_EQ(MapFormula("MA", 1), ma) << "the program's MA outlives the manager";
    ASSERT_TRUE(GetPublicData()->m_formulaMaps[2]->Lookup("EMA", after));
    EXPECT_EQ(after, before) << "and so does its function node";
    EXPECT_EQ(ForeignNodes(GetPublicData()->m_formulaMaps[0]), 0);
    averages->SetBarCount(bars);
    averages->RecalculateAll(pane->host);
    last = 0;
    ASSERT_TRUE(maSeries->GetLineValue(ma5, bars - 1, &last));
    EXPECT_NEAR(last, sum / 5 / unit, 1e-6);
}

namespace {

// A compiled formula of type 1 put into the map under its name.
CExpression* WriteFormula(CExpressionMap* map, const char* name, const char* source)
{
    auto* formula = new CExpression;
    formula->SetName(name);
    formula->m_kind = 1;
    formula->SetSource(source);
    auto* value = new CExpValue;
    value->SetFormula(formula);
    map->SetAt(MakeFormulaKey(name, 1), value);
    return CompileAndCountErrors(*formula) == 0 ? formula : nullptr;
}

// A formula the real Calcforge.dll makes in its map is one the program's own lookup finds: a
// text dropped on a formula of the map (the library's road for a changed formula) replaces it
// by a formula the library compiled, which the charts' FindExpressionByName returns.
TEST_F(FormulaChartRoad, AFormulaTheLibraryMakesInItsMapIsFoundByTheCharts)
{
    CExpressionMap* formulas = GetPublicData()->m_formulaMaps[0];
    ASSERT_NE(formulas, nullptr);
    CExpression* mine = WriteFormula(formulas, "LIBMA", "M1:MA(CLOSE,3);");
    ASSERT_NE(mine, nullptr);
    FormulaEngineLibrary& library = GetFormulaEngineLibrary();
    library.VelCloseCompile(0);  // a manager an earlier program object of this process opened
    ASSERT_NE(library.OpenFormulaManager(app->m_pMainWnd->GetSafeHwnd()), 0) << "the real library";
    static const char text[] = "M1:MA(CLOSE,7);M2:MA(CLOSE,9);";
    ASSERT_EQ(library.VelOnMessage(g_msgCompileDragData, reinterpret_cast<WPARAM>(text), reinterpret_cast<LPARAM>(mine)), 1);
    CExpression* found = FindExpressionByName("LIBMA", 1);
    ASSERT_NE(found, nullptr) << "the program finds the library's formula";
    EXPECT_NE(found, mine) << "the library's own object, not the program's";
    EXPECT_EQ(static_cast<void*>(found), library.ZqFindExpression("LIBMA")) << "one formula for both";
    EXPECT_NE(std::string(found->GetSource().GetString()).find("MA(CLOSE,7)"), std::string::npos);
    EXPECT_TRUE(found->HasCompiledBody());

    // The library's formula on a K-line page evaluates over the page's bars, its lines reset and
    // recalculated too.
    CCutTechAnalysis* pane = OpenKLinePage("600000");
    ASSERT_NE(pane, nullptr);
    const KLineDataSet* set = pane->mainDataSet;
    CDrawTechKLine* figure = pane->AddIndicatorFigureAt("LIBMA", found);
    ASSERT_NE(figure, nullptr);
    FigureSeriesPort* series = figure->GetSeriesPort();
    const int m1 = LineIndex(series, "M1");
    ASSERT_GE(m1, 0);
    double sum = 0;
    for (int i = set->barCount - 7; i < set->barCount; ++i)
        sum += set->bars[static_cast<size_t>(i)].close;
    const double expected = sum / 7 / pane->GetMainFigure()->priceDivisor;
    for (int pass = 0; pass < 2; ++pass) {
        double last = 0;
        ASSERT_TRUE(series->GetLineValue(m1, set->barCount - 1, &last)) << pass;
        EXPECT_NEAR(last, expected, 1e-6) << pass;
        figure->SetBarCount(set->barCount);
        figure->RecalculateAll(pane->host);
    }
}

}  // namespace

// Every formula of the default trees, put on the K-line page of 600000 as a figure of its own,
// has lines with values over the demo share's bars.
TEST_F(FormulaChartRoad, EveryDefaultFormulaDrawsOnTheKLinePage)
{
    CViewCutPage* page = nullptr;
    CCutTechAnalysis* pane = OpenKLinePage("600000", &page);
    ASSERT_NE(pane, nullptr);
    const int bars = pane->mainDataSet->barCount;
    int drawn = 0;
    for (int t = 0; t < kFormulaTreeCount; ++t) {
        FormulaNodeList nodes;
        ASSERT_TRUE(BuildDefaultFormulaTree(kFormulaTreeNames[t], nodes));
        for (size_t i = 0; i < nodes.Size(); ++i) {
            if (nodes.At(i).holder == nullptr)
                continue;
            const CString name = nodes.At(i).holder->GetExpression()->GetName();
            CExpression* formula = MapFormula(name, kFormulaTreeTypes[t]);
            ASSERT_NE(formula, nullptr) << name.GetString() << " in the shared map";
            CDrawTechKLine* figure = pane->AddIndicatorFigureAt(name, formula);
            ASSERT_NE(figure, nullptr) << name.GetString();
            FigureSeriesPort* series = figure->GetSeriesPort();
            ASSERT_NE(series, nullptr) << name.GetString();
            EXPECT_GE(series->GetLineCount(), 1) << name.GetString();
            EXPECT_GT(ValuedBars(series, series->GetSize()), bars / 2) << name.GetString() << " has values";
            ++drawn;
        }
    }
    EXPECT_EQ(drawn, 20);
}
