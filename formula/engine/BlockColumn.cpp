/*
 * Ties a column to a built-in function, looked up once by upper-cased name at construction; an
 * unknown name leaves the routine null.
 */
#include "formula/engine/BlockColumn.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaNameMaps.h"

BlockColumn::BlockColumn(const CString& text, const char* fieldKey) : name(text), routine(LookupFieldRoutine(fieldKey)) {}

BlockColumn::~BlockColumn() { delete arguments; }

void BlockColumn::CopyFrom(const BlockColumn* source) {
    // Copying onto itself would delete the argument list before it is read.
    if (source == nullptr || source == this) return;
    id = source->id;
    name = source->name;
    routine = source->routine;
    // Only the list is replaced; its nodes end up shared by both columns.
    delete arguments;
    arguments = nullptr;
    if (source->arguments != nullptr) {
        arguments = new CPtrArray;
        arguments->Append(*source->arguments);
    }
}

CObject* LookupFieldRoutine(const char* key) {
    if (key == nullptr || *key == 0) return nullptr;
    CExpressionMap* map = GetSharedFunctionMap();
    if (map == nullptr) return nullptr;
    CString upper(key);
    upper.MakeUpper();
    CObject* object = nullptr;
    return map->Lookup(upper, object) ? object : nullptr;
}
