/*
 * Keeps one replaceable runner, which gets the three arguments unchanged; a true result means it
 * was called, not what the user chose.
 */
#include "tickdesk/frame/InfoColumnDialogHook.h"
#include "shared/market/SeamRegistry.h"

namespace {
InfoColumnDialogRunner g_runner = nullptr;
}

ZQ_SEAM(InfoColumnDialogRunner);

void SetInfoColumnDialogRunner(InfoColumnDialogRunner runner)
{
    ZQ_SEAM_SET(InfoColumnDialogRunner, runner);
    g_runner = runner;
}

bool OpenInfoColumnDialog(CWnd* pParent, int mode, int32_t preselectNumber)
{
    if (g_runner == nullptr)
        return false;
    g_runner(pParent, mode, preselectNumber);
    return true;
}
