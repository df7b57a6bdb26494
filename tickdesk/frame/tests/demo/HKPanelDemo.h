// The Hong Kong quote panels of quote_panel_demo ("hk" on its command line): the text quote,
// the order-book table and the static list of a fixture Hong Kong stock, fed with fixture
// answers, since the demo market has no Hong Kong securities.
#pragma once
#include <windows.h>

class CZqView;

void AddHongKongPanels(CZqView* view, const RECT& area);
// "hkqueue": the buy and sell queue, the broker queues of both sides and the related list.
void AddHongKongQueues(CZqView* view, const RECT& area);
