#include "tickdesk/reports/AnalysisColumn.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaNameMaps.h"

AnalysisColumn::AnalysisColumn(const CString& text, const char* fieldKey)
    : caption(text), routine(LookupFieldRoutine(fieldKey))
{
}

AnalysisColumn::~AnalysisColumn() { delete parameters; }

CObject* LookupFieldRoutine(const char* key)
{
    if (key == nullptr || *key == 0)
        return nullptr;
    CExpressionMap* map = GetSharedFunctionMap();
    CObject* object = nullptr;
    if (map == nullptr)
        return nullptr;
    CString name(key);
    name.MakeUpper();
    return map->Lookup(name, object) ? object : nullptr;
}
