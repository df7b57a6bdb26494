/*
 * Keeps one copy of the hooks for the whole process, created on first use with null pointers, so
 * callers must test a hook before calling it.
 */
#include "tickdesk/tools/ComparisonRequestHooks.h"
#include "shared/market/SeamRegistry.h"

namespace {

ComparisonRequestHooks& Hooks()
{
    static ComparisonRequestHooks hooks;
    return hooks;
}

}  // namespace

ZQ_SEAM(ComparisonRequestHooks);
void SetComparisonRequestHooks(const ComparisonRequestHooks& hooks)
{
    ZQ_SEAM_SET(ComparisonRequestHooks, hooks.setPushStocks);
    Hooks() = hooks;
}

const ComparisonRequestHooks& GetComparisonRequestHooks() { return Hooks(); }
