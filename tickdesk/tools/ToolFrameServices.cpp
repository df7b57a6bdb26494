#include "tickdesk/tools/ToolFrameServices.h"
#include "shared/market/RunLog.h"
#include "shared/market/SeamRegistry.h"

namespace {

class NoFrame : public ToolFrameServices {
public:
    HWND ActiveFrame() override { return NULL; }
    int ShowErrorPrompt(LPCSTR lpszText) override
    {
        WriteRunLog(lpszText != nullptr ? lpszText : "");
        return 0;
    }
};

NoFrame g_noFrame;
ToolFrameServices* g_services = &g_noFrame;

}  // namespace

ZQ_SEAM(ToolFrameServices);
void SetToolFrameServices(ToolFrameServices* services)
{
    ZQ_SEAM_SET(ToolFrameServices, services);
    g_services = services != nullptr ? services : &g_noFrame;
}

ToolFrameServices& GetToolFrameServices() { return *g_services; }

HWND GetToolActiveFrame()
{
    const HWND frame = g_services->ActiveFrame();
    return frame != NULL && ::IsWindow(frame) ? frame : NULL;
}

int ShowToolErrorPrompt(LPCSTR lpszText) { return g_services->ShowErrorPrompt(lpszText); }
