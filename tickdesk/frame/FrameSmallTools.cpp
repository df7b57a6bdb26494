#include "tickdesk/frame/FrameSmallTools.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/tools/DlgClosePrompt.h"

void InstallSmallToolServices()
{
    SetTimedPromptRunner(&RunClosePrompt);
}
