// The main menu's report commands 30106 (热门板块分析) and 30107 (强弱分析报表): the report
// analysis page (page type 26024) is found or opened and shows the command's table.
#pragma once

// TRUE when the page shows the report of the command.
int OpenReportAnalysisCommand(int command);
