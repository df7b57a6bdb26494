/*
 * Ties the table to its host: AttachToHost stores the host first, then registers the object with
 * it.
 */
#include "chartlib/quotepanels/DrawRBasicInfo.h"
#include "chartlib/objects/ZqView.h"

IMPLEMENT_DYNCREATE(CDrawRBasicInfo, CDrawRTable)

CDrawRBasicInfo::~CDrawRBasicInfo() = default;

int CDrawRBasicInfo::AttachToHost(CZqView* pHost)
{
    if (pHost == nullptr)
        return 0;
    SetHost(pHost);
    pHost->Register(this);
    return 1;
}
