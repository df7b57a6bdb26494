// The routines of the core functions: bar data, dates, averages, window extremes, sums and
// counts, references, conditions and arithmetic.
#pragma once
#include "formula/functions/ArithmeticFunctions.h"
#include "formula/functions/ConditionFunctions.h"
#include "formula/functions/DateTimeFunctions.h"
#include "formula/functions/MovingAverageFunctions.h"
#include "formula/functions/PriceDataFunctions.h"
#include "formula/functions/ReferenceFunctions.h"
#include "formula/functions/WindowExtremeFunctions.h"
#include "formula/functions/WindowSumFunctions.h"
