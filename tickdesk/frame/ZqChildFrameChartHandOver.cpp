// A page's common indicator is applied in the default chart frame, showing this frame's stock.
#include "tickdesk/frame/ZqChildFrame.h"

CViewCutPage* CZqChildFrame::HandStockToDefaultChartPage() { return OpenInDefaultChartPage(nullptr); }
