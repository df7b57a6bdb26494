/*
 * Hands every caller the same instance, made on the first call.
 */
#include "formulaui/backtest/ExchRunWide.h"

ExchRunWide& GetExchRunWide() {
    static ExchRunWide values;
    return values;
}
