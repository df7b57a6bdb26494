#include "tickdesk/frame/SettingsDialogServices.h"
#include "shared/market/SeamRegistry.h"
#include "tickdesk/frame/MainCommandServices.h"

namespace {

std::unique_ptr<SettingsDialogServices>& Installed()
{
    static std::unique_ptr<SettingsDialogServices> services = std::make_unique<SettingsDialogServices>();
    return services;
}

}  // namespace

SettingsDialogServices& GetSettingsDialogServices() { return *Installed(); }

ZQ_SEAM(SettingsDialogServices);
std::unique_ptr<SettingsDialogServices> ReplaceSettingsDialogServices(std::unique_ptr<SettingsDialogServices> services)
{
    ZQ_SEAM_SET(SettingsDialogServices, services);
    std::unique_ptr<SettingsDialogServices> previous = std::move(Installed());
    Installed() = services ? std::move(services) : std::make_unique<SettingsDialogServices>();
    return previous;
}

INT_PTR SettingsDialogServices::RunSystemSettingsSheet(CZqChildFrame*, int)
{
    MainCommandServices::Missing("CSystemSetProSheet");
    return IDCANCEL;
}

INT_PTR SettingsDialogServices::RunDisplayFieldsDialog(CWnd*, UINT)
{
    MainCommandServices::Missing("CDlgShowFields");
    return IDCANCEL;
}

INT_PTR SettingsDialogServices::RunDataManageSheet(CZqChildFrame*)
{
    MainCommandServices::Missing("CDownloadData");
    return IDCANCEL;
}

void SettingsDialogServices::ShowTransferRelays(int) { MainCommandServices::Missing("CDataDownloadTempl"); }
bool SettingsDialogServices::OpenDataDownload()
{
    MainCommandServices::Missing("CDataDownload");
    return false;
}

void SettingsDialogServices::OpenExRightManager(CZqChildFrame*, int, const StockEntry*)
{
    MainCommandServices::Missing("CDlgExRightManager");
}

void SettingsDialogServices::RunIndexBarSettings(CZqChildFrame*) { MainCommandServices::Missing("CDlgIndexUserDef"); }

bool SettingsDialogServices::HasTransferRelay(int) { return false; }

bool SettingsDialogServices::QueueRelayRequest(int, const void*, int, uint16_t) { return false; }
