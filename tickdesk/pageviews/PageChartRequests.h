// The services a chart object asks of its page (CZqView::ChartCommand on a page view): the
// small HTML view beside a chart, the figures' menus, the interval statistics' date forms and
// the detail-report query.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/classlib/String.h"

class CViewCutPage;
class CWnd;

constexpr int kRequestSmallView = 40007;
constexpr UINT kSmallHtmlViewId = 10163;

// Request 40007's record. The window at +32 is a whole pointer inside the process.
struct SmallViewRequest {
    int32_t kind;  // 1 destroy, 2 create, 3 or 0 show, 4 hide
    int32_t reserved[7];
    CWnd* window;
};
static_assert(offsetof(SmallViewRequest, window) == 32, "the window follows the eight words");

// The page of the small HTML view: option 右边小图htm of FilterMenu.cfg when it is a plain
// file name, else "right.htm".
CString SmallViewPageName();
// Makes the HTML view (the information pages put theirs in place; none: no view).
using SmallHtmlViewMaker = CWnd* (*)(CWnd* pParent, UINT nId, LPCSTR lpszPage);
void SetSmallHtmlViewMaker(SmallHtmlViewMaker maker);

// The main chart's line kind command (28724-28728) for the radio mark of menu 26009.
using MainLineKindQuery = int (*)(CViewCutPage* pPage);
void SetMainLineKindQuery(MainLineKindQuery query);

// The interval statistics' date form of a figure period: the two ends as the dialog takes
// them and its mode (2 dates of minute bars, 1 day bars).
struct IntervalDates {
    int32_t start;
    int32_t end;
    int mode;
};
// period: the figure's period code; multiKind: 多周期类型 of 多日线天数; marketDay: the day of
// the stock's market (yyyymmdd, 0 for today).
IntervalDates IntervalDateForm(int period, int32_t start, int32_t end, int multiKind, int32_t marketDay);
// A packed minute-bar time ((year - 1990) * 100000000 + MMDDhhmm) as yyyymmdd.
int32_t PackedTimeToDate(uint32_t packed);

// 28729 "修改数据": the open data maintenance window takes the focus, else one is made for
// the K-line pane (the request's data). 30229: the ex-rights manager for the page's stock.
constexpr int kDataMaintainCommand = 28729;
constexpr int kExRightDataCommand = 30229;
int OpenDataMaintainWindow(CViewCutPage* pPage, LPARAM pane);

// One request of a chart object; the result of its table.
int OnChartRequest(CViewCutPage* pPage, int code, LPARAM data);
