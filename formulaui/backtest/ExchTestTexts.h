// Texts of a back-test for captions and the report, from its formula part.
#pragma once
#include "platform/classlib/String.h"

class ExchFormulaSetting;

// "技术指标", "条件选股", "交易系统" or "五彩Ｋ线"; empty for another type or no formula.
CString GetFormulaTypeName(const ExchFormulaSetting& part);
// "(12,12.5,12.05)" from the parameters' current values; "0" for a missing parameter object;
// empty without a formula or a parameter table.
CString GetFormulaParamText(const ExchFormulaSetting& part);
