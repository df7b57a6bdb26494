#include "tickdesk/shell/SharedFormulaStartup.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/FormulaObjectAlloc.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "platform/classlib/ImageList.h"
#include "shared/market/DefaultStockEntry.h"

void InstallSharedFormulaObjects()
{
    CPublicData* data = GetPublicData();
    SharedFormulaExtras extras;
    extras.fieldNameMap = nullptr;  // filled by the page frame from the column dictionary's groups
    extras.allocate = reinterpret_cast<void*>(&AllocFormulaObject);
    extras.release = reinterpret_cast<void*>(&FreeFormulaObject);
    extras.stockCodeSlot = GetStockLookupSlot();
    BuildSharedFormulaObjects(data, extras);
    // One strip of 16-pixel icons serves the formula trees, the information and function
    // trees, the tab strips, the status bar and the charts.
    if (data->GetChartIconList() == nullptr)
        data->SetChartIconList(dynamic_cast<CImageList*>(data->m_pFormulaImageList));
    CExpressionMap* functions = data->m_formulaMaps[2];
    // The library adds only what this map lacks: the nodes registered here are the ones this
    // program's formulas bind to.
    if (functions != nullptr && functions->IsEmpty())
        RegisterBuiltinFunctions(functions);
    SetSharedFormulaMap(data->m_formulaMaps[0]);
    SetSharedNameMaps(data->m_formulaMaps[1], functions);
}
