// The program-closing flag: set by the main frame's close, read by pages and the loop.
#pragma once

bool IsProgramClosing();
void SetProgramClosing(bool closing);
