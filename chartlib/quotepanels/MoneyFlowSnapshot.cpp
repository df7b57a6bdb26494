#include "chartlib/quotepanels/MoneyFlowSnapshot.h"
#include "shared/market/SeamRegistry.h"
#include <windows.h>
#include "shared/market/FileWriteAside.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"

namespace {

constexpr char kFolderFailed[] = "创建锐盈目录失败";

void ShowMessageBox(const char* text) { ::MessageBoxA(NULL, text, "提示", MB_OK | MB_ICONWARNING); }

SnapshotMessage g_show = ShowMessageBox;
bool g_told = false;
LiveMoneyFlowListener g_listener = nullptr;

CString SnapshotFolder() { return GetFolderPath(kFolderData) + "RYSS\\"; }

}  // namespace

SharedMoneyFlow& GetSharedMoneyFlow()
{
    static SharedMoneyFlow shared;
    return shared;
}

ZQ_SEAM(LiveMoneyFlowListener);
void SetLiveMoneyFlowListener(LiveMoneyFlowListener listener) { ZQ_SEAM_SET(LiveMoneyFlowListener, listener); g_listener = listener; }

void SetSnapshotMessage(SnapshotMessage show)
{
    g_show = show != nullptr ? show : ShowMessageBox;
    g_told = false;
}

CString GetMoneyFlowSnapshotPath() { return SnapshotFolder() + "RY.css"; }

int SaveMoneyFlowSnapshot(const MoneyFlowBlock& block)
{
    SharedMoneyFlow& shared = GetSharedMoneyFlow();
    if (shared.showsToday) {
        for (int k = 0; k < 4; ++k) {
            const MoneyFlowClass& c = block.classes[k];
            shared.numbers[4 * k] = c.amountA * 0.01f;
            shared.numbers[4 * k + 1] = c.amountB * 0.01f;
            shared.numbers[4 * k + 2] = static_cast<float>(c.countA);
            shared.numbers[4 * k + 3] = static_cast<float>(c.countB);
        }
    }
    if (g_listener != nullptr)
        g_listener(block);
    const CString folder = SnapshotFolder();
    if (CreateFolderPath(folder, true) == 0) {
        // Quotes come every second: one message a run, the rest to the run log.
        if (!g_told) {
            g_told = true;
            g_show(kFolderFailed);
        } else {
            WriteRunLog(CString(kFolderFailed) + ": " + folder);
        }
        return 0;
    }
    return WriteFileAside(GetMoneyFlowSnapshotPath(), &block, sizeof block) ? 1 : 0;
}
