// The page frame's answers to the tool dialogs (ToolFrameServices), installed at start-up.
#pragma once

void InstallToolFrameServices();
