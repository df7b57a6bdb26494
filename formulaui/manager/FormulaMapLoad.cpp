/*
 * Fills the formula map from tree files. InstallFormulaTreeFiles goes through the tree names, each
 * file is read into a temporary node list, and MergeNodesIntoMap copies or moves the list's
 * formulas into the map. The shared map must be set beforehand, otherwise nothing is written or
 * loaded.
 */
#include "formulaui/manager/FormulaMapLoad.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include "formulaui/manager/FormulaNodeList.h"
#include "formulaui/manager/FormulaTreeFile.h"
#include "shared/market/ProgramFolders.h"

int MergeNodesIntoMap(FormulaNodeList& nodes, CExpressionMap* map) {
    if (map == nullptr) return 0;
    int placed = 0;
    for (size_t i = 0; i < nodes.Size(); ++i) {
        CValue* holder = nodes.At(i).holder;
        auto* value = dynamic_cast<CExpValue*>(holder);
        CExpression* formula = value != nullptr ? value->GetFormula() : nullptr;
        if (formula == nullptr || formula->GetName().IsEmpty()) continue;
        const CString key = MakeFormulaKey(formula->GetName(), formula->m_kind);
        CObject* existing = nullptr;
        if (map->Lookup(key, existing) && existing != nullptr) {
            auto* stored = dynamic_cast<CExpValue*>(existing);
            if (stored == nullptr || stored->IsCondition()) continue;
            // The node in the map is overwritten rather than replaced, so pointers to it stay
            // valid.
            stored->CopyFormula(formula);
            if (CExpression* kept = stored->GetFormula()) kept->ClearCompiled();
        } else {
            // A new key takes the holder out of the list, so the map keeps it after the list is
            // gone.
            map->SetAt(key, nodes.TakeHolder(i));
        }
        ++placed;
    }
    return placed;
}

int LoadFormulaFileIntoMap(const char* path, CExpressionMap* map, uint32_t flags) {
    if (map == nullptr) return 0;
    FormulaNodeList nodes;
    const int result = LoadFormulaTreeFile(path, nodes, flags);
    // Runs whatever the load returned, so nodes that reached the list are merged even then.
    MergeNodesIntoMap(nodes, map);
    return result;
}

void InstallFormulaTreeFiles() {
    CExpressionMap* map = GetSharedFormulaMap();
    if (map == nullptr) return;
    const CString folder = GetFolderPath(kFolderSetting);
    WriteDefaultFormulaFiles(folder);
    for (const char* tree : kFormulaTreeNames) LoadFormulaFileIntoMap(GetFormulaTreeFilePath(tree, folder), map);
}
