#include "formulaui/manager/FormulaToolOpeners.h"
#include <algorithm>
#include <vector>

namespace {

struct OpenerRow {
    int first;
    int last;
    FormulaToolOpener opener;
};

std::vector<OpenerRow>& Rows() {
    static std::vector<OpenerRow> rows;
    return rows;
}

}  // namespace

void RegisterFormulaToolOpener(int first, int last, FormulaToolOpener opener) {
    auto& rows = Rows();
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const OpenerRow& r) { return r.first == first && r.last == last; }),
               rows.end());
    if (opener != nullptr && first <= last) rows.push_back({first, last, opener});
}

FormulaToolOpener FindFormulaToolOpener(int type) {
    const OpenerRow* best = nullptr;
    for (const OpenerRow& row : Rows())
        if (type >= row.first && type <= row.last && (best == nullptr || row.last - row.first < best->last - best->first))
            best = &row;
    return best != nullptr ? best->opener : nullptr;
}
