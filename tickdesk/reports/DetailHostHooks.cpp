#include "tickdesk/reports/DetailHostHooks.h"

namespace {
DetailNotifyRegistrar g_registrar = nullptr;
DetailLocalAnswerQuery g_localQuery = nullptr;
DetailDateDialog g_dateDialog = nullptr;
}  // namespace

void SetDetailNotifyRegistrar(DetailNotifyRegistrar registrar) { g_registrar = registrar; }

bool RegisterDetailNotifyWindow(CWnd* window, bool add)
{
    if (g_registrar == nullptr || window == nullptr)
        return false;
    g_registrar(window, add);
    return true;
}

void SetDetailLocalAnswerQuery(DetailLocalAnswerQuery query) { g_localQuery = query; }

bool IsDetailAnswerLocal(const CommNotify* notify) { return g_localQuery != nullptr && g_localQuery(notify); }

void SetDetailDateDialog(DetailDateDialog dialog) { g_dateDialog = dialog; }

bool RunDetailDateDialog(CWnd* parent, int* date) { return g_dateDialog != nullptr && g_dateDialog(parent, date); }
