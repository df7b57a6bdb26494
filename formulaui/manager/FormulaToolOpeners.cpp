#include "formulaui/manager/FormulaToolOpeners.h"
#include <map>
#include <utility>

namespace {
std::map<int, FormulaToolOpener>& Openers() {
    static std::map<int, FormulaToolOpener> openers;
    return openers;
}
// By first type: {last type, opener}.
std::map<int, std::pair<int, FormulaToolOpener>>& Ranges() {
    static std::map<int, std::pair<int, FormulaToolOpener>> ranges;
    return ranges;
}
}  // namespace

void RegisterFormulaToolOpener(int type, FormulaToolOpener opener) {
    if (opener == nullptr)
        Openers().erase(type);
    else
        Openers()[type] = opener;
}

void RegisterFormulaToolRange(int first, int last, FormulaToolOpener opener) {
    if (opener == nullptr || last < first)
        Ranges().erase(first);
    else
        Ranges()[first] = {last, opener};
}

FormulaToolOpener FindFormulaToolOpener(int type) {
    const auto it = Openers().find(type);
    if (it != Openers().end()) return it->second;
    auto range = Ranges().upper_bound(type);
    if (range == Ranges().begin()) return nullptr;
    --range;
    return type <= range->second.first ? range->second.second : nullptr;
}
