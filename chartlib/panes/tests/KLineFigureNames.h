// The K-line pane's figures by the names of their series, for the figure tests.
#pragma once
#include <string>
#include <vector>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/panes/CutTechAnalysis.h"

// Group by group, the series names of the members joined by ",".
inline std::vector<std::string> GroupSeriesNames(const CCutTechAnalysis& pane)
{
    std::vector<std::string> out;
    for (INT_PTR g = 0; g < pane.figureGroups.GetSize(); ++g) {
        std::string text;
        for (int32_t member : pane.figureGroups.GetAt(g)->memberIds) {
            auto* f = dynamic_cast<CDrawTechKLine*>(pane.FindChildById(member));
            text += (text.empty() ? "" : ",") +
                    std::string(f != nullptr && f->GetSeriesPort() != nullptr ? f->GetSeriesPort()->GetName().GetString()
                                                                              : "?");
        }
        out.push_back(text);
    }
    return out;
}

// The first figure whose series has the name, or null.
inline CDrawTechKLine* FigureNamed(const CCutTechAnalysis& pane, const char* name)
{
    for (INT_PTR i = 0; i < pane.figures.GetSize(); ++i) {
        auto* f = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(pane.figures.GetAt(i)));
        if (f != nullptr && f->GetSeriesPort() != nullptr && f->GetSeriesPort()->GetName() == name)
            return f;
    }
    return nullptr;
}
