// The small panes of the right-hand view (finance, rights issues, values) as the view's
// panel windows.
#pragma once

class CWnd;

// The pane of a panel id as a child of the view, following the view; null for other ids.
CWnd* MakeRightPanel(CWnd* view, int id);
// Puts MakeRightPanel in place for the right-hand views.
void InstallRightSmallPanels();
