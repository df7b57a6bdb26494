// What a table window (a page's report grid with its report tabs) offers the tab strip's
// actions and its report-tab items. The table window implements it; the strip finds it as
// its parent window.
#pragma once
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"

class CWnd;
class ReportTabItem;
struct ChartOpenRequest;

class ReportTabTable {
public:
    virtual ~ReportTabTable() = default;
    // The window itself: owner of the sub-item menus.
    virtual CWnd* GetTableWindow() = 0;
    // Opens the request for the tab item (request, item, 0); non-zero on success.
    virtual int OpenTabRequest(ChartOpenRequest& request, ReportTabItem* pItem, int nFlags) = 0;
    // The refresh after a sub-item was opened.
    virtual void RefreshTable() = 0;
    // Whether the table keeps a report-tab list of its own.
    virtual bool AcceptsReportTabSettings() = 0;
    // Its report-tab list, lines of name "=" definition.
    virtual CStringArray& GetReportTabList() = 0;
    // The table's own window name, else "%hx" of its market word AND 0xF000.
    virtual CString GetReportTabKey() = 0;
    // Rebuilds the report tabs: mode 1 shows the category named by the text, mode 2 takes the
    // list with the page's saved settings (whose report-tab index is nSelect when it is 0 or
    // above).
    virtual void LoadReportTabs(int nMode, LPCSTR lpszText, const CStringArray* pList, int nSelect) = 0;
};

// The table window behind a strip's parent, or null.
ReportTabTable* AsReportTabTable(CWnd* pWnd);
