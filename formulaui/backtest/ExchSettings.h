// The settings of one back-test as the engine holds them: five parts and the shared values of
// ExchRunWide. exchsetting.cfg in the Setting folder keeps them between runs of the program.
#pragma once
#include "formulaui/backtest/ExchBuySetting.h"
#include "formulaui/backtest/ExchCloseSetting.h"
#include "formulaui/backtest/ExchFormulaSetting.h"
#include "formulaui/backtest/ExchModelSetting.h"
#include "formulaui/backtest/ExchOptimizeSetting.h"
#include "platform/classlib/String.h"

class CExpressionMap;

struct ExchSettings {
    ExchFormulaSetting formula;
    ExchModelSetting model;
    ExchBuySetting buy;
    ExchCloseSetting close;
    ExchOptimizeSetting optimize;
};

// The Setting folder's exchsetting.cfg.
CString GetExchSettingPath();
// Reads the parts in the order formula, buy, close, model (securities resolved through the main
// program), optimise; the formula found in the shared map. 1 on success; 0 when the file is
// missing or damaged, the parts read whole before the damage keeping their new values.
int ReadExchSetting(ExchSettings& settings);
int ReadExchSettingFile(ExchSettings& settings, const char* path, CExpressionMap* formulas,
                        ExchStockResolver resolver);
// Writes the five parts aside and moves the file in place: a failed write keeps the old file.
int WriteExchSetting(ExchSettings& settings);
int WriteExchSettingFile(ExchSettings& settings, const char* path);
