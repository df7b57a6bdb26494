// CViewSpecial: the page view kept for the outside news library; its content comes with its
// page. The class keeps the name that page files and the page templates create it by.
#pragma once
#include "tickdesk/pageviews/ViewCutPage.h"

class CViewSpecial : public CViewCutPage {
    DECLARE_DYNCREATE(CViewSpecial)
public:
    CViewSpecial();
};
