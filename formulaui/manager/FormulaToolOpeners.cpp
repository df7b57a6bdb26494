#include "formulaui/manager/FormulaToolOpeners.h"
#include <map>

namespace {
std::map<int, FormulaToolOpener>& Openers() {
    static std::map<int, FormulaToolOpener> openers;
    return openers;
}
}  // namespace

void RegisterFormulaToolOpener(int type, FormulaToolOpener opener) {
    if (opener == nullptr)
        Openers().erase(type);
    else
        Openers()[type] = opener;
}

FormulaToolOpener FindFormulaToolOpener(int type) {
    const auto it = Openers().find(type);
    return it != Openers().end() ? it->second : nullptr;
}
