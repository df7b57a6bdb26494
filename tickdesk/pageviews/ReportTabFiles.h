// The report-tab files: the system ReportTab.ini and the user's ReportTabUsr.ini beside it, a
// section per tab set (a market group "%hx", or a page frame's tab-set name), a key per tab.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"

class CWnd;
struct ChartOpenRequest;

CString GetReportTabIniPath();
CString GetReportTabUsrIniPath();

// The tab-set name a page frame keeps for its table windows (empty when none).
CString GetFrameTabSetName(const CWnd* pFrame);
void SetFrameTabSetName(const CWnd* pFrame, LPCSTR lpszName);

// The frame's tab-set name when it has one, else "%hx" of the request's market group; empty
// without a request.
CString GetReportTabKey(const ChartOpenRequest* pRequest, const CWnd* pFrame);

// The keys of the section with their values, from the user file when it has any key there,
// else from the system file (a user section replaces the system one whole). Lines of the same
// count, in file order.
void ReadReportTabSection(LPCSTR lpszSection, CStringArray& names, CStringArray& values);

// The report-category keys of the report-tab files and their names, both ways; any other
// text is kept as it is.
CString ReportCategoryName(const CString& key);
CString ReportCategoryKey(const CString& name);
