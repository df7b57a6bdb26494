#include "chartlib/settings/MainDataObject.h"

namespace {
MainDataObject* g_lastConstructed = nullptr;
}  // namespace

MainDataObject::MainDataObject()
{
    g_lastConstructed = this;
}

MainDataObject::~MainDataObject()
{
    if (g_lastConstructed == this)
        g_lastConstructed = nullptr;
}

MainDataObject* GetMainDataObject()
{
    return g_lastConstructed;
}
