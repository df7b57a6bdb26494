/*
 * Saves and loads the pane's ETF line ids and one formula entry for each of five figures. Loading
 * reads in exactly the order of saving: base class, id count, ids, then the formula entries if the
 * page version is 3 or higher. The version is a file-wide global used in both directions, so it
 * has to be set to the layout of the archive before Serialize runs.
 */
#include "chartlib/objects/DrawTBuySellForce.h"
#include "chartlib/objects/DrawTOpenInterest.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/DrawTVolumeRatio.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "platform/classlib/Archive.h"

namespace {
constexpr int kFormulaEntries = 5;
constexpr int kFormulaRecordVersion = 3;
int g_pageVersion = 6;
}  // namespace

void SetStockTrendPageVersion(int version) { g_pageVersion = version; }
int GetStockTrendPageVersion() { return g_pageVersion; }

void CCutStockTrend::DropFormula(CDrawTechKLine* figure, CExpression* formula)
{
    if (figure != nullptr && formula != nullptr)
        figure->RebindFormula(nullptr, formula);
}

void CCutStockTrend::Serialize(CArchive& ar)
{
    CCutBase::Serialize(ar);
    // The order of this array is the order in the archive: entry i belongs to figure i on both
    // sides, so moving an element misreads existing data.
    CDrawTechKLine* formulaFigures[kFormulaEntries] = {trendFigure, volumeFigure, volumeRatioFigure, buySellFigure,
                                                       openInterestFigure};
    if (!ar.IsLoading()) {
        const std::vector<int> ids = etfLineMaps[0].CollectKeys();
        ar << static_cast<int>(ids.size());
        for (int lineId : ids)
            ar << static_cast<WORD>(lineId);
        if (g_pageVersion >= kFormulaRecordVersion) {
            ar << kFormulaEntries;
            for (CDrawTechKLine* figure : formulaFigures) {
                const FigureSeriesPort* series = figure != nullptr ? figure->GetSeriesPort() : nullptr;
                if (series == nullptr) {
                    // A lone 0 stands for a figure without a series; the loader then expects
                    // neither name nor type.
                    ar << 0;
                    continue;
                }
                ar << 1;
                ar.WriteCString(series->GetName());
                ar << static_cast<int>(static_cast<uint8_t>(series->GetFormulaType()));
            }
        }
        return;
    }
    int count = 0;
    ar >> count;
    // The count comes from the file: never more ids than the bytes left can hold.
    const ULONGLONG room = ar.GetBytesLeft() / sizeof(WORD);
    if (count < 0)
        count = 0;
    if (static_cast<ULONGLONG>(count) > room)
        count = static_cast<int>(room);
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
        WORD lineId = 0;
        ar >> lineId;
        // An id out of range is dropped after its two bytes are read, which keeps the stream
        // aligned.
        if (lineId < kEtfLineIdCount)
            ids.push_back(lineId);
    }
    etfLineMaps[0].AddKeys(ids, pointCapacity);
    if (g_pageVersion < kFormulaRecordVersion)
        return;
    int entries = 0;
    ar >> entries;
    // The entry count comes from the archive, so the second bound keeps i inside formulaFigures.
    for (int i = 0; i < entries && i < kFormulaEntries; ++i) {
        int present = 0;
        ar >> present;
        if (present != 1)
            continue;
        CString formulaName;
        int type = 0;
        ar.ReadCString(formulaName);
        ar >> type;
        // A name and type that no longer resolve leave the figure as it is.
        if (CExpression* formula = FindExpressionByName(formulaName, type))
            DropFormula(formulaFigures[i], formula);
    }
    crossHair = 0;
}
