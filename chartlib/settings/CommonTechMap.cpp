// The common indicators: one process-wide formula map with an order list.
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ExpressionMap.h"

namespace {
// Created on first use; lives until the process ends (formulas in it belong to their maps).
CExpressionMap* g_commonTechMap = nullptr;
}  // namespace

CExpressionMap* CPublicData::GetCommonTechMap()
{
    if (g_commonTechMap == nullptr)
        g_commonTechMap = new CExpressionMap;
    return g_commonTechMap;
}
