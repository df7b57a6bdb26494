// The active page's K-line analysis again: its moving cost distribution recomputed and drawn
// for the current bar, after the cost-distribution settings changed.
#pragma once

void RecalcActiveTechAnalysis();
// The page frame's settings commands and the right-hand view's 40008 call it from here on.
void InstallTechAnalysisRecalc();
