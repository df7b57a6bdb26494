#include "chartlib/indicators/FormulaFinanceSource.h"
#include <cstring>
#include "formula/engine/ZqDataSource.h"
#include "shared/market/FinanceFile.h"

namespace {

static_assert(sizeof(FinanceRecord) == sizeof(float) * kFinanceFloatCount, "the data source's record is the map's");

// The engine's data source has no main window to ask here: the map is read under its lock.
bool CopyForFormulas(const StockKey* key, float* record)
{
    FinanceRecord copy{};
    if (!CopyFinanceData(key, &copy))
        return false;
    std::memcpy(record, &copy, sizeof copy);
    return true;
}

}  // namespace

void InstallFormulaFinanceSource() { SetFinanceRecordSource(&CopyForFormulas); }
