/*
 * Saves and restores which indicators a K-line pane shows, in two forms: the pane's archive and a
 * line of text in the settings folder. Storing a pane writes the archive and refreshes the text;
 * loading reads the archive alone, collects the groups first and then has ReplaceFigures delete
 * the old figures and build new ones. The text is read back separately through
 * ReadSavedIndicatorSet, and its writer and parser must agree on "," between names and ";" after a
 * group.
 */
#include <functional>
#include <utility>
#include <vector>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/settings/SettingsFiles.h"
#include "platform/classlib/Archive.h"
#include "shared/market/ProgramFolders.h"

// Figures without a series are left out and take no comma. A group of A and one of B and C give
// "A;B,C;". A group with no named figure still adds its ";", which the parser drops.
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

// Empty text leaves the setting saved earlier as it is, and so does a host whose IsSpecialPage
// gives 1.
void CCutTechAnalysis::WriteIndicatorSet(const CString& text) const
{
    if (text.IsEmpty() || (host != nullptr && host->IsSpecialPage() == 1))
        return;
    const CString file = GetFolderPath(kFolderSetting) + kIndicatorSetFile;
    WriteProfileStringWithFallback(kIndicatorSetSection, kIndicatorSetSection, text, file, nullptr);
}

// The first name of a group leads and the rest are further ones. "A; B ,C;D" gives A, then B with
// C; the D is dropped.
IndicatorSet ParseIndicatorSetText(const CString& text)
{
    IndicatorSet set;
    IndicatorSetEntry entry;
    CString name;
    bool leading = true;
    // Blank names do not use up the leading place, so ",B;" makes B the leading name.
    const auto takeName = [&] {
        name.Trim();
        if (!name.IsEmpty()) {
            if (leading)
                entry.leading = name;
            else
                entry.further.push_back(name);
            leading = false;
        }
        name.Empty();
    };
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        // The cast matters where char is signed, since 0x81 would then compare as -127. A lead
        // byte at the very end has no partner and is added alone by the last branch.
        if (static_cast<unsigned char>(c) >= 0x81 && i + 1 < text.GetLength()) {
            name += c;
            name += text[++i];  // a GBK character whole
        } else if (c == ',') {
            takeName();
        } else if (c == ';') {
            takeName();
            if (!entry.leading.IsEmpty())
                set.push_back(entry);
            // Resets the entry even if the group was dropped, so that no further names run into
            // the next group.
            entry = IndicatorSetEntry{};
            leading = true;
        } else {
            name += c;
        }
    }
    return set;  // a group without its closing ";" was cut short: it is left out
}

IndicatorSet ReadSavedIndicatorSet()
{
    const CString file = GetFolderPath(kFolderSetting) + kIndicatorSetFile;
    CString text;
    if (ReadProfileStringWithFallback(kIndicatorSetSection, kIndicatorSetSection, text, file, nullptr) == 0)
        return IndicatorSet();
    return ParseIndicatorSetText(text);
}

// Both directions must keep the same order and widths, since the archive holds no field names.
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
            // The count includes members without a series; each of those is stored as a single 0,
            // so the reader still finds as many entries as announced.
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
    // The stored groups replace the pane's figures once they are read whole.
    struct Stored {
        CString name;
        int32_t figureId = 0;
    };
    std::vector<std::vector<Stored>> stored;
    int groups = 0;
    ar >> groups;
    for (int g = 0; g < groups; ++g) {
        int count = 0;
        ar >> count;
        std::vector<Stored> members;
        for (int i = 0; i < count; ++i) {
            int present = 0;
            ar >> present;
            if (present == 0)
                continue;
            Stored entry;
            // Read to move past the stored value; the figure is rebuilt from name and id alone.
            int type = 0;
            ar.ReadCString(entry.name);
            ar >> type >> entry.figureId;
            members.push_back(entry);
        }
        if (!members.empty())
            stored.push_back(std::move(members));
    }
    crossHair = 0;
    // With nothing usable stored, the pane keeps the figures it has.
    if (stored.empty())
        return;
    ReplaceFigures(stored.size(), [&stored](size_t g) {
        std::vector<std::pair<CString, int32_t>> out;
        for (const Stored& s : stored[g])
            out.emplace_back(s.name, s.figureId);
        return out;
    });
}

// Each old figure and divider is taken out of the children before it is deleted, so the list never
// holds a dead pointer. membersOf is called once per group and gives name and id pairs.
void CCutTechAnalysis::ReplaceFigures(size_t groups,
                                      const std::function<std::vector<std::pair<CString, int32_t>>(size_t)>& membersOf)
{
    for (INT_PTR i = 0; i < figures.GetSize(); ++i) {
        auto* figure = static_cast<CZqBase*>(figures.GetAt(i));
        if (host != nullptr)
            host->Unregister(figure);
        // Runs backwards because RemoveAt moves the later entries down.
        for (INT_PTR c = children.GetSize() - 1; c >= 0; --c)
            if (children.GetAt(c) == figure)
                children.RemoveAt(c);
        delete figure;
    }
    figures.RemoveAll();
    for (INT_PTR i = 0; i < dividers.GetSize(); ++i) {
        auto* divider = static_cast<CZqBase*>(dividers.GetAt(i));
        for (INT_PTR c = children.GetSize() - 1; c >= 0; --c)
            if (children.GetAt(c) == divider)
                children.RemoveAt(c);
        delete divider;
    }
    dividers.RemoveAll();
    FreeGroups();
    // These may point at figures just deleted, as may each set's figure below. ProcessSet accepts
    // a set without a figure and then goes by its place.
    focusFigure = hoverFigure = seriesTarget = topFigure = bottomFigure = nullptr;
    for (INT_PTR i = 0; i < dataSets.GetSize(); ++i)
        dataSets.GetAt(i)->figure = nullptr;
    for (size_t g = 0; g < groups; ++g) {
        std::vector<CDrawTechKLine*> members;
        for (const auto& [name, figureId] : membersOf(g)) {
            auto* figure = new CDrawTechKLine(RECT{}, host, name, zoomLevel, nullptr, nullptr);
            // Stored ids of the process counter's range are taken only above it.
            if (figureId >= kFigureMainKLine && figureId <= kFigureCompare)
                figure->id = figureId;
            else if (figureId != 0)
                figure->AssignId(figureId, 2);
            members.push_back(figure);
        }
        AddFigureGroup(members);
    }
    RenewMemberBytes();
}
