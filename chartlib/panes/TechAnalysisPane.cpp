#include "chartlib/panes/TechAnalysisPane.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/PageRecord.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLinePeriods.h"

namespace {
IndicatorSet DefaultIndicatorSet()
{
    IndicatorSet set(3);
    set[0].leading = "KLINE";
    set[0].further.push_back("MA");
    set[1].leading = "VOL";
    set[2].leading = "MACD";
    return set;
}

int32_t FixedIdOf(size_t group, size_t index)
{
    if (index != 0)
        return 0;
    return group == 0 ? kFigureMainKLine : group == 1 ? kFigureVolume : group == 2 ? kFigureMacd : 0;
}
}  // namespace

CCutBase* MakeTechAnalysisPane(const PaneOpening& opening)
{
    auto* pane = new CCutTechAnalysis;
    pane->host = opening.host;
    if (FindKLinePeriod(opening.period) != nullptr) {
        pane->periodType = opening.period;
        pane->periodName = KLinePeriodName(opening.period);
    }
    const auto* given = static_cast<const IndicatorSet*>(opening.indicatorSet);
    const IndicatorSet set = given != nullptr && !given->empty() ? *given : DefaultIndicatorSet();
    for (size_t g = 0; g < set.size(); ++g) {
        std::vector<CString> names{set[g].leading};
        names.insert(names.end(), set[g].further.begin(), set[g].further.end());
        std::vector<CDrawTechKLine*> members;
        for (size_t i = 0; i < names.size(); ++i) {
            auto* figure = new CDrawTechKLine(RECT{}, opening.host, names[i], pane->zoomLevel, nullptr, nullptr);
            if (const int32_t fixed = FixedIdOf(g, i))
                figure->id = fixed;
            members.push_back(figure);
        }
        pane->AddFigureGroup(members);
    }
    return pane;
}

void InstallTechAnalysisPane()
{
    SetPaneMaker(kPaneKLine, MakeTechAnalysisPane);
}
