// The frame's drag and link codes opening an address in the information page's view.
#pragma once
#include "tickdesk/frame/FrameDragServices.h"

class InfoFrameDragServices : public FrameDragServices {
public:
    // The information view shows the address (an empty one: a blank page) with or without
    // its address bar.
    void OpenUrlInView(CWnd* pView, LPCSTR lpszUrl, BOOL bAddressBar) override;
    void SetInfoMode(CViewCutPage* pPage, int nMode) override;
};

// Puts the information side's drag services in place (start-up).
void InstallInfoFrameDragServices();
