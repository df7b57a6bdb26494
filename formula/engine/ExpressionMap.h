// The container of formulas, built-in functions, a formula's variables and parameters and the
// style items of an output line: a text-keyed map of value nodes that also remembers the order in
// which the nodes were stored. Keys are compared exactly; the compiler normalises names itself.
#pragma once
#include "platform/classlib/MapStringToOb.h"
#include "platform/classlib/ObArray.h"
#include "platform/classlib/String.h"

class CValue;

// A string-to-object map with an owned order list.
class COrderedMapStringToOb : public CMapStringToOb {
public:
    COrderedMapStringToOb() : CMapStringToOb(10) {}
    ~COrderedMapStringToOb() override;

    // Storing order; created on the first SetAt or InsertAt.
    CObArray* m_pOrder = nullptr;

protected:
    // Virtual so that the order list is made by the code of the module that made the map, even
    // when another module's code stores the first object (a library filling the program's map):
    // the list outlives that module.
    virtual CObArray* MakeOrderList();
};

class CExpressionMap : public COrderedMapStringToOb {
public:
    CExpressionMap() = default;
    // Deletes the order list and the entries; the stored objects stay alive.
    ~CExpressionMap() override = default;

    // Replaces (and deletes) an object already stored under the key, then stores the object and
    // appends it to the order list.
    void SetAt(LPCSTR key, CObject* object);
    // The same, with the object inserted into the order list at the index.
    void InsertAt(LPCSTR key, CObject* object, int index);
    BOOL Lookup(LPCSTR key, CObject*& object) const { return CMapStringToOb::Lookup(key, object); }
    // The value slot of the key, an empty entry created when missing.
    CObject*& GetSlot(LPCSTR key) { return (*this)[key]; }
    // Every change of what a key finds starts a new epoch of the name bindings.
    CObject*& operator[](LPCSTR key);
    // The hash entry only: the object is not deleted and keeps its place in the order list.
    BOOL RemoveKey(LPCSTR key);
    void RemoveAll();
    // Every occurrence of the object leaves the order list; the hash entries stay.
    void RemoveFromOrder(CObject* object);
    // Objects of the order list without the output-line flag; outputLines gets those with it.
    int CountVariables(int* outputLines) const;
    // Empties the map without deleting the stored objects, and drops the order list.
    void RemoveAllEntries();
    // The key under which the map stores the entry; empty when it is not stored.
    CString GetKeyOf(const CObject* entry) const;

    int GetOrderCount() const { return m_pOrder == nullptr ? 0 : static_cast<int>(m_pOrder->GetSize()); }
    // The object at a place of the order list; null outside it.
    CObject* GetOrderAt(int index) const;

private:
    void StoreReplacing(LPCSTR key, CObject* object);
    CObArray* OrderList();
};

// Deletes every stored object through its virtual destructor, empties the map and drops its order
// list; with deleteMap the map itself goes too. Answers the emptied map, or null.
CExpressionMap* DestroyMap(CExpressionMap* map, bool deleteMap);
// Removes and deletes the stored objects whose code, or whose held formula's code, lies in the
// module this engine is linked into (a library's own objects in another module's map); the other
// module's objects stay where they are. Answers how many objects went.
int DropModuleObjects(CExpressionMap* map);

// Formula kinds share one formula map: the key is a kind character followed by the name.
char GetKindKeyChar(int kind);
CString MakeFormulaKey(LPCSTR name, int kind);
// The image of a formula kind in the formula trees' image list.
int GetFormulaTypeImage(int kind);

BOOL LookupFormula(CExpressionMap* map, LPCSTR name, int kind, CObject*& object);
BOOL RemoveFormula(CExpressionMap* map, LPCSTR name, int kind);
// Stores the object under its own key (or, with an empty key text, under that) unless the key is
// taken; answers the object, or null. The order list is not touched.
CValue* AddUnique(CExpressionMap* map, LPCSTR key, CValue* object);
// The name, or "name(b)" for the first b whose key the map does not hold.
CString MakeUniqueName(LPCSTR key, LPCSTR name, CExpressionMap* map);
