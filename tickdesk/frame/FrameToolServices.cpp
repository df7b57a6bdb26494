#include "tickdesk/frame/FrameToolServices.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/tools/ToolFrameServices.h"

namespace {

class FrameToolServices : public ToolFrameServices {
public:
    HWND ActiveFrame() override
    {
        CZqChildFrame* frame = GetActiveChildFrame();
        return frame != nullptr ? frame->GetSafeHwnd() : NULL;
    }
    int ShowErrorPrompt(LPCSTR lpszText) override { return ::ShowErrorPrompt(lpszText); }
};

}  // namespace

void InstallToolFrameServices()
{
    static FrameToolServices services;
    SetToolFrameServices(&services);
}
