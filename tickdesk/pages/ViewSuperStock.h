// CViewSuperStock: the super-stock page, a split page of its own run-time class (its frame and
// page template are its own).
#pragma once
#include "tickdesk/pages/ViewNewSplit.h"

class CViewSuperStock : public CViewNewSplit {
    DECLARE_DYNCREATE(CViewSuperStock)
public:
    CViewSuperStock();
};
