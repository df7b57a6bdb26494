// The keyboard wizard's search passes: commands by code, formulas by name, then securities by
// code, name or pinyin initials (first rank before second). Pure over the tables handed in, so
// that the list's search thread and the user-interface thread run the same code.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"

class CExpressionMap;
class StockEntry;

// Row kinds of the list's item records.
enum KeyboardRowKind : uint16_t {
    kKeyboardRowCommand = 0,
    kKeyboardRowSecurity = 2,
    kKeyboardRowFormula = 3,
    kKeyboardRowCommandBlock = 5,
};

#pragma pack(push, 1)
// The three numbers of a KeyShortCut.ini line, carried to the main program in the drag record's
// 72-byte block; their meaning is the main program's.
struct KeyboardCommandBlock {
    int32_t first = 0;
    int32_t second = 0;
    int16_t third = 0;
    uint8_t rest[62] = {};
};
#pragma pack(pop)
static_assert(sizeof(KeyboardCommandBlock) == 72, "the drag record's block");

struct KeyboardCommandEntry {
    CString code;
    CString name;
    void* reserved = nullptr;
    KeyboardCommandBlock* block = nullptr;  // owned; none for built-in and added entries
    ~KeyboardCommandEntry() { delete block; }
};

// One range of a main-program stock array (first .. first + count - 1).
struct StockCodeRange {
    int32_t first = 0;
    int32_t count = 0;
    CString name;
    uint16_t value = 0;
    CPtrArray* list = nullptr;  // StockEntry*, the main program's
};

struct KeyboardRow {
    CString text;
    uint16_t kind = kKeyboardRowCommand;
    void* pointer = nullptr;
};

// A listable formula as the user-interface thread saw it when the search text was set: the
// search thread never walks the shared map, which the library edits on that thread.
struct KeyboardFormulaCandidate {
    CString upperName;
    CString description;
    void* formula = nullptr;  // the CExpression
};
using KeyboardFormulaList = std::shared_ptr<const std::vector<KeyboardFormulaCandidate>>;
// The formulas of the map that the wizard lists (kinds 1, 2, 4, 8, not protected), in the map's
// order. Runs on the thread that edits the map.
KeyboardFormulaList CollectKeyboardFormulas(CExpressionMap* map);

// What a search reads; the command and range tables are the list's and change only with the
// search stopped.
struct KeyboardSearchTables {
    const std::vector<KeyboardCommandEntry*>* commands = nullptr;
    const std::vector<StockCodeRange>* ranges = nullptr;
    const std::vector<KeyboardFormulaCandidate>* formulas = nullptr;
    uint16_t mode = 0x10;
};

// Where a typed text (upper case) was found in a security: 0 at the start, a positive position
// inside, -1 nowhere. The code is tried first, then the name, then the pinyin initials.
int MatchStockEntry(const StockEntry& entry, const CString& typed);

// The rows for the typed text in pass order; false when abandoned (abandon() said so between
// rows), the rows then incomplete.
bool RunKeyboardSearch(const KeyboardSearchTables& tables, const CString& text, const std::function<bool()>& abandon,
                       std::vector<KeyboardRow>& rows);

// The search text (numbered: each new text a new search), its formulas and the last successful
// text, handed between the user-interface thread and the search thread under a lock.
class KeyboardSearchTexts {
public:
    // The new search's number.
    int SetSearch(const CString& text, KeyboardFormulaList formulas);
    CString GetSearch() const;
    CString GetSearch(int& number, KeyboardFormulaList& formulas) const;
    // The thread's fall-back: the search text becomes text unless a newer search was set.
    bool FallBack(int number, const CString& text);
    int Number() const { return m_number.load(); }
    CString GetLast() const;
    void SetLast(const CString& text);

private:
    mutable std::mutex m_lock;
    CString m_search;
    CString m_last;
    KeyboardFormulaList m_formulas;
    std::atomic<int> m_number{0};
};
