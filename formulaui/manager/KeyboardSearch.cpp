#include "formulaui/manager/KeyboardSearch.h"
#include <windows.h>
#include <algorithm>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/Value.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr uint32_t kFormulaProtected = 0x20000000;
constexpr int kPinyinShown = 4;
constexpr size_t kPinyinRead = 16;

// Upper case of the single-byte letters; both bytes of a double-byte character stay.
CString UpperText(const char* text, size_t maxLength)
{
    CString out;
    for (size_t i = 0; i < maxLength && text[i] != '\0'; ++i) {
        char c = text[i];
        if (::IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < maxLength && text[i + 1] != '\0') {
            out += c;
            out += text[++i];
            continue;
        }
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        out += c;
    }
    return out;
}

int Position(const CString& field, const CString& typed) { return typed.IsEmpty() ? -1 : field.Find(typed); }

bool IsListedKind(int kind) { return kind == 1 || kind == 2 || kind == 4 || kind == 8; }

CString SecurityRow(const StockEntry& entry)
{
    CString row;
    const CString pinyin = UpperText(entry.pinyin, sizeof entry.pinyin).Left(kPinyinShown);
    row.Format("%6s %s %s", entry.key.GetCode().GetString(), entry.GetName().GetString(), pinyin.GetString());
    return row;
}

bool CommandPass(const KeyboardSearchTables& tables, const CString& typed, const std::function<bool()>& abandon,
                 std::vector<KeyboardRow>& rows)
{
    if (tables.commands == nullptr)
        return true;
    for (KeyboardCommandEntry* entry : *tables.commands) {
        if (abandon())
            return false;
        if (entry == nullptr || entry->code.Left(typed.GetLength()) != typed)
            continue;
        KeyboardRow row;
        row.text.Format("%6s %s", entry->code.GetString(), entry->name.GetString());
        if (entry->block != nullptr) {
            row.kind = kKeyboardRowCommandBlock;
            row.pointer = entry;
        }
        rows.push_back(row);
    }
    return true;
}

bool FormulaPass(const KeyboardSearchTables& tables, const CString& typed, const std::function<bool()>& abandon,
                 std::vector<KeyboardRow>& rows)
{
    if (tables.formulas == nullptr)
        return true;
    for (const KeyboardFormulaCandidate& candidate : *tables.formulas) {
        if (abandon())
            return false;
        if (candidate.upperName.Left(typed.GetLength()) != typed)
            continue;
        KeyboardRow row;
        row.text.Format("%6s %s", candidate.upperName.GetString(), candidate.description.GetString());
        row.kind = kKeyboardRowFormula;
        row.pointer = candidate.formula;
        rows.push_back(row);
    }
    return true;
}

bool SecurityPasses(const KeyboardSearchTables& tables, const CString& typed, const std::function<bool()>& abandon,
                    std::vector<KeyboardRow>& rows)
{
    if (tables.ranges == nullptr)
        return true;
    std::vector<StockEntry*> secondRank;
    for (const StockCodeRange& range : *tables.ranges) {
        if (range.list == nullptr || range.first < 0 || range.count <= 0)
            continue;
        const INT_PTR size = range.list->GetSize();
        const INT_PTR end = static_cast<INT_PTR>(range.first) + range.count;
        for (INT_PTR i = range.first; i < size && i < end; ++i) {
            if (abandon())
                return false;
            auto* entry = static_cast<StockEntry*>(range.list->GetAt(i));
            if (entry == nullptr)
                continue;
            const int match = MatchStockEntry(*entry, typed);
            if (match == 0)
                rows.push_back({SecurityRow(*entry), kKeyboardRowSecurity, entry});
            else if (match > 0)
                secondRank.push_back(entry);
        }
    }
    for (StockEntry* entry : secondRank) {
        if (abandon())
            return false;
        rows.push_back({SecurityRow(*entry), kKeyboardRowSecurity, entry});
    }
    return true;
}

}  // namespace

int MatchStockEntry(const StockEntry& entry, const CString& typed)
{
    const CString code = UpperText(entry.key.code, sizeof entry.key.code);
    if ((entry.key.type & 0xFFF0) == 0x1200 && (entry.key.type & 0xF) == 1 && typed.GetLength() >= 2 &&
        typed.Left(2) == "00") {
        const CString rest = typed.GetLength() == 2 ? typed : typed.Mid(2);
        if (code.Mid(2).Find(rest) >= 0)
            return 0;
    } else if (const int at = Position(code, typed); at >= 0) {
        return at;
    }
    CString name = UpperText(entry.name, sizeof entry.name);
    name.TrimLeft();
    if (const int at = Position(name, typed); at >= 0)
        return at;
    return Position(UpperText(entry.pinyin, std::min(sizeof entry.pinyin, kPinyinRead)), typed);
}

bool RunKeyboardSearch(const KeyboardSearchTables& tables, const CString& text, const std::function<bool()>& abandon,
                       std::vector<KeyboardRow>& rows)
{
    rows.clear();
    const CString typed = UpperText(text.GetString(), static_cast<size_t>(text.GetLength()));
    if (typed.IsEmpty())
        return true;
    if ((tables.mode & 0x50) != 0 && !CommandPass(tables, typed, abandon, rows))
        return false;
    if ((tables.mode & 0x90) != 0 && !FormulaPass(tables, typed, abandon, rows))
        return false;
    if ((tables.mode & 0x30) != 0 && !SecurityPasses(tables, typed, abandon, rows))
        return false;
    return true;
}

KeyboardFormulaList CollectKeyboardFormulas(CExpressionMap* map)
{
    auto list = std::make_shared<std::vector<KeyboardFormulaCandidate>>();
    for (POSITION pos = map != nullptr ? map->GetStartPosition() : NULL; pos != NULL;) {
        CString key;
        CObject* object = nullptr;
        map->GetNextAssoc(pos, key, object);
        auto* holder = dynamic_cast<CValue*>(object);
        if (holder == nullptr || !holder->TestFlags(kValueFormulaRef))
            continue;
        CExpression* formula = holder->GetExpression();
        if (formula == nullptr || formula->TestFlags(kFormulaProtected) != 0 || !IsListedKind(formula->m_kind))
            continue;
        const CString name = formula->GetName();
        list->push_back({UpperText(name.GetString(), static_cast<size_t>(name.GetLength())), formula->GetDescription(),
                         formula});
    }
    return list;
}

int KeyboardSearchTexts::SetSearch(const CString& text, KeyboardFormulaList formulas)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_search = text;
    m_formulas = std::move(formulas);
    return ++m_number;
}

CString KeyboardSearchTexts::GetSearch() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_search;
}

CString KeyboardSearchTexts::GetSearch(int& number, KeyboardFormulaList& formulas) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    number = m_number.load();
    formulas = m_formulas;
    return m_search;
}

bool KeyboardSearchTexts::FallBack(int number, const CString& text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_number.load() != number)
        return false;
    m_search = text;
    return true;
}

CString KeyboardSearchTexts::GetLast() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_last;
}

void KeyboardSearchTexts::SetLast(const CString& text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_last = text;
}
