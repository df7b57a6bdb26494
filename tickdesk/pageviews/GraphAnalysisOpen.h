// How the "[图形分析]" pages open a stock: the index technical chart for an exchange index,
// the K-line chart for anything else, with the page's stock list kept.
#pragma once
#include <cstdint>
#include "chartlib/objects/ChartOpenRequest.h"

class CViewCutPage;

constexpr char kGraphAnalysisTitle[] = "[图形分析]";

// 36 for a market word of group 0x1 with an exchange set and category 0 or 0xE, else 105.
int32_t GraphAnalysisOpenType(MarketType word);
// The page opens its request (with the given request's stock) as the graph analysis chart;
// bDayPeriod: period code 6 and display mode 1, the other sub-type bits kept. 0.
int OpenGraphAnalysis(CViewCutPage& page, const ChartOpenRequest* pRequest, bool bDayPeriod);
