#include "formulaui/manager/FormulaManagerStartup.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/FormulaObjectAlloc.h"
#include "formula/engine/SharedFormulaObjects.h"
#include "formula/functions/BuiltinFunctionTable.h"

namespace {

struct SharedState {
    CExpressionMap* maps[3] = {};
    bool fromMain = false;
    void* serviceCallback = nullptr;
    void* imageList = nullptr;
    void* stockCodeMap = nullptr;
    const FieldNameMap* fieldNameMap = nullptr;
};

SharedState& State() {
    static SharedState state;
    return state;
}

bool MapsKnown() {
    const SharedState& s = State();
    return s.maps[0] != nullptr && s.maps[1] != nullptr && s.maps[2] != nullptr;
}

// The main window's answer, when it is the whole array (entry 7 may still be null).
const SharedFormulaObjects* AskMainWindow() {
    if (!HasFormulaMainWindow()) return nullptr;
    auto* answer = reinterpret_cast<const SharedFormulaObjects*>(SendCompileData(0, 0));
    if (answer == nullptr || answer->GetSize() != kSharedEntryCount) return nullptr;
    return answer;
}

void TakeOver(const SharedFormulaObjects& objects) {
    SharedState& s = State();
    s.maps[0] = objects.GetFormulaMap();
    s.maps[1] = objects.GetSecondMap();
    s.maps[2] = objects.GetFunctionMap();
    s.fromMain = MapsKnown();
    s.serviceCallback = objects.Entry(kSharedServiceCallback);
    SetDefaultDataSources(objects.GetDefaultSource(), objects.GetSecondSource());
    s.imageList = objects.Entry(kSharedImageList);
    // The column and field names are read by the windows that show them; the finance-name
    // lookup of the engine keeps its own.
    s.fieldNameMap = static_cast<const FieldNameMap*>(objects.Entry(kSharedFieldNameMap));
    if (objects.GetAllocService() != nullptr && objects.GetFreeService() != nullptr)
        InstallFormulaObjectServices(objects.GetAllocService(), objects.GetFreeService());
    // Entry 10 is the address of the main program's global: what it holds is taken.
    auto* slot = static_cast<void**>(objects.Entry(kSharedStockCodeMap));
    s.stockCodeMap = slot != nullptr ? *slot : nullptr;
}

}  // namespace

void InitSharedObjects() {
    if (MapsKnown()) return;
    InstallFormulaObjectServices(&AllocFormulaObject, &FreeFormulaObject);
    SharedState& s = State();
    if (const SharedFormulaObjects* answer = AskMainWindow()) TakeOver(*answer);
    if (!MapsKnown()) {
        // Maps the main program did not hand over are the library's own.
        s.fromMain = false;
        for (CExpressionMap*& map : s.maps) map = new CExpressionMap();
    }
    SetSharedFormulaMap(s.maps[0]);
    SetSharedNameMaps(s.maps[1], s.maps[2]);
    // The main program's formulas are bound to the nodes its map holds: they stay.
    if (s.fromMain)
        RegisterMissingBuiltinFunctions(s.maps[2]);
    else
        RegisterBuiltinFunctions(s.maps[2]);
}

CExpressionMap* GetManagerFormulaMap() { return State().maps[0]; }
CExpressionMap* GetManagerSecondMap() { return State().maps[1]; }
CExpressionMap* GetManagerFunctionMap() { return State().maps[2]; }
void* GetSharedServiceCallback() { return State().serviceCallback; }
void* GetSharedImageList() { return State().imageList; }
void* GetSharedStockCodeMap() { return State().stockCodeMap; }
const FieldNameMap* GetSharedFieldNameMap() { return State().fieldNameMap; }
bool SharedObjectsFromMainProgram() { return State().fromMain; }

namespace {
int g_creationMode = 0;
}
int GetManagerCreationMode() { return g_creationMode; }
void SetManagerCreationMode(int mode) { g_creationMode = mode; }

void EmptySharedMaps() {
    // The main program's maps keep its own objects: its pages and quick list are bound to them
    // and its start-up registered the function nodes its formulas use. Only what this library
    // made goes, by this library's code.
    const bool fromMain = State().fromMain;
    for (CExpressionMap* map : State().maps) {
        if (map == nullptr) continue;
        if (fromMain)
            DropModuleObjects(map);
        else
            DestroyMap(map, false);
    }
    ResetSharedObjects();
}

void ResetSharedObjects() {
    SharedState& s = State();
    if (MapsKnown()) {
        // The main program's maps may go after the reset too: nothing keeps pointing at them.
        SetSharedFormulaMap(nullptr);
        SetSharedNameMaps(nullptr, nullptr);
        if (!s.fromMain)
            for (CExpressionMap*& map : s.maps) DestroyMap(map, true);
    }
    s = SharedState();
}
