// The detail kinds of an open request (112 the trade detail, 113 the price table) and the
// pane-host operations that show a page's security in the detail page.
#pragma once
#include "tickdesk/pageviews/PageChartCommands.h"

constexpr int kDetailKindTrade = 112;
constexpr int kDetailKindPriceTable = 113;
constexpr int kDetailPageType = 26023;

// Sets the request's open type to the detail table of the kind for its current open type and
// market word: 1, or 0 for a null request and for a request that no detail table shows.
int FillDetailRequest(ChartOpenRequest* request, int kind);

// The request is the given one, else a copy of the request of the other page (or of the
// frame's main cut page) with that page's current security. When it qualifies for the kind it
// opens in the detail page: kHandledNoResult; 0 when there is no request or it does not qualify.
int OpenInQuotePage(ChartCommandPage& page, ChartCommandPage* other, const ChartOpenRequest* request);
int OpenInTopPage(ChartCommandPage& page, ChartCommandPage* other, const ChartOpenRequest* request);
