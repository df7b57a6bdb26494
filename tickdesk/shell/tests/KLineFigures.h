// The K-line pane's figures by formula name and their lines by name, for the road tests.
#pragma once
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/panes/CutTechAnalysis.h"

namespace demo_road {

// The first figure of the pane whose series is the formula of that name.
inline CDrawTechKLine* FigureOf(CCutTechAnalysis* pane, const char* name)
{
    for (INT_PTR i = 0; i < pane->figures.GetSize(); ++i) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(pane->figures.GetAt(i)));
        FigureSeriesPort* series = figure != nullptr ? figure->GetSeriesPort() : nullptr;
        if (series != nullptr && series->GetName().CompareNoCase(name) == 0)
            return figure;
    }
    return nullptr;
}

inline int LineIndex(const FigureSeriesPort* series, const char* line)
{
    for (int i = 0; i < series->GetLineCount(); ++i)
        if (series->GetLineName(i).CompareNoCase(line) == 0)
            return i;
    return -1;
}

}  // namespace demo_road
