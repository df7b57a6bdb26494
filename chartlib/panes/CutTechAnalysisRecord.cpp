#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/settings/SettingsFiles.h"
#include "platform/classlib/Archive.h"
#include "shared/market/ProgramFolders.h"

CString CCutTechAnalysis::IndicatorSetText() const
{
    CString text;
    for (INT_PTR g = 0; g < figureGroups.GetSize(); ++g) {
        bool first = true;
        for (CDrawTechKLine* figure : GroupFigures(figureGroups.GetAt(g))) {
            const FigureSeriesPort* series = figure->GetSeriesPort();
            if (series == nullptr)
                continue;
            if (!first)
                text += ",";
            text += series->GetName();
            first = false;
        }
        text += ";";
    }
    return text;
}

void CCutTechAnalysis::WriteIndicatorSet(const CString& text) const
{
    if (text.IsEmpty() || (host != nullptr && host->IsSpecialPage() == 1))
        return;
    const CString file = GetFolderPath(kFolderSetting) + kIndicatorSetFile;
    WriteProfileStringWithFallback(kIndicatorSetSection, kIndicatorSetSection, text, file, nullptr);
}

void CCutTechAnalysis::Serialize(CArchive& ar)
{
    CCutBase::Serialize(ar);
    if (!ar.IsLoading()) {
        ar << static_cast<BYTE>(paneKind) << periodType;
        ar.WriteCString(periodName);
        ar << zoomLevel;
        ar << static_cast<int>(figureGroups.GetSize());
        for (INT_PTR g = 0; g < figureGroups.GetSize(); ++g) {
            const CFigureGroup* group = figureGroups.GetAt(g);
            ar << static_cast<int>(group->memberIds.size());
            for (size_t i = 0; i < group->memberIds.size(); ++i) {
                auto* figure = dynamic_cast<CDrawTechKLine*>(FindChildById(group->memberIds[i]));
                const FigureSeriesPort* series = figure != nullptr ? figure->GetSeriesPort() : nullptr;
                if (series == nullptr) {
                    ar << 0;
                    continue;
                }
                ar << 1;
                ar.WriteCString(series->GetName());
                ar << static_cast<int>(static_cast<uint8_t>(series->GetFormulaType())) << figure->id;
            }
        }
        WriteIndicatorSet(IndicatorSetText());
        return;
    }
    BYTE kind = 0;
    ar >> kind;
    paneKind = kind;
    ar >> periodType;
    ar.ReadCString(periodName);
    ar >> zoomLevel;
    // The groups are rebuilt by the figure operations of the pane; until they are there the
    // entries are read past, so that the page's later records stay in step.
    int groups = 0;
    ar >> groups;
    for (int g = 0; g < groups; ++g) {
        int count = 0;
        ar >> count;
        for (int i = 0; i < count; ++i) {
            int present = 0;
            ar >> present;
            if (present == 0)
                continue;
            CString name;
            int type = 0, figureId = 0;
            ar.ReadCString(name);
            ar >> type >> figureId;
        }
    }
    crossHair = 0;
}
