#include "commlib/DialUpApi.h"

#include "shared/market/CommSiteSettings.h"

namespace {

template <typename F>
void Bind(F& slot, FARPROC proc)
{
    slot = reinterpret_cast<F>(reinterpret_cast<void*>(proc));
}

} // namespace

bool DialUpApi::Complete() const
{
    return enumEntries && getEntryDialParams && setEntryDialParams && dial && hangUp && getErrorString &&
           enumConnections && getConnectStatus;
}

DialUpApi BoundDialUpApi()
{
    DialUpApi api = {};
    Bind(api.enumEntries, g_dialUp.enumEntries);
    Bind(api.getEntryDialParams, g_dialUp.getEntryDialParams);
    Bind(api.setEntryDialParams, g_dialUp.setEntryDialParams);
    Bind(api.dial, g_dialUp.dial);
    Bind(api.hangUp, g_dialUp.hangUp);
    Bind(api.getErrorString, g_dialUp.getErrorString);
    Bind(api.enumConnections, g_dialUp.enumConnections);
    Bind(api.getConnectStatus, g_dialUp.getConnectStatus);
    return api;
}
