// The analysis reports' 30130 "时间股票设置": the period and stock-list dialog over the
// report's session. Installed at start-up.
#pragma once

class AnalysisSession;
class CWnd;

// Runs the dialog on the session's end, begin and range; true (and the session rewritten)
// when the user changed something.
bool ChooseReportPeriod(CWnd* parent, AnalysisSession& session);
void InstallReportPeriodDialog();
