/*
 * Keeps one table entry per data object, holding two untyped source pointers. SetRightCostSource
 * first purges entries of objects that are gone, then finds or appends the entry.
 * GetRightCostSource tests liveness itself, because entries are purged only on a set. The pointers
 * are stored as given and not freed here.
 */
#include "chartlib/panes/RightCostSources.h"
#include <algorithm>
#include <vector>
#include "chartlib/settings/MainDataObject.h"

namespace {
struct CostSources {
    const MainDataObject* data;
    void* sources[2];
};

std::vector<CostSources>& Table()
{
    static std::vector<CostSources> table;
    return table;
}

// Entries of data objects that went are dropped, so that a new object at the same address
// does not read them.
void DropGone()
{
    auto& table = Table();
    table.erase(std::remove_if(table.begin(), table.end(), [](const CostSources& e) { return !IsLiveDataObject(e.data); }),
                table.end());
}
}  // namespace

void SetRightCostSource(const MainDataObject* data, int slot, void* source)
{
    if (data == nullptr || slot < 0 || slot > 1)
        return;
    DropGone();
    auto& table = Table();
    auto it = std::find_if(table.begin(), table.end(), [&](const CostSources& e) { return e.data == data; });
    if (it == table.end()) {
        // Both slots start null, so filling one page's source leaves the other reading as none.
        table.push_back({data, {nullptr, nullptr}});
        it = table.end() - 1;
    }
    it->sources[slot] = source;
}

void* GetRightCostSource(const MainDataObject* data, int slot)
{
    if (data == nullptr || slot < 0 || slot > 1 || !IsLiveDataObject(data))
        return nullptr;
    for (const CostSources& e : Table())
        if (e.data == data)
            return e.sources[slot];
    return nullptr;
}
