// CGridRightPlacing: the rights-issue and dividend list of the right-hand view, one row per
// ex-rights event of the stock in the date column 11090.
#pragma once
#include "platform/classlib/String.h"
#include "tickdesk/reports/GridRightBase.h"

struct ExRightItem;

constexpr int kRightPlacingColumn = 11090;

// "yy/mm/dd" and " 10送…", " 10配…", " 配价…元", " 10派…元" for the non-zero terms, trailing
// zeros and points dropped.
CString FormatRightsIssueText(const ExRightItem& item);

class CGridRightPlacing : public CGridRightBase {
    DECLARE_DYNCREATE(CGridRightPlacing)
public:
    CString GetTitle() override { return "[个股-右小图配]"; }
    void SetColumns(LPCSTR name);
    // The rows of the stock's events: rows reused in order, new ones added, the rest deleted.
    int FillRights(const StockEntry* stock);
    // The one column takes the grid's whole width, so that a long event reads to its end.
    void FitColumnToWidth();
};
