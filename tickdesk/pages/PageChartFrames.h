// The page frames as the chart commands and the page settings reach them.
#pragma once

// Puts them in place; the program does it once at start-up.
void InstallPageChartFrames();
