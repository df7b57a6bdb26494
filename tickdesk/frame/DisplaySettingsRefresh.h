// After a colour or font change: every page frame, the docked bars and the main frame are
// painted again with the display settings.
#pragma once

class CZqChildFrame;

void ApplyDisplaySettingsToAllFrames(CZqChildFrame* pFrame);
