// Makes the K-line pane the pane host's maker of its K-line slot.
#pragma once

class CCutBase;
struct PaneOpening;

// A K-line pane for the opening: its period, its security and the groups of the page's
// indicator set (the page's layout, else the default figures of the market, without one).
CCutBase* MakeTechAnalysisPane(const PaneOpening& opening);
void InstallTechAnalysisPane();
