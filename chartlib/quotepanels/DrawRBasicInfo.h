// CDrawRBasicInfo: the basic-info table that a pane host makes and keeps for itself.
#pragma once
#include "chartlib/quotepanels/DrawRTable.h"

class CDrawRBasicInfo : public CDrawRTable {
    DECLARE_DYNCREATE(CDrawRBasicInfo)
public:
    CDrawRBasicInfo() = default;
    ~CDrawRBasicInfo() override;

    // Takes the host and registers with it for painting and answers; 0 without a host.
    virtual int AttachToHost(CZqView* pHost);
};
