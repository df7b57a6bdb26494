// What switching the page style does in the shell: the main frame redraws, the other page
// frames close, the style's default page opens by its name and the style's hot keys apply.
#pragma once
#include "tickdesk/frame/StyleDefaultPage.h"

class ShellStyleDefaultPage : public StyleDefaultPageServices {
public:
    // The main frame has no drawing state of its own: it redraws, frame and all.
    void SetFrameDrawingState(int state) override;
    void CloseOtherFrames(CZqChildFrame* pKeep) override;
    CZqChildFrame* OpenPageByName(const CString& name, const StockKey* pStock) override;
    void ApplyHotKeyTemplate(const CString& name) override;
};

void InstallStyleDefaultPage();
