#include "chartlib/panes/TechAnalysisPane.h"
#include "chartlib/objects/PageRecord.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/panes/CutTechAnalysis.h"

CCutBase* MakeTechAnalysisPane(const PaneOpening& opening)
{
    // The pane consumes the set it is given: it gets a copy of the page's.
    const auto* given = static_cast<const IndicatorSet*>(opening.indicatorSet);
    IndicatorSet set;
    if (given != nullptr)
        set = *given;
    return new CCutTechAnalysis(RECT{}, opening.host, opening.stock, 3, opening.period, 0, 0,
                                given != nullptr && !given->empty() ? &set : nullptr);
}

void InstallTechAnalysisPane()
{
    SetPaneMaker(kPaneKLine, MakeTechAnalysisPane);
}
