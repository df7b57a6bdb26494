/*
 * Keeps one borrowed pointer to the shell's services; it is null until set and may be set to null,
 * so users must check it.
 */
#include "tickdesk/info/InfoShellServices.h"
#include "shared/market/SeamRegistry.h"

namespace {
InfoShellServices* g_services = nullptr;
}

ZQ_SEAM(InfoShellServices);

InfoShellServices* GetInfoShellServices() { return g_services; }

InfoShellServices* SetInfoShellServices(InfoShellServices* pServices)
{
    ZQ_SEAM_SET(InfoShellServices, pServices);
    InfoShellServices* previous = g_services;
    g_services = pServices;
    return previous;
}
