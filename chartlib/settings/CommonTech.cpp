/*
 * Maintains two separate things: the shared map of common indicators with its order list, and a
 * semicolon-separated list of indicator names in the profile file. CommonTechCommand is the entry
 * for changes and hands each command character to a local helper or straight to the map. The read
 * functions walk the order list by index and resolve each stored value node to its formula. Moving
 * a name in the bottom list rewrites only the profile text and leaves the map as it was.
 */
#include "chartlib/settings/CommonTech.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SettingsFiles.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

const char kDayChartSection[] = "日线分析";
const char kBottomListKey[] = "底部技术指标列表";
constexpr uint32_t kCommonFlag = 1;
constexpr uint8_t kIndicatorKind = 1;

CExpressionMap* Map()
{
    return GetPublicData()->GetCommonTechMap();
}

// A null object and an object of another type both give null, because dynamic_cast yields null for
// either, so callers test only the result.
CExpression* FormulaOf(CObject* object)
{
    auto* value = dynamic_cast<CValue*>(object);
    return value != nullptr ? value->GetExpression() : nullptr;
}

CExpression* FormulaAt(int index)
{
    CExpressionMap* map = Map();
    if (map == nullptr || index < 0 || index >= map->GetOrderCount())
        return nullptr;
    return FormulaOf(map->GetOrderAt(index));
}

void AddCommon(CObject* object)
{
    CExpression* formula = FormulaOf(object);
    if (formula == nullptr || formula->m_kind != kIndicatorKind)
        return;
    CString key = formula->GetKey();
    // The flag is set before the lookup, so a formula whose key is already listed is still marked.
    // The earlier entry then keeps its value and its place in the order.
    formula->AddFlags(kCommonFlag);
    CObject* stored = nullptr;
    if (!Map()->Lookup(key, stored))
        AddCommonTechEntry(Map(), key, object);
}

void RemoveCommon(CObject* object)
{
    CExpression* formula = FormulaOf(object);
    if (formula == nullptr)
        return;
    CString key = MakeFormulaKey(formula->GetName(), formula->m_kind);
    CObject* stored = nullptr;
    // An unlisted key ends here with the formula's flag untouched. Otherwise stored receives the
    // node held in the map, which can differ from the object passed in, and it is that node which
    // must leave the order list.
    if (!Map()->Lookup(key, stored))
        return;
    formula->ClearFlags(kCommonFlag);
    Map()->RemoveKey(key);
    Map()->RemoveFromOrder(stored);
}

// The bottom list is read whole, however long: a rewrite keeps every name.
void MoveToBottomListEnd(CExpression* formula)
{
    CString path = GetAdvanceFilePath();
    CString name = formula->GetName();
    CString list = ReadProfileValue(kDayChartSection, kBottomListKey, "", path);
    CString rebuilt;
    int start = 0;
    // The test is <= so that a list ending in ';' takes one last pass with an empty piece and
    // leaves through the break. With name "A", the list "A;B;" is rebuilt as "B;" and then ends as
    // "B;A;".
    while (start <= list.GetLength()) {
        int end = list.Find(';', start);
        CString piece = end < 0 ? list.Mid(start) : list.Mid(start, end - start);
        // Empty pieces are dropped, and the name is matched without regard to case, so all its
        // earlier occurrences go before it is appended once.
        if (!piece.IsEmpty() && piece.CompareNoCase(name) != 0)
            rebuilt += piece + ";";
        if (end < 0)
            break;
        start = end + 1;
    }
    rebuilt += name + ";";
    WriteProfileStringWithFallback(kDayChartSection, kBottomListKey, rebuilt, path, "");
}

}  // namespace

void AddCommonTechEntry(CExpressionMap* map, LPCSTR key, CObject* value)
{
    if (map == nullptr)
        return;
    CObject* old = nullptr;
    // The old value must be fetched before its key is removed, since the order list is searched by
    // value and not by key.
    if (map->Lookup(key, old)) {
        map->RemoveFromOrder(old);
        map->RemoveKey(key);
    }
    map->SetAt(key, value);
}

int CommonTechCommand(CObject* object, int flag, void* argument, char command)
{
    if (Map() == nullptr)
        return 1;
    switch (command) {
    case kCommonTechAdd:
        AddCommon(object);
        break;
    case kCommonTechRemove:
        RemoveCommon(object);
        break;
    case kCommonTechClear:
        Map()->RemoveAllEntries();
        break;
    case kCommonTechMoveLast: {
        // This command takes the formula itself, not a value node as add and remove do. A null
        // object or another type gives 0.
        auto* formula = dynamic_cast<CExpression*>(object);
        if (formula == nullptr)
            return 0;
        MoveToBottomListEnd(formula);
        break;
    }
    case kCommonTechEmptyEntry:
        // An empty key, never a null one: a null key would remove the whole section.
        WriteProfileStringWithFallback(kDayChartSection, "", "", GetAdvanceFilePath(), "");
        break;
    default:
        break;
    }
    return 1;
}

int GetCommonTechCount()
{
    CExpressionMap* map = GetPublicData() != nullptr ? Map() : nullptr;
    return map != nullptr ? map->GetOrderCount() : 0;
}

CExpression* GetCommonTechFormula(int index) { return GetPublicData() != nullptr ? FormulaAt(index) : nullptr; }

CString GetCommonTechName(int index)
{
    CExpression* formula = FormulaAt(index);
    return formula != nullptr ? formula->GetName() : CString();
}

CString GetAdjacentCommonTech(LPCSTR name, int next)
{
    CExpressionMap* map = Map();
    int count = map != nullptr ? map->GetOrderCount() : 0;
    if (count == 0)
        return CString();
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
        CExpression* formula = FormulaAt(i);
        if (formula != nullptr && formula->GetName().CompareNoCase(name != nullptr ? name : "") == 0)
            found = i;
    }
    // With three entries, next from index 2 wraps to 0 and previous from index 0 wraps to 2. A
    // single entry is its own neighbour both ways.
    int position;
    if (found < 0)
        position = next ? count - 1 : 0;
    else if (next)
        position = found + 1 < count ? found + 1 : 0;
    else
        position = found > 0 ? found - 1 : count - 1;
    return GetCommonTechName(position);
}
