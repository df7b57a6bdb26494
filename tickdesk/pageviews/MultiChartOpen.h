// The multi-chart page (page type 30066) as other pages open it: the layout of a command for
// the stocks of the page it is opened from, and the composite ranking grids for a request.
#pragma once
#include <vector>

class CViewCutPage;
class CViewMulti;
struct ChartOpenRequest;
struct StockEntry;

constexpr int kMultiChartPageType = 30066;

// The stocks a page shows: its table's rows, else its pane host's paging list, else the
// stocks it steps through; always the program's own records.
std::vector<StockEntry*> CollectPageStocks(CViewCutPage* page);
// The multi page of the multi-chart page frame (found or created); null without one.
CViewMulti* FindMultiChartPage();
// 30066 or 30067 from a page: the multi page lays out the page's stocks with the page's
// request and stock; 1 when it did.
int OpenMultiChartPage(CViewCutPage* from, int command);
