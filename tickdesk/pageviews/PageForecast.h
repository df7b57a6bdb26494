// The forecast dialog on a chart page: each K-line series of the page's K-line pane that has
// bars is offered; a stored bar goes into the series' own bars, the pane derives its figures
// again and the page repaints.
#pragma once

class CViewCutPage;

// 1 when the page has a K-line pane with bars and the dialog ran, else 0.
int RunPageForecast(CViewCutPage* pPage);
