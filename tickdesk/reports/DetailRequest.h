// Which detail table an open request shows, and opening the detail page from a report.
#pragma once
#include <functional>
#include "chartlib/objects/ChartOpenRequest.h"

// Open types of the detail tables.
constexpr int kOpenTickDetail = 97;
constexpr int kOpenPriceTable = 98;
constexpr int kOpenTickDetailAlt = 99;
constexpr int kOpenDailyDetail = 101;
constexpr int kOpenIndexMinuteDetail = 102;
constexpr int kOpenIndexFiveMinuteDetail = 103;
constexpr int kOpenBidAskHistory = 104;
// Keys that switch the detail table.
constexpr int kDetailKeyF1 = 112;
constexpr int kDetailKeyF2 = 113;

// Rewrites the request's open type for the key (0 for none): 0 for a null request or open
// type 144 (left as it is), else 1.
int NormaliseDetailRequest(ChartOpenRequest* request, int key);

// Opens (or activates) the detail page on the request; set by the program's shell.
using DetailPageOpener = std::function<bool(const ChartOpenRequest& request)>;
void SetDetailPageOpener(DetailPageOpener opener);
bool OpenDetailPage(const ChartOpenRequest& request);
