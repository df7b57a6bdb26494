#include "tickdesk/frame/FieldNameMapStartup.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/FieldNameMap.h"
#include "formula/engine/SharedFormulaObjects.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnGroup.h"
#include "tickdesk/grid/ColumnProperty.h"

namespace {

FieldNameMap* g_fieldNames = nullptr;  // the map below once filled

FieldNameMap& TheFieldNames() {
    static FieldNameMap map;  // to the program's end: the library reads it until it is closed
    return map;
}

void FillGroup(FieldNameMap& map, const char* name) {
    const ColumnGroup* group = FindColumnGroup(name);
    FieldNameGroup& names = map.AddGroup(name);
    if (group == nullptr) return;
    for (uint16_t id : group->Order())
        if (const ColumnProperty* record = group->Lookup(id)) names.Add(id, record->headingText);
}

}  // namespace

const FieldNameMap* InstallFieldNameMap() {
    CPublicData* data = GetPublicData();
    SharedFormulaObjects* objects = data != nullptr ? data->m_pSharedFormulaObjects : nullptr;
    if (objects == nullptr || objects->GetSize() != kSharedEntryCount) return g_fieldNames;
    if (objects->Entry(kSharedFieldNameMap) != nullptr) return g_fieldNames;
    if (g_fieldNames == nullptr) {
        BuildColumnDictionary();
        g_fieldNames = &TheFieldNames();
        for (const char* name : kFieldNameGroups) FillGroup(*g_fieldNames, name);
    }
    objects->SetAt(kSharedFieldNameMap, g_fieldNames);
    return g_fieldNames;
}
