#include "formula/engine/ExpressionMap.h"
#include <windows.h>
#include <set>
#include <vector>
#include "formula/engine/Expression.h"
#include "formula/engine/NameBindings.h"
#include "formula/engine/Value.h"

COrderedMapStringToOb::~COrderedMapStringToOb() {
    delete m_pOrder;
    m_pOrder = nullptr;
}

CObject*& CExpressionMap::operator[](LPCSTR key) {
    InvalidateNameBindings();
    return CMapStringToOb::operator[](key);
}

BOOL CExpressionMap::RemoveKey(LPCSTR key) {
    InvalidateNameBindings();
    return CMapStringToOb::RemoveKey(key);
}

void CExpressionMap::RemoveAll() {
    InvalidateNameBindings();
    CMapStringToOb::RemoveAll();
}

CObArray* COrderedMapStringToOb::MakeOrderList() { return new CObArray; }

CObArray* CExpressionMap::OrderList() {
    if (m_pOrder == nullptr) m_pOrder = MakeOrderList();
    return m_pOrder;
}

void CExpressionMap::StoreReplacing(LPCSTR key, CObject* object) {
    CObject* old = nullptr;
    if (Lookup(key, old) && old != nullptr) {
        RemoveFromOrder(old);
        // Storing the same object again only moves it; anything else replaces the old one.
        if (old != object) delete old;
    }
    GetSlot(key) = object;
}

void CExpressionMap::SetAt(LPCSTR key, CObject* object) {
    StoreReplacing(key, object);
    OrderList()->Add(object);
}

void CExpressionMap::InsertAt(LPCSTR key, CObject* object, int index) {
    StoreReplacing(key, object);
    CObArray* order = OrderList();
    INT_PTR at = index < 0 ? 0 : (index > order->GetSize() ? order->GetSize() : index);
    order->InsertAt(at, object);
}

void CExpressionMap::RemoveFromOrder(CObject* object) {
    if (m_pOrder == nullptr) return;
    for (INT_PTR i = m_pOrder->GetSize() - 1; i >= 0; --i)
        if (m_pOrder->GetAt(i) == object) m_pOrder->RemoveAt(i);
}

int CExpressionMap::CountVariables(int* outputLines) const {
    int variables = 0, lines = 0;
    for (int i = 0; i < GetOrderCount(); ++i) {
        CObject* object = m_pOrder->GetAt(i);
        bool isLine = object != nullptr && object->IsKindOf(RUNTIME_CLASS(CValue)) &&
                      static_cast<CValue*>(object)->TestFlags(kValueOutputLine);
        (isLine ? lines : variables)++;
    }
    if (outputLines != nullptr) *outputLines = lines;
    return variables;
}

void CExpressionMap::RemoveAllEntries() {
    RemoveAll();
    if (m_pOrder != nullptr) m_pOrder->RemoveAll();
    delete m_pOrder;
    m_pOrder = nullptr;
}

CString CExpressionMap::GetKeyOf(const CObject* entry) const {
    for (const CPair* p = PGetFirstAssoc(); p != nullptr; p = PGetNextAssoc(p))
        if (p->value == entry) return p->key;
    return CString();
}

CObject* CExpressionMap::GetOrderAt(int index) const {
    if (index < 0 || index >= GetOrderCount()) return nullptr;
    return m_pOrder->GetAt(index);
}

CExpressionMap* DestroyMap(CExpressionMap* map, bool deleteMap) {
    if (map == nullptr) return nullptr;
    // An object stored under two keys is deleted once.
    std::set<CObject*> objects;
    for (const auto* p = map->PGetFirstAssoc(); p != nullptr; p = map->PGetNextAssoc(p))
        if (p->value != nullptr) objects.insert(p->value);
    map->RemoveAllEntries();
    for (CObject* object : objects) delete object;
    if (!deleteMap) return map;
    delete map;
    return nullptr;
}

namespace {
// The module whose code an object's virtual table lies in.
HMODULE ModuleOfCode(const void* address) {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCSTR>(address), &module);
    return module;
}
HMODULE ThisModule() { return ModuleOfCode(reinterpret_cast<const void*>(&ModuleOfCode)); }

bool CodeOf(const CObject* object, HMODULE module) {
    return object != nullptr && ModuleOfCode(*reinterpret_cast<void* const*>(object)) == module;
}

// The object, or the formula a holder keeps, has its code in the module.
bool MadeBy(CObject* object, HMODULE module) {
    if (CodeOf(object, module)) return true;
    if (!object->IsKindOf(RUNTIME_CLASS(CValue))) return false;
    return CodeOf(static_cast<CValue*>(object)->GetExpression(), module);
}
}  // namespace

int DropModuleObjects(CExpressionMap* map) {
    if (map == nullptr) return 0;
    const HMODULE own = ThisModule();
    std::vector<CString> keys;
    std::set<CObject*> objects;
    for (const auto* p = map->PGetFirstAssoc(); p != nullptr; p = map->PGetNextAssoc(p)) {
        if (p->value == nullptr || !MadeBy(p->value, own)) continue;
        keys.push_back(p->key);
        objects.insert(p->value);
    }
    for (const CString& key : keys) map->RemoveKey(key);
    for (CObject* object : objects) {
        map->RemoveFromOrder(object);
        delete object;
    }
    return static_cast<int>(objects.size());
}

char GetKindKeyChar(int kind) {
    switch (kind & 0xFF) {
        case 0: return '\0';
        case 1: return '1';
        case 4: return '2';
        case 2: return '3';
        case 8: return '4';
        case 17: return '5';
        case 16: return '6';
        default: return static_cast<char>(kind & 0xFF);
    }
}

CString MakeFormulaKey(LPCSTR name, int kind) {
    char c = GetKindKeyChar(kind);
    CString key;
    if (c != '\0') key = CString(c, 1);
    key += (name != nullptr ? name : "");
    return key;
}

int GetFormulaTypeImage(int kind) {
    switch (kind) {
        case 2: return 3;
        case 4: return 4;
        case 8: return 8;
        case 16: return 27;
        case 17: return 9;
        default: return 7;
    }
}

BOOL LookupFormula(CExpressionMap* map, LPCSTR name, int kind, CObject*& object) {
    if (map == nullptr) return FALSE;
    return map->Lookup(MakeFormulaKey(name, kind), object);
}

BOOL RemoveFormula(CExpressionMap* map, LPCSTR name, int kind) {
    if (map == nullptr) return FALSE;
    return map->RemoveKey(MakeFormulaKey(name, kind));
}

CValue* AddUnique(CExpressionMap* map, LPCSTR key, CValue* object) {
    if (map == nullptr) return nullptr;
    CString used = (key != nullptr && *key != '\0' && object != nullptr) ? object->GetKey()
                                                                         : CString(key != nullptr ? key : "");
    CObject* existing = nullptr;
    if (map->Lookup(used, existing)) return nullptr;
    map->GetSlot(used) = object;
    return object;
}

CString MakeUniqueName(LPCSTR key, LPCSTR name, CExpressionMap* map) {
    CString plainName(name != nullptr ? name : "");
    if (map == nullptr) return plainName;
    bool hasKey = key != nullptr && *key != '\0';
    CObject* existing = nullptr;
    if (!map->Lookup(hasKey ? key : (LPCSTR)plainName, existing)) return plainName;
    // Each round tries one more suffix; there are only as many taken keys as entries.
    for (int b = 1;; ++b) {
        CString candidate;
        if (hasKey) candidate.Format("%c%s(%i)", key[0], (LPCSTR)plainName, b);
        else candidate.Format("%s(%i)", (LPCSTR)plainName, b);
        if (!map->Lookup(candidate, existing)) {
            CString result;
            result.Format("%s(%i)", (LPCSTR)plainName, b);
            return result;
        }
    }
}
