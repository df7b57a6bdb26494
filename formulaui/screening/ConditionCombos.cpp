/*
 * Fills the combo boxes of a screening condition; each public function empties its boxes first, so
 * it can be called again whenever an earlier choice changes. FillOtherLines reads texts and
 * selection back from a line box, so that box must be filled before it. Field entries carry their
 * id as item data, and the default entry is recognised by that id while it is being added.
 */
#include "formulaui/screening/ConditionCombos.h"
#include <memory>
#include "formula/engine/AnalysisPeriods.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FieldNameMap.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/OutputLineRecord.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "platform/classlib/PtrList.h"

namespace {

constexpr uint16_t kLeftOutFields[] = {10047, 10058, 10068, 10073, 10074, 10125};
constexpr char kSeparator[] = "---------------";

bool IsLeftOut(uint16_t id) {
    for (uint16_t left : kLeftOutFields)
        if (left == id) return true;
    return false;
}

void AddText(HWND box, const char* text, LPARAM data, int* selected) {
    const LRESULT at = ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // CB_ERR and CB_ERRSPACE are both negative; without an entry there is no index to attach the
    // data to.
    if (at < 0) return;
    ::SendMessageA(box, CB_SETITEMDATA, at, data);
    if (data == kFinanceFieldSelected && selected != nullptr) *selected = static_cast<int>(at);
}

void AddGroup(HWND box, const FieldNameMap* names, const char* group, int* selected) {
    const FieldNameGroup* fields = names != nullptr ? names->FindGroup(group) : nullptr;
    // A missing map or group adds no entries and is not an error.
    if (fields == nullptr) return;
    for (const FieldNameEntry& entry : fields->Entries())
        if (!IsLeftOut(entry.id)) AddText(box, entry.text, entry.id, selected);
}

}  // namespace

void FillComparisonCombo(HWND box, int count) {
    ::SendMessageA(box, CB_RESETCONTENT, 0, 0);
    int words = 0;
    const char* const* texts = GetComparisonWords(&words);
    // Asking for more words than exist adds just the existing ones.
    for (int i = 0; i < count && i < words; ++i) ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i]));
    ::SendMessageA(box, CB_SETCURSEL, 0, 0);
}

void FillFormulaLineCombo(HWND box, CExpression* formula) {
    ::SendMessageA(box, CB_RESETCONTENT, 0, 0);
    int index = 0;
    if (formula != nullptr) {
        const bool compiled = formula->HasCompiledBody();
        if (!compiled && !IsSharedCompileRefused()) CompileAndCountErrors(*formula);
        CString title;
        CPtrList lines;
        formula->GetOutputLines(title, lines);
        // The body is dropped only after the lines have been read, and only when the formula came
        // in without one; a body it already had stays.
        if (!compiled) formula->ClearCompiled();
        while (!lines.IsEmpty()) {
            // The records taken from the list belong to this loop, and each is deleted at the end
            // of its turn.
            std::unique_ptr<OutputLineRecord> record(static_cast<OutputLineRecord*>(lines.RemoveHead()));
            ++index;
            CString name = record->name;
            // The index counts named lines too: an unnamed line after two named ones becomes
            // 第3条指标线.
            if (name.IsEmpty()) name.Format("第%i条指标线", index);
            ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
        }
    }
    if (index == 0) ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kFirstLineName));
    const LRESULT count = ::SendMessageA(box, CB_GETCOUNT, 0, 0);
    ::SendMessageA(box, CB_SETCURSEL, count - 1, 0);
}

void FillFinanceFieldCombo(HWND box, bool withQuoteFields) {
    ::SendMessageA(box, CB_RESETCONTENT, 0, 0);
    const FieldNameMap* names = GetSharedFieldNameMap();
    int selected = -1;
    AddGroup(box, names, "股本数据", &selected);
    AddGroup(box, names, "财务数据", &selected);
    if (withQuoteFields) {
        // The null pointer keeps the separator out of the search for the default entry.
        AddText(box, kSeparator, -1, nullptr);
        AddGroup(box, names, "股票行情字段", &selected);
    }
    ::SendMessageA(box, CB_SETCURSEL, selected >= 0 ? selected : 0, 0);
}

void FillOtherLines(HWND line, HWND first, HWND second) {
    ::SendMessageA(first, CB_RESETCONTENT, 0, 0);
    ::SendMessageA(second, CB_RESETCONTENT, 0, 0);
    const int count = static_cast<int>(::SendMessageA(line, CB_GETCOUNT, 0, 0));
    const int selected = static_cast<int>(::SendMessageA(line, CB_GETCURSEL, 0, 0));
    // A single line has no other line to be compared with, so both value boxes stay empty.
    if (count <= 1) return;
    for (int i = 0; i < count; ++i) {
        if (i == selected) continue;
        char text[512] = {};
        // The length excludes the terminator, so 511 bytes is the longest text that fits; a longer
        // line is left out, not cut.
        if (::SendMessageA(line, CB_GETLBTEXTLEN, i, 0) >= static_cast<LRESULT>(sizeof text)) continue;
        ::SendMessageA(line, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        ::SendMessageA(first, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        ::SendMessageA(second, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
}
