/*
 * Holds the function-category headings in category-number order, with a lookup that answers an
 * empty text outside 0 to 11.
 */
#include "formula/engine/FormulaTexts.h"

const char* const g_functionCategoryNames[kFunctionCategoryCount] = {
    "所有", "行情", "时间", "引用", "逻辑", "算术", "数学", "统计", "指标", "大盘", "常数", "绘图",
};

const char* GetFunctionCategoryName(int category) {
    return category >= 0 && category < kFunctionCategoryCount ? g_functionCategoryNames[category] : "";
}
