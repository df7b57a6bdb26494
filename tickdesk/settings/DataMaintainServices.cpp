#include "tickdesk/settings/DataMaintainServices.h"
#include <utility>
#include "platform/classlib/FileDialog.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/CommConnection.h"
#include "shared/market/CommDataManager.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/settings/DlgExRightEdit.h"

namespace {

bool ChooseFile(CWnd* pOwner, FileChoice& choice)
{
    CFileDialog dialog(choice.open ? TRUE : FALSE, choice.defaultExt, choice.name,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, choice.filter, pOwner);
    if (choice.title != nullptr)
        dialog.m_ofn.lpstrTitle = choice.title;
    if (!choice.folder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = choice.folder;
    if (dialog.DoModal() != IDOK)
        return false;
    choice.name = dialog.GetPathName();
    return true;
}

int Box(CWnd* pOwner, LPCSTR text, LPCSTR title, UINT type)
{
    return ::MessageBoxA(pOwner != nullptr ? pOwner->GetSafeHwnd() : NULL, text, title, type);
}

bool UploadServer(CString& host, int& port)
{
    CommConnection* connection =
        GetCommDataManager().GetCommConnection(static_cast<uint16_t>(CountConfiguredChannels()));
    if (connection == nullptr)
        return false;
    const ConnectInfo& info = connection->Info();
    host = CString(info.host, static_cast<int>(strnlen(info.host, sizeof(info.host))));
    port = info.port;
    return true;
}

bool SendToServer(const void* packet, int length)
{
    if (GetActiveChildFrame() == nullptr)
        return false;
    SendRequestToServer(packet, length, 0, CountConfiguredChannels());
    return true;
}

DataMaintainServices Defaults() { return {&ChooseFile, &Box, &UploadServer, &SendToServer}; }

DataMaintainServices& Current()
{
    static DataMaintainServices services = Defaults();
    return services;
}

}  // namespace

const DataMaintainServices& GetDataMaintainServices() { return Current(); }

DataMaintainServices SetDataMaintainServices(DataMaintainServices services)
{
    DataMaintainServices previous = Current();
    const DataMaintainServices defaults = Defaults();
    if (!services.chooseFile)
        services.chooseFile = defaults.chooseFile;
    if (!services.messageBox)
        services.messageBox = defaults.messageBox;
    if (!services.uploadServer)
        services.uploadServer = defaults.uploadServer;
    if (!services.sendToServer)
        services.sendToServer = defaults.sendToServer;
    Current() = std::move(services);
    return previous;
}

namespace {

INT_PTR RunRecordDialog(CWnd* pOwner, int nMode, ExRightItem& record)
{
    CDlgExRightEdit dialog(pOwner, nMode);
    dialog.m_record = record;
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK)
        record = dialog.m_record;
    return result;
}

ExRightRecordRunner& RecordRunner()
{
    static ExRightRecordRunner runner;
    return runner;
}

}  // namespace

ExRightRecordRunner SetExRightRecordRunner(ExRightRecordRunner runner) { return std::exchange(RecordRunner(), std::move(runner)); }

INT_PTR RunExRightRecordDialog(CWnd* pOwner, int nMode, ExRightItem& record)
{
    return RecordRunner() ? RecordRunner()(pOwner, nMode, record) : RunRecordDialog(pOwner, nMode, record);
}
