#include "formula/engine/ConditionServices.h"

namespace {
ConditionServices g_services{};
bool g_installed = false;
}  // namespace

void InstallConditionServices(const ConditionServices* services) {
    g_installed = services != nullptr;
    g_services = services != nullptr ? *services : ConditionServices{};
}

const ConditionServices* GetConditionServices() { return g_installed ? &g_services : nullptr; }
