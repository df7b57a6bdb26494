// The page frame's side of the tool windows' services: the active frame and its error prompt.
#pragma once

// Installs them (the start-up, and the frame's alarm windows for the pages tests build alone).
void InstallToolFrameServices();
