/*
 * Holds one function pointer per host service in file-level variables, with a setter and a guarded
 * call for each. Until a setter has run, the calls answer false, so a caller can't tell a missing
 * hook from a hook that said no.
 */
#include "tickdesk/reports/DetailHostHooks.h"
#include "shared/market/SeamRegistry.h"

namespace {
DetailNotifyRegistrar g_registrar = nullptr;
DetailLocalAnswerQuery g_localQuery = nullptr;
DetailDateDialog g_dateDialog = nullptr;
}  // namespace

ZQ_SEAM(DetailNotifyRegistrar);
void SetDetailNotifyRegistrar(DetailNotifyRegistrar registrar) { ZQ_SEAM_SET(DetailNotifyRegistrar, registrar); g_registrar = registrar; }

bool RegisterDetailNotifyWindow(CWnd* window, bool add)
{
    if (g_registrar == nullptr || window == nullptr)
        return false;
    // True means only that the registrar was called; it returns no result of its own.
    g_registrar(window, add);
    return true;
}

ZQ_SEAM(DetailLocalAnswerQuery);
void SetDetailLocalAnswerQuery(DetailLocalAnswerQuery query) { ZQ_SEAM_SET(DetailLocalAnswerQuery, query); g_localQuery = query; }

bool IsDetailAnswerLocal(const CommNotify* notify) { return g_localQuery != nullptr && g_localQuery(notify); }

ZQ_SEAM(DetailDateDialog);
void SetDetailDateDialog(DetailDateDialog dialog) { ZQ_SEAM_SET(DetailDateDialog, dialog); g_dateDialog = dialog; }

bool RunDetailDateDialog(CWnd* parent, int* date) { return g_dateDialog != nullptr && g_dateDialog(parent, date); }
