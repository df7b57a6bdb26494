// Makes the K-line pane the pane host's maker of its K-line slot.
#pragma once

class CCutBase;
struct PaneOpening;

// A K-line pane for the opening: its period, its security and the groups of the page's
// indicator set (the default set "KLINE,MA;VOL;MACD;" without one).
CCutBase* MakeTechAnalysisPane(const PaneOpening& opening);
void InstallTechAnalysisPane();
