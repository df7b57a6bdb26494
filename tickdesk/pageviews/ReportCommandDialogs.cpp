#include "tickdesk/pageviews/ReportCommandDialogs.h"

namespace {
AddToBlockDialog g_addToBlock = nullptr;
DataOutputDialog g_dataOutput = nullptr;
}  // namespace

void SetAddToBlockDialog(AddToBlockDialog dialog) { g_addToBlock = dialog; }

int RunAddToBlockDialog(CWnd* pParent, int nMode) { return g_addToBlock != nullptr ? g_addToBlock(pParent, nMode) : IDCANCEL; }

void SetDataOutputDialog(DataOutputDialog dialog) { g_dataOutput = dialog; }

int RunDataOutputDialog(CWnd* pParent, int nOption, CString& path, int& kind)
{
    return g_dataOutput != nullptr ? g_dataOutput(pParent, nOption, path, kind) : IDCANCEL;
}
