#include "tickdesk/settings/LeadingFieldColumns.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnGroup.h"

namespace {
constexpr int kMarketMark = 10073;
constexpr int kMarketMarkOther = 10075;
constexpr int kCode = 10058;
constexpr int kName = 10047;
constexpr size_t kPlaceholders = 3;

// Index of the first (or last) entry past the placeholders with one of the ids; 0 when none.
size_t Find(const std::vector<FieldEntry>& list, int id, int other, bool last)
{
    size_t found = 0;
    for (size_t i = kPlaceholders; i < list.size(); ++i)
        if (list[i].id == id || list[i].id == other) {
            found = i;
            if (!last)
                break;
        }
    return found;
}
}  // namespace

bool OrderLeadingColumns(std::vector<FieldEntry>& entries, const ColumnGroup* quoteFields)
{
    if (entries.empty())
        return true;
    std::vector<FieldEntry> list(kPlaceholders);
    list.insert(list.end(), entries.begin(), entries.end());
    size_t next = 0;
    auto moveFirst = [&](size_t at) {
        if (at == 0)
            return false;
        list[next++] = list[at];
        list[at] = FieldEntry{};
        return true;
    };
    moveFirst(Find(list, kMarketMark, kMarketMarkOther, true));
    const bool code = moveFirst(Find(list, kCode, kCode, false));
    const bool name = moveFirst(Find(list, kName, kName, false));
    if (!code && !name) {
        if (quoteFields == nullptr)
            return false;
        bool held = false;
        for (int id : {kCode, kName})
            if (quoteFields->Lookup(static_cast<uint16_t>(id)) != nullptr) {
                list[next++] = FieldEntry{GetColumnName(id), id};
                held = true;
            }
        if (!held)
            return false;
    }
    std::vector<FieldEntry> ordered;
    for (FieldEntry& entry : list)
        if (!entry.text.IsEmpty())
            ordered.push_back(entry);
    if (ordered.empty())
        return false;
    entries = std::move(ordered);
    return true;
}
