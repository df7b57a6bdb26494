#include "formula/engine/StockEvaluationLock.h"

std::mutex& GetStockEvaluationLock() {
    static std::mutex lock;
    return lock;
}
