#include "tickdesk/settings/DataDownloadTempl.h"
#include <map>
#include <memory>
#include "tickdesk/globals/GlobalReleases.h"

namespace {

constexpr int kDownloadKinds[] = {1, 2, 4, 5, 6};
constexpr int kShowEach = 1;

std::map<int, std::unique_ptr<CDataDownloadTempl>>& DownloadDialogs()
{
    static std::map<int, std::unique_ptr<CDataDownloadTempl>> dialogs;
    return dialogs;
}

}  // namespace

CDataDownloadTempl::CDataDownloadTempl(int nKind) : CVelBaseDialog(kDataDownloadTemplate), m_nKind(nKind) {}

BOOL CDataDownloadTempl::CreateHidden() { return Create(kDataDownloadTemplate, nullptr); }

void CDataDownloadTempl::SetStatusText(LPCSTR lpszText) { SetDlgItemText(kDataDownloadStatusEdit, lpszText); }

CDataDownloadTempl* GetTransferRelay(int nKind)
{
    auto& dialogs = DownloadDialogs();
    auto found = dialogs.find(nKind);
    if (found != dialogs.end())
        return found->second.get();
    auto dialog = std::make_unique<CDataDownloadTempl>(nKind);
    if (!dialog->CreateHidden())
        return nullptr;
    if (dialogs.empty())
        GlobalReleases::Instance().Register("transfer relays", &ReleaseTransferRelays);
    return (dialogs[nKind] = std::move(dialog)).get();
}

void ShowTransferRelays(int nMode)
{
    for (int kind : kDownloadKinds) {
        CDataDownloadTempl* pDialog = GetTransferRelay(kind);
        if (pDialog != nullptr && nMode == kShowEach)
            pDialog->ShowWindowAnimated(SW_SHOW);
    }
}

CDataDownloadTempl* FindTransferRelay(int nKind)
{
    auto& dialogs = DownloadDialogs();
    auto found = dialogs.find(nKind);
    return found != dialogs.end() ? found->second.get() : nullptr;
}

void ReleaseTransferRelays()
{
    for (auto& entry : DownloadDialogs()) {
        if (entry.second->m_hWnd != NULL)
            entry.second->DestroyWindow();
    }
    DownloadDialogs().clear();
}
